/*
 * Tests evolution::TEvolutionaryAlgorithm with TTag individuals, whose Tag records which original
 * member a child came from and whose Mutations count calls to Mutate. Expected picks are worked
 * out with Draw, the platform recurrence written out, and then compared with what the machine does
 * after platform::SetRandSeed with the same seed. TRules choose three behaviours: whether the
 * roulette wheel's fitness shift is written into the members, the value a tournament starts from,
 * and whether breeding makes pairs or single children. Further tests cover the breeding poll,
 * which runs after each pair or child and may throw to abandon a step, restoring population and
 * generator, and the rank definition.
 */
#include "evolution/EvolutionaryAlgorithm.h"

#include "engine/EA.h"
#include "optimizer/EA.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using evolution::TBreeding;
using evolution::TRules;

namespace {

// The defaulted copy is what Clone uses, so a child carries its parent's Tag and Mutations; Mutate
// only counts.
class TTag : public evolution::TIndividual {
public:
    TTag(int tag, double fitness) : Tag(tag) { Fitness = fitness; }
    TTag(const TTag&) = default;
    std::unique_ptr<TTag> Clone() const { return std::make_unique<TTag>(*this); }
    void Mutate() override { ++Mutations; }

    int Tag;
    int Mutations = 0;
};

using TMachine = evolution::TEvolutionaryAlgorithm<TTag>;

// Member i gets Tag i and the i-th fitness, so after selection a Tag names the original position a
// member was copied from.
void Fill(TMachine& ea, const std::vector<double>& fitness)
{
    for (std::size_t i = 0; i < fitness.size(); ++i)
        ea.Population().AddIndividual(TTag(static_cast<int>(i) + 1, fitness[i]));
}

// The platform recurrence written out, so expected values do not come from the
// code under test.
double Draw(std::uint32_t& seed)
{
    // The state over 2^32 is below 1, so Draw yields a fraction in [0, 1).
    seed = seed * 134775813u + 1u;
    return static_cast<double>(seed) / 4294967296.0;
}

// Makes the protected TournamentSelect callable on its own against a known seed.
class TProbe : public TMachine {
public:
    using TMachine::TMachine;
    using TMachine::TournamentSelect;
};

// Build runs the cumulative-share step on a population; the wheel test builds once and then calls
// RouletteWheelSelect many times.
class TProbeWheel : public TMachine {
public:
    using TMachine::RouletteWheelSelect;
    void Build(const TPopulation& p) { BuildCumulativeProbabilities(p); }
};

}  // namespace

// Where the two programs' machines differ, and what each rule does.
struct ProgramCase {
    const char* program;
    TRules rules;
    TRules expected;
    double winnerProbability;  // the settings' defaults that differ
    double creepProbability;
    std::uint8_t creepStyle;
    // Whether the program's vector answers GetVal(0) with 0 rather than an assertion.
    bool slotZeroReadable;
};

class ProgramDifferences : public ::testing::TestWithParam<ProgramCase> {};

// The expected defaults are chosen by the program's first letter: 't' gives 0.7, 0.25 and creep
// style 1, otherwise 0.75, 0 and style 0; only the 'p' program's vectors read index 0.
TEST_P(ProgramDifferences, RulesDefaultsAndContainers)
{
    const ProgramCase& c = GetParam();
    EXPECT_EQ(c.rules.ShiftFitnessInIndividuals, c.expected.ShiftFitnessInIndividuals);
    EXPECT_EQ(c.rules.TournamentStartingBest, c.expected.TournamentStartingBest);
    EXPECT_EQ(c.rules.Breeding, c.expected.Breeding);
    EXPECT_EQ(c.winnerProbability, c.program[0] == 't' ? 0.7 : 0.75);
    EXPECT_EQ(c.creepProbability, c.program[0] == 't' ? 0.25 : 0.0);
    EXPECT_EQ(c.creepStyle, c.program[0] == 't' ? 1 : 0);
    EXPECT_EQ(c.slotZeroReadable, c.program[0] == 'p');
}

