// Speed of the function maximiser: a whole generational run on Psi with the
// default settings, the Psi function alone, and the parts of one individual's
// work per generation (decoding, mutation, the generation step).
#include "optimizer/EA.h"
#include "optimizer/FunctionOptimizationAgent.h"

#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace plendor;

namespace {

// The objective window's default: Psi of order 10, alpha 0.1, beta 20 on [-1, 1].
struct DefaultPsi {
    DefaultPsi()
    {
        psi.SetParameters(10, 0.1, 20.0);
        psi.SetRange(-1.0, 1.0);
    }
    TPsi psi;
};

// Ten variables on [-1, 1] and a value that costs nothing: what a run spends
// beyond its objective function.
class TNullFunction : public TMathematicalFunction {
public:
    TNullFunction()
    {
        NumberOfVariables = 10;
        SetRange(-1.0, 1.0);
    }
    void SetNumberOfVariables(int n) override { NumberOfVariables = n; }
    double Evaluate(const TVector& x) const override { return x.GetVal(1); }
};

void RunEvaluations(benchmark::State& state, const TMathematicalFunction& f)
{
    const TEAParameters parameters;
    constexpr int Evaluations = 100000;
    double best = 0.0;
    for (auto _ : state) {
        platform::SetRandSeed(12411);
        auto ea = BuildRun(parameters, f);
        while (ea->EvaluationCount() < Evaluations) {
            const int n = ea->Population().GetNumberOfIndividuals();
            for (int i = 1; i <= n; ++i)
                ea->EvaluateIndividual(i);
            ea->MakeNewGeneration();
        }
        best = ea->Population().GetMaximumFitness();
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * Evaluations);
    state.counters["best"] = best;
}

}  // namespace

// 100,000 evaluations: 1000 generations of 100, as a run window drives them.
static void BM_GenerationalRun(benchmark::State& state)
{
    DefaultPsi f;
    RunEvaluations(state, f.psi);
}
BENCHMARK(BM_GenerationalRun)->Unit(benchmark::kMillisecond);

// The same run with a function that costs nothing: the overhead per evaluation.
static void BM_GenerationalRunWithoutFunction(benchmark::State& state)
{
    TNullFunction f;
    RunEvaluations(state, f);
}
BENCHMARK(BM_GenerationalRunWithoutFunction)->Unit(benchmark::kMillisecond);

static void BM_Psi(benchmark::State& state)
{
    DefaultPsi f;
    platform::SetRandSeed(1);
    TVector x(10);
    x.RandomFill(-1.0, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x.Slots());
        benchmark::DoNotOptimize(f.psi.Evaluate(x));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Psi);

static void BM_DecodeBinary(benchmark::State& state)
{
    // A population's worth of different chromosomes, so that no branch can learn
    // the bits.
    DefaultPsi f;
    platform::SetRandSeed(1);
    std::vector<TFunctionOptimizationAgent> agents;
    for (int i = 0; i < 100; ++i) {
        agents.emplace_back(f.psi, 250);
        agents.back().SetGenesPerVariable(25);
        RoundGenes(agents.back());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        TFunctionOptimizationAgent& a = agents[i];
        i = i + 1 == agents.size() ? 0 : i + 1;
        a.Decode();
        benchmark::DoNotOptimize(a.Variables.Slots());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeBinary);

static void BM_MutateBinary(benchmark::State& state)
{
    DefaultPsi f;
    platform::SetRandSeed(1);
    TFunctionOptimizationAgent a(f.psi, 250);
    a.SetGenesPerVariable(25);
    a.SetMutationRate(0.02);
    RoundGenes(a);
    for (auto _ : state) {
        a.Mutate();
        benchmark::DoNotOptimize(a.Chromosome.Slots());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutateBinary);

// One generational step of 100 individuals without evaluation; per individual.
static void BM_GenerationStep(benchmark::State& state)
{
    DefaultPsi f;
    const TEAParameters parameters;
    platform::SetRandSeed(12411);
    auto ea = BuildRun(parameters, f.psi);
    ea->EvaluatePopulation();
    for (auto _ : state)
        ea->MakeNewGeneration();
    state.SetItemsProcessed(state.iterations() * parameters.PopulationSize);
}
BENCHMARK(BM_GenerationStep);

// One generation step of the largest population the settings allow, with the
// roulette wheel and linear ranking: the ranks and every selection, per
// individual bred.
static void BM_RankedRouletteGenerationStep(benchmark::State& state)
{
    TNullFunction f;
    TEAParameters parameters;
    parameters.PopulationSize = static_cast<int>(state.range(0));
    parameters.SelectionScheme = evolution::SelectionRouletteWheel;
    parameters.UseFitnessRanking = true;
    platform::SetRandSeed(12411);
    auto ea = BuildRun(parameters, f);
    for (auto _ : state) {
        state.PauseTiming();
        const int n = ea->Population().GetNumberOfIndividuals();
        for (int i = 1; i <= n; ++i)
            ea->EvaluateIndividual(i);
        state.ResumeTiming();
        ea->MakeNewGeneration();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RankedRouletteGenerationStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
