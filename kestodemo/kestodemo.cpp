/*
 * Starts the Qt application, installs the message boxes, then runs the main form's event loop.
 */
#include <QApplication>

#include "kestodemo/Main.h"
#include "platform/Dialogs.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallMessageBoxes();
    kestodemo::TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
