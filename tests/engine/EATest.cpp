/*
 * Tests TEA's generation step on TTestAgent populations, whose ids, genes and mutation counts
 * trace each new member to its origin. Each draw advances the platform seed, so the tests compare
 * the final seed with SeedAfter. A change in the number or order of draws therefore fails even
 * when the members look right. TEAProbe exposes the selection steps. Parameterized tables cover
 * population sizes, fully worked steps, roulette tables and tournament rules. The last tests cover
 * broken contracts, a failure part-way through a step, and reproducibility from one seed.
 */
#include "engine/EA.h"

#include "tests/engine/TestAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace taviro;
using taviro::test::AsTest;
using taviro::test::SeedAfter;
using taviro::test::TTestAgent;

namespace {

// Opens the parts of the step to the tests.
class TEAProbe : public TEA {
public:
    using TEA::BuildCumulativeProbabilities;
    using TEA::FreeCumulativeProbabilities;
    using TEA::RouletteWheelSelect;
    using TEA::ShiftFitness;
    using TEA::TournamentSelect;
};

// Ids start at 1 to match population positions, which GetVal and GetNumberOfIndividuals treat as
// 1-based.
void Fill(TEA& ea, const std::vector<double>& fitness)
{
    for (std::size_t i = 0; i < fitness.size(); ++i)
        ea.Population().AddIndividual(TTestAgent(static_cast<int>(i) + 1, fitness[i]));
}

std::vector<double> Fitnesses(const TPopulation& p)
{
    std::vector<double> f;
    for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i)
        f.push_back(p.GetVal(i).Fitness);
    return f;
}

// Seeds whose next platform draw is exactly the value named.
constexpr std::uint32_t SeedBeforeDraw0_1 = 2327035576u;   // 429496729 / 2^32, just below 0.1
constexpr std::uint32_t SeedBeforeDraw0_25 = 1722832691u;  // exactly 0.25
constexpr std::uint32_t SeedBeforeDraw0_5 = 2796574515u;   // exactly 0.5
constexpr std::uint32_t SeedBeforeDraw0_99 = 3552682590u;  // 4252017623 / 2^32, just below 0.99

// The tests below use selection 0 as tournament and 1 as roulette, and replacement 0 as
// generational and 1 as steady state. The default tournament size and winner probability match the
// defaults checked in DefaultsAndSetDefaults.
TEAParameters Settings(std::uint8_t selection, std::uint8_t replacement, bool elitism, bool ranking, double crossover,
                       int tournamentSize = 5, double winnerProbability = 0.7)
{
    TEAParameters p;
    p.SelectionScheme = selection;
    p.ReplacementScheme = replacement;
    p.UseElitism = elitism;
    p.UseFitnessRanking = ranking;
    p.CrossoverProbability = crossover;
    p.TournamentSize = tournamentSize;
    p.TournamentSelectionProbability = winnerProbability;
    return p;
}

}  // namespace

TEST(EAParameters, DefaultsAndSetDefaults)
{
    TEAParameters p;
    p.PopulationSize = 3;
    p.TournamentSize = 9;
    p.UseElitism = false;
    p.SetDefaults();
    // A fresh object and one reset by SetDefaults must agree, so SetDefaults has to restore every
    // field the test changed.
    for (const TEAParameters& q : {TEAParameters(), p}) {
        EXPECT_EQ(q.PopulationSize, 100);
        EXPECT_EQ(q.Encoding, 0);
        EXPECT_EQ(q.GenesPerVariable, 25);
        EXPECT_EQ(q.NumberOfSubpopulations, 1);
        EXPECT_EQ(q.TunnelingProbability, 0.005);
        EXPECT_EQ(q.SelectionScheme, 0);
        EXPECT_EQ(q.TournamentSize, 5);
        EXPECT_EQ(q.TournamentSelectionProbability, 0.7);
        EXPECT_TRUE(q.UseFitnessRanking);
        EXPECT_TRUE(q.UseElitism);
        EXPECT_EQ(q.ReplacementScheme, 0);
        EXPECT_EQ(q.CrossoverProbability, 0.8);
        EXPECT_EQ(q.CrossoverStyle, 0);
        EXPECT_EQ(q.MutationRate, 0.02);
        EXPECT_EQ(q.CreepProbability, 0.25);
        EXPECT_EQ(q.CreepStyle, 1);
        EXPECT_EQ(q.CreepRate, 0.1);
    }
}

