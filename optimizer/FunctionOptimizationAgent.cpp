#include "optimizer/FunctionOptimizationAgent.h"

#include "platform/NumberText.h"
#include "platform/Random.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace plendor {

namespace {

using V2 = double __attribute__((vector_size(16)));
// The type of a lane-wise comparison of two V2: all bits set for true.
using I2 = decltype(V2{} < V2{});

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
    // d = sum of Round(g_k) * 2^-k. While every rounded gene is 0 or 1 and G <= 53,
    // every partial sum, in any order, is a multiple of 2^-G below 1 and so exact:
    // partial sums over two genes at a time then give the very value of the sum
    // taken term by term. A gene's term is the bit pattern of 2^-k masked by the
    // gene's comparison with 0.5, so no branch meets the random bits. Otherwise (a
    // gene outside (-0.5, 1.5), or more than 53 genes) the sum is taken term by term.
    if (G <= 53 && WeightBits_.size() != static_cast<std::size_t>(G) + 2) {
        WeightBits_.assign(static_cast<std::size_t>(G) + 2, 0);
        double w = 0.5;
        for (int k = 1; k <= G; ++k) {
            WeightBits_[static_cast<std::size_t>(k)] = std::bit_cast<std::uint64_t>(w);
            w = w / 2.0;
        }
    }
    const std::uint64_t* weightBits = WeightBits_.data();
    for (int c = 1; c <= n; ++c) {
        const double* block = g + static_cast<std::ptrdiff_t>(c - 1) * G;
        double d = 0.0;
        bool exact = G <= 53;
        if (exact) {
            // Two accumulators of two lanes each.
            V2 sum0 = {0.0, 0.0};
            V2 sum1 = {0.0, 0.0};
            // Counts down by one in each lane for every gene that rounds to 0 or 1.
            I2 plain = {0, 0};
            int pairs = 0;
            const V2 half = {0.5, 0.5};
            const V2 one = {1.0, 1.0};
            const I2 absMask = {0x7fffffffffffffff, 0x7fffffffffffffff};
            int k = 1;
            const auto pair = [&](int at, V2& sum) {
                V2 v;
                I2 w;
                std::memcpy(&v, block + at, sizeof v);
                std::memcpy(&w, weightBits + at, sizeof w);
                sum += reinterpret_cast<V2>((v > half) & w);
                // Round(g) is 0 or 1 for every g with |g - 0.5| < 1; NaN fails too.
                plain += reinterpret_cast<V2>(reinterpret_cast<I2>(v - half) & absMask) < one;
                ++pairs;
            };
            for (; k + 3 <= G; k += 4) {
                pair(k, sum0);
                pair(k + 2, sum1);
            }
            if (k + 1 <= G) {
                pair(k, sum0);
                k += 2;
            }
            double tail = 0.0;
            bool tailPlain = true;
            if (k <= G) {
                const double gk = block[k];
                tail = gk > 0.5 ? std::bit_cast<double>(weightBits[k]) : 0.0;
                tailPlain = std::fabs(gk - 0.5) < 1.0;
            }
            exact = tailPlain && plain[0] == -pairs && plain[1] == -pairs;
            d = ((sum0[0] + sum0[1]) + (sum1[0] + sum1[1])) + tail;
        }
        if (!exact) {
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

namespace {

// The platform generator's recurrence, stepped on a local copy of its seed so that
// four draws can be looked at together; platform::Random gives the same values.
constexpr std::uint32_t A1 = 134775813u;
constexpr std::uint32_t C1 = 1u;
constexpr std::uint32_t A2 = A1 * A1;
constexpr std::uint32_t C2 = A1 * C1 + 1u;
constexpr std::uint32_t A3 = A2 * A1;
constexpr std::uint32_t C3 = A1 * C2 + 1u;
constexpr std::uint32_t A4 = A3 * A1;
constexpr std::uint32_t C4 = A1 * C3 + 1u;
constexpr double DrawScale = 1.0 / 4294967296.0;

inline double Draw(std::uint32_t& seed)
{
    seed = seed * A1 + C1;
    return static_cast<double>(seed) * DrawScale;
}

}  // namespace

void TFunctionOptimizationAgent::Mutate()
{
    double* g = Chromosome.Slots();
    const int L = Chromosome.Length();
    const double rate = MutationRate;
    std::uint32_t seed = platform::RandSeed();
    // The generator has moved on by every draw taken, also when a gene that cannot
    // be rounded raises.
    struct SeedWriteBack {
        std::uint32_t& seed;
        ~SeedWriteBack() { platform::SetRandSeed(seed); }
    } writeBack{seed};

    const auto mutateGene = [&](double& gene) {
        const double r2 = Draw(seed);
        if (r2 > CreepProbability) {
            if (Encoding == EncodingBinary)
                gene = RoundGene(gene) == 0.0 ? 1.0 : 0.0;
            else
                gene = Draw(seed);
        } else if (Encoding == EncodingReal) {
            const double r3 = Draw(seed);
            const double c = CreepRate;
            double v = gene;
            if (CreepStyle == 0)
                v = r3 * 2.0 * c + (v - c);
            else
                v = (r3 * 2.0 * c + (1.0 - c)) * v;
            if (v < 0.0)
                v = 0.0;
            else if (v > 1.0)
                v = 1.0;
            gene = v;
        }
    };

    // A first draw r = s / 2^32 stays (r >= rate) exactly when the seed s reaches
    // ceil(rate * 2^32): the scaling by a power of two is exact, so integers can
    // be compared instead. A NaN rate mutates every gene, as r >= NaN is false.
    std::uint64_t stayFrom = std::uint64_t{1} << 32;  // no seed: every gene mutates
    if (rate <= 0.0)
        stayFrom = 0;
    else if (rate < 1.0)
        stayFrom = static_cast<std::uint64_t>(std::ceil(rate * 4294967296.0));

    int i = 1;
    // Most genes stay, each taking one draw: the next four first draws are formed
    // side by side from the same seed, and a group in which none mutates is passed
    // over whole.
    while (i + 3 <= L) {
        const std::uint64_t s1 = static_cast<std::uint32_t>(seed * A1 + C1);
        const std::uint64_t s2 = static_cast<std::uint32_t>(seed * A2 + C2);
        const std::uint64_t s3 = static_cast<std::uint32_t>(seed * A3 + C3);
        const std::uint64_t s4 = static_cast<std::uint32_t>(seed * A4 + C4);
        if ((s1 >= stayFrom) & (s2 >= stayFrom) & (s3 >= stayFrom) & (s4 >= stayFrom)) {
            seed = static_cast<std::uint32_t>(s4);
            i += 4;
            continue;
        }
        // The genes before the first that mutates took one draw each; that gene's
        // own first draw is the seed formed for it here.
        const std::uint64_t s = s1 < stayFrom ? s1 : s2 < stayFrom ? s2 : s3 < stayFrom ? s3 : s4;
        i += s1 < stayFrom ? 0 : s2 < stayFrom ? 1 : s3 < stayFrom ? 2 : 3;
        seed = static_cast<std::uint32_t>(s);
        mutateGene(g[i]);
        ++i;
    }
    for (; i <= L; ++i)
        if (!(Draw(seed) >= rate))
            mutateGene(g[i]);
}

void RoundGenes(TFunctionOptimizationAgent& agent)
{
    double* g = agent.Chromosome.Slots();
    for (int i = 1; i <= agent.Chromosome.Length(); ++i)
        g[i] = RoundGene(g[i]);
}

}  // namespace plendor