namespace {

// An assertion on index 0 counts as unreadable, so the same probe serves both programs' vector
// types.
bool ReadsSlotZero(const auto& v)
{
    try {
        return v.GetVal(0) == 0.0;
    } catch (const platform::EAssertionFailed&) {
        return false;
    }
}

// The taviro machine keeps the shift in its members and starts tournaments at -1e20, while plendor
// below does neither and starts at -infinity; both breed in pairs.
ProgramCase Taviro()
{
    const taviro::TEAParameters p;
    return {"taviro",
            taviro::TEA().Rules(),
            TRules{true, -1e20, TBreeding::Pairs},
            p.TournamentSelectionProbability,
            p.CreepProbability,
            p.CreepStyle,
            ReadsSlotZero(taviro::TVector(1))};
}

ProgramCase Plendor()
{
    const plendor::TEAParameters p;
    return {"plendor",
            plendor::TEA().Rules(),
            TRules{false, -std::numeric_limits<double>::infinity(), TBreeding::Pairs},
            p.TournamentSelectionProbability,
            p.CreepProbability,
            p.CreepStyle,
            ReadsSlotZero(plendor::TVector(1))};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, ProgramDifferences, ::testing::Values(Taviro(), Plendor()));

// Roulette wheel without ranking on fitness (-2, 0, 3): the weights are
// (1e-16, 2, 5) either way; the shift stays in the members only by rule.
TEST(Rules, FitnessShiftInIndividualsOrInWeightsOnly)
{
    for (bool inIndividuals : {true, false}) {
        TRules rules;
        rules.ShiftFitnessInIndividuals = inIndividuals;
        TMachine ea(rules);
        ea.SelectionScheme = evolution::SelectionRouletteWheel;
        ea.UseFitnessRanking = false;
        ea.UseElitism = true;
        Fill(ea, {-2, 0, 3});
        platform::SetRandSeed(5);
        // After one generation every fitness must be one of the shifted weights when the shift is
        // kept in the members, or one of the originals otherwise; member 1 is the elite, the
        // fittest, 5 or 3.
        ea.MakeNewGeneration();
        const std::vector<double> allowed =
            inIndividuals ? std::vector<double>{1e-16, 2.0, 5.0} : std::vector<double>{-2.0, 0.0, 3.0};
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
            const double f = ea.Population().GetVal(i).Fitness;
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), f), allowed.end()) << inIndividuals << " " << i;
        }
        EXPECT_EQ(ea.Population().GetVal(1).Fitness, inIndividuals ? 5.0 : 3.0);  // the elite
    }
}

// Every fitness below -1e20: a tournament that starts there finds no better
// candidate and returns the first drawn; one that starts at -infinity returns the
// fittest drawn.
TEST(Rules, TournamentStartingBest)
{
    for (double start : {-1e20, -std::numeric_limits<double>::infinity()}) {
        TRules rules;
        rules.TournamentStartingBest = start;
        TProbe ea(rules);
        ea.TournamentSize = 2;
        ea.TournamentSelectionProbability = 1.0;
        Fill(ea, {-5e20, -3e20});
        for (std::uint32_t seed : {1u, 2u, 3u, 10u, 99u}) {
            std::uint32_t s = seed;
            // The test takes the first two draws as the two candidates, each floor(2 * draw) + 1;
            // probability 1.0 makes a better candidate always win.
            const int c1 = static_cast<int>(2 * Draw(s)) + 1;
            const int c2 = static_cast<int>(2 * Draw(s)) + 1;
            // Starting at -1e20 nothing beats the start, so the first drawn wins; from -infinity
            // the fitter wins, and -3e20 > -5e20 makes that the higher index.
            const int expected = start == -1e20 ? c1 : std::max(c1, c2);
            platform::SetRandSeed(seed);
            EXPECT_EQ(ea.TournamentSelect(ea.Population()), expected) << start << " " << seed;
        }
    }
}

namespace {

// A machine that breeds one child per place, as a library's genetic algorithm
// may: the fittest of the population always wins selection, and each child is
// crossed with a second winner when the crossover draw says so.
class TOneChildMachine : public TMachine {
public:
    // Breeds single children and replaces Select and BreedChild, counting calls so the test sees
    // how often the base used them.
    TOneChildMachine() : TMachine(TRules{false, -1e20, TBreeding::SingleChildren}) {}

