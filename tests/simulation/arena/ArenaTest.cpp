// The arena world model: object motion, wrap-around at the first basic floor,
// seeded obstacle velocities and the saved initial state.
#include "simulation/Arena.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace taviro {
namespace {

// Tests build a TArena by handing it freshly made objects, steer them through 1-based coordinate
// indices, then call MoveObjects, RandomizeObstacleVelocities, SaveInitialState or
// RestoreInitialState and compare the results exactly. Add hands back a reference that stays valid
// after the unique_ptr moves into the arena, because moving the pointer does not move the object,
// so a test can keep steering what the arena owns. Wrapping needs Wrap set and a TBasicFloor,
// whose bounds come from its centre, Width and Length. Obstacle velocities come from a seed, and
// the tests check them draw by draw.
template <class T>
T& Add(TArena& arena, double x = 0, double y = 0, double z = 0)
{
    auto object = std::make_unique<T>();
    object->SetPosition(1, x);
    object->SetPosition(2, y);
    object->SetPosition(3, z);
    T& ref = *object;
    arena.AddObject(std::move(object));
    return ref;
}

// Components 1 to 3 are x, y and z, numbered from 1 like the position's.
void SetVelocity(TArenaObject& o, double vx, double vy, double vz)
{
    o.Velocity.SetVal(1, vx);
    o.Velocity.SetVal(2, vy);
    o.Velocity.SetVal(3, vz);
}

// A floor spanning x in [-1, 3] and y in [1, 3]: off the origin, so a sign or
// half-size slip shows.
TBasicFloor& AddFloor(TArena& arena)
{
    // The position is the floor's centre: Width 4 spans x from 1 - 2 to 1 + 2, and Length 2 spans
    // y from 2 - 1 to 2 + 1, which gives the bounds the wrap cases use.
    auto& floor = Add<TBasicFloor>(arena, 1.0, 2.0, 0.0);
    floor.Width = 4.0;
    floor.Length = 2.0;
    return floor;
}

TEST(ArenaObject, CreatedValues)
{
    TBasicFloor floor;
    TFloor slab;
    TCylinderZ cylinder;
    // These are the values as constructed, before any setter runs: a cylinder starts at the
    // origin, at rest, black, unnamed and untextured.
    EXPECT_EQ(floor.Mass, -1.0);
    EXPECT_EQ(floor.TileLength, 1.0);
    EXPECT_EQ(floor.TileWidth, 1.0);
    EXPECT_EQ(slab.TextureTileLength, 1.0);
    EXPECT_EQ(slab.TextureTileWidth, 1.0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(cylinder.GetPosition(k), 0.0);
        EXPECT_EQ(cylinder.Velocity.GetVal(k), 0.0);
        EXPECT_EQ(cylinder.RGBColor.GetVal(k), 0);
    }
    EXPECT_TRUE(cylinder.Name.empty());
    EXPECT_TRUE(cylinder.Texture.empty());
}

TEST(ArenaObject, MoveAddsVelocityTimesStep)
{
    TCylinderZ c;
    c.SetPosition(1, 0.1);
    c.SetPosition(2, 0.2);
    c.SetPosition(3, -0.5);
    SetVelocity(c, 0.3, -0.25, 0.125);
    // Move adds velocity times step to each coordinate: x = 0.1 + 0.3 * 0.7 = 0.31, y = 0.2 -
    // 0.175, which in doubles lands on 0.025000000000000022, and z = -0.5 + 0.0875 = -0.4125. The
    // exact comparison pins the arithmetic, not just a nearby value.
    c.Move(0.7);
    EXPECT_EQ(c.GetPosition(1), 0.31);
    EXPECT_EQ(c.GetPosition(2), 0.025000000000000022);
    EXPECT_EQ(c.GetPosition(3), -0.4125);
}

TEST(ArenaObject, CloneIsDeepAndKeepsClass)
{
    TSoftDrinkCanZ can;
    can.Name = "Can1";
    can.Radius = 0.03;
    can.SlopeTexture = "slope.bmp";
    std::unique_ptr<TArenaObject> copy = can.Clone();
    // Moving the original after cloning must leave the copy at x = 0, which shows the copy holds
    // its own state.
    can.SetPosition(1, 5.0);
    // The cast shows Clone keeps the derived class, so class-only fields such as SlopeTexture
    // survive.
    auto* typed = dynamic_cast<TSoftDrinkCanZ*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Name, "Can1");
    EXPECT_EQ(typed->Radius, 0.03);
    EXPECT_EQ(typed->SlopeTexture, "slope.bmp");
    EXPECT_EQ(typed->GetPosition(1), 0.0);
}

