#pragma once
// How an inspection replay keeps time: it runs no faster than simulated time
// and, when recording, takes 25 frames per simulated second.
#include <cstdint>

namespace kestodemo {

constexpr int ReplayFramesPerSecond = 25;

// The longest time step (s) whose wait, Round(1000 * timeStep) ms, a 32-bit
// tick difference holds: 2^32 - 1 ms.
constexpr double MaxReplayTimeStep = 4294967.295;

// Wall-clock milliseconds per simulation step: Round(1000 * timeStep) (s),
// halves to even; at most the largest 32-bit tick difference.
std::uint32_t ReplayStepMilliseconds(double timeStep);

// A frame is recorded at every interval-th step, starting with the first:
// Round(1 / (25 * timeStep)), and 1 where that rounds to 0.
std::int64_t ReplayFrameInterval(double timeStep);

}  // namespace kestodemo
