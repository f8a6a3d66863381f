/*
 * Holds statement parameters and finds them in SQL text. Params owns its Param objects through
 * pointers, so a reference handed out stays good while the list grows, until the list is cleared
 * or assigned. The value setters of Param update value and bound flag together, either converting
 * to a type already set or replacing the type. parseSql goes over the text once and yields both
 * the parameter names and the text for the engine, in which quoted names are replaced by generated
 * plain ones.
 */
#include "platform/db/dataset/Params.h"
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Text.h"
#include <fstream>
#include <iterator>

namespace platform::db {

// ---- Param ------------------------------------------------------------------------------

void Param::SetDataType(FieldType t)
{
    // Works on the value already stored and leaves the bound flag alone. With Unknown the value
    // stays as it is, and a later SetValue takes the type from its value.
    type_ = t;
    if (!value_.isNull() && t != FieldType::Unknown)
        value_ = detail::convertValue(value_, t);
}

void Param::SetValue(const Variant& v)
{
    if (type_ == FieldType::Unknown)
        type_ = detail::typeOfValue(v);
    // If the value yielded no type either, it is stored unconverted and the next SetValue tries
    // again.
    value_ = type_ == FieldType::Unknown ? v : detail::convertValue(v, type_);
    bound_ = true;
}

void Param::SetAsString(std::string_view s)
{
    if (type_ == FieldType::Unknown)
        type_ = FieldType::String;
    value_ = detail::convertValue(Variant(std::string(s)), type_);
    bound_ = true;
}

// Unlike SetValue and SetAsString, the typed setters from here on overwrite a type set before, so
// nothing is converted.
void Param::SetAsInteger(std::int64_t v)
{
    type_ = FieldType::Integer;
    value_ = Variant(v);
    bound_ = true;
}
void Param::SetAsFloat(double v)
{
    type_ = FieldType::Float;
    value_ = Variant(v);
    bound_ = true;
}
void Param::SetAsCurrency(double v)
{
    type_ = FieldType::Currency;
    value_ = Variant(v);
    bound_ = true;
}
void Param::SetAsDate(sys::DateTime d)
{
    type_ = FieldType::Date;
    value_ = Variant::date(d);
    bound_ = true;
}
void Param::SetAsDateTime(sys::DateTime d)
{
    type_ = FieldType::DateTime;
    value_ = Variant::date(d);
    bound_ = true;
}
void Param::SetAsBlob(Blob b)
{
    type_ = FieldType::Blob;
    value_ = Variant(std::move(b));
    bound_ = true;
}
void Param::SetAsMemo(std::string s)
{
    type_ = FieldType::Memo;
    value_ = Variant(std::move(s));
    bound_ = true;
}

void Param::LoadFromFile(const std::filesystem::path& file, FieldType type)
{
    // Reading comes first, so that a read that throws leaves type, value and bound flag as they
    // were.
    Blob b = detail::readFileValue(file);
    type_ = type;
    if (type == FieldType::Memo)
        value_ = Variant(std::string(b.begin(), b.end()));
    else
        value_ = Variant(std::move(b));
    bound_ = true;
}

void Param::Clear()
{
    // A cleared parameter counts as given: Query::bindParams then binds NULL instead of refusing
    // an untyped parameter.
    value_ = Variant();
    bound_ = true;
}

std::string Param::AsString() const { return detail::valueToText(value_); }
std::int64_t Param::AsInteger() const { return detail::valueToInteger(value_); }
double Param::AsFloat() const { return detail::valueToFloat(value_); }
sys::DateTime Param::AsDateTime() const { return detail::valueToDateTime(value_); }
Blob Param::AsBlob() const { return detail::valueToBlob(value_); }

void Param::Assign(const Param& o)
{
    name_ = o.name_;
    type_ = o.type_;
    paramType_ = o.paramType_;
    value_ = o.value_;
    bound_ = o.bound_;
}

// ---- Params -----------------------------------------------------------------------------

Params::Params(const Params& o) { *this = o; }

Params& Params::operator=(const Params& o)
{
    // Without this check, assigning a list to itself would empty the source before it is copied.
    if (this == &o)
        return *this;
    items_.clear();
    for (const auto& p : o.items_)
        items_.push_back(std::make_unique<Param>(*p));
    return *this;
}

Param& Params::operator[](int i)
{
    if (i < 0 || i >= Count())
        throw DataSetError("List index out of bounds (" + std::to_string(i) + ")");
    return *items_[static_cast<size_t>(i)];
}
const Param& Params::operator[](int i) const { return const_cast<Params&>(*this)[i]; }

Param* Params::FindParam(std::string_view name)
{
    // One leading colon is dropped, so ":NAME" and "NAME" find the same parameter.
    if (!name.empty() && name.front() == ':')
        name.remove_prefix(1);
    for (auto& p : items_)
        if (detail::equalsNoCase(p->Name(), name))
            return p.get();
    return nullptr;
}
const Param* Params::FindParam(std::string_view name) const { return const_cast<Params&>(*this).FindParam(name); }

Param& Params::ParamByName(std::string_view name)
{
    if (Param* p = FindParam(name))
        return *p;
    throw DataSetError("Parameter '" + std::string(name) + "' not found");
}
const Param& Params::ParamByName(std::string_view name) const { return const_cast<Params&>(*this).ParamByName(name); }

Param& Params::CreateParam(FieldType type, std::string_view name, ParamType pt)
{
    items_.push_back(std::make_unique<Param>(std::string(name), type, pt));
    return *items_.back();
}

void Params::AssignValues(const Params& other)
{
    for (auto& p : items_)
        if (const Param* o = other.FindParam(p->Name())) {
            // Assign copies the name too, and the match ignores case, so this list's own spelling
            // is put back afterwards.
            std::string keep = p->Name();
            p->Assign(*o);
            p->SetName(keep);
        }
}

std::vector<std::string> Params::Parse(std::string_view sql) { return detail::parseSql(sql).names; }

// ---- parsing ----------------------------------------------------------------------------

namespace detail {

namespace {
bool nameChar(char c)
{
    // Bytes from 0x80 up count as name characters, so an accented letter stays inside the name
    // even when it takes several bytes.
    unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
        c == '#' || u >= 0x80;
}
} // namespace

ParsedSql parseSql(std::string_view sql)
{
    ParsedSql r;
    r.text.reserve(sql.size());
    // Keeps the first spelling and position: ":Id" followed by ":ID" gives the one name "Id".
    auto add = [&](const std::string& n) {
        for (const auto& e : r.names)
            if (equalsNoCase(e, n))
                return;
        r.names.push_back(n);
    };
    size_t i = 0, n = sql.size();
    bool inComment = false; // /* ... */
    bool inLine = false; // -- ...
    while (i < n) {
        char c = sql[i];
        // Inside a comment quotes are plain characters, so an apostrophe there opens no literal,
        // while a colon still reaches the parameter code below.
        if (inComment) {
            if (c == '*' && i + 1 < n && sql[i + 1] == '/') {
                inComment = false;
                r.text += "*/";
                i += 2;
                continue;
            }
        } else if (inLine) {
            if (c == '\n')
                inLine = false;
        } else if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote does not end the literal: in 'it''s :x' the scan goes on to
                    // the last quote, so :x is no parameter.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // A literal left open takes the rest of the text.
            size_t end = j < n ? j + 1 : n;
            r.text.append(sql.substr(i, end - i));
            i = end;
            continue;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            inComment = true;
            r.text += "/*";
            i += 2;
            continue;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            inLine = true;
            r.text += "--";
            i += 2;
            continue;
        }
        if (c != ':') {
            r.text += c;
            ++i;
            continue;
        }
        // a colon
        if (i + 1 < n && sql[i + 1] == ':') {
            r.text += "::";
            i += 2;
            continue;
        }
        if (i + 1 < n && sql[i + 1] == '"') {
            size_t j = sql.find('"', i + 2);
            // An empty or unclosed quoted name is no parameter; the colon is then copied alone
            // below and the quote is looked at on the next turn.
            if (j != std::string_view::npos && j > i + 2) {
                std::string name(sql.substr(i + 2, j - i - 2));
                add(name);
                std::string plain;
                for (const auto& e : r.renamed)
                    if (equalsNoCase(e.second, name))
                        plain = e.first;
                // The first quoted name becomes ZQP1_, a different second one ZQP2_; a repeat, in
                // whatever case, gets the name given before, so the engine sees one parameter.
                if (plain.empty()) {
                    plain = "ZQP" + std::to_string(r.renamed.size() + 1) + "_";
                    r.renamed.emplace_back(plain, name);
                }
                r.text += ':';
                r.text += plain;
                i = j + 1;
                continue;
            }
        }
        size_t j = i + 1;
        while (j < n && nameChar(sql[j]))
            ++j;
        // With no name character after the colon, j is still i + 1: of ":=" the colon is copied
        // and no name is added.
        if (j > i + 1)
            add(std::string(sql.substr(i + 1, j - i - 1)));
        r.text.append(sql.substr(i, j - i));
        i = j;
    }
    return r;
}

bool isOnlyComment(std::string_view sql)
{
    size_t i = 0, n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t e = sql.find("*/", i + 2);
            if (e == std::string_view::npos)
                return true;
            i = e + 2;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t e = sql.find('\n', i);
            if (e == std::string_view::npos)
                return true;
            i = e + 1;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace detail
} // namespace platform::db
