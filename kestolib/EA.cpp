// One generation step on the evolution layer's machine (generational, elitism
// of one, one child per place). Draws, all from the platform generator, in this
// order: member 1 is a copy of the first best, made without draws; then for
// each further member: tournament A, tournament B, per coefficient one
// crossover draw (below the crossover probability: B's coefficient), per
// coefficient one mutation draw (below the mutation rate: one more draw d, and
// the coefficient becomes -range + d * 2 * range). A tournament draws its K
// contestants (Trunc(n * draw) + 1 each, with replacement), ranks them by
// fitness (ties keep the order drawn), then draws for ranks 1..K-1 in turn:
// below the selection probability that rank wins; if none does, the last one.
// How many draws a step takes depends on n, K and the genome size only.
#include "kestolib/EA.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kestolib/Robot.h"
#include "platform/NumberText.h"
#include "platform/Random.h"

namespace kesto {

namespace {

void CheckProbability(const char* name, double p)
{
    if (!(p >= 0 && p <= 1))
        throw platform::Exception(std::string("The ") + name + " must lie between 0 and 1, not "
                                  + platform::FloatToStrExactInvariant(p) + ".");
}

const TGenome& GenomeOf(const TAgent& agent)
{
    const auto* robot = dynamic_cast<const TRobot*>(&agent);
    if (robot == nullptr || robot->Genome == nullptr)
        throw platform::Exception("The genetic algorithm evolves robots with genomes only.");
    return *robot->Genome;
}

}  // namespace

TEAParameters::TEAParameters()
{
    PopulationSize = 50;
    SelectionScheme = evolution::SelectionTournament;
    TournamentSize = 4;
    TournamentSelectionProbability = 0.725;
    UseElitism = true;
    ReplacementScheme = evolution::ReplacementGenerational;
    CrossoverProbability = 0.10;
}

class TEA::TMachine : public evolution::TEvolutionaryAlgorithm<TAgent> {
public:
    TMachine() : TEvolutionaryAlgorithm(Rules()) {}

    TMutationParameters Mutation;

protected:
    int Select(const TPopulation& p) override
    {
        const int k = TournamentSize;
        const int* drawn = DrawCandidates(p, k);
        Ranked_.assign(drawn + 1, drawn + 1 + k);
        std::stable_sort(Ranked_.begin(), Ranked_.end(),
                         [&p](int a, int b) { return p.GetVal(a).Fitness > p.GetVal(b).Fitness; });
        for (int r = 0; r < k - 1; ++r)
            if (platform::Random() < TournamentSelectionProbability)
                return Ranked_[static_cast<std::size_t>(r)];
        return Ranked_.back();
    }

    void BreedChild(const TPopulation& old) override
    {
        const int a = Select(old);
        const int b = Select(old);
        TAgent& child = AddCopy(old.GetVal(a));
        static_cast<TRobot&>(child).Genome->CrossWith(GenomeOf(old.GetVal(b)), CrossoverProbability);
        child.Mutation = Mutation;
        child.Mutate();
    }

private:
    static evolution::TRules Rules()
    {
        evolution::TRules rules;
        rules.Breeding = evolution::TBreeding::SingleChildren;
        return rules;
    }

    std::vector<int> Ranked_;
};

TEA::TEA() : Machine_(std::make_unique<TMachine>()) {}

TEA::~TEA() = default;

void TEA::SetBreedingPoll(std::function<void()> poll) { Machine_->SetBreedingPoll(std::move(poll)); }

void TEA::MakeNewGeneration()
{
    // Everything is checked before anything changes.
    const TEAParameters& p = Parameters;
    if (p.TournamentSize < 1)
        throw platform::Exception("The tournament size must be at least 1, not " + std::to_string(p.TournamentSize)
                                  + ".");
    CheckProbability("selection probability", p.TournamentSelectionProbability);
    CheckProbability("crossover probability", p.CrossoverProbability);
    CheckProbability("parametric mutation rate", p.MutationParameters.ParametricMutationRate);
    const double range = p.MutationParameters.CoefficientRange;
    if (!(range >= 0) || !std::isfinite(range))
        throw platform::Exception("The coefficient range must be a finite number of at least 0, not "
                                  + platform::FloatToStrExactInvariant(range) + ".");
    const int n = Population.GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i)
        if (GenomeOf(Population.GetVal(i)).GetNumberOfGenes() != GenomeOf(Population.GetVal(1)).GetNumberOfGenes())
            throw platform::Exception("The genetic algorithm needs genomes of one size.");

    if (n > 0) {
        TMachine& m = *Machine_;
        m.SetParameters(p);
        m.Mutation = p.MutationParameters;
        // The members go into the machine for the step and come back, new or
        // (when the step fails) as they were; only pointers move.
        std::vector<std::unique_ptr<TAgent>> members;
        Population.ReleaseAll(members);
        for (auto& agent : members)
            m.Population().Adopt(std::move(agent));
        std::exception_ptr failure;
        try {
            m.MakeNewGeneration();
        } catch (...) {
            failure = std::current_exception();
        }
        members.clear();
        m.Population().ReleaseAll(members);
        for (auto& agent : members)
            Population.Adopt(std::move(agent));
        if (failure)
            std::rethrow_exception(failure);
    }
    Generation = Generation + 1;
}

}  // namespace kesto
