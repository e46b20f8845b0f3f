#pragma once
// The process-wide pseudo-random generator every program draws from.
// seed := seed * 134775813 + 1 (mod 2^32); a draw yields seed / 2^32 in [0, 1).
#include <cstdint>

namespace platform {

std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// One draw in [0, 1).
inline double Random();

// An integer in 1..k: Trunc(draw * k) + 1.
int RandomInt(int k);

// Seeds from the clock: milliseconds since midnight of the current UTC time.
void Randomize();

namespace detail {
extern std::uint32_t g_seed;
}

inline double Random()
{
    detail::g_seed = detail::g_seed * 134775813u + 1u;
    return static_cast<double>(detail::g_seed) * (1.0 / 4294967296.0);
}

}  // namespace platform
