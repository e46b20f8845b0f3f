// plendorapp: maximising a function of n variables with a genetic algorithm.
#include <QApplication>

#include "platform/Dialogs.h"
#include "plendorapp/MainForm.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("plendorapp");
    platform::InstallMessageBoxes();
    plendor::TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
