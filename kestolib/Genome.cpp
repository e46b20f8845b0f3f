/*
 * Holds a robot's utility coefficients in one 1-based vector, behaviour-major, and applies the
 * genetic operators to it. SetShape sizes the vector, coefficient access maps a (behaviour, term)
 * pair to a flat gene index, and crossover and mutation walk the genes in index order drawing from
 * the platform generator.
 */
#include "kestolib/Genome.h"

#include "platform/Random.h"

namespace kesto {

void TGenome::SetShape(int numberOfBehaviors, int degree)
{
    if (numberOfBehaviors < 0 || degree < 0)
        throw platform::Exception("A genome needs a behaviour count and a polynomial degree of at least 0.");
    NumberOfBehaviors_ = numberOfBehaviors;
    Degree_ = degree;
    // Degree 2 gives 6 terms, so 3 behaviours take 18 genes.
    Genes = TVector(numberOfBehaviors * NumberOfTerms(degree));
}

double TGenome::GetCoefficient(int behavior, int term) const
{
    PLATFORM_ASSERT(behavior >= 1 && behavior <= NumberOfBehaviors_ && term >= 1 && term <= NumberOfTerms());
    // With 3 terms (degree 1), behaviour 2 term 3 is gene (2 - 1) * 3 + 3 = 6.
    return Genes.GetVal((behavior - 1) * NumberOfTerms() + term);
}

void TGenome::SetCoefficient(int behavior, int term, double value)
{
    PLATFORM_ASSERT(behavior >= 1 && behavior <= NumberOfBehaviors_ && term >= 1 && term <= NumberOfTerms());
    Genes.SetVal((behavior - 1) * NumberOfTerms() + term, value);
}

void TGenome::CrossWith(const TGenome& other, double probability)
{
    PLATFORM_ASSERT(other.GetNumberOfGenes() == GetNumberOfGenes());
    const int n = GetNumberOfGenes();
    for (int i = 1; i <= n; ++i)
        if (platform::Random() < probability)
            Genes.SetVal(i, other.Genes.GetVal(i));
}

void TGenome::Mutate(double rate, double range)
{
    const int n = GetNumberOfGenes();
    for (int i = 1; i <= n; ++i)
        if (platform::Random() < rate)
            Genes.SetVal(i, -range + platform::Random() * 2 * range);
}

}  // namespace kesto
