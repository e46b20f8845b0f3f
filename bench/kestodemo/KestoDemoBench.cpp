// One generation at the evolution window's defaults, run by the window (its
// view not shown, messages processed as in a run) against the same generation
// run on the library alone; and an inspection replay's wall-clock time over
// its simulated time, with its CPU use. Run under xvfb-run -a (the replay
// draws its 3D view).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "kestodemo/KestoRobotSimulation.h"
#include "kestodemo/OstraEvolution.h"
#include "kestolib/Kesto.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string DataFile(const char* name)
{
    return (std::filesystem::path(SUITE_SOURCE_DIR) / "data/kesto" / name).string();
}

std::unique_ptr<kestodemo::TOstraEvolutionForm> InitializedForm(const char* maxTime = "100.0")
{
    auto form = std::make_unique<kestodemo::TOstraEvolutionForm>();
    form->ArenaFileNameBox->setText(QString::fromStdString(DataFile("KestoArena.txt")));
    form->RobotFileNameBox->setText(QString::fromStdString(DataFile("ExplorationRobot.txt")));
    form->MaximumSimulationTimeBox->setText(maxTime);
    form->InitializeButton->click();
    return form;
}

// The same first generation without a window: what the library costs.
struct LibraryRun {
    kesto::TArena arena{DataFile("KestoArena.txt")};
    kesto::TRobot templateRobot;
    kesto::TRobotSimulationParameters parameters;
    kesto::TEA ea;

    LibraryRun()
    {
        templateRobot.LoadFromFile(DataFile("ExplorationRobot.txt"));
        parameters.MaximumTime = 100.0;
        parameters.TimeStep = 0.01;
        platform::SetRandSeed(5004001);
        for (int i = 1; i <= 50; ++i) {
            templateRobot.Genome = std::make_unique<kesto::TGenome>();
            templateRobot.Brain->GenerateRandomGenome(*templateRobot.Genome, 2, 3.0);
            ea.Population.AddIndividual(templateRobot);
        }
    }

    double Generation()
    {
        double best = -1e10;
        for (int i = 1; i <= ea.Population.GetNumberOfIndividuals(); ++i) {
            kestodemo::TKestoRobotSimulation simulation;
            simulation.SetParameters(parameters);
            simulation.SetArena(&arena);
            auto& robot = dynamic_cast<kesto::TRobot&>(ea.Population.GetVal(i));
            robot.PrepareForSimulation();
            robot.CompletePreparation();
            simulation.SetAgent(&robot);
            simulation.SetupCollisionManager();
            do
                simulation.Step();
            while (!simulation.Finished);
            best = std::max(best, robot.Fitness);
        }
        ea.MakeNewGeneration();
        return best;
    }
};

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_GenerationInWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = InitializedForm();
        state.ResumeTiming();
        form->EvaluateGeneration();
    }
}
BENCHMARK(BM_GenerationInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerationLibraryAlone(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LibraryRun run;
        state.ResumeTiming();
        benchmark::DoNotOptimize(run.Generation());
    }
}
BENCHMARK(BM_GenerationLibraryAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in one run, alternating, best of each: window time over library time.
void BM_GenerationRatio(benchmark::State& state)
{
    double window = 1e300, library = 1e300;
    for (auto _ : state) {
        auto form = InitializedForm();
        auto start = Clock::now();
        form->EvaluateGeneration();
        window = std::min(window, SecondsSince(start));

        LibraryRun run;
        start = Clock::now();
        benchmark::DoNotOptimize(run.Generation());
        library = std::min(library, SecondsSince(start));
    }
    state.counters["window_ms"] = window * 1e3;
    state.counters["library_ms"] = library * 1e3;
    state.counters["ratio"] = window / library;
}
BENCHMARK(BM_GenerationRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The best robot after one generation, replayed at the speed of simulated time.
void BM_Replay(benchmark::State& state)
{
    QTemporaryDir work;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(work.path());
    double wallOverSimulated = 0, cpuShare = 0, simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = InitializedForm("10.0");
        form->show();
        form->EvaluateGeneration();
        form->InspectButtonClick();  // the first replay builds the view
        state.ResumeTiming();
        const auto start = Clock::now();
        const std::clock_t cpu = std::clock();
        form->InspectButtonClick();
        const double wall = SecondsSince(start);
        const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        // The caption shows the start of the last step.
        const QString caption = form->WorldViewGroupBox->title();
        simulated = caption.section('=', 1).trimmed().toDouble() + 0.01;
        wallOverSimulated = wall / simulated;
        cpuShare = cpuSeconds / wall;
    }
    QDir::setCurrent(oldDir);
    state.counters["simulated_s"] = simulated;
    state.counters["wall_over_simulated"] = wallOverSimulated;
    state.counters["cpu_share"] = cpuShare;
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
