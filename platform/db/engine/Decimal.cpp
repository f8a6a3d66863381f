#include "platform/db/engine/Decimal.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <utility>

namespace platform::db::detail {

namespace {

// Coefficients are kept below 10^37 between steps, so that two of them add without overflow and
// a quotient has room for its last digit.
constexpr int kDigits = 37;

struct Powers {
    Int128 p[39] {};
    constexpr Powers()
    {
        p[0] = 1;
        for (int i = 1; i < 39; ++i)
            p[i] = p[i - 1] * 10;
    }
};
constexpr Powers kPowers {};
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr Int128 kTwoTo53 = Int128(1) << 53;

Int128 magnitude(Int128 v) { return v < 0 ? -v : v; }

int digitCount(Int128 v)
{
    v = magnitude(v);
    if (v <= UINT64_MAX) {
        const auto u = static_cast<std::uint64_t>(v);
        const int t = std::bit_width(u) * 1233 >> 12; // the digits of 2^bits, or one less
        return t + (t < 39 && v >= kPowers.p[t]) + (u == 0);
    }
    int n = 20;
    while (n < 39 && v >= kPowers.p[n])
        ++n;
    return n;
}

// c / 10^n, halves away from zero.
Int128 shiftDown(Int128 c, int n)
{
    if (n <= 0)
        return c;
    if (n > 38)
        return 0;
    const Int128 p = kPowers.p[n];
    Int128 q = c / p;
    const Int128 r = magnitude(c % p);
    if (r >= p - r)
        q += c < 0 ? -1 : 1;
    return q;
}

// d with at most `digits` significant digits.
Decimal limited(Decimal d, int digits)
{
    if (magnitude(d.coef) < kPowers.p[digits])
        return d;
    for (int n = digitCount(d.coef); n > digits; n = digitCount(d.coef)) {
        d.coef = shiftDown(d.coef, n - digits);
        d.exp += n - digits;
    }
    return d;
}

Decimal withoutTrailingZeros(Decimal d)
{
    if (d.coef == 0)
        return Decimal {};
    if (d.coef >= INT64_MIN && d.coef <= INT64_MAX) {
        auto c = static_cast<std::int64_t>(d.coef);
        while (c % 10 == 0) {
            c /= 10;
            ++d.exp;
        }
        d.coef = c;
        return d;
    }
    while (d.coef % 10 == 0) {
        d.coef /= 10;
        ++d.exp;
    }
    return d;
}

} // namespace

Decimal decimalOf(double v)
{
    if (v == 0)
        return Decimal {};
    const double m = std::fabs(v);
    if (m < 9007199254740992.0 && m == std::floor(m))
        return Decimal {static_cast<std::int64_t>(v), 0};
    if (m >= 1e-8 && m < 1e15) {
        // 15 significant digits: m scaled by an exact power of ten and rounded; when they read
        // back as m they are its shortest digits with zeros after them
        int e = static_cast<int>(std::floor(std::log10(m)));
        const int scale = 14 - e;
        if (scale >= 0 && scale <= 22) {
            const double r = std::nearbyint(m * kExactPowers[scale]);
            if (r < 1e15 && r / kExactPowers[scale] == m)
                return withoutTrailingZeros(Decimal {static_cast<std::int64_t>(v < 0 ? -r : r), -scale});
        }
    }
    // The shortest digits that read back as v; past 15 of them, 15 rounded (as the engine prints).
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific);
    int significant = 0;
    for (const char* p = buf; p != r.ptr && *p != 'e'; ++p)
        significant += *p >= '0' && *p <= '9';
    if (significant > 15)
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 14);
    Decimal d;
    int count = 0;
    const char* p = buf;
    for (; p != r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') {
            d.coef = d.coef * 10 + (*p - '0');
            ++count;
        }
    int exponent = 0;
    if (p != r.ptr) {
        ++p;
        if (p != r.ptr && *p == '+')
            ++p;
        std::from_chars(p, r.ptr, exponent);
    }
    d.exp = exponent - (count - 1);
    if (v < 0)
        d.coef = -d.coef;
    return withoutTrailingZeros(d);
}

