#include "scene3d/GLSpaceText.h"

namespace scene3d {

void TGLSpaceText::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::SetFontName(const std::string& name)
{
    if (name == m_font)
        return;
    m_font = name;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::SetAlignment(THUDAlignment a)
{
    if (a == m_alignment)
        return;
    m_alignment = a;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLSpaceText&>(source);
    m_text = s.m_text;
    m_font = s.m_font;
    m_alignment = s.m_alignment;
    m_Extrusion = s.m_Extrusion;
}

}  // namespace scene3d
