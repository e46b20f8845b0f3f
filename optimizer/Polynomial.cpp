#include "optimizer/Polynomial.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace plendor {

void TPolynomialTerm::Clear()
{
    Coefficient = 0.0;
    VariableIndices = TIntegerVector();
    Exponents = TIntegerVector();
}

void TPolynomialTerm::AddFactor(std::int32_t index, std::int32_t exponent)
{
    VariableIndices.Append(index);
    Exponents.Append(exponent);
}

void TPolynomialTermList::AddTerm(const TPolynomialTerm& term)
{
    Items_.push_back(std::make_unique<TPolynomialTerm>(term));
}

int TPolynomialTermList::GetMaxVariableIndex() const
{
    int result = 0;
    for (const auto& term : Items_)
        for (int k = 1; k <= term->VariableIndices.Length(); ++k)
            result = std::max(result, static_cast<int>(term->VariableIndices.GetVal(k)));
    return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }

double IntPower(double y, std::int32_t n)
{
    PLATFORM_ASSERT(n >= 0);
    double result = 1.0;
    double base = y;
    auto e = static_cast<std::uint32_t>(n);
    while (e != 0) {
        if (e & 1u)
            result *= base;
        e >>= 1;
        if (e != 0)
            base *= base;
    }
    return result;
}

namespace {

[[noreturn]] void Fail(const std::string& text, std::size_t p, const std::string& what)
{
    throw platform::EConvertError("'" + text + "' is not a valid polynomial: " + what + " at position "
                                  + std::to_string(p + 1));
}

// The longest run of digits from p; p moves past it.
std::string DigitRun(const std::string& s, std::size_t& p)
{
    const std::size_t start = p;
    while (p < s.size() && IsDigit(s[p]))
        ++p;
    return s.substr(start, p - start);
}

std::int32_t ReadUnsigned(const std::string& text, std::size_t& p, const char* what)
{
    const std::size_t start = p;
    const std::string run = DigitRun(text, p);
    int value = 0;
    if (run.empty() || !platform::TryStrToInt(run, value))
        Fail(text, start, std::string("expected ") + what);
    return value;
}

}  // namespace

void TPolynomial::Parse()
{
    const std::string& s = Text;
    if (s.empty())
        Fail(s, 0, "empty text");

    TPolynomialTerm term;
    double sign = 1.0;
    bool numberSeen = false;
    bool variableSeen = false;
    std::size_t p = 0;
    while (p < s.size()) {
        const char c = s[p];
        if (IsDigitOrPoint(c)) {
            const std::size_t start = p;
            while (p < s.size() && IsDigitOrPoint(s[p]))
                ++p;
            double value = 0.0;
            // Only digits and points reach the conversion, and it takes '.' in
            // every locale.
            if (!platform::TryStrToFloat(s.substr(start, p - start), value))
                Fail(s, start, "malformed number");
            // A number starts the term afresh.
            term.Clear();
            term.Coefficient = value * sign;
            numberSeen = true;
        } else if (c == ' ') {
            ++p;
        } else if (c == 'x') {
            ++p;
            const std::size_t indexAt = p;
            const std::int32_t index = ReadUnsigned(s, p, "a variable index");
            if (index > MaxPolynomialVariableIndex)
                Fail(s, indexAt, "variable index above " + std::to_string(MaxPolynomialVariableIndex));
            std::int32_t exponent = 1;
            if (p < s.size() && s[p] == '^') {
                ++p;
                exponent = ReadUnsigned(s, p, "an exponent");
            }
            term.AddFactor(index, exponent);
            variableSeen = true;
            if (!numberSeen)
                term.Coefficient = sign;
        } else if (c == '+' || c == '-') {
            if (numberSeen || variableSeen) {
                Terms.AddTerm(term);
                term.Clear();
                numberSeen = false;
                variableSeen = false;
            }
            sign = c == '-' ? -1.0 : 1.0;
            ++p;
        } else {
            Fail(s, p, std::string("unexpected character '") + c + "'");
        }
    }
    if (numberSeen || variableSeen)
        Terms.AddTerm(term);
    SetNumberOfVariables(Terms.GetMaxVariableIndex());
}

double TPolynomial::Evaluate(const TVector& x) const
{
    double sum = 0.0;
    for (int t = 1; t <= Terms.GetNumberOfTerms(); ++t) {
        const TPolynomialTerm& term = Terms.GetTerm(t);
        double v = term.Coefficient;
        for (int k = 1; k <= term.VariableIndices.Length(); ++k)
            v = IntPower(x.GetVal(term.VariableIndices.GetVal(k)), term.Exponents.GetVal(k)) * v;
        sum += v;
    }
    return sum;
}

}  // namespace plendor
