/*
 * Checks number and date formatting from pattern strings with Brazilian output, where a comma
 * marks decimals and a dot marks thousands. The patterns themselves use the opposite signs. The
 * two pattern tests walk a table and add the pattern to a failure message, so one wrong case does
 * not stop the others.
 */
#include "platform/report/detail/LocalFormat.h"

#include <gtest/gtest.h>

using namespace platform::report::detail;

TEST(ReportFormat, FloatPatternsWithBrazilianSeparators) {
    struct Case { const char* pattern; double value; const char* expected; };
    // Rounding goes half away from zero on the decimal value: 2.675 is stored slightly below
    // itself, yet must give 2,68. Rounding also comes before the sign and section are chosen, so
    // -0.001 prints 0,00 and 0.001 takes the third section.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {",0.00", 999.99, "999,99"},
        {",0.00", 1000, "1.000,00"},
        {"##,###,##0.00", 12345678.9, "12.345.678,90"},
        {"#,0.00;(#,0.00)", -5, "(5,00)"},
        {"#,0.00;(#,0.00)", 5, "5,00"},
        {"#,0.0000;-#,0.0000", -1.5, "-1,5000"},
        {"#,0.0;-#,0.0", -1234.56, "-1.234,6"},
        {",#0.00##", 1.23456, "1,2346"},
        {",#0.00##", 2, "2,00"},
        {",#0.00##", 1234.5678, "1.234,5678"},
        {"\"USD \",#0.00##", 1234.5, "USD 1.234,50"},
        {"'GS ',#0", 1500, "GS 1.500"},
        {"0 %", 5, "5 %"},
        {"0000", 12, "0012"},
        {"0000", 12345, "12345"},
        {"000.00", 5.5, "005,50"},
        {"0000.0", 7.25, "0007,3"},
        {"00000.0", 3, "00003,0"},
        {"00.00", 0.5, "00,50"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"####", 0, ""},
        {"####", 42, "42"},
        {"########0.00", 12.3, "12,30"},
        {"0.00", 0.125, "0,13"},
        {"0.00", 2.675, "2,68"},
        {"0.00", -0.001, "0,00"},
        {"0.00;-0.00;\"zero\"", 0.001, "zero"},
        {"#,##0", 999.5, "1.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(ReportFormat, GeneralNumbers) {
    EXPECT_EQ(formatGeneral(1234.5), "1234,5");
    EXPECT_EQ(formatGeneral(3), "3");
    // The binary sum is 0.30000000000000004, so fewer than 17 significant digits may be printed.
    EXPECT_EQ(formatGeneral(0.1 + 0.2), "0,3");
}

TEST(ReportFormat, DateTimePatterns) {
    // 2024-03-05 14:07:09 as a day number.
    const double d = 45356 + (14 * 3600 + 7 * 60 + 9) / 86400.0;
    struct Case { const char* pattern; const char* expected; };
    // MM after HH means minutes, but beside days and years it is the month. The am/pm mark
    // switches hh to twelve hours.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"dd/mm/yyyy h:nn", "05/03/2024 14:07"},
        {"HH:MM", "14:07"},
        {"hh:nn:ss", "14:07:09"},
        {"d/m/yy", "5/3/24"},
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"},
        {"hh:nn am/pm", "02:07 pm"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDateTime(c.pattern, d), c.expected) << c.pattern;
    auto c = decode(d);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 5);
}
