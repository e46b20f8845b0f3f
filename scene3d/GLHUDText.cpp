#include "scene3d/GLHUDText.h"

namespace scene3d {

void TGLHUDText::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::SetAlignment(THUDAlignment a)
{
    if (a == m_alignment)
        return;
    m_alignment = a;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::SetFontName(const std::string& name)
{
    if (name == m_font)
        return;
    m_font = name;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLHUDText&>(source);
    m_text = s.m_text;
    m_font = s.m_font;
    m_alignment = s.m_alignment;
    m_FontSize = s.m_FontSize;
    ModulateColor = s.ModulateColor;
}

}  // namespace scene3d
