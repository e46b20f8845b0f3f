/*
 * Supplies the helpers the setup dialogs share: the form font, reading numbers from edit boxes
 * with the field's name put before conversion errors, placing and sizing labels and boxes, greying
 * boxes that cannot be edited, and the TSetupDialog frame with its OK and Cancel buttons. The
 * placing helpers take designed pixel positions. They move a column further right or widen a box
 * only where the running font's text needs more room.
 */
#include "taviroapp/FormSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

namespace taviro {

QFont FormFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

double ReadFloat(const QLineEdit& box, const std::string& field)
{
    try {
        // Only the conversion error is caught and rethrown with the field's name in front, as
        // "Mass: " followed by the original message; any other exception passes through unchanged.
        return platform::BoxFloat(box);
    } catch (const platform::EConvertError& e) {
        throw platform::EConvertError(field + ": " + e.what());
    }
}

int ReadInt(const QLineEdit& box, const std::string& field)
{
    try {
        // Converts the text as typed; unlike ReadFloat, it consults no value stored with the box.
        return platform::StrToInt(FromQ(box.text()));
    } catch (const platform::EConvertError& e) {
        throw platform::EConvertError(field + ": " + e.what());
    }
}

void WidenFor(QLineEdit& box, const QString& text)
{
    // Never narrows the box, and keeps its height.
    box.resize(std::max(box.width(), platform::WidthFor(box, text)), box.height());
}

bool IsExistingFile(const std::string& fileName)
{
    std::error_code error;
    // With the error_code overload, a missing or unreadable path yields false instead of throwing.
    // An empty name is rejected before the filesystem is asked.
    return !fileName.empty() && std::filesystem::is_regular_file(std::filesystem::path(fileName), error);
}

QString NumberCaption(const QLabel& label, const std::string& caption, double value, std::string_view format)
{
    const auto fits = [&](const QString& text) { return label.fontMetrics().horizontalAdvance(text) <= label.width(); };
    QString text = ToQ(caption + platform::Format(format, value));
    // Tries exponent forms from 3 decimals down to 0 and stops at the first that fits; 12345.678
    // becomes "1.235e+04", then "1.23e+04". If even the "%.0e" text is too wide, that last text is
    // returned anyway.
    for (int decimals = 3; decimals >= 0 && !fits(text); --decimals)
        text = ToQ(caption + platform::Format("%." + std::to_string(decimals) + "e", value));
    return text;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QString& name)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->move(left, top);
    // Sizes the label to its text in the font it inherits from the parent at this point.
    label->adjustSize();
    return label;
}

int ColumnLeft(const QWidget& parent, int labelLeft, std::initializer_list<QString> labels, int designedLeft)
{
    constexpr int Gap = 4;
    int left = designedLeft;
    // With labelLeft 8, a label 110 pixels wide and the 4-pixel gap, the result is 122, which
    // replaces a designed left of 104. Labels narrower than designed keep 104.
    for (const QString& label : labels)
        left = std::max(left, labelLeft + parent.fontMetrics().horizontalAdvance(label) + Gap);
    return left;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, height);
    return box;
}

void KeepReadableWhenDisabled(QLineEdit& box)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
    box.setPalette(palette);
}

void SetEditInactive(QLineEdit& box, bool inactive)
{
    QPalette palette = box.palette();
    // setColor without a colour group sets the background for every group, so the grey also shows
    // while the box is disabled.
    palette.setColor(QPalette::Base, inactive ? QColor(212, 208, 200) : QColor(Qt::white));
    box.setPalette(palette);
    // A disabled box still shows a value worth reading (radius, opening angle).
    KeepReadableWhenDisabled(box);
}

TSetupDialog::TSetupDialog(QWidget* owner, const QString& formName, const QString& title, int clientWidth,
                           int clientHeight, const QString& okName, const QString& cancelName)
    : QDialog(owner)
{
    setObjectName(formName);
    setWindowTitle("Taviro, v1.0 - " + title);
    setFont(FormFont());
    Cancel_ = new QPushButton("Cancel", this);
    Cancel_->setObjectName(cancelName);
    Ok_ = new QPushButton("OK", this);
    Ok_->setObjectName(okName);
    Ok_->setDefault(true);
    // The height is fixed first because SetClientWidth places the buttons from height().
    setFixedHeight(clientHeight);
    SetClientWidth(clientWidth);
    // OK is not connected here; each dialog connects it to its own handler, which calls accept()
    // once its values have been read.
    connect(Cancel_, &QPushButton::clicked, this, platform::Guarded([this] { reject(); }));
}

void TSetupDialog::SetClientWidth(int clientWidth)
{
    setFixedWidth(clientWidth);
    // The buttons sit 33 pixels above the bottom, 75 wide with an 8-pixel gap. For the 311-by-161
    // experiment dialog, Cancel is at x 145 and OK at x 228, both at y 128.
    const int top = height() - 33;
    Cancel_->setGeometry(clientWidth - 2 * 83, top, 75, 25);
    Ok_->setGeometry(clientWidth - 83, top, 75, 25);
}

}  // namespace taviro
