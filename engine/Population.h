#pragma once
// An owning, 1-based list of individuals in insertion order; indices are the
// identity that selection uses.
#include "Agent.h"

#include "platform/Exceptions.h"

#include <memory>
#include <vector>

namespace taviro {

class TPopulation {
public:
    TPopulation() = default;
    // Clones of the source's individuals, in the same order.
    TPopulation(const TPopulation& source);
    TPopulation& operator=(const TPopulation&) = delete;
    TPopulation(TPopulation&&) noexcept = default;
    TPopulation& operator=(TPopulation&&) noexcept = default;

    int GetNumberOfIndividuals() const { return static_cast<int>(Individuals_.size()); }

    // The individual itself; the population keeps owning it.
    TAgent& GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
        return *Individuals_[static_cast<std::size_t>(i - 1)];
    }
    // Stores agent at i, freeing the previous occupant; the population owns it.
    void SetVal(int i, std::unique_ptr<TAgent> agent);

    // Appends a clone; the caller keeps agent.
    void AddIndividual(const TAgent& agent);

    double GetAverageFitness() const;
    // The first of equal maxima.
    TAgent& GetBestIndividual() const;
    double GetMaximumFitness() const;
    double GetMinimumFitness() const;
    // The first of equal minima; 1 when there are fewer than two individuals.
    int GetIndexOfWorst() const;
    // The lowest fitness among all but the worst; the lowest index among equals.
    int GetIndexOfSecondWorst() const;
    // RankFitness(i) := 1 + the number of individuals with strictly lower fitness.
    void AssignRankFitness();

private:
    int BestIndex() const;
    double FitnessAt(int i) const { return Individuals_[static_cast<std::size_t>(i - 1)]->Fitness; }

    std::vector<std::unique_ptr<TAgent>> Individuals_;
};

}  // namespace taviro
