/*
 * Declares the about dialog, whose Close button is a public member.
 */
#pragma once
#include <QDialog>

class QPushButton;

namespace plendor {

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void CloseButtonClick();

    QPushButton* CloseButton;
};

}  // namespace plendor
