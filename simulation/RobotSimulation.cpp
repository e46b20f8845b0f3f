/*
 * Runs one evaluation step by step: Step advances Time, lets the agent think, and for a robot
 * agent moves its body, rereads its sensors and sets Fitness from the odometer. It then optionally
 * moves the obstacles and finishes on a collision or at MaximumTime. SetAgent keeps a robot
 * pointer beside the base agent pointer.
 */
#include "simulation/RobotSimulation.h"

#include "simulation/Arena.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/Robot.h"

#include "engine/BasicFunctions.h"
#include "platform/NumberText.h"

#include <cmath>

namespace taviro {

namespace {

// A run must be able to end: time has to advance by a real amount each step
// and reach a real limit.
void CheckTiming(double maximumTime, double timeStep)
{
    // The negated comparison also refuses NaN, because NaN > 0 is false; a step of 0 or -0.01
    // throws too.
    if (!(timeStep > 0) || !std::isfinite(timeStep))
        throw platform::Exception("The time step must be a positive number of seconds; "
                                  + platform::FloatToStrExact(timeStep) + " cannot end an evaluation.");
    if (!std::isfinite(maximumTime))
        throw platform::Exception("The maximum time must be a finite number of seconds; "
                                  + platform::FloatToStrExact(maximumTime) + " cannot end an evaluation.");
}

}  // namespace

void TRobotSimulation::Reset()
{
    Time = 0.0;
    Finished = false;
    PLATFORM_ASSERT(Arena_ != nullptr);
    Arena_->RestoreInitialState();
}

void TRobotSimulation::SetParameters(const TSimulationParameters& parameters)
{
    const auto* p = dynamic_cast<const TRobotSimulationParameters*>(&parameters);
    if (p == nullptr)
        throw platform::Exception("Invalid class typecast: a robot simulation needs robot simulation parameters");
    CheckTiming(p->MaximumTime, p->TimeStep);
    MaximumTime = p->MaximumTime;
    TimeStep = p->TimeStep;
}

void TRobotSimulation::SetAgent(TAgent* agent)
{
    TSimulation::SetAgent(agent);
    // Null when the agent is not a TRobot; Step then only calls the agent's Step and skips moving,
    // sensing, fitness and any collision test.
    Robot_ = dynamic_cast<TRobot*>(agent);
}

TDifferentiallySteeredBody* TRobotSimulation::RobotBody()
{
    if (Robot_ == nullptr)
        return nullptr;
    // Tested at every call: the run window may give the robot another body.
    return dynamic_cast<TDifferentiallySteeredBody*>(Robot_->Body.get());
}

void TRobotSimulation::Step()
{
    // Checked again because MaximumTime and TimeStep are public fields that can change after
    // SetParameters.
    CheckTiming(MaximumTime, TimeStep);
    PLATFORM_ASSERT(Agent_ != nullptr);
    const double dt = TimeStep;
    Time = Time + dt;
    Agent_->Step(dt);
    if (Robot_ != nullptr) {
        PLATFORM_ASSERT(Arena_ != nullptr && Robot_->Body != nullptr);
        Robot_->Move(*Arena_, dt);
        Robot_->Body->ReadSensors(*Arena_);
        // Fitness follows the odometer at every step, so it holds the distance reached at the step
        // the run finishes.
        Robot_->Fitness = Robot_->Body->GetDistanceTraveled();
    }
    Agent_->Time = Time;
    if (!StaticEnvironment) {
        PLATFORM_ASSERT(Arena_ != nullptr);
        Arena_->MoveObjects(dt);
    }
    const bool collided = CheckForCollisions();
    // With MaximumTime 1 and TimeStep 0.3, Time is 1.2 when this is first true, so Time can pass
    // the limit by up to one step.
    if (Time >= MaximumTime || collided)
        Finished = true;
}

bool TRobotSimulation::CheckForCollisions()
{
    if (Arena_ == nullptr)
        return false;
    const TDifferentiallySteeredBody* body = RobotBody();
    if (body == nullptr)
        return false;
    const double x = body->Coordinates.X;
    const double y = body->Coordinates.Y;
    for (const TCylinderZ* obstacle : Arena_->Obstacles()) {
        const double d = Distance(obstacle->Position.GetVal(1), obstacle->Position.GetVal(2), x, y);
        // The clearance between the two circles: centres 1.0 m apart with radii 0.3 and 0.7 give a
        // gap of 0, which is not a collision.
        const double gap = d - body->Radius - obstacle->Radius;
        if (gap < 0)
            return true;
    }
    return false;
}

}  // namespace taviro
