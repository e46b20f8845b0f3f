#include "engine/EA.h"

namespace taviro {

void TEAParameters::SetDefaults()
{
    PopulationSize = 100;
    Encoding = 0;
    GenesPerVariable = 25;
    NumberOfSubpopulations = 1;
    TunnelingProbability = 0.005;
    SelectionScheme = SelectionTournament;
    TournamentSize = 5;
    TournamentSelectionProbability = 0.7;
    UseFitnessRanking = true;
    UseElitism = true;
    ReplacementScheme = ReplacementGenerational;
    CrossoverProbability = 0.8;
    CrossoverStyle = 0;
    MutationRate = 0.02;
    CreepProbability = 0.25;
    CreepStyle = 1;
    CreepRate = 0.1;
}

namespace {

// Roulette without ranking shifts negative fitness in the individuals themselves,
// and a tournament's running best starts at -1e20.
evolution::TRules TaviroRules()
{
    evolution::TRules rules;
    rules.ShiftFitnessInIndividuals = true;
    rules.TournamentStartingBest = -1e20;
    rules.Breeding = evolution::TBreeding::Pairs;
    return rules;
}

}  // namespace

TEA::TEA() : evolution::TEvolutionaryAlgorithm<TAgent>(TaviroRules()) {}

}  // namespace taviro
