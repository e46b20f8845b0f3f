#include "taviroapp/Experiment.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QPushButton>

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "scene3d/GLSceneViewer.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/SingleRNNBrain.h"
#include "taviroapp/FormSupport.h"
#include "taviroapp/SizeLimits.h"
#include "taviroapp/TypedValues.h"

namespace taviro {

namespace {

// Undrawn steps let the event loop run at most every 20 ms, and less often
// where a pass is dear: a pass repaints the changed labels through the
// OpenGL-composed window, which in software rendering costs as much as ten
// thousand simulation steps. Passes then take at most a twentieth of the run.
constexpr std::uint32_t PumpIntervalMs = 20;
constexpr double MaxPumpShare = 0.05;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int top, bool enabled)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(8, top, 177, 25);
    button->setEnabled(enabled);
    // Enter presses no button in this window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                     int height)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setGeometry(left, top, width, height);
    return group;
}

QLabel* MakeStatusLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    QLabel* label = MakeLabel(parent, text, left, top, name);
    label->resize(parent->width() - left - 4, label->height());
    return label;
}

}  // namespace

TRobot& AsRobot(TAgent& agent)
{
    auto* robot = dynamic_cast<TRobot*>(&agent);
    PLATFORM_ASSERT(robot != nullptr);
    return *robot;
}

TExperimentForm::TExperimentForm(QWidget* owner) : QDialog(owner), Run_(this, PumpIntervalMs, MaxPumpShare)
{
    setObjectName("ExperimentForm");
    setFont(FormFont());
    setWindowTitle("Taviro, v1.0 - Evolutionary simulation");
    setMinimumSize(637, 467);
    resize(637, 467);

    GroupBox8 = MakeGroup(this, "GroupBox8", "EA test", 6, 8, 195, 185);
    // The style draws a group's title above its frame, not across it: the
    // designed contents move down below the frame's top edge.
    const int down = std::max(0, GroupBox8->contentsRect().top() + 1 - 16);
    InitializeButton = MakeButton(GroupBox8, "InitializeButton", "Initialize", 16 + down, true);
    RunEAButton = MakeButton(GroupBox8, "RunEAButton", "Run EA", 48 + down, false);
    PauseButton = MakeButton(GroupBox8, "PauseButton", "Pause", 80 + down, false);
    StopEAButton = MakeButton(GroupBox8, "StopEAButton", "Stop EA", 112 + down, false);
    EvaluateBestButton = MakeButton(GroupBox8, "EvaluateBestButton", "Re-evaluate best individual", 144 + down, false);

    GroupBox1 = MakeGroup(this, "GroupBox1", "Performance:", 8, 200, 193, 89);
    // The captions end in one column, as designed, whatever the system font's widths.
    const QFontMetrics metrics = GroupBox1->fontMetrics();
    const int captionEnd = std::max({28 + metrics.horizontalAdvance("Maximum fitness:"),
                                     33 + metrics.horizontalAdvance("Average fitness:"),
                                     6 + metrics.horizontalAdvance("Evaluated individuals:")});
    const auto captionLeft = [&](const QString& caption) { return captionEnd - metrics.horizontalAdvance(caption); };
    MaxLabel = MakeStatusLabel(GroupBox1, "MaxLabel", "Maximum fitness:", captionLeft("Maximum fitness:"), 16 + down);
    AverageLabel =
        MakeStatusLabel(GroupBox1, "AverageLabel", "Average fitness:", captionLeft("Average fitness:"), 40 + down);
    EvaluatedLabel = MakeStatusLabel(GroupBox1, "EvaluatedLabel",
                                     "Evaluated individuals:", captionLeft("Evaluated individuals:"), 64 + down);

    GroupBox3 = MakeGroup(this, "GroupBox3", "Run parameters:", 8, 296, 193, 73);
    const int boxLeft = ColumnLeft(*GroupBox3, 15, {"Simulation time:", "Time step:"}, 90);
    MakeLabel(GroupBox3, "Simulation time:", 15, 20 + down, "Label21");
    SimulationTimeBox = MakeEdit(GroupBox3, "SimulationTimeBox", "20.0", boxLeft, 16 + down, 51);
    MakeLabel(GroupBox3, "Time step:", 15, 44 + down, "Label22");
    TimeStepBox = MakeEdit(GroupBox3, "TimeStepBox", "0.01", boxLeft, 40 + down, 51);
    // The run's times stay readable while a population exists.
    KeepReadableWhenDisabled(*SimulationTimeBox);
    KeepReadableWhenDisabled(*TimeStepBox);

    GroupBox2 = MakeGroup(this, "GroupBox2", "3D visualization", 8, 376, 193, 49);
    chkVisualize = new QCheckBox("Activate", GroupBox2);
    chkVisualize->setObjectName("chkVisualize");
    chkVisualize->setGeometry(8, 24, 177, 17);
    chkShowSensors = new QCheckBox("Show sensors", GroupBox2);  // made last: it lies on top
    chkShowSensors->setObjectName("chkShowSensors");
    chkShowSensors->setGeometry(88, 25, 97, 17);
    chkShowSensors->setChecked(true);

    VisualizationGroupBox = MakeGroup(this, "VisualizationGroupBox", "Elapsed time = ", 208, 8, 409, 417);
    WorldViewPanel = new QFrame(VisualizationGroupBox);
    WorldViewPanel->setObjectName("WorldViewPanel");
    WorldViewPanel->setFrameShape(QFrame::Panel);
    WorldViewPanel->setFrameShadow(QFrame::Raised);
    WorldViewPanel->setGeometry(8, 16 + down, 392, 391);
    // The window of a 3D view draws through OpenGL. A hidden OpenGL surface
    // from the start has the native window made that way at once: added by
    // the first Initialize, the view would make Qt replace the window, which
    // the desktop then places anew.
    if (scene3d::TGLSceneViewer::IsOpenGLAvailable()) {
        auto* surface = new QOpenGLWidget(WorldViewPanel);
        surface->setObjectName("OpenGLSurface");
        surface->setGeometry(0, 0, 1, 1);
        surface->hide();
    }

    setTabOrder(RunEAButton, StopEAButton);
    setTabOrder(StopEAButton, EvaluateBestButton);
    setTabOrder(EvaluateBestButton, PauseButton);
    setTabOrder(PauseButton, InitializeButton);
    setTabOrder(InitializeButton, chkVisualize);
    setTabOrder(chkVisualize, chkShowSensors);
    setTabOrder(chkShowSensors, SimulationTimeBox);
    setTabOrder(SimulationTimeBox, TimeStepBox);

    connect(InitializeButton, &QPushButton::clicked, this, platform::Guarded([this] { InitializeButtonClick(); }));
    connect(RunEAButton, &QPushButton::clicked, this, platform::Guarded([this] { RunEAButtonClick(); }));
    connect(PauseButton, &QPushButton::clicked, this, platform::Guarded([this] { PauseButtonClick(); }));
    connect(StopEAButton, &QPushButton::clicked, this, platform::Guarded([this] { StopEAButtonClick(); }));
    connect(EvaluateBestButton, &QPushButton::clicked, this, platform::Guarded([this] { EvaluateBestButtonClick(); }));
    connect(chkShowSensors, &QCheckBox::toggled, this, platform::Guarded([this] { chkShowSensorsClick(); }));
    FormResize();
}

