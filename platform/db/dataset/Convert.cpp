#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Text.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Limits.h"
#include "platform/sys/Rounding.h"
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform::db::detail {

std::string valueToText(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Integer:
        return std::to_string(v.asInteger());
    case Value::Kind::Number:
        return floatToText(v.asNumber());
    case Value::Kind::Date:
        return dateTimeToText(v.asDate());
    case Value::Kind::Text:
        return v.asText();
    case Value::Kind::Blob: {
        const Blob& b = v.asBlob();
        return std::string(b.begin(), b.end());
    }
    }
    return {};
}

double valueToFloat(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return 0;
    case Value::Kind::Integer:
        return static_cast<double>(v.asInteger());
    case Value::Kind::Number:
        return v.asNumber();
    case Value::Kind::Date:
        return v.asDate();
    case Value::Kind::Text:
        return textToFloat(v.asText());
    case Value::Kind::Blob:
        throw ConversionError("Invalid conversion of a BLOB to a number");
    }
    return 0;
}

std::int64_t valueToInteger(const Value& v)
{
    if (v.kind() == Value::Kind::Integer)
        return v.asInteger();
    if (v.kind() == Value::Kind::Text) {
        double d = textToFloat(v.asText());
        if (d != std::floor(d))
            throw ConversionError("'" + v.asText() + "' is not a valid integer value");
        return static_cast<std::int64_t>(d);
    }
    return sys::roundToInteger(valueToFloat(v));
}

sys::DateTime valueToDateTime(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return 0;
    case Value::Kind::Date:
        return v.asDate();
    case Value::Kind::Text:
        return textToDateTime(v.asText());
    case Value::Kind::Integer:
    case Value::Kind::Number:
        return valueToFloat(v);
    case Value::Kind::Blob:
        throw ConversionError("Invalid conversion of a BLOB to a date");
    }
    return 0;
}

Blob valueToBlob(const Value& v)
{
    if (v.kind() == Value::Kind::Blob)
        return v.asBlob();
    std::string s = valueToText(v);
    return Blob(s.begin(), s.end());
}

Value convertValue(const Value& v, FieldType t)
{
    if (v.isNull())
        return Value();
    switch (t) {
    case FieldType::Unknown:
        return v;
    case FieldType::String:
    case FieldType::Memo:
        return v.kind() == Value::Kind::Text ? v : Value(valueToText(v));
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::Boolean:
        return Value(valueToInteger(v));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return v.kind() == Value::Kind::Number ? v : Value(valueToFloat(v));
    case FieldType::Date:
        return Value::date(std::floor(valueToDateTime(v)));
    case FieldType::Time: {
        double d = valueToDateTime(v);
        return Value::date(d - std::floor(d));
    }
    case FieldType::DateTime:
        return v.kind() == Value::Kind::Date ? v : Value::date(valueToDateTime(v));
    case FieldType::Blob:
        return v.kind() == Value::Kind::Blob ? v : Value(valueToBlob(v));
    }
    return v;
}

FieldType typeOfValue(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return FieldType::Unknown;
    case Value::Kind::Integer:
        return FieldType::Integer;
    case Value::Kind::Number:
        return FieldType::Float;
    case Value::Kind::Date:
        return FieldType::DateTime;
    case Value::Kind::Text:
        return FieldType::String;
    case Value::Kind::Blob:
        return FieldType::Blob;
    }
    return FieldType::Unknown;
}

Blob readFileValue(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataSetError("Cannot open file \"" + file.string() + "\"");
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > static_cast<std::uintmax_t>(limits::kMaxValueBytes))
        throw valueTooLarge(size);
    Blob b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw DataSetError("Cannot read file \"" + file.string() + "\"");
    return b;
}

} // namespace platform::db::detail
