#include "kestodemo/Main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>

#include "kestodemo/About.h"
#include "kestodemo/OstraEvolution.h"
#include "kestodemo/WindowLook.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

namespace kestodemo {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("kestodemo");
    SetDesignedFont(*this);

    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    SetSilver(*client);
    setCentralWidget(client);

    NameLabel = new QLabel("Kesto Library, v1.0.1 demonstration", client);
    NameLabel->setObjectName("NameLabel");
    NameLabel->setAlignment(Qt::AlignCenter);
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(24);
    NameLabel->setFont(title);
    NameLabel->adjustSize();
    NameLabel->move(0, 10);

    File1 = menuBar()->addMenu("File");
    File1->setObjectName("File1");
    Exit1 = File1->addAction("Exit");
    Exit1->setObjectName("Exit1");
    Runs1 = menuBar()->addMenu("Runs");
    Runs1->setObjectName("Runs1");
    Evolution1 = Runs1->addAction("Evolution of behavioral organizer");
    Evolution1->setObjectName("Evolution1");
    Help1 = menuBar()->addMenu("Help");
    Help1->setObjectName("Help1");
    About1 = Help1->addAction("About...");
    About1->setObjectName("About1");
    connect(Exit1, &QAction::triggered, this, platform::Guarded([this] { Exit1Click(); }));
    connect(Evolution1, &QAction::triggered, this, platform::Guarded([this] { Evolution1Click(); }));
    connect(About1, &QAction::triggered, this, platform::Guarded([this] { About1Click(); }));

    setMinimumWidth(MinimumWidth);
    setMaximumHeight(DesignedHeight);
    resize(DesignedWidth, DesignedHeight);
    move(1, 4);  // a request: the window manager may place it elsewhere
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    NameLabel->move(int(platform::Trunc((width() - NameLabel->width()) / 2.0)), NameLabel->y());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A quit, a session's end or a close of this window never drops a run:
    // the evolution window's close writes its summary and says where.
    QPointer<TOstraEvolutionForm> evolution = findChild<TOstraEvolutionForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (evolution && evolution->isVisible()) {
        evolution->close();
        if (evolution && evolution->isVisible()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::Evolution1Click()
{
    TOstraEvolutionForm form(this);
    form.InitializeForm();
    form.exec();
    // The application left its loops without closing the window (an exit):
    // the run still ends as a close ends it.
    if (form.isVisible() || form.EA)
        form.done(QDialog::Rejected);
}

void TMainForm::About1Click()
{
    TAboutForm about(this);
    about.exec();
}

}  // namespace kestodemo
