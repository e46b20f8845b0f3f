/*
 * Checks the platform clock: the tick count advances across a sleep, the process id matches
 * getpid, and a wall-clock hook drives the milliseconds-since-midnight value.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform;

TEST(Clock, TickCountAdvancesAcrossSleep)
{
    const std::uint32_t before = GetTickCount();
    Sleep(20);
    const std::uint32_t elapsed = GetTickCount() - before;
    // The check accepts a reading of 19 ms after a 20 ms sleep.
    EXPECT_GE(elapsed, 19u);
}

TEST(Clock, ProcessIdIsThisProcess) { EXPECT_EQ(GetCurrentProcessId(), static_cast<std::uint32_t>(getpid())); }

TEST(Clock, MidnightIsZero)
{
    using namespace std::chrono;
    const sys_days day = year{2020} / January / 1;
    SetWallClock([day] { return system_clock::time_point(day); });
    EXPECT_EQ(MillisecondsSinceMidnightUtc(), 0u);
    SetWallClock([day] { return system_clock::time_point(day) - milliseconds{1}; });
    // One millisecond before midnight gives the last millisecond of the previous day, 86,400,000 −
    // 1.
    EXPECT_EQ(MillisecondsSinceMidnightUtc(), 86399999u);
    // Resets the wall-clock hook with an empty function once the fixed times have been checked.
    SetWallClock({});
}
