#pragma once
// The two hot loops of the function-optimisation individual, binary decoding and
// mutation, each in a plain scalar version and a vectorised one that gives the
// very same bits and consumes the very same draws. The build option
// SUITE_SCALAR_GENE_KERNELS makes the individual use the scalar ones.
#include "platform/NumberText.h"

#include <cstdint>

namespace plendor::genes {

// platform::Round (halves to even) for a gene, without the call for the usual
// genes in [0, 1]; anything else, including NaN, takes the checked path.
inline double RoundGene(double g)
{
    if (g >= 0.0 && g <= 1.0)
        return g > 0.5 ? 1.0 : 0.0;
    return static_cast<double>(platform::Round(g));
}

// x[c] := span * d + min for c = 1..n, d = the sum, term by term from k = 1, of
// RoundGene(genes[(c - 1) * G + k]) * 2^-k (genes and x 1-based, G >= 1).
// Per gene in order: a first draw; below Rate the gene mutates with a second draw
// that picks full-range (> CreepProbability: flip a binary gene, or a fresh draw)
// or creep (real-number genes only, a third draw).
struct TMutation {
    double* Genes;  // 1-based
    int Length;
    bool Binary;  // a full-range mutation flips the gene instead of drawing it anew
    bool Creeps;  // real-number genes: a mutation that is no full-range one creeps
    double Rate;
    double CreepProbability;
    std::uint8_t CreepStyle;  // 0 arithmetic, other geometric
    double CreepRate;
};

// One mutation of one gene, its first draw taken; draws is anything with Next().
template <class Draws>
[[gnu::always_inline]] inline void MutateGene(double& gene, const TMutation& m, Draws& draws)
{
    const double r2 = draws.Next();
    if (r2 > m.CreepProbability) {
        if (m.Binary)
            gene = RoundGene(gene) == 0.0 ? 1.0 : 0.0;
        else
            gene = draws.Next();
    } else if (m.Creeps) {
        const double r3 = draws.Next();
        const double c = m.CreepRate;
        double v = gene;
        if (m.CreepStyle == 0)
            v = r3 * 2.0 * c + (v - c);
        else
            v = (r3 * 2.0 * c + (1.0 - c)) * v;
        if (v < 0.0)
            v = 0.0;
        else if (v > 1.0)
            v = 1.0;
        gene = v;
    }
}

namespace scalar {
void DecodeBinary(const double* genes, int n, int G, double min, double span, double* x);
void Mutate(const TMutation& m);
}  // namespace scalar

namespace vectorised {
void DecodeBinary(const double* genes, int n, int G, double min, double span, double* x);
void Mutate(const TMutation& m);
}  // namespace vectorised

#ifdef SUITE_SCALAR_GENE_KERNELS
namespace active = scalar;
#else
namespace active = vectorised;
#endif

}  // namespace plendor::genes
