/*
 * Runs whole evaluations in TRobotSimulation. The parameters give the maximum time and the time
 * step, SetArena and SetAgent attach the world and the agent, and Step is called until Finished.
 * The tests pin exact outcomes, the collision rules, the refusal of bad timing, how
 * StaticEnvironment affects obstacles, how Reset restores the arena, and repeatability to the last
 * bit across runs and clones. An agent that is not a robot is only stepped.
 */
#include "tests/simulation/robot/RobotTestSupport.h"

#include "platform/Random.h"
#include "simulation/RobotSimulation.h"
#include "tests/support/SuiteFolders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace taviro {
namespace {

using testing::Cylinder;
using testing::Floor;
using testing::IRSensor;
using testing::MakeBrain;
using testing::SteeredBody;

// Only the two timing values are set; every other parameter keeps its default.
TRobotSimulationParameters Timing(double maximumTime, double timeStep)
{
    TRobotSimulationParameters p;
    p.MaximumTime = maximumTime;
    p.TimeStep = timeStep;
    return p;
}

// A brain that drives straight ahead: no weights, equal biases.
std::unique_ptr<TRobot> StraightDriver()
{
    auto robot = std::move(CreateDefaultRobot().Robot);
    robot->Brain = MakeBrain({{0, 0}, {0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {2.0, 2.0}, {0.5, 0.5}, 1.0);
    robot->Reset();
    return robot;
}

// Steps until the simulation finishes; returns the number of steps.
int RunToEnd(TRobotSimulation& simulation, int limit = 100000)
{
    // The limit stops a run that never finishes, so a result equal to the limit means the run was
    // cut off.
    int steps = 0;
    while (!simulation.Finished && steps < limit) {
        simulation.Step();
        ++steps;
    }
    return steps;
}

TEST(RobotSimulation, StraightDriverHitsTheCylinderAhead)
{
    TArena arena;
    arena.AddObject(Floor(0, 0, 2, 2));
    auto scenery = std::make_unique<TSoftDrinkCan>();  // on the path, but no obstacle
    scenery->SetPosition(1, 0.2);
    scenery->Radius = 0.05;
    arena.AddObject(std::move(scenery));
    arena.AddObject(Cylinder(0.4, 0.0, 0.05));
    arena.AddObject(Cylinder(0.45, 0.2, 0.05));  // aside: seen by the left sensor, never hit
    arena.SaveInitialState();
    auto robot = StraightDriver();

    TRobotSimulation simulation;
    simulation.SetParameters(Timing(20.0, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    simulation.StaticEnvironment = true;
    const int steps = RunToEnd(simulation);

    // References from a step-by-step evaluation of the formulas, met bit for bit.
    EXPECT_EQ(steps, 147);
    // Time carries rounding accumulated over the steps, so the reference is 1.470000000000001
    // rather than 1.47.
    EXPECT_EQ(simulation.Time, 1.470000000000001);
    EXPECT_EQ(robot->Time, simulation.Time);
    EXPECT_EQ(robot->Fitness, 0.3014831103566462);
    // Fitness equals the odometer. X exceeds it by 6e-5 because the first step's motion is not
    // counted.
    EXPECT_EQ(robot->DistanceTraveled, robot->Fitness);
    const TCoordinates& c = SteeredBody(*robot).Coordinates;
    EXPECT_EQ(c.X, 0.3015431103566462);
    EXPECT_EQ(c.Y, 0.0);
    EXPECT_EQ(c.Heading, 0.0);
    EXPECT_EQ(IRSensor(*robot, 1).Reading, 0.39427078416643646);
    EXPECT_EQ(IRSensor(*robot, 2).Reading, 0.0);
    // The run ended on a collision: at X 0.3015 the gap to the cylinder at 0.4 is 0.0985, less
    // than the two radii of 0.05 each.
    EXPECT_TRUE(simulation.CheckForCollisions());
}

TEST(RobotSimulation, WithoutCollisionEndsAfter2000Steps)
{
    TArena arena;
    arena.AddObject(Floor(0, 0, 2, 2));
    auto robot = StraightDriver();
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(20.0, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    // With nothing hit, 20 s in steps of 0.01 gives exactly 2000 steps.
    EXPECT_EQ(RunToEnd(simulation), 2000);
    EXPECT_GE(simulation.Time, 20.0);
    // It wrapped around the floor many times and kept counting.
    EXPECT_GT(robot->Fitness, 4.0);
    EXPECT_LE(std::fabs(SteeredBody(*robot).Coordinates.X), 1.0);
}

TEST(RobotSimulation, ArenaWithoutFloorNeitherWrapsNorFails)
{
    TArena arena;
    arena.AddObject(Cylinder(-3.0, 1.0, 0.05));
    arena.GetObject(1).Velocity.SetVal(1, -0.05);
    arena.Wrap = true;  // as an arena read from a file
    arena.SaveInitialState();
    auto robot = StraightDriver();
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(20.0, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    // Wrap is set, but with no floor object the position still grows without bound.
    EXPECT_EQ(RunToEnd(simulation), 2000);
    // About 0.3 m/s for 20 s: far beyond any bound, never sent back.
    EXPECT_GT(SteeredBody(*robot).Coordinates.X, 5.0);
    EXPECT_NEAR(robot->Fitness, SteeredBody(*robot).Coordinates.X, 0.01);
    // StaticEnvironment keeps its default here and the cylinder still moves: -0.05 m/s for 20 s
    // takes it from -3 to about -4.
    EXPECT_LT(arena.GetObject(1).GetPosition(1), -3.9);
}

// Evaluates robot from its reset state in the arena restored to its initial
// state, with obstacle velocities from seed 5.
struct Outcome {
    int steps;
    double time, fitness, x, y, heading;
};

// The robot and the arena return to their starting states before the agent is attached, and the
// velocities are drawn after the restore. Every call with the same arguments therefore starts from
// the same world.
Outcome Evaluate(TRobot& robot, TArena& arena, bool staticEnvironment)
{
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(20.0, 0.01));
    simulation.SetArena(&arena);
    robot.Reset();
    arena.RestoreInitialState();
    simulation.SetAgent(&robot);
    simulation.StaticEnvironment = staticEnvironment;
    if (!staticEnvironment)
        arena.RandomizeObstacleVelocities(5, 0.0, 0.05);
    const int steps = RunToEnd(simulation);
    const TCoordinates& c = SteeredBody(robot).Coordinates;
    return {steps, simulation.Time, robot.Fitness, c.X, c.Y, c.Heading};
}

// The bit patterns are compared rather than the values, so 0.0 against -0.0 counts as a difference
// and two identical NaNs count as equal.
void ExpectSameBits(const Outcome& a, const Outcome& b)
{
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.time), std::bit_cast<std::uint64_t>(b.time));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.fitness), std::bit_cast<std::uint64_t>(b.fitness));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(b.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.y), std::bit_cast<std::uint64_t>(b.y));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.heading), std::bit_cast<std::uint64_t>(b.heading));
}

