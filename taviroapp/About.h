#pragma once
// The about box.
#include <QDialog>

class QPushButton;

namespace taviro {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* owner = nullptr);

    QPushButton* CloseButton = nullptr;
};

}  // namespace taviro
