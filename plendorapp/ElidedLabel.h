#pragma once
// A one-line label that never widens its window: a text wider than the label
// shows its beginning and its end around an ellipsis, and the pointer resting
// on it brings up the whole text as a tool tip, in lines that fit the screen.
// text() is always the whole text.
#include <QLabel>

namespace plendor {

class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(const QString& text, QWidget* parent = nullptr);

    // The label is never narrower than this text, so every text as wide shows whole.
    void SetWidestWholeText(const QString& text);
    // What the label shows of its text at its present width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect TextArea() const;

    QString WidestWholeText_;
};

}  // namespace plendor
