#include "optimizer/EA.h"

#include "optimizer/Crossover.h"
#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/Random.h"

#include <limits>
#include <utility>

namespace plendor {

void TEAParameters::SetDefaults()
{
    PopulationSize = 100;
    Encoding = EncodingBinary;
    GenesPerVariable = 25;
    NumberOfSubpopulations = 1;
    TunnelingProbability = 0.005;
    SelectionScheme = SelectionTournament;
    TournamentSize = 5;
    TournamentSelectionProbability = 0.75;
    UseFitnessRanking = true;
    UseElitism = true;
    ReplacementScheme = ReplacementGenerational;
    CrossoverProbability = 0.8;
    CrossoverStyle = 0;
    MutationRate = 0.02;
    CreepProbability = 0.0;
    CreepStyle = 0;
    CreepRate = 0.1;
}

TEA::TEA() : Population_(std::make_unique<TPopulation>()), Old_(std::make_unique<TPopulation>()) {}

TEA::~TEA() = default;

void TEA::SetParameters(const TEAParameters& p)
{
    Encoding = p.Encoding;
    NumberOfSubpopulations = p.NumberOfSubpopulations;
    TunnelingProbability = p.TunnelingProbability;
    SelectionScheme = p.SelectionScheme;
    TournamentSize = p.TournamentSize;
    TournamentSelectionProbability = p.TournamentSelectionProbability;
    UseFitnessRanking = p.UseFitnessRanking;
    UseElitism = p.UseElitism;
    ReplacementScheme = p.ReplacementScheme;
    CrossoverProbability = p.CrossoverProbability;
    CrossoverStyle = p.CrossoverStyle;
    MutationRate = p.MutationRate;
    CreepProbability = p.CreepProbability;
    CreepStyle = p.CreepStyle;
    CreepRate = p.CreepRate;
}

double TEA::EvaluateIndividual(int i)
{
    TAgent& agent = Population_->GetVal(i);
    agent.Decode();
    agent.Evaluate();
    CountEvaluation();
    return agent.Fitness;
}

void TEA::EvaluatePopulation()
{
    const int n = Population_->GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i)
        EvaluateIndividual(i);
}

void TEA::MakeNewGeneration()
{
    if (ReplacementScheme == ReplacementGenerational)
        ReplaceGenerational();
    else
        ReplaceSteadyState();
    ++Generation_;
}

int TEA::Select(const TPopulation& p)
{
    return SelectionScheme == SelectionRouletteWheel ? RouletteWheelSelect(p) : TournamentSelect(p);
}

void TEA::PrepareSelection(TPopulation& p)
{
    if (SelectionScheme != SelectionRouletteWheel)
        return;
    if (UseFitnessRanking)
        p.AssignRankFitness();
    BuildCumulativeProbabilities(p);
}

void TEA::AddCopy(const TAgent& source)
{
    if (!Spare_.empty()) {
        std::unique_ptr<TAgent> agent = std::move(Spare_.back());
        Spare_.pop_back();
        if (agent->CopyFrom(source)) {
            Population_->Adopt(std::move(agent));
            return;
        }
    }
    Population_->AddIndividual(source);
}

void TEA::CopyInto(std::unique_ptr<TAgent>& slot, const TAgent& source)
{
    if (slot && slot->CopyFrom(source))
        return;
    slot = source.Clone();
}

void TEA::ReplaceGenerational()
{
    const int N = Population_->GetNumberOfIndividuals();
    PLATFORM_ASSERT(N >= 1);
    // The live population becomes the old one as it is; the new one is built in
    // the individuals freed by the previous step.
    std::swap(Population_, Old_);
    const TPopulation& old = *Old_;
    try {
        Population_->Reserve(N + 2);
        int n = 0;
        if (UseElitism) {
            AddCopy(old.GetBestIndividual());
            n = 1;
        }
        PrepareSelection(*Old_);
        do {
            const int i1 = Select(old);
            const int i2 = Select(old);
            const double r = platform::Random();
            AddCopy(old.GetVal(i1));
            AddCopy(old.GetVal(i2));
            if (r < CrossoverProbability)
                ExchangeGenes(Population_->GetVal(n + 1), Population_->GetVal(n + 2), CrossoverStyle);
            n += 2;
            Population_->GetVal(n - 1).Mutate();
            Population_->GetVal(n).Mutate();
        } while (n < N - 1);
        if (n < N) {
            const int i = Select(old);
            AddCopy(old.GetVal(i));
            ++n;
            Population_->GetVal(n).Mutate();
        }
    } catch (...) {
        // Leave the population as it was before the step.
        Population_->ReleaseAll(Spare_);
        std::swap(Population_, Old_);
        throw;
    }
    Old_->ReleaseAll(Spare_);
}

void TEA::ReplaceSteadyState()
{
    TPopulation& p = *Population_;
    PLATFORM_ASSERT(p.GetNumberOfIndividuals() >= 2);
    const int w1 = p.GetIndexOfWorst();
    const int w2 = p.GetIndexOfSecondWorst();
    PrepareSelection(p);
    const int i1 = Select(p);
    const int i2 = Select(p);
    const double r = platform::Random();
    // Both copies are made before anything is replaced: i1 or i2 may be w1 or w2.
    CopyInto(New1_, p.GetVal(i1));
    CopyInto(New2_, p.GetVal(i2));
    if (r < CrossoverProbability)
        ExchangeGenes(*New1_, *New2_, CrossoverStyle);
    New1_ = p.SetVal(w1, std::move(New1_));
    New2_ = p.SetVal(w2, std::move(New2_));
    p.GetVal(w1).Mutate();
    p.GetVal(w2).Mutate();
}