TExperimentForm::~TExperimentForm()
{
    // The view reads the arena: it goes first.
    Viewer.reset();
    EA.reset();
    Arena.reset();
}

void TExperimentForm::SetArenaFileName(const std::string& fileName)
{
    ArenaFileName = fileName;
    if (!IsExistingFile(fileName))
        throw platform::EFileError("The arena file \"" + fileName + "\" does not exist.");
    ReloadArena();
}

void TExperimentForm::ReloadArena()
{
    FreeView();
    Arena.reset();
    Arena = std::make_unique<TArena>(ArenaFileName);
}

void TExperimentForm::FreeView() { Viewer.reset(); }

TRobotSimulationParameters TExperimentForm::ReadRunParameters() const
{
    PLATFORM_ASSERT(TemplateRobot != nullptr && BrainParameters != nullptr);
    TRobotSimulationParameters p;
    p.MaximumTime = ReadFloat(*SimulationTimeBox, "Simulation time");
    p.TimeStep = ReadFloat(*TimeStepBox, "Time step");
    CheckRunTimes(p, *BrainParameters, dynamic_cast<const TDifferentiallySteeredBody*>(TemplateRobot->Body.get()));
    return p;
}

void TExperimentForm::InitializeButtonClick()
{
    if (Run_.Running())
        return;
    ReadRunParameters();  // refused while the boxes can still be mended
    PLATFORM_ASSERT(EAParameters != nullptr && TemplateRobot != nullptr && BrainParameters != nullptr);
    CheckRunSizes(*EAParameters, *BrainParameters);  // before any memory is taken

    platform::Randomize();
    ObstacleSeed = static_cast<std::int32_t>(platform::Trunc(platform::Random() * 100000)) + 1;
    try {
        EA.reset();
        auto ea = std::make_unique<TEA>();
        ea->SetParameters(*EAParameters);
        // A generation of large tournaments takes seconds to breed: the window
        // answers meanwhile. A close or a Pause abandons the breeding, which
        // leaves the evaluated generation and the generator as they were;
        // Stop acts after the generation, as designed.
        ea->SetBreedingPoll([this] {
            Run_.Pump();
            if (RunMustEnd() || Run_.Paused())
                throw evolution::TBreedingAbandoned{};
        });
        for (int k = 1; k <= EAParameters->PopulationSize; ++k) {
            TRobot robot(*TemplateRobot);
            robot.Brain = std::make_unique<TSingleRNNBrain>(*BrainParameters);
            ea->Population().AddIndividual(robot);
        }
        EA = std::move(ea);
        SimulationTimeBox->setEnabled(false);
        TimeStepBox->setEnabled(false);

        ReloadArena();  // frees the old view first
        Viewer = std::make_unique<TSimulation3DViewer>(WorldViewPanel);
        Viewer->SetArena(Arena.get());
        Viewer->ShowSensors = chkShowSensors->isChecked();
        Viewer->Generate3DArena();
        Viewer->GenerateRobot(*TemplateRobot);
        FormResize();
        if (!StaticEnvironment)
            Arena->RandomizeObstacleVelocities(ObstacleSeed, ObstacleMinVelocity, ObstacleMaxVelocity);
        Viewer->UpdateArena();
    } catch (...) {
        // Back to Ready: no population, no view, the boxes editable again.
        FreeView();
        EA.reset();
        SimulationTimeBox->setEnabled(true);
        TimeStepBox->setEnabled(true);
        throw;
    }
    // The figures of the previous run go with its population.
    MaxLabel->setText("Maximum fitness:");
    AverageLabel->setText("Average fitness:");
    EvaluatedLabel->setText("Evaluated individuals:");
    InitializeButton->setEnabled(false);
    RunEAButton->setEnabled(true);
}

