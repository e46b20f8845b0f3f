/*
 * Builds the fixed-size about box: a frameless, read-only text with no vertical scroll bar above a
 * Close button, both coloured like the window and placed at fixed pixel positions, in a dialog
 * whose title bar has only the title, system menu and close button.
 */
#include "kestodemo/About.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "kestodemo/WindowLook.h"
#include "platform/Dialogs.h"

namespace kestodemo {

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("AboutForm");
    setWindowTitle("KestoLibrary");
    SetDesignedFont(*this);
    SetSilver(*this);
    setFixedSize(348, 215);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the text fits
    Memo1->setGeometry(10, 8, 329, 169);
    SetSilver(*Memo1);
    Memo1->setPlainText("This program demonstrates the class library KestoLibrary for behavioural selection "
                        "in autonomous robots: it evolves the utility functions that decide which of a simple "
                        "exploration robot's behaviours is active.\n\n"
                        "The software is provided as it is. No responsibility is taken for results obtained "
                        "with it.");

    CloseButton = new QPushButton("Close", this);
    CloseButton->setObjectName("CloseButton");
    CloseButton->setGeometry(136, 184, 75, 25);
    // The click reaches CloseButtonClick through platform::Guarded, as the other windows' buttons
    // do.
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));
}

// reject() hides the box and ends the exec() loop that showed it, with the Rejected result.
void TAboutForm::CloseButtonClick() { reject(); }

}  // namespace kestodemo
