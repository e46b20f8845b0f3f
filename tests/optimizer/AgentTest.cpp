/*
 * Checks how a function-optimization agent fills, decodes, rounds, mutates and copies its
 * chromosome, and how a crossover of two agents builds two children. Every random step draws from
 * the platform generator. Each test seeds it first, compares genes with draws replayed by
 * test::Draw, then compares the final seed with test::Advance to pin how many draws the step took.
 * Objective supplies the function that fixes an agent's number of variables and their range, and
 * MakeAgent overwrites the genes an agent drew at construction with chosen ones. Chromosomes and
 * variables are indexed from 1.
 */
#include "optimizer/Crossover.h"
#include "optimizer/FunctionOptimizationAgent.h"
#include "optimizer/Polynomial.h"

#include "platform/Random.h"
#include "tests/optimizer/TestGenerator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plendor;

namespace {

// A function of n variables on [min, max]; the agents only need its size and range.
struct Objective {
    // psi must outlive every agent built on it: agents keep a reference to their function, as
    // CloneSharesTheFunctionNotTheGenes checks by address.
    Objective(int n, double min, double max)
    {
        psi.SetParameters(n, 0.1, 20.0);
        psi.SetRange(min, max);
    }
    TPsi psi;
};

// The constructor draws a value for each gene, and SetVal then overwrites them at positions 1 to
// n. genesPerVariable is left at 0 for real encoding, which takes one gene per variable.
TFunctionOptimizationAgent MakeAgent(const TMathematicalFunction& f, const std::vector<double>& genes,
                                     std::uint8_t encoding, int genesPerVariable = 0)
{
    TFunctionOptimizationAgent a(f, static_cast<int>(genes.size()));
    for (std::size_t i = 0; i < genes.size(); ++i)
        a.Chromosome.SetVal(static_cast<int>(i) + 1, genes[i]);
    a.SetEncoding(encoding);
    a.SetGenesPerVariable(genesPerVariable);
    return a;
}

std::vector<double> Genes(const TAgent& agent)
{
    // The cast to a reference throws std::bad_cast if the agent is of another type.
    const auto& a = dynamic_cast<const TFunctionOptimizationAgent&>(agent);
    std::vector<double> g;
    for (int i = 1; i <= a.Chromosome.Length(); ++i)
        g.push_back(a.Chromosome.GetVal(i));
    return g;
}

}  // namespace

// Five genes take exactly five draws in gene order, so replaying from seed 77 matches each gene
// and ends at the generator's seed; the variable count comes from the function, not from the gene
// count.
TEST(PlendorFunctionOptimizationAgent, CreateFillsGenesWithOneDrawEach)
{
    Objective f(2, -1.0, 1.0);
    platform::SetRandSeed(77);
    TFunctionOptimizationAgent a(f.psi, 5);
    std::uint32_t seed = 77;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(a.Chromosome.GetVal(i), test::Draw(seed));
    EXPECT_EQ(platform::RandSeed(), seed);
    EXPECT_EQ(a.Variables.Length(), 2);
    EXPECT_EQ(a.Fitness, 0.0);
    EXPECT_EQ(a.Encoding, EncodingBinary);
    EXPECT_EQ(a.MutationRate, 0.0);
}