int TEA::TournamentSelect(const TPopulation& p)
{
    const int N = p.GetNumberOfIndividuals();
    const int K = TournamentSize;
    PLATFORM_ASSERT(N >= 1 && K >= 1);
    Candidates_.resize(static_cast<std::size_t>(K) + 1);
    int w = 1;
    // Below every fitness, so the fittest candidate wins also among negative values.
    double best = -std::numeric_limits<double>::infinity();
    for (int k = 1; k <= K; ++k) {
        const int c = static_cast<int>(N * platform::Random()) + 1;
        Candidates_[static_cast<std::size_t>(k)] = c;
        const double f = p.GetVal(c).Fitness;
        if (f > best) {
            best = f;
            w = k;
        }
    }
    if (platform::Random() < TournamentSelectionProbability)
        return Candidates_[static_cast<std::size_t>(w)];
    return Candidates_[static_cast<std::size_t>(static_cast<int>(platform::Random() * K) + 1)];
}

void TEA::BuildCumulativeProbabilities(const TPopulation& p)
{
    const int N = p.GetNumberOfIndividuals();
    PLATFORM_ASSERT(N >= 1);
    std::vector<double>& t = CumulativeProbabilities_;
    t.resize(static_cast<std::size_t>(N));
    if (UseFitnessRanking) {
        for (int i = 1; i <= N; ++i)
            t[static_cast<std::size_t>(i - 1)] = p.GetVal(i).RankFitness;
    } else {
        // Negative fitness is shifted for the weights only; the individuals keep
        // their true values.
        const double m = p.GetMinimumFitness();
        for (int i = 1; i <= N; ++i) {
            const double f = p.GetVal(i).Fitness;
            t[static_cast<std::size_t>(i - 1)] = m < 0.0 ? f - m + 1e-16 : f;
        }
    }
    double s = 0.0;
    for (double v : t)
        s += v;
    for (std::size_t i = 1; i < t.size(); ++i)
        t[i] = t[i] + t[i - 1];
    if (s == 0.0)
        return;  // the wheel turns uniform; see RouletteWheelSelect
    for (double& v : t)
        v = v / s;
}

int TEA::RouletteWheelSelect(const TPopulation& p)
{
    const int N = p.GetNumberOfIndividuals();
    const std::vector<double>& t = CumulativeProbabilities_;
    PLATFORM_ASSERT(N >= 1 && static_cast<int>(t.size()) == N);
    const double r = platform::Random();
    // A total weight of 0 (every fitness 0) leaves no table: every index is equally likely.
    if (t[static_cast<std::size_t>(N - 1)] == 0.0)
        return static_cast<int>(r * N) + 1;
    for (int i = 1; i <= N; ++i)
        if (t[static_cast<std::size_t>(i - 1)] > r)
            return i;
    return N;
}

int ChromosomeLengthFor(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction)
{
    const int n = objectiveFunction.NumberOfVariables;
    PLATFORM_ASSERT(n >= 0);
    if (parameters.Encoding == EncodingReal)
        return n;
    PLATFORM_ASSERT(parameters.GenesPerVariable >= 1);
    const std::int64_t length = static_cast<std::int64_t>(n) * parameters.GenesPerVariable;
    PLATFORM_ASSERT(length <= std::numeric_limits<std::int32_t>::max());
    return static_cast<int>(length);
}

std::unique_ptr<TEA> BuildRun(const TEAParameters& parameters, const TMathematicalFunction& objectiveFunction)
{
    PLATFORM_ASSERT(parameters.PopulationSize >= 1);
    PLATFORM_ASSERT(parameters.ReplacementScheme == ReplacementGenerational || parameters.PopulationSize >= 2);
    PLATFORM_ASSERT(parameters.TournamentSize >= 1);
    auto ea = std::make_unique<TEA>();
    ea->SetParameters(parameters);
    const int length = ChromosomeLengthFor(parameters, objectiveFunction);
    TPopulation& population = ea->Population();
    population.Reserve(parameters.PopulationSize);
    for (int k = 1; k <= parameters.PopulationSize; ++k) {
        // Adopting the new individual leaves the same population as adding a clone
        // of it and freeing it.
        auto agent = std::make_unique<TFunctionOptimizationAgent>(objectiveFunction, length);
        agent->SetEncoding(parameters.Encoding);
        agent->SetGenesPerVariable(parameters.GenesPerVariable);
        agent->SetMutationRate(parameters.MutationRate);
        agent->SetCreepParameters(parameters.CreepStyle, parameters.CreepProbability, parameters.CreepRate);
        population.Adopt(std::move(agent));
    }
    if (parameters.Encoding == EncodingBinary)
        for (int k = 1; k <= population.GetNumberOfIndividuals(); ++k)
            RoundGenes(static_cast<TFunctionOptimizationAgent&>(population.GetVal(k)));
    return ea;
}

}  // namespace plendor
