/*
 * Tests the single recurrent brain. They cover the order in which it draws and mutates genes, the
 * limits on those genes, one Update step with chosen genes, cloning, resetting, and its size
 * checks. Draw counts are checked by comparing generator states after a known number of
 * platform::Random calls. Genes lists the ten genes of a two-neuron, one-input brain in the order
 * the brain draws them.
 */
#include "tests/simulation/robot/RobotTestSupport.h"

#include "platform/Random.h"
#include "simulation/SingleRNNBrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviro {
namespace {

using testing::MakeBrain;

// Two neurons and one input give 4 weights, 2 input weights, 2 biases and 2 time constants: ten
// genes.
TSingleRNNBrainParameters SmallParameters()
{
    TSingleRNNBrainParameters p;
    p.NumberOfNeurons = 2;
    p.NumberOfInputs = 1;
    p.WeightRange = 2.0;
    p.MinTimeConstant = 0.5;
    p.MaxTimeConstant = 4.0;
    p.SigmoidParameter = 1.0;
    return p;
}

// Genes in the order they are drawn and mutated.
std::vector<double> Genes(const TSingleRNNBrain& b)
{
    // Weights come row by row, then the input weights, the biases and the time constants.
    return {b.Weights.GetVal(1, 1),      b.Weights.GetVal(1, 2),      b.Weights.GetVal(2, 1), b.Weights.GetVal(2, 2),
            b.InputWeights.GetVal(1, 1), b.InputWeights.GetVal(2, 1), b.Biases.GetVal(1),     b.Biases.GetVal(2),
            b.TimeConstants.GetVal(1),   b.TimeConstants.GetVal(2)};
}

TEST(SingleRNNBrain, InitialisationDrawsInOrder)
{
    platform::SetRandSeed(12345);
    TSingleRNNBrain brain(SmallParameters());
    const std::vector<double> expected = {
        -0.45859787054359913, -0.8425823235884309,  -1.6810598485171795, 0.21444029081612825, 0.5347001198679209,
        -0.6336035104468465,  -0.24012772738933563, -1.682740076445043,  0.6132575229275972,  3.7309330488787964};
    const std::vector<double> genes = Genes(brain);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(genes[i], expected[i]) << "gene " << i + 1;
    // The seed after construction pins the number of draws as well as their values.
    EXPECT_EQ(platform::RandSeed(), 3964786223u);  // exactly ten draws
    EXPECT_EQ(brain.GetNumberOfNeurons(), 2);
    EXPECT_EQ(brain.GetNumberOfInputs(), 1);
    EXPECT_EQ(brain.Outputs.GetVal(1), 0.0);
    EXPECT_EQ(brain.Inputs.GetVal(1), 0.0);
}

// Each of the ten genes draws once to decide whether it mutates. Each of the six that change takes
// two more draws, giving 10 + 12 = 22.
TEST(SingleRNNBrain, MutateDrawsInOrderAndLimits)
{
    auto p = SmallParameters();
    p.MutationRate = 0.6;
    p.CreepProbability = 0.6;
    p.CreepRate = 0.3;
    TSingleRNNBrain brain(p);
    const double start[] = {1.9, -1.95, 0.3, -0.7, 1.2, -0.25, 0.8, -1.1, 3.9, 0.55};
    brain.Weights.SetVal(1, 1, start[0]);
    brain.Weights.SetVal(1, 2, start[1]);
    brain.Weights.SetVal(2, 1, start[2]);
    brain.Weights.SetVal(2, 2, start[3]);
    brain.InputWeights.SetVal(1, 1, start[4]);
    brain.InputWeights.SetVal(2, 1, start[5]);
    brain.Biases.SetVal(1, start[6]);
    brain.Biases.SetVal(2, start[7]);
    brain.TimeConstants.SetVal(1, start[8]);
    brain.TimeConstants.SetVal(2, start[9]);

    // From this seed: weight 1 creeps past the range, weight 2 is replaced,
    // input weight 1 creeps, input weight 2 is replaced, both time constants
    // creep past their bounds; the rest stay. 22 draws in all.
    platform::SetRandSeed(132);
    brain.Mutate();
    const std::vector<double> expected = {
        2.0, -1.6779241804033518, 0.3, -0.7, 1.509041018541902, 0.9266721289604902, 0.8, -1.1, 4.0, 0.5};
    const std::vector<double> genes = Genes(brain);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(genes[i], expected[i]) << "gene " << i + 1;
    EXPECT_EQ(platform::RandSeed(), 804619862u);
}

// Even with MutationRate 0, Mutate makes one draw per gene and leaves the genes unchanged.
TEST(SingleRNNBrain, NoMutationStillDrawsOncePerGene)
{
    auto p = SmallParameters();
    p.MutationRate = 0.0;
    TSingleRNNBrain brain(p);
    const std::vector<double> before = Genes(brain);
    platform::SetRandSeed(99);
    brain.Mutate();
    EXPECT_EQ(Genes(brain), before);
    platform::SetRandSeed(99);
    for (int i = 0; i < 10; ++i)
        platform::Random();
    const std::uint32_t afterTenDraws = platform::RandSeed();
    platform::SetRandSeed(99);
    brain.Mutate();
    EXPECT_EQ(platform::RandSeed(), afterTenDraws);
}

// With CreepProbability 0 every mutation replaces the gene. Weights stay in [-2, 2) and time
// constants in [0.5, 4.0) over twenty rounds.
TEST(SingleRNNBrain, ReplacementStaysInRange)
{
    auto p = SmallParameters();
    p.NumberOfNeurons = 7;
    p.NumberOfInputs = 3;
    p.MutationRate = 1.0;
    p.CreepProbability = 0.0;
    platform::SetRandSeed(4);
    TSingleRNNBrain brain(p);
    for (int round = 0; round < 20; ++round) {
        brain.Mutate();
        for (int j = 1; j <= 7; ++j) {
            for (int l = 1; l <= 7; ++l) {
                EXPECT_GE(brain.Weights.GetVal(j, l), -2.0);
                EXPECT_LT(brain.Weights.GetVal(j, l), 2.0);
            }
            EXPECT_GE(brain.TimeConstants.GetVal(j), 0.5);
            EXPECT_LT(brain.TimeConstants.GetVal(j), 4.0);
        }
    }
}

TEST(SingleRNNBrain, OneStepWithSmallWeights)
{
    auto brain = MakeBrain({{0.1, -0.2}, {0.3, 0.05}}, {{0.5}, {-0.4}}, {0.1, -0.1}, {0.5, 2.0}, 1.5);
    brain->Inputs.SetVal(1, 0.7);
    brain->Outputs.SetVal(1, 0.2);
    brain->Outputs.SetVal(2, -0.3);
    brain->Update(0.01);
    EXPECT_EQ(brain->Outputs.GetVal(1), 0.20922464412263928);
    EXPECT_EQ(brain->Outputs.GetVal(2), -0.3008204050184163);
    // Update saves the outputs it started from in PreviousOutputs.
    EXPECT_EQ(brain->PreviousOutputs.GetVal(1), 0.2);
    EXPECT_EQ(brain->PreviousOutputs.GetVal(2), -0.3);
}

// When the time step equals the time constant (0.01 / 0.01 = 1), the old output is forgotten. The
// new output is tanh of the bias, plus the weighted input, plus the weighted previous outputs: s =
// 0.2 + 0.15 + 0.36 + 0.18 = 0.89.
TEST(SingleRNNBrain, StepOfOneTimeConstantForgets)
{
    auto brain = MakeBrain({{0.4, -0.3}, {0.2, 0.1}}, {{0.5}, {1.0}}, {0.2, -0.5}, {0.01, 0.02}, 1.0);
    brain->Inputs.SetVal(1, 0.3);
    brain->Outputs.SetVal(1, 0.9);
    brain->Outputs.SetVal(2, -0.6);
    brain->Update(0.01);
    const double s = 0.2 + 0.5 * 0.3 + 0.4 * 0.9 + -0.3 * -0.6;
    EXPECT_NEAR(brain->Outputs.GetVal(1), std::tanh(s), 1e-15);
}

// The clone keeps the genes and MutationRate, but its inputs and outputs start at zero. Mutating
// it leaves the source's genes as they were.
TEST(SingleRNNBrain, CloneKeepsGenesAndClearsActivity)
{
    platform::SetRandSeed(7);
    auto p = SmallParameters();
    p.MutationRate = 1.0;
    TSingleRNNBrain brain(p);
    brain.Inputs.SetVal(1, 0.5);
    brain.Update(0.1);
    auto clone = brain.Clone();
    auto& c = dynamic_cast<TSingleRNNBrain&>(*clone);
    EXPECT_EQ(Genes(c), Genes(brain));
    EXPECT_EQ(c.Outputs.GetVal(1), 0.0);
    EXPECT_EQ(c.PreviousOutputs.GetVal(2), 0.0);
    EXPECT_EQ(c.Inputs.GetVal(1), 0.0);
    EXPECT_EQ(c.MutationRate, 1.0);
    const std::vector<double> before = Genes(brain);
    c.Mutate();
    EXPECT_EQ(Genes(brain), before);
    EXPECT_NE(Genes(c), before);
}

// Reset zeroes the outputs and previous outputs but keeps the inputs as they were last read.
TEST(SingleRNNBrain, ResetClearsOutputsKeepsInputs)
{
    auto brain = MakeBrain({{0.1, 0.0}, {0.0, 0.1}}, {{1.0}, {1.0}}, {0.5, 0.5}, {1.0, 1.0}, 1.0);
    brain->Inputs.SetVal(1, 0.4);
    brain->Update(0.1);
    ASSERT_NE(brain->Outputs.GetVal(1), 0.0);
    brain->Reset();
    EXPECT_EQ(brain->Outputs.GetVal(1), 0.0);
    EXPECT_EQ(brain->PreviousOutputs.GetVal(1), 0.0);
    EXPECT_EQ(brain->Inputs.GetVal(1), 0.4);
}

// A one-neuron, one-input brain cannot take three sensors or drive two motors, so both transfers
// assert.
TEST(SingleRNNBrain, MoreSensorsOrMotorsThanItCanServeIsAContractError)
{
    auto brain = MakeBrain({{0.0}}, {{0.0}}, {0.0}, {1.0}, 1.0);
    auto robot = CreateDefaultRobot();  // three sensors, two motors
    EXPECT_THROW(brain->ReadInputs(robot.Robot->Body->Sensors), platform::EAssertionFailed);
    EXPECT_THROW(brain->WriteOutputs(robot.Robot->Body->Motors), platform::EAssertionFailed);
}

// A negative size raises platform::Exception when the brain is constructed, not an assertion.
TEST(SingleRNNBrain, NegativeSizesAreRefused)
{
    auto p = SmallParameters();
    p.NumberOfNeurons = -1;
    EXPECT_THROW(TSingleRNNBrain{p}, platform::Exception);
}

// Clamp(v, limit) keeps v within [-limit, limit].
TEST(SingleRNNBrain, ClampLimitsBothWays)
{
    EXPECT_EQ(Clamp(3.0, 2.0), 2.0);
    EXPECT_EQ(Clamp(-3.0, 2.0), -2.0);
    EXPECT_EQ(Clamp(1.5, 2.0), 1.5);
}

}  // namespace
}  // namespace taviro
