/*
 * Builds the experiment dialog, where the environment is chosen as static or dynamic and, for a
 * dynamic one, the obstacles' minimum and maximum speed is set in m/s. The radio buttons drive
 * rgEnvironmentTypeClick, which enables or greys the obstacle boxes and resets their texts. A
 * caller must therefore call SetStaticEnvironment before SetObstacleVelocities, or the reset
 * overwrites the speeds just shown. btnOKClick reads and checks both boxes, and only then copies
 * them, with the environment type, into the public fields the owner reads after exec().
 */
#include "taviroapp/ExperimentSetup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "taviroapp/TypedValues.h"

namespace taviro {

TExperimentSetupForm::TExperimentSetupForm(QWidget* owner)
    : TSetupDialog(owner, "ExperimentSetupForm", "Experiment setup", 311, 161, "btnOK", "btnCancel")
{
    rgEnvironmentType = new QGroupBox("Environment", this);
    rgEnvironmentType->setObjectName("rgEnvironmentType");
    rgEnvironmentType->setGeometry(8, 8, 97, 73);
    StaticItem = new QRadioButton("Static", rgEnvironmentType);
    StaticItem->setGeometry(10, 22, 80, 17);
    DynamicItem = new QRadioButton("Dynamic", rgEnvironmentType);
    DynamicItem->setGeometry(10, 46, 80, 17);
    // The ids 0 and 1 mark static and dynamic, but the handler reads StaticItem itself rather than
    // the id.
    EnvironmentButtons_ = new QButtonGroup(this);
    EnvironmentButtons_->addButton(StaticItem, 0);
    EnvironmentButtons_->addButton(DynamicItem, 1);
    StaticItem->setChecked(true);

    ObstacleGroupBox = new QGroupBox("Obstacles", this);
    ObstacleGroupBox->setObjectName("ObstacleGroupBox");
    ObstacleGroupBox->setGeometry(112, 8, 191, 73);
    const int boxLeft = ColumnLeft(*ObstacleGroupBox, 8, {"Minimum velocity", "Maximum velocity"}, 104);
    constexpr int BoxWidth = 45;
    MakeLabel(ObstacleGroupBox, "Minimum velocity", 8, 24);
    edtObstacleMinVelocity = MakeEdit(ObstacleGroupBox, "edtObstacleMinVelocity", "0.0", boxLeft, 20, BoxWidth);
    MakeLabel(ObstacleGroupBox, "m/s", boxLeft + BoxWidth + 5, 24);
    MakeLabel(ObstacleGroupBox, "Maximum velocity", 8, 48);
    edtObstacleMaxVelocity = MakeEdit(ObstacleGroupBox, "edtObstacleMaxVelocity", "0.0", boxLeft, 44, BoxWidth);
    MakeLabel(ObstacleGroupBox, "m/s", boxLeft + BoxWidth + 5, 48);

    // idClicked is emitted for clicks, not for setChecked, which is why the constructor and
    // SetStaticEnvironment call the handler themselves.
    connect(EnvironmentButtons_, &QButtonGroup::idClicked, this,
            platform::Guarded([this] { rgEnvironmentTypeClick(); }));
    connect(OKButton(), &QPushButton::clicked, this, platform::Guarded([this] { btnOKClick(); }));
    // Sets the starting state: static is checked, so the obstacle boxes start disabled and show
    // 0.0.
    rgEnvironmentTypeClick();
}

void TExperimentSetupForm::SetStaticEnvironment(bool isStatic)
{
    StaticEnvironment = isStatic;
    (isStatic ? StaticItem : DynamicItem)->setChecked(true);
    rgEnvironmentTypeClick();
}

void TExperimentSetupForm::SetObstacleVelocities(double minVelocity, double maxVelocity)
{
    ShowFloat(*edtObstacleMinVelocity, minVelocity, "%.2f");
    ShowFloat(*edtObstacleMaxVelocity, maxVelocity, "%.2f");
}

void TExperimentSetupForm::rgEnvironmentTypeClick()
{
    const bool isStatic = StaticItem->isChecked();
    ObstacleGroupBox->setEnabled(!isStatic);
    SetEditInactive(*edtObstacleMinVelocity, isStatic);
    SetEditInactive(*edtObstacleMaxVelocity, isStatic);
    // Switching type discards what the boxes held. The minimum becomes 0.0 in both cases, and the
    // maximum becomes 0.0 when static and 0.05 when dynamic.
    ShowFloat(*edtObstacleMinVelocity, 0.0, "%.1f");
    if (isStatic)
        ShowFloat(*edtObstacleMaxVelocity, 0.0, "%.1f");
    else
        ShowFloat(*edtObstacleMaxVelocity, 0.05, "%.2f");
}

void TExperimentSetupForm::btnOKClick()
{
    const double minVelocity = ReadFloat(*edtObstacleMinVelocity, "Minimum velocity");
    const double maxVelocity = ReadFloat(*edtObstacleMaxVelocity, "Maximum velocity");
    // Both values are read and checked before any field is written. A failed read or check
    // therefore leaves all three fields as they were and never reaches accept().
    CheckMinMax(minVelocity, MinVelocityRange, maxVelocity, MaxVelocityRange);
    ObstacleMinVelocity = minVelocity;
    ObstacleMaxVelocity = maxVelocity;
    StaticEnvironment = StaticItem->isChecked();
    accept();
}

}  // namespace taviro
