/*
 * Runs one robot step: the brain reads the body's sensors, updates, writes the motor signals, and
 * then the body updates its motors; Move, Mutate and Reset pass on to the body or the brain.
 */
#include "simulation/Robot.h"

namespace taviro {

TRobot::TRobot(const TRobot& source)
    : TAgent(source), Brain(source.Brain ? source.Brain->Clone() : nullptr),
      Body(source.Body ? source.Body->Clone() : nullptr), Name(source.Name)
{
}

std::unique_ptr<TAgent> TRobot::Clone() const { return std::make_unique<TRobot>(*this); }

void TRobot::Step(double dt)
{
    PLATFORM_ASSERT(Brain && Body);
    // The readings come from the previous step's ReadSensors, which the simulation calls after
    // Move, so the brain acts on where the body last ended up.
    Brain->ReadInputs(Body->Sensors);
    Brain->Update(dt);
    Brain->WriteOutputs(Body->Motors);
    Body->UpdateMotors();
}

void TRobot::Move(TArena& arena, double dt)
{
    PLATFORM_ASSERT(Body);
    Body->Move(arena, dt);
    DistanceTraveled = Body->GetDistanceTraveled();
}

void TRobot::Mutate()
{
    PLATFORM_ASSERT(Brain);
    Brain->Mutate();
}

void TRobot::Reset()
{
    PLATFORM_ASSERT(Brain && Body);
    Body->Reset();
    Brain->Reset();
}

}  // namespace taviro
