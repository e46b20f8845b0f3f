/*
 * Runs a batch of independent genetic-algorithm runs from one seed and summarises them.
 * RunButtonClick reads every box, seeds the random generator once, then calls RunOne for each run.
 * InitializeAndRun builds a fresh TEA and hands it to RunGenerational or RunSteadyState. These
 * evaluate individuals, track BestFitness through Judge and write one progress line through Report
 * when the criterion is met, then append the run's best fitness and evaluation count to
 * RunBestFitnesses and RunEvaluations. Control is shared by all handlers: it pumps events during
 * runs and holds Stop and close requests, and the loops check those requests.
 */
#include "plendorapp/EABatchRunForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "optimizer/BestFitness.h"
#include "platform/DateTimeStamp.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "plendorapp/EARunForm.h"
#include "plendorapp/RunBreak.h"

namespace plendor {

namespace {

// An average or deviation of evaluation counts, "%14.2f".
TFixedNumber Count(double value) { return {value, 14, 2}; }
// The widest of them: no count passes the largest 32-bit integer.
constexpr double WidestCount = std::numeric_limits<std::int32_t>::max();

}  // namespace

// Control is tied to this window and pumps at kPumpIntervalMs; the left column holds the inputs
// and actions, the right one the outputs, at twice the stretch.
TEABatchRunForm::TEABatchRunForm(QWidget* parent) : QDialog(parent), Control(this, kPumpIntervalMs)
{
    setObjectName("EABatchRunForm");
    setWindowTitle("Plendor, v1.1: Batch run");
    resize(560, 359);

    QGroupBox* runGroup = NewGroup("GroupBox1", "Run parameters", this);
    NRunsBox = NewEdit("NRunsBox", "10", runGroup);
    auto* runLayout = new QVBoxLayout(runGroup);
    runLayout->addWidget(NewLabel("Label1", "Number of EA runs:", runGroup));
    runLayout->addWidget(NRunsBox);

    QGroupBox* termGroup = NewGroup("GroupBox2", "Termination criterion:", this);
    TerminationCriterionRadioGroup =
        new TRadioGroup("TerminationCriterionRadioGroup",
                        "Termination type:", {"Maximum number of individuals", "Maximum fitness"}, termGroup);
    // Selects the count criterion by default; no OnClick is attached, so the choice is read only
    // when Run is pressed.
    TerminationCriterionRadioGroup->SetItemIndex(0);
    TerminationValueBox = NewEdit("TerminationValueBox", "100000", termGroup);
    auto* termLayout = new QVBoxLayout(termGroup);
    termLayout->addWidget(TerminationCriterionRadioGroup);
    termLayout->addWidget(NewLabel("Label2", "Termination value:", termGroup));
    termLayout->addWidget(TerminationValueBox);

    QGroupBox* seedGroup = NewGroup("GroupBox6", "Rand seed", this);
    RandSeedBox = NewEdit("RandSeedBox", "12411", seedGroup);
    (new QVBoxLayout(seedGroup))->addWidget(RandSeedBox);

    QGroupBox* actions = NewGroup("GroupBox3", "Actions", this);
    RunButton = Named(new QPushButton("Run", actions), "RunButton");
    StopButton = Named(new QPushButton("Stop", actions), "StopButton");
    CloseButton = Named(new QPushButton("Close", actions), "CloseButton");
    auto* actionsLayout = new QHBoxLayout(actions);
    for (QPushButton* b : {RunButton, StopButton, CloseButton}) {
        // Without autoDefault, pressing Enter in an edit box does not press Run or Close.
        b->setAutoDefault(false);
        actionsLayout->addWidget(b);
    }

    QGroupBox* present = NewGroup("GroupBox7", "Present run:", this);
    IndividualsLabel = NewLabel("IndividualsLabel", "Evaluated individuals:", present);
    MaxFitnessLabel = Named(new TNumberLabel("Maximum fitness:", present), "MaxFitnessLabel");
    // Reserves the width of the widest fitness text, so later values fit without the label
    // resizing.
    MaxFitnessLabel->SetWidestLine({"Maximum fitness: ", Fitness(WidestFitness)});
    auto* presentLayout = new QVBoxLayout(present);
    presentLayout->addWidget(IndividualsLabel);
    presentLayout->addWidget(MaxFitnessLabel);

    QGroupBox* progress = NewGroup("GroupBox5", "Batch progress:", this);
    ProgressMemo = Named(new QPlainTextEdit(progress), "ProgressMemo");
    ProgressMemo->setReadOnly(true);
    ProgressMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A run's fields stay on its one line.
    ProgressMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette memoPalette = ProgressMemo->palette();
    // The read-only memo takes the button face, the same colour a disabled edit box gets from
    // SetBoxEnabled.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    ProgressMemo->setPalette(memoPalette);
    (new QVBoxLayout(progress))->addWidget(ProgressMemo);

    QGroupBox* stats = NewGroup("GroupBox8", "Averages and standard deviations:", this);
    // One line each: the right column is as wide as the widest values need.
    MaxFitAvgStdLabel = Named(new TNumberLabel("", stats), "MaxFitAvgStdLabel");
    NEvalsAvgStdLabel = Named(new TNumberLabel("", stats), "NEvalsAvgStdLabel");
    MaxFitAvgStdLabel->SetWidestLine({"Max fitness, avg: ", Fitness(WidestFitness), ", std: ", Fitness(WidestFitness)});
    NEvalsAvgStdLabel->SetWidestLine(
        {"Number of eval. ind., avg: ", Count(WidestCount), ", std: ", Count(WidestCount)});
    auto* statsLayout = new QVBoxLayout(stats);
    statsLayout->addWidget(MaxFitAvgStdLabel);
    statsLayout->addWidget(NEvalsAvgStdLabel);

    // Built as designed but never shown: the batch writes no file.
    GroupBox4 = NewGroup("GroupBox4", "Output:", this);
    FileNameBox = NewEdit("FileNameBox", "", GroupBox4);
    SaveButton = Named(new QPushButton("Save results to file", GroupBox4), "SaveButton");
    auto* outputLayout = new QVBoxLayout(GroupBox4);
    outputLayout->addWidget(NewLabel("Label3", "File name:", GroupBox4));
    outputLayout->addWidget(FileNameBox);
    outputLayout->addWidget(SaveButton);
    GroupBox4->hide();

    auto* left = new QVBoxLayout();
    left->addWidget(runGroup);
    left->addWidget(termGroup);
    left->addWidget(seedGroup);
    left->addWidget(actions);
    left->addStretch();
    auto* right = new QVBoxLayout();
    right->addWidget(present);
    right->addWidget(progress, 1);
    right->addWidget(stats);
    right->addWidget(GroupBox4);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);

