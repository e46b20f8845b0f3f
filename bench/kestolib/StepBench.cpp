// A simulation step of the sample exploration robot against a step of
// taviroapp's default robot, both in the sample arena of kestodemo with its
// posts standing still. Every step is timed: neither simulation ends at a
// collision here. Reports nanoseconds per step and, in BM_StepRatio, the ratio
// of the two measured in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "kestolib/Arena.h"
#include "kestolib/Robot.h"
#include "kestolib/RobotSimulation.h"
#include "platform/Random.h"
#include "simulation/DefaultRobot.h"
#include "simulation/RobotSimulation.h"

namespace {

constexpr int kSteps = 2000;

std::string DataFile(const char* name)
{
    return (std::filesystem::path(SUITE_SOURCE_DIR) / "data/kesto" / name).string();
}

// Runs to the time limit through collisions, still testing for them each step.
class TEndlessSimulation : public kesto::TRobotSimulation {
public:
    void CheckTermination() override
    {
        Collided = CheckForCollisions();
        if (Time >= MaximumTime)
            Finished = true;
    }
    bool Collided = false;
};

struct KestoRun {
    kesto::TArena arena{DataFile("KestoArena.txt")};
    kesto::TRobot robot;
    kesto::TRobotSimulationParameters parameters;

    KestoRun()
    {
        robot.LoadFromFile(DataFile("ExplorationRobot.txt"));
        platform::SetRandSeed(5004001);
        robot.Brain->GenerateRandomGenome(*robot.Genome, 2, 3.0);
        parameters.MaximumTime = 1e9;
        parameters.TimeStep = 0.01;
    }
    void Run()
    {
        TEndlessSimulation simulation;
        simulation.SetParameters(parameters);
        simulation.SetArena(&arena);
        robot.PrepareForSimulation();
        robot.CompletePreparation();
        simulation.SetAgent(&robot);
        simulation.SetupCollisionManager();
        for (int i = 0; i < kSteps; ++i)
            simulation.Step();
        benchmark::DoNotOptimize(robot.Fitness);
    }
};

struct TaviroRun {
    taviro::TArena arena{DataFile("KestoArena.txt")};
    std::unique_ptr<taviro::TRobot> robot;
    taviro::TRobotSimulationParameters parameters;

    TaviroRun()
    {
        platform::SetRandSeed(1);
        robot = std::move(taviro::CreateDefaultRobot().Robot);
        parameters.MaximumTime = 1e9;
        parameters.TimeStep = 0.01;
        arena.SaveInitialState();
    }
    void Run()
    {
        taviro::TRobotSimulation simulation;
        simulation.SetParameters(parameters);
        simulation.SetArena(&arena);
        robot->Reset();
        arena.RestoreInitialState();
        simulation.SetAgent(robot.get());
        simulation.StaticEnvironment = true;
        for (int i = 0; i < kSteps; ++i)
            simulation.Step();
        benchmark::DoNotOptimize(robot->Fitness);
    }
};

void PerStep(benchmark::State& state)
{
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}

void BM_KestoStep(benchmark::State& state)
{
    KestoRun run;
    for (auto _ : state)
        run.Run();
    PerStep(state);
}

void BM_TaviroDefaultRobotStep(benchmark::State& state)
{
    TaviroRun run;
    for (auto _ : state)
        run.Run();
    PerStep(state);
}

// Both, alternately, in one run: the ratio is kesto's time over taviroapp's.
void BM_StepRatio(benchmark::State& state)
{
    KestoRun kesto;
    TaviroRun taviro;
    using Clock = std::chrono::steady_clock;
    double kestoNs = 0, taviroNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        kesto.Run();
        const auto t1 = Clock::now();
        taviro.Run();
        const auto t2 = Clock::now();
        kestoNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        taviroNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["kesto_ns_per_step"] = kestoNs / steps;
    state.counters["taviro_ns_per_step"] = taviroNs / steps;
    state.counters["ratio"] = kestoNs / taviroNs;
}

BENCHMARK(BM_KestoStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaviroDefaultRobotStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
