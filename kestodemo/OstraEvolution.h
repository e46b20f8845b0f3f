#pragma once
// The evolution window: sets up, runs, pauses and ends an evolution of a
// robot's behavioural organiser, and replays the best robot in a 3D view
// (OstraReplay.cpp). It keeps all of its state itself.
#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestodemo/EvolutionSettings.h"
#include "kestodemo/KestoRobotSimulation.h"
#include "kestodemo/SetupFile.h"
#include "kestolib/Kesto.h"
#include "platform/RunLoop.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace kestodemo {

class TOstraEvolutionForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 815;
    static constexpr int DesignedHeight = 699;
    static constexpr double InitialBestFitness = -1e10;

    explicit TOstraEvolutionForm(QWidget* owner = nullptr);
    ~TOstraEvolutionForm() override;

    // The folder setup.txt lives in and relative paths are taken from: the
    // executable's folder unless a test names another.
    static std::string ProgramFolder();
    static void SetProgramFolder(const std::string& folder);

    // Called by the main window before the window is shown.
    void InitializeForm();
    void LoadSetup();
    void SaveSetup();

    void BrowseArenaButtonClick();
    void BrowseRobotButtonClick();
    void InitializeButtonClick();
    void RunButtonClick();
    void PauseButtonClick();
    void InspectButtonClick();
    void EndButtonClick();
    void CloseButtonClick();
    void RecordAVI1Click();
    void ShowHUDtext1Click();
    void PopupMenu1Popup();

    // The rest of the generation under evaluation: its individuals evaluated,
    // the two log lines, the new generation. Public for the benchmark.
    void EvaluateGeneration();

    // Controls, named as the window's design names them.
    QLineEdit* ArenaFileNameBox = nullptr;
    QPushButton* BrowseArenaButton = nullptr;
    QLineEdit* RobotFileNameBox = nullptr;
    QPushButton* BrowseRobotButton = nullptr;
    QLineEdit* PopulationSizeBox = nullptr;
    QLineEdit* CrossoverProbabilityBox = nullptr;
    QLineEdit* ParametricMutationRateBox = nullptr;
    QLineEdit* TournamentSizeBox = nullptr;
    QLineEdit* TournamentSelectionProbabilityBox = nullptr;
    QLineEdit* RandSeedBox = nullptr;
    QLineEdit* MaximumSimulationTimeBox = nullptr;
    QLineEdit* TimeStepBox = nullptr;
    QLineEdit* PolynomialDegreeBox = nullptr;
    QLineEdit* CoefficientRangeBox = nullptr;
    QGroupBox* ActionsGroupBox = nullptr;
    QPushButton* InitializeButton = nullptr;
    QPushButton* RunButton = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* InspectButton = nullptr;
    QPushButton* EndButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLineEdit* StatusBox = nullptr;
    QLineEdit* GenerationBox = nullptr;
    QLineEdit* IndividualBox = nullptr;
    QLineEdit* MaxFitnessBox = nullptr;
    QGroupBox* WorldViewGroupBox = nullptr;
    QWidget* WorldViewPanel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* RecordAVI1 = nullptr;
    QAction* ShowHUDtext1 = nullptr;

    // The window's state, in the design's order.
    std::unique_ptr<kesto::TArena> Arena;
    std::unique_ptr<kesto::TRobot> TemplateRobot;
    std::unique_ptr<kesto::TRobotSimulationParameters> SimulationParameters;
    std::unique_ptr<TKestoRobotSimulation> Simulation;
    std::unique_ptr<kesto::TEA> EA;
    bool PauseRequested = false;
    bool PausedBeforeBreeding = false;
    // The generation whose maximum and average fitness the summary holds.
    int RecordedGeneration = -1;
    std::unique_ptr<kesto::TSimulation3DViewer> Viewer;
    std::string RunTimeStamp;
    std::unique_ptr<kesto::TResultList> SummaryList;
    std::unique_ptr<kesto::TResultItem> SummaryHeader;
    std::unique_ptr<kesto::TResultItem> MaxFitnessItem;
    std::unique_ptr<kesto::TResultItem> AvgFitnessItem;
    // The robot file's header during a replay; its three lists are written
    // as the replay goes (kesto::TResultListWriter), never held whole.
    std::unique_ptr<kesto::TResultItem> InspectionHeader;
    double BestFitness = InitialBestFitness;
    std::unique_ptr<kesto::TRobot> BestRobot;
    bool RecordAVI = false;
    bool ShowHUD = true;

    // The run folder "Run_" + RunTimeStamp in the current folder.
    std::string RunFolder() const;
    bool Running() const { return Control.Running(); }

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    void done(int result) override;
    void reject() override;

private:
    // One step of the run loop: the next individual evaluated, and after the
    // last one of a generation its log lines and the new generation.
    void EvaluateNextIndividual();
    void EvaluateIndividual(int i);
    void EndGeneration();
    // Writes the run's summary into the run folder and ends the run; its full
    // path. When writing fails the run stays as it was.
    std::string EndRun();
    void BuildControls();
    QPushButton* MakeButton(QWidget* parent, const char* name, const char* text);
    void SetButtons(bool initialize, bool run, bool pause, bool inspect, bool end, bool close);
    void EnterPaused();
    void SetStatus(const char* text);
    TEvolutionBoxTexts BoxTexts() const;
    void InitializeRunSummary(const std::string& stamp, const TEvolutionBoxTexts& texts);
    std::string UniqueRunTimeStamp() const;
    // Makes the run folder in the current folder if it is missing; its full path.
    std::string MakeRunFolder() const;
    void Browse(QLineEdit& box);
    // A close during a run or replay: a run pauses after its individual, a
    // replay ends what it shows; the window closes when the handler returns.
    void DeferCloseForRun();
    // The replay's steps; the caller restores the window whatever happens.
    void Replay();
    // The 3D view, made with the window; Initialize shows its arena in it.
    void BuildViewer();
    bool StartRecordingIfAsked();
    // Adds the video's frames up to `frames`, the first a new picture, the
    // rest repeating it; false when the video failed and has ended.
    bool AddFramesThrough(std::int64_t frames, std::int64_t& recorded);
    void EndRecording();
    // The number in the robot file's name.
    int ReplayedGeneration() const;

    // setup.txt's lines and the boxes' texts as they were read: a box left as
    // it was writes its line back byte for byte.
    std::optional<TSetupLines> SetupAsRead;
    std::pair<QString, QString> BoxesAsRead;

    // The next individual of the generation to evaluate, 1-based; past the
    // last, the generation waits to be bred.
    int NextIndividual = 1;
    std::vector<QWidget*> SetupGroups;  // disabled while a run holds the set-up
    platform::RunControl Control{this};
    bool Recording = false;
    QSize MinimumBeforeRecording, MaximumBeforeRecording;
};

}  // namespace kestodemo
