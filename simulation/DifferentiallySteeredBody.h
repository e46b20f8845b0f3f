#pragma once
// A circular two-wheeled body, integrated with one explicit Euler step per time
// step; it wraps around at the arena's floor bounds and counts its forward motion.
// Motor 1 drives the left wheel, motor 2 the right one.
#include "simulation/Body.h"
#include "simulation/Coordinates.h"
#include "simulation/Wheels.h"

#include <memory>
#include <vector>

namespace taviro {

class TIRSensor;

class TDifferentiallySteeredBodyParameters : public TBodyParameters {
public:
    double Mass = 0.0;             // kg
    double Radius = 0.0;           // m
    double MomentOfInertia = 0.0;  // kg m^2
    double WheelRadius = 0.0;      // m
    double Height = 0.0;           // m
    double Alpha = 0.0;            // damping of the forward speed, N s/m
    double Beta = 0.0;             // damping of the turn rate, N m s/rad
};

class TDifferentiallySteeredBody final : public TBody {
public:
    // Raises platform::Exception ("Invalid class typecast") when parameters are
    // not TDifferentiallySteeredBodyParameters.
    explicit TDifferentiallySteeredBody(const TBodyParameters& parameters);
    // Clones of the sensors and motors, the constants and the odometer; the pose
    // starts at the origin with zero speeds.
    TDifferentiallySteeredBody(const TDifferentiallySteeredBody& source);

    std::unique_ptr<TBody> Clone() const override;
    // Torques of motors 1 and 2 must have been set by UpdateMotors.
    void Move(const TArena& arena, double dt) override;
    void UpdateMotors() override;
    void Reset() override;
    double GetDistanceTraveled() const override { return DistanceTraveled; }

    void ComputeDerivedConstants();

    TCoordinates Coordinates;
    double Mass = 0.0;
    double Radius = 0.0;  // the wheels sit on the rim
    double MomentOfInertia = 0.0;
    TWheel LeftWheel;
    TWheel RightWheel;
    double Height = 0.0;  // the IR sensors sit at half of it
    double PreviousX = 0.0;
    double PreviousY = 0.0;
    bool HasPreviousPosition = false;
    double DistanceTraveled = 0.0;         // m of forward motion
    double VelocityConstant = 0.0;         // Mass * LeftWheel.Radius
    double AngularVelocityConstant = 0.0;  // LeftWheel.Radius * MomentOfInertia / Radius^2
    double Alpha = 0.0;
    double Beta = 0.0;

private:
    // The IR sensors of the sensor list, in list order, without a class test
    // per sensor and step.
    const std::vector<TIRSensor*>& IRSensors();

    std::vector<TIRSensor*> IRSensors_;
    int CachedSensorCount_ = -1;
};

}  // namespace taviro
