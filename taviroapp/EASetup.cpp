#include "taviroapp/EASetup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "taviroapp/SizeLimits.h"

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
    // Columns as wide as the system font's labels need: wider than designed on
    // the left, where the longest label stands.
    constexpr int LeftWidth = 228, RightLeft = 8 + LeftWidth + 6, RightWidth = 471 - 8 - RightLeft;
    constexpr int BoxWidth = 41;
    QGroupBox* population = Group(this, "Population size", 8, 8, LeftWidth, 49);
    PopSizeBox = MakeEdit(population, "PopSizeBox", "100", 8, 20, 81);

    QGroupBox* replacement = Group(this, "Replacement", 8, 64, LeftWidth, 45);
    ElitismCheckBox = new QCheckBox("Use elitism", replacement);
    ElitismCheckBox->setObjectName("ElitismCheckBox");
    ElitismCheckBox->setGeometry(8, 20, 120, 17);
    ElitismCheckBox->setChecked(true);

    QGroupBox* selection = Group(this, "Selection parameters", 8, 116, LeftWidth, 72);
    const int selectionLeft = ColumnLeft(*selection, 8, {"Tournament size:", "Probability of winner selection:"}, 160);
    MakeLabel(selection, "Tournament size:", 8, 24);
    TournamentSizeBox = MakeEdit(selection, "TournamentSizeBox", "5", selectionLeft, 20, BoxWidth);
    MakeLabel(selection, "Probability of winner selection:", 8, 48);
    PTourBox = MakeEdit(selection, "PTourBox", "0.70", selectionLeft, 44, BoxWidth);

    QGroupBox* mutation = Group(this, "Mutation", RightLeft, 8, RightWidth, 180);
    const int mutationLeft =
        ColumnLeft(*mutation, 8, {"Mutation rate:", "Probability of creep mutation:", "Creep rate:"}, 160);
    MakeLabel(mutation, "Mutation rate:", 8, 24);
    PMutBox = MakeEdit(mutation, "PMutBox", "0.01", mutationLeft, 20, BoxWidth);
    MakeLabel(mutation, "Probability of creep mutation:", 8, 48);
    PCreepBox = MakeEdit(mutation, "PCreepBox", "0.25", mutationLeft, 44, BoxWidth);
    CreepMethodRadioGroup = Group(mutation, "Creep style", 8, 72, RightWidth - 16, 45);
    CreepMethodRadioGroup->setObjectName("CreepMethodRadioGroup");
    GeometricItem = new QRadioButton("Geometric (multiplicative)", CreepMethodRadioGroup);
    GeometricItem->setGeometry(10, 20, 200, 17);
    GeometricItem->setChecked(true);
    MakeLabel(mutation, "Creep rate:", 8, 130);
    CreepRateBox = MakeEdit(mutation, "CreepRateBox", "0.00", mutationLeft, 126, BoxWidth);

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
    PTourBox->setText(ToQ(platform::Format("%5.3f", p.TournamentSelectionProbability)));
    PMutBox->setText(ToQ(platform::Format("%5.3f", p.MutationRate)));
    PCreepBox->setText(ToQ(platform::Format("%5.3f", p.CreepProbability)));
    GeometricItem->setChecked(true);  // the one style there is
    CreepRateBox->setText(ToQ(platform::Format("%5.3f", p.CreepRate)));
}

void TEASetupForm::OKButtonClick()
{
    PLATFORM_ASSERT(EAParameters != nullptr);
    const int populationSize = ReadInt(*PopSizeBox, "Population size");
    const int tournamentSize = ReadInt(*TournamentSizeBox, "Tournament size");
    const double winnerProbability = ReadFloat(*PTourBox, "Probability of winner selection");
    const double mutationRate = ReadFloat(*PMutBox, "Mutation rate");
    const double creepProbability = ReadFloat(*PCreepBox, "Probability of creep mutation");
    const double creepRate = ReadFloat(*CreepRateBox, "Creep rate");
    CheckPopulationSize(populationSize);
    CheckTournamentSize(tournamentSize);

    TEAParameters& p = *EAParameters;
    p.PopulationSize = populationSize;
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
    accept();
}

}  // namespace taviro
