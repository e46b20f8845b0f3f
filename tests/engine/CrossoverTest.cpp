/*
 * Checks that TCrossover clones both parents at construction and leaves both children null until
 * Execute. It also checks that the style is stored as given. Execute must fill both children with
 * copies of their parents, carrying id, gene and fitness. The unchanged seed afterwards shows that
 * Execute consumes no random draw.
 */
#include "engine/Crossover.h"

#include "tests/engine/TestAgent.h"

#include <gtest/gtest.h>

using namespace taviro;
using taviro::test::AsTest;
using taviro::test::TTestAgent;

TEST(Crossover, ParentsAreClonesAndChildrenUnsetUntilExecute)
{
    TTestAgent a(1, 2.0), b(2, 5.0);
    TCrossover c(a, b);
    EXPECT_NE(&c.Parent1(), &a);
    EXPECT_EQ(AsTest(c.Parent1()).Id, 1);
    EXPECT_EQ(AsTest(c.Parent2()).Id, 2);
    EXPECT_EQ(c.Child1(), nullptr);
    EXPECT_EQ(c.Child2(), nullptr);
    c.SetCrossoverStyle(3);
    EXPECT_EQ(c.CrossoverStyle(), 3);
}

TEST(Crossover, ExecuteLeavesCopiesOfTheParentsAndDrawsNothing)
{
    TTestAgent a(1, 2.0), b(2, 5.0);
    a.Gene = 0.5;
    TCrossover c(a, b);
    platform::SetRandSeed(31);
    c.Execute();
    // Execute must leave the seed as set, because the EA tests count every draw the generation
    // step makes.
    EXPECT_EQ(platform::RandSeed(), 31u);
    ASSERT_NE(c.Child1(), nullptr);
    ASSERT_NE(c.Child2(), nullptr);
    EXPECT_NE(c.Child1(), &c.Parent1());
    EXPECT_EQ(AsTest(*c.Child1()).Id, 1);
    EXPECT_EQ(AsTest(*c.Child1()).Gene, 0.5);
    EXPECT_EQ(c.Child1()->Fitness, 2.0);
    EXPECT_EQ(AsTest(*c.Child2()).Id, 2);
    EXPECT_EQ(c.Child2()->Fitness, 5.0);
}