TEST(PlendorFunctionOptimizationAgent, BinaryDecode)
{
    struct Case {
        std::vector<double> genes;
        int G;
        double min, max;
        std::vector<double> x;
    };
    // The cases fit x = min + (max - min) * d, with d the sum over the variable's G genes of
    // Round(gene_k) * 2^-k; for {1, 0, 1}, d = 0.5 + 0.125 and x = -1 + 2 * 0.625 = 0.25.
    const Case cases[] = {
        {{1, 0, 1}, 3, -1, 1, {0.25}},  // d = 0.625
        {{1, 1, 1}, 3, -1, 1, {0.75}},  // the maximum is never reached
        {{0, 0, 0}, 3, -1, 1, {-1}},
        {{1, 0, 1, 0, 0, 1}, 3, 0, 8, {5, 1}},  // first gene most significant
        // Round halves to even: 0.5 is 0, 0.51 is 1
        {{0.5, 0.51, 0.49}, 3, -1, 1, {-0.5}},
        {{1.5, 0, 0}, 3, -1, 1, {1}},         // Round(1.5) = 2 weighs 2 * 0.5
        {{-0.6, 1, 0}, 3, -1, 1, {-1.5}},     // Round(-0.6) = -1: d = -0.5 + 0.25
        {{-0.4, 1, 1.4}, 3, -1, 1, {-0.25}},  // Round gives 0, 1, 1: d = 0.375
        // 7 genes: groups of four and two, then a last one; m = 1010011b of 2^7
        {{1, 0, 1, 0, 0, 1, 1}, 7, 0, 128, {83}},
        {{1, 1}, 2, 0, 4, {3}},
        // 60 ones: the sum 1 - 2^-60 rounds to 1 on the way
        {std::vector<double>(60, 1.0), 60, -1, 1, {1}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.x.size());
        // Each case makes a function with as many variables as it has expected values, so its gene
        // list must hold G genes per variable.
        Objective f(n, c.min, c.max);
        auto a = MakeAgent(f.psi, c.genes, EncodingBinary, c.G);
        a.Decode();
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(a.Variables.GetVal(i), c.x[static_cast<std::size_t>(i - 1)]) << c.G << " " << i;
    }
}

TEST(PlendorFunctionOptimizationAgent, TwentyFiveBitDecode)
{
    Objective f(1, -2.0, 2.0);
    // Only the first and last of 25 genes are set, so the most and least significant bits are both
    // on; exact equality shows no bit is lost at this width.
    std::vector<double> genes(25, 0.0);
    genes[0] = 1;
    genes[24] = 1;
    auto a = MakeAgent(f.psi, genes, EncodingBinary, 25);
    a.Decode();
    // m = 2^24 + 1 of 2^25
    EXPECT_EQ(a.Variables.GetVal(1), 4.0 * (16777217.0 / 33554432.0) - 2.0);
}

TEST(PlendorFunctionOptimizationAgent, RealDecodeAndEvaluate)
{
    Objective f(2, -1.0, 1.0);
    // Real encoding maps a gene g to min + (max - min) * g: 0.25 gives -0.5 and 1.0 gives 1.
    auto a = MakeAgent(f.psi, {0.25, 1.0}, EncodingReal);
    a.Decode();
    EXPECT_EQ(a.Variables.GetVal(1), -0.5);
    EXPECT_EQ(a.Variables.GetVal(2), 1.0);

    // Genes of 0.5 put both variables at 0, where the function gives fitness 1.
    auto origin = MakeAgent(f.psi, {0.5, 0.5}, EncodingReal);
    origin.Decode();
    origin.Evaluate();
    EXPECT_EQ(origin.Fitness, 1.0);
}

TEST(PlendorFunctionOptimizationAgent, DecodeKeepsToTheChromosome)
{
    Objective f(2, -1.0, 1.0);
    // Binary decoding needs variables times genes per variable, here 2 * 2 = 4. Zero genes per
    // variable with no genes asserts as well, and real decoding needs one gene per variable.
    auto shortBinary = MakeAgent(f.psi, {1, 0, 1}, EncodingBinary, 2);  // needs 4 genes
    EXPECT_THROW(shortBinary.Decode(), platform::EAssertionFailed);
    auto noBits = MakeAgent(f.psi, {}, EncodingBinary, 0);
    EXPECT_THROW(noBits.Decode(), platform::EAssertionFailed);
    auto shortReal = MakeAgent(f.psi, {0.5}, EncodingReal);
    EXPECT_THROW(shortReal.Decode(), platform::EAssertionFailed);
}

