/*
 * Reads the wall clock and tick count through replaceable functions, each held in a function-local
 * static that exists from its first use.
 */
#include "platform/Clock.h"

#include <thread>
#include <unistd.h>

namespace platform {

namespace {
WallClock& ClockHook()
{
    static WallClock hook;
    return hook;
}
TickClock& TickHook()
{
    static TickClock hook;
    return hook;
}
}  // namespace

void SetWallClock(WallClock clock) { ClockHook() = std::move(clock); }

void SetTickClock(TickClock clock) { TickHook() = std::move(clock); }

bool TickClockReplaced() { return static_cast<bool>(TickHook()); }

std::chrono::system_clock::time_point Now()
{
    const WallClock& hook = ClockHook();
    return hook ? hook() : std::chrono::system_clock::now();
}

std::uint32_t MillisecondsSinceMidnightUtc()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(Now().time_since_epoch()).count();
    constexpr long long perDay = 86400000LL;
    // Before the epoch the remainder is negative; adding a day maps -1 ms to 86399999.
    long long sinceMidnight = ms % perDay;
    if (sinceMidnight < 0)
        sinceMidnight += perDay;
    return static_cast<std::uint32_t>(sinceMidnight);
}

std::uint64_t GetTickCount64()
{
    if (const TickClock& hook = TickHook())
        return hook();
    using namespace std::chrono;
    // steady_clock never goes back, unlike the wall clock.
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint64_t>(ms);
}

// Keeps the low 32 bits of the 64-bit count, so it wraps where the larger one goes on.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

void Sleep(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Reads the id through POSIX getpid.
std::uint32_t GetCurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace platform