TEST(EA, CreateAndSetParameters)
{
    TEA ea;
    EXPECT_EQ(ea.Generation(), 0);
    EXPECT_EQ(ea.Population().GetNumberOfIndividuals(), 0);
    EXPECT_EQ(ea.CumulativeProbabilities(), nullptr);
    EXPECT_EQ(ea.CurrentCrossover(), nullptr);

    TEAParameters p;
    p.Encoding = 1;
    p.NumberOfSubpopulations = 4;
    p.TunnelingProbability = 0.5;
    p.SelectionScheme = 1;
    p.TournamentSize = 3;
    p.TournamentSelectionProbability = 0.9;
    p.UseFitnessRanking = false;
    p.UseElitism = false;
    p.ReplacementScheme = 2;
    p.CrossoverProbability = 0.1;
    p.CrossoverStyle = 7;
    p.MutationRate = 0.3;
    p.CreepProbability = 0.4;
    p.CreepStyle = 0;
    p.CreepRate = 0.6;
    ea.SetParameters(p);
    p.SetDefaults();  // the TEA keeps copies, not the object
    EXPECT_EQ(ea.Encoding, 1);
    EXPECT_EQ(ea.NumberOfSubpopulations, 4);
    EXPECT_EQ(ea.TunnelingProbability, 0.5);
    EXPECT_EQ(ea.SelectionScheme, 1);
    EXPECT_EQ(ea.TournamentSize, 3);
    EXPECT_EQ(ea.TournamentSelectionProbability, 0.9);
    EXPECT_FALSE(ea.UseFitnessRanking);
    EXPECT_FALSE(ea.UseElitism);
    EXPECT_EQ(ea.ReplacementScheme, 2);
    EXPECT_EQ(ea.CrossoverProbability, 0.1);
    EXPECT_EQ(ea.CrossoverStyle, 7);
    EXPECT_EQ(ea.MutationRate, 0.3);
    EXPECT_EQ(ea.CreepProbability, 0.4);
    EXPECT_EQ(ea.CreepStyle, 0);
    EXPECT_EQ(ea.CreepRate, 0.6);
    EXPECT_EQ(ea.Population().GetNumberOfIndividuals(), 0);
}

// Generational step with tournament selection that always takes the winner, so a
// tournament costs K + 1 draws, a pair two tournaments, a crossover draw and two
// mutations, an odd member one tournament and one mutation.
struct SizeCase {
    // n is the old size, newCount the expected new size, pairs the bred pairs and odd the single
    // mutated member.
    int n;
    bool elitism;
    int newCount;
    int pairs;
    int odd;
};

class GenerationalSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GenerationalSizes, MembersPairsAndMutations)
{
    const SizeCase& c = GetParam();
    // With winner probability 1.0 the tournament never takes the uniform-pick path, so each
    // tournament costs exactly K + 1 draws.
    constexpr int K = 3;
    TEA ea;
    ea.SetParameters(Settings(0, 0, c.elitism, false, 0.0, K, 1.0));
    std::vector<double> fitness;
    for (int i = 1; i <= c.n; ++i)
        fitness.push_back((i * 37) % 11 + 0.5 * i);  // one clear best
    Fill(ea, fitness);
    const int bestId = AsTest(ea.Population().GetBestIndividual()).Id;
    const double bestFitness = ea.Population().GetMaximumFitness();

    platform::SetRandSeed(1000u + static_cast<std::uint32_t>(c.n));
    ea.MakeNewGeneration();

