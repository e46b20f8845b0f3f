/*
 * Tests the robot's parts: the sensor and motor lists, coordinates, cloning, resetting, one
 * control step with one move, and the default robot's layout. The lists and coordinates count from
 * 1, and an index outside the range fails with platform::EAssertionFailed. The step test fixes the
 * brain's genes with MakeBrain and sets the body's state by hand. It then runs Step, where the
 * brain reads the sensors, updates and drives the motors, before Move, which advances the body
 * through the arena. Tests that depend on random draws set the global seed first, and the layout
 * test counts how many numbers the default robot draws.
 */
#include "tests/simulation/robot/RobotTestSupport.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <numbers>

namespace taviro {
namespace {

using testing::IRSensor;
using testing::MakeBrain;
using testing::SteeredBody;

// AddSensor stores a copy. Changing sensor.Range to 1.0 after the first add leaves stored sensor 1
// at the 0.25 it had when it was added.
TEST(Sensors, StoreClonesInOrder)
{
    TSensors list;
    EXPECT_EQ(list.GetNumberOfSensors(), 0);
    auto p = CreateDefaultIRSensorParameters(0.05);
    TIRSensor sensor(*p);
    list.AddSensor(sensor);
    sensor.Range = 1.0;
    list.AddSensor(sensor);
    EXPECT_EQ(list.GetNumberOfSensors(), 2);
    EXPECT_EQ(dynamic_cast<TIRSensor&>(list.GetSensor(1)).Range, 0.25);
    EXPECT_EQ(dynamic_cast<TIRSensor&>(list.GetSensor(2)).Range, 1.0);
    // The stored sensor has a different address from the local one, so the list holds its own
    // clone, not a reference to the argument.
    EXPECT_NE(&list.GetSensor(1), static_cast<TSensor*>(&sensor));
}

// The default robot has three sensors and two motors. Index 0, and the first index past the count,
// both trip the list's assertion.
TEST(Lists, IndicesAreChecked)
{
    auto made = CreateDefaultRobot();
    TBody& body = *made.Robot->Body;
    EXPECT_THROW(body.Sensors.GetSensor(0), platform::EAssertionFailed);
    EXPECT_THROW(body.Sensors.GetSensor(4), platform::EAssertionFailed);
    EXPECT_THROW(body.Motors.GetMotor(3), platform::EAssertionFailed);
    TCoordinates c;
    // Coordinates offer only axes 1 and 2, so both 0 and 3 are out of range.
    EXPECT_THROW(c.GetCMPos(3), platform::EAssertionFailed);
    EXPECT_THROW(c.SetCMVel(0, 1.0), platform::EAssertionFailed);
}

// Axis 1 is X and VX. The values written through the setters for axis 1 show up in those fields.
TEST(Coordinates, IndexedAccess)
{
    TCoordinates c;
    c.SetCMPos(1, 1.5);
    c.SetCMPos(2, -2.5);
    c.SetCMVel(1, 0.25);
    c.SetCMVel(2, -0.75);
    EXPECT_EQ(c.X, 1.5);
    EXPECT_EQ(c.GetCMPos(2), -2.5);
    EXPECT_EQ(c.VX, 0.25);
    EXPECT_EQ(c.GetCMVel(2), -0.75);
}

// A clone keeps Fitness and Name but starts RankFitness, Time and DistanceTraveled at zero. It
// also gets its own brain and body objects.
TEST(Robot, CopyCarriesFitnessNameAndOwnParts)
{
    auto made = CreateDefaultRobot();
    TRobot& robot = *made.Robot;
    robot.Fitness = 1.5;
    robot.RankFitness = 3;
    robot.Time = 20;
    robot.DistanceTraveled = 1.5;
    auto copy = robot.Clone();
    auto& c = dynamic_cast<TRobot&>(*copy);
    EXPECT_EQ(c.Fitness, 1.5);
    EXPECT_EQ(c.Name, "Robot");
    EXPECT_EQ(c.RankFitness, 0.0);
    EXPECT_EQ(c.Time, 0.0);
    EXPECT_EQ(c.DistanceTraveled, 0.0);
    EXPECT_NE(c.Brain.get(), robot.Brain.get());
    EXPECT_NE(c.Body.get(), robot.Body.get());

    // With MutationRate 1.0 the clone's first weight changes while the source's stays the same, so
    // the two robots share no genes.
    auto& source = dynamic_cast<TSingleRNNBrain&>(*robot.Brain);
    const double w = source.Weights.GetVal(1, 1);
    platform::SetRandSeed(5);
    auto& brain = dynamic_cast<TSingleRNNBrain&>(*c.Brain);
    brain.MutationRate = 1.0;
    c.Mutate();
    EXPECT_NE(brain.Weights.GetVal(1, 1), w);
    EXPECT_EQ(source.Weights.GetVal(1, 1), w);
}

// A default-constructed robot has no brain or body. Step, Move and Reset assert on that, but Clone
// still succeeds.
TEST(Robot, EmptyRobotCannotBeStepped)
{
    TRobot robot;
    TArena arena;
    EXPECT_THROW(robot.Step(0.01), platform::EAssertionFailed);
    EXPECT_THROW(robot.Move(arena, 0.01), platform::EAssertionFailed);
    EXPECT_THROW(robot.Reset(), platform::EAssertionFailed);
    EXPECT_NO_THROW(robot.Clone());
}

// One control step and one move of the default body from a given state; the
// references follow the formulas step by step. The left wheel's motor runs
// near its equilibrium (no torque limit), the heading wraps past pi.
TEST(Robot, ControlStepAndMoveFromAGivenState)
{
    auto made = CreateDefaultRobot();
    TRobot& robot = *made.Robot;
    // The brain has two neurons and three inputs, one per IR sensor. Its time constants are 0.4
    // and 1.5, and its sigmoid parameter is 1.0.
    robot.Brain =
        MakeBrain({{0.2, -0.1}, {0.05, 0.3}}, {{0.4, -0.2, 0.1}, {-0.3, 0.2, 0.5}}, {0.05, -0.02}, {0.4, 1.5}, 1.0);
    auto& brain = dynamic_cast<TSingleRNNBrain&>(*robot.Brain);
    // These are the outputs from before the step, which the update feeds back through Weights.
    brain.Outputs.SetVal(1, 0.1);
    brain.Outputs.SetVal(2, 0.3);
    IRSensor(robot, 1).Reading = 0.3;
    IRSensor(robot, 2).Reading = 0.6;
    IRSensor(robot, 3).Reading = 0.1;
    auto& body = SteeredBody(robot);
    body.Coordinates.X = 0.2;
    body.Coordinates.Y = -0.1;
    body.Coordinates.Heading = 3.13;
    body.Coordinates.AngularSpeed = 2.0;
    body.Coordinates.Speed = 0.09194831061244582;
    // With a previous position present, Move adds the distance covered to DistanceTraveled instead
    // of only recording where the body is.
    body.HasPreviousPosition = true;
    body.DistanceTraveled = 0.05;

    robot.Step(0.01);
    EXPECT_EQ(brain.Outputs.GetVal(1), 0.09874895937394701);
    EXPECT_EQ(brain.Outputs.GetVal(2), 0.29902513681509396);
    // The inputs take the sensor readings in order, so input 2 holds sensor 2's 0.6.
    EXPECT_EQ(brain.Inputs.GetVal(2), 0.6);
    const TMotor& left = body.Motors.GetMotor(1);
    const TMotor& right = body.Motors.GetMotor(2);
    EXPECT_EQ(left.AngularSpeed, 8.389662122489163);
    EXPECT_EQ(right.AngularSpeed, 28.389662122489167);
    // The left motor's torque is tiny and depends on rounding, so it is compared within 1e-18
    // rather than exactly.
    EXPECT_NEAR(left.Torque, -3.0336630822691557e-06, 1e-18);
    EXPECT_EQ(right.Torque, -1.5e-4);

    TArena arena;
    robot.Move(arena, 0.01);
    const TCoordinates& c = body.Coordinates;
    // The new position is the old one plus 0.01 times the new velocity. For example, 0.2 + 0.01 ×
    // -0.0870462 = 0.1991295.
    EXPECT_EQ(c.X, 0.19912953808899228);
    EXPECT_EQ(c.Y, -0.10000657085865917);
    EXPECT_EQ(c.VX, -0.08704619110077423);
    EXPECT_EQ(c.VY, -0.0006570858659170869);
    EXPECT_EQ(c.Speed, 0.08704867113855153);
    // The heading advances by 0.01 × 1.91412, from 3.13 to 3.14914. That passes pi, so 2·pi is
    // taken off and the result is -3.13404.
    EXPECT_EQ(c.Heading, -3.1340440937143534);
    EXPECT_EQ(c.AngularSpeed, 1.9141213465232907);
    // The distance grows by 0.01 × Speed (0.00087049), from 0.05 to 0.05087049. The robot's own
    // DistanceTraveled mirrors the body's.
    EXPECT_EQ(body.DistanceTraveled, 0.05087048671138552);
    EXPECT_EQ(robot.DistanceTraveled, body.DistanceTraveled);
    // PreviousX now holds the new X, so the next move measures its distance from here.
    EXPECT_EQ(body.PreviousX, c.X);

    // The wheels sit 0.05 to either side of the centre. With the heading near pi, the left wheel,
    // which is at +0.05 across the body, lands at world Y -0.15.
    EXPECT_EQ(body.LeftWheel.Position.X, 0.19950696249841907);
    EXPECT_EQ(body.LeftWheel.Position.Y, -0.15000514634651851);
    EXPECT_EQ(body.LeftWheel.AngularSpeed, 7.839127495093851);
    EXPECT_EQ(body.RightWheel.Position.X, 0.19875211367956547);
    EXPECT_EQ(body.RightWheel.Position.Y, -0.05000799537079983);
    EXPECT_EQ(body.RightWheel.AngularSpeed, 26.98034096032676);

    // These are the expected world poses of the three sensors after the move. Each direction is
    // the heading plus the sensor's relative direction. Sensor 3 gives -3.13404 - pi/4 = -3.91944,
    // which wraps to 2.36374.
    struct Pose {
        double x, y, z, direction;
    };
    const Pose sensors[] = {
        {0.16404208567115044, -0.13562778199508302, 0.015, -2.348645930316905},
        {0.14913096260113293, -0.10038399526808596, 0.015, -3.1340440937143534},
        {0.16350832695256842, -0.06491911844081735, 0.015, 2.3637430500677845},
    };
    for (int i = 1; i <= 3; ++i) {
        const TIRSensor& s = IRSensor(robot, i);
        EXPECT_EQ(s.AbsolutePosition.GetVal(1), sensors[i - 1].x) << "sensor " << i;
        EXPECT_EQ(s.AbsolutePosition.GetVal(2), sensors[i - 1].y) << "sensor " << i;
        EXPECT_EQ(s.AbsolutePosition.GetVal(3), sensors[i - 1].z) << "sensor " << i;
        EXPECT_EQ(s.AbsoluteDirection, sensors[i - 1].direction) << "sensor " << i;
    }
}

// Reset brings the body's pose and the brain's outputs back to zero.
TEST(Robot, ResetsBodyAndBrain)
{
    auto made = CreateDefaultRobot();
    TRobot& robot = *made.Robot;
    auto& body = SteeredBody(robot);
    body.Coordinates.X = 1.0;
    auto& brain = dynamic_cast<TSingleRNNBrain&>(*robot.Brain);
    brain.Outputs.SetVal(1, 0.5);
    robot.Reset();
    EXPECT_EQ(body.Coordinates.X, 0.0);
    EXPECT_EQ(brain.Outputs.GetVal(1), 0.0);
}

// The seed is set first so that the weight check and the draw count below are reproducible.
TEST(DefaultRobot, HasTheTemplateLayout)
{
    platform::SetRandSeed(0);
    auto made = CreateDefaultRobot();
    TRobot& robot = *made.Robot;
    EXPECT_EQ(robot.Name, "Robot");
    auto& body = SteeredBody(robot);
    EXPECT_EQ(body.Mass, 0.1);
    EXPECT_EQ(body.Radius, 0.05);
    EXPECT_EQ(body.Height, 0.03);
    ASSERT_EQ(body.Sensors.GetNumberOfSensors(), 3);
    // Here rim = 0.05 × cos(pi/4), which puts the side sensors on the body's 0.05 radius at ±45
    // degrees.
    const double rim = 0.035355339059327;
    const double expected[3][3] = {
        {rim, rim, std::numbers::pi / 4}, {0.05, 0.0, 0.0}, {rim, -rim, -std::numbers::pi / 4}};
    for (int i = 1; i <= 3; ++i) {
        const TIRSensor& s = IRSensor(robot, i);
        EXPECT_NEAR(s.RelativePosition.GetVal(1), expected[i - 1][0], 1e-12);
        EXPECT_NEAR(s.RelativePosition.GetVal(2), expected[i - 1][1], 1e-12);
        EXPECT_EQ(s.RelativePosition.GetVal(3), 0.0);
        EXPECT_EQ(s.RelativeDirection, expected[i - 1][2]);
        EXPECT_EQ(s.OpeningAngle, 0.7);
        EXPECT_EQ(s.Range, 0.25);
    }
    ASSERT_EQ(body.Motors.GetNumberOfMotors(), 2);
    auto& m1 = dynamic_cast<TDCMotor&>(body.Motors.GetMotor(1));
    auto& m2 = dynamic_cast<TDCMotor&>(body.Motors.GetMotor(2));
    EXPECT_EQ(m1.Position.GetVal(2), 0.05);
    EXPECT_EQ(m2.Position.GetVal(2), -0.05);
    EXPECT_EQ(m2.Position.GetVal(3), 0.1);
    EXPECT_EQ(m1.TorqueConstant, 0.0033333);
    EXPECT_EQ(made.MotorParameters->Position.GetVal(2), 0.05);

    auto& brain = dynamic_cast<TSingleRNNBrain&>(*robot.Brain);
    EXPECT_EQ(brain.GetNumberOfNeurons(), 7);
    EXPECT_EQ(brain.GetNumberOfInputs(), 3);
    EXPECT_EQ(brain.MutationRate, 0.02);
    EXPECT_EQ(brain.CreepProbability, 0.0);
    // The brain is the only part that draws: 49 + 21 + 7 + 7 numbers from seed 0.
    EXPECT_EQ(brain.Weights.GetVal(1, 1), 1.0 / 4294967296.0 * 2 * 10 - 10);
    // The generator state after exactly 84 draws must equal its state after building the robot. So
    // building draws 84 numbers, no more and no fewer.
    platform::SetRandSeed(0);
    for (int i = 0; i < 84; ++i)
        platform::Random();
    const std::uint32_t after = platform::RandSeed();
    platform::SetRandSeed(0);
    CreateDefaultRobot();
    EXPECT_EQ(platform::RandSeed(), after);
}

// OpeningAngle is changed on the shared parameters after the first build. Two further assemblies
// from the same parameters must agree with each other, and with the first robot, on placement.
TEST(DefaultRobot, AssemblingTwiceGivesTheSameLayout)
{
    auto made = CreateDefaultRobot();
    made.IRSensorParameters->OpeningAngle = 0.9;
    auto again =
        AssembleRobot(*made.BodyParameters, *made.IRSensorParameters, *made.MotorParameters, *made.BrainParameters);
    auto third =
        AssembleRobot(*made.BodyParameters, *made.IRSensorParameters, *made.MotorParameters, *made.BrainParameters);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(IRSensor(*again, i).RelativePosition.GetVal(1), IRSensor(*third, i).RelativePosition.GetVal(1));
        EXPECT_EQ(IRSensor(*again, i).RelativeDirection, IRSensor(*made.Robot, i).RelativeDirection);
        EXPECT_EQ(IRSensor(*again, i).OpeningAngle, 0.9);
    }
    // After both assemblies the shared parameter object still holds pi/4, the first sensor's
    // direction.
    EXPECT_EQ(made.IRSensorParameters->RelativeDirection, std::numbers::pi / 4);
}

}  // namespace
}  // namespace taviro
