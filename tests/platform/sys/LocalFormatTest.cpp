/*
 * Checks how numbers, dates and times are turned into Brazilian text and read back. Formatting is
 * driven by masks, while reading follows the process-wide format settings and throws ConvertError,
 * or returns an empty optional from the try variants, when the text does not fit. Reading short
 * dates also depends on the current day, so that test fixes the clock first. The final test
 * changes the shared settings and has to put them back for the tests that run after it.
 */
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Clock.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform::sys;

TEST(FormatFloat, DisplayMasksWithBrazilianSeparators)
{
    struct Case {
        const char* mask;
        double v;
        const char* expected;
    };
    // In a mask the dot always marks the decimals and a comma only switches grouping on, wherever
    // it stands; the output then uses the local separators. Semicolons part the positive, negative
    // and zero sections. The zero section is chosen after rounding: 0.001 under "0.00" becomes
    // zero and prints "zero". A negative section of its own drops the minus sign, so -2.5 gives
    // "(2,50)".
    const Case cases[] = {
        {"###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,##0.00", 0.5, "0,50"},
        {"###,##0.00", -1234.5, "-1.234,50"},
        {"###,##0.00", 2.675, "2,68"}, // halves away from zero on the decimal value
        {"###,##0.00", -0.545, "-0,55"},
        {",0.00", 999.999, "1.000,00"},
        {",0.0000", 5.12345, "5,1235"},
        {"##,###,##0.00", 12, "12,00"},
        {"##,###,##0.00", -1234567890.5, "-1.234.567.890,50"}, // the same text as "#,##0.00"
        {"#,##0.00", -1234567890.5, "-1.234.567.890,50"},
        {"###,###0.00", 1234567, "1.234.567,00"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"0.##", 1.005, "1,01"},
        {"Total:,0", 12345.6, "Total:12.346"},
        {"Total:,0", -5, "Total:-5"},
        {"#,##0.000", 0, "0,000"},
        {"########0.00", 1234.5, "1234,50"},
        {"0000", 12, "0012"},
        {"0000", 123456, "123456"}, // digits beyond the mask are all written
        {"00000.0", 12.34, "00012,3"},
        {"0000.0", -0.04, "0000,0"}, // rounds to zero: no sign
        {"####", 7.5, "8"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"00", 7, "07"},
        {"0.00 'kg'", 3, "3,00 kg"},
        {"\"R$ \",0.00", 1500, "R$ 1.500,00"},
        {"0.00;(0.00)", -2.5, "(2,50)"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"0.00;;'zero'", -3, "-3,00"}, // an empty negative section uses the first
        {"000-000", 123456, "123-456"},
        {"", 1.25, "1,25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.mask, c.v), c.expected) << c.mask << " " << c.v;
    EXPECT_EQ(floatToStrFixed(1234.5, 2), "1234,50");
    // The third argument turns on the grouping dots, which are off by default.
    EXPECT_EQ(floatToStrFixed(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(floatToStrFixed(7, 0), "7");
}

TEST(FormatFloat, GeneralText)
{
    struct Case {
        double v;
        const char* expected;
    };
    // The sum 0.1 + 0.2 is stored as 0.30000000000000004, and the text must drop that tail while
    // still keeping all 15 digits of 123456789012345. Small values turn to an exponent between
    // 0.0001 and 0.00001.
    const Case cases[] = {{0, "0"},           {0.5, "0,5"},      {-12.25, "-12,25"},
                          {0.1 + 0.2, "0,3"}, {1e20, "1E20"},    {123456789012345.0, "123456789012345"},
                          {0.0001, "0,0001"}, {0.00001, "1E-5"}, {2.5e-7, "2,5E-7"}};
    for (const Case& c : cases)
        EXPECT_EQ(floatToStr(c.v), c.expected) << c.v;
}

TEST(StrToFloat, ReadsTheLocalDecimalSeparatorOnly)
{
    EXPECT_EQ(strToFloat("1,5"), 1.5);
    EXPECT_EQ(strToFloat(" -12 "), -12);
    EXPECT_EQ(strToFloat("1,5E3"), 1500);
    EXPECT_EQ(*tryStrToFloat("+0,25"), 0.25);
    // Grouping dots are refused and not skipped; otherwise "1.5" would quietly be read as 15.
    for (const char* bad : {"", "1.5", "1.234,5", "abc", "1,2,3", "12a", ","})
        EXPECT_FALSE(tryStrToFloat(bad).has_value()) << bad;
    EXPECT_EQ(strToInt(" 42"), 42);
    EXPECT_EQ(strToInt("-7"), -7);
    EXPECT_THROW(strToInt("4.2"), ConvertError);
    // Twenty digits do not fit a 64-bit integer, and that must throw, not wrap around.
    EXPECT_THROW(strToInt("99999999999999999999"), ConvertError);
    EXPECT_FALSE(tryStrToInt("").has_value());
}

// A text that does not convert: the message says what was wrong, in Portuguese, with the text
// as it was typed.
TEST(ConvertError, NamesTheTypedTextInPortuguese)
{
    // The conversion is held as a callable so that it runs inside the try block below and not
    // while the table is being built.
    struct Case {
        std::function<void()> convert;
        const char* message;
    };
    const Case cases[] = {
        {[] { strToFloat("12a"); }, "Número inválido: 12a"},
        {[] { strToInt("4,2"); }, "Número inteiro inválido: 4,2"},
        {[] { strToDate("31/02/2026"); }, "Data inválida: 31/02/2026"},
        {[] { strToTime("25:00"); }, "Hora inválida: 25:00"},
        {[] { strToDateTime("07/03/2024 25:00"); }, "Data e hora inválidas: 07/03/2024 25:00"},
    };
    for (const Case& c : cases) {
        try {
            c.convert();
            ADD_FAILURE() << c.message << ": converted";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(FormatDateTime, MasksAndDefaults)
{
    // Day, month, minute and second are single digits to show zero padding, the hour lies after
    // noon to tell 14 from 2 pm, and 42 milliseconds must print as 042.
    const DateTime d = encodeDateTime({2024, 3, 7, 14, 5, 9, 42});
    struct Case {
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", "07/03/2024"},
        {"hh:nn", "14:05"},
        {"hh:mm", "14:05"}, // m right after an hour means minutes
        {"dd/mm/yyyy hh:nn:ss", "07/03/2024 14:05:09"},
        {"d/m/yy", "7/3/24"},
        {"dddd, d 'de' mmmm 'de' yyyy", "quinta-feira, 7 de março de 2024"},
        {"ddd mmm", "qui mar"},
        {"ddddd", "07/03/2024"},
        {"dddddd", "quinta-feira, 7 de março de 2024"},
        {"hh:nn:ss.zzz", "14:05:09.042"},
        {"h:nn am/pm", "2:05 pm"},
        {"yyyymmdd", "20240307"},
        {"c", "07/03/2024 14:05:09"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"\"Emitido em\" dd/mm", "Emitido em 07/03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.mask, d), c.expected) << c.mask;
    EXPECT_EQ(dateToStr(d), "07/03/2024");
    EXPECT_EQ(timeToStr(d), "14:05:09");
    // At midnight the time is left out altogether, so a plain date prints as a date.
    EXPECT_EQ(dateTimeToStr(encodeDate(2024, 3, 7)), "07/03/2024");
    EXPECT_EQ(dateTimeToStr(d), "07/03/2024 14:05:09");
}

TEST(StrToDate, ReadsDayMonthYear)
{
    // Two-digit and missing years are worked out from today. With the clock in 2026 the window
    // opens at 2026 - 50 = 1976, so 76 is read as 1976, 75 as 2075 and 24 as 2024.
    ScopedClock clock(encodeDate(2026, 5, 20));
    EXPECT_EQ(strToDate("07/03/2024"), encodeDate(2024, 3, 7));
    EXPECT_EQ(strToDate(" 7/3/2024 "), encodeDate(2024, 3, 7));
    EXPECT_EQ(strToDate("07/03/24"), encodeDate(2024, 3, 7));
    EXPECT_EQ(strToDate("07/03/76"), encodeDate(1976, 3, 7)); // from 50 years ago on
    EXPECT_EQ(strToDate("07/03/75"), encodeDate(2075, 3, 7));
    EXPECT_EQ(strToDate("07/03"), encodeDate(2026, 3, 7)); // this year
    // A date followed by a time is refused here, although strToDateTime below accepts the same
    // form.
    for (const char* bad : {"", "31/02/2024", "07-03-2024", "2024/03", "07/13/2024", "07/03/2024 10:00", "abc"})
        EXPECT_FALSE(tryStrToDate(bad).has_value()) << bad;
    EXPECT_EQ(isoText(strToDateTime("07/03/2024 14:05")), "2024-03-07 14:05:00");
    EXPECT_EQ(isoText(strToDateTime("07/03/2024 14:05:09")), "2024-03-07 14:05:09");
    EXPECT_EQ(strToDateTime("07/03/2024"), encodeDate(2024, 3, 7));
    EXPECT_THROW(strToDateTime("07/03/2024 25:00"), ConvertError);
    // A bare number is not taken as a day count, even though dates are stored as one.
    EXPECT_FALSE(tryStrToDateTime("1234,5").has_value());
    EXPECT_EQ(formatDateTime("hh:nn:ss", strToTime("08:30")), "08:30:00");
    EXPECT_EQ(formatDateTime("hh:nn", strToTime("2:15 pm")), "14:15");
    EXPECT_THROW(strToTime("8h30"), ConvertError);
}

TEST(FormatSettingsTest, ProcessWideShortDateFormat)
{
    // This is a reference to the live settings, so the copy below must be a real copy for the
    // restore to work. Keep the checks in between non-fatal: a fatal one would return early and
    // leave the changed format to later tests.
    FormatSettings& fs = formatSettings();
    const FormatSettings saved = fs;
    // The same mask sets the order in which strToDate expects year, month and day, so the printed
    // text reads back to the same date.
    fs.shortDateFormat = "yyyy-mm-dd";
    fs.dateSeparator = '-';
    EXPECT_EQ(dateToStr(encodeDate(2024, 3, 7)), "2024-03-07");
    EXPECT_EQ(strToDate("2024-03-07"), encodeDate(2024, 3, 7));
    fs = saved;
    EXPECT_EQ(dateToStr(encodeDate(2024, 3, 7)), "07/03/2024");
}
