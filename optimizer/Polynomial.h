#pragma once
// A polynomial typed as text, such as "3x1^2 - 2x2 + 5" or "x1x2": a sum of terms,
// each an optional number followed by factors x<index> or x<index>^<exponent>.
#include "optimizer/MathematicalFunctions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plendor {

class TPolynomialTerm {
public:
    TPolynomialTerm() = default;
    TPolynomialTerm(const TPolynomialTerm& source) = default;
    TPolynomialTerm& operator=(const TPolynomialTerm& source) = default;

    void Clear();
    // Appends the factor x<index>^<exponent>.
    void AddFactor(std::int32_t index, std::int32_t exponent);

    double Coefficient = 0.0;
    // Variable index and exponent of each factor, in the order typed.
    TIntegerVector VariableIndices;
    TIntegerVector Exponents;
};

// 1-based owning list; AddTerm stores a copy.
class TPolynomialTermList {
public:
    void AddTerm(const TPolynomialTerm& term);
    const TPolynomialTerm& GetTerm(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfTerms());
        return *Items_[static_cast<std::size_t>(i - 1)];
    }
    int GetNumberOfTerms() const { return static_cast<int>(Items_.size()); }
    // The highest variable index of all factors; 0 without any factor.
    int GetMaxVariableIndex() const;

private:
    std::vector<std::unique_ptr<TPolynomialTerm>> Items_;
};

// The highest variable index a polynomial may use: every individual carries one
// variable per index, so an index such as x2147483647 must not be accepted.
inline constexpr int MaxPolynomialVariableIndex = 1000;
// The longest text a polynomial may have, in characters: far beyond any typed
// polynomial, and short enough that its plot (12800 evaluations) takes about a
// second.
inline constexpr std::size_t MaxPolynomialTextLength = 100'000;

bool IsDigit(char c);
bool IsDigitOrPoint(char c);

class TPolynomial : public TMathematicalFunction {
public:
    void SetText(const std::string& text) { Text = text; }
    // Turns Text into terms (called once, on a fresh polynomial) and sets the number
    // of variables to the highest index typed. A text that is not a polynomial, or
    // that would read as another function than it says (two numbers or two signs
    // in a row, a number after a variable, a sign at the end, x0, nothing at all),
    // raises EConvertError "Parse error at character <n>: <reason>."; terms read
    // before stay.
    void Parse();
    void SetNumberOfVariables(int n) override { NumberOfVariables = n; }
    double Evaluate(const TVector& x) const override;

    std::string Text;
    TPolynomialTermList Terms;
};

// y^n for n >= 0 by repeated squaring; IntPower(y, 0) = 1, also for y = 0.
double IntPower(double y, std::int32_t n);

}  // namespace plendor
