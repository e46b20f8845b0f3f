/*
 * Runs one robot in an arena in fixed time steps until a rule ends the run. The order of calls is
 * SetParameters, SetArena, SetAgent, SetupCollisionManager, and then Step or Run. Each step feeds
 * the body's readings to the brain, lets the chosen behaviour drive the body, and then asks the
 * virtual rules for the fitness and whether the run is over. Time and Steps are reset only by
 * setup, and a new agent needs setup again.
 */
#include "kestolib/RobotSimulation.h"

#include <cmath>

#include "platform/NumberText.h"
#include "platform/TextLineReader.h"

namespace kesto {

void TRobotSimulation::Reset()
{
    Finished = false;
    Time = 0.0;
    Steps = 0;
    TerminationEvent = 0;
}

void TRobotSimulation::SetParameters(const TRobotSimulationParameters& parameters)
{
    // A run must be able to end: time has to advance by a real amount each
    // step and reach a real limit.
    if (!(parameters.TimeStep > 0) || !std::isfinite(parameters.TimeStep))
        throw platform::Exception("The time step must be a positive number of seconds, not "
                                  + platform::FloatToStrExactInvariant(parameters.TimeStep) + ".");
    // A zero or negative maximum time is accepted; the first step then ends the run with event 2.
    if (!std::isfinite(parameters.MaximumTime))
        throw platform::Exception("The maximum time must be a finite number of seconds, not "
                                  + platform::FloatToStrExactInvariant(parameters.MaximumTime) + ".");
    MaximumTime = parameters.MaximumTime;
    TimeStep = parameters.TimeStep;
}

void TRobotSimulation::Run()
{
    // Step raises before setup, so Run on a simulation that is not set up raises instead of
    // looping forever.
    while (!Finished)
        Step();
}

void TRobotSimulation::SetAgent(TAgent* agent)
{
    auto* robot = dynamic_cast<TRobot*>(agent);
    if (agent != nullptr && robot == nullptr)
        throw platform::Exception("A robot simulation simulates robots only.");
    Agent = agent;
    Robot_ = robot;
    // A new robot has not had its sensors read, so setup must run again.
    SetUp_ = false;
}

void TRobotSimulation::SetupCollisionManager()
{
    if (Arena == nullptr || Robot_ == nullptr)
        throw platform::Exception("A robot simulation needs an arena and a robot before it is set up.");
    if (Robot_->Body == nullptr || Robot_->Brain == nullptr || !Robot_->Brain->HasUtilityFunctions())
        throw platform::Exception("The robot " + platform::QuotedText(Robot_->Name)
                                  + " is not prepared: its brain has no utility functions.");
    if (!(TimeStep > 0) || !std::isfinite(TimeStep) || !std::isfinite(MaximumTime))
        throw platform::Exception("A robot simulation needs its parameters before it is set up.");
    // Reset brings time and the step count back to zero, so a simulation can be set up again and
    // reused.
    Reset();
    // The first decision needs readings at the start pose.
    Robot_->Body->ReadSensors(*Arena);
    SetUp_ = true;
}

void TRobotSimulation::Step()
{
    if (Finished)
        return;
    if (!SetUp_)
        throw platform::Exception("The robot simulation is not set up: set parameters, arena and robot, then "
                                  "SetupCollisionManager.");
    TBody& body = *Robot_->Body;
    TBrain& brain = *Robot_->Brain;
    // The negated comparison `!(x > 0)` rejects NaN as well as zero and negative steps.
    const double dt = TimeStep;

    brain.Decide(body.StrongestReading(), body.Battery.Level);
    TBehavior* active = brain.ActiveBehavior;
    active->Act(body);
    body.UpdateBattery(dt);
    const double distance = body.Move(*Arena, dt);
    active->Observe(distance, dt);
    Steps = Steps + 1;
    // Time is the step count times the step and is not summed step by step, so rounding does not
    // build up. For example, with TimeStep 0.1, step 3 gives exactly 3 * 0.1.
    Time = static_cast<double>(Steps) * TimeStep;
    // The sensors are read after the move, so the next decision and the collision and fitness
    // rules see the new pose.
    body.ReadSensors(*Arena);

    UpdateFitness();
    CheckTermination();
    if (Finished)
        FinalizeFitness();
}

bool TRobotSimulation::CheckForCollisions() const
{
    if (Arena == nullptr || Robot_ == nullptr || Robot_->Body == nullptr)
        return false;
    return Robot_->Body->Collides(*Arena);
}

void TRobotSimulation::UpdateFitness() { Robot_->Fitness = Robot_->Body->DistanceTraveled; }

void TRobotSimulation::FinalizeFitness() {}

void TRobotSimulation::CheckTermination()
{
    // Time is checked first, so a collision on the step that reaches the maximum time is reported
    // as event 2.
    if (Time >= MaximumTime) {
        Finished = true;
        TerminationEvent = 2;
    } else if (CheckForCollisions()) {
        Finished = true;
        TerminationEvent = 1;
    }
}

}  // namespace kesto