    int Selections = 0;
    int Crossings = 0;

protected:
    void CheckSelection() const override {}
    // Ties keep the lowest index, so with fitness 10 at member 2 every selection returns 2.
    int Select(const TPopulation& p) override
    {
        ++Selections;
        int best = 1;
        for (int i = 2; i <= p.GetNumberOfIndividuals(); ++i)
            if (p.GetVal(i).Fitness > p.GetVal(best).Fitness)
                best = i;
        return best;
    }
    void BreedChild(const TPopulation& old) override
    {
        // One copy of a selected member per place, then one generator draw decides crossing, which
        // encodes both parents in the Tag (2 crossed with 2 gives 202).
        TTag& child = AddCopy(old.GetVal(Select(old)));
        if (platform::Random() < CrossoverProbability) {
            const TTag& other = old.GetVal(Select(old));
            child.Tag = child.Tag * 100 + other.Tag;
            ++Crossings;
        }
        child.Mutate();
    }
};

}  // namespace

TEST(Rules, SingleChildrenKeepTheSizeAndUseTheCustomisationPoints)
{
    struct Case {
        int n;
        bool elitism;
        double crossover;
    };
    for (const Case c :
         {Case{1, true, 0.0}, Case{1, false, 1.0}, Case{2, true, 1.0}, Case{5, true, 0.0}, Case{6, false, 1.0}}) {
        TOneChildMachine ea;
        ea.UseElitism = c.elitism;
        ea.CrossoverProbability = c.crossover;
        std::vector<double> fitness;
        for (int i = 1; i <= c.n; ++i)
            fitness.push_back(i == 2 || c.n == 1 ? 10.0 : 1.0 * i / 10);
        Fill(ea, fitness);
        const int bestTag = c.n == 1 ? 1 : 2;
        platform::SetRandSeed(7);
        ea.MakeNewGeneration();
        const auto& p = ea.Population();
        ASSERT_EQ(p.GetNumberOfIndividuals(), c.n) << c.n;
        // With elitism place 1 is the kept best member and is not bred, leaving n - 1 children.
        // Each costs one Select, plus one more when crossed, so with n = 6 and crossover 1.0 there
        // are 5 children, 5 crossings and 10 selections.
        const int children = c.n - (c.elitism ? 1 : 0);
        EXPECT_EQ(ea.Crossings, c.crossover == 1.0 ? children : 0);
        EXPECT_EQ(ea.Selections, children + ea.Crossings);
        for (int i = 1; i <= c.n; ++i) {
            const bool elite = c.elitism && i == 1;
            EXPECT_EQ(p.GetVal(i).Mutations, elite ? 0 : 1);
            EXPECT_EQ(p.GetVal(i).Tag, elite || c.crossover == 0.0 ? bestTag : bestTag * 100 + bestTag);
        }
        EXPECT_EQ(ea.Generation(), 1);
    }
}

