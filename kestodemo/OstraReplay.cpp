// The inspection replay of the evolution window: the best robot simulated once
// more, shown at the speed of simulated time, optionally recorded, and logged
// into a robot file in the run folder.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

#include <exception>

#include "kestodemo/KestoRobotSimulation.h"
#include "kestodemo/OstraEvolution.h"
#include "kestodemo/ReplayPacing.h"
#include "kestolib/Kesto.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/RunLoop.h"

namespace kestodemo {

namespace {

const char* TerminationLine(std::uint8_t event)
{
    switch (event) {
    case teCollision:
        return "Termination event: collision";
    case teMaximumTimeReached:
        return "Termination event: maximum time reached";
    case teBatteryDepletion:
        return "Termination event: battery depletion";
    default:
        return "Termination event: UNKNOWN";
    }
}

std::string ActiveBehaviorText(const kesto::TBrain& brain)
{
    return "Active behavior: " + (brain.ActiveBehavior ? brain.ActiveBehavior->Name : std::string("none"));
}

}  // namespace

void TOstraEvolutionForm::RecordAVI1Click()
{
    RecordAVI = !RecordAVI;
    RecordAVI1->setChecked(RecordAVI);
}

void TOstraEvolutionForm::ShowHUDtext1Click()
{
    ShowHUD = !ShowHUD;
    ShowHUDtext1->setChecked(ShowHUD);
}

void TOstraEvolutionForm::PopupMenu1Popup()
{
    RecordAVI1->setChecked(RecordAVI);
    ShowHUDtext1->setChecked(ShowHUD);
}

void TOstraEvolutionForm::InspectButtonClick()
{
    if (!EA || !BestRobot || Control.Running())
        return;
    std::exception_ptr error;
    {
        platform::RunControl::Scope scope(Control);
        SetButtons(false, false, false, false, false, false);
        try {
            Replay();
        } catch (...) {
            error = std::current_exception();
        }
        // Whatever happened: no simulation left, a started video playable, the
        // window resizable and back in Paused.
        Simulation.reset();
        setUpdatesEnabled(true);
        EndRecording();
        InspectionList.reset();
        InspectionHeader.reset();
        UtilityItem.reset();
        PosAngleItem.reset();
        BatteryLevelItem.reset();
        EnterPaused();
    }
    if (error)
        platform::ShowCurrentException(error);
}

void TOstraEvolutionForm::PrepareViewer()
{
    if (!Viewer) {
        Viewer = std::make_unique<kesto::TSimulation3DViewer>(WorldViewPanel);
        Viewer->SetBackgroundColor(128, 128, 128);
        Viewer->CameraTarget->Position.SetPoint(0, 0, -2);
    }
    // The arena loaded at the latest initialisation; the view was detached
    // from the one before.
    if (!ViewerShowsArena) {
        Viewer->SetArena(Arena.get());
        Viewer->Generate3DArena();
        ViewerShowsArena = true;
    }
}

bool TOstraEvolutionForm::StartRecordingIfAsked()
{
    if (!RecordAVI)
        return false;
    try {
        Viewer->StartRecording();
    } catch (const std::exception& e) {
        platform::ShowMessage(std::string("The replay runs without video: ") + e.what());
        return false;
    }
    // A window cannot refuse a resize here: its size is fixed while recording.
    MinimumBeforeRecording = minimumSize();
    MaximumBeforeRecording = maximumSize();
    setFixedSize(size());
    Recording = true;
    return true;
}

void TOstraEvolutionForm::EndRecording()
{
    if (!Recording)
        return;
    Recording = false;
    setMinimumSize(MinimumBeforeRecording);
    setMaximumSize(MaximumBeforeRecording);
    platform::Guard([this] { Viewer->EndRecording(); });
}

void TOstraEvolutionForm::Replay()
{
    InspectionList = std::make_unique<kesto::TResultList>();
    InspectionHeader = std::make_unique<kesto::TResultItem>();
    UtilityItem = std::make_unique<kesto::TResultItem>();
    PosAngleItem = std::make_unique<kesto::TResultItem>();
    BatteryLevelItem = std::make_unique<kesto::TResultItem>();

    auto robot = std::make_unique<kesto::TRobot>(*BestRobot);
    robot->PrepareForSimulation();
    robot->CompletePreparation();

    PrepareViewer();
    Viewer->GenerateRobot(*robot);

    const double timeStep = SimulationParameters->TimeStep;
    const std::uint32_t stepMs = ReplayStepMilliseconds(timeStep);
    Simulation = std::make_unique<TKestoRobotSimulation>();
    Simulation->SetParameters(*SimulationParameters);
    Simulation->SetArena(Arena.get());
    Simulation->SetAgent(robot.get());
    Simulation->SetupCollisionManager();

    const std::uint64_t start = platform::GetTickCount64();
    std::uint64_t target = 0;
    InspectionHeader->Add("(*");
    robot->Brain->UtilityFunctionsAsStrings(InspectionHeader->Lines);
    UtilityItem->Add("U = {");
    PosAngleItem->Add("PosAngle = {");
    BatteryLevelItem->Add("BatteryLevel = {");

    std::int64_t frames = 0;
    const std::int64_t interval = ReplayFrameInterval(Simulation->TimeStep);
    const bool recording = StartRecordingIfAsked();
    Viewer->HUDText->SetVisible(ShowHUD);
    Viewer->HUDText->SetText(ActiveBehaviorText(*robot->Brain));

    const kesto::TBody& body = *robot->Body;
    while (!Simulation->Finished) {
        Simulation->Step();
        const double t = Simulation->Time - Simulation->TimeStep;
        WorldViewGroupBox->setTitle(QString::fromStdString(platform::Format("Elapsed time = %.2f", t)));
        const std::string time = platform::FormatInvariant("{%.3f, ", t);
        UtilityItem->Add(time + robot->Brain->GetUtilityValuesAsVector().AsString(',') + "},");
        PosAngleItem->Add(time
                          + platform::FormatInvariant("%.4f, %.4f, %.4f},", body.Coordinates.GetCMPos(1),
                                                      body.Coordinates.GetCMPos(2),
                                                      body.Coordinates.GetPose().GetVal(3)));
        BatteryLevelItem->Add(platform::FormatInvariant("{%.3f, %.3f},", t, body.Battery.Level));
        Viewer->MoveRobot(*robot);
        Viewer->UpdateArena();
        target += stepMs;
        // Each frame shows the behaviour of its own step.
        Viewer->HUDText->SetText(ActiveBehaviorText(*robot->Brain));
        if (recording) {
            if (frames % interval == 0)
                Viewer->AddAVIFrame();
            ++frames;
            platform::ProcessMessages();
        } else {
            // More than a step late (slow drawing): the window skips its
            // pictures until the replay has caught up with simulated time.
            setUpdatesEnabled(platform::GetTickCount64() - start <= target + stepMs);
            platform::WaitForTick(start, target);
        }
    }
    setUpdatesEnabled(true);
    EndRecording();

    const int generation = EA->Generation;
    InspectionHeader->Add("Generation: " + platform::IntToStr(generation));
    InspectionHeader->Add("Fitness: " + platform::FloatToStrInvariant(robot->Fitness));
    InspectionHeader->Add(platform::FormatInvariant("Distance traveled: %10.3f", body.DistanceTraveled));
    InspectionHeader->Add(TerminationLine(Simulation->TerminationEvent));
    InspectionHeader->Add("*)");
    InspectionList->Add(InspectionHeader.get());
    UtilityItem->CloseMathematicaList();
    PosAngleItem->CloseMathematicaList();
    BatteryLevelItem->CloseMathematicaList();
    InspectionList->Add(UtilityItem.get());
    InspectionList->Add(PosAngleItem.get());
    InspectionList->Add(BatteryLevelItem.get());
    const std::string folder = MakeRunFolder();
    InspectionList->WriteToFile(folder + "/Robot_Gen_" + platform::IntToStr(generation - 1) + ".txt");
}

}  // namespace kestodemo