    const TPopulation& p = ea.Population();
    // With elitism and n of 1 or 2, the expected size is 3: the elite copy plus one complete pair.
    // The table therefore expects a pair to be completed even when that overshoots the old size.
    ASSERT_EQ(p.GetNumberOfIndividuals(), c.newCount);
    EXPECT_EQ(2 * c.pairs + c.odd + (c.elitism ? 1 : 0), c.newCount);
    for (int i = 1; i <= c.newCount; ++i) {
        const TTestAgent& a = AsTest(p.GetVal(i));
        const bool elite = c.elitism && i == 1;
        // The elite member is copied through without mutation, and every other member has exactly
        // one. RankFitness is 0 in all of them, including the elite copy.
        EXPECT_EQ(a.Mutations, elite ? 0 : 1) << i;
        EXPECT_EQ(a.RankFitness, 0.0);
        if (elite) {
            EXPECT_EQ(a.Id, bestId);
            EXPECT_EQ(a.Fitness, bestFitness);
        }
    }
    // For K = 3, a pair costs 2 × 4 + 1 + 2 = 11 draws and an odd member 4 + 1 = 5. For example,
    // 100 members with elitism are 49 pairs and one odd member, so 49 × 11 + 5 = 544 draws.
    const int draws = c.pairs * (2 * (K + 1) + 1 + 2) + c.odd * (K + 1 + 1);
    EXPECT_EQ(platform::RandSeed(), SeedAfter(1000u + static_cast<std::uint32_t>(c.n), draws));
    EXPECT_EQ(ea.Generation(), 1);
    // The step must release its crossover object before returning.
    EXPECT_EQ(ea.CurrentCrossover(), nullptr);
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GenerationalSizes,
    ::testing::Values(SizeCase{100, true, 100, 49, 1}, SizeCase{100, false, 100, 50, 0},
                      SizeCase{5, true, 5, 2, 0}, SizeCase{5, false, 5, 2, 1},
                      SizeCase{4, true, 4, 1, 1}, SizeCase{3, false, 3, 1, 1},
                      SizeCase{2, true, 3, 1, 0}, SizeCase{2, false, 2, 1, 0},
                      SizeCase{1, true, 3, 1, 0}, SizeCase{1, false, 2, 1, 0}));
// clang-format on

// Worked steps: the members (origin, fitness, gene as left by the mutation draws,
// number of mutations), the number of draws and the final seed were computed
// independently from the algorithm's description.
struct Member {
    // A member that was never mutated keeps the gene a new TTestAgent starts with, which is why
    // elite rows pair mutations 0 with that gene.
    int id;
    double fitness;
    double gene;
    int mutations;
};

struct WorkedCase {
    const char* name;
    TEAParameters settings;
    std::vector<double> fitness;
    std::uint32_t seed;
    std::vector<Member> expected;
    // draws and finalSeed are both given, so the case's own arithmetic is checked against
    // SeedAfter separately from what TEA does.
    int draws;
    std::uint32_t finalSeed;
};

class WorkedStep : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedStep, MembersDrawsAndSeed)
{
    const WorkedCase& c = GetParam();
    TEA ea;
    ea.SetParameters(c.settings);
    Fill(ea, c.fitness);
    platform::SetRandSeed(c.seed);
    ea.MakeNewGeneration();

