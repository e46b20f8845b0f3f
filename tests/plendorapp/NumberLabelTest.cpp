// Numbers shown whole: the designed format where the line fits, otherwise the
// long numbers in exponent form with the digits their fixed form shows.
#include <QFontMetrics>

#include <limits>

#include "plendorapp/NumberLabel.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

TEST(NumberLabel, ExponentFormKeepsTheSignificantDigitsUpToFifteen)
{
    BoxCatcher decimalPoint;
    struct Case {
        TFixedNumber number;
        const char* fixed;
        const char* exponent;
    };
    const Case cases[] = {
        {Fitness(-1e30), "-1000000000000000019884624838656.0000000000", "-1.00000000000000E+030"},
        {Fitness(140737488355328.0), "140737488355328.0000000000", "1.40737488355328E+014"},
        {Fitness(1234.5), "1234.5000000000", "1.2345000000000E+003"},
        {Fitness(0.5), "  0.5000000000", "5.000000000E-001"},
        {Fitness(0.0), "  0.0000000000", "        0E+000"},
        {Fitness(std::numeric_limits<double>::quiet_NaN()), "           NAN", "           NAN"},
        {TFixedNumber{2147483647.0, 14, 2}, " 2147483647.00", "2.14748364700E+009"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedText(c.number), c.fixed);
        EXPECT_EQ(ExponentText(c.number), c.exponent);
    }
}

// Only where the whole line does not fit, and only the numbers that overflow
// their field.
TEST(NumberLabel, LineFitsOrShowsItsLongNumbersInExponentForm)
{
    BoxCatcher decimalPoint;
    const QFontMetrics metrics(QApplication::font());
    const TNumberLine line{"avg: ", Fitness(-1e30), ", std: ", Fitness(0.25)};
    const QString designed = "avg: -1000000000000000019884624838656.0000000000, std:   0.2500000000";
    const int width = metrics.horizontalAdvance(designed);
    EXPECT_EQ(FittedLine(line, metrics, width), designed);
    EXPECT_EQ(FittedLine(line, metrics, width - 1), "avg: -1.00000000000000E+030, std:   0.2500000000");
    EXPECT_EQ(FittedLine({"x"}, metrics, 0), "x");
}

}  // namespace