TEST(Arena, IndicesAreChecked)
{
    TArena arena;
    Add<TWall>(arena);
    // Objects are numbered from 1 to GetNumberOfObjects, so with one object both 0 and 2 fail the
    // assertion; coordinates run from 1 to 3 the same way.
    EXPECT_NO_THROW(arena.GetObject(1));
    EXPECT_THROW(arena.GetObject(0), platform::EAssertionFailed);
    EXPECT_THROW(arena.GetObject(2), platform::EAssertionFailed);
    EXPECT_THROW(arena.GetObject(1).GetPosition(4), platform::EAssertionFailed);
    EXPECT_THROW(arena.GetObject(1).SetPosition(0, 1.0), platform::EAssertionFailed);
}

TEST(Arena, ObstaclesAreTheCylindersInObjectOrder)
{
    TArena arena;
    Add<TWall>(arena);
    auto& c1 = Add<TCylinderZ>(arena);
    Add<TSoftDrinkCan>(arena);
    auto& c2 = Add<TSoftDrinkCanZ>(arena);
    Add<TBasicFloor>(arena);
    // Only the TCylinderZ and the TSoftDrinkCanZ become obstacles, in the order they were added;
    // the wall, the plain can and the floor count as objects, 5 against 2.
    ASSERT_EQ(arena.Obstacles().size(), 2u);
    EXPECT_EQ(arena.Obstacles()[0], &c1);
    EXPECT_EQ(arena.Obstacles()[1], &c2);
    EXPECT_EQ(arena.GetNumberOfObjects(), 5);
}

TEST(Arena, FloorBoundsOfTheFirstBasicFloor)
{
    TArena arena;
    auto& slab = Add<TFloor>(arena, 10.0, 10.0);  // a slab floor does not count
    slab.Width = 100;
    slab.Length = 100;
    // Only the first TBasicFloor gives the bounds: the slab before it and the larger basic floor
    // after it are ignored, so the bounds stay x in [-1, 3], y in [1, 3].
    AddFloor(arena);
    auto& second = Add<TBasicFloor>(arena, 0.0, 0.0);
    second.Width = 50;
    second.Length = 50;
    TFloorBounds b;
    ASSERT_TRUE(arena.GetFloorBounds(b));
    EXPECT_EQ(b.XMin, -1.0);
    EXPECT_EQ(b.XMax, 3.0);
    EXPECT_EQ(b.YMin, 1.0);
    EXPECT_EQ(b.YMax, 3.0);
}

TEST(Arena, NoFloorNoBoundsNoWrap)
{
    TArena arena;
    arena.Wrap = true;
    auto& c = Add<TCylinderZ>(arena, 100.0, -100.0);
    SetVelocity(c, 1.0, -1.0, 0.0);
    // The preset values show that a failing GetFloorBounds leaves its argument untouched.
    TFloorBounds b{7, 8, 9, 10};
    EXPECT_FALSE(arena.HasFloor());
    EXPECT_FALSE(arena.GetFloorBounds(b));
    EXPECT_EQ(b.XMin, 7);
    EXPECT_EQ(b.YMax, 10);
    // With Wrap set but no floor, the cylinder moves freely from (100, -100) to (101, -101).
    arena.MoveObjects(1.0);
    EXPECT_EQ(c.GetPosition(1), 101.0);
    EXPECT_EQ(c.GetPosition(2), -101.0);
}

TEST(Arena, EmptyArenaChangesNothing)
{
    TArena arena;
    arena.Wrap = true;
    // Every call must cope with no objects: nothing is saved, moved or drawn, and nothing throws.
    arena.SaveInitialState();
    arena.MoveObjects(0.1);
    arena.RestoreInitialState();
    arena.RandomizeObstacleVelocities(5, 0.0, 1.0);
    EXPECT_EQ(arena.GetNumberOfObjects(), 0);
    EXPECT_TRUE(arena.InitialStates().empty());
    EXPECT_TRUE(arena.Obstacles().empty());
}

