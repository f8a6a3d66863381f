#pragma once
// Parameters of a statement and free-standing parameter lists.
//
// Parsing rule (the same for every statement, so that parameter lists of two statements can
// be copied by position): a parameter is ":" followed by a name (letters, digits, "_", "$",
// "#" and accented letters; ":1" is the parameter named "1") or by a quoted name (:"OLD_Número
// Ordem Compra"). Names are compared without regard to case; a name used several times is one
// parameter. Parameters are listed in the order of their first appearance. A ":name" inside a
// comment counts; inside a string literal or a quoted identifier it does not. "::" is a literal
// colon and no parameter; ":=" is no parameter.
#include "platform/db/dataset/FieldType.h"
#include "platform/db/engine/Value.h"
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

using Variant = platform::db::Value;

enum class ParamType { Unknown, Input, Output, InputOutput, Result };

class Param {
public:
    Param() = default;
    explicit Param(std::string name, FieldType type = FieldType::Unknown, ParamType pt = ParamType::Input)
        : name_(std::move(name))
        , type_(type)
        , paramType_(pt)
    {
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    FieldType DataType() const { return type_; }
    // Sets the type; a value already there is converted to it.
    void SetDataType(FieldType t);
    ParamType GetParamType() const { return paramType_; }
    void SetParamType(ParamType t) { paramType_ = t; }

    // Assigned since created or cleared (a NULL assigned counts).
    bool Bound() const { return bound_; }
    bool IsNull() const { return value_.isNull(); }
    const Variant& Value() const { return value_; }
    // A value "with its own type": the data type follows the value when none was set.
    void SetValue(const Variant& v);

    void SetAsString(std::string_view s); // converted when the type is a number or a date; "" is NULL
    void SetAsInteger(std::int64_t v);
    void SetAsFloat(double v);
    void SetAsCurrency(double v);
    void SetAsDate(sys::DateTime d);
    void SetAsDateTime(sys::DateTime d);
    void SetAsBlob(Blob b);
    void SetAsMemo(std::string s);
    void LoadFromFile(const std::filesystem::path& file, FieldType type = FieldType::Blob);
    // NULL, keeping name and type; the parameter counts as bound.
    void Clear();

    std::string AsString() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;
    sys::DateTime AsDateTime() const;
    Blob AsBlob() const;

    // Name, type and value of another parameter.
    void Assign(const Param& other);

private:
    std::string name_;
    FieldType type_ = FieldType::Unknown;
    ParamType paramType_ = ParamType::Input;
    Variant value_;
    bool bound_ = false;
};

class Params {
public:
    Params() = default;
    Params(const Params& o);
    Params& operator=(const Params& o);
    Params(Params&&) noexcept = default;
    Params& operator=(Params&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    Param& operator[](int i);
    const Param& operator[](int i) const;
    Param& Items(int i) { return (*this)[i]; }
    // Case-insensitive; ParamByName throws DataSetError "Parameter 'X' not found".
    Param& ParamByName(std::string_view name);
    const Param& ParamByName(std::string_view name) const;
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param& CreateParam(FieldType type, std::string_view name, ParamType pt = ParamType::Input);
    void Clear() { items_.clear(); }
    // Values (and types) of the parameters of `other` with the same names.
    void AssignValues(const Params& other);

    // The parameters of a statement text, by the rule above.
    static std::vector<std::string> Parse(std::string_view sql);

private:
    std::vector<std::unique_ptr<Param>> items_;
};

namespace detail {
// The statement as the engine gets it: quoted parameter names become plain ones
// (:"OLD_Número" -> :ZQP1_), listed in `renamed` as (engine name, parameter name).
struct ParsedSql {
    std::vector<std::string> names;
    std::string text;
    std::vector<std::pair<std::string, std::string>> renamed;
};
ParsedSql parseSql(std::string_view sql);
// True when the text holds nothing but blanks and comments.
bool isOnlyComment(std::string_view sql);
} // namespace detail

} // namespace platform::db
