#include "EA.h"

#include "platform/Random.h"

#include <cmath>

namespace taviro {

void TEAParameters::SetDefaults()
{
    PopulationSize = 100;
    Encoding = 0;
    GenesPerVariable = 25;
    NumberOfSubpopulations = 1;
    TunnelingProbability = 0.005;
    SelectionScheme = 0;
    TournamentSize = 5;
    TournamentSelectionProbability = 0.7;
    UseFitnessRanking = true;
    UseElitism = true;
    ReplacementScheme = 0;
    CrossoverProbability = 0.8;
    CrossoverStyle = 0;
    MutationRate = 0.02;
    CreepProbability = 0.25;
    CreepStyle = 1;
    CreepRate = 0.1;
}

TEA::TEA() : Population_(std::make_unique<TPopulation>()) {}

void TEA::SetParameters(const TEAParameters& parameters)
{
    Encoding = parameters.Encoding;
    NumberOfSubpopulations = parameters.NumberOfSubpopulations;
    TunnelingProbability = parameters.TunnelingProbability;
    SelectionScheme = parameters.SelectionScheme;
    TournamentSize = parameters.TournamentSize;
    TournamentSelectionProbability = parameters.TournamentSelectionProbability;
    UseFitnessRanking = parameters.UseFitnessRanking;
    UseElitism = parameters.UseElitism;
    ReplacementScheme = parameters.ReplacementScheme;
    CrossoverProbability = parameters.CrossoverProbability;
    CrossoverStyle = parameters.CrossoverStyle;
    MutationRate = parameters.MutationRate;
    CreepProbability = parameters.CreepProbability;
    CreepStyle = parameters.CreepStyle;
    CreepRate = parameters.CreepRate;
}

void TEA::MakeNewGeneration()
{
    // Contracts first, so a refused step leaves the population as it was.
    const int count = Population_->GetNumberOfIndividuals();
    PLATFORM_ASSERT(count >= 1);
    if (ReplacementScheme != 0)
        PLATFORM_ASSERT(count >= 2);
    if (SelectionScheme != 1)
        PLATFORM_ASSERT(TournamentSize >= 1);

    if (SelectionScheme == 1 && !UseFitnessRanking)
        ShiftFitness();
    if (ReplacementScheme == 0)
        ReplaceGenerational();
    else
        ReplaceSteadyState();
    ++Generation_;
}

void TEA::ShiftFitness()
{
    TPopulation& p = *Population_;
    const double m = p.GetMinimumFitness();
    if (m < 0) {
        for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i) {
            TAgent& a = p.GetVal(i);
            a.Fitness = a.Fitness - m + 1e-16;
        }
    }
}

namespace {

// The roulette table and the crossover object live only within one step, also
// when a Mutate throws.
template <class Release>
struct StepScope {
    Release release;
    ~StepScope() { release(); }
};
template <class Release>
StepScope(Release) -> StepScope<Release>;

}  // namespace

void TEA::ReplaceGenerational()
{
    const int count = Population_->GetNumberOfIndividuals();
    // Selection reads a copy of the old generation; the new one is built aside
    // and takes its place only when complete.
    TPopulation old(*Population_);
    auto next = std::make_unique<TPopulation>();
    StepScope scope{[this] {
        CurrentCrossover_.reset();
        FreeCumulativeProbabilities();
    }};
    int n = 0;

    // The elite member is never mutated.
    if (UseElitism) {
        next->AddIndividual(old.GetBestIndividual());
        n = 1;
    }
    if (SelectionScheme == 1) {
        if (UseFitnessRanking)
            old.AssignRankFitness();
        BuildCumulativeProbabilities(old);
    }

    // The pair loop runs at least once, so very small populations grow.
    do {
        const int i1 = Select(old);
        const int i2 = Select(old);
        const double r = platform::Random();
        if (r < CrossoverProbability) {
            CurrentCrossover_ = std::make_unique<TCrossover>(old.GetVal(i1), old.GetVal(i2));
            CurrentCrossover_->SetCrossoverStyle(CrossoverStyle);
            CurrentCrossover_->Execute();
            PLATFORM_ASSERT(CurrentCrossover_->Child1() != nullptr && CurrentCrossover_->Child2() != nullptr);
            next->AddIndividual(*CurrentCrossover_->Child1());
            next->AddIndividual(*CurrentCrossover_->Child2());
            CurrentCrossover_.reset();
        } else {
            next->AddIndividual(old.GetVal(i1));
            next->AddIndividual(old.GetVal(i2));
        }
        n += 2;
        Mutate(*next, n - 1);
        Mutate(*next, n);
    } while (n < count - 1);

    if (n < count) {
        const int i = Select(old);
        next->AddIndividual(old.GetVal(i));
        n += 1;
        Mutate(*next, n);
    }

    Population_ = std::move(next);
}