TEST(RobotSimulation, SameEvaluationGivesTheSameBits)
{
    TArena arena;
    arena.AddObject(Floor(0, 0, 2, 2));
    const double spots[][2] = {{0.5, 0.1}, {-0.4, 0.6}, {0.2, -0.7}, {-0.8, -0.3}, {0.7, 0.7}};
    for (const auto& s : spots)
        arena.AddObject(Cylinder(s[0], s[1], 0.05));
    arena.Wrap = true;
    arena.SaveInitialState();
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // The seed is set before CreateDefaultRobot. Within each seed, a repeated evaluation and
        // an evaluation of a clone must match the first bit for bit, which fails if state leaks
        // from one run into the next or if Clone drops anything that affects the run.
        platform::SetRandSeed(seed);
        auto robot = std::move(CreateDefaultRobot().Robot);
        for (bool staticEnvironment : {true, false}) {
            const Outcome first = Evaluate(*robot, arena, staticEnvironment);
            const Outcome second = Evaluate(*robot, arena, staticEnvironment);
            ExpectSameBits(first, second);
            auto copy = robot->Clone();
            ExpectSameBits(first, Evaluate(dynamic_cast<TRobot&>(*copy), arena, staticEnvironment));
        }
    }
}

TEST(RobotSimulation, SampleArenaEvaluatesTheSameTwice)
{
    // The sample arena is read from the source tree, and it must hold obstacles for the
    // repeatability check to mean anything.
    const std::string file = SourceDir() + "/data/arenas/DefaultArena.txt";
    if (!std::ifstream(file))
        GTEST_SKIP() << file << " is not there";
    TArena arena(file);
    ASSERT_FALSE(arena.Obstacles().empty());
    platform::SetRandSeed(11);
    auto robot = std::move(CreateDefaultRobot().Robot);
    for (bool staticEnvironment : {true, false}) {
        const Outcome first = Evaluate(*robot, arena, staticEnvironment);
        ExpectSameBits(first, Evaluate(*robot, arena, staticEnvironment));
        EXPECT_LE(first.steps, 2000);
        EXPECT_GE(first.fitness, 0.0);
    }
}

