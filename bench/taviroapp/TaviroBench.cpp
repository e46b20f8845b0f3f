// The run window's cost over the engine and the simulation alone: one
// generation of the default population (100) on the sample arena with moving
// obstacles, from a fixed clock seed, through the window with "Activate" off
// and walked directly, in pairs so both meet the same machine load; and the
// steps drawn per second with "Activate" on; and the memory Initialize takes
// at the largest sizes the bounds accept.
// Run in an X server: xvfb-run -a build/bench/taviroapp/taviroapp_bench
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "scene3d/GLSceneViewer.h"
#include "simulation/DefaultRobot.h"
#include "simulation/RobotSimulation.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/SizeLimits.h"

using namespace taviro;

namespace {

std::string ArenaFile()
{
    const char* dir = std::getenv("SUITE_SOURCE_DIR");
    return std::string(dir ? dir : SUITE_SOURCE_DIR) + "/data/arenas/DefaultArena.txt";
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// CPU seconds of this thread: the UI thread's own work, whatever else the machine runs.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

constexpr double MinVelocity = 0.0, MaxVelocity = 0.05;

// What Initialize may take at the largest sizes the bounds accept, in MB,
// beyond what the program holds once it has shown a view.
constexpr double InitializeBudgetMB = 256;

void FixClock()
{
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'123'456LL));
    platform::SetWallClock([fixed] { return fixed; });
}

// Fitness of every evaluation and the average label after the generation step.
struct Result {
    std::vector<double> fitness;
    std::string averageLabel;
    double seconds = 0.0;     // wall clock
    double cpuSeconds = 0.0;  // this thread
    bool operator==(const Result& o) const { return fitness == o.fitness && averageLabel == o.averageLabel; }
};

struct Settings {
    TEAParameters ea;  // the defaults: 100 individuals
    TDefaultRobot robot = CreateDefaultRobot();
};

std::unique_ptr<TExperimentForm> MakeForm(Settings& s)
{
    auto form = std::make_unique<TExperimentForm>();
    form->SetEAParameters(s.ea);
    form->SetTemplateRobot(*s.robot.Robot);
    form->SetBrainParameters(*s.robot.BrainParameters);
    form->SetArenaFileName(ArenaFile());
    form->StaticEnvironment = false;
    form->ObstacleMinVelocity = MinVelocity;
    form->ObstacleMaxVelocity = MaxVelocity;
    form->show();
    return form;
}

// As a person sees it before pressing Run EA: the view drawn once.
void SettleView(TExperimentForm& form)
{
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (form.Viewer->SceneViewer->FramesRendered() < 1 && Clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

// Run EA with Stop pressed at its first message point: one generation.
void RunOneGeneration(TExperimentForm& form)
{
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        form.StopEAButton->click();
        stop.stop();
    });
    stop.start(0);
    form.RunEAButton->click();
}

// Timed from the press of Run EA until the new generation stands; the end of
// the run (freeing the population and the view) is not part of a generation.
Result ThroughRunWindow(Settings& s)
{
    FixClock();
    auto form = MakeForm(s);
    form->InitializeButton->click();
    platform::SetWallClock({});
    Result r;
    if (!form->EA)
        return r;
    form->OnGenerationEvaluated = [&](const TEA& ea) {
        for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i)
            r.fitness.push_back(ea.Population().GetVal(i).Fitness);
    };
    Clock::time_point end;
    double cpuEnd = 0;
    form->OnNewGeneration = [&](const TEA&) {
        end = Clock::now();
        cpuEnd = ThreadSeconds();
        r.averageLabel = form->AverageLabel->text().toStdString();
    };
    SettleView(*form);
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadSeconds();
    RunOneGeneration(*form);
    r.seconds = Seconds(start, end);
    r.cpuSeconds = cpuEnd - cpuStart;
    return r;
}

// Initialize's part and the generation of Run EA, as the window does them.
Result EngineAndSimulationAlone(Settings& s)
{
    FixClock();
    platform::Randomize();
    platform::SetWallClock({});
    const auto seed = static_cast<std::int32_t>(platform::Trunc(platform::Random() * 100000)) + 1;
    TEA ea;
    ea.SetParameters(s.ea);
    for (int k = 1; k <= s.ea.PopulationSize; ++k) {
        TRobot r(*s.robot.Robot);
        r.Brain = std::make_unique<TSingleRNNBrain>(*s.robot.BrainParameters);
        ea.Population().AddIndividual(r);
    }
    TArena arena(ArenaFile());
    arena.RandomizeObstacleVelocities(seed, MinVelocity, MaxVelocity);

    Result r;
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadSeconds();
    TRobotSimulationParameters p;
    p.MaximumTime = 20.0;
    p.TimeStep = 0.01;
    for (int i = 1; i <= ea.Population().GetNumberOfIndividuals(); ++i) {
        TRobotSimulation sim;
        sim.SetParameters(p);
        sim.SetArena(&arena);
        auto& robot = dynamic_cast<TRobot&>(ea.Population().GetVal(i));
        robot.Reset();
        arena.RestoreInitialState();
        sim.SetAgent(&robot);
        sim.StaticEnvironment = false;
        arena.RandomizeObstacleVelocities(seed, MinVelocity, MaxVelocity);
        do
            sim.Step();
        while (!sim.Finished);
        r.fitness.push_back(robot.Fitness);
    }
    ea.MakeNewGeneration();
    r.averageLabel = platform::Format("Average fitness: %.3f", ea.Population().GetAverageFitness());
    r.seconds = Seconds(start, Clock::now());
    r.cpuSeconds = ThreadSeconds() - cpuStart;
    return r;
}