    connect(RunButton, &QPushButton::clicked, this, platform::Guarded([this] { RunButtonClick(); }));
    connect(StopButton, &QPushButton::clicked, this, platform::Guarded([this] { StopButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, platform::Guarded([this] { CloseButtonClick(); }));

    // The default file name carries the time the window was built, e.g. "BatchOutput_" + stamp +
    // ".txt".
    FileNameBox->setText(Q("BatchOutput_" + platform::CompactDateTimeStamp() + ".txt"));
}

TEABatchRunForm::~TEABatchRunForm() = default;

void TEABatchRunForm::reject()
{
    // While a batch runs, DeferClose returns true and the close is left to the loops, which see
    // CloseRequested and return; otherwise the dialog rejects at once.
    if (Control.DeferClose())
        return;
    QDialog::reject();
}

void TEABatchRunForm::RunButtonClick()
{
    // Both pointers must be given through the setters before Run is pressed.
    PLATFORM_ASSERT(EAParameters && ObjectiveFunction);
    // Every box is read before anything changes: a bad value leaves the window ready.
    const int runs = ReadInt(NRunsBox, "Number of EA runs");
    // Index 0 is the count criterion; any other index, including -1 for no selection, means the
    // fitness criterion.
    const bool onFitness = TerminationCriterionRadioGroup->ItemIndex() != 0;
    std::int32_t maxEvaluations = 0;
    double targetFitness = 0.0;
    if (onFitness)
        targetFitness = ReadFloat(TerminationValueBox, "Termination value");
    else
        maxEvaluations = ReadInt(TerminationValueBox, "Termination value");
    const int seed = ReadInt(RandSeedBox, "Rand seed");
    // RunFitsInMemory has already shown its message when this fails, and nothing has been changed
    // yet.
    if (!RunFitsInMemory(*EAParameters, *ObjectiveFunction))
        return;

    // A disabled button emits no clicked, so events pumped during the batch cannot start this
    // handler a second time.
    RunButton->setEnabled(false);
    // Keeps Control in its running state for the rest of the handler, which is what
    // Control.Running() in StopButtonClick tests.
    platform::RunControl::Scope running(Control);
    // A negative seed stands for its 32-bit two's complement.
    platform::SetRandSeed(static_cast<std::uint32_t>(seed));
    RunIndex = 0;
    // Clears a Stop left from an earlier batch, which would otherwise end this batch after its
    // first run.
    Control.ClearStop();
    NumberOfRuns = runs;
    // The statistics cover only the runs of this batch.
    RunBestFitnesses = TVector(0);
    RunEvaluations = TVector(0);
    TerminateOnFitness = onFitness;
    MaxEvaluations = maxEvaluations;
    TargetFitness = targetFitness;
    // The test comes after the body, so at least one run happens even when the box reads 0 or
    // less.
    do {
        const bool completed = RunOne();
        // Each run's TEA is freed here; the next run builds its own in InitializeAndRun.
        EA.reset();
        if (!completed)
            return;  // closing: the window goes once this handler has returned
        ++RunIndex;
        // Lets Stop and close clicks arrive between runs.
        Control.Pump();
    } while (!StopRequested() && !Control.CloseRequested() && RunIndex < NumberOfRuns);
    // A close during or after the last run skips the statistics; the window then closes.
    if (Control.CloseRequested())
        return;
    // Mean and standard deviation are taken over the completed runs only.
    MaxFitAvgStdLabel->SetLine({"Max fitness, avg: ", Fitness(RunBestFitnesses.Mean()),
                                ", std: ", Fitness(RunBestFitnesses.StandardDeviation())});
    NEvalsAvgStdLabel->SetLine({"Number of eval. ind., avg: ", Count(RunEvaluations.Mean()),
                                ", std: ", Count(RunEvaluations.StandardDeviation())});
}

void TEABatchRunForm::StopButtonClick()
{
    // Stop means "no further run"; before a batch there is nothing to stop.
    if (!Control.Running())
        return;
    Control.RequestStop();
    StopButton->setEnabled(false);
}

void TEABatchRunForm::CloseButtonClick()
{
    if (Control.DeferClose())
        return;
    accept();
}

bool TEABatchRunForm::RunOne() { return InitializeAndRun(); }

// The return value is true when a run completed and its results were appended, false when it was
// broken off.
bool TEABatchRunForm::InitializeAndRun()
{
    // Emptied so that the first evaluation of the new run always becomes its best.
    BestFitness.reset();
    EA = BuildRun(*EAParameters, *ObjectiveFunction);
    // Stop waits for the end of the run; a close breaks a huge generation off.
    LetBreedingAnswer(*EA, Control, [this] { return Control.CloseRequested(); });
    ChromosomeLength = ChromosomeLengthFor(*EAParameters, *ObjectiveFunction);
    // A TRunBreak from breeding means the run was broken off; like a close seen in the loops, it
    // returns false and nothing is recorded.
    try {
        if (EA->ReplacementScheme == ReplacementGenerational)
            return RunGenerational();
        return RunSteadyState();
    } catch (const TRunBreak&) {
        return false;
    }
}

void TEABatchRunForm::Report()
{
    // One line per run: its 1-based number (RunIndex 0 prints "1  "), its best fitness and its
    // evaluation count, fitted to the memo.
    ProgressMemo->appendPlainText(FittedLine({platform::Format("%d  ", RunIndex + 1), Fitness(BestFitness.value()),
                                              platform::Format("  %d", EA->EvaluationCount())},
                                             *ProgressMemo));
}

void TEABatchRunForm::ShowBest() { MaxFitnessLabel->SetLine({"Maximum fitness: ", Fitness(BestFitness.value())}); }

void TEABatchRunForm::Judge(double fitness, bool& done)
{
    // Only a fitness that BeatsBest accepts against the current best is shown or can end the run.
    if (!BeatsBest(fitness, BestFitness))
        return;
    BestFitness = fitness;
    ShowBest();
    // The !done test keeps a run to one report line; e.g. with target 0.5, a new best of 0.6 ends
    // the run.
    if (TerminateOnFitness && fitness >= TargetFitness && !done) {
        done = true;
        Report();
    }
}

bool TEABatchRunForm::CountCriterionMet() const
{
    // Always false under the fitness criterion.
    return !TerminateOnFitness && EA->EvaluationCount() >= MaxEvaluations;
}

bool TEABatchRunForm::RunGenerational()
{
    bool done = false;
    for (;;) {
        const int n = EA->Population().GetNumberOfIndividuals();
        // Individuals are numbered from 1.
        for (int i = 1; i <= n; ++i) {
            Control.Pump();
            // Checked before each individual, so a close breaks a huge generation off part-way and
            // returns without recording the run.
            if (Control.CloseRequested())
                return false;
            TAgent& agent = EA->Population().GetVal(i);
            agent.Decode();
            agent.Evaluate();
            // Once done, evaluations are no longer counted, so the recorded count is the one at
            // the moment the criterion was met. The rest of the generation is still evaluated, and
            // Judge may still raise the best.
            if (!done) {
                // At CountLimit the evaluation is left uncounted and the run ends, so the count
                // never passes the limit.
                if (EA->EvaluationCount() >= CountLimit) {
                    // The count cannot go further: the run ends as if its criterion were met.
                    done = true;
                    Report();
                } else {
                    EA->CountEvaluation();
                }
            }
            // Judge comes after counting, so a report line it writes includes this evaluation.
            Judge(agent.Fitness, done);
            if (!done && CountCriterionMet()) {
                done = true;
                Report();
            }
        }
        // A new generation is made even after the one that ended the run; only the label shows it.
        EA->MakeNewGeneration();
        IndividualsLabel->setText(Q("Evaluted individuals: " + std::to_string(EA->EvaluationCount())));
        if (done)
            break;
        // A close between generations also ends the run unrecorded.
        if (Control.CloseRequested())
            return false;
    }
    // The run is recorded only here, once it finished by its criterion or by the count limit.
    RunBestFitnesses.Append(BestFitness.value());
    RunEvaluations.Append(EA->EvaluationCount());
    return true;
}

bool TEABatchRunForm::RunSteadyState()
{
    const int n = EA->Population().GetNumberOfIndividuals();
    // The first population is judged as a generation is: its best shows at once.
    for (int i = 1; i <= n; ++i) {
        Control.Pump();
        if (Control.CloseRequested())
            return false;
        TAgent& agent = EA->Population().GetVal(i);
        agent.Decode();
        agent.Evaluate();
        EA->CountEvaluation();
        // Judge is not called here, so the fitness criterion is tested once for the whole first
        // population, just below.
        if (BeatsBest(agent.Fitness, BestFitness)) {
            BestFitness = agent.Fitness;
            ShowBest();
        }
    }
    IndividualsLabel->setText(Q("Evaluted individuals: " + std::to_string(EA->EvaluationCount())));
    // A run that starts at its target ends at once.
    bool done = TerminateOnFitness && *BestFitness >= TargetFitness;
    if (done)
        Report();
    while (!done) {
        // Each step evaluates two individuals, so fewer than two counts of room ends the run:
        // limit 100 and count 99 leave 1, which is less than 2.
        if (CountLimit - EA->EvaluationCount() < 2) {
            done = true;
            Report();
            break;
        }
        // Taken before MakeNewGeneration; these two slots are the ones evaluated again after it.
        const int w = EA->Population().GetIndexOfWorst();
        const int s = EA->Population().GetIndexOfSecondWorst();
        Control.Pump();
        EA->MakeNewGeneration();
        // Both are counted and judged; if the first ends the run, Judge on the second can only
        // raise the best.
        for (int i : {w, s}) {
            TAgent& agent = EA->Population().GetVal(i);
            agent.Decode();
            agent.Evaluate();
            EA->CountEvaluation();
            Judge(agent.Fitness, done);
        }
        // The count criterion is tested after both evaluations, so the count can overshoot
        // MaxEvaluations by one.
        if (!done && CountCriterionMet()) {
            done = true;
            Report();
        }
        // The count grows by 2 from n, so the label is refreshed at multiples of n: for n = 50 at
        // 100, 150 and so on; for n = 5 at 15, 25 and so on.
        if (EA->EvaluationCount() % n == 0)
            IndividualsLabel->setText(Q("Evaluted individuals: " + std::to_string(EA->EvaluationCount())));
        // A run that has just finished is recorded even if a close has been requested.
        if (!done && Control.CloseRequested())
            return false;
    }
    RunBestFitnesses.Append(BestFitness.value());
    RunEvaluations.Append(EA->EvaluationCount());
    return true;
}

}  // namespace plendor
