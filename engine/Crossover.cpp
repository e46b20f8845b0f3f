/*
 * Clones both parents on construction; Execute sets each child to a fresh clone of its parent.
 */
#include "engine/Crossover.h"

namespace taviro {

TCrossover::TCrossover(const TAgent& parent1, const TAgent& parent2)
    : Parent1_(parent1.Clone()), Parent2_(parent2.Clone())
{
}

void TCrossover::Execute()
{
    Child1_ = Parent1_->Clone();
    Child2_ = Parent2_->Clone();
}

}  // namespace taviro