bool integerOf(Decimal d, std::int64_t& out)
{
    d = withoutTrailingZeros(d);
    if (d.exp < 0 || digitCount(d.coef) + d.exp > 19)
        return false;
    const Int128 v = d.coef * kPowers.p[d.exp];
    if (v < INT64_MIN || v > INT64_MAX)
        return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

double toDouble(Decimal d)
{
    d = withoutTrailingZeros(d);
    if (d.coef == 0)
        return 0.0;
    const bool negative = d.coef < 0;
    const Int128 m = magnitude(d.coef);
    double x;
    if (m <= kTwoTo53 && d.exp >= -22 && d.exp <= 22) {
        // both factors exact: one rounding, to the nearest double
        x = static_cast<double>(static_cast<std::int64_t>(m));
        x = d.exp >= 0 ? x * kExactPowers[d.exp] : x / kExactPowers[-d.exp];
    } else {
        char buf[64];
        char* end = buf + 40;
        char* p = end;
        for (Int128 v = m; v > 0; v /= 10)
            *--p = static_cast<char>('0' + static_cast<int>(v % 10));
        *end = 'e';
        auto er = std::to_chars(end + 1, buf + sizeof buf, d.exp);
        auto res = std::from_chars(p, er.ptr, x);
        if (res.ec == std::errc::result_out_of_range)
            x = d.exp > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -x : x;
}

Decimal add(Decimal a, Decimal b)
{
    if (a.coef == 0)
        return b;
    if (b.coef == 0)
        return a;
    a = limited(a, kDigits);
    b = limited(b, kDigits);
    if (a.exp > b.exp)
        std::swap(a, b);
    // b is written at a's exponent when it has room for it
    const int diff = b.exp - a.exp;
    if (diff <= kDigits - digitCount(b.coef)) {
        b.coef *= kPowers.p[diff];
        return limited(Decimal {a.coef + b.coef, a.exp}, kDigits);
    }
    // Else b gets 35 digits and a what reaches them, with one digit more that tells whether a
    // had anything past them: a tie between two doubles is then never made up by the cut.
    b = limited(b, kDigits - 2);
    const int room = kDigits - 2 - digitCount(b.coef);
    b.coef *= kPowers.p[room];
    b.exp -= room;
    const int cut = b.exp - a.exp;
    const Int128 reached = cut > 38 ? 0 : a.coef / kPowers.p[cut];
    const bool past = cut > 38 || a.coef % kPowers.p[cut] != 0;
    return Decimal {(b.coef + reached) * 10 + (past ? (a.coef < 0 ? -1 : 1) : 0), b.exp - 1};
}

Decimal multiply(Decimal a, Decimal b)
{
    if (a.coef == 0 || b.coef == 0)
        return Decimal {};
    if (digitCount(a.coef) + digitCount(b.coef) > 38) {
        a = limited(a, 19);
        b = limited(b, 19);
    }
    return limited(Decimal {a.coef * b.coef, a.exp + b.exp}, kDigits);
}

Decimal divide(Decimal a, Decimal b)
{
    if (a.coef == 0)
        return Decimal {};
    a = limited(a, kDigits);
    b = limited(b, kDigits);
    const int shift = kDigits - digitCount(a.coef);
    const Int128 n = a.coef * kPowers.p[shift];
    Int128 q = n / b.coef;
    int exp = a.exp - shift - b.exp;
    if (n % b.coef != 0) {
        // a last digit past the quotient's own, so that what is left over never reads as a tie
        q = q * 10 + ((n < 0) != (b.coef < 0) ? -1 : 1);
        --exp;
    }
    return Decimal {q, exp};
}

bool remainder(Decimal a, Decimal b, Decimal& r)
{
    if (a.coef == 0) {
        r = Decimal {};
        return true;
    }
    const int lower = a.exp < b.exp ? a.exp : b.exp;
    const int sa = a.exp - lower, sb = b.exp - lower;
    if (digitCount(a.coef) + sa > kDigits || digitCount(b.coef) + sb > kDigits)
        return false;
    r = Decimal {(a.coef * kPowers.p[sa]) % (b.coef * kPowers.p[sb]), lower};
    return true;
}

} // namespace platform::db::detail
