// The vectorised versions of the gene loops: binary decoding two genes per lane
// pair, mutation passing over four staying genes at a time. Each gives the bits
// and takes the draws of its scalar namesake.
#include "optimizer/GeneKernels.h"

#include "platform/Random.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace plendor::genes::vectorised {

namespace {

using V2 = double __attribute__((vector_size(16)));
// The type of a lane-wise comparison of two V2: all bits set for true.
using I2 = decltype(V2{} < V2{});

// Beyond 53 genes a variable's sum is no longer exact in every order.
constexpr int MaxExactGenes = 53;

// The bit pattern of 2^-k at [k], k = 1..MaxExactGenes (one slot spare for the
// pair loads).
constexpr std::array<std::uint64_t, MaxExactGenes + 2> WeightBits = [] {
    std::array<std::uint64_t, MaxExactGenes + 2> bits{};
    for (int k = 1; k <= MaxExactGenes; ++k)
        bits[static_cast<std::size_t>(k)] = static_cast<std::uint64_t>(1023 - k) << 52;
    return bits;
}();

}  // namespace

void DecodeBinary(const double* genes, int n, int G, double min, double span, double* x)
{
    // d = sum of Round(g_k) * 2^-k. While every rounded gene is 0 or 1 and G <= 53,
    // every partial sum, in any order, is a multiple of 2^-G below 1 and so exact:
    // partial sums over two genes at a time then give the very value of the sum
    // taken term by term. A gene's term is the bit pattern of 2^-k masked by the
    // gene's comparison with 0.5, so no branch meets the random bits. Otherwise (a
    // gene outside (-0.5, 1.5), or more than 53 genes) the scalar version decodes.
    if (G > MaxExactGenes) {
        scalar::DecodeBinary(genes, n, G, min, span, x);
        return;
    }
    const std::uint64_t* weightBits = WeightBits.data();
    for (int c = 1; c <= n; ++c) {
        const double* block = genes + static_cast<std::ptrdiff_t>(c - 1) * G;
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
        if (tailPlain && plain[0] == -pairs && plain[1] == -pairs) {
            x[c] = span * (((sum0[0] + sum0[1]) + (sum1[0] + sum1[1])) + tail) + min;
        } else {
            // Variable c alone, as variable 1 of its own block.
            scalar::DecodeBinary(block, 1, G, min, span, x + (c - 1));
        }
    }
}

void Mutate(const TMutation& m)
{
    double* g = m.Genes;
    const int L = m.Length;
    // The generator has moved on by every draw taken, also when a gene that cannot
    // be rounded raises.
    platform::TDrawRun run;
    const std::uint64_t stayFrom = platform::FirstSeedDrawingAtLeast(m.Rate);

    int i = 1;
    // Most genes stay, each taking one draw: the next four first draws are formed
    // side by side from the same seed, and a group in which none mutates is passed
    // over whole.
    while (i + 3 <= L) {
        const std::uint64_t s1 = run.Peek<1>();
        const std::uint64_t s2 = run.Peek<2>();
        const std::uint64_t s3 = run.Peek<3>();
        const std::uint64_t s4 = run.Peek<4>();
        if ((s1 >= stayFrom) & (s2 >= stayFrom) & (s3 >= stayFrom) & (s4 >= stayFrom)) {
            run.PassTo(static_cast<std::uint32_t>(s4));
            i += 4;
            continue;
        }
        // The genes before the first that mutates took one draw each; that gene's
        // own first draw is the seed formed for it here.
        const std::uint64_t s = s1 < stayFrom ? s1 : s2 < stayFrom ? s2 : s3 < stayFrom ? s3 : s4;
        i += s1 < stayFrom ? 0 : s2 < stayFrom ? 1 : s3 < stayFrom ? 2 : 3;
        run.PassTo(static_cast<std::uint32_t>(s));
        MutateGene(g[i], m, run);
        ++i;
    }
    for (; i <= L; ++i)
        if (!(run.Next() >= m.Rate))
            MutateGene(g[i], m, run);
}

}  // namespace plendor::genes::vectorised
