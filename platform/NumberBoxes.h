#pragma once
// Edit boxes that show a stored number. A box remembers the number with the
// text it was shown with and gives the number back exactly while that text
// stays, so confirming a dialog changes no value the person did not edit,
// whatever the designed format rounds.
#include <QString>

#include <optional>
#include <string_view>

class QLineEdit;

namespace platform {

// Shows a stored number in its designed format. Where that format would show
// another number (0.004 as "0.00") and the box has room for the number whole,
// the whole number instead (FormatWhole). Either way the box remembers it.
void ShowFloat(QLineEdit& box, double value, std::string_view format);
// The box's current text stands for this value (in whatever unit the caller
// reads it in) until the text changes.
void RememberValue(QLineEdit& box, double value);
// The remembered value while the text is the one it was remembered with.
std::optional<double> UnchangedValue(const QLineEdit& box);
// The box's number: the remembered one while the text is unchanged, else the
// typed one. A bad text raises EConvertError naming the text; the caller adds
// the box's name.
double BoxFloat(const QLineEdit& box);

// The width a box needs to show the text whole between its frame and margins.
int WidthFor(const QLineEdit& box, const QString& text);
// The box, as wide as it is now, shows the text whole.
bool TextFits(const QLineEdit& box, const QString& text);

}  // namespace platform
