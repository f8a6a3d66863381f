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

double roundHalfEven(double value, int decimals) {
    return roundWith(value, decimals, detail::RoundMode::HalfEven);
}

double truncateDecimals(double value, int decimals) {
    return roundWith(value, decimals, detail::RoundMode::TowardZero);
}

} // namespace platform::sys
