#include "scene3d/GLSceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "scene3d/GLCamera.h"
#include "scene3d/GLNames.h"
#include "scene3d/GLScene.h"

namespace scene3d {

TGLBaseSceneObject::TGLBaseSceneObject()
    : Position(this), Scale(this, TGLChange::Transformation, 1, 1, 1)
{
}

TGLBaseSceneObject::~TGLBaseSceneObject()
{
    // Children go first, so a camera below this object is gone before its target.
    m_children.clear();
    const std::vector<TGLCamera*> cameras = m_targetedBy;
    for (TGLCamera* c : cameras)
        c->SetTargetObject(nullptr);
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::Clone() const
{
    std::unique_ptr<TGLBaseSceneObject> copy = CreateEmpty();
    copy->AssignProperties(*this);
    for (const auto& child : m_children)
        copy->AddChild(child->Clone());
    return copy;
}

void TGLBaseSceneObject::AssignProperties(const TGLBaseSceneObject& source)
{
    m_name = source.m_name;
    Position = source.Position;
    Scale = source.Scale;
    m_turn = source.m_turn;
    m_pitch = source.m_pitch;
    m_roll = source.m_roll;
    m_visible = source.m_visible;
    m_sorting = source.m_sorting;
    m_culling = source.m_culling;
}

void TGLSceneObject::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    if (auto* s = dynamic_cast<const TGLSceneObject*>(&source))
        Material = s->Material;
}

void TGLBaseSceneObject::CheckComponentNameFor(const std::string& name) const
{
    CheckComponentName(name);
    if (name.empty())
        return;
    for (const auto& c : m_children)
        if (SameText(c->m_name, name))
            RaiseDuplicateName(name);
}

void TGLBaseSceneObject::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    CheckComponentName(name);
    if (m_parent && !name.empty())
        for (const auto& c : m_parent->m_children)
            if (c.get() != this && SameText(c->m_name, name))
                RaiseDuplicateName(name);
    m_name = name;
}

TGLBaseSceneObject* TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child)
{
    PLATFORM_ASSERT(child != nullptr && child->m_parent == nullptr && child->m_scene == nullptr);
    CheckComponentNameFor(child->m_name);
    child->m_parent = this;
    m_children.push_back(std::move(child));
    NotifyChange(TGLChange::Structure);
    return m_children.back().get();
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::RemoveChild(TGLBaseSceneObject* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<TGLBaseSceneObject> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    NotifyChange(TGLChange::Structure);
    return owned;
}

void TGLBaseSceneObject::DeleteChildren()
{
    if (m_children.empty())
        return;
    m_children.clear();
    NotifyChange(TGLChange::Structure);
}

TGLBaseSceneObject* TGLBaseSceneObject::Children(int index) const
{
    PLATFORM_ASSERT(index >= 0 && index < int(m_children.size()));
    return m_children[std::size_t(index)].get();
}

int TGLBaseSceneObject::IndexOfChild(const TGLBaseSceneObject* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return int(i);
    return -1;
}

TGLScene* TGLBaseSceneObject::Scene() const
{
    const TGLBaseSceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o->m_scene;
}

TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name, bool ownChildrenOnly) const
{
    for (const auto& c : m_children) {
        if (SameText(c->m_name, name))
            return c.get();
        if (!ownChildrenOnly)
            if (TGLBaseSceneObject* found = c->FindChild(name, false))
                return found;
    }
    return nullptr;
}

void TGLBaseSceneObject::SetTurnAngle(double degrees)
{
    const float v = float(degrees);
    if (v == m_turn)
        return;
    m_turn = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetPitchAngle(double degrees)
{
    const float v = float(degrees);
    if (v == m_pitch)
        return;
    m_pitch = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetRollAngle(double degrees)
{
    const float v = float(degrees);
    if (v == m_roll)
        return;
    m_roll = v;
    NotifyChange(TGLChange::Transformation);
}

void TGLBaseSceneObject::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLBaseSceneObject::SetObjectsSorting(TGLObjectsSorting value)
{
    if (value == m_sorting)
        return;
    m_sorting = value;
    NotifyChange(TGLChange::Structure);
}

void TGLBaseSceneObject::SetVisibilityCulling(TGLVisibilityCulling value)
{
    if (value == m_culling)
        return;
    m_culling = value;
    NotifyChange(TGLChange::Structure);
}

TMatrix4 TGLBaseSceneObject::LocalMatrix() const
{
    TMatrix4 m = TMatrix4::Translation(Position.AsVector());
    if (m_turn != 0.0f)
        m = m * TMatrix4::RotationY(m_turn);
    if (m_pitch != 0.0f)
        m = m * TMatrix4::RotationX(m_pitch);
    if (m_roll != 0.0f)
        m = m * TMatrix4::RotationZ(m_roll);
    if (Scale.X() != 1.0f || Scale.Y() != 1.0f || Scale.Z() != 1.0f)
        m = m * TMatrix4::Scaling(Scale.AsVector());
    return m;
}

namespace {
TMatrix4 Rotation(double turn, double pitch, double roll)
{
    return TMatrix4::RotationY(turn) * TMatrix4::RotationX(pitch) * TMatrix4::RotationZ(roll);
}
}  // namespace

TVector3 TGLBaseSceneObject::DirectionVector() const
{
    return Rotation(m_turn, m_pitch, m_roll).TransformVector({0, 0, 1});
}

TVector3 TGLBaseSceneObject::UpVector() const
{
    return Rotation(m_turn, m_pitch, m_roll).TransformVector({0, 1, 0});
}

void TGLBaseSceneObject::SetOrientation(const TVector3& direction, const TVector3& up)
{
    const TVector3 d = Normalized(direction);
    if (Length(d) < 0.5)
        return;
    // Direction = Ry(turn)·Rx(pitch)·(0, 0, 1) = (cos p·sin t, -sin p, cos p·cos t).
    const double pitch = RadToDeg(std::asin(std::clamp(-d.Y, -1.0, 1.0)));
    const double turn = (std::fabs(d.X) < 1e-12 && std::fabs(d.Z) < 1e-12) ? 0.0 : RadToDeg(std::atan2(d.X, d.Z));
    // Roll: where the up axis lies once turn and pitch are undone.
    const TVector3 u = up - Dot(up, d) * d;
    const TVector3 local = Rotation(turn, pitch, 0).AffineInverse().TransformVector(u);
    const double roll = Length(u) < 1e-12 ? 0.0 : RadToDeg(std::atan2(-local.X, local.Y));
    SetTurnAngle(turn);
    SetPitchAngle(pitch);
    SetRollAngle(roll);
}

TMatrix4 TGLBaseSceneObject::AbsoluteMatrix() const
{
    return m_parent ? m_parent->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

TVector3 TGLBaseSceneObject::AbsolutePosition() const
{
    return AbsoluteMatrix().TransformPoint({0, 0, 0});
}

void TGLBaseSceneObject::SetAbsolutePosition(const TVector3& p)
{
    if (!m_parent) {
        Position.SetPoint(p);
        return;
    }
    Position.SetPoint(m_parent->AbsoluteMatrix().AffineInverse().TransformPoint(p));
}

void TGLBaseSceneObject::StructureChanged()
{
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
