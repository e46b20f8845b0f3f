/*
 * Keeps a 1-based list of owned agents and answers fitness questions over it: the average, the
 * extremes, the two worst, and ranks written back into each agent. Copying clones every agent,
 * SetVal swaps one in and hands the old one back, and ReleaseAll empties the list into a caller's
 * vector. Every scan compares strictly, so on ties the lowest index wins.
 */
#include "optimizer/Population.h"

namespace plendor {

// Deep copy: each agent is cloned, so the two populations share no agent.
TPopulation::TPopulation(const TPopulation& source)
{
    Individuals_.reserve(source.Individuals_.size());
    for (const auto& agent : source.Individuals_)
        Individuals_.push_back(agent->Clone());
}

std::unique_ptr<TAgent> TPopulation::SetVal(int i, std::unique_ptr<TAgent> agent)
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
    PLATFORM_ASSERT(agent != nullptr);
    // After the swap the old agent sits in the parameter and is returned, so the caller owns it.
    std::swap(Individuals_[static_cast<std::size_t>(i - 1)], agent);
    return agent;
}

void TPopulation::AddIndividual(const TAgent& agent) { Individuals_.push_back(agent.Clone()); }

void TPopulation::Adopt(std::unique_ptr<TAgent> agent)
{
    PLATFORM_ASSERT(agent != nullptr);
    Individuals_.push_back(std::move(agent));
}

void TPopulation::ReleaseAll(std::vector<std::unique_ptr<TAgent>>& into)
{
    for (auto& agent : Individuals_)
        into.push_back(std::move(agent));
    // The moved-from slots hold null pointers; clearing leaves an empty population.
    Individuals_.clear();
}

double TPopulation::GetAverageFitness() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum += FitnessAt(i);
    return sum / n;
}

int TPopulation::IndexOfBest() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    int best = 1;
    for (int i = 2; i <= n; ++i)
        if (FitnessAt(i) > FitnessAt(best))
            best = i;
    return best;
}

TAgent& TPopulation::GetBestIndividual() const { return GetVal(IndexOfBest()); }

double TPopulation::GetMaximumFitness() const { return FitnessAt(IndexOfBest()); }

double TPopulation::GetMinimumFitness() const
{
    const int n = GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    double m = FitnessAt(1);
    for (int i = 2; i <= n; ++i)
        if (FitnessAt(i) < m)
            m = FitnessAt(i);
    return m;
}

int TPopulation::GetIndexOfWorst() const
{
    const int n = GetNumberOfIndividuals();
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
    // Starts from any index but the worst's; e.g. fitness {3, 1, 1} gives worst 2, then index 3
    // (tied at 1) as second worst.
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
        // Rank is one plus the number of others strictly lower, so ties share a rank: fitness {5,
        // 2, 5} gives ranks 2, 1, 2. The work grows with the square of the population size.
        const double f = FitnessAt(i);
        int below = 0;
        for (int j = 1; j <= n; ++j)
            if (j != i && FitnessAt(j) < f)
                ++below;
        Individuals_[static_cast<std::size_t>(i - 1)]->RankFitness = 1.0 + below;
    }
}

}  // namespace plendor
