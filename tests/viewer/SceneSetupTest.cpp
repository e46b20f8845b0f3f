// The viewer's fixed scene, its fog, its lookup by name and the mouse navigation.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene3d/GLErrors.h"
#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The structural tests need widgets but no display: Qt's offscreen platform.
class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because QApplication requires them to stay valid for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "viewer_tests";
        static char* argv[] = {name, nullptr};
        App_ = std::make_unique<QApplication>(argc, argv);
    }
    // The application is destroyed only after every test has finished.
    void TearDown() override { App_.reset(); }

private:
    std::unique_ptr<QApplication> App_;
};

// Registering at namespace scope runs before main. googletest takes ownership of the environment,
// and the variable is kept only for that side effect.
[[maybe_unused]] ::testing::Environment* const offscreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

TEST(SceneSetup, FixedObjectsInTheirOrderAndPlaces)
{
    // With no panel there is no SceneViewer control; the scene graph is still built.
    TSimulation3DViewer v(nullptr);
    EXPECT_EQ(v.Scene->ObjectsSorting(), osRenderBlendedLast);
    EXPECT_EQ(v.Scene->VisibilityCulling(), vcNone);
    TGLBaseSceneObject& root = v.Scene->Objects();
    // The order is fixed: CameraTarget, World, Light. The basic floor's plane is added after
    // these, as root child 3.
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Children(0), v.CameraTarget);
    EXPECT_EQ(root.Children(1), v.World);
    EXPECT_EQ(root.Children(2), v.Light);
    ExpectAt(*v.CameraTarget, 0, 0, 0);
    EXPECT_EQ(v.World->ObjectsSorting(), osRenderFarthestFirst);
    EXPECT_EQ(v.World->VisibilityCulling(), vcInherited);
    EXPECT_EQ(v.World->Count(), 0);
    ExpectAt(*v.Light, 10, 10, 30);
    EXPECT_EQ(v.Light->LightStyle(), lsSpot);
    // A spot without direction shines every way (the renderer's rule).
    EXPECT_EQ(v.Light->SpotDirection.X(), 0.0f);
    EXPECT_EQ(v.Light->SpotDirection.Y(), 0.0f);
    EXPECT_EQ(v.Light->SpotDirection.Z(), 0.0f);
    EXPECT_FLOAT_EQ(v.Light->SpotCutOff(), 180.0f);
    ASSERT_EQ(v.Scene->Cameras().Count(), 1);
    EXPECT_EQ(v.Scene->Cameras().Children(0), v.Camera);
    EXPECT_EQ(v.Camera->TargetObject(), v.CameraTarget);
    // This starting camera place underlies all the orbit, zoom and pan numbers below.
    ExpectAt(*v.Camera, 1, 2, 0.5);
    EXPECT_FLOAT_EQ(v.Camera->NearPlaneBias(), 0.001f);
    EXPECT_EQ(v.Buffer().BackgroundColor.Color(), (TColorVector{0, 0, 0, 1}));
    // Fog stays off until an arena's ambience turns it on.
    EXPECT_FALSE(v.Buffer().FogEnable());
    EXPECT_EQ(v.Arena, nullptr);
    EXPECT_EQ(v.SceneViewer, nullptr);
}

