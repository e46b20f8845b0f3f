#pragma once
// Shared by the window tests: boxes caught instead of shown, and a decimal
// point fixed to '.' so the expected texts do not depend on the machine.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "optimizer/Polynomial.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

// Sizes in failure messages as width x height.
inline void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << " x " << size.height(); }

namespace plendortest {

class BoxCatcher {
public:
    BoxCatcher()
    {
        platform::SetDecimalSeparator('.');
        platform::SetMessageBoxHook([this](const platform::ShownBox& box) { Boxes.push_back(box); });
    }
    ~BoxCatcher() { platform::SetMessageBoxHook({}); }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    std::string Last() const { return Boxes.empty() ? std::string() : Boxes.back().text; }
    std::vector<platform::ShownBox> Boxes;
};

inline std::string Text(const QLabel* l) { return l->text().toStdString(); }
inline std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
inline std::string Text(const QPlainTextEdit* e) { return e->toPlainText().toStdString(); }

// The width in pixels a line of text has in a label or a memo.
inline int LineWidth(const QLabel& label) { return label.contentsRect().width() - 2 * label.margin(); }
inline int LineWidth(const QPlainTextEdit& memo)
{
    return memo.viewport()->width() - 2 * int(std::ceil(memo.document()->documentMargin()));
}

// What a line shows: its designed text where that fits, otherwise the text
// with its long numbers in exponent form.
template <class W>
std::string Fitted(const W& where, const std::string& designed, const std::string& exponent)
{
    return where.fontMetrics().horizontalAdvance(QString::fromStdString(designed)) <= LineWidth(where) ? designed
                                                                                                       : exponent;
}

// A parsed polynomial over [minimum, maximum].
inline std::unique_ptr<plendor::TPolynomial> Polynomial(const char* text, double minimum, double maximum)
{
    auto f = std::make_unique<plendor::TPolynomial>();
    f->SetText(text);
    f->Parse();
    f->SetRange(minimum, maximum);
    return f;
}

// Psi that does something once it has been evaluated `At` times: a person's
// click at a known point of a run.
class TTripwirePsi : public plendor::TPsi {
public:
    double Evaluate(const plendor::TVector& x) const override
    {
        if (++Calls == At && Trip)
            Trip();
        return TPsi::Evaluate(x);
    }
    mutable long long Calls = 0;
    long long At = 0;
    std::function<void()> Trip;
};

// The tool tip a pointer resting on the widget brings up ("" for none).
inline std::string ToolTipShown(QWidget* w)
{
    const QPoint at = w->rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &rest);
    const std::string shown = QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
    QToolTip::hideText();
    return shown;
}

// The shown controls of a window that stick out of it, by name. What a scroll
// area holds is its own business: only the area itself must lie inside.
inline std::vector<std::string> ControlsOutside(const QWidget& window)
{
    std::vector<std::string> outside;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow())
            continue;
        bool scrolled = false;
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
        if (scrolled)
            continue;
        if (!window.rect().contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
            outside.push_back(w->objectName().toStdString() + " (" + w->metaObject()->className() + ")");
    }
    return outside;
}

}  // namespace plendortest
