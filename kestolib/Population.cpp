#include "kestolib/Population.h"

#include "platform/Exceptions.h"

namespace kesto {

TPopulation::TPopulation(const TPopulation& source)
{
    Members_.reserve(source.Members_.size());
    for (const auto& m : source.Members_)
        Members_.push_back(m->Clone());
}

void TPopulation::AddIndividual(const TAgent& individual)
{
    Members_.push_back(individual.Clone());
}

int TPopulation::GetNumberOfIndividuals() const
{
    return static_cast<int>(Members_.size());
}

TAgent& TPopulation::GetVal(int i)
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
    return *Members_[static_cast<std::size_t>(i - 1)];
}

const TAgent& TPopulation::GetVal(int i) const
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals());
    return *Members_[static_cast<std::size_t>(i - 1)];
}

void TPopulation::SetVal(int i, std::unique_ptr<TAgent> individual)
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfIndividuals() && individual != nullptr);
    Members_[static_cast<std::size_t>(i - 1)] = std::move(individual);
}

double TPopulation::GetMaximumFitness() const
{
    const int best = GetBestIndex();
    return best == 0 ? 0.0 : GetVal(best).Fitness;
}

double TPopulation::GetAverageFitness() const
{
    if (Members_.empty())
        return 0.0;
    double sum = 0.0;
    for (const auto& m : Members_)
        sum = sum + m->Fitness;
    return sum / static_cast<double>(Members_.size());
}

int TPopulation::GetBestIndex() const
{
    int best = 0;
    for (int i = 1; i <= GetNumberOfIndividuals(); ++i)
        if (best == 0 || GetVal(i).Fitness > GetVal(best).Fitness)
            best = i;
    return best;
}

}  // namespace kesto
