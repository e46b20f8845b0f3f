/*
 * Builds the genetic-algorithm settings window in three columns, copies one TEAParameters into its
 * boxes, and writes the boxes back into it. SetEAParameters stores the pointer and calls
 * LoadControls, so it must come before any button that asserts the pointer is set. Apply reads
 * every box into a copy and checks ranges, then probabilities. Only when all pass does it
 * overwrite the stored settings and record each probability box's value. Reset restores the
 * defaults and reloads. The encoding choice decides which mutation boxes are editable, and the
 * selection scheme decides which parameter group is visible.
 */
#include "plendorapp/EASetupForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberBoxes.h"
#include "platform/NumberText.h"

namespace plendor {

namespace {

// A box caption paired with the value read from that box, so a refusal can name the box.
struct TProbability {
    const char* Caption;
    double Value;
};

// The refusal of the first value outside [0, 1], naming its box; empty when all lie inside.
std::string ProbabilityRefusal(std::initializer_list<TProbability> probabilities)
{
    // The test is negated rather than written as "< 0 || > 1", so NaN is refused as well: every
    // comparison with NaN is false. The list is checked in order and only the first bad value is
    // reported.
    for (const TProbability& p : probabilities)
        if (!(p.Value >= 0.0 && p.Value <= 1.0))
            return std::string(p.Caption) + ": " + platform::FloatToStrExact(p.Value)
                + " is not a probability; it must lie between 0 and 1.";
    // An empty result means every value was accepted; ApplyButtonClick tests it with empty().
    return {};
}

}  // namespace

TEASetupForm::TEASetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EASetupForm");
    setWindowTitle("Plendor, v1.1: Setup of the evolutionary algorithm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(709, 386);

    auto* outer = new QVBoxLayout(this);
    QAction* close1 = nullptr;
    // NewFileCloseMenu hands back the menu's Close action through close1, which is connected below
    // to Close1Click.
    MenuBar = NewFileCloseMenu(this, outer, close1);
    auto* grid = new QGridLayout();
    outer->addLayout(grid);

    // Left column: population, encoding, selection.
    QGroupBox* popGroup = NewGroup("GroupBox1", "Population size", this);
    PopSizeBox = NewEdit("PopSizeBox", "100", popGroup);
    (new QVBoxLayout(popGroup))->addWidget(PopSizeBox);

    QGroupBox* encGroup = NewGroup("GroupBox2", "Encoding", this);
    // Index 0 is binary and index 1 is real-number; ApplyButtonClick stores any nonzero index as
    // 1.
    EncodingRadioGroup = new TRadioGroup("EncodingRadioGroup", "Encoding scheme:", {"Binary", "Real-number"}, encGroup);
    GenesPerVariableBox = NewEdit("GenesPerVariableBox", "10", encGroup);
    auto* encLayout = new QFormLayout(encGroup);
    encLayout->addRow(EncodingRadioGroup);
    encLayout->addRow(NewLabel("Label2", "Genes per variable: ", encGroup), GenesPerVariableBox);

    SelectionSchemeRadioGroup =
        new TRadioGroup("SelectionSchemeRadioGroup", "Selection ", {"Tournament", "Roulette-wheel"}, this);

    TournamentSelectionGroupBox = NewGroup("TournamentSelectionGroupBox", "Selection parameters", this);
    TournamentSizeBox = NewEdit("TournamentSizeBox", "5", TournamentSelectionGroupBox);
    PTourBox = NewEdit("PTourBox", "0.75", TournamentSelectionGroupBox);
    auto* tourLayout = new QFormLayout(TournamentSelectionGroupBox);
    tourLayout->addRow(NewLabel("Label3", "Tournament size:", TournamentSelectionGroupBox), TournamentSizeBox);
    tourLayout->addRow(NewLabel("Label4", "Probability of winner selection:", TournamentSelectionGroupBox), PTourBox);
    RouletteWheelSelectionRadioGroup =
        new TRadioGroup("RouletteWheelSelectionRadioGroup",
                        "Selection parameters:", {"No fitness-ranking", "Linear fitness ranking, [1,N]"}, this);
    // Hidden at first because tournament, index 0, is the designed selection; LoadControls and
    // SelectionSchemeRadioGroupClick swap the two groups' visibility.
    RouletteWheelSelectionRadioGroup->hide();

    auto* left = new QVBoxLayout();
    left->addWidget(popGroup);
    left->addWidget(encGroup);
    left->addWidget(SelectionSchemeRadioGroup);
    // The two selection-parameter groups share one place.
    auto* selectionPlace = new QGridLayout();
    // Both groups sit in cell (0, 0); only one is visible at a time, so they overlap without
    // clashing.
    selectionPlace->addWidget(TournamentSelectionGroupBox, 0, 0);
    selectionPlace->addWidget(RouletteWheelSelectionRadioGroup, 0, 0);
    left->addLayout(selectionPlace);
    left->addStretch();

    // Middle column: replacement, subpopulations (never shown), crossover.
    QGroupBox* replGroup = NewGroup("GroupBox3", "Replacement", this);
    ElitismCheckBox = Named(new QCheckBox("Use elitism", replGroup), "ElitismCheckBox");
    ElitismCheckBox->setChecked(true);
    ReplacementSchemeRadioGroup = new TRadioGroup("ReplacementSchemeRadioGroup", "Replacement scheme",
                                                  {"Generational", "Steady-state"}, replGroup);
    auto* replLayout = new QVBoxLayout(replGroup);
    replLayout->addWidget(ElitismCheckBox);
    replLayout->addWidget(ReplacementSchemeRadioGroup);

    SubpopulationsGroupBox = NewGroup("GroupBox4", "Subpopulations:", this);
    NSubPopBox = NewEdit("NSubPopBox", "1", SubpopulationsGroupBox);
    PTunnelBox = NewEdit("PTunnelBox", "0.005", SubpopulationsGroupBox);
    auto* subLayout = new QFormLayout(SubpopulationsGroupBox);
    subLayout->addRow(NewLabel("Label5", "Number of subpopulations:", SubpopulationsGroupBox), NSubPopBox);
    subLayout->addRow(NewLabel("Label6", "Tunneling probability:", SubpopulationsGroupBox), PTunnelBox);
    // Never shown, yet its two boxes are still loaded and read on Apply, so their texts must still
    // be readable numbers.
    SubpopulationsGroupBox->hide();

    QGroupBox* crossGroup = NewGroup("GroupBox5", "Crossover", this);
    PCrossBox = NewEdit("PCrossBox", "0.80", crossGroup);
    CrossoverSchemeRadioGroup =
        new TRadioGroup("CrossoverSchemeRadioGroup", "Crossover style", {"Single-point", "Uniform"}, crossGroup);
    auto* crossLayout = new QFormLayout(crossGroup);
    crossLayout->addRow(NewLabel("Label7", "Crossover probability:", crossGroup), PCrossBox);
    crossLayout->addRow(CrossoverSchemeRadioGroup);

    auto* middle = new QVBoxLayout();
    middle->addWidget(replGroup);
    middle->addWidget(SubpopulationsGroupBox);
    middle->addWidget(crossGroup);
    middle->addStretch();

    // Right column: mutation and the actions.
    QGroupBox* mutGroup = NewGroup("GroupBox6", "Mutation", this);
    PMutBox = NewEdit("PMutBox", "0.01", mutGroup);
    PFullRangeBox = NewEdit("PFullRangeBox", "1.00", mutGroup);
    PCreepBox = NewEdit("PCreepBox", "0.00", mutGroup);
    CreepMethodRadioGroup = new TRadioGroup("CreepMethodRadioGroup", "Creep style",
                                            {"Arithmetic (additive)", "Geometric (multiplicative)"}, mutGroup);
    CreepRateBox = NewEdit("CreepRateBox", "0.00", mutGroup);
    auto* mutLayout = new QFormLayout(mutGroup);
    mutLayout->addRow(NewLabel("Label8", "Mutation rate:", mutGroup), PMutBox);
    mutLayout->addRow(NewLabel("Label9", "Probability of full-range mutation:", mutGroup), PFullRangeBox);
    mutLayout->addRow(NewLabel("Label10", "Probability of creep mutation:", mutGroup), PCreepBox);
    mutLayout->addRow(CreepMethodRadioGroup);
    mutLayout->addRow(NewLabel("Label11", "Creep rate:", mutGroup), CreepRateBox);
    // Locked to match the designed binary encoding; EncodingRadioGroupClick unlocks them for
    // real-number encoding.
    for (QLineEdit* box : {PFullRangeBox, PCreepBox, CreepRateBox})
        SetBoxEnabled(box, false);
    // Room for a probability with nine decimals (0.123456789), so a stored one
    // the designed three decimals would round shows whole.
    const QString widestProbability = Q(platform::Format("%.9f", 0.0));
    for (QLineEdit* box : {PTourBox, PTunnelBox, PCrossBox, PMutBox, PFullRangeBox, PCreepBox, CreepRateBox})
        box->setFixedWidth(std::max(box->minimumWidth(), platform::WidthFor(*box, widestProbability)));
    for (QLineEdit* box :
         {PopSizeBox, GenesPerVariableBox, TournamentSizeBox, PTourBox, NSubPopBox, PTunnelBox, PCrossBox, PMutBox})
        SetBoxEnabled(box, true);

    QGroupBox* actions = NewGroup("GroupBox7", "Actions:", this);
    ApplyButton = Named(new QPushButton("Apply", actions), "ApplyButton");
    CloseButton = Named(new QPushButton("Close", actions), "CloseButton");
    ResetButton = Named(new QPushButton("Reset", actions), "ResetButton");
    auto* actLayout = new QHBoxLayout(actions);
    actLayout->addWidget(ApplyButton);
    actLayout->addWidget(CloseButton);
    actLayout->addWidget(ResetButton);

    auto* right = new QVBoxLayout();
    right->addWidget(mutGroup);
    right->addWidget(actions);
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);

