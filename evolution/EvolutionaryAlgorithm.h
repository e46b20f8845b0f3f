#pragma once
// The evolution machine the programs share: settings, selection (tournament or
// roulette wheel, optional linear ranking), elitism, and the generational and
// steady-state steps in the draw order the programs rely on. A program's algorithm
// is a thin type over it: its own individual type, its rules where the programs
// differ (TRules) and, where it breeds otherwise, the customisation points Select,
// Cross and BreedChild. Every random number comes from the platform generator.
#include "evolution/Containers.h"
#include "evolution/Population.h"

#include "platform/Exceptions.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace evolution {

// Values of TEAParameters::SelectionScheme and ReplacementScheme. Any selection
// other than the roulette wheel is a tournament, any replacement other than
// generational is steady state.
// A program takes them into its namespace with `using namespace evolution::schemes;`.
namespace schemes {
inline constexpr std::uint8_t SelectionTournament = 0;
inline constexpr std::uint8_t SelectionRouletteWheel = 1;
inline constexpr std::uint8_t ReplacementGenerational = 0;
inline constexpr std::uint8_t ReplacementSteadyState = 1;
}  // namespace schemes
using namespace schemes;

// All settings of an evolutionary algorithm, as the settings dialogs edit them.
// Every field starts at 0; a program's TEAParameters derives from this and sets
// its own defaults. The machine reads neither PopulationSize (the population is
// what the caller adds) nor GenesPerVariable, nor the four mutation settings
// (mutation is the individual's own operation).
struct TEAParameters {
    std::int32_t PopulationSize = 0;
    std::uint8_t Encoding = 0;                    // 0 binary, 1 real-number
    std::int32_t GenesPerVariable = 0;            // binary encoding only
    std::int32_t NumberOfSubpopulations = 0;      // used by no algorithm
    double TunnelingProbability = 0.0;            // used by no algorithm
    std::uint8_t SelectionScheme = 0;             // SelectionRouletteWheel, or a tournament
    std::int32_t TournamentSize = 0;              // K, individuals drawn per tournament, >= 1
    double TournamentSelectionProbability = 0.0;  // chance that a tournament returns its winner
    bool UseFitnessRanking = false;               // roulette weights are ranks, not fitness
    bool UseElitism = false;                      // generational step carries the best over unchanged
    std::uint8_t ReplacementScheme = 0;           // ReplacementGenerational, or steady state
    double CrossoverProbability = 0.0;            // chance that a selected pair is crossed
    std::uint8_t CrossoverStyle = 0;              // handed to the program's crossover
    double MutationRate = 0.0;                    // per gene
    double CreepProbability = 0.0;                // chance that a mutation is a creep step
    std::uint8_t CreepStyle = 0;                  // 0 arithmetic, 1 geometric
    double CreepRate = 0.0;                       // half-width of a creep step

    // The defaults the programs share, every field but
    // TournamentSelectionProbability, CreepProbability and CreepStyle.
    void SetSharedDefaults()
    {
        PopulationSize = 100;
        Encoding = 0;
        GenesPerVariable = 25;
        NumberOfSubpopulations = 1;
        TunnelingProbability = 0.005;
        SelectionScheme = SelectionTournament;
        TournamentSize = 5;
        UseFitnessRanking = true;
        UseElitism = true;
        ReplacementScheme = ReplacementGenerational;
        CrossoverProbability = 0.8;
        CrossoverStyle = 0;
        MutationRate = 0.02;
        CreepRate = 0.1;
    }
};

// A program's own defaults for the settings whose defaults differ between the
// programs; every other setting takes the shared default.
struct TOwnDefaults {
    double TournamentSelectionProbability;
    double CreepProbability;
    std::uint8_t CreepStyle;
};

// A program's settings class: the shared defaults and its own.
template <const TOwnDefaults& Own>
class TParametersWithDefaults : public TEAParameters {
public:
    TParametersWithDefaults() { SetDefaults(); }
    void SetDefaults()
    {
        SetSharedDefaults();
        TournamentSelectionProbability = Own.TournamentSelectionProbability;
        CreepProbability = Own.CreepProbability;
        CreepStyle = Own.CreepStyle;
    }
};

