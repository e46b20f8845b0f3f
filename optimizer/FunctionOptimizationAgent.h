#pragma once
// An individual that maximises an objective function: a chromosome of genes in
// [0, 1], decoded into the function's variables as binary numbers (GenesPerVariable
// bits each, most significant first) or as real numbers (one gene per variable).
#include "optimizer/Agent.h"
#include "optimizer/MathematicalFunctions.h"
#include "optimizer/Matrices.h"

#include <cstdint>
#include <vector>

namespace plendor {

inline constexpr std::uint8_t EncodingBinary = 0;
inline constexpr std::uint8_t EncodingReal = 1;

class TFunctionOptimizationAgent : public TAgent {
public:
    // Genes uniformly random in [0, 1), one draw each in gene order; all settings 0
    // (binary, no mutation) until the setters are called. The function is shared,
    // not owned, and must outlive the individual.
    TFunctionOptimizationAgent(const TMathematicalFunction& objectiveFunction, int chromosomeLength);
    TFunctionOptimizationAgent(const TFunctionOptimizationAgent& source) = default;

    std::unique_ptr<TAgent> Clone() const override;
    bool CopyFrom(const TAgent& source) override;
    void Decode() override;
    void Evaluate() override;
    // Per gene in order: one draw; on a mutation a second, which picks full-range
    // (flip, or a fresh draw) or creep (real-number genes only, a third draw).
    void Mutate() override;

    void SetEncoding(std::uint8_t encoding) { Encoding = encoding; }
    void SetGenesPerVariable(int genesPerVariable) { GenesPerVariable = genesPerVariable; }
    void SetMutationRate(double rate) { MutationRate = rate; }
    void SetCreepParameters(std::uint8_t creepStyle, double creepProbability, double creepRate)
    {
        CreepStyle = creepStyle;
        CreepProbability = creepProbability;
        CreepRate = creepRate;
    }

    const TMathematicalFunction& ObjectiveFunction() const { return *ObjectiveFunction_; }

    TVector Chromosome;
    TVector Variables;  // x_1..x_n, n = the function's NumberOfVariables
    std::uint8_t Encoding = EncodingBinary;
    int GenesPerVariable = 0;
    double MutationRate = 0.0;
    double CreepProbability = 0.0;
    std::uint8_t CreepStyle = 0;  // 0 arithmetic (additive), other geometric (multiplicative)
    double CreepRate = 0.0;       // half-width of a creep step

private:
    const TMathematicalFunction* ObjectiveFunction_;
};

// Every gene rounded to the nearest integer, halves to even (0.5 gives 0); makes a
// binary start population of 0s and 1s.
void RoundGenes(TFunctionOptimizationAgent& agent);

}  // namespace plendor
