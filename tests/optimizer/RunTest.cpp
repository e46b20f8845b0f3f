/*
 * Tests that build an evolutionary-algorithm run from a parameter set and an objective function,
 * then drive it through a generational or steady-state loop from a fixed random seed. Each test
 * compares chromosomes, fitness values, the generation and evaluation counters and the generator's
 * final seed with expected values. A change in the number or order of random draws therefore fails
 * a test even when the results still look reasonable. Helpers read members back as
 * function-optimization agents and flatten their chromosomes into bit strings or gene vectors. A
 * run summary reduces a large population to a few totals.
 */
#include "optimizer/Crossover.h"
#include "optimizer/EA.h"
#include "optimizer/FunctionOptimizationAgent.h"
#include "optimizer/Polynomial.h"

#include "platform/Random.h"
#include "tests/optimizer/TestGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace plendor;

namespace {

// Members are indexed from 1. The dynamic_cast on a reference throws std::bad_cast if a member is
// not a TFunctionOptimizationAgent, so a wrong member type fails the test instead of being read as
// garbage.
const TFunctionOptimizationAgent& Member(const TEA& ea, int i)
{
    return dynamic_cast<const TFunctionOptimizationAgent&>(ea.Population().GetVal(i));
}

// Writes one character per gene: '0' or '1' for exact values and '?' for anything else. For
// example, genes {0, 1, 0.5} give "01?", so a binary gene that has left {0, 1} cannot match an
// expected string.
std::string Bits(const TFunctionOptimizationAgent& a)
{
    std::string s;
    for (int i = 1; i <= a.Chromosome.Length(); ++i)
        s += a.Chromosome.GetVal(i) == 0.0 ? '0' : a.Chromosome.GetVal(i) == 1.0 ? '1' : '?';
    return s;
}

// Copies the genes in index order so that whole chromosomes can be compared with a single vector
// equality.
std::vector<double> Genes(const TFunctionOptimizationAgent& a)
{
    std::vector<double> g;
    for (int i = 1; i <= a.Chromosome.Length(); ++i)
        g.push_back(a.Chromosome.GetVal(i));
    return g;
}

// The generational loop of a run window: evaluate every member, then step.
void RunGenerations(TEA& ea, int generations)
{
    for (int g = 0; g < generations; ++g) {
        // Every member is evaluated before MakeNewGeneration so that selection sees current
        // fitness. With N members each generation adds N evaluations, for example 3 generations of
        // 5 give 15.
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
            ea.EvaluateIndividual(i);
        ea.MakeNewGeneration();
    }
}

// The steady-state loop: evaluate all once, then step and evaluate the two new ones.
void RunSteadyState(TEA& ea, int steps)
{
    ea.EvaluatePopulation();
    for (int k = 0; k < steps; ++k) {
        // The worst and second-worst indices are read before the step, and the members at those
        // same indices are evaluated after it. With N members and k steps the evaluation count is
        // N + 2k.
        const int w = ea.Population().GetIndexOfWorst();
        const int s = ea.Population().GetIndexOfSecondWorst();
        ea.MakeNewGeneration();
        ea.EvaluateIndividual(w);
        ea.EvaluateIndividual(s);
    }
}

}  // namespace

