#pragma once
// The main window: owns the settings of an experiment (algorithm settings,
// template robot and its parameter objects, obstacle speeds, environment type,
// arena file), edits them through the setup dialogs and opens the run window
// once all four setups have been confirmed.
#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "engine/EA.h"
#include "simulation/DCMotor.h"
#include "simulation/DefaultRobot.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "simulation/Robot.h"
#include "simulation/SingleRNNBrain.h"

class QAction;
class QLabel;
class QMenu;

namespace taviro {

// The application object as the program sets it up at start: its name, and
// message boxes titled "Taviro, v1.0". Window titles are the captions alone.
void SetUpApplication();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void CreateDefaultRobot();
    // A template robot made from these parameter objects, the brain's mutation
    // rate first set to the algorithm's; the window's own robot stays as it is.
    std::unique_ptr<TRobot> RebuildRobot(const TDifferentiallySteeredBodyParameters& body, TIRSensorParameters& sensor,
                                         TSingleRNNBrainParameters& brain) const;
    void UpdateRunMenu();

    void Experiment1Click();
    void Arena1Click();
    void Robot1Click();
    void EvolutionaryAlgorithm1Click();
    void RunEvolution1Click();
    void About1Click();
    void Exit1Click();
    void FormResize();

    QLabel* NameLabel = nullptr;
    QMenu* File1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Setup1 = nullptr;
    QAction* Experiment1 = nullptr;
    QAction* Arena1 = nullptr;
    QAction* Robot1 = nullptr;
    QAction* EvolutionaryAlgorithm1 = nullptr;
    QMenu* Analysis1 = nullptr;
    QAction* RunEvolution1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

    std::unique_ptr<TEAParameters> EAParameters;
    std::unique_ptr<TRobot> TemplateRobot;
    std::unique_ptr<TDifferentiallySteeredBodyParameters> BodyParameters;
    std::unique_ptr<TSingleRNNBrainParameters> BrainParameters;
    std::unique_ptr<TIRSensorParameters> IRSensorParameters;
    std::unique_ptr<TDCMotorParameters> MotorParameters;
    // Makes the template robot from the parameter objects (a seam for tests).
    std::function<std::unique_ptr<TRobot>(const TDifferentiallySteeredBodyParameters&, TIRSensorParameters&,
                                          const TDCMotorParameters&, const TSingleRNNBrainParameters&)>
        RobotAssembler = AssembleRobot;
    bool ExperimentIsSet = false;
    bool ArenaIsSet = false;
    bool EAIsSet = false;
    bool RobotIsSet = false;
    double ObstacleMinVelocity = 0.0;  // m/s
    double ObstacleMaxVelocity = 0.0;  // m/s
    bool StaticEnvironment = false;
    std::string ArenaFileName;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Check marks show what the program has confirmed, never a click.
    void ShowCheckMarks();
};

}  // namespace taviro
