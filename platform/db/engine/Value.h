#pragma once
// One value as the engine hands it over: a bind, a column of a row, an argument or result of a
// stored routine. Dates are day numbers (platform/sys/DateTime.h). The empty text is NULL: a
// Value made from "" is a NULL value, as the suite's database treats it.
#include "platform/db/engine/Limits.h"
#include "platform/sys/DateTime.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::db {

using Blob = std::vector<std::uint8_t>;

class Value {
public:
    enum class Kind { Null, Integer, Number, Text, Date, Blob };

    Value() = default; // NULL
    Value(std::int64_t v)
        : v_(v)
    {
    }
    Value(int v)
        : v_(static_cast<std::int64_t>(v))
    {
    }
    Value(double v)
        : v_(v)
    {
    }
    // A text: "" becomes NULL. Built in place, with no string in between: a fetch makes one
    // for every text column of every row.
    Value(std::string_view v)
        : v_(v.empty() ? Variant() : Variant(std::in_place_index<3>, v))
    {
    }
    Value(const char* v)
        : Value(std::string_view(v))
    {
    }
    Value(std::string v)
        : v_(v.empty() ? Variant() : Variant(std::in_place_index<3>, std::move(v)))
    {
    }
    Value(Blob v)
        : v_(std::move(v))
    {
    }

    static Value null() { return Value(); }
    static Value date(sys::DateTime d);

    Kind kind() const
    {
        const std::size_t i = v_.index(); // the alternatives are in the order of Kind
        return i <= static_cast<std::size_t>(Kind::Blob) ? static_cast<Kind>(i) : Kind::Null;
    }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions. asInteger/asNumber/asDate of a text follow the implicit conversion of the
    // database (a text that is not a number throws DatabaseError ORA-01722); a NULL gives 0,
    // "" or an empty blob.
    std::int64_t asInteger() const
    {
        if (const auto* n = std::get_if<1>(&v_))
            return *n;
        return integerOfOther();
    }
    double asNumber() const
    {
        if (const auto* d = std::get_if<2>(&v_))
            return *d;
        return numberOfOther();
    }
    sys::DateTime asDate() const;
    std::string asText() const; // numbers without trailing zeros, "." as point; dates as isoText
    const Blob& asBlob() const;
    // The text itself; "" unless kind() is Text.
    const std::string& asTextRef() const
    {
        if (const auto* s = std::get_if<3>(&v_))
            return *s;
        return noText();
    }

    bool operator==(const Value& o) const;

private:
    struct DateTag {
        sys::DateTime d;
        bool operator==(const DateTag&) const = default;
    };
    using Variant = std::variant<std::monostate, std::int64_t, double, std::string, DateTag, Blob>;
    Variant v_;
    template <Kind k> using Alternative = std::variant_alternative_t<static_cast<std::size_t>(k), Variant>;
    static_assert(std::is_same_v<Alternative<Kind::Integer>, std::int64_t> &&
                  std::is_same_v<Alternative<Kind::Number>, double> &&
                  std::is_same_v<Alternative<Kind::Text>, std::string> &&
                  std::is_same_v<Alternative<Kind::Date>, DateTag> && std::is_same_v<Alternative<Kind::Blob>, Blob>);
    static const std::string& noText();
    // asInteger and asNumber of the other kinds
    std::int64_t integerOfOther() const;
    double numberOfOther() const;
};

// The longest text, in characters, that the engine's text functions build; more is ORA-01489.
constexpr std::int64_t kMaxTextLength = limits::kMaxTextChars;

// The engine's numbers: integers exact within 64 bits, other numbers as doubles up to the suite
// database's range (below 1e126). Past 64 bits an integer is kept only when the engine shows it
// exactly (1e20, 15 significant digits at most); one that it would not (2^63, which an integer sum
// or product that left 64 bits falls to) is an overflow, as are infinities and NaN. An overflow is
// ORA-01426 "numeric overflow"; a number in range comes back as it is.
double checkedNumber(double v);
// A number's whole part (toward zero) as a count or a position, clamped to the 64-bit range; not
// a number gives 0.
std::int64_t wholeNumber(double v);

// The neutral text of a number: shortest form, no trailing zeros, "." as decimal point.
std::string numberText(double v);

} // namespace platform::db
