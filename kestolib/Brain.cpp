/*
 * Decides with polynomial utilities. For each behaviour the genome holds the coefficients of a
 * polynomial of the given degree in two inputs. Decide evaluates every monomial once, computes
 * each behaviour's utility from it and switches to the best behaviour, exiting the one before.
 * SetUtilityFunctions must come before Decide, which asserts it. Utilities_ keeps the last
 * utilities, one per behaviour.
 */
#include "kestolib/Brain.h"

#include <cmath>

#include "platform/NumberText.h"
#include "platform/Random.h"

namespace kesto {

namespace {

// "x1^2*x2" for x1^a * x2^b; empty for the constant.
std::string MonomialText(int a, int b)
{
    // A power of 1 leaves out the exponent. Example: (2, 1) gives "x1^2*x2", (0, 1) gives "x2" and
    // (0, 0) gives an empty string.
    std::string text;
    auto factor = [&text](const char* name, int power) {
        if (power == 0)
            return;
        if (!text.empty())
            text += '*';
        text += name;
        if (power > 1) {
            text += '^';
            text += std::to_string(power);
        }
    };
    factor("x1", a);
    factor("x2", b);
    return text;
}

}  // namespace

TBrain::TBrain()
{
    BehaviorList.Add(TMoveForwardBehavior());
    BehaviorList.Add(TAvoidObstacleBehavior());
    BehaviorList.Add(TChargeBehavior());
    // One utility slot per behaviour, in list order.
    Utilities_ = TVector(BehaviorList.GetNumberOfBehaviors());
}

TBrain::TBrain(const TBrain& source)
    : BehaviorList(source.BehaviorList), Degree_(source.Degree_), Coefficients_(source.Coefficients_),
      Utilities_(source.Utilities_), Monomials_(source.Monomials_)
{
    // The copy's active behaviour is its own, at the source's index.
    for (int i = 1; i <= source.BehaviorList.GetNumberOfBehaviors(); ++i)
        if (source.ActiveBehavior == &source.BehaviorList.GetBehavior(i))
            ActiveBehavior = &BehaviorList.GetBehavior(i);
}

void TBrain::GenerateRandomGenome(TGenome& genome, int degree, double range) const
{
    // Degree 0 is allowed: each utility is then a constant.
    if (degree < 0)
        throw platform::Exception("The polynomial degree must be at least 0, not " + std::to_string(degree) + ".");
    // Written as !(range >= 0) so that NaN is refused too; isfinite refuses infinity.
    if (!(range >= 0) || !std::isfinite(range))
        throw platform::Exception("The coefficient range must be a finite number of at least 0, not "
                                  + platform::FloatToStrExactInvariant(range) + ".");
    TGenome fresh;
    fresh.SetShape(BehaviorList.GetNumberOfBehaviors(), degree);
    // A draw r maps to -range + 2 r range, so r = 0 gives -range and r = 1 gives +range; a range
    // of 0 makes every gene 0.
    for (int i = 1; i <= fresh.GetNumberOfGenes(); ++i)
        fresh.SetGene(i, -range + platform::Random() * 2 * range);
    // The caller's genome is replaced only once every gene is set.
    genome = std::move(fresh);
}

void TBrain::SetUtilityFunctions(const TGenome& genome)
{
    const int n = BehaviorList.GetNumberOfBehaviors();
    // Behaviour b's coefficients are the b-th block of NumberOfTerms(degree) genes, so the total
    // must be n times that count.
    if (genome.NumberOfBehaviors() != n || genome.Degree() < 0
        || genome.GetNumberOfGenes() != n * TGenome::NumberOfTerms(genome.Degree()))
        throw platform::Exception("The genome does not fit the brain: it holds "
                                  + std::to_string(genome.GetNumberOfGenes()) + " coefficients for "
                                  + std::to_string(genome.NumberOfBehaviors()) + " behaviours, the brain has "
                                  + std::to_string(n) + " behaviours.");
    Coefficients_ = genome.Genes;
    Degree_ = genome.Degree();
    // The monomial buffer is sized here, so Decide allocates nothing per step.
    Monomials_.assign(static_cast<std::size_t>(TGenome::NumberOfTerms(Degree_)), 0.0);
}

void TBrain::Reset()
{
    for (int i = 1; i <= BehaviorList.GetNumberOfBehaviors(); ++i)
        BehaviorList.GetBehavior(i).Reset();
    ActiveBehavior = nullptr;
    Utilities_.Zero();
}

void TBrain::Decide(double x1, double x2)
{
    PLATFORM_ASSERT(HasUtilityFunctions());
    // Graded order; x1^a * x2^b is 1 times x1, a times, then times x2, b times.
    double* m = Monomials_.data();
    m[0] = 1.0;
    std::size_t first = 0;  // first monomial of the previous degree
    std::size_t next = 1;
    for (int k = 1; k <= Degree_; ++k) {
        m[next] = m[first] * x1;
        for (int j = 1; j <= k; ++j)
            m[next + static_cast<std::size_t>(j)] = m[first + static_cast<std::size_t>(j - 1)] * x2;
        first = next;
        next = next + static_cast<std::size_t>(k) + 1;
    }
    const int n = BehaviorList.GetNumberOfBehaviors();
    const std::size_t terms = Monomials_.size();
    const double* c = Coefficients_.Slots();
    int best = 0;
    double bestValue = 0.0;
    for (int b = 1; b <= n; ++b) {
        // Slots() is offset by 1 to match the 1-based genes, so behaviour b's block starts at gene
        // (b-1)*terms + 1.
        const double* cb = c + 1 + static_cast<std::size_t>(b - 1) * terms;
        double u = 0.0;
        for (std::size_t t = 0; t < terms; ++t)
            u = u + cb[t] * m[t];
        Utilities_.SetVal(b, u);
        // Only a strictly greater utility replaces the best, so ties go to the lower index, and
        // the first behaviour is taken even when its utility is negative.
        if (best == 0 || u > bestValue) {
            best = b;
            bestValue = u;
        }
    }
    // best stays 0 only when there are no behaviours.
    if (best == 0)
        return;
    TBehavior* chosen = &BehaviorList.GetBehavior(best);
    // Keeping the same active behaviour lets its running measure grow. One exited elsewhere, for
    // example by ExitAllActiveBehaviors, is entered again with a fresh measure.
    if (chosen != ActiveBehavior || !chosen->Active()) {
        if (ActiveBehavior != nullptr)
            ActiveBehavior->Exit();
        chosen->Enter();
        ActiveBehavior = chosen;
    }
}

void TBrain::ExitAllActiveBehaviors()
{
    // Books each running measure into Value. ActiveBehavior is left as it was, but its behaviour
    // is no longer Active, so the next Decide enters it again.
    for (int i = 1; i <= BehaviorList.GetNumberOfBehaviors(); ++i)
        BehaviorList.GetBehavior(i).Exit();
}

void TBrain::UtilityFunctionsAsStrings(std::vector<std::string>& lines) const
{
    // Nothing is added before SetUtilityFunctions.
    if (!HasUtilityFunctions())
        return;
    const int terms = TGenome::NumberOfTerms(Degree_);
    for (int b = 1; b <= BehaviorList.GetNumberOfBehaviors(); ++b) {
        const int base = (b - 1) * terms;
        std::string line = "U" + std::to_string(b) + " (" + BehaviorList.GetBehavior(b).Name
            + ") = " + platform::FormatInvariant("%.6f", Coefficients_.GetVal(base + 1));
        int t = 1;
        // Terms follow the same graded order as Decide: at degree k, j is the power of x2. Example
        // at degree 1: "U1 (MoveForward) = 0.500000 + 1.000000*x1 - 2.000000*x2".
        for (int k = 1; k <= Degree_; ++k)
            for (int j = 0; j <= k; ++j) {
                ++t;
                const double c = Coefficients_.GetVal(base + t);
                // The sign is written as the operator and the coefficient as its absolute value.
                line += c < 0 ? " - " : " + ";
                line += platform::FormatInvariant("%.6f", std::fabs(c)) + "*" + MonomialText(k - j, j);
            }
        lines.push_back(line);
    }
}

// Returns a copy of the utilities from the last Decide, all 0 after Reset.
TVector TBrain::GetUtilityValuesAsVector() const { return Utilities_; }

}  // namespace kesto
