#pragma once
// The individual: what the evolutionary algorithm sees of a robot.
#include <memory>

namespace taviro {

class TArena;

class TAgent {
public:
    TAgent() = default;
    // The virtual copy constructor's rule: a copy carries the source's Fitness;
    // its RankFitness and Time start at 0.
    TAgent(const TAgent& source) : Fitness(source.Fitness) {}
    TAgent& operator=(const TAgent&) = delete;
    virtual ~TAgent() = default;

    // A deep copy of the concrete individual.
    virtual std::unique_ptr<TAgent> Clone() const = 0;
    // One control step of dt seconds.
    virtual void Step(double dt) = 0;
    // Moves the individual in the arena by dt seconds.
    virtual void Move(TArena& arena, double dt) = 0;
    // Changes the genes in place.
    virtual void Mutate() = 0;

    double Fitness = 0.0;      // higher is better
    double RankFitness = 0.0;  // linear rank, for roulette-wheel selection with ranking
    double Time = 0.0;         // simulated seconds of the last evaluation
};

}  // namespace taviro