void TExperimentForm::RunEAButtonClick()
{
    if (Run_.Running() || !EA || !Arena || !Viewer)
        return;
    const TRobotSimulationParameters parameters = ReadRunParameters();  // before anything changes

    Run_.ClearStop();
    StopEAButton->setEnabled(true);
    RunEAButton->setEnabled(false);
    PauseButton->setEnabled(true);
    VisualizationGroupBox->setTitle("Elapsed time =");
    Evaluated_ = 0;
    HasBest_ = false;
    RunFailed_ = false;

    platform::RunControl::Scope scope(Run_);
    try {
        RunGenerations(parameters);
    } catch (...) {
        platform::ShowCurrentException(std::current_exception());
    }
    EndRun();
}

void TExperimentForm::RunGenerations(const TRobotSimulationParameters& parameters)
{
    // The first message point of a run always lets the event loop run, so the
    // window shows the run at once and a Stop pressed with Run EA lands in it.
    bool first = true;
    do {
        const int count = EA->Population().GetNumberOfIndividuals();
        for (int i = 1; i <= count; ++i) {
            Run_.Pump(first);
            first = false;
            if (RunMustEnd())
                return;
            TRobotSimulation simulation;
            TRobot& robot = AsRobot(EA->Population().GetVal(i));
            PrepareEvaluation(simulation, parameters, robot);
            if (!Simulate(simulation, robot))
                return;
            WaitInPause();
            if (RunMustEnd())
                return;
            ++Evaluated_;
            EvaluatedLabel->setText(ToQ(platform::Format("Evaluated individuals: %d", Evaluated_)));
            // The best of the run so far, whatever its value, from the first evaluation on.
            if (!HasBest_ || robot.Fitness > Best_) {
                Best_ = robot.Fitness;
                HasBest_ = true;
                MaxLabel->setText(NumberCaption(*MaxLabel, "Maximum fitness: ", Best_, "%.3f"));
            }
        }
        if (OnGenerationEvaluated)
            OnGenerationEvaluated(*EA);
        if (!BreedNextGeneration())
            return;
        ShowAverageFitness();
        if (OnNewGeneration)
            OnNewGeneration(*EA);
    } while (!Run_.StopRequested());
}

bool TExperimentForm::BreedNextGeneration()
{
    for (;;) {
        try {
            EA->MakeNewGeneration();
            return true;
        } catch (const evolution::TBreedingAbandoned&) {
        }
        // Paused or closed while breeding: the evaluated generation waits, its
        // best can be shown, and it is bred anew on Resume.
        WaitInPause();
        if (RunMustEnd())
            return false;
    }
}

void TExperimentForm::PrepareEvaluation(TRobotSimulation& simulation, const TRobotSimulationParameters& parameters,
                                        TRobot& robot)
{
    simulation.SetParameters(parameters);
    simulation.SetArena(Arena.get());
    robot.Reset();
    Arena->RestoreInitialState();
    simulation.SetAgent(&robot);
    simulation.StaticEnvironment = StaticEnvironment;
    // The same seed every time: every individual meets the same obstacle motion.
    if (!StaticEnvironment)
        Arena->RandomizeObstacleVelocities(ObstacleSeed, ObstacleMinVelocity, ObstacleMaxVelocity);
    Viewer->UpdateArena();
}