TEST(PlendorFunctionOptimizationAgent, RoundGenesHalvesToEven)
{
    Objective f(1, 0, 1);
    // Rounding halves to even, so 0.5 goes to 0 while 0.51 and 0.9999 go to 1.
    auto a = MakeAgent(f.psi, {0.5, 0.51, 0.49, 0.0, 1.0, 0.9999}, EncodingBinary, 6);
    RoundGenes(a);
    EXPECT_EQ(Genes(a), (std::vector<double>{0, 1, 0, 0, 1, 1}));
}

TEST(PlendorFunctionOptimizationAgent, MutateWithRateZeroTakesOneDrawPerGene)
{
    Objective f(1, 0, 1);
    // The mutation rate stays at its default of 0, as the first test checks. No gene changes, yet
    // each of the seven genes still takes its one draw.
    auto a = MakeAgent(f.psi, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, EncodingReal);
    platform::SetRandSeed(5);
    a.Mutate();
    EXPECT_EQ(Genes(a), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}));
    EXPECT_EQ(platform::RandSeed(), test::Advance(5, 7));
}

// Seed 1 draws 0.0314, 0.8610, 0.2026, 0.2729, 0.6717, 0.3187, 0.1618, 0.3722,
// 0.4257, 0.0820, 0.4748, 0.0706, ...
TEST(PlendorFunctionOptimizationAgent, BinaryMutationFlipsWithTwoDraws)
{
    // Creep probability 0 makes every mutation a flip. Gene 1 takes draws 1 and 2, gene 2 takes
    // draws 3 and 4, and genes 3 and 4 take one draw each (0.6717 and 0.3187 are above the rate),
    // six in all.
    Objective f(1, 0, 1);
    auto a = MakeAgent(f.psi, {1, 0, 1, 0}, EncodingBinary, 4);
    a.SetMutationRate(0.25);
    a.SetCreepParameters(0, 0.0, 0.1);
    platform::SetRandSeed(1);
    a.Mutate();
    // genes 1 and 2 mutate (0.0314, 0.2026 below 0.25) and flip; 3 and 4 stay
    EXPECT_EQ(Genes(a), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(platform::RandSeed(), test::Advance(1, 6));
}

TEST(PlendorFunctionOptimizationAgent, FirstDrawEqualToTheRateLeavesTheGene)
{
    // From this seed the draws are 0.25 exactly, 0.25 + 2^-32, 0.2814, 0.1110, 0.4526:
    // only gene 4 mutates (second draw 0.4526) and flips.
    struct Case {
        int length;
        std::vector<double> genes;
        int draws;
    };
    // Both cases start from all-ones genes of the given length, and genes is the expected result.
    // A first draw equal to the rate, or 2^-32 above it, does not mutate, so the length-four case
    // takes four first draws plus gene 4's second, five in all.
    const Case cases[] = {{1, {1}, 1}, {4, {1, 1, 1, 0}, 5}};
    Objective f(1, 0, 1);
    for (const Case& c : cases) {
        auto a = MakeAgent(f.psi, std::vector<double>(static_cast<std::size_t>(c.length), 1.0), EncodingBinary, 1);
        a.SetMutationRate(0.25);
        platform::SetRandSeed(1722832691u);
        a.Mutate();
        EXPECT_EQ(Genes(a), c.genes);
        EXPECT_EQ(platform::RandSeed(), test::Advance(1722832691u, c.draws)) << c.length;
    }
}

TEST(PlendorFunctionOptimizationAgent, RateOneMutatesEveryGene)
{
    Objective f(1, 0, 1);
    // Rate 1 makes every first draw a mutation, and each second draw here picks a flip, so nine
    // ones become zeros over 2 * 9 = 18 draws.
    auto a = MakeAgent(f.psi, std::vector<double>(9, 1.0), EncodingBinary, 9);
    a.SetMutationRate(1.0);
    platform::SetRandSeed(31);
    a.Mutate();
    EXPECT_EQ(Genes(a), std::vector<double>(9, 0.0));
    EXPECT_EQ(platform::RandSeed(), test::Advance(31, 18));
}

TEST(PlendorFunctionOptimizationAgent, BinaryCreepLeavesTheGene)
{
    Objective f(1, 0, 1);
    auto a = MakeAgent(f.psi, {1, 0, 1, 0}, EncodingBinary, 4);
    a.SetMutationRate(0.25);
    // Six draws: two each for genes 1 and 2, one each for genes 3 and 4 (0.6717 and 0.3187 are
    // above the rate).
    a.SetCreepParameters(0, 0.5, 0.1);
    platform::SetRandSeed(1);
    a.Mutate();
    // gene 1: 0.8610 > 0.5, flip; gene 2: 0.2729 <= 0.5, creep, no third draw
    EXPECT_EQ(Genes(a), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(platform::RandSeed(), test::Advance(1, 6));
}

TEST(PlendorFunctionOptimizationAgent, BinarySecondDrawOfZeroIsACreepStep)
{
    Objective f(1, 0, 1);
    auto a = MakeAgent(f.psi, {1, 1, 1}, EncodingBinary, 3);
    a.SetMutationRate(1.0);
    // Even at creep probability 0, a second draw of exactly 0 counts as creep: creep is chosen
    // when the draw is not above the probability. Genes 1 and 3 flip, gene 2 keeps its 1, and each
    // gene takes two draws.
    a.SetCreepParameters(0, 0.0, 0.1);
    // From this seed the fourth draw, gene 2's second, is exactly 0.
    platform::SetRandSeed(3658729380u);
    a.Mutate();
    EXPECT_EQ(Genes(a), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(platform::RandSeed(), test::Advance(3658729380u, 6));
}

TEST(PlendorFunctionOptimizationAgent, RealMutationDrawOrder)
{
    Objective f(4, 0, 1);
    // The first draws 0.0314, 0.2729, 0.1618 and 0.0820 are all below 0.35, so every gene mutates
    // and takes three draws. Those are the mutation test, the creep-or-full-range choice and the
    // value. Creep moves g to g - rate + 2 * rate * draw, so gene 3 becomes 0.2 - 0.1 + 0.2 *
    // 0.4257 = 0.18514 and gene 4 becomes 0.7 - 0.1 + 0.2 * 0.0706 = 0.61412.
    auto a = MakeAgent(f.psi, {0.5, 0.95, 0.2, 0.7}, EncodingReal);
    a.SetMutationRate(0.35);
    a.SetCreepParameters(0, 0.5, 0.1);
    platform::SetRandSeed(1);
    a.Mutate();
    // gene 1: full range, new value draw 3; gene 2: full range, draw 6;
    // gene 3: creep with draw 9: 0.4257 * 0.2 + 0.1; gene 4: creep with draw 12.
    const std::vector<double> expected{0x1.9ee2c4e000000p-3, 0x1.4657012c00000p-2, 0x1.7b27edfcccccdp-3,
                                       0x1.3a6d21f533333p-1};
    EXPECT_EQ(Genes(a), expected);
    EXPECT_EQ(platform::RandSeed(), 303092965u);
}

TEST(PlendorFunctionOptimizationAgent, CreepIsClamped)
{
    Objective f(2, 0, 1);
    // Every gene mutates (rate 1) by creep (probability 1): three draws per gene.
    auto up = MakeAgent(f.psi, {0.95, 0.05}, EncodingReal);
    up.SetMutationRate(1.0);
    up.SetCreepParameters(0, 1.0, 0.1);
    platform::SetRandSeed(2803249427u);  // third draw 0.9: 0.95 - 0.1 + 0.18 = 1.03
    up.Mutate();
    // The creep to 1.03 is clamped to the function's maximum of 1.
    EXPECT_EQ(up.Chromosome.GetVal(1), 1.0);

    // Geometric creep (style 1) scales the gene: a draw of 0 gives 0.45, that is 0.5 * (1 - 0.1).
    auto geometric = MakeAgent(f.psi, {0.5, 0.0}, EncodingReal);
    geometric.SetMutationRate(1.0);
    geometric.SetCreepParameters(1, 1.0, 0.1);
    platform::SetRandSeed(3530782261u);  // third draw exactly 0
    geometric.Mutate();
    EXPECT_EQ(geometric.Chromosome.GetVal(1), 0.45);
    EXPECT_EQ(geometric.Chromosome.GetVal(2), 0.0);  // zero stays zero under geometric creep
    EXPECT_EQ(platform::RandSeed(), test::Advance(3530782261u, 6));
}

TEST(PlendorFunctionOptimizationAgent, CloneSharesTheFunctionNotTheGenes)
{
    Objective f(2, -1, 1);
    auto a = MakeAgent(f.psi, {0.1, 0.2}, EncodingReal);
    a.Fitness = 3.5;
    a.RankFitness = 2.0;
    a.SetMutationRate(1.0);
    a.SetCreepParameters(1, 0.25, 0.3);
    // Clone keeps the fitness, the rank, the creep settings and the same function object, while
    // the genes are its own: mutating the clone at rate 1 leaves a's genes unchanged.
    auto clone = a.Clone();
    auto& c = dynamic_cast<TFunctionOptimizationAgent&>(*clone);
    EXPECT_EQ(&c.ObjectiveFunction(), &f.psi);
    EXPECT_EQ(c.Fitness, 3.5);
    EXPECT_EQ(c.RankFitness, 2.0);
    EXPECT_EQ(c.CreepStyle, 1);
    EXPECT_EQ(c.CreepProbability, 0.25);
    EXPECT_EQ(c.CreepRate, 0.3);
    c.Mutate();
    EXPECT_EQ(Genes(a), (std::vector<double>{0.1, 0.2}));
    EXPECT_NE(Genes(c), Genes(a));

    // CopyFrom reuses storage and gives the same individual as Clone.
    TFunctionOptimizationAgent d(f.psi, 7);
    // d starts with seven genes, so CopyFrom must bring it to c's two and also take the fitness
    // and mutation rate.
    ASSERT_TRUE(d.CopyFrom(c));
    EXPECT_EQ(Genes(d), Genes(c));
    EXPECT_EQ(d.Fitness, c.Fitness);
    EXPECT_EQ(d.MutationRate, 1.0);
}

TEST(PlendorCrossover, SinglePointExchangesTheHead)
{
    Objective f(4, 0, 1);
    auto p1 = MakeAgent(f.psi, {1, 2, 3, 4}, EncodingReal);
    auto p2 = MakeAgent(f.psi, {5, 6, 7, 8}, EncodingReal);
    p1.Fitness = 1.0;
    p2.Fitness = 2.0;
    // The cut of 2 gives child 1 p2's genes 1 and 2 and p1's genes 3 and 4; child 2 gets the
    // reverse.
    TCrossover x(p1, p2);
    x.SetCrossoverStyle(CrossoverSinglePoint);
    platform::SetRandSeed(738866831u);  // draws 0.3: cut = Trunc(1.2) + 1 = 2
    x.Execute();
    EXPECT_EQ(Genes(x.Child1()), (std::vector<double>{5, 6, 3, 4}));
    EXPECT_EQ(Genes(x.Child2()), (std::vector<double>{1, 2, 7, 8}));
    EXPECT_EQ(x.Child1().Fitness, 1.0);  // each child keeps its own parent's fitness
    EXPECT_EQ(x.Child2().Fitness, 2.0);
    EXPECT_EQ(Genes(p1), (std::vector<double>{1, 2, 3, 4}));  // parents untouched
    EXPECT_EQ(platform::RandSeed(), test::Advance(738866831u, 1));
    // A crossover executes once; a second Execute asserts.
    EXPECT_THROW(x.Execute(), platform::EAssertionFailed);
}

TEST(PlendorCrossover, SinglePointCutAtTheEndExchangesEverything)
{
    Objective f(4, 0, 1);
    auto p1 = MakeAgent(f.psi, {1, 2, 3, 4}, EncodingReal);
    auto p2 = MakeAgent(f.psi, {5, 6, 7, 8}, EncodingReal);
    // No style is set here, and the result matches a single-point cut: 0.99 * 4 = 3.96 truncates
    // to 3, plus 1 is 4, so every gene is exchanged.
    TCrossover x(p1, p2);
    platform::SetRandSeed(3552682590u);  // draws 0.99: cut = 4
    x.Execute();
    EXPECT_EQ(Genes(x.Child1()), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(Genes(x.Child2()), (std::vector<double>{1, 2, 3, 4}));
}

TEST(PlendorCrossover, EmptyChromosomeTakesTheDrawAndExchangesNothing)
{
    // A constant polynomial serves as the function for agents with no genes.
    TPolynomial five;
    five.SetText("5");
    five.Parse();
    TFunctionOptimizationAgent p1(five, 0);
    TFunctionOptimizationAgent p2(five, 0);
    // Each style gets a new crossover, since each executes only once. Single-point still draws its
    // cut, while uniform draws once per gene and so not at all.
    for (std::uint8_t style : {CrossoverSinglePoint, CrossoverUniform}) {
        TCrossover x(p1, p2);
        x.SetCrossoverStyle(style);
        platform::SetRandSeed(9);
        x.Execute();
        EXPECT_EQ(Genes(x.Child1()).size(), 0u);
        EXPECT_EQ(platform::RandSeed(), test::Advance(9, style == CrossoverSinglePoint ? 1 : 0));
    }
}

TEST(PlendorCrossover, UniformExchangesGenesDrawnBelowHalf)
{
    Objective f(4, 0, 1);
    auto p1 = MakeAgent(f.psi, {1, 2, 3, 4}, EncodingReal);
    auto p2 = MakeAgent(f.psi, {5, 6, 7, 8}, EncodingReal);
    TCrossover x(p1, p2);
    x.SetCrossoverStyle(CrossoverUniform);
    // draws 0.5 exactly, 0.5000000002, 0.5314, 0.3610: only gene 4 is below 0.5
    platform::SetRandSeed(2796574515u);
    // An exchange needs a draw strictly below 0.5, so the draw of exactly 0.5 keeps gene 1.
    x.Execute();
    EXPECT_EQ(Genes(x.Child1()), (std::vector<double>{1, 2, 3, 8}));
    EXPECT_EQ(Genes(x.Child2()), (std::vector<double>{5, 6, 7, 4}));
    EXPECT_EQ(platform::RandSeed(), test::Advance(2796574515u, 4));

    TCrossover y(p1, p2);
    y.SetCrossoverStyle(CrossoverUniform);
    // Draws 1, 3 and 4 are below 0.5, so genes 1, 3 and 4 are exchanged and gene 2 stays.
    platform::SetRandSeed(1);  // 0.0314, 0.8610, 0.2026, 0.2729
    y.Execute();
    EXPECT_EQ(Genes(y.Child1()), (std::vector<double>{5, 2, 7, 8}));
    EXPECT_EQ(Genes(y.Child2()), (std::vector<double>{1, 6, 3, 4}));
}

TEST(PlendorCrossover, ChromosomesOfDifferentLengthAssert)
{
    Objective f(4, 0, 1);
    auto p1 = MakeAgent(f.psi, {1, 2, 3, 4}, EncodingReal);
    // Parents of four and of two genes cannot be crossed.
    auto p2 = MakeAgent(f.psi, {5, 6}, EncodingReal);
    TCrossover x(p1, p2);
    EXPECT_THROW(x.Execute(), platform::EAssertionFailed);
}