// One MoveObjects step of 1 s for an object at (x, y) with velocity (vx, vy), and the position it
// must reach.
struct WrapCase {
    const char* what;
    double x, y, vx, vy;  // start and velocity; one step of 1 s
    double ex, ey;        // after the step
};

// Bounds x in [-1, 3], y in [1, 3]; all values exact in binary.
const WrapCase kWrapCases[] = {
    {"inside", 0.0, 2.0, 0.5, 0.25, 0.5, 2.25},
    {"past XMax to XMin", 2.75, 2.0, 0.5, 0.0, -1.0, 2.0},
    {"just past XMax", 2.75, 2.0, 0.25 + 0.0009765625, 0.0, -1.0, 2.0},
    {"exactly on XMax stays", 2.5, 2.0, 0.5, 0.0, 3.0, 2.0},
    {"below XMin to XMax", -0.75, 2.0, -0.5, 0.0, 3.0, 2.0},
    {"exactly on XMin stays", -0.5, 2.0, -0.5, 0.0, -1.0, 2.0},
    {"past YMax to YMin", 0.0, 2.75, 0.0, 0.5, 0.0, 1.0},
    {"below YMin to YMax", 0.0, 1.25, 0.0, -0.5, 0.0, 3.0},
    {"exactly on YMax stays", 0.0, 2.5, 0.0, 0.5, 0.0, 3.0},
    {"across the XMax-YMax corner", 2.75, 2.75, 0.5, 0.5, -1.0, 1.0},
    {"across the XMin-YMin corner", -0.75, 1.25, -0.5, -0.5, 3.0, 3.0},
    {"across the XMax-YMin corner", 2.75, 1.25, 0.5, -0.5, -1.0, 3.0},
    {"overshoot is dropped", 2.0, 2.0, 3.5, 0.0, -1.0, 2.0},
};

TEST(Arena, MoveObjectsWrapsAtTheFloorBounds)
{
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.what);
        TArena arena;
        arena.Wrap = true;
        AddFloor(arena);
        auto& obstacle = Add<TCylinderZ>(arena, c.x, c.y, 0.0);
        auto& wall = Add<TWall>(arena, c.x, c.y, 0.0);  // scenery moves and wraps too
        // The z velocity of 10 takes z from 0 to 10 while x and y wrap, so z is never bounded.
        SetVelocity(obstacle, c.vx, c.vy, 10.0);
        SetVelocity(wall, c.vx, c.vy, 0.0);
        // A coordinate that ends strictly beyond a bound is set to the opposite bound, on each
        // axis: 2.75 + 0.5 = 3.25 > 3 gives -1, while 2.5 + 0.5 = 3.0 equals XMax and stays.
        // Overshoot is not carried: 2 + 3.5 = 5.5 also lands on -1, not on -1 + 2.5.
        arena.MoveObjects(1.0);
        EXPECT_EQ(obstacle.GetPosition(1), c.ex);
        EXPECT_EQ(obstacle.GetPosition(2), c.ey);
        EXPECT_EQ(obstacle.GetPosition(3), 10.0);  // z never wraps
        EXPECT_EQ(wall.GetPosition(1), c.ex);
        EXPECT_EQ(wall.GetPosition(2), c.ey);
    }
}

TEST(Arena, WithoutWrapNothingWraps)
{
    TArena arena;
    AddFloor(arena);
    auto& c = Add<TCylinderZ>(arena, 2.75, 2.75);
    SetVelocity(c, 0.5, 0.5, 0.0);
    // This is the same corner crossing as in the wrap table, but with Wrap left false both
    // coordinates run on to 3.25, past the floor.
    arena.MoveObjects(1.0);
    EXPECT_EQ(c.GetPosition(1), 3.25);
    EXPECT_EQ(c.GetPosition(2), 3.25);
}

