#pragma once
// A geared DC motor: the signal sets the voltage, the voltage and the wheel's
// speed give the torque at the wheel (back-EMF, static and viscous friction,
// gear ratio and efficiency, a fixed torque limit).
#include "simulation/Motors.h"

#include "engine/Matrices.h"

#include <memory>

namespace taviro {

class TDCMotorParameters : public TMotorParameters {
public:
    std::unique_ptr<TMotorParameters> Clone() const override { return std::make_unique<TDCMotorParameters>(*this); }

    double MaxVoltage = 0.0;          // V at signal 1
    TVector Position{3};              // mounting point relative to the body centre, m
    double TorqueConstant = 0.0;      // N m per A
    double BackEMFConstant = 0.0;     // V per rad/s of the shaft
    double ArmatureResistance = 0.0;  // ohm
    double StaticFriction = 0.0;      // N m
    double ViscousFriction = 0.0;     // N m per rad/s of the shaft
    double GearRatio = 0.0;           // shaft turns per wheel turn
    double GearEfficiency = 0.0;      // fraction of the shaft torque reaching the wheel
};

class TDCMotor final : public TMotor {
public:
    // Raises platform::Exception when parameters are not TDCMotorParameters.
    explicit TDCMotor(const TMotorParameters& parameters);
    // Copies the constants; Voltage, AngularSpeed and Torque start at 0.
    TDCMotor(const TDCMotor& source);

    // Voltage := signal * MaxVoltage; the signal is not limited.
    void SetSignal(double signal) override { Voltage = signal * MaxVoltage; }
    std::unique_ptr<TMotor> Clone() const override { return std::make_unique<TDCMotor>(*this); }
    void Update() override;

    // The same limit for every motor, N m at the wheel.
    static constexpr double TorqueLimit = 1.5e-4;

    TVector Position{3};
    double Voltage = 0.0;  // V
    double MaxVoltage = 0.0;
    double TorqueConstant = 0.0;
    double BackEMFConstant = 0.0;
    double ArmatureResistance = 0.0;
    double StaticFriction = 0.0;
    double ViscousFriction = 0.0;
    double GearRatio = 0.0;
    double GearEfficiency = 0.0;
};

}  // namespace taviro
