#include "platform/sys/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace platform::sys::detail {

namespace {

void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.point -= static_cast<int>(lead);
    }
    if (d.digits.empty()) {
        d.point = 0;
        d.negative = false;
    }
}

// Parses "d.ddde+xx" as written by to_chars in scientific form.
Decimal fromScientific(const char* first, const char* last, bool negative)
{
    Decimal d;
    d.negative = negative;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    int exponent = 0;
    if (p != last)
        exponent = std::atoi(std::string(p + 1, last).c_str());
    d.point = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

} // namespace

int Decimal::digitAt(int place) const
{
    const int index = point + place - 1;
    if (index < 0 || index >= static_cast<int>(digits.size()))
        return 0;
    return digits[static_cast<std::size_t>(index)] - '0';
}

std::string Decimal::integerDigits() const
{
    std::string out;
    for (int place = -(point - 1); place <= 0; ++place)
        out.push_back(static_cast<char>('0' + digitAt(place)));
    return out;
}

std::string Decimal::fractionDigits(int count) const
{
    std::string out;
    for (int place = 1; place <= count; ++place)
        out.push_back(static_cast<char>('0' + digitAt(place)));
    return out;
}

Decimal decimalOf(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Number is not finite");
    Decimal d;
    if (value == 0)
        return d;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    char buf[64];
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude));
        d.negative = negative;
        d.digits.assign(buf, r.ptr);
        d.point = static_cast<int>(d.digits.size());
        stripTrailingZeros(d);
        return d;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    int significant = 0;
    for (const char* p = buf; p != r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++significant;
    if (significant > 15)
        r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    return fromScientific(buf, r.ptr, negative);
}

Decimal roundDecimal(Decimal d, int decimals, RoundMode mode)
{
    const int keep = d.point + decimals; // digits kept
    const int n = static_cast<int>(d.digits.size());
    if (d.isZero() || keep >= n)
        return d;
    bool up = false;
    if (keep >= 0 && mode != RoundMode::TowardZero) {
        const int next = d.digits[static_cast<std::size_t>(keep)] - '0';
        if (mode == RoundMode::HalfAwayFromZero) {
            up = next >= 5;
        } else {
            const bool exactHalf = next == 5 && keep + 1 == n; // no trailing zeros are stored
            const int previous = keep > 0 ? d.digits[static_cast<std::size_t>(keep - 1)] - '0' : 0;
            up = next > 5 || (next == 5 && !exactHalf) || (exactHalf && previous % 2 == 1);
        }
    }
    if (keep < 0) {
        d.digits.clear();
        stripTrailingZeros(d);
        return d;
    }
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    stripTrailingZeros(d);
    return d;
}

double toDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    std::string text = d.negative ? "-0." : "0.";
    text += d.digits;
    text += 'e';
    text += std::to_string(d.point);
    return std::strtod(text.c_str(), nullptr);
}

} // namespace platform::sys::detail
