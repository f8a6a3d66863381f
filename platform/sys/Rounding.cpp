#include "platform/sys/Rounding.h"

#include "platform/sys/DecimalText.h"

#include <cmath>

namespace platform::sys {

namespace {

double roundWith(double value, int decimals, detail::RoundMode mode) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    return detail::toDouble(detail::roundDecimal(detail::decimalOf(value), decimals, mode));
}

} // namespace

double roundHalfAwayFromZero(double value, int decimals) {
    return roundWith(value, decimals, detail::RoundMode::HalfAwayFromZero);
}

double roundToCents(double value) { return roundHalfAwayFromZero(value, 2); }

std::int64_t roundToInteger(double value) {
    // A half is exact in binary, so the binary rule is the decimal one here.
    return static_cast<std::int64_t>(std::llround(value));
}

double roundHalfEven(double value, int decimals) {
    return roundWith(value, decimals, detail::RoundMode::HalfEven);
}

double truncateDecimals(double value, int decimals) {
    return roundWith(value, decimals, detail::RoundMode::TowardZero);
}

} // namespace platform::sys
