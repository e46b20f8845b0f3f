// The 3D view's hot paths: one drawn frame of the sample arena with the template
// robot at 800 x 600, and the per-step update (MoveRobot, then UpdateArena).
// Run in an X server (xvfb-run -a); the shared GUI main sets
// LIBGL_ALWAYS_SOFTWARE=1 so Mesa's software renderer draws.
#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/OffscreenRenderer.h"
#include "scene3d/GLOffscreenRenderer.h"
#include "simulation/Arena.h"
#include "simulation/DefaultRobot.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "viewer/Simulation3DViewer.h"

using namespace taviro;

namespace {

std::string ArenaFile()
{
    const char* dir = std::getenv("SUITE_SOURCE_DIR");
    return std::string(dir ? dir : SUITE_SOURCE_DIR) + "/data/arenas/DefaultArena.txt";
}

// The run window's set-up, on a panel of the given size (none: the model only).
struct View {
    std::unique_ptr<TArena> arena = std::make_unique<TArena>(ArenaFile());
    TDefaultRobot robot = CreateDefaultRobot();
    std::unique_ptr<QWidget> panel;
    std::unique_ptr<TSimulation3DViewer> viewer;

    explicit View(bool withPanel, int width = 840, int height = 640)
    {
        if (withPanel) {
            panel = std::make_unique<QWidget>();
            panel->resize(width, height);
            panel->show();
        }
        viewer = std::make_unique<TSimulation3DViewer>(panel.get());
        viewer->SetArena(arena.get());
        viewer->ShowSensors = true;
        viewer->Generate3DArena();
        viewer->GenerateRobot(*robot.Robot);
        viewer->UpdateArena();
    }

    // One simulation step's worth of change: the robot and the obstacles move.
    void Step(int i)
    {
        auto& body = dynamic_cast<TDifferentiallySteeredBody&>(*robot.Robot->Body);
        const double x = (i % 100) * 0.005, heading = (i % 60) * 0.05;
        body.Coordinates.X = x;
        body.Coordinates.Heading = heading;
        for (int k = 1; k <= body.Sensors.GetNumberOfSensors(); ++k) {
            auto& s = dynamic_cast<TIRSensor&>(body.Sensors.GetSensor(k));
            s.UpdatePose(x, 0, body.Height / 2, heading);
            s.Reading = (i % 10) * 0.1;
        }
        for (TCylinderZ* o : arena->Obstacles())
            o->SetPosition(1, o->GetPosition(1) + ((i & 1) ? 0.001 : -0.001));
    }
};

void BM_MoveRobotAndUpdateArena(benchmark::State& state)
{
    View v(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) {
        v.Step(i++);
        v.viewer->MoveRobot(*v.robot.Robot);
        v.viewer->UpdateArena();
    }
    state.SetLabel(state.range(0) ? "with the viewer control" : "scene model only");
}
BENCHMARK(BM_MoveRobotAndUpdateArena)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The pose change alone, to subtract from the figure above.
void BM_StepChangeOnly(benchmark::State& state)
{
    View v(false);
    int i = 0;
    for (auto _ : state)
        v.Step(i++);
}
BENCHMARK(BM_StepChangeOnly)->Unit(benchmark::kMicrosecond);

// Draws one frame into an 800 x 600 framebuffer and waits until it is done.
void BM_DrawFrame800x600(benchmark::State& state)
{
    View v(false);
    const std::unique_ptr<scene3d::TGLOffscreenRenderer> renderer = OffscreenRendererOrSkip(state);
    if (!renderer)
        return;
    const scene3d::TGLSceneBuffer& from = v.viewer->Buffer();
    renderer->Buffer.BackgroundColor = from.BackgroundColor;
    renderer->Buffer.SetFogEnable(from.FogEnable());
    renderer->Buffer.FogEnvironment.FogColor = from.FogEnvironment.FogColor;
    renderer->Buffer.FogEnvironment.SetFogStart(from.FogEnvironment.FogStart());
    renderer->Buffer.FogEnvironment.SetFogEnd(from.FogEnvironment.FogEnd());
    renderer->Render(v.viewer->Scene.get(), v.viewer->Camera, 800, 600);  // uploads the textures
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    int i = 0;
    for (auto _ : state) {
        v.Step(i++);
        v.viewer->MoveRobot(*v.robot.Robot);
        v.viewer->UpdateArena();
        renderer->Render(v.viewer->Scene.get(), v.viewer->Camera, 800, 600);
    }
    state.counters["objects"] = renderer->Renderer().ObjectsDrawnLastFrame();
}
BENCHMARK(BM_DrawFrame800x600)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The viewer control itself at 800 x 600: draw and read the picture back.
void BM_ControlFrame800x600(benchmark::State& state)
{
    View v(true, 840, 640);
    QApplication::processEvents();
    v.viewer->SceneViewer->RenderToImage();
    if (!v.viewer->SceneViewer->OpenGLReady()) {
        state.SkipWithError(v.viewer->SceneViewer->FailureMessage().c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        v.Step(i++);
        v.viewer->MoveRobot(*v.robot.Robot);
        v.viewer->UpdateArena();
        benchmark::DoNotOptimize(v.viewer->SceneViewer->RenderToImage());
    }
}
BENCHMARK(BM_ControlFrame800x600)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
