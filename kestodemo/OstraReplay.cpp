// The inspection replay of the evolution window: the best robot simulated once
// more, shown at the speed of simulated time, optionally recorded, and logged
// into a robot file in the run folder as it goes. A close ends what is shown;
// the rest is simulated unseen, so the robot file is always whole.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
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
        InspectionHeader.reset();
        EnterPaused();
    }
    if (error)
        platform::ShowCurrentException(error);
}

void TOstraEvolutionForm::BuildViewer()
{
    // Before the window is first shown: Qt rebuilds a shown window that an
    // OpenGL view joins, and the rebuilt window is no longer modal, so the
    // main window would take input again and could end the program.
    Viewer = std::make_unique<kesto::TSimulation3DViewer>(WorldViewPanel);
    Viewer->SetBackgroundColor(128, 128, 128);
    Viewer->CameraTarget->Position.SetPoint(0, 0, -2);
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

bool TOstraEvolutionForm::AddFramesThrough(std::int64_t frames, std::int64_t& recorded)
{
    try {
        for (bool first = true; recorded < frames && !Control.CloseRequested(); first = false) {
            if (first)
                Viewer->AddAVIFrame();
            else
                Viewer->RepeatAVIFrame();
            ++recorded;
            Control.Pump();
        }
        return true;
    } catch (const std::exception& e) {
        // As when the video cannot start: one message, and the replay goes on.
        EndRecording();
        platform::ShowMessage(std::string("The replay goes on without video: ") + e.what());
        return false;
    }
}

void TOstraEvolutionForm::EndRecording()
{
    if (!Recording)
        return;
    Recording = false;
    setMinimumSize(MinimumBeforeRecording);
    setMaximumSize(MaximumBeforeRecording);
    // A video that failed has been removed already; ending it cannot fail twice.
    platform::Guard([this] { Viewer->EndRecording(); });
}

int TOstraEvolutionForm::ReplayedGeneration() const
{
    // The last generation evaluated in part or whole, numbered as in the summary.
    return NextIndividual > 1 ? EA->Generation : EA->Generation - 1;
}

void TOstraEvolutionForm::Replay()
{
    auto robot = std::make_unique<kesto::TRobot>(*BestRobot);
    robot->PrepareForSimulation();
    robot->CompletePreparation();

    // The view has shown the arena since Initialize built it.
    Viewer->GenerateRobot(*robot);

    const double timeStep = SimulationParameters->TimeStep;
    Simulation = std::make_unique<TKestoRobotSimulation>();
    Simulation->SetParameters(*SimulationParameters);
    Simulation->SetArena(Arena.get());
    Simulation->SetAgent(robot.get());
    Simulation->SetupCollisionManager();

    // The robot file is written as the replay goes, its lists into parts
    // beside it: its memory stays small however long the replay.
    const std::string file = MakeRunFolder() + "/Robot_Gen_" + platform::IntToStr(ReplayedGeneration()) + ".txt";
    kesto::TResultListWriter lists(file, {"U = {", "PosAngle = {", "BatteryLevel = {"});
    InspectionHeader = std::make_unique<kesto::TResultItem>();
    InspectionHeader->Add("(*");
    robot->Brain->UtilityFunctionsAsStrings(InspectionHeader->Lines);

    bool recording = StartRecordingIfAsked();
    Viewer->HUDText->SetVisible(ShowHUD);
    Viewer->HUDText->SetText(ActiveBehaviorText(*robot->Brain));

    const kesto::TBody& body = *robot->Body;
    std::uint64_t start = platform::GetTickCount64();
    std::int64_t frames = 0;
    // A close ends what is shown within a step's drawing; the rest is only
    // simulated, so that the robot file is whole.
    bool shown = true;
    while (!Simulation->Finished) {
        Simulation->Step();
        const std::int64_t step = Simulation->Steps;
        const double t = Simulation->Time - Simulation->TimeStep;
        const std::string time = platform::FormatInvariant("{%.3f, ", t);
        lists.Add(0, time + robot->Brain->GetUtilityValuesAsVector().AsString(',') + "},");
        lists.Add(1,
                  time
                      + platform::FormatInvariant("%.4f, %.4f, %.4f},", body.Coordinates.GetCMPos(1),
                                                  body.Coordinates.GetCMPos(2), body.Coordinates.GetPose().GetVal(3)));
        lists.Add(2, platform::FormatInvariant("{%.3f, %.3f},", t, body.Battery.Level));
        if (!shown) {
            Control.Pump();
            continue;
        }
        WorldViewGroupBox->setTitle(QString::fromStdString(platform::Format("Elapsed time = %.2f", t)));
        Viewer->MoveRobot(*robot);
        Viewer->UpdateArena();
        // Each frame shows the behaviour of its own step.
        Viewer->HUDText->SetText(ActiveBehaviorText(*robot->Brain));
        if (recording) {
            recording = AddFramesThrough(ReplayFramesThrough(step, timeStep), frames);
            platform::ProcessMessages();
            if (!recording)  // paced from here on
                start = platform::GetTickCount64() - ReplayStepEndMilliseconds(step, timeStep);
        } else {
            // More than a step late (slow drawing): the window skips its
            // pictures until the replay has caught up with simulated time.
            setUpdatesEnabled(platform::GetTickCount64() - start <= ReplayStepEndMilliseconds(step + 1, timeStep));
            Control.WaitForTick(start, ReplayStepEndMilliseconds(step, timeStep));
        }
        if (Control.CloseRequested()) {
            shown = false;
            setUpdatesEnabled(true);
            EndRecording();
        }
    }
    setUpdatesEnabled(true);
    EndRecording();

    InspectionHeader->Add("Generation: " + platform::IntToStr(EA->Generation));
    InspectionHeader->Add("Fitness: " + platform::FloatToStrInvariant(robot->Fitness));
    InspectionHeader->Add(platform::FormatInvariant("Distance traveled: %10.3f", body.DistanceTraveled));
    InspectionHeader->Add(TerminationLine(Simulation->TerminationEvent));
    InspectionHeader->Add("*)");
    lists.Finish(*InspectionHeader);
}

}  // namespace kestodemo