TEST(PlendorBuildRun, BinaryPopulationOfZerosAndOnes)
{
    TPsi psi;
    psi.SetParameters(10, 0.1, 20.0);
    psi.SetRange(-1, 1);
    TEAParameters p;
    p.PopulationSize = 7;
    p.MutationRate = 0.05;
    p.CreepProbability = 0.25;
    p.CreepStyle = 1;
    p.CreepRate = 0.3;
    // Ten variables at the 25 genes per variable checked below give 250 genes.
    EXPECT_EQ(ChromosomeLengthFor(p, psi), 250);
    platform::SetRandSeed(5);
    auto ea = BuildRun(p, psi);
    ASSERT_EQ(ea->Population().GetNumberOfIndividuals(), 7);
    // Advance replays 7 × 250 = 1750 steps of the generator from seed 5, so a match shows that
    // construction took exactly that many draws.
    EXPECT_EQ(platform::RandSeed(), test::Advance(5, 7 * 250));  // one draw per gene, nothing else
    // Replays the same draw sequence gene by gene: a draw above 0.5 gives 1, and anything else,
    // including exactly 0.5, gives 0.
    std::uint32_t seed = 5;
    for (int i = 1; i <= 7; ++i) {
        const auto& a = Member(*ea, i);
        ASSERT_EQ(a.Chromosome.Length(), 250);
        for (int k = 1; k <= 250; ++k)
            ASSERT_EQ(a.Chromosome.GetVal(k), test::Draw(seed) > 0.5 ? 1.0 : 0.0);
        EXPECT_EQ(a.Encoding, EncodingBinary);
        EXPECT_EQ(a.GenesPerVariable, 25);
        EXPECT_EQ(a.MutationRate, 0.05);
        EXPECT_EQ(a.CreepProbability, 0.25);
        EXPECT_EQ(a.CreepStyle, 1);
        EXPECT_EQ(a.CreepRate, 0.3);
        // Comparing addresses shows that each agent refers to this psi object itself.
        EXPECT_EQ(&a.ObjectiveFunction(), &psi);
    }
    EXPECT_EQ(ea->TournamentSize, 5);
    // The counter is 0 right after construction; it counts MakeNewGeneration calls, not
    // evaluations.
    EXPECT_EQ(ea->Generation(), 0);
}

TEST(PlendorBuildRun, RealPopulationKeepsItsDraws)
{
    TPsi psi;
    psi.SetParameters(10, 0.1, 20.0);
    TEAParameters p;
    p.PopulationSize = 3;
    p.Encoding = EncodingReal;
    // Real encoding uses one gene per variable. Each gene must equal the next draw exactly, member
    // by member, in order.
    EXPECT_EQ(ChromosomeLengthFor(p, psi), 10);
    platform::SetRandSeed(6);
    auto ea = BuildRun(p, psi);
    std::uint32_t seed = 6;
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(Member(*ea, i).Chromosome.GetVal(k), test::Draw(seed));
}

TEST(PlendorBuildRun, SizesBelowTheirMinimumAreRefused)
{
    TPsi psi;
    psi.SetParameters(2, 0.1, 20.0);
    // Each lambda changes one field of otherwise default parameters, and BuildRun must reject the
    // result with an assertion failure.
    const auto refused = [&](auto change) {
        TEAParameters p;
        change(p);
        EXPECT_THROW(BuildRun(p, psi), platform::EAssertionFailed);
    };
    refused([](TEAParameters& p) { p.PopulationSize = 0; });
    refused([](TEAParameters& p) { p.PopulationSize = -3; });
    refused([](TEAParameters& p) {
        p.PopulationSize = 1;
        p.ReplacementScheme = ReplacementSteadyState;
    });
    refused([](TEAParameters& p) { p.TournamentSize = 0; });
    refused([](TEAParameters& p) { p.GenesPerVariable = 0; });

    TEAParameters real;
    real.Encoding = EncodingReal;
    real.GenesPerVariable = 0;  // not used by real-number encoding
    // In this case only GenesPerVariable is below its minimum, so not throwing shows that real
    // encoding does not check it.
    real.PopulationSize = 2;
    EXPECT_NO_THROW(BuildRun(real, psi));
}

