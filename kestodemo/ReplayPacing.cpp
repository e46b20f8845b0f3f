#include "kestodemo/ReplayPacing.h"

#include <limits>

#include "platform/NumberText.h"

namespace kestodemo {

std::uint32_t ReplayStepMilliseconds(double timeStep)
{
    const double ms = 1000.0 * timeStep;
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    if (ms >= most)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(platform::Round(ms));
}

std::int64_t ReplayFrameInterval(double timeStep)
{
    const double steps = 1.0 / (ReplayFramesPerSecond * timeStep);
    // A step far below a microsecond would not fit; the frames are then rare anyway.
    constexpr double most = 1e15;
    const std::int64_t interval = steps >= most ? std::int64_t(most) : platform::Round(steps);
    return interval == 0 ? 1 : interval;
}

}  // namespace kestodemo
