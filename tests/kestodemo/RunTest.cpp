// Initialize, Run, Pause and End: the states with their buttons and status
// texts, the run summary, and the faults a run can meet.
#include <QApplication>
#include <QGroupBox>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene3d/GLScene.h"
#include "simulation/ArenaScene.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"
#include "tests/support/FastTicks.h"
#include "viewer/Simulation3DViewer.h"

using namespace kestodemo;
using namespace kestotest;

namespace {

std::string Stamp()
{
    return "2026_" + QLocale::system().monthName(12, QLocale::ShortFormat).toStdString() + "17__09_30_15";
}

// Every gene of the population, individual after individual.
std::vector<double> Genes(const TOstraEvolutionForm& form)
{
    std::vector<double> genes;
    for (int i = 1; i <= form.EA->Population.GetNumberOfIndividuals(); ++i) {
        const auto& robot = dynamic_cast<const kesto::TRobot&>(form.EA->Population.GetVal(i));
        for (int g = 1; g <= robot.Genome->GetNumberOfGenes(); ++g)
            genes.push_back(robot.Genome->GetGene(g));
    }
    return genes;
}

}  // namespace

class Run : public KestoDemoTest {};

TEST_F(Run, StatesWithTheirButtonsAndStatusTexts)
{
    auto form = SmallForm();
    form->show();
    EXPECT_EQ(Buttons(*form), "100001");  // Idle: Initialize, Close
    EXPECT_EQ(Text(form->StatusBox), "");

    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_EQ(Buttons(*form), "010000");
    EXPECT_EQ(Text(form->StatusBox), "Initialized");
    EXPECT_EQ(form->EA->Population.GetNumberOfIndividuals(), 3);

    std::string running, runningStatus, pausing, pausingStatus;
    WhenIndividual(*form, 1, [&] {
        running = Buttons(*form);
        runningStatus = Text(form->StatusBox);
        form->PauseButton->click();
        pausing = Buttons(*form);
        pausingStatus = Text(form->StatusBox);
    });
    form->RunButton->click();
    EXPECT_EQ(running, "001000");
    EXPECT_EQ(runningStatus, "Running");
    EXPECT_EQ(pausing, "000000");
    EXPECT_EQ(pausingStatus, "Pausing. Please wait..");
    // Pause took effect after the individual under evaluation.
    EXPECT_EQ(Buttons(*form), "010110");
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    EXPECT_EQ(Text(form->GenerationBox), "");
    EXPECT_EQ(Text(form->IndividualBox), "1");
    EXPECT_EQ(Text(form->MaxFitnessBox), "0.005");
    EXPECT_EQ(form->EA->Generation, 0);
    ASSERT_NE(form->BestRobot, nullptr);
    EXPECT_NEAR(form->BestFitness, 0.005, 1e-12);

    RunOneGeneration(*form);  // the rest of the first generation
    EXPECT_EQ(Text(form->GenerationBox), "1");
    EXPECT_EQ(Text(form->IndividualBox), "3");
    EXPECT_EQ(form->EA->Generation, 1);
    RunOneGeneration(*form);
    EXPECT_EQ(Text(form->GenerationBox), "2");

    std::string replaying, replayingStatus;
    QTimer::singleShot(0, form.get(), [&] {
        replaying = Buttons(*form);
        replayingStatus = Text(form->StatusBox);
    });
    form->InspectButton->click();
    EXPECT_EQ(replaying, "000000");
    EXPECT_EQ(replayingStatus, "Paused.");
    EXPECT_EQ(Buttons(*form), "010110");

    form->EndButton->click();
    EXPECT_EQ(Buttons(*form), "100001");
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    EXPECT_EQ(Text(form->GenerationBox), "");
    EXPECT_EQ(Text(form->IndividualBox), "");
    EXPECT_EQ(Text(form->MaxFitnessBox), "");
    EXPECT_EQ(form->EA, nullptr);

    form->CloseButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(fs::exists(program + "/setup.txt"));
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

// Pauses after single individuals change no result: the run goes on with the
// next individual, and its generations are those of a run without them.
TEST_F(Run, PauseTakesEffectAfterTheIndividualAndTheRunGoesOnFromThere)
{
    struct Result {
        std::vector<std::string> maxFitness, avgFitness;
        double best = 0;
        std::vector<double> genes;
    };
    Result results[2];
    for (const bool pausing : {false, true}) {
        auto form = SmallForm();
        form->CoefficientRangeBox->setText("3.0");
        form->InitializeButton->click();
        ASSERT_TRUE(boxes.empty()) << ErrorTexts();
        if (pausing) {
            for (int individual : {1, 2, 3, 1}) {
                std::vector<std::string> evaluated;
                auto seen = QObject::connect(form->IndividualBox, &QLineEdit::textChanged,
                                             [&](const QString& t) { evaluated.push_back(t.toStdString()); });
                WhenIndividual(*form, individual, [&] { form->PauseButton->click(); });
                form->RunButton->click();
                QObject::disconnect(seen);
                ASSERT_FALSE(evaluated.empty());
                EXPECT_EQ(evaluated.back(), std::to_string(individual));  // none after it
                EXPECT_EQ(Text(form->StatusBox), "Paused.");
                EXPECT_EQ(Buttons(*form), "010110");
            }
            EXPECT_EQ(form->EA->Generation, 1);
            EXPECT_EQ(Text(form->GenerationBox), "1");
            RunOneGeneration(*form);  // individuals 2 and 3 of the second generation
        } else {
            RunOneGeneration(*form);
            RunOneGeneration(*form);
        }
        EXPECT_EQ(form->EA->Generation, 2);
        Result& r = results[pausing];
        r.maxFitness = form->MaxFitnessItem->Lines;
        r.avgFitness = form->AvgFitnessItem->Lines;
        r.best = form->BestFitness;
        ASSERT_EQ(form->EA->Population.GetNumberOfIndividuals(), 3);
        r.genes = Genes(*form);
    }
    EXPECT_EQ(results[1].maxFitness, results[0].maxFitness);
    EXPECT_EQ(results[1].avgFitness, results[0].avgFitness);
    EXPECT_EQ(results[1].best, results[0].best);
    EXPECT_EQ(results[1].genes, results[0].genes);
    EXPECT_EQ(results[0].maxFitness.size(), 3u);  // the opening line and two generations
}

namespace {

// Shown and initialized with a generation large enough to be seen breeding:
// 300 individuals, tournaments of 300, one step each.
std::unique_ptr<TOstraEvolutionForm> BreedingForm(std::unique_ptr<TOstraEvolutionForm> form)
{
    form->PopulationSizeBox->setText("300");
    form->TournamentSizeBox->setText("300");
    form->CoefficientRangeBox->setText("3.0");
    form->MaximumSimulationTimeBox->setText("0.01");
    form->show();
    form->InitializeButton->click();
    return form;
}

}  // namespace

// While a huge generation is bred the window answers, and a Pause pressed then
// abandons the breeding: the generation stays evaluated, and the next Run
// breeds it with the result a run never paused gets.
TEST_F(Run, APauseWhileAGenerationIsBredLeavesItEvaluated)
{
    struct Result {
        std::vector<std::string> maxFitness;
        std::vector<double> genes;
        std::uint32_t seed = 0;
    };
    Result results[2];
    for (const bool pausing : {false, true}) {
        SCOPED_TRACE(pausing ? "paused while bred" : "never paused");
        auto form = BreedingForm(SmallForm());
        ASSERT_TRUE(boxes.empty()) << ErrorTexts();
        TSecondEveryReading ticks;
        bool pressedWhileBred = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!form->EA || !form->PauseButton->isEnabled())
                return;
            // Every individual evaluated and none under evaluation: breeding.
            const bool breeding =
                form->EA->Generation == 0 && Text(form->IndividualBox) == "300" && form->Simulation == nullptr;
            if (pausing && breeding && !pressedWhileBred) {
                pressedWhileBred = true;
                form->PauseButton->click();
            } else if (form->EA->Generation > 0) {
                form->PauseButton->click();  // after the first individual of the next generation
            }
        });
        watch.start(0);
        form->RunButton->click();
        if (pausing) {
            EXPECT_TRUE(pressedWhileBred);
            EXPECT_EQ(form->EA->Generation, 0);
            EXPECT_EQ(Text(form->GenerationBox), "");
            EXPECT_EQ(Text(form->IndividualBox), "300");  // the generation waits, evaluated
            EXPECT_EQ(Text(form->StatusBox), "Paused.");
            EXPECT_EQ(Buttons(*form), "010110");
            form->RunButton->click();  // bred now, then paused after individual 1
        }
        watch.stop();
        EXPECT_EQ(form->EA->Generation, 1);
        EXPECT_EQ(Text(form->GenerationBox), "1");
        EXPECT_EQ(Text(form->IndividualBox), "1");
        EXPECT_TRUE(boxes.empty()) << ErrorTexts();
        Result& r = results[pausing];
        r.maxFitness = form->MaxFitnessItem->Lines;
        r.seed = platform::RandSeed();
        r.genes = Genes(*form);
    }
    EXPECT_EQ(results[1].maxFitness, results[0].maxFitness);
    EXPECT_EQ(results[1].genes, results[0].genes);
    EXPECT_EQ(results[1].seed, results[0].seed);
    EXPECT_EQ(results[0].maxFitness.size(), 2u);  // the opening line and one generation
}

