/*
 * Supplies the demonstration's end-of-run test and its fitness to the library's robot simulation.
 */
#include "kestodemo/KestoRobotSimulation.h"

namespace kestodemo {

void TKestoRobotSimulation::CheckTermination()
{
    // The test is >=, so a run also ends when Time lands exactly on MaximumTime.
    if (Time >= MaximumTime) {
        Finished = true;
        TerminationEvent = teMaximumTimeReached;
    } else if (CheckForCollisions()) {
        Finished = true;
        TerminationEvent = teCollision;
    } else if (GetRobot()->Body->Battery.Level > 0.0) {
        // still running
    } else {
        Finished = true;
        TerminationEvent = teBatteryDepletion;
    }
}

void TKestoRobotSimulation::FinalizeFitness()
{
    kesto::TRobot& robot = *GetRobot();
    robot.Brain->ExitAllActiveBehaviors();
    robot.Fitness = robot.Brain->BehaviorList.GetBehavior(1).Value;
}

}  // namespace kestodemo
