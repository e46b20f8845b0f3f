#pragma once
// The population of the library's genetic algorithm: a 1-based list of
// individuals that it owns; adding stores a deep copy.
#include <memory>
#include <vector>

#include "kestolib/Agent.h"

namespace kesto {

class TPopulation {
public:
    TPopulation() = default;
    TPopulation(const TPopulation& source);
    TPopulation& operator=(const TPopulation&) = delete;

    // Stores a deep copy (Clone) of the individual.
    void AddIndividual(const TAgent& individual);
    int GetNumberOfIndividuals() const;
    // The member itself (1-based).
    TAgent& GetVal(int i);
    const TAgent& GetVal(int i) const;
    // Replaces member i by the given individual (taken over).
    void SetVal(int i, std::unique_ptr<TAgent> individual);
    void Swap(TPopulation& other) noexcept { Members_.swap(other.Members_); }

    // 0 when empty.
    double GetMaximumFitness() const;
    double GetAverageFitness() const;
    // Index of the first individual of highest fitness; 0 when empty.
    int GetBestIndex() const;

private:
    std::vector<std::unique_ptr<TAgent>> Members_;
};

}  // namespace kesto
