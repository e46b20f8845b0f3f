/*
 * A DC motor is built from parameters checked by dynamic_cast, and Update computes its wheel
 * torque. Update uses Voltage, set by SetSignal, and AngularSpeed, which the body sets before each
 * Update. The steps are: electrical torque, friction chosen by rest or motion, gearing to the
 * wheel, then clamping to TorqueLimit.
 */
#include "simulation/DCMotor.h"

#include "engine/BasicFunctions.h"

#include <algorithm>
#include <cmath>

namespace taviro {

namespace {

// Returns a reference into the caller's object, and the constructor copies each field out of it.
const TDCMotorParameters& AsDCMotorParameters(const TMotorParameters& parameters)
{
    const auto* p = dynamic_cast<const TDCMotorParameters*>(&parameters);
    if (p == nullptr)
        throw platform::Exception("Invalid class typecast: a DC motor needs DC motor parameters");
    return *p;
}

}  // namespace

TDCMotor::TDCMotor(const TMotorParameters& parameters)
{
    const TDCMotorParameters& p = AsDCMotorParameters(parameters);
    Position = p.Position;
    MaxVoltage = p.MaxVoltage;
    TorqueConstant = p.TorqueConstant;
    BackEMFConstant = p.BackEMFConstant;
    ArmatureResistance = p.ArmatureResistance;
    StaticFriction = p.StaticFriction;
    ViscousFriction = p.ViscousFriction;
    GearRatio = p.GearRatio;
    GearEfficiency = p.GearEfficiency;
}

TDCMotor::TDCMotor(const TDCMotor& source)
    : TMotor(source), Position(source.Position), MaxVoltage(source.MaxVoltage), TorqueConstant(source.TorqueConstant),
      BackEMFConstant(source.BackEMFConstant), ArmatureResistance(source.ArmatureResistance),
      StaticFriction(source.StaticFriction), ViscousFriction(source.ViscousFriction), GearRatio(source.GearRatio),
      GearEfficiency(source.GearEfficiency)
{
}

void TDCMotor::Update()
{
    const int s = Sign(AngularSpeed);
    const double m = GearRatio * AngularSpeed;  // shaft speed, rad/s
    // Electrical torque at the shaft is (V − Kb·shaft speed)·Kt/R. With the default parameters at
    // rest and signal 1, this is 12·0.0033333/0.062 ≈ 0.645 N m.
    Torque = (Voltage - BackEMFConstant * m) * TorqueConstant / ArmatureResistance;
    // Shaft speeds under 1e-10 rad/s count as rest.
    if (std::fabs(m) < 1e-10) {
        // At rest: a tiny torque passes; one below static friction cannot start it.
        if (std::fabs(Torque) <= 1e-6) {
        } else if (std::fabs(Torque) < StaticFriction) {
            Torque = 0.0;
        } else {
            Torque = Torque - Sign(Torque) * StaticFriction;
        }
    } else {
        // While turning, static friction opposes the direction of rotation and viscous friction
        // grows with shaft speed.
        Torque = Torque - (s * StaticFriction + m * ViscousFriction);
    }
    // The example above gives about 0.645·20 = 12.9 N m at the wheel, which the clamp below cuts
    // to 1.5e-4.
    Torque = GearEfficiency * GearRatio * Torque;
    // A torque of exactly zero is left untouched.
    if (Torque > 0)
        Torque = std::min(Torque, TorqueLimit);
    else if (Torque < 0)
        Torque = std::max(Torque, -TorqueLimit);
}

}  // namespace taviro
