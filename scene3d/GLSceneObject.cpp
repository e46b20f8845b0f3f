/*
 * Implements the scene-tree node. Each node owns its children through unique pointers, and sibling
 * names are unique without regard to letter case. Orientation is kept as turn, pitch and roll
 * angles, and the local and absolute matrices are built from them. Each setter that really changes
 * a value calls NotifyChange, which climbs to the root to find the scene; a detached subtree
 * reports to nobody. Clone rebuilds a subtree with the virtual CreateEmpty and AssignProperties
 * and copies the children recursively.
 */
#include "scene3d/GLSceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "scene3d/GLCamera.h"
#include "scene3d/GLNames.h"
#include "scene3d/GLScene.h"

namespace scene3d {

TGLBaseSceneObject::TGLBaseSceneObject() : Position(this), Scale(this, TGLChange::Transformation, 1, 1, 1) {}

TGLBaseSceneObject::~TGLBaseSceneObject()
{
    // Children go first, so a camera below this object is gone before its target.
    Children_.clear();
    // The list is copied before the loop, so the calls below can change TargetedBy_ without
    // disturbing the iteration.
    const std::vector<TGLCamera*> cameras = TargetedBy_;
    for (TGLCamera* c : cameras)
        c->SetTargetObject(nullptr);
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::Clone() const
{
    // CreateEmpty yields an object of the source's dynamic class. Children go in through AddChild,
    // so each copy gets its parent set and its name checked. The copy is detached, so these
    // additions report to no scene.
    std::unique_ptr<TGLBaseSceneObject> copy = CreateEmpty();
    copy->AssignProperties(*this);
    for (const auto& child : Children_)
        copy->AddChild(child->Clone());
    return copy;
}

void TGLBaseSceneObject::AssignProperties(const TGLBaseSceneObject& source)
{
    // Parent_, Scene_, TargetedBy_ and the children are not copied, so the target stays detached
    // and no camera aims at it.
    Name_ = source.Name_;
    Position = source.Position;
    Scale = source.Scale;
    Turn_ = source.Turn_;
    Pitch_ = source.Pitch_;
    Roll_ = source.Roll_;
    Visible_ = source.Visible_;
    Sorting_ = source.Sorting_;
    Culling_ = source.Culling_;
}

void TGLSceneObject::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    // The material is taken only when the source also has one; otherwise this object's material is
    // left as it was.
    if (auto* s = dynamic_cast<const TGLSceneObject*>(&source))
        Material = s->Material;
}

void TGLBaseSceneObject::CheckComponentNameFor(const std::string& name) const
{
    CheckComponentName(name);
    // Empty names skip the sibling check, so any number of children may be unnamed.
    if (name.empty())
        return;
    for (const auto& c : Children_)
        if (SameText(c->Name_, name))
            RaiseDuplicateName(name);
}

void TGLBaseSceneObject::SetName(const std::string& name)
{
    // Re-setting the exact same name returns before any check. A change of letter case alone still
    // reaches the loop, which skips this object itself, so that change is allowed.
    if (name == Name_)
        return;
    CheckComponentName(name);
    if (Parent_ && !name.empty())
        for (const auto& c : Parent_->Children_)
            if (c.get() != this && SameText(c->Name_, name))
                RaiseDuplicateName(name);
    Name_ = name;
}

TGLBaseSceneObject* TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child)
{
    // The name is checked before the child or the list is touched, so a duplicate name leaves this
    // object unchanged.
    PLATFORM_ASSERT(child != nullptr && child->Parent_ == nullptr && child->Scene_ == nullptr);
    CheckComponentNameFor(child->Name_);
    child->Parent_ = this;
    Children_.push_back(std::move(child));
    // The change is reported from the parent, because only it can reach the scene by climbing
    // upward.
    NotifyChange(TGLChange::Structure);
    return Children_.back().get();
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::RemoveChild(TGLBaseSceneObject* child)
{
    auto it = std::find_if(Children_.begin(), Children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == Children_.end())
        return nullptr;
    // The pointer is moved out before the slot is erased, so the erase does not destroy the child.
    std::unique_ptr<TGLBaseSceneObject> owned = std::move(*it);
    Children_.erase(it);
    owned->Parent_ = nullptr;
    // The change is reported from this object; the detached child can no longer reach the scene.
    NotifyChange(TGLChange::Structure);
    return owned;
}

void TGLBaseSceneObject::DeleteChildren()
{
    // An empty list returns early, so no change is counted.
    if (Children_.empty())
        return;
    Children_.clear();
    NotifyChange(TGLChange::Structure);
}

TGLBaseSceneObject* TGLBaseSceneObject::Children(int index) const
{
    PLATFORM_ASSERT(index >= 0 && index < int(Children_.size()));
    return Children_[std::size_t(index)].get();
}

int TGLBaseSceneObject::IndexOfChild(const TGLBaseSceneObject* child) const
{
    for (std::size_t i = 0; i < Children_.size(); ++i)
        if (Children_[i].get() == child)
            return int(i);
    return -1;
}

TGLScene* TGLBaseSceneObject::Scene() const
{
    const TGLBaseSceneObject* o = this;
    // Only the scene's roots carry Scene_, so any object whose topmost ancestor is not a root gets
    // nullptr.
    while (o->Parent_)
        o = o->Parent_;
    return o->Scene_;
}

TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name, bool ownChildrenOnly) const
{
    // The search is pre-order: with children A and B, where B and some descendant of A are both
    // named N, the descendant of A is returned.
    for (const auto& c : Children_) {
        if (SameText(c->Name_, name))
            return c.get();
        if (!ownChildrenOnly)
            if (TGLBaseSceneObject* found = c->FindChild(name, false))
                return found;
    }
    return nullptr;
}

