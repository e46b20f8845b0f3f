/*
 * The main window owns the one TEAParameters and the current objective function, and opens each
 * setup and run window modally, lending each one raw pointers to these. Because every window works
 * on the same settings object, an Apply in the setup window changes what later runs use. The
 * Simulation menu stays disabled until the objective-function window hands back a function. The
 * title label is recentred on every resize.
 */
#include "plendorapp/MainForm.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>

#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "plendorapp/AboutForm.h"
#include "plendorapp/EABatchRunForm.h"
#include "plendorapp/EARunForm.h"
#include "plendorapp/EASetupForm.h"
#include "plendorapp/ObjectiveFunctionSetupForm.h"

namespace plendor {

namespace {

QAction* NewItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Runs a dialog modally and frees it once it has closed.
template <class Form, class Setup>
void ShowModal(QWidget* owner, Setup setup)
{
    // The form is owned here, so it is freed when the function returns, whether exec returns
    // normally or setup or exec throws.
    std::unique_ptr<Form> form = std::make_unique<Form>(owner);
    setup(*form);
    form->exec();
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Plendor, v1.1");
    setMinimumSize(640, 139);
    resize(640, 139);
    auto* central = new QWidget(this);
    central->setObjectName("ClientArea");
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    central->setPalette(palette);
    setCentralWidget(central);

    Label1 = new QLabel("Plendor, v1.1", central);
    Label1->setObjectName("Label1");
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(19);
    Label1->setFont(font);
    Label1->adjustSize();
    Label1->move(0, 24);

    File1 = menuBar()->addMenu("File");
    File1->setObjectName("File1");
    Exit1 = NewItem(File1, "Exit1", "Exit");
    Setup1 = menuBar()->addMenu("Setup");
    Setup1->setObjectName("Setup1");
    EAparameters1 = NewItem(Setup1, "EAparameters1", "EA parameters");
    Objectivefunction1 = NewItem(Setup1, "Objectivefunction1", "Objective function");
    Simulation1 = menuBar()->addMenu("Simulation");
    Simulation1->setObjectName("Simulation1");
    RunEA1 = NewItem(Simulation1, "RunEA1", "Single EA run");
    BatchRuns1 = NewItem(Simulation1, "BatchRuns1", "Batch run");
    // Enabled only by TakeBack, once the objective-function window has handed back a function.
    Simulation1->menuAction()->setEnabled(false);
    Help1 = menuBar()->addMenu("Help");
    Help1->setObjectName("Help1");
    About1 = NewItem(Help1, "About1", "About");

    connect(Exit1, &QAction::triggered, this, platform::Guarded([this] { Exit1Click(); }));
    connect(EAparameters1, &QAction::triggered, this, platform::Guarded([this] { EAparameters1Click(); }));
    connect(Objectivefunction1, &QAction::triggered, this, platform::Guarded([this] { Objectivefunction1Click(); }));
    connect(RunEA1, &QAction::triggered, this, platform::Guarded([this] { RunEA1Click(); }));
    connect(BatchRuns1, &QAction::triggered, this, platform::Guarded([this] { BatchRuns1Click(); }));
    connect(About1, &QAction::triggered, this, platform::Guarded([this] { About1Click(); }));

    // Created once and kept for the window's lifetime, so the raw pointers lent to the dialogs
    // stay valid while they are open.
    EAParameters = std::make_unique<TEAParameters>();
    // Called once here so the label is centred before the first resize event arrives.
    FormResize();
}

TMainForm::~TMainForm() = default;

void TMainForm::Exit1Click() { QApplication::quit(); }

void TMainForm::EAparameters1Click()
{
    ShowModal<TEASetupForm>(this, [this](TEASetupForm& f) { f.SetEAParameters(EAParameters.get()); });
}

void TMainForm::Objectivefunction1Click()
{
    auto form = std::make_unique<TObjectiveFunctionSetupForm>(this);
    // The window holds the current function while it is open and hands back
    // whatever it holds when it closes, also should anything fail on the way.
    struct TakeBack {
        TMainForm* Main;
        TObjectiveFunctionSetupForm* Form;
        ~TakeBack()
        {
            // The destructor runs on a normal return and when an exception unwinds. After the move
            // below, ObjectiveFunction is empty until this line refills it, so the function is
            // never lost.
            Main->ObjectiveFunction = Form->GetObjectiveFunction();
            Main->Simulation1->menuAction()->setEnabled(Main->ObjectiveFunction != nullptr);
        }
    } takeBack{this, form.get()};
    // The function is moved into the form, so this window holds none while the form is open.
    form->InitializeForm(std::move(ObjectiveFunction));
    form->exec();
}

void TMainForm::RunEA1Click()
{
    // Runs need a function; without one nothing opens.
    if (!ObjectiveFunction)
        return;
    ShowModal<TEARunForm>(this, [this](TEARunForm& f) {
        f.SetEAParameters(EAParameters.get());
        f.SetObjectiveFunction(ObjectiveFunction.get());
    });
}

void TMainForm::BatchRuns1Click()
{
    if (!ObjectiveFunction)
        return;
    ShowModal<TEABatchRunForm>(this, [this](TEABatchRunForm& f) {
        f.SetEAParameters(EAParameters.get());
        f.SetObjectiveFunction(ObjectiveFunction.get());
    });
}

void TMainForm::About1Click()
{
    ShowModal<TAboutForm>(this, [](TAboutForm&) {});
}

// The label is centred horizontally and keeps its y of 24. For example, a width of 640 and a label
// 201 wide give 439 * 0.5 = 219.5, truncated to 219.
void TMainForm::FormResize() { Label1->move(int(platform::Trunc((width() - Label1->width()) * 0.5)), Label1->y()); }

void TMainForm::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so width() already holds the new size when FormResize reads it.
    QMainWindow::resizeEvent(event);
    FormResize();
}

}  // namespace plendor
