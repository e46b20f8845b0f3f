#include "platform/NumberBoxes.h"

#include <QLineEdit>
#include <QStyle>
#include <QVariant>

#include <string>

#include "platform/NumberText.h"

namespace platform {

namespace {

// Where a box keeps the stored value it shows, and the text it showed it with.
constexpr const char* StoredValueProperty = "platformStoredValue";
constexpr const char* StoredTextProperty = "platformStoredText";

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void ShowFloat(QLineEdit& box, double value, std::string_view format)
{
    QString text = ToQ(Format(format, value));
    const QString whole = ToQ(FormatWhole(format, value));
    if (whole != text && TextFits(box, whole))
        text = whole;
    box.setText(text);
    RememberValue(box, value);
}

void RememberValue(QLineEdit& box, double value)
{
    box.setProperty(StoredValueProperty, value);
    box.setProperty(StoredTextProperty, box.text());
}

std::optional<double> UnchangedValue(const QLineEdit& box)
{
    const QVariant value = box.property(StoredValueProperty);
    if (!value.isValid() || box.property(StoredTextProperty).toString() != box.text())
        return std::nullopt;
    return value.toDouble();
}

double BoxFloat(const QLineEdit& box)
{
    if (const std::optional<double> stored = UnchangedValue(box))
        return *stored;
    return StrToFloat(box.text().toStdString());
}

int WidthFor(const QLineEdit& box, const QString& text)
{
    // Left and right of the text: the frame and two pixels of margin each.
    const int margins = 2 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) + 4;
    return box.fontMetrics().horizontalAdvance(text) + margins;
}

bool TextFits(const QLineEdit& box, const QString& text) { return WidthFor(box, text) <= box.width(); }

}  // namespace platform
