/*
 * Makes two children from cloned parents by exchanging genes, single-point or uniform, between the
 * 1-based chromosome slots of two function-optimisation individuals.
 */
#include "optimizer/Crossover.h"

#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/Exceptions.h"
#include "platform/Random.h"

#include <algorithm>
#include <utility>

namespace plendor {

TCrossover::TCrossover(const TAgent& parent1, const TAgent& parent2)
    : Parent1_(parent1.Clone()), Parent2_(parent2.Clone())
{
}

void TCrossover::Execute()
{
    PLATFORM_ASSERT(!Child1_);
    // The children are cloned from the stored clones, so Parent1 and Parent2 keep their genes; a
    // second Execute trips the assertion.
    Child1_ = Parent1_->Clone();
    Child2_ = Parent2_->Clone();
    ExchangeGenes(*Child1_, *Child2_, CrossoverStyle_);
}

const TAgent& TCrossover::Child1() const
{
    PLATFORM_ASSERT(Child1_ != nullptr);
    return *Child1_;
}

const TAgent& TCrossover::Child2() const
{
    PLATFORM_ASSERT(Child2_ != nullptr);
    return *Child2_;
}

void ExchangeGenes(TAgent& child1, TAgent& child2, std::uint8_t style)
{
    auto* a = dynamic_cast<TFunctionOptimizationAgent*>(&child1);
    auto* b = dynamic_cast<TFunctionOptimizationAgent*>(&child2);
    PLATFORM_ASSERT(a != nullptr && b != nullptr);
    const int L = a->Chromosome.Length();
    PLATFORM_ASSERT(b->Chromosome.Length() == L);
    double* g1 = a->Chromosome.Slots();
    double* g2 = b->Chromosome.Slots();
    if (style == CrossoverSinglePoint) {
        // For example, with L = 4 and a draw of 0.6, cut = Trunc(2.4) + 1 = 3, so slots 1 to 3 are
        // swapped and slot 4 stays.
        const int cut = static_cast<int>(platform::Random() * L) + 1;
        // cut lies in 1..L, and is 1 for an empty chromosome.
        std::swap_ranges(g1 + 1, g1 + 1 + std::min(cut, L), g2 + 1);
    } else {
        // Each gene takes its own draw, so the number of genes exchanged varies from call to call.
        for (int i = 1; i <= L; ++i)
            if (platform::Random() < 0.5)
                std::swap(g1[i], g2[i]);
    }
}

}  // namespace plendor
