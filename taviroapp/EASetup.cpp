/*
 * Builds the evolutionary-algorithm settings dialog and moves values between its boxes and a
 * TEAParameters the caller keeps. The constructor lays out four groups in two columns, widening
 * the label columns and probability boxes to the system font and growing the groups and the dialog
 * to fit. SetEAParameters must come before OK: it stores the pointer and fills the boxes through
 * LoadControls, and OKButtonClick asserts that the pointer is set. OKButtonClick reads and checks
 * all six typed values before it writes the first field.
 */
#include "taviroapp/EASetup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "taviroapp/SizeLimits.h"
#include "taviroapp/TypedValues.h"

namespace taviro {

namespace {

QGroupBox* Group(QWidget* parent, const QString& title, int left, int top, int width, int height)
{
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(left, top, width, height);
    return group;
}

}  // namespace

TEASetupForm::TEASetupForm(QWidget* owner)
    : TSetupDialog(owner, "EASetupForm", "Evolutionary algorithm setup", 471, 226, "OKButton", "CancelButton")
{
    // Columns as wide as the system font's texts need: the labels, and boxes
    // that show a probability's five decimals whole (0.0004). The groups, and
    // the dialog with them, grow beyond the designed sizes where needed.
    constexpr int BoxWidth = 41, Margin = 8;
    // printf formats 0.0 with five decimals as "0.00000", the widest text a probability box must
    // show whole; each probability box is widened to fit it.
    const QString widestProbability = ToQ(platform::Format("%.5f", 0.0));
    QGroupBox* population = Group(this, "Population size", 8, 8, 228, 49);
    PopSizeBox = MakeEdit(population, "PopSizeBox", "100", 8, 20, 81);

    QGroupBox* replacement = Group(this, "Replacement", 8, 64, 228, 45);
    ElitismCheckBox = new QCheckBox("Use elitism", replacement);
    ElitismCheckBox->setObjectName("ElitismCheckBox");
    ElitismCheckBox->setGeometry(8, 20, 120, 17);
    ElitismCheckBox->setChecked(true);

    QGroupBox* selection = Group(this, "Selection parameters", 8, 116, 228, 72);
    // The boxes share one left edge worked out from both captions' widths, so neither caption runs
    // into its box.
    const int selectionLeft = ColumnLeft(*selection, 8, {"Tournament size:", "Probability of winner selection:"}, 160);
    MakeLabel(selection, "Tournament size:", 8, 24);
    TournamentSizeBox = MakeEdit(selection, "TournamentSizeBox", "5", selectionLeft, 20, BoxWidth);
    MakeLabel(selection, "Probability of winner selection:", 8, 48);
    PTourBox = MakeEdit(selection, "PTourBox", "0.70", selectionLeft, 44, BoxWidth);
    WidenFor(*PTourBox, widestProbability);
    // The tournament box takes the widened probability box's size, so the two boxes in the column
    // match.
    TournamentSizeBox->resize(PTourBox->size());
    // The left column is never narrower than the designed 228; for example, with the boxes at 180
    // and 60 wide, it becomes 180 + 60 + 8 = 248. All three left groups take this width so their
    // right edges line up.
    const int leftWidth = std::max(228, selectionLeft + PTourBox->width() + Margin);
    for (QGroupBox* group : {population, replacement, selection})
        group->resize(leftWidth, group->height());

    // The right column starts 6 past the left one: at 242 with the designed 228.
    const int rightLeft = 8 + leftWidth + 6;
    QGroupBox* mutation = Group(this, "Mutation", rightLeft, 8, 221, 180);
    const int mutationLeft =
        ColumnLeft(*mutation, 8, {"Mutation rate:", "Probability of creep mutation:", "Creep rate:"}, 160);
    MakeLabel(mutation, "Mutation rate:", 8, 24);
    PMutBox = MakeEdit(mutation, "PMutBox", "0.01", mutationLeft, 20, BoxWidth);
    MakeLabel(mutation, "Probability of creep mutation:", 8, 48);
    PCreepBox = MakeEdit(mutation, "PCreepBox", "0.25", mutationLeft, 44, BoxWidth);
    MakeLabel(mutation, "Creep rate:", 8, 130);
    CreepRateBox = MakeEdit(mutation, "CreepRateBox", "0.00", mutationLeft, 126, BoxWidth);
    for (QLineEdit* box : {PMutBox, PCreepBox, CreepRateBox})
        WidenFor(*box, widestProbability);
    const int rightWidth = std::max(mutation->width(), mutationLeft + PMutBox->width() + Margin);
    mutation->resize(rightWidth, mutation->height());
    // The creep-style group sits 8 in from each side of the mutation group, so its width follows
    // that group's widened width.
    CreepMethodRadioGroup = Group(mutation, "Creep style", 8, 72, rightWidth - 16, 45);
    CreepMethodRadioGroup->setObjectName("CreepMethodRadioGroup");
    GeometricItem = new QRadioButton("Geometric (multiplicative)", CreepMethodRadioGroup);
    GeometricItem->setGeometry(10, 20, 200, 17);
    GeometricItem->setChecked(true);
    // The client area covers both columns plus an 8 margin on the right, and is never narrower
    // than the designed 471.
    SetClientWidth(std::max(471, rightLeft + rightWidth + 8));

    population->setObjectName("PopulationGroupBox");
    replacement->setObjectName("ReplacementGroupBox");
    selection->setObjectName("SelectionGroupBox");
    mutation->setObjectName("MutationGroupBox");
    connect(OKButton(), &QPushButton::clicked, this, platform::Guarded([this] { OKButtonClick(); }));
}

void TEASetupForm::SetEAParameters(TEAParameters& parameters)
{
    EAParameters = &parameters;
    LoadControls();
}

void TEASetupForm::LoadControls()
{
    const TEAParameters& p = *EAParameters;
    PopSizeBox->setText(ToQ(platform::Format("%d", p.PopulationSize)));
    ElitismCheckBox->setChecked(p.UseElitism);
    TournamentSizeBox->setText(ToQ(platform::Format("%d", p.TournamentSize)));
    ShowFloat(*PTourBox, p.TournamentSelectionProbability, "%5.3f");
    ShowFloat(*PMutBox, p.MutationRate, "%5.3f");
    ShowFloat(*PCreepBox, p.CreepProbability, "%5.3f");
    GeometricItem->setChecked(true);  // the one style there is
    ShowFloat(*CreepRateBox, p.CreepRate, "%5.3f");
}

void TEASetupForm::OKButtonClick()
{
    PLATFORM_ASSERT(EAParameters != nullptr);
    // Every box is read before any range check runs, and every check runs before the first field
    // is written.
    const int populationSize = ReadInt(*PopSizeBox, "Population size");
    const int tournamentSize = ReadInt(*TournamentSizeBox, "Tournament size");
    const double winnerProbability = ReadFloat(*PTourBox, "Probability of winner selection");
    const double mutationRate = ReadFloat(*PMutBox, "Mutation rate");
    const double creepProbability = ReadFloat(*PCreepBox, "Probability of creep mutation");
    const double creepRate = ReadFloat(*CreepRateBox, "Creep rate");
    CheckPopulationSize(populationSize);
    CheckTournamentSize(tournamentSize);
    CheckRange(winnerProbability, WinnerProbabilityRange);
    CheckRange(mutationRate, MutationRateRange);
    CheckRange(creepProbability, CreepProbabilityRange);
    CheckRange(creepRate, CreepRateRange);

    TEAParameters& p = *EAParameters;
    p.PopulationSize = populationSize;
    // The fields that have no control on this dialog are given fixed values on each OK, whatever
    // the caller stored in them before.
    p.Encoding = 1;
    p.SelectionScheme = 0;
    p.TournamentSize = tournamentSize;
    p.TournamentSelectionProbability = winnerProbability;
    p.CrossoverProbability = 0.0;
    p.UseElitism = ElitismCheckBox->isChecked();
    p.ReplacementScheme = 0;
    p.MutationRate = mutationRate;
    p.CreepProbability = creepProbability;
    if (GeometricItem->isChecked())
        p.CreepStyle = 1;
    p.CreepRate = creepRate;
    p.Encoding = 1;
    p.UseFitnessRanking = false;
    // The dialog closes with OK only after every field has been written.
    accept();
}

}  // namespace taviro