// A close while a generation is bred ends the run at once, as a close does:
// the summary, written then, holds the evaluated generation.
TEST_F(Run, ACloseWhileAGenerationIsBredWritesTheSummaryAtOnce)
{
    auto form = BreedingForm(SmallForm());
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    TSecondEveryReading ticks;
    bool closedWhileBred = false;
    int generationAtEnd = -1;
    int passesAfterClose = 0;  // each a child bred after the close
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!form->EA)
            return;
        if (closedWhileBred)
            ++passesAfterClose;
        if (!closedWhileBred && Text(form->IndividualBox) == "300" && form->Simulation == nullptr) {
            closedWhileBred = true;
            form->close();
        }
        generationAtEnd = form->EA->Generation;
    });
    watch.start(0);
    form->RunButton->click();
    watch.stop();
    QCoreApplication::processEvents();  // the deferred close
    EXPECT_TRUE(closedWhileBred);
    EXPECT_EQ(generationAtEnd, 0);  // never bred
    EXPECT_LE(passesAfterClose, 2);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(boxes.size(), 1u);  // where the summary went
    EXPECT_NE(boxes[0].text.find("RunResultSummary_"), std::string::npos) << ErrorTexts();
    const std::string summary = ReadText(work + "/Run_" + Stamp() + "/RunResultSummary_" + Stamp() + ".txt");
    EXPECT_NE(summary.find("MaxFitness = {\n{0,"), std::string::npos) << summary;
}

