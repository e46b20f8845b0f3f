// Frame time of an arena-sized scene (a few hundred objects) at 800 x 600, and
// the per-step cost of moving objects found by name. Run under xvfb-run -a.
#include "scene3d/GLOffscreenRenderer.h"
#include "scene3d/GLSceneViewer.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace scene3d;

namespace {

// Creates the one QApplication on first call and returns it after that. QApplication keeps argc by
// reference and uses argv for its whole life, so both are statics that outlive it.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "scene3d_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Floor, walls, tables with legs, book shelves, cans of four cylinders, posts
// and a robot with eight sensors (sphere and two lines each): about 300 objects.
struct ArenaScene {
    // An empty cube at the origin for the camera to aim at. It is a root child, so it is not one
    // of world's children.
    TGLScene scene;
    TGLDummyCube* target;
    // Parent of every object below except the floor. Its sorting mode applies to its children, the
    // additive-blended walls among them.
    TGLDummyCube* world;
    TGLCamera* camera;
    int objects = 0;

    ArenaScene()
    {
        target = scene.Objects().AddNewChild<TGLDummyCube>();
        world = scene.Objects().AddNewChild<TGLDummyCube>();
        world->SetObjectsSorting(osRenderFarthestFirst);
        auto* light = scene.Objects().AddNewChild<TGLLightSource>();
        light->Position.SetPoint(10, 10, 30);
        light->SpotDirection.SetPoint(0, 0, 0);
        camera = scene.Cameras().AddNewChild<TGLCamera>();
        camera->SetTargetObject(target);
        camera->Position.SetPoint(1, 2, 0.5);
        camera->SetNearPlaneBias(0.001);
        camera->AdjustDistanceToTarget(2.5);

        // A 64 x 64 texture of four 32-pixel squares. (x/32)^(y/32) is 1 in the diagonal pair of
        // squares, so x=40, y=10 gives the light colour and x=10, y=10 the dark one. The floor and
        // every wall's paper share it.
        QImage tiles(64, 64, QImage::Format_RGB888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                tiles.setPixelColor(x, y, ((x / 32) ^ (y / 32)) ? QColor(200, 200, 190) : QColor(90, 70, 50));
        // The floor is a root child, not one of world's, so BM_UpdateByName never looks it up.
        auto* floor = scene.Objects().AddNewChild<TGLPlane>("Floor");
        floor->SetWidth(6);
        floor->SetHeight(6);
        floor->SetPitchAngle(90);
        floor->SetXTiles(6);
        floor->SetYTiles(6);
        floor->Material.Texture.SetDisabled(false);
        floor->Material.Texture.Image.Assign(tiles);

        // Twelve walls at 30-degree steps on a circle of radius 2.8; i=3 gives a=90 and a position
        // of about (0, 0.25, -2.8). Walls 0, 3, 6 and 9 blend additively. Each wall also gets an
        // unnamed textured plane 0.05 from its centre.
        for (int i = 0; i < 12; ++i) {
            auto* wall = world->AddNewChild<TGLCube>("Wall" + std::to_string(i));
            wall->SetCubeWidth(1.5);
            wall->SetCubeHeight(0.5);
            wall->SetCubeDepth(0.05);
            const double a = i * 30.0;
            wall->Position.SetPoint(2.8 * std::cos(a * kPi / 180), 0.25, -2.8 * std::sin(a * kPi / 180));
            wall->SetTurnAngle(a + 90);
            wall->Material.FrontProperties.Emission.SetColor(0.4, 0.3, 0.2);
            if (i % 3 == 0)
                wall->Material.SetBlendingMode(bmAdditive);
            auto* paper = wall->AddNewChild<TGLPlane>();
            paper->SetWidth(1.5);
            paper->SetHeight(0.5);
            paper->Position.SetPoint(0, 0, -0.05);
            paper->SetTurnAngle(180);
            paper->Material.Texture.SetDisabled(false);
            paper->Material.Texture.Image.Assign(tiles);
        }
        // Ten tables along x from -2 to 2.05 in steps of 0.45, with z cycling through four rows by
        // t % 4. Each has four unnamed legs at (±0.3, ±0.2).
        for (int t = 0; t < 10; ++t) {
            auto* top = world->AddNewChild<TGLCube>("Table" + std::to_string(t));
            top->SetCubeWidth(0.6);
            top->SetCubeHeight(0.03);
            top->SetCubeDepth(0.4);
            top->Position.SetPoint(-2 + 0.45 * t, 0.4, -1.5 + 0.3 * (t % 4));
            top->Material.FrontProperties.Emission.SetColor(0.5, 0.4, 0.3);
            for (int l = 0; l < 4; ++l) {
                auto* leg = top->AddNewChild<TGLCube>();
                leg->SetCubeWidth(0.03);
                leg->SetCubeDepth(0.03);
                leg->SetCubeHeight(0.4);
                leg->Position.SetPoint((l < 2 ? 0.3 : -0.3), -0.2, (l % 2 ? 0.2 : -0.2));
            }
        }
        // Four shelves of ten parts each. Parts with k < 4 are 1.0-tall uprights at x = -0.4 (k =
        // 0, 1) or 0.4 (k = 2, 3). The other six are boards at y = 0.2·(k-4), from 0 for k=4 up to
        // 1.0 for k=9.
        for (int b = 0; b < 4; ++b) {
            auto* board = world->AddNewChild<TGLCube>("Shelf" + std::to_string(b));
            board->SetCubeWidth(0.8);
            board->SetCubeHeight(0.02);
            board->SetCubeDepth(0.3);
            board->Position.SetPoint(-2.2 + 1.4 * b, 0.02, 2.0);
            for (int k = 0; k < 10; ++k) {
                auto* part = board->AddNewChild<TGLCube>();
                part->SetCubeWidth(k < 4 ? 0.02 : 0.8);
                part->SetCubeHeight(k < 4 ? 1.0 : 0.02);
                part->SetCubeDepth(k < 4 ? 0.02 : 0.3);
                part->Position.SetPoint(k < 4 ? (k < 2 ? -0.4 : 0.4) : 0, k < 4 ? 0.5 : 0.2 * (k - 4), 0);
                part->Material.FrontProperties.Emission.SetColor(0.3, 0.2, 0.1);
            }
        }
        // Twenty cans, each made of a base and three stacked cylinders. p=0 is the 0.1-tall body
        // placed at 0.06; p=1 and p=2 are 0.01 thick and sit at 0.11 and 0.16.
        for (int c = 0; c < 20; ++c) {
            auto* lower = world->AddNewChild<TGLCylinder>("Can" + std::to_string(c));
            lower->SetBottomRadius(0.025);
            lower->SetTopRadius(0.033);
            lower->SetHeight(0.01);
            lower->SetSlices(20);
            lower->SetStacks(10);
            lower->Position.SetPoint(-1.5 + 0.15 * c, 0.005, 0.5 + 0.1 * (c % 5));
            lower->Material.FrontProperties.Emission.SetColor(0.8, 0.1, 0.1);
            for (int p = 0; p < 3; ++p) {
                auto* part = lower->AddNewChild<TGLCylinder>();
                part->SetBottomRadius(0.033);
                part->SetTopRadius(0.03);
                part->SetHeight(p == 0 ? 0.1 : 0.01);
                part->SetSlices(20);
                part->SetStacks(10);
                part->Position.SetPoint(0, 0.01 + 0.05 * (p + 1), 0);
                part->Material.FrontProperties.Emission.SetColor(0.8, 0.1, 0.1);
            }
        }
        // Forty posts along x from -2.5 to 2.375, spread over six z rows by o % 6.
        for (int o = 0; o < 40; ++o) {
            auto* post = world->AddNewChild<TGLCylinder>("Post" + std::to_string(o));
            post->SetBottomRadius(0.04);
            post->SetTopRadius(0.04);
            post->SetHeight(0.3);
            post->Position.SetPoint(-2.5 + 0.125 * o, 0.15, -0.5 + 0.2 * (o % 6));
            post->Material.FrontProperties.Emission.SetColor(0.2, 0.6, 0.2);
        }
        // The benchmarks below move the robot by looking up the name "Robot". Its wheels sit at z
        // = ±0.1025: the body's radius of 0.1 plus half the wheel's height of 0.005.
        auto* robot = world->AddNewChild<TGLCylinder>("Robot");
        robot->SetBottomRadius(0.1);
        robot->SetTopRadius(0.1);
        robot->SetHeight(0.08);
        robot->Position.SetPoint(0, 0.04, 0);
        robot->Material.FrontProperties.Emission.SetColor(0.5, 0.5, 0.9);
        for (int w = 0; w < 2; ++w) {
            auto* wheel = robot->AddNewChild<TGLCylinder>();
            wheel->SetBottomRadius(0.03);
            wheel->SetTopRadius(0.03);
            wheel->SetHeight(0.005);
            wheel->SetPitchAngle(90);
            wheel->Position.SetPoint(0, -0.01, w ? 0.1025 : -0.1025);
        }
        // Each of the eight sensors adds three named children of world: a sphere, a 0.3-long
        // direction line and a fan 0.2 wide. They are not the robot's children, so moving the
        // robot leaves them in place. Names run from 1 to 8.
        for (int s = 1; s <= 8; ++s) {
            auto* sphere = world->AddNewChild<TGLSphere>("IRSensorSphere" + std::to_string(s));
            sphere->SetRadius(0.005);
            auto* dir = world->AddNewChild<TGLLines>("IRSensorDir" + std::to_string(s));
            dir->SetNodesAspect(lnaInvisible);
            dir->AddNode(0, 0.04, 0);
            dir->AddNode(0.3, 0.04, 0);
            auto* opening = world->AddNewChild<TGLLines>("IRSensorOpening" + std::to_string(s));
            opening->SetNodesAspect(lnaInvisible);
            opening->SetLinePattern(0xCCCC);
            opening->LineColor.SetColor(1, 1, 0, 1);
            opening->AddNode(0.3, 0.04, 0.1);
            opening->AddNode(0, 0.04, 0);
            opening->AddNode(0.3, 0.04, -0.1);
        }
        // Counting only the objects added here gives 269: 4 at the root plus 111 world children
        // and their 154 descendants.
        objects = Count(scene.Objects());
    }
    // Returns the number of descendants of o, not counting o itself. A table adds 4 for its legs;
    // the table itself is counted by its parent.
    static int Count(const TGLBaseSceneObject& o)
    {
        int n = o.Count();
        for (int i = 0; i < o.Count(); ++i)
            n += Count(*o.Children(i));
        return n;
    }
};

// App() has to run before the OpenGL check. With no OpenGL the benchmark is skipped with an error
// rather than run.
void BM_RenderArenaFrame(benchmark::State& state)
{
    App();
    if (!TGLSceneViewer::IsOpenGLAvailable()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    ArenaScene arena;
    TGLOffscreenRenderer renderer;
    renderer.Buffer.SetFogEnable(true);
    renderer.Buffer.FogEnvironment.SetFogStart(2);
    renderer.Buffer.FogEnvironment.SetFogEnd(12);
    int step = 0;
    for (auto _ : state) {
        // One simulation step's worth of change, then a full frame.
        arena.world->FindChild("Robot", false)->Position.SetX(0.001 * (step++ % 500));
        renderer.Render(&arena.scene, arena.camera, 800, 600);
    }
    state.counters["objects"] = arena.objects;
    state.counters["drawn"] = renderer.Renderer().ObjectsDrawnLastFrame();
}
BENCHMARK(BM_RenderArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame through the viewer control on screen: drawing into the
// widget's framebuffer and composing it into the window.
void BM_ViewerRepaint(benchmark::State& state)
{
    App();
    if (!TGLSceneViewer::IsOpenGLAvailable()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    ArenaScene arena;
    TGLSceneViewer viewer;
    viewer.resize(800, 600);
    viewer.SetCamera(arena.camera);
    viewer.show();
    // Waits for the first frame before timing starts, so the startup paint is not measured.
    while (viewer.FramesRendered() == 0)
        QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int frames = viewer.FramesRendered();
        // The extra 1 makes the first value differ from the robot's starting x of 0. Consecutive
        // values always differ, since 0.5 is followed by 0.001. The wait below spins until
        // FramesRendered grows, so it needs each change to produce a repaint.
        arena.world->FindChild("Robot", false)->Position.SetX(0.001 * (1 + step++ % 500));
        while (viewer.FramesRendered() == frames)
            QApplication::processEvents();
    }
    // This total also counts the first frame drawn before timing started.
    state.counters["frames"] = viewer.FramesRendered();
}
BENCHMARK(BM_ViewerRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene without fog, timing the render plus the copy into an image. DoNotOptimize keeps
// the returned image from being discarded.
void BM_RenderAndReadBack(benchmark::State& state)
{
    App();
    if (!TGLSceneViewer::IsOpenGLAvailable()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    ArenaScene arena;
    TGLOffscreenRenderer renderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.RenderToImage(&arena.scene, arena.camera, 800, 600));
}
BENCHMARK(BM_RenderAndReadBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The model side of one visualised step: 1 + 3·8 robot parts and ~90 arena
// groups looked up by name and re-placed (nothing changes position, so nothing
// is repainted).
void BM_UpdateByName(benchmark::State& state)
{
    ArenaScene arena;
    // Only named direct children of world go in, which makes 111 names: 86 arena groups plus the
    // robot and its 24 sensor parts.
    std::vector<std::string> names;
    for (int i = 0; i < arena.world->Count(); ++i)
        if (!arena.world->Children(i)->Name().empty())
            names.push_back(arena.world->Children(i)->Name());
    for (auto _ : state) {
        for (const std::string& n : names) {
            TGLBaseSceneObject* o = arena.world->FindChild(n, false);
            // Writes back each object's current position and turn angle, so the timing covers the
            // lookup and the setters while nothing moves.
            o->Position.SetPoint(o->Position.X(), o->Position.Y(), o->Position.Z());
            o->SetTurnAngle(o->TurnAngle());
        }
    }
    state.counters["lookups"] = double(names.size());
}
BENCHMARK(BM_UpdateByName)->Unit(benchmark::kMicrosecond);

}  // namespace
