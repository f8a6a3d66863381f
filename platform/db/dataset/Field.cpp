/*
 * Gives typed and textual access to one column of a dataset's current row. A field stores no row
 * value: reads ask the dataset by the field's index, and the typed setters all end in SetValue,
 * which hands the value to the dataset. Text typed by a user takes a longer way through SetText:
 * conversion to the column type, rounding and range check, then size and domain checks, and only
 * then the write. For output, Text and DisplayText let OnGetText answer first, then apply the edit
 * or display format, and otherwise fall back on AsString.
 */
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Text.h"
#include "platform/sys/Files.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform::db {

const char* fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Unknown:
        return "Unknown";
    case FieldType::String:
        return "String";
    case FieldType::Smallint:
        return "Smallint";
    case FieldType::Integer:
        return "Integer";
    case FieldType::Word:
        return "Word";
    case FieldType::Float:
        return "Float";
    case FieldType::Currency:
        return "Currency";
    case FieldType::BCD:
        return "BCD";
    case FieldType::Largeint:
        return "Largeint";
    case FieldType::Date:
        return "Date";
    case FieldType::Time:
        return "Time";
    case FieldType::DateTime:
        return "DateTime";
    case FieldType::Memo:
        return "Memo";
    case FieldType::Blob:
        return "Blob";
    case FieldType::Boolean:
        return "Boolean";
    }
    return "Unknown";
}

bool isIntegerType(FieldType t)
{
    return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Word || t == FieldType::Largeint;
}
// Boolean is left out although its values are written as the integers 0 and 1, so number formats
// and precision checks do not touch it.
bool isNumericType(FieldType t)
{
    return isIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}
bool isDateType(FieldType t) { return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime; }
bool isBlobType(FieldType t) { return t == FieldType::Memo || t == FieldType::Blob; }

Field::Field(DataSet& dataSet, std::string name, FieldType type, int size, FieldKind kind)
    : dataSet_(&dataSet)
    , name_(std::move(name))
    , type_(type)
    , size_(size)
    , kind_(kind)
{
}

bool Field::IsNull() const { return dataSet_->fieldIsNull(index_); }
Variant Field::Value() const { return dataSet_->fieldValue(index_); }
void Field::SetValue(const Variant& v) { dataSet_->setFieldValue(*this, v); }
void Field::SetDisplayFormat(std::string s)
{
    // Setting the same format again stops here, so the dataset is not told of a change that alters
    // nothing on screen.
    if (s == displayFormat_)
        return;
    displayFormat_ = std::move(s);
    if (dataSet_)
        dataSet_->fieldLookChanged(*this);
}
Variant Field::OldValue() const { return dataSet_->fieldOldValue(index_); }
Variant Field::CurValue() const { return dataSet_->fieldCurValue(index_); }

std::string Field::AsString() const
{
    const Variant& v = dataSet_->fieldValue(index_);
    if (v.isNull())
        return {};
    // The kind is tested as well as the type: a value of another kind in a date or time field
    // falls through to the general conversion at the end. So does a DateTime field.
    if (type_ == FieldType::Date && v.kind() == Value::Kind::Date)
        return detail::dateToText(v.asDate());
    if (type_ == FieldType::Time && v.kind() == Value::Kind::Date)
        return detail::formatDateTime("hh:nn:ss", v.asDate());
    if (type_ == FieldType::Boolean)
        return detail::valueToInteger(v) ? "True" : "False";
    // A column with decimals: the value as it stores it, in those decimals (no exponent form).
    if (isNumericType(type_) && precision_ > 0 && scale_ > 0 && v.kind() == Value::Kind::Number)
        return detail::formatFloat("0." + std::string(static_cast<size_t>(scale_), '#'),
                                   sys::roundHalfAwayFromZero(v.asNumber(), scale_));
    return detail::valueToText(v);
}

namespace {
// A text as a field of type t holds it; "" is NULL.
Variant valueOfString(std::string_view s, FieldType t)
{
    // Compared after case folding, so "Sim" and "TRUE" give 1. Other non-empty text, such as "x",
    // gives 0 and is not refused.
    if (t == FieldType::Boolean && !s.empty()) {
        std::string f = detail::foldCase(s);
        return Variant(static_cast<std::int64_t>(f == "true" || f == "t" || f == "1" || f == "s" || f == "sim"));
    }
    return detail::convertValue(Variant(std::string(s)), t == FieldType::Unknown ? FieldType::String : t);
}
} // namespace

// Goes directly to SetValue: OnSetText, the precision limit and CheckHolds belong to SetText and
// are not applied here.
void Field::SetAsString(std::string_view s) { SetValue(valueOfString(s, type_)); }

std::int64_t Field::AsInteger() const { return detail::valueToInteger(dataSet_->fieldValue(index_)); }
void Field::SetAsInteger(std::int64_t v) { SetValue(Variant(v)); }
double Field::AsFloat() const { return detail::valueToFloat(dataSet_->fieldValue(index_)); }
void Field::SetAsFloat(double v) { SetValue(Variant(v)); }
sys::DateTime Field::AsDateTime() const { return detail::valueToDateTime(dataSet_->fieldValue(index_)); }
void Field::SetAsDateTime(sys::DateTime d) { SetValue(Variant::date(d)); }
Blob Field::AsBlob() const { return detail::valueToBlob(dataSet_->fieldValue(index_)); }
void Field::SetAsBlob(Blob b)
{
    // A memo is written as text, even when empty; for other types an empty blob is written as
    // NULL.
    if (type_ == FieldType::Memo)
        SetValue(Variant(std::string(b.begin(), b.end())));
    else
        SetValue(b.empty() ? Variant() : Variant(std::move(b)));
}
bool Field::AsBoolean() const { return AsInteger() != 0; }
void Field::SetAsBoolean(bool b) { SetValue(Variant(static_cast<std::int64_t>(b))); }

