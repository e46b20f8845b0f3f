/*
 * Formats a line made of text pieces and numbers so that it fits a given pixel width. Each number
 * is first shown in its fixed field. If that line is too wide, only the numbers wider than their
 * field switch to exponent form, with as many significant digits as their fixed text had.
 * TNumberLabel keeps the line it shows and a separate widest line. SetLine and every resize refit
 * the shown text to the current content width. The size hints measure only the widest line at zero
 * width, so the label's size never depends on what it shows.
 */
#include "plendorapp/NumberLabel.h"

#include <QPlainTextEdit>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace plendor {

namespace {

// Digits from the first that is not 0 to the last one the text shows.
int SignificantDigits(const std::string& fixed)
{
    // Signs, points and leading zeros are skipped, but trailing zeros count. For example, "
    // 0.0012300000" gives 8 (1, 2, 3 and five zeros). An all-zero text gives 0.
    int digits = 0;
    bool started = false;
    for (char c : fixed) {
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        digits += started;
    }
    return digits;
}

// The general format's precision: more digits of a double carry no information.
constexpr int kMostSignificantDigits = 15;

}  // namespace

std::string FixedText(const TFixedNumber& number)
{
    // The doubled percent sign becomes a literal one, so Width 14 and Decimals 10 build the format
    // "%14.10f".
    return platform::Format(platform::FormatInvariant("%%%d.%df", number.Width, number.Decimals), number.Value);
}

std::string ExponentText(const TFixedNumber& number)
{
    // The clamp covers both extremes. A zero value counts 0 digits and becomes 1, giving "%14.0e".
    // A value near 1e30 has more than 15 digits in its fixed form and is held to 15, giving
    // "%14.14e".
    const int digits = std::clamp(SignificantDigits(FixedText(number)), 1, kMostSignificantDigits);
    return platform::Format(platform::FormatInvariant("%%%d.%de", number.Width, digits - 1), number.Value);
}

QString FittedLine(const TNumberLine& line, const QFontMetrics& metrics, int width)
{
    QString designed, shorter;
    for (const TLinePiece& piece : line) {
        if (const auto* text = std::get_if<std::string>(&piece)) {
            designed += QString::fromStdString(*text);
            shorter += QString::fromStdString(*text);
            continue;
        }
        const auto& number = std::get<TFixedNumber>(piece);
        const std::string fixed = FixedText(number);
        designed += QString::fromStdString(fixed);
        // Only a number that overflows its field is what makes a line too long.
        const bool overflows = static_cast<int>(fixed.size()) > number.Width;
        // A number that fits its field keeps its fixed text even in the shorter line.
        shorter += QString::fromStdString(overflows ? ExponentText(number) : fixed);
    }
    // The shorter line is returned whenever the designed one is too wide, even if the shorter one
    // is still too wide.
    return metrics.horizontalAdvance(designed) <= width ? designed : shorter;
}

QString FittedLine(const TNumberLine& line, const QPlainTextEdit& memo)
{
    // The document margin is removed from both sides and rounded up, so the text never reaches a
    // margin.
    const int width = memo.viewport()->width() - 2 * int(std::ceil(memo.document()->documentMargin()));
    return FittedLine(line, memo.fontMetrics(), width);
}

TNumberLabel::TNumberLabel(const QString& text, QWidget* parent) : QLabel(text, parent), Line_{text.toStdString()}
{
    // Plain text keeps any text in the pieces from being read as rich text markup.
    setTextFormat(Qt::PlainText);
}

void TNumberLabel::SetLine(TNumberLine line)
{
    Line_ = std::move(line);
    Refit();
}

void TNumberLabel::SetWidestLine(TNumberLine line)
{
    Widest_ = std::move(line);
    // Only the size hints read Widest_, so the layout is asked to query them again; the shown text
    // is left as it is.
    updateGeometry();
}

int TNumberLabel::TextWidth() const { return contentsRect().width() - 2 * margin(); }

void TNumberLabel::Refit() { setText(FittedLine(Line_, fontMetrics(), TextWidth())); }

QSize TNumberLabel::minimumSizeHint() const
{
    // What the label shows never enters: that is what keeps the window's size.
    const QFontMetrics metrics = fontMetrics();
    const int frame = 2 * (frameWidth() + margin());
    // A width of 0 makes any non-empty line take its shorter form, so the hint is the width of the
    // widest line in exponent form.
    return {metrics.horizontalAdvance(FittedLine(Widest_, metrics, 0)) + frame, metrics.height() + frame};
}

// Asking for no more than the minimum keeps long lines from widening the window.
QSize TNumberLabel::sizeHint() const { return minimumSizeHint(); }

void TNumberLabel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    // The base class runs first so that contentsRect() already has the new size when Refit
    // measures it.
    Refit();
}

}  // namespace plendor
