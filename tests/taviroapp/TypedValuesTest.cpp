// The numbers a person types: each has a range with its unit, a value outside
// it is refused naming the box and the range before anything changes, and
// ranges that depend on each other name both boxes.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

// A box of a dialog, a text typed into it and the whole refusal; a null
// refusal means the text is accepted.
struct TypedCase {
    // The object name of the QLineEdit, looked up with findChild in the dialog under test.
    const char* box;
    const char* text;
    const char* refusal;
};

// Types every case into a fresh dialog, presses OK and compares the one box
// shown (or none) with the case; a refused case must leave the dialog open.
template <class Dialog>
void Expect(const std::vector<TypedCase>& cases, const std::function<void(Dialog&)>& open,
            const std::function<void(Dialog&, bool refused)>& unchanged)
{
    // Each case gets its own recorder and its own dialog, so boxes and typed values never carry
    // over from one case to the next.
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        // Declared before the dialog, so it is destroyed after it and the hook stays set for
        // anything the dialog shows while it is torn down.
        BoxRecorder boxes;
        Dialog d;
        open(d);
        d.show();
        // The `template` keyword is needed because Dialog is a dependent type; findChild matches
        // the widget's objectName against the case's box name.
        auto* box = d.template findChild<QLineEdit*>(c.box);
        // A failed ASSERT returns from Expect, so the remaining cases of the list are skipped as
        // well.
        ASSERT_NE(box, nullptr);
        box->setText(c.text);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        if (c.refusal) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Texts();
            EXPECT_EQ(boxes.boxes[0].text, c.refusal);
            // A refusal must leave the dialog showing; an accepted OK must end it with
            // QDialog::Accepted.
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        // Runs after every case and is told whether it was refused, so it can check that nothing
        // was written back and reset shared parameters after an acceptance.
        unchanged(d, c.refusal != nullptr);
    }
}

// Each range is probed on both sides: the bounds themselves (0.001 and 1000 kg, 1e-9, 0) are
// accepted, except the sigmoid parameter, whose lower bound 0 is refused.
TEST(TypedValues, RobotDialogRefusesValuesOutsideTheirRanges)
{
    // clang-format off
    const std::vector<TypedCase> cases = {
        {"MassBox", "1e-300", "Mass must be at least 0.001 and at most 1000 kg, not 1E-300."},
        {"MassBox", "0.000999", "Mass must be at least 0.001 and at most 1000 kg, not 0.000999."},
        {"MassBox", "0.001", nullptr},
        {"MassBox", "1000", nullptr},
        {"MassBox", "1000.0000000000001", "Mass must be at least 0.001 and at most 1000 kg, not 1000.0000000000001."},
        {"MomentOfInertiaBox", "0", "Moment of inertia must be at least 1E-9 and at most 1000 kg m^2, not 0."},
        {"MomentOfInertiaBox", "1e-9", nullptr},
        {"WheelRadiusBox", "-0.01", "Wheel radius must be at least 0.001 and at most 10 m, not -0.01."},
        {"WheelRadiusBox", "10", nullptr},
        {"HeightBox", "-0.03", "Height must be at least 0.001 and at most 10 m, not -0.03."},
        {"HeightBox", "11", "Height must be at least 0.001 and at most 10 m, not 11."},
        {"AlphaBox", "-1000", "Alpha must be at least 0 and at most 1000 Ns/m, not -1000."},
        {"AlphaBox", "0", nullptr},
        {"BetaBox", "1e6", "Beta must be at least 0 and at most 1000 Nm s/rad, not 1000000."},
        {"WeightRangeBox", "-10", "Weight range must be at least 0 and at most 1000, not -10."},
        {"WeightRangeBox", "0", nullptr},
        {"MinTauBox", "0.00001", "Minimum time constant must be at least 0.0001 and at most 10000 s, not 0.00001."},
        {"MinTauBox", "0.001", nullptr},
        {"MaxTauBox", "1e5", "Maximum time constant must be at least 0.0001 and at most 10000 s, not 100000."},
        {"MaxTauBox", "0.05", "Maximum time constant (0.05 s) must not be below Minimum time constant (0.1 s)."},
        {"MaxTauBox", "0.1", nullptr},
        {"SigmoidParameterBox", "0", "Sigmoid parameter must be above 0 and at most 100, not 0."},
        {"SigmoidParameterBox", "-1", "Sigmoid parameter must be above 0 and at most 100, not -1."},
        {"SigmoidParameterBox", "100", nullptr},
        {"SensorRangeBox", "0", "Range must be at least 0.001 and at most 10 m, not 0."},
        {"SensorRangeBox", "10.5", "Range must be at least 0.001 and at most 10 m, not 10.5."},
        // No double holds these: the refusal says which way.
        {"SigmoidParameterBox", "1e-400", "Sigmoid parameter: '1e-400' is too small a number"},
        {"MassBox", "1e400", "Mass: '1e400' is too large a number"},
    };
    // clang-format on
    TDefaultRobot robot = CreateDefaultRobot();
    // Never changed; the reference that a refused OK is compared against.
    const TDefaultRobot fresh = CreateDefaultRobot();
    Expect<TRobotSetupForm>(
        cases,
        [&](TRobotSetupForm& d) {
            // The robot's own parameter objects are handed in, so the checks below can see whether
            // a refused OK touched them.
            d.SetTemplateRobot(*robot.Robot);
            d.SetIRSensorParameters(*robot.IRSensorParameters);
            d.SetBrainParameters(*robot.BrainParameters);
            d.SetBodyParameters(*robot.BodyParameters);
        },
        [&](TRobotSetupForm&, bool refused) {
            if (!refused) {
                // After an accepted case the robot may hold the typed value, so it is rebuilt from
                // defaults before the next case compares it with fresh.
                robot = CreateDefaultRobot();
                return;
            }
            // Exact EXPECT_EQ on doubles is intended: an untouched value must be identical to the
            // default, not merely close.
            const auto& b = *robot.BodyParameters;
            const auto& f = *fresh.BodyParameters;
            EXPECT_EQ(b.Mass, f.Mass);
            EXPECT_EQ(b.MomentOfInertia, f.MomentOfInertia);
            EXPECT_EQ(b.WheelRadius, f.WheelRadius);
            EXPECT_EQ(b.Height, f.Height);
            EXPECT_EQ(b.Alpha, f.Alpha);
            EXPECT_EQ(b.Beta, f.Beta);
            EXPECT_EQ(robot.BrainParameters->WeightRange, fresh.BrainParameters->WeightRange);
            EXPECT_EQ(robot.BrainParameters->MinTimeConstant, fresh.BrainParameters->MinTimeConstant);
            EXPECT_EQ(robot.BrainParameters->MaxTimeConstant, fresh.BrainParameters->MaxTimeConstant);
            EXPECT_EQ(robot.BrainParameters->SigmoidParameter, fresh.BrainParameters->SigmoidParameter);
            EXPECT_EQ(robot.IRSensorParameters->Range, fresh.IRSensorParameters->Range);
        });
}

