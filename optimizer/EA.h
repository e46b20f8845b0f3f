#pragma once
// The genetic algorithm of the function maximiser: settings, population, run
// histories and the step that makes the next generation.
#include "optimizer/MathematicalFunctions.h"
#include "optimizer/Population.h"
#include "optimizer/RunResults.h"

#include "evolution/EvolutionaryAlgorithm.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace plendor {

using namespace evolution::schemes;

inline constexpr evolution::TOwnDefaults PlendorDefaults{0.75, 0.0, 0};
// Negative fitness is shifted for the wheel's weights only, the individuals keep
// their true values; a tournament's running best starts below every fitness.
inline constexpr evolution::TRules PlendorRules{false, -std::numeric_limits<double>::infinity(),
                                                evolution::TBreeding::Pairs};

// All settings of the algorithm with plendorapp's defaults.
class TEAParameters : public evolution::TParametersWithDefaults<PlendorDefaults> {};

// The settings (a copy, taken by SetParameters) are the TEA's own public fields.
// Roulette without ranking shifts negative fitness in the wheel's weights only;
// a crossing exchanges genes between the two children (CrossoverStyle).
class TEA : public evolution::TEvolutionaryAlgorithm<TAgent> {
public:
    TEA();
    ~TEA() override;

    TRunResults& Results() { return Results_; }
    const TRunResults& Results() const { return Results_; }
    std::int32_t EvaluationCount() const { return EvaluationCount_; }

    void CountEvaluation() { ++EvaluationCount_; }
    // Decode, Evaluate and CountEvaluation of individual i; returns its fitness.
    double EvaluateIndividual(int i);
    // EvaluateIndividual for every individual in index order.
    void EvaluatePopulation();

    // The selections of a step, on population p; each returns a 1-based index.
    // The roulette wheel needs BuildCumulativeProbabilities(p) first.
    using evolution::TEvolutionaryAlgorithm<TAgent>::TournamentSelect;
    using evolution::TEvolutionaryAlgorithm<TAgent>::RouletteWheelSelect;
    using evolution::TEvolutionaryAlgorithm<TAgent>::BuildCumulativeProbabilities;
    // The last roulette-wheel table built outside a step, entry i at [i - 1];
    // empty when there is none.
    std::vector<double> CumulativeProbabilities() const;

protected:
    void Cross(TAgent& child1, TAgent& child2) override;

private:
    TRunResults Results_;
    std::int32_t EvaluationCount_ = 0;
};

// Genes per individual for a run: n for real-number encoding, n * GenesPerVariable
// otherwise, n being the function's number of variables.
int ChromosomeLengthFor(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction);

// Builds a run: a TEA with the settings and PopulationSize individuals with random
// genes, each given the encoding, genes per variable and mutation settings; in
// binary encoding every gene is then rounded to 0 or 1, member by member. Draws
// from the platform generator; does not seed it. The function must outlive the run.
std::unique_ptr<TEA> BuildRun(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction);

}  // namespace plendor
