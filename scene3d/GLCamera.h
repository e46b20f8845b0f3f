#pragma once
// The camera: a perspective eye that looks at its target object (or along its
// Direction when it has none), with the navigation operations of the 3D views.
// All navigation maths is done in double precision in scene (absolute)
// coordinates and stored once into the camera's or the target's Position.
#include <vector>

#include "scene3d/GLObjects.h"

namespace scene3d {

class TGLCamera : public TGLBaseSceneObject {
public:
    TGLCamera();
    ~TGLCamera() override;

    // Not owned; when the target object is destroyed the camera has none.
    TGLBaseSceneObject* TargetObject() const { return Target_; }
    void SetTargetObject(TGLBaseSceneObject* target);

    // The camera's up axis and, without target, its viewing direction, both in
    // its parent's frame.
    TGLCoordinates Up;
    TGLCoordinates Direction;

    // FocalLength: the smaller side of the view spans 2·atan(25 / FocalLength).
    SCENE3D_FLOAT_PROPERTY(FocalLength, 50.0f)
    // Distance from the eye to the far clipping plane, in scene units.
    SCENE3D_FLOAT_PROPERTY(DepthOfView, 100.0f)
    // Scales the near clipping distance (0.5 scene units at 1): smaller values let
    // the camera come closer to objects.
    SCENE3D_FLOAT_PROPERTY(NearPlaneBias, 1.0f)

    double NearPlaneDistance() const;

    TVector3 AbsoluteUp() const;
    // The target's absolute position; without target the point one unit ahead.
    TVector3 TargetPosition() const;
    double DistanceToTarget() const;

    // Moves the camera along the line to its target so that its distance becomes
    // factor times what it was: new position = target + factor·(camera - target).
    void AdjustDistanceToTarget(double factor);

    // Orbits the target at constant distance. The angle between the up axis and
    // the direction from the target to the camera grows by pitchDelta degrees and
    // stays within [0.025, pi - 0.025] radians; that direction turns by turnDelta
    // degrees about the up axis (positive: counter-clockwise seen from above).
    void MoveAroundTarget(double pitchDelta, double turnDelta);

    // Screen drag to a horizontal displacement: deltaX moves along the camera's
    // right, deltaY along its viewing direction, both projected onto the X-Z
    // plane (Y up), ratio scene units per pixel. The Y component is 0.
    TVector3 ScreenDeltaToVectorXZ(double deltaX, double deltaY, double ratio) const;
    // The same in the X-Y plane (Z up): with s = target - camera,
    // k = ratio / |(s.x, s.y)| (ratio itself when that is at most 1e-10),
    // result = (k·dX·s.y + k·dY·s.x, k·dY·s.y - k·dX·s.x, 0).
    TVector3 ScreenDeltaToVectorXY(double deltaX, double deltaY, double ratio) const;

    TMatrix4 ViewMatrix() const;
    TMatrix4 ProjectionMatrix(int width, int height) const;

    // Viewers showing through this camera hear when it is destroyed.
    void AddUser(class TGLSceneListener* user);
    void RemoveUser(class TGLSceneListener* user);

    SCENE3D_CONCRETE(TGLCamera)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    TGLBaseSceneObject* Target_ = nullptr;
    std::vector<class TGLSceneListener*> Users_;
};

}  // namespace scene3d