// From Initialize to End the run holds the set-up: its boxes and Browse
// buttons are disabled, so the window shows only values in use and no file
// dialog stops a run.
TEST_F(Run, SetUpIsLockedFromInitializeToEnd)
{
    auto form = SmallForm();
    const std::vector<QWidget*> setup = {form->ArenaFileNameBox,
                                         form->BrowseArenaButton,
                                         form->RobotFileNameBox,
                                         form->BrowseRobotButton,
                                         form->PopulationSizeBox,
                                         form->CrossoverProbabilityBox,
                                         form->ParametricMutationRateBox,
                                         form->TournamentSizeBox,
                                         form->TournamentSelectionProbabilityBox,
                                         form->RandSeedBox,
                                         form->MaximumSimulationTimeBox,
                                         form->TimeStepBox,
                                         form->PolynomialDegreeBox,
                                         form->CoefficientRangeBox};
    auto usable = [&] {
        std::string s;
        for (const QWidget* w : setup)
            s += w->isEnabled() ? '1' : '0';
        return s;
    };
    const std::string all(setup.size(), '1'), none(setup.size(), '0');
    form->show();
    EXPECT_EQ(usable(), all);
    form->InitializeButton->click();
    EXPECT_EQ(usable(), none);
    std::string running;
    WhenIndividual(*form, 3, [&] {
        running = usable();
        form->PauseButton->click();
    });
    form->RunButton->click();
    EXPECT_EQ(running, none);
    EXPECT_EQ(usable(), none);  // paused
    form->EndButton->click();
    EXPECT_EQ(usable(), all);
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

// A fitness of six whole digits (a fast robot's one long step) is shown
// whole: in its designed format where that fits, else in exponent form,
// never with a hidden leading digit.
TEST_F(Run, MaximumFitnessBoxShowsItsWholeNumber)
{
    std::string fast = ReadText(program + "/" + SampleRobot());
    fast.replace(fast.find("speed = 0.1"), 11, "speed = 10");
    WriteText(program + "/Fast.txt", fast);
    auto form = SmallForm();
    form->RobotFileNameBox->setText("Fast.txt");
    form->MaximumSimulationTimeBox->setText("42949.673");
    form->TimeStepBox->setText("42949.673");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->InitializeButton->click();
    RunOneGeneration(*form);
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_EQ(form->BestFitness, 10 * 42949.673);
    QLineEdit* box = form->MaxFitnessBox;
    const std::string text = Text(box);
    EXPECT_TRUE(text == "429496.730" || text == "4.295E+005") << text;
    form->repaint();
    // The character at the box's left edge is the first one: nothing is scrolled away.
    EXPECT_EQ(box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2)), 0) << text;
    const int textWidth = box->fontMetrics().horizontalAdvance(box->text());
    EXPECT_LE(textWidth, box->contentsRect().width() - 4) << text;
}