    EXPECT_EQ(platform::RandSeed(), c.finalSeed);
    EXPECT_EQ(SeedAfter(c.seed, c.draws), c.finalSeed);
    const TPopulation& p = ea.Population();
    ASSERT_EQ(p.GetNumberOfIndividuals(), static_cast<int>(c.expected.size()));
    for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i) {
        const TTestAgent& a = AsTest(p.GetVal(i));
        const Member& e = c.expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(a.Id, e.id) << "member " << i;
        EXPECT_EQ(a.Fitness, e.fitness) << "member " << i;
        EXPECT_EQ(a.Gene, e.gene) << "member " << i;
        EXPECT_EQ(a.Mutations, e.mutations) << "member " << i;
    }
    EXPECT_EQ(ea.Generation(), 1);
    // Roulette cases build a cumulative table during the step, and it must be freed by the end.
    EXPECT_EQ(ea.CumulativeProbabilities(), nullptr);
    EXPECT_EQ(ea.CurrentCrossover(), nullptr);
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WorkedStep,
    ::testing::Values(
        WorkedCase{"GenerationalTournamentElitism", Settings(0, 0, true, false, 0.5, 2, 0.5),
                   {3, 7, 7, 1, 5}, 2,
                   {{2, 7, 0x0.0p+0, 0},
                    {1, 3, 0x1.ea9b988c00000p-2, 1},
                    {5, 5, 0x1.7a09156000000p-1, 1},
                    {5, 5, 0x1.142b9ee000000p-4, 1},
                    {3, 7, 0x1.fb38b34e00000p-1, 1}},
                   21, 4254882215u},
        WorkedCase{"GenerationalTournamentOddMember", Settings(0, 0, false, false, 0.0, 2, 0.6),
                   {3, 7, 7, 1, 5}, 99,
                   {{1, 3, 0x1.9cd9cc2400000p-2, 1},
                    {4, 1, 0x1.ef51c65c00000p-1, 1},
                    {3, 7, 0x1.184dbdcc00000p-1, 1},
                    {1, 3, 0x1.ddc1e4fe00000p-1, 1},
                    {2, 7, 0x1.5d99feb000000p-1, 1}},
                   25, 2932670296u},
        WorkedCase{"GenerationalRouletteShifted", Settings(1, 0, true, false, 0.0),
                   {-2, 0, 3}, 1,
                   {{3, 5.0, 0x0.0p+0, 0},
                    {2, 2.0, 0x1.1778ac3400000p-2, 1},
                    {3, 5.0, 0x1.57e3168400000p-1, 1}},
                   5, 2884733762u},
        WorkedCase{"GenerationalRouletteAllZero", Settings(1, 0, false, false, 0.0),
                   {0, 0, 0, 0}, 5,
                   {{1, 0, 0x1.1bcae9a200000p-1, 1},
                    {1, 0, 0x1.10fc305800000p-2, 1},
                    {4, 0, 0x1.476174a400000p-1, 1},
                    {3, 0, 0x1.6a2bd73600000p-1, 1}},
                   10, 3038112667u},
        WorkedCase{"GenerationalSingleIndividual", Settings(0, 0, true, false, 0.0, 1, 0.7),
                   {4}, 11,
                   {{1, 4, 0x0.0p+0, 0},
                    {1, 4, 0x1.2f88627400000p-1, 1},
                    {1, 4, 0x1.e81b788c00000p-2, 1}},
                   8, 2047270435u},
        WorkedCase{"SteadyStateRouletteRanked", Settings(1, 1, true, true, 0.3),
                   {3, 7, 7, 1}, 4242,
                   {{2, 7, 0x1.65dcb28e00000p-1, 1},
                    {2, 7, 0x0.0p+0, 0},
                    {3, 7, 0x0.0p+0, 0},
                    {1, 3, 0x1.2c1ada1c00000p-1, 1}},
                   5, 3001964871u},
        WorkedCase{"SteadyStateTournament", Settings(0, 1, true, false, 0.0, 2, 0.9),
                   {4, 2, 9, 2, 6}, 31337,
                   {{1, 4, 0x0.0p+0, 0},
                    {2, 2, 0x1.9f1a418200000p-1, 1},
                    {3, 9, 0x0.0p+0, 0},
                    {3, 9, 0x1.c15a4f8c00000p-1, 1},
                    {5, 6, 0x0.0p+0, 0}},
                   9, 3769444294u}),
    [](const ::testing::TestParamInfo<WorkedCase>& info) { return std::string(info.param.name); });
// clang-format on

// The children of a crossing are copies of the parents, so crossing always and
// never give the same generation from the same draws.
TEST(EA, CrossingAlwaysEqualsCrossingNever)
{
    // Both replacement schemes are run. For each, crossover probability 0 and 1 are compared.
    for (std::uint8_t replacement : {0, 1}) {
        std::vector<std::vector<double>> genes;
        std::vector<std::uint32_t> seeds;
        for (double crossover : {0.0, 1.0}) {
            TEA ea;
            ea.SetParameters(Settings(0, replacement, true, false, crossover, 3, 0.8));
            Fill(ea, {5, 1, 8, 2, 9, 4, 4});
            platform::SetRandSeed(555);
            ea.MakeNewGeneration();
            // Two steps make the second one select from members the first step produced.
            ea.MakeNewGeneration();
            std::vector<double> g;
            for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
                const TTestAgent& a = AsTest(ea.Population().GetVal(i));
                g.push_back(a.Id);
                g.push_back(a.Gene);
                g.push_back(a.Fitness);
            }
            genes.push_back(g);
            seeds.push_back(platform::RandSeed());
        }
        EXPECT_EQ(genes[0], genes[1]) << int(replacement);
        // The crossover decision is drawn whatever the probability, so the final seeds match as
        // well as the members.
        EXPECT_EQ(seeds[0], seeds[1]) << int(replacement);
    }
}

