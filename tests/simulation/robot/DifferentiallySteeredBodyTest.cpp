/*
 * Exercises the differentially steered body of the default robot. Torques are written straight
 * into its two motors, and Move advances the body in an arena by one time step. The tests then
 * read back the pose, the wheel and sensor placement, the odometer, wrapping at floor bounds,
 * Reset and Clone. The fixture's arena has no floor, so nothing wraps there; the wrap cases build
 * their own 2 by 2 floor.
 */
#include "tests/simulation/robot/RobotTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace taviro {
namespace {

using testing::Cylinder;
using testing::Floor;
using testing::IRSensor;
using testing::SteeredBody;

constexpr double Pi = std::numbers::pi;

class BodyTest : public ::testing::Test {
protected:
    // The initializer reads made.Robot, so made must stay declared before robot and body, because
    // members are initialized in declaration order.
    BodyTest() : made(CreateDefaultRobot()), robot(*made.Robot), body(SteeredBody(robot)) {}

    // Motors are numbered from 1: motor 1 takes the left torque and motor 2 the right, and
    // StrongerRightWheelTurnsLeft confirms that a stronger right wheel gives a positive heading.
    void SetTorques(double left, double right)
    {
        body.Motors.GetMotor(1).Torque = left;
        body.Motors.GetMotor(2).Torque = right;
    }

