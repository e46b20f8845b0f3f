#pragma once
// The individual as the genetic algorithm sees it.
#include "evolution/Individual.h"

#include <memory>

namespace plendor {

class TAgent : public evolution::TIndividual {
public:
    TAgent() = default;
    // A copy carries the source's Fitness and RankFitness.
    TAgent(const TAgent& source) = default;
    TAgent& operator=(const TAgent&) = delete;

    // A deep copy of the concrete individual.
    virtual std::unique_ptr<TAgent> Clone() const = 0;
    // Makes this individual a copy of source in its own storage, as Clone would;
    // false (nothing changed) when source is of another class. Lets the algorithm
    // reuse the individuals of an earlier generation instead of allocating.
    virtual bool CopyFrom(const TAgent& source)
    {
        (void)source;
        return false;
    }
    // Turns the genes into variable values.
    virtual void Decode() = 0;
    // Sets Fitness from the decoded variables.
    virtual void Evaluate() = 0;
};

}  // namespace plendor
