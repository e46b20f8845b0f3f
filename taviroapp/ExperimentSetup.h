#pragma once
// The experiment dialog: static or moving obstacles and their speed range.
#include "taviroapp/FormSupport.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace taviro {

class TExperimentSetupForm : public TSetupDialog {
    Q_OBJECT
public:
    explicit TExperimentSetupForm(QWidget* owner = nullptr);

    // Selects the environment type and sets the edits to its texts.
    void SetStaticEnvironment(bool isStatic);
    // Shows the velocities (m/s) with "%.2f", or whole where that rounds them.
    void SetObstacleVelocities(double minVelocity, double maxVelocity);

    void rgEnvironmentTypeClick();
    // Reads both velocities (a box not changed keeps its stored value); a bad
    // one, one outside its range or a maximum below the minimum leaves the
    // dialog open and the fields as they were.
    void btnOKClick();

    double ObstacleMinVelocity = 0.0;  // m/s
    double ObstacleMaxVelocity = 0.0;  // m/s
    bool StaticEnvironment = false;

    QGroupBox* rgEnvironmentType = nullptr;
    QRadioButton* StaticItem = nullptr;
    QRadioButton* DynamicItem = nullptr;
    QGroupBox* ObstacleGroupBox = nullptr;
    QLineEdit* edtObstacleMinVelocity = nullptr;
    QLineEdit* edtObstacleMaxVelocity = nullptr;

private:
    QButtonGroup* EnvironmentButtons_ = nullptr;
};

}  // namespace taviro
