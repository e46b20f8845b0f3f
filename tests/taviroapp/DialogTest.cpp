// The setup dialogs: what they show, what OK writes, and what they refuse.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/ArenaSetup.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

constexpr double Pi = std::numbers::pi;

// Shows the dialog before clicking OK. The tests then read isVisible to tell a refusal, where the
// dialog stays open, from an accepted OK, where it closes.
void ClickOK(QDialog& d, QPushButton* ok)
{
    d.show();
    QTest::mouseClick(ok, Qt::LeftButton);
}

// ---- Evolutionary-algorithm dialog

TEST(EASetupDialog, OpensWithTheSettingsInTheirFormats)
{
    // A default TEAParameters supplies the stored values. Each field appears in its own format:
    // sizes as plain integers, and the rates and probabilities with three decimals, so 0.7 shows
    // as "0.700".
    TEAParameters p;
    TEASetupForm d;
    d.SetEAParameters(p);
    EXPECT_EQ(d.windowTitle(), "Taviro, v1.0 - Evolutionary algorithm setup");
    EXPECT_EQ(d.PopSizeBox->text(), "100");
    EXPECT_EQ(d.TournamentSizeBox->text(), "5");
    EXPECT_EQ(d.PTourBox->text(), "0.700");
    EXPECT_EQ(d.PMutBox->text(), "0.020");
    EXPECT_EQ(d.PCreepBox->text(), "0.250");
    EXPECT_EQ(d.CreepRateBox->text(), "0.100");
    EXPECT_TRUE(d.ElitismCheckBox->isChecked());
    // As designed, or wider where the system font's texts need it.
    EXPECT_EQ(d.height(), 226);
    EXPECT_GE(d.width(), 471);
}

TEST(EASetupDialog, OKWritesTheFieldsAndTheFixedChoices)
{
    TEAParameters p;
    // Sets the selection, replacement and creep style away from the values expected after OK. This
    // proves OK overwrites them with fixed choices (selection 0, replacement 0, creep style 1)
    // instead of keeping what it was given.
    p.SelectionScheme = 1;
    p.ReplacementScheme = 1;
    p.CreepStyle = 0;
    TEASetupForm d;
    d.SetEAParameters(p);
    // Texts are typed with fewer decimals than the dialog shows, such as "0.9" for "0.900". The
    // exact double comparisons below then check that the parsed text equals the literal.
    d.PopSizeBox->setText("30");
    d.TournamentSizeBox->setText("3");
    d.PTourBox->setText("0.9");
    d.PMutBox->setText("0.05");
    d.PCreepBox->setText("0.3");
    d.CreepRateBox->setText("0.2");
    d.ElitismCheckBox->setChecked(false);
    ClickOK(d, d.OKButton());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(p.PopulationSize, 30);
    EXPECT_EQ(p.TournamentSize, 3);
    EXPECT_EQ(p.TournamentSelectionProbability, 0.9);
    EXPECT_EQ(p.MutationRate, 0.05);
    EXPECT_EQ(p.CreepProbability, 0.3);
    EXPECT_EQ(p.CreepRate, 0.2);
    EXPECT_FALSE(p.UseElitism);
    EXPECT_EQ(p.CrossoverProbability, 0.0);
    EXPECT_EQ(p.Encoding, 1);
    EXPECT_EQ(p.SelectionScheme, 0);
    EXPECT_EQ(p.ReplacementScheme, 0);
    EXPECT_EQ(p.CreepStyle, 1);
    EXPECT_FALSE(p.UseFitnessRanking);
}

