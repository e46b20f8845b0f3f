// taviroapp: evolves recurrent-network brains for a two-wheeled robot.
#include <QApplication>

#include "platform/Dialogs.h"
#include "taviroapp/Main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("taviroapp");
    QApplication::setApplicationDisplayName("Taviro, v1.0");
    platform::InstallMessageBoxes();
    taviro::TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
