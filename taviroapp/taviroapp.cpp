// taviroapp: evolves recurrent-network brains for a two-wheeled robot.
#include <QApplication>

#include "taviroapp/Main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    taviro::SetUpApplication();
    taviro::TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
