#pragma once
// The evolutionary algorithm of taviroapp: its settings and the generation step.
// The caller evaluates every individual (leaving its Fitness in it) and then asks
// for the next generation; every random number comes from the platform generator.
#include "engine/Crossover.h"
#include "engine/Matrices.h"
#include "engine/Population.h"

#include "evolution/EvolutionaryAlgorithm.h"

namespace taviro {

using namespace evolution::schemes;

inline constexpr evolution::TOwnDefaults TaviroDefaults{0.7, 0.25, 1};
// Roulette without ranking shifts negative fitness in the individuals themselves,
// and a tournament's running best starts at -1e20.
inline constexpr evolution::TRules TaviroRules{true, -1e20, evolution::TBreeding::Pairs};

// All settings of the algorithm with taviroapp's defaults. The application's
// dialog always sets tournament selection, generational replacement, no ranking
// and no crossover; the other options are reachable through this object only.
class TEAParameters : public evolution::TParametersWithDefaults<TaviroDefaults> {};

// The settings (a copy, taken by SetParameters) are the TEA's own public fields.
// Robots have no way of being combined, so a crossing leaves both children copies
// of their parents.
class TEA : public evolution::TEvolutionaryAlgorithm<TAgent> {
public:
    TEA() : evolution::TEvolutionaryAlgorithm<TAgent>(TaviroRules) {}

    // The roulette-wheel table; exists only during a roulette-wheel step.
    const TVector* CumulativeProbabilities() const { return CumulativeProbabilitiesTable(); }
    // The pairing object of the pair being crossed. The step crosses copies in
    // place, so none outlives a step: null whenever the caller can look.
    const TCrossover* CurrentCrossover() const { return nullptr; }
};

}  // namespace taviro
