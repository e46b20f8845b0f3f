/*
 * Checks that the scalar and vectorised gene kernels agree bit for bit. DecodeBinary maps 1-based
 * binary genes, G per variable, onto n variables between two bounds. Mutate changes genes in place
 * while drawing from the shared platform random generator. Inputs come from that generator under
 * fixed seeds. For mutation, the generator's state after the call must match as well, so both
 * kernels take the same number of draws.
 */
#include "optimizer/GeneKernels.h"

#include "platform/Exceptions.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace plendor::genes;

namespace {

// 1-based genes: slot 0 unused. Binary genes 0 or 1, with some nearly-binary
// values (0.3, 1.2, -0.4) that still round to 0 or 1, and real genes in [0, 1).
std::vector<double> Genes(int length, std::uint32_t seed, bool binary, bool nearlyBinary)
{
    // Reseeds the shared generator so that equal seeds give equal genes; callers that draw
    // afterwards must reseed for their own purpose.
    platform::SetRandSeed(seed);
    std::vector<double> g(static_cast<std::size_t>(length) + 1, 0.0);
    for (int i = 1; i <= length; ++i) {
        // One draw per gene whatever its kind. With nearly-binary genes, every fifth one takes one
        // of the three near values, chosen by thirds of the draw.
        const double r = platform::Random();
        if (!binary)
            g[static_cast<std::size_t>(i)] = r;
        else if (nearlyBinary && i % 5 == 0)
            g[static_cast<std::size_t>(i)] = r < 0.33 ? 0.3 : r < 0.66 ? 1.2 : -0.4;
        else
            g[static_cast<std::size_t>(i)] = r < 0.5 ? 0.0 : 1.0;
    }
    return g;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares raw bytes rather than values, so identical NaNs count as equal and 0.0 differs from
    // -0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

TEST(GeneKernels, DecodingGivesTheSameBits)
{
    // G up to beyond 53 (the vectorised path hands those to the scalar one); a
    // gene of 2.0 rounds to 2 and takes the term-by-term path for its variable.
    for (int G : {1, 2, 3, 4, 5, 7, 8, 25, 52, 53, 54, 60}) {
        for (bool real : {false, true}) {
            for (bool nearly : {false, true}) {
                const int n = 3;
                // Builds n * G genes for three variables; the seed moves with G, so each length
                // gets different genes.
                std::vector<double> genes = Genes(n * G, 17u + static_cast<std::uint32_t>(G), !real, nearly);
                if (nearly)
                    genes[static_cast<std::size_t>(G)] = 2.0;  // last gene of variable 1
                // Both outputs start at -1 and are compared whole, slot 0 included, so any slot
                // written by only one kernel shows up.
                std::vector<double> xs(n + 1, -1.0);
                std::vector<double> xv(n + 1, -1.0);
                scalar::DecodeBinary(genes.data(), n, G, -3.0, 7.5, xs.data());
                vectorised::DecodeBinary(genes.data(), n, G, -3.0, 7.5, xv.data());
                EXPECT_TRUE(SameBits(xs, xv)) << "G " << G << " real " << real << " nearly " << nearly;
            }
        }
    }
}

TEST(GeneKernels, DecodingAnUnroundableGeneRaisesInBoth)
{
    // Slot 0 is padding, and the NaN is the second of four genes of the single variable; both
    // kernels must throw.
    std::vector<double> genes = {0.0, 1.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0};
    std::vector<double> x(2, 0.0);
    EXPECT_THROW(scalar::DecodeBinary(genes.data(), 1, 4, 0.0, 1.0, x.data()), platform::Exception);
    EXPECT_THROW(vectorised::DecodeBinary(genes.data(), 1, 4, 0.0, 1.0, x.data()), platform::Exception);
}

TEST(GeneKernels, MutationGivesTheSameGenesAndDraws)
{
    struct Setting {
        bool binary;
        double rate;
        double creepProbability;
        std::uint8_t creepStyle;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rates include NaN and values outside [0, 1]; for those, only agreement between the two
    // kernels is checked.
    const Setting settings[] = {
        {true, 0.02, 0.0, 0}, {true, 0.5, 0.0, 0},  {true, 1.0, 0.3, 0},  {true, 0.0, 0.0, 0},   {false, 0.02, 0.25, 0},
        {false, 0.3, 0.5, 1}, {false, 0.9, 1.0, 0}, {false, nan, 0.5, 1}, {false, -1.0, 0.5, 0}, {false, 2.0, 0.0, 1},
    };
    for (const Setting& s : settings) {
        for (int length : {0, 1, 3, 4, 5, 8, 13, 100}) {
            for (std::uint32_t seed : {0u, 1u, 12411u, 0xFFFFFFFFu}) {
                std::vector<double> gs = Genes(length, seed + 5u, s.binary, false);
                std::vector<double> gv = gs;
                // Builds the same TMutation over either copy; the real-gene flag is always the
                // opposite of the binary one, and the last field is 0.1 in every case.
                const auto mutation = [&](std::vector<double>& g) {
                    return TMutation{g.data(),           length,       s.binary, !s.binary, s.rate,
                                     s.creepProbability, s.creepStyle, 0.1};
                };
                platform::SetRandSeed(seed);
                scalar::Mutate(mutation(gs));
                // RandSeed after the call records how far the scalar kernel advanced the
                // generator; the vectorised run from the same seed must end at the same state.
                const std::uint32_t seedScalar = platform::RandSeed();
                platform::SetRandSeed(seed);
                vectorised::Mutate(mutation(gv));
                EXPECT_EQ(platform::RandSeed(), seedScalar) << length << " " << seed << " rate " << s.rate;
                EXPECT_TRUE(SameBits(gs, gv)) << length << " " << seed << " rate " << s.rate;
            }
        }
    }
}