TEST(SceneSetup, ControlSitsInsideThePanelAndReportsTheMouse)
{
    QWidget panel;
    panel.resize(400, 300);
    TSimulation3DViewer v(&panel);
    ASSERT_NE(v.SceneViewer, nullptr);
    EXPECT_EQ(v.SceneViewer->parentWidget(), &panel);
    // A 20-pixel margin on every side: 400 - 40 = 360 wide and 300 - 40 = 260 high.
    EXPECT_EQ(v.SceneViewer->geometry(), QRect(20, 20, 360, 260));
    EXPECT_EQ(v.SceneViewer->Camera(), v.Camera);
    // The viewer's Buffer() is the control's own buffer, so fog and background set on it reach the
    // view.
    EXPECT_EQ(&v.Buffer(), &v.SceneViewer->Buffer);

    // A press remembers the place; a right drag of 10 pixels to the right turns
    // the camera, keeping its distance.
    const double distance = v.Camera->DistanceToTarget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 60), QPointF(50, 60), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the remembered mouse position can be checked right
    // after.
    QApplication::sendEvent(v.SceneViewer, &press);
    EXPECT_EQ(v.LastMouseX, 50);
    EXPECT_EQ(v.LastMouseY, 60);
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), QPointF(60, 60), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v.SceneViewer, &move);
    EXPECT_EQ(v.LastMouseX, 60);
    EXPECT_NEAR(v.Camera->DistanceToTarget(), distance, 1e-6);
    // A right drag is an orbit, so the camera's X moves away from 1 while its distance holds.
    EXPECT_GT(std::fabs(v.Camera->Position.X() - 1.0f), 0.01);
}

TEST(SceneSetup, WithoutOpenGLTheViewShowsAMessageAndKeepsWorking)
{
    // Qt's offscreen platform offers no OpenGL.
    QWidget panel;
    panel.resize(300, 200);
    TArena arena(ArenaDir() + "/DefaultArena.txt");
    TSimulation3DViewer v(&panel);
    v.SetArena(&arena);
    v.SetArenaFolder(ArenaDir());
    panel.show();
    QApplication::processEvents();
    v.Generate3DArena();
    v.UpdateArena();
    (void)v.SceneViewer->RenderToImage();
    QApplication::processEvents();
    EXPECT_FALSE(v.SceneViewer->OpenGLReady());
    EXPECT_FALSE(v.SceneViewer->FailureMessage().empty());
    // The mouse handlers still work without OpenGL: a both-button drag of 4 pixels up zooms by
    // 1.1.
    v.ViewerMouseDown(v.SceneViewer, mbRight, ssLeft | ssRight, 0, 0);
    v.ViewerMouseMove(v.SceneViewer, ssLeft | ssRight, 0, -4);
    EXPECT_NEAR(v.Camera->DistanceToTarget(), std::sqrt(5.25) * 1.1, 1e-6);
}

TEST(SceneSetup, PanelThatGoesFirstTakesTheControlAlong)
{
    auto panel = std::make_unique<QWidget>();
    panel->resize(100, 100);
    auto v = std::make_unique<TSimulation3DViewer>(panel.get());
    // Qt deletes a widget's children with it. The viewer's pointer to the control must then read
    // null rather than dangle.
    panel.reset();
    EXPECT_EQ(v->SceneViewer, nullptr);
    // The buffer still answers after the control is gone, and destroying the viewer afterwards
    // must not touch the deleted control.
    v->Buffer().SetFogEnable(true);
    v.reset();
}

struct FogCase {
    const char* what;
    bool hasAmbience;
    bool fog;
    // A colour with red in its lowest byte; the expected background is given as RGBA floats.
    unsigned color;
    double start, end;
    bool enabled;
    TColorVector background;
};

class Fog : public ::testing::TestWithParam<FogCase> {};

