#pragma once
// The genes of a robot: the coefficients of its behaviours' polynomial utility
// functions, behaviour by behaviour, each in graded monomial order
// (1, x1, x2, x1^2, x1*x2, x2^2, x1^3, x1^2*x2, ...).
#include <memory>

#include "kestolib/Vector.h"

namespace kesto {

class TGenome {
public:
    TGenome() = default;
    TGenome(const TGenome&) = default;
    TGenome& operator=(const TGenome&) = default;

    std::unique_ptr<TGenome> Clone() const { return std::make_unique<TGenome>(*this); }

    // Sizes the genome for the given shape; every coefficient 0. Raises on a
    // negative degree or behaviour count.
    void SetShape(int numberOfBehaviors, int degree);

    int NumberOfBehaviors() const { return NumberOfBehaviors_; }
    int Degree() const { return Degree_; }
    // Monomials of a polynomial of this degree in two variables: (d+1)(d+2)/2.
    int NumberOfTerms() const { return NumberOfTerms(Degree_); }
    static int NumberOfTerms(int degree) { return (degree + 1) * (degree + 2) / 2; }

    int GetNumberOfGenes() const { return Genes.Length(); }
    double GetGene(int i) const { return Genes.GetVal(i); }
    void SetGene(int i, double value) { Genes.SetVal(i, value); }
    // Coefficient of monomial term (1-based) of behaviour behavior (1-based).
    double GetCoefficient(int behavior, int term) const;
    void SetCoefficient(int behavior, int term, double value);

    // Per coefficient one draw; below probability the coefficient becomes
    // other's. Genomes of different sizes are a contract violation.
    void CrossWith(const TGenome& other, double probability);
    // Per coefficient one draw; below rate one more draw d, and the coefficient
    // becomes -range + d * 2 * range.
    void Mutate(double rate, double range);

    // All coefficients, behaviour-major.
    TVector Genes;

private:
    int NumberOfBehaviors_ = 0;
    int Degree_ = 0;
};

}  // namespace kesto
