#pragma once
// The individual of the library's genetic algorithm, on the evolution layer's
// individual (Fitness, RankFitness, Mutate).
#include <memory>

#include "evolution/Individual.h"

namespace kesto {

// How an individual's genes mutate.
class TMutationParameters {
public:
    double ParametricMutationRate = 0.06;  // chance that a coefficient takes a new value
    double CoefficientRange = 3.0;         // new values are drawn in [-range, range]
};

class TAgent : public evolution::TIndividual {
public:
    TAgent() = default;
    TAgent(const TAgent& source) = default;
    TAgent& operator=(const TAgent&) = delete;

    // A deep copy of the concrete individual, fitness included.
    virtual std::unique_ptr<TAgent> Clone() const = 0;
    // Back to the start state of a simulation: pose and battery as loaded,
    // everything that a simulation accumulates at 0, no behaviour active.
    virtual void PrepareForSimulation() = 0;
    // The parts that depend on the genes take them from the genome (the robot:
    // its brain takes the utility functions). Raises when they do not fit.
    virtual void CompletePreparation() {}

    // The settings Mutate applies; the genetic algorithm sets them from its own.
    TMutationParameters Mutation;
};

}  // namespace kesto
