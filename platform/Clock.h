#pragma once
// Clock services: tick count, sleep, process id and wall-clock time, with a
// replaceable wall clock and tick count so tests can fix "now".
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Replaces the wall clock; an empty function restores the system clock.
void SetWallClock(WallClock clock);
std::chrono::system_clock::time_point Now();

// Milliseconds since midnight of the current UTC time (0..86399999).
std::uint32_t MillisecondsSinceMidnightUtc();

// Monotonic milliseconds since an arbitrary start; wraps at 2^32.
std::uint32_t GetTickCount();
// The same count in 64 bits, which never wraps: for waits and spans that may
// outlast the 49.7 days of the 32-bit count.
std::uint64_t GetTickCount64();

using TickClock = std::function<std::uint64_t()>;

// Replaces the tick count (both widths); an empty function restores the
// system's monotonic clock.
void SetTickClock(TickClock clock);
// Whether a replaced tick count is in use (the message pump's coarse clock then
// follows it).
bool TickClockReplaced();

void Sleep(std::uint32_t milliseconds);

std::uint32_t GetCurrentProcessId();

}  // namespace platform
