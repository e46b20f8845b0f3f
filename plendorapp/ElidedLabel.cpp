#include "plendorapp/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace plendor {

namespace {

// The text in lines no wider than `width` pixels, broken at blanks (each break
// takes the place of one blank), and inside a run of characters only where
// the run alone is wider.
QString InLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QString lines, line;
    bool started = false;
    auto hardBreak = [&](QString word) {
        while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
            // The longest beginning that fits, at least one character: summed
            // character widths first, then trimmed to the width as drawn.
            qsizetype fits = 0;
            for (int sum = 0; fits < word.size(); ++fits) {
                sum += metrics.horizontalAdvance(word[fits]);
                if (sum > width)
                    break;
            }
            fits = std::max<qsizetype>(fits, 1);
            while (fits > 1 && metrics.horizontalAdvance(word.left(fits)) > width)
                --fits;
            lines += word.left(fits) + '\n';
            word = word.mid(fits);
        }
        return word;
    };
    for (const QString& word : text.split(' ')) {
        const QString longer = started ? line + ' ' + word : word;
        if (started && metrics.horizontalAdvance(longer) > width) {
            lines += line + '\n';
            line = hardBreak(word);
        } else {
            line = hardBreak(longer);
        }
        started = true;
    }
    return lines + line;
}

}  // namespace

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Typed text is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
}

void TElidedLabel::SetWidestWholeText(const QString& text)
{
    WidestWholeText_ = text;
    updateGeometry();
}

QRect TElidedLabel::TextArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

QString TElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextArea().width());
}

QSize TElidedLabel::minimumSizeHint() const
{
    // The text's own length never enters: that is what keeps the window's size.
    const QFontMetrics metrics = fontMetrics();
    const int least =
        metrics.horizontalAdvance(WidestWholeText_.isEmpty() ? QStringLiteral("x\u2026x") : WidestWholeText_);
    const int frame = 2 * (frameWidth() + margin());
    return {least + frame, metrics.height() + frame};
}

QSize TElidedLabel::sizeHint() const { return minimumSizeHint(); }

bool TElidedLabel::event(QEvent* e)
{
    // The tool tip is settled when it is asked for, at the width the label has
    // then. Its lines take at most nine tenths of the screen's width, so a long
    // text stays on the screen as a block instead of one endless line.
    if (e->type() == QEvent::ToolTip) {
        const QScreen* shownOn = screen();
        const int width = (shownOn ? shownOn->availableGeometry().width() : 1024) * 9 / 10;
        setToolTip(ShownText() == text() ? QString() : InLines(text(), QFontMetrics(QToolTip::font()), width));
    }
    return QLabel::event(e);
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;
    style()->drawItemText(&painter, TextArea(), flags, palette(), isEnabled(), ShownText(), foregroundRole());
}

}  // namespace plendor
