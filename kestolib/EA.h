#pragma once
// The library's genetic algorithm over robots' genomes, on the evolution
// layer's machine: elitism of one, ranked tournaments, per-coefficient
// crossover and parametric mutation, generational replacement.
#include <functional>
#include <memory>

#include "evolution/EvolutionaryAlgorithm.h"
#include "kestolib/Population.h"

namespace kesto {

using evolution::TBreedingAbandoned;

// The machine's settings with this algorithm's defaults (those of the evolution
// window), plus the mutation of the coefficients.
class TEAParameters : public evolution::TEAParameters {
public:
    TEAParameters();

    TMutationParameters MutationParameters;
};

class TEA {
public:
    TEA();
    ~TEA();
    TEA(const TEA&) = delete;
    TEA& operator=(const TEA&) = delete;

    // The next population from the current one (its fitness values set by the
    // simulations); Generation + 1. Parameters are read at every call. Raises
    // on settings that make a step impossible (tournament size below 1,
    // probabilities outside [0, 1], a range that is negative or not finite) or
    // on members that are not robots with genomes of one size; the population
    // and the generator are then unchanged.
    void MakeNewGeneration();
    // Called after every child a step breeds, so that a window can answer while
    // a huge generation is bred; it must draw no random numbers. One that
    // raises abandons the step, which then changes nothing, the generator
    // included; TBreedingAbandoned says that nothing went wrong.
    void SetBreedingPoll(std::function<void()> poll);

    TPopulation Population;
    TEAParameters Parameters;
    int Generation = 0;

private:
    class TMachine;
    std::unique_ptr<TMachine> Machine_;
};

}  // namespace kesto
