/*
 * Checks a DC motor model: each case sets a signal and a wheel speed, calls Update and compares
 * the resulting Torque exactly against a reference, while the other tests cover how the signal
 * becomes a voltage, what Clone carries over and the check on the parameter class. SetSignal and
 * SetAngularSpeed both come before Update, and Torque is read only after Update.
 */
#include "simulation/DCMotor.h"
#include "simulation/DefaultRobot.h"

#include <gtest/gtest.h>

namespace taviro {
namespace {

struct MotorCase {
    const char* name;
    double signal;
    double wheelSpeed;  // rad/s
    double torque;      // N m at the wheel
};

void PrintTo(const MotorCase& c, std::ostream* os) { *os << c.name; }

// References from the motor equations with the default constants.
const MotorCase kCases[] = {
    {"at rest, no signal", 0.0, 0.0, 0.0},
    {"at rest, tiny torque passes without friction", 1e-6, 0.0, 1.2903096774193548e-05},
    {"at rest, tiny negative torque passes", -1e-6, 0.0, -1.2903096774193548e-05},
    {"at rest, below static friction", 6.2e-5, 0.0, 0.0},
    {"at rest, at the upper limit", 0.001, 0.0, 1.5e-4},
    {"at rest, at the lower limit", -0.001, 0.0, -1.5e-4},
    {"turning, just below equilibrium", 0.5, 42.522, 7.730722206500396e-05},
    {"turning, just above equilibrium", 0.5, 42.523, -7.437593206538473e-05},
    {"turning backward, friction pushes forward", 0.5, -3.0, 1.5e-4},
    {"turning fast, back-EMF wins", 0.5, 89.0, -1.5e-4},
};

class DCMotorTorque : public ::testing::TestWithParam<MotorCase> {};

TEST_P(DCMotorTorque, FollowsTheMotorEquations)
{
    const MotorCase& c = GetParam();
    auto parameters = CreateDefaultMotorParameters(0.05);
    TDCMotor motor(*parameters);
    motor.SetSignal(c.signal);
    motor.SetAngularSpeed(c.wheelSpeed);
    motor.Update();
    // EXPECT_EQ demands bit-for-bit equality, so reordering the motor's arithmetic can break these
    // references even when the result is mathematically the same.
    EXPECT_EQ(motor.Torque, c.torque) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DCMotorTorque, ::testing::ValuesIn(kCases));

TEST(DCMotor, SignalIsScaledNotLimited)
{
    auto parameters = CreateDefaultMotorParameters(0.05);
    TDCMotor motor(*parameters);
    motor.SetSignal(3.0);
    // A signal of 3.0 gives 36.0 volts, 12 per unit of signal, with no clamp to a narrower signal
    // range.
    EXPECT_EQ(motor.Voltage, 36.0);
}

TEST(DCMotor, CopyHasOwnPositionAndNoState)
{
    auto parameters = CreateDefaultMotorParameters(0.05);
    TDCMotor motor(*parameters);
    motor.SetSignal(1.0);
    motor.SetAngularSpeed(2.0);
    motor.Update();
    // The clone starts with zero voltage, speed and torque but keeps the gear ratio and the
    // position 0.05 passed to CreateDefaultMotorParameters. Moving the original afterwards leaves
    // the clone at 0.05, so the two do not share a position.
    auto copy = motor.Clone();
    auto& m = dynamic_cast<TDCMotor&>(*copy);
    EXPECT_EQ(m.Voltage, 0.0);
    EXPECT_EQ(m.AngularSpeed, 0.0);
    EXPECT_EQ(m.Torque, 0.0);
    EXPECT_EQ(m.GearRatio, 20.0);
    motor.Position.SetVal(2, 7.0);
    EXPECT_EQ(m.Position.GetVal(2), 0.05);
}

TEST(DCMotor, RefusesParametersOfAnotherClass)
{
    class TOtherParameters : public TMotorParameters {
    public:
        std::unique_ptr<TMotorParameters> Clone() const override { return std::make_unique<TOtherParameters>(); }
    };
    EXPECT_THROW(TDCMotor{TOtherParameters()}, platform::Exception);
}

}  // namespace
}  // namespace taviro
