#pragma once
// The abstract brain of a robot; it is the robot's genome.
#include "simulation/Motors.h"
#include "simulation/Sensors.h"

#include <memory>

namespace taviro {

class TBrainParameters {
public:
    virtual ~TBrainParameters() = default;
};

class TBrain {
public:
    virtual ~TBrain() = default;
    // Same genes, fresh activity.
    virtual std::unique_ptr<TBrain> Clone() const = 0;
    // Takes the current readings of the sensors.
    virtual void ReadInputs(const TSensors& sensors) = 0;
    // Sends the outputs to the motors as signals.
    virtual void WriteOutputs(TMotors& motors) const = 0;
    // Advances the brain by dt seconds.
    virtual void Update(double dt) = 0;
    // Changes the genes in place, drawing from the platform generator.
    virtual void Mutate() = 0;
    // Clears the activity before an evaluation.
    virtual void Reset() = 0;

protected:
    TBrain() = default;
    TBrain(const TBrain&) = default;
    TBrain& operator=(const TBrain&) = delete;
};

}  // namespace taviro
