// The main window: the four confirmations, their check marks, the template
// robot and the hand-over of the arena to the run window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <filesystem>

#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "simulation/DefaultRobot.h"
#include "simulation/IRSensor.h"
#include "simulation/SingleRNNBrain.h"
#include "taviroapp/ArenaSetup.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/Main.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

// The OnModal handler is registered before the action is triggered, because the trigger opens the
// dialog and returns only after it has closed. Choosing DynamicItem makes the experiment dynamic,
// which later tests read back as StaticEnvironment false and ObstacleMaxVelocity 0.05.
void ConfirmExperiment(TMainForm& main)
{
    OnModal<TExperimentSetupForm>([](TExperimentSetupForm& d) {
        QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.Experiment1->trigger();
}

void ConfirmArena(TMainForm& main, const std::string& file)
{
    // The file name is captured by value, so the handler keeps its own copy.
    OnModal<TArenaSetupForm>([file](TArenaSetupForm& d) {
        d.ArenaFileBox->setText(QString::fromStdString(file));
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.Arena1->trigger();
}

// Accepts the dialog with the values it opened with. This confirms a setup without editing it.
template <class Dialog>
void Confirm(QAction* item)
{
    OnModal<Dialog>([](Dialog& d) { QTest::mouseClick(d.OKButton(), Qt::LeftButton); });
    item->trigger();
}

// Applies an optional edit before pressing Cancel, so a test can show that edited values are
// thrown away. The default empty function is skipped by the if.
template <class Dialog>
void Cancel(QAction* item, std::function<void(Dialog&)> edit = {})
{
    OnModal<Dialog>([edit](Dialog& d) {
        if (edit)
            edit(d);
        QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    });
    item->trigger();
}

// The marks come in the menu order Experiment, Arena, Robot, Evolutionary Algorithm, so {true,
// false, false, false} means only the experiment is confirmed.
std::vector<bool> Marks(const TMainForm& m)
{
    return {m.Experiment1->isChecked(), m.Arena1->isChecked(), m.Robot1->isChecked(),
            m.EvolutionaryAlgorithm1->isChecked()};
}

TEST(MainForm, StartsWithItsDesignedLook)
{
    TMainForm main;
    main.show();
    EXPECT_EQ(main.windowTitle(), "Taviro, v1.0");
    EXPECT_FALSE(main.RunEvolution1->isEnabled());
    EXPECT_EQ(Marks(main), std::vector<bool>(4, false));
    for (const char* name : {"File1", "Exit1", "Setup1", "Experiment1", "Arena1", "Robot1", "EvolutionaryAlgorithm1",
                             "Analysis1", "RunEvolution1", "Help1", "About1", "NameLabel"})
        EXPECT_NE(main.findChild<QObject*>(name), nullptr) << name;
    // The creep settings start at zero until the evolutionary algorithm dialog sets them.
    EXPECT_EQ(main.BrainParameters->CreepProbability, 0.0);
    EXPECT_EQ(main.BrainParameters->CreepRate, 0.0);
}

// After each of the first three confirmations, Run Evolution is checked and must still be
// disabled. It turns on only with the fourth.
TEST(MainForm, RunEvolutionOnlyAfterAllFourConfirmations)
{
    // BoxRecorder collects every message box, so the final check proves that no box appeared along
    // the way.
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    ConfirmExperiment(main);
    EXPECT_EQ(Marks(main), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(main.RunEvolution1->isEnabled());
    ConfirmArena(main, SampleArena());
    EXPECT_FALSE(main.RunEvolution1->isEnabled());
    Confirm<TRobotSetupForm>(main.Robot1);
    EXPECT_FALSE(main.RunEvolution1->isEnabled());
    Confirm<TEASetupForm>(main.EvolutionaryAlgorithm1);
    EXPECT_EQ(Marks(main), std::vector<bool>(4, true));
    EXPECT_TRUE(main.RunEvolution1->isEnabled());
    EXPECT_TRUE(main.ExperimentIsSet && main.ArenaIsSet && main.RobotIsSet && main.EAIsSet);
    EXPECT_FALSE(main.StaticEnvironment);
    EXPECT_EQ(main.ObstacleMaxVelocity, 0.05);
    EXPECT_EQ(main.ArenaFileName, SampleArena());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

TEST(MainForm, CancelChangesNothingAndAClickSetsNoMark)
{
    TMainForm main;
    main.show();
    // The address is kept to prove that a cancelled robot dialog does not replace the template
    // robot object.
    const TRobot* robot = main.TemplateRobot.get();
    Cancel<TExperimentSetupForm>(main.Experiment1,
                                 [](TExperimentSetupForm& d) { QTest::mouseClick(d.DynamicItem, Qt::LeftButton); });
    Cancel<TArenaSetupForm>(main.Arena1,
                            [](TArenaSetupForm& d) { d.ArenaFileBox->setText(QString::fromStdString(SampleArena())); });
    Cancel<TRobotSetupForm>(main.Robot1, [](TRobotSetupForm& d) { d.MassBox->setText("0.5"); });
    Cancel<TEASetupForm>(main.EvolutionaryAlgorithm1, [](TEASetupForm& d) { d.PopSizeBox->setText("7"); });
    EXPECT_EQ(Marks(main), std::vector<bool>(4, false));
    EXPECT_FALSE(main.ExperimentIsSet || main.ArenaIsSet || main.RobotIsSet || main.EAIsSet);
    EXPECT_FALSE(main.RunEvolution1->isEnabled());
    EXPECT_EQ(main.ArenaFileName, "");
    // 0.1 and 100 are the starting values that the cancelled edits (0.5 and 7) would have
    // replaced.
    EXPECT_EQ(main.BodyParameters->Mass, 0.1);
    EXPECT_EQ(main.EAParameters->PopulationSize, 100);
    EXPECT_EQ(main.TemplateRobot.get(), robot);
    EXPECT_FALSE(main.StaticEnvironment);  // as it started, not the dialog's choice
}

// The evolutionary algorithm dialog's rates must reach BrainParameters. A later robot confirmation
// must keep them and rebuild the template robot's sensors and motors.
TEST(MainForm, ConfirmedDialogsReachTheBrainAndTheRobot)
{
    TMainForm main;
    main.show();
    OnModal<TEASetupForm>([](TEASetupForm& d) {
        d.PMutBox->setText("0.05");
        d.PCreepBox->setText("0.3");
        d.CreepRateBox->setText("0.2");
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.EvolutionaryAlgorithm1->trigger();
    EXPECT_EQ(main.BrainParameters->MutationRate, 0.05);
    EXPECT_EQ(main.BrainParameters->CreepProbability, 0.3);
    EXPECT_EQ(main.BrainParameters->CreepRate, 0.2);

    // Two rounds show that confirming the robot again rebuilds the body rather than adding to it:
    // still 3 sensors and 2 motors.
    for (int round = 1; round <= 2; ++round) {
        Confirm<TRobotSetupForm>(main.Robot1);
        EXPECT_EQ(main.BrainParameters->MutationRate, 0.05);
        EXPECT_EQ(main.BrainParameters->CreepRate, 0.2);
        auto& sensors = main.TemplateRobot->Body->Sensors;
        ASSERT_EQ(sensors.GetNumberOfSensors(), 3);
        // Each row is x, y and direction for sensors 1 to 3. The sensors sit 0.05 from the centre
        // at +45°, 0° and −45°, so for example 0.05·cos(π/4) = 0.035355 and π/4 = 0.785398….
        const double expected[3][3] = {
            {0.035355, 0.035355, 0.7853981633974483}, {0.05, 0.0, 0.0}, {0.035355, -0.035355, -0.7853981633974483}};
        // The sensors are numbered from 1, hence expected[i - 1].
        for (int i = 1; i <= 3; ++i) {
            auto& s = dynamic_cast<TIRSensor&>(sensors.GetSensor(i));
            EXPECT_NEAR(s.RelativePosition.GetVal(1), expected[i - 1][0], 1e-6);
            EXPECT_NEAR(s.RelativePosition.GetVal(2), expected[i - 1][1], 1e-6);
            // The direction gets a far tighter tolerance than the position, whose expected values
            // are rounded to six places.
            EXPECT_NEAR(s.RelativeDirection, expected[i - 1][2], 1e-15);
        }
        EXPECT_EQ(main.TemplateRobot->Body->Motors.GetNumberOfMotors(), 2);
    }
}

// Closes the dialog with Cancel if it is still open.
void CancelIfOpen(TRobotSetupForm& d)
{
    // The handler must leave the dialog closed so the trigger returns. Cancel is pressed only when
    // OK did not already close it.
    if (d.isVisible())
        QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
}

// A negative input count makes OK fail. The dialog stays open with one message, and the old
// template robot and its 3 brain inputs stay.
TEST(MainForm, AFailedRebuildKeepsTheTemplateRobot)
{
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    const TRobot* robot = main.TemplateRobot.get();
    bool stayedOpen = false;
    OnModal<TRobotSetupForm>([&](TRobotSetupForm& d) {
        d.NInputsBox->setText("-1");  // no brain can be made with it
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        // Visibility is read right after OK, before CancelIfOpen closes the dialog.
        stayedOpen = d.isVisible();
        CancelIfOpen(d);
    });
    main.Robot1->trigger();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(main.TemplateRobot.get(), robot);
    EXPECT_NE(main.TemplateRobot->Brain, nullptr);
    EXPECT_EQ(main.BrainParameters->NumberOfInputs, 3);
    EXPECT_FALSE(main.RobotIsSet);
    EXPECT_FALSE(main.Robot1->isChecked());
}

// What a failed confirmation must leave as it was.
struct RobotSetupState {
    // The robot is compared by address, so a replaced template robot counts as a change even if
    // its values are equal.
    const TRobot* robot;
    int brainNeurons;
    double openingOfSensor1;
    double mass, wheelRadius, opening, range;
    int neurons;
    double mutationRate;
    bool robotIsSet;
    std::vector<bool> marks;
    bool runMenu;
    // The defaulted equality compares every field in declaration order, so one check covers the
    // whole state.
    bool operator==(const RobotSetupState&) const = default;
};

RobotSetupState StateOf(const TMainForm& m)
{
    // A cast to a reference throws std::bad_cast if the brain is not a TSingleRNNBrain or sensor 1
    // is not a TIRSensor.
    const auto& brain = dynamic_cast<const TSingleRNNBrain&>(*m.TemplateRobot->Brain);
    const auto& sensor = dynamic_cast<const TIRSensor&>(m.TemplateRobot->Body->Sensors.GetSensor(1));
    return {m.TemplateRobot.get(),
            brain.GetNumberOfNeurons(),
            sensor.OpeningAngle,
            m.BodyParameters->Mass,
            m.BodyParameters->WheelRadius,
            m.IRSensorParameters->OpeningAngle,
            m.IRSensorParameters->Range,
            m.BrainParameters->NumberOfNeurons,
            m.BrainParameters->MutationRate,
            m.RobotIsSet,
            Marks(m),
            m.RunEvolution1->isEnabled()};
}

// Any failure while the confirmed values are applied (here the memory for the
// new robot, injected where it is made) keeps the dialog open, says that
// nothing changed and changes nothing: not for a robot never confirmed, nor
// for one confirmed before.
TEST(MainForm, AFailedConfirmationChangesNothing)
{
    // The robot alone is left unconfirmed. Round 1 then checks a failure with no robot mark and a
    // disabled Run Evolution.
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    ConfirmExperiment(main);
    ConfirmArena(main, SampleArena());
    Confirm<TEASetupForm>(main.EvolutionaryAlgorithm1);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "never confirmed" : "confirmed before");
        // Round 2 first confirms a robot with mass 0.2 and 9 neurons, so the saved state differs
        // from the starting one.
        if (round == 2) {
            OnModal<TRobotSetupForm>([](TRobotSetupForm& d) {
                d.MassBox->setText("0.2");
                d.NNeuronsBox->setText("9");
                QTest::mouseClick(d.OKButton(), Qt::LeftButton);
            });
            main.Robot1->trigger();
            ASSERT_TRUE(main.RobotIsSet);
        }
        const RobotSetupState before = StateOf(main);
        boxes.boxes.clear();
        // This assembler always throws EOutOfMemory, so the confirmation fails at the moment the
        // new robot would be built.
        main.RobotAssembler = [](const TDifferentiallySteeredBodyParameters&, TIRSensorParameters&,
                                 const TDCMotorParameters&,
                                 const TSingleRNNBrainParameters&) -> std::unique_ptr<TRobot> {
            throw platform::EOutOfMemory("Sorry, out of memory");
        };
        bool stayedOpen = false;
        OnModal<TRobotSetupForm>([&](TRobotSetupForm& d) {
            // These edits touch the body, the brain and a sensor angle, and StateOf checks all
            // three.
            d.MassBox->setText("0.5");
            d.NNeuronsBox->setText("900");
            d.SensorOpeningTrackBar->setValue(25);
            QTest::mouseClick(d.OKButton(), Qt::LeftButton);
            stayedOpen = d.isVisible();
            CancelIfOpen(d);
        });
        main.Robot1->trigger();
        // The real assembler is restored before round 2, whose first confirmation must build a
        // robot.
        main.RobotAssembler = AssembleRobot;
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  "The robot could not be made (Sorry, out of memory); the robot setup is unchanged.");
        EXPECT_TRUE(StateOf(main) == before);
    }
}

// The arena file is removed after the dialog accepts it. The main window must notice, clear the
// arena flag and drop the mark.
TEST(MainForm, ArenaMarkGoesWhenTheFileIsNoLongerThere)
{
    TempFolder folder;
    const std::string file = CopySampleArena(folder, "arena.txt");
    TMainForm main;
    main.show();
    ConfirmArena(main, file);
    EXPECT_TRUE(main.Arena1->isChecked());
    // The dialog confirms the file, which is gone when the main window looks.
    OnModal<TArenaSetupForm>([file](TArenaSetupForm& d) {
        EXPECT_EQ(d.ArenaFileBox->text().toStdString(), file);
        // ArenaFileName is set directly and accept() is called instead of clicking OK. This skips
        // the dialog's own check, which would refuse the deleted file.
        d.ArenaFileName = file;
        std::filesystem::remove(file);
        d.accept();
    });
    main.Arena1->trigger();
    EXPECT_FALSE(main.ArenaIsSet);
    EXPECT_FALSE(main.Arena1->isChecked());
}

// A file the arena reader refuses keeps the dialog open with the reader's
// message; cancelled then, the arena set before stays set.
TEST(MainForm, ABrokenArenaIsRefusedAndThePreviousOneStays)
{
    TempFolder folder;
    const std::string broken = folder.File("broken.txt");
    WriteFile(broken, "object Post1: TCylinderZ\n  Radius = wide\nend\n");
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    ConfirmArena(main, SampleArena());
    ASSERT_TRUE(main.ArenaIsSet);
    bool stayedOpen = false;
    OnModal<TArenaSetupForm>([&](TArenaSetupForm& d) {
        d.ArenaFileBox->setText(QString::fromStdString(broken));
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        stayedOpen = d.isVisible();
        // The dialog is cancelled only if OK left it open, so the trigger still returns.
        if (d.isVisible())
            QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    });
    main.Arena1->trigger();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find(broken + "\", line 2"), std::string::npos) << boxes.Texts();
    EXPECT_EQ(main.ArenaFileName, SampleArena());
    EXPECT_TRUE(main.ArenaIsSet);
    EXPECT_TRUE(main.Arena1->isChecked());
}

// The file is deleted after all four confirmations. Run Evolution must name the file, leave no run
// window behind and stay enabled.
TEST(MainForm, AVanishedArenaFileIsNamedAndNoRunWindowStays)
{
    TempFolder folder;
    const std::string file = CopySampleArena(folder, "arena.txt");
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    ConfirmExperiment(main);
    ConfirmArena(main, file);
    Confirm<TRobotSetupForm>(main.Robot1);
    Confirm<TEASetupForm>(main.EvolutionaryAlgorithm1);
    std::filesystem::remove(file);
    main.RunEvolution1->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find(file), std::string::npos) << boxes.Texts();
    // The run window would be a child of main, so an empty list means none was kept.
    EXPECT_TRUE(main.findChildren<TExperimentForm*>().isEmpty());
    EXPECT_TRUE(main.RunEvolution1->isEnabled());
}

// The run window gets the main window's own objects, checked by pointer equality, plus the
// experiment settings and a loaded arena.
TEST(MainForm, RunWindowGetsTheSettingsAndCloses)
{
    TMainForm main;
    main.show();
    ConfirmExperiment(main);
    ConfirmArena(main, SampleArena());
    Confirm<TRobotSetupForm>(main.Robot1);
    Confirm<TEASetupForm>(main.EvolutionaryAlgorithm1);
    bool seen = false;
    OnModal<TExperimentForm>([&](TExperimentForm& run) {
        seen = true;
        EXPECT_EQ(run.EAParameters, main.EAParameters.get());
        EXPECT_EQ(run.TemplateRobot, main.TemplateRobot.get());
        EXPECT_EQ(run.BrainParameters, main.BrainParameters.get());
        EXPECT_FALSE(run.StaticEnvironment);
        EXPECT_EQ(run.ObstacleMaxVelocity, 0.05);
        EXPECT_NE(run.Arena, nullptr);
        // Escape closes the run window, which lets the trigger return.
        QTest::keyClick(&run, Qt::Key_Escape);
    });
    main.RunEvolution1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(main.findChildren<TExperimentForm*>().isEmpty());
}

// After a resize the name label is centred: with a label 200 wide, x = (700 − 200) / 2 = 250. The
// width cannot go below 600 and the height cannot go above 101.
TEST(MainForm, NameLabelStaysCentredAndTheHeightFixed)
{
    TMainForm main;
    main.show();
    main.resize(700, 101);
    QApplication::processEvents();
    EXPECT_EQ(main.NameLabel->x(), (700 - main.NameLabel->width()) / 2);
    EXPECT_EQ(main.maximumHeight(), 101);
    EXPECT_EQ(main.minimumWidth(), 600);
    main.resize(500, 300);
    // Asking for 500 × 300 gives a width of 600 and a height of at most 101.
    EXPECT_EQ(main.width(), 600);
    EXPECT_LE(main.height(), 101);
}

}  // namespace
