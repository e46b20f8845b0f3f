#include "taviroapp/ArenaSetup.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Dialogs.h"

namespace taviro {

TArenaSetupForm::TArenaSetupForm(QWidget* owner)
    : TSetupDialog(owner, "ArenaSetupForm", "Arena setup", 515, 95, "btnOK", "btnCancel")
{
    MakeLabel(this, "Arena file:", 8, 12);
    ArenaFileBox = MakeEdit(this, "ArenaFileBox", "", 8, 30, 417);
    BrowseButton = new QPushButton("Browse", this);
    BrowseButton->setObjectName("BrowseButton");
    BrowseButton->setGeometry(432, 28, 75, 25);
    BrowseButton->setAutoDefault(false);
    connect(BrowseButton, &QPushButton::clicked, this, platform::Guarded([this] { BrowseButtonClick(); }));
    connect(OKButton(), &QPushButton::clicked, this, platform::Guarded([this] { btnOKClick(); }));
}

void TArenaSetupForm::SetArenaFileName(const std::string& fileName)
{
    ArenaFileName = fileName;
    ArenaFileBox->setText(ToQ(fileName));
}

void TArenaSetupForm::BrowseButtonClick()
{
    platform::OpenFileRequest request;
    // A full file name as the start opens its folder with the file preset.
    request.initialDir = IsExistingFile(ArenaFileName) ? ArenaFileName : FromQ(QCoreApplication::applicationDirPath());
    if (const auto chosen = platform::OpenFileDialog(this, request)) {
        ArenaFileName = *chosen;
        ArenaFileBox->setText(ToQ(*chosen));
    }
}

void TArenaSetupForm::btnOKClick()
{
    ArenaFileName = FromQ(ArenaFileBox->text());
    if (IsExistingFile(ArenaFileName))
        accept();
    else
        platform::ShowMessage("File does not exist. Please check the path to the file.");
}

}  // namespace taviro