// How the generational step fills the places after the elite member.
enum class TBreeding {
    // Pairs of selected parents, crossed at the crossover probability, both
    // children mutated; the loop runs at least once, and an odd last place takes
    // one selected, mutated copy. Small populations therefore grow.
    Pairs,
    // One child per place through BreedChild, until the population is full.
    SingleChildren,
};

// What a program's breeding poll throws to abandon a generational step, for
// instance to pause or close a run; the step leaves everything as it was.
struct TBreedingAbandoned {};

// Where the programs' machines really differ, each named for what it does.
struct TRules {
    // Roulette wheel without ranking on negative fitness: true shifts the fitness
    // of the individuals themselves before the step (the shifted values stay in
    // them and in their copies); false shifts only the wheel's weights.
    bool ShiftFitnessInIndividuals = false;
    // The running best a tournament starts from; a candidate must beat it strictly.
    double TournamentStartingBest = -std::numeric_limits<double>::infinity();
    TBreeding Breeding = TBreeding::Pairs;
};

// Agent: the individual type the population holds (see Individual).
template <Individual Agent>
class TEvolutionaryAlgorithm : public TEAParameters {
public:
    using TPopulation = TPopulationOf<Agent>;

    explicit TEvolutionaryAlgorithm(const TRules& rules = {})
        : Rules_(rules), Population_(std::make_unique<TPopulation>()), Old_(std::make_unique<TPopulation>())
    {
    }
    TEvolutionaryAlgorithm(const TEvolutionaryAlgorithm&) = delete;
    TEvolutionaryAlgorithm& operator=(const TEvolutionaryAlgorithm&) = delete;
    virtual ~TEvolutionaryAlgorithm() = default;

    // Keeps a copy of the settings, not the object.
    void SetParameters(const TEAParameters& parameters) { static_cast<TEAParameters&>(*this) = parameters; }
    const TEAParameters& Parameters() const { return *this; }
    const TRules& Rules() const { return Rules_; }

    // Called after every pair or single child a generational step breeds, so that a window can
    // process its messages while a huge generation is bred; it must not draw
    // random numbers. A poll that throws abandons the step: the population and
    // the platform generator are left exactly as they were before it, so the
    // step can be made again with the same result, and the exception reaches
    // the caller (TBreedingAbandoned where nothing went wrong).
    void SetBreedingPoll(std::function<void()> poll) { BreedingPoll_ = std::move(poll); }

    // After a generational step this is another object: fetch it anew and keep no
    // reference to an individual across a step.
    TPopulation& Population() { return *Population_; }
    const TPopulation& Population() const { return *Population_; }
    int Generation() const { return Generation_; }

    // One step: selection, replacement and mutation. Every individual must carry
    // its current Fitness. A population too small for the step (generational: 0,
    // steady state: fewer than two) or a tournament smaller than 1 is a contract
    // violation, raised before anything changes. A generational step that throws
    // later leaves the population (fitness and rank included) and the generator
    // as they were before it.
    void MakeNewGeneration()
    {
        const int count = Population_->GetNumberOfIndividuals();
        PLATFORM_ASSERT(count >= 1);
        if (ReplacementScheme != ReplacementGenerational)
            PLATFORM_ASSERT(count >= 2);
        CheckSelection();

        if (ReplacementScheme != ReplacementGenerational) {
            PrepareStep();
            ReplaceSteadyState();
            ++Generation_;
            return;
        }
        const std::uint32_t seed = platform::RandSeed();
        KeepScores();
        try {
            PrepareStep();
            ReplaceGenerational();
        } catch (...) {
            RestoreScores();
            platform::SetRandSeed(seed);
            throw;
        }
        ++Generation_;
    }