// The poll runs after every pair or single child, changes no draw, and one that
// throws abandons the step with the population as it was.
TEST(Rules, BreedingPollSeesEveryChildAndCanAbandonTheStep)
{
    struct Case {
        TBreeding breeding;
        int n;
        int polls;  // pairs and single children bred after the elite member
    };
    // After the elite place the remaining places take ceil(remaining / 2) pairs or one poll per
    // child: 5 places give 3 pairs, 6 places also give 3, and 5 single children give 5.
    for (const Case c :
         {Case{TBreeding::Pairs, 6, 3}, Case{TBreeding::Pairs, 7, 3}, Case{TBreeding::SingleChildren, 6, 5}}) {
        const std::vector<double> fitness{0.5, 3.0, 1.0, 2.0, 0.25, 4.0, 1.5};
        TRules rules;
        rules.Breeding = c.breeding;
        // Each machine gets the same settings and seed 11, so plain and polled runs differ only in
        // the poll.
        auto run = [&](TMachine& ea, std::function<void()> poll) {
            ea.UseElitism = true;
            ea.TournamentSize = 2;
            ea.TournamentSelectionProbability = 0.75;
            ea.CrossoverProbability = 0.5;
            Fill(ea, std::vector<double>(fitness.begin(), fitness.begin() + c.n));
            ea.SetBreedingPoll(std::move(poll));
            platform::SetRandSeed(11);
        };
        TMachine plain(rules);
        run(plain, nullptr);
        plain.MakeNewGeneration();
        // The seed after a run without a poll; the polled run must end on the same seed, showing
        // the poll draws nothing.
        const std::uint32_t seedAfter = platform::RandSeed();

        TMachine polled(rules);
        int polls = 0;
        run(polled, [&] { ++polls; });
        polled.MakeNewGeneration();
        EXPECT_EQ(polls, c.polls) << c.n;
        EXPECT_EQ(platform::RandSeed(), seedAfter);
        ASSERT_EQ(polled.Population().GetNumberOfIndividuals(), plain.Population().GetNumberOfIndividuals());
        for (int i = 1; i <= c.n; ++i)
            EXPECT_EQ(polled.Population().GetVal(i).Tag, plain.Population().GetVal(i).Tag);

        struct Stop {};
        TMachine stopped(rules);
        polls = 0;
        // The third poll throws midway through breeding; the step must leave generation 0 and the
        // original members, unmutated and in order.
        run(stopped, [&] {
            if (++polls == 3)
                throw Stop{};
        });
        EXPECT_THROW(stopped.MakeNewGeneration(), Stop);
        EXPECT_EQ(stopped.Generation(), 0);
        ASSERT_EQ(stopped.Population().GetNumberOfIndividuals(), c.n);
        for (int i = 1; i <= c.n; ++i) {
            EXPECT_EQ(stopped.Population().GetVal(i).Tag, i);
            EXPECT_EQ(stopped.Population().GetVal(i).Fitness, fitness[static_cast<std::size_t>(i - 1)]);
            EXPECT_EQ(stopped.Population().GetVal(i).Mutations, 0);
        }
    }
}

namespace {

// The rank of each fitness by its definition: 1 + how many others are strictly lower.
std::vector<double> ReferenceRanks(const std::vector<double>& fitness)
{
    // Any comparison with NaN is false, so NaN counts below nothing and ranks 1, and 0.0 and -0.0
    // compare equal and tie.
    std::vector<double> ranks;
    for (double f : fitness) {
        int below = 0;
        for (double g : fitness)
            if (g < f)
                ++below;
        ranks.push_back(1.0 + below);
    }
    return ranks;
}

}  // namespace

// Ranks counted by sorting are the ranks of the definition, ties, signed zeros,
// infinities and NaN (below nothing, above nothing) included.
TEST(Rules, RanksFollowTheirDefinition)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> tables = {
        {}, {5}, {3, 7, 7, 1}, {0.0, -0.0, 0.0, -1}, {nan, 2, nan, -inf, inf, 2, 1e-300}, {nan},
    };
    std::uint32_t seed = 3;
    for (int t = 0; t < 20; ++t) {
        std::vector<double> random;
        for (int i = 0; i < 50 + t; ++i)
            random.push_back(static_cast<int>(Draw(seed) * 8) - 4.0);  // many ties
        tables.push_back(random);
    }
    for (const auto& fitness : tables) {
        TMachine ea;
        Fill(ea, fitness);
        // Ranks are assigned straight on the population, without a generation step, so only the
        // rank computation is compared.
        ea.Population().AssignRankFitness();
        std::vector<double> ranks;
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
            ranks.push_back(ea.Population().GetVal(i).RankFitness);
        EXPECT_EQ(ranks, ReferenceRanks(fitness)) << fitness.size();
    }
}

