#pragma once
// The single-run window: builds one run of the genetic algorithm, runs it until
// Stop while showing its progress and best individual, and resets it.
#include <QDialog>

#include <limits>
#include <memory>
#include <optional>

#include "optimizer/EA.h"
#include "platform/RunLoop.h"
#include "plendorapp/NumberLabel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plendor {

// A run holding more genes than this in one population is refused before it is
// built (the step keeps two populations: about 400 MB at this size).
inline constexpr long long MaxGenesPerPopulation = 25'000'000;

// How often a run lets the window process its messages: a repaint of the
// progress labels costs about half a millisecond, which at this pace stays a
// few per cent of a run that evaluates an individual every microsecond, while
// the window still answers within a frame.
inline constexpr std::uint32_t kPumpIntervalMs = 15;

// Refuses, with a message naming the limit, a run that could not be held in
// memory; returns whether the run may be built.
bool RunFitsInMemory(const TEAParameters& parameters, const TMathematicalFunction& function);

class TEARunForm : public QDialog {
public:
    explicit TEARunForm(QWidget* parent = nullptr);
    ~TEARunForm() override;

    void SetEAParameters(TEAParameters* parameters) { EAParameters = parameters; }
    void SetObjectiveFunction(TMathematicalFunction* function) { ObjectiveFunction = function; }

    void InitButtonClick();
    void RunButtonClick();
    void StopButtonClick();
    void ResetButtonClick();
    void CloseButtonClick();
    void WriteButtonClick();

    // The run loops; Stop or a close within a generation ends them with TRunBreak.
    void RunGenerational();
    // Evaluates and judges the first population, then makes steps.
    void RunSteadyState();
    void ShowBestIndividual(int i);

    bool StopRequested() const { return Control.StopRequested(); }

    TEAParameters* EAParameters = nullptr;
    TMathematicalFunction* ObjectiveFunction = nullptr;
    std::unique_ptr<TEA> EA;
    int ChromosomeLength = 0;
    // The best fitness of the run so far; none until its first evaluation.
    std::optional<double> BestFitness;
    // The count a run never passes: the largest 32-bit integer (lower in tests).
    std::int32_t CountLimit = std::numeric_limits<std::int32_t>::max();
    platform::RunControl Control;

    QGroupBox* GroupBox2;
    QCheckBox* ShowProgressCheckBox;
    QLabel* GenerationLabel;
    QLabel* IndividualsLabel;
    TNumberLabel* AverageFitnessLabel;
    QPushButton* InitButton;
    QPushButton* RunButton;
    QPushButton* StopButton;
    QPushButton* ResetButton;
    QPushButton* CloseButton;
    TNumberLabel* BestFitnessLabel;
    QLabel* Label1;
    QPlainTextEdit* BestVariablesMemo;
    QGroupBox* GroupBox4;
    QLineEdit* FileNameBox;
    QPushButton* WriteButton;
    QLabel* MaxFitnessLabel;

public:
    void reject() override;

private:
    // Records an individual's fitness when it beats the best so far.
    void Improve(int i, double fitness);
    // Evaluates and judges every individual in index order, letting messages
    // through; Stop or a close ends it after the individual under way (at least
    // one is evaluated).
    void EvaluateGeneration();
    void ShowProgress(bool withAverage);
};

}  // namespace plendor
