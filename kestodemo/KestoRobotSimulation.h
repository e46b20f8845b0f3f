#pragma once
// The robot simulation of the evolution window: it ends a run at the maximum
// time, at a collision or when the battery is empty, and scores a robot by the
// distance its "MoveForward" behaviour drove.
#include "kestolib/RobotSimulation.h"

namespace kestodemo {

// The codes the simulation keeps in TRobotSimulation::TerminationEvent; any
// other value means that no event was recorded.
enum TTerminationEvent : std::uint8_t {
    teCollision = 1,
    teMaximumTimeReached = 2,
    teBatteryDepletion = 3,
};

class TKestoRobotSimulation : public kesto::TRobotSimulation {
public:
    // Time first, then a collision, then an empty battery: when several hold
    // in one step the earlier one is the recorded event.
    void CheckTermination() override;
    // Books the running behaviours; the fitness is behaviour 1's value.
    void FinalizeFitness() override;
};

}  // namespace kestodemo
