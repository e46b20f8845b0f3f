/*
 * Pins down three geometry helpers. Sign treats both zero and negative zero as positive.
 * RotateVector gives a vector's components in a frame turned by the angle, so a quarter turn takes
 * (1, 0) to (0, -1); it is exact for angle 0 and within 1e-15 for pi/2. Distance is Euclidean and
 * symmetric.
 */
#include "engine/BasicFunctions.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace taviro;

TEST(BasicFunctions, Sign)
{
    EXPECT_EQ(Sign(0.0), 1);
    EXPECT_EQ(Sign(-0.0), 1);
    EXPECT_EQ(Sign(2.5), 1);
    EXPECT_EQ(Sign(-0.5), -1);
}

TEST(BasicFunctions, RotateVectorIntoATurnedFrame)
{
    double a = 0, b = 0;
    RotateVector(1, 0, std::numbers::pi / 2, a, b);
    EXPECT_NEAR(a, 0, 1e-15);
    EXPECT_NEAR(b, -1, 1e-15);
    RotateVector(0, 1, std::numbers::pi / 2, a, b);
    EXPECT_NEAR(a, 1, 1e-15);
    EXPECT_NEAR(b, 0, 1e-15);
    RotateVector(2, 3, 0, a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
}

TEST(BasicFunctions, Distance)
{
    EXPECT_EQ(Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Distance(3, 4, 0, 0), 5);
    EXPECT_EQ(Distance(-1, 2, -1, 2), 0);
}