    // The roulette-wheel table of the step (entry i = the share of individuals
    // 1..i); null outside a roulette-wheel step and before the first table.
    const TVector* CumulativeProbabilitiesTable() const { return TableHeld_ ? &Table_ : nullptr; }

protected:
    // Customisation points.

    // The index in 1..count of p of the next parent. The default is the roulette
    // wheel when SelectionScheme says so, a tournament otherwise.
    virtual int Select(const TPopulation& p)
    {
        return SelectionScheme == SelectionRouletteWheel ? RouletteWheelSelect(p) : TournamentSelect(p);
    }
    // Raises EAssertionFailed, before the step changes anything, when the
    // settings make Select impossible. The default: a tournament smaller than 1.
    virtual void CheckSelection() const
    {
        if (SelectionScheme != SelectionRouletteWheel)
            PLATFORM_ASSERT(TournamentSize >= 1);
    }
    // Crosses two fresh copies of the selected parents in place, after the
    // crossover draw decided for it. The default leaves them as they are.
    virtual void Cross(Agent& child1, Agent& child2)
    {
        (void)child1;
        (void)child2;
    }
    // TBreeding::SingleChildren: appends one new member to the next generation
    // (with AddCopy) from the old one. The default: a selected, mutated copy.
    virtual void BreedChild(const TPopulation& old) { AddCopy(old.GetVal(Select(old))).Mutate(); }

    // The parts of the step.

