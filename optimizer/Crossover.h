#pragma once
// Two children from two parents: single-point or uniform exchange of genes.
#include "optimizer/Agent.h"

#include <cstdint>
#include <memory>

namespace plendor {

inline constexpr std::uint8_t CrossoverSinglePoint = 0;
inline constexpr std::uint8_t CrossoverUniform = 1;

class TCrossover {
public:
    // Keeps clones of the parents; the individuals passed in are neither changed
    // nor kept.
    TCrossover(const TAgent& parent1, const TAgent& parent2);

    void SetCrossoverStyle(std::uint8_t style) { CrossoverStyle_ = style; }
    // Child1 and Child2 start as clones of Parent1 and Parent2, then exchange genes.
    // Called once.
    void Execute();

    const TAgent& Parent1() const { return *Parent1_; }
    const TAgent& Parent2() const { return *Parent2_; }
    const TAgent& Child1() const;
    const TAgent& Child2() const;

private:
    std::unique_ptr<TAgent> Parent1_;
    std::unique_ptr<TAgent> Parent2_;
    std::unique_ptr<TAgent> Child1_;
    std::unique_ptr<TAgent> Child2_;
    std::uint8_t CrossoverStyle_ = CrossoverSinglePoint;
};

// Exchanges genes between two individuals in place, as Execute does between its
// children (each a function-optimisation individual with chromosomes of equal
// length L). Single-point: cut := Trunc(r * L) + 1, genes 1..cut exchanged; a
// chromosome of length 0 still takes the draw and exchanges nothing. Uniform (any
// other style): gene i exchanged when its draw is below 0.5.
void ExchangeGenes(TAgent& child1, TAgent& child2, std::uint8_t style);

}  // namespace plendor
