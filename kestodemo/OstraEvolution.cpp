/*
 * Runs the evolution window: set-up boxes, a run loop that simulates each individual of a
 * kesto::TEA population in turn, and a summary file at the end. Initialize reads and checks every
 * box through ReadEvolutionSettings, loads the arena and template robot, and builds the view's
 * scene and a seeded first population; only then does it swap them all into the window's members.
 * Run calls EvaluateNextIndividual until Pause is pressed: each individual gets a fresh
 * TKestoRobotSimulation stepped to its end while Control pumps events, and a population's end
 * records its fitness and breeds the next generation. SetButtons keeps the order Initialize, then
 * Run and Pause in turn, then End or close, and locks the set-up groups while EA exists. End and
 * every close write the run's summary into a Run_ folder; the setup file is read when the window
 * opens and written when it closes.
 */
#include "kestodemo/OstraEvolution.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>

#include "kestodemo/KestoRobotSimulation.h"
#include "kestodemo/SetupFile.h"
#include "kestodemo/WindowLook.h"
#include "kestolib/Kesto.h"
#include "platform/DateTimeStamp.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/TextLineReader.h"

namespace kestodemo {

namespace {

// A function-local static, built on first use and shared by every window; an empty string stands
// for the application's folder.
std::string& ProgramFolderSetting()
{
    static std::string folder;
    return folder;
}

// The 3D area's caption before a replay shows its time.
constexpr const char* ElapsedTimeCaption = "Elapsed time =";

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

// Files always carry '.' as the decimal point, whatever separator was typed.
std::string FileNumberText(std::string text)
{
    // Only the locale's decimal separator is replaced: with ',' as the separator, the typed "0,01"
    // is written as "0.01".
    const char separator = platform::DecimalSeparator();
    if (separator != '.')
        for (char& c : text)
            if (c == separator)
                c = '.';
    return text;
}

std::string FileNamePart(const std::string& path)
{
    // Only the last path part goes into the summary: "arenas/field.txt" gives "field.txt".
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

QLineEdit* AddBoxRow(QGridLayout& grid, QWidget* parent, const char* label, const char* name, const char* text,
                     bool readOnly = false)
{
    const int row = grid.rowCount();
    auto* caption = new QLabel(label, parent);
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    caption->setBuddy(box);
    // Read-only boxes take no focus and get the face colour, so they read as displays, not inputs.
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        SetFaceColoured(*box);
    }
    grid.addWidget(caption, row, 0);
    grid.addWidget(box, row, 1);
    return box;
}

// A file name with a control character names no file a person means: a NUL
// would even cut it, and the rest could name another file.
void RefuseControlCharacters(const char* file, const std::string& path)
{
    if (platform::FindControlCharacter(path) != std::string::npos)
        throw platform::EFileError(std::string(file) + " " + platform::QuotedText(path)
                                   + ": its name holds a control character.");
}

// The robot stands on the arena's floor and wraps at its edges: an arena
// without one is no place for it.
std::unique_ptr<kesto::TArena> LoadArena(const std::string& path)
{
    // An empty box is refused before the file system is asked; GetFloorBounds's answer decides,
    // not the bounds it fills.
    if (path.empty())
        throw platform::EFileError("Arena file: no file is named.");
    RefuseControlCharacters("Arena file", path);
    auto arena = std::make_unique<kesto::TArena>(path);
    taviro::TFloorBounds floor;
    if (!arena->GetFloorBounds(floor))
        throw platform::EFileError("Arena file " + platform::QuotedText(path)
                                   + " has no floor: the robot needs a TBasicFloor to stand on.");
    return arena;
}

// The robot must start on the arena's floor.
std::unique_ptr<kesto::TRobot> LoadRobot(const std::string& path, const kesto::TArena& arena)
{
    if (path.empty())
        throw platform::EFileError("Robot file: no file is named.");
    RefuseControlCharacters("Robot file", path);
    auto robot = std::make_unique<kesto::TRobot>();
    // Any failure of LoadFromFile leaves Initialize by its exception, before anything in the
    // window has changed.
    robot->LoadFromFile(path, &arena);
    return robot;
}

// The algorithm with its first population, each individual the template with
// a fresh random genome (drawn from the platform generator, seeded by then).
std::unique_ptr<kesto::TEA> MakeEvolution(const TEvolutionSettings& s, kesto::TRobot& templateRobot)
{
    auto ea = std::make_unique<kesto::TEA>();
    ea->Parameters.TournamentSize = s.TournamentSize;
    ea->Parameters.TournamentSelectionProbability = s.TournamentSelectionProbability;
    ea->Parameters.CrossoverProbability = s.CrossoverProbability;
    ea->Parameters.MutationParameters.ParametricMutationRate = s.ParametricMutationRate;
    ea->Parameters.MutationParameters.CoefficientRange = s.CoefficientRange;
    // Indices run from 1, as the population's do; each pass gives the template a new genome before
    // AddIndividual, so after the loop the template keeps the last genome drawn.
    for (int i = 1; i <= s.PopulationSize; ++i) {
        templateRobot.Genome = std::make_unique<kesto::TGenome>();
        templateRobot.Brain->GenerateRandomGenome(*templateRobot.Genome, s.PolynomialDegree, s.CoefficientRange);
        ea->Population.AddIndividual(templateRobot);
    }
    return ea;
}

// A dynamic_cast to a reference throws std::bad_cast if the agent is not a TRobot.
kesto::TRobot& AsRobot(kesto::TAgent& agent) { return dynamic_cast<kesto::TRobot&>(agent); }

QGridLayout* NewGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(5, 4, 4, 5);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    // Column 0, the labels, takes any spare width, so the boxes keep to the right edge.
    grid->setColumnStretch(0, 1);
    return grid;
}

}  // namespace

