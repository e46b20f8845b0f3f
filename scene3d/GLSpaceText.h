#pragma once
// Text as a solid: the glyph outlines of a font, one unit high (the font's em),
// in the object's X-Y plane with the baseline on X, extruded from z = 0 back to
// z = -Extrusion. Drawn with the object's material.
#include <string>

#include "scene3d/GLHUDText.h"

namespace scene3d {

class TGLSpaceText : public TGLSceneObject {
public:
    const std::string& Text() const { return Text_; }
    void SetText(const std::string& text);
    const std::string& FontName() const { return Font_; }
    void SetFontName(const std::string& name);
    // Horizontal placement of the text relative to the object's position.
    THUDAlignment Alignment() const { return Alignment_; }
    void SetAlignment(THUDAlignment a);
    SCENE3D_FLOAT_PROPERTY(Extrusion, 0.0f)
    SCENE3D_CONCRETE(TGLSpaceText)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    std::string Text_;
    std::string Font_ = "Arial";
    THUDAlignment Alignment_ = taLeftJustify;
};

}  // namespace scene3d
