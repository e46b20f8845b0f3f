#include "engine/RandomNumbers.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

using namespace taviro;

TEST(UniformRandomGenerator, SequenceFromSeedOne)
{
    TUniformRandomGenerator g;
    g.SetSeed(1);
    const double first = g.NextUniform();
    EXPECT_EQ(g.Seed(), 48271u);
    EXPECT_EQ(first, 48271.0 / 2147483647.0);
    const std::uint32_t expected[] = {182605794u, 1291394886u, 1914720637u, 2078669041u};
    for (std::uint32_t e : expected) {
        g.NextUniform();
        EXPECT_EQ(g.Seed(), e);
    }
}

TEST(UniformRandomGenerator, AdvanceNeverOverflows)
{
    std::uint32_t s = 2147483646u;  // 48271 * s exceeds 32 bits
    TUniformRandomGenerator::Advance(s);
    EXPECT_EQ(s, static_cast<std::uint32_t>((48271ull * 2147483646ull) % 2147483647ull));
    EXPECT_EQ(s, 2147435376u);
}

TEST(UniformRandomGenerator, ZeroIsAFixedPoint)
{
    TUniformRandomGenerator g;
    g.SetSeed(0);
    EXPECT_EQ(g.NextUniform(), 0.0);
    EXPECT_EQ(g.NextUniform(), 0.0);
    EXPECT_EQ(g.Seed(), 0u);
}

// Seed / 2147483647 rounded first to the 64-bit significand of extended precision
// and then to double. The values were worked out with exact rationals; the first
// two seeds' quotients land on a tie between two doubles after the extended
// rounding, so a plain double division gives the next lower double there.
TEST(UniformRandomGenerator, DividesInExtendedPrecision)
{
    struct Case {
        std::uint32_t seedBefore;
        std::uint32_t seedAfter;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {950215135u, 1879048959u, 0x1.c0000bff80002p-1},
        {1782724104u, 2058005247u, 0x1.eaaaabffd5556p-1},
        {123456789u, 115541394u, 0x1.b8c164837182dp-5},
        {115541394u, 283598515u, 0x1.0e75eb321cebdp-3},
        {283598515u, 1523151587u, 0x1.6b25cb8ed64b9p-1},
    };
    // clang-format on
    for (const Case& c : cases) {
        TUniformRandomGenerator g;
        g.SetSeed(c.seedBefore);
        EXPECT_EQ(g.NextUniform(), c.value) << c.seedBefore;
        EXPECT_EQ(g.Seed(), c.seedAfter);
    }
    EXPECT_NE(0x1.c0000bff80002p-1, 1879048959.0 / 2147483647.0);
}

TEST(UniformRandomGenerator, SeedsFromProcessPlatformSeedAndTicks)
{
    platform::SetRandSeed(0x01234567u);
    const std::uint32_t p = platform::GetCurrentProcessId();
    const std::uint32_t before = platform::GetTickCount();
    TUniformRandomGenerator g;
    const std::uint32_t after = platform::GetTickCount();
    bool matched = false;
    for (std::uint32_t t = before; t != after + 1; ++t) {
        std::uint32_t s = ((p | (0x01234567u << 8)) ^ t) % 2147483647u;
        if (s == 0)
            s = 1;
        matched = matched || g.Seed() == s;
    }
    EXPECT_TRUE(matched);
    EXPECT_GE(g.Seed(), 1u);
    EXPECT_LE(g.Seed(), 2147483646u);
    EXPECT_EQ(platform::RandSeed(), 0x01234567u);  // reading the seed draws nothing
}
