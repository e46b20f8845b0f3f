/*
 * Tests TPopulation, a one-based collection that owns its agents, using TTestAgent members whose
 * Id is their position at creation. Make adds one agent per fitness value in order, so member i
 * has Id i. The table-driven test checks the scans for best, maximum, minimum, worst and second
 * worst, then AssignRankFitness, where a rank is 1 plus the number of members with strictly lower
 * fitness. The other tests check that adding and copying store independent members, that SetVal
 * takes ownership, and that empty or too-small populations raise assertions.
 */
#include "engine/Population.h"

#include "tests/engine/TestAgent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace taviro;
using taviro::test::AsTest;
using taviro::test::TTestAgent;

namespace {

TPopulation Make(const std::vector<double>& fitness)
{
    TPopulation p;
    for (std::size_t i = 0; i < fitness.size(); ++i)
        p.AddIndividual(TTestAgent(static_cast<int>(i) + 1, fitness[i]));
    return p;
}

}  // namespace

struct StatisticsCase {
    std::vector<double> fitness;
    int best;
    double maximum;
    double minimum;
    int worst;
    int secondWorst;  // 0: fewer than two individuals
    std::vector<double> ranks;
};

class PopulationStatistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(PopulationStatistics, ScansAndRanks)
{
    const StatisticsCase& c = GetParam();
    TPopulation p = Make(c.fitness);
    EXPECT_EQ(AsTest(p.GetBestIndividual()).Id, c.best);
    EXPECT_EQ(&p.GetBestIndividual(), &p.GetVal(c.best));  // the member itself
    EXPECT_EQ(p.GetMaximumFitness(), c.maximum);
    EXPECT_EQ(p.GetMinimumFitness(), c.minimum);
    // Ties go to the lowest index: in {3, 7, 7, 1} the best is member 2; in {5, 1, 1} the worst is
    // 2 and the second worst 3.
    EXPECT_EQ(p.GetIndexOfWorst(), c.worst);
    // A population of one has no second worst; GetIndexOfSecondWorst asserts there, so such cases
    // skip the check.
    if (c.secondWorst != 0) {
        EXPECT_EQ(p.GetIndexOfSecondWorst(), c.secondWorst);
    }
    // Equal fitness shares a rank, and the next rank skips: in {-1, -3, 0, -3, 8} both -3 get 1,
    // -1 has two below and gets 3, and 0 gets 4.
    p.AssignRankFitness();
    for (std::size_t i = 0; i < c.ranks.size(); ++i)
        EXPECT_EQ(p.GetVal(static_cast<int>(i) + 1).RankFitness, c.ranks[i]) << i + 1;
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PopulationStatistics,
    ::testing::Values(
        StatisticsCase{{3, 7, 7, 1}, 2, 7, 1, 4, 1, {2, 3, 3, 1}},
        StatisticsCase{{1, 1, 5}, 3, 5, 1, 1, 2, {1, 1, 3}},
        StatisticsCase{{5, 1, 1}, 1, 5, 1, 2, 3, {3, 1, 1}},
        StatisticsCase{{4}, 1, 4, 4, 1, 0, {1}},
        StatisticsCase{{2, 2, 2}, 1, 2, 2, 1, 2, {1, 1, 1}},
        StatisticsCase{{-1, -3, 0, -3, 8}, 5, 8, -3, 2, 4, {3, 1, 4, 1, 5}},
        StatisticsCase{{6, 9}, 2, 9, 6, 1, 2, {1, 2}}));
// clang-format on

TEST(Population, AverageFitnessInIndexOrder)
{
    TPopulation p = Make({1, 2, 4});
    EXPECT_EQ(p.GetAverageFitness(), 7.0 / 3.0);
}

TEST(Population, AddIndividualStoresACopy)
{
    TPopulation p;
    TTestAgent a(1, 3.0);
    a.RankFitness = 5;
    a.Time = 2;
    // AddIndividual stores a copy, so the later change to a must not reach the stored member.
    p.AddIndividual(a);
    a.Fitness = 10.0;
    EXPECT_EQ(p.GetNumberOfIndividuals(), 1);
    EXPECT_EQ(p.GetVal(1).Fitness, 3.0);
    EXPECT_NE(&p.GetVal(1), &a);
    // a copy carries the fitness only
    EXPECT_EQ(p.GetVal(1).RankFitness, 0.0);
    EXPECT_EQ(p.GetVal(1).Time, 0.0);
}

TEST(Population, CopySharesNoIndividual)
{
    // The source sits in a unique_ptr so it can be destroyed before the last check; the copy's
    // members must survive that, and a change made to the source beforehand must not reach them.
    auto source = std::make_unique<TPopulation>(Make({1, 2, 3}));
    TPopulation copy(*source);
    ASSERT_EQ(copy.GetNumberOfIndividuals(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(&copy.GetVal(i), &source->GetVal(i));
        EXPECT_EQ(AsTest(copy.GetVal(i)).Id, i);
    }
    source->GetVal(2).Fitness = 50;
    source.reset();
    EXPECT_EQ(copy.GetVal(2).Fitness, 2.0);
}

TEST(Population, SetValTakesOverTheAgent)
{
    TPopulation p = Make({1, 2});
    auto agent = std::make_unique<TTestAgent>(9, 4.0);
    const TAgent* raw = agent.get();
    // SetVal keeps the given agent itself, at the same address. It only replaces an existing index
    // (3 is past two members) and rejects null.
    p.SetVal(2, std::move(agent));
    EXPECT_EQ(&p.GetVal(2), raw);
    EXPECT_EQ(p.GetNumberOfIndividuals(), 2);
    EXPECT_THROW(p.SetVal(3, std::make_unique<TTestAgent>(1)), platform::EAssertionFailed);
    EXPECT_THROW(p.SetVal(1, nullptr), platform::EAssertionFailed);
}

TEST(Population, ContractsAreAssertions)
{
    TPopulation empty;
    EXPECT_THROW(empty.GetVal(1), platform::EAssertionFailed);
    EXPECT_THROW(empty.GetAverageFitness(), platform::EAssertionFailed);
    EXPECT_THROW(empty.GetBestIndividual(), platform::EAssertionFailed);
    EXPECT_THROW(empty.GetIndexOfWorst(), platform::EAssertionFailed);
    TPopulation one = Make({1});
    EXPECT_THROW(one.GetIndexOfSecondWorst(), platform::EAssertionFailed);
    EXPECT_THROW(one.GetVal(0), platform::EAssertionFailed);
    EXPECT_THROW(one.GetVal(2), platform::EAssertionFailed);
}