bool TExperimentForm::Simulate(TRobotSimulation& simulation, TRobot& robot)
{
    do {
        simulation.Step();
        const bool draw = chkVisualize->isChecked();
        if (draw) {
            Viewer->MoveRobot(robot);
            Viewer->UpdateArena();
            VisualizationGroupBox->setTitle(ToQ(platform::Format("Elapsed time = %.2f s", robot.Time)));
        }
        // Every drawn step is shown; otherwise the pump is throttled.
        Run_.Pump(draw);
        if (RunMustEnd())
            return false;
    } while (!simulation.Finished);
    return true;
}

void TExperimentForm::WaitInPause()
{
    if (!Run_.Paused())
        return;
    WaitingInPause_ = true;
    EvaluateBestButton->setEnabled(true);
    Run_.WaitWhilePaused();
    WaitingInPause_ = false;
    EvaluateBestButton->setEnabled(false);
}

void TExperimentForm::EndRun()
{
    VisualizationGroupBox->setTitle("Elapsed time =");
    AverageLabel->setText("Average fitness: ");
    StopEAButton->setEnabled(false);
    FreeView();
    EA.reset();
    InitializeButton->setEnabled(true);
    PauseButton->setEnabled(false);
    SimulationTimeBox->setEnabled(true);
    TimeStepBox->setEnabled(true);
    // A run ended by an error or a close request may have been paused.
    Run_.SetPaused(false);
    PauseButton->setText("Pause");
    EvaluateBestButton->setEnabled(false);
    RunEAButton->setEnabled(false);
}

void TExperimentForm::ShowAverageFitness()
{
    AverageLabel->setText(
        NumberCaption(*AverageLabel, "Average fitness: ", EA->Population().GetAverageFitness(), "%.3f"));
}

void TExperimentForm::PauseButtonClick()
{
    if (!Run_.Running())
        return;
    Run_.SetPaused(!Run_.Paused());
    PauseButton->setText(Run_.Paused() ? "Resume" : "Pause");
    EvaluateBestButton->setEnabled(Run_.Paused() && WaitingInPause_);
    StopEAButton->setEnabled(!Run_.Paused());
}

void TExperimentForm::StopEAButtonClick()
{
    if (!Run_.Running())
        return;
    Run_.RequestStop();
    StopEAButton->setEnabled(false);
    PauseButton->setEnabled(false);
}

void TExperimentForm::EvaluateBestButtonClick()
{
    // Only while the run waits: a replay during an evaluation would reset the
    // robot and the arena under it.
    if (!Run_.Paused() || !WaitingInPause_)
        return;
    EvaluateBestButton->setEnabled(false);
    PauseButton->setEnabled(false);
    const bool visualize = chkVisualize->isChecked();
    chkVisualize->setChecked(true);
    bool failed = false;
    try {
        ShowBestIndividual();
    } catch (...) {
        failed = true;
        platform::ShowCurrentException(std::current_exception());
    }
    chkVisualize->setChecked(visualize);
    if (failed) {
        // The run ends as it would at its normal end.
        RunFailed_ = true;
        Run_.SetPaused(false);
        return;
    }
    if (!RunMustEnd()) {
        EvaluateBestButton->setEnabled(true);
        PauseButton->setEnabled(true);
    }
}

void TExperimentForm::ShowBestIndividual()
{
    if (!Run_.Paused() || !EA)
        return;
    PauseButton->setEnabled(false);
    const TRobotSimulationParameters parameters = ReadRunParameters();
    TRobotSimulation simulation;
    TRobot& best = AsRobot(EA->Population().GetBestIndividual());
    PrepareEvaluation(simulation, parameters, best);
    if (!Simulate(simulation, best))
        return;
    PauseButton->setEnabled(true);
    VisualizationGroupBox->setTitle("Elapsed time =");
}

void TExperimentForm::chkShowSensorsClick()
{
    if (Viewer)
        Viewer->ShowSensors = chkShowSensors->isChecked();
}

void TExperimentForm::FormResize()
{
    // Keeps the 3D view square.
    if (!VisualizationGroupBox)
        return;  // not built yet
    const int a = std::min(height() - 30, width() - 208);
    const int s = a - 22;
    VisualizationGroupBox->resize(s, s + 8);
    WorldViewPanel->resize(s - 20, s - 20);
    if (Viewer && Viewer->SceneViewer)
        Viewer->SceneViewer->setGeometry(20, 20, s - 60, s - 60);
}

void TExperimentForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    platform::Guard([this] { FormResize(); });
}

void TExperimentForm::closeEvent(QCloseEvent* event)
{
    // During a run the loop ends at its next message point; the window closes
    // once the run has returned.
    if (Run_.DeferClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TExperimentForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();  // a close request like the title bar's
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace taviro
