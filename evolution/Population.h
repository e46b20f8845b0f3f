#pragma once
// An owning, 1-based list of individuals in insertion order; indices are the
// identity that selection and replacement use. Statistics and ranks follow the
// first-of-equals rules the programs share.
#include "evolution/Individual.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace evolution {

template <Individual Agent>
class TPopulationOf {
public:
    using AgentType = Agent;

    TPopulationOf() = default;
    // Clones of the source's individuals, in the same order.
    TPopulationOf(const TPopulationOf& source)
    {
        Individuals_.reserve(source.Individuals_.size());
        for (const auto& agent : source.Individuals_)
            Individuals_.push_back(agent->Clone());
    }
    TPopulationOf& operator=(const TPopulationOf&) = delete;
    TPopulationOf(TPopulationOf&&) noexcept = default;
    TPopulationOf& operator=(TPopulationOf&&) noexcept = default;

    int GetNumberOfIndividuals() const { return static_cast<int>(Individuals_.size()); }

    // The individual itself; the population keeps owning it.
    Agent& GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
        return *Individuals_[static_cast<std::size_t>(i - 1)];
    }
    // Stores agent at i without copying it and hands the previous occupant back
    // (dropping it frees it).
    std::unique_ptr<Agent> SetVal(int i, std::unique_ptr<Agent> agent)
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
        PLATFORM_ASSERT(agent != nullptr);
        std::swap(Individuals_[static_cast<std::size_t>(i - 1)], agent);
        return agent;
    }

    // Appends a clone; the caller keeps agent.
    void AddIndividual(const Agent& agent) { Individuals_.push_back(agent.Clone()); }
    // Appends agent itself; the population owns it from then on.
    void Adopt(std::unique_ptr<Agent> agent)
    {
        PLATFORM_ASSERT(agent != nullptr);
        Individuals_.push_back(std::move(agent));
    }
    // Hands every individual over, in order, leaving the population empty.
    void ReleaseAll(std::vector<std::unique_ptr<Agent>>& into)
    {
        for (auto& agent : Individuals_)
            into.push_back(std::move(agent));
        Individuals_.clear();
    }
    void Reserve(int n) { Individuals_.reserve(static_cast<std::size_t>(n)); }

    // The statistics need at least one individual.
    double GetAverageFitness() const
    {
        const int n = GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 1);
        double sum = 0.0;
        for (int i = 1; i <= n; ++i)
            sum = sum + FitnessAt(i);
        return sum / n;
    }
    // The first of equal maxima.
    Agent& GetBestIndividual() const { return GetVal(IndexOfBest()); }
    double GetMaximumFitness() const { return FitnessAt(IndexOfBest()); }
    double GetMinimumFitness() const { return FitnessAt(GetIndexOfWorst()); }
    // The first of equal minima; 1 when there is a single individual.
    int GetIndexOfWorst() const
    {
        const int n = GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 1);
        int worst = 1;
        for (int i = 2; i <= n; ++i)
            if (FitnessAt(i) < FitnessAt(worst))
                worst = i;
        return worst;
    }
    // The lowest fitness among all but the worst, the lowest index among equals.
    // Needs at least two individuals.
    int GetIndexOfSecondWorst() const
    {
        const int n = GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 2);
        const int w = GetIndexOfWorst();
        int candidate = w == 1 ? 2 : 1;
        for (int i = 2; i <= n; ++i)
            if (i != w && FitnessAt(i) < FitnessAt(candidate))
                candidate = i;
        return candidate;
    }
    // RankFitness(i) := 1 + the number of individuals with strictly lower fitness.
    // Counted in a sorted copy, so a huge population is ranked in n log n. A NaN
    // is below nothing and nothing is below it: it ranks 1 and counts for none.
    void AssignRankFitness()
    {
        const int n = GetNumberOfIndividuals();
        std::vector<double> sorted;
        sorted.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i)
            if (!std::isnan(FitnessAt(i)))
                sorted.push_back(FitnessAt(i));
        std::sort(sorted.begin(), sorted.end());
        for (int i = 1; i <= n; ++i) {
            const double f = FitnessAt(i);
            const auto below = std::isnan(f) ? 0 : std::lower_bound(sorted.begin(), sorted.end(), f) - sorted.begin();
            Individuals_[static_cast<std::size_t>(i - 1)]->RankFitness = 1.0 + static_cast<int>(below);
        }
    }

private:
    int IndexOfBest() const
    {
        const int n = GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 1);
        int best = 1;
        for (int i = 2; i <= n; ++i)
            if (FitnessAt(i) > FitnessAt(best))
                best = i;
        return best;
    }
    double FitnessAt(int i) const { return Individuals_[static_cast<std::size_t>(i - 1)]->Fitness; }

    std::vector<std::unique_ptr<Agent>> Individuals_;
};

}  // namespace evolution
