#pragma once
// The exploration robot: an individual made of a body, a brain (the behavioural
// organiser) and its genome, all owned.
#include <memory>
#include <string>

#include "kestolib/Agent.h"
#include "kestolib/Body.h"
#include "kestolib/Brain.h"
#include "kestolib/Genome.h"

namespace kesto {

class TRobot : public TAgent {
public:
    // An empty robot: a default body and brain, an empty genome.
    TRobot();
    // Deep copy: body, brain and genome cloned, fitness carried.
    TRobot(const TRobot& source);

    std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TRobot>(*this); }
    void PrepareForSimulation() override;
    // The brain takes its utility functions from the genome.
    void CompletePreparation() override;
    // The genome's parametric mutation with the settings in Mutation.
    void Mutate() override;

    // Reads a robot file (name, sizes, start pose, speeds, battery, IR sensors).
    // A malformed or unreadable file, or a value outside its physical range,
    // raises platform::EFileError naming the file, the line and the key; the
    // robot is then unchanged. Given the arena the robot is for, its start
    // position must also lie on the arena's floor.
    void LoadFromFile(const std::string& fileName, const TArena* arena = nullptr);

    std::string Name;
    std::unique_ptr<TGenome> Genome;
    std::unique_ptr<TBrain> Brain;
    std::unique_ptr<TBody> Body;
};

}  // namespace kesto