std::string TOstraEvolutionForm::ProgramFolder()
{
    const std::string& folder = ProgramFolderSetting();
    // The setting wins when it is set; otherwise the folder of the running executable is used.
    return folder.empty() ? QCoreApplication::applicationDirPath().toStdString() : folder;
}

void TOstraEvolutionForm::SetProgramFolder(const std::string& folder) { ProgramFolderSetting() = folder; }

TOstraEvolutionForm::TOstraEvolutionForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("OstraEvolutionForm");
    setWindowTitle("Evolution of behavioral organizer for a simple exploration robot, using the Kesto method");
    SetDesignedFont(*this);
    BuildControls();
    BuildViewer();
    resize(DesignedWidth, DesignedHeight);
    // Centred on the owner's screen, or on the primary one when there is no owner; a null screen
    // leaves the position to the window manager.
    if (const QScreen* screen = (owner ? owner->screen() : QGuiApplication::primaryScreen())) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(DesignedWidth / 2, DesignedHeight / 2));
    }
    // Only Initialize and Close start enabled.
    SetButtons(true, false, false, false, false, true);
}

// The body runs before any member is destroyed, so the reset puts the view away first, whatever
// order the members are declared in.
TOstraEvolutionForm::~TOstraEvolutionForm()
{
    // The view goes before the arena it shows.
    Viewer.reset();
}

QPushButton* TOstraEvolutionForm::MakeButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without auto-default, Enter in a box does not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