TEST(EASetupDialog, RefusesBadFieldsWithoutWritingAny)
{
    // Only three fields vary per case; the rest keep the defaults SetEAParameters showed, so the
    // one bad field is the only reason to refuse. The named text is a part the refusal must
    // contain. The limit is 50000: 50001 is refused, and so are 100000000 and 2147483647, the
    // largest 32-bit int, with their own digits in the message.
    struct Case {
        const char* pop;
        const char* tour;
        const char* pmut;
        const char* named;
    };
    // clang-format off
    const Case cases[] = {
        {"0", "5", "0.5", "Population size"},
        {"-3", "5", "0.5", "Population size"},
        {"10", "0", "0.5", "Tournament size"},
        {"10", "5", "1,5x", "Mutation rate"},
        {"ten", "5", "0.5", "Population size"},
        {"50001", "5", "0.5", "Population size: 50001 is above 50000."},
        {"100000000", "5", "0.5", "Population size: 100000000 is above 50000."},
        {"10", "50001", "0.5", "Tournament size: 50001 is above 50000."},
        {"10", "2147483647", "0.5", "Tournament size: 2147483647 is above 50000."},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The trace names the three typed texts, so a failure shows which case broke.
        SCOPED_TRACE(c.pop + std::string(" ") + c.tour + " " + c.pmut);
        // A new recorder per case, so each iteration counts only the boxes its own OK raised.
        BoxRecorder boxes;
        TEAParameters p;
        TEASetupForm d;
        d.SetEAParameters(p);
        d.PopSizeBox->setText(c.pop);
        d.TournamentSizeBox->setText(c.tour);
        d.PMutBox->setText(c.pmut);
        // The default shows elitism checked. Unchecking it means a write of the check box would
        // make UseElitism differ from a fresh value below.
        d.ElitismCheckBox->setChecked(false);
        ClickOK(d, d.OKButton());
        EXPECT_TRUE(d.isVisible());
        // ASSERT instead of EXPECT, because the next line reads boxes[0].
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(c.named), std::string::npos) << boxes.Texts();
        // A default-built TEAParameters holds what p started with. Equality shows that no field
        // was written, including the valid ones typed in the same case.
        const TEAParameters fresh;
        EXPECT_EQ(p.PopulationSize, fresh.PopulationSize);
        EXPECT_EQ(p.TournamentSize, fresh.TournamentSize);
        EXPECT_EQ(p.MutationRate, fresh.MutationRate);
        EXPECT_EQ(p.UseElitism, fresh.UseElitism);
        EXPECT_EQ(p.CrossoverProbability, fresh.CrossoverProbability);
    }
}

// 50000 is the limit the refusals name; both sizes at exactly that value must be accepted and
// stored.
TEST(EASetupDialog, AcceptsTheLargestSizes)
{
    TEAParameters p;
    TEASetupForm d;
    d.SetEAParameters(p);
    d.PopSizeBox->setText("50000");
    d.TournamentSizeBox->setText("50000");
    ClickOK(d, d.OKButton());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(p.PopulationSize, 50000);
    EXPECT_EQ(p.TournamentSize, 50000);
}

// ---- Experiment dialog

TEST(ExperimentSetupDialog, OpensWithItsDefaultsOrWithWhatItWasGiven)
{
    // Built with no setter called: static environment, obstacle group disabled, and both
    // velocities shown with one decimal.
    TExperimentSetupForm fresh;
    EXPECT_EQ(fresh.windowTitle(), "Taviro, v1.0 - Experiment setup");
    EXPECT_TRUE(fresh.StaticItem->isChecked());
    EXPECT_FALSE(fresh.ObstacleGroupBox->isEnabled());
    EXPECT_EQ(fresh.edtObstacleMinVelocity->text(), "0.0");
    EXPECT_EQ(fresh.edtObstacleMaxVelocity->text(), "0.0");

    TExperimentSetupForm given;
    // Given a dynamic environment and velocities 0.1 and 0.3, the texts take two decimals ("0.10",
    // "0.30"), unlike the one-decimal defaults.
    given.SetStaticEnvironment(false);
    given.SetObstacleVelocities(0.1, 0.3);
    given.show();
    EXPECT_TRUE(given.DynamicItem->isChecked());
    EXPECT_TRUE(given.ObstacleGroupBox->isEnabled());
    EXPECT_EQ(given.edtObstacleMinVelocity->text(), "0.10");
    EXPECT_EQ(given.edtObstacleMaxVelocity->text(), "0.30");
}

TEST(ExperimentSetupDialog, ClickOnTheEnvironmentSetsItsTexts)
{
    TExperimentSetupForm d;
    d.SetStaticEnvironment(false);
    d.SetObstacleVelocities(0.1, 0.3);
    d.show();
    // Clicking Static disables the group and resets the maximum to "0.0". Clicking Dynamic
    // afterwards does not bring back the given 0.30; it sets minimum "0.0" and maximum "0.05". A
    // click on either button therefore replaces whatever velocities were shown.
    QTest::mouseClick(d.StaticItem, Qt::LeftButton);
    EXPECT_FALSE(d.ObstacleGroupBox->isEnabled());
    EXPECT_EQ(d.edtObstacleMaxVelocity->text(), "0.0");
    QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
    EXPECT_TRUE(d.ObstacleGroupBox->isEnabled());
    EXPECT_EQ(d.edtObstacleMinVelocity->text(), "0.0");
    EXPECT_EQ(d.edtObstacleMaxVelocity->text(), "0.05");
}

