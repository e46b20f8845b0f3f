#pragma once
// The genetic algorithm of the function maximiser: settings, population, run
// histories and the step that makes the next generation.
#include "optimizer/MathematicalFunctions.h"
#include "optimizer/Population.h"
#include "optimizer/RunResults.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plendor {

inline constexpr std::uint8_t SelectionTournament = 0;
inline constexpr std::uint8_t SelectionRouletteWheel = 1;
inline constexpr std::uint8_t ReplacementGenerational = 0;
inline constexpr std::uint8_t ReplacementSteadyState = 1;

class TEAParameters {
public:
    TEAParameters() { SetDefaults(); }
    void SetDefaults();

    std::int32_t PopulationSize;
    std::uint8_t Encoding;                  // 0 binary, 1 real-number
    std::int32_t GenesPerVariable;          // binary encoding only
    std::int32_t NumberOfSubpopulations;    // used by no algorithm
    double TunnelingProbability;            // used by no algorithm
    std::uint8_t SelectionScheme;           // 1 roulette wheel, any other tournament
    std::int32_t TournamentSize;
    double TournamentSelectionProbability;  // chance that a tournament returns its winner
    bool UseFitnessRanking;                 // roulette weights are ranks, not fitness
    bool UseElitism;                        // generational step keeps the best unchanged
    std::uint8_t ReplacementScheme;         // 0 generational, any other steady state
    double CrossoverProbability;
    std::uint8_t CrossoverStyle;            // 0 single-point, 1 uniform
    double MutationRate;                    // per gene
    double CreepProbability;                // chance that a mutation is a creep step
    std::uint8_t CreepStyle;                // 0 arithmetic, 1 geometric
    double CreepRate;                       // half-width of a creep step
};

class TEA {
public:
    TEA();
    TEA(const TEA&) = delete;
    TEA& operator=(const TEA&) = delete;
    ~TEA();

    // Copies every setting but the population size and the genes per variable.
    void SetParameters(const TEAParameters& parameters);

    // After a generational step this is another object: fetch it anew and keep no
    // reference to an individual across a step.
    TPopulation& Population() { return *Population_; }
    const TPopulation& Population() const { return *Population_; }
    TRunResults& Results() { return Results_; }
    const TRunResults& Results() const { return Results_; }
    std::int32_t Generation() const { return Generation_; }
    std::int32_t EvaluationCount() const { return EvaluationCount_; }

    void CountEvaluation() { ++EvaluationCount_; }
    // Decode, Evaluate and CountEvaluation of individual i; returns its fitness.
    double EvaluateIndividual(int i);
    // EvaluateIndividual for every individual in index order.
    void EvaluatePopulation();
    // One generational or steady-state step; expects every individual to carry its
    // current fitness. The steady-state step refills exactly the worst and the
    // second-worst individual (indices taken before the step).
    void MakeNewGeneration();

    // The selections of a step, on population p; each returns a 1-based index.
    // The roulette wheel needs BuildCumulativeProbabilities(p) first.
    int TournamentSelect(const TPopulation& p);
    int RouletteWheelSelect(const TPopulation& p);
    void BuildCumulativeProbabilities(const TPopulation& p);
    // The roulette-wheel table: entry i at [i - 1].
    const std::vector<double>& CumulativeProbabilities() const { return CumulativeProbabilities_; }

    // Copies of the settings, in the order of TEAParameters.
    std::uint8_t Encoding = 0;
    std::int32_t NumberOfSubpopulations = 0;
    double TunnelingProbability = 0.0;
    std::uint8_t SelectionScheme = 0;
    std::int32_t TournamentSize = 0;
    double TournamentSelectionProbability = 0.0;
    bool UseFitnessRanking = false;
    bool UseElitism = false;
    std::uint8_t ReplacementScheme = 0;
    double CrossoverProbability = 0.0;
    std::uint8_t CrossoverStyle = 0;
    double MutationRate = 0.0;
    double CreepProbability = 0.0;
    std::uint8_t CreepStyle = 0;
    double CreepRate = 0.0;

private:
    int Select(const TPopulation& p);
    void PrepareSelection(TPopulation& p);
    void ReplaceGenerational();
    void ReplaceSteadyState();
    // Appends a copy of source to Population_, in a spare individual when one fits.
    void AddCopy(const TAgent& source);
    // slot := a copy of source, reusing slot's storage when it fits.
    static void CopyInto(std::unique_ptr<TAgent>& slot, const TAgent& source);

    std::unique_ptr<TPopulation> Population_;
    // The population being replaced during a generational step; empty between steps.
    std::unique_ptr<TPopulation> Old_;
    TRunResults Results_;
    std::int32_t Generation_ = 0;
    std::int32_t EvaluationCount_ = 0;
    std::vector<double> CumulativeProbabilities_;
    std::vector<int> Candidates_;
    // Individuals of earlier generations whose storage the next copies reuse, and
    // the two new individuals of a steady-state step before they are stored.
    std::vector<std::unique_ptr<TAgent>> Spare_;
    std::unique_ptr<TAgent> New1_;
    std::unique_ptr<TAgent> New2_;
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
