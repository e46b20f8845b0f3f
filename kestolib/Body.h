#pragma once
// The exploration robot's body: a round two-wheeled base driven kinematically
// (a forward speed and a turn rate, one explicit Euler step per time step), a
// battery that driving and turning drain and charging fills, and IR sensors
// (the simulation layer's) on its rim.
#include <vector>

#include "kestolib/Arena.h"
#include "kestolib/Vector.h"
#include "simulation/IRSensor.h"

namespace kesto {

using TIRSensor = taviro::TIRSensor;
using TIRSensorParameters = taviro::TIRSensorParameters;

class TCoordinates {
public:
    // 1 is x, 2 is y (m).
    double GetCMPos(int i) const
    {
        PLATFORM_ASSERT(i == 1 || i == 2);
        return Pose.GetVal(i);
    }
    double GetHeading() const { return Pose.GetVal(3); }
    const TVector& GetPose() const { return Pose; }

    // x (m), y (m), heading (rad in [-pi, pi], 0 along +x, counter-clockwise).
    TVector Pose{3};
};

class TBattery {
public:
    double Level = 1.0;             // in [0, 1]; exactly 0.0 when empty
    double InitialLevel = 1.0;      // level at the start of a simulation
    double DrivingDrainRate = 0.0;  // per second while driving
    double TurningDrainRate = 0.0;  // per second while turning on the spot
    double ChargeRate = 0.0;        // per second while charging
};

class TBody {
public:
    TBody() = default;
    TBody(const TBody&) = default;
    TBody& operator=(const TBody&) = default;

    // Start pose, full start battery, odometer 0, wheels still, readings 0.
    void Reset();
    // The sensors placed at the current pose read the arena's obstacles.
    void ReadSensors(const TArena& arena);
    // Highest reading of all sensors; 0 without sensors.
    double StrongestReading() const;
    // Charges or drains the battery for the commanded motion over dt; an empty
    // battery stops the wheels.
    void UpdateBattery(double dt);
    // One Euler step with the commanded speeds, wrapping at the arena's first
    // floor; returns the distance driven.
    double Move(const TArena& arena, double dt);
    // True when the body overlaps an obstacle (touching is no collision).
    bool Collides(const TArena& arena) const;

    int GetNumberOfSensors() const { return static_cast<int>(IRSensors.size()); }
    const TIRSensor& GetSensor(int i) const;

    TCoordinates Coordinates;
    TBattery Battery;
    double DistanceTraveled = 0.0;  // path driven since the start, m

    // Set by the robot file.
    double Radius = 0.05;   // m
    double Height = 0.05;   // m
    double Speed = 0.1;     // forward speed while driving, m/s
    double TurnRate = 2.0;  // turn rate while turning, rad/s
    TVector StartPose{3};   // x, y, heading (rad)
    std::vector<TIRSensor> IRSensors;

    // Commanded for the coming step by the active behaviour.
    double ForwardSpeed = 0.0;  // m/s
    double AngularSpeed = 0.0;  // rad/s, positive turns left
    bool Charging = false;

private:
    void PlaceSensors();
};

}  // namespace kesto