// A run locks the set-up boxes, which then show the values in use: each
// shows its whole text, however wide, up to the twelve characters Initialize
// takes from a box (the longest simulation time, 100000 of the longest steps,
// is 429496729500 s), never with a leading digit scrolled away.
TEST_F(Run, SetUpBoxesShowTheirWholeTextDuringARun)
{
    auto form = SmallForm();
    const struct {
        QLineEdit* box;
        const char* text;
    } table[] = {
        {form->PopulationSizeBox, "+00000000003"},
        {form->CrossoverProbabilityBox, "+0.88888E+00"},
        {form->ParametricMutationRateBox, "0.0888888888"},
        {form->TournamentSizeBox, "+00000000002"},
        {form->TournamentSelectionProbabilityBox, "+8.88888E-08"},
        {form->RandSeedBox, "-2147483648"},
        {form->MaximumSimulationTimeBox, "429496729500"},
        {form->TimeStepBox, "4294967.295"},
        {form->PolynomialDegreeBox, "+00000000002"},
        {form->CoefficientRangeBox, "+0.00000E+00"},
    };
    for (const auto& row : table)
        row.box->setText(row.text);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    bool running = false;
    std::vector<std::string> shown;
    WhenIndividual(*form, 1, [&] {
        running = form->Running();
        form->repaint();
        for (const auto& row : table) {
            QLineEdit* box = row.box;
            const std::string text = Text(box);
            const int textWidth = box->fontMetrics().horizontalAdvance(box->text());
            const bool whole = !box->isEnabled() && text == row.text
                && box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2)) == 0
                && textWidth <= box->contentsRect().width() - 4;
            if (!whole)
                shown.push_back(box->objectName().toStdString() + " \"" + text + "\": " + std::to_string(textWidth)
                                + " pixels of text in a box " + std::to_string(box->width()) + " wide");
        }
        form->PauseButton->click();
    });
    form->RunButton->click();
    EXPECT_TRUE(running);
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
}

TEST_F(Run, PauseBeforeTheFirstGenerationLeavesNothingToInspect)
{
    auto form = SmallForm();
    form->InitializeButton->click();
    // Pause arrives with the messages processed before the first generation.
    QTimer::singleShot(0, form.get(), [&] { form->PauseButton->click(); });
    form->RunButton->click();
    EXPECT_EQ(form->EA->Generation, 0);
    EXPECT_EQ(form->BestRobot, nullptr);
    EXPECT_EQ(Buttons(*form), "010010");  // Run and End; no best robot to inspect
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    RunOneGeneration(*form);
    EXPECT_EQ(Buttons(*form), "010110");
}

