// The polynomial parser on any text; what it accepts is evaluated.
#include "fuzz/FuzzTargets.h"

#include "optimizer/Polynomial.h"
#include "platform/Exceptions.h"

#include <string>

namespace fuzz {

void FuzzPolynomial(const std::uint8_t* data, std::size_t size)
{
    plendor::TPolynomial p;
    p.SetText(std::string(reinterpret_cast<const char*>(data), size));
    try {
        p.Parse();
    } catch (const platform::EConvertError&) {
        return;
    }
    Expect(p.NumberOfVariables >= 0 && p.NumberOfVariables <= plendor::MaxPolynomialVariableIndex,
           "variables within the limit");
    Expect(p.Terms.GetNumberOfTerms() >= 1, "an accepted polynomial has a term");
    // At x = (1, ..., 1) every term is its coefficient: every variable is one of x1 to xn.
    plendor::TVector ones(p.NumberOfVariables);
    double sum = 0.0;
    for (int i = 1; i <= p.NumberOfVariables; ++i)
        ones.SetVal(i, 1.0);
    for (int t = 1; t <= p.Terms.GetNumberOfTerms(); ++t) {
        const plendor::TPolynomialTerm& term = p.Terms.GetTerm(t);
        for (int k = 1; k <= term.VariableIndices.Length(); ++k)
            Expect(term.VariableIndices.GetVal(k) >= 1, "variables are numbered from 1");
        sum += term.Coefficient;
    }
    const double value = p.Evaluate(ones);
    Expect(value == sum || (value != value && sum != sum), "the value at ones is the sum of the coefficients");
    plendor::TVector twos(p.NumberOfVariables);
    for (int i = 1; i <= p.NumberOfVariables; ++i)
        twos.SetVal(i, -2.0);
    p.Evaluate(twos);
}

}  // namespace fuzz
