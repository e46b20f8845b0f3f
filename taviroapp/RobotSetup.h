#pragma once
// The robot dialog: body, brain and IR-sensor parameters, edited in place.
#include "taviroapp/FormSupport.h"

#include <functional>

#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "simulation/Robot.h"
#include "simulation/SingleRNNBrain.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace taviro {

class TRobotSetupForm : public TSetupDialog {
    Q_OBJECT
public:
    explicit TRobotSetupForm(QWidget* owner = nullptr);

    void SetTemplateRobot(TRobot& robot) { TemplateRobot = &robot; }
    void SetIRSensorParameters(TIRSensorParameters& parameters);
    void SetBrainParameters(TSingleRNNBrainParameters& parameters);
    void SetBodyParameters(TDifferentiallySteeredBodyParameters& parameters);

    // Fewer than two neurons, more than the bound, or a value outside its range
    // (TypedValues.h) is refused before anything is written. A box whose text
    // was not changed keeps its stored value.
    void btnOKClick();
    void SensorOpeningTrackBarChange();

    // Run by OK once the values are written, before the dialog closes: what it
    // raises keeps the dialog open (the owner makes what the values need here).
    std::function<void()> OnApply;

    TRobot* TemplateRobot = nullptr;
    TDifferentiallySteeredBodyParameters* BodyParameters = nullptr;
    TIRSensorParameters* IRSensorParameters = nullptr;
    TSingleRNNBrainParameters* BrainParameters = nullptr;

    QLineEdit* MassBox = nullptr;
    QLineEdit* RadiusBox = nullptr;
    QLineEdit* MomentOfInertiaBox = nullptr;
    QLineEdit* WheelRadiusBox = nullptr;
    QLineEdit* HeightBox = nullptr;
    QLineEdit* AlphaBox = nullptr;
    QLineEdit* BetaBox = nullptr;
    QLineEdit* NNeuronsBox = nullptr;
    QLineEdit* NInputsBox = nullptr;
    QLineEdit* WeightRangeBox = nullptr;
    QLineEdit* MinTauBox = nullptr;
    QLineEdit* MaxTauBox = nullptr;
    QLineEdit* SigmoidParameterBox = nullptr;
    QLineEdit* PMutBox = nullptr;
    QLineEdit* NSensorsBox = nullptr;
    QLineEdit* SensorRangeBox = nullptr;
    QLineEdit* SensorOpeningAngleBox = nullptr;
    QSlider* SensorOpeningTrackBar = nullptr;

private:
    // Everything OK writes, read and checked first.
    struct Values;
    Values ReadValues() const;
    void ApplyParameters(const Values& values);
};

}  // namespace taviro
