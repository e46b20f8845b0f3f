/*
 * Test helpers that build obstacles, floors and brains with chosen genes, and that cast a robot's
 * body and sensors to their concrete types.
 */
#pragma once
// Small builders shared by the robot tests.
#include "simulation/Arena.h"
#include "simulation/DefaultRobot.h"

#include <memory>
#include <vector>

namespace taviro::testing {

// Position index 1 is x and index 2 is y.
inline std::unique_ptr<TCylinderZ> Cylinder(double x, double y, double radius)
{
    auto c = std::make_unique<TCylinderZ>();
    c->SetPosition(1, x);
    c->SetPosition(2, y);
    c->Radius = radius;
    return c;
}

inline std::unique_ptr<TBasicFloor> Floor(double x, double y, double width, double length)
{
    auto f = std::make_unique<TBasicFloor>();
    f->SetPosition(1, x);
    f->SetPosition(2, y);
    f->Width = width;
    f->Length = length;
    return f;
}

// A brain with the given genes (rows of the matrices in order).
inline std::unique_ptr<TSingleRNNBrain> MakeBrain(const std::vector<std::vector<double>>& weights,
                                                  const std::vector<std::vector<double>>& inputWeights,
                                                  const std::vector<double>& biases,
                                                  const std::vector<double>& timeConstants, double sigmoid)
{
    TSingleRNNBrainParameters p;
    // The neuron count comes from the number of biases, and the input count from the first
    // input-weight row. Every row must be as long as that first row.
    p.NumberOfNeurons = static_cast<int>(biases.size());
    p.NumberOfInputs = static_cast<int>(inputWeights.front().size());
    p.WeightRange = 10;
    p.MinTimeConstant = 0.1;
    p.MaxTimeConstant = 10;
    p.SigmoidParameter = sigmoid;
    // The constructor still draws random genes before they are overwritten below, so building a
    // brain here advances the shared random sequence.
    auto brain = std::make_unique<TSingleRNNBrain>(p);
    // The matrices count from 1, so weights[j-1][l-1] goes into Weights(j, l).
    for (int j = 1; j <= p.NumberOfNeurons; ++j) {
        for (int l = 1; l <= p.NumberOfNeurons; ++l)
            brain->Weights.SetVal(j, l, weights[j - 1][l - 1]);
        for (int k = 1; k <= p.NumberOfInputs; ++k)
            brain->InputWeights.SetVal(j, k, inputWeights[j - 1][k - 1]);
        brain->Biases.SetVal(j, biases[j - 1]);
        brain->TimeConstants.SetVal(j, timeConstants[j - 1]);
    }
    return brain;
}

// This is a reference dynamic_cast, so a body of another type throws std::bad_cast.
inline TDifferentiallySteeredBody& SteeredBody(TRobot& robot)
{
    return dynamic_cast<TDifferentiallySteeredBody&>(*robot.Body);
}

// Sensor i counts from 1, as in the sensor list.
inline TIRSensor& IRSensor(TRobot& robot, int i) { return dynamic_cast<TIRSensor&>(robot.Body->Sensors.GetSensor(i)); }

}  // namespace taviro::testing
