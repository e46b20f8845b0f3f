/*
 * Builds the robot dialog with three groups, for body, brain and IR sensor, whose boxes show and
 * edit parameter objects the caller passes by reference. The Set methods keep pointers to those
 * objects and fill the boxes. The template robot and all three objects must be set before OK,
 * since ApplyParameters asserts each pointer. On OK, btnOKClick first refuses fewer than two
 * neurons. ReadValues then reads and range-checks every box into a Values record. ApplyParameters
 * writes that record into the objects and the robot's IR sensors, and OnApply lets the owner react
 * before accept().
 */
#include "taviroapp/RobotSetup.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "simulation/ArenaScene.h"
#include "taviroapp/SizeLimits.h"
#include "taviroapp/TypedValues.h"

namespace taviro {

namespace {

constexpr double Pi = std::numbers::pi;

// One labelled row of a group: label, edit box and an optional unit.
QLineEdit* Row(QWidget* group, const QString& name, const QString& label, const QString& text, int top, int boxLeft,
               const QString& unit, int boxWidth)
{
    // The label sits 4 pixels below the box's top to line up with the box's text, and the unit
    // follows 5 pixels after the box.
    MakeLabel(group, label, 8, top + 4);
    QLineEdit* box = MakeEdit(group, name, text, boxLeft, top, boxWidth);
    if (!unit.isEmpty())
        MakeLabel(group, unit, boxLeft + boxWidth + 5, top + 4);
    return box;
}

QGroupBox* Group(QWidget* parent, const QString& title, int left, int width)
{
    auto* group = new QGroupBox(title, parent);
    // Every group shares the top of 8 and the height of 225; only the left and the width differ.
    group->setGeometry(left, 8, width, 225);
    return group;
}

}  // namespace

// Holds every read value, so nothing reaches the parameter objects until all boxes have been read
// and checked.
struct TRobotSetupForm::Values {
    double Mass, Radius, MomentOfInertia, WheelRadius, Height, Alpha, Beta;
    double Range, OpeningAngle;
    int NumberOfInputs, NumberOfNeurons;
    double WeightRange, MinTimeConstant, MaxTimeConstant, SigmoidParameter, MutationRate;
};

TRobotSetupForm::TRobotSetupForm(QWidget* owner)
    : TSetupDialog(owner, "RobotSetupForm", "Robot setup", 694, 276, "btnOK", "btnCancel")
{
    QGroupBox* body = Group(this, "Robot body parameters:", 8, 258);
    body->setObjectName("BodyGroupBox");
    // Wide enough for a moment of inertia in "%.3e".
    const int bodyLeft = ColumnLeft(*body, 8, {"Moment of inertia:"}, 114);
    constexpr int BodyWidth = 72;
    MassBox = Row(body, "MassBox", "Mass:", "0.1", 20, bodyLeft, "[kg]", BodyWidth);
    RadiusBox = Row(body, "RadiusBox", "Radius:", "0.05", 46, bodyLeft, "[m]", BodyWidth);
    // The radius is shown but cannot be edited, yet its value still goes through ReadValues and
    // ApplyParameters.
    RadiusBox->setEnabled(false);
    SetEditInactive(*RadiusBox, true);
    MomentOfInertiaBox =
        Row(body, "MomentOfInertiaBox", "Moment of inertia:", "0.1", 72, bodyLeft, "[kg m^2]", BodyWidth);
    WheelRadiusBox = Row(body, "WheelRadiusBox", "Wheel radius:", "0.01", 98, bodyLeft, "[m]", BodyWidth);
    HeightBox = Row(body, "HeightBox", "Height:", "0.05", 124, bodyLeft, "[m]", BodyWidth);
    AlphaBox = Row(body, "AlphaBox", "Alpha:", "2.0", 150, bodyLeft, "[Ns/m]", BodyWidth);
    BetaBox = Row(body, "BetaBox", "Beta:", "2.0", 176, bodyLeft, "[Nm s/rad]", BodyWidth);

    QGroupBox* brain = Group(this, "Brain parameters (RNN):", 272, 206);
    brain->setObjectName("BrainGroupBox");
    const int brainLeft = ColumnLeft(*brain, 8, {"Minimum time constant:", "Maximum time constant:"}, 150);
    NNeuronsBox = Row(brain, "NNeuronsBox", "Number of neurons:", "7", 20, brainLeft, {}, 48);
    NInputsBox = Row(brain, "NInputsBox", "Number of inputs:", "3", 46, brainLeft, {}, 48);
    // The input count is greyed like the radius, but ReadValues still reads and applies the shown
    // count.
    NInputsBox->setEnabled(false);
    SetEditInactive(*NInputsBox, true);
    WeightRangeBox = Row(brain, "WeightRangeBox", "Weight range:", "10.0", 72, brainLeft, {}, 48);
    MinTauBox = Row(brain, "MinTauBox", "Minimum time constant:", "0.1", 98, brainLeft, {}, 48);
    MaxTauBox = Row(brain, "MaxTauBox", "Maximum time constant:", "10.0", 124, brainLeft, {}, 48);
    SigmoidParameterBox = Row(brain, "SigmoidParameterBox", "Sigmoid parameter:", "1.0", 150, brainLeft, {}, 48);
    PMutBox = Row(brain, "PMutBox", "Parametric mutation rate:", "0.02", 176, brainLeft, {}, 48);
    // The mutation rate box is hidden along with its label, which is found by its text because Row
    // gives it no object name. Its value is still read and applied.
    PMutBox->setVisible(false);
    for (QLabel* label : brain->findChildren<QLabel*>())
        if (label->text() == "Parametric mutation rate:")
            label->setVisible(false);

    QGroupBox* sensors = Group(this, "IR-sensor parameters:", 484, 202);
    sensors->setObjectName("SensorGroupBox");
    const int sensorsLeft = ColumnLeft(*sensors, 8, {"Number of sensors:"}, 120);
    NSensorsBox = Row(sensors, "NSensorsBox", "Number of sensors:", "3", 20, sensorsLeft, {}, 49);
    SetEditInactive(*NSensorsBox, true);
    // Read-only rather than disabled, so the count keeps the normal text colour and takes focus
    // only by a click.
    NSensorsBox->setFocusPolicy(Qt::ClickFocus);
    NSensorsBox->setReadOnly(true);  // the robot always has its three sensors
    SensorRangeBox = Row(sensors, "SensorRangeBox", "Range:", "0.25", 46, sensorsLeft, "[m]", 49);

    auto* panel = new QFrame(sensors);
    panel->setObjectName("SensorOpeningPanel");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(8, 76, 186, 96);
    MakeLabel(panel, "Opening angle:", 8, 12);
    SensorOpeningAngleBox = MakeEdit(panel, "SensorOpeningAngleBox", "", 104, 8, 41);
    SensorOpeningAngleBox->setEnabled(false);
    SetEditInactive(*SensorOpeningAngleBox, true);
    MakeLabel(panel, "[deg]", 150, 12);
    SensorOpeningTrackBar = new QSlider(Qt::Horizontal, panel);
    SensorOpeningTrackBar->setObjectName("SensorOpeningTrackBar");
    SensorOpeningTrackBar->setGeometry(8, 40, 170, 45);
    // The bar works in whole degrees from 20 to 60; the disabled box beside it only mirrors the
    // bar.
    SensorOpeningTrackBar->setRange(20, 60);
    SensorOpeningTrackBar->setPageStep(5);
    SensorOpeningTrackBar->setTickInterval(2);
    SensorOpeningTrackBar->setTickPosition(QSlider::TicksBothSides);
    connect(SensorOpeningTrackBar, &QSlider::valueChanged, this,
            platform::Guarded([this] { SensorOpeningTrackBarChange(); }));
    // Connected before setValue, so the move from the range's lowest value, 20, to 40 fills the
    // box. The direct call also fills it when the value does not change.
    SensorOpeningTrackBar->setValue(40);
    SensorOpeningTrackBarChange();

    connect(OKButton(), &QPushButton::clicked, this, platform::Guarded([this] { btnOKClick(); }));
}

void TRobotSetupForm::SensorOpeningTrackBarChange()
{
    // The box shows the bar's position as a whole number of degrees.
    SensorOpeningAngleBox->setText(ToQ(platform::Format("%d", SensorOpeningTrackBar->value())));
}

void TRobotSetupForm::SetIRSensorParameters(TIRSensorParameters& parameters)
{
    // Keeps a pointer, not a copy: ApplyParameters writes into the caller's object, so that object
    // must outlive the dialog's OK.
    IRSensorParameters = &parameters;
    ShowFloat(*SensorRangeBox, parameters.Range, "%.2f");
    // Whole degrees within the bar's range; limited before rounding, which
    // gives the same position for every finite angle.
    double degrees = parameters.OpeningAngle * 180 / Pi;
    if (!std::isfinite(degrees))
        degrees = degrees > 0 ? 60 : 20;
    degrees = std::max(std::min(degrees, 60.0), 20.0);
    SensorOpeningTrackBar->setValue(static_cast<int>(platform::Round(degrees)));
    SensorOpeningTrackBarChange();
    // The box shows whole degrees; the angle stays as stored (radians) until
    // the bar is moved.
    RememberValue(*SensorOpeningAngleBox, parameters.OpeningAngle);
}

void TRobotSetupForm::SetBrainParameters(TSingleRNNBrainParameters& parameters)
{
    // Kept as a pointer for ApplyParameters, like the sensor and body objects.
    BrainParameters = &parameters;
    NNeuronsBox->setText(ToQ(platform::Format("%d", parameters.NumberOfNeurons)));
    NInputsBox->setText(ToQ(platform::Format("%d", parameters.NumberOfInputs)));
    ShowFloat(*WeightRangeBox, parameters.WeightRange, "%.1f");
    ShowFloat(*MinTauBox, parameters.MinTimeConstant, "%.1f");
    ShowFloat(*MaxTauBox, parameters.MaxTimeConstant, "%.1f");
    ShowFloat(*SigmoidParameterBox, parameters.SigmoidParameter, "%.1f");
    ShowFloat(*PMutBox, parameters.MutationRate, "%.2f");
}

void TRobotSetupForm::SetBodyParameters(TDifferentiallySteeredBodyParameters& parameters)
{
    BodyParameters = &parameters;
    ShowFloat(*MassBox, parameters.Mass, "%.2f");
    ShowFloat(*RadiusBox, parameters.Radius, "%.2f");
    // Shown in exponent form, which the column's left was sized for in the constructor.
    ShowFloat(*MomentOfInertiaBox, parameters.MomentOfInertia, "%.3e");
    ShowFloat(*WheelRadiusBox, parameters.WheelRadius, "%.2f");
    ShowFloat(*HeightBox, parameters.Height, "%.2f");
    ShowFloat(*AlphaBox, parameters.Alpha, "%.4f");
    ShowFloat(*BetaBox, parameters.Beta, "%.4f");
}

TRobotSetupForm::Values TRobotSetupForm::ReadValues() const
{
    Values v{};
    v.Mass = ReadFloat(*MassBox, "Mass");
    v.Radius = ReadFloat(*RadiusBox, "Radius");
    v.MomentOfInertia = ReadFloat(*MomentOfInertiaBox, "Moment of inertia");
    v.WheelRadius = ReadFloat(*WheelRadiusBox, "Wheel radius");
    v.Height = ReadFloat(*HeightBox, "Height");
    v.Alpha = ReadFloat(*AlphaBox, "Alpha");
    v.Beta = ReadFloat(*BetaBox, "Beta");
    v.Range = ReadFloat(*SensorRangeBox, "Range");
    // An unchanged box yields the remembered radians exactly; otherwise the degree text is
    // converted, so 45 becomes about 0.7854 rad.
    if (const std::optional<double> stored = UnchangedValue(*SensorOpeningAngleBox))
        v.OpeningAngle = *stored;
    else
        v.OpeningAngle = ReadFloat(*SensorOpeningAngleBox, "Opening angle") * Pi / 180;
    v.NumberOfInputs = ReadInt(*NInputsBox, "Number of inputs");
    v.NumberOfNeurons = ReadInt(*NNeuronsBox, "Number of neurons");
    v.WeightRange = ReadFloat(*WeightRangeBox, "Weight range");
    v.MinTimeConstant = ReadFloat(*MinTauBox, "Minimum time constant");
    v.MaxTimeConstant = ReadFloat(*MaxTauBox, "Maximum time constant");
    v.SigmoidParameter = ReadFloat(*SigmoidParameterBox, "Sigmoid parameter");
    v.MutationRate = ReadFloat(*PMutBox, "Parametric mutation rate");
    // The checks run only after every box has been read, so a conversion error is reported before
    // any range error, and the neuron count is checked first.
    CheckNumberOfNeurons(v.NumberOfNeurons);
    CheckRange(v.Mass, MassRange);
    CheckRange(v.MomentOfInertia, MomentOfInertiaRange);
    CheckRange(v.WheelRadius, WheelRadiusRange);
    CheckRange(v.Height, HeightRange);
    CheckRange(v.Alpha, AlphaRange);
    CheckRange(v.Beta, BetaRange);
    CheckRange(v.WeightRange, WeightRangeRange);
    // The two time constants are checked together, as the experiment dialog checks its velocities.
    CheckMinMax(v.MinTimeConstant, MinTimeConstantRange, v.MaxTimeConstant, MaxTimeConstantRange);
    CheckRange(v.SigmoidParameter, SigmoidParameterRange);
    CheckRange(v.Range, SensorRangeRange);
    return v;
}

void TRobotSetupForm::btnOKClick()
{
    const int neurons = ReadInt(*NNeuronsBox, "Number of neurons");
    // A count of 0 or 1 is refused with a message and the dialog stays open; a text that is not a
    // number throws from ReadInt before this.
    if (neurons <= 1) {
        platform::ShowMessage("There must be at least two neurons in the network, in order to obtain motor output");
        return;
    }
    // ReadValues reads the count again and throws on any bad or out-of-range box, so
    // ApplyParameters is reached only with a full, checked record.
    const Values values = ReadValues();
    ApplyParameters(values);
    // OnApply runs after the objects have been written. If it throws, accept() is not reached,
    // though the objects already hold the new values.
    if (OnApply)
        OnApply();
    accept();
}

void TRobotSetupForm::ApplyParameters(const Values& v)
{
    PLATFORM_ASSERT(TemplateRobot && BodyParameters && IRSensorParameters && BrainParameters);
    // Sets the robot's name to the scene name on every apply.
    TemplateRobot->Name = RobotSceneName;
    BodyParameters->Mass = v.Mass;
    BodyParameters->Radius = v.Radius;
    BodyParameters->MomentOfInertia = v.MomentOfInertia;
    BodyParameters->WheelRadius = v.WheelRadius;
    BodyParameters->Height = v.Height;
    BodyParameters->Alpha = v.Alpha;
    BodyParameters->Beta = v.Beta;
    IRSensorParameters->Range = v.Range;
    IRSensorParameters->OpeningAngle = v.OpeningAngle;
    // A robot without a body has no sensors to update. Sensors are numbered from 1, and only those
    // that are TIRSensor take the new angle and range.
    if (TemplateRobot->Body) {
        TSensors& list = TemplateRobot->Body->Sensors;
        for (int i = 1; i <= list.GetNumberOfSensors(); ++i)
            if (auto* ir = dynamic_cast<TIRSensor*>(&list.GetSensor(i))) {
                ir->OpeningAngle = IRSensorParameters->OpeningAngle;
                ir->Range = IRSensorParameters->Range;
            }
    }
    BrainParameters->NumberOfInputs = v.NumberOfInputs;
    BrainParameters->NumberOfNeurons = v.NumberOfNeurons;
    BrainParameters->WeightRange = v.WeightRange;
    BrainParameters->MinTimeConstant = v.MinTimeConstant;
    BrainParameters->MaxTimeConstant = v.MaxTimeConstant;
    BrainParameters->SigmoidParameter = v.SigmoidParameter;
    BrainParameters->MutationRate = v.MutationRate;
}

}  // namespace taviro