    // Roulette wheel without ranking: negative fitness shifted in the individuals
    // so that the lowest becomes 1e-16.
    void ShiftFitness()
    {
        TPopulation& p = *Population_;
        const double m = p.GetMinimumFitness();
        if (m < 0) {
            for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i) {
                Agent& a = p.GetVal(i);
                a.Fitness = a.Fitness - m + 1e-16;
            }
        }
    }

    // The table for RouletteWheelSelect(p). The weights are RankFitness with
    // ranking, Fitness otherwise (shifted when the rules keep the shift in the
    // weights). A total weight of 0 or one that is not finite leaves no meaningful
    // table: the wheel then picks uniformly with its one draw.
    void BuildCumulativeProbabilities(const TPopulation& p)
    {
        const int n = p.GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 1);
        Table_.Resize(n);
        double* t = Table_.Slots();
        if (UseFitnessRanking) {
            for (int i = 1; i <= n; ++i)
                t[i] = p.GetVal(i).RankFitness;
        } else if (Rules_.ShiftFitnessInIndividuals) {
            for (int i = 1; i <= n; ++i)
                t[i] = p.GetVal(i).Fitness;
        } else {
            const double m = p.GetMinimumFitness();
            for (int i = 1; i <= n; ++i) {
                const double f = p.GetVal(i).Fitness;
                t[i] = m < 0.0 ? f - m + 1e-16 : f;
            }
        }
        const double s = Table_.Sum();
        for (int i = 2; i <= n; ++i)
            t[i] = t[i] + t[i - 1];
        UniformWheel_ = s == 0 || !std::isfinite(s);
        if (!UniformWheel_)
            for (int i = 1; i <= n; ++i)
                t[i] = t[i] / s;
        TableHeld_ = true;
    }
    void FreeCumulativeProbabilities()
    {
        TableHeld_ = false;
        UniformWheel_ = false;
    }
    // One draw: the smallest i whose table entry is strictly above it, else the last.
    // A table that is not uniform sums weights that are finite and not negative,
    // so it never falls and a binary search finds that i.
    int RouletteWheelSelect(const TPopulation& p)
    {
        const int n = p.GetNumberOfIndividuals();
        PLATFORM_ASSERT(n >= 1);
        PLATFORM_ASSERT(TableHeld_ && Table_.Length() == n);
        const double r = platform::Random();
        if (UniformWheel_)
            return static_cast<int>(r * n) + 1;
        const double* t = Table_.Slots();
        const double* above = std::upper_bound(t + 1, t + n + 1, r);
        return above == t + n + 1 ? n : static_cast<int>(above - t);
    }
    // K candidates drawn with replacement (one draw each); then one draw: below
    // TournamentSelectionProbability the fittest candidate (the first drawn among
    // equals) wins, otherwise a further draw picks a candidate uniformly.
    int TournamentSelect(const TPopulation& p)
    {
        const int k = TournamentSize;
        const int n = p.GetNumberOfIndividuals();
        PLATFORM_ASSERT(k >= 1);
        PLATFORM_ASSERT(n >= 1);
        Candidates_.resize(static_cast<std::size_t>(k) + 1);
        int* c = Candidates_.data();
        // The draws reach the generator when the tournament ends, also when it throws.
        platform::TDrawRun draws;
        int w = 1;
        double best = Rules_.TournamentStartingBest;
        for (int j = 1; j <= k; ++j) {
            c[j] = static_cast<int>(n * draws.Next()) + 1;
            const double f = p.GetVal(c[j]).Fitness;
            if (f > best) {
                best = f;
                w = j;
            }
        }
        if (draws.Next() < TournamentSelectionProbability)
            return c[w];
        return c[static_cast<int>(draws.Next() * k) + 1];
    }
    // k uniform indices into p drawn with replacement, one draw each: candidate j
    // at [j], j = 1..k. The storage is reused by the next call.
    const int* DrawCandidates(const TPopulation& p, int k)
    {
        const int n = p.GetNumberOfIndividuals();
        Candidates_.resize(static_cast<std::size_t>(k) + 1);
        for (int j = 1; j <= k; ++j)
            Candidates_[static_cast<std::size_t>(j)] = static_cast<int>(n * platform::Random()) + 1;
        return Candidates_.data();
    }

    // Appends a copy of source to the next generation, in an individual of an
    // earlier generation when the agent type copies in place; returns the member.
    Agent& AddCopy(const Agent& source)
    {
        if constexpr (CopiesInPlace<Agent>) {
            if (!Spare_.empty()) {
                std::unique_ptr<Agent> agent = std::move(Spare_.back());
                Spare_.pop_back();
                if (agent->CopyFrom(source)) {
                    Agent& added = *agent;
                    Population_->Adopt(std::move(agent));
                    return added;
                }
            }
        }
        Population_->AddIndividual(source);
        return Population_->GetVal(Population_->GetNumberOfIndividuals());
    }

    void ReplaceGenerational()
    {
        const int count = Population_->GetNumberOfIndividuals();
        PLATFORM_ASSERT(count >= 1);
        // The live population becomes the old one as it is; the new one is built
        // beside it and the old individuals are kept for reuse.
        std::swap(Population_, Old_);
        const TPopulation& old = *Old_;
        try {
            Population_->Reserve(count + 2);
            int n = 0;
            // The elite member is never mutated.
            if (UseElitism) {
                AddCopy(old.GetBestIndividual());
                n = 1;
            }
            PrepareSelection(*Old_);
            if (Rules_.Breeding == TBreeding::Pairs) {
                do {
                    const int i1 = Select(old);
                    const int i2 = Select(old);
                    const double r = platform::Random();
                    Agent& child1 = AddCopy(old.GetVal(i1));
                    Agent& child2 = AddCopy(old.GetVal(i2));
                    if (r < CrossoverProbability)
                        Cross(child1, child2);
                    n += 2;
                    child1.Mutate();
                    child2.Mutate();
                    Poll();
                } while (n < count - 1);
                if (n < count) {
                    AddCopy(old.GetVal(Select(old))).Mutate();
                    ++n;
                    Poll();
                }
            } else {
                for (; n < count; ++n) {
                    BreedChild(old);
                    Poll();
                }
            }
        } catch (...) {
            FreeCumulativeProbabilities();
            Population_->ReleaseAll(Spare_);
            std::swap(Population_, Old_);
            KeepSpareOnlyIfReusable();
            throw;
        }
        FreeCumulativeProbabilities();
        Old_->ReleaseAll(Spare_);
        KeepSpareOnlyIfReusable();
    }

    void ReplaceSteadyState()
    {
        TPopulation& p = *Population_;
        PLATFORM_ASSERT(p.GetNumberOfIndividuals() >= 2);
        const int w1 = p.GetIndexOfWorst();
        const int w2 = p.GetIndexOfSecondWorst();
        struct TableRelease {
            TEvolutionaryAlgorithm& ea;
            ~TableRelease() { ea.FreeCumulativeProbabilities(); }
        } release{*this};
        PrepareSelection(p);
        const int i1 = Select(p);
        const int i2 = Select(p);
        const double r = platform::Random();
        // Both copies are made before anything is replaced: i1 or i2 may be w1 or w2.
        CopyInto(New1_, p.GetVal(i1));
        CopyInto(New2_, p.GetVal(i2));
        if (r < CrossoverProbability)
            Cross(*New1_, *New2_);
        New1_ = p.SetVal(w1, std::move(New1_));
        New2_ = p.SetVal(w2, std::move(New2_));
        if constexpr (!CopiesInPlace<Agent>) {
            New1_.reset();
            New2_.reset();
        }
        p.GetVal(w1).Mutate();
        p.GetVal(w2).Mutate();
    }

