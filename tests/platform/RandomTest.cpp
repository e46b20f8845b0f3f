/*
 * Tests the seeded random generator: a 32-bit step with multiplier 134775813 and increment 1 that
 * Random turns into a double and RandomInt into an integer from 1 to k. Randomize seeds the
 * generator from the wall clock, which the last test replaces through SetWallClock.
 */
#include "platform/Random.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace platform;

TEST(Random, FirstDrawsFromZero)
{
    SetRandSeed(0);
    EXPECT_EQ(Random(), 2.3283064365386963e-10);
    EXPECT_EQ(Random(), 0.031379939522594213);
    EXPECT_EQ(Random(), 0.8610484672244638);
    // seed after three steps: ((1 * a + 1) * a + 1) mod 2^32
    const std::uint32_t a = 134775813u;
    EXPECT_EQ(RandSeed(), (1u * a + 1u) * a + 1u);
}

TEST(Random, WrapsModulo2To32)
{
    SetRandSeed(0xFFFFFFFFu);
    Random();
    // The product is taken in 64 bits and cut to 32, so the seed keeps only the low 32 bits of
    // each step.
    EXPECT_EQ(RandSeed(), static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(Random, IntegerInOneToK)
{
    SetRandSeed(0);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t before = RandSeed();
        const int k = 1 + i % 7;
        const int v = RandomInt(k);
        // Restoring the seed replays the same draw, so v can be checked against Random: r = 0.86
        // with k = 3 gives int(2.58) + 1 = 3.
        SetRandSeed(before);
        const double r = Random();
        EXPECT_EQ(v, static_cast<int>(r * k) + 1);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, k);
    }
}

TEST(Random, SeedFromClockIsMillisecondsSinceMidnightUtc)
{
    using namespace std::chrono;
    // 2026-12-17 13:45:30.250 UTC
    const sys_days day = year{2026} / December / 17;
    const auto t = day + hours{13} + minutes{45} + seconds{30} + milliseconds{250};
    SetWallClock([t] { return system_clock::time_point(t); });
    Randomize();
    SetWallClock({});
    // 13:45:30.250 gives ((825 * 60) + 30) * 1000 + 250 = 49530250 milliseconds.
    EXPECT_EQ(RandSeed(), ((13u * 60u + 45u) * 60u + 30u) * 1000u + 250u);
}
