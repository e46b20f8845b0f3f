// The plain versions of the gene loops: one gene, one draw at a time.
#include "optimizer/GeneKernels.h"

#include "platform/Random.h"

namespace plendor::genes::scalar {

namespace {

struct TGlobalDraws {
    double Next() { return platform::Random(); }
};

}  // namespace

void DecodeBinary(const TBinaryDecoding& decoding)
{
    // A local copy: the stores to the variables cannot change it.
    const TBinaryDecoding d = decoding;
    const int G = d.GenesPerVariable;
    for (int c = 1; c <= d.NumberOfVariables; ++c) {
        const double* block = d.Genes + static_cast<std::ptrdiff_t>(c - 1) * G;
        double sum = 0.0;
        double w = 0.5;
        for (int k = 1; k <= G; ++k) {
            sum = sum + RoundGene(block[k]) * w;
            w = w / 2.0;
        }
        d.Variables[c] = d.Span * sum + d.Min;
    }
}

void Mutate(const TMutation& m)
{
    TGlobalDraws draws;
    for (int i = 1; i <= m.Length; ++i)
        if (!(platform::Random() >= m.Rate))
            MutateGene(m.Genes[i], m, draws);
}

}  // namespace plendor::genes::scalar
