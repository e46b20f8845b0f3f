// UpdateArena: every named group goes back to its object's current place.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

// Each object moves to arena (0.5, 0.25, 0.1) with Angle 33; the expected root
// position follows from its class's vertical offset, worked out by hand.
struct MoveCase {
    const char* what;
    // Builds the object in the given arena and returns it, so the test can move it afterwards.
    std::function<TArenaObject&(TArena&)> make;
    double y;    // scene Y after the move
    bool turns;  // TurnAngle follows Angle
};

class Replace : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Replace, PutsTheRootWhereItsBuilderWould)
{
    const MoveCase& c = GetParam();
    ModelViewer m;
    TArenaObject& o = c.make(m.arena);
    m.viewer.Generate3DArena();
    // Each case's root group carries the object's name, "Thing", from Maker.
    TGLBaseSceneObject* root = m.viewer.FindObject(o.Name);
    ASSERT_NE(root, nullptr);
    const TVector3 built = root->Position.AsVector();
    const float builtTurn = root->TurnAngle();
    // The children's heights are snapshotted so the test can show later that they keep their
    // places relative to the root.
    const std::vector<float> parts = [&] {
        std::vector<float> ys;
        for (int i = 0; i < root->Count(); ++i)
            ys.push_back(root->Children(i)->Position.Y());
        return ys;
    }();

    // Nothing has moved: nothing changes.
    m.viewer.UpdateArena();
    // Exact equality: redoing the placement for an unmoved object must reproduce the built floats
    // bit for bit.
    EXPECT_EQ(root->Position.X(), float(built.X));
    EXPECT_EQ(root->Position.Y(), float(built.Y));
    EXPECT_EQ(root->Position.Z(), float(built.Z));
    EXPECT_EQ(root->TurnAngle(), builtTurn);

    // Indices 1 to 3 are arena x, y and z; Angle is in degrees, as the TurnAngle of 33 shows.
    o.SetPosition(1, 0.5);
    o.SetPosition(2, 0.25);
    o.SetPosition(3, 0.1);
    o.Angle = 33;
    m.viewer.UpdateArena();
    ExpectAt(*root, 0.5, c.y, -0.25);
    // A floor's turn stays as built; every other class follows Angle.
    EXPECT_FLOAT_EQ(root->TurnAngle(), c.turns ? 33.0f : builtTurn);
    // The parts ride along; only the root is placed.
    ASSERT_EQ(root->Count(), int(parts.size()));
    for (int i = 0; i < root->Count(); ++i)
        EXPECT_EQ(root->Children(i)->Position.Y(), parts[std::size_t(i)]);
}

template <class T>
std::function<TArenaObject&(TArena&)> Maker(std::function<void(T&)> set)
{
    // set is captured by value, so the returned function outlives the lambda passed to Maker.
    return [set](TArena& a) -> TArenaObject& {
        T& o = Make<T>(a, "Thing", 1, 2, 0, 10, 20, 30);
        // Angle 5 and Height 0.4 are shared by every case; set then adjusts the class's own sizes.
        o.Angle = 5;
        o.Height = 0.4;
        set(o);
        return o;
    };
}