// Expected values below come from a separate script that follows the algorithm
// as designed, draw by draw.
TEST(PlendorRun, BinaryGenerationalFromASeed)
{
    TPsi psi;
    psi.SetParameters(2, 0.1, 20.0);
    psi.SetRange(-2, 2);
    TEAParameters p;
    p.PopulationSize = 5;
    p.GenesPerVariable = 4;
    p.TournamentSize = 3;
    p.MutationRate = 0.1;
    platform::SetRandSeed(12411);
    auto ea = BuildRun(p, psi);
    // Two variables at 4 genes each give 8 bits per member.
    const char* initial[] = {"00101001", "10110011", "11001111", "01100011", "00111001"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Bits(Member(*ea, i)), initial[i - 1]);
    // The seed after construction pins the 40 construction draws. The later seed check pins every
    // draw that selection, crossover and mutation take over three generations.
    EXPECT_EQ(platform::RandSeed(), 3282871027u);

    RunGenerations(*ea, 3);
    const char* bits[] = {"00111001", "00111001", "00111000", "00011000", "01101010"};
    const double fitness[] = {0x1.a7ec62ff7db54p-1, 0x1.a7ec62ff7db54p-1, 0x1.a7ec62ff7db54p-1, 0x1.a7ec62ff7db54p-1,
                              0x1.7aae61788acccp-1};
    ASSERT_EQ(ea->Population().GetNumberOfIndividuals(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Bits(Member(*ea, i)), bits[i - 1]) << i;
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so fitness may differ by rounding
        // from the script's arithmetic, while the bit strings must match exactly.
        EXPECT_DOUBLE_EQ(Member(*ea, i).Fitness, fitness[i - 1]) << i;
    }
    EXPECT_EQ(platform::RandSeed(), 2877981282u);
    EXPECT_EQ(ea->Generation(), 3);
    // Three generations with five evaluations each.
    EXPECT_EQ(ea->EvaluationCount(), 15);
}

TEST(PlendorRun, RealGenerationalRouletteWithRankingFromASeed)
{
    TPsi psi;
    psi.SetParameters(3, 0.1, 20.0);
    psi.SetRange(-1, 1);
    TEAParameters p;
    p.PopulationSize = 5;
    p.Encoding = EncodingReal;
    p.SelectionScheme = SelectionRouletteWheel;
    p.UseFitnessRanking = true;
    p.UseElitism = false;
    p.CrossoverStyle = CrossoverUniform;
    p.MutationRate = 0.3;
    p.CreepProbability = 0.5;
    p.CreepStyle = 0;
    p.CreepRate = 0.1;
    platform::SetRandSeed(7);
    auto ea = BuildRun(p, psi);
    // Genes are compared exactly through vector equality, so a change in the order of creep or
    // crossover arithmetic shows up even where fitness would still match within tolerance.
    RunGenerations(*ea, 3);
    const std::vector<std::vector<double>> genes = {
        {0x1.4860634000000p-6, 0x1.554633a733334p-1, 0x1.345a9ce19999ap-1},
        {0x0.0p+0, 0x1.a9b8778400000p-1, 0x1.79827ba533334p-1},
        {0x1.4860634000000p-6, 0x1.ab7d6d8333334p-1, 0x1.4a5a659600000p-1},
        {0x1.4860634000000p-6, 0x1.bc9a4c98ccccdp-1, 0x1.345a9ce19999ap-1},
        {0x1.c1dce12000000p-3, 0x1.6578cf1200000p-1, 0x1.182b0fde00000p-1},
    };
    const double fitness[] = {0x1.38707e284683ep-2, 0x1.ca817ff19ca22p-1, 0x1.ba2a2e38fc8cap-1, 0x1.bc785ce741d38p-1,
                              0x1.7b4c7c44f9032p-2};
    ASSERT_EQ(ea->Population().GetNumberOfIndividuals(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Genes(Member(*ea, i)), genes[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(Member(*ea, i).Fitness, fitness[i - 1]) << i;
    }
    EXPECT_EQ(platform::RandSeed(), 2350221295u);
}

TEST(PlendorRun, RealSteadyStateRouletteOnNegativeFitnessFromASeed)
{
    TPolynomial f;
    // With both variables in [-1, 1] the polynomial is at most 0: x1 = 1 and x2 = 0 give 1 − 0 − 1
    // = 0. Roulette selection here therefore works on fitness values that are never positive.
    f.SetText("x1 - 2x2^2 - 1");
    f.Parse();
    f.SetRange(-1, 1);
    TEAParameters p;
    p.PopulationSize = 4;
    p.Encoding = EncodingReal;
    p.SelectionScheme = SelectionRouletteWheel;
    p.UseFitnessRanking = false;
    p.ReplacementScheme = ReplacementSteadyState;
    p.MutationRate = 0.5;
    p.CreepProbability = 0.5;
    p.CreepStyle = 1;
    p.CreepRate = 0.1;
    platform::SetRandSeed(99);
    auto ea = BuildRun(p, f);
    RunSteadyState(*ea, 6);
    const std::vector<std::vector<double>> genes = {
        {0x1.b201bac800000p-1, 0x1.74e41b7a00000p-1},
        {0x1.b201bac800000p-1, 0x1.6ed3c065f7ef4p-1},
        {0x1.b0d4b97200000p-1, 0x1.770ab85557f03p-1},
        {0x1.b201bac800000p-1, 0x1.6de2a07600000p-1},
    };
    // true (negative) fitness values: the roulette's shift does not reach them
    const double fitness[] = {-0x1.717a9b0e110bep-1, -0x1.5be72c696705bp-1, -0x1.7bc26c650c9bep-1,
                              -0x1.58a79f80c3aeep-1};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Genes(Member(*ea, i)), genes[static_cast<std::size_t>(i - 1)]) << i;
        // Fitness is compared exactly here, not within the tolerance used elsewhere.
        EXPECT_EQ(Member(*ea, i).Fitness, fitness[i - 1]) << i;
    }
    EXPECT_EQ(platform::RandSeed(), 3069268027u);
    EXPECT_EQ(ea->Generation(), 6);
    // Four initial evaluations plus two for each of the 6 steps give 16. Each steady-state step
    // also advances the generation counter by one.
    EXPECT_EQ(ea->EvaluationCount(), 16);
}

