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

void Fill(TMachine& ea, const std::vector<double>& fitness)
{
    for (std::size_t i = 0; i < fitness.size(); ++i)
        ea.Population().AddIndividual(TTag(static_cast<int>(i) + 1, fitness[i]));
}

// The platform recurrence written out, so expected values do not come from the
// code under test.
double Draw(std::uint32_t& seed)
{
    seed = seed * 134775813u + 1u;
    return static_cast<double>(seed) / 4294967296.0;
}

class TProbe : public TMachine {
public:
    using TMachine::TMachine;
    using TMachine::TournamentSelect;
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
    bool slotZeroReadable;
};

class ProgramDifferences : public ::testing::TestWithParam<ProgramCase> {};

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

bool ReadsSlotZero(const auto& v)
{
    try {
        return v.GetVal(0) == 0.0;
    } catch (const platform::EAssertionFailed&) {
        return false;
    }
}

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
            const int c1 = static_cast<int>(2 * Draw(s)) + 1;
            const int c2 = static_cast<int>(2 * Draw(s)) + 1;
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
    TOneChildMachine() : TMachine(TRules{false, -1e20, TBreeding::SingleChildren}) {}

    int Selections = 0;
    int Crossings = 0;

protected:
    void CheckSelection() const override {}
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
    for (const Case c :
         {Case{TBreeding::Pairs, 6, 3}, Case{TBreeding::Pairs, 7, 3}, Case{TBreeding::SingleChildren, 6, 5}}) {
        const std::vector<double> fitness{0.5, 3.0, 1.0, 2.0, 0.25, 4.0, 1.5};
        TRules rules;
        rules.Breeding = c.breeding;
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
