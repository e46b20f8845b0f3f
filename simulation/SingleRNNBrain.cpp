/*
 * Builds, runs and mutates the CTRNN. Construction draws random genes. ReadInputs copies the
 * sensor readings into Inputs. Update takes one Euler step for every neuron from Inputs and the
 * outputs saved from the previous step. WriteOutputs hands the outputs to the motors in index
 * order. Mutate visits each gene once, and Reset clears only the activity. The raw Slots and
 * RowSlots pointers are indexed from 1, as the loops do.
 */
#include "simulation/SingleRNNBrain.h"

#include "platform/Random.h"

#include <cmath>

namespace taviro {

namespace {

int CheckedSize(std::int32_t n, const char* what)
{
    // Inputs and Outputs are the first members built, so both sizes are checked before the later
    // initializers use them unchecked.
    if (n < 0)
        throw platform::Exception(std::string("The brain's number of ") + what + " must not be negative.");
    return n;
}

}  // namespace

std::int64_t NumberOfGenes(const TSingleRNNBrainParameters& parameters)
{
    const std::int64_t n = parameters.NumberOfNeurons;
    const std::int64_t m = parameters.NumberOfInputs;
    // Counted in 64 bits; N 5 and M 3 give 25 + 15 + 10 = 50 genes.
    return n * n + n * m + 2 * n;
}

double Clamp(double x, double range)
{
    if (x > range)
        return range;
    if (x < -range)
        return -range;
    return x;
}

TSingleRNNBrain::TSingleRNNBrain(const TSingleRNNBrainParameters& parameters)
    : Inputs(CheckedSize(parameters.NumberOfInputs, "inputs")),
      Outputs(CheckedSize(parameters.NumberOfNeurons, "neurons")), PreviousOutputs(parameters.NumberOfNeurons),
      Weights(parameters.NumberOfNeurons, parameters.NumberOfNeurons),
      InputWeights(parameters.NumberOfNeurons, parameters.NumberOfInputs), Biases(parameters.NumberOfNeurons),
      TimeConstants(parameters.NumberOfNeurons), SigmoidParameter(parameters.SigmoidParameter),
      MutationRate(parameters.MutationRate), CreepProbability(parameters.CreepProbability),
      CreepRate(parameters.CreepRate), WeightRange(parameters.WeightRange), MinTimeConstant(parameters.MinTimeConstant),
      MaxTimeConstant(parameters.MaxTimeConstant)
{
    const int n = parameters.NumberOfNeurons;
    const int m = parameters.NumberOfInputs;
    for (int j = 1; j <= n; ++j)
        for (int l = 1; l <= n; ++l)
            Weights.SetVal(j, l, platform::Random() * 2 * WeightRange - WeightRange);
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= m; ++k)
            InputWeights.SetVal(j, k, platform::Random() * 2 * WeightRange - WeightRange);
    for (int j = 1; j <= n; ++j)
        Biases.SetVal(j, platform::Random() * 2 * WeightRange - WeightRange);
    for (int j = 1; j <= n; ++j)
        TimeConstants.SetVal(j, MinTimeConstant + platform::Random() * (MaxTimeConstant - MinTimeConstant));
}

// The activity vectors are sized from the source's accessors, which read the shape of
// InputWeights, and they start at zero rather than at the source's activity.
TSingleRNNBrain::TSingleRNNBrain(const TSingleRNNBrain& source)
    : TBrain(source), Inputs(source.GetNumberOfInputs()), Outputs(source.GetNumberOfNeurons()),
      PreviousOutputs(source.GetNumberOfNeurons()), Weights(source.Weights), InputWeights(source.InputWeights),
      Biases(source.Biases), TimeConstants(source.TimeConstants), SigmoidParameter(source.SigmoidParameter),
      MutationRate(source.MutationRate), CreepProbability(source.CreepProbability), CreepRate(source.CreepRate),
      WeightRange(source.WeightRange), MinTimeConstant(source.MinTimeConstant), MaxTimeConstant(source.MaxTimeConstant)
{
}

void TSingleRNNBrain::ReadInputs(const TSensors& sensors)
{
    const int count = sensors.GetNumberOfSensors();
    // With fewer sensors than M, the remaining inputs keep their last values.
    PLATFORM_ASSERT(count <= Inputs.Length());
    double* inputs = Inputs.Slots();
    for (int i = 1; i <= count; ++i)
        inputs[i] = sensors.GetSensor(i).GetFirstReading();
}

