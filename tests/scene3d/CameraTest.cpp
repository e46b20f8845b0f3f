#include "scene3d/GLScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scene3d;

namespace {

// The arena view's camera: at (1, 2, 0.5), looking at a target at the origin.
struct ArenaCamera : ::testing::Test {
    TGLScene scene;
    TGLDummyCube* target = scene.Objects().AddNewChild<TGLDummyCube>();
    TGLCamera* camera = scene.Cameras().AddNewChild<TGLCamera>();
    ArenaCamera()
    {
        camera->SetTargetObject(target);
        camera->Position.SetPoint(1, 2, 0.5);
        camera->SetNearPlaneBias(0.001);
    }
};

TEST_F(ArenaCamera, DistanceToTarget)
{
    EXPECT_NEAR(camera->DistanceToTarget(), 2.2912878474779199, 1e-7);
    target->Position.SetPoint(1, 2, 1.5);
    EXPECT_NEAR(camera->DistanceToTarget(), 1.0, 1e-7);
}

struct ZoomCase {
    int dy;
    double factor;  // by hand: 1.1^(dy/4)
};

class Zoom : public ArenaCamera, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, ScalesTheDistanceAlongTheLineOfSight)
{
    const ZoomCase c = GetParam();
    const double before = camera->DistanceToTarget();
    camera->AdjustDistanceToTarget(std::pow(1.1, c.dy / 4.0));
    EXPECT_NEAR(camera->DistanceToTarget(), before * c.factor, 1e-6);
    EXPECT_NEAR(camera->Position.X(), 1.0 * c.factor, 1e-6);
    EXPECT_NEAR(camera->Position.Y(), 2.0 * c.factor, 1e-6);
    EXPECT_NEAR(camera->Position.Z(), 0.5 * c.factor, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Camera, Zoom,
                         ::testing::Values(ZoomCase{4, 1.1}, ZoomCase{-8, 1.0 / 1.21}, ZoomCase{0, 1.0},
                                           ZoomCase{2, 1.0488088481701516}));

TEST_F(ArenaCamera, OrbitKeepsTheDistance)
{
    const double before = camera->DistanceToTarget();
    camera->MoveAroundTarget(10, 25);
    EXPECT_NEAR(camera->DistanceToTarget(), before, 1e-6);
    camera->MoveAroundTarget(-37, -140);
    EXPECT_NEAR(camera->DistanceToTarget(), before, 1e-6);
}

TEST_F(ArenaCamera, OrbitTurnsAboutTheUpAxisAndPitchesAwayFromIt)
{
    camera->Position.SetPoint(1, 0, 0);
    camera->MoveAroundTarget(0, 90);  // counter-clockwise seen from above: +X to -Z
    EXPECT_NEAR(camera->Position.X(), 0, 1e-6);
    EXPECT_NEAR(camera->Position.Y(), 0, 1e-6);
    EXPECT_NEAR(camera->Position.Z(), -1, 1e-6);

    camera->Position.SetPoint(1, 0, 0);
    camera->MoveAroundTarget(10, 0);  // 90 -> 100 degrees from up: the camera sinks
    EXPECT_NEAR(camera->Position.X(), 0.984807753012208, 1e-6);
    EXPECT_NEAR(camera->Position.Y(), -0.17364817766693, 1e-6);
    EXPECT_NEAR(camera->Position.Z(), 0, 1e-6);

    // The angle to the up axis stops 0.025 rad short of straight below.
    camera->MoveAroundTarget(200, 0);
    EXPECT_NEAR(camera->Position.Y(), std::cos(3.14159265358979 - 0.025), 1e-6);
    camera->MoveAroundTarget(-400, 0);
    EXPECT_NEAR(camera->Position.Y(), std::cos(0.025), 1e-6);
    EXPECT_NEAR(camera->DistanceToTarget(), 1.0, 1e-6);

    // Straight above the target the orbit still gives a finite position.
    camera->Position.SetPoint(0, 3, 0);
    camera->MoveAroundTarget(5, 5);
    EXPECT_TRUE(std::isfinite(camera->Position.X()));
    EXPECT_NEAR(camera->DistanceToTarget(), 3.0, 1e-5);
}

TEST_F(ArenaCamera, PanVectorInTheHorizontalPlane)
{
    // Looking along -Z from (0, 1, 5): right is +X, forward is -Z.
    camera->Position.SetPoint(0, 1, 5);
    const TVector3 right = camera->ScreenDeltaToVectorXZ(1, 0, 0.3);
    EXPECT_NEAR(right.X, 0.3, 1e-9);
    EXPECT_EQ(right.Y, 0.0);
    EXPECT_NEAR(right.Z, 0.0, 1e-9);
    const TVector3 ahead = camera->ScreenDeltaToVectorXZ(0, 2, 0.3);
    EXPECT_NEAR(ahead.X, 0.0, 1e-9);
    EXPECT_NEAR(ahead.Z, -0.6, 1e-9);

    // The arena camera: s = (-1, -2, -0.5), horizontal length sqrt(1.25).
    camera->Position.SetPoint(1, 2, 0.5);
    const TVector3 v = camera->ScreenDeltaToVectorXZ(3, -2, 0.1);
    const double k = 0.1 / std::sqrt(1.25);
    EXPECT_NEAR(v.X, k * 3 * 0.5 + k * -2 * -1, 1e-9);
    EXPECT_EQ(v.Y, 0.0);
    EXPECT_NEAR(v.Z, k * 3 * -1 + k * -2 * -0.5, 1e-9);
    EXPECT_NEAR(std::hypot(v.X, v.Z), 0.1 * std::sqrt(13.0), 1e-9);

    // Panning moves the target; the camera stays and still looks at it.
    target->Position.Translate(v);
    EXPECT_EQ(camera->Position.X(), 1.0f);
    EXPECT_NEAR(camera->TargetPosition().X, v.X, 1e-6);
}

// The surface plot's camera: a child of its target at (1.5, 1.5, 0), placed at
// (5, -5, 6) with Z up.
struct PlotCamera : ::testing::Test {
    TGLScene scene;
    TGLDummyCube* focal = scene.Objects().AddNewChild<TGLDummyCube>("FocalDummyCube");
    TGLCamera* camera = focal->AddNewChild<TGLCamera>("GLCamera1");
    PlotCamera()
    {
        focal->Position.SetPoint(1.5, 1.5, 0);
        camera->Position.SetPoint(5, -5, 6);
        camera->Up.SetPoint(0, 0, 1);
        camera->SetFocalLength(60);
        camera->SetTargetObject(focal);
    }
};

TEST_F(PlotCamera, PanVectorInTheXYPlane)
{
    // s = (-5, 5, -6), |(s.x, s.y)| = sqrt(50); deltas (2, 3), ratio 1.
    const TVector3 v = camera->ScreenDeltaToVectorXY(2, 3, 1.0);
    EXPECT_NEAR(v.X, -0.70710678118655, 1e-9);
    EXPECT_NEAR(v.Y, 3.5355339059327, 1e-9);
    EXPECT_EQ(v.Z, 0.0);
    // Straight above the target the ratio is used as it is.
    camera->Position.SetPoint(0, 0, 4);
    const TVector3 w = camera->ScreenDeltaToVectorXY(2, 3, 0.5);
    EXPECT_EQ(w.X, 0.0);
    EXPECT_EQ(w.Y, 0.0);
}

TEST_F(PlotCamera, ZoomAndOrbitInTheParentsFrame)
{
    camera->AdjustDistanceToTarget(2.0);
    EXPECT_NEAR(camera->Position.X(), 10, 1e-5);
    EXPECT_NEAR(camera->Position.Y(), -10, 1e-5);
    EXPECT_NEAR(camera->Position.Z(), 12, 1e-5);
    const double d = camera->DistanceToTarget();
    EXPECT_NEAR(d, 2 * std::sqrt(86.0), 1e-5);
    // Turning about Z up keeps the height above the target and the distance.
    camera->MoveAroundTarget(0, 90);
    EXPECT_NEAR(camera->Position.Z(), 12, 1e-5);
    EXPECT_NEAR(camera->Position.X(), 10, 1e-5);
    EXPECT_NEAR(camera->Position.Y(), 10, 1e-5);
    EXPECT_NEAR(camera->DistanceToTarget(), d, 1e-5);
}

TEST(Camera, ProjectionFollowsFocalLengthAndAspect)
{
    TGLCamera camera;
    camera.SetFocalLength(25);  // the smaller side spans 2·atan(1) = 90 degrees
    const TMatrix4 p = camera.ProjectionMatrix(800, 600);
    EXPECT_NEAR(p(1, 1), 1.0, 1e-9);
    EXPECT_NEAR(p(0, 0), 0.75, 1e-9);
    EXPECT_NEAR(camera.NearPlaneDistance(), 0.5, 1e-12);
    camera.SetNearPlaneBias(0.001);
    EXPECT_NEAR(camera.NearPlaneDistance(), 0.0005, 1e-9);
}

}  // namespace

