#pragma once
// The robot: an individual of the evolutionary algorithm made of a body (which
// owns the sensor and motor lists) and a brain, its genome.
#include "simulation/Body.h"
#include "simulation/Brain.h"
#include "simulation/Coordinates.h"
#include "simulation/Motors.h"
#include "simulation/Sensors.h"

#include "engine/Agent.h"

#include <memory>
#include <string>

namespace taviro {

class TRobot : public TAgent {
public:
    // An empty robot: no brain, no body; the assembling code sets both.
    TRobot() = default;
    // Source's Fitness and Name, clones of its brain and body; RankFitness, Time
    // and DistanceTraveled 0.
    TRobot(const TRobot& source);

    std::unique_ptr<TAgent> Clone() const override;
    // One control step: sense, think, drive the motors.
    void Step(double dt) override;
    // Moves the body and copies its odometer.
    void Move(TArena& arena, double dt) override;
    // Mutates the brain; the body is never mutated.
    void Mutate() override;
    // Body first, then brain.
    void Reset();

    std::unique_ptr<TBrain> Brain;
    std::unique_ptr<TBody> Body;
    std::string Name;
    double DistanceTraveled = 0.0;  // m, the body's odometer after the latest move
};

}  // namespace taviro
