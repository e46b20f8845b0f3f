#pragma once
// The abstract body of a robot: it carries the sensor and motor lists and moves
// the robot in the arena.
#include "simulation/Motors.h"
#include "simulation/Sensors.h"

#include <memory>

namespace taviro {

class TArena;

class TBodyParameters {
public:
    virtual ~TBodyParameters() = default;
};

class TBody {
public:
    virtual ~TBody() = default;
    // A deep copy of the concrete body (sensors and motors cloned).
    virtual std::unique_ptr<TBody> Clone() const = 0;
    // Advances the body by dt seconds in the arena.
    virtual void Move(const TArena& arena, double dt) = 0;
    // Passes the wheel speeds to the motors and updates them.
    virtual void UpdateMotors() = 0;
    // Every sensor reads the arena, in list order.
    virtual void ReadSensors(const TArena& arena);
    // Back to the start state of an evaluation.
    virtual void Reset() = 0;
    // Odometer, metres.
    virtual double GetDistanceTraveled() const = 0;

    TSensors Sensors;
    TMotors Motors;
    bool Wrap = true;  // wrap around at the arena's floor bounds

protected:
    TBody() = default;
    // Clones of the source's sensors and motors; Wrap on.
    TBody(const TBody& source) : Sensors(source.Sensors), Motors(source.Motors), Wrap(true) {}
    TBody& operator=(const TBody&) = delete;
};

}  // namespace taviro
