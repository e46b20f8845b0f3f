#pragma once
// The about box of kestodemo.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kestodemo {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* owner = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* CloseButton = nullptr;

    void CloseButtonClick();
};

}  // namespace kestodemo