TEST(PlendorRun, SameSeedSameBits)
{
    TPsi psi;
    psi.SetParameters(10, 0.1, 20.0);
    psi.SetRange(-1, 1);
    // Both replacement schemes run twice from the same seed, and the second run must repeat the
    // first.
    for (std::uint8_t replacement : {ReplacementGenerational, ReplacementSteadyState}) {
        TEAParameters p;
        p.PopulationSize = 20;
        p.ReplacementScheme = replacement;
        std::vector<std::vector<double>> first;
        std::uint32_t firstSeed = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            platform::SetRandSeed(424242);
            auto ea = BuildRun(p, psi);
            if (replacement == ReplacementGenerational)
                RunGenerations(*ea, 20);
            else
                RunSteadyState(*ea, 200);
            std::vector<std::vector<double>> state;
            for (int i = 1; i <= ea->Population().GetNumberOfIndividuals(); ++i) {
                state.push_back(Genes(Member(*ea, i)));
                // Fitness is appended to each gene vector so one comparison covers both.
                state.back().push_back(Member(*ea, i).Fitness);
            }
            if (attempt == 0) {
                first = state;
                firstSeed = platform::RandSeed();
                continue;
            }
            ASSERT_EQ(state.size(), first.size());
            for (std::size_t i = 0; i < state.size(); ++i) {
                ASSERT_EQ(state[i].size(), first[i].size());
                // memcmp compares bit patterns, so 0.0 against -0.0, or two NaNs with different
                // payloads, count as differences that EXPECT_EQ on values would treat differently.
                EXPECT_EQ(std::memcmp(state[i].data(), first[i].data(), state[i].size() * sizeof(double)), 0);
            }
            EXPECT_EQ(platform::RandSeed(), firstSeed);
        }
    }
}

TEST(PlendorRun, FunctionWithoutVariablesRunsOnEmptyChromosomes)
{
    for (const char* text : {"5"}) {
        TPolynomial f;
        f.SetText(text);
        f.Parse();
        TEAParameters p;
        p.PopulationSize = 6;
        p.CrossoverProbability = 1.0;
        // A constant polynomial has no variables, so every chromosome has length 0. A crossover
        // probability of 1 makes crossover run on every pair of these empty chromosomes.
        auto ea = BuildRun(p, f);
        ASSERT_EQ(Member(*ea, 1).Chromosome.Length(), 0);
        RunGenerations(*ea, 3);
        for (int i = 1; i <= ea->Population().GetNumberOfIndividuals(); ++i)
            EXPECT_EQ(ea->EvaluateIndividual(i), 5.0);
    }
}