TEST_P(Fog, FromTheAmbience)
{
    const FogCase& c = GetParam();
    ModelViewer m;
    // Without an ambience the arena keeps its default, which leaves fog off and the background
    // black.
    if (c.hasAmbience) {
        auto a = std::make_unique<TAmbience>();
        a->Fog = c.fog;
        a->FogColor = c.color;
        a->FogStart = c.start;
        a->FogEnd = c.end;
        m.arena.SetAmbience(std::move(a));
    }
    m.viewer.Generate3DArena();
    TGLSceneBuffer& b = m.viewer.Buffer();
    EXPECT_EQ(b.FogEnable(), c.enabled);
    // When fog is on, the background takes the fog colour. The "off" case keeps black even though
    // its colour is aqua.
    EXPECT_EQ(b.BackgroundColor.Color(), c.background);
    if (!c.enabled)
        return;
    EXPECT_EQ(b.FogEnvironment.FogMode(), fmLinear);
    EXPECT_EQ(b.FogEnvironment.FogDistance(), fdDefault);
    EXPECT_EQ(b.FogEnvironment.FogColor.Color(), c.background);
    EXPECT_FLOAT_EQ(b.FogEnvironment.FogStart(), float(c.start));
    // The configured end is checked only when it lies beyond the start; otherwise the viewer must
    // pick some end above the start.
    if (c.end > c.start) {
        EXPECT_FLOAT_EQ(b.FogEnvironment.FogEnd(), float(c.end));
    }
    // Linear fog divides by (end - start).
    EXPECT_GT(b.FogEnvironment.FogEnd(), b.FogEnvironment.FogStart());
    // The "far start" case requires end above start even at 1e6, where adjacent floats are 0.0625
    // apart.
    EXPECT_TRUE(std::isfinite(1.0f / (b.FogEnvironment.FogEnd() - b.FogEnvironment.FogStart())));
}

// Windows colours: red in the lowest byte. 0xFFFF00 is aqua, 0x804020 a brown.
INSTANTIATE_TEST_SUITE_P(
    Ambience, Fog,
    ::testing::Values(FogCase{"none", false, false, 0, 0, 0, false, {0, 0, 0, 1}},
                      FogCase{"off", true, false, 0xFFFF00, 4, 14, false, {0, 0, 0, 1}},
                      FogCase{"aqua", true, true, 0xFFFF00, 4, 14, true, {0, 1, 1, 1}},
                      FogCase{"brown", true, true, 0x804020, 1, 2, true, {32 / 255.f, 64 / 255.f, 128 / 255.f, 1}},
                      FogCase{"end at start", true, true, 0xFFFF00, 5, 5, true, {0, 1, 1, 1}},
                      FogCase{"end before start", true, true, 0xFFFF00, 5, 2, true, {0, 1, 1, 1}},
                      FogCase{"far start", true, true, 0xFFFF00, 1e6, 1e6, true, {0, 1, 1, 1}}),
    [](const auto& info) {
        // googletest parameter names allow only letters, digits and underscores, so "end at start"
        // becomes "end_at_start".
        std::string s = info.param.what;
        for (char& ch : s)
            if (ch == ' ')
                ch = '_';
        return s;
    });

TEST(FindObject, SearchesTheWholeTreeBelowWorldIgnoringCase)
{
    ModelViewer m;
    // A TBasicFloor builds its plane outside World, so the lookup below must miss it.
    Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0).Width = 1;
    Make<TStandardTable>(m.arena, "Table1", 0, 0, 0);
    m.viewer.Generate3DArena();
    // The lookup ignores case: "table1" finds "Table1".
    auto* top = m.viewer.FindObject("table1");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Name(), "Table1");
    // A named part below a group is found too.
    top->Children(2)->SetName("Leg3");
    EXPECT_EQ(m.viewer.FindObject("LEG3"), top->Children(2));
    // The basic floor hangs outside World.
    EXPECT_EQ(m.viewer.FindObject("Pen"), nullptr);
    EXPECT_EQ(m.viewer.FindObject("Nothing"), nullptr);
}

// The camera starts at (1, 2, 0.5) looking at the origin: distance sqrt(5.25),
// 29.205 degrees from the vertical, seen from above at arena angle
// atan2(-0.5, 1) = -26.565 degrees.
double Distance(const TSimulation3DViewer& v) { return v.Camera->DistanceToTarget(); }
double PitchDegrees(const TSimulation3DViewer& v)
{
    // Angle from scene +Y: at (1, 2, 0.5), acos(2 / sqrt(5.25)) = 29.206 degrees.
    const TVector3 d = v.Camera->AbsolutePosition() - v.CameraTarget->AbsolutePosition();
    return std::acos(d.Y / Length(d)) * 180 / Pi;
}
double TurnDegrees(const TSimulation3DViewer& v)
{
    const TVector3 d = v.Camera->AbsolutePosition() - v.CameraTarget->AbsolutePosition();
    // -Z turns scene axes back into arena axes: atan2(-0.5, 1) = -26.565 degrees.
    return std::atan2(-d.Z, d.X) * 180 / Pi;
}

