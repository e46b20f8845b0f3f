#pragma once
// What the evolution machine sees of an individual: its fitness, its rank score
// and its own mutation. Each program's individual base derives from it and adds a
// virtual Clone returning its own class, plus whatever else the program needs.
#include <concepts>
#include <memory>
#include <utility>

namespace evolution {

class TIndividual {
public:
    virtual ~TIndividual() = default;

    // Changes the genes in place.
    virtual void Mutate() = 0;

    double Fitness = 0.0;      // higher is better
    double RankFitness = 0.0;  // linear rank, read by roulette-wheel selection with ranking

protected:
    TIndividual() = default;
    TIndividual(const TIndividual&) = default;
    TIndividual& operator=(const TIndividual&) = delete;
};

// An individual type the machine can hold: a TIndividual whose Clone is a deep
// copy of the concrete individual.
template <class Agent>
concept Individual =
    std::derived_from<Agent, TIndividual> && std::convertible_to<decltype(std::declval<const Agent&>().Clone()),
                                                                 std::unique_ptr<Agent>>;

// An individual that can become a copy of another in its own storage (false when
// it cannot, leaving it unchanged); the machine then reuses earlier generations'
// individuals instead of allocating.
template <class Agent>
concept CopiesInPlace =
    std::convertible_to<decltype(std::declval<Agent&>().CopyFrom(std::declval<const Agent&>())), bool>;

}  // namespace evolution
