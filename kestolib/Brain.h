#pragma once
// The behavioural organiser: one polynomial utility function per behaviour in
// x1 = the strongest IR reading and x2 = the battery level; at every step the
// behaviour of highest utility is active (the lower index on a tie).
#include <string>
#include <vector>

#include "kestolib/Behaviors.h"
#include "kestolib/Genome.h"
#include "kestolib/Vector.h"

namespace kesto {

class TBody;

class TBrain {
public:
    // The exploration robot's behaviours: 1 "MoveForward", 2 "AvoidObstacle",
    // 3 "Charge"; no utility functions yet.
    TBrain();
    TBrain(const TBrain& source);
    TBrain& operator=(const TBrain&) = delete;

    std::unique_ptr<TBrain> Clone() const { return std::make_unique<TBrain>(*this); }

    // Shapes the genome for this brain's behaviours and the degree and fills it,
    // behaviour by behaviour, term by term, one platform draw each:
    // -range + draw * 2 * range. Raises on a negative degree or a range that is
    // negative or not finite (the genome is then unchanged).
    void GenerateRandomGenome(TGenome& genome, int degree, double range) const;
    // Takes the utility functions from the genome. Raises when the genome does
    // not fit (behaviour count, coefficient count); the brain is then unchanged.
    void SetUtilityFunctions(const TGenome& genome);
    bool HasUtilityFunctions() const { return Degree_ >= 0; }
    int Degree() const { return Degree_; }

    // Start state of a simulation: no behaviour active, values and utilities 0.
    void Reset();
    // Computes the utilities at (x1, x2) and activates the best behaviour; a
    // change exits (books) the one active before.
    void Decide(double x1, double x2);
    // Books every running activation; a second call changes nothing.
    // ActiveBehavior stays what was chosen last.
    void ExitAllActiveBehaviors();

    // Appends one line per behaviour:
    // "U1 (MoveForward) = 0.500000 + 1.250000*x1 - 0.125000*x2".
    void UtilityFunctionsAsStrings(std::vector<std::string>& lines) const;
    // The latest step's utilities, one per behaviour (all 0 before the first step).
    TVector GetUtilityValuesAsVector() const;
    double GetUtilityValue(int i) const { return Utilities_.GetVal(i); }

    TBehaviorList BehaviorList;
    // The behaviour chosen last; nullptr before the first step.
    TBehavior* ActiveBehavior = nullptr;

private:
    int Degree_ = -1;
    TVector Coefficients_;  // behaviour-major, as in the genome
    TVector Utilities_;
    std::vector<double> Monomials_;
};

}  // namespace kesto
