#pragma once
#include <cstdint>
// One named function per rounding rule; no rounding is written inline anywhere else.
// All of them work on the shortest decimal text of the double (as the suite's decimal NUMBER
// would hold it), so 2.675 rounds to 2.68 and 0.545 to 0.55 under half-away-from-zero.

namespace platform::sys {

// The suite's SQL ROUND and the number formatting of the screens: halves away from zero.
double roundHalfAwayFromZero(double value, int decimals = 0);
// Money: halves away from zero to cents.
double roundToCents(double value);
// A number to a whole one, halves away from zero (a number read as an integer, an order number
// printed as one).
std::int64_t roundToInteger(double value);
// Banker's rounding, where the module's rules ask for it.
double roundHalfEven(double value, int decimals = 0);
// The suite's SQL TRUNC on numbers: drops digits towards zero.
double truncateDecimals(double value, int decimals = 0);
// A weight up to the next half kilo: a whole number stays, a fraction up to a half gives the half,
// above it the next whole number (101.0, 101.3 -> 101.5, 101.6 -> 102). Read at six decimals, so
// the remainder of a binary sum does not lift an exact half.
double roundUpToHalf(double value);

// Money compared at cents: both sides rounded to cents (halves away from zero) and compared as
// whole numbers of cents, so no binary remainder decides. -1, 0 or 1 as a is below, equal to or
// above b.
std::int64_t toCents(double value);
int compareAtCents(double a, double b);
inline bool centsExceed(double a, double b) { return compareAtCents(a, b) > 0; }

// A sum of percentages as the database stores them, with four decimals: every term is taken at
// four decimals (halves away from zero) and the sum is kept exactly in ten-thousandths of a per
// cent, so 33.335 + 33.335 + 33.33 is exactly 100, as SUM(PORCENTAGEM) = 100 is in the database.
class PercentageSum {
public:
    PercentageSum() = default;
    PercentageSum& add(double percentage);
    PercentageSum& subtract(double percentage);
    // -1, 0 or 1 as the sum is below, exactly at or above 100 per cent.
    int compareWithHundred() const;
    bool isHundred() const { return compareWithHundred() == 0; }
    bool belowHundred() const { return compareWithHundred() < 0; }
    bool aboveHundred() const { return compareWithHundred() > 0; }
    double value() const; // the sum as a number, for messages

private:
    std::int64_t tenThousandths_ = 0;
};

} // namespace platform::sys
