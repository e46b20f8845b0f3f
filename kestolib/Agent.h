#pragma once
// The individual of the library's genetic algorithm.
#include <memory>

namespace kesto {

class TAgent {
public:
    TAgent() = default;
    TAgent(const TAgent& source) = default;
    TAgent& operator=(const TAgent&) = delete;
    virtual ~TAgent() = default;

    // A deep copy of the concrete individual, fitness included.
    virtual std::unique_ptr<TAgent> Clone() const = 0;
    // Back to the start state of a simulation: pose and battery as loaded,
    // everything that a simulation accumulates at 0, no behaviour active.
    virtual void PrepareForSimulation() = 0;
    // The parts that depend on the genes take them from the genome (the robot:
    // its brain takes the utility functions). Raises when they do not fit.
    virtual void CompletePreparation() {}

    double Fitness = 0.0;  // higher is better
};

}  // namespace kesto
