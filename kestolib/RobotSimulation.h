#pragma once
// One simulation of one robot in an arena with a fixed time step. Draws no
// random numbers: a copy replayed from the same start gives the same fitness
// bit for bit. Subclasses set termination and fitness through the virtual rules.
#include <cstdint>

#include "kestolib/Arena.h"
#include "kestolib/Robot.h"

namespace kesto {

class TRobotSimulationParameters {
public:
    double MaximumTime = 0.0;  // s
    double TimeStep = 0.0;     // s
};

class TRobotSimulation {
public:
    TRobotSimulation() = default;
    TRobotSimulation(const TRobotSimulation&) = delete;
    TRobotSimulation& operator=(const TRobotSimulation&) = delete;
    virtual ~TRobotSimulation() = default;

    // Time 0, not finished, no termination event.
    virtual void Reset();
    // Copies maximum time and time step. Raises (and keeps the old values) on a
    // time step that is not a positive finite number or a maximum time that is
    // not finite.
    virtual void SetParameters(const TRobotSimulationParameters& parameters);
    // Steps until finished.
    virtual void Run();
    // Base: the robot's Fitness := its body's distance travelled.
    virtual void UpdateFitness();
    // Base: nothing; called once, on the finishing step.
    virtual void FinalizeFitness();
    // Base: time reached (event 2), else a collision (event 1).
    virtual void CheckTermination();

    // Not owned; must outlive the simulation's use of it.
    void SetArena(TArena* arena) { Arena = arena; }
    // Not owned. Raises when the agent is not a robot.
    void SetAgent(TAgent* agent);
    // Readies the simulation after parameters, arena and agent: reads the
    // sensors at the start pose. Raises when something is missing.
    void SetupCollisionManager();

    // One time step: utilities, choice, wheels, battery, Euler step, Time, IR
    // readings, UpdateFitness, CheckTermination, and FinalizeFitness on the
    // finishing step. Nothing once Finished. Raises before setup.
    void Step();
    // True when the robot's body overlaps an obstacle.
    bool CheckForCollisions() const;

    // The agent as a robot (nullptr before SetAgent).
    TRobot* GetRobot() const { return Robot_; }

    TAgent* Agent = nullptr;
    TArena* Arena = nullptr;
    bool Finished = false;
    double Time = 0.0;  // steps * TimeStep
    double MaximumTime = 0.0;
    double TimeStep = 0.0;
    // 0: none; 1 collision; 2 maximum time reached; 3 battery depletion (subclasses).
    std::uint8_t TerminationEvent = 0;
    long long Steps = 0;

private:
    TRobot* Robot_ = nullptr;
    bool SetUp_ = false;
};

}  // namespace kesto
