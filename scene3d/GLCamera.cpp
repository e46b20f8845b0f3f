/*
 * Implements the camera's target link, listener list, orbit and pan maths, and its view and
 * projection matrices. The target link runs both ways: the camera keeps a raw pointer, and the
 * target lists the camera in TargetedBy_, which SetTargetObject keeps in step. Navigation reads
 * absolute positions through TargetPosition and AbsoluteUp and writes the result back once with
 * SetAbsolutePosition.
 */
#include "scene3d/GLCamera.h"

#include "scene3d/GLScene.h"

#include <algorithm>
#include <cmath>

namespace scene3d {

TGLCamera::TGLCamera()
    : Up(this, TGLChange::Transformation, 0, 1, 0), Direction(this, TGLChange::Transformation, 0, 0, -1)
{
}

TGLCamera::~TGLCamera()
{
    // Iterates over a copy, so the loop stays valid if a listener removes itself from Users_
    // during CameraDestroyed.
    const std::vector<TGLSceneListener*> users = Users_;
    for (TGLSceneListener* u : users)
        u->CameraDestroyed(this);
    // Takes the camera off its target's TargetedBy_ list before it is gone.
    SetTargetObject(nullptr);
}

void TGLCamera::AddUser(TGLSceneListener* user)
{
    // Adding the same user twice keeps a single entry.
    if (std::find(Users_.begin(), Users_.end(), user) == Users_.end())
        Users_.push_back(user);
}

void TGLCamera::RemoveUser(TGLSceneListener* user)
{
    Users_.erase(std::remove(Users_.begin(), Users_.end(), user), Users_.end());
}

void TGLCamera::SetTargetObject(TGLBaseSceneObject* target)
{
    if (target == Target_)
        return;
    // Leaves the old target's TargetedBy_ list before joining the new one, so a camera sits in at
    // most one such list.
    if (Target_) {
        auto& list = Target_->TargetedBy_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    Target_ = target;
    if (Target_)
        Target_->TargetedBy_.push_back(this);
    NotifyChange(TGLChange::Transformation);
}

// Half of NearPlaneBias, floored at 1e-6 so the frustum never gets a zero or negative near plane;
// bias 1 gives 0.5.
double TGLCamera::NearPlaneDistance() const { return std::max(0.5 * double(NearPlaneBias()), 1e-6); }

TVector3 TGLCamera::AbsoluteUp() const
{
    const TMatrix4 parent = Parent() ? Parent()->AbsoluteMatrix() : TMatrix4::Identity();
    return Normalized(parent.TransformVector(Up.AsVector()));
}

TVector3 TGLCamera::TargetPosition() const
{
    if (Target_)
        return Target_->AbsolutePosition();
    const TMatrix4 parent = Parent() ? Parent()->AbsoluteMatrix() : TMatrix4::Identity();
    return AbsolutePosition() + Normalized(parent.TransformVector(Direction.AsVector()));
}

double TGLCamera::DistanceToTarget() const { return Length(TargetPosition() - AbsolutePosition()); }

void TGLCamera::AdjustDistanceToTarget(double factor)
{
    const TVector3 target = TargetPosition();
    const TVector3 eye = AbsolutePosition();
    SetAbsolutePosition(target + factor * (eye - target));
}

void TGLCamera::MoveAroundTarget(double pitchDelta, double turnDelta)
{
    const TVector3 target = TargetPosition();
    const TVector3 offset = AbsolutePosition() - target;
    const double distance = Length(offset);
    if (distance <= 1e-12)
        return;
    const TVector3 up = AbsoluteUp();
    const TVector3 n = offset * (1.0 / distance);
    const double cosPitch = std::clamp(Dot(n, up), -1.0, 1.0);
    // Pitch is the angle from up: a horizontal view (90°) with pitchDelta 10 becomes 100°; the
    // clamp keeps the new direction off the up axis itself.
    const double pitch = std::clamp(std::acos(cosPitch) + DegToRad(pitchDelta), 0.025, kPi - 0.025);
    // The horizontal part of the direction; straight above or below the target,
    // the camera's right axis tells which way is "horizontal".
    TVector3 h = n - cosPitch * up;
    if (Length(h) < 1e-9) {
        // The inverse view matrix carries view-space +Z into the scene; its horizontal part stands
        // in for h.
        const TVector3 view = ViewMatrix().AffineInverse().TransformVector({0, 0, 1});
        h = view - Dot(view, up) * up;
        if (Length(h) < 1e-9)
            h = Cross(up, std::fabs(up.X) < 0.9 ? TVector3{1, 0, 0} : TVector3{0, 0, 1});
    }
    h = Normalized(h);
    const double turn = DegToRad(turnDelta);
    const TVector3 turned = std::cos(turn) * h + std::sin(turn) * Cross(up, h);
    const TVector3 dir = std::cos(pitch) * up + std::sin(pitch) * turned;
    SetAbsolutePosition(target + distance * dir);
}

TVector3 TGLCamera::ScreenDeltaToVectorXZ(double deltaX, double deltaY, double ratio) const
{
    const TVector3 s = TargetPosition() - AbsolutePosition();
    const double len = std::sqrt(s.X * s.X + s.Z * s.Z);
    // With this k a drag of one pixel moves ratio units whatever the camera's distance; straight
    // above the target ratio is used unscaled.
    const double k = len <= 1e-10 ? ratio : ratio / len;
    // Seen from above with Y up, the right of the horizontal direction (s.x, s.z)
    // is (-s.z, s.x).
    return {k * deltaX * -s.Z + k * deltaY * s.X, 0.0, k * deltaX * s.X + k * deltaY * s.Z};
}

TVector3 TGLCamera::ScreenDeltaToVectorXY(double deltaX, double deltaY, double ratio) const
{
    const TVector3 s = TargetPosition() - AbsolutePosition();
    const double len = std::sqrt(s.X * s.X + s.Y * s.Y);
    const double k = len <= 1e-10 ? ratio : ratio / len;
    return {k * deltaX * s.Y + k * deltaY * s.X, k * deltaY * s.Y - k * deltaX * s.X, 0.0};
}

TMatrix4 TGLCamera::ViewMatrix() const { return TMatrix4::LookAt(AbsolutePosition(), TargetPosition(), AbsoluteUp()); }

TMatrix4 TGLCamera::ProjectionMatrix(int width, int height) const
{
    // Sizes are at least 1, so a zero-sized view divides by nothing zero.
    const double w = std::max(width, 1), h = std::max(height, 1);
    const double n = NearPlaneDistance();
    const double f = std::max(double(DepthOfView()), n * 2.0);
    // The smaller half-side at the near plane is n·25/FocalLength; n = 0.5 and FocalLength 50 give
    // 0.25, and an 800×600 view widens halfW to about 0.333.
    const double halfMin = n * 25.0 / std::max(double(FocalLength()), 1e-3);
    const double halfW = w >= h ? halfMin * w / h : halfMin;
    const double halfH = w >= h ? halfMin : halfMin * h / w;
    return TMatrix4::Frustum(-halfW, halfW, -halfH, halfH, n, f);
}

void TGLCamera::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLCamera&>(source);
    Up = s.Up;
    Direction = s.Direction;
    FocalLength_ = s.FocalLength_;
    DepthOfView_ = s.DepthOfView_;
    NearPlaneBias_ = s.NearPlaneBias_;
    // Goes through SetTargetObject so the new target's TargetedBy_ list gains this camera.
    SetTargetObject(s.Target_);
}

}  // namespace scene3d
