#pragma once
// The arena dialog: the arena file, typed or chosen with Browse.
#include "taviroapp/FormSupport.h"

#include <string>

class QLineEdit;
class QPushButton;

namespace taviro {

class TArenaSetupForm : public TSetupDialog {
    Q_OBJECT
public:
    explicit TArenaSetupForm(QWidget* owner = nullptr);

    void SetArenaFileName(const std::string& fileName);

    // Starts in the stored file's folder (not the typed one), else in the program's.
    void BrowseButtonClick();
    // Closes with OK only on a file the arena reader accepts; a folder, a
    // missing file or the reader's error keeps the dialog open.
    void btnOKClick();

    std::string ArenaFileName;

    QLineEdit* ArenaFileBox = nullptr;
    QPushButton* BrowseButton = nullptr;
};

}  // namespace taviro
