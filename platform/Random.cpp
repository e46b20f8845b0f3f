/*
 * Holds the shared seed and the calls that read, set or clock-seed it; RandomInt scales one draw
 * into 1..k.
 */
#include "platform/Random.h"

#include "platform/Clock.h"

namespace platform {

namespace detail {
std::uint32_t g_seed = 0;
}

std::uint32_t RandSeed() { return detail::g_seed; }

void SetRandSeed(std::uint32_t seed) { detail::g_seed = seed; }

int RandomInt(int k) { return static_cast<int>(Random() * k) + 1; }

void Randomize() { detail::g_seed = MillisecondsSinceMidnightUtc(); }

}  // namespace platform
