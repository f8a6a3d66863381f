#include "platform/sys/Rounding.h"

#include "platform/sys/DecimalText.h"

#include <cmath>

namespace platform::sys {

namespace {

double roundWith(double value, int decimals, detail::RoundMode mode)
{
    if (!std::isfinite(value) || value == 0)
        return value == 0 ? 0.0 : value;
    return detail::toDouble(detail::roundDecimal(detail::decimalOf(value), decimals, mode));
}

} // namespace

double roundHalfAwayFromZero(double value, int decimals)
{
    return roundWith(value, decimals, detail::RoundMode::HalfAwayFromZero);
}

double roundToCents(double value) { return roundHalfAwayFromZero(value, 2); }

std::int64_t roundToInteger(double value)
{
    // A half is exact in binary, so the binary rule is the decimal one here.
    return static_cast<std::int64_t>(std::llround(value));
}

double roundHalfEven(double value, int decimals) { return roundWith(value, decimals, detail::RoundMode::HalfEven); }

double truncateDecimals(double value, int decimals)
{
    return roundWith(value, decimals, detail::RoundMode::TowardZero);
}

double roundUpToHalf(double value)
{
    const double v = roundHalfAwayFromZero(value, 6);
    const double whole = std::trunc(v);
    const double fraction = v - whole;
    if (fraction == 0)
        return v;
    return fraction <= 0.5 ? whole + 0.5 : whole + 1;
}

std::int64_t toCents(double value) { return std::llround(roundToCents(value) * 100); }

int compareAtCents(double a, double b)
{
    const std::int64_t ca = toCents(a), cb = toCents(b);
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}

namespace {
// A percentage at four decimals, in ten-thousandths; the rounded decimal is exact in that unit.
std::int64_t tenThousandthsOf(double percentage) { return std::llround(roundHalfAwayFromZero(percentage, 4) * 10000); }
constexpr std::int64_t kHundredPercent = 100 * 10000;
} // namespace

PercentageSum& PercentageSum::add(double percentage)
{
    tenThousandths_ += tenThousandthsOf(percentage);
    return *this;
}

PercentageSum& PercentageSum::subtract(double percentage)
{
    tenThousandths_ -= tenThousandthsOf(percentage);
    return *this;
}

int PercentageSum::compareWithHundred() const
{
    return tenThousandths_ < kHundredPercent ? -1 : tenThousandths_ > kHundredPercent ? 1 : 0;
}

double PercentageSum::value() const { return double(tenThousandths_) / 10000; }

} // namespace platform::sys
