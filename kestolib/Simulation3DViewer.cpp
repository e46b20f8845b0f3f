/*
 * Keeps a 3D scene of an arena and one robot model, with a head-up text and an AVI recorder. The
 * wrapped viewer owns the scene. The head-up text is a child of the scene root, so every arena
 * rebuild goes through KeepHUDText, and the chosen background colour is put back afterwards. A
 * scene can be built apart with BuildArenaScene and then swapped in with ShowArenaScene.
 * GenerateRobot builds the robot model once, and MoveRobot places it at each step. Recording needs
 * the on-screen control; pictures without one come from an offscreen renderer.
 */
#include "kestolib/Simulation3DViewer.h"

#include <QLayout>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "platform/DateTimeStamp.h"
#include "platform/Exceptions.h"
#include "scene3d/GLOffscreenRenderer.h"
#include "simulation/ArenaScene.h"
#include "viewer/Simulation3DViewer.h"

namespace kesto {

using namespace scene3d;

namespace {

// Degrees per radian; the scene's turn angle is in degrees.
constexpr double RadToDeg = 57.29577951308232;
const std::string RobotGroupName(taviro::KestoRobotSceneName);
// Each beam is named with this prefix plus its 1-based sensor index, so MoveRobot can find it
// again.
const char* const SensorBeamName = "KestoSensorBeam";

}  // namespace

TArenaScene::TArenaScene(std::unique_ptr<taviro::TSimulation3DViewer> view, const TArena& arena)
    : View_(std::move(view)), Arena_(&arena)
{
}
TArenaScene::TArenaScene(TArenaScene&&) noexcept = default;
TArenaScene& TArenaScene::operator=(TArenaScene&&) noexcept = default;
TArenaScene::~TArenaScene() = default;

// The pointers come from the wrapped viewer, which owns the objects they point to.
TSimulation3DViewer::TSimulation3DViewer(QWidget* owner) : View_(std::make_unique<taviro::TSimulation3DViewer>(owner))
{
    SceneViewer = View_->SceneViewer;
    CameraTarget = View_->CameraTarget;
    Camera = View_->Camera;
    if (SceneViewer && owner) {
        // The control fills its owner.
        QLayout* layout = owner->layout();
        if (layout == nullptr) {
            // A layout built with the owner as parent is installed on the owner and owned by it.
            layout = new QVBoxLayout(owner);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        // Adding the control reparents it to the owner, which may delete it; this is why
        // SceneViewer is a QPointer.
        layout->addWidget(SceneViewer.data());
    }
    // Seen from the south, above the pen's southern edge, when the target is at
    // the pen's centre (0, 0, -2).
    Camera->Position.SetPoint(0, 1.8, -0.15);
    // The text sits at the scene root, where a rebuild would remove it, unless KeepHUDText guards
    // the rebuild.
    HUDText = View_->Scene->Objects().AddNewChild<TGLHUDText>();
    HUDText->Position.SetPoint(10, 24, 0);
    HUDText->SetFontSize(14);
    HUDText->ModulateColor.SetColor(1, 1, 0.6, 1);
}

TSimulation3DViewer::~TSimulation3DViewer()
{
    if (AVIRecorder.Recording()) {
        try {
            // A destructor must not throw, so a failure to close the file is swallowed.
            AVIRecorder.EndRecording();
        } catch (...) {
            // Nothing more can be saved here.
        }
    }
}

void TSimulation3DViewer::SetBackgroundColor(int red, int green, int blue)
{
    // Each 0 to 255 channel is scaled to 0 to 1; for example, (255, 51, 0) gives (1, 0.2, 0). The
    // colour is kept for RestoreBackground.
    Background_ = {red / 255.0, green / 255.0, blue / 255.0};
    HasBackground_ = true;
    View_->Buffer().BackgroundColor.SetColor(Background_[0], Background_[1], Background_[2], 1);
}

void TSimulation3DViewer::SetArena(const TArena* arena)
{
    View_->SetArena(arena);
    Arena_ = arena;
    if (arena == nullptr) {
        // Nothing of a forgotten arena stays in the scene.
        KeepHUDText([this] { View_->ClearView(); });
        RestoreBackground();
    }
}

const TArena* TSimulation3DViewer::GetArena() const { return Arena_; }

void TSimulation3DViewer::KeepHUDText(const std::function<void()>& rebuild)
{
    // Rebuilding empties the root of the scene; the head-up text survives it.
    std::unique_ptr<TGLBaseSceneObject> hud = View_->Scene->Objects().RemoveChild(HUDText);
    // The removed text is held here and put back whether the rebuild succeeds or throws, so
    // HUDText stays a live child of the scene.
    try {
        rebuild();
    } catch (...) {
        View_->Scene->Objects().AddChild(std::move(hud));
        throw;
    }
    View_->Scene->Objects().AddChild(std::move(hud));
}

void TSimulation3DViewer::RestoreBackground()
{
    const bool fog = View_->Buffer().FogEnable();
    // Nothing happens before the first SetBackgroundColor call or while fog is on; in those cases
    // the buffer keeps the colour the rebuild left.
    if (HasBackground_ && !fog)
        View_->Buffer().BackgroundColor.SetColor(Background_[0], Background_[1], Background_[2], 1);
}

void TSimulation3DViewer::Generate3DArena()
{
    KeepHUDText([this] { View_->Generate3DArena(); });
    RestoreBackground();
}

TArenaScene TSimulation3DViewer::BuildArenaScene(const TArena& arena) const
{
    // A viewer without an owner has no control and needs no OpenGL. The budget, the sensor flag
    // and the arena folder are copied so that the build matches what this view would make.
    auto view = std::make_unique<taviro::TSimulation3DViewer>(nullptr);
    view->SetTextureBudget(View_->TextureBudget());
    view->ShowSensors = View_->ShowSensors;
    // An arena made in code finds its textures where this view's would.
    view->SetArenaFolder(View_->ArenaFolder());
    view->SetArena(&arena);
    // If this throws, the new viewer is dropped and this view is untouched.
    view->Generate3DArena();
    return TArenaScene(std::move(view), arena);
}

void TSimulation3DViewer::ShowArenaScene(TArenaScene scene)
{
    PLATFORM_ASSERT(scene.View_ != nullptr);
    // The arena pointer changes only after the take returns, so a throw leaves the old arena
    // recorded.
    KeepHUDText([&] { View_->TakeArenaScene(*scene.View_); });
    Arena_ = scene.Arena_;
    RestoreBackground();
}

void TSimulation3DViewer::SetTextureBudget(std::uint64_t bytes) { View_->SetTextureBudget(bytes); }

void TSimulation3DViewer::GenerateRobot(const TRobot& robot)
{
    PLATFORM_ASSERT(robot.Body != nullptr);
    const TBody& body = *robot.Body;
    // Only one robot model is kept; it is found by its group name.
    if (TGLBaseSceneObject* old = View_->World->FindChild(RobotGroupName, true))
        View_->World->RemoveChild(old);

    // One group per robot, turned with its heading: the body's local +x is the
    // robot's forward direction.
    auto* group = View_->World->AddNewChild<TGLDummyCube>(RobotGroupName);
    auto* shell = group->AddNewChild<TGLCylinder>();
    shell->SetBottomRadius(body.Radius);
    shell->SetTopRadius(body.Radius);
    shell->SetHeight(body.Height);
    shell->SetSlices(24);
    shell->Material.FrontProperties.Emission.SetColor(0.25, 0.45, 0.85, 1);

    // A light stripe from the centre to the front shows where the robot heads.
    auto* nose = group->AddNewChild<TGLCube>();
    // The cube is Radius wide and centred at Radius/2 on local +x, so it spans from the centre to
    // the rim.
    nose->SetCubeWidth(body.Radius);
    nose->SetCubeHeight(body.Height * 0.2);
    nose->SetCubeDepth(body.Radius * 0.3);
    nose->Position.SetPoint(body.Radius / 2, body.Height / 2 + body.Height * 0.1, 0);
    nose->Material.FrontProperties.Emission.SetColor(1, 1, 1, 1);

    // Per sensor, its cone as seen from above: two edges and the axis, drawn a
    // little above the floor.
    for (int i = 1; i <= body.GetNumberOfSensors(); ++i) {
        const TIRSensor& s = body.GetSensor(i);
        auto* beam = group->AddNewChild<TGLLines>(SensorBeamName + std::to_string(i));
        beam->SetNodesAspect(lnaInvisible);
        beam->SetLineWidth(1);
        const double sx = s.RelativePosition.GetVal(1), sy = s.RelativePosition.GetVal(2);
        // The model group is placed at Height/2 (see MoveRobot), so this height is 5 mm above the
        // floor.
        const double h = -body.Height / 2 + 0.005;
        auto node = [&](double angle, double length) {
            // Simulation y maps to negative scene z, and the scene's y is up. The nodes are local
            // to the group, so the angles are relative to the heading.
            beam->AddNode(sx + std::cos(angle) * length, h, -(sy + std::sin(angle) * length));
        };
        const double d = s.RelativeDirection, half = s.OpeningAngle / 2, r = s.Range;
        // The nodes run edge end, sensor, other edge end, sensor, axis end, so one polyline draws
        // the V and its axis. For example, d = 0, half = 0.3 and r = 0.1 put the first end 0.0955
        // ahead and 0.0296 to the side.
        node(d + half, r);
        node(0, 0);
        node(d - half, r);
        node(0, 0);
        node(d, r);
    }
    // This places the new model at the body's current pose and colours its beams.
    MoveRobot(robot);
}

void TSimulation3DViewer::MoveRobot(const TRobot& robot)
{
    TGLBaseSceneObject* group = View_->World->FindChild(RobotGroupName, true);
    // Nothing happens before GenerateRobot or for a robot without a body.
    if (group == nullptr || robot.Body == nullptr)
        return;
    const TBody& body = *robot.Body;
    const TCoordinates& c = body.Coordinates;
    group->Position.SetPoint(c.GetCMPos(1), body.Height / 2, -c.GetCMPos(2));
    // The group turns about the scene's vertical axis by the heading, converted from radians to
    // degrees.
    group->SetTurnAngle(c.GetHeading() * RadToDeg);
    // A beam glows from green (nothing seen) to red (an obstacle close ahead).
    for (int i = 1; i <= body.GetNumberOfSensors(); ++i)
        if (auto* beam = dynamic_cast<TGLLines*>(group->FindChild(SensorBeamName + std::to_string(i), true))) {
            const double r = body.GetSensor(i).Reading;
            // A reading of 0 gives green (0, 1, 0), 1 gives red (1, 0, 0), and 0.5 gives (0.5,
            // 0.5, 0).
            beam->LineColor.SetColor(r, 1 - r, 0, 1);
        }
}

void TSimulation3DViewer::UpdateArena() { View_->UpdateArena(); }

void TSimulation3DViewer::StartRecording()
{
    if (!SceneViewer)
        throw platform::Exception("A video is recorded from a view on the screen; this view has none.");
    if (!SceneViewer->OpenGLReady())
        throw platform::Exception("A video cannot be recorded without OpenGL: " + SceneViewer->FailureMessage());
    // A new name, also for two recordings within one second.
    const std::string stamp = "Replay_" + platform::CompactDateTimeStamp();
    std::string name = stamp + ".avi";
    // The first free name wins: Replay_<stamp>.avi, then _2, _3, and so on.
    for (int n = 2; std::filesystem::exists(name); ++n)
        name = stamp + "_" + std::to_string(n) + ".avi";
    // A control not yet laid out can report a size of 0; the recorder gets at least 1 by 1.
    const int width = std::max(SceneViewer->width(), 1);
    const int height = std::max(SceneViewer->height(), 1);
    AVIRecorder.StartRecording(std::filesystem::absolute(name).string(), width, height, 25);
    // The name is stored only after the recorder has started, so a failed start keeps the previous
    // name.
    RecordingFileName_ = name;
}

void TSimulation3DViewer::AddAVIFrame()
{
    if (!AVIRecorder.Recording())
        throw platform::Exception("No video is being recorded.");
    // The picture comes from RenderToImage, so it includes the head-up text and matches the
    // control's size.
    QImage frame = RenderToImage();
    if (frame.isNull())
        throw platform::Exception("The view could not be drawn for the video.");
    AVIRecorder.AddFrame(frame);
}

void TSimulation3DViewer::RepeatAVIFrame()
{
    // Repeating needs a running recording that already has at least one frame.
    if (!AVIRecorder.Recording() || AVIRecorder.FrameCount() == 0)
        throw platform::Exception("No video frame is there to repeat.");
    AVIRecorder.RepeatLastFrame();
}

void TSimulation3DViewer::EndRecording()
{
    if (AVIRecorder.Recording())
        AVIRecorder.EndRecording();
}

QImage TSimulation3DViewer::RenderToImage(int width, int height)
{
    if (SceneViewer)
        return SceneViewer->RenderToImage();
    if (!Offscreen_)
        Offscreen_ = std::make_unique<TGLOffscreenRenderer>();
    // The background is copied on every call, so colour changes made since the last picture show
    // up.
    Offscreen_->Buffer.BackgroundColor.SetColor(View_->Buffer().BackgroundColor.Color());
    return Offscreen_->RenderToImage(View_->Scene.get(), Camera, width, height);
}

}  // namespace kesto
