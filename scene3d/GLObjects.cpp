#include "scene3d/GLObjects.h"

#include "platform/Exceptions.h"

namespace scene3d {

void TGLDummyCube::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLDummyCube&>(source);
    m_CubeSize = s.m_CubeSize;
}

void TGLPlane::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLPlane&>(source);
    m_Width = s.m_Width;
    m_Height = s.m_Height;
    m_XTiles = s.m_XTiles;
    m_YTiles = s.m_YTiles;
}

void TGLCube::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLCube&>(source);
    m_CubeWidth = s.m_CubeWidth;
    m_CubeHeight = s.m_CubeHeight;
    m_CubeDepth = s.m_CubeDepth;
}

void TGLCylinder::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLCylinder&>(source);
    m_BottomRadius = s.m_BottomRadius;
    m_TopRadius = s.m_TopRadius;
    m_Height = s.m_Height;
    m_Slices = s.m_Slices;
    m_Stacks = s.m_Stacks;
}

void TGLSphere::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLSphere&>(source);
    m_Radius = s.m_Radius;
    m_Slices = s.m_Slices;
    m_Stacks = s.m_Stacks;
}

void TGLArrowLine::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLArrowLine&>(source);
    m_Height = s.m_Height;
    m_BottomRadius = s.m_BottomRadius;
    m_TopRadius = s.m_TopRadius;
    m_TopArrowHeadHeight = s.m_TopArrowHeadHeight;
    m_TopArrowHeadRadius = s.m_TopArrowHeadRadius;
    m_BottomArrowHeadHeight = s.m_BottomArrowHeadHeight;
    m_BottomArrowHeadRadius = s.m_BottomArrowHeadRadius;
    m_Slices = s.m_Slices;
    m_Parts = s.m_Parts;
}

TGLLinesNodes& TGLLinesNodes::operator=(const TGLLinesNodes& other)
{
    m_nodes.clear();
    for (const auto& n : other.m_nodes)
        m_nodes.push_back(std::make_unique<TGLCoordinates>(m_owner, TGLChange::Appearance, n->X(), n->Y(), n->Z()));
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
    return *this;
}

TGLCoordinates& TGLLinesNodes::Add(double x, double y, double z)
{
    m_nodes.push_back(std::make_unique<TGLCoordinates>(m_owner, TGLChange::Appearance, x, y, z));
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
    return *m_nodes.back();
}

TGLCoordinates& TGLLinesNodes::operator[](int index)
{
    PLATFORM_ASSERT(index >= 0 && index < int(m_nodes.size()));
    return *m_nodes[std::size_t(index)];
}

const TGLCoordinates& TGLLinesNodes::operator[](int index) const
{
    PLATFORM_ASSERT(index >= 0 && index < int(m_nodes.size()));
    return *m_nodes[std::size_t(index)];
}

void TGLLinesNodes::Clear()
{
    if (m_nodes.empty())
        return;
    m_nodes.clear();
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLLines::SetLinePattern(unsigned short pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    NotifyChange(TGLChange::Appearance);
}

void TGLLines::SetNodesAspect(TLineNodesAspect aspect)
{
    if (aspect == m_aspect)
        return;
    m_aspect = aspect;
    NotifyChange(TGLChange::Appearance);
}

void TGLLines::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLLines&>(source);
    Nodes = s.Nodes;
    LineColor = s.LineColor;
    m_pattern = s.m_pattern;
    m_aspect = s.m_aspect;
    m_LineWidth = s.m_LineWidth;
    m_NodeSize = s.m_NodeSize;
}

}  // namespace scene3d