    // Designed selections, set before the handlers are attached.
    EncodingRadioGroup->SetItemIndex(0);
    SelectionSchemeRadioGroup->SetItemIndex(0);
    ReplacementSchemeRadioGroup->SetItemIndex(0);
    CrossoverSchemeRadioGroup->SetItemIndex(0);
    CreepMethodRadioGroup->SetItemIndex(0);
    EncodingRadioGroup->OnClick = [this] { platform::Guard([this] { EncodingRadioGroupClick(); }); };
    SelectionSchemeRadioGroup->OnClick = [this] { platform::Guard([this] { SelectionSchemeRadioGroupClick(); }); };

    // Every handler runs through platform::Guarded rather than being connected directly.
    connect(ApplyButton, &QPushButton::clicked, this, platform::Guarded([this] { ApplyButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));
    connect(ResetButton, &QPushButton::clicked, this, platform::Guarded([this] { ResetButtonClick(); }));
    connect(close1, &QAction::triggered, this, platform::Guarded([this] { Close1Click(); }));
    // Typing in the full-range box rewrites the creep box with its complement; see
    // PFullRangeBoxChange.
    connect(PFullRangeBox, &QLineEdit::textChanged, this, platform::Guarded([this] { PFullRangeBoxChange(); }));
}

// The settings are not owned; they must outlive this window.
void TEASetupForm::SetEAParameters(TEAParameters* parameters)
{
    EAParameters = parameters;
    LoadControls();
}

void TEASetupForm::LoadControls()
{
    PLATFORM_ASSERT(EAParameters != nullptr);
    const TEAParameters& p = *EAParameters;
    PopSizeBox->setText(QString::number(p.PopulationSize));
    EncodingRadioGroup->SetItemIndex(p.Encoding);
    GenesPerVariableBox->setText(QString::number(p.GenesPerVariable));
    NSubPopBox->setText(QString::number(p.NumberOfSubpopulations));
    // "%5.3f" shows three decimals, so 0.005 shows as "0.005".
    platform::ShowFloat(*PTunnelBox, p.TunnelingProbability, "%5.3f");
    SelectionSchemeRadioGroup->SetItemIndex(p.SelectionScheme);
    TournamentSizeBox->setText(QString::number(p.TournamentSize));
    platform::ShowFloat(*PTourBox, p.TournamentSelectionProbability, "%5.3f");
    RouletteWheelSelectionRadioGroup->SetItemIndex(p.UseFitnessRanking ? 1 : 0);
    // Visibility is decided from the group after it is loaded, so stored roulette-wheel settings
    // hide the tournament box.
    const bool tournament = SelectionSchemeRadioGroup->ItemIndex() == 0;
    TournamentSelectionGroupBox->setVisible(tournament);
    RouletteWheelSelectionRadioGroup->setVisible(!tournament);
    ElitismCheckBox->setChecked(p.UseElitism);
    ReplacementSchemeRadioGroup->SetItemIndex(p.ReplacementScheme);
    platform::ShowFloat(*PCrossBox, p.CrossoverProbability, "%5.3f");
    CrossoverSchemeRadioGroup->SetItemIndex(p.CrossoverStyle);
    platform::ShowFloat(*PMutBox, p.MutationRate, "%5.3f");
    // The full-range box is derived and never stored: a creep probability of 0.25 shows 0.750
    // here. Apply reads only PCreepBox.
    platform::ShowFloat(*PFullRangeBox, 1.0 - p.CreepProbability, "%5.3f");
    platform::ShowFloat(*PCreepBox, p.CreepProbability, "%5.3f");
    CreepMethodRadioGroup->SetItemIndex(p.CreepStyle);
    platform::ShowFloat(*CreepRateBox, p.CreepRate, "%5.3f");
}

void TEASetupForm::ApplyButtonClick()
{
    PLATFORM_ASSERT(EAParameters != nullptr);
    // Every box is read and checked before anything is written, so a bad value
    // leaves the settings as they were.
    TEAParameters p = *EAParameters;
    p.PopulationSize = ReadInt(PopSizeBox, "Population size");
    // Any nonzero radio index is stored as 1, so the stored scheme fields only ever hold 0 or 1.
    p.Encoding = EncodingRadioGroup->ItemIndex() != 0 ? 1 : 0;
    p.GenesPerVariable = ReadInt(GenesPerVariableBox, "Genes per variable");
    p.NumberOfSubpopulations = ReadInt(NSubPopBox, "Number of subpopulations");
    p.TunnelingProbability = ReadFloat(PTunnelBox, "Tunneling probability");
    p.SelectionScheme = SelectionSchemeRadioGroup->ItemIndex() != 0 ? 1 : 0;
    p.TournamentSize = ReadInt(TournamentSizeBox, "Tournament size");
    p.TournamentSelectionProbability = ReadFloat(PTourBox, "Probability of winner selection");
    // The ranking choice is read now but written to the copy only after every check has passed.
    const bool ranking = RouletteWheelSelectionRadioGroup->ItemIndex() != 0;
    p.UseElitism = ElitismCheckBox->isChecked();
    p.ReplacementScheme = ReplacementSchemeRadioGroup->ItemIndex() != 0 ? 1 : 0;
    p.CrossoverProbability = ReadFloat(PCrossBox, "Crossover probability");
    p.CrossoverStyle = CrossoverSchemeRadioGroup->ItemIndex() != 0 ? 1 : 0;
    p.MutationRate = ReadFloat(PMutBox, "Mutation rate");
    p.CreepProbability = ReadFloat(PCreepBox, "Probability of creep mutation");
    p.CreepStyle = CreepMethodRadioGroup->ItemIndex() != 0 ? 1 : 0;
    p.CreepRate = ReadFloat(CreepRateBox, "Creep rate");

    // Checks run in order and only the first failure is reported. For example, a population of 0
    // together with a tournament size of 0 reports only the population.
    const bool steadyState = p.ReplacementScheme != ReplacementGenerational;
    std::string refused;
    // Steady-state replacement needs at least two individuals. With steady state, a population of
    // 1 is refused by 1 < 2; with generational replacement it is accepted.
    if (p.PopulationSize < (steadyState ? 2 : 1))
        refused = steadyState ? "Population size: at least 2 individuals are needed with steady-state replacement."
                              : "Population size: at least 1 individual is needed.";
    else if (p.PopulationSize > MaxPopulationSize)
        refused = "Population size: at most " + std::to_string(MaxPopulationSize) + " individuals are allowed.";
    else if (p.TournamentSize < 1)
        refused = "Tournament size: at least 1 is needed.";
    else if (p.TournamentSize > MaxTournamentSize)
        refused = "Tournament size: at most " + std::to_string(MaxTournamentSize) + " are allowed.";
    else if (p.Encoding == EncodingBinary && p.GenesPerVariable < 1)
        refused = "Genes per variable: at least 1 is needed with binary encoding.";
    else if (p.Encoding == EncodingBinary && p.GenesPerVariable > MaxGenesPerVariable)
        refused = "Genes per variable: at most " + std::to_string(MaxGenesPerVariable) + " are allowed.";
    else
        refused = ProbabilityRefusal({{"Probability of winner selection", p.TournamentSelectionProbability},
                                      {"Crossover probability", p.CrossoverProbability},
                                      {"Mutation rate", p.MutationRate},
                                      {"Probability of creep mutation", p.CreepProbability},
                                      {"Tunneling probability", p.TunnelingProbability}});
    if (!refused.empty()) {
        // The message is shown and nothing is written, so the boxes keep the user's text for
        // correction.
        platform::ShowMessage(refused);
        return;
    }

    // Ranking is written only from the ranking group, which shows only with
    // roulette-wheel selection; otherwise the loaded value stays.
    if (ranking) {
        p.UseFitnessRanking = true;
    } else {
        p.UseFitnessRanking = false;
        // SelectionScheme 1 is roulette-wheel. The note does not stop the Apply.
        if (p.SelectionScheme == 1)
            platform::ShowMessage(
                "Note: fitness values will be adjusted to non-negative values in roulette-wheel selection without "
                "fitness ranking!");
    }
    *EAParameters = p;
    // The boxes' texts now stand for what was stored: a later Apply reads only
    // the boxes edited since.
    const std::pair<QLineEdit*, double> stored[] = {
        {PTunnelBox, p.TunnelingProbability}, {PTourBox, p.TournamentSelectionProbability},
        {PCrossBox, p.CrossoverProbability},  {PMutBox, p.MutationRate},
        {PCreepBox, p.CreepProbability},      {CreepRateBox, p.CreepRate}};
    // Each probability box records the value just stored, paired with its own field.
    for (const auto& [box, value] : stored)
        platform::RememberValue(*box, value);
}

void TEASetupForm::ResetButtonClick()
{
    // The defaults are written straight into the shared settings without an Apply, then the boxes
    // are reloaded.
    PLATFORM_ASSERT(EAParameters != nullptr);
    EAParameters->SetDefaults();
    LoadControls();
}

// Neither Close path writes anything; only Apply and Reset change the settings.
void TEASetupForm::CloseButtonClick() { reject(); }

// The menu's Close accepts the dialog, whereas the Close button rejects it.
void TEASetupForm::Close1Click() { accept(); }

void TEASetupForm::SelectionSchemeRadioGroupClick()
{
    // This is the same visibility rule LoadControls applies after loading.
    const bool tournament = SelectionSchemeRadioGroup->ItemIndex() == 0;
    TournamentSelectionGroupBox->setVisible(tournament);
    RouletteWheelSelectionRadioGroup->setVisible(!tournament);
}

void TEASetupForm::EncodingRadioGroupClick()
{
    // Binary encoding allows only full-range mutation and unlocks genes per variable, set to 25.
    // Real-number encoding uses one gene per variable, locked, and opens the mutation boxes
    // without changing their values.
    if (EncodingRadioGroup->ItemIndex() == 0) {
        // setText emits textChanged, so PFullRangeBoxChange also runs here and writes "0.00" into
        // PCreepBox before the next line does the same.
        PFullRangeBox->setText("1.00");
        PCreepBox->setText("0.00");
        CreepRateBox->setText("0.00");
        for (QLineEdit* box : {PFullRangeBox, PCreepBox, CreepRateBox})
            SetBoxEnabled(box, false);
        GenesPerVariableBox->setText("25");
        SetBoxEnabled(GenesPerVariableBox, true);
    } else {
        for (QLineEdit* box : {PFullRangeBox, PCreepBox, CreepRateBox})
            SetBoxEnabled(box, true);
        GenesPerVariableBox->setText("1");
        SetBoxEnabled(GenesPerVariableBox, false);
    }
}

void TEASetupForm::PFullRangeBoxChange()
{
    double value = 0.0;
    // Unreadable text leaves the creep box as it was. "0.7" gives 1 - 0.7, shown with "%4.2f" as
    // "0.30".
    if (platform::TryStrToFloat(PFullRangeBox->text().toStdString(), value))
        PCreepBox->setText(Q(platform::Format("%4.2f", 1.0 - value)));
}

}  // namespace plendor
