// With the wall clock fixed, a run through the window gives the same bits as
// the same road walked here with the engine and the simulation alone.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <optional>

#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "simulation/DefaultRobot.h"
#include "simulation/RobotSimulation.h"
#include "taviroapp/Experiment.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

// Everything the comparison checks, recorded once through the window and once through the engine
// alone.
struct Outcome {
    // One inner list per generation, holding each individual's fitness in evaluation order.
    std::vector<std::vector<double>> fitness;  // per generation, as evaluated
    std::vector<std::string> maxLabels;        // after each generation's evaluations
    std::vector<std::string> averageLabels;    // after each new generation
    std::string evaluatedLabel;
    std::int32_t seed = 0;
};

constexpr double MinVelocity = 0.0, MaxVelocity = 0.05;

// Initialize and Run EA as the window does them, for two generations.
Outcome WalkTheRoad(const TEAParameters& parameters, const TRobot& templateRobot,
                    const TSingleRNNBrainParameters& brainParameters)
{
    Outcome out;
    platform::Randomize();
    // The obstacle seed is trunc(draw × 100000) + 1, so it lies in 1 to 100000.
    out.seed = static_cast<std::int32_t>(platform::Trunc(platform::Random() * 100000)) + 1;
    TEA ea;
    ea.SetParameters(parameters);
    for (int k = 1; k <= parameters.PopulationSize; ++k) {
        // Each individual copies the template and gets a new brain. That brain draws its genes
        // from the shared sequence, so the population order must match the window's.
        TRobot r(templateRobot);
        r.Brain = std::make_unique<TSingleRNNBrain>(brainParameters);
        ea.Population().AddIndividual(r);
    }
    TArena arena(SampleArena());
    // The velocities are drawn once after setup and again before every evaluation with the same
    // seed. So every robot meets the same obstacle motion.
    arena.RandomizeObstacleVelocities(out.seed, MinVelocity, MaxVelocity);
    TRobotSimulationParameters p;
    p.MaximumTime = 20.0;
    p.TimeStep = 0.01;
    int evaluated = 0;
    std::string maxLabel = "Maximum fitness:";
    // Empty until the first evaluation, so the first fitness always sets the label, even if it is
    // negative.
    std::optional<double> best;  // of the run, from its first evaluation on
    for (int generation = 0; generation < 2; ++generation) {
        out.fitness.emplace_back();
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
            TRobotSimulation s;
            s.SetParameters(p);
            s.SetArena(&arena);
            auto& robot = dynamic_cast<TRobot&>(ea.Population().GetVal(i));
            // The robot and the arena go back to their start before each run, so no evaluation
            // inherits another's state.
            robot.Reset();
            arena.RestoreInitialState();
            s.SetAgent(&robot);
            s.StaticEnvironment = false;
            arena.RandomizeObstacleVelocities(out.seed, MinVelocity, MaxVelocity);
            do
                s.Step();
            while (!s.Finished);
            ++evaluated;
            if (!best || robot.Fitness > *best) {
                best = robot.Fitness;
                maxLabel = platform::Format("Maximum fitness: %.3f", *best);
            }
            out.fitness.back().push_back(robot.Fitness);
        }
        // The maximum label is taken after the generation's evaluations and before
        // MakeNewGeneration. The average label is taken from the new population.
        out.maxLabels.push_back(maxLabel);
        ea.MakeNewGeneration();
        out.averageLabels.push_back(platform::Format("Average fitness: %.3f", ea.Population().GetAverageFitness()));
    }
    out.evaluatedLabel = platform::Format("Evaluated individuals: %d", evaluated);
    return out;
}

TEST(Determinism, RunWindowGivesTheBitsOfTheEngineAndSimulationAlone)
{
    platform::SetDecimalSeparator('.');
    // Fixing the wall clock for the whole test keeps anything the window reads from it repeatable.
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'123'456LL));
    platform::SetWallClock([fixed] { return fixed; });

    TEAParameters parameters;
    parameters.PopulationSize = 6;
    parameters.TournamentSize = 3;
    TDefaultRobot robot = CreateDefaultRobot();

    BoxRecorder boxes;
    TExperimentForm form;
    form.SetEAParameters(parameters);
    form.SetTemplateRobot(*robot.Robot);
    form.SetBrainParameters(*robot.BrainParameters);
    form.SetArenaFileName(SampleArena());
    form.StaticEnvironment = false;
    form.ObstacleMinVelocity = MinVelocity;
    form.ObstacleMaxVelocity = MaxVelocity;
    form.show();
    // Initialize is expected to create the EA without a message box. BoxRecorder collects any box
    // text for the failure message.
    QTest::mouseClick(form.InitializeButton, Qt::LeftButton);
    ASSERT_NE(form.EA, nullptr) << boxes.Texts();

    Outcome seen;
    seen.seed = form.ObstacleSeed;
    form.OnGenerationEvaluated = [&](const TEA& ea) {
        seen.fitness.emplace_back();
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
            seen.fitness.back().push_back(ea.Population().GetVal(i).Fitness);
        seen.maxLabels.push_back(form.MaxLabel->text().toStdString());
        // The window notifies once per evaluated generation, so clicking Stop on the second notice
        // ends the run after two generations.
        if (seen.fitness.size() == 2)  // Stop during the second generation: it is the last
            QTest::mouseClick(form.StopEAButton, Qt::LeftButton);
    };
    form.OnNewGeneration = [&](const TEA&) { seen.averageLabels.push_back(form.AverageLabel->text().toStdString()); };
    QTest::mouseClick(form.RunEAButton, Qt::LeftButton);
    seen.evaluatedLabel = form.EvaluatedLabel->text().toStdString();

    const Outcome expected = WalkTheRoad(parameters, *robot.Robot, *robot.BrainParameters);
    platform::SetWallClock({});

    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
    EXPECT_EQ(seen.seed, expected.seed);
    ASSERT_EQ(seen.fitness.size(), 2u);
    // The vectors of doubles are compared exactly: both roads must do the same arithmetic in the
    // same order.
    EXPECT_EQ(seen.fitness, expected.fitness);  // bit for bit
    EXPECT_EQ(seen.maxLabels, expected.maxLabels);
    EXPECT_EQ(seen.averageLabels, expected.averageLabels);
    EXPECT_EQ(seen.evaluatedLabel, expected.evaluatedLabel);
    // Six individuals over two generations give twelve evaluations.
    EXPECT_EQ(seen.evaluatedLabel, "Evaluated individuals: 12");
    // Something happened worth comparing.
    EXPECT_NE(expected.maxLabels[0], "Maximum fitness:");
}

}  // namespace
