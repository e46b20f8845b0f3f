// Runs with the extreme values the windows accept: every fitness, pose, brain
// state and caption stays a finite number, and the robot stays on the arena's
// floor, where the view shows it.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

struct ExtremeCase {
    const char* name;
    // Typed into the robot dialog, box by box.
    std::vector<std::pair<const char*, const char*>> robot;
    const char* time;
    const char* step;
    bool emptyRoom;  // no obstacle ends an evaluation early
    bool fullSpeed;  // every brain drives both wheels forward with its largest signal
};

// The sample arena's room without its furniture and obstacles.
constexpr const char* EmptyRoom = "object RoomFloor: TBasicFloor\n  Position = 0.0 0.0 0.0\n  Length = 4.0\n"
                                  "  Width = 4.0\nend\n";

// Weights 0, the two motor neurons' biases at the weight range and every time
// constant the shortest: with any gain above 0 both outputs go to 1 at once.
void DriveAtFullSpeed(TRobot& robot)
{
    auto& brain = dynamic_cast<TSingleRNNBrain&>(*robot.Brain);
    for (int j = 1; j <= brain.GetNumberOfNeurons(); ++j) {
        for (int l = 1; l <= brain.GetNumberOfNeurons(); ++l)
            brain.Weights.SetVal(j, l, 0.0);
        for (int k = 1; k <= brain.GetNumberOfInputs(); ++k)
            brain.InputWeights.SetVal(j, k, 0.0);
        brain.Biases.SetVal(j, j <= 2 ? brain.WeightRange : 0.0);
        brain.TimeConstants.SetVal(j, brain.MinTimeConstant);
    }
}

bool Finite(double v) { return std::isfinite(v); }

// The numbers of a caption after its words; each must read as a finite number.
void ExpectFiniteNumbers(const QString& caption)
{
    SCOPED_TRACE(caption.toStdString());
    EXPECT_FALSE(caption.contains("INF", Qt::CaseInsensitive));
    EXPECT_FALSE(caption.contains("NAN", Qt::CaseInsensitive));
    for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
        if (!word.front().isDigit() && word.front() != '-')
            continue;
        double v = 0;
        EXPECT_TRUE(platform::TryStrToFloat(word.toStdString(), v) && Finite(v)) << word.toStdString();
    }
}

void ExpectWhole(const QLabel& label)
{
    ExpectFiniteNumbers(label.text());
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width()) << label.text().toStdString();
}

// Within the floor's rectangle, up to the given margin (the view's single precision).
void ExpectOnTheFloor(double x, double y, const TFloorBounds& b, double margin = 0)
{
    EXPECT_TRUE(x >= b.XMin - margin && x <= b.XMax + margin && y >= b.YMin - margin && y <= b.YMax + margin)
        << x << ", " << y;
}

