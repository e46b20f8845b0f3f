#pragma once
// The run window: initialises a population of robots, runs the evolution
// generation by generation inside the Run EA handler, pauses, stops and, while
// paused, replays the best individual in the 3D view.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/EA.h"
#include "platform/RunLoop.h"
#include "simulation/Arena.h"
#include "simulation/Robot.h"
#include "simulation/RobotSimulation.h"
#include "simulation/SingleRNNBrain.h"
#include "viewer/Simulation3DViewer.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace taviro {

class TExperimentForm : public QDialog {
    Q_OBJECT
public:
    explicit TExperimentForm(QWidget* owner = nullptr);
    ~TExperimentForm() override;

    // Set-up before showing; the window never frees what it is given.
    void SetEAParameters(TEAParameters& parameters) { EAParameters = &parameters; }
    void SetTemplateRobot(TRobot& robot) { TemplateRobot = &robot; }
    void SetBrainParameters(TSingleRNNBrainParameters& parameters) { BrainParameters = &parameters; }
    // Raises an error naming the file when it is not an existing file, or the
    // reader's error when it cannot be read.
    void SetArenaFileName(const std::string& fileName);
    void ReloadArena();

    void InitializeButtonClick();
    void RunEAButtonClick();
    void PauseButtonClick();
    void StopEAButtonClick();
    void EvaluateBestButtonClick();
    void ShowBestIndividual();
    void chkShowSensorsClick();
    void FormResize();

    bool StopRequested() const { return Run_.StopRequested(); }
    bool Paused() const { return Run_.Paused(); }
    bool Running() const { return Run_.Running(); }
    // The run waits in its pause: only then may the best individual be replayed.
    bool WaitingInPause() const { return WaitingInPause_; }

    QGroupBox* GroupBox8 = nullptr;
    QPushButton* InitializeButton = nullptr;
    QPushButton* RunEAButton = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* StopEAButton = nullptr;
    QPushButton* EvaluateBestButton = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* MaxLabel = nullptr;
    QLabel* AverageLabel = nullptr;
    QLabel* EvaluatedLabel = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* SimulationTimeBox = nullptr;
    QLineEdit* TimeStepBox = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chkVisualize = nullptr;
    QCheckBox* chkShowSensors = nullptr;
    QGroupBox* VisualizationGroupBox = nullptr;
    QFrame* WorldViewPanel = nullptr;

    std::unique_ptr<TEA> EA;                // from Initialize to the end of the run
    TEAParameters* EAParameters = nullptr;  // the main window's
    TRobot* TemplateRobot = nullptr;        // the main window's
    std::unique_ptr<TArena> Arena;
    std::unique_ptr<TSimulation3DViewer> Viewer;           // from Initialize to the end of the run
    TSingleRNNBrainParameters* BrainParameters = nullptr;  // the main window's
    std::string ArenaFileName;
    bool StaticEnvironment = false;
    double ObstacleMinVelocity = 0.0;  // m/s
    double ObstacleMaxVelocity = 0.0;  // m/s
    std::int32_t ObstacleSeed = 0;     // 1..100000, drawn at Initialize

    // Called after the last evaluation of every generation, before the next one
    // is made: the population then holds the fitness each member just earned.
    std::function<void(const TEA&)> OnGenerationEvaluated;
    // Called once the new generation is made and its average shown.
    std::function<void(const TEA&)> OnNewGeneration;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The two time boxes, checked against their ranges and the robot's time
    // constants so that an evaluation can run, end and stay finite.
    TRobotSimulationParameters ReadRunParameters() const;
    void RunGenerations(const TRobotSimulationParameters& parameters);
    // Resets the robot and the arena for one evaluation as the run does it.
    void PrepareEvaluation(TRobotSimulation& simulation, const TRobotSimulationParameters& parameters, TRobot& robot);
    // Steps to the end of the evaluation; false when the run must end at once.
    bool Simulate(TRobotSimulation& simulation, TRobot& robot);
    void WaitInPause();
    // The generation step, made again after a Pause that abandoned it; false
    // when the run must end instead.
    bool BreedNextGeneration();
    bool RunMustEnd() const { return Run_.CloseRequested() || RunFailed_; }
    void EndRun();
    void ShowAverageFitness();
    void FreeView();

    platform::RunControl Run_;
    bool WaitingInPause_ = false;
    bool RunFailed_ = false;
    int Evaluated_ = 0;
    // The best fitness evaluated in this run; none before its first evaluation.
    bool HasBest_ = false;
    double Best_ = 0.0;
};

// The individual as a robot; anything else is a broken contract.
TRobot& AsRobot(TAgent& agent);

}  // namespace taviro
