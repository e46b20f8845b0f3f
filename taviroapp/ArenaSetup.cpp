#include "taviroapp/ArenaSetup.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include "platform/Dialogs.h"
#include "platform/TextLineReader.h"
#include "simulation/Arena.h"
#include "viewer/Simulation3DViewer.h"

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
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(ArenaFileName), error);
    if (!ArenaFileName.empty() && std::filesystem::is_directory(status)) {
        platform::ShowMessage(platform::QuotedText(ArenaFileName)
                              + " is a folder, not a file. Please choose an arena file.");
        return;
    }
    if (!IsExistingFile(ArenaFileName)) {
        platform::ShowMessage("File does not exist. Please check the path to the file.");
        return;
    }
    // Read now, so a broken file is named here, with its line, and not when a
    // run begins; the reader's error keeps the dialog open. So do the 3D
    // view's (a texture missing or no picture, textures beyond its budget):
    // its scene is built apart, which needs no OpenGL.
    const TArena readable(ArenaFileName);
    TSimulation3DViewer view(nullptr);
    view.SetArena(&readable);
    view.Generate3DArena();
    accept();
}

}  // namespace taviro
