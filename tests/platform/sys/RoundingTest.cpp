#include "platform/sys/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform::sys;

TEST(Rounding, HalfAwayFromZeroOnDecimalDigits)
{
    struct Case {
        double v;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},      {0.545, 2, 0.55},
        {-2.5, 0, -3},         {2.5, 0, 3},
        {-0.545, 2, -0.55},    {1.005, 2, 1.01},
        {2.674999, 2, 2.67},   {1234.5678, -2, 1200},
        {1250, -2, 1300},      {0.4, 0, 0},
        {-0.4, 0, 0},          {9.995, 2, 10},
        {0.0, 2, 0},           {123.456, 4, 123.456},
        {1.00499, 2, 1.0},     {1e-7, 2, 0},
        {54.5 / 100, 2, 0.55}, {1004.9999999999999, 0, 1005}, // 1.005 * 1000 in binary: the decimal value is 1005
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfAwayFromZero(c.v, c.decimals), c.expected) << c.v << " @" << c.decimals;
    EXPECT_FALSE(std::signbit(roundHalfAwayFromZero(-0.4)));
}

TEST(Rounding, CentsAndWholeNumbersHalfAwayFromZero)
{
    struct Cents {
        double v, expected;
    };
    for (const Cents& c : {Cents {2.675, 2.68}, {-0.545, -0.55}, {1.005, 1.01}, {10.994999, 10.99}, {0.0, 0.0}})
        EXPECT_EQ(roundToCents(c.v), c.expected) << c.v;
    struct Whole {
        double v;
        std::int64_t expected;
    };
    for (const Whole& c : {Whole {2.5, 3},
                           {-2.5, -3},
                           {0.5, 1},
                           {-0.5, -1},
                           {1.4999999, 1},
                           {3356.0, 3356},
                           {0.49999999999999994, 0},
                           {4503599627370495.5, 4503599627370496}})
        EXPECT_EQ(roundToInteger(c.v), c.expected) << c.v;
}

TEST(Rounding, HalfEvenAtTheHalves)
{
    struct Case {
        double v;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},       {3.5, 0, 4},      {-2.5, 0, -2}, {2.675, 2, 2.68}, {2.665, 2, 2.66},
        {2.6651, 2, 2.67}, {0.125, 2, 0.12}, {0.5, 0, 0},   {1.5, 0, 2},      {250, -2, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.v, c.decimals), c.expected) << c.v << " @" << c.decimals;
}

TEST(Rounding, TruncateTowardZero)
{
    struct Case {
        double v;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.679, 2, 2.67},          {-2.679, 2, -2.67}, {1234.5, -2, 1200}, {0.999, 0, 0},
        {4.35, 2, 4.35}, // 4.35 is 4.3499999... in binary; the decimal value is kept
        {1000.0 / 15, 4, 66.6666}, {-0.5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncateDecimals(c.v, c.decimals), c.expected) << c.v << " @" << c.decimals;
}

TEST(Rounding, MoneyComparedAtCents)
{
    struct Case {
        double a, b;
        int expected;
    };
    const Case cases[] = {
        {0.1 + 0.2, 0.3, 0}, // a binary remainder does not decide
        {10.005, 10.01, 0}, // the half goes up before comparing
        {10.004999, 10.0, 0}, {-10.005, -10.01, 0},        {1000.01, 1000.0, 1},
        {999.99, 1000.0, -1}, {1234567.895, 1234567.9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareAtCents(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(toCents(2.675), 268);
    EXPECT_TRUE(centsExceed(100.005, 100));
    EXPECT_FALSE(centsExceed(100.004, 100));
}

TEST(Rounding, PercentageSumsComparedExactlyWithHundred)
{
    struct Case {
        std::vector<double> terms;
        int expected;
    };
    const Case cases[] = {
        {{33.335, 33.335, 33.33}, 0}, // each line at two decimals would make 100.01
        {{33.33, 33.33, 33.34}, 0},
        {{33.3333, 33.3333, 33.3333}, -1},
        {{60, 40}, 0},
        {{60, 40, 0.0001}, 1},
        {{99.99995}, 0}, // a fifth decimal goes half up to the stored four
        {{99.99994}, -1},
        {{50.00005, 50}, 1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        PercentageSum s;
        for (double t : c.terms)
            s.add(t);
        EXPECT_EQ(s.compareWithHundred(), c.expected) << ::testing::PrintToString(c.terms);
    }
    PercentageSum s;
    s.add(70).add(20).subtract(20).add(30); // a row changed from 20 to 30
    EXPECT_TRUE(s.isHundred());
    EXPECT_EQ(s.value(), 100);
    EXPECT_EQ(PercentageSum().add(33.335).add(33.335).value(), 66.67);
}

TEST(Rounding, UpToTheHalfKilo)
{
    struct Case {
        double value, expected;
    };
    const Case cases[] = {
        {101.0, 101},
        {101.3, 101.5},
        {101.5, 101.5},
        {101.6, 102},
        {101.51, 102},
        {101.01, 101.5},
        {0.2, 0.5},
        {0, 0},
        {139.1, 139.5},
        {96.0, 96},
        {96.0 + 5.5, 101.5}, // a half made of a binary sum
        {0.1 + 0.2 + 101.2, 101.5}, // 101.50000000000001 is still the half
        {101.0 + 1e-9, 101}, // a remainder below the sixth decimal is none
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundUpToHalf(c.value), c.expected) << c.value;
}