// The handler takes a non-const Field, hence the cast, and its text is used as it is, also for a
// NULL value. Without a handler, NULL skips the edit format and becomes "" in AsString.
std::string Field::Text() const
{
    std::string t;
    if (OnGetText) {
        OnGetText(const_cast<Field&>(*this), t, false);
        return t;
    }
    const Variant& v = dataSet_->fieldValue(index_);
    if (!v.isNull() && isNumericType(type_) && !editFormat_.empty())
        return detail::formatFloat(editFormat_, AsFloat());
    return AsString();
}

namespace {
// The largest value NUMBER(p,s) holds, as a person writes it: "99999,99".
std::string largestOf(int precision, int scale)
{
    // At least one digit stands before the comma: (7,2) gives "99999,99", (2,2) gives "0,99", and
    // (3,0) gives "999" with no comma.
    std::string t(static_cast<size_t>(std::max(precision - scale, 1)), precision > scale ? '9' : '0');
    if (scale > 0)
        t += "," + std::string(static_cast<size_t>(scale), '9');
    return t;
}
} // namespace

void Field::SetText(std::string_view s)
{
    // The handler replaces the whole path below: nothing is converted, checked or written unless
    // it does so itself.
    if (OnSetText) {
        OnSetText(*this, std::string(s));
        return;
    }
    // Both steps that can refuse the text come before the write, so an exception leaves the row as
    // it was.
    const Variant v = ValueOfText(s);
    CheckHolds(v);
    SetValue(v);
}

void Field::CheckHolds(const Variant& v) const
{
    if (v.isNull())
        return;
    // The limit is in characters, not bytes, since an accented letter can take several bytes. A
    // size of 0 means no limit.
    if (type_ == FieldType::String && size_ > 0 && v.kind() == Value::Kind::Text) {
        const std::string& text = v.asTextRef();
        if (sys::characterCount(text) > static_cast<size_t>(size_))
            throw sys::ConvertError("O texto passa de " + std::to_string(size_) + " caracteres: " + text);
    }
    // Asked last, once the size fits. In SetText the new value is not written yet, so a domain
    // that reads this same field sees the old one; the new one is its second argument.
    if (const FieldDomain* domain = Domain())
        if (std::optional<std::string> refusal = (*domain)(*this, v))
            throw sys::ConvertError(*refusal);
}

const FieldDomain* Field::Domain() const { return dataSet_->fieldDomain(name_); }

Variant Field::ValueOfText(std::string_view s) const
{
    Variant v = valueOfString(s, type_);
    // For NUMBER(5,2) the limit is 10^3 = 1000: 999.994 rounds to 999.99 and is held, while
    // 999.996 rounds to 1000.00 and is refused. Rounding must come before the comparison, or the
    // second would pass and then grow a digit. The check is skipped when the precision is unknown
    // (0) or 19 or more digits stand before the point.
    if (isNumericType(type_) && precision_ > 0 && scale_ >= 0 && precision_ - scale_ < 19) {
        // The column's own rule: the value rounded to its scale must have at most p - s digits
        // before the point.
        if (!v.isNull() &&
            std::fabs(sys::roundHalfAwayFromZero(detail::valueToFloat(v), scale_)) >=
                std::pow(10.0, precision_ - scale_))
            throw sys::ConvertError("Valor maior que o permitido (máximo " + largestOf(precision_, scale_) +
                                    "): " + std::string(s));
        // held as the column stores it
        if (scale_ > 0 && v.kind() == Value::Kind::Number)
            v = Variant(sys::roundHalfAwayFromZero(v.asNumber(), scale_));
    }
    return v;
}

// The order matters: OnGetText may show something even for NULL, and a NULL memo gives "" rather
// than "(MEMO)". A display format set on a type that is neither numeric nor date has no effect.
std::string Field::DisplayText() const
{
    std::string t;
    if (OnGetText) {
        OnGetText(const_cast<Field&>(*this), t, true);
        return t;
    }
    const Variant& v = dataSet_->fieldValue(index_);
    if (v.isNull())
        return {};
    if (!displayFormat_.empty()) {
        if (isNumericType(type_))
            return detail::formatFloat(displayFormat_, AsFloat());
        if (isDateType(type_))
            return detail::formatDateTime(displayFormat_, AsDateTime());
    }
    if (type_ == FieldType::Memo)
        return "(MEMO)";
    if (type_ == FieldType::Blob)
        return "(BLOB)";
    return AsString();
}

// Only setting the flag tells the dataset; clearing it changes this field alone.
void Field::SetModified(bool m)
{
    modified_ = m;
    if (m)
        dataSet_->noteFieldModified();
}

// Through SetAsBlob, so a file loaded into a memo becomes text and an empty file loaded into a
// blob becomes NULL.
void Field::LoadFromFile(const std::filesystem::path& file) { SetAsBlob(detail::readFileValue(file)); }

void Field::SaveToFile(const std::filesystem::path& file) const
{
    Blob b = AsBlob();
    try {
        sys::writeFile(file.string(), std::string(b.begin(), b.end())); // whole or not at all
    } catch (const std::runtime_error& e) {
        // Turned into the dataset layer's own error, so callers need not know the file functions'
        // exceptions. AsBlob() stands outside the try, so its errors pass unchanged.
        throw DataSetError(e.what());
    }
}

} // namespace platform::db