TEST(EA, SteadyStateReplacesOnlyTheWorstTwo)
{
    TEA ea;
    ea.SetParameters(Settings(0, 1, true, false, 0.0, 3, 0.7));
    // The lowest fitnesses are 1 at position 4 and 2 at position 2. Only those two objects may be
    // replaced, and the population object itself must stay the same.
    Fill(ea, {6, 2, 8, 1, 5, 9});
    std::vector<const TAgent*> before;
    for (int i = 1; i <= 6; ++i)
        before.push_back(&ea.Population().GetVal(i));
    const TPopulation* object = &ea.Population();
    platform::SetRandSeed(8);
    ea.MakeNewGeneration();
    EXPECT_EQ(&ea.Population(), object);
    ASSERT_EQ(ea.Population().GetNumberOfIndividuals(), 6);
    for (int i = 1; i <= 6; ++i) {
        const bool replaced = i == 4 || i == 2;
        EXPECT_EQ(&ea.Population().GetVal(i) != before[static_cast<std::size_t>(i - 1)], replaced) << i;
        EXPECT_EQ(AsTest(ea.Population().GetVal(i)).Mutations, replaced ? 1 : 0) << i;
    }
    EXPECT_EQ(ea.Generation(), 1);
}

TEST(EA, SteadyStateWithTwoReplacesBoth)
{
    TEA ea;
    ea.SetParameters(Settings(0, 1, true, false, 0.0, 2, 0.7));
    // With two members the worst two are the whole population, so both are replaced and mutated.
    Fill(ea, {3, 4});
    platform::SetRandSeed(17);
    ea.MakeNewGeneration();
    EXPECT_EQ(AsTest(ea.Population().GetVal(1)).Mutations, 1);
    EXPECT_EQ(AsTest(ea.Population().GetVal(2)).Mutations, 1);
}

TEST(EA, ShiftFitnessMakesAllPositiveAndStays)
{
    TEAProbe ea;
    Fill(ea, {-2, 0, 3});
    ea.ShiftFitness();
    // The minimum, -2, is subtracted and 1e-16 added, giving -2 → 1e-16, 0 → 2.0000000000000001
    // (which equals 2.0 as a double) and 3 → 5.
    EXPECT_EQ(Fitnesses(ea.Population()), (std::vector<double>{1e-16, 2.0, 5.0}));
    EXPECT_EQ(ea.Population().GetVal(1).Fitness, (-2.0 - -2.0) + 1e-16);
    EXPECT_EQ(ea.Population().GetVal(2).Fitness, (0.0 - -2.0) + 1e-16);

    TEAProbe same;
    Fill(same, {0, 4});
    same.ShiftFitness();
    // With a minimum of 0, nothing is shifted, which shows that no shift is applied unless some
    // fitness is negative.
    EXPECT_EQ(Fitnesses(same.Population()), (std::vector<double>{0, 4}));
}

TEST(EA, SteadyStateRouletteKeepsShiftedFitnessInUntouchedMembers)
{
    TEA ea;
    ea.SetParameters(Settings(1, 1, false, false, 0.0));
    Fill(ea, {-2, 0, 3, 7.5});
    platform::SetRandSeed(3);
    ea.MakeNewGeneration();
    // The shift by 2 stays in members the step left alone: 3 becomes 5.0 and 7.5 becomes 9.5.
    EXPECT_EQ(ea.Population().GetVal(3).Fitness, 5.0);
    EXPECT_EQ(ea.Population().GetVal(4).Fitness, 9.5);
    EXPECT_EQ(AsTest(ea.Population().GetVal(3)).Mutations, 0);
}

struct WheelCase {
    std::vector<double> fitness;
    bool ranking;
    std::vector<double> table;  // empty: no meaningful table, uniform choice
    // Each field gives the expected position for a draw of 0.1, 0.25, 0.5 and just below 0.99.
    int at0_1, at0_25, at0_5, at0_99;
};

class RouletteWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(RouletteWheel, TableAndOneDrawPerSelection)
{
    const WheelCase& c = GetParam();
    TEAProbe ea;
    ea.SetParameters(Settings(1, 0, false, c.ranking, 0.0));
    Fill(ea, c.fitness);
    // A ranked table is built from RankFitness, so ranks must be assigned before
    // BuildCumulativeProbabilities.
    if (c.ranking)
        ea.Population().AssignRankFitness();
    ea.BuildCumulativeProbabilities(ea.Population());
    ASSERT_NE(ea.CumulativeProbabilities(), nullptr);
    ASSERT_EQ(ea.CumulativeProbabilities()->Length(), static_cast<int>(c.fitness.size()));
    // For {1, 1, 2}, the total is 4, giving 0.25, 0.5 and 1.0. A draw of exactly 0.25 selects
    // position 2, so a draw equal to a boundary goes to the next slot.
    for (std::size_t i = 0; i < c.table.size(); ++i)
        EXPECT_EQ(ea.CumulativeProbabilities()->GetVal(static_cast<int>(i) + 1), c.table[i]) << i + 1;

    const std::pair<std::uint32_t, int> draws[] = {{SeedBeforeDraw0_1, c.at0_1},
                                                   {SeedBeforeDraw0_25, c.at0_25},
                                                   {SeedBeforeDraw0_5, c.at0_5},
                                                   {SeedBeforeDraw0_99, c.at0_99}};
    for (const auto& [seed, expected] : draws) {
        platform::SetRandSeed(seed);
        // Without a usable table, the choice is floor(n × draw) + 1. This covers all-zero fitness,
        // an infinite fitness, a NaN, and 1e308 + 1e308 overflowing to infinity. For n = 3, the
        // draws give 1, 1, 2, 3; for n = 2, they give 1, 1, 2, 2.
        EXPECT_EQ(ea.RouletteWheelSelect(ea.Population()), expected) << seed;
        // Each roulette selection consumes exactly one draw.
        EXPECT_EQ(platform::RandSeed(), SeedAfter(seed, 1));
    }
    ea.FreeCumulativeProbabilities();
    EXPECT_EQ(ea.CumulativeProbabilities(), nullptr);
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RouletteWheel,
    ::testing::Values(
        WheelCase{{1, 1, 2}, false, {0.25, 0.5, 1.0}, 1, 2, 3, 3},
        WheelCase{{3, 7, 7, 1}, true, {2.0 / 9, 5.0 / 9, 8.0 / 9, 9.0 / 9}, 1, 2, 2, 4},
        WheelCase{{0, 0, 0, 0}, false, {}, 1, 2, 3, 4},
        WheelCase{{1, std::numeric_limits<double>::infinity(), 2, 5}, false, {}, 1, 2, 3, 4},
        WheelCase{{1, std::numeric_limits<double>::quiet_NaN(), 2}, false, {}, 1, 1, 2, 3},
        WheelCase{{1e308, 1e308}, false, {}, 1, 1, 2, 2}));
// clang-format on

TEST(EA, RouletteStepLeavesNoTableAndNewMembersWithoutRank)
{
    TEA ea;
    ea.SetParameters(Settings(1, 0, true, true, 0.0));
    Fill(ea, {3, 7, 7, 1});
    platform::SetRandSeed(9);
    ea.MakeNewGeneration();
    EXPECT_EQ(ea.CumulativeProbabilities(), nullptr);
    for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
        EXPECT_EQ(ea.Population().GetVal(i).RankFitness, 0.0);
}

namespace {

// The tournament's candidates as the draws from `seed` give them.
std::vector<int> Candidates(std::uint32_t seed, int n, int k)
{
    platform::SetRandSeed(seed);
    std::vector<int> c;
    for (int i = 0; i < k; ++i)
        c.push_back(static_cast<int>(n * platform::Random()) + 1);
    return c;
}

}  // namespace

