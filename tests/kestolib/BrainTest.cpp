// The organiser: genome draws, utilities in graded monomial order, the choice
// with ties, booking at exit, the text of the utility functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "kestolib/Brain.h"
#include "platform/Exceptions.h"
#include "platform/Random.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;

namespace {

TEST(Genome, DrawsBehaviourByBehaviourTermByTerm)
{
    // The Lcg below replays the same generator from the same seed to predict every draw.
    platform::SetRandSeed(5004001);
    TBrain brain;
    TGenome genome;
    // Two inputs up to degree 2 give six terms: 1, x1, x2, x1², x1·x2, x2². With 3 behaviours that
    // makes 18 genes.
    brain.GenerateRandomGenome(genome, 2, 3.0);
    ASSERT_EQ(genome.NumberOfBehaviors(), 3);
    ASSERT_EQ(genome.NumberOfTerms(), 6);
    ASSERT_EQ(genome.GetNumberOfGenes(), 18);
    kestotest::Lcg lcg{5004001};
    // Draws go behaviour by behaviour, term by term, each one mapped to -range + draw·2·range.
    // With range 3, a draw of 0.5 gives 0.
    for (int b = 1; b <= 3; ++b)
        for (int t = 1; t <= 6; ++t)
            EXPECT_EQ(genome.GetCoefficient(b, t), -3.0 + lcg.Next() * 6.0) << b << "," << t;
    // The generator moved exactly 18 steps, with no extra draws.
    EXPECT_EQ(platform::RandSeed(), lcg.seed);
}

TEST(Genome, BadDegreeOrRangeChangesNothing)
{
    TBrain brain;
    TGenome genome;
    // Three genes, so the check after the refusals can show the shape was left alone.
    genome.SetShape(3, 0);
    // Kept to prove that a refusal happens before any draw.
    const std::uint32_t seed = platform::RandSeed();
    EXPECT_THROW(brain.GenerateRandomGenome(genome, -1, 1.0), platform::Exception);
    EXPECT_THROW(brain.GenerateRandomGenome(genome, 1, -1.0), platform::Exception);
    // NaN fails the finite test, even though it also fails no ordering comparison.
    EXPECT_THROW(brain.GenerateRandomGenome(genome, 1, NAN), platform::Exception);
    try {
        brain.GenerateRandomGenome(genome, 1, -0.10000000000000002);
        ADD_FAILURE() << "a negative range was taken";
    } catch (const platform::Exception& e) {
        // The refused value as it is, not rounded to 15 digits.
        EXPECT_STREQ(e.what(),
                     "The coefficient range must be a finite number of at least 0, not -0.10000000000000002.");
    }
    // After all four refusals the genome still has its three genes, and the generator has not
    // moved.
    EXPECT_EQ(genome.GetNumberOfGenes(), 3);
    EXPECT_EQ(platform::RandSeed(), seed);
}

TEST(Brain, GenomeThatDoesNotFitIsRefused)
{
    TBrain brain;
    TGenome wrong;
    // Two behaviours where the brain has three, so the genome is refused and no utility functions
    // are installed.
    wrong.SetShape(2, 1);
    EXPECT_THROW(brain.SetUtilityFunctions(wrong), platform::Exception);
    EXPECT_FALSE(brain.HasUtilityFunctions());
    TRobot robot;
    robot.Genome->SetShape(3, 1);
    // Three behaviours at degree 1 need 3·3 = 9 genes. Five are too few, and CompletePreparation
    // finds the mismatch.
    robot.Genome->Genes = TVector(5);  // cut short
    EXPECT_THROW(robot.CompletePreparation(), platform::Exception);
}

// Utility of a degree-2 polynomial written out term by term.
double U2(const double c[6], double x1, double x2)
{
    // The terms are in the genome's order: constant, then degree 1 (x1, x2), then degree 2 (x1²,
    // x1·x2, x2²).
    return c[0] + c[1] * x1 + c[2] * x2 + c[3] * x1 * x1 + c[4] * x1 * x2 + c[5] * x2 * x2;
}

// The inputs, and the 1-based index of the behaviour expected to win.
struct ChoiceCase {
    double x1, x2;
    int chosen;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, HighestUtilityWinsLowerIndexOnTies)
{
    // U1 = 1 - 2 x1;  U2 = 4 x1^2 (x1 dominant);  U3 = 1 - x2^2 + 0.5 x1*x2
    const double c[3][6] = {{1, -2, 0, 0, 0, 0}, {0, 0, 0, 4, 0, 0}, {1, 0, 0, 0, 0.5, -1}};
    TGenome g;
    g.SetShape(3, 2);
    for (int b = 1; b <= 3; ++b)
        for (int t = 1; t <= 6; ++t)
            g.SetCoefficient(b, t, c[b - 1][t - 1]);
    TBrain brain;
    brain.SetUtilityFunctions(g);
    // The brain is set up and reset before its first Decide.
    brain.Reset();
    const ChoiceCase& k = GetParam();
    brain.Decide(k.x1, k.x2);
    const TVector u = brain.GetUtilityValuesAsVector();
    ASSERT_EQ(u.Length(), 3);
    for (int b = 1; b <= 3; ++b)
        EXPECT_DOUBLE_EQ(u.GetVal(b), U2(c[b - 1], k.x1, k.x2)) << b;
    ASSERT_NE(brain.ActiveBehavior, nullptr);
    // ActiveBehavior points into BehaviorList, so the pointers are compared, not the names.
    EXPECT_EQ(brain.ActiveBehavior, &brain.BehaviorList.GetBehavior(k.chosen));
}

// The comments give U1, U2, U3. For example, x1 = 0.5, x2 = 1 gives U1 = 1 − 1 = 0, U2 = 4·0.25 =
// 1 and U3 = 1 − 1 + 0.5·0.5 = 0.25, so behaviour 2 wins.
INSTANTIATE_TEST_SUITE_P(Table, Choice,
                         ::testing::Values(ChoiceCase{0.0, 1.0, 1},    // 1, 0, 0
                                           ChoiceCase{0.0, 0.0, 1},    // 1, 0, 1: tie, lower index
                                           ChoiceCase{0.5, 1.0, 2},    // 0, 1, 0.25
                                           ChoiceCase{0.25, 0.0, 3},   // 0.5, 0.25, 1
                                           ChoiceCase{0.5, 0.0, 2}));  // 0, 1, 1: tie, lower index of 2, 3

TEST(Brain, ActiveBehaviourAndBookingAtExit)
{
    auto robot = kestotest::MakeRobot(0, 0);
    // Constant utilities 1, 0, 0 make MoveForward win at any input.
    kestotest::ConstantUtilities(*robot, 1, 0, 0);
    robot->PrepareForSimulation();
    robot->CompletePreparation();
    TBrain& brain = *robot->Brain;
    // Before the first Decide no behaviour is active.
    EXPECT_EQ(brain.ActiveBehavior, nullptr);
    TBehavior& forward = brain.BehaviorList.GetBehavior(1);
    brain.Decide(0, 1);
    // Observations add up on the behaviour but stay off Value until it is left: 0.25 + 0.5 = 0.75.
    forward.Observe(0.25, 0.01);
    forward.Observe(0.5, 0.01);
    EXPECT_EQ(forward.Value, 0.0);  // booked only at exit
    brain.ExitAllActiveBehaviors();
    EXPECT_EQ(forward.Value, 0.75);
    // A second exit adds nothing, because the behaviour is no longer active.
    brain.ExitAllActiveBehaviors();
    EXPECT_EQ(forward.Value, 0.75);
    EXPECT_EQ(brain.ActiveBehavior, &forward);  // the one chosen last, also after exit
    EXPECT_FALSE(forward.Active());
}

TEST(Brain, ChangeOfBehaviourBooksTheOldOne)
{
    TGenome g;
    // At degree 1 the terms are 1, x1, x2. At x1 = 0.1, U1 = 0.9 beats U2 = 0.1; at 0.9 it is the
    // other way round.
    g.SetShape(3, 1);  // U1 = 1 - x1, U2 = x1, U3 = 0
    g.SetCoefficient(1, 1, 1);
    g.SetCoefficient(1, 2, -1);
    g.SetCoefficient(2, 2, 1);
    TBrain brain;
    brain.SetUtilityFunctions(g);
    brain.Reset();
    brain.Decide(0.1, 1);
    brain.ActiveBehavior->Observe(0.125, 0.01);
    // Switching to AvoidObstacle books the 0.125 observed so far under MoveForward.
    brain.Decide(0.9, 1);
    EXPECT_EQ(brain.BehaviorList.GetBehavior(1).Value, 0.125);
    EXPECT_EQ(brain.ActiveBehavior->Name, "AvoidObstacle");
    brain.Decide(0.1, 1);
    brain.ActiveBehavior->Observe(0.25, 0.01);
    brain.ExitAllActiveBehaviors();
    // Value adds up over separate activations: 0.125 + 0.25.
    EXPECT_EQ(brain.BehaviorList.GetBehavior(1).Value, 0.375);
    EXPECT_EQ(brain.BehaviorList.GetBehavior(2).Value, 0.0);  // turned during no observed step
}

TEST(Brain, UtilityFunctionsAsStringsAppends)
{
    TGenome g;
    g.SetShape(3, 3);
    for (int i = 1; i <= g.GetNumberOfGenes(); ++i)
        g.SetGene(i, (i % 2 == 0 ? -1 : 1) * 0.5 * i);
    TBrain brain;
    brain.SetUtilityFunctions(g);
    std::vector<std::string> lines{"(*"};
    // The lines are appended after what the vector already holds, one per behaviour. Negative
    // coefficients are written as " - " followed by the magnitude, to six decimals.
    brain.UtilityFunctionsAsStrings(lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "(*");
    EXPECT_EQ(lines[1],
              "U1 (MoveForward) = 0.500000 - 1.000000*x1 + 1.500000*x2 - 2.000000*x1^2 + 2.500000*x1*x2"
              " - 3.000000*x2^2 + 3.500000*x1^3 - 4.000000*x1^2*x2 + 4.500000*x1*x2^2 - 5.000000*x2^3");
    EXPECT_EQ(lines[2].substr(0, 34), "U2 (AvoidObstacle) = 5.500000 - 6.");
    EXPECT_EQ(lines[3].substr(0, 28), "U3 (Charge) = 10.500000 - 11");
    // The generated lines must not contain the comment delimiters that surround them.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("(*"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("*)"), std::string::npos) << lines[i];
    }
}

