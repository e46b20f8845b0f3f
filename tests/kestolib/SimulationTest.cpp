// One simulation: the step's order and rules, termination, the battery, the
// behaviours' motions, wrap-around, errors, and exact replays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kestolib/Brain.h"
#include "platform/Exceptions.h"
#include "platform/Random.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;
using kestotest::TWindowRulesSimulation;

namespace {

struct Rig {
    TArena arena;
    std::unique_ptr<TRobot> robot;
    TWindowRulesSimulation sim;

    // The robot starts at the origin, and the arena and parameters are set here. Tests may swap in
    // another robot before Start, because the agent is only handed to the simulation there.
    explicit Rig(double maximumTime = 100.0, double timeStep = 0.01) : robot(kestotest::MakeRobot(0, 0))
    {
        TRobotSimulationParameters p;
        p.MaximumTime = maximumTime;
        p.TimeStep = timeStep;
        sim.SetParameters(p);
        sim.SetArena(&arena);
    }
    // The order matters. The robot is prepared first, then handed over as the agent, and only then
    // is the collision manager set up. FaultsGiveClearErrors shows that SetupCollisionManager
    // throws when there is no agent.
    void Start()
    {
        robot->PrepareForSimulation();
        robot->CompletePreparation();
        sim.SetAgent(robot.get());
        sim.SetupCollisionManager();
    }
    // Steps until the simulation reports Finished, whichever event ends it.
    void Run()
    {
        while (!sim.Finished)
            sim.Step();
    }
};

// Robot (radius 0.05) at the origin heading along +x, driving at 0.1 m/s; a post
// of radius 0.05 at (0.5, 0). Reference values from a throwaway script of the
// step as designed: the body overlaps the post first at step 400.
TEST(OnePost, CollisionStepFitnessAndBattery)
{
    Rig s;
    kestotest::AddPost(s.arena, 0.5, 0.0, 0.05);
    kestotest::ConstantUtilities(*s.robot, 1, 0, 0);
    s.Start();
    // This runs 399 steps. The 400th step, at 4.0 s with 0.1 m/s over 0.01 s steps, brings the
    // centre to x = 0.4, where the two 0.05 radii meet the post at 0.5.
    for (int i = 1; i < 400; ++i)
        s.sim.Step();
    EXPECT_FALSE(s.sim.Finished);
    EXPECT_EQ(s.sim.TerminationEvent, 0);
    s.sim.Step();
    EXPECT_TRUE(s.sim.Finished);
    EXPECT_EQ(s.sim.TerminationEvent, 1);
    // The battery value is 1 - 400 steps × 0.0002 per step of driving (see the Battery test),
    // rounding aside. Fitness equals the distance traveled.
    EXPECT_EQ(s.sim.Time, 4.0);
    EXPECT_EQ(s.robot->Fitness, 0.4000000000000003);
    EXPECT_EQ(s.robot->Body->DistanceTraveled, 0.4000000000000003);
    EXPECT_EQ(s.robot->Body->Coordinates.GetCMPos(1), 0.4000000000000003);
    EXPECT_EQ(s.robot->Body->Battery.Level, 0.9200000000000088);
    EXPECT_EQ(s.sim.FinalizeCalls, 1);
    // After the end nothing moves and nothing is finalised again.
    s.sim.Step();
    EXPECT_EQ(s.sim.Time, 4.0);
    EXPECT_EQ(s.sim.FinalizeCalls, 1);
    EXPECT_EQ(s.robot->Fitness, 0.4000000000000003);
}

// The plain TRobotSimulation also ends at the collision and scores the same distance as the window
// rules.
TEST(OnePost, BaseRulesStopAtTheCollisionWithTheDistanceAsFitness)
{
    TArena arena;
    kestotest::AddPost(arena, 0.5, 0.0, 0.05);
    auto robot = kestotest::MakeRobot(0, 0);
    kestotest::ConstantUtilities(*robot, 1, 0, 0);
    kestotest::Evaluate<TRobotSimulation>(*robot, arena);
    EXPECT_EQ(robot->Fitness, 0.4000000000000003);
}

// Event codes as the table uses them: 1 is a collision, 2 is the time limit and 3 is an empty
// battery.
struct EndCase {
    const char* what;
    double maximumTime;
    double postX;  // post of radius 0.05 on the x axis; 0: none
    double startBattery;
    bool baseRules;
    int steps;
    int event;
};

class Termination : public ::testing::TestWithParam<EndCase> {};

TEST_P(Termination, EventAndStep)
{
    const EndCase& k = GetParam();
    TArena arena;
    if (k.postX != 0)
        kestotest::AddPost(arena, k.postX, 0.0, 0.05);
    auto robot = kestotest::MakeRobot(0, 0);
    robot->Body->Battery.InitialLevel = k.startBattery;
    kestotest::ConstantUtilities(*robot, 1, 0, 0);
    // Both rule sets are driven through the base type, so one loop measures either of them.
    std::unique_ptr<TRobotSimulation> sim =
        k.baseRules ? std::make_unique<TRobotSimulation>() : std::make_unique<TWindowRulesSimulation>();
    TRobotSimulationParameters p;
    p.MaximumTime = k.maximumTime;
    p.TimeStep = 0.01;
    sim->SetParameters(p);
    sim->SetArena(&arena);
    robot->PrepareForSimulation();
    robot->CompletePreparation();
    sim->SetAgent(robot.get());
    sim->SetupCollisionManager();
    // No event is set before the first step.
    EXPECT_EQ(sim->TerminationEvent, 0);
    int steps = 0;
    while (!sim->Finished) {
        sim->Step();
        ++steps;
    }
    EXPECT_EQ(steps, k.steps);
    EXPECT_EQ(sim->TerminationEvent, k.event);
}

// With a maximum of 4.0 s the collision step is also the last step in time, and the time limit
// wins. A post at 0.05 already overlaps the robot, so the collision wins over the empty battery at
// step 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Termination,
    ::testing::Values(EndCase{"time beats a collision in the same step", 4.0, 0.5, 1.0, false, 400, 2},
                      EndCase{"collision", 10.0, 0.5, 1.0, false, 400, 1}, EndCase{"time", 0.5, 0, 1.0, false, 50, 2},
                      EndCase{"empty battery", 10.0, 0, 0.0, false, 1, 3},
                      EndCase{"collision beats an empty battery", 10.0, 0.05, 0.0, false, 1, 1},
                      EndCase{"base rules ignore the battery", 0.5, 0, 0.0, true, 50, 2}));

