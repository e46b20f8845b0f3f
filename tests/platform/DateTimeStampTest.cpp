/*
 * Checks the two date-time stamps, the compact form and the run form with the short month name,
 * both from explicit time points and from the wall-clock hook.
 */
#include "platform/DateTimeStamp.h"
#include "platform/Clock.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

// Local time is what the stamps show; fix it to UTC so the expected texts hold.
struct UtcZone {
    UtcZone()
    {
        // setenv alone does not change the zone the C time functions use; tzset makes them read TZ
        // again.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

std::chrono::system_clock::time_point At(int y, unsigned m, unsigned d, int h, int mi, int s)
{
    using namespace std::chrono;
    return sys_days(year{y} / month{m} / day{d}) + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace

TEST(DateTimeStamp, CompactIsTwentyFourHourAndZeroPadded)
{
    UtcZone utc;
    EXPECT_EQ(CompactDateTimeStamp(At(2026, 12, 17, 7, 5, 9)), "20261217_070509");
    EXPECT_EQ(CompactDateTimeStamp(At(2027, 1, 2, 23, 59, 59)), "20270102_235959");
}

TEST(DateTimeStamp, RunStampUsesTheShortMonthName)
{
    UtcZone utc;
    // The month name comes from the system locale, so the expected text asks the same locale
    // instead of fixing a name.
    const std::string month = QLocale::system().monthName(3, QLocale::ShortFormat).toStdString();
    EXPECT_EQ(RunDateTimeStamp(At(2026, 3, 4, 14, 7, 0)), "2026_" + month + "04__14_07_00");
}

TEST(DateTimeStamp, TakenFromTheWallClock)
{
    UtcZone utc;
    SetWallClock([] { return At(2026, 12, 17, 21, 0, 1); });
    EXPECT_EQ(CompactDateTimeStamp(), "20261217_210001");
    // Clears the wall-clock hook after the fixed time has been read.
    SetWallClock({});
}