// A value just beside a bound is named as it was typed, never as the bound.
TEST(TypedValues, ARefusedValueBesideABoundReadsAsItself)
{
    TDefaultRobot robot = CreateDefaultRobot();
    BoxRecorder boxes;
    TRobotSetupForm d;
    d.SetTemplateRobot(*robot.Robot);
    d.SetIRSensorParameters(*robot.IRSensorParameters);
    d.SetBrainParameters(*robot.BrainParameters);
    d.SetBodyParameters(*robot.BodyParameters);
    d.show();
    // The largest double below 0.001; its full text is longer than "0.001", and FloatToStrExact
    // writes it out without rounding.
    const double below = std::nextafter(0.001, 0.0);
    d.MassBox->setText(QString::fromStdString(platform::FloatToStrExact(below)));
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string& text = boxes.boxes[0].text;
    // Takes what lies between the last "not " and the closing full stop: start rfind+4, length
    // size-rfind-5; for "..., not 0.5." that is "0.5".
    const std::string named = text.substr(text.rfind("not ") + 4, text.size() - text.rfind("not ") - 5);
    // Parsing the named value back must give the same double, so the message did not round it onto
    // the bound.
    EXPECT_EQ(platform::StrToFloat(named), below) << text;
}

TEST(TypedValues, ExperimentDialogRefusesVelocitiesOutsideTheirRanges)
{
    struct VelocityCase {
        const char* min;
        const char* max;
        const char* refusal;
    };
    // clang-format off
    const VelocityCase cases[] = {
        {"5", "-1e308", "Maximum velocity must be at least 0 and at most 10 m/s, not -1E308."},
        {"-0.1", "0.05", "Minimum velocity must be at least 0 and at most 10 m/s, not -0.1."},
        {"0", "1e300", "Maximum velocity must be at least 0 and at most 10 m/s, not 1E300."},
        {"0.3", "0.1", "Maximum velocity (0.1 m/s) must not be below Minimum velocity (0.3 m/s)."},
        {"0.3", "0.3", nullptr},
        {"0", "10", nullptr},
        {"10", "10", nullptr},
    };
    // clang-format on
    for (const VelocityCase& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " / " + c.max);
        BoxRecorder boxes;
        TExperimentSetupForm d;
        d.show();
        // The dynamic item is chosen first, so the OK press checks the two obstacle velocity
        // boxes.
        QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
        d.edtObstacleMinVelocity->setText(c.min);
        d.edtObstacleMaxVelocity->setText(c.max);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        if (c.refusal) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Texts();
            EXPECT_EQ(boxes.boxes[0].text, c.refusal);
            EXPECT_TRUE(d.isVisible());
            // A refusal leaves both stored velocities at 0.0, their value in a fresh dialog, so
            // nothing was assigned before the check failed.
            EXPECT_EQ(d.ObstacleMinVelocity, 0.0);
            EXPECT_EQ(d.ObstacleMaxVelocity, 0.0);
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            // Parsed with the same StrToFloat the dialog's text goes through, so exact equality is
            // expected.
            EXPECT_EQ(d.ObstacleMaxVelocity, platform::StrToFloat(c.max));
        }
    }
}

