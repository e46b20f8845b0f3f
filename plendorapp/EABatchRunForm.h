#pragma once
// The batch-run window: runs of the genetic algorithm from one seed, each until
// its termination criterion, one report line per run, then the averages and
// standard deviations over the runs.
#include <QDialog>

#include <limits>
#include <memory>
#include <optional>

#include "optimizer/EA.h"
#include "platform/RunLoop.h"
#include "plendorapp/Controls.h"
#include "plendorapp/NumberLabel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace plendor {

class TEABatchRunForm : public QDialog {
public:
    explicit TEABatchRunForm(QWidget* parent = nullptr);
    ~TEABatchRunForm() override;

    void SetEAParameters(TEAParameters* parameters) { EAParameters = parameters; }
    void SetObjectiveFunction(TMathematicalFunction* function) { ObjectiveFunction = function; }

    void RunButtonClick();
    void StopButtonClick();
    void CloseButtonClick();

    // One run; false when it was broken off by a close request (nothing
    // recorded), which takes effect within a generation.
    bool RunOne();
    bool InitializeAndRun();
    bool RunGenerational();
    // Evaluates the first population (its best shows at once), then makes steps.
    bool RunSteadyState();

    bool StopRequested() const { return Control.StopRequested(); }

    TEAParameters* EAParameters = nullptr;
    TMathematicalFunction* ObjectiveFunction = nullptr;
    // The best fitness of the current run; none until its first evaluation.
    std::optional<double> BestFitness;
    std::unique_ptr<TEA> EA;
    int ChromosomeLength = 0;
    bool TerminateOnFitness = false;
    double TargetFitness = 0.0;
    std::int32_t MaxEvaluations = 0;
    std::int32_t RunIndex = 0;
    std::int32_t NumberOfRuns = 0;
    TVector RunBestFitnesses;
    TVector RunEvaluations;
    // The count a run never passes: the largest 32-bit integer (lower in tests).
    std::int32_t CountLimit = std::numeric_limits<std::int32_t>::max();
    platform::RunControl Control;

    QLineEdit* NRunsBox;
    TRadioGroup* TerminationCriterionRadioGroup;
    QLineEdit* TerminationValueBox;
    QLineEdit* RandSeedBox;
    QPushButton* RunButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;
    QLabel* IndividualsLabel;
    TNumberLabel* MaxFitnessLabel;
    QPlainTextEdit* ProgressMemo;
    TNumberLabel* MaxFitAvgStdLabel;
    TNumberLabel* NEvalsAvgStdLabel;
    QGroupBox* GroupBox4;
    QLineEdit* FileNameBox;
    QPushButton* SaveButton;

    void reject() override;

private:
    void Report();
    void ShowBest();
    // A strictly better fitness is shown and, under the fitness criterion,
    // may end the run (its one report line).
    void Judge(double fitness, bool& done);
    // Whether the criterion holds now: counts, or an evaluation count that could
    // not be counted further.
    bool CountCriterionMet() const;
};

}  // namespace plendor
