#pragma once
// The population of the library's genetic algorithm: the evolution layer's
// owning 1-based list of individuals (adding stores a deep copy), with
// statistics that are 0 for an empty population.
#include "evolution/Population.h"
#include "kestolib/Agent.h"

namespace kesto {

class TPopulation : public evolution::TPopulationOf<TAgent> {
public:
    TPopulation() = default;
    TPopulation(const TPopulation& source) = default;
    TPopulation& operator=(const TPopulation&) = delete;

    // 0 when empty.
    double GetMaximumFitness() const;
    double GetAverageFitness() const;
    // Index of the first individual of highest fitness; 0 when empty.
    int GetBestIndex() const;
};

}  // namespace kesto
