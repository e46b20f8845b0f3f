/*
 * Each primitive's AssignProperties copies the base class's settings first, then casts source to
 * its own class, so source must be of that class. The node list owns its points as separately
 * allocated coordinates. Each point is built with the list's owner and the Appearance change kind.
 * The list itself notifies when nodes are added, cleared or assigned.
 */
#include "scene3d/GLObjects.h"

#include "platform/Exceptions.h"

namespace scene3d {

void TGLDummyCube::AssignProperties(const TGLBaseSceneObject& source)
{
    // TGLDummyCube derives directly from TGLBaseSceneObject, so it calls that base and not
    // TGLSceneObject.
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLDummyCube&>(source);
    // Fields are written directly rather than through setters, so copying sends no per-property
    // notification.
    CubeSize_ = s.CubeSize_;
}

void TGLPlane::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLPlane&>(source);
    Width_ = s.Width_;
    Height_ = s.Height_;
    XTiles_ = s.XTiles_;
    YTiles_ = s.YTiles_;
}

void TGLCube::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLCube&>(source);
    CubeWidth_ = s.CubeWidth_;
    CubeHeight_ = s.CubeHeight_;
    CubeDepth_ = s.CubeDepth_;
}

void TGLCylinder::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLCylinder&>(source);
    BottomRadius_ = s.BottomRadius_;
    TopRadius_ = s.TopRadius_;
    Height_ = s.Height_;
    Slices_ = s.Slices_;
    Stacks_ = s.Stacks_;
}

void TGLSphere::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLSphere&>(source);
    Radius_ = s.Radius_;
    Slices_ = s.Slices_;
    Stacks_ = s.Stacks_;
}

void TGLArrowLine::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLArrowLine&>(source);
    Height_ = s.Height_;
    BottomRadius_ = s.BottomRadius_;
    TopRadius_ = s.TopRadius_;
    TopArrowHeadHeight_ = s.TopArrowHeadHeight_;
    TopArrowHeadRadius_ = s.TopArrowHeadRadius_;
    BottomArrowHeadHeight_ = s.BottomArrowHeadHeight_;
    BottomArrowHeadRadius_ = s.BottomArrowHeadRadius_;
    Slices_ = s.Slices_;
    Parts_ = s.Parts_;
}

TGLLinesNodes& TGLLinesNodes::operator=(const TGLLinesNodes& other)
{
    // New nodes are built from the source's coordinates but bound to this list's owner, so each
    // line keeps its own nodes.
    Nodes_.clear();
    for (const auto& n : other.Nodes_)
        Nodes_.push_back(std::make_unique<TGLCoordinates>(Owner_, TGLChange::Appearance, n->X(), n->Y(), n->Z()));
    // One notification follows every assignment, even when both lists were empty.
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
    return *this;
}

TGLCoordinates& TGLLinesNodes::Add(double x, double y, double z)
{
    // Nodes live behind unique_ptr, so the returned reference stays valid as the vector grows,
    // until Clear or assignment.
    Nodes_.push_back(std::make_unique<TGLCoordinates>(Owner_, TGLChange::Appearance, x, y, z));
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
    return *Nodes_.back();
}

TGLCoordinates& TGLLinesNodes::operator[](int index)
{
    // Valid indices run from 0 to Count() - 1.
    PLATFORM_ASSERT(index >= 0 && index < int(Nodes_.size()));
    return *Nodes_[std::size_t(index)];
}

const TGLCoordinates& TGLLinesNodes::operator[](int index) const
{
    PLATFORM_ASSERT(index >= 0 && index < int(Nodes_.size()));
    return *Nodes_[std::size_t(index)];
}

void TGLLinesNodes::Clear()
{
    // Clearing an empty list sends no notification.
    if (Nodes_.empty())
        return;
    Nodes_.clear();
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLLines::SetLinePattern(unsigned short pattern)
{
    if (pattern == Pattern_)
        return;
    Pattern_ = pattern;
    NotifyChange(TGLChange::Appearance);
}

void TGLLines::SetNodesAspect(TLineNodesAspect aspect)
{
    if (aspect == Aspect_)
        return;
    Aspect_ = aspect;
    NotifyChange(TGLChange::Appearance);
}

void TGLLines::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLLines&>(source);
    // This uses TGLLinesNodes's assignment, which rebuilds the nodes bound to this line.
    Nodes = s.Nodes;
    LineColor = s.LineColor;
    Pattern_ = s.Pattern_;
    Aspect_ = s.Aspect_;
    LineWidth_ = s.LineWidth_;
    NodeSize_ = s.NodeSize_;
}

}  // namespace scene3d
