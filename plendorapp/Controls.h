#pragma once
// Small pieces the windows are made of: a radio group whose selection set in
// code runs the same rule as a click, edit boxes that turn grey when disabled,
// and reading typed numbers with an error that names the box.
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QMenuBar;
class QLabel;
class QRadioButton;
class QWidget;

namespace plendor {

// A group box of radio buttons, one per item; ItemIndex -1 selects none.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const { return Index_; }
    // Selecting another item runs OnClick, whether a person or the code selects it.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const { return Buttons_.at(std::size_t(index)); }

    std::function<void()> OnClick;

private:
    std::vector<QRadioButton*> Buttons_;
    QButtonGroup* Group_;
    int Index_ = -1;
};

// An edit box enabled with a white face, or disabled with the button face.
void SetBoxEnabled(QLineEdit* box, bool enabled);

// The box's text as a number; a text that is not one raises EConvertError
// naming the box by its caption. A box showing a stored number
// (platform::ShowFloat) gives it back exactly while its text is unchanged.
int ReadInt(const QLineEdit* box, const std::string& caption);
double ReadFloat(const QLineEdit* box, const std::string& caption);

// A widget with its objectName set.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox* NewGroup(const char* name, const QString& caption, QWidget* parent = nullptr);
// The menu bar "File" > "Close" of a dialog, on top of its layout; returns the
// menu bar, and the item through `close1`.
QMenuBar* NewFileCloseMenu(QWidget* dialog, QBoxLayout* layout, QAction*& close1);
QLabel* NewLabel(const char* name, const QString& text, QWidget* parent = nullptr);
QLineEdit* NewEdit(const char* name, const QString& text, QWidget* parent = nullptr);

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace plendor