TEST(ExperimentSetupDialog, OKTakesTheVelocitiesAndABadOneKeepsItOpen)
{
    {
        TExperimentSetupForm d;
        d.show();
        // The Dynamic click puts 0.0 and 0.05 in the boxes; only the maximum is then changed to
        // 0.2 before OK.
        QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
        d.edtObstacleMaxVelocity->setText("0.2");
        ClickOK(d, d.OKButton());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.StaticEnvironment);
        EXPECT_EQ(d.ObstacleMinVelocity, 0.0);
        EXPECT_EQ(d.ObstacleMaxVelocity, 0.2);
    }
    {
        BoxRecorder boxes;
        TExperimentSetupForm d;
        d.show();
        QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
        // A valid minimum, 0.01, stands beside an invalid maximum. After the refusal
        // ObstacleMinVelocity is still 0.0, not 0.01, so valid fields are not written when another
        // is bad.
        d.edtObstacleMinVelocity->setText("0.01");
        d.edtObstacleMaxVelocity->setText("fast");
        ClickOK(d, d.OKButton());
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("Maximum velocity"), std::string::npos);
        EXPECT_EQ(d.ObstacleMinVelocity, 0.0);  // nothing written
        EXPECT_FALSE(d.StaticEnvironment);
    }
}

// ---- Arena dialog