TEST(Brain, CopyKeepsItsOwnActiveBehaviour)
{
    auto robot = kestotest::MakeRobot(0, 0);
    // A constant utility 1 for Charge makes behaviour 3 win.
    kestotest::ConstantUtilities(*robot, 0, 0, 1);
    robot->PrepareForSimulation();
    robot->CompletePreparation();
    robot->Brain->Decide(0, 0);
    // The copy's active behaviour must point into its own list, not the original's. Its genome is
    // a distinct object that holds the same genes.
    TRobot copy(*robot);
    ASSERT_NE(copy.Brain->ActiveBehavior, nullptr);
    EXPECT_EQ(copy.Brain->ActiveBehavior, &copy.Brain->BehaviorList.GetBehavior(3));
    EXPECT_NE(copy.Genome.get(), robot->Genome.get());
    EXPECT_EQ(copy.Genome->Genes.GetVal(3), 1.0);
}

TEST(Vector, AsStringUsesGeneralFormatAndPoint)
{
    TVector v(3);
    v.SetVal(1, 0.5);
    v.SetVal(2, -2);
    v.SetVal(3, 1.0 / 3);
    // At most 15 significant digits with no trailing zeros: −2 prints as "-2" and 1/3 as
    // "0.333333333333333".
    EXPECT_EQ(v.AsString(','), "0.5,-2,0.333333333333333");
    // An empty vector gives an empty string, with no separator.
    EXPECT_EQ(TVector(0).AsString(','), "");
}

}  // namespace
