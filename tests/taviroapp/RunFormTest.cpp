// The run window: its states through a run, its refusals, close requests
// during a run and the square 3D view.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/Experiment.h"
#include "tests/support/FastTicks.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

// Which of the five buttons are enabled, in the order Initialize, Run EA,
// Pause, Stop EA, Re-evaluate.
std::string Buttons(const TExperimentForm& f)
{
    std::string s;
    for (const QPushButton* b :
         {f.InitializeButton, f.RunEAButton, f.PauseButton, f.StopEAButton, f.EvaluateBestButton})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

std::string Text(const QLabel* l) { return l->text().toStdString(); }

struct RunWindow : ::testing::Test {
    TEAParameters ea;
    TDefaultRobot robot = CreateDefaultRobot();
    std::unique_ptr<TExperimentForm> form = std::make_unique<TExperimentForm>();
    BoxRecorder boxes;

    void SetUp() override
    {
        ea.PopulationSize = 4;
        form->SetEAParameters(ea);
        form->SetTemplateRobot(*robot.Robot);
        form->SetBrainParameters(*robot.BrainParameters);
        form->SetArenaFileName(SampleArena());
        form->StaticEnvironment = false;
        form->ObstacleMinVelocity = 0.0;
        form->ObstacleMaxVelocity = 0.05;
        form->SimulationTimeBox->setText("4.0");  // short evaluations
        form->TimeStepBox->setText("0.05");
        form->show();
    }
    // Starts a run and calls tick at its message points until tick says done.
    void RunWith(std::function<bool()> tick)
    {
        Ticker ticker(std::move(tick));
        QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
        EXPECT_TRUE(ticker.Done());
    }
    void ExpectReady()
    {
        EXPECT_EQ(Buttons(*form), "10000");
        EXPECT_TRUE(form->SimulationTimeBox->isEnabled());
        EXPECT_TRUE(form->TimeStepBox->isEnabled());
        EXPECT_EQ(form->EA, nullptr);
        EXPECT_EQ(form->Viewer, nullptr);
        EXPECT_FALSE(form->Running());
    }
};

TEST_F(RunWindow, FreshWindowIsReady)
{
    form = std::make_unique<TExperimentForm>();
    EXPECT_EQ(form->windowTitle(), "Taviro, v1.0 - Evolutionary simulation");
    EXPECT_EQ(Buttons(*form), "10000");
    EXPECT_EQ(form->SimulationTimeBox->text(), "20.0");
    EXPECT_EQ(form->VisualizationGroupBox->title(), "Elapsed time = ");
    EXPECT_EQ(Text(form->MaxLabel), "Maximum fitness:");
    EXPECT_FALSE(form->chkVisualize->isChecked());
    EXPECT_TRUE(form->chkShowSensors->isChecked());
    EXPECT_EQ(form->minimumSize(), QSize(637, 467));
}

TEST_F(RunWindow, InitializeMakesThePopulationAndTheView)
{
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.Texts();
    EXPECT_EQ(Buttons(*form), "01000");
    EXPECT_FALSE(form->SimulationTimeBox->isEnabled());
    ASSERT_NE(form->EA, nullptr);
    EXPECT_EQ(form->EA->Population().GetNumberOfIndividuals(), 4);
    ASSERT_NE(form->Viewer, nullptr);
    EXPECT_EQ(form->Viewer->Arena, form->Arena.get());
    EXPECT_GE(form->ObstacleSeed, 1);
    EXPECT_LE(form->ObstacleSeed, 100000);
    // Every individual has a brain of its own.
    auto& a = dynamic_cast<TSingleRNNBrain&>(*AsRobot(form->EA->Population().GetVal(1)).Brain);
    auto& b = dynamic_cast<TSingleRNNBrain&>(*AsRobot(form->EA->Population().GetVal(2)).Brain);
    EXPECT_NE(a.Biases.GetVal(1), b.Biases.GetVal(1));
}

TEST_F(RunWindow, StatesThroughPauseReplayResumeAndStop)
{
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    form->chkVisualize->setChecked(true);
    int generations = 0;
    form->OnGenerationEvaluated = [&](const TEA&) { ++generations; };
    int stage = 0;
    std::string labelAtPause, replayButtons;
    const TAgent* best = nullptr;
    std::unique_ptr<Ticker> replayWatch;
    RunWith([&] {
        switch (stage) {
        case 0:  // running
            EXPECT_EQ(Buttons(*form), "00110");
            EXPECT_EQ(form->VisualizationGroupBox->title().left(14), "Elapsed time =");
            if (form->VisualizationGroupBox->title() == "Elapsed time =")
                return false;  // wait for a drawn step: then an evaluation is under way
            labelAtPause = Text(form->EvaluatedLabel);
            QTest::mouseClick(form->PauseButton, Qt::LeftButton);
            EXPECT_EQ(form->PauseButton->text(), "Resume");
            EXPECT_FALSE(form->EvaluateBestButton->isEnabled());  // the evaluation still runs
            stage = 1;
            return false;
        case 1:  // paused once the evaluation is over
            if (!form->WaitingInPause())
                return false;
            EXPECT_EQ(Buttons(*form), "00101");
            EXPECT_EQ(Text(form->EvaluatedLabel), labelAtPause);
            form->chkVisualize->setChecked(false);
            best = &form->EA->Population().GetBestIndividual();
            replayWatch = std::make_unique<Ticker>([&] {
                replayButtons = Buttons(*form);
                return true;
            });
            QTest::mouseClick(form->EvaluateBestButton, Qt::LeftButton);  // the replay runs here
            EXPECT_EQ(replayButtons, "00000");
            EXPECT_EQ(Buttons(*form), "00101");
            EXPECT_FALSE(form->chkVisualize->isChecked());
            EXPECT_EQ(form->VisualizationGroupBox->title(), "Elapsed time =");
            EXPECT_EQ(&form->EA->Population().GetBestIndividual(), best);
            QTest::mouseClick(form->PauseButton, Qt::LeftButton);
            EXPECT_EQ(form->PauseButton->text(), "Pause");
            EXPECT_EQ(Buttons(*form), "00110");
            stage = 2;
            return false;
        case 2:  // resumed: the paused evaluation is counted
            if (Text(form->EvaluatedLabel) == labelAtPause)
                return false;
            QTest::mouseClick(form->StopEAButton, Qt::LeftButton);
            EXPECT_EQ(Buttons(*form), "00000");
            EXPECT_TRUE(form->StopRequested());
            return true;
        }
        return true;
    });
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
    ExpectReady();
    // Stop lets the generation finish: every individual was evaluated.
    EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals: " + std::to_string(4 * generations));
    EXPECT_EQ(Text(form->AverageLabel), "Average fitness: ");
    EXPECT_EQ(form->VisualizationGroupBox->title(), "Elapsed time =");
    EXPECT_EQ(Text(form->MaxLabel).rfind("Maximum fitness: ", 0), 0u);
}

TEST_F(RunWindow, StopAtOnceRunsOneGenerationAndEnterPressesNothing)
{
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    form->RunEAButton->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals:");
    int generations = 0;
    form->OnGenerationEvaluated = [&](const TEA&) { ++generations; };
    RunWith([&] {
        QTest::mouseClick(form->StopEAButton, Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals: 4");
    ExpectReady();
    EXPECT_NE(form->Arena, nullptr);  // stays loaded
}

// After every evaluation the label shows the best fitness of the run so far,
// also where it is 0 or lower than a previous run's; Initialize clears what
// the previous run showed.
TEST_F(RunWindow, MaximumFitnessIsTheRunsBestEvaluatedSoFar)
{
    ea.UseElitism = false;  // the best need not be carried into the next generation
    // Initialize seeds from the clock: a fixed noon makes the run the same every
    // time, one whose robots move (some times of day give twelve still ones).
    platform::SetWallClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000 + 12)); });
    struct ClockBack {
        ~ClockBack() { platform::SetWallClock({}); }
    } clockBack;
    struct Seen {
        std::vector<double> fitness;         // every evaluation of the run, in order
        std::vector<std::string> maxLabels;  // after each generation's evaluations
    };
    const auto run = [&](int generations) {
        Seen seen;
        form->OnGenerationEvaluated = [&](const TEA& evaluated) {
            for (int i = 1; i <= evaluated.Population().GetNumberOfIndividuals(); ++i)
                seen.fitness.push_back(evaluated.Population().GetVal(i).Fitness);
            seen.maxLabels.push_back(Text(form->MaxLabel));
            if (static_cast<int>(seen.maxLabels.size()) == generations)
                QTest::mouseClick(form->StopEAButton, Qt::LeftButton);
        };
        QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
        return seen;
    };
    const auto expectCleared = [&] {
        EXPECT_EQ(Text(form->MaxLabel), "Maximum fitness:");
        EXPECT_EQ(Text(form->AverageLabel), "Average fitness:");
        EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals:");
    };

    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    expectCleared();
    const Seen first = run(3);
    ASSERT_EQ(first.maxLabels.size(), 3u);
    double best = 0;
    for (std::size_t g = 0; g < 3; ++g) {
        const auto end = first.fitness.begin() + static_cast<std::ptrdiff_t>((g + 1) * 4);
        best = *std::max_element(first.fitness.begin(), end);
        EXPECT_EQ(first.maxLabels[g], platform::Format("Maximum fitness: %.3f", best)) << g;
    }
    ASSERT_GT(best, 0.0);

    // Brains of zero weights never move: every fitness of the next run is 0.
    robot.BrainParameters->WeightRange = 0;
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    expectCleared();
    const Seen second = run(1);
    EXPECT_EQ(second.fitness, std::vector<double>(4, 0.0));
    EXPECT_EQ(second.maxLabels, std::vector<std::string>{"Maximum fitness: 0.000"});
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

// The window keeps its place on the screen and its native window when the
// first Initialize puts the 3D view into it.
TEST_F(RunWindow, InitializeKeepsThePlaceAndTheNativeWindow)
{
    form->move(120, 90);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint place = form->pos();
    const QRect frame = form->frameGeometry();
    const WId window = form->winId();
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    ASSERT_NE(form->Viewer, nullptr) << boxes.Texts();
    QTest::qWait(200);  // whatever the window system does with a new window, it has done
    EXPECT_EQ(form->winId(), window);
    EXPECT_EQ(form->pos(), place);
    EXPECT_EQ(form->frameGeometry(), frame);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(RunWindow, BadTimeBoxesAreRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* time;
        const char* step;
        const char* named;
    };
    // clang-format off
    const Case cases[] = {
        {"abc", "0.01", "Simulation time"}, {"20", "0", "Time step"},   {"20", "-0.5", "Time step"},
        {"20", "1e-9", "10^9"},             {"20.0", "", "Time step"},  {"1e300", "1e-300", "Simulation time"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.step);
        boxes.boxes.clear();
        form->SimulationTimeBox->setText(c.time);
        form->TimeStepBox->setText(c.step);
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(c.named), std::string::npos) << boxes.Texts();
        ExpectReady();
    }
    // Accepted: a maximum time of one time step gives one step.
    form->SimulationTimeBox->setText("0.01");
    form->TimeStepBox->setText("0.01");
    boxes.boxes.clear();
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
    // Run EA checks again: a changed box leaves the Initialised window as it was.
    form->TimeStepBox->setText("0");
    QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Buttons(*form), "01000");
    EXPECT_NE(form->EA, nullptr);
    form->TimeStepBox->setText("0.01");
    RunWith([&] {
        QTest::mouseClick(form->StopEAButton, Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals: 4");
}

// Sizes no dialog let through (settings made elsewhere) meet the same bounds
// before anything is made.
TEST_F(RunWindow, OversizedRunsAreRefusedBeforeAnythingChanges)
{
    struct Case {
        int population, tournament, neurons;
        const char* named;
    };
    const Case cases[] = {
        {100000000, 5, 7, "Population size: 100000000 is above 50000."},
        {100, 2000000000, 7, "Tournament size: 2000000000 is above 50000."},
        {4, 5, 30000, "Number of neurons: 30000 is above 1000."},
        {13, 5, 1000, "13065000 genes, above 12500000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        boxes.boxes.clear();
        ea.PopulationSize = c.population;
        ea.TournamentSize = c.tournament;
        robot.BrainParameters->NumberOfNeurons = c.neurons;
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(c.named), std::string::npos) << boxes.Texts();
        ExpectReady();
        EXPECT_EQ(form->ObstacleSeed, 0);  // refused before the seed is drawn
    }
}

// Breeding a generation lets the window answer: events are handled between
// the last evaluation of a generation and the first of the next.
TEST_F(RunWindow, TheWindowAnswersWhileAGenerationIsBred)
{
    ea.PopulationSize = 20;
    form->SetEAParameters(ea);
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    ASSERT_NE(form->EA, nullptr) << boxes.Texts();
    TSecondEveryReading ticks;
    int passes = 0, passesWhileBred = -1;
    QTimer everyPass;
    QObject::connect(&everyPass, &QTimer::timeout, [&] { ++passes; });
    form->OnGenerationEvaluated = [&](const TEA&) {
        passes = 0;
        everyPass.start(0);
    };
    form->OnNewGeneration = [&](const TEA&) {
        everyPass.stop();
        passesWhileBred = passes;
        form->StopEAButton->click();
    };
    QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
    EXPECT_GT(passesWhileBred, 0);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

// A close or a Pause pressed while a generation is bred abandons the breeding:
// the evaluated generation and the generator stay as they were. A close ends
// the run; after a Pause the generation waits (its best can be shown) and is
// bred anew on Resume.
TEST_F(RunWindow, CloseOrPauseWhileAGenerationIsBredActsAtOnce)
{
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "Pause" : "close");
        form = std::make_unique<TExperimentForm>();
        SetUp();
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        ASSERT_NE(form->EA, nullptr) << boxes.Texts();
        TSecondEveryReading ticks;
        std::uint32_t seedEvaluated = 0, seedWaiting = 0;
        std::vector<double> fitnessEvaluated, fitnessWaiting;
        int generationWaiting = -1, bred = 0;
        auto fitness = [&] {
            std::vector<double> f;
            for (int i = 1; i <= form->EA->Population().GetNumberOfIndividuals(); ++i)
                f.push_back(form->EA->Population().GetVal(i).Fitness);
            return f;
        };
        QTimer press;
        press.setSingleShot(true);
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (pause)
                QTest::mouseClick(form->PauseButton, Qt::LeftButton);
            else
                form->close();
        });
        QTimer waiting;
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            if (!form->WaitingInPause() || generationWaiting >= 0)
                return;
            generationWaiting = form->EA->Generation();
            seedWaiting = platform::RandSeed();
            fitnessWaiting = fitness();
            QTest::mouseClick(form->PauseButton, Qt::LeftButton);  // Resume
        });
        form->OnGenerationEvaluated = [&](const TEA&) {
            if (bred > 0)
                return;
            seedEvaluated = platform::RandSeed();
            fitnessEvaluated = fitness();
            press.start(0);  // lands in the breeding's first message pass
            waiting.start(0);
        };
        form->OnNewGeneration = [&](const TEA&) {
            ++bred;
            form->StopEAButton->click();
        };
        QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
        if (pause) {
            EXPECT_EQ(generationWaiting, 0);
            EXPECT_EQ(seedWaiting, seedEvaluated);
            EXPECT_EQ(fitnessWaiting, fitnessEvaluated);
            EXPECT_EQ(bred, 1);  // bred anew after Resume
        } else {
            EXPECT_EQ(bred, 0);
            EXPECT_FALSE(form->isVisible());
        }
        EXPECT_FALSE(form->Running());
    }
}

