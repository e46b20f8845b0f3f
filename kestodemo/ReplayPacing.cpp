#include "kestodemo/ReplayPacing.h"

#include <algorithm>

#include "platform/NumberText.h"

namespace kestodemo {

namespace {

// Simulated time at the end of a step in whole microseconds, to the nearest:
// time steps typed in decimals then add up exactly, with no binary fraction
// left to round a whole millisecond or frame up. At most 2^62 us (146 000
// years), far beyond any replay Initialize takes.
std::int64_t StepEndMicroseconds(std::int64_t step, double timeStep)
{
    const double us = static_cast<double>(step) * timeStep * 1e6;
    constexpr double most = 4611686018427387904.0;  // 2^62
    return us >= most ? std::int64_t(most) : std::max<std::int64_t>(platform::Round(us), 0);
}

}  // namespace

std::uint64_t ReplayStepEndMilliseconds(std::int64_t step, double timeStep)
{
    const std::int64_t us = StepEndMicroseconds(step, timeStep);
    return static_cast<std::uint64_t>((us + 999) / 1000);
}

std::int64_t ReplayFramesThrough(std::int64_t step, double timeStep)
{
    constexpr std::int64_t usPerFrame = 1000000 / ReplayFramesPerSecond;
    const std::int64_t us = StepEndMicroseconds(step, timeStep);
    return std::max<std::int64_t>((us + usPerFrame - 1) / usPerFrame, step > 0 ? 1 : 0);
}

}  // namespace kestodemo
