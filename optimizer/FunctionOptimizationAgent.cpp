/*
 * Implements the function-optimisation individual. It is created with random genes and decoded
 * into the objective function's variables, either directly (real encoding) or as binary fractions.
 * It is then evaluated by the shared function and mutated through the gene kernels chosen at build
 * time. CopyFrom copies its whole state, but only from an individual of the very same class.
 */
#include "optimizer/FunctionOptimizationAgent.h"

#include "optimizer/GeneKernels.h"

#include <cstdint>
#include <typeinfo>

namespace plendor {

TFunctionOptimizationAgent::TFunctionOptimizationAgent(const TMathematicalFunction& objectiveFunction,
                                                       int chromosomeLength)
    : Variables(objectiveFunction.NumberOfVariables), ObjectiveFunction_(&objectiveFunction)
{
    PLATFORM_ASSERT(chromosomeLength >= 0);
    Chromosome = TVector(chromosomeLength);
    Chromosome.RandomFill(0.0, 1.0);
}

std::unique_ptr<TAgent> TFunctionOptimizationAgent::Clone() const
{
    return std::make_unique<TFunctionOptimizationAgent>(*this);
}

bool TFunctionOptimizationAgent::CopyFrom(const TAgent& source)
{
    // Only between individuals of the very same class: anything else would slice.
    if (typeid(source) != typeid(*this))
        return false;
    const auto* s = static_cast<const TFunctionOptimizationAgent*>(&source);
    if (s == this)
        return true;
    Fitness = s->Fitness;
    RankFitness = s->RankFitness;
    Chromosome = s->Chromosome;
    Variables = s->Variables;
    Encoding = s->Encoding;
    GenesPerVariable = s->GenesPerVariable;
    MutationRate = s->MutationRate;
    CreepProbability = s->CreepProbability;
    CreepStyle = s->CreepStyle;
    CreepRate = s->CreepRate;
    // The function pointer is shared, not duplicated, so both individuals refer to the same
    // function.
    ObjectiveFunction_ = s->ObjectiveFunction_;
    return true;
}

void TFunctionOptimizationAgent::Decode()
{
    const TMathematicalFunction& f = *ObjectiveFunction_;
    const int n = f.NumberOfVariables;
    PLATFORM_ASSERT(n >= 0 && n <= Variables.Length());
    const double min = f.MinRange;
    const double span = f.MaxRange - f.MinRange;
    const double* g = Chromosome.Slots();
    double* x = Variables.Slots();

    if (Encoding != EncodingBinary) {
        PLATFORM_ASSERT(n <= Chromosome.Length());
        for (int c = 1; c <= n; ++c)
            x[c] = span * g[c] + min;
        return;
    }

    const int G = GenesPerVariable;
    PLATFORM_ASSERT(G >= 1 && static_cast<std::int64_t>(n) * G <= Chromosome.Length());
    // Binary encoding: with G = 3, the genes 1, 0, 1 give 0.625, so range [-2, 2] yields 0.5.
    genes::active::DecodeBinary(g, n, G, min, span, x);
}

void TFunctionOptimizationAgent::Evaluate() { Fitness = ObjectiveFunction_->Evaluate(Variables); }

void TFunctionOptimizationAgent::Mutate()
{
    // Any encoding value other than the two constants sets both flags false, so its mutations draw
    // genes anew and never creep.
    genes::active::Mutate(genes::TMutation{Chromosome.Slots(), Chromosome.Length(), Encoding == EncodingBinary,
                                           Encoding == EncodingReal, MutationRate, CreepProbability, CreepStyle,
                                           CreepRate});
}

void RoundGenes(TFunctionOptimizationAgent& agent)
{
    double* g = agent.Chromosome.Slots();
    for (int i = 1; i <= agent.Chromosome.Length(); ++i)
        g[i] = genes::RoundGene(g[i]);
}

}  // namespace plendor
