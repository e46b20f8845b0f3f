#pragma once
// How the windows look on this desktop: its sans font at the designed size,
// the designed silver where a window asks for it, the face colour (the
// palette's window colour) for read-only boxes.
class QWidget;

namespace kestodemo {

constexpr int DesignedFontPointSize = 8;

void SetDesignedFont(QWidget& widget);
void SetSilver(QWidget& widget);
// A read-only box in the window's colour, as a label would be.
void SetFaceColoured(QWidget& box);

}  // namespace kestodemo
