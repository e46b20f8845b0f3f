#pragma once
// The library's genetic algorithm over robots' genomes: elitism of one,
// tournament selection, per-coefficient crossover and parametric mutation.
#include <vector>

#include "kestolib/Population.h"

namespace kesto {

class TMutationParameters {
public:
    double ParametricMutationRate = 0.06;  // chance that a coefficient takes a new value
    double CoefficientRange = 3.0;         // new values are drawn in [-range, range]
};

class TEAParameters {
public:
    int TournamentSize = 4;
    double TournamentSelectionProbability = 0.725;
    double CrossoverProbability = 0.10;
    TMutationParameters MutationParameters;
};

class TEA {
public:
    TEA() = default;
    TEA(const TEA&) = delete;
    TEA& operator=(const TEA&) = delete;

    // The next population from the current one (its fitness values set by the
    // simulations); Generation + 1. Parameters are read at every call. Raises
    // on settings that make a step impossible (tournament size below 1,
    // probabilities outside [0, 1]) or on members that are not robots with
    // genomes; the population is then unchanged.
    void MakeNewGeneration();

    TPopulation Population;
    TEAParameters Parameters;
    int Generation = 0;

private:
    // One tournament over the current population; the winner's index.
    int Tournament(std::vector<int>& contestants) const;
};

}  // namespace kesto