TEST_F(Run, SummaryFileText)
{
    auto form = SmallForm();
    form->InitializeButton->click();
    RunOneGeneration(*form);
    RunOneGeneration(*form);
    form->EndButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    const std::string folder = work + "/Run_" + Stamp();
    EXPECT_EQ(ReadText(folder + "/RunResultSummary_" + Stamp() + ".txt"),
              "Run_" + Stamp()
                  + "\n"
                    "Arena file: "
                  + SampleArena()
                  + "\n"
                    "Robot file: "
                  + SampleRobot()
                  + "\n"
                    "Maximum simulation time: 0.05\n"
                    "Time step: 0.01\n"
                    "Polynomial degree: 2\n"
                    "Polynomial cofficient range: 0.0\n"
                    "Population size: 3\n"
                    "Tournament size: 4\n"
                    "PTour: 0.725\n"
                    "PCross: 0.10\n"
                    "Rand seed: 5004001\n"
                    "Parametric mutation rate: 0.06\n"
                    "\n"
                    "MaxFitness = {\n"
                    "{0,0.005000},\n"
                    "{1,0.005000}\n"
                    "};\n"
                    "\n"
                    "AvgFitness = {\n"
                    "{0,0.005000},\n"
                    "{1,0.005000}\n"
                    "};\n");
    // Only the summary: no replay was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Run, CommaSeparatorOnScreenPointInFiles)
{
    platform::SetDecimalSeparator(',');
    auto form = SmallForm();
    form->MaximumSimulationTimeBox->setText("0,05");
    form->CoefficientRangeBox->setText("0,0");
    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    RunOneGeneration(*form);
    EXPECT_EQ(Text(form->MaxFitnessBox), "0,005");
    form->EndButton->click();
    const std::string summary = ReadText(work + "/Run_" + Stamp() + "/RunResultSummary_" + Stamp() + ".txt");
    EXPECT_NE(summary.find("Maximum simulation time: 0.05\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Polynomial cofficient range: 0.0\n"), std::string::npos);
    EXPECT_NE(summary.find("{0,0.005000}\n"), std::string::npos);
}

TEST_F(Run, NoRunOverwritesAnother)
{
    auto form = SmallForm();
    for (const std::string suffix : {"", "_2", "_3"}) {
        form->InitializeButton->click();
        EXPECT_EQ(form->RunTimeStamp, Stamp() + suffix);
        RunOneGeneration(*form);
        form->EndButton->click();
        EXPECT_TRUE(fs::exists(work + "/Run_" + Stamp() + suffix + "/RunResultSummary_" + Stamp() + suffix + ".txt"));
    }
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

TEST_F(Run, EndThatCannotWriteKeepsTheRun)
{
    const std::string folder = work + "/Run_" + Stamp();
    const std::string file = folder + "/RunResultSummary_" + Stamp() + ".txt";
    const struct {
        std::string blocker;  // made a folder's or file's place unusable
        bool asFile;
        std::string message;  // with the system's reason
    } table[] = {{folder, true, "Could not create the folder " + folder + " (Not a directory)"},
                 {file, false, "Could not write file: " + file + " (Is a directory)"}};
    for (const auto& row : table) {
        boxes.clear();
        fs::remove_all(folder);
        auto form = SmallForm();
        form->InitializeButton->click();
        RunOneGeneration(*form);
        if (row.asFile)
            WriteText(row.blocker, "in the way");
        else
            fs::create_directories(row.blocker);
        form->EndButton->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, row.message);
        EXPECT_EQ(Buttons(*form), "010110");
        EXPECT_EQ(Text(form->GenerationBox), "1");
        ASSERT_NE(form->EA, nullptr);

        fs::remove_all(row.blocker);
        form->EndButton->click();  // again, now that it can be written
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Buttons(*form), "100001");
        const std::string text = ReadText(file);
        EXPECT_NE(text.find("MaxFitness = {\n{0,0.005000}\n};\n"), std::string::npos) << text;
    }
}

TEST_F(Run, AFailingRunReturnsToPaused)
{
    auto form = SmallForm();
    form->InitializeButton->click();
    // Individual 2 gets a genome its brain cannot take.
    auto& second = dynamic_cast<kesto::TRobot&>(form->EA->Population.GetVal(2));
    second.Genome = std::make_unique<kesto::TGenome>();
    second.Genome->SetShape(2, 1);
    form->RunButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(form->Simulation, nullptr);
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    EXPECT_EQ(Buttons(*form), "010110");  // individual 1 is a best robot
    EXPECT_FALSE(form->Running());
}