TEST_F(RunWindow, ArenaFileBrokenAfterTheHandOver)
{
    TempFolder folder;
    std::filesystem::copy(SourceDir() + "/data/arenas", folder.path);  // with its textures
    const std::string file = folder.File("DefaultArena.txt");
    form->SetArenaFileName(file);
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);  // a view of the good file
    ASSERT_NE(form->Viewer, nullptr);
    RunWith([&] {
        QTest::mouseClick(form->StopEAButton, Qt::LeftButton);
        return true;
    });
    WriteFile(file, "object Post1: TCylinderZ\n  Radius = wide\nend\n");
    boxes.boxes.clear();
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find(file), std::string::npos) << boxes.Texts();
    ExpectReady();
    EXPECT_EQ(form->Arena, nullptr);
}

TEST_F(RunWindow, AFailedEvaluationEndsTheRunAsItsNormalEnd)
{
    struct NotARobot : TAgent {
        std::unique_ptr<TAgent> Clone() const override { return std::make_unique<NotARobot>(*this); }
        void Step(double) override {}
        void Move(TArena&, double) override {}
        void Mutate() override {}
    };
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    form->EA->Population().SetVal(3, std::make_unique<NotARobot>());
    QTest::mouseClick(form->RunEAButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, platform::BoxKind::Error);
    ExpectReady();
    EXPECT_EQ(Text(form->EvaluatedLabel), "Evaluated individuals: 2");
    EXPECT_EQ(Text(form->AverageLabel), "Average fitness: ");

    // A replay that fails ends the paused run the same way.
    boxes.boxes.clear();
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    RunWith([&] {
        if (!form->Paused()) {
            QTest::mouseClick(form->PauseButton, Qt::LeftButton);
            return false;
        }
        if (!form->WaitingInPause())
            return false;
        auto best = std::make_unique<NotARobot>();
        best->Fitness = 1e9;  // the one the replay picks
        form->EA->Population().SetVal(4, std::move(best));
        QTest::mouseClick(form->EvaluateBestButton, Qt::LeftButton);
        return true;
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    ExpectReady();
    EXPECT_FALSE(form->Paused());
    EXPECT_EQ(form->PauseButton->text(), "Pause");
}

TEST_F(RunWindow, CloseRequestEndsTheRunThenClosesTheWindow)
{
    enum class When { Running, Paused, Replaying };
    struct Case {
        When when;
        bool escape;
    };
    const Case cases[] = {
        {When::Running, false}, {When::Running, true}, {When::Paused, false}, {When::Replaying, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.when) * 2 + c.escape);
        form = std::make_unique<TExperimentForm>();
        SetUp();
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        int generations = 0;
        form->OnGenerationEvaluated = [&](const TEA&) { ++generations; };
        auto requestClose = [&] {
            if (c.escape)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                form->close();
        };
        std::unique_ptr<Ticker> inReplay;
        RunWith([&] {
            if (c.when == When::Running) {
                requestClose();
                EXPECT_TRUE(form->isVisible());  // not before the run has ended
                return true;
            }
            if (!form->Paused()) {
                QTest::mouseClick(form->PauseButton, Qt::LeftButton);
                return false;
            }
            if (!form->WaitingInPause())
                return false;
            if (c.when == When::Paused) {
                requestClose();
                return true;
            }
            inReplay = std::make_unique<Ticker>([&] {
                requestClose();
                return true;
            });
            QTest::mouseClick(form->EvaluateBestButton, Qt::LeftButton);
            return true;
        });
        EXPECT_EQ(generations, 0);
        EXPECT_EQ(form->EA, nullptr);
        EXPECT_EQ(form->Viewer, nullptr);
        QApplication::processEvents();  // the deferred close
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
    }
}

TEST_F(RunWindow, ViewStaysSquare)
{
    QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
    ASSERT_NE(form->Viewer, nullptr);
    struct Case {
        int width, height, s;
    };
    // a = min(height - 30, width - 208); s = a - 22.
    const Case cases[] = {{637, 467, 407}, {700, 900, 470}, {1200, 500, 448}, {900, 700, 648}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        form->resize(c.width, c.height);
        QApplication::processEvents();
        EXPECT_EQ(form->VisualizationGroupBox->size(), QSize(c.s, c.s + 8));
        EXPECT_EQ(form->WorldViewPanel->size(), QSize(c.s - 20, c.s - 20));
        EXPECT_EQ(form->Viewer->SceneViewer->geometry(), QRect(20, 20, c.s - 60, c.s - 60));
    }
}

}  // namespace
