#pragma once
// The process-wide pseudo-random generator every program draws from.
// seed := seed * 134775813 + 1 (mod 2^32); a draw yields seed / 2^32 in [0, 1).
// This is the generator's one owner: code that must look ahead in the sequence
// uses TDrawRun and the jumps below, never the constants or the seed itself.
#include <cmath>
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

// k steps of the recurrence at once: the seed k draws after s is
// s * Multiplier + Increment (mod 2^32).
struct TRandJump {
    std::uint32_t Multiplier;
    std::uint32_t Increment;

    constexpr std::uint32_t After(std::uint32_t seed) const { return seed * Multiplier + Increment; }
};

constexpr TRandJump RandJump(int k)
{
    TRandJump j{1u, 0u};
    for (int i = 0; i < k; ++i)
        j = TRandJump{j.Multiplier * 134775813u, j.Increment * 134775813u + 1u};
    return j;
}

// One step: the recurrence itself.
inline constexpr TRandJump RandStep = RandJump(1);

// The draw that leaves the generator at seed.
constexpr double DrawOfSeed(std::uint32_t seed) { return static_cast<double>(seed) * (1.0 / 4294967296.0); }

// The least seed whose draw is at least p, as a 33-bit number: a draw r of seed
// s satisfies r >= p exactly when s >= FirstSeedDrawingAtLeast(p), since the
// scaling by 2^-32 is exact. 0 for p <= 0, 2^32 (no seed) for p > the largest
// draw; a NaN p gives 2^32, as r >= NaN is false.
inline std::uint64_t FirstSeedDrawingAtLeast(double p)
{
    if (p <= 0.0)
        return 0;
    if (!(p < 1.0))
        return std::uint64_t{1} << 32;
    return static_cast<std::uint64_t>(std::ceil(p * 4294967296.0));
}

// Draws taken on a copy of the global seed, which goes back to the generator when
// the run ends (also when an exception ends it): a loop can look ahead in the
// sequence and pass over draws it does not need one by one. Draws from a run and
// from Random() must not interleave while the run lives.
class TDrawRun {
public:
    TDrawRun();
    ~TDrawRun();
    TDrawRun(const TDrawRun&) = delete;
    TDrawRun& operator=(const TDrawRun&) = delete;

    double Next()
    {
        Seed_ = RandStep.After(Seed_);
        return DrawOfSeed(Seed_);
    }
    // The seed K draws ahead, without drawing.
    template <int K>
    std::uint32_t Peek() const
    {
        constexpr TRandJump jump = RandJump(K);
        return jump.After(Seed_);
    }
    // Takes every draw up to the one that leaves the generator at seed, a value
    // Peek returned.
    void PassTo(std::uint32_t seed) { Seed_ = seed; }

private:
    std::uint32_t Seed_;
};

namespace detail {
extern std::uint32_t g_seed;
}

inline TDrawRun::TDrawRun() : Seed_(detail::g_seed) {}

inline TDrawRun::~TDrawRun() { detail::g_seed = Seed_; }

inline double Random()
{
    detail::g_seed = RandStep.After(detail::g_seed);
    return DrawOfSeed(detail::g_seed);
}

}  // namespace platform
