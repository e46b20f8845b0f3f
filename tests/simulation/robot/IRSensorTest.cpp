/*
 * Checks the infrared sensor. UpdatePose turns the mounting position and direction into absolute
 * ones from a body pose, and Read then sets Reading from the best obstacle in an arena, where only
 * some cylinder classes count. The tests cover the cone and range limits, the choice among several
 * obstacles, angle wrapping, and what Clone and Reset keep. Each Read here follows an UpdatePose.
 */
#include "tests/simulation/robot/RobotTestSupport.h"

#include "simulation/IRSensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace taviro {
namespace {

using testing::Cylinder;

TIRSensorParameters Parameters(double x, double y, double z, double direction)
{
    TIRSensorParameters p;
    p.RelativePosition.SetVal(1, x);
    p.RelativePosition.SetVal(2, y);
    p.RelativePosition.SetVal(3, z);
    p.RelativeDirection = direction;
    p.OpeningAngle = 0.7;
    p.Range = 0.25;
    return p;
}

struct Obstacle {
    double x, y, radius;
};

struct ReadCase {
    const char* name;
    std::vector<Obstacle> obstacles;
    double reading;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// A sensor at the origin looking along +x (opening 0.7, range 0.25); references
// from the sensor's formulas.
// clang-format off
const ReadCase kCases[] = {
    {"straight ahead", {{0.15, 0.0, 0.05}}, 0.6000000000000001},
    {"bearing 0.3, inside the cone", {{0.14330047336884089, 0.04432803099920093, 0.05}}, 0.5732018934753637},
    {"bearing 0.36, outside the cone", {{0.1403845235516902, 0.05284113499126349, 0.05}}, 0.0},
    {"behind", {{-0.1, 0.0, 0.05}}, 0.0},
    {"surface exactly at range", {{0.3, 0.0, 0.05}}, 0.0},
    {"sensor inside the cylinder", {{0.02, 0.0, 0.05}}, 0.0},
    {"nearer off the axis beats farther on it", {{0.11352508122340643, 0.0388851634073842, 0.05}, {0.2, 0.0, 0.05}},
     0.6811504873404386},
    {"farther on the axis beats nearer off it", {{0.15084074648453538, 0.053357934742530304, 0.05}, {0.165, 0.0, 0.05}},
     0.54},
    {"nearer wins in any order", {{0.2, 0.0, 0.05}, {0.12, 0.0, 0.05}}, 0.72},
    {"no obstacles", {}, 0.0},
};
// clang-format on

class IRSensorRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IRSensorRead, TakesTheBestObstacle)
{
    const ReadCase& c = GetParam();
    TArena arena;
    for (const Obstacle& o : c.obstacles)
        arena.AddObject(Cylinder(o.x, o.y, o.radius));
    TIRSensor sensor(Parameters(0, 0, 0, 0));
    sensor.UpdatePose(0, 0, 0, 0);
    // The stale 0.9 shows that Read overwrites Reading even when nothing is seen.
    sensor.Reading = 0.9;  // Read starts afresh
    sensor.Read(arena);
    EXPECT_EQ(sensor.Reading, c.reading) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, IRSensorRead, ::testing::ValuesIn(kCases));

TEST(IRSensor, BehindIsNeverSeenWhateverTheOpening)
{
    TArena arena;
    arena.AddObject(Cylinder(-0.1, 0.0, 0.05));
    auto p = Parameters(0, 0, 0, 0);
    // An opening of 7.0 is wider than a full turn, yet an obstacle straight behind still reads 0.
    p.OpeningAngle = 7.0;
    TIRSensor sensor(p);
    sensor.UpdatePose(0, 0, 0, 0);
    sensor.Read(arena);
    EXPECT_EQ(sensor.Reading, 0.0);
}

TEST(IRSensor, TurnedAndDisplacedSensor)
{
    // Mounted at (0.03, 0.01, 0.002) looking 0.5 rad left, on a body at (1, 2)
    // with heading 2.0 and half-height 0.015.
    TIRSensor sensor(Parameters(0.03, 0.01, 0.002, 0.5));
    sensor.UpdatePose(1.0, 2.0, 0.015, 2.0);
    // The mounting offset is rotated by the body heading of 2.0 and added to (1, 2). Z is the
    // half-height of 0.015 plus 0.002, and the direction is 2.0 plus 0.5.
    EXPECT_EQ(sensor.AbsolutePosition.GetVal(1), 0.9784226206353289);
    EXPECT_EQ(sensor.AbsolutePosition.GetVal(2), 2.023117454439299);
    EXPECT_EQ(sensor.AbsolutePosition.GetVal(3), 0.017);
    EXPECT_EQ(sensor.AbsoluteDirection, 2.5);

    TArena arena;
    arena.AddObject(Cylinder(0.86, 2.11, 0.04));
    arena.AddObject(Cylinder(0.80, 2.20, 0.03));
    arena.AddObject(Cylinder(1.1, 2.0, 0.05));
    sensor.Read(arena);
    EXPECT_EQ(sensor.Reading, 0.5724755835543587);
}

TEST(IRSensor, OnlyCylindersAreObstacles)
{
    auto can = [](auto object) {
        object->SetPosition(1, 0.15);
        object->Radius = 0.05;
        return object;
    };
    TIRSensor sensor(Parameters(0, 0, 0, 0));
    sensor.UpdatePose(0, 0, 0, 0);

    TArena scenery;
    scenery.AddObject(can(std::make_unique<TSoftDrinkCan>()));
    auto wall = std::make_unique<TWall>();
    wall->SetPosition(1, 0.1);
    scenery.AddObject(std::move(wall));
    sensor.Read(scenery);
    // TSoftDrinkCan and TWall are both ignored, while a TSoftDrinkCanZ at the same place reads
    // like the straight-ahead cylinder.
    EXPECT_EQ(sensor.Reading, 0.0);

    TArena cans;
    cans.AddObject(can(std::make_unique<TSoftDrinkCanZ>()));
    sensor.Read(cans);
    EXPECT_EQ(sensor.Reading, 0.6000000000000001);
}

TEST(IRSensor, DirectionWrapsOnce)
{
    TIRSensor sensor(Parameters(0, 0, 0, std::numbers::pi / 4));
    sensor.UpdatePose(0, 0, 0, 3.0);
    // A heading of 3.0 plus Pi/4 exceeds Pi and is brought back by one 2 Pi. At -3.0 the sum
    // already lies inside the range and stays.
    EXPECT_EQ(sensor.AbsoluteDirection, -2.497787143782138);
    sensor.UpdatePose(0, 0, 0, -3.0);
    EXPECT_EQ(sensor.AbsoluteDirection, -3.0 + std::numbers::pi / 4);
}

TEST(IRSensor, MountingPointTurnsWithTheBody)
{
    TIRSensor sensor(Parameters(0.05, 0, 0, 0));
    sensor.UpdatePose(1, 2, 0.015, std::numbers::pi / 2);
    // At heading Pi/2, the 0.05 offset along the body axis turns toward +y. X needs a tolerance
    // because the cosine of Pi/2 does not round to exactly 0.
    EXPECT_NEAR(sensor.AbsolutePosition.GetVal(1), 1.0, 1e-15);
    EXPECT_EQ(sensor.AbsolutePosition.GetVal(2), 2.05);
    EXPECT_EQ(sensor.AbsolutePosition.GetVal(3), 0.015);
}

TEST(IRSensor, CloneTakesMountingAndReadingNotPose)
{
    TIRSensor sensor(Parameters(0.03, 0.01, 0.0, 0.5));
    sensor.UpdatePose(1, 2, 0.015, 1.0);
    sensor.Reading = 0.25;
    auto clone = sensor.Clone();
    auto& c = dynamic_cast<TIRSensor&>(*clone);
    EXPECT_EQ(c.AbsolutePosition.GetVal(1), 0.0);
    EXPECT_EQ(c.AbsolutePosition.GetVal(2), 0.0);
    // The clone drops the absolute pose, so its position is 0 and its direction equals the
    // relative direction, while the mounting and Reading carry over. GetReading exposes Reading at
    // (1, 1).
    EXPECT_EQ(c.AbsoluteDirection, 0.5);
    EXPECT_EQ(c.Reading, 0.25);
    EXPECT_EQ(c.RelativePosition.GetVal(1), 0.03);
    EXPECT_EQ(c.GetReading().GetVal(1, 1), 0.25);
    // Reset on the clone zeros only the clone's Reading.
    c.Reset();
    EXPECT_EQ(c.Reading, 0.0);
    EXPECT_EQ(sensor.Reading, 0.25);
}

}  // namespace
}  // namespace taviro
