#pragma once
// Internal to the system layer: a double seen as the decimal number the suite's NUMBER would
// hold (at most 15 significant digits, integers exact), and rounding on those digits.
#include <string>

namespace platform::sys::detail {

// value = sign 0.d1d2...dn x 10^point; no trailing zeros in digits; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
    // Digit at the given place: 0 for units, 1 for tenths, -1 for tens ...
    int digitAt(int place) const;
    // The integer part as digits without leading zeros ("" when it is zero).
    std::string integerDigits() const;
    // Exactly `count` digits after the decimal point (padded with zeros).
    std::string fractionDigits(int count) const;
};

enum class RoundMode { HalfAwayFromZero, HalfEven, TowardZero };

Decimal decimalOf(double value); // value must be finite
Decimal roundDecimal(Decimal d, int decimals, RoundMode mode);
double toDouble(const Decimal& d);

} // namespace platform::sys::detail