TEST(Battery, DrainsWhileDrivingStopsEmptyAndCharges)
{
    Rig s;
    // At a drain of 0.0002 per driving step, 0.001 lasts 5 steps. Each step moves the robot 0.001
    // m, so x may end between 5 and 6 steps' worth.
    s.robot->Body->Battery.InitialLevel = 0.001;  // 5 steps of driving
    kestotest::ConstantUtilities(*s.robot, 1, 0, 0);
    s.Start();
    for (int i = 0; i < 10; ++i)
        s.sim.Step();
    const TBody& b = *s.robot->Body;
    EXPECT_EQ(b.Battery.Level, 0.0);
    // Once empty the wheels stop: the robot got no farther than 5 or 6 steps.
    EXPECT_LE(b.Coordinates.GetCMPos(1), 0.0061);
    EXPECT_GE(b.Coordinates.GetCMPos(1), 0.0049);

    // Utilities (0, 0, 1) only charge. One step adds 0.0005, so 0.99 becomes 0.9905. A further 100
    // steps would give 1.04, which is held at 1.0, and the robot never moves.
    Rig c;
    c.robot->Body->Battery.InitialLevel = 0.99;
    kestotest::ConstantUtilities(*c.robot, 0, 0, 1);
    c.Start();
    c.sim.Step();
    EXPECT_NEAR(c.robot->Body->Battery.Level, 0.9905, 1e-15);
    for (int i = 0; i < 100; ++i)
        c.sim.Step();
    EXPECT_EQ(c.robot->Body->Battery.Level, 1.0);
    EXPECT_EQ(c.robot->Body->Coordinates.GetCMPos(1), 0.0);
    EXPECT_EQ(c.robot->Body->DistanceTraveled, 0.0);
}