void Drag(TSimulation3DViewer& v, TShiftState shift, int x0, int y0, int x1, int y1)
{
    // The button passed to the press does not pick the action; the shift state of the move does. A
    // press with mbLeft and ssRight still orbits.
    v.ViewerMouseDown(nullptr, mbLeft, shift, x0, y0);
    v.ViewerMouseMove(nullptr, shift, x1, y1);
}

struct ZoomCase {
    TShiftState shift;
    int dy;  // pixels up
    // The expected ratio of the new distance to the old.
    double factor;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, BothButtonsScaleTheDistance)
{
    const ZoomCase& c = GetParam();
    TSimulation3DViewer v(nullptr);
    const double d0 = std::sqrt(5.25);
    // The 3-pixel sideways move must change neither pitch nor target; only vertical motion zooms.
    Drag(v, c.shift, 100, 100, 103, 100 - c.dy);
    EXPECT_NEAR(Distance(v), d0 * c.factor, 1e-6);
    // The camera stays on its line to the target.
    EXPECT_NEAR(PitchDegrees(v), 29.2059, 1e-3);
    ExpectAt(*v.CameraTarget, 0, 0, 0);
}

// The factor is 1.1 per 4 pixels up, whatever the modifiers. 4 gives 1.1, -8 gives 1.1^-2 = 1 /
// 1.21, 2 gives sqrt(1.1) and 0 leaves the distance unchanged.
INSTANTIATE_TEST_SUITE_P(Buttons, Zoom,
                         ::testing::Values(ZoomCase{ssLeft | ssRight, 4, 1.1}, ZoomCase{ssLeft | ssRight, -8, 1 / 1.21},
                                           ZoomCase{ssLeft | ssRight | ssShift, 4, 1.1},
                                           ZoomCase{ssLeft | ssRight | ssCtrl | ssAlt, 2, std::sqrt(1.1)},
                                           ZoomCase{ssLeft | ssRight, 0, 1.0}));

TEST(Orbit, RightDragTurnsAndPitchesAtTheSameDistance)
{
    TSimulation3DViewer v(nullptr);
    // 10 pixels to the right: dx = -10, a turn of -10 degrees.
    Drag(v, ssRight, 100, 100, 110, 100);
    EXPECT_NEAR(Distance(v), std::sqrt(5.25), 1e-6);
    EXPECT_NEAR(TurnDegrees(v), -26.5651 - 10, 1e-3);
    EXPECT_NEAR(PitchDegrees(v), 29.2059, 1e-3);
    // 5 pixels up: the angle from the vertical grows by 5 degrees.
    v.ViewerMouseMove(nullptr, ssRight, 110, 95);
    EXPECT_NEAR(PitchDegrees(v), 34.2059, 1e-3);
    EXPECT_NEAR(TurnDegrees(v), -36.5651, 1e-3);
    EXPECT_NEAR(Distance(v), std::sqrt(5.25), 1e-6);
}

TEST(Orbit, PitchIsClampedShortOfThePoles)
{
    TSimulation3DViewer v(nullptr);
    // The pitch stops 0.025 rad (1.432 degrees) from the vertical instead of passing over the
    // pole.
    Drag(v, ssRight, 100, 500, 100, 600);  // 100 degrees down
    EXPECT_NEAR(PitchDegrees(v), 0.025 * 180 / Pi, 1e-3);
    // From the top clamp, 400 degrees up overshoots the other pole and stops 0.025 rad short of
    // straight below.
    v.ViewerMouseMove(nullptr, ssRight, 100, 200);  // 400 degrees up
    EXPECT_NEAR(PitchDegrees(v), 180 - 0.025 * 180 / Pi, 1e-3);
    EXPECT_NEAR(Distance(v), std::sqrt(5.25), 1e-6);
}

