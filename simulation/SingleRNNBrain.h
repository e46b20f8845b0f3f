#pragma once
// A fully recurrent continuous-time neural network (CTRNN) of N neurons and M
// inputs, one Euler step per simulation step. Neuron 1 drives motor 1 (left
// wheel), neuron 2 motor 2 (right wheel); the others are hidden. The genome is
// Weights, InputWeights, Biases and TimeConstants.
#include "simulation/Brain.h"

#include "engine/Matrices.h"

#include <cstdint>
#include <memory>

namespace taviro {

class TSingleRNNBrainParameters : public TBrainParameters {
public:
    std::int32_t NumberOfInputs = 0;   // M, the body's sensors
    std::int32_t NumberOfNeurons = 0;  // N, at least the body's motors
    double WeightRange = 0.0;          // weights and biases in [-WeightRange, WeightRange]
    double MinTimeConstant = 0.0;      // s, > 0
    double MaxTimeConstant = 0.0;      // s
    double SigmoidParameter = 0.0;     // gain c of tanh(c s)
    double MutationRate = 0.0;         // probability that a gene mutates
    double CreepProbability = 0.0;     // probability that a mutation is a creep
    double CreepRate = 0.0;            // half-width of the creep factor around 1
};

// The genes of a brain made from these parameters: N x N weights, N x M input
// weights, N biases and N time constants.
std::int64_t NumberOfGenes(const TSingleRNNBrainParameters& parameters);

// Range if x > Range, -Range if x < -Range, otherwise x.
double Clamp(double x, double range);

class TSingleRNNBrain final : public TBrain {
public:
    // Random genes from the platform generator (Weights row by row, InputWeights
    // row by row, Biases, TimeConstants), zero activity. Raises
    // platform::Exception when the sizes are negative.
    explicit TSingleRNNBrain(const TSingleRNNBrainParameters& parameters);
    // The source's genes and settings, a fresh zero activity.
    TSingleRNNBrain(const TSingleRNNBrain& source);

    std::unique_ptr<TBrain> Clone() const override { return std::make_unique<TSingleRNNBrain>(*this); }
    // Input i := element (1, 1) of sensor i's reading; at most M sensors.
    void ReadInputs(const TSensors& sensors) override;
    // Motor i gets output i as its signal; at most N motors.
    void WriteOutputs(TMotors& motors) const override;
    void Update(double dt) override;
    // Every gene once: one draw decides, two more when it mutates.
    void Mutate() override;
    // Outputs and previous outputs := 0; inputs stay until the next ReadInputs.
    void Reset() override;

    double Sigmoid(double x) const;
    int GetNumberOfInputs() const { return InputWeights.Columns(); }
    int GetNumberOfNeurons() const { return InputWeights.Rows(); }

    TVector Inputs;
    TVector Outputs;
    TVector PreviousOutputs;
    TMatrix Weights;       // (j, l): from neuron l to neuron j
    TMatrix InputWeights;  // (j, k): from input k to neuron j
    TVector Biases;
    TVector TimeConstants;  // s
    double SigmoidParameter = 0.0;
    double MutationRate = 0.0;
    double CreepProbability = 0.0;
    double CreepRate = 0.0;
    double WeightRange = 0.0;
    double MinTimeConstant = 0.0;
    double MaxTimeConstant = 0.0;

private:
    double MutateWeight(double g) const;
    double MutateTimeConstant(double g) const;
};

}  // namespace taviro
