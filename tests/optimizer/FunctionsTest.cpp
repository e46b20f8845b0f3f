/*
 * Checks two function objects the optimizer evaluates. TPsi is set up by SetParameters with a
 * variable count, Alpha and Beta, and is then evaluated on a TVector. TPolynomial takes text
 * through SetText, turns it into terms with Parse, and evaluates those terms on a variable vector.
 * The Psi tests pin exact values at chosen points, check the contracts raised as EAssertionFailed,
 * and confirm the value stays finite at the extremes of its allowed parameters. The polynomial
 * tests compare a table of accepted texts term by term and by value, match a table of refused
 * texts against their exact EConvertError messages, and cover the length limit, partial results,
 * locale and IntPower.
 */
#include "optimizer/MathematicalFunctions.h"
#include "optimizer/Polynomial.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace plendor;

namespace {

// Appends each listed value in turn, so Length equals the list's size and the 1-based element i is
// the i-th value; an empty list gives an empty vector.
TVector Vec(std::initializer_list<double> values)
{
    TVector v;
    for (double x : values)
        v.Append(x);
    return v;
}

}  // namespace

TEST(PlendorPsi, OriginGivesExactlyOne)
{
    // TVector(n) starts all zero, so each evaluation is at the origin; EXPECT_EQ allows no
    // tolerance, so the value must be exactly 1.0 for every order and every Alpha, including 0.
    for (int n : {1, 2, 5, 10}) {
        for (double alpha : {0.0, 0.1, 3.0}) {
            TPsi psi;
            psi.SetParameters(n, alpha, 20.0);
            EXPECT_EQ(psi.Evaluate(TVector(n)), 1.0) << n << " " << alpha;
        }
    }
}

TEST(PlendorPsi, ValuesAtPoints)
{
    // One evaluation per row: order n, the two parameters, the point's coordinates and the
    // expected value, written as a hexadecimal double so the constant itself carries no rounding.
    struct Case {
        int n;
        double alpha, beta;
        std::vector<double> x;
        double expected;
    };
    const Case cases[] = {
        // (e^-0.1 cos 20 + 1) / 2
        {1, 0.1, 20.0, {1.0}, 0x1.5e870818e6560p-1},
        // T_2 = 0.5 - 0.5 = 0, so S = cos 5 + 1
        {2, 0.1, 20.0, {0.5, -0.25}, 0x1.9f40e61304084p-1},
        // T = (0.1, -0.3, 0.6): the inner sums stop at i
        {3, 0.5, 3.0, {0.1, -0.2, 0.3}, 0x1.cbc17c18db7cap-1},
    };
    // Each row builds its point by appending, so the point has exactly as many coordinates as
    // listed; EXPECT_DOUBLE_EQ accepts a result within a few units in the last place of the
    // constant.
    for (const Case& c : cases) {
        TPsi psi;
        psi.SetParameters(c.n, c.alpha, c.beta);
        TVector x;
        for (double v : c.x)
            x.Append(v);
        EXPECT_DOUBLE_EQ(psi.Evaluate(x), c.expected) << c.n;
    }
    // Ties the first row's hexadecimal constant to a readable decimal, to within 1e-6.
    TPsi psi;
    psi.SetParameters(1, 0.1, 20.0);
    EXPECT_NEAR(psi.Evaluate(Vec({1.0})), 0.684624, 1e-6);
}

TEST(PlendorPsi, SetUpAndContracts)
{
    TPsi psi;
    // SetParameters fixes both the variable count and the order.
    psi.SetParameters(4, 0.1, 20.0);
    EXPECT_EQ(psi.NumberOfVariables, 4);
    EXPECT_EQ(psi.Order(), 4);
    // SetNumberOfVariables afterwards changes only the count, so Order stays 4 while 6 variables
    // are now expected.
    psi.SetNumberOfVariables(6);
    EXPECT_EQ(psi.NumberOfVariables, 6);
    EXPECT_EQ(psi.Order(), 4);
    // SetRange stores the two bounds as given, with no reordering or clamping seen here.
    psi.SetRange(-2.0, 3.0);
    EXPECT_EQ(psi.MinRange, -2.0);
    EXPECT_EQ(psi.MaxRange, 3.0);

    // Order 0 is refused at setup, and an object never given parameters cannot be evaluated. psi,
    // now expecting 6 variables, refuses a 3-element vector.
    EXPECT_THROW(TPsi().SetParameters(0, 0.1, 20.0), platform::EAssertionFailed);
    EXPECT_THROW(TPsi().Evaluate(TVector(3)), platform::EAssertionFailed);  // never set up
    EXPECT_THROW(psi.Evaluate(TVector(3)), platform::EAssertionFailed);     // too few variables
}