TEST(TypedValues, AlgorithmDialogRefusesProbabilitiesOutsideTheirRanges)
{
    // clang-format off
    const std::vector<TypedCase> cases = {
        {"PTourBox", "-0.1", "Probability of winner selection must be at least 0 and at most 1, not -0.1."},
        {"PTourBox", "1", nullptr},
        {"PMutBox", "1.5", "Mutation rate must be at least 0 and at most 1, not 1.5."},
        {"PMutBox", "0", nullptr},
        {"PCreepBox", "2", "Probability of creep mutation must be at least 0 and at most 1, not 2."},
        {"CreepRateBox", "1.01", "Creep rate must be at least 0 and at most 1, not 1.01."},
        {"CreepRateBox", "-1e300", "Creep rate must be at least 0 and at most 1, not -1E300."},
        {"CreepRateBox", "1", nullptr},
    };
    // clang-format on
    TEAParameters p;
    // The same p is reused by every case; the second function restores it to defaults each time.
    Expect<TEASetupForm>(
        cases, [&](TEASetupForm& d) { d.SetEAParameters(p); },
        [&](TEASetupForm&, bool refused) {
            // A default-constructed TEAParameters is the reference for what a refused OK must
            // leave in p.
            const TEAParameters fresh;
            if (refused) {
                EXPECT_EQ(p.TournamentSelectionProbability, fresh.TournamentSelectionProbability);
                EXPECT_EQ(p.MutationRate, fresh.MutationRate);
                EXPECT_EQ(p.CreepProbability, fresh.CreepProbability);
                EXPECT_EQ(p.CreepRate, fresh.CreepRate);
            }
            // Reset after every case, accepted or refused, so the next dialog opens on defaults.
            p = fresh;
        });
}

// The run window's two times, and the time constants of the robot they must
// not outrun; the settings' own values stay accepted.
struct RunTimes : ::testing::Test {
    // Shared by every case; only PopulationSize is set, in SetUp.
    TEAParameters ea;
    TDefaultRobot robot = CreateDefaultRobot();
    std::unique_ptr<TExperimentForm> form;
    // Lives for the whole test; each case clears it after Open so only the Initialize press is
    // counted.
    BoxRecorder boxes;

    // Keeps the population an accepted initialization builds to two robots.
    void SetUp() override { ea.PopulationSize = 2; }
    // The window made anew from the robot's parameters as they are now.
    void Open()
    {
        // Reassembled so that changes a case made to the parameter objects reach the template
        // robot the window is given.
        robot.Robot = AssembleRobot(*robot.BodyParameters, *robot.IRSensorParameters, *robot.MotorParameters,
                                    *robot.BrainParameters);
        // A new window for every call, so no state of an earlier case remains.
        form = std::make_unique<TExperimentForm>();
        form->SetEAParameters(ea);
        form->SetTemplateRobot(*robot.Robot);
        form->SetBrainParameters(*robot.BrainParameters);
        form->SetArenaFileName(SampleArena());
        form->show();
    }
};

