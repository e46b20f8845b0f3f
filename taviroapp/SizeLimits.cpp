/*
 * Checks the sizes typed for a run against the bounds in SizeLimits.h and raises
 * platform::Exception naming the field, the refused value and the bound. CheckRunSizes checks
 * population size, tournament size and neuron count one by one, then the population's total gene
 * count. That last check multiplies the two sizes, so it is only safe once each size has passed
 * its own bound. No state is kept between calls.
 */
#include "taviroapp/SizeLimits.h"

#include <string>

#include "platform/Exceptions.h"

namespace taviro {

namespace {

void CheckAtMost(int value, int most, const std::string& field)
{
    if (value > most)
        throw platform::Exception(field + ": " + std::to_string(value) + " is above " + std::to_string(most) + ".");
}

// Only population and tournament sizes go through this lower bound of 1. CheckNumberOfNeurons uses
// CheckAtMost alone, so this file never refuses a neuron count for being too small.
void CheckRange(int value, int most, const std::string& field)
{
    if (value < 1)
        throw platform::Exception(field + ": " + std::to_string(value) + " is below 1.");
    CheckAtMost(value, most, field);
}

// Called once both sizes are within their bounds, so the product cannot overflow.
void CheckPopulationGenes(int populationSize, const TSingleRNNBrainParameters& brain)
{
    // perRobot is 64-bit, so the int population size is promoted before the product. For example,
    // 50,000 robots of 250 genes give exactly 12,500,000 genes, which is accepted; 251 genes each
    // would be refused.
    const std::int64_t perRobot = NumberOfGenes(brain);
    const std::int64_t genes = populationSize * perRobot;
    if (genes > MaxPopulationGenes)
        throw platform::Exception("Population size and number of neurons: " + std::to_string(populationSize)
                                  + " robots of " + std::to_string(perRobot) + " genes each are "
                                  + std::to_string(genes) + " genes, above " + std::to_string(MaxPopulationGenes)
                                  + ".");
}

}  // namespace

void CheckPopulationSize(int size) { CheckRange(size, MaxPopulationSize, "Population size"); }

void CheckTournamentSize(int size) { CheckRange(size, MaxTournamentSize, "Tournament size"); }

void CheckNumberOfNeurons(int neurons) { CheckAtMost(neurons, MaxNumberOfNeurons, "Number of neurons"); }

void CheckRunSizes(const TEAParameters& parameters, const TSingleRNNBrainParameters& brain)
{
    CheckPopulationSize(parameters.PopulationSize);
    CheckTournamentSize(parameters.TournamentSize);
    CheckNumberOfNeurons(brain.NumberOfNeurons);
    // This must stay after the three single checks, because the product is only known to fit once
    // both factors are bounded.
    CheckPopulationGenes(parameters.PopulationSize, brain);
}

}  // namespace taviro
