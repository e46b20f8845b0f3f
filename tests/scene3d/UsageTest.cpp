// The layer used the way the arena view uses it: scene set-up on a panel,
// mouse navigation through the viewer's handlers, lookup by name.
#include "scene3d/GLErrors.h"
#include "scene3d/GLSceneViewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace scene3d;

namespace {

// Builds the scene the way the arena view does. It puts a camera target and a World group at the
// root, a spot light and a camera aimed at the target, and a viewer on a panel whose mouse
// handlers zoom, orbit and pan. The panel is a member, so it is destroyed with the struct.
struct ArenaView {
    QWidget panel;
    TGLScene scene;
    TGLDummyCube* cameraTarget;
    TGLDummyCube* world;
    TGLLightSource* light;
    TGLCamera* camera;
    TGLSceneViewer* viewer;
    // Last pointer position seen. The press handler and each move set it, so every move works on
    // the step since the previous event.
    int lastX = 0, lastY = 0;

    ArenaView()
    {
        panel.resize(340, 280);
        scene.SetObjectsSorting(osRenderBlendedLast);
        scene.SetVisibilityCulling(vcNone);
        cameraTarget = scene.Objects().AddNewChild<TGLDummyCube>();
        world = scene.Objects().AddNewChild<TGLDummyCube>();
        world->SetObjectsSorting(osRenderFarthestFirst);
        world->SetVisibilityCulling(vcInherited);
        light = scene.Objects().AddNewChild<TGLLightSource>();
        light->Position.SetPoint(10, 10, 30);
        light->SetLightStyle(lsSpot);
        light->SpotDirection.SetPoint(0, 0, 0);
        camera = scene.Cameras().AddNewChild<TGLCamera>();
        // The panel is the viewer's Qt parent, and Qt deletes child widgets with their parent, so
        // the raw pointer is not deleted here.
        viewer = new TGLSceneViewer(&panel);
        viewer->SetCamera(camera);
        camera->SetTargetObject(cameraTarget);
        viewer->Buffer.BackgroundColor.SetColor(0, 0, 0, 1);
        camera->Position.SetPoint(1, 2, 0.5);
        camera->SetNearPlaneBias(0.001);
        // A 20-pixel margin on each side: the viewer is 300 by 240 inside the 340 by 280 panel.
        viewer->setGeometry(20, 20, panel.width() - 40, panel.height() - 40);
        viewer->OnMouseDown = [this](TGLSceneViewer*, TMouseButton, TShiftState, int x, int y) {
            lastX = x;
            lastY = y;
        };
        viewer->OnMouseMove = [this](TGLSceneViewer*, TShiftState shift, int x, int y) {
            // Previous minus current, so a move upward gives a positive dy: going from y 100 to 96
            // gives dy 4.
            const int dx = lastX - x, dy = lastY - y;
            lastX = x;
            lastY = y;
            // Both buttons are tested bit by bit, so an extra bit such as a held Shift still
            // zooms. The right-only and left-only branches compare the whole state, so any added
            // modifier selects no branch. The zoom factor is 1.1^(dy/4): dy 4 gives 1.1, and dy -8
            // gives 1.1^-2, that is 1/1.21.
            if ((shift & ssLeft) && (shift & ssRight))
                camera->AdjustDistanceToTarget(std::pow(1.1, dy / 4.0));
            else if (shift == ssRight)
                camera->MoveAroundTarget(dy, dx);
            else if (shift == ssLeft) {
                // The pan step is scaled by distance to the target over focal length, so the same
                // drag moves the target farther when the camera is farther out.
                const double ratio = 0.12 * camera->DistanceToTarget() / camera->FocalLength();
                // dy is negated before the conversion. In the test below this moves the target
                // only in X and Z, and its Y stays 0.
                cameraTarget->Position.Translate(camera->ScreenDeltaToVectorXZ(dx, -dy, ratio));
                camera->TransformationChanged();
            }
        };
    }

    // Sends a synthetic mouse event at the viewer-local point p. sendEvent delivers it
    // synchronously, so the handlers have run when this returns. The held buttons and the keyboard
    // modifiers make up the shift state the handlers test.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), viewer->mapToGlobal(QPointF(p)), b, held, mods);
        QApplication::sendEvent(viewer, &e);
    }
};

