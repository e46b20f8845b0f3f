/*
 * Setters store a new text, font or alignment and raise an Appearance change only when the value
 * differs. AssignProperties copies the base properties first, then this class's own fields.
 */
#include "scene3d/GLSpaceText.h"

namespace scene3d {

void TGLSpaceText::SetText(const std::string& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::SetFontName(const std::string& name)
{
    if (name == Font_)
        return;
    Font_ = name;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::SetAlignment(THUDAlignment a)
{
    if (a == Alignment_)
        return;
    Alignment_ = a;
    NotifyChange(TGLChange::Appearance);
}

void TGLSpaceText::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    // Callers must pass a TGLSpaceText; the static cast does not check.
    const auto& s = static_cast<const TGLSpaceText&>(source);
    Text_ = s.Text_;
    Font_ = s.Font_;
    Alignment_ = s.Alignment_;
    Extrusion_ = s.Extrusion_;
}

}  // namespace scene3d