// The three utilities pick driving, avoiding and charging. Here only avoiding is chosen, which
// turns on the spot at 2 rad/s, or 0.02 rad per step.
TEST(AvoidObstacle, TurnsAwayFromTheStrongerSideLeftOnATie)
{
    struct Case {
        double postY;  // post of radius 0.03 at (0.15, postY); 0: none
        double sign;   // of the turn
    };
    // A post at +y is on the left, so the robot turns right (negative). A post at -y makes it turn
    // left. With no post the readings tie and the turn is to the left.
    for (const Case k : {Case{0.1, -1}, Case{-0.1, +1}, Case{0, +1}}) {
        Rig s;
        s.robot = kestotest::MakeRobot(0, 0, {45, 0, -45});
        if (k.postY != 0)
            kestotest::AddPost(s.arena, 0.15, k.postY, 0.03);
        kestotest::ConstantUtilities(*s.robot, 0, 1, 0);
        s.Start();
        s.sim.Step();
        const TBody& b = *s.robot->Body;
        EXPECT_EQ(b.Coordinates.GetHeading(), k.sign * 2.0 * 0.01) << k.postY;
        EXPECT_EQ(b.Coordinates.GetCMPos(1), 0.0);
        // Turning drains 0.01 per second, which over 0.01 s is 0.0001.
        EXPECT_EQ(b.Battery.Level, 1.0 - 0.01 * 0.01);
    }
}

// The sensor sits on the rim at x = 0.05, and the post's surface is at 0.2 - 0.03 = 0.17. That
// leaves a gap of 0.12 out of a 0.2 range, for a reading of 0.4, taken in Start before any step.
TEST(Simulation, ReadsTheSensorsAtTheStartPoseAndCountsTime)
{
    Rig s;
    s.robot = kestotest::MakeRobot(0, 0, {0});
    kestotest::AddPost(s.arena, 0.2, 0.0, 0.03);
    kestotest::ConstantUtilities(*s.robot, 0, 0, 1);
    s.Start();
    // The sensor on the rim at 0.05 sees the post's surface 0.12 m away.
    EXPECT_NEAR(s.robot->Body->GetSensor(1).Reading, 1 - 0.12 / 0.2, 1e-12);
    for (int i = 0; i < 6; ++i)
        s.sim.Step();
    EXPECT_EQ(s.sim.Time, 6 * 0.01);  // counted, not summed: 0.06
}

// The floor is 1 by 1, so it spans x from -0.5 to 0.5. The first step reaches the edge. The second
// lands on the opposite edge, and DistanceTraveled counts only the two 0.001 m steps, not the
// jump.
TEST(Simulation, WrapsAroundAtTheFloor)
{
    Rig s;
    auto floor = std::make_unique<TBasicFloor>();
    floor->Length = 1.0;
    floor->Width = 1.0;
    s.arena.AddObject(std::move(floor));
    s.robot = kestotest::MakeRobot(0.499, 0);
    kestotest::ConstantUtilities(*s.robot, 1, 0, 0);
    s.Start();
    s.sim.Step();
    EXPECT_NEAR(s.robot->Body->Coordinates.GetCMPos(1), 0.5, 1e-12);
    s.sim.Step();
    EXPECT_EQ(s.robot->Body->Coordinates.GetCMPos(1), -0.5);
    EXPECT_NEAR(s.robot->Body->DistanceTraveled, 0.002, 1e-15);
}

// A step may turn the robot by more than a whole turn (the sample robot turns
// 10 rad in a step of 5 s): the heading is wrapped with a remainder.
TEST(Simulation, HeadingStaysWithinPlusMinusPiWhateverTheTurnPerStep)
{
    // Five-second steps at 2 rad/s turn the robot 10 rad each time. Turning drain is set to 0
    // because 0.05 per step would empty the battery within the 20 steps and stop the turn.
    Rig s(100.0, 5.0);
    kestotest::ConstantUtilities(*s.robot, 0, 1, 0);  // turns on the spot, left
    s.robot->Body->Battery.TurningDrainRate = 0.0;
    s.Start();
    for (int n = 1; n <= 20; ++n) {
        s.sim.Step();
        const double heading = s.robot->Body->Coordinates.GetHeading();
        EXPECT_LE(std::abs(heading), std::numbers::pi) << "step " << n;
        EXPECT_NEAR(heading, std::remainder(10.0 * n, 2 * std::numbers::pi), 1e-12) << "step " << n;
    }
}