TEST(ArenaViewUsage, ZoomOrbitAndPanThroughTheMouse)
{
    ArenaView v;
    // Later distances are checked relative to this starting value, so the test does not rest on
    // where the target sits.
    const double d0 = v.camera->DistanceToTarget();
    const auto both = Qt::LeftButton | Qt::RightButton;
    v.Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, both);
    v.Mouse(QEvent::MouseMove, {100, 96}, Qt::NoButton, both, Qt::ShiftModifier);  // up 4: 10 % farther
    EXPECT_NEAR(v.camera->DistanceToTarget(), d0 * 1.1, 1e-5);
    // From y 96 to 104, dy is -8, so the distance is divided by 1.21.
    v.Mouse(QEvent::MouseMove, {100, 104}, Qt::NoButton, both);  // down 8: divided by 1.21
    EXPECT_NEAR(v.camera->DistanceToTarget(), d0 * 1.1 / 1.21, 1e-5);

    const double d1 = v.camera->DistanceToTarget();
    const float camY = v.camera->Position.Y();
    // Ctrl with the right button makes the state differ from ssRight alone, so no branch runs, but
    // 110,104 is still stored as the last point.
    v.Mouse(QEvent::MouseMove, {110, 104}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);  // nothing
    EXPECT_EQ(v.camera->Position.Y(), camY);
    // From 110,104 to 120,94: dx -10 and dy 10 give an orbit that keeps the distance d1.
    v.Mouse(QEvent::MouseMove, {120, 94}, Qt::NoButton, Qt::RightButton);  // orbit
    EXPECT_NE(v.camera->Position.Y(), camY);
    EXPECT_NEAR(v.camera->DistanceToTarget(), d1, 1e-5);

    const float camX = v.camera->Position.X();
    // From 120,94 to 110,94: dx 10 and dy 0. Only the target moves, and the camera's own X is
    // unchanged.
    v.Mouse(QEvent::MouseMove, {110, 94}, Qt::NoButton, Qt::LeftButton);  // pan
    EXPECT_EQ(v.camera->Position.X(), camX);
    EXPECT_EQ(v.cameraTarget->Position.Y(), 0.0f);
    EXPECT_GT(std::hypot(v.cameraTarget->Position.X(), v.cameraTarget->Position.Z()), 0.0);
}

TEST(ArenaViewUsage, GroupsFoundAgainByNameAndNameClashes)
{
    ArenaView v;
    auto* body = v.world->AddNewChild<TGLCylinder>("Robot");
    auto* wheel = body->AddNewChild<TGLCylinder>();
    wheel->SetPitchAngle(90);
    auto* wall = v.world->AddNewChild<TGLCube>("Wall1");
    wall->Material.FrontProperties.Emission.SetColor(200 / 255.0, 100 / 255.0, 50 / 255.0, 1);
    wall->Material.SetBlendingMode(bmAdditive);
    auto* dir = v.world->AddNewChild<TGLLines>("IRSensorDir1");
    dir->SetNodesAspect(lnaInvisible);
    dir->AddNode(0, 0.05, 0);
    dir->AddNode(0.3, 0.05, 0);
    v.scene.Objects().StructureChanged();

    // "robot" finds "Robot", because lookup ignores letter case.
    EXPECT_EQ(v.world->FindChild("robot", false), body);
    auto* found = dynamic_cast<TGLLines*>(v.world->FindChild("irsensordir1", false));
    ASSERT_NE(found, nullptr);
    found->Nodes[1].SetPoint(0.2, 0.05, -0.1);
    EXPECT_EQ(found->Nodes[1].Z(), -0.1f);
    try {
        // "ROBOT" matches "Robot" apart from case, so AddNewChild throws before FAIL is reached.
        v.world->AddNewChild<TGLCylinder>("ROBOT");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "A component named ROBOT already exists");
    }
    // The basic floor hangs beside World and is never found below it.
    v.scene.Objects().AddNewChild<TGLPlane>("Floor1");
    // A search from World does not reach a sibling added at the root.
    EXPECT_EQ(v.world->FindChild("Floor1", false), nullptr);
}

}  // namespace
