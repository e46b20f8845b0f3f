#include "optimizer/Polynomial.h"

#include "platform/Exceptions.h"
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

// Characters as a person counts them: UTF-8 continuation bytes belong to the
// character before.
std::size_t CharacterCount(const std::string& s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every text before a failure is ASCII (any other byte fails at once), so the
// byte p is character p + 1.
[[noreturn]] void Fail(std::size_t p, const std::string& reason)
{
    throw platform::EConvertError("Parse error at character " + std::to_string(p + 1) + ": " + reason + ".");
}

std::string UnexpectedCharacter(const std::string& s, std::size_t p)
{
    const auto c = static_cast<unsigned char>(s[p]);
    if (c < 0x20 || c == 0x7F)
        return "unexpected control character (code " + std::to_string(c) + ")";
    // The whole character, also one of several bytes.
    std::size_t end = p + 1;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        ++end;
    return "unexpected character '" + s.substr(p, end - p) + "'";
}

// The longest run of digits from p; p moves past it.
std::string DigitRun(const std::string& s, std::size_t& p)
{
    const std::size_t start = p;
    while (p < s.size() && IsDigit(s[p]))
        ++p;
    return s.substr(start, p - start);
}

// The number that starts at p (digits and points); p moves past it.
double ReadNumber(const std::string& s, std::size_t& p)
{
    const std::size_t start = p;
    int points = 0;
    while (p < s.size() && IsDigitOrPoint(s[p]))
        points += s[p++] == '.';
    const std::string run = s.substr(start, p - start);
    if (points > 1)
        Fail(start, "a number has at most one decimal point");
    if (run == ".")
        Fail(start, "a number needs a digit");
    double value = 0.0;
    // Only digits and at most one point reach the conversion, and it takes '.'
    // in every locale: it fails only for a number no double holds.
    switch (platform::ParseFloat(run, value)) {
    case platform::TFloatTextFault::None:
        return value;
    case platform::TFloatTextFault::TooSmall:
        Fail(start, "the number is too small");
    default:
        Fail(start, "the number is too large");
    }
}

}  // namespace

void TPolynomial::Parse()
{
    const std::string& s = Text;
    const std::size_t length = CharacterCount(s);
    if (length > MaxPolynomialTextLength)
        throw platform::EConvertError("Parse error: the polynomial has " + std::to_string(length)
                                      + " characters; at most " + std::to_string(MaxPolynomialTextLength)
                                      + " are allowed.");

    // A term is an optional number and then factors; a sign ends the term
    // before it and must be followed by the next one. What does not follow
    // these rules is refused rather than read as another function.
    TPolynomialTerm term;
    double sign = 1.0;
    bool numberSeen = false;
    bool variableSeen = false;
    bool signPending = false;
    std::size_t signAt = 0;
    bool anyTerm = false;
    std::size_t p = 0;
    while (p < s.size()) {
        const char c = s[p];
        if (IsDigitOrPoint(c)) {
            if (variableSeen)
                Fail(p, "a number cannot follow a variable");
            if (numberSeen)
                Fail(p, "a number cannot follow a number");
            term.Coefficient = ReadNumber(s, p) * sign;
            numberSeen = true;
            signPending = false;
        } else if (c == ' ') {
            ++p;
        } else if (c == 'x') {
            const std::size_t at = p++;
            const std::string index = DigitRun(s, p);
            if (index.empty())
                Fail(at, "'x' must be followed by the number of a variable");
            int value = 0;
            if (!platform::TryStrToInt(index, value) || value < 1 || value > MaxPolynomialVariableIndex)
                Fail(at, "variables are numbered from 1 to " + std::to_string(MaxPolynomialVariableIndex));
            std::int32_t exponent = 1;
            if (p < s.size() && s[p] == '^') {
                const std::size_t caret = p++;
                const std::string digits = DigitRun(s, p);
                if (digits.empty())
                    Fail(caret, "'^' must be followed by an exponent");
                if (!platform::TryStrToInt(digits, exponent))
                    Fail(caret + 1, "an exponent may not exceed 2147483647");
            }
            term.AddFactor(value, exponent);
            if (!numberSeen && !variableSeen)
                term.Coefficient = sign;
            variableSeen = true;
            signPending = false;
        } else if (c == '+' || c == '-') {
            if (signPending)
                Fail(p, "a sign cannot follow a sign");
            if (numberSeen || variableSeen) {
                Terms.AddTerm(term);
                anyTerm = true;
                term.Clear();
                numberSeen = false;
                variableSeen = false;
            }
            sign = c == '-' ? -1.0 : 1.0;
            signPending = true;
            signAt = p;
            ++p;
        } else {
            Fail(p, UnexpectedCharacter(s, p));
        }
    }
    if (signPending)
        Fail(signAt, "a sign must be followed by a number or a variable");
    if (numberSeen || variableSeen) {
        Terms.AddTerm(term);
        anyTerm = true;
    }
    if (!anyTerm)
        throw platform::EConvertError("Parse error: the polynomial is empty.");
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