// A close during a run, by Escape or the title bar, takes effect after the
// individual under evaluation, and the run's summary is written as End writes
// it.
TEST_F(Run, CloseDuringARunClosesAfterTheIndividualAndWritesTheSummary)
{
    for (bool escape : {false, true}) {
        boxes.clear();
        fs::remove(program + "/setup.txt");
        auto form = SmallForm();
        form->show();
        form->InitializeButton->click();
        const std::string stamp = form->RunTimeStamp;
        bool visibleDuringRun = false;
        WhenIndividual(*form, 1, [&] {
            if (escape)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                form->close();
            visibleDuringRun = form->isVisible();
        });
        form->RunButton->click();
        EXPECT_TRUE(visibleDuringRun);
        EXPECT_EQ(Text(form->IndividualBox), "1");  // no individual after it
        EXPECT_EQ(Text(form->GenerationBox), "");
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible()) << escape;
        EXPECT_EQ(ReadText(program + "/setup.txt"), SampleArena() + "\n" + SampleRobot() + "\n");
        const std::string summary = work + "/Run_" + stamp + "/RunResultSummary_" + stamp + ".txt";
        const std::string text = ReadText(summary);
        EXPECT_EQ(text.rfind("Run_" + stamp + "\n", 0), 0u) << text;
        EXPECT_NE(text.find("\nMaxFitness = {\n};\n\nAvgFitness = {\n};\n"), std::string::npos) << text;
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
        EXPECT_NE(boxes[0].text.find(summary), std::string::npos) << boxes[0].text;
    }
}

// Escape and the title bar's close never throw a run away: the window writes
// its summary, says where, and closes; a window without a run writes none.
TEST_F(Run, ClosingAWindowThatHoldsARunWritesItsSummary)
{
    const struct {
        bool escape;
        int generations;  // run before closing; negative: End after them, no run left
        const char* maxFitness;
    } table[] = {
        {true, 0, "MaxFitness = {\n};\n"},
        {false, 0, "MaxFitness = {\n};\n"},
        {true, 2, "MaxFitness = {\n{0,0.005000},\n{1,0.005000}\n};\n"},
        {false, 1, "MaxFitness = {\n{0,0.005000}\n};\n"},
        {false, -1, nullptr},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.generations) + (row.escape ? " escape" : " close"));
        boxes.clear();
        auto form = SmallForm();
        form->show();
        form->InitializeButton->click();
        const std::string stamp = form->RunTimeStamp;
        for (int g = 0; g < std::abs(row.generations); ++g)
            RunOneGeneration(*form);
        if (row.generations < 0)
            form->EndButton->click();
        const std::string summary = work + "/Run_" + stamp + "/RunResultSummary_" + stamp + ".txt";
        const bool endWrote = fs::exists(summary);
        if (row.escape)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            form->close();
        EXPECT_FALSE(form->isVisible());
        if (!row.maxFitness) {
            EXPECT_TRUE(endWrote);
            EXPECT_TRUE(boxes.empty()) << ErrorTexts();
            continue;
        }
        EXPECT_FALSE(endWrote);
        EXPECT_NE(ReadText(summary).find(row.maxFitness), std::string::npos) << ReadText(summary);
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
        EXPECT_NE(boxes[0].text.find(summary), std::string::npos) << boxes[0].text;
        EXPECT_EQ(form->EA, nullptr);
    }
}

