/*
 * Checks the evolutionary algorithm's population statistics, tournament and roulette-wheel
 * selection, the generational and steady-state steps, the best-fitness rule and the copying of
 * parameters. Most tests fill populations with TTagAgent, which has no genes. It records only the
 * position it was filled at and how often Decode and Mutate ran, so a test can tell which
 * individual a slot was copied from and how often it was mutated. Each random step is seeded, and
 * the final seed is compared with test::Advance to pin the number of draws. Populations are
 * indexed from 1, and MakeNewGeneration replaces the population object, so tests fetch
 * Population() again after it.
 */
#include "optimizer/EA.h"
#include "optimizer/BestFitness.h"
#include "optimizer/FunctionOptimizationAgent.h"

#include "platform/Random.h"
#include "tests/optimizer/TestGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace plendor;

namespace {

// An individual that only carries a tag and counts its mutations.
class TTagAgent : public TAgent {
public:
    // Fitness is the base class's field. Clone copies the whole agent, counters included, so a
    // copy's Mutations also counts those of the agent it came from.
    TTagAgent(int tag, double fitness) : Tag(tag) { Fitness = fitness; }
    std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TTagAgent>(*this); }
    void Decode() override { ++Decodes; }
    void Evaluate() override {}
    void Mutate() override { ++Mutations; }

    int Tag;
    int Mutations = 0;
    int Decodes = 0;
};

// Throws std::bad_cast if the slot holds another agent type.
const TTagAgent& Tagged(const TPopulation& p, int i) { return dynamic_cast<const TTagAgent&>(p.GetVal(i)); }

// Tags run from 1 in order, so the individual tagged k has fitness[k - 1].
void Fill(TPopulation& p, const std::vector<double>& fitness)
{
    for (std::size_t i = 0; i < fitness.size(); ++i)
        p.AddIndividual(TTagAgent(static_cast<int>(i) + 1, fitness[i]));
}

std::vector<double> FitnessOf(const TPopulation& p)
{
    std::vector<double> f;
    for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i)
        f.push_back(p.GetVal(i).Fitness);
    return f;
}

}  // namespace

TEST(PlendorEAParameters, Defaults)
{
    TEAParameters p;
    EXPECT_EQ(p.PopulationSize, 100);
    EXPECT_EQ(p.Encoding, 0);
    EXPECT_EQ(p.GenesPerVariable, 25);
    EXPECT_EQ(p.NumberOfSubpopulations, 1);
    EXPECT_EQ(p.TunnelingProbability, 0.005);
    EXPECT_EQ(p.SelectionScheme, 0);
    EXPECT_EQ(p.TournamentSize, 5);
    EXPECT_EQ(p.TournamentSelectionProbability, 0.75);
    EXPECT_TRUE(p.UseFitnessRanking);
    EXPECT_TRUE(p.UseElitism);
    EXPECT_EQ(p.ReplacementScheme, 0);
    EXPECT_EQ(p.CrossoverProbability, 0.8);
    EXPECT_EQ(p.CrossoverStyle, 0);
    EXPECT_EQ(p.MutationRate, 0.02);
    EXPECT_EQ(p.CreepProbability, 0.0);
    EXPECT_EQ(p.CreepStyle, 0);
    EXPECT_EQ(p.CreepRate, 0.1);
}