// Within the bounds a window lets a person type (order up to 1000, Alpha from
// 0 to 1e6, Beta and every variable between -1e6 and 1e6) Psi stays finite:
// at the corners of that box, the cosines' arguments and the squared norm are
// largest.
TEST(PlendorPsi, FiniteWithinItsBounds)
{
    // Sweeps every corner: Alpha at 0 and at its maximum, Beta and each coordinate at plus or
    // minus MaxPsiMagnitude, and coordinates either all one sign or alternating in sign. That
    // gives 2 * 2 * 2 * 2 = 16 evaluations of order 1000.
    const double m = MaxPsiMagnitude;
    for (double alpha : {0.0, MaxPsiAlpha}) {
        for (double beta : {-m, m}) {
            for (double x : {-m, m}) {
                for (bool alternate : {false, true}) {
                    TPsi psi;
                    psi.SetParameters(1000, alpha, beta);
                    TVector v(1000);
                    for (int i = 1; i <= 1000; ++i)
                        v.SetVal(i, alternate && i % 2 == 0 ? -x : x);
                    const double value = psi.Evaluate(v);
                    EXPECT_TRUE(std::isfinite(value)) << alpha << " " << beta << " " << x << " " << alternate;
                    // Besides being finite, every corner's value must lie within [-1, 1].
                    EXPECT_LE(std::abs(value), 1.0);
                }
            }
        }
    }
    // Beyond them Alpha is what breaks it: exp(1000 * 10) overflows.
    TPsi psi;
    // Alpha -1000 lies outside the allowed range; at x = (1, 3, 0, ..., 0) the result must be
    // infinite or NaN, both of which isfinite reports as false.
    psi.SetParameters(10, -1000, 20);
    TVector v(10);
    v.SetVal(1, 1.0);
    v.SetVal(2, 3.0);
    EXPECT_FALSE(std::isfinite(psi.Evaluate(v)));
}

// Expected shape of one parsed term: its coefficient and parallel lists of 1-based variable
// indices and exponents, in text order. A constant term has both lists empty.
struct ParsedTerm {
    double coefficient;
    std::vector<int> indices;
    std::vector<int> exponents;
};

// One accepted text with its expected terms, the NumberOfVariables Parse must derive, a point, and
// the exact value there. In the table that count is the largest index used, or 0 when the text has
// only constants, as "x1x1" gives 1 and "x1000" gives 1000.
struct ParseCase {
    std::string text;
    std::vector<ParsedTerm> terms;
    int variables;
    std::vector<double> x;
    double value;
};

