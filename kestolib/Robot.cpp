/*
 * Builds, copies and prepares robots. The copy constructor deep-copies each owned part that exists
 * and leaves a missing one null. Before a run, PrepareForSimulation resets body and brain and
 * zeroes fitness, CompletePreparation loads the genome's polynomials into the brain, and Mutate
 * changes the genome using the robot's Mutation settings.
 */
#include "kestolib/Robot.h"

#include "platform/TextLineReader.h"

namespace kesto {

TRobot::TRobot()
    : Genome(std::make_unique<TGenome>()), Brain(std::make_unique<TBrain>()), Body(std::make_unique<TBody>())
{
}

TRobot::TRobot(const TRobot& source)
    : TAgent(source), Name(source.Name), Genome(source.Genome ? source.Genome->Clone() : nullptr),
      Brain(source.Brain ? source.Brain->Clone() : nullptr),
      Body(source.Body ? std::make_unique<TBody>(*source.Body) : nullptr)
{
}

void TRobot::PrepareForSimulation()
{
    PLATFORM_ASSERT(Body != nullptr && Brain != nullptr);
    Body->Reset();
    Brain->Reset();
    Fitness = 0.0;
}

void TRobot::CompletePreparation()
{
    if (Genome == nullptr || Brain == nullptr)
        throw platform::Exception("The robot " + platform::QuotedText(Name) + " has no genome or no brain.");
    // Raises when the genome's shape does not fit the brain's behaviours.
    Brain->SetUtilityFunctions(*Genome);
}

void TRobot::Mutate()
{
    if (Genome == nullptr)
        throw platform::Exception("The robot " + platform::QuotedText(Name) + " has no genome to mutate.");
    Genome->Mutate(Mutation.ParametricMutationRate, Mutation.CoefficientRange);
}

}  // namespace kesto
