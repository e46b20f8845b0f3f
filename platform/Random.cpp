#include "Random.h"

#include "Clock.h"

#include <cmath>

namespace platform {

namespace detail {
std::uint32_t g_seed = 0;
}

std::uint32_t RandSeed() { return detail::g_seed; }

void SetRandSeed(std::uint32_t seed) { detail::g_seed = seed; }

int RandomInt(int k) { return static_cast<int>(Random() * k) + 1; }

void Randomize() { detail::g_seed = MillisecondsSinceMidnightUtc(); }

std::uint64_t FirstSeedDrawingAtLeast(double p)
{
    constexpr std::uint64_t noSeed = std::uint64_t{1} << 32;
    if (p <= 0.0)
        return 0;
    if (!(p < 1.0))
        return noSeed;
    return static_cast<std::uint64_t>(std::ceil(p * 4294967296.0));
}

}  // namespace platform