TEST(Pan, LeftDragMovesTheTargetHorizontally)
{
    TSimulation3DViewer v(nullptr);
    // ratio = 0.12 * distance / focal length 50 scene units per pixel.
    const double ratio = 0.12 * std::sqrt(5.25) / 50;
    // Seen from above, the camera looks along (-1, -0.5) in scene X and Z.
    const double fx = -1 / std::sqrt(1.25), fz = -0.5 / std::sqrt(1.25);
    // Moving up pulls the target back against the view direction (fx, fz). Its Y stays 0.
    Drag(v, ssLeft, 100, 100, 100, 90);  // 10 pixels up: toward the camera
    ExpectAt(*v.CameraTarget, -10 * ratio * fx, 0, -10 * ratio * fz);
    // Only the target moves, so the camera's distance to it changes with each pan.
    ExpectAt(*v.Camera, 1, 2, 0.5);
    // A drag sideways moves it at right angles to the view.
    const TVector3 before = v.CameraTarget->Position.AsVector();
    // Distance is read again because the first pan changed it, and the pan step scales with the
    // current distance.
    const double distanceBefore = v.Camera->DistanceToTarget();
    v.ViewerMouseMove(nullptr, ssLeft, 110, 90);
    const TVector3 step = v.CameraTarget->Position.AsVector() - before;
    EXPECT_NEAR(step.Y, 0, 1e-9);
    // A zero dot product with the view direction means the step is at right angles to it.
    EXPECT_NEAR(step.X * fx + step.Z * fz, 0, 1e-6);
    EXPECT_NEAR(Length(step), 10 * 0.12 * distanceBefore / 50, 1e-6);
}

TEST(Pan, MovesFartherWhenTheCameraIsFarther)
{
    TSimulation3DViewer near(nullptr), far(nullptr);
    // Triples the far camera's distance, so the same 20-pixel drag must move its target three
    // times as far.
    far.Camera->AdjustDistanceToTarget(3);
    Drag(near, ssLeft, 0, 0, 0, 20);
    Drag(far, ssLeft, 0, 0, 0, 20);
    EXPECT_NEAR(Length(far.CameraTarget->Position.AsVector()), 3 * Length(near.CameraTarget->Position.AsVector()),
                1e-5);
}

TEST(Mouse, OtherStatesOnlyRememberThePosition)
{
    // None of these states pans, orbits or zooms: no button, right with Ctrl, left with Shift,
    // middle, and right with middle.
    const TShiftState states[] = {0, ssRight | ssCtrl, ssLeft | ssShift, ssMiddle, ssRight | ssMiddle};
    for (TShiftState shift : states) {
        TSimulation3DViewer v(nullptr);
        Drag(v, shift, 10, 20, 70, 90);
        EXPECT_EQ(v.LastMouseX, 70);
        EXPECT_EQ(v.LastMouseY, 90);
        ExpectAt(*v.Camera, 1, 2, 0.5);
        ExpectAt(*v.CameraTarget, 0, 0, 0);
    }
}

TEST(Mouse, NextDragStartsWhereTheMouseWasLastSeen)
{
    TSimulation3DViewer v(nullptr);
    v.ViewerMouseDown(nullptr, mbRight, ssRight, 100, 100);
    v.ViewerMouseMove(nullptr, 0, 300, 300);  // no button: remembered only
    // Only 4 pixels up from (300, 300), giving 1.1. Had the buttonless move not updated the
    // position, dy would have been 196 from the press.
    v.ViewerMouseMove(nullptr, ssLeft | ssRight, 300, 296);
    EXPECT_NEAR(Distance(v), std::sqrt(5.25) * 1.1, 1e-6);
}

}  // namespace
