#pragma once
// Head-up text: a line (or lines) of text drawn over the picture at a fixed
// place on the screen, after the scene. It lives in the scene tree, so Visible
// and the tree's ownership apply; its 3D transformation is ignored.
#include <string>

#include "scene3d/GLObjects.h"

namespace scene3d {

enum THUDAlignment { taLeftJustify, taCenter, taRightJustify };

class TGLHUDText : public TGLBaseSceneObject {
public:
    TGLHUDText() : ModulateColor(this, {1, 1, 1, 1}) {}

    // Position.X and Position.Y: pixels from the view's top-left corner to the
    // text's anchor (its left, centre or right end on the first line's baseline).
    const std::string& Text() const { return Text_; }
    void SetText(const std::string& text);
    THUDAlignment Alignment() const { return Alignment_; }
    void SetAlignment(THUDAlignment a);
    const std::string& FontName() const { return Font_; }
    void SetFontName(const std::string& name);
    SCENE3D_INT_PROPERTY(FontSize, 12)  // points
    TGLColor ModulateColor;

    SCENE3D_CONCRETE(TGLHUDText)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    std::string Text_;
    std::string Font_ = "Sans Serif";
    THUDAlignment Alignment_ = taLeftJustify;
};

}  // namespace scene3d