TEST(ArenaSetupDialog, OKOnlyOnAnArenaTheReaderAccepts)
{
    TempFolder folder;
    const std::string good = CopySampleArena(folder, "good.txt");
    const std::string broken = folder.File("broken.txt");
    WriteFile(broken, "object Post1: TCylinderZ\n  Radius = wide\nend\n");
    const std::string missing = folder.File("missing.txt");
    // Reads the whole sample in binary, so the floor's texture line can be found and replaced byte
    // for byte.
    std::ifstream in(SampleArena(), std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The room floor's, on line 29.
    const std::string texture = "  Texture = Parquet.jpg\n";
    ASSERT_NE(sample.find(texture), std::string::npos);
    // Counting 28 newlines before the texture line's first character confirms the line number the
    // expected texture messages quote.
    ASSERT_EQ(std::count(sample.begin(), sample.begin() + long(sample.find(texture)), '\n'), 28);
    // Writes a copy of the sample that differs only in the floor's texture name, and returns its
    // path.
    const auto withFloorTexture = [&](const std::string& name, const std::string& picture) {
        std::string text = sample;
        text.replace(text.find(texture), texture.size(), "  Texture = " + picture + "\n");
        WriteFile(folder.File(name), text);
        return folder.File(name);
    };
    const std::string noTexture = withFloorTexture("noTexture.txt", "Gone.jpg");
    // Fake.jpg exists but holds text. It must be refused with the same message as Gone.jpg, which
    // does not exist at all.
    WriteFile(folder.File("Fake.jpg"), "this is no picture\n");
    const std::string noPicture = withFloorTexture("noPicture.txt", "Fake.jpg");
    struct Case {
        std::string typed;
        // Path problems (missing file, folder) get a Message box; failures while reading the arena
        // get an Error box.
        platform::BoxKind kind;         // of the refusal
        std::vector<std::string> said;  // parts of the refusal; none where accepted
    };
    const Case cases[] = {
        {good, platform::BoxKind::Message, {}},
        {missing, platform::BoxKind::Message, {"File does not exist. Please check the path to the file."}},
        {folder.path.string(),
         platform::BoxKind::Message,
         {"\"" + folder.path.string() + "\" is a folder, not a file. Please choose an arena file."}},
        {broken, platform::BoxKind::Error, {broken, "line 2", "wide"}},
        {noTexture,
         platform::BoxKind::Error,
         {"Arena file \"" + noTexture
          + "\", line 29, object \"RoomFloor\": the texture \"Gone.jpg\" cannot be loaded"}},
        {noPicture,
         platform::BoxKind::Error,
         {"Arena file \"" + noPicture
          + "\", line 29, object \"RoomFloor\": the texture \"Fake.jpg\" cannot be loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BoxRecorder boxes;
        TArenaSetupForm d;
        // A new dialog starts with an empty file box, since no name has been given.
        EXPECT_EQ(d.ArenaFileBox->text(), "");
        d.show();
        d.ArenaFileBox->setText(QString::fromStdString(c.typed));
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        // A case with no expected parts is the one that must close the dialog with no box at all.
        const bool accepted = c.said.empty();
        EXPECT_EQ(d.result() == QDialog::Accepted, accepted);
        EXPECT_EQ(d.isVisible(), !accepted);
        // ArenaFileName holds the typed path both when accepted and when refused.
        EXPECT_EQ(d.ArenaFileName, c.typed);
        if (accepted) {
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, c.kind);
        for (const std::string& part : c.said)
            EXPECT_NE(boxes.boxes[0].text.find(part), std::string::npos) << boxes.Texts();
    }
}

TEST(ArenaSetupDialog, BrowseStartsFromTheStoredFileAndShowsTheChosenOne)
{
    std::vector<std::string> starts;
    std::optional<std::string> answer;
    // Replaces the open-file dialog. The hook records each request's starting folder and returns
    // answer; while answer is empty the browse acts as cancelled, so the box stays empty.
    platform::SetOpenFileDialogHook([&](const platform::OpenFileRequest& r) {
        starts.push_back(r.initialDir);
        return answer;
    });
    TArenaSetupForm d;
    d.show();
    QTest::mouseClick(d.BrowseButton, Qt::LeftButton);  // nothing stored: the program's folder
    EXPECT_EQ(d.ArenaFileBox->text(), "");
    // The stored name and the box text now differ. The second browse starts from the stored name,
    // SampleArena(), not from the typed "/somewhere/else.txt".
    d.SetArenaFileName(SampleArena());
    d.ArenaFileBox->setText("/somewhere/else.txt");
    answer = "/chosen/arena.txt";
    QTest::mouseClick(d.BrowseButton, Qt::LeftButton);
    // The hook is cleared before the ASSERT below, whose early return would otherwise leave it set
    // for later tests.
    platform::SetOpenFileDialogHook({});
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(starts[1], SampleArena());
    EXPECT_EQ(d.ArenaFileBox->text(), "/chosen/arena.txt");
    // The chosen path is written to both the box and ArenaFileName.
    EXPECT_EQ(d.ArenaFileName, "/chosen/arena.txt");
}

// ---- Robot dialog

struct RobotDialog : ::testing::Test {
    // Each test gets a new default robot and a dialog loaded from its parameters and already
    // shown. A test can then edit and press OK without affecting the others.
    TDefaultRobot robot = CreateDefaultRobot();
    TRobotSetupForm d;
    void SetUp() override
    {
        d.SetTemplateRobot(*robot.Robot);
        d.SetIRSensorParameters(*robot.IRSensorParameters);
        d.SetBrainParameters(*robot.BrainParameters);
        d.SetBodyParameters(*robot.BodyParameters);
        d.show();
    }
};

TEST_F(RobotDialog, OpensWithTheParametersInTheirFormats)
{
    // clang-format off
    EXPECT_EQ(d.windowTitle(), "Taviro, v1.0 - Robot setup");
    // Formats differ by field. For example, the moment of inertia is written with an exponent
    // ("1.250E-004"), the wheel radius with three decimals, and the sensor angle as whole degrees.
    // The loop message names the failing box.
    const std::pair<QLineEdit*, const char*> shown[] = {
        {d.MassBox, "0.10"},          {d.RadiusBox, "0.05"},        {d.MomentOfInertiaBox, "1.250E-004"},
        {d.WheelRadiusBox, "0.005"},  {d.HeightBox, "0.03"},        {d.AlphaBox, "0.0010"},
        {d.BetaBox, "0.0010"},        {d.NNeuronsBox, "7"},         {d.NInputsBox, "3"},
        {d.WeightRangeBox, "10.0"},   {d.MinTauBox, "0.1"},         {d.MaxTauBox, "10.0"},
        {d.SigmoidParameterBox, "1.0"}, {d.PMutBox, "0.02"},        {d.SensorRangeBox, "0.25"},
        {d.SensorOpeningAngleBox, "40"}, {d.NSensorsBox, "3"},
    };
    // clang-format on
    for (const auto& [box, text] : shown)
        EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
    // The radius box is shown but disabled, the mutation box is hidden, and the slider matches the
    // angle box's 40.
    EXPECT_FALSE(d.RadiusBox->isEnabled());
    EXPECT_FALSE(d.PMutBox->isVisible());
    EXPECT_EQ(d.SensorOpeningTrackBar->value(), 40);
}

TEST_F(RobotDialog, NumberOfSensorsTakesNoTyping)
{
    EXPECT_TRUE(d.NSensorsBox->isReadOnly());
    // The box is read-only: a click, a typed "5" and a Backspace all leave "3".
    QTest::mouseClick(d.NSensorsBox, Qt::LeftButton);
    QTest::keyClicks(d.NSensorsBox, "5");
    QTest::keyClick(d.NSensorsBox, Qt::Key_Backspace);
    EXPECT_EQ(d.NSensorsBox->text(), "3");
}

TEST_F(RobotDialog, TrackBarRoundsAndLimitsTheOpeningAngle)
{
    // Radians to slider degrees, rounded and clamped. 0.7 rad is 40.1°, giving 40; 0.4 rad is
    // 22.9°, giving 23, so it rounds rather than truncates. 0.1 rad (5.7°) clamps to 20 and 2.0
    // rad (114.6°) to 60. 25·π/180 returns exactly 25.
    const std::pair<double, int> cases[] = {{0.7, 40}, {0.1, 20}, {2.0, 60}, {25 * Pi / 180, 25}, {0.4, 23}};
    for (const auto& [radians, position] : cases) {
        robot.IRSensorParameters->OpeningAngle = radians;
        d.SetIRSensorParameters(*robot.IRSensorParameters);
        EXPECT_EQ(d.SensorOpeningTrackBar->value(), position) << radians;
        EXPECT_EQ(d.SensorOpeningAngleBox->text(), QString::number(position));
    }
    // setValue emits the change just as a drag does, and the angle box follows.
    d.SensorOpeningTrackBar->setValue(33);  // as a person drags it
    EXPECT_EQ(d.SensorOpeningAngleBox->text(), "33");
}

TEST_F(RobotDialog, OKUnchangedWritesTheStoredNumbers)
{
    // OK with nothing changed must store the original numbers. The slider shows 40, yet
    // OpeningAngle stays exactly 0.7 instead of 40° converted back (0.698 rad). "1.250E-004" comes
    // back as 0.000125.
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(robot.BodyParameters->WheelRadius, 0.005);
    EXPECT_EQ(robot.BodyParameters->Mass, 0.1);
    EXPECT_EQ(robot.BodyParameters->MomentOfInertia, 0.000125);
    EXPECT_EQ(robot.IRSensorParameters->OpeningAngle, 0.7);
    EXPECT_EQ(robot.BrainParameters->NumberOfNeurons, 7);
    auto& sensors = robot.Robot->Body->Sensors;
    // Sensors are numbered from 1. Each IR sensor of the template robot must also carry the angle
    // and range.
    for (int i = 1; i <= sensors.GetNumberOfSensors(); ++i) {
        auto& ir = dynamic_cast<TIRSensor&>(sensors.GetSensor(i));
        EXPECT_EQ(ir.OpeningAngle, 0.7);
        EXPECT_EQ(ir.Range, 0.25);
    }
}

TEST_F(RobotDialog, RefusesWhatWouldBreakTheRunAndWritesNothing)
{
    struct Case {
        QLineEdit* box;
        const char* text;
        const char* message;  // part of the box's text
    };
    // MaxTau 0.05 is refused while the minimum still shows 0.1. The last two cases check the
    // 1000-neuron limit with the typed digits in the message.
    const Case cases[] = {
        {d.NNeuronsBox, "1", "There must be at least two neurons in the network, in order to obtain motor output"},
        {d.MassBox, "0", "Mass"},
        {d.MomentOfInertiaBox, "-1", "Moment of inertia"},
        {d.WheelRadiusBox, "0.00", "Wheel radius"},
        {d.MinTauBox, "0", "Minimum time constant"},
        {d.MaxTauBox, "0.05", "Maximum time constant"},
        {d.HeightBox, "tall", "Height"},
        {d.NNeuronsBox, "1001", "Number of neurons: 1001 is above 1000."},
        {d.NNeuronsBox, "30000", "Number of neurons: 30000 is above 1000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoxRecorder boxes;
        const QString before = c.box->text();
        // A valid mass is typed first. If a partial write happened, Mass would read 0.5 in the
        // check below instead of 0.1.
        d.MassBox->setText("0.5");  // a good field before the bad one
        c.box->setText(c.text);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(c.message), std::string::npos) << boxes.Texts();
        EXPECT_EQ(robot.BodyParameters->Mass, 0.1);
        EXPECT_EQ(robot.BodyParameters->WheelRadius, 0.005);
        EXPECT_EQ(robot.BrainParameters->NumberOfNeurons, 7);
        EXPECT_EQ(robot.BrainParameters->MinTimeConstant, 0.1);
        // Restores both boxes, so the next case has only its own bad field.
        c.box->setText(before);
        d.MassBox->setText("0.10");
    }
    // Two neurons is the smallest count the first refusal's message allows, and it must be
    // accepted.
    d.NNeuronsBox->setText("2");
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(robot.BrainParameters->NumberOfNeurons, 2);
}

TEST_F(RobotDialog, AcceptsTheLargestBrain)
{
    // 1000 is the limit the refusals name; 1001 was refused above.
    d.NNeuronsBox->setText("1000");
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(robot.BrainParameters->NumberOfNeurons, 1000);
}

}  // namespace
