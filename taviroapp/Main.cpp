/*
 * Builds the main window with File, Setup, Analysis and Help menus, and keeps the experiment's
 * settings between dialogs. Each Setup item opens a dialog seeded with the current values and
 * copies the results back only on acceptance. It then refreshes the check marks and re-evaluates
 * Run evolution, which needs ExperimentIsSet, ArenaIsSet, RobotIsSet and EAIsSet all true. The
 * robot dialog works on copies, and the rebuilt robot replaces the template only after it was made
 * without error. Run evolution hands the stored settings to a modal run window.
 */
#include "taviroapp/Main.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>

#include <exception>
#include <string>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/About.h"
#include "taviroapp/ArenaSetup.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/FormSupport.h"
#include "taviroapp/RobotSetup.h"

namespace taviro {

namespace {

QAction* MenuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QMenu* Menu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// What went wrong, as a clause: the error box's text without its full stop.
std::string ReasonOf(std::exception_ptr error)
{
    // "File not found." becomes "File not found", so it reads as a clause inside the parentheses
    // of the robot message.
    std::string reason = platform::ExceptionText(error);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return reason;
}

}  // namespace

void SetUpApplication()
{
    // No display name: the desktop would append it to every window's caption.
    QApplication::setApplicationName("taviroapp");
    platform::InstallMessageBoxes("Taviro, v1.0");
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Taviro, v1.0");
    setFont(FormFont());
    resize(620, 101);
    // The maximum height equals the starting height, so the window can only change in width, and
    // never below 600 pixels.
    setMaximumHeight(101);
    setMinimumWidth(600);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    setAutoFillBackground(true);

    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    File1 = Menu(bar, "File1", "File");
    Exit1 = MenuItem(File1, "Exit1", "Exit");
    Setup1 = Menu(bar, "Setup1", "Setup");
    Experiment1 = MenuItem(Setup1, "Experiment1", "Experiment");
    Arena1 = MenuItem(Setup1, "Arena1", "Arena");
    Robot1 = MenuItem(Setup1, "Robot1", "Robot");
    EvolutionaryAlgorithm1 = MenuItem(Setup1, "EvolutionaryAlgorithm1", "Evolutionary algorithm");
    Analysis1 = Menu(bar, "Analysis1", "Analysis");
    RunEvolution1 = MenuItem(Analysis1, "RunEvolution1", "Run evolution");
    // Stays disabled until UpdateRunMenu finds all four setups confirmed.
    RunEvolution1->setEnabled(false);
    Help1 = Menu(bar, "Help1", "Help");
    About1 = MenuItem(Help1, "About1", "About...");
    // These items are checkable to show which setups are confirmed. ShowCheckMarks sets the marks,
    // because a click alone would toggle them.
    for (QAction* item : {Experiment1, Arena1, Robot1, EvolutionaryAlgorithm1})
        item->setCheckable(true);

    auto* centre = new QWidget(this);
    centre->setObjectName("ClientArea");
    setCentralWidget(centre);
    NameLabel = new QLabel("Taviro, v1.0", centre);
    NameLabel->setObjectName("NameLabel");
    QFont big = font();
    big.setPixelSize(24);
    big.setBold(true);
    NameLabel->setFont(big);
    NameLabel->adjustSize();
    // Only the top is fixed here; FormResize sets the x that centres the label.
    NameLabel->move(NameLabel->x(), 8);

    connect(Exit1, &QAction::triggered, this, platform::Guarded([this] { Exit1Click(); }));
    connect(Experiment1, &QAction::triggered, this, platform::Guarded([this] { Experiment1Click(); }));
    connect(Arena1, &QAction::triggered, this, platform::Guarded([this] { Arena1Click(); }));
    connect(Robot1, &QAction::triggered, this, platform::Guarded([this] { Robot1Click(); }));
    connect(EvolutionaryAlgorithm1, &QAction::triggered, this,
            platform::Guarded([this] { EvolutionaryAlgorithm1Click(); }));
    connect(RunEvolution1, &QAction::triggered, this, platform::Guarded([this] { RunEvolution1Click(); }));
    connect(About1, &QAction::triggered, this, platform::Guarded([this] { About1Click(); }));

    // The parameter objects exist from the start, so every dialog and RebuildRobot can dereference
    // them before any setup is confirmed.
    EAParameters = std::make_unique<TEAParameters>();
    EAParameters->SetDefaults();
    CreateDefaultRobot();
    FormResize();
}

TMainForm::~TMainForm()
{
    // Releases the template robot before the parameter objects. The default, reverse declaration
    // order would release MotorParameters first and EAParameters last.
    EAParameters.reset();
    TemplateRobot.reset();
    BodyParameters.reset();
    BrainParameters.reset();
    IRSensorParameters.reset();
    MotorParameters.reset();
}

void TMainForm::CreateDefaultRobot()
{
    // Qualified so it calls the free function; an unqualified name here would find this member.
    TDefaultRobot robot = taviro::CreateDefaultRobot();
    TemplateRobot = std::move(robot.Robot);
    BodyParameters = std::move(robot.BodyParameters);
    IRSensorParameters = std::move(robot.IRSensorParameters);
    MotorParameters = std::move(robot.MotorParameters);
    BrainParameters = std::move(robot.BrainParameters);
}

std::unique_ptr<TRobot> TMainForm::RebuildRobot(const TDifferentiallySteeredBodyParameters& body,
                                                TIRSensorParameters& sensor, TSingleRNNBrainParameters& brain) const
{
    // Writes the algorithm's rate into the caller's brain object, so the parametric rate read by
    // the robot dialog is replaced before it is stored.
    brain.MutationRate = EAParameters->MutationRate;
    return RobotAssembler(body, sensor, *MotorParameters, brain);
}

void TMainForm::UpdateRunMenu() { RunEvolution1->setEnabled(ExperimentIsSet && ArenaIsSet && RobotIsSet && EAIsSet); }

void TMainForm::ShowCheckMarks()
{
    Experiment1->setChecked(ExperimentIsSet);
    Arena1->setChecked(ArenaIsSet);
    Robot1->setChecked(RobotIsSet);
    EvolutionaryAlgorithm1->setChecked(EAIsSet);
}

void TMainForm::Experiment1Click()
{
    // Triggering a checkable action has just toggled its mark; this puts the mark back to the
    // confirmed state before the dialog opens.
    ShowCheckMarks();
    TExperimentSetupForm dialog(this);
    // Only confirmed values seed the dialog. The environment type goes first, because setting it
    // resets the velocity boxes.
    if (ExperimentIsSet) {
        dialog.SetStaticEnvironment(StaticEnvironment);
        dialog.SetObstacleVelocities(ObstacleMinVelocity, ObstacleMaxVelocity);
    }
    if (dialog.exec() == QDialog::Accepted) {
        ExperimentIsSet = true;
        ObstacleMinVelocity = dialog.ObstacleMinVelocity;
        ObstacleMaxVelocity = dialog.ObstacleMaxVelocity;
        StaticEnvironment = dialog.StaticEnvironment;
    }
    ShowCheckMarks();
    UpdateRunMenu();
}

void TMainForm::Arena1Click()
{
    ShowCheckMarks();
    TArenaSetupForm dialog(this);
    if (ArenaIsSet)
        dialog.SetArenaFileName(ArenaFileName);
    if (dialog.exec() == QDialog::Accepted) {
        // The name is kept even when the file is missing, but only an existing regular file counts
        // as a confirmed arena.
        ArenaIsSet = IsExistingFile(dialog.ArenaFileName);
        ArenaFileName = dialog.ArenaFileName;
    }
    ShowCheckMarks();
    UpdateRunMenu();
}

void TMainForm::Robot1Click()
{
    ShowCheckMarks();
    // The dialog edits copies. They take the place of the window's own, with
    // the robot made from them, only once that robot exists: a failure on the
    // way keeps the dialog open and changes nothing here.
    TDifferentiallySteeredBodyParameters body = *BodyParameters;
    TIRSensorParameters sensor = *IRSensorParameters;
    TSingleRNNBrainParameters brain = *BrainParameters;
    // This copy of the template is what the dialog's ApplyParameters renames and whose IR sensors
    // it updates. It is discarded afterwards, because the rebuilt robot becomes the template.
    TRobot edited(*TemplateRobot);
    std::unique_ptr<TRobot> robot;
    TRobotSetupForm dialog(this);
    dialog.SetTemplateRobot(edited);
    dialog.SetIRSensorParameters(sensor);
    dialog.SetBrainParameters(brain);
    dialog.SetBodyParameters(body);
    // Runs inside the dialog's OK handler after ApplyParameters. Its exception leaves that
    // handler, so accept() is not reached and robot stays null.
    dialog.OnApply = [&] {
        try {
            robot = RebuildRobot(body, sensor, brain);
        } catch (...) {
            throw platform::Exception("The robot could not be made (" + ReasonOf(std::current_exception())
                                      + "); the robot setup is unchanged.");
        }
    };
    // robot is non-null only if OnApply succeeded, so acceptance alone changes nothing.
    if (dialog.exec() == QDialog::Accepted && robot) {
        // Plain values moved into place: nothing here can fail.
        *BodyParameters = std::move(body);
        *IRSensorParameters = std::move(sensor);
        *BrainParameters = std::move(brain);
        TemplateRobot = std::move(robot);
        RobotIsSet = true;
    }
    ShowCheckMarks();
    UpdateRunMenu();
}

void TMainForm::EvolutionaryAlgorithm1Click()
{
    ShowCheckMarks();
    TEASetupForm dialog(this);
    // On acceptance, the settings are read back from EAParameters, not from the dialog's fields.
    dialog.SetEAParameters(*EAParameters);
    if (dialog.exec() == QDialog::Accepted) {
        EAIsSet = true;
        // Copies the three mutation settings into the brain parameters, so later robot builds and
        // runs use them.
        BrainParameters->MutationRate = EAParameters->MutationRate;
        BrainParameters->CreepProbability = EAParameters->CreepProbability;
        BrainParameters->CreepRate = EAParameters->CreepRate;
    }
    ShowCheckMarks();
    UpdateRunMenu();
}

void TMainForm::RunEvolution1Click()
{
    // Freed when this handler ends, also when the hand-over of the arena fails.
    auto form = std::make_unique<TExperimentForm>(this);
    form->ObstacleMinVelocity = ObstacleMinVelocity;
    form->ObstacleMaxVelocity = ObstacleMaxVelocity;
    form->SetEAParameters(*EAParameters);
    form->SetArenaFileName(ArenaFileName);
    form->SetTemplateRobot(*TemplateRobot);
    form->SetBrainParameters(*BrainParameters);
    form->StaticEnvironment = StaticEnvironment;
    // Runs modally; the run window is released when it closes and this handler returns.
    form->exec();
}

void TMainForm::About1Click()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::Exit1Click() { QApplication::quit(); }

void TMainForm::FormResize()
{
    // A resize event can arrive before the constructor has made the label; nothing moves then.
    if (!NameLabel)
        return;
    // A 620-pixel window and a 200-pixel label put the label at x 210.
    NameLabel->move((width() - NameLabel->width()) / 2, 8);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    platform::Guard([this] { FormResize(); });
}

}  // namespace taviro
