#pragma once
// One evaluation of one individual in an arena with a fixed time step. A robot's
// fitness is the forward distance its odometer counted when the evaluation ends,
// by a collision with an obstacle or by the time limit.
#include "simulation/Simulation.h"

namespace taviro {

class TArena;
class TDifferentiallySteeredBody;
class TRobot;

class TRobotSimulationParameters : public TSimulationParameters {
public:
    double MaximumTime = 0.0;  // s, length of an evaluation
    double TimeStep = 0.0;     // s, integration step
};

class TRobotSimulation : public TSimulation {
public:
    TRobotSimulation() = default;

    // Nothing is simulated before parameters, arena and agent are set.
    void Reset() override;
    // Refuses (platform::Exception) a time step that is not a positive finite
    // number and a maximum time that is not finite, with which an evaluation
    // could never end; the simulation then keeps its previous values.
    void SetParameters(const TSimulationParameters& parameters) override;
    void Run() override {}
    void SetAgent(TAgent* agent) override;

    // The arena is not owned and must outlive the simulation's use of it.
    void SetArena(TArena* arena) { Arena_ = arena; }
    TArena* GetArena() const { return Arena_; }

    // One time step: sense, think, drive, move, read the sensors, move the
    // obstacles, test collision and time.
    void Step();
    // True when the robot's body overlaps an obstacle (touching is no collision).
    bool CheckForCollisions();

    bool Finished = false;
    double Time = 0.0;  // s since the start
    double MaximumTime = 0.0;
    double TimeStep = 0.0;
    bool StaticEnvironment = false;  // true: the obstacles stand still

private:
    TDifferentiallySteeredBody* RobotBody();

    TArena* Arena_ = nullptr;
    TRobot* Robot_ = nullptr;  // the agent when it is a robot
};

}  // namespace taviro