TEST_F(RunTimes, RefusedNamingTheBoxesTheyDependOn)
{
    struct Case {
        const char* time;
        const char* step;
        std::function<void(TDefaultRobot&)> robot;
        const char* refusal;
    };
    // Leaves the robot as the loop sets it: defaults with Beta 0.002.
    const auto none = [](TDefaultRobot&) {};
    // Speed time constant: Mass x Wheel radius / Alpha; turning: Wheel radius
    // x Moment of inertia / (Radius^2 x Beta), with the radius 0.05 m.
    // clang-format off
    const Case cases[] = {
        {"-20", "0.01", none, "Simulation time must be above 0 and at most 10000 s, not -20."},
        {"0", "0.01", none, "Simulation time must be above 0 and at most 10000 s, not 0."},
        {"10001", "0.01", none, "Simulation time must be above 0 and at most 10000 s, not 10001."},
        {"20", "1e300", none, "Time step must be above 0 and at most 1 s, not 1E300."},
        {"20", "-0.01", none, "Time step must be above 0 and at most 1 s, not -0.01."},
        {"0.005", "0.01", none, "Time step (0.01 s) must not be longer than Simulation time (0.005 s)."},
        {"20", "0.01", [](TDefaultRobot& r) { r.BrainParameters->MinTimeConstant = 0.001; },
         "Time step (0.01 s) must not be longer than Minimum time constant (0.001 s) of the robot setup, or the "
         "brain's integration overshoots."},
        {"20", "0.01", [](TDefaultRobot& r) { r.BodyParameters->Alpha = 1000; },
         "Time step (0.01 s) must not be longer than the robot's speed time constant (5E-7 s: Mass x Wheel radius "
         "/ Alpha of the robot setup), or the body's integration overshoots."},
        {"20", "0.2", [](TDefaultRobot& r) { r.BrainParameters->MinTimeConstant = 0.5; },
         "Time step (0.2 s) must not be longer than the robot's turning time constant (0.12499999999999997 s: "
         "Wheel radius x Moment of inertia / (Radius^2 x Beta) of the robot setup), or the body's integration "
         "overshoots."},
        // A time constant just below the step never reads as the step itself.
        {"20", "0.2",
         [](TDefaultRobot& r) {
             // Long enough that the brain check passes at step 0.2, leaving the turning time
             // constant to refuse it.
             r.BrainParameters->MinTimeConstant = 0.5;
             // Scales the turning constant by 0.002 / 0.00125 = 1.6, from 0.125 to
             // 0.19999999999999996, still below the step 0.2.
             r.BodyParameters->Beta = 0.00125;
         },
         "Time step (0.2 s) must not be longer than the robot's turning time constant (0.19999999999999996 s: Wheel "
         "radius x Moment of inertia / (Radius^2 x Beta) of the robot setup), or the body's integration overshoots."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.step);
        robot = CreateDefaultRobot();
        // Set before c.robot runs, so a case may override it; the speed check's example shows
        // Alpha 1000 giving 5E-7 s, so Mass x Wheel radius is 5E-4.
        robot.BodyParameters->Beta = 0.002;  // turning time constant 0.125 s (0.12499999999999997)
        c.robot(robot);
        Open();
        // Drops any box shown while the window was opening.
        boxes.boxes.clear();
        form->SimulationTimeBox->setText(c.time);
        form->TimeStepBox->setText(c.step);
        // The times are checked when Initialize is pressed, not as they are typed.
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.refusal);
        // A refusal builds no algorithm and leaves Initialize enabled, so the run can be set up
        // again.
        EXPECT_EQ(form->EA, nullptr);
        EXPECT_TRUE(form->InitializeButton->isEnabled());
    }
}

// Each case puts the step exactly on a bound and expects it to pass: equal to the simulation time,
// to the minimum time constant, or at the top limits of 10000 s and 1 s.
TEST_F(RunTimes, TheBoundsThemselvesAreAccepted)
{
    struct Case {
        const char* time;
        const char* step;
        double minTimeConstant, alpha;
    };
    // The step as long as the simulation, as the shortest time constant, and
    // the default settings.
    const Case cases[] = {
        {"20.0", "0.01", 0.1, 0.001}, {"10000", "1", 1, 0}, {"0.01", "0.01", 0.01, 0.001}, {"1", "0.1", 0.1, 0.001}};
    // Each case starts from a fresh default robot, so no earlier case's settings remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.step);
        robot = CreateDefaultRobot();
        robot.BrainParameters->MinTimeConstant = c.minTimeConstant;
        robot.BodyParameters->Alpha = c.alpha;
        // With Beta 0 (and Alpha 0 in one case) the body's time constants never refuse these
        // steps, so only the bounds under test decide.
        robot.BodyParameters->Beta = 0;
        Open();
        boxes.boxes.clear();
        form->SimulationTimeBox->setText(c.time);
        form->TimeStepBox->setText(c.step);
        QTest::mouseClick(form->InitializeButton, Qt::LeftButton);
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
        // A non-null EA shows the initialization went through and built the algorithm.
        EXPECT_NE(form->EA, nullptr);
    }
}

}  // namespace