class PlendorPolynomialParses : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PlendorPolynomialParses, TermsVariablesAndValue)
{
    const ParseCase& c = GetParam();
    TPolynomial p;
    p.SetText(c.text);
    ASSERT_NO_THROW(p.Parse());
    EXPECT_EQ(p.NumberOfVariables, c.variables);
    // ASSERT so that a count mismatch stops before GetTerm is asked for a term that does not
    // exist; terms are numbered from 1.
    ASSERT_EQ(p.Terms.GetNumberOfTerms(), static_cast<int>(c.terms.size()));
    for (int t = 1; t <= p.Terms.GetNumberOfTerms(); ++t) {
        const TPolynomialTerm& term = p.Terms.GetTerm(t);
        const ParsedTerm& e = c.terms[static_cast<std::size_t>(t - 1)];
        EXPECT_EQ(term.Coefficient, e.coefficient) << "term " << t;
        // Both lengths are asserted because the inner loop reads both lists up to
        // VariableIndices.Length().
        ASSERT_EQ(term.VariableIndices.Length(), static_cast<int>(e.indices.size())) << "term " << t;
        ASSERT_EQ(term.Exponents.Length(), static_cast<int>(e.exponents.size())) << "term " << t;
        for (int k = 1; k <= term.VariableIndices.Length(); ++k) {
            EXPECT_EQ(term.VariableIndices.GetVal(k), e.indices[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(term.Exponents.GetVal(k), e.exponents[static_cast<std::size_t>(k - 1)]);
        }
    }
    // The point is as long as the larger of the variable count and the listed coordinates, and
    // unlisted coordinates stay 0, so "x1000" with no coordinates evaluates to 0.
    TVector x(std::max(c.variables, static_cast<int>(c.x.size())));
    for (std::size_t i = 0; i < c.x.size(); ++i)
        x.SetVal(static_cast<int>(i) + 1, c.x[i]);
    // Exact equality is used. Every expected value is exactly representable; for the first row, 3
    // * 1^2 - 2 * 2 + 5 = 4.
    EXPECT_EQ(p.Evaluate(x), c.value);
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, PlendorPolynomialParses,
    ::testing::Values(
        ParseCase{"3x1^2 - 2x2 + 5", {{3, {1}, {2}}, {-2, {2}, {1}}, {5, {}, {}}}, 2, {1, 2}, 4},
        ParseCase{"x3", {{1, {3}, {1}}}, 3, {0, 0, 7}, 7},
        ParseCase{"x1x2", {{1, {1, 2}, {1, 1}}}, 2, {3, 4}, 12},
        ParseCase{"-0.5x3^4", {{-0.5, {3}, {4}}}, 3, {0, 0, 2}, -8},
        ParseCase{"1.5", {{1.5, {}, {}}}, 0, {}, 1.5},
        ParseCase{"x1x1", {{1, {1, 1}, {1, 1}}}, 1, {3}, 9},
        ParseCase{"x2^0", {{1, {2}, {0}}}, 2, {0, 0}, 1},  // 0^0 is 1
        ParseCase{"x1000", {{1, {1000}, {1}}}, 1000, {}, 0},
        ParseCase{"2x1^10", {{2, {1}, {10}}}, 1, {-2}, 2048},
        ParseCase{".5 + 2.", {{0.5, {}, {}}, {2, {}, {}}}, 0, {}, 2.5},
        // Blanks separate nothing: factors side by side multiply, a number may stand apart from its factors.
        ParseCase{"x1 x2", {{1, {1, 2}, {1, 1}}}, 2, {3, 4}, 12},
        ParseCase{"2 x1", {{2, {1}, {1}}}, 1, {5}, 10},
        ParseCase{" - x1 + 2 ", {{-1, {1}, {1}}, {2, {}, {}}}, 1, {4}, -2},
        ParseCase{"+3", {{3, {}, {}}}, 0, {}, 3},
        ParseCase{"0x1", {{0, {1}, {1}}}, 1, {7}, 0},
        ParseCase{"x01^02", {{1, {1}, {2}}}, 1, {7}, 49},
        ParseCase{".5x1", {{0.5, {1}, {1}}}, 1, {3}, 1.5},
        // The smallest denormal is a number; nothing but 0 is written as 0.
        ParseCase{"0." + std::string(323, '0') + "5x1", {{5e-324, {1}, {1}}}, 1, {1}, 5e-324},
        ParseCase{"0." + std::string(400, '0') + "x1", {{0, {1}, {1}}}, 1, {1}, 0},
        ParseCase{"x1^2x2^3 - 4x2x1", {{1, {1, 2}, {2, 3}}, {-4, {2, 1}, {1, 1}}}, 2, {2, 3}, 84}));
// clang-format on

// Each refusal names where the text goes wrong (its first character is 1) and why,
// and refuses a text that would otherwise be read as another function.
TEST(PlendorPolynomial, RefusalsSayWhereAndWhy)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // Every message except the empty one is "Parse error at character k", with k counted from 1,
    // followed by one of these endings.
    const std::string empty = "Parse error: the polynomial is empty.";
    const std::string afterVariable = ": a number cannot follow a variable.";
    const std::string afterNumber = ": a number cannot follow a number.";
    const std::string twoSigns = ": a sign cannot follow a sign.";
    const std::string lastSign = ": a sign must be followed by a number or a variable.";
    const std::string indices = ": variables are numbered from 1 to 1000.";
    // Positions count every character, blanks included: in "x1 + - x2" the characters are x, 1,
    // blank, +, blank, -, so the second sign is character 6.
    const Case cases[] = {
        // Read today as another function without a word.
        {"--x1", "Parse error at character 2" + twoSigns},
        {"-+x1", "Parse error at character 2" + twoSigns},
        {"x1 + - x2", "Parse error at character 6" + twoSigns},
        {"x1 2x2", "Parse error at character 4" + afterVariable},
        {"x1 2", "Parse error at character 4" + afterVariable},
        {"x1.5", "Parse error at character 3" + afterVariable},
        {"2x1 3x2", "Parse error at character 5" + afterVariable},
        {"2 3", "Parse error at character 3" + afterNumber},
        {"2 - 3 4", "Parse error at character 7" + afterNumber},
        {"x0", "Parse error at character 1" + indices},
        {"x0^2 + x1", "Parse error at character 1" + indices},
        {"-", "Parse error at character 1" + lastSign},
        {"+", "Parse error at character 1" + lastSign},
        {"3+", "Parse error at character 2" + lastSign},
        {"x1 -  ", "Parse error at character 4" + lastSign},
        {"", empty},
        {"   ", empty},
        // Refused before as well.
        {"2*x1", "Parse error at character 2: unexpected character '*'."},
        {"X1", "Parse error at character 1: unexpected character 'X'."},
        {"(x1)", "Parse error at character 1: unexpected character '('."},
        {"x1 + y", "Parse error at character 6: unexpected character 'y'."},
        {"x1 + \xc3\xa9", "Parse error at character 6: unexpected character '\xc3\xa9'."},
        {"x1\t", "Parse error at character 3: unexpected control character (code 9)."},
        {"x", "Parse error at character 1: 'x' must be followed by the number of a variable."},
        {"x 1", "Parse error at character 1: 'x' must be followed by the number of a variable."},
        {"x1^", "Parse error at character 3: '^' must be followed by an exponent."},
        {"x1^ 2", "Parse error at character 3: '^' must be followed by an exponent."},
        {"1.2.3", "Parse error at character 1: a number has at most one decimal point."},
        {"x1 + .", "Parse error at character 6: a number needs a digit."},
        {"1" + std::string(400, '0'), "Parse error at character 1: the number is too large."},
        // Other than 0, yet nearer to 0 than any double: it would read as 0.
        {"0." + std::string(400, '0') + "1", "Parse error at character 1: the number is too small."},
        {"x1 - 0." + std::string(400, '0') + "1x2", "Parse error at character 6: the number is too small."},
        // Indices beyond 1000 would need huge individuals.
        {"x1001", "Parse error at character 1" + indices},
        {"x2147483647", "Parse error at character 1" + indices},
        {"x1 + x99999999999", "Parse error at character 6" + indices},
        // Exponents beyond the 32-bit range.
        {"x1^2147483648", "Parse error at character 4: an exponent may not exceed 2147483647."},
    };
    // Each text must make Parse throw EConvertError. Acceptance is recorded as a failure, and an
    // exception of any other type escapes the catch and fails the test.
    for (const Case& c : cases) {
        TPolynomial p;
        p.SetText(c.text);
        try {
            p.Parse();
            ADD_FAILURE() << '"' << c.text << "\" is accepted";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << '"' << c.text << '"';
        }
    }
}

// The whole text is read however long, up to a limit far beyond any typed
// polynomial; a longer text is refused naming the limit.
TEST(PlendorPolynomial, LongTextsAreReadWholeOrRefused)
{
    // Appends " + xk", where k is the current length modulo 997 plus 1 and so runs from 1 to 997,
    // until the text reaches 40000 characters. It then ends with "5x1000", so the largest index
    // and the last term are known.
    std::string text = "x1";
    while (text.size() < 40000)
        text += " + x" + std::to_string(text.size() % 997 + 1);
    text += " + 5x1000";
    TPolynomial whole;
    whole.SetText(text);
    ASSERT_NO_THROW(whole.Parse());
    EXPECT_EQ(whole.NumberOfVariables, 1000);
    // The last term and the count of 1000 show that Parse reached the very end of the long text.
    const TPolynomialTerm& last = whole.Terms.GetTerm(whole.Terms.GetNumberOfTerms());
    EXPECT_EQ(last.Coefficient, 5.0);
    EXPECT_EQ(last.VariableIndices.GetVal(1), 1000);

    // longest is exactly limit characters, "x1" followed by limit - 2 blanks, so it parses. One
    // more blank makes limit + 1 characters, which must be refused with both counts in the
    // message.
    const std::size_t limit = MaxPolynomialTextLength;
    std::string longest = "x1";
    longest.append(limit - 2, ' ');
    TPolynomial atLimit;
    atLimit.SetText(longest);
    EXPECT_NO_THROW(atLimit.Parse());
    TPolynomial beyond;
    beyond.SetText(longest + " ");
    try {
        beyond.Parse();
        ADD_FAILURE() << "a text beyond the limit is accepted";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Parse error: the polynomial has " + std::to_string(limit + 1) + " characters; at most "
                      + std::to_string(limit) + " are allowed.");
    }
}

