#pragma once
// An owning, 1-based list of individuals in insertion order; indices are the
// identity that selection and replacement use.
#include "optimizer/Agent.h"

#include "platform/Exceptions.h"

#include <memory>
#include <vector>

namespace plendor {

class TPopulation {
public:
    TPopulation() = default;
    // Clones of the source's individuals, in the same order.
    TPopulation(const TPopulation& source);
    TPopulation& operator=(const TPopulation&) = delete;

    int GetNumberOfIndividuals() const { return static_cast<int>(Individuals_.size()); }

    // The individual itself; the population keeps owning it.
    TAgent& GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
        return *Individuals_[static_cast<std::size_t>(i - 1)];
    }
    // Stores agent at i without copying it and hands the previous occupant back.
    [[nodiscard]] std::unique_ptr<TAgent> SetVal(int i, std::unique_ptr<TAgent> agent);

    // Appends a clone; the caller keeps agent.
    void AddIndividual(const TAgent& agent);
    // Appends agent itself; the population owns it from then on.
    void Adopt(std::unique_ptr<TAgent> agent);
    // Hands every individual over, in order, leaving the population empty.
    void ReleaseAll(std::vector<std::unique_ptr<TAgent>>& into);
    void Reserve(int n) { Individuals_.reserve(static_cast<std::size_t>(n)); }

    // The statistics need at least one individual.
    double GetAverageFitness() const;
    // The first of equal maxima.
    TAgent& GetBestIndividual() const;
    double GetMaximumFitness() const;
    double GetMinimumFitness() const;
    // The first of equal minima; 1 when there are fewer than two individuals.
    int GetIndexOfWorst() const;
    // The lowest fitness among all but the worst, the lowest index among equals.
    // Needs at least two individuals.
    int GetIndexOfSecondWorst() const;
    // RankFitness(i) := 1 + the number of individuals with strictly lower fitness.
    void AssignRankFitness();

private:
    int IndexOfBest() const;
    double FitnessAt(int i) const { return Individuals_[static_cast<std::size_t>(i - 1)]->Fitness; }

    std::vector<std::unique_ptr<TAgent>> Individuals_;
};

}  // namespace plendor
