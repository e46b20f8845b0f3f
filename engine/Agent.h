#pragma once
// The individual: what the evolutionary algorithm sees of a robot.
#include "evolution/Individual.h"

#include <memory>

namespace taviro {

class TArena;

class TAgent : public evolution::TIndividual {
public:
    TAgent() = default;
    // The virtual copy constructor's rule: a copy carries the source's Fitness;
    // its RankFitness and Time start at 0.
    TAgent(const TAgent& source) : evolution::TIndividual() { Fitness = source.Fitness; }
    TAgent& operator=(const TAgent&) = delete;

    // A deep copy of the concrete individual.
    virtual std::unique_ptr<TAgent> Clone() const = 0;
    // One control step of dt seconds.
    virtual void Step(double dt) = 0;
    // Moves the individual in the arena by dt seconds.
    virtual void Move(TArena& arena, double dt) = 0;

    double Time = 0.0;  // simulated seconds of the last evaluation
};

}  // namespace taviro
