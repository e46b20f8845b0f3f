#pragma once
// Upper bounds on the sizes a person types, far above any real experiment (the
// defaults are 100 robots with brains of 7 neurons), so that no typed number
// can make the program exhaust memory. Each check raises platform::Exception
// naming the field and its bound.
#include <cstdint>

#include "engine/EA.h"
#include "simulation/SingleRNNBrain.h"

namespace taviro {

inline constexpr int MaxPopulationSize = 50'000;
inline constexpr int MaxTournamentSize = 50'000;
inline constexpr int MaxNumberOfNeurons = 1'000;
// Population size times genes per robot (NumberOfGenes). With the other
// bounds, Initialize then takes at most about 220 MB (50,000 robots of 13
// neurons; bench/taviroapp) and a run, which keeps two populations, twice that.
inline constexpr std::int64_t MaxPopulationGenes = 12'500'000;

void CheckPopulationSize(int size);
void CheckTournamentSize(int size);
void CheckNumberOfNeurons(int neurons);
// Everything Initialize makes from the settings: population and tournament
// sizes from 1 to their bounds, the brain's neurons and the population's genes.
void CheckRunSizes(const TEAParameters& parameters, const TSingleRNNBrainParameters& brain);

}  // namespace taviro
