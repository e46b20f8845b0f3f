// The genetic algorithm: population statistics, the draw order of a step,
// elitism, reproducibility, refused settings, and that evolution works on the
// sample files at the evolution window's defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kestolib/EA.h"
#include "platform/Exceptions.h"
#include "platform/Random.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;

namespace {

// A dynamic_cast to a reference throws std::bad_cast if the member is not a TRobot.
TRobot& RobotAt(TPopulation& p, int i) { return dynamic_cast<TRobot&>(p.GetVal(i)); }

// n robots whose genome is degree 0 (3 genes) holding 10 i + 1..3; fitness as given.
void Fill(TEA& ea, const std::vector<double>& fitness)
{
    TRobot robot;
    robot.Genome->SetShape(3, 0);
    for (std::size_t i = 0; i < fitness.size(); ++i) {
        for (int g = 1; g <= 3; ++g)
            robot.Genome->SetGene(g, 10.0 * double(i + 1) + g);
        robot.Fitness = fitness[i];
        // AddIndividual stores a copy, as the next test shows, so the same robot object can be
        // reused for every member.
        ea.Population.AddIndividual(robot);
    }
}

TEST(Population, CopiesOnAddAndGivesStatistics)
{
    TPopulation p;
    // An empty population reports 0 for both the maximum and the average, without dividing by
    // zero.
    EXPECT_EQ(p.GetMaximumFitness(), 0.0);
    EXPECT_EQ(p.GetAverageFitness(), 0.0);
    TRobot robot;
    robot.Fitness = 1.5;
    p.AddIndividual(robot);
    robot.Fitness = 4.5;
    p.AddIndividual(robot);
    // Changing the local robot after adding it leaves the members alone.
    robot.Fitness = -3;
    EXPECT_EQ(p.GetNumberOfIndividuals(), 2);
    EXPECT_EQ(p.GetVal(1).Fitness, 1.5);
    EXPECT_NE(&p.GetVal(2), &robot);
    EXPECT_EQ(p.GetMaximumFitness(), 4.5);
    // (1.5 + 4.5) / 2 = 3.
    EXPECT_EQ(p.GetAverageFitness(), 3.0);
    // GetVal returns a reference to the stored member, so writes through it change the statistics.
    p.GetVal(1).Fitness = 7;  // the member itself
    EXPECT_EQ(p.GetMaximumFitness(), 7.0);
    // Indices run 1..count, and any index outside that range fails an assertion.
    EXPECT_THROW(p.GetVal(3), platform::EAssertionFailed);
}

// With no crossover and no mutation, member j of the next generation is the
// winner of its first tournament, worked out here from the generator as
// designed and the documented draw order.
TEST(EA, DrawOrderOfAStep)
{
    TEA ea;
    // Members 2 and 4 tie for the best fitness, which tests the tie rule of both the elite and the
    // tournaments.
    const std::vector<double> fitness = {3, 9, 1, 9, 5};
    Fill(ea, fitness);
    ea.Parameters.TournamentSize = 3;
    ea.Parameters.TournamentSelectionProbability = 0.6;
    ea.Parameters.CrossoverProbability = 0;
    ea.Parameters.MutationParameters.ParametricMutationRate = 0;
    platform::SetRandSeed(777);
    kestotest::Lcg lcg{777};
    // A tournament draws 3 candidates in 1..5 with replacement, then sorts them by fitness. The
    // stable sort keeps draw order among equals. The best is taken when a draw falls below 0.6,
    // else the second on another such draw, else the third.
    auto tournament = [&] {
        std::vector<int> c;
        for (int i = 0; i < 3; ++i)
            c.push_back(lcg.Int(5));
        std::stable_sort(c.begin(), c.end(), [&](int a, int b) { return fitness[a - 1] > fitness[b - 1]; });
        for (int r = 0; r < 2; ++r)
            if (lcg.Next() < 0.6)
                return c[r];
        return c[2];
    };
    std::vector<int> expected = {2};  // the first of the two best
    for (int j = 2; j <= 5; ++j) {
        // Each bred child runs two tournaments. With crossover off, only the first parent's genes
        // pass on, but the second tournament still uses up draws.
        expected.push_back(tournament());
        tournament();
        for (int g = 0; g < 6; ++g)
            lcg.Next();  // crossover and mutation draws, one per coefficient each
    }
    ea.MakeNewGeneration();
    EXPECT_EQ(ea.Generation, 1);
    // The generator's state matches, so the real step made exactly the draws replayed here.
    EXPECT_EQ(platform::RandSeed(), lcg.seed);
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(RobotAt(ea.Population, j).Genome->GetGene(1), 10.0 * expected[j - 1] + 1) << j;
}

TEST(EA, FirstBestPassesUnchangedOthersChange)
{
    TEA ea;
    // Members 2 and 3 tie at 8, and the elite is the first of them, robot 2, with genes 21..23.
    Fill(ea, {2, 8, 8, 1});
    ea.Parameters.CrossoverProbability = 1;
    // Crossover and mutation both at 1, with range 0.5. The test then expects every bred gene to
    // lie in [−0.5, 0.5) and none to keep its parent's value.
    ea.Parameters.MutationParameters.ParametricMutationRate = 1;
    ea.Parameters.MutationParameters.CoefficientRange = 0.5;
    platform::SetRandSeed(1);
    ea.MakeNewGeneration();
    TRobot& elite = RobotAt(ea.Population, 1);
    EXPECT_EQ(elite.Fitness, 8);
    for (int g = 1; g <= 3; ++g)
        EXPECT_EQ(elite.Genome->GetGene(g), 20.0 + g);
    for (int j = 2; j <= 4; ++j)
        for (int g = 1; g <= 3; ++g) {
            const double v = RobotAt(ea.Population, j).Genome->GetGene(g);
            EXPECT_TRUE(v >= -0.5 && v < 0.5) << v;
        }
}

TEST(EA, OneSeedTwiceGivesTheSamePopulations)
{
    std::vector<double> genes[2];
    for (auto& out : genes) {
        TEA ea;
        platform::SetRandSeed(5004001);
        TRobot robot;
        for (int i = 0; i < 12; ++i) {
            // Genome draws and breeding share one generator, so both replay from the seed. Fitness
            // is set to gene 1 so that members differ.
            robot.Brain->GenerateRandomGenome(*robot.Genome, 2, 3.0);
            robot.Fitness = robot.Genome->GetGene(1);
            ea.Population.AddIndividual(robot);
        }
        for (int g = 0; g < 3; ++g)
            ea.MakeNewGeneration();
        for (int i = 1; i <= ea.Population.GetNumberOfIndividuals(); ++i)
            for (int k = 1; k <= 18; ++k)
                out.push_back(RobotAt(ea.Population, i).Genome->GetGene(k));
    }
    EXPECT_EQ(genes[0], genes[1]);
    // Twelve members of 18 genes each after three generations: the population size does not
    // change.
    EXPECT_EQ(genes[0].size(), 12u * 18u);
}

// A window answers while a generation is bred: the poll comes after every
// child (the first, the elite, is no bred child), draws nothing and changes
// nothing bred.
TEST(EA, BreedingPollAfterEveryChildChangesNothing)
{
    std::vector<double> genes[2];
    std::uint32_t seeds[2] = {};
    int polls = 0;
    for (const bool polled : {false, true}) {
        TEA ea;
        Fill(ea, {3, 9, 1, 9, 5, 2});
        if (polled)
            ea.SetBreedingPoll([&polls] { ++polls; });
        platform::SetRandSeed(777);
        ea.MakeNewGeneration();
        seeds[polled] = platform::RandSeed();
        for (int i = 1; i <= 6; ++i)
            for (int g = 1; g <= 3; ++g)
                genes[polled].push_back(RobotAt(ea.Population, i).Genome->GetGene(g));
    }
    // Six members are one elite plus five bred children, so there are five polls.
    EXPECT_EQ(polls, 5);
    // An equal generator state shows that the poll made no draws.
    EXPECT_EQ(seeds[0], seeds[1]);
    EXPECT_EQ(genes[0], genes[1]);
}

TEST(EA, RefusedSettingsChangeNothing)
{
    struct Case {
        int k;
        double ps, pc, pm, range;
    };
    // Each case breaks one setting: tournament size 0, selection probability 1.5, crossover −0.1,
    // mutation rate NaN, range −1.
    for (const Case c : {Case{0, 0.7, 0.1, 0.1, 1}, Case{2, 1.5, 0.1, 0.1, 1}, Case{2, 0.7, -0.1, 0.1, 1},
                         Case{2, 0.7, 0.1, NAN, 1}, Case{2, 0.7, 0.1, 0.1, -1}}) {
        TEA ea;
        Fill(ea, {1, 2, 3});
        ea.Parameters.TournamentSize = c.k;
        ea.Parameters.TournamentSelectionProbability = c.ps;
        ea.Parameters.CrossoverProbability = c.pc;
        ea.Parameters.MutationParameters.ParametricMutationRate = c.pm;
        ea.Parameters.MutationParameters.CoefficientRange = c.range;
        // Kept to prove that the settings are checked before any draw.
        const std::uint32_t seed = platform::RandSeed();
        EXPECT_THROW(ea.MakeNewGeneration(), platform::Exception);
        EXPECT_EQ(ea.Generation, 0);
        EXPECT_EQ(platform::RandSeed(), seed);
        // Member 1 still holds gene 11, so the population was not bred.
        EXPECT_EQ(RobotAt(ea.Population, 1).Genome->GetGene(1), 11.0);
    }
}

// A refusal shows the refused value exactly: one just beside a bound never
// reads as the bound.
TEST(EA, RefusalsShowTheValueExactly)
{
    struct Case {
        void (*set)(TEAParameters&);
        const char* message;
    };
    // Each value lies one ulp or a hair past its bound, and the message shows its shortest exact
    // form. A tiny value is written with an uppercase E exponent.
    const Case cases[] = {
        {[](TEAParameters& p) { p.TournamentSelectionProbability = 1.0000000000000002; },
         "The selection probability must lie between 0 and 1, not 1.0000000000000002."},
        {[](TEAParameters& p) { p.CrossoverProbability = -1e-300; },
         "The crossover probability must lie between 0 and 1, not -1E-300."},
        {[](TEAParameters& p) { p.MutationParameters.ParametricMutationRate = 1.0000000000000002; },
         "The parametric mutation rate must lie between 0 and 1, not 1.0000000000000002."},
        {[](TEAParameters& p) { p.MutationParameters.CoefficientRange = -0.10000000000000002; },
         "The coefficient range must be a finite number of at least 0, not -0.10000000000000002."},
    };
    for (const Case& c : cases) {
        TEA ea;
        Fill(ea, {1, 2, 3});
        c.set(ea.Parameters);
        try {
            ea.MakeNewGeneration();
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(EA, GenomesOfDifferentSizesAreRefused)
{
    TEA ea;
    Fill(ea, {1, 2});
    TRobot odd;
    // Degree 1 gives 9 genes against 3 in the other members.
    odd.Genome->SetShape(3, 1);
    ea.Population.AddIndividual(odd);
    EXPECT_THROW(ea.MakeNewGeneration(), platform::Exception);
    EXPECT_EQ(ea.Generation, 0);
    // The refusal leaves both the generation count and the members as they were.
    EXPECT_EQ(ea.Population.GetNumberOfIndividuals(), 3);
}

// The evolution window's road at its defaults on the sample files.
TEST(EA, EvolutionWorks)
{
    platform::SetRandSeed(5004001);
    TArena arena(kestotest::SampleArena());
    TRobot templateRobot;
    templateRobot.LoadFromFile(kestotest::SampleRobot());
    TEA ea;
    ea.Parameters.TournamentSize = 4;
    ea.Parameters.TournamentSelectionProbability = 0.725;
    ea.Parameters.CrossoverProbability = 0.10;
    ea.Parameters.MutationParameters.ParametricMutationRate = 0.06;
    ea.Parameters.MutationParameters.CoefficientRange = 3.0;
    for (int i = 0; i < 50; ++i) {
        // A fresh genome for each member; AddIndividual copies the template together with it.
        templateRobot.Genome = std::make_unique<TGenome>();
        templateRobot.Brain->GenerateRandomGenome(*templateRobot.Genome, 2, 3.0);
        ea.Population.AddIndividual(templateRobot);
    }
    std::vector<double> best, average;
    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= ea.Population.GetNumberOfIndividuals(); ++i)
            kestotest::Evaluate(RobotAt(ea.Population, i), arena, 100.0, 0.01);
        best.push_back(ea.Population.GetMaximumFitness());
        average.push_back(ea.Population.GetAverageFitness());
        // The statistics are taken before breeding, so five generations, 0 to 4, are measured.
        ea.MakeNewGeneration();
    }
    for (int g = 0; g <= 4; ++g)
        std::printf("generation %d: best %.4f average %.4f\n", g, best[g], average[g]);
    // At this seed the best fitness rises and the average at least doubles between generation 0
    // and generation 4.
    EXPECT_GT(best[4], best[0]);
    EXPECT_GE(average[4], 2 * average[0]);
}

}  // namespace