TEST(Arena, BoundsAreTakenBeforeAnythingMoves)
{
    TArena arena;
    arena.Wrap = true;
    auto& floor = AddFloor(arena);
    SetVelocity(floor, 1.0, 0.0, 0.0);  // the floor itself moves first
    auto& c = Add<TCylinderZ>(arena, 2.75, 2.0);
    SetVelocity(c, 0.5, 0.0, 0.0);
    // MoveObjects reads the floor bounds once, before anything moves, so the floor's own move from
    // x = 1 to 2 does not count in this step.
    arena.MoveObjects(1.0);
    EXPECT_EQ(floor.GetPosition(1), 2.0);
    // 3.25 lies inside the moved floor's [0, 4] but outside the [-1, 3] it had.
    EXPECT_EQ(c.GetPosition(1), -1.0);
    // The next step uses the moved floor.
    SetVelocity(floor, 0.0, 0.0, 0.0);
    c.SetPosition(1, 3.5);
    SetVelocity(c, 0.0, 0.0, 0.0);
    // At 3.5 the cylinder lies outside the old [-1, 3] but inside [0, 4], so staying put shows the
    // bounds are read afresh each call.
    arena.MoveObjects(1.0);
    EXPECT_EQ(c.GetPosition(1), 3.5);
}

TEST(Arena, RandomVelocitiesFromSeedOne)
{
    TArena arena;
    auto& c = Add<TCylinderZ>(arena);
    SetVelocity(c, 7.0, 7.0, 0.125);
    // Only the x and y components are redrawn from a speed and an angle: both preset 7s are
    // replaced, and z keeps 0.125.
    arena.RandomizeObstacleVelocities(1, 0.0, 0.05);
    // speed = 0.05 * 48271/2147483647, theta = 2 pi * 182605794/2147483647
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(1), 9.672685460357434e-07);
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(2), 5.723072409424512e-07);
    EXPECT_NEAR(c.Velocity.GetVal(1), 9.6727e-7, 1e-10);
    EXPECT_NEAR(c.Velocity.GetVal(2), 5.7231e-7, 1e-10);
    EXPECT_EQ(c.Velocity.GetVal(3), 0.125);
}

TEST(Arena, ObstaclesDrawInOrderAndScenerySkips)
{
    TArena arena;
    auto& first = Add<TCylinderZ>(arena);
    auto& wall = Add<TWall>(arena);
    auto& can = Add<TSoftDrinkCan>(arena);
    auto& second = Add<TSoftDrinkCanZ>(arena);
    SetVelocity(wall, 0.5, 0.25, 0.0);
    SetVelocity(can, -0.5, 0.75, 0.0);
    // Draws go to obstacles in object order, two per obstacle, so the first cylinder gets the
    // seed-one values again. The wall and the plain can between the obstacles neither draw nor
    // lose their set velocities.
    arena.RandomizeObstacleVelocities(1, 0.0, 0.05);
    EXPECT_DOUBLE_EQ(first.Velocity.GetVal(1), 9.672685460357434e-07);
    EXPECT_DOUBLE_EQ(first.Velocity.GetVal(2), 5.723072409424512e-07);
    // draws 3 and 4
    EXPECT_DOUBLE_EQ(second.Velocity.GetVal(1), 0.023360350664115646);
    EXPECT_DOUBLE_EQ(second.Velocity.GetVal(2), -0.018930303923990942);
    EXPECT_EQ(wall.Velocity.GetVal(1), 0.5);
    EXPECT_EQ(wall.Velocity.GetVal(2), 0.25);
    EXPECT_EQ(can.Velocity.GetVal(1), -0.5);
    EXPECT_EQ(can.Velocity.GetVal(2), 0.75);
}

TEST(Arena, SpeedsOutsideTheUsualOrder)
{
    TArena arena;
    auto& c = Add<TCylinderZ>(arena);
    // The limits are used as given, without reordering: the tiny first draw gives a speed just
    // under 0.05, so the vector is almost 0.05 long and points the seed-one way.
    arena.RandomizeObstacleVelocities(1, 0.05, 0.0);  // MinSpeed above MaxSpeed
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(1), 0.04303094391765739);
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(2), 0.02546027252679197);
    // Each call starts again from its seed, so seed 1 gives the same angle, and a speed of -0.1
    // turns the vector round at length 0.1.
    arena.RandomizeObstacleVelocities(1, -0.1, -0.1);  // a negative speed points backwards
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(1), -0.08606382237240685);
    EXPECT_DOUBLE_EQ(c.Velocity.GetVal(2), -0.05092168966806583);
}

