/*
 * Setters for the head-up text's string, alignment and font name, each sending an Appearance
 * change only when the value differs, plus copying between texts.
 */
#include "scene3d/GLHUDText.h"

namespace scene3d {

void TGLHUDText::SetText(const std::string& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::SetAlignment(THUDAlignment a)
{
    if (a == Alignment_)
        return;
    Alignment_ = a;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::SetFontName(const std::string& name)
{
    if (name == Font_)
        return;
    Font_ = name;
    NotifyChange(TGLChange::Appearance);
}

void TGLHUDText::AssignProperties(const TGLBaseSceneObject& source)
{
    // Text, font and alignment are copied directly and notify nobody; ModulateColor goes through
    // TGLColor's assignment, which notifies only if the colour differs.
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLHUDText&>(source);
    Text_ = s.Text_;
    Font_ = s.Font_;
    Alignment_ = s.Alignment_;
    FontSize_ = s.FontSize_;
    ModulateColor = s.ModulateColor;
}

}  // namespace scene3d