void TOstraEvolutionForm::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);

    // The setup strip.
    auto* setup = new QGroupBox("Setup:", this);
    setup->setObjectName("SetupGroupBox");
    setup->setFixedHeight(97 - 8);
    auto* setupRow = new QHBoxLayout(setup);
    setupRow->setContentsMargins(6, 2, 6, 6);
    // Each call makes a captioned group with a stretching file box and a Browse button, and stores
    // both through the references into the window's members.
    auto fileGroup = [&](const char* caption, const char* groupName, const char* boxName, const char* buttonName,
                         QLineEdit*& box, QPushButton*& button) {
        auto* group = new QGroupBox(caption, setup);
        group->setObjectName(groupName);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(6, 4, 6, 6);
        box = new QLineEdit(group);
        box->setObjectName(boxName);
        button = MakeButton(group, buttonName, "Browse..");
        row->addWidget(box, 1);
        row->addWidget(button);
        setupRow->addWidget(group, 1);
    };
    fileGroup("Arena", "ArenaGroupBox", "ArenaFileNameBox", "BrowseArenaButton", ArenaFileNameBox, BrowseArenaButton);
    fileGroup("Robot", "RobotGroupBox", "RobotFileNameBox", "BrowseRobotButton", RobotFileNameBox, BrowseRobotButton);
    top->addWidget(setup);
    // SetupGroups are the widgets that SetButtons disables while a run exists.
    SetupGroups.push_back(setup);

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    top->addLayout(body, 1);

    // The column of group boxes.
    auto* column = new QWidget(this);
    column->setObjectName("LeftColumn");
    // 206 pixels as designed, or what this desktop's font needs for its labels.
    column->setMinimumWidth(206);
    // Fixed horizontally: the column keeps its width and the 3D area takes all the rest.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    body->addWidget(column);

    // A group of labelled boxes in the column.
    auto boxGroup = [&](const char* title, const char* name) {
        auto* group = new QGroupBox(title, column);
        group->setObjectName(name);
        stack->addWidget(group);
        return std::pair{group, NewGrid(group)};
    };
    auto [ea, eaGrid] = boxGroup("EA parameters:", "EAParametersGroupBox");
    PopulationSizeBox = AddBoxRow(*eaGrid, ea, "Population size: ", "PopulationSizeBox", "50");
    CrossoverProbabilityBox = AddBoxRow(*eaGrid, ea, "Crossover probability:", "CrossoverProbabilityBox", "0.10");
    ParametricMutationRateBox =
        AddBoxRow(*eaGrid, ea, "Parametric mutation rate:", "ParametricMutationRateBox", "0.06");
    TournamentSizeBox = AddBoxRow(*eaGrid, ea, "Tournament size", "TournamentSizeBox", "4");
    TournamentSelectionProbabilityBox =
        AddBoxRow(*eaGrid, ea, "Selection probability", "TournamentSelectionProbabilityBox", "0.725");
    RandSeedBox = AddBoxRow(*eaGrid, ea, "Rand seed:", "RandSeedBox", "5004001");

    auto [experiment, experimentGrid] = boxGroup("Experiment setup:", "ExperimentSetupGroupBox");
    MaximumSimulationTimeBox =
        AddBoxRow(*experimentGrid, experiment, "Maximum simulation time:", "MaximumSimulationTimeBox", "100.0");
    TimeStepBox = AddBoxRow(*experimentGrid, experiment, "Time step:", "TimeStepBox", "0.01");

    auto [genome, genomeGrid] = boxGroup("Genome setup:", "GenomeSetupGroupBox");
    // The actions and progress groups stay out of SetupGroups, so they keep working during a run.
    SetupGroups.insert(SetupGroups.end(), {ea, experiment, genome});
    PolynomialDegreeBox = AddBoxRow(*genomeGrid, genome, "Polynomial degree:", "PolynomialDegreeBox", "2");
    CoefficientRangeBox = AddBoxRow(*genomeGrid, genome, "Coefficient range:", "CoefficientRangeBox", "3.0");

    ActionsGroupBox = new QGroupBox("Actions:", column);
    ActionsGroupBox->setObjectName("ActionsGroupBox");
    auto* actions = new QGridLayout(ActionsGroupBox);
    actions->setContentsMargins(6, 4, 6, 6);
    actions->setHorizontalSpacing(6);
    actions->setVerticalSpacing(4);
    InitializeButton = MakeButton(ActionsGroupBox, "InitializeButton", "Initialize");
    RunButton = MakeButton(ActionsGroupBox, "RunButton", "Run");
    PauseButton = MakeButton(ActionsGroupBox, "PauseButton", "Pause");
    InspectButton = MakeButton(ActionsGroupBox, "InspectButton", "Inspect");
    EndButton = MakeButton(ActionsGroupBox, "EndButton", "End");
    CloseButton = MakeButton(ActionsGroupBox, "CloseButton", "Close");
    actions->addWidget(InitializeButton, 0, 0);
    actions->addWidget(RunButton, 0, 1);
    actions->addWidget(PauseButton, 1, 0);
    actions->addWidget(InspectButton, 1, 1);
    actions->addWidget(EndButton, 2, 0);
    actions->addWidget(CloseButton, 2, 1);
    auto* statusRow = new QHBoxLayout;
    auto* statusLabel = new QLabel("Status:", ActionsGroupBox);
    StatusBox = new QLineEdit(ActionsGroupBox);
    StatusBox->setObjectName("StatusBox");
    StatusBox->setReadOnly(true);
    StatusBox->setFocusPolicy(Qt::NoFocus);
    SetFaceColoured(*StatusBox);
    statusRow->addWidget(statusLabel);
    statusRow->addWidget(StatusBox, 1);
    actions->addLayout(statusRow, 3, 0, 1, 2);
    stack->addWidget(ActionsGroupBox);

    PopupMenu1 = new QMenu(ActionsGroupBox);
    PopupMenu1->setObjectName("PopupMenu1");
    RecordAVI1 = PopupMenu1->addAction("Record AVI");
    RecordAVI1->setObjectName("RecordAVI1");
    RecordAVI1->setCheckable(true);
    ShowHUDtext1 = PopupMenu1->addAction("Show HUD text");
    ShowHUDtext1->setObjectName("ShowHUDtext1");
    ShowHUDtext1->setCheckable(true);
    ActionsGroupBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ActionsGroupBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ActionsGroupBox->mapToGlobal(at)); });

    auto [progress, progressGrid] = boxGroup("Run progress:", "RunProgressGroupBox");
    GenerationBox = AddBoxRow(*progressGrid, progress, "Generation:", "GenerationBox", "", true);
    IndividualBox = AddBoxRow(*progressGrid, progress, "Individual:", "IndividualBox", "", true);
    MaxFitnessBox = AddBoxRow(*progressGrid, progress, "Maximum fitness:", "MaxFitnessBox", "", true);
    stack->addStretch(1);

    // A 60-pixel baseline for every line edit outside the two file groups and the status box; the
    // fits below then size the set-up and progress boxes.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->parentWidget() != ArenaFileNameBox->parentWidget()
            && box->parentWidget() != RobotFileNameBox->parentWidget() && box != StatusBox)
            box->setFixedWidth(60);
    // A run locks the set-up boxes: each shows whole any text Initialize takes.
    for (QGroupBox* group : {ea, experiment, genome})
        for (QLineEdit* box : group->findChildren<QLineEdit*>())
            FitTypedNumberBox(*box, 60, MaxBoxTextLength);
    // The progress boxes in one column, as wide as the fitness needs.
    FitNumberBox(*MaxFitnessBox, 60);
    // Read after MaxFitnessBox is fitted, so the three progress boxes line up.
    GenerationBox->setFixedWidth(MaxFitnessBox->width());
    IndividualBox->setFixedWidth(MaxFitnessBox->width());

    // The 3D area.
    WorldViewGroupBox = new QGroupBox(ElapsedTimeCaption, this);
    WorldViewGroupBox->setObjectName("WorldViewGroupBox");
    auto* viewFrame = new QVBoxLayout(WorldViewGroupBox);
    viewFrame->setContentsMargins(5, 5, 5, 5);
    WorldViewPanel = new QWidget(WorldViewGroupBox);
    WorldViewPanel->setObjectName("WorldViewPanel");
    auto* panelLayout = new QVBoxLayout(WorldViewPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    viewFrame->addWidget(WorldViewPanel);
    body->addWidget(WorldViewGroupBox, 1);

    auto on = [this](QPushButton* button, void (TOstraEvolutionForm::*handler)()) {
        // Every button's handler is called through platform::Guarded, like the menu actions below.
        connect(button, &QPushButton::clicked, this, platform::Guarded([this, handler] { (this->*handler)(); }));
    };
    on(BrowseArenaButton, &TOstraEvolutionForm::BrowseArenaButtonClick);
    on(BrowseRobotButton, &TOstraEvolutionForm::BrowseRobotButtonClick);
    on(InitializeButton, &TOstraEvolutionForm::InitializeButtonClick);
    on(RunButton, &TOstraEvolutionForm::RunButtonClick);
    on(PauseButton, &TOstraEvolutionForm::PauseButtonClick);
    on(InspectButton, &TOstraEvolutionForm::InspectButtonClick);
    on(EndButton, &TOstraEvolutionForm::EndButtonClick);
    on(CloseButton, &TOstraEvolutionForm::CloseButtonClick);
    connect(RecordAVI1, &QAction::triggered, this, platform::Guarded([this] { RecordAVI1Click(); }));
    connect(ShowHUDtext1, &QAction::triggered, this, platform::Guarded([this] { ShowHUDtext1Click(); }));
    connect(PopupMenu1, &QMenu::aboutToShow, this, platform::Guarded([this] { PopupMenu1Popup(); }));
}