// A summary that cannot be written keeps the window open with its run, so
// that nothing is lost; once it can be written, the window closes.
TEST_F(Run, CloseThatCannotWriteTheSummaryKeepsTheWindowOpen)
{
    auto form = SmallForm();
    form->show();
    form->InitializeButton->click();
    RunOneGeneration(*form);
    const std::string folder = work + "/Run_" + form->RunTimeStamp;
    WriteText(folder, "in the way of the run folder");
    form->close();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
    EXPECT_NE(boxes[0].text.find(folder), std::string::npos) << boxes[0].text;
    ASSERT_NE(form->EA, nullptr);
    EXPECT_EQ(Buttons(*form), "010110");

    fs::remove(folder);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(ReadText(folder + "/RunResultSummary_" + form->RunTimeStamp + ".txt").find("{0,0.005000}"),
              std::string::npos);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Run, FilesAreLoadedBeforeAnythingChanges)
{
    WriteText(program + "/Broken.txt", "this is no robot\n");
    WriteText(program + "/Empty.txt", "");
    WriteText(program + "/Nul.txt", std::string("ab\0cd = 1\n", 10));
    std::string offTheFloor = ReadText(program + "/" + SampleRobot());
    const std::string pose = "start_pose = -0.6 1.6 0";
    ASSERT_NE(offTheFloor.find(pose), std::string::npos);
    offTheFloor.replace(offTheFloor.find(pose), pose.size(), "start_pose = -0.6 -1.6 0");
    WriteText(program + "/OffTheFloor.txt", offTheFloor);
    // A floor whose tiles the 3D view cannot lay is refused before the run, not at Inspect.
    std::string tiny = ReadText(program + "/" + SampleArena());
    const std::string tile = "TileWidth = 0.5";
    ASSERT_NE(tiny.find(tile), std::string::npos);
    tiny.replace(tiny.find(tile), tile.size(), "TileWidth = 1e-300");
    WriteText(program + "/TinyTiles.txt", tiny);
    const struct {
        std::string arena;
        std::string robot;
        std::string named;
    } table[] = {
        {"Missing.txt", SampleRobot(), program + "/Missing.txt"},
        // Without a floor the robot has nothing to stand on.
        {"Empty.txt", SampleRobot(), "Arena file \"" + program + "/Empty.txt\" has no floor"},
        {SampleRobot(), SampleRobot(), "Arena file \"" + program + "/" + SampleRobot() + "\" has no floor"},
        {"", SampleRobot(), "Arena file"},
        // A NUL would cut the name, and the rest would name the sample.
        {SampleArena() + std::string(1, '\0') + "x", SampleRobot(),
         "Arena file \"" + program + "/KestoArena.txt\\x00x\": its name holds a control character."},
        {SampleArena(), SampleRobot() + "\x01", "Robot file \"" + program + "/ExplorationRobot.txt\\x01\": its name"},
        {SampleArena(), "Broken.txt", program + "/Broken.txt"},
        {SampleArena(), "", "Robot file"},
        {SampleArena(), "Nul.txt", program + "/Nul.txt\", line 1: unknown key \"ab\\x00cd\"."},
        {"TinyTiles.txt", SampleRobot(),
         "TinyTiles.txt\", line 25: the texture tile size \"TileWidth\" of \"Pen\" gives too many tiles"},
        {SampleArena(), "OffTheFloor.txt",
         "OffTheFloor.txt\", line 15: the start position (-0.6, -1.6) (\"start_pose\") lies outside the arena's floor"},
    };
    auto form = SmallForm();
    // A first initialisation and End leave the window Idle with a run behind it.
    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    const kesto::TArena* arena = form->Arena.get();
    const kesto::TRobot* robot = form->TemplateRobot.get();
    RunOneGeneration(*form);
    form->EndButton->click();
    ASSERT_EQ(Buttons(*form), "100001");
    for (const auto& row : table) {
        boxes.clear();
        form->ArenaFileNameBox->setText(QString::fromStdString(row.arena));
        form->RobotFileNameBox->setText(QString::fromStdString(row.robot));
        platform::SetRandSeed(777);
        form->InitializeButton->click();
        ASSERT_EQ(boxes.size(), 1u) << row.arena << " " << row.robot;
        EXPECT_NE(boxes[0].text.find(row.named), std::string::npos) << boxes[0].text;
        EXPECT_EQ(Buttons(*form), "100001");
        EXPECT_EQ(Text(form->StatusBox), "Paused.");
        EXPECT_EQ(platform::RandSeed(), 777u);
        EXPECT_EQ(form->Arena.get(), arena);
        EXPECT_EQ(form->TemplateRobot.get(), robot);
    }
}

