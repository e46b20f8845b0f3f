/*
 * Builds and drives the function maximiser's genetic algorithm. BuildRun sets up a TEA with its
 * settings and a population of randomly filled function-optimisation individuals.
 * EvaluatePopulation then decodes and scores each individual and counts every evaluation. Crossing
 * is handed to ExchangeGenes with the configured CrossoverStyle, and the roulette table built by
 * the base class can be read back as a 0-based vector.
 */
#include "optimizer/EA.h"

#include "optimizer/Crossover.h"
#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/Random.h"

#include <limits>
#include <utility>

namespace plendor {

TEA::TEA() : evolution::TEvolutionaryAlgorithm<TAgent>(PlendorRules) {}

TEA::~TEA() = default;

double TEA::EvaluateIndividual(int i)
{
    // Decode must run before Evaluate, because Evaluate reads the variables that Decode writes
    // from the chromosome.
    TAgent& agent = Population().GetVal(i);
    agent.Decode();
    agent.Evaluate();
    CountEvaluation();
    return agent.Fitness;
}

void TEA::EvaluatePopulation()
{
    TPopulation& p = Population();
    const int n = p.GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i)
        EvaluateIndividual(i);
}

std::vector<double> TEA::CumulativeProbabilities() const
{
    const evolution::TVector* table = CumulativeProbabilitiesTable();
    if (table == nullptr)
        return {};
    // The table is 1-based, so slot 0 is skipped: a table of length 3 copies slots 1..3 into
    // entries 0..2.
    return std::vector<double>(table->Slots() + 1, table->Slots() + 1 + table->Length());
}

void TEA::Cross(TAgent& child1, TAgent& child2) { ExchangeGenes(child1, child2, CrossoverStyle); }

int ChromosomeLengthFor(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction)
{
    const int n = objectiveFunction.NumberOfVariables;
    PLATFORM_ASSERT(n >= 0);
    if (parameters.Encoding == EncodingReal)
        return n;
    PLATFORM_ASSERT(parameters.GenesPerVariable >= 1);
    // Multiplied in 64 bits so the assertion sees the true product: 100000 variables at 30000
    // genes each give 3e9, above the int32 limit.
    const std::int64_t length = static_cast<std::int64_t>(n) * parameters.GenesPerVariable;
    PLATFORM_ASSERT(length <= std::numeric_limits<std::int32_t>::max());
    return static_cast<int>(length);
}

std::unique_ptr<TEA> BuildRun(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction)
{
    PLATFORM_ASSERT(parameters.PopulationSize >= 1);
    PLATFORM_ASSERT(parameters.ReplacementScheme == ReplacementGenerational || parameters.PopulationSize >= 2);
    PLATFORM_ASSERT(parameters.TournamentSize >= 1);
    auto ea = std::make_unique<TEA>();
    ea->SetParameters(parameters);
    const int length = ChromosomeLengthFor(parameters, objectiveFunction);
    TPopulation& population = ea->Population();
    population.Reserve(parameters.PopulationSize);
    for (int k = 1; k <= parameters.PopulationSize; ++k) {
        // Adopting the new individual leaves the same population as adding a clone
        // of it and freeing it.
        auto agent = std::make_unique<TFunctionOptimizationAgent>(objectiveFunction, length);
        agent->SetEncoding(parameters.Encoding);
        agent->SetGenesPerVariable(parameters.GenesPerVariable);
        agent->SetMutationRate(parameters.MutationRate);
        agent->SetCreepParameters(parameters.CreepStyle, parameters.CreepProbability, parameters.CreepRate);
        population.Adopt(std::move(agent));
    }
    // Rounding happens only after every individual is created, so all start genes are drawn first,
    // in individual order; draws from [0, 1) round to 0 or 1.
    if (parameters.Encoding == EncodingBinary)
        for (int k = 1; k <= population.GetNumberOfIndividuals(); ++k)
            RoundGenes(static_cast<TFunctionOptimizationAgent&>(population.GetVal(k)));
    return ea;
}

}  // namespace plendor