// Each call that finds the setup incomplete throws instead of running.
TEST(Simulation, FaultsGiveClearErrors)
{
    Rig s;
    kestotest::ConstantUtilities(*s.robot, 1, 0, 0);
    EXPECT_THROW(s.sim.Step(), platform::Exception);                   // before setup
    EXPECT_THROW(s.sim.SetupCollisionManager(), platform::Exception);  // no agent
    s.robot->PrepareForSimulation();
    s.sim.SetAgent(s.robot.get());
    EXPECT_THROW(s.sim.SetupCollisionManager(), platform::Exception);  // no utility functions yet

    // A zero time step and an infinite maximum time are both refused.
    TRobotSimulationParameters bad;
    bad.MaximumTime = 1;
    bad.TimeStep = 0;
    EXPECT_THROW(s.sim.SetParameters(bad), platform::Exception);
    bad.TimeStep = 0.01;
    bad.MaximumTime = INFINITY;
    EXPECT_THROW(s.sim.SetParameters(bad), platform::Exception);
    // The refused value as it is, not rounded to 15 digits.
    bad.TimeStep = -1.0000000000000002;
    try {
        s.sim.SetParameters(bad);
        ADD_FAILURE() << "a negative time step was taken";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "The time step must be a positive number of seconds, not -1.0000000000000002.");
    }
    // Each refused SetParameters leaves the earlier values, 0.01 and 100, in place.
    EXPECT_EQ(s.sim.TimeStep, 0.01);
    EXPECT_EQ(s.sim.MaximumTime, 100.0);
}

// The seed fixes the five random genomes. Both copies start from the same robot, so any difference
// in their fitness would come from hidden state in the simulation.
TEST(Replay, CopiesGiveTheSameFitnessBitForBit)
{
    TArena arena(kestotest::SampleArena());
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    platform::SetRandSeed(12345);
    for (int n = 0; n < 5; ++n) {
        robot.Brain->GenerateRandomGenome(*robot.Genome, 2, 3.0);
        TRobot first(robot), second(robot);
        const double f1 = kestotest::Evaluate(first, arena);
        const double f2 = kestotest::Evaluate(second, arena);
        EXPECT_EQ(f1, f2);
        // A copy taken after the simulation replays to the same end.
        TRobot again(first);
        EXPECT_EQ(again.Fitness, f1);
        EXPECT_EQ(kestotest::Evaluate(again, arena), f1);
    }
}

TEST(SampleArena, PostAheadOfTheStartWithinHalfAMetre)
{
    TArena arena(kestotest::SampleArena());
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    const TBody& b = *robot.Body;
    const double x = b.StartPose.GetVal(1), y = b.StartPose.GetVal(2), h = b.StartPose.GetVal(3);
    int ahead = 0;
    // Each post is put in the robot's frame. "along" is its distance ahead on the heading and
    // "across" its sideways offset. It blocks the path within 0.5 m when the offset is smaller
    // than the two radii together.
    for (const TCylinderZ* post : arena.Obstacles()) {
        const double dx = post->GetPosition(1) - x, dy = post->GetPosition(2) - y;
        const double along = dx * std::cos(h) + dy * std::sin(h);
        const double across = -dx * std::sin(h) + dy * std::cos(h);
        if (along > 0 && along < 0.5 && std::fabs(across) < post->Radius + b.Radius)
            ++ahead;
    }
    EXPECT_GE(ahead, 1);
    EXPECT_GE(arena.Obstacles().size(), 13u);
    EXPECT_LE(arena.Obstacles().size(), 17u);
    // The sample floor must measure 2 m by 2 m.
    taviro::TFloorBounds bounds;
    ASSERT_TRUE(arena.GetFloorBounds(bounds));
    EXPECT_NEAR(bounds.XMax - bounds.XMin, 2.0, 1e-12);
    EXPECT_NEAR(bounds.YMax - bounds.YMin, 2.0, 1e-12);
}

}  // namespace