TEST(PlendorPolynomial, TermsBeforeAFailureStay)
{
    TPolynomial p;
    // "2x1" is complete before the "*" at character 9 raises, and the failure leaves it stored:
    // exactly one term remains, and the interrupted "3" is not added.
    p.SetText("2x1 + 3 * x2");
    EXPECT_THROW(p.Parse(), platform::EConvertError);
    EXPECT_EQ(p.Terms.GetNumberOfTerms(), 1);
}

TEST(PlendorPolynomial, PointIsTheDecimalSeparatorInEveryLocale)
{
    // With the platform separator set to ',', "." must still read as a decimal point and "," must
    // be refused.
    platform::SetDecimalSeparator(',');
    TPolynomial p;
    p.SetText("1.25x1 + 0.5");
    EXPECT_NO_THROW(p.Parse());
    TPolynomial q;
    q.SetText("1,25x1");
    EXPECT_THROW(q.Parse(), platform::EConvertError);
    // The separator is restored before the value check; EXPECT does not stop the test, so this
    // line always runs.
    platform::SetDecimalSeparator('.');
    // 1.25 * 2 + 0.5 = 3, which confirms that both fractions were read whole.
    EXPECT_EQ(p.Evaluate(Vec({2.0})), 3.0);
}

TEST(PlendorPolynomial, IntPowerBySquaring)
{
    // 0^0 and 3^0 give 1. 0.5^2147483647 must come out as exactly 0, and the largest int exponent
    // is accepted.
    EXPECT_EQ(IntPower(0.0, 0), 1.0);
    EXPECT_EQ(IntPower(3.0, 0), 1.0);
    EXPECT_EQ(IntPower(-2.0, 3), -8.0);
    EXPECT_EQ(IntPower(2.0, 30), 1073741824.0);
    EXPECT_EQ(IntPower(0.5, 2147483647), 0.0);
    // For exponent 5, binary 101, the squarings give y^2 and y^4 before one multiplication by y.
    // Matching that exact order makes the result bit-identical, not just close.
    const double y = 1.1;
    // y^5 = y * (y^2)^2
    EXPECT_EQ(IntPower(y, 5), y * ((y * y) * (y * y)));
}

TEST(PlendorPolynomial, EvaluateChecksTheVariableVector)
{
    TPolynomial p;
    p.SetText("x3");
    p.Parse();
    // "x3" needs at least 3 variables, so a 2-element vector is refused by assertion.
    EXPECT_THROW(p.Evaluate(TVector(2)), platform::EAssertionFailed);
}
