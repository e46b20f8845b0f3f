// One generation step of 100 individuals with an agent whose copy and mutation
// cost next to nothing, so the figure is the engine's own overhead.
#include "engine/EA.h"

#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace taviro;

class TTrivialAgent : public TAgent {
public:
    std::unique_ptr<TAgent> Clone() const override { return std::make_unique<TTrivialAgent>(*this); }
    void Step(double) override {}
    void Move(TArena&, double) override {}
    void Mutate() override { Gene = Gene + platform::Random(); }
    double Gene = 0.0;
};

void MakeNewGeneration(benchmark::State& state, std::uint8_t selection, std::uint8_t replacement)
{
    constexpr int N = 100;
    TEAParameters parameters;  // tournament of 5, elitism, ranking
    parameters.SelectionScheme = selection;
    parameters.ReplacementScheme = replacement;
    parameters.CrossoverProbability = 0.0;
    TEA ea;
    ea.SetParameters(parameters);
    TTrivialAgent agent;
    for (int i = 1; i <= N; ++i) {
        agent.Fitness = (i * 7919) % 101;
        ea.Population().AddIndividual(agent);
    }
    platform::SetRandSeed(1);
    for (auto _ : state) {
        ea.MakeNewGeneration();
        benchmark::DoNotOptimize(&ea.Population());
    }
    // Inverted rate: seconds per individual, printed with its SI prefix (ns).
    state.counters["per_individual"] = benchmark::Counter(static_cast<double>(state.iterations()) * N,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(MakeNewGeneration, GenerationalTournament, 0, 0);
BENCHMARK_CAPTURE(MakeNewGeneration, GenerationalRouletteRanked, 1, 0);
BENCHMARK_CAPTURE(MakeNewGeneration, SteadyStateTournament, 0, 1);
