/*
 * Builds the program's about dialog: a grey window with two text lines centred between stretches
 * and a Close button below them. The button's click goes through platform::Guarded to
 * CloseButtonClick, which rejects the dialog, so it ends with the same result as pressing Escape.
 */
#include "plendorapp/AboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "plendorapp/Controls.h"

namespace plendor {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutForm");
    setWindowTitle("Plendor, v1.1");
    resize(540, 206);
    // Without auto-fill the Window colour set below would not be painted behind the children.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    // The stretches above the first label and below the warning keep the text block vertically
    // centred whatever height the window is given.
    layout->addStretch();
    layout->addWidget(
        NewLabel("Label1", "Plendor implements function maximization using an evolutionary algorithm.", this));
    auto* warning = NewLabel(
        "Label2",
        "The authors take no responsibility for the results obtained from the program - use at your own risk.", this);
    // The warning breaks into lines instead of forcing the dialog wider than its 540 pixels.
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addStretch();
    CloseButton = Named(new QPushButton("Close", this), "CloseButton");
    layout->addWidget(CloseButton, 0, Qt::AlignHCenter);
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));
}

void TAboutForm::CloseButtonClick() { reject(); }

}  // namespace plendor
