/*
 * Owns the individuals as clones and addresses them 1..n while storing element i at position i -
 * 1; every fitness query is a linear scan, and ranking compares each pair, so it costs n squared.
 */
#include "Population.h"

namespace taviro {

TPopulation::TPopulation(const TPopulation& source)
{
    Individuals_.reserve(source.Individuals_.size());
    // Each agent is cloned, so the copy and the source never share an individual.
    for (const auto& agent : source.Individuals_)
        Individuals_.push_back(agent->Clone());
}

void TPopulation::SetVal(int i, std::unique_ptr<TAgent> agent)
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
    PLATFORM_ASSERT(agent != nullptr);
    Individuals_[static_cast<std::size_t>(i - 1)] = std::move(agent);
}

void TPopulation::AddIndividual(const TAgent& agent) { Individuals_.push_back(agent.Clone()); }

double TPopulation::GetAverageFitness() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum = sum + FitnessAt(i);
    return sum / n;
}

int TPopulation::BestIndex() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    int best = 1;
    // The comparison is strict, so ties keep the lower index: fitness 3, 5, 5 gives 2.
    for (int i = 2; i <= n; ++i)
        if (FitnessAt(i) > FitnessAt(best))
            best = i;
    return best;
}

TAgent& TPopulation::GetBestIndividual() const { return GetVal(BestIndex()); }

double TPopulation::GetMaximumFitness() const { return FitnessAt(BestIndex()); }

double TPopulation::GetMinimumFitness() const { return FitnessAt(GetIndexOfWorst()); }

int TPopulation::GetIndexOfWorst() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    int worst = 1;
    for (int i = 2; i <= n; ++i)
        if (FitnessAt(i) < FitnessAt(worst))
            worst = i;
    return worst;
}

int TPopulation::GetIndexOfSecondWorst() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 2);
    const int w = GetIndexOfWorst();
    // The scan starts from the first index that is not the worst and skips w, so ties with the
    // worst can be second worst: fitness 1, 1, 2 gives worst 1 and second worst 2.
    int candidate = w == 1 ? 2 : 1;
    for (int i = 2; i <= n; ++i)
        if (i != w && FitnessAt(i) < FitnessAt(candidate))
            candidate = i;
    return candidate;
}

void TPopulation::AssignRankFitness()
{
    const int n = GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i) {
        int lower = 0;
        for (int j = 1; j <= n; ++j)
            if (j != i && FitnessAt(j) < FitnessAt(i))
                ++lower;
        // Rank is 1 plus the count of strictly lower fitness, so equal fitness shares a rank:
        // fitness 4, 7, 7 gives ranks 1, 2, 2.
        Individuals_[static_cast<std::size_t>(i - 1)]->RankFitness = 1.0 + lower;
    }
}

}  // namespace taviro