    TDefaultRobot made;
    TRobot& robot;
    TDifferentiallySteeredBody& body;
    TArena arena;  // no floor: nothing wraps
};

TEST_F(BodyTest, DerivedConstants)
{
    EXPECT_DOUBLE_EQ(body.VelocityConstant, 0.1 * 0.005);
    EXPECT_DOUBLE_EQ(body.AngularVelocityConstant, (0.005 * 0.000125) / (0.05 * 0.05));
    EXPECT_EQ(body.LeftWheel.Radius, 0.005);
    EXPECT_EQ(body.LeftWheel.Position.Z, 0.005);
}

TEST_F(BodyTest, AtRestStaysAndPlacesWheelsAndSensors)
{
    SetTorques(0, 0);
    body.Move(arena, 0.01);
    EXPECT_EQ(body.Coordinates.X, 0.0);
    EXPECT_EQ(body.Coordinates.Y, 0.0);
    EXPECT_EQ(body.Coordinates.Speed, 0.0);
    EXPECT_EQ(body.Coordinates.Heading, 0.0);
    EXPECT_EQ(body.DistanceTraveled, 0.0);
    EXPECT_TRUE(body.HasPreviousPosition);
    // Move places the wheels at plus and minus 0.05 across the body and brings their Z from 0.005
    // down to 0. The tolerance absorbs rounding in the placement.
    EXPECT_NEAR(body.LeftWheel.Position.Y, 0.05, 1e-17);
    EXPECT_NEAR(body.RightWheel.Position.Y, -0.05, 1e-17);
    EXPECT_EQ(body.LeftWheel.Position.Z, 0.0);
    EXPECT_DOUBLE_EQ(IRSensor(robot, 2).AbsolutePosition.GetVal(1), 0.05);
    EXPECT_DOUBLE_EQ(IRSensor(robot, 2).AbsolutePosition.GetVal(3), 0.015);
    EXPECT_DOUBLE_EQ(IRSensor(robot, 3).AbsoluteDirection, -Pi / 4);
}

TEST_F(BodyTest, EqualTorquesDriveStraightTowardTerminalSpeed)
{
    for (int i = 0; i < 20000; ++i) {
        SetTorques(1e-4, 1e-4);
        body.Move(arena, 0.01);
    }
    EXPECT_EQ(body.Coordinates.Heading, 0.0);
    EXPECT_EQ(body.Coordinates.Y, 0.0);
    // Speed settles where the summed torque of 2e-4 balances the damping term of 0.001 times
    // speed, which gives 0.2. Equal torques leave heading and Y exactly 0.
    EXPECT_NEAR(body.Coordinates.Speed, 2 * 1e-4 / 0.001, 1e-9);
}

TEST_F(BodyTest, StrongerRightWheelTurnsLeft)
{
    SetTorques(0, 1e-4);
    body.Move(arena, 0.01);
    EXPECT_GT(body.Coordinates.Heading, 0.0);
    EXPECT_GT(body.Coordinates.AngularSpeed, 0.0);
}

TEST_F(BodyTest, HeadingWrapsIntoMinusPiToPi)
{
    body.Coordinates.Heading = Pi - 0.05;
    body.Coordinates.AngularSpeed = 10.0;  // + 0.1 rad in one step, no torque, damping aside
    SetTorques(0, 0);
    body.Move(arena, 0.01);
    // With AngularVelocityConstant at 2.5e-4, damping lowers the angular speed from 10 to 9.6. The
    // heading then advances by the updated speed times the step, 0.096, which carries it past Pi,
    // so one 2 Pi brings it back to about -Pi + 0.046.
    const double w = 10.0 + ((0.0 - 0.001 * 10.0) / body.AngularVelocityConstant) * 0.01;
    EXPECT_DOUBLE_EQ(body.Coordinates.Heading, (Pi - 0.05 + w * 0.01) - 2 * Pi);
    EXPECT_LT(body.Coordinates.Heading, 0.0);
}

struct WrapCase {
    double x, speed;  // start x, speed along +x (or -x when negative)
    double expectedX;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << "x " << c.x << " speed " << c.speed; }

class BodyWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(BodyWrap, AtTheFloorBounds)
{
    const WrapCase& c = GetParam();
    auto made = CreateDefaultRobot();
    auto& body = SteeredBody(*made.Robot);
    TArena arena;
    arena.AddObject(Floor(0, 0, 2, 2));  // [-1, 1] x [-1, 1]
    body.Coordinates.X = c.x;
    body.Coordinates.Speed = c.speed;
    body.Move(arena, 0.01);
    // A position past a bound lands exactly on the opposite bound, not shifted by the floor width:
    // 1.02 becomes -1.0, not -0.98. A body sitting on a bound with no speed is not past it.
    EXPECT_EQ(body.Coordinates.X, c.expectedX);
}

// A speed of 2 m/s moves 0.02 m in a step (damping changes it by far less than
// the margins used here).
INSTANTIATE_TEST_SUITE_P(Cases, BodyWrap,
                         ::testing::Values(WrapCase{1.0, 2.0, -1.0}, WrapCase{-1.0, -2.0, 1.0}, WrapCase{1.0, 0.0, 1.0},
                                           WrapCase{-1.0, 0.0, -1.0}));

TEST_F(BodyTest, WithoutAFloorNothingWraps)
{
    body.Coordinates.X = 5.0;
    body.Coordinates.Y = -7.0;
    body.Coordinates.Speed = 1.0;
    SetTorques(0, 0);
    body.Move(arena, 0.01);
    EXPECT_GT(body.Coordinates.X, 5.0);
    EXPECT_EQ(body.Coordinates.Y, -7.0);
}

TEST_F(BodyTest, OdometerCountsForwardMotionFromTheSecondMove)
{
    SetTorques(0, 0);
    body.Coordinates.Speed = 0.2;
    body.Move(arena, 0.01);
    // HasPreviousPosition starts false, so the first Move adds nothing to the odometer even at 0.2
    // m/s.
    EXPECT_EQ(body.DistanceTraveled, 0.0);
    const double v1 = body.Coordinates.Speed;
    body.Move(arena, 0.01);
    // The second Move adds the speed after that step's damping times the step. A backward speed
    // afterwards leaves the distance unchanged.
    const double v2 = v1 + ((0.0 - 0.001 * v1) / body.VelocityConstant) * 0.01;
    EXPECT_DOUBLE_EQ(body.DistanceTraveled, v2 * 0.01);
    const double before = body.DistanceTraveled;
    body.Coordinates.Speed = -0.2;
    body.Move(arena, 0.01);
    EXPECT_EQ(body.DistanceTraveled, before);
}

TEST_F(BodyTest, ResetReturnsToTheOriginAndClearsSensors)
{
    body.Coordinates.X = 1;
    body.Coordinates.Heading = 1;
    body.Coordinates.Speed = 1;
    body.DistanceTraveled = 3;
    IRSensor(robot, 1).Reading = 0.5;
    // Move runs first so that Reset has a previous position and sensor pose to clear, not just a
    // fresh state.
    body.Move(arena, 0.01);
    body.Reset();
    EXPECT_EQ(body.Coordinates.X, 0.0);
    EXPECT_EQ(body.Coordinates.Heading, 0.0);
    EXPECT_EQ(body.Coordinates.Speed, 0.0);
    EXPECT_EQ(body.DistanceTraveled, 0.0);
    EXPECT_FALSE(body.HasPreviousPosition);
    EXPECT_EQ(IRSensor(robot, 1).Reading, 0.0);
}

TEST_F(BodyTest, CloneKeepsOdometerNotPose)
{
    body.Coordinates.X = 0.3;
    body.Coordinates.Speed = 0.1;
    body.DistanceTraveled = 1.25;
    body.HasPreviousPosition = true;
    auto clone = body.Clone();
    auto& c = dynamic_cast<TDifferentiallySteeredBody&>(*clone);
    EXPECT_EQ(c.DistanceTraveled, 1.25);
    EXPECT_EQ(c.Coordinates.X, 0.0);
    EXPECT_EQ(c.Coordinates.Speed, 0.0);
    EXPECT_FALSE(c.HasPreviousPosition);
    EXPECT_TRUE(c.Wrap);
    EXPECT_EQ(c.Sensors.GetNumberOfSensors(), 3);
    EXPECT_EQ(c.Motors.GetNumberOfMotors(), 2);
    // The clone owns its own sensor objects rather than pointing at the original's.
    EXPECT_NE(&c.Sensors.GetSensor(1), &body.Sensors.GetSensor(1));
}

TEST_F(BodyTest, MovingNeedsTwoMotors)
{
    // A body built only from parameters has no motors, so Move and UpdateMotors fail their
    // assertion.
    TDifferentiallySteeredBody bare(*made.BodyParameters);
    EXPECT_THROW(bare.Move(arena, 0.01), platform::EAssertionFailed);
    EXPECT_THROW(bare.UpdateMotors(), platform::EAssertionFailed);
}

TEST(Body, RefusesParametersOfAnotherClass)
{
    class TOtherParameters : public TBodyParameters {};
    // The constructor refuses a parameter object that is not of the body's own parameter class,
    // even one derived from TBodyParameters.
    EXPECT_THROW(TDifferentiallySteeredBody{TOtherParameters()}, platform::Exception);
}

TEST(Wheel, SpinWrapsOnce)
{
    TWheel wheel;
    EXPECT_EQ(wheel.Radius, 0.5);
    EXPECT_EQ(wheel.Position.Z, 0.5);
    wheel.SetRadius(0.005);
    EXPECT_EQ(wheel.Position.Z, 0.005);
    wheel.SpinAngle = 3.1;
    wheel.AngularSpeed = 10;
    wheel.Rotate(0.01);
    // A spin of 3.1 plus 10 times 0.01 gives 3.2, past Pi, so one 2 Pi is subtracted. Z follows
    // the radius both at the default of 0.5 and after SetRadius.
    EXPECT_DOUBLE_EQ(wheel.SpinAngle, (10 * 0.01 + 3.1) - 2 * Pi);
}

}  // namespace
}  // namespace taviro
