#pragma once
// Which evaluated individual a run reports as its best. Before the first
// evaluation there is none, so the first evaluated individual is the best until
// a later one beats it, however low its fitness: a number beats NaN, otherwise
// only a strictly higher fitness does, so the first of equals stays.
#include "optimizer/Population.h"

#include <cmath>
#include <optional>

namespace plendor {

inline bool BeatsBest(double fitness, const std::optional<double>& best)
{
    if (!best)
        return true;
    if (std::isnan(*best))
        return !std::isnan(fitness);
    return fitness > *best;
}

// The best fitness of a non-empty population by that rule, its individuals
// taken in index order; without NaN, its maximum fitness.
inline double BestFitnessOf(const TPopulation& population)
{
    std::optional<double> best;
    for (int i = 1; i <= population.GetNumberOfIndividuals(); ++i) {
        const double fitness = population.GetVal(i).Fitness;
        if (BeatsBest(fitness, best))
            best = fitness;
    }
    PLATFORM_ASSERT(best.has_value());
    return *best;
}

}  // namespace plendor