namespace {

// Reduces a full-size run to totals, so a few numbers pin its whole state without listing each
// chromosome.
struct RunSummary {
    std::uint32_t seed;
    int generation;
    int evaluations;
    double maximum;
    double fitnessSum;  // members in index order
    int ones;           // genes equal to 1
    double geneSum;     // all genes, member by member in index order
};

// Sums are built in index order because floating-point addition is not associative. geneSum is
// compared exactly, so a different order could change its last bit.
RunSummary Summarise(const TEA& ea)
{
    RunSummary s{
        platform::RandSeed(), ea.Generation(), ea.EvaluationCount(), ea.Population().GetMaximumFitness(), 0.0, 0, 0.0};
    for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
        const auto& a = Member(ea, i);
        s.fitnessSum += a.Fitness;
        for (int k = 1; k <= a.Chromosome.Length(); ++k) {
            // The bool adds 1 only for a gene exactly equal to 1.0. In a real-encoded run this
            // counts only genes that landed exactly on 1.
            s.ones += a.Chromosome.GetVal(k) == 1.0;
            s.geneSum += a.Chromosome.GetVal(k);
        }
    }
    return s;
}

void ExpectSummary(const RunSummary& got, const RunSummary& expected)
{
    EXPECT_EQ(got.seed, expected.seed);
    EXPECT_EQ(got.generation, expected.generation);
    EXPECT_EQ(got.evaluations, expected.evaluations);
    EXPECT_DOUBLE_EQ(got.maximum, expected.maximum);
    EXPECT_DOUBLE_EQ(got.fitnessSum, expected.fitnessSum);
    EXPECT_EQ(got.ones, expected.ones);
    EXPECT_EQ(got.geneSum, expected.geneSum);
}

}  // namespace

// Full-size runs, as the benchmark makes them, against the same separate script.
TEST(PlendorRun, DefaultSettingsOnPsiFromASeed)
{
    TPsi psi;
    psi.SetParameters(10, 0.1, 20.0);
    psi.SetRange(-1, 1);
    {
        platform::SetRandSeed(12411);
        // Default parameters give 1000 evaluations over 10 generations, which means 100 members
        // per generation.
        auto ea = BuildRun(TEAParameters(), psi);
        RunGenerations(*ea, 10);
        ExpectSummary(Summarise(*ea),
                      {211350522u, 10, 1000, 0x1.b01aaa2afe73dp-1, 0x1.11a56647d9219p+6, 12041, 0x1.7848p+13});
        // Continues the same run, so the counters accumulate to 100 generations and 10000
        // evaluations.
        RunGenerations(*ea, 90);
        ExpectSummary(Summarise(*ea),
                      {1498510185u, 100, 10000, 0x1.e15fd8b160f6cp-1, 0x1.30fcd78f5cd39p+6, 11922, 0x1.749p+13});
    }
    {
        TEAParameters p;
        p.Encoding = EncodingReal;
        p.CreepProbability = 0.5;
        p.CreepRate = 0.05;
        p.MutationRate = 0.1;
        p.CrossoverStyle = CrossoverUniform;
        platform::SetRandSeed(555);
        auto ea = BuildRun(p, psi);
        RunGenerations(*ea, 10);
        ExpectSummary(Summarise(*ea),
                      {4086434459u, 10, 1000, 0x1.925c4a6e032d8p-1, 0x1.f48c0b2d71d8cp+5, 5, 0x1.df28243b697f5p+8});
    }
    {
        TEAParameters p;
        p.ReplacementScheme = ReplacementSteadyState;
        p.SelectionScheme = SelectionRouletteWheel;
        platform::SetRandSeed(777);
        auto ea = BuildRun(p, psi);
        // 100 initial evaluations plus 2 per step over 300 steps give 700. The generation counter
        // counts the 300 steps.
        RunSteadyState(*ea, 300);
        ExpectSummary(Summarise(*ea),
                      {3103158309u, 300, 700, 0x1.b7ee009fa2f00p-1, 0x1.263e061e04218p+6, 12378, 0x1.82dp+13});
    }
}
