#include "platform/db/engine/Value.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/OracleFormat.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::db {

Value Value::date(sys::DateTime d)
{
    Value r;
    r.v_ = DateTag {d};
    return r;
}

namespace {
double textToNumber(const std::string& s)
{
    try {
        return sys::toNumber(s, sys::NlsSettings {});
    } catch (const sys::FormatError&) {
        throw DatabaseError(1722, "invalid number");
    }
}
constexpr double kTwoTo63 = 9223372036854775808.0;

[[noreturn]] void overflow() { throw DatabaseError(1426, "numeric overflow"); }

// Whether v reads back from its 15 significant digits, the most the engine shows.
bool shownExactly(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr) == v;
}

// A number as a 64-bit integer, toward zero; ORA-01426 when it has none.
std::int64_t integerOf(double v)
{
    if (!(std::fabs(v) < kTwoTo63))
        overflow();
    return static_cast<std::int64_t>(v);
}
} // namespace

std::int64_t Value::integerOfOther() const
{
    switch (v_.index()) {
    case 2:
        return integerOf(std::get<2>(v_));
    case 3:
        return integerOf(textToNumber(std::get<3>(v_)));
    case 4:
        return integerOf(std::get<4>(v_).d);
    default:
        return 0;
    }
}

double Value::numberOfOther() const
{
    switch (v_.index()) {
    case 1:
        return static_cast<double>(std::get<1>(v_));
    case 3:
        return textToNumber(std::get<3>(v_));
    case 4:
        return std::get<4>(v_).d;
    default:
        return 0;
    }
}

sys::DateTime Value::asDate() const
{
    switch (v_.index()) {
    case 1:
        return static_cast<double>(std::get<1>(v_));
    case 2:
        return std::get<2>(v_);
    case 3:
        try {
            return sys::toDate(std::get<3>(v_), sys::NlsSettings {});
        } catch (const sys::FormatError&) {
            throw DatabaseError(1861, "literal does not match format string");
        }
    case 4:
        return std::get<4>(v_).d;
    default:
        return 0;
    }
}

std::string Value::asText() const
{
    switch (v_.index()) {
    case 1:
        return std::to_string(std::get<1>(v_));
    case 2:
        return numberText(std::get<2>(v_));
    case 3:
        return std::get<3>(v_);
    case 4:
        return sys::isoText(std::get<4>(v_).d);
    case 5:
        return std::string(std::get<5>(v_).begin(), std::get<5>(v_).end());
    default:
        return {};
    }
}

const Blob& Value::asBlob() const
{
    static const Blob empty;
    if (v_.index() == 5)
        return std::get<5>(v_);
    return empty;
}

const std::string& Value::noText()
{
    static const std::string empty;
    return empty;
}

bool Value::operator==(const Value& o) const { return v_ == o.v_; }

double checkedNumber(double v)
{
    if (std::fabs(v) < kTwoTo63)
        return v;
    if (!(std::fabs(v) < 1e126) || !shownExactly(v))
        overflow();
    return v;
}

std::int64_t wholeNumber(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= kTwoTo63)
        return INT64_MAX;
    if (v <= -kTwoTo63)
        return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

std::string numberText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        std::string s = buf;
        return s == "-0" ? "0" : s;
    }
    // Fifteen significant digits, as a decimal number would show (0.1 + 0.2 reads 0.3), written
    // without exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    auto e = s.find('e');
    if (e == std::string::npos)
        return s;
    // Expand the exponent form.
    int exp = std::atoi(s.c_str() + e + 1);
    std::string mant = s.substr(0, e);
    bool neg = !mant.empty() && mant[0] == '-';
    if (neg)
        mant.erase(0, 1);
    std::string digits;
    int pointPos = static_cast<int>(mant.size());
    for (std::size_t i = 0; i < mant.size(); ++i) {
        if (mant[i] == '.')
            pointPos = static_cast<int>(i);
        else
            digits += mant[i];
    }
    int newPoint = pointPos + exp;
    std::string out;
    if (newPoint <= 0)
        out = "0." + std::string(-newPoint, '0') + digits;
    else if (newPoint >= static_cast<int>(digits.size()))
        out = digits + std::string(newPoint - digits.size(), '0');
    else
        out = digits.substr(0, newPoint) + "." + digits.substr(newPoint);
    while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
        bool dot = out.back() == '.';
        out.pop_back();
        if (dot)
            break;
    }
    return (neg ? "-" : "") + out;
}

} // namespace platform::db
