/*
 * Checks number and date masks that follow Oracle's TO_CHAR, TO_NUMBER and TO_DATE, down to the
 * padding, the overflow marks and the ORA error texts. One constant set of Brazilian settings is
 * handed to almost every call and supplies the separators, the month and day names and the default
 * date format. Valid input is compared with the expected text or value, and bad input goes through
 * a helper that turns the thrown error into a string. Reading dates fills in missing parts from
 * the current day, so that test fixes the clock.
 */
#include "platform/sys/OracleFormat.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::sys;

namespace {
const NlsSettings br; // decimal ',', group '.', DD/MM/RRRR, Portuguese

// Runs a call that should throw and returns its message. A call that succeeds gives "no error", so
// it shows up as an ordinary text mismatch; an exception of another type passes through and fails
// the test.
std::string fails(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FormatError& e) {
        return e.message;
    }
    return "no error";
}
} // namespace

TEST(OracleNumberMask, FormatsAsTheDatabase)
{
    struct Case {
        double v;
        const char* mask;
        const char* expected;
    };
    // Without FM the result has a fixed width, with one place kept for the sign: "99" is three
    // wide, so 5 prints as two blanks and "5", and 123 fills all three places with '#'. FM drops
    // the blanks but not the overflow marks. D and G print the separators from the settings, while
    // a plain dot or comma in the mask is printed as it stands. Under FM a 9 after the separator
    // drops trailing zeros but leaves the separator, so 10 gives "10,", whereas a 0 keeps its
    // place.
    const Case cases[] = {
        {5.1234, "FM9990D000", "5,123"},
        {5.1235, "FM9990D000", "5,124"}, // the last digit rounds half away from zero
        {0.5, "FM9990D000", "0,500"},
        {-12.3456, "FM9990D000", "-12,346"},
        {1234567.891, "FM99G999G990D00", "1.234.567,89"},
        {0.004, "FM99G999G990D00", "0,00"},
        {999.995, "FM99G999G990D00", "1.000,00"},
        {5, "09", " 05"}, // a sign position comes first
        {-5, "09", "-05"},
        {12, "0000", " 0012"},
        {-12, "0000", "-0012"},
        {7.25, "0000.0", " 0007.3"},
        {5, "99", "  5"},
        {0, "99", "  0"},
        {123, "99", "###"}, // overflow fills the width with '#'
        {12345678, "99999999", " 12345678"},
        {123456789, "99999999", "#########"},
        {123, "FM99", "###"},
        {2.675, "99990D00", "     2,68"},
        {0.5, "99D99", "   ,50"},
        {0.5, "FM99D99", ",5"},
        {10, "FM99D99", "10,"},
        {0, "FM99D99", "0,"},
        {1.5, "FM90D99", "1,5"},
        {1.5, "FM90D90", "1,50"},
        {5, "9G999", "     5"},
        {1234, "9G999", " 1.234"},
        {12, "S99", "+12"},
        {12, "99MI", " 12 "},
        {-12, "FM99MI", "12-"},
        {12.5, "999.99", "  12.50"},
        {1234.5, "9,999.99", " 1,234.50"},
        {-0.001, "FM990D00", "0,00"}, // a negative that rounds to zero has no sign
        {8, "FM00000000", "00000008"},
        {3.5, "FM90D00", "3,50"},
        {-1234.5, "FM99G999G990D00", "-1.234,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCharNumber(c.v, c.mask, br), c.expected) << c.mask << " " << c.v;
    // These fail on the mask, whatever the number: X is not a mask element, and D may appear only
    // once.
    EXPECT_EQ(fails([] { toCharNumber(1, "99X", br); }), "ORA-01481: invalid number format model");
    EXPECT_EQ(fails([] { toCharNumber(1, "9D9D9", br); }), "ORA-01481: invalid number format model");
}

TEST(OracleNumberMask, DefaultTextOfANumber)
{
    struct Case {
        double v;
        const char* expected;
    };
    // With no mask there is no zero before the separator, so 0.5 is ",5", but zero itself is "0".
    // All 16 digits of 9007199254740991 are kept, while the tail of 0.1 + 0.2, which only begins
    // at the 17th digit, is dropped.
    const Case cases[] = {
        {0, "0"},
        {10, "10"},
        {-3, "-3"},
        {1.5, "1,5"},
        {0.5, ",5"},
        {-0.25, "-,25"},
        {0.1 + 0.2, ",3"},
        {1e20, "100000000000000000000"},
        {123456789.125, "123456789,125"},
        {1e-5, ",00001"},
        {1e50, "1E+50"},
        {9007199254740991.0, "9007199254740991"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCharNumber(c.v, br), c.expected) << c.v;
    NlsSettings us;
    us.decimalSeparator = '.';
    EXPECT_EQ(toCharNumber(2.5, us), "2.5");
}

TEST(OracleNumberMask, TextToNumber)
{
    // Without a mask either a comma or a dot serves as the decimal separator, but a text holding
    // both is refused, as "1.234,5" is below.
    EXPECT_EQ(toNumber("1,5", br), 1.5);
    EXPECT_EQ(toNumber("1.5", br), 1.5);
    EXPECT_EQ(toNumber("  -12 ", br), -12);
    EXPECT_EQ(toNumber("+,5", br), 0.5);
    EXPECT_EQ(toNumber("1e3", br), 1000);
    EXPECT_EQ(toNumber("12.", br), 12);
    for (const char* bad : {"", " ", "abc", "1,2,3", "1.234,5", "12-", "1e", "--1", "1 2", ","})
        EXPECT_EQ(fails([bad] { toNumber(bad, br); }), "ORA-01722: invalid number") << bad;

    EXPECT_EQ(toNumber("1.234.567,89", "FM99G999G990D00", br), 1234567.89);
    EXPECT_EQ(toNumber("-5,125", "FM9990D000", br), -5.125);
    EXPECT_EQ(toNumber(" 0012", "0000", br), 12);
    // The trailing minus is accepted only because the mask has MI; without a mask "12-" is an
    // error.
    EXPECT_EQ(toNumber("12-", "99MI", br), -12);
    // The text may not have more digits than the mask has places, before the separator here and
    // after it in the next check.
    EXPECT_EQ(fails([] { toNumber("123", "99", br); }), "ORA-01722: invalid number");
    EXPECT_EQ(fails([] { toNumber("1,2345", "9D999", br); }), "ORA-01722: invalid number");
}

TEST(OracleDateMask, FormatsAsTheDatabase)
{
    // The expected numbers follow from this moment: day of the year 31 + 29 + 7 = 67, seconds
    // since midnight 14 * 3600 + 5 * 60 + 9 = 50709, and weekday 5 for a Thursday when Sunday is
    // 1.
    const DateTime d = encodeDateTime({2024, 3, 7, 14, 5, 9, 0});
    struct Case {
        const char* mask;
        const char* expected;
    };
    // The case of the element sets the case of the word, as in MONTH, Month and month. FM acts
    // only from where it stands, so a DD before it still prints "07", while one after it prints
    // "7". Month padding counts characters and not bytes: "MARÇO" gets four blanks to reach the
    // nine of "FEVEREIRO".
    const Case cases[] = {
        {"DD/MM/YYYY HH24:MI:SS", "07/03/2024 14:05:09"},
        {"dd/mm/rrrr", "07/03/2024"},
        {"DD/MM/YYYY", "07/03/2024"},
        {"HH24:MI", "14:05"},
        {"HH24:MI:SS", "14:05:09"},
        {"HH:MI AM", "02:05 PM"},
        {"DD-MM-YY", "07-03-24"},
        {"MONTH", "MARÇO    "}, // padded to the longest month name
        {"FMMONTH", "MARÇO"},
        {"FMMonth", "Março"},
        {"FMmonth", "março"},
        {"MON", "MAR"},
        {"FMDD \"de\" Month \"de\" YYYY", "7 de Março de 2024"},
        {"DD \"de\" FMMonth\" de \"YYYY", "07 de Março de 2024"},
        {"FMDay", "Quinta-Feira"},
        {"DY", "QUI"},
        {"D", "5"},
        {"DDD", "067"},
        {"Q", "1"},
        {"SSSSS", "50709"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCharDate(d, c.mask, br), c.expected) << c.mask;
    EXPECT_EQ(toCharDate(d, br), "07/03/2024"); // the session format
    EXPECT_EQ(toCharDate(encodeDate(2024, 2, 1), "FMMonth", br), "Fevereiro");
    // The capitals must include accented letters, which an ASCII-only conversion would leave
    // small.
    EXPECT_EQ(toCharDate(encodeDate(2024, 3, 9), "FMDAY", br), "SÁBADO");
    EXPECT_EQ(fails([d] { toCharDate(d, "DD/XX", br); }), "ORA-01821: date format not recognized");
}

TEST(OracleDateMask, ReadsTextLeniently)
{
    // A mask without a date takes year and month from this clock and the first as the day, so the
    // rows with only a time expect 2026-05-01.
    ScopedClock clock(encodeDate(2026, 5, 20));
    struct Case {
        const char* text;
        const char* mask;
        const char* expected;
    };
    // The year element decides what "24" means: RRRR and YY give 2024, but YYYY takes it literally
    // as the year 24. RR places 89 in the past century. When the text ends before the mask does,
    // the remaining time parts are zero. On the 12-hour clock, 12:05 AM is five past midnight.
    const Case cases[] = {
        {"07/03/2024", "DD-MM-YYYY", "2024-03-07 00:00:00"}, // any punctuation matches
        {"07/03/2024", "DD/MM/YYYY", "2024-03-07 00:00:00"},
        {"7/3/2024", "DD/MM/YYYY", "2024-03-07 00:00:00"},
        {"07/03/2024 14:05:09", "DD/MM/YYYY HH24:MI:SS", "2024-03-07 14:05:09"},
        {"07/03/2024", "DD/MM/YYYY HH24:MI:SS", "2024-03-07 00:00:00"}, // short text
        {"07032024", "DDMMYYYY", "2024-03-07 00:00:00"},
        {"07/03/24", "DD/MM/RRRR", "2024-03-07 00:00:00"},
        {"07/03/89", "DD/MM/RR", "1989-03-07 00:00:00"},
        {"07/03/24", "DD/MM/YYYY", "0024-03-07 00:00:00"},
        {"07/03/24", "DD/MM/YY", "2024-03-07 00:00:00"},
        {"14:30", "HH24:MI", "2026-05-01 14:30:00"}, // missing date: first of this month
        {"7 de março de 2024", "DD \"de\" MONTH \"de\" YYYY", "2024-03-07 00:00:00"},
        {"07-MAR-2024", "DD-MON-YYYY", "2024-03-07 00:00:00"},
        {"02:05 PM", "HH:MI AM", "2026-05-01 14:05:00"},
        {"12:05 AM", "HH:MI AM", "2026-05-01 00:05:00"},
        {"  29/02/2024  ", "DD/MM/YYYY", "2024-02-29 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isoText(toDate(c.text, c.mask, br)), c.expected) << c.text;
    EXPECT_EQ(toDate("07/03/2024", br), encodeDate(2024, 3, 7));

    struct Bad {
        const char* text;
        const char* mask;
        const char* error;
    };
    // The day is checked against its month as well as against 31, so 30 February gives the same
    // error as 32 January. Text left over after the mask is an error, unlike the short text
    // accepted above. Punctuation may differ from the mask, but a quoted word may not: "of" does
    // not match "de".
    const Bad bad[] = {
        {"07/13/2024", "DD/MM/YYYY", "ORA-01843: not a valid month"},
        {"30/02/2024", "DD/MM/YYYY", "ORA-01847: day of month must be between 1 and last day of month"},
        {"32/01/2024", "DD/MM/YYYY", "ORA-01847: day of month must be between 1 and last day of month"},
        {"ab/01/2024", "DD/MM/YYYY", "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"07/03/2024 10", "DD/MM/YYYY", "ORA-01830: date format picture ends before converting entire input string"},
        {"07/03/2024 25:00", "DD/MM/YYYY HH24:MI", "ORA-01850: hour must be between 0 and 23"},
        {"07/03/2024 10:60", "DD/MM/YYYY HH24:MI", "ORA-01851: minutes must be between 0 and 59"},
        {"07/03/0000", "DD/MM/YYYY", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"", "DD/MM/YYYY", "ORA-01840: input value not long enough for date format"},
        {"07 of 2024", "DD \"de\" YYYY", "ORA-01861: literal does not match format string"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(fails([&b] { toDate(b.text, b.mask, br); }), b.error) << b.text;
}
