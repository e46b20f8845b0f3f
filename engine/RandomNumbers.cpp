/*
 * Seeds the MINSTD generator from process, platform and clock values.
 */
#include "engine/RandomNumbers.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>

namespace taviro {

TUniformRandomGenerator::TUniformRandomGenerator()
{
    const std::uint32_t p = platform::GetCurrentProcessId();
    const std::uint32_t r = platform::RandSeed();
    const std::uint32_t t = platform::GetTickCount();
    // Reduced modulo 2^31 - 1; a result of 0 becomes 1.
    Seed_ = std::max<std::uint32_t>(1u, ((p | (r << 8)) ^ t) % 2147483647u);
}

}  // namespace taviro