namespace {

TEST(Camera, ForgetsATargetThatIsDestroyed)
{
    TGLScene scene;
    auto* group = scene.Objects().AddNewChild<TGLDummyCube>("Group");
    auto* target = group->AddNewChild<TGLDummyCube>("Target");
    auto* camera = scene.Cameras().AddNewChild<TGLCamera>();
    camera->Position.SetPoint(0, 0, 3);
    camera->SetTargetObject(target);
    auto copy = camera->Clone();
    EXPECT_EQ(static_cast<TGLCamera&>(*copy).TargetObject(), target);
    scene.Objects().RemoveChild(group).reset();
    EXPECT_EQ(camera->TargetObject(), nullptr);
    EXPECT_EQ(static_cast<TGLCamera&>(*copy).TargetObject(), nullptr);
    // Without target the camera looks one unit along its Direction (0, 0, -1).
    EXPECT_NEAR(camera->DistanceToTarget(), 1.0, 1e-9);
    // A camera that goes first leaves its target unharmed.
    auto* other = scene.Objects().AddNewChild<TGLDummyCube>();
    camera->SetTargetObject(other);
    copy.reset();
    scene.Cameras().RemoveChild(camera).reset();
    EXPECT_NO_THROW(scene.Objects().RemoveChild(other).reset());
}

}  // namespace