// What the 3D view refuses is refused at Initialize, naming the arena file, the
// line, the object and the picture, and not at the first Inspect after the whole
// evolution; the window stays as it was, its view included. A good arena then
// initialises, runs and replays as before.
TEST_F(Run, WhatTheViewRefusesIsRefusedAtInitialize)
{
    const std::string sample = ReadText(program + "/" + SampleArena());
    const std::string texture = "Texture = Parquet.jpg";
    ASSERT_NE(sample.find(texture), std::string::npos);
    const long line = 1 + std::count(sample.begin(), sample.begin() + long(sample.find(texture)), '\n');
    const auto withTexture = [&](const std::string& arena, const std::string& picture) {
        std::string text = sample;
        text.replace(text.find(texture), texture.size(), "Texture = " + picture);
        WriteText(program + "/" + arena, text);
    };
    withTexture("GoneTexture.txt", "Gone.jpg");
    WriteText(program + "/NoPicture.jpg", "this is no picture\n");
    withTexture("NoPictureTexture.txt", "NoPicture.jpg");
    constexpr std::uint64_t wholeBudget = taviro::TSimulation3DViewer::MaxTextureBytes;
    const struct {
        const char* name;
        std::string arena;
        std::uint64_t budget;
        std::string picture;
        std::string reason;
    } table[] = {
        {"texture missing", "GoneTexture.txt", wholeBudget, "Gone.jpg", "Could not open file"},
        {"texture no picture", "NoPictureTexture.txt", wholeBudget, "NoPicture.jpg", "NoPicture.jpg"},
        {"textures over the budget", SampleArena(), 1000, "Parquet.jpg",
         "the textures of the arena would take more than 1000 bytes"},
    };

    auto form = SmallForm();
    form->show();
    // A run with a replay behind it: its arena, robot, head-up text and time in view.
    form->InitializeButton->click();
    RunOneGeneration(*form);
    form->InspectButton->click();
    form->EndButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    ASSERT_EQ(Buttons(*form), "100001");
    const kesto::TArena* arena = form->Arena.get();
    const kesto::TRobot* robot = form->TemplateRobot.get();
    const QString title = form->WorldViewGroupBox->title();
    ASSERT_NE(title.toStdString(), "Elapsed time =");
    const scene3d::TGLBaseSceneObject& root = form->Viewer->CameraTarget->Scene()->Objects();
    const auto robotShown = [&root] {
        return root.FindChild(std::string(taviro::KestoRobotSceneName), false) != nullptr;
    };
    ASSERT_TRUE(robotShown());
    const std::string hud = form->Viewer->HUDText->Text();
    const std::string status = Text(form->StatusBox);

    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        boxes.clear();
        form->ArenaFileNameBox->setText(QString::fromStdString(row.arena));
        form->Viewer->SetTextureBudget(row.budget);
        platform::SetRandSeed(777);
        form->InitializeButton->click();
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
        const std::string place = "Arena file \"" + program + "/" + row.arena + "\", line " + std::to_string(line)
            + ", object \"Pen\": the texture \"" + row.picture + "\" cannot be loaded: ";
        EXPECT_EQ(boxes[0].text.rfind(place, 0), 0u) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(row.reason, place.size()), std::string::npos) << boxes[0].text;
        // Nothing of the window changed.
        EXPECT_EQ(Buttons(*form), "100001");
        EXPECT_EQ(form->EA, nullptr);
        EXPECT_EQ(Text(form->StatusBox), status);
        EXPECT_EQ(platform::RandSeed(), 777u);
        EXPECT_EQ(form->Arena.get(), arena);
        EXPECT_EQ(form->TemplateRobot.get(), robot);
        EXPECT_EQ(form->Viewer->GetArena(), arena);
        EXPECT_TRUE(robotShown());
        EXPECT_EQ(form->Viewer->HUDText->Text(), hud);
        EXPECT_EQ(form->WorldViewGroupBox->title(), title);
    }

    boxes.clear();
    form->ArenaFileNameBox->setText(QString::fromStdString(SampleArena()));
    form->Viewer->SetTextureBudget(wholeBudget);
    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_EQ(Buttons(*form), "010000");
    // The new arena in view, without a robot or anything of the last replay.
    EXPECT_EQ(form->Viewer->GetArena(), form->Arena.get());
    EXPECT_FALSE(robotShown());
    EXPECT_EQ(form->Viewer->HUDText->Text(), "");
    EXPECT_EQ(form->WorldViewGroupBox->title().toStdString(), "Elapsed time =");
    // The texture is in the view now: Inspect needs its file no more.
    fs::remove(program + "/Parquet.jpg");
    RunOneGeneration(*form);
    form->InspectButton->click();
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_TRUE(robotShown());
    EXPECT_EQ(form->Viewer->HUDText->Text(), "Active behavior: MoveForward");
    EXPECT_TRUE(fs::exists(work + "/" + form->RunFolder() + "/Robot_Gen_0.txt"));
}
