/*
 * Drives one interactive run of the genetic algorithm through the Initialize, Run, Stop, Reset and
 * Close buttons. InitButtonClick builds the TEA after the memory check and clears the displays.
 * RunButtonClick loops generationally or in steady state until Control says to end, and each
 * evaluation passes through Improve, which shows and records each new best in EA->Results().
 * Control is shared by all handlers: its Stop and close requests end the loop between generations,
 * or through TRunBreak within one. The enabled buttons enforce the order Initialize, Run, Stop,
 * Reset, then Initialize again.
 */
#include "plendorapp/EARunForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "optimizer/BestFitness.h"
#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/DateTimeStamp.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "plendorapp/Controls.h"
#include "plendorapp/RunBreak.h"

namespace plendor {

namespace {

// Whether n more evaluations can still be counted.
bool RoomFor(const TEA& ea, std::int32_t limit, int n) { return limit - ea.EvaluationCount() >= n; }

// The designed texts the labels show before a run writes them.
const char* const kFitnessCaption = "Fitness: ";
const char* const kGenerationsCaption = "Evaluated generations:";
const char* const kIndividualsCaption = "Evaluated individuals:";
const char* const kAverageCaption = "Average fitness:";

}  // namespace

// The chromosome length is the number of variables for real encoding, otherwise variables times
// genes per variable. For example, 100 individuals with 10 variables of 20 genes give 100 × 200 =
// 20000 genes, which must not exceed MaxGenesPerPopulation. Products are taken in long long so
// large inputs do not overflow int, and a length of 0 still counts one gene per individual.
bool RunFitsInMemory(const TEAParameters& parameters, const TMathematicalFunction& function)
{
    const long long length = parameters.Encoding == EncodingReal
        ? function.NumberOfVariables
        : (long long)function.NumberOfVariables * parameters.GenesPerVariable;
    if ((long long)parameters.PopulationSize * std::max(length, 1LL) > MaxGenesPerPopulation) {
        platform::ShowMessage("Sorry, a population of " + std::to_string(parameters.PopulationSize)
                              + " individuals with " + std::to_string(length) + " genes each is too large: at most "
                              + std::to_string(MaxGenesPerPopulation) + " genes are allowed.");
        return false;
    }
    return true;
}

// At first only Initialize and Close can be pressed.
TEARunForm::TEARunForm(QWidget* parent) : QDialog(parent), Control(this, kPumpIntervalMs)
{
    setObjectName("EARunForm");
    setWindowTitle("Plendor, v1.1: running the algorithm");
    resize(496, 352);

    GroupBox2 = Named(new QGroupBox("Progress information:", this), "GroupBox2");
    ShowProgressCheckBox =
        Named(new QCheckBox("Show continuous progress information", GroupBox2), "ShowProgressCheckBox");
    GenerationLabel = NewLabel("GenerationLabel", kGenerationsCaption, GroupBox2);
    IndividualsLabel = NewLabel("IndividualsLabel", kIndividualsCaption, GroupBox2);
    // Fitness labels never widen the window and never cut a number.
    AverageFitnessLabel = Named(new TNumberLabel(kAverageCaption, GroupBox2), "AverageFitnessLabel");
    AverageFitnessLabel->SetWidestLine({"Average fitness: ", Fitness(WidestFitness)});
    auto* progress = new QVBoxLayout(GroupBox2);
    progress->addWidget(ShowProgressCheckBox);
    progress->addWidget(GenerationLabel);
    progress->addWidget(IndividualsLabel);
    progress->addWidget(AverageFitnessLabel);

    auto* actions = Named(new QGroupBox("Actions", this), "GroupBox1");
    InitButton = Named(new QPushButton("Initialize", actions), "InitButton");
    RunButton = Named(new QPushButton("Run", actions), "RunButton");
    StopButton = Named(new QPushButton("Stop", actions), "StopButton");
    ResetButton = Named(new QPushButton("Reset", actions), "ResetButton");
    CloseButton = Named(new QPushButton("Close", actions), "CloseButton");
    auto* buttons = new QVBoxLayout(actions);
    for (QPushButton* b : {InitButton, RunButton, StopButton, ResetButton, CloseButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    RunButton->setEnabled(false);
    StopButton->setEnabled(false);
    ResetButton->setEnabled(false);

    auto* best = Named(new QGroupBox("Best individual:", this), "GroupBox3");
    BestFitnessLabel = Named(new TNumberLabel(kFitnessCaption, best), "BestFitnessLabel");
    BestFitnessLabel->SetWidestLine({kFitnessCaption, Fitness(WidestFitness)});
    Label1 = NewLabel("Label1", "Variables: ", best);
    BestVariablesMemo = Named(new QPlainTextEdit(best), "BestVariablesMemo");
    BestVariablesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A line is one number: it is never broken.
    BestVariablesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette memoPalette = BestVariablesMemo->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    BestVariablesMemo->setPalette(memoPalette);
    auto* bestLayout = new QVBoxLayout(best);
    bestLayout->addWidget(BestFitnessLabel);
    bestLayout->addWidget(Label1);
    bestLayout->addWidget(BestVariablesMemo);

    // Built as designed but never shown.
    GroupBox4 = Named(new QGroupBox("Output", this), "GroupBox4");
    FileNameBox = NewEdit("FileNameBox", "", GroupBox4);
    WriteButton = Named(new QPushButton("Write results to file", GroupBox4), "WriteButton");
    MaxFitnessLabel = NewLabel("MaxFitnessLabel", "Maximum fitness: ", GroupBox4);
    MaxFitnessLabel->hide();
    auto* output = new QVBoxLayout(GroupBox4);
    output->addWidget(NewLabel("Label2", "File name:", GroupBox4));
    output->addWidget(FileNameBox);
    output->addWidget(WriteButton);
    output->addWidget(MaxFitnessLabel);
    GroupBox4->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(GroupBox2, 0, 0);
    grid->addWidget(actions, 1, 0);
    grid->addWidget(best, 0, 1, 2, 1);
    grid->addWidget(GroupBox4, 2, 1);
    grid->setColumnStretch(0, 1);
    // Both columns get the same share of extra width.
    grid->setColumnStretch(1, 1);

    connect(InitButton, &QPushButton::clicked, this, platform::Guarded([this] { InitButtonClick(); }));
    connect(RunButton, &QPushButton::clicked, this, platform::Guarded([this] { RunButtonClick(); }));
    connect(StopButton, &QPushButton::clicked, this, platform::Guarded([this] { StopButtonClick(); }));
    connect(ResetButton, &QPushButton::clicked, this, platform::Guarded([this] { ResetButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));
    connect(WriteButton, &QPushButton::clicked, this, platform::Guarded([this] { WriteButtonClick(); }));

    FileNameBox->setText(Q("Output_" + platform::CompactDateTimeStamp() + ".txt"));
}

TEARunForm::~TEARunForm() = default;

void TEARunForm::reject()
{
    // A close request during a run ends the run; the window closes once the
    // Run handler has returned.
    if (Control.DeferClose())
        return;
    QDialog::reject();
}

void TEARunForm::InitButtonClick()
{
    // Both pointers must be set before Initialize is pressed.
    PLATFORM_ASSERT(EAParameters && ObjectiveFunction);
    if (!RunFitsInMemory(*EAParameters, *ObjectiveFunction))
        return;
    // Built into a local, so EA is replaced only once the breeding hook and chromosome length have
    // been set up.
    std::unique_ptr<TEA> ea = BuildRun(*EAParameters, *ObjectiveFunction);
    // Unlike the batch window, either a Stop or a close breaks breeding off.
    LetBreedingAnswer(*ea, Control, [this] { return Control.ShouldEnd(); });
    ChromosomeLength = ChromosomeLengthFor(*EAParameters, *ObjectiveFunction);
    EA = std::move(ea);
    BestFitness.reset();
    // Nothing of an earlier run stays on the screen.
    BestFitnessLabel->SetLine({kFitnessCaption});
    BestVariablesMemo->clear();
    GenerationLabel->setText(kGenerationsCaption);
    IndividualsLabel->setText(kIndividualsCaption);
    AverageFitnessLabel->SetLine({kAverageCaption});
    // The buttons change only once the population stands.
    InitButton->setEnabled(false);
    RunButton->setEnabled(true);
}

void TEARunForm::RunButtonClick()
{
    // Run is enabled only by a successful Initialize, which sets EA.
    PLATFORM_ASSERT(EA != nullptr);
    RunButton->setEnabled(false);
    // With Close disabled, Escape or the title bar still reach reject, where DeferClose holds the
    // close until the run ends.
    CloseButton->setEnabled(false);
    StopButton->setEnabled(true);
    {
        platform::RunControl::Scope running(Control);
        // Whatever ends the loop, the window is left stopped: the run can be
        // reset or the window closed once this handler returns.
        struct Stopped {
            TEARunForm* form;
            ~Stopped()
            {
                form->ResetButton->setEnabled(true);
                form->CloseButton->setEnabled(true);
            }
        } stopped{this};
        try {
            if (EA->ReplacementScheme == ReplacementGenerational)
                RunGenerational();
            else
                RunSteadyState();
        } catch (const TRunBreak&) {
            // Stop or a close within a generation: the best evaluated so far is shown.
            if (ShowProgressCheckBox->isChecked())
                ShowProgress(false);
        }
    }
}

// Each new best is shown and added to the results as a point of evaluation count and fitness, so
// the results list every improvement in order.
void TEARunForm::Improve(int i, double fitness)
{
    if (BeatsBest(fitness, BestFitness)) {
        ShowBestIndividual(i);
        BestFitness = fitness;
        EA->Results().AddMaxFitness(EA->EvaluationCount(), fitness);
    }
}

void TEARunForm::EvaluateGeneration()
{
    const int n = EA->Population().GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i) {
        Control.Pump();
        // The i > 1 test means the first individual of a generation is always evaluated; the
        // TRunBreak is caught in RunButtonClick.
        if (i > 1 && Control.ShouldEnd())
            throw TRunBreak{};
        Improve(i, EA->EvaluateIndividual(i));
    }
}

void TEARunForm::ShowProgress(bool withAverage)
{
    // The average is shown only when a whole generation has been evaluated, which is when the
    // callers pass true.
    if (withAverage)
        AverageFitnessLabel->SetLine({"Average fitness: ", Fitness(EA->Population().GetAverageFitness())});
    GenerationLabel->setText(Q("Evaluated generations: " + std::to_string(EA->Generation())));
    IndividualsLabel->setText(Q("Evaluted individuals: " + std::to_string(EA->EvaluationCount())));
}

void TEARunForm::RunGenerational()
{
    do {
        const int n = EA->Population().GetNumberOfIndividuals();
        // A count past the largest 32-bit integer ends the run as Stop would.
        if (!RoomFor(*EA, CountLimit, n)) {
            Control.RequestStop();
            break;
        }
        EvaluateGeneration();
        // The average is recorded for the evaluated generation, before MakeNewGeneration replaces
        // it.
        EA->Results().AddAverageFitness(EA->EvaluationCount(), EA->Population().GetAverageFitness());
        EA->MakeNewGeneration();
        if (ShowProgressCheckBox->isChecked())
            ShowProgress(true);
    } while (!Control.ShouldEnd());
}

void TEARunForm::RunSteadyState()
{
    // The first population is judged as a generation is: its best shows at once.
    EvaluateGeneration();
    do {
        // Each step evaluates two individuals, so two counts of room are needed.
        if (!RoomFor(*EA, CountLimit, 2)) {
            Control.RequestStop();
            break;
        }
        const int w = EA->Population().GetIndexOfWorst();
        const int s = EA->Population().GetIndexOfSecondWorst();
        Control.Pump();
        EA->MakeNewGeneration();
        for (int i : {w, s})
            Improve(i, EA->EvaluateIndividual(i));
        const bool ticked = ShowProgressCheckBox->isChecked();
        // Averages are recorded only when the count is a multiple of the population size, the
        // steady-state counterpart of a generation.
        const bool average = EA->EvaluationCount() % EA->Population().GetNumberOfIndividuals() == 0;
        if (average)
            EA->Results().AddAverageFitness(EA->EvaluationCount(), EA->Population().GetAverageFitness());
        if (ticked)
            ShowProgress(average);
    } while (!Control.ShouldEnd());
}

void TEARunForm::ShowBestIndividual(int i)
{
    // The population must hold TFunctionOptimizationAgent objects for this cast to be valid.
    const auto& agent = static_cast<const TFunctionOptimizationAgent&>(EA->Population().GetVal(i));
    BestFitnessLabel->SetLine({kFitnessCaption, Fitness(agent.Fitness)});
    QStringList lines;
    // Variables are numbered from 1, one fitted line each.
    for (int j = 1; j <= ObjectiveFunction->NumberOfVariables; ++j)
        lines << FittedLine({Fitness(agent.Variables.GetVal(j))}, *BestVariablesMemo);
    BestVariablesMemo->setPlainText(lines.join('\n'));
}

void TEARunForm::StopButtonClick()
{
    // The loops see the request at their next ShouldEnd check, between individuals or at the end
    // of a step.
    Control.RequestStop();
    RunButton->setEnabled(false);
}

void TEARunForm::ResetButtonClick()
{
    // Nothing is reset while a run holds Control.
    if (Control.Running())
        return;
    EA.reset();
    // Clears the old Stop, which would otherwise end the next run at once.
    Control.ClearStop();
    InitButton->setEnabled(true);
    ResetButton->setEnabled(false);
    StopButton->setEnabled(false);
}

void TEARunForm::CloseButtonClick()
{
    if (Control.DeferClose())
        return;
    accept();
}

void TEARunForm::WriteButtonClick()
{
    // With no EA, for example after Reset, there are no results to write.
    if (!EA) {
        platform::ShowMessage("There are no results to write: initialize and run the algorithm first.");
        return;
    }
    if (Control.Running()) {
        platform::ShowMessage("The results can be written once the run has stopped.");
        return;
    }
    // Writes to whatever name the box holds.
    EA->Results().WriteToFile(FileNameBox->text().toStdString());
}

}  // namespace plendor
