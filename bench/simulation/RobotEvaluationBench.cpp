// One evaluation of the default robot: 20 s of simulated time at 0.01 s, with
// static and with moving obstacles, in the sample arena and in one of ten
// cylinders. Reports nanoseconds per simulation step.
#include "platform/Random.h"
#include "simulation/Arena.h"
#include "simulation/DefaultRobot.h"
#include "simulation/RobotSimulation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace taviro;

// 2000 steps of 0.01 s cover the 20 s of MaximumTime, and each timed iteration runs exactly this
// many steps.
constexpr int kSteps = 2000;

// The sample arena the program offers; none when it is missing.
std::unique_ptr<TArena> SampleArena()
{
    // SUITE_SOURCE_DIR is used here as a compile-time macro, with no environment override.
    const std::filesystem::path file = std::filesystem::path(SUITE_SOURCE_DIR) / "data/arenas/DefaultArena.txt";
    // A missing file gives null instead of an exception, so Evaluation can skip this benchmark
    // with a message and the others still run.
    if (!std::filesystem::exists(file))
        return nullptr;
    return std::make_unique<TArena>(file.string());
}

// A 2 m x 2 m floor, four walls and ten cylinders.
std::unique_ptr<TArena> TenCylinderArena()
{
    auto arena = std::make_unique<TArena>();
    auto floor = std::make_unique<TBasicFloor>();
    floor->Width = 2.0;
    floor->Length = 2.0;
    arena->AddObject(std::move(floor));
    for (int i = 0; i < 4; ++i) {
        auto wall = std::make_unique<TWall>();
        wall->Length = 2.0;
        // The i==0 and i==1 cases give x = 1 and x = -1; the i==2 and i==3 cases give y = 1 and y
        // = -1; so the four walls stand at (1,0), (-1,0), (0,1) and (0,-1), one on each edge of
        // the 2 m floor around the origin.
        wall->SetPosition(1, i == 0 ? 1.0 : i == 1 ? -1.0 : 0.0);
        wall->SetPosition(2, i == 2 ? 1.0 : i == 3 ? -1.0 : 0.0);
        arena->AddObject(std::move(wall));
    }
    // Every spot lies within ±0.8 m, so each cylinder of radius 0.05 stays clear of the walls at
    // ±1 m.
    const double spots[10][2] = {{0.5, 0.1},  {-0.4, 0.6}, {0.2, -0.7}, {-0.8, -0.3}, {0.7, 0.7},
                                 {-0.6, 0.1}, {0.1, 0.5},  {0.8, -0.5}, {-0.2, -0.4}, {0.4, -0.2}};
    for (const auto& s : spots) {
        auto c = std::make_unique<TCylinderZ>();
        c->SetPosition(1, s[0]);
        c->SetPosition(2, s[1]);
        c->Radius = 0.05;
        c->Height = 0.1;
        arena->AddObject(std::move(c));
    }
    arena->Wrap = true;
    // This is called after every object is added, so each iteration's RestoreInitialState returns
    // to this full layout.
    arena->SaveInitialState();
    return arena;
}

void Evaluation(benchmark::State& state, std::unique_ptr<TArena> arena, bool staticEnvironment)
{
    if (!arena) {
        state.SkipWithError("data/arenas/DefaultArena.txt is missing");
        return;
    }
    // The seed is fixed before the robot is built, so every benchmark starts the generator at the
    // same point.
    platform::SetRandSeed(1);
    auto robot = std::move(CreateDefaultRobot().Robot);
    TRobotSimulationParameters parameters;
    parameters.MaximumTime = 20.0;
    parameters.TimeStep = 0.01;
    int finishedAt = 0;
    for (auto _ : state) {
        // The simulation is new in each iteration, but the robot and arena are reused, so Reset
        // and RestoreInitialState must run before the agent is set to start each iteration from
        // the same state.
        TRobotSimulation simulation;
        simulation.SetParameters(parameters);
        simulation.SetArena(arena.get());
        robot->Reset();
        arena->RestoreInitialState();
        simulation.SetAgent(robot.get());
        simulation.StaticEnvironment = staticEnvironment;
        // The fixed value 7 and the speed range from 0 to 0.05 are the same in every iteration.
        if (!staticEnvironment)
            arena->RandomizeObstacleVelocities(7, 0.0, 0.05);
        // Every step is timed, also those after a collision would have ended the run.
        finishedAt = 0;
        for (int i = 1; i <= kSteps; ++i) {
            simulation.Step();
            // This records the first step at which Finished is set; it stays 0 if the run never
            // finishes within 2000 steps.
            if (simulation.Finished && finishedAt == 0)
                finishedAt = i;
        }
        benchmark::DoNotOptimize(robot->Fitness);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    // kIsRate divides the step count by the elapsed time and kInvert turns that into time per
    // step; for example, 2,000,000 steps in 2 s give 1e-6 s, which is 1000 ns per step.
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
    // This is the value from the last iteration only.
    state.counters["finished_at_step"] = finishedAt;
    state.counters["obstacles"] = static_cast<double>(arena->Obstacles().size());
}

void BM_SampleArenaStatic(benchmark::State& state) { Evaluation(state, SampleArena(), true); }
void BM_SampleArenaMoving(benchmark::State& state) { Evaluation(state, SampleArena(), false); }
void BM_TenCylindersStatic(benchmark::State& state) { Evaluation(state, TenCylinderArena(), true); }
void BM_TenCylindersMoving(benchmark::State& state) { Evaluation(state, TenCylinderArena(), false); }

BENCHMARK(BM_SampleArenaStatic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleArenaMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenCylindersStatic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenCylindersMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
