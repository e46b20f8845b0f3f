#pragma once
// What the windows of taviroapp share: text conversions, reading typed numbers
// with the field's name in the error, placing controls at designed positions,
// and the dialogs' common frame.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/NumberBoxes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace taviro {

// The windows' font: the system sans-serif in the pixel size of the designed
// 8-point face.
QFont FormFont();

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQ(const QString& text) { return text.toStdString(); }

// Stored numbers shown in boxes and given back exactly while unedited, as in
// every program's dialogs.
using platform::RememberValue;
using platform::ShowFloat;
using platform::UnchangedValue;

// The number in an edit box: the stored one while the person has not changed
// its text, else the typed one; a bad text raises platform::EConvertError that
// names the field.
double ReadFloat(const QLineEdit& box, const std::string& field);
int ReadInt(const QLineEdit& box, const std::string& field);

// Widens the box, where needed, to show the text whole.
void WidenFor(QLineEdit& box, const QString& text);

// A file that exists as a regular file (a folder does not count).
bool IsExistingFile(const std::string& fileName);

// The caption followed by the number in its designed format; where that is
// wider than the label, the number in exponent form with as many decimals as
// fit, so the label never cuts a number.
QString NumberCaption(const QLabel& label, const std::string& caption, double value, std::string_view format);

// A label at a designed position, sized to its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QString& name = {});
// The left of a column of edit boxes after labels starting at labelLeft: the
// designed left, or further right where the system font makes a label wider
// than the designed face's.
int ColumnLeft(const QWidget& parent, int labelLeft, std::initializer_list<QString> labels, int designedLeft);
// An edit box at a designed position and size.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height = 21);

// A disabled edit box whose value stays worth reading: darker text than the
// style's faint grey.
void KeepReadableWhenDisabled(QLineEdit& box);

// The background of an edit box that cannot be edited ("inactive border")
// and of one that can.
void SetEditInactive(QLineEdit& box, bool inactive);

// The frame every setup dialog shares: caption "Taviro, v1.0 - <title>", a
// fixed client area, OK and Cancel at the bottom right (OK rightmost).
class TSetupDialog : public QDialog {
    Q_OBJECT
public:
    TSetupDialog(QWidget* owner, const QString& formName, const QString& title, int clientWidth, int clientHeight,
                 const QString& okName, const QString& cancelName);

    QPushButton* OKButton() const { return Ok_; }
    QPushButton* CancelButton() const { return Cancel_; }
    // A client area wider than designed, where the system font's texts need it.
    void SetClientWidth(int clientWidth);

private:
    QPushButton* Ok_;
    QPushButton* Cancel_;
};

}  // namespace taviro