TEST(Arena, SeedsThatGiveTheSameVelocities)
{
    // Two obstacles give four draws per seed, so equal seeds must agree over a whole sequence, not
    // just the first draw.
    const auto velocities = [](std::int32_t seed) {
        TArena arena;
        auto& c = Add<TCylinderZ>(arena);
        Add<TCylinderZ>(arena);
        arena.RandomizeObstacleVelocities(seed, 0.01, 0.05);
        const TArenaObject& d = arena.GetObject(2);
        return std::vector<double>{c.Velocity.GetVal(1), c.Velocity.GetVal(2), d.Velocity.GetVal(1),
                                   d.Velocity.GetVal(2)};
    };
    EXPECT_EQ(velocities(0), velocities(1));
    EXPECT_EQ(velocities(-7), velocities(7));
    EXPECT_EQ(velocities(2147483647), velocities(1));                                // reduces to 0, taken as 1
    EXPECT_EQ(velocities(std::numeric_limits<std::int32_t>::min()), velocities(1));  // |seed| mod m = 1
    // A seed that reduces to a different state must give different velocities, so the equalities
    // above are not trivially true.
    EXPECT_NE(velocities(2), velocities(1));
    const std::vector<double> seven = velocities(7);
    EXPECT_DOUBLE_EQ(seven[0], -0.008267975780205276);
    EXPECT_DOUBLE_EQ(seven[1], -0.0056361771221096245);
}

// Obstacle motion must not shift the evolution's draws from the platform generator.
TEST(Arena, RandomVelocitiesLeaveThePlatformGeneratorAlone)
{
    TArena arena;
    Add<TCylinderZ>(arena);
    Add<TSoftDrinkCanZ>(arena);
    // The platform seed is set just before the draws and must read back unchanged afterwards.
    platform::SetRandSeed(12345u);
    arena.RandomizeObstacleVelocities(9, 0.0, 0.1);
    EXPECT_EQ(platform::RandSeed(), 12345u);
}

TEST(Arena, RestoreGivesBackTheSavedStateExactly)
{
    TArena arena;
    arena.Wrap = true;
    AddFloor(arena);
    auto& c = Add<TCylinderZ>(arena, 0.1, 1.3, 0.02);
    auto& w = Add<TWall>(arena, 0.7, 2.9, 0.5);
    SetVelocity(c, 0.3, -0.7, 0.01);
    SetVelocity(w, 0.0, 0.2, 0.0);
    c.Angle = 12.5;
    w.Angle = -90.0;
    // InitialStates holds one entry per object, in object order from index 0: the floor at 0, the
    // cylinder at 1 and the wall at 2.
    arena.SaveInitialState();
    ASSERT_EQ(arena.InitialStates().size(), 3u);
    EXPECT_EQ(arena.InitialStates()[1].X, 0.1);
    EXPECT_EQ(arena.InitialStates()[1].VY, -0.7);
    EXPECT_EQ(arena.InitialStates()[2].Angle, -90.0);

    // 37 steps of 0.1 take the cylinder's y below 1 and the wall's y past 3, so both wrap. The
    // velocities are then redrawn and the angles changed, so each saved field differs before the
    // restore.
    for (int i = 0; i < 37; ++i)
        arena.MoveObjects(0.1);
    arena.RandomizeObstacleVelocities(3, 0.0, 1.0);
    c.Angle = 1.0;
    w.Angle = 2.0;
    arena.RestoreInitialState();

    EXPECT_EQ(c.GetPosition(1), 0.1);
    EXPECT_EQ(c.GetPosition(2), 1.3);
    EXPECT_EQ(c.GetPosition(3), 0.02);
    EXPECT_EQ(c.Velocity.GetVal(1), 0.3);
    EXPECT_EQ(c.Velocity.GetVal(2), -0.7);
    EXPECT_EQ(c.Velocity.GetVal(3), 0.01);
    EXPECT_EQ(c.Angle, 12.5);
    EXPECT_EQ(w.GetPosition(2), 2.9);
    EXPECT_EQ(w.Velocity.GetVal(2), 0.2);
    EXPECT_EQ(w.Angle, -90.0);
}

TEST(Arena, RestoreNeedsAStateForEveryObject)
{
    TArena arena;
    Add<TCylinderZ>(arena);
    arena.SaveInitialState();
    Add<TCylinderZ>(arena);
    // The state was saved while there was one object; after a second one is added, restoring finds
    // fewer states than objects and fails the assertion.
    EXPECT_THROW(arena.RestoreInitialState(), platform::EAssertionFailed);
}

}  // namespace
}  // namespace taviro
