/*
 * Implements the widget helpers the windows share: the radio group, the edit box that greys when
 * disabled, number reading with errors that name the box, and factories that set each widget's
 * objectName. TRadioGroup keeps its own Index_ beside the QButtonGroup's checked state. Every
 * change of selection, whether from a click or from code, passes through SetItemIndex, so Index_
 * and the buttons always agree and OnClick runs once per actual change.
 */
#include "plendorapp/Controls.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Exceptions.h"
#include "platform/NumberBoxes.h"
#include "platform/NumberText.h"

namespace plendor {

TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), Group_(new QButtonGroup(this))
{
    setObjectName(name);
    // Exclusive, so checking one button unchecks the one that was checked before.
    Group_->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Each button is named after the group plus its position, e.g.
        // "TerminationCriterionRadioGroup1" for the second item.
        button->setObjectName(name + QString::number(i));
        // The button's id equals its index in Buttons_, which is the number idClicked reports and
        // SetItemIndex expects.
        Group_->addButton(button, i);
        layout->addWidget(button);
        Buttons_.push_back(button);
    }
    // A person's click takes the same road as a selection made in code.
    QObject::connect(Group_, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the item already selected reports id == Index_, so OnClick does not run a
        // second time.
        if (id != Index_)
            SetItemIndex(id);
    });
}

void TRadioGroup::SetItemIndex(int index)
{
    // Any index out of range becomes -1, e.g. 5 in a two-item group clears the selection instead
    // of failing.
    if (index < -1 || index >= int(Buttons_.size()))
        index = -1;
    if (index == Index_) {
        return;
    }
    Index_ = index;
    if (index < 0) {
        // An exclusive QButtonGroup will not let its checked button be unchecked, so exclusivity
        // is lifted while all buttons are cleared and is restored afterwards.
        Group_->setExclusive(false);
        for (QRadioButton* b : Buttons_)
            b->setChecked(false);
        Group_->setExclusive(true);
    } else {
        Buttons_[std::size_t(index)]->setChecked(true);
    }
    // OnClick runs after Index_ and the buttons are updated, so ItemIndex() inside it already
    // returns the new value.
    if (OnClick)
        OnClick();
}

void SetBoxEnabled(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    const QColor face = enabled ? QColor(Qt::white) : palette.color(QPalette::Button);
    // All three colour groups get the same face, so the box does not change colour when the window
    // loses focus or the box is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, QPalette::Base, face);
    box->setPalette(palette);
}

namespace {

// Runs convert and rethrows an EConvertError with the caption in front and a period after, e.g.
// caption "Rand seed" and message m give "Rand seed: m."; any other exception passes through
// unchanged.
template <class T, class F>
T Read(const QLineEdit* box, const std::string& caption, F convert)
{
    try {
        return convert(*box);
    } catch (const platform::EConvertError& e) {
        throw platform::EConvertError(caption + ": " + e.what() + ".");
    }
}

}  // namespace

int ReadInt(const QLineEdit* box, const std::string& caption)
{
    return Read<int>(box, caption, [](const QLineEdit& b) { return platform::StrToInt(b.text().toStdString()); });
}

double ReadFloat(const QLineEdit* box, const std::string& caption)
{
    return Read<double>(box, caption, [](const QLineEdit& b) { return platform::BoxFloat(b); });
}

QGroupBox* NewGroup(const char* name, const QString& caption, QWidget* parent)
{
    return Named(new QGroupBox(caption, parent), name);
}

QMenuBar* NewFileCloseMenu(QWidget* dialog, QBoxLayout* layout, QAction*& close1)
{
    auto* bar = Named(new QMenuBar(dialog), "MainMenu1");
    QMenu* file = bar->addMenu("File");
    file->setObjectName("File1");
    // The action comes back through close1 so the caller can connect it; the function returns the
    // bar.
    close1 = file->addAction("Close");
    close1->setObjectName("Close1");
    // setMenuBar places the bar above all of the layout's items rather than adding it as one of
    // them.
    layout->setMenuBar(bar);
    return bar;
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    return Named(new QLabel(text, parent), name);
}

QLineEdit* NewEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(text, parent), name);
    // Wide enough for the designed texts ("-1.000", "100000") in any font.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("-0.000") + 14);
    return edit;
}

}  // namespace plendor
