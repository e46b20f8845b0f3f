/*
 * Tests the conversions between numbers and text: printf-like Format with E-style exponents and a
 * width and precision limit, the general and exact float-to-text forms, rounding and truncation to
 * 64-bit integers, and strict parsing of integers and floats. The decimal separator is shared
 * state read by Format, FloatToStr and StrToFloat. A scope object sets it for one test and puts
 * the old one back.
 */
#include "platform/NumberText.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// The destructor restores the saved separator even when an ASSERT leaves the test body early.
struct SeparatorScope {
    char saved;
    explicit SeparatorScope(char s) : saved(DecimalSeparator()) { SetDecimalSeparator(s); }
    ~SeparatorScope() { SetDecimalSeparator(saved); }
};

}  // namespace

TEST(Format, Table)
{
    SeparatorScope dot('.');
    struct Row {
        std::string got, want;
    };
    // Some rows differ from C printf. %e gives an upper-case E and a signed exponent of at least
    // three digits, so 0.000125 becomes "1.250E-004". A bare %f gives two decimals, so 2.0 becomes
    // "2.00". Negative zero after rounding loses its sign, so -0.001 becomes "0.00".
    const Row rows[] = {
        {Format("%d", 42), "42"},
        {Format("%d", -7), "-7"},
        {Format("Evaluated individuals: %d", 100), "Evaluated individuals: 100"},
        {Format("%.2f", 3.14159), "3.14"},
        {Format("Elapsed time = %.2f s", 20.0), "Elapsed time = 20.00 s"},
        {Format("%.3f", 1.5), "1.500"},
        {Format("%5.3f", 0.7), "0.700"},
        {Format("%5.3f", 0.01), "0.010"},
        {Format("%4.2f", 0.75), "0.75"},
        {Format("%14.10f", 1.0), "  1.0000000000"},
        {Format("%14.2f", 3.0), "          3.00"},
        {Format("%.4f", -0.5), "-0.5000"},
        {Format("%.1f", 10.0), "10.0"},
        {Format("%10.3f", 1.25), "     1.250"},
        {Format("%.3e", 0.000125), "1.250E-004"},
        {Format("%.3e", 0.1), "1.000E-001"},
        {Format("%.3e", 12346.0), "1.235E+004"},
        {Format("%.3e", -2.0), "-2.000E+000"},
        {Format("%.3e", 0.0), "0.000E+000"},
        {Format("%.2f", -0.001), "0.00"},
        {Format("%.6f", 0.5), "0.500000"},
        {Format("%f", 2.0), "2.00"},
        {Format("{%d, %14.10f},", 3, 0.5), "{3,   0.5000000000},"},
        {Format("{%d,  %14.10f}}", 0, 0.0), "{0,    0.0000000000}}"},
        {Format("%d  %14.10f  %d", 1, 2.5, 300), "1    2.5000000000  300"},
        {Format("x%d", 3), "x3"},
        {Format("%s and %s", "a", std::string("b")), "a and b"},
        {Format("%-4d|", 5), "5   |"},
        {Format("100%%"), "100%"},
        {Format("%3d", 7), "  7"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(Format, UsesTheUserSeparatorButFilesUseDot)
{
    SeparatorScope comma(',');
    EXPECT_EQ(Format("%.2f", 1.5), "1,50");
    EXPECT_EQ(Format("%.3e", 0.000125), "1,250E-004");
    // The Invariant forms always use a dot whatever the user separator is, so text written to
    // files reads back the same everywhere.
    EXPECT_EQ(FormatInvariant("%.2f", 1.5), "1.50");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    EXPECT_EQ(FloatToStrInvariant(0.25), "0.25");
}

TEST(Format, MismatchedArgumentRaises)
{
    // An argument of the wrong type, a missing argument and an unknown conversion letter each
    // raise EConvertError.
    EXPECT_THROW(Format("%d", 1.5), EConvertError);
    EXPECT_THROW(Format("%f", 1), EConvertError);
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
}

// Texts that would overflow while being read or build a huge text are refused
// with the specifier named; widths and precisions up to the limit work in full.
TEST(Format, WidthAndPrecisionLimit)
{
    struct Bad {
        std::string format;
        FormatArg arg;
        const char* message;
    };
    // The first three numbers are too large for a 32-bit int while being read, yet each message
    // names the specifier as written. The last text has no conversion letter, so it fails as
    // invalid rather than over the limit.
    const Bad bad[] = {
        {"%99999999999d", 1LL, "Format '%99999999999d': width and precision may not exceed 1024"},
        {"%2147483647d", 1LL, "Format '%2147483647d': width and precision may not exceed 1024"},
        {"x%.4294967296f", 1.0, "Format '%.4294967296f': width and precision may not exceed 1024"},
        {"%-1025s", std::string("a"), "Format '%-1025s': width and precision may not exceed 1024"},
        {"%3.1025e", 1.0, "Format '%3.1025e': width and precision may not exceed 1024"},
        {"%.99999999999999999999", 1.0, "Format '%.99999999999999999999' invalid or incompatible with argument"},
    };
    for (const Bad& b : bad) {
        try {
            FormatArgs(b.format, {b.arg}, '.');
            ADD_FAILURE() << b.format << " was accepted";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
    // 1024 is itself allowed. A width of 1024 pads to exactly 1024 characters, and a precision of
    // 1024 on an integer gives 1023 zeros and then the 7.
    EXPECT_EQ(FormatInvariant("%1024d", 7).size(), 1024u);
    EXPECT_EQ(FormatInvariant("%.1024d", 7), std::string(1023, '0') + "7");
}

TEST(Format, LongFixedAndScientificTextsAreWhole)
{
    EXPECT_EQ(FormatInvariant("%.600f", 1.0), "1." + std::string(600, '0'));
    EXPECT_EQ(FormatInvariant("%.600e", 1.0), "1." + std::string(600, '0') + "E+000");
    EXPECT_EQ(FormatInvariant("%.600e", -0.5), "-5." + std::string(600, '0') + "E-001");
    // The digits are the exact binary value of 0.1, not its 17-digit rounding, so long precisions
    // print the stored number in full.
    EXPECT_EQ(FormatInvariant("%.60f", 0.1), "0.100000000000000005551115123125782702118158340454101562500000");
    EXPECT_EQ(FormatInvariant("%.40e", 1e300), "1.0000000000000000525047602552044202487045E+300");
    const std::string huge = FormatInvariant("%.1024f", -std::numeric_limits<double>::max());
    // One sign, 309 integer digits, the separator and 1024 decimals give 1335 characters with
    // nothing cut off.
    EXPECT_EQ(huge.size(), 1u + 309 + 1 + 1024);
    EXPECT_EQ(huge.substr(0, 8), "-1797693");
}

TEST(Format, MostNegativeIntegers)
{
    constexpr long long min64 = std::numeric_limits<long long>::min();
    EXPECT_EQ(Format("%d", min64), "-9223372036854775808");
    // Precision 20 pads the 19 digits with one zero, the sign makes 21 characters, and width 22
    // adds one leading space.
    EXPECT_EQ(Format("%22.20d", min64), " -09223372036854775808");
    EXPECT_EQ(Format("%d", std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(Format("%x", min64), "8000000000000000");
    // %x reads the 64-bit value as unsigned, and %u of the int -1 reads it as 32-bit unsigned.
    EXPECT_EQ(Format("%u", -1), "4294967295");
    EXPECT_EQ(IntToStr(min64), "-9223372036854775808");
    // -2^63 is exactly a double, so Round and Trunc return the most negative int64 without
    // overflow.
    EXPECT_EQ(Round(-9223372036854775808.0), min64);
    EXPECT_EQ(Trunc(-9223372036854775808.0), min64);
}

// What the program writes reads back: rounding to 15 digits must not step past
// the largest double.
TEST(FloatToStr, ReadsBack)
{
    SeparatorScope dot('.');
    constexpr double max = std::numeric_limits<double>::max();
    // Rounding the largest double to 15 digits would give 1.79769313486232E308, which is beyond
    // the largest double. The text ends in ...231 instead, which reads back.
    EXPECT_EQ(FloatToStr(max), "1.79769313486231E308");
    EXPECT_EQ(FloatToStr(-max), "-1.79769313486231E308");
    EXPECT_EQ(Format("%.3e", max), "1.797E+308");
    EXPECT_EQ(Format("%.0e", max), "1E+308");
    // clang-format off
    const double values[] = {max, -max, 1.7976931348623150e308, std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), 1.0 / 3.0, -2.0 / 3.0, 0.1, 1e15, 1e-5,
                             123456789012345678.0, 9.999999999999999e307, 0.0};
    // clang-format on
    for (const double v : values) {
        const std::string text = FloatToStr(v);
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(text, back)) << text;
        // The tolerance is relative, so for 0.0 it is 0 and the text must read back exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << text;
        // Five-decimal scientific output must parse too, with its E and three-digit exponent.
        const std::string scientific = Format("%.5e", v);
        EXPECT_TRUE(TryStrToFloat(scientific, back)) << scientific;
    }
}

TEST(FloatToStr, GeneralFormat)
{
    SeparatorScope dot('.');
    // The general format uses at most 15 significant digits, drops trailing zeros and writes E
    // with no '+' and no padding. 123456789012345 stays fixed while 1E15 switches to E form, and
    // 0.00001 stays fixed while 1.5E-6 uses E.
    const std::pair<double, const char*> rows[] = {
        {0.0, "0"},
        {1.0, "1"},
        {100.0, "100"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1.5e-6, "1.5E-6"},
        {0.00001, "0.00001"},
        {0.000015, "0.000015"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.25e20, "1.25E20"},
        {1e100, "1E100"},
        {-3e-7, "-3E-7"},
    };
    for (const auto& [value, want] : rows)
        EXPECT_EQ(FloatToStr(value), want) << value;
}

TEST(Round, TiesGoToEven)
{
    // clang-format off
    const std::pair<double, std::int64_t> rows[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.6, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000},
    };
    // clang-format on
    for (const auto& [value, want] : rows)
        EXPECT_EQ(Round(value), want) << value;
    // NaN and values beyond the int64 range raise an Exception instead of returning a number.
    EXPECT_THROW(Round(std::nan("")), Exception);
    EXPECT_THROW(Round(1e300), Exception);
}

TEST(Trunc, DropsTheFraction)
{
    EXPECT_EQ(Trunc(1.7), 1);
    EXPECT_EQ(Trunc(-1.7), -1);
    EXPECT_EQ(Trunc(0.99999), 0);
    EXPECT_THROW(Trunc(std::numeric_limits<double>::infinity()), Exception);
}

TEST(StrToInt, AcceptsWholeDecimalText)
{
    // clang-format off
    const std::pair<const char*, int> good[] = {
        {"42", 42}, {" 42 ", 42}, {"+7", 7}, {"-7", -7}, {"0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    // clang-format on
    for (const auto& [text, want] : good)
        EXPECT_EQ(StrToInt(text), want) << text;
    // Surrounding spaces and one sign are accepted. Group separators, hex, doubled signs,
    // fractions and 2147483648, one past the int maximum, are refused.
    for (const char* bad : {"", " ", "abc", "1.5", "2147483648", "1,000", "0x10", "--1", "+-1", "-+1", "12a", "1 2"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST(StrToInt, ErrorNamesTheText)
{
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(StrToFloat, AcceptsDotAndUserSeparator)
{
    SeparatorScope comma(',');
    // clang-format off
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5}, {"1,5", 1.5}, {"-1.5", -1.5}, {"+2", 2.0}, {".5", 0.5}, {"5.", 5.0},
        {"1e3", 1000.0}, {"1E-3", 0.001}, {" 0.25 ", 0.25}, {"-0", 0.0},
    };
    // clang-format on
    for (const auto& [text, want] : good)
        EXPECT_EQ(StrToFloat(text), want) << text;
    // With a comma separator both "1,5" and "1.5" are read, but text mixing both, as "1,000.5", is
    // refused. So are nan, inf, hex floats, inner spaces and an exponent without digits.
    for (const char* bad : {"", ".", "-", "nan", "NaN", "inf", "-inf", "1,000.5", "1.2.3", "1e", "1e+", "1e400", "abc",
                            "1 000", "0x1p3", "1.5x"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(StrToFloat, ErrorNamesTheText)
{
    try {
        StrToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

// A number beyond the largest double is too large; one other than 0 that is
// nearer to 0 than the smallest double (a denormal) would read as 0, and is too
// small. Denormals read as themselves, and 0 however it is written as 0.
TEST(StrToFloat, NumbersNoDoubleHoldsAreTooLargeOrTooSmall)
{
    SeparatorScope comma(',');
    const std::string zeros(400, '0');
    const std::pair<std::string, const char*> refused[] = {
        {"1e400", "too large"},
        {"-1e400", "too large"},
        {"1" + zeros, "too large"},
        {"1e99999999999999999999", "too large"},
        {"1e-400", "too small"},
        {"-1e-400", "too small"},
        {"0." + zeros + "1", "too small"},
        {"0," + zeros + "1", "too small"},
        {"2e-324", "too small"},
        {"2.4703282292062327e-324", "too small"},  // just below half the smallest denormal
        {"1e-99999999999999999999", "too small"},
        {"0.0001e-99999999999999999999", "too small"},
    };
    for (const auto& [text, why] : refused) {
        // The preset 7 checks that a refused text leaves the output untouched.
        double value = 7;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 7) << text;
        try {
            StrToFloat(text);
            ADD_FAILURE() << text << " is accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is " + why + " a number");
        }
    }
    const double smallest = std::numeric_limits<double>::denorm_min();
    // A zero mantissa reads as 0 whatever its exponent. The exponent applies to the whole mantissa
    // before the range check: a 1 after 400 zeros is 10^-401, and times 10^400 that gives 0.1.
    const std::pair<std::string, double> accepted[] = {
        {"5e-324", smallest},
        {"-5e-324", -smallest},
        {"2.4703282292062328e-324", smallest},
        {"1e-320", 1e-320},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0e-400", 0.0},
        {"0." + zeros, 0.0},
        {"0e99999999999999999999", 0.0},
        {"0," + zeros + "1e400", 0.1},
    };
    for (const auto& [text, want] : accepted)
        EXPECT_EQ(StrToFloat(text), want) << text;
}

TEST(Assert, RaisesWithLocation)
{
    try {
        PLATFORM_ASSERT(1 + 1 == 3);
        FAIL();
    } catch (const EAssertionFailed& e) {
        // PLATFORM_ASSERT throws EAssertionFailed, and its message contains "Assertion failure".
        EXPECT_NE(std::string(e.what()).find("Assertion failure"), std::string::npos);
    }
}

// The designed format where it shows the number itself, else the number whole.
TEST(FormatWhole, DesignedWhereTrueElseWhole)
{
    SeparatorScope comma(',');
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // The designed format is kept only where its text reads back as the value. 0.0001 under %.3f
    // would show 0,000, so the whole 0,0001 is used instead. 1.2345e-4 under %.3e would round to
    // 1,235E-004, so it falls back to 0,00012345.
    const Case cases[] = {
        {"%.3f", 0.8, "0,800"},
        {"%.3f", 0.005, "0,005"},
        {"%.3f", 20.0, "20,000"},
        {"%.3f", 0.0001, "0,0001"},
        {"%.3f", 0.123456789, "0,123456789"},
        {"%5.3f", -0.0005, "-0,0005"},
        {"%.3f", 1.0 / 3, "0,3333333333333333"},
        {"%.3e", 1.25e-4, "1,250E-004"},
        {"%.3e", 1.2345e-4, "0,00012345"},
        {"%.1f", 0.0, "0,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWhole(c.format, c.value), c.text) << c.format << " " << c.value;
}

// A refused value is named so that it reads back as itself, never as the bound
// beside it; where 15 digits suffice the text is the general format's.
TEST(FloatToStrExact, ReadsBackExactly)
{
    SeparatorScope comma(',');
    struct Case {
        double value;
        const char* text;
    };
    constexpr double max = std::numeric_limits<double>::max();
    // Values such as 1.0000000000000002 need 17 significant digits, since at 15 digits it would
    // print as 1 and read back as 1.0. The largest double likewise needs its full
    // 1,7976931348623157E308.
    const Case cases[] = {
        {1.0000000000000002, "1,0000000000000002"},
        {10.000000000000002, "10,000000000000002"},
        {0.9999999999999999, "0,9999999999999999"},
        {-1.0000000000000002, "-1,0000000000000002"},
        {max, "1,7976931348623157E308"},
        {0.1, "0,1"},
        {1.0 / 3.0, "0,3333333333333333"},
        {1e-300, "1E-300"},
        {4294967.295, "4294967,295"},
        {0.0, "0"},
    };
    for (const Case& c : cases) {
        const std::string text = FloatToStrExact(c.value);
        EXPECT_EQ(text, c.text) << c.text;
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(text, back)) << text;
        EXPECT_EQ(back, c.value) << text;
    }
    // Like the Invariant forms above, this one always uses a dot regardless of the separator set
    // by the test.
    EXPECT_EQ(FloatToStrExactInvariant(1.0000000000000002), "1.0000000000000002");
    // Where 15 digits already read back exactly, the exact form gives the same text as FloatToStr.
    for (const double v : {0.1, 2.5, 1e15, 1e-5, 123.456})
        EXPECT_EQ(FloatToStrExact(v), FloatToStr(v)) << v;
}
