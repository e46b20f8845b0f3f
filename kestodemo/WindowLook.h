#pragma once
// How the windows look on this desktop: its sans font at the designed size,
// the designed silver where a window asks for it, the face colour (the
// palette's window colour) for read-only boxes, numbers shown whole.
class QLineEdit;
class QWidget;

namespace kestodemo {

constexpr int DesignedFontPointSize = 8;

void SetDesignedFont(QWidget& widget);
void SetSilver(QWidget& widget);
// A read-only box in the window's colour, as a label would be.
void SetFaceColoured(QWidget& box);

// A number box at its designed width, or wider where this font's exponent
// form ("8.888E+888", the widest ShowNumber gives) needs it.
void FitNumberBox(QLineEdit& box, int designedWidth);
// A box for typed numbers of at most `characters` characters at its designed
// width, or wider where this font needs it for the widest such text: two
// signs, the rest digits, a point or an exponent's 'E'.
void FitTypedNumberBox(QLineEdit& box, int designedWidth, int characters);
// Shows the number whole: in its designed format where that fits the box,
// else in exponent form, never with a leading digit scrolled away.
void ShowNumber(QLineEdit& box, double value, const char* format);

}  // namespace kestodemo
