/*
 * Checks dates kept as a floating-point day count, where the whole part is the day and the
 * fraction is the time of day. Encoding, decoding, weekdays and month arithmetic are compared with
 * fixed numbers and with each other, including days before the epoch and both ends of the accepted
 * range. The last test replaces the process clock through scoped objects, which must hand back the
 * source they found.
 */
#include "platform/sys/DateTime.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::sys;

TEST(DateTime, DayNumbersStartAtTheEpoch)
{
    EXPECT_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(encodeDate(2024, 3, 7), 45358.0);
    EXPECT_EQ(encodeDate(1899, 12, 29), -1.0);
    // The fraction .75 of 24 hours is 18:00, and the whole part 45358 is the day checked above.
    const CivilDateTime c = decodeDateTime(45358.75);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 7);
    EXPECT_EQ(c.hour, 18);
    EXPECT_EQ(c.minute, 0);
}

TEST(DateTime, RoundTripsToTheMillisecond)
{
    // The last millisecond of a year is the hardest case: rounding up while decoding would land in
    // 2024, and cutting off would read 998.
    const CivilDateTime in {2023, 12, 31, 23, 59, 59, 999};
    const CivilDateTime out = decodeDateTime(encodeDateTime(in));
    EXPECT_EQ(out.year, 2023);
    EXPECT_EQ(out.day, 31);
    EXPECT_EQ(out.second, 59);
    EXPECT_EQ(out.millisecond, 999);
    // Ten o'clock computed by arithmetic still reads as ten o'clock.
    EXPECT_EQ(isoText(encodeDate(2024, 1, 1) + 10.0 / 24), "2024-01-01 10:00:00");
}

TEST(DateTime, RejectsImpossibleDates)
{
    EXPECT_THROW(encodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(encodeDate(2024, 13, 1), std::invalid_argument);
    // Hour 24 is refused and not carried over into the next day.
    EXPECT_THROW(encodeDateTime({2024, 1, 1, 24, 0, 0, 0}), std::invalid_argument);
    EXPECT_TRUE(isValidDate(2024, 2, 29));
    EXPECT_FALSE(isValidDate(1900, 2, 29));
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    EXPECT_THROW(decodeDateTime(1e12), std::invalid_argument);
    // The range ends are exact: half a day before 1 January of year 1 is outside, while noon on
    // the last day of 9999 is still inside.
    EXPECT_THROW(decodeDateTime(encodeDate(1, 1, 1) - 0.5), std::invalid_argument);
    EXPECT_EQ(decodeDateTime(encodeDate(9999, 12, 31) + 0.5).year, 9999);
}

TEST(DateTime, DayOfWeekAndDateOf)
{
    EXPECT_EQ(dayOfWeek(encodeDate(2024, 3, 10)), 1); // Sunday
    EXPECT_EQ(dayOfWeek(encodeDate(2024, 3, 9)), 7); // Saturday
    EXPECT_EQ(dayOfWeek(encodeDate(1899, 12, 30)), 7);
    // This is day -6 plus a half, so -5.5. Finding the day must round down to -6, a Sunday;
    // cutting toward zero would give -5, a Monday.
    EXPECT_EQ(dayOfWeek(encodeDate(1899, 12, 24) + 0.5), 1);
    EXPECT_EQ(dateOf(encodeDate(2024, 3, 7) + 0.99), encodeDate(2024, 3, 7));
}

TEST(DateTime, AddMonthsKeepsTheMonthEnd)
{
    struct Case {
        int y, m, d, add, ey, em, ed;
    };
    // Only a start on the month's last day sticks to the end: 30 April goes to 31 May, but 30 May
    // stays on the 30th in June. The row with -13 crosses two year boundaries, from January 2024
    // back to December 2022.
    const Case cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29}, // shorter month: its last day
        {2024, 2, 29, 1, 2024, 3, 31}, // last day stays the last day
        {2023, 2, 28, 12, 2024, 2, 29}, {2024, 3, 15, -3, 2023, 12, 15}, {2024, 5, 30, 1, 2024, 6, 30},
        {2024, 4, 30, 1, 2024, 5, 31},  {2024, 1, 15, 0, 2024, 1, 15},   {2024, 1, 31, -13, 2022, 12, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addMonths(encodeDate(c.y, c.m, c.d), c.add), encodeDate(c.ey, c.em, c.ed))
            << c.y << "-" << c.m << "-" << c.d << " + " << c.add;
    }
    // The time of day is kept.
    EXPECT_EQ(isoText(addMonths(encodeDateTime({2024, 1, 31, 13, 30, 0, 0}), 1)), "2024-02-29 13:30:00");
}

TEST(Clock, ScopedSourcesNestAndRestore)
{
    const DateTime a = encodeDate(2024, 1, 1), b = encodeDate(2025, 6, 1);
    {
        ScopedClock outer(a);
        EXPECT_EQ(Clock::now(), a);
        {
            // When the inner scope ends, the outer source must come back, not the system clock.
            ScopedClock inner(b);
            EXPECT_EQ(Clock::now(), b);
        }
        EXPECT_EQ(Clock::now(), a);
    }
    // The system clock again: some day after this code was written.
    EXPECT_GT(Clock::now(), encodeDate(2024, 1, 1));
}