private:
    // The fitness shift of a roulette wheel without ranking, in the individuals.
    void PrepareStep()
    {
        if (Rules_.ShiftFitnessInIndividuals && SelectionScheme == SelectionRouletteWheel && !UseFitnessRanking)
            ShiftFitness();
    }
    // What a step writes into the individuals it replaces (a shifted fitness, a
    // rank), kept so that an abandoned step can put it back.
    void KeepScores()
    {
        Scores_.clear();
        if (SelectionScheme != SelectionRouletteWheel)
            return;
        const TPopulation& p = *Population_;
        Scores_.reserve(static_cast<std::size_t>(p.GetNumberOfIndividuals()));
        for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i)
            Scores_.push_back({p.GetVal(i).Fitness, p.GetVal(i).RankFitness});
    }
    void RestoreScores()
    {
        const TPopulation& p = *Population_;
        if (Scores_.size() != static_cast<std::size_t>(p.GetNumberOfIndividuals()))
            return;
        for (int i = 1; i <= p.GetNumberOfIndividuals(); ++i) {
            const TScore& s = Scores_[static_cast<std::size_t>(i - 1)];
            p.GetVal(i).Fitness = s.Fitness;
            p.GetVal(i).RankFitness = s.RankFitness;
        }
        Scores_.clear();
    }

    void Poll()
    {
        if (BreedingPoll_)
            BreedingPoll_();
    }
    void KeepSpareOnlyIfReusable()
    {
        if constexpr (!CopiesInPlace<Agent>)
            Spare_.clear();
    }
    void PrepareSelection(TPopulation& p)
    {
        if (SelectionScheme != SelectionRouletteWheel)
            return;
        if (UseFitnessRanking)
            p.AssignRankFitness();
        BuildCumulativeProbabilities(p);
    }
    // slot := a copy of source, reusing slot's storage when it fits.
    static void CopyInto(std::unique_ptr<Agent>& slot, const Agent& source)
    {
        if constexpr (CopiesInPlace<Agent>) {
            if (slot && slot->CopyFrom(source))
                return;
        }
        slot = source.Clone();
    }

    TRules Rules_;
    std::function<void()> BreedingPoll_;
    std::unique_ptr<TPopulation> Population_;
    // The population being replaced during a generational step; empty between steps.
    std::unique_ptr<TPopulation> Old_;
    int Generation_ = 0;
    TVector Table_;
    bool TableHeld_ = false;
    bool UniformWheel_ = false;
    std::vector<int> Candidates_;
    // Individuals of earlier generations whose storage the next copies reuse, and
    // the two new individuals of a steady-state step before they are stored.
    std::vector<std::unique_ptr<Agent>> Spare_;
    std::unique_ptr<Agent> New1_;
    std::unique_ptr<Agent> New2_;
    struct TScore {
        double Fitness;
        double RankFitness;
    };
    std::vector<TScore> Scores_;
};

}  // namespace evolution
