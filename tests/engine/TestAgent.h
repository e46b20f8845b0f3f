#pragma once
// A minimal individual: an origin tag and a gene to which each Mutate adds exactly
// one platform draw, so a test can tell where every member came from and which
// draw mutated it.
#include "engine/Agent.h"

#include "platform/Random.h"

#include <memory>

namespace taviro::test {

class TTestAgent : public TAgent {
public:
    explicit TTestAgent(int id, double fitness = 0.0) : Id(id) { Fitness = fitness; }
    TTestAgent(const TTestAgent&) = default;

    std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TTestAgent>(*this); }
    void Step(double) override {}
    void Move(TArena&, double) override {}
    void Mutate() override
    {
        Gene = Gene + platform::Random();
        ++Mutations;
    }

    int Id;
    double Gene = 0.0;
    int Mutations = 0;
};

inline const TTestAgent& AsTest(const TAgent& a) { return dynamic_cast<const TTestAgent&>(a); }

// The platform seed after `draws` further draws from `seed`.
inline std::uint32_t SeedAfter(std::uint32_t seed, int draws)
{
    for (int i = 0; i < draws; ++i)
        seed = seed * 134775813u + 1u;
    return seed;
}

}  // namespace taviro::test