void TEA::ReplaceSteadyState()
{
    TPopulation& p = *Population_;
    const int w1 = p.GetIndexOfWorst();
    const int w2 = p.GetIndexOfSecondWorst();
    StepScope scope{[this] {
        CurrentCrossover_.reset();
        FreeCumulativeProbabilities();
    }};

    if (SelectionScheme == 1) {
        if (UseFitnessRanking)
            p.AssignRankFitness();
        BuildCumulativeProbabilities(p);
    }
    const int i1 = Select(p);
    const int i2 = Select(p);

    // Both newcomers are copied before the worst two go, since either parent
    // may be one of them.
    std::unique_ptr<TAgent> first;
    std::unique_ptr<TAgent> second;
    const double r = platform::Random();
    if (r < CrossoverProbability) {
        CurrentCrossover_ = std::make_unique<TCrossover>(p.GetVal(i1), p.GetVal(i2));
        CurrentCrossover_->SetCrossoverStyle(CrossoverStyle);
        CurrentCrossover_->Execute();
        PLATFORM_ASSERT(CurrentCrossover_->Child1() != nullptr && CurrentCrossover_->Child2() != nullptr);
        first = CurrentCrossover_->Child1()->Clone();
        second = CurrentCrossover_->Child2()->Clone();
        CurrentCrossover_.reset();
    } else {
        first = p.GetVal(i1).Clone();
        second = p.GetVal(i2).Clone();
    }
    p.SetVal(w1, std::move(first));
    p.SetVal(w2, std::move(second));

    Mutate(p, w1);
    Mutate(p, w2);
}

void TEA::BuildCumulativeProbabilities(const TPopulation& p)
{
    const int n = p.GetNumberOfIndividuals();
    auto table = std::make_unique<TVector>(n);
    double* t = table->Slots();
    for (int i = 1; i <= n; ++i) {
        const TAgent& a = p.GetVal(i);
        t[i] = UseFitnessRanking ? a.RankFitness : a.Fitness;
    }
    const double s = table->Sum();
    for (int i = 2; i <= n; ++i)
        t[i] = t[i] + t[i - 1];
    UniformWheel_ = s == 0 || !std::isfinite(s);
    if (!UniformWheel_) {
        for (int i = 1; i <= n; ++i)
            t[i] = t[i] / s;
    }
    CumulativeProbabilities_ = std::move(table);
}

void TEA::FreeCumulativeProbabilities()
{
    CumulativeProbabilities_.reset();
    UniformWheel_ = false;
}

int TEA::RouletteWheelSelect(const TPopulation& p) const
{
    const int n = p.GetNumberOfIndividuals();
    PLATFORM_ASSERT(n >= 1);
    PLATFORM_ASSERT(CumulativeProbabilities_ != nullptr && CumulativeProbabilities_->Length() == n);
    const double r = platform::Random();
    if (UniformWheel_)
        return static_cast<int>(r * n) + 1;
    const double* t = CumulativeProbabilities_->Slots();
    for (int i = 1; i <= n; ++i)
        if (t[i] > r)
            return i;
    return n;
}

int TEA::TournamentSelect(const TPopulation& p) const
{
    const int k = TournamentSize;
    const int n = p.GetNumberOfIndividuals();
    PLATFORM_ASSERT(k >= 1);
    PLATFORM_ASSERT(n >= 1);

    TIntegerVector candidates(k);
    int w = 1;
    double best = -1e20;
    for (int j = 1; j <= k; ++j) {
        const int c = static_cast<int>(n * platform::Random()) + 1;
        candidates.SetVal(j, c);
        const double f = p.GetVal(c).Fitness;
        // Strictly better only: among equals the candidate drawn first wins.
        if (f > best) {
            best = f;
            w = j;
        }
    }
    const double r = platform::Random();
    if (r < TournamentSelectionProbability)
        return candidates.GetVal(w);
    return candidates.GetVal(static_cast<int>(platform::Random() * k) + 1);
}

int TEA::Select(const TPopulation& p) const
{
    return SelectionScheme == 1 ? RouletteWheelSelect(p) : TournamentSelect(p);
}

}  // namespace taviro