// Each y is arena z 0.1 plus a class offset. Floor: -0.2, half its 0.4 height below. Wall: none.
// Opening: -0.2 + 0.05, half its 0.1 bottom. Table: +0.4, its full height.
INSTANTIATE_TEST_SUITE_P(
    Classes, Replace,
    ::testing::Values(
        MoveCase{"Floor", Maker<TFloor>([](TFloor& f) { f.HasCover = true; }), 0.1 - 0.2, false},
        MoveCase{"Wall", Maker<TWall>([](TWall&) {}), 0.1, true},
        MoveCase{"Opening", Maker<TOpening>([](TOpening& o) { o.OpeningBottom = 0.1; }), 0.1 - 0.2 + 0.05, true},
        MoveCase{"Table", Maker<TStandardTable>([](TStandardTable&) {}), 0.1 + 0.4, true},
        MoveCase{"BookShelf", Maker<TStandardBookShelf>([](TStandardBookShelf& b) {
                     // Shelf y 0.12 is z 0.1 plus the 0.02 material thickness. The chair below
                     // adds half its 0.3 seat height.
                     b.MaterialThickness = 0.02;
                     b.NumberOfShelves = 2;
                 }),
                 0.12, true},
        MoveCase{"Chair", Maker<TOfficeChair>([](TOfficeChair& c) { c.SeatHeight = 0.3; }), 0.1 + 0.15, true},
        MoveCase{"Sofa", Maker<TStandardSofa>([](TStandardSofa& s) {
                     // The sofa adds its 0.1 legs plus half the 0.12 bottom plate. Cans add half
                     // their 0.008 lower section, and the cylinder adds half its height.
                     s.LegHeight = 0.1;
                     s.BottomPlateThickness = 0.12;
                     s.NumberOfSeats = 2;
                 }),
                 0.1 + 0.1 + 0.06, true},
        MoveCase{"Can", Maker<TSoftDrinkCan>([](TSoftDrinkCan& c) { c.LowerSlopedSectionHeight = 0.008; }), 0.1 + 0.004,
                 true},
        MoveCase{"CanZ", Maker<TSoftDrinkCanZ>([](TSoftDrinkCanZ& c) { c.LowerSlopedSectionHeight = 0.008; }),
                 0.1 + 0.004, true},
        MoveCase{"Cylinder", Maker<TCylinderZ>([](TCylinderZ& c) { c.Radius = 0.05; }), 0.1 + 0.2, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(UpdateArena, BasicFloorAndTheOpeningsUpperPartStay)
{
    ModelViewer m;
    auto& f = Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0);
    f.Width = 2;
    auto& o = Make<TOpening>(m.arena, "Gap", 0, 0, 0);
    o.Height = 1;
    o.OpeningBottom = 0.2;
    o.OpeningHeight = 0.5;
    m.viewer.Generate3DArena();
    // Root child 3 follows CameraTarget, World and Light: the basic floor's plane, which must stay
    // at the origin.
    TGLBaseSceneObject* plane = m.viewer.Scene->Objects().Children(3);
    TGLBaseSceneObject* upper = m.Child(1);
    f.SetPosition(1, 3);
    o.SetPosition(1, 3);
    m.viewer.UpdateArena();
    ExpectAt(*plane, 0, 0, 0);
    ExpectAt(*upper, 0, 0.5 - 0.15, 0);
    // The opening's named lower group moves to x 3, while its upper part stays where it was built.
    ExpectAt(*m.Child(0), 3, -0.5 + 0.1, 0);
}

TEST(UpdateArena, UnnamedObjectsMoveNothing)
{
    // Without a name, a lookup would find the first unnamed part: the cover.
    ModelViewer m;
    auto& slab = Make<TFloor>(m.arena, "Slab", 0, 0, 0);
    slab.Height = 0.1;
    slab.HasCover = true;
    auto& post = Make<TCylinderZ>(m.arena, "", 0, 0, 0);
    post.Height = 0.2;
    m.viewer.Generate3DArena();
    TGLBaseSceneObject* cover = m.Child(0)->Children(0);
    post.SetPosition(1, 1);
    m.viewer.UpdateArena();
    // The cover keeps its place although the unnamed post was moved to x 1.
    ExpectAt(*cover, 0, 0.055, 0);
    // The post stays at x 0, at half its 0.2 height.
    ExpectAt(*m.Child(1), 0, 0.1, 0);
}

TEST(UpdateArena, AnObjectAtArenaYHalfIsAtSceneZMinusHalf)
{
    ModelViewer m;
    Make<TSoftDrinkCanZ>(m.arena, "Can", 0, 0.5, 0);
    Make<TStandardTable>(m.arena, "Table", 0, 0.5, 0);
    m.viewer.Generate3DArena();
    m.viewer.UpdateArena();
    // Both classes map arena y 0.5 to scene Z -0.5.
    EXPECT_FLOAT_EQ(m.Child(0)->Position.Z(), -0.5f);
    EXPECT_FLOAT_EQ(m.Child(1)->Position.Z(), -0.5f);
}

TEST(UpdateArena, WithoutArenaDoesNothing)
{
    TSimulation3DViewer v(nullptr);
    // Without an arena there is nothing to look up, and the call must not throw.
    EXPECT_NO_THROW(v.UpdateArena());
}

TEST(UpdateArena, MovingObstaclesFollowTheSimulation)
{
    ModelViewer m;
    auto& f = Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0);
    f.Width = 2;
    f.Length = 2;
    auto& post = Make<TCylinderZ>(m.arena, "Post", 0.5, 0, 0);
    post.Height = 0.2;
    post.Radius = 0.05;
    post.Velocity.SetVal(1, 0.4);
    m.viewer.Generate3DArena();
    // Velocity 0.4 times 0.5 s moves the post 0.2, from x 0.5 to 0.7; 0.1 is half its 0.2 height.
    m.arena.MoveObjects(0.5);  // 0.2 m along x
    m.viewer.UpdateArena();
    ExpectAt(*m.viewer.FindObject("Post"), 0.7, 0.1, 0);
}

}  // namespace
