#include "optimizer/FunctionOptimizationAgent.h"

#include "platform/NumberText.h"
#include "platform/Random.h"

#include <cmath>
#include <cstdint>

namespace plendor {

namespace {

// platform::Round (halves to even) for a gene, without the call for the usual
// genes in [0, 1]; anything else, including NaN, takes the checked path.
inline double RoundGene(double g)
{
    if (g >= 0.0 && g <= 1.0)
        return g > 0.5 ? 1.0 : 0.0;
    return static_cast<double>(platform::Round(g));
}

}  // namespace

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
    const auto* s = dynamic_cast<const TFunctionOptimizationAgent*>(&source);
    if (s == nullptr)
        return false;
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
    // d = sum of Round(g_k) * 2^-k. While every rounded gene is 0 or 1 and G <= 53
    // each partial sum is exact, so d is exactly the block's bits read as an
    // integer m times 2^-G; otherwise the sum is formed term by term.
    const double scale = G <= 53 ? std::ldexp(1.0, -G) : 0.0;
    for (int c = 1; c <= n; ++c) {
        const double* block = g + static_cast<std::ptrdiff_t>(c - 1) * G;
        double d = 0.0;
        bool bits = G <= 53;
        if (bits) {
            std::uint64_t m = 0;
            for (int k = 1; k <= G; ++k) {
                const double gk = block[k];
                bits &= gk >= 0.0 && gk <= 1.0;
                m = (m << 1) | static_cast<std::uint64_t>(gk > 0.5);
            }
            d = static_cast<double>(m) * scale;
        }
        if (!bits) {
            d = 0.0;
            double w = 0.5;
            for (int k = 1; k <= G; ++k) {
                d = d + RoundGene(block[k]) * w;
                w = w / 2.0;
            }
        }
        x[c] = span * d + min;
    }
}

void TFunctionOptimizationAgent::Evaluate() { Fitness = ObjectiveFunction_->Evaluate(Variables); }

void TFunctionOptimizationAgent::Mutate()
{
    double* g = Chromosome.Slots();
    const int L = Chromosome.Length();
    const double rate = MutationRate;
    for (int i = 1; i <= L; ++i) {
        if (platform::Random() >= rate)
            continue;
        const double r2 = platform::Random();
        if (r2 > CreepProbability) {
            if (Encoding == EncodingBinary)
                g[i] = RoundGene(g[i]) == 0.0 ? 1.0 : 0.0;
            else
                g[i] = platform::Random();
        } else if (Encoding == EncodingReal) {
            const double r3 = platform::Random();
            const double c = CreepRate;
            double v = g[i];
            if (CreepStyle == 0)
                v = r3 * 2.0 * c + (v - c);
            else
                v = (r3 * 2.0 * c + (1.0 - c)) * v;
            if (v < 0.0)
                v = 0.0;
            else if (v > 1.0)
                v = 1.0;
            g[i] = v;
        }
    }
}

void RoundGenes(TFunctionOptimizationAgent& agent)
{
    double* g = agent.Chromosome.Slots();
    for (int i = 1; i <= agent.Chromosome.Length(); ++i)
        g[i] = RoundGene(g[i]);
}

}  // namespace plendor