void TOstraEvolutionForm::SetButtons(bool initialize, bool run, bool pause, bool inspect, bool end, bool close)
{
    InitializeButton->setEnabled(initialize);
    RunButton->setEnabled(run);
    PauseButton->setEnabled(pause);
    InspectButton->setEnabled(inspect);
    EndButton->setEnabled(end);
    CloseButton->setEnabled(close);
    // From Initialize to End the run holds the set-up: the boxes show the
    // values in use, and no file dialog stops the run.
    for (QWidget* group : SetupGroups)
        group->setEnabled(EA == nullptr);
}

void TOstraEvolutionForm::EnterPaused()
{
    const bool evolution = EA != nullptr;
    // Paused: Run and End are on while a run exists, and Inspect only once a best robot has been
    // kept; Initialize and Close stay off.
    SetButtons(false, evolution, false, evolution && BestRobot != nullptr, evolution, false);
    SetStatus("Paused.");
}

void TOstraEvolutionForm::SetStatus(const char* text) { StatusBox->setText(text); }

// ---- setup.txt

void TOstraEvolutionForm::InitializeForm()
{
    // A setup file that cannot be read is reported; the window opens all the same.
    platform::Guard([this] { LoadSetup(); });
}

void TOstraEvolutionForm::LoadSetup()
{
    const std::string folder = ProgramFolder();
    std::optional<TSetupLines> lines = ReadSetupFile(folder);
    // Without lines from ReadSetupFile, the boxes keep their texts and nothing is kept for
    // SaveSetup.
    if (!lines)
        return;
    // Kept first: a file the window refuses is written back as it was.
    SetupAsRead = std::move(lines);
    // Taken before SetupPaths can throw: the Guard in InitializeForm then leaves the boxes
    // untouched, they still equal BoxesAsRead, and SaveSetup writes the file's lines back.
    BoxesAsRead = {ArenaFileNameBox->text(), RobotFileNameBox->text()};
    const TSetupPaths paths = SetupPaths(*SetupAsRead, SetupFilePath(folder));
    ArenaFileNameBox->setText(QString::fromStdString(paths.ArenaFileName));
    RobotFileNameBox->setText(QString::fromStdString(paths.RobotFileName));
    // Taken again after the boxes are filled, so SaveSetup compares against what the window
    // showed.
    BoxesAsRead = {ArenaFileNameBox->text(), RobotFileNameBox->text()};
}

