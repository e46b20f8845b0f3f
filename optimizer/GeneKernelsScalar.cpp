// The plain versions of the gene loops: one gene, one draw at a time.
#include "optimizer/GeneKernels.h"

#include "platform/Random.h"

namespace plendor::genes::scalar {

namespace {

struct TGlobalDraws {
    double Next() { return platform::Random(); }
};

}  // namespace

void DecodeBinary(const double* genes, int n, int G, double min, double span, double* x)
{
    for (int c = 1; c <= n; ++c) {
        const double* block = genes + static_cast<std::ptrdiff_t>(c - 1) * G;
        double sum = 0.0;
        double w = 0.5;
        for (int k = 1; k <= G; ++k) {
            sum = sum + RoundGene(block[k]) * w;
            w = w / 2.0;
        }
        x[c] = span * sum + min;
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