// Each iteration: one generation through the window, then the same alone.
// The iteration time is the window's; the counters give both (medians, ms)
// and the ratio of each pair.
void BM_OneGeneration(benchmark::State& state)
{
    Settings s;
    std::vector<double> window, alone, ratio, cpuRatio;
    bool identical = true;
    for (auto _ : state) {
        const Result w = ThroughRunWindow(s);
        const Result a = EngineAndSimulationAlone(s);
        if (w.fitness.empty()) {
            state.SkipWithError("Initialize failed");
            break;
        }
        identical = identical && w == a;
        state.SetIterationTime(w.seconds);
        window.push_back(w.seconds * 1000);
        alone.push_back(a.seconds * 1000);
        ratio.push_back(w.seconds / a.seconds);
        cpuRatio.push_back(w.cpuSeconds / a.cpuSeconds);
    }
    state.counters["window_ms"] = Median(window);
    state.counters["alone_ms"] = Median(alone);
    state.counters["ratio"] = Median(ratio);
    state.counters["ratio_least"] = ratio.empty() ? 0.0 : *std::min_element(ratio.begin(), ratio.end());
    state.counters["ui_cpu_ratio"] = Median(cpuRatio);
    state.counters["identical"] = identical ? 1 : 0;
    if (!identical)
        state.SkipWithError("the run window's results differ from the engine's");
}

// "Activate" on: every step moves the model, re-places the arena and is drawn.
void BM_DrawnSteps(benchmark::State& state)
{
    Settings s;
    s.ea.PopulationSize = 1;
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FixClock();
        auto form = MakeForm(s);
        form->SimulationTimeBox->setText("3.0");
        form->InitializeButton->click();
        platform::SetWallClock({});
        form->chkVisualize->setChecked(true);
        form->OnGenerationEvaluated = [&](const TEA& ea) { steps += ea.Population().GetVal(1).Time / 0.01; };
        SettleView(*form);
        state.ResumeTiming();
        RunOneGeneration(*form);
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["steps_drawn_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
}

// Resident memory of this process in MB: now, or at its peak since the last
// ResetPeakMemory.
double MemoryMB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) / 1024;
    return -1;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Initialize through the run window at the largest sizes the bounds accept:
// the largest population of default robots, and populations right at the gene
// bound with mid-sized and the largest brains. Memory is the growth of the
// peak resident set over the process before, once it has shown a first view;
// a run keeps a second population, so the generation step after Initialize is
// measured too (evaluations are left out: they take no memory).
void BM_InitializeLargestPopulation(benchmark::State& state)
{
    Settings s;
    s.ea.PopulationSize = static_cast<int>(state.range(0));
    s.robot.BrainParameters->NumberOfNeurons = static_cast<int>(state.range(1));
    s.robot.Robot = AssembleRobot(*s.robot.BodyParameters, *s.robot.IRSensorParameters, *s.robot.MotorParameters,
                                  *s.robot.BrainParameters);
    {
        // The process's first view (OpenGL, fonts, textures) is paid before.
        Settings one;
        one.ea.PopulationSize = 1;
        MakeForm(one)->InitializeButton->click();
    }
    double initializeMB = 0, generationMB = 0, genes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = MakeForm(s);
        QApplication::processEvents();
        malloc_trim(0);  // what earlier benchmarks freed goes back, so growth shows
        const double before = MemoryMB("VmRSS");
        ResetPeakMemory();
        state.ResumeTiming();
        form->InitializeButton->click();
        state.PauseTiming();
        if (!form->EA) {
            state.SkipWithError("Initialize refused or failed");
            break;
        }
        initializeMB = MemoryMB("VmHWM") - before;
        form->EA->MakeNewGeneration();
        generationMB = MemoryMB("VmHWM") - before;
        genes = double(s.ea.PopulationSize) * double(NumberOfGenes(*s.robot.BrainParameters));
        form.reset();
        state.ResumeTiming();
    }
    state.counters["genes"] = genes;
    state.counters["initialize_MB"] = initializeMB;
    state.counters["with_generation_MB"] = generationMB;
    state.counters["budget_MB"] = InitializeBudgetMB;
    if (initializeMB > InitializeBudgetMB)
        state.SkipWithError("Initialize took more memory than its budget");
}

}  // namespace

BENCHMARK(BM_InitializeLargestPopulation)
    ->Args({MaxPopulationSize, 7})   // the default brain: 84 genes
    ->Args({MaxPopulationSize, 13})  // the most memory the bounds let through: 234 genes each
    ->Args({25'000, 20})             // 500 genes each, right at the gene bound
    ->Args({12, MaxNumberOfNeurons})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_OneGeneration)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();
BENCHMARK(BM_DrawnSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetDecimalSeparator('.');
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