void TOstraEvolutionForm::SaveSetup()
{
    TSetupLines kept;
    if (SetupAsRead) {
        // An original line is kept only for a box still showing what LoadSetup put there; a box
        // the user edited passes just its text.
        if (ArenaFileNameBox->text() == BoxesAsRead.first)
            kept.Arena = SetupAsRead->Arena;
        if (RobotFileNameBox->text() == BoxesAsRead.second)
            kept.Robot = SetupAsRead->Robot;
    }
    WriteSetupFile(ProgramFolder(), {Text(ArenaFileNameBox), Text(RobotFileNameBox)}, kept);
}

void TOstraEvolutionForm::Browse(QLineEdit& box)
{
    const std::string folder = ProgramFolder();
    const QFileInfo current(QString::fromStdString(ResolveInFolder(folder, Text(&box))));
    platform::OpenFileRequest request;
    request.title = "Open";
    // The dialog starts in the folder of the file the box names when that file exists, else in the
    // program folder; a cancelled dialog leaves the box unchanged.
    request.initialDir = current.isFile() ? current.absolutePath().toStdString() : folder;
    if (const std::optional<std::string> chosen = platform::OpenFileDialog(this, request))
        box.setText(QString::fromStdString(*chosen));
}

void TOstraEvolutionForm::BrowseArenaButtonClick() { Browse(*ArenaFileNameBox); }
void TOstraEvolutionForm::BrowseRobotButtonClick() { Browse(*RobotFileNameBox); }

// ---- closing

void TOstraEvolutionForm::CloseButtonClick() { accept(); }

void TOstraEvolutionForm::DeferCloseForRun()
{
    if (!Control.DeferClose())
        return;
    // Pressing Pause makes RunButtonClick's loop stop after the individual under way; it is
    // skipped when a pause is already asked for or Pause is disabled.
    if (EA && !PauseRequested && PauseButton->isEnabled())
        PauseButtonClick();
}

