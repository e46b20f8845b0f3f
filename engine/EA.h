#pragma once
// The evolutionary algorithm of taviroapp: its settings and the generation step.
// The caller evaluates every individual (leaving its Fitness in it) and then asks
// for the next generation; every random number comes from the platform generator.
#include "Crossover.h"
#include "Matrices.h"
#include "Population.h"

#include <cstdint>
#include <memory>

namespace taviro {

class TEAParameters {
public:
    TEAParameters() { SetDefaults(); }
    void SetDefaults();

    std::int32_t PopulationSize;
    std::uint8_t Encoding;                   // 0 binary, 1 real-number; unused here
    std::int32_t GenesPerVariable;           // unused here
    std::int32_t NumberOfSubpopulations;     // unused
    double TunnelingProbability;             // unused
    std::uint8_t SelectionScheme;            // 1 roulette wheel, anything else tournament
    std::int32_t TournamentSize;             // individuals drawn per tournament, >= 1
    double TournamentSelectionProbability;   // chance that a tournament returns its winner
    bool UseFitnessRanking;                  // roulette weights are ranks, not fitness
    bool UseElitism;                         // the best is carried over unchanged
    std::uint8_t ReplacementScheme;          // 0 generational, anything else steady state
    double CrossoverProbability;
    std::uint8_t CrossoverStyle;
    double MutationRate;                     // per gene; the brain reads it, not the EA
    double CreepProbability;                 // likewise
    std::uint8_t CreepStyle;                 // 0 arithmetic, 1 geometric
    double CreepRate;                        // likewise
};

class TEA {
public:
    TEA();
    TEA(const TEA&) = delete;
    TEA& operator=(const TEA&) = delete;

    // Copies every setting but PopulationSize and GenesPerVariable; keeps no
    // reference to the settings object.
    void SetParameters(const TEAParameters& parameters);

    // One step: selection, replacement and mutation. Every individual must carry
    // its current Fitness. A generational step replaces the population object, so
    // callers fetch Population() anew and hold no individual across a step.
    // An empty population (a steady-state step: fewer than two) or a tournament
    // smaller than 1 is a contract violation, raised before anything changes.
    void MakeNewGeneration();

    TPopulation& Population() { return *Population_; }
    const TPopulation& Population() const { return *Population_; }
    int Generation() const { return Generation_; }

    // Exist only during a roulette-wheel step and while one pair is crossed.
    const TVector* CumulativeProbabilities() const { return CumulativeProbabilities_.get(); }
    const TCrossover* CurrentCrossover() const { return CurrentCrossover_.get(); }

    // Copies of the settings.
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

protected:
    // The parts of the step, each on the population it is given.
    void ShiftFitness();
    void ReplaceGenerational();
    void ReplaceSteadyState();
    void BuildCumulativeProbabilities(const TPopulation& p);
    void FreeCumulativeProbabilities();
    int TournamentSelect(const TPopulation& p) const;
    int RouletteWheelSelect(const TPopulation& p) const;
    int Select(const TPopulation& p) const;

private:
    void Mutate(TPopulation& p, int i) { p.GetVal(i).Mutate(); }

    std::unique_ptr<TPopulation> Population_;
    int Generation_ = 0;
    std::unique_ptr<TVector> CumulativeProbabilities_;
    // A total weight of 0 or not finite leaves the table meaningless; the wheel
    // then picks uniformly with its one draw.
    bool UniformWheel_ = false;
    std::unique_ptr<TCrossover> CurrentCrossover_;
};

}  // namespace taviro
