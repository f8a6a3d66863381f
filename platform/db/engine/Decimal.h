#pragma once
// The engine's decimal arithmetic. Numbers travel through SQLite as doubles; an operation on
// non-integer numbers reads each operand as the decimal number it shows (its shortest digits, at
// most 15 significant ones, the way the engine prints and rounds it), works out the exact decimal
// result and hands back the double nearest to it. So 0.1 + 0.2 gives the very double the literal
// 0.3 gives, and the two compare equal, as they do in the suite's database.
//
// A quotient is worked out to at least 21 significant digits, with one more digit that keeps a
// remainder from reading as an exact tie, and then becomes the nearest double: it is carried at
// double precision (about 16 digits) and the next operation reads it at 15, so 1 / 3 * 3 is
// 0.999999999999999 and not 1.
#include <cstdint>

namespace platform::db::detail {

__extension__ typedef __int128 Int128;

// coef x 10^exp, |coef| below 10^38.
struct Decimal {
    Int128 coef = 0;
    int exp = 0;
    bool isZero() const { return coef == 0; }
    bool negative() const { return coef < 0; }
};

// The decimal a finite double shows.
Decimal decimalOf(double v);
inline Decimal decimalOf(std::int64_t v) { return Decimal {v, 0}; }
// Whether d is a whole number within 64 bits, put in out.
bool integerOf(Decimal d, std::int64_t& out);
// The double nearest to d (an infinity past the double's range).
double toDouble(Decimal d);

Decimal add(Decimal a, Decimal b);
inline Decimal negate(Decimal a) { return Decimal {-a.coef, a.exp}; }
inline Decimal subtract(Decimal a, Decimal b) { return add(a, negate(b)); }
Decimal multiply(Decimal a, Decimal b);
// b must not be zero.
Decimal divide(Decimal a, Decimal b);
// a - b * TRUNC(a / b), with the sign of a; b must not be zero. False when the two are too far
// apart in magnitude to be aligned exactly (the caller falls back on the doubles).
bool remainder(Decimal a, Decimal b, Decimal& r);

} // namespace platform::db::detail
