#pragma once
// The numbers of the evolution window's boxes, read and checked as a whole
// before an initialisation changes anything.
#include <string>

namespace kestodemo {

// The box texts as typed.
struct TEvolutionBoxTexts {
    std::string RandSeed;
    std::string MaximumSimulationTime;
    std::string TimeStep;
    std::string PolynomialDegree;
    std::string CoefficientRange;
    std::string PopulationSize;
    std::string TournamentSize;
    std::string TournamentSelectionProbability;
    std::string CrossoverProbability;
    std::string ParametricMutationRate;
};

struct TEvolutionSettings {
    int RandSeed = 0;
    double MaximumTime = 0;  // s
    double TimeStep = 0;     // s
    int PolynomialDegree = 0;
    double CoefficientRange = 0;
    int PopulationSize = 0;
    int TournamentSize = 0;
    double TournamentSelectionProbability = 0;
    double CrossoverProbability = 0;
    double ParametricMutationRate = 0;
};

// Every evaluation can be replayed, and a replay's robot file holds a line of
// each of its three lists per step, at most 150 bytes besides the robot's two
// coordinates: at 100000 steps (1000 s at 0.01 s) at most about 17.6 MB on a
// floor within a million metres of the origin, a file a person can open.
constexpr double MaxStepsPerEvaluation = 100000;
constexpr int MaxPolynomialDegree = 10;
// Coefficients beyond this would only scale the utilities; far beyond it their
// sums and mutations are no longer numbers.
constexpr double MaxCoefficientRange = 1e6;
// The population lives twice in memory while a generation is made: its size,
// and its size times the genes of each genome (3 behaviours times the terms of
// a polynomial of the degree), are bounded. A tournament draws at most a
// population's worth.
constexpr int MaxPopulationSize = 20000;
constexpr long long MaxGenesPerPopulation = 2'000'000;
constexpr int MaxTournamentSize = MaxPopulationSize;

// The most characters Initialize takes from a box, so that a run, which
// locks the boxes, shows each text whole: enough for the longest bound a box
// takes, 100000 steps of the longest step as the simulation time
// (429496729500).
constexpr int MaxBoxTextLength = 12;

// Reads the boxes in the window's order; the first fault raises
// platform::EConvertError with a message that names its box.
TEvolutionSettings ReadEvolutionSettings(const TEvolutionBoxTexts& texts);

}  // namespace kestodemo