void TGLBaseSceneObject::SetTurnAngle(double degrees)
{
    // The comparison happens after converting to float, so a double that rounds to the stored
    // angle counts as no change and nothing is reported.
    const float v = float(degrees);
    if (v == Turn_)
        return;
    Turn_ = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetPitchAngle(double degrees)
{
    const float v = float(degrees);
    if (v == Pitch_)
        return;
    Pitch_ = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetRollAngle(double degrees)
{
    const float v = float(degrees);
    if (v == Roll_)
        return;
    Roll_ = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetVisible(bool value)
{
    if (value == Visible_)
        return;
    Visible_ = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLBaseSceneObject::SetObjectsSorting(TGLObjectsSorting value)
{
    if (value == Sorting_)
        return;
    Sorting_ = value;
    NotifyChange(TGLChange::Structure);
}

void TGLBaseSceneObject::SetVisibilityCulling(TGLVisibilityCulling value)
{
    if (value == Culling_)
        return;
    Culling_ = value;
    NotifyChange(TGLChange::Structure);
}

TMatrix4 TGLBaseSceneObject::LocalMatrix() const
{
    // The matrix is translation·Ry·Rx·Rz·scale, so a point is scaled first, then rolled, pitched
    // and turned, and moved last. Identity factors are skipped.
    TMatrix4 m = TMatrix4::Translation(Position.AsVector());
    if (Turn_ != 0.0f)
        m = m * TMatrix4::RotationY(Turn_);
    if (Pitch_ != 0.0f)
        m = m * TMatrix4::RotationX(Pitch_);
    if (Roll_ != 0.0f)
        m = m * TMatrix4::RotationZ(Roll_);
    if (Scale.X() != 1.0f || Scale.Y() != 1.0f || Scale.Z() != 1.0f)
        m = m * TMatrix4::Scaling(Scale.AsVector());
    return m;
}

namespace {
TMatrix4 Rotation(double turn, double pitch, double roll)
{
    // This uses the same rotation order as LocalMatrix, without translation or scale, so the
    // vectors below are the object's own Z and Y axes in the parent's frame.
    return TMatrix4::RotationY(turn) * TMatrix4::RotationX(pitch) * TMatrix4::RotationZ(roll);
}
}  // namespace

TVector3 TGLBaseSceneObject::DirectionVector() const
{
    return Rotation(Turn_, Pitch_, Roll_).TransformVector({0, 0, 1});
}

TVector3 TGLBaseSceneObject::UpVector() const { return Rotation(Turn_, Pitch_, Roll_).TransformVector({0, 1, 0}); }

void TGLBaseSceneObject::SetOrientation(const TVector3& direction, const TVector3& up)
{
    const TVector3 d = Normalized(direction);
    // When normalizing did not give a unit-length direction, the call returns with all angles
    // unchanged.
    if (Length(d) < 0.5)
        return;
    // Direction = Ry(turn)·Rx(pitch)·(0, 0, 1) = (cos p·sin t, -sin p, cos p·cos t).
    const double pitch = RadToDeg(std::asin(std::clamp(-d.Y, -1.0, 1.0)));
    // Direction (1,0,0) gives pitch asin(0)=0 and turn atan2(1,0)=90. Straight up, (0,1,0), gives
    // pitch -90; X and Z are then zero, so turn is set to 0. The clamp keeps rounding just past ±1
    // out of asin.
    const double turn = (std::fabs(d.X) < 1e-12 && std::fabs(d.Z) < 1e-12) ? 0.0 : RadToDeg(std::atan2(d.X, d.Z));
    // Roll: where the up axis lies once turn and pitch are undone.
    const TVector3 u = up - Dot(up, d) * d;
    const TVector3 local = Rotation(turn, pitch, 0).AffineInverse().TransformVector(u);
    // After turn and pitch are undone, local lies in the XY plane. Local (0,1,0) gives roll 0, and
    // local (-1,0,0) gives atan2(1,0)=90. An up parallel to the direction leaves u zero, so roll
    // is 0.
    const double roll = Length(u) < 1e-12 ? 0.0 : RadToDeg(std::atan2(-local.X, local.Y));
    // Each setter notifies on its own, so one call can report up to three Transformation changes.
    SetTurnAngle(turn);
    SetPitchAngle(pitch);
    SetRollAngle(roll);
}

TMatrix4 TGLBaseSceneObject::AbsoluteMatrix() const
{
    // This recurses to the root, multiplying the parent's absolute matrix by the local one, so
    // each call costs one step per level of depth.
    return Parent_ ? Parent_->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

TVector3 TGLBaseSceneObject::AbsolutePosition() const { return AbsoluteMatrix().TransformPoint({0, 0, 0}); }

void TGLBaseSceneObject::SetAbsolutePosition(const TVector3& p)
{
    if (!Parent_) {
        Position.SetPoint(p);
        return;
    }
    // This maps p into the parent's frame. For example, a parent at (10,0,0) with no rotation or
    // scale and p=(12,0,0) give Position (2,0,0).
    Position.SetPoint(Parent_->AbsoluteMatrix().AffineInverse().TransformPoint(p));
}

void TGLBaseSceneObject::StructureChanged()
{
    // These differ from NotifyChange only by their fixed kind; an object without a scene reports
    // nothing.
    if (TGLScene* s = Scene())
        s->NotifyChanged(TGLChange::Structure);
}

void TGLBaseSceneObject::TransformationChanged()
{
    if (TGLScene* s = Scene())
        s->NotifyChanged(TGLChange::Transformation);
}

void TGLBaseSceneObject::NotifyChange(TGLChange kind)
{
    if (TGLScene* s = Scene())
        s->NotifyChanged(kind);
}

}  // namespace scene3d
