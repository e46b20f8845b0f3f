#pragma once
// The base of a simulation that evaluates one individual.
namespace taviro {

class TAgent;

class TSimulationParameters {
public:
    virtual ~TSimulationParameters() = default;
};

class TSimulation {
public:
    TSimulation() = default;
    TSimulation(const TSimulation&) = delete;
    TSimulation& operator=(const TSimulation&) = delete;
    virtual ~TSimulation() = default;

    virtual void Reset() {}
    virtual void SetParameters(const TSimulationParameters&) {}
    virtual void Run() = 0;

    // The agent is not owned and must outlive the simulation's use of it.
    virtual void SetAgent(TAgent* agent) { Agent_ = agent; }
    TAgent* GetAgent() const { return Agent_; }

protected:
    TAgent* Agent_ = nullptr;
};

}  // namespace taviro