void TOstraEvolutionForm::closeEvent(QCloseEvent* event)
{
    // While a run is in progress the close is deferred and the event ignored, so the window stays
    // open.
    if (Control.Running()) {
        DeferCloseForRun();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TOstraEvolutionForm::reject()
{
    // reject() is Escape's path, and it defers in the same way.
    if (Control.Running()) {
        DeferCloseForRun();
        return;
    }
    QDialog::reject();
}

void TOstraEvolutionForm::done(int result)
{
    // done() is reached from accept(), from reject() and from the main window's Evolution1Click
    // alike, so the same deferral applies to all of them.
    if (Control.Running()) {
        DeferCloseForRun();
        return;
    }
    // A run is never thrown away: its summary is written as End writes it.
    // When that fails the window stays open with the run, and says why.
    if (EA) {
        std::string written;
        try {
            written = EndRun();
        } catch (...) {
            platform::ShowCurrentException(std::current_exception());
            return;
        }
        // The message names the full path that EndRun returned.
        platform::ShowMessage("The run's summary was written to " + written);
    }
    // A setup file that cannot be written is reported; the window closes all the same.
    platform::Guard([this] { SaveSetup(); });
    QDialog::done(result);
}

// ---- initialisation

TEvolutionBoxTexts TOstraEvolutionForm::BoxTexts() const
{
    TEvolutionBoxTexts t;
    t.RandSeed = Text(RandSeedBox);
    t.MaximumSimulationTime = Text(MaximumSimulationTimeBox);
    t.TimeStep = Text(TimeStepBox);
    t.PolynomialDegree = Text(PolynomialDegreeBox);
    t.CoefficientRange = Text(CoefficientRangeBox);
    t.PopulationSize = Text(PopulationSizeBox);
    t.TournamentSize = Text(TournamentSizeBox);
    t.TournamentSelectionProbability = Text(TournamentSelectionProbabilityBox);
    t.CrossoverProbability = Text(CrossoverProbabilityBox);
    t.ParametricMutationRate = Text(ParametricMutationRateBox);
    return t;
}

std::string TOstraEvolutionForm::UniqueRunTimeStamp() const
{
    const std::string stamp = platform::RunDateTimeStamp();
    std::string unique = stamp;
    // Checked in the current folder, where MakeRunFolder creates it: if Run_S and Run_S_2 exist,
    // the stamp becomes S_3.
    for (int n = 2; QFileInfo::exists(QString::fromStdString("Run_" + unique)); ++n)
        unique = stamp + "_" + std::to_string(n);
    return unique;
}

std::string TOstraEvolutionForm::RunFolder() const { return "Run_" + RunTimeStamp; }

std::string TOstraEvolutionForm::MakeRunFolder() const
{
    // Full paths, so a message names exactly where writing failed.
    const std::string folder = QDir::current().absoluteFilePath(QString::fromStdString(RunFolder())).toStdString();
    std::error_code error;
    // The error_code form throws nothing, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw platform::EFileError("Could not create the folder " + folder + platform::SystemReason(error.value()));
    return folder;
}

void TOstraEvolutionForm::InitializeButtonClick()
{
    // Everything is read, checked and loaded into new objects first, so a
    // fault leaves the window as it was.
    const TEvolutionBoxTexts texts = BoxTexts();
    // A bad box throws here, before any file is opened.
    const TEvolutionSettings settings = ReadEvolutionSettings(texts);
    const std::string folder = ProgramFolder();
    const std::string arenaPath = ResolveInFolder(folder, Text(ArenaFileNameBox));
    const std::string robotPath = ResolveInFolder(folder, Text(RobotFileNameBox));
    auto arena = LoadArena(arenaPath);
    // The robot is loaded against the new arena, not against the one of the last run.
    auto templateRobot = LoadRobot(robotPath, *arena);
    // What the view refuses (a texture missing, no picture, beyond its budget)
    // is refused here and not at the first Inspect, after the whole evolution.
    // The scene is built apart, and shown only once nothing else can fail.
    kesto::TArenaScene arenaScene = Viewer->BuildArenaScene(*arena);
    auto parameters = std::make_unique<kesto::TRobotSimulationParameters>();
    parameters->MaximumTime = settings.MaximumTime;
    parameters->TimeStep = settings.TimeStep;
    const std::string stamp = UniqueRunTimeStamp();

    // The generator is restored only if building fails; on success it stays seeded and goes on
    // from the population's draws.
    const std::uint32_t oldSeed = platform::RandSeed();
    // The int is converted modulo 2^32: a seed of -1 becomes 4294967295.
    platform::SetRandSeed(static_cast<std::uint32_t>(settings.RandSeed));
    std::unique_ptr<kesto::TEA> ea;
    try {
        ea = MakeEvolution(settings, *templateRobot);
    } catch (...) {
        platform::SetRandSeed(oldSeed);
        throw;
    }

    // Nothing below fails. The view shows the new arena, and nothing of the
    // last run's replay: no robot, no head-up text, no time.
    Viewer->ShowArenaScene(std::move(arenaScene));
    Viewer->HUDText->SetText("");
    WorldViewGroupBox->setTitle(ElapsedTimeCaption);
    // From here the new objects replace the old: the last run's arena, robot and algorithm go as
    // the unique pointers are reassigned.
    Arena = std::move(arena);
    TemplateRobot = std::move(templateRobot);
    SimulationParameters = std::move(parameters);
    EA = std::move(ea);
    // A close, or a Pause pressed while the generation is bred, stops the
    // breeding at once; the generation stays evaluated and is bred again by the
    // next Run. A Pause pressed before keeps its meaning: after the individual
    // under evaluation, and after the breeding its generation's end starts.
    EA->SetBreedingPoll([this] {
        Control.Pump();
        // PausedBeforeBreeding is PauseRequested as EndGeneration found it. A Pause pressed during
        // breeding makes the two differ and abandons the breeding; one pressed before leaves both
        // true, and the breeding finishes.
        if (Control.CloseRequested() || (PauseRequested && !PausedBeforeBreeding))
            throw kesto::TBreedingAbandoned{};
    });
    RecordedGeneration = -1;
    // Population indices start at 1, as GetVal and EvaluateNextIndividual use them.
    NextIndividual = 1;
    // A fitness must exceed InitialBestFitness to be shown and kept as the best robot.
    BestFitness = InitialBestFitness;
    BestRobot.reset();
    // Each run starts without AVI recording and with the head-up text shown.
    RecordAVI = false;
    ShowHUD = true;
    InitializeRunSummary(stamp, texts);
    // Only Run is enabled, and with EA set the set-up groups are now locked.
    SetButtons(false, true, false, false, false, false);
    SetStatus("Initialized");
}

void TOstraEvolutionForm::InitializeRunSummary(const std::string& stamp, const TEvolutionBoxTexts& t)
{
    RunTimeStamp = stamp;
    SummaryList = std::make_unique<kesto::TResultList>();
    SummaryHeader = std::make_unique<kesto::TResultItem>();
    MaxFitnessItem = std::make_unique<kesto::TResultItem>();
    AvgFitnessItem = std::make_unique<kesto::TResultItem>();
    kesto::TResultItem& h = *SummaryHeader;
    h.Add("Run_" + stamp);
    h.Add("Arena file: " + FileNamePart(Text(ArenaFileNameBox)));
    h.Add("Robot file: " + FileNamePart(Text(RobotFileNameBox)));
    // Numbers go in as typed, with only the decimal separator made a point.
    h.Add("Maximum simulation time: " + FileNumberText(t.MaximumSimulationTime));
    h.Add("Time step: " + FileNumberText(t.TimeStep));
    h.Add("Polynomial degree: " + FileNumberText(t.PolynomialDegree));
    h.Add("Polynomial cofficient range: " + FileNumberText(t.CoefficientRange));
    h.Add("Population size: " + FileNumberText(t.PopulationSize));
    h.Add("Tournament size: " + FileNumberText(t.TournamentSize));
    h.Add("PTour: " + FileNumberText(t.TournamentSelectionProbability));
    h.Add("PCross: " + FileNumberText(t.CrossoverProbability));
    h.Add("Rand seed: " + FileNumberText(t.RandSeed));
    h.Add("Parametric mutation rate: " + FileNumberText(t.ParametricMutationRate));
    // Both lists are opened here, grow by one entry per generation in EndGeneration, and are
    // closed only on copies in EndRun.
    MaxFitnessItem->Add("MaxFitness = {");
    AvgFitnessItem->Add("AvgFitness = {");
}

// ---- the run

void TOstraEvolutionForm::RunButtonClick()
{
    if (!EA)
        return;
    std::exception_ptr error;
    {
        // The run's extent for Control is this block: EnterPaused comes inside it, and any error
        // is shown only after it ends.
        platform::RunControl::Scope scope(Control);
        SetButtons(false, false, true, false, false, false);
        PauseRequested = false;
        SetStatus("Running");
        Control.Pump(true);
        try {
            // A close request presses Pause too: both act after the individual.
            while (!PauseRequested)
                EvaluateNextIndividual();
        } catch (...) {
            // The error is kept rather than shown at once, and the simulation of the individual it
            // interrupted is dropped.
            error = std::current_exception();
            Simulation.reset();
        }
        // Reached both after a pause and after an error, so the buttons and status leave the
        // running state either way.
        EnterPaused();
    }
    if (error)
        platform::ShowCurrentException(error);
}

void TOstraEvolutionForm::PauseButtonClick()
{
    PauseRequested = true;
    // Disabled at once so the request is made only once; PauseRequested is read between
    // individuals and by the breeding poll.
    PauseButton->setEnabled(false);
    SetStatus("Pausing. Please wait..");
}

void TOstraEvolutionForm::EvaluateGeneration()
{
    do
        EvaluateNextIndividual();
    while (NextIndividual != 1 && !PauseRequested);
}

void TOstraEvolutionForm::EvaluateNextIndividual()
{
    const int count = EA->Population.GetNumberOfIndividuals();
    // With 50 individuals and NextIndividual at 50, the 50th is evaluated, the counter becomes 51
    // and the generation ends. If its breeding is abandoned, the counter stays 51, so the next
    // call skips evaluation and goes straight back to EndGeneration.
    if (NextIndividual <= count) {
        EvaluateIndividual(NextIndividual);
        ++NextIndividual;
    }
    if (NextIndividual > count)
        EndGeneration();
}

void TOstraEvolutionForm::EvaluateIndividual(int i)
{
    IndividualBox->setText(QString::number(i));
    // Each individual gets a fresh simulation, given raw pointers to the window's arena and to the
    // population's robot.
    Simulation = std::make_unique<TKestoRobotSimulation>();
    Simulation->SetParameters(*SimulationParameters);
    Simulation->SetArena(Arena.get());
    kesto::TRobot& individual = AsRobot(EA->Population.GetVal(i));
    individual.PrepareForSimulation();
    individual.CompletePreparation();
    Simulation->SetAgent(&individual);
    Simulation->SetupCollisionManager();
    do {
        Simulation->Step();
        // Events are pumped after every step, so Pause and close requests are taken in while an
        // individual runs; the loop ends only when CheckTermination sets Finished.
        Control.Pump();
    } while (!Simulation->Finished);
    // Strictly greater: of two equal fitnesses, the earlier individual stays best.
    if (individual.Fitness > BestFitness) {
        BestFitness = individual.Fitness;
        // Three decimals: 12.34567 shows as 12.346.
        ShowNumber(*MaxFitnessBox, BestFitness, "%.3f");
        // BestRobot is constructed from the individual rather than pointing into the population.
        BestRobot = std::make_unique<kesto::TRobot>(individual);
    }
    // Dropped before the next individual, so no simulation outlives its evaluation.
    Simulation.reset();
}

void TOstraEvolutionForm::EndGeneration()
{
    const kesto::TPopulation& population = EA->Population;
    const int generation = EA->Generation;
    // Recorded once, before breeding: a summary written while the generation
    // waits to be bred again still holds it.
    if (RecordedGeneration != generation) {
        // Generation 3 with a maximum of 12.5 adds the entry {3,12.500000},
        MaxFitnessItem->Add(platform::FormatInvariant("{%d,%.6f},", generation, population.GetMaximumFitness()));
        AvgFitnessItem->Add(platform::FormatInvariant("{%d,%.6f},", generation, population.GetAverageFitness()));
        RecordedGeneration = generation;
    }
    // The window answers while the generation is bred (the algorithm polls it).
    // A step that fails or is abandoned leaves the generation evaluated, and
    // the generator as it was, to be bred again.
    PausedBeforeBreeding = PauseRequested;
    try {
        EA->MakeNewGeneration();
    } catch (const kesto::TBreedingAbandoned&) {
        // Returns with NextIndividual past the population size; any other exception reaches
        // RunButtonClick's catch.
        return;
    }
    // The local generation was read before breeding, so the box shows the number one above it.
    GenerationBox->setText(QString::number(generation + 1));
    // Back to the first individual of the new population.
    NextIndividual = 1;
}

// ---- the end of a run

void TOstraEvolutionForm::EndButtonClick()
{
    if (EA)
        EndRun();
}

std::string TOstraEvolutionForm::EndRun()
{
    // The summary is written from closed copies first: if that fails the run
    // stays as it was and End can be tried again.
    kesto::TResultItem maxFitness = *MaxFitnessItem;
    kesto::TResultItem avgFitness = *AvgFitnessItem;
    maxFitness.CloseMathematicaList();
    avgFitness.CloseMathematicaList();
    kesto::TResultList summary;
    // The list takes pointers to the header and to the two local copies, which live until the
    // write is done.
    summary.Add(SummaryHeader.get());
    summary.Add(&maxFitness);
    summary.Add(&avgFitness);
    // A full path of the form <current folder>/Run_S/RunResultSummary_S.txt for the stamp S.
    const std::string file = MakeRunFolder() + "/RunResultSummary_" + RunTimeStamp + ".txt";
    summary.WriteToFile(file);

    // The buttons go off while EA still exists; the second SetButtons, after EA.reset(), also
    // unlocks the set-up groups.
    SetButtons(false, false, false, false, false, false);
    GenerationBox->clear();
    IndividualBox->clear();
    MaxFitnessBox->clear();
    SummaryList.reset();
    SummaryHeader.reset();
    MaxFitnessItem.reset();
    AvgFitnessItem.reset();
    EA.reset();
    SetButtons(true, false, false, false, false, true);
    return file;
}

}  // namespace kestodemo