TEST(Tournament, AllEqualReturnsTheFirstCandidate)
{
    TEAProbe ea;
    ea.SetParameters(Settings(0, 0, false, false, 0.0, 4, 1.0));
    Fill(ea, {2, 2, 2, 2, 2, 2, 2});
    for (std::uint32_t seed : {1u, 2u, 3u, 40u, 500u}) {
        const auto c = Candidates(seed, 7, 4);
        platform::SetRandSeed(seed);
        EXPECT_EQ(ea.TournamentSelect(ea.Population()), c[0]) << seed;
        // A tournament with the winner always taken costs K draws for the candidates plus one
        // winner-or-not draw.
        EXPECT_EQ(platform::RandSeed(), SeedAfter(seed, 4 + 1));
    }
}

TEST(Tournament, TiesGoToTheCandidateDrawnFirst)
{
    TEAProbe ea;
    ea.SetParameters(Settings(0, 0, false, false, 0.0, 5, 1.0));
    Fill(ea, {1, 9, 9, 9, 2, 9});
    int checked = 0;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto c = Candidates(seed, 6, 5);
        int first = 0;
        for (int x : c)
            if (first == 0 && ea.Population().GetVal(x).Fitness == 9)
                first = x;
        // Seeds that drew no fitness-9 member have no tie to check and are skipped.
        if (first == 0)
            continue;
        ++checked;
        platform::SetRandSeed(seed);
        EXPECT_EQ(ea.TournamentSelect(ea.Population()), first) << seed;
    }
    // Requiring more than 40 checked seeds keeps the test from passing while checking almost
    // nothing.
    EXPECT_GT(checked, 40);
}

TEST(Tournament, SingleCandidateIsReturnedEitherWay)
{
    TEAProbe ea;
    Fill(ea, {5, 1, 3, 8, 2});
    for (double winner : {1.0, 0.0}) {
        ea.SetParameters(Settings(0, 0, false, false, 0.0, 1, winner));
        for (std::uint32_t seed : {7u, 8u, 9u, 1234u}) {
            const auto c = Candidates(seed, 5, 1);
            platform::SetRandSeed(seed);
            EXPECT_EQ(ea.TournamentSelect(ea.Population()), c[0]);
            // K + 1 draws for the winner, K + 2 for a uniform pick
            EXPECT_EQ(platform::RandSeed(), SeedAfter(seed, winner == 1.0 ? 2 : 3));
        }
    }
}

TEST(Tournament, LoserPathPicksAUniformCandidate)
{
    TEAProbe ea;
    ea.SetParameters(Settings(0, 0, false, false, 0.0, 3, 0.0));
    Fill(ea, {5, 1, 3, 8, 2, 6, 7, 4});
    for (std::uint32_t seed : {21u, 22u, 23u, 24u, 25u}) {
        const auto c = Candidates(seed, 8, 3);
        // The replay skips the winner-or-not draw, then picks one of the K candidates uniformly.
        // That makes K + 2 = 5 draws for K = 3.
        platform::Random();  // the winner-or-not draw
        const int pick = static_cast<int>(platform::Random() * 3) + 1;
        platform::SetRandSeed(seed);
        EXPECT_EQ(ea.TournamentSelect(ea.Population()), c[static_cast<std::size_t>(pick - 1)]);
        EXPECT_EQ(platform::RandSeed(), SeedAfter(seed, 5));
    }
}

TEST(Tournament, FitnessAtOrBelowTheStartingBestKeepsTheFirstCandidate)
{
    TEAProbe ea;
    ea.SetParameters(Settings(0, 0, false, false, 0.0, 3, 1.0));
    // Fitnesses go down to minus infinity. With seed 77 the result must be the first candidate
    // drawn.
    Fill(ea, {-1e20, -1e30, -std::numeric_limits<double>::infinity()});
    const auto c = Candidates(77, 3, 3);
    platform::SetRandSeed(77);
    EXPECT_EQ(ea.TournamentSelect(ea.Population()), c[0]);
}