TEST(PlendorPopulation, Statistics)
{
    TPopulation p;
    // With fitness {3, 7, 7, 1} the average is 18 / 4 = 4.5, the worst is the 1 at index 4 and the
    // second worst is the 3 at index 1. Ranks number the distinct values upward, with ties sharing
    // one rank: 1 is rank 1, 3 is rank 2 and both 7s are rank 3.
    Fill(p, {3, 7, 7, 1});
    EXPECT_EQ(p.GetNumberOfIndividuals(), 4);
    EXPECT_EQ(&p.GetBestIndividual(), &p.GetVal(2));  // first of equal maxima
    EXPECT_EQ(p.GetMaximumFitness(), 7.0);
    EXPECT_EQ(p.GetMinimumFitness(), 1.0);
    EXPECT_EQ(p.GetAverageFitness(), 4.5);
    EXPECT_EQ(p.GetIndexOfWorst(), 4);
    EXPECT_EQ(p.GetIndexOfSecondWorst(), 1);
    p.AssignRankFitness();
    std::vector<double> ranks;
    for (int i = 1; i <= 4; ++i)
        ranks.push_back(p.GetVal(i).RankFitness);
    EXPECT_EQ(ranks, (std::vector<double>{2, 3, 3, 1}));
}

TEST(PlendorPopulation, WorstAndSecondWorstTakeTheLowestIndex)
{
    struct Case {
        std::vector<double> fitness;
        int worst, secondWorst;
    };
    // Ties go to the lower index, and the second worst may equal the worst: in {-1, -3, -2, -3}
    // both are -3, at indices 2 and 4.
    const Case cases[] = {
        {{1, 1, 5}, 1, 2}, {{5, 1, 1}, 2, 3}, {{2, 2}, 1, 2}, {{4, 3}, 2, 1}, {{-1, -3, -2, -3}, 2, 4},
    };
    for (const Case& c : cases) {
        TPopulation p;
        Fill(p, c.fitness);
        EXPECT_EQ(p.GetIndexOfWorst(), c.worst);
        EXPECT_EQ(p.GetIndexOfSecondWorst(), c.secondWorst);
    }
    // A single member is its own worst but has no second worst; an empty population has no average
    // and no first member.
    TPopulation one;
    Fill(one, {1});
    EXPECT_EQ(one.GetIndexOfWorst(), 1);
    EXPECT_THROW(one.GetIndexOfSecondWorst(), platform::EAssertionFailed);
    TPopulation none;
    EXPECT_THROW(none.GetAverageFitness(), platform::EAssertionFailed);
    EXPECT_THROW(none.GetVal(1), platform::EAssertionFailed);
}

TEST(PlendorPopulation, CopyClonesAndSetValHandsBackTheOccupant)
{
    TPopulation p;
    Fill(p, {1, 2});
    // Copying clones each agent, so the copy's members are distinct objects with the same tags.
    TPopulation q(p);
    EXPECT_NE(&q.GetVal(1), &p.GetVal(1));
    EXPECT_EQ(Tagged(q, 2).Tag, 2);
    TAgent* first = &p.GetVal(1);
    // SetVal hands back ownership of the agent it displaced, the very object first pointed to; an
    // index past the last member asserts.
    auto previous = p.SetVal(1, std::make_unique<TTagAgent>(9, 9.0));
    EXPECT_EQ(previous.get(), first);
    EXPECT_EQ(Tagged(p, 1).Tag, 9);
    EXPECT_THROW((void)p.SetVal(3, std::make_unique<TTagAgent>(3, 0)), platform::EAssertionFailed);
}

TEST(PlendorTournament, FittestDrawnCandidateWinsAlsoWhenAllAreNegative)
{
    TEA ea;
    ea.TournamentSize = 3;
    ea.TournamentSelectionProbability = 1.0;
    TPopulation p;
    Fill(p, {-5, -2, -1, -4});
    // For each seed the winner is replayed. The first three draws pick candidates as Trunc(4 *
    // draw) + 1, and the fittest drawn wins, the earliest drawn on a tie. Starting from no
    // candidate, not from a fitness of 0, lets a negative candidate win.
    for (std::uint32_t s = 1; s <= 60; ++s) {
        // The candidates the tournament must draw, from the generator's recurrence.
        std::uint32_t seed = s;
        int expected = 0;
        for (int k = 0; k < 3; ++k) {
            const int c = static_cast<int>(4 * test::Draw(seed)) + 1;
            if (expected == 0 || p.GetVal(c).Fitness > p.GetVal(expected).Fitness)
                expected = c;
        }
        platform::SetRandSeed(s);
        EXPECT_EQ(ea.TournamentSelect(p), expected) << "seed " << s;
        EXPECT_EQ(platform::RandSeed(), test::Advance(s, 4));  // K + 1 draws
    }
}

