/*
 * Applies the designed font and colours to widgets and sizes number boxes to what the box's own
 * font needs. FitNumberBox and FitTypedNumberBox each measure the pixel width of the widest text
 * they expect and pass it to FitBox, which widens the box by whatever TextRoom falls short of it.
 * ShowNumber later uses the same TextRoom to decide between the caller's format and the exponent
 * form, so fitting and showing agree on how much text a box holds.
 */
#include "kestodemo/WindowLook.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>

#include "platform/NumberText.h"

namespace kestodemo {

void SetDesignedFont(QWidget& widget)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(DesignedFontPointSize);
    widget.setFont(font);
}

void SetSilver(QWidget& widget)
{
    // Setting Base as well as Window also colours editable boxes; autoFillBackground makes a plain
    // child widget paint its Window colour at all.
    const QColor silver(192, 192, 192);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, silver);
    palette.setColor(QPalette::Base, silver);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetFaceColoured(QWidget& box)
{
    QPalette palette = box.palette();
    // Base is the colour text-entry widgets fill with, so copying Window into it makes the box
    // blend with the face around it.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box.setPalette(palette);
}

namespace {

// Three decimals in exponent form: the fallback of ShowNumber and the test text of FitNumberBox.
constexpr const char* ExponentForm = "%.3e";

// The widest text the box shows without scrolling: its width less its frame
// and the line edit's own margin of 2 pixels a side.
int TextRoom(const QLineEdit& box)
{
    // The frame only takes room when the box draws one; the style is asked with the box itself, as
    // a widget's style may differ from the application's.
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const QMargins margins = box.textMargins();
    return box.width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
}

// The designed width, or wider so that a text `widest` pixels wide fits.
void FitBox(QLineEdit& box, int designedWidth, int widest)
{
    // Setting the designed width first makes TextRoom measure the room at that width rather than
    // at the box's current one. Example: designed 60, room 50, widest 58 gives 68; widest 40 gives
    // max(60, 50) = 60, so a box never ends up narrower than designed.
    box.setFixedWidth(designedWidth);
    box.setFixedWidth(std::max(designedWidth, designedWidth + widest - TextRoom(box)));
}

}  // namespace

void FitNumberBox(QLineEdit& box, int designedWidth)
{
    // Measures, in the box's own font, the exponent-form text of a negative sample with a
    // two-digit exponent.
    FitBox(box, designedWidth,
           box.fontMetrics().horizontalAdvance(QString::fromStdString(platform::Format(ExponentForm, -8.888e88))));
}

void FitTypedNumberBox(QLineEdit& box, int designedWidth, int characters)
{
    // widestOf gives the widest single glyph of a set; the width is the sum of such per-character
    // maxima, not the measure of any real string.
    const QFontMetrics metrics = box.fontMetrics();
    const auto widestOf = [&](const QString& characterSet) {
        int widest = 0;
        for (const QChar c : characterSet)
            widest = std::max(widest, metrics.horizontalAdvance(c));
        return widest;
    };
    // The locale's decimal separator joins '.', since either may be typed.
    const QString others = QString("0123456789.eE") + QChar::fromLatin1(platform::DecimalSeparator());
    // At most two characters count as signs, fewer when the box holds fewer. Example: 10
    // characters are 2 times the widest sign plus 8 times the widest other character.
    const int signs = std::min(characters, 2);
    FitBox(box, designedWidth, signs * widestOf("+-") + (characters - signs) * widestOf(others));
}

void ShowNumber(QLineEdit& box, double value, const char* format)
{
    QString text = QString::fromStdString(platform::Format(format, value));
    // Falls back to exponent form only when the designed text is wider than the box's room.
    if (box.fontMetrics().horizontalAdvance(text) > TextRoom(box))
        text = QString::fromStdString(platform::Format(ExponentForm, value));
    box.setText(text);
    // Puts the cursor at the start so the leading characters stay in view when the text is still
    // too wide.
    box.setCursorPosition(0);
}

}  // namespace kestodemo
