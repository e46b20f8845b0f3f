#pragma once
// How an inspection replay keeps time: step k ends k time steps after the
// replay's start, so a replay is never faster than simulated time and no
// rounding adds up; a video has 25 frames per simulated second.
#include <cstdint>

namespace kestodemo {

constexpr int ReplayFramesPerSecond = 25;

// The longest time step (s) Initialize takes: 2^32 - 1 ms, the longest wait of
// one step a 32-bit tick difference held.
constexpr double MaxReplayTimeStep = 4294967.295;

// Wall-clock milliseconds from the replay's start at which step `step`
// (1-based) may end: step x time step (s), rounded up to the millisecond.
std::uint64_t ReplayStepEndMilliseconds(std::int64_t step, double timeStep);

// The frames a video holds once step `step` is shown: frame j shows the step
// whose time span [t, t + time step) holds j / 25 s, so this is
// ceil(step x time step x 25), and the first step always has frame 0.
std::int64_t ReplayFramesThrough(std::int64_t step, double timeStep);

}  // namespace kestodemo
