#pragma once
// Lehmer MINSTD generator (multiplier 48271, modulus 2^31 - 1) with a seed of its
// own, apart from the platform generator: obstacle velocities draw from it.
#include <cstdint>

namespace taviro {

class TUniformRandomGenerator {
public:
    // Seeds from the process id, the platform generator's seed and the tick count.
    TUniformRandomGenerator();

    std::uint32_t Seed() const { return Seed_; }
    // Stored unchanged: 0 is a fixed point, callers map it to 1 themselves.
    void SetSeed(std::uint32_t s) { Seed_ = s; }

    // Advances the seed, then Seed / 2147483647 divided in extended precision and
    // rounded to double: in (0, 1) while the seed is in 1..2147483646.
    double NextUniform()
    {
        Advance(Seed_);
        return static_cast<double>(static_cast<long double>(Seed_) / 2147483647.0L);
    }

    static void Advance(std::uint32_t& seed) { seed = static_cast<std::uint32_t>((48271ull * seed) % 2147483647ull); }

private:
    std::uint32_t Seed_ = 1;
};

}  // namespace taviro