TEST(PlendorTournament, LoserBranchTakesOneMoreDraw)
{
    TEA ea;
    ea.TournamentSize = 5;
    // Probability 0 always takes the loser branch, which costs one draw more than the winner's, K
    // + 2 = 7 for K = 5; the test only bounds the index returned.
    ea.TournamentSelectionProbability = 0.0;
    TPopulation p;
    Fill(p, {1, 2, 3});
    platform::SetRandSeed(11);
    const int i = ea.TournamentSelect(p);
    EXPECT_GE(i, 1);
    EXPECT_LE(i, 3);
    EXPECT_EQ(platform::RandSeed(), test::Advance(11, 7));  // K + 2

    // K = 1 returns the one drawn index either way.
    ea.TournamentSize = 1;
    for (double probability : {0.0, 1.0}) {
        ea.TournamentSelectionProbability = probability;
        std::uint32_t seed = 42;
        const int expected = static_cast<int>(3 * test::Draw(seed)) + 1;
        platform::SetRandSeed(42);
        EXPECT_EQ(ea.TournamentSelect(p), expected);
    }
    // A tournament needs at least one candidate.
    ea.TournamentSize = 0;
    EXPECT_THROW(ea.TournamentSelect(p), platform::EAssertionFailed);
}

TEST(PlendorRouletteWheel, TableAndSelectionWithoutRanking)
{
    TEA ea;
    ea.SelectionScheme = SelectionRouletteWheel;
    ea.UseFitnessRanking = false;
    TPopulation p;
    Fill(p, {1, 1, 2});
    // Without ranking the weights are the fitness values 1, 1 and 2, which total 4, giving
    // cumulative values 0.25, 0.5 and 1.
    ea.BuildCumulativeProbabilities(p);
    EXPECT_EQ(ea.CumulativeProbabilities(), (std::vector<double>{0.25, 0.5, 1.0}));
    // seeds whose next draw is about 0.1, exactly 0.25 and about 0.99
    const std::pair<std::uint32_t, int> cases[] = {{2327035576u, 1}, {1722832691u, 2}, {3552682590u, 3}};
    // A member is picked when the draw is below its cumulative value, so a draw of exactly 0.25
    // passes index 1 and picks 2; each selection takes one draw.
    for (auto [seed, expected] : cases) {
        platform::SetRandSeed(seed);
        EXPECT_EQ(ea.RouletteWheelSelect(p), expected);
        EXPECT_EQ(platform::RandSeed(), test::Advance(seed, 1));
    }
}

TEST(PlendorRouletteWheel, RankingTable)
{
    TEA ea;
    ea.SelectionScheme = SelectionRouletteWheel;
    ea.UseFitnessRanking = true;
    TPopulation p;
    Fill(p, {3, 7, 7, 1});
    p.AssignRankFitness();
    ea.BuildCumulativeProbabilities(p);
    // Ranks 2, 3, 3 and 1 total 9, so the cumulative values are 2/9, 5/9, 8/9 and 1.
    EXPECT_EQ(ea.CumulativeProbabilities(), (std::vector<double>{2.0 / 9.0, 5.0 / 9.0, 8.0 / 9.0, 1.0}));
}

TEST(PlendorRouletteWheel, NegativeFitnessShiftsTheWeightsOnly)
{
    TEA ea;
    ea.SelectionScheme = SelectionRouletteWheel;
    ea.UseFitnessRanking = false;
    TPopulation p;
    Fill(p, {-2, 0, 3});
    // The weights are the fitness values shifted up by the lowest, -2, with that member's weight
    // at 1e-16 rather than 0; the population's own fitness values stay as they were.
    ea.BuildCumulativeProbabilities(p);
    // weights (1e-16, 2, 5)
    const double s = 1e-16 + 2.0 + 5.0;
    EXPECT_EQ(ea.CumulativeProbabilities(), (std::vector<double>{1e-16 / s, (1e-16 + 2.0) / s, 1.0}));
    EXPECT_EQ(FitnessOf(p), (std::vector<double>{-2, 0, 3}));
}

