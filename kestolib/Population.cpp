/*
 * Gives 0 for the statistics of an empty population and finds the best member by a linear scan.
 */
#include "kestolib/Population.h"

namespace kesto {

double TPopulation::GetMaximumFitness() const
{
    return GetNumberOfIndividuals() == 0 ? 0.0 : TPopulationOf::GetMaximumFitness();
}

double TPopulation::GetAverageFitness() const
{
    return GetNumberOfIndividuals() == 0 ? 0.0 : TPopulationOf::GetAverageFitness();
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
