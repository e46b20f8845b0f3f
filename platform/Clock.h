#pragma once
// Clock services: tick count, sleep, process id and wall-clock time, with a
// replaceable wall clock so tests can fix "now".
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

void Sleep(std::uint32_t milliseconds);

std::uint32_t GetCurrentProcessId();

}  // namespace platform