TEST(ExtremeRuns, StayFiniteAndInTheView)
{
    // Lightest and heaviest bodies, widest brains, fastest obstacles; each
    // with the longest time step its time constants allow (speed: Mass x
    // Wheel radius / Alpha; turning: Wheel radius x Moment of inertia /
    // (0.05^2 x Beta)).
    // clang-format off
    const ExtremeCase cases[] = {
        {"lightest, undamped, fastest brain",
         {{"MassBox", "0.001"}, {"MomentOfInertiaBox", "1e-9"}, {"WheelRadiusBox", "0.001"}, {"HeightBox", "0.001"},
          {"AlphaBox", "0"}, {"BetaBox", "0"}, {"WeightRangeBox", "1000"}, {"MinTauBox", "0.0001"},
          {"MaxTauBox", "10000"}, {"SigmoidParameterBox", "100"}, {"SensorRangeBox", "10"}},
         "0.05", "0.0001", false, true},
        {"light on large wheels at full speed in an empty room, the longest run",
         {{"MassBox", "0.001"}, {"MomentOfInertiaBox", "1e-9"}, {"WheelRadiusBox", "3"}, {"HeightBox", "10"},
          {"AlphaBox", "0"}, {"BetaBox", "0"}, {"WeightRangeBox", "1000"}, {"MinTauBox", "1"},
          {"MaxTauBox", "1"}, {"SigmoidParameterBox", "100"}, {"SensorRangeBox", "0.001"}},
         "10000", "1", true, true},
        {"light on the largest wheels, the longest run",
         {{"MassBox", "0.001"}, {"MomentOfInertiaBox", "1e-9"}, {"WheelRadiusBox", "10"}, {"AlphaBox", "0"},
          {"BetaBox", "0"}, {"WeightRangeBox", "1000"}, {"MinTauBox", "1"}, {"MaxTauBox", "1"}},
         "10000", "1", false, true},
        {"heaviest and most damped",
         {{"MassBox", "1000"}, {"MomentOfInertiaBox", "1000"}, {"WheelRadiusBox", "10"}, {"AlphaBox", "1000"},
          {"BetaBox", "1000"}, {"WeightRangeBox", "0"}, {"MinTauBox", "10000"}, {"MaxTauBox", "10000"},
          {"SigmoidParameterBox", "0.001"}},
         "10000", "1", false, false},
        {"lightest and most damped",
         {{"MassBox", "0.001"}, {"MomentOfInertiaBox", "1e-9"}, {"WheelRadiusBox", "0.001"}, {"AlphaBox", "1000"},
          {"BetaBox", "1000"}, {"MinTauBox", "0.0001"}, {"NNeuronsBox", "1000"}},
         "3e-11", "3e-13", false, false},
    };
    // clang-format on
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder boxes;
        TDefaultRobot robot = CreateDefaultRobot();
        {
            TRobotSetupForm d;
            d.SetTemplateRobot(*robot.Robot);
            d.SetIRSensorParameters(*robot.IRSensorParameters);
            d.SetBrainParameters(*robot.BrainParameters);
            d.SetBodyParameters(*robot.BodyParameters);
            d.show();
            for (const auto& [box, text] : c.robot)
                d.findChild<QLineEdit*>(box)->setText(text);
            QTest::mouseClick(d.OKButton(), Qt::LeftButton);
            ASSERT_EQ(d.result(), QDialog::Accepted) << boxes.Texts();
        }
        robot.Robot = AssembleRobot(*robot.BodyParameters, *robot.IRSensorParameters, *robot.MotorParameters,
                                    *robot.BrainParameters);
        double minVelocity = 0, maxVelocity = 0;
        {
            TExperimentSetupForm d;
            d.show();
            QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
            d.edtObstacleMinVelocity->setText("10");
            d.edtObstacleMaxVelocity->setText("10");
            QTest::mouseClick(d.OKButton(), Qt::LeftButton);
            ASSERT_EQ(d.result(), QDialog::Accepted) << boxes.Texts();
            minVelocity = d.ObstacleMinVelocity;
            maxVelocity = d.ObstacleMaxVelocity;
        }

        TEAParameters ea;
        ea.PopulationSize = 2;
        ea.TournamentSize = 2;
        TExperimentForm form;
        form.SetEAParameters(ea);
        form.SetTemplateRobot(*robot.Robot);
        form.SetBrainParameters(*robot.BrainParameters);
        TempFolder folder;
        const std::string room = folder.File("EmptyRoom.txt");
        WriteFile(room, EmptyRoom);
        form.SetArenaFileName(c.emptyRoom ? room : SampleArena());
        form.StaticEnvironment = false;
        form.ObstacleMinVelocity = minVelocity;
        form.ObstacleMaxVelocity = maxVelocity;
        form.SimulationTimeBox->setText(c.time);
        form.TimeStepBox->setText(c.step);
        form.show();
        QTest::mouseClick(form.InitializeButton, Qt::LeftButton);
        ASSERT_NE(form.EA, nullptr) << boxes.Texts();
        TFloorBounds floor;
        ASSERT_TRUE(form.Arena->GetFloorBounds(floor));
        if (c.fullSpeed)
            for (int i = 1; i <= form.EA->Population().GetNumberOfIndividuals(); ++i)
                DriveAtFullSpeed(AsRobot(form.EA->Population().GetVal(i)));

        int generations = 0;
        form.OnGenerationEvaluated = [&](const TEA& evaluated) {
            ++generations;
            for (int i = 1; i <= evaluated.Population().GetNumberOfIndividuals(); ++i) {
                auto& r = AsRobot(const_cast<TAgent&>(evaluated.Population().GetVal(i)));
                EXPECT_TRUE(Finite(r.Fitness)) << r.Fitness;
                const auto& body = dynamic_cast<const TDifferentiallySteeredBody&>(*r.Body);
                const TCoordinates& at = body.Coordinates;
                for (double v : {at.X, at.Y, at.VX, at.VY, at.Speed, at.Heading, at.AngularSpeed})
                    EXPECT_TRUE(Finite(v)) << v;
                ExpectOnTheFloor(at.X, at.Y, floor);
                const auto& brain = dynamic_cast<const TSingleRNNBrain&>(*r.Brain);
                for (int j = 1; j <= brain.Outputs.Length(); ++j)
                    EXPECT_LE(std::fabs(brain.Outputs.GetVal(j)), 1.0);
            }
            for (const TCylinderZ* obstacle : form.Arena->Obstacles())
                ExpectOnTheFloor(obstacle->Position.GetVal(1), obstacle->Position.GetVal(2), floor);
        };
        form.chkVisualize->setChecked(true);
        int drawn = 0;
        Ticker watch([&] {
            if (form.StopEAButton->isEnabled())
                QTest::mouseClick(form.StopEAButton, Qt::LeftButton);  // this generation is the last
            const QString title = form.VisualizationGroupBox->title();
            ExpectFiniteNumbers(title);
            if (auto* model = form.Viewer ? form.Viewer->FindObject("Robot") : nullptr)
                ExpectOnTheFloor(model->Position.X(), -model->Position.Z(), floor, 1e-5);
            if (title != "Elapsed time =" && ++drawn == 20)
                form.chkVisualize->setChecked(false);  // the rest undrawn
            return !form.Running();
        });
        QTest::mouseClick(form.RunEAButton, Qt::LeftButton);
        EXPECT_EQ(generations, 1);
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
        ExpectWhole(*form.MaxLabel);
        ExpectWhole(*form.EvaluatedLabel);
        EXPECT_NE(form.MaxLabel->text(), "Maximum fitness:");
        if (c.emptyRoom) {  // thousands of kilometres: more digits than the label holds in its format
            EXPECT_GT(platform::StrToFloat(form.MaxLabel->text().mid(17).toStdString()), 1e6);
        }
    }
}

}  // namespace
