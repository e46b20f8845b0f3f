#pragma once
// The platform generator's recurrence, written out for the tests: lets a test say
// which draws an operation must have taken without asking the code under test.
#include <cstdint>

namespace plendor::test {

inline constexpr std::uint32_t Multiplier = 134775813u;

inline std::uint32_t Next(std::uint32_t seed) { return seed * Multiplier + 1u; }

inline std::uint32_t Advance(std::uint32_t seed, int draws)
{
    for (int i = 0; i < draws; ++i)
        seed = Next(seed);
    return seed;
}

inline double Draw(std::uint32_t& seed)
{
    seed = Next(seed);
    return static_cast<double>(seed) / 4294967296.0;
}

}  // namespace plendor::test