struct TimingCase {
    double maximumTime, timeStep;
    const char* mentions;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << "maximum " << c.maximumTime << " step " << c.timeStep; }

class RefusedTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(RefusedTiming, WithAClearMessage)
{
    const TimingCase& c = GetParam();
    TRobotSimulation simulation;
    // Valid values are set first, so the test can check that a refused call leaves MaximumTime and
    // TimeStep as they were.
    simulation.SetParameters(Timing(20.0, 0.01));
    try {
        simulation.SetParameters(Timing(c.maximumTime, c.timeStep));
        FAIL() << "accepted " << c.maximumTime << ", " << c.timeStep;
    } catch (const platform::Exception& e) {
        // The check looks for the fragment anywhere in e.what(), not for the whole message.
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    EXPECT_EQ(simulation.MaximumTime, 20.0);
    EXPECT_EQ(simulation.TimeStep, 0.01);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A time step must be positive and finite, and a maximum time must be finite. Maximum times of
// zero or below are accepted, as ShortMaximumTimeEndsAfterOneStep shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTiming,
    ::testing::Values(TimingCase{20.0, 0.0, "time step"}, TimingCase{20.0, -0.01, "time step"},
                      TimingCase{20.0, kNaN, "time step"}, TimingCase{20.0, kInf, "time step"},
                      TimingCase{kNaN, 0.01, "maximum time"}, TimingCase{kInf, 0.01, "maximum time"},
                      TimingCase{-kInf, 0.01, "maximum time"},
                      // The refused value as it is, not rounded to 15 digits.
                      TimingCase{20.0, -1.0000000000000002, "; -1.0000000000000002 cannot end an evaluation."}));

TEST(RobotSimulation, StepWithoutParametersIsRefused)
{
    TArena arena;
    auto robot = StraightDriver();
    TRobotSimulation simulation;
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    // Without SetParameters, Step throws before the clock advances.
    EXPECT_THROW(simulation.Step(), platform::Exception);
    EXPECT_EQ(simulation.Time, 0.0);
}

TEST(RobotSimulation, ShortMaximumTimeEndsAfterOneStep)
{
    for (double maximumTime : {0.01, 0.005, 0.0, -1.0}) {
        TArena arena;
        auto robot = StraightDriver();
        TRobotSimulation simulation;
        simulation.SetParameters(Timing(maximumTime, 0.01));
        simulation.SetArena(&arena);
        simulation.SetAgent(robot.get());
        // A run always takes at least one step, and it ends after that step once the time has
        // reached the maximum, even when the maximum is zero or negative.
        EXPECT_EQ(RunToEnd(simulation), 1) << maximumTime;
    }
}

TEST(RobotSimulation, OverlapAtTheStartEndsAtOnceWithNoFitness)
{
    TArena arena;
    arena.AddObject(Cylinder(0.05, 0.0, 0.05));
    auto robot = StraightDriver();
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(20.0, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    // The cylinder at 0.05 with radius 0.05 overlaps the robot at the origin, so the first step
    // ends the run and no distance is credited.
    EXPECT_EQ(RunToEnd(simulation), 1);
    EXPECT_EQ(robot->Fitness, 0.0);
}

struct CollisionCase {
    const char* name;
    std::function<std::unique_ptr<TArenaObject>()> make;
    bool collides;
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class Collision : public ::testing::TestWithParam<CollisionCase> {};

TEST_P(Collision, OnlyCylindersThatOverlap)
{
    const CollisionCase& c = GetParam();
    TArena arena;
    arena.AddObject(c.make());
    auto robot = StraightDriver();  // at the origin, radius 0.05
    TRobotSimulation simulation;
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    // CheckForCollisions works without timing parameters being set.
    EXPECT_EQ(simulation.CheckForCollisions(), c.collides) << c.name;
}

template <class T>
std::unique_ptr<TArenaObject> At(double x, double radius)
{
    auto o = std::make_unique<T>();
    o->SetPosition(1, x);
    o->Radius = radius;
    return o;
}

// A distance equal to the sum of the radii, 0.1, is no collision, so only a strict overlap counts.
// The class also decides: a TSoftDrinkCanZ collides like a cylinder, while a TSoftDrinkCan at the
// robot's centre does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Collision,
    ::testing::Values(CollisionCase{"touching", [] { return At<TCylinderZ>(0.1, 0.05); }, false},
                      CollisionCase{"a little closer", [] { return At<TCylinderZ>(0.0999, 0.05); }, true},
                      CollisionCase{"can with a cylinder's class", [] { return At<TSoftDrinkCanZ>(0.0999, 0.05); },
                                    true},
                      CollisionCase{"can as scenery", [] { return At<TSoftDrinkCan>(0.0, 0.05); }, false}));

TEST(RobotSimulation, StaticObstaclesStayMovingOnesMove)
{
    for (bool staticEnvironment : {true, false}) {
        TArena arena;
        arena.AddObject(Cylinder(-0.5, 0.5, 0.05));
        arena.GetObject(1).Velocity.SetVal(2, 0.1);
        auto robot = StraightDriver();
        TRobotSimulation simulation;
        simulation.SetParameters(Timing(20.0, 0.01));
        simulation.SetArena(&arena);
        simulation.SetAgent(robot.get());
        simulation.StaticEnvironment = staticEnvironment;
        for (int i = 0; i < 5; ++i)
            simulation.Step();
        // Five steps at 0.1 m/s along y move the cylinder by 0.005 to 0.505, but only when
        // StaticEnvironment is false. The tolerance covers rounding in the repeated additions.
        if (staticEnvironment)
            EXPECT_EQ(arena.GetObject(1).GetPosition(2), 0.5);
        else
            EXPECT_NEAR(arena.GetObject(1).GetPosition(2), 0.505, 1e-12);
    }
}

TEST(RobotSimulation, ResetRestoresTheArena)
{
    TArena arena;
    arena.AddObject(Cylinder(-0.5, 0.5, 0.05));
    arena.GetObject(1).Velocity.SetVal(1, 0.1);
    arena.SaveInitialState();
    auto robot = StraightDriver();
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(0.05, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(robot.get());
    RunToEnd(simulation);
    ASSERT_TRUE(simulation.Finished);
    // About five steps of motion along x are undone: the cylinder goes back to the position saved
    // before the run.
    simulation.Reset();
    EXPECT_FALSE(simulation.Finished);
    EXPECT_EQ(simulation.Time, 0.0);
    EXPECT_EQ(arena.GetObject(1).GetPosition(1), -0.5);
}

TEST(RobotSimulation, AnAgentThatIsNoRobotIsOnlyStepped)
{
    class TCounter : public TAgent {
    public:
        std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TCounter>(*this); }
        void Step(double) override { ++Steps; }
        void Move(TArena&, double) override { ++Moves; }
        void Mutate() override {}
        int Steps = 0, Moves = 0;
    };
    TArena arena;
    arena.AddObject(Cylinder(0.0, 0.0, 1.0));
    TCounter agent;
    TRobotSimulation simulation;
    simulation.SetParameters(Timing(0.03, 0.01));
    simulation.SetArena(&arena);
    simulation.SetAgent(&agent);
    // A maximum time of 0.03 with a step of 0.01 gives three steps. The simulation calls Step on
    // this agent but never Move, and keeps its Time in line with its own.
    EXPECT_EQ(RunToEnd(simulation), 3);
    EXPECT_EQ(agent.Steps, 3);
    EXPECT_EQ(agent.Moves, 0);
    EXPECT_EQ(agent.Time, simulation.Time);
    // Even a cylinder of radius 1 over the origin gives no collision for an agent that is not a
    // robot.
    EXPECT_FALSE(simulation.CheckForCollisions());
}

}  // namespace
}  // namespace taviro