TEST(PlendorRouletteWheel, ZeroTotalWeightSelectsUniformlyWithOneDraw)
{
    TEA ea;
    ea.SelectionScheme = SelectionRouletteWheel;
    ea.UseFitnessRanking = false;
    TPopulation p;
    Fill(p, {0, 0, 0, 0});
    ea.BuildCumulativeProbabilities(p);
    platform::SetRandSeed(179551928u);  // next draw about 0.6: Trunc(2.4) + 1
    EXPECT_EQ(ea.RouletteWheelSelect(p), 3);
    EXPECT_EQ(platform::RandSeed(), test::Advance(179551928u, 1));
}

// n members go in, with or without elitism, and newSize come out after one generation.
struct GenerationalShape {
    int n;
    bool elitism;
    int newSize;
};

class PlendorGenerationalStep : public ::testing::TestWithParam<GenerationalShape> {};

TEST_P(PlendorGenerationalStep, EliteUnmutatedAndEveryOtherMemberMutatedOnce)
{
    const GenerationalShape c = GetParam();
    TEA ea;
    ea.TournamentSize = 2;
    ea.TournamentSelectionProbability = 0.75;
    ea.UseElitism = c.elitism;
    // Crossover probability 0 makes every child a copy of one parent, so each member's tag and
    // fitness name its source.
    ea.CrossoverProbability = 0.0;
    std::vector<double> fitness;
    // 37 and 101 are coprime, so (i * 37) % 101 is distinct for i up to 100 and the best
    // individual is unique.
    for (int i = 1; i <= c.n; ++i)
        fitness.push_back((i * 37) % 101);
    Fill(ea.Population(), fitness);
    const int bestTag = Tagged(ea.Population(),
                               static_cast<int>(std::max_element(fitness.begin(), fitness.end()) - fitness.begin()) + 1)
                            .Tag;
    platform::SetRandSeed(3);
    ea.MakeNewGeneration();
    const TPopulation& p = ea.Population();
    ASSERT_EQ(p.GetNumberOfIndividuals(), c.newSize);
    EXPECT_EQ(ea.Generation(), 1);
    int first = 1;
    // With elitism the best individual sits first and is never mutated; every other member was
    // mutated exactly once.
    if (c.elitism) {
        EXPECT_EQ(Tagged(p, 1).Tag, bestTag);
        EXPECT_EQ(Tagged(p, 1).Mutations, 0);
        first = 2;
    }
    for (int i = first; i <= c.newSize; ++i) {
        EXPECT_EQ(Tagged(p, i).Mutations, 1) << i;
        // every member carries the fitness of the individual it was copied from
        EXPECT_EQ(p.GetVal(i).Fitness, fitness[static_cast<std::size_t>(Tagged(p, i).Tag - 1)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlendorGenerationalStep,
                         ::testing::Values(GenerationalShape{100, true, 100}, GenerationalShape{100, false, 100},
                                           GenerationalShape{5, true, 5}, GenerationalShape{5, false, 5},
                                           // the pair loop always runs once, so small populations grow
                                           GenerationalShape{1, false, 2}, GenerationalShape{1, true, 3},
                                           GenerationalShape{2, true, 3}, GenerationalShape{2, false, 2}));

TEST(PlendorGenerationalStep, PopulationIsANewObject)
{
    TEA ea;
    ea.TournamentSize = 2;
    Fill(ea.Population(), {1, 2, 3});
    const TPopulation* before = &ea.Population();
    // References to the population taken before this call do not refer to the new one.
    ea.MakeNewGeneration();
    EXPECT_NE(&ea.Population(), before);
}

TEST(PlendorSteadyStateStep, ParentThatIsAlsoReplacedIsCopiedFirst)
{
    TPsi psi;
    psi.SetParameters(1, 0.1, 20.0);
    TEA ea;
    ea.ReplacementScheme = ReplacementSteadyState;
    ea.TournamentSize = 1;
    ea.TournamentSelectionProbability = 1.0;
    ea.CrossoverProbability = 0.0;
    // Genes of f / 10 and f / 100 tell, after the step, which old individual each new one was
    // copied from.
    for (double f : {1.0, 5.0, 3.0}) {
        TFunctionOptimizationAgent a(psi, 2);
        a.SetEncoding(EncodingReal);
        a.Chromosome.SetVal(1, f / 10);
        a.Chromosome.SetVal(2, f / 100);
        a.Fitness = f;
        ea.Population().AddIndividual(a);
    }
    // Worst is 1, second worst 3. From seed 24 the tournaments pick 3, then 1,
    // so the new individual at 1 is a copy of old 3 and the one at 3 of old 1.
    platform::SetRandSeed(24);
    ea.MakeNewGeneration();
    const auto genes = [&](int i) {
        const auto& a = dynamic_cast<const TFunctionOptimizationAgent&>(ea.Population().GetVal(i));
        return std::vector<double>{a.Chromosome.GetVal(1), a.Chromosome.GetVal(2)};
    };
    // Slot 3 holds old 1's genes although slot 1 was overwritten first, so both parents were
    // copied before either slot was replaced; the middle member keeps 0.5 and 0.05.
    EXPECT_EQ(genes(1), (std::vector<double>{0.3, 0.03}));
    EXPECT_EQ(genes(2), (std::vector<double>{0.5, 0.05}));
    EXPECT_EQ(genes(3), (std::vector<double>{0.1, 0.01}));
    // Fitness travels with the copied genes.
    EXPECT_EQ(FitnessOf(ea.Population()), (std::vector<double>{3, 5, 1}));
    EXPECT_EQ(ea.Generation(), 1);
    // two draws per tournament, the crossover draw, one draw per gene of each Mutate (rate 0)
    EXPECT_EQ(platform::RandSeed(), test::Advance(24, 5 + 4));
}

TEST(PlendorSteadyStateStep, ChangesOnlyTheWorstTwo)
{
    TEA ea;
    ea.ReplacementScheme = ReplacementSteadyState;
    ea.TournamentSize = 2;
    ea.TournamentSelectionProbability = 0.75;
    // Index 4 (fitness 0) and index 2 (fitness 1) are the worst two; the other three must stay the
    // same objects and never be mutated.
    Fill(ea.Population(), {4, 1, 6, 0, 9});
    std::vector<const TAgent*> before;
    for (int i = 1; i <= 5; ++i)
        before.push_back(&ea.Population().GetVal(i));
    platform::SetRandSeed(8);
    ea.MakeNewGeneration();
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(&ea.Population().GetVal(i), before[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(Tagged(ea.Population(), i).Mutations, 0);
    }
    for (int i : {4, 2}) {
        EXPECT_NE(&ea.Population().GetVal(i), before[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(Tagged(ea.Population(), i).Mutations, 1);
    }
    EXPECT_EQ(ea.Population().GetNumberOfIndividuals(), 5);

    // Steady state needs a worst and a second worst, so a one-member population asserts.
    TEA small;
    small.ReplacementScheme = ReplacementSteadyState;
    small.TournamentSize = 1;
    Fill(small.Population(), {1});
    EXPECT_THROW(small.MakeNewGeneration(), platform::EAssertionFailed);
}

// The best a run reports, fitness offered in order: the first until one beats
// it, however low; a number beats NaN, NaN beats nothing, equals keep the first.
TEST(PlendorBestFitness, FirstEvaluatedUntilOneBeatsIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> fitness;
        int best;  // index of the individual kept
    };
    const Case cases[] = {
        {"one individual", {-1e30}, 1},
        {"equals far below -1e20", {-1e30, -1e30, -1e30}, 1},
        {"minus infinity first", {-inf, -1e300}, 2},
        {"strictly higher only", {1, 2, 2, 1}, 2},
        {"every fitness NaN", {nan, nan, nan}, 1},
        {"a number beats NaN", {nan, -inf, nan}, 2},
        {"NaN first, then equals", {nan, 3, 3}, 2},
        {"NaN beats nothing", {-1e30, nan, -2e30}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // best starts empty, so the first fitness offered, even NaN, is kept.
        std::optional<double> best;
        int kept = 0;
        for (std::size_t i = 0; i < c.fitness.size(); ++i)
            if (BeatsBest(c.fitness[i], best)) {
                best = c.fitness[i];
                kept = static_cast<int>(i) + 1;
            }
        EXPECT_EQ(kept, c.best);
        TPopulation p;
        Fill(p, c.fitness);
        const double expected = c.fitness[static_cast<std::size_t>(c.best - 1)];
        // BestFitnessOf over the population must agree with the replayed rule.
        const double got = BestFitnessOf(p);
        // NaN compares unequal to itself, so two NaNs are matched with isnan.
        EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << got;
    }
}

TEST(PlendorEA, EvaluatePopulationCountsEveryIndividual)
{
    TEA ea;
    std::vector<double> fitness(100, 1.0);
    Fill(ea.Population(), fitness);
    // Evaluating the population decodes and counts every member once; CountEvaluation then adds
    // one by hand.
    ea.EvaluatePopulation();
    EXPECT_EQ(ea.EvaluationCount(), 100);
    EXPECT_EQ(Tagged(ea.Population(), 100).Decodes, 1);
    ea.CountEvaluation();
    EXPECT_EQ(ea.EvaluationCount(), 101);
}

TEST(PlendorEA, SetParametersCopiesTheSettings)
{
    TEAParameters p;
    p.Encoding = 1;
    p.SelectionScheme = 1;
    p.TournamentSize = 9;
    p.TournamentSelectionProbability = 0.5;
    p.UseFitnessRanking = false;
    p.UseElitism = false;
    p.ReplacementScheme = 1;
    p.CrossoverProbability = 0.3;
    p.CrossoverStyle = 1;
    p.MutationRate = 0.4;
    p.CreepProbability = 0.6;
    p.CreepStyle = 1;
    p.CreepRate = 0.7;
    p.NumberOfSubpopulations = 3;
    p.TunnelingProbability = 0.2;
    TEA ea;
    // Every field set above is copied, while the generation and evaluation counters stay at 0.
    ea.SetParameters(p);
    EXPECT_EQ(ea.Encoding, 1);
    EXPECT_EQ(ea.SelectionScheme, 1);
    EXPECT_EQ(ea.TournamentSize, 9);
    EXPECT_EQ(ea.TournamentSelectionProbability, 0.5);
    EXPECT_FALSE(ea.UseFitnessRanking);
    EXPECT_FALSE(ea.UseElitism);
    EXPECT_EQ(ea.ReplacementScheme, 1);
    EXPECT_EQ(ea.CrossoverProbability, 0.3);
    EXPECT_EQ(ea.CrossoverStyle, 1);
    EXPECT_EQ(ea.MutationRate, 0.4);
    EXPECT_EQ(ea.CreepProbability, 0.6);
    EXPECT_EQ(ea.CreepStyle, 1);
    EXPECT_EQ(ea.CreepRate, 0.7);
    EXPECT_EQ(ea.NumberOfSubpopulations, 3);
    EXPECT_EQ(ea.TunnelingProbability, 0.2);
    EXPECT_EQ(ea.Generation(), 0);
    EXPECT_EQ(ea.EvaluationCount(), 0);
}