void TSingleRNNBrain::WriteOutputs(TMotors& motors) const
{
    const int count = motors.GetNumberOfMotors();
    // Only the first count neurons reach a motor; the neurons after them stay hidden.
    PLATFORM_ASSERT(count <= Outputs.Length());
    const double* outputs = Outputs.Slots();
    for (int i = 1; i <= count; ++i)
        motors.GetMotor(i).SetSignal(outputs[i]);
}

double TSingleRNNBrain::Sigmoid(double x) const { return std::tanh(SigmoidParameter * x); }

void TSingleRNNBrain::Update(double dt)
{
    const int n = GetNumberOfNeurons();
    const int m = GetNumberOfInputs();
    // Sizes are fixed at construction, so the slots below are in range.
    double* outputs = Outputs.Slots();
    double* previous = PreviousOutputs.Slots();
    const double* inputs = Inputs.Slots();
    const double* biases = Biases.Slots();
    const double* tau = TimeConstants.Slots();
    // All the old outputs are saved first, so every neuron below sees the same previous state
    // instead of outputs already updated in this step.
    for (int j = 1; j <= n; ++j)
        previous[j] = outputs[j];
    for (int j = 1; j <= n; ++j) {
        const double* inputWeights = InputWeights.RowSlots(j);
        const double* weights = Weights.RowSlots(j);
        double s = biases[j];
        for (int k = 1; k <= m; ++k)
            s = s + inputWeights[k] * inputs[k];
        for (int l = 1; l <= n; ++l)
            s = s + weights[l] * previous[l];
        // This is an Euler step of tau dy/dt = -y + Sigmoid(s). With dt 0.1, tau 0.5, a previous
        // output of 0.2 and Sigmoid(s) 0.6, the output becomes 0.2 + 0.2 * 0.4 = 0.28.
        outputs[j] = previous[j] + (dt / tau[j]) * (Sigmoid(s) - previous[j]);
    }
}

double TSingleRNNBrain::MutateWeight(double g) const
{
    // A first draw at or above MutationRate leaves the gene as it is.
    if (platform::Random() >= MutationRate)
        return g;
    if (platform::Random() < CreepProbability) {
        // Creep multiplies by 1 - CreepRate + 2 * CreepRate * draw; a CreepRate of 0.1 and a draw
        // of 0.75 give a factor of 1.05. The result is then clamped into the weight range.
        g = g * (platform::Random() * 2 * CreepRate + (1 - CreepRate));
        return Clamp(g, WeightRange);
    }
    // Otherwise the gene is replaced by a fresh draw from the construction range.
    return platform::Random() * 2 * WeightRange - WeightRange;
}

double TSingleRNNBrain::MutateTimeConstant(double g) const
{
    if (platform::Random() >= MutationRate)
        return g;
    if (platform::Random() < CreepProbability) {
        g = g * (platform::Random() * 2 * CreepRate + (1 - CreepRate));
        // Time constants are clamped into [MinTimeConstant, MaxTimeConstant] rather than the
        // symmetric weight range, which keeps dt / tau in Update finite while MinTimeConstant > 0.
        if (g > MaxTimeConstant)
            g = MaxTimeConstant;
        else if (g < MinTimeConstant)
            g = MinTimeConstant;
        return g;
    }
    return MinTimeConstant + platform::Random() * (MaxTimeConstant - MinTimeConstant);
}

void TSingleRNNBrain::Mutate()
{
    const int n = GetNumberOfNeurons();
    const int m = GetNumberOfInputs();
    for (int j = 1; j <= n; ++j)
        for (int l = 1; l <= n; ++l)
            Weights.SetVal(j, l, MutateWeight(Weights.GetVal(j, l)));
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= m; ++k)
            InputWeights.SetVal(j, k, MutateWeight(InputWeights.GetVal(j, k)));
    for (int j = 1; j <= n; ++j)
        Biases.SetVal(j, MutateWeight(Biases.GetVal(j)));
    // The genes are mutated in the construction order, so the random draws are always used in the
    // same sequence.
    for (int j = 1; j <= n; ++j)
        TimeConstants.SetVal(j, MutateTimeConstant(TimeConstants.GetVal(j)));
}

void TSingleRNNBrain::Reset()
{
    Outputs.Zero();
    PreviousOutputs.Zero();
}

}  // namespace taviro