// A poll that throws leaves the population (shifted fitness and ranks
// included) and the generator as they were before the step, so the step made
// again gives the result it would have given.
TEST(Rules, AnAbandonedStepLeavesPopulationAndGeneratorAsTheyWere)
{
    struct Case {
        std::uint8_t selection;
        bool ranking;
        bool shiftInIndividuals;
    };
    const std::vector<double> fitness{-0.5, 3.0, 1.0, -2.0, 0.25, 4.0, 1.5, 2.5};
    // A tournament, the wheel with the shift kept in the members, the wheel with the shift only in
    // the weights, and the wheel on ranks.
    for (const Case c :
         {Case{evolution::SelectionTournament, false, true}, Case{evolution::SelectionRouletteWheel, false, true},
          Case{evolution::SelectionRouletteWheel, false, false},
          Case{evolution::SelectionRouletteWheel, true, false}}) {
        auto setUp = [&](TMachine& ea) {
            ea.SelectionScheme = c.selection;
            ea.UseFitnessRanking = c.ranking;
            ea.UseElitism = true;
            ea.TournamentSize = 3;
            ea.TournamentSelectionProbability = 0.75;
            ea.CrossoverProbability = 0.5;
            Fill(ea, fitness);
            // The preset ranks must come back unchanged after an abandoned step, even in the case
            // that ranks the population before breeding.
            for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
                ea.Population().GetVal(i).RankFitness = 100.0 + i;  // left by an earlier step
        };
        TRules rules;
        rules.ShiftFitnessInIndividuals = c.shiftInIndividuals;

        TMachine plain(rules);
        setUp(plain);
        platform::SetRandSeed(11);
        plain.MakeNewGeneration();
        const std::uint32_t seedAfter = platform::RandSeed();

        struct Abandon {};
        TMachine abandoned(rules);
        setUp(abandoned);
        int polls = 0;
        // The second poll throws, after some breeding has consumed draws, yet the seed must be
        // back at 11 afterwards.
        abandoned.SetBreedingPoll([&] {
            if (++polls == 2)
                throw Abandon{};
        });
        platform::SetRandSeed(11);
        EXPECT_THROW(abandoned.MakeNewGeneration(), Abandon);
        EXPECT_EQ(platform::RandSeed(), 11u) << int(c.selection) << c.ranking;
        EXPECT_EQ(abandoned.Generation(), 0);
        ASSERT_EQ(abandoned.Population().GetNumberOfIndividuals(), static_cast<int>(fitness.size()));
        for (int i = 1; i <= abandoned.Population().GetNumberOfIndividuals(); ++i) {
            const TTag& a = abandoned.Population().GetVal(i);
            EXPECT_EQ(a.Tag, i);
            EXPECT_EQ(a.Fitness, fitness[static_cast<std::size_t>(i - 1)]) << i;
            EXPECT_EQ(a.RankFitness, 100.0 + i) << i;
            EXPECT_EQ(a.Mutations, 0);
        }

        // With the poll removed the same machine repeats the step from seed 11 and must end on the
        // plain run's seed, tags and fitness.
        abandoned.SetBreedingPoll(nullptr);
        abandoned.MakeNewGeneration();
        EXPECT_EQ(platform::RandSeed(), seedAfter);
        ASSERT_EQ(abandoned.Population().GetNumberOfIndividuals(), plain.Population().GetNumberOfIndividuals());
        for (int i = 1; i <= plain.Population().GetNumberOfIndividuals(); ++i) {
            EXPECT_EQ(abandoned.Population().GetVal(i).Tag, plain.Population().GetVal(i).Tag) << i;
            EXPECT_EQ(abandoned.Population().GetVal(i).Fitness, plain.Population().GetVal(i).Fitness) << i;
        }
    }
}

// The wheel picks the smallest index whose cumulative share lies above the
// draw: written out here over the draws the platform generator makes.
TEST(Rules, RouletteWheelPicksTheFirstShareAboveTheDraw)
{
    // Zero weights, including the first and last, and one tiny weight test the boundaries: a
    // zero-weight member has the same share as the one before, so it can never be the first above
    // a draw.
    const std::vector<double> weights{0.0, 1.0, 0.0, 0.0, 2.5, 1e-300, 3.0, 0.0};
    TProbeWheel ea;
    ea.SelectionScheme = evolution::SelectionRouletteWheel;
    ea.UseFitnessRanking = false;
    Fill(ea, weights);
    // The shares depend only on the population, so one build serves all 200 seeds.
    ea.Build(ea.Population());
    std::vector<double> table;
    double sum = 0;
    for (double w : weights)
        sum = sum + w;
    double running = 0;
    for (double w : weights) {
        running = running + w;
        table.push_back(running / sum);
    }
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        std::uint32_t s = seed;
        const double r = Draw(s);
        // If no share lies above the draw the expectation falls back to the last index.
        int expected = static_cast<int>(weights.size());
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] > r) {
                expected = static_cast<int>(i) + 1;
                break;
            }
        platform::SetRandSeed(seed);
        EXPECT_EQ(ea.RouletteWheelSelect(ea.Population()), expected) << seed;
    }
}
