// One generation step. Draws, all from the platform generator, in this order:
// for each new member j = 2..n (member 1 is a copy of the first best, made
// without draws): tournament A, tournament B, then per coefficient one draw for
// crossover (below the crossover probability: B's coefficient), then per
// coefficient one draw for mutation (below the mutation rate: one more draw d,
// new value -range + d * 2 * range). A tournament draws its K contestants
// (RandomInt(n) each, with replacement), ranks them by fitness (ties keep the
// order drawn), then draws for ranks 1..K-1 in turn: below the selection
// probability that rank wins; if none does, the last rank wins. The number of
// draws does not depend on the settings' values, only on n, K and the genome.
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
        throw platform::Exception(std::string("The ") + name + " must lie between 0 and 1, not " +
                                  platform::FloatToStrInvariant(p) + ".");
}

const TGenome& GenomeOf(const TAgent& agent)
{
    const auto* robot = dynamic_cast<const TRobot*>(&agent);
    if (robot == nullptr || robot->Genome == nullptr)
        throw platform::Exception("The genetic algorithm evolves robots with genomes only.");
    return *robot->Genome;
}

}  // namespace

int TEA::Tournament(std::vector<int>& contestants) const
{
    const int n = Population.GetNumberOfIndividuals();
    const int k = Parameters.TournamentSize;
    contestants.clear();
    for (int i = 0; i < k; ++i)
        contestants.push_back(platform::RandomInt(n));
    std::stable_sort(contestants.begin(), contestants.end(),
                     [this](int a, int b) { return Population.GetVal(a).Fitness > Population.GetVal(b).Fitness; });
    for (int r = 0; r < k - 1; ++r)
        if (platform::Random() < Parameters.TournamentSelectionProbability)
            return contestants[static_cast<std::size_t>(r)];
    return contestants.back();
}

void TEA::MakeNewGeneration()
{
    // Everything is checked before anything changes.
    const TEAParameters& p = Parameters;
    if (p.TournamentSize < 1)
        throw platform::Exception("The tournament size must be at least 1, not " +
                                  std::to_string(p.TournamentSize) + ".");
    CheckProbability("selection probability", p.TournamentSelectionProbability);
    CheckProbability("crossover probability", p.CrossoverProbability);
    CheckProbability("parametric mutation rate", p.MutationParameters.ParametricMutationRate);
    const double range = p.MutationParameters.CoefficientRange;
    if (!(range >= 0) || !std::isfinite(range))
        throw platform::Exception("The coefficient range must be a finite number of at least 0, not " +
                                  platform::FloatToStrInvariant(range) + ".");
    const int n = Population.GetNumberOfIndividuals();
    for (int i = 1; i <= n; ++i)
        if (GenomeOf(Population.GetVal(i)).GetNumberOfGenes() != GenomeOf(Population.GetVal(1)).GetNumberOfGenes())
            throw platform::Exception("The genetic algorithm needs genomes of one size.");

    if (n > 0) {
        TPopulation next;
        next.AddIndividual(Population.GetVal(Population.GetBestIndex()));
        std::vector<int> contestants;
        contestants.reserve(static_cast<std::size_t>(p.TournamentSize));
        for (int j = 2; j <= n; ++j) {
            const int a = Tournament(contestants);
            const int b = Tournament(contestants);
            std::unique_ptr<TAgent> child = Population.GetVal(a).Clone();
            TGenome& genes = *static_cast<TRobot&>(*child).Genome;
            const TGenome& other = GenomeOf(Population.GetVal(b));
            const int g = genes.GetNumberOfGenes();
            for (int c = 1; c <= g; ++c)
                if (platform::Random() < p.CrossoverProbability)
                    genes.SetGene(c, other.GetGene(c));
            for (int c = 1; c <= g; ++c)
                if (platform::Random() < p.MutationParameters.ParametricMutationRate)
                    genes.SetGene(c, -range + platform::Random() * 2 * range);
            next.AddIndividual(*child);
        }
        Population.Swap(next);
    }
    Generation = Generation + 1;
}

}  // namespace kesto
