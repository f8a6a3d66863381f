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

} // namespace platform::sys
