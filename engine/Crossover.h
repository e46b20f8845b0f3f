#pragma once
// The pairing object of one crossover: clones of two parents in, two children out.
#include "engine/Agent.h"

#include <cstdint>
#include <memory>

namespace taviro {

class TCrossover {
public:
    // Stores clones of both parents; the children are unset until Execute.
    TCrossover(const TAgent& parent1, const TAgent& parent2);
    TCrossover(const TCrossover&) = delete;
    TCrossover& operator=(const TCrossover&) = delete;

    void SetCrossoverStyle(std::uint8_t style) { CrossoverStyle_ = style; }
    std::uint8_t CrossoverStyle() const { return CrossoverStyle_; }

    // Robots have no way of being combined: the children are copies of the
    // parents, so a crossing never leaves a hole in the population. Draws nothing.
    void Execute();

    const TAgent& Parent1() const { return *Parent1_; }
    const TAgent& Parent2() const { return *Parent2_; }
    // Null until Execute.
    const TAgent* Child1() const { return Child1_.get(); }
    const TAgent* Child2() const { return Child2_.get(); }

private:
    std::unique_ptr<TAgent> Parent1_;
    std::unique_ptr<TAgent> Parent2_;
    std::unique_ptr<TAgent> Child1_;
    std::unique_ptr<TAgent> Child2_;
    std::uint8_t CrossoverStyle_ = 0;
};

}  // namespace taviro