TEST(EA, BrokenContractsChangeNothing)
{
    {
        TEA ea;
        ea.SetParameters(Settings(0, 0, true, false, 0.0));
        platform::SetRandSeed(5);
        // An empty population must be refused before any draw, leaving generation and seed as they
        // were.
        EXPECT_THROW(ea.MakeNewGeneration(), platform::EAssertionFailed);
        EXPECT_EQ(ea.Generation(), 0);
        EXPECT_EQ(platform::RandSeed(), 5u);
    }
    {
        TEA ea;
        // A tournament size of 0 must be refused before the population object or its members
        // change.
        ea.SetParameters(Settings(0, 0, true, false, 0.0, 0));
        Fill(ea, {1, 2, 3});
        const TPopulation* object = &ea.Population();
        platform::SetRandSeed(5);
        EXPECT_THROW(ea.MakeNewGeneration(), platform::EAssertionFailed);
        EXPECT_EQ(&ea.Population(), object);
        EXPECT_EQ(ea.Population().GetNumberOfIndividuals(), 3);
        EXPECT_EQ(ea.Generation(), 0);
        EXPECT_EQ(platform::RandSeed(), 5u);
    }
    {
        TEA ea;
        ea.SetParameters(Settings(1, 1, false, false, 0.0));
        Fill(ea, {-4});
        EXPECT_THROW(ea.MakeNewGeneration(), platform::EAssertionFailed);
        // The fitness is still -4, which shows that the single-member steady-state roulette case
        // is refused before ShiftFitness runs.
        EXPECT_EQ(ea.Population().GetVal(1).Fitness, -4.0);  // not shifted
        EXPECT_EQ(ea.Generation(), 0);
    }
    {
        // a roulette wheel never looks at the tournament size
        TEA ea;
        ea.SetParameters(Settings(1, 0, false, true, 0.0, 0));
        Fill(ea, {1, 2, 3});
        EXPECT_NO_THROW(ea.MakeNewGeneration());
    }
}

namespace {

// Mutates by drawing, then fails on its second mutation.
class TFailingAgent : public TTestAgent {
public:
    using TTestAgent::TTestAgent;
    // The step works on clones, so Clone must keep the type, or the failing Mutate would never
    // run.
    std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TFailingAgent>(*this); }
    void Mutate() override
    {
        // The first mutation succeeds and the second throws, so the step fails after it has
        // already begun building new members.
        if (++Count() == 2)
            throw platform::Exception("mutation failed");
        TTestAgent::Mutate();
    }
    static int& Count()
    {
        // The counter is shared by every instance and clone and lasts across tests, so the test
        // resets it right before the step.
        static int count = 0;
        return count;
    }
};

}  // namespace

TEST(EA, FailedStepKeepsTheOldGenerationAndFreesItsTables)
{
    TEA ea;
    ea.SetParameters(Settings(1, 0, false, true, 0.0));
    for (int i = 1; i <= 4; ++i)
        ea.Population().AddIndividual(TFailingAgent(i, i));
    const TPopulation* object = &ea.Population();
    TFailingAgent::Count() = 0;
    EXPECT_THROW(ea.MakeNewGeneration(), platform::Exception);
    // After the failure, the old population object and its members remain, the generation is
    // unchanged, and both the cumulative table and the crossover are freed.
    EXPECT_EQ(&ea.Population(), object);
    EXPECT_EQ(ea.Population().GetNumberOfIndividuals(), 4);
    EXPECT_EQ(ea.Generation(), 0);
    EXPECT_EQ(ea.CumulativeProbabilities(), nullptr);
    EXPECT_EQ(ea.CurrentCrossover(), nullptr);
}

TEST(EA, SameSeedSameGenerations)
{
    std::vector<double> runs[2];
    for (auto& run : runs) {
        TEA ea;
        ea.SetParameters(Settings(0, 0, true, false, 0.0, 5, 0.7));
        Fill(ea, {4, 8, 1, 9, 3, 3, 7, 2, 6, 5});
        platform::SetRandSeed(2468);
        for (int g = 0; g < 5; ++g) {
            for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
                TAgent& a = ea.Population().GetVal(i);
                // Fitness is set from the gene before each step, so each selection depends on the
                // genes the earlier steps produced.
                a.Fitness = AsTest(a).Gene;  // the caller's evaluation
            }
            ea.MakeNewGeneration();
        }
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
            run.push_back(AsTest(ea.Population().GetVal(i)).Gene);
        run.push_back(platform::RandSeed());
        EXPECT_EQ(ea.Generation(), 5);
    }
    // Both runs start from seed 2468, and the same genes and final seed after five steps show that
    // nothing but the seed drives the draws.
    EXPECT_EQ(runs[0], runs[1]);
}
