// SQL functions of the suite's dialect registered on every SQLite handle of a session.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Decimal.h"
#include "platform/db/engine/Session.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/OracleFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::detail {

// Splits "ORA-nnnnn: text" into code and text; any other message is kept whole under fallbackCode.
// ORA- and five digits put the colon at index 9, so for "ORA-01476: divisor is equal to zero" atoi
// stops at the colon with 1476 and the text starts at index 10, less one blank.
DatabaseError errorFromText(const std::string& message, int fallbackCode)
{
    if (message.rfind("ORA-", 0) == 0 && message.size() > 10 && message[9] == ':') {
        int code = std::atoi(message.c_str() + 4);
        std::string text = message.substr(10);
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
        return DatabaseError(code, text);
    }
    return DatabaseError(fallbackCode, message);
}

namespace {

using S = Connection::Impl;
// The session is the user data that registerFunctions passes with each function, so the Impl must
// outlive the handle.
S* sess(sqlite3_context* c) { return static_cast<S*>(sqlite3_user_data(c)); }

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
std::string rawText(sqlite3_value* v)
{
    // sqlite3_value_text comes before sqlite3_value_bytes because the first may convert the value,
    // and the count is that of the converted text. The explicit length keeps zero bytes inside the
    // text; a null pointer, as for NULL, becomes an empty string.
    const unsigned char* p = sqlite3_value_text(v);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// A REAL value; one past the engine's range (an integer sum or product that left 64 bits, 1e400)
// is ORA-01426.
double floatOf(sqlite3_value* v) { return checkedNumber(sqlite3_value_double(v)); }

// The implicit conversion of a value to text (numbers with the session's decimal separator).
std::string textOf(S* s, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sys::toCharNumber(floatOf(v), s->nls);
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

// The same seen in place for a text; other kinds are converted into buf.
std::string_view textView(S* s, sqlite3_value* v, std::string& buf)
{
    // The view points into SQLite's own memory or into buf, so buf has to live as long as the
    // view, and the value must not be converted to another type meanwhile.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
    }
    buf = textOf(s, v);
    return buf;
}

double numberOf(S* s, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return floatOf(v);
    default:
        return checkedNumber(sys::toNumber(rawText(v), s->nls));
    }
}

// A count or a position argument: an integer as it is, anything else cut to its whole part.
std::int64_t wholeOf(S* s, sqlite3_value* v)
{
    // An integer skips the double, which would round whole numbers past 53 bits.
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    return wholeNumber(numberOf(s, v));
}

// A text result longer than the dialect's texts is the statement's error.
constexpr std::size_t kMaxTextBytes = limits::kMaxTextChars * 4; // a character takes 4 bytes at most
void resultTooLong(sqlite3_context* c)
{
    sqlite3_result_error(c, "ORA-01489: result of string concatenation is too long", -1);
}
std::size_t charCount(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

// The way out for text results: an empty text is returned as NULL and one over kMaxTextChars
// characters is refused. A text has at least as many bytes as characters, so the characters are
// counted only when the bytes are past the limit. SQLITE_TRANSIENT makes SQLite copy the bytes,
// since t often views a local string of the caller.
void resultText(sqlite3_context* c, std::string_view t)
{
    if (t.empty())
        sqlite3_result_null(c);
    else if (t.size() > limits::kMaxTextChars && charCount(t) > limits::kMaxTextChars)
        resultTooLong(c);
    else
        sqlite3_result_text64(c, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumber(sqlite3_context* c, double d)
{
    checkedNumber(d);
    // Whole results leave as INTEGER and the rest as REAL: FLOOR(2.5) gives the integer 2. Below
    // 9e15 a double holds each whole number exactly, so the cast changes nothing; larger ones stay
    // REAL.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(c, d);
}

Value toValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Value(floatOf(v));
    case SQLITE_TEXT:
        return Value(rawText(v));
    case SQLITE_BLOB: {
        auto p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
        return Value(Blob(p, p + sqlite3_value_bytes(v)));
    }
    default:
        return Value();
    }
}

// The reverse of toValue, except that numbers and dates both leave as REAL, and text goes through
// resultText, so an empty one becomes NULL and one that is too long an error.
void resultValue(sqlite3_context* c, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        sqlite3_result_null(c);
        break;
    case Value::Kind::Integer:
        sqlite3_result_int64(c, v.asInteger());
        break;
    case Value::Kind::Number:
    case Value::Kind::Date:
        sqlite3_result_double(c, v.asNumber());
        break;
    case Value::Kind::Text:
        resultText(c, v.asText());
        break;
    case Value::Kind::Blob: {
        auto& b = v.asBlob();
        sqlite3_result_blob(c, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Runs f; an exception becomes the statement's error and is kept for the caller to rethrow.
template <class F> void guarded(sqlite3_context* c, F&& f)
{
    // No exception may unwind through SQLite's C frames, so each is caught here.
    // sqlite3_result_error stops the statement with the text, while pending keeps the exception
    // itself with its type and code, which the error string cannot carry.
    try {
        f();
    } catch (const sys::FormatError& e) {
        // A format error of the sys helpers becomes a DatabaseError here, with the code written in
        // its message or else as ORA-01722.
        sess(c)->pending = std::make_exception_ptr(errorFromText(e.message, 1722));
        sqlite3_result_error(c, e.what(), -1);
    } catch (const std::exception& e) {
        sess(c)->pending = std::current_exception();
        sqlite3_result_error(c, e.what(), -1);
    } catch (...) {
        sess(c)->pending = std::current_exception();
        sqlite3_result_error(c, "error in a stored routine", -1);
    }
}

// Bytes of the UTF-8 character that starts with c.
std::size_t utf8Length(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }
// Bytes of the character at i, cut at the end of the text.
std::size_t charBytes(std::string_view t, std::size_t i)
{
    // The lead byte tells the length and the end of the text caps it: a text that breaks off after
    // the first byte of a three-byte character gives 1, not a read past the end.
    return std::min(utf8Length(static_cast<unsigned char>(t[i])), t.size() - i);
}

// UTF-8 code points.
std::vector<std::string> chars(const std::string& s)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = charBytes(s, i);
        r.push_back(s.substr(i, n));
        i += n;
    }
    return r;
}
std::string join(const std::vector<std::string>& v, std::size_t b, std::size_t e)
{
    std::string r;
    for (std::size_t i = b; i < e && i < v.size(); ++i)
        r += v[i];
    return r;
}

// Mask of TO_CHAR: a number mask has digit places.
bool numberMask(const std::string& m)
{
    // Any 9 or 0 makes it a number mask: 999.99 and 000 are for numbers, while YYYY-MM-DD HH24:MI
    // has neither digit and stays a date mask.
    std::string u = upperAscii(m);
    if (u.find('9') != std::string::npos || u.find('0') != std::string::npos)
        return true;
    return false;
}

void fSysdate(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_double(c, sys::Clock::now()); }
void fUser(sqlite3_context* c, int, sqlite3_value**) { resultText(c, sess(c)->user); }
void fUid(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int64(c, sess(c)->userId); }

void fNextval(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] { sqlite3_result_int64(c, sess(c)->nextVal(upperAscii(rawText(a[0])))); });
}
void fCurrval(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        std::string n = upperAscii(rawText(a[0]));
        auto it = sess(c)->currval.find(n);
        // The message drops the owner: HR.ORDERS_SEQ is shown as ORDERS_SEQ. Without a dot find
        // gives npos, npos + 1 wraps to 0, and the whole name is shown.
        if (it == sess(c)->currval.end())
            throw DatabaseError(
                8002, "sequence " + n.substr(n.find('.') + 1) + ".CURRVAL is not yet defined in this session");
        sqlite3_result_int64(c, it->second);
    });
}

// Calls a stored function from SQL: a[0] is its name in the catalog, the rest are its arguments.
// An unknown name and a routine that is no function are refused before the body runs.
void fCall(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        std::string name = rawText(a[0]);
        const Routine* r = Catalog::global().find(name);
        if (!r)
            throw DatabaseError(904, "\"" + name + "\": invalid identifier");
        if (!r->isFunction)
            throw DatabaseError(
                6553, "PLS-221: '" + name.substr(name.rfind('.') + 1) + "' is not a procedure or is undefined");
        RoutineCall call {*s->self, {}};
        for (int i = 1; i < n; ++i)
            call.args.push_back(toValue(a[i]));
        // Arguments left off the call are filled with NULL Values, so the body can index each
        // declared parameter: two given for a routine of four make four. The max keeps surplus
        // arguments from being cut.
        call.args.resize(std::max(call.args.size(), r->parameters.size()));
        resultValue(c, r->body(call));
    });
}

void fPkgVar(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] { resultValue(c, sess(c)->self->packageVariable(rawText(a[0]))); });
}

// A NULL operand adds nothing, so 'a', NULL, 'b' gives ab; the result is NULL only when the whole
// text is empty.
void fConcat(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        std::string r;
        for (int i = 0; i < n; ++i) {
            r += textOf(sess(c), a[i]);
            if (r.size() > kMaxTextBytes) {
                resultTooLong(c);
                return;
            }
        }
        resultText(c, r);
    });
}

void fDateText(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_NULL)
            sqlite3_result_null(c);
        else if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            resultText(c, sys::toCharDate(sqlite3_value_double(a[0]), sess(c)->nls));
        else
            sqlite3_result_value(c, a[0]);
    });
}

// The conversion and checks of a value written to a column.
void fCol(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        auto id = static_cast<std::size_t>(sqlite3_value_int64(a[1]));
        const ColumnDef& col = s->dict.columns.at(id);
        sqlite3_value* v = a[0];
        int t = sqlite3_value_type(v);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        using CK = ColumnType::Kind;
        switch (col.type.kind) {
        case CK::Integer:
        case CK::Number: {
            auto tooLarge = [] {
                return DatabaseError(1438, "value larger than specified precision allowed for this column");
            };
            const int digits = col.type.precision - col.type.scale; // places before the point
            if (t == SQLITE_INTEGER && col.type.scale >= 0) {
                // an integer stays exact: no trip through a double
                const sqlite3_int64 i = sqlite3_value_int64(v);
                // From 19 digits on the limit would not fit in 64 bits, and each 64-bit integer is
                // below 10^19 anyway, so the check is left out.
                if (col.type.precision > 0 && digits < 19) {
                    sqlite3_int64 limit = 1;
                    for (int k = 0; k < digits; ++k)
                        limit *= 10;
                    if (i >= limit || i <= -limit)
                        throw tooLarge();
                }
                sqlite3_result_int64(c, i);
                return;
            }
            if (t == SQLITE_BLOB)
                throw DatabaseError(932, "inconsistent datatypes: expected NUMBER got BLOB");
            double d = numberOf(s, v);
            if (col.type.precision > 0 || col.type.kind == CK::Integer) {
                d = sys::roundHalfAwayFromZero(d, col.type.scale);
                // Tested after rounding, because rounding can add a digit: in NUMBER(5,2), with 3
                // places before the point, 999.996 becomes 1000 and is refused.
                if (col.type.precision > 0 && std::fabs(d) >= std::pow(10.0, digits))
                    throw tooLarge();
            }
            resultNumber(c, d);
            return;
        }
        // Text is read with the session's settings. A number is taken for a date already and
        // stored as REAL, an integer too, so the column holds one storage type.
        case CK::Date: {
            if (t == SQLITE_TEXT)
                sqlite3_result_double(c, sys::toDate(rawText(v), s->nls));
            else if (t == SQLITE_BLOB)
                throw DatabaseError(932, "inconsistent datatypes: expected DATE got BLOB");
            else
                sqlite3_result_double(c, sqlite3_value_double(v));
            return;
        }
        case CK::Text: {
            if (t == SQLITE_BLOB) {
                sqlite3_result_value(c, v);
                return;
            }
            std::string txt = textOf(s, v);
            // The size is counted in characters, not bytes, so a column of size 3 takes été, which
            // has 5 bytes. A size of 0 means no limit.
            std::size_t n = charCount(txt);
            if (col.type.size > 0 && n > static_cast<std::size_t>(col.type.size))
                throw DatabaseError(12899,
                                    "value too large for column \"" + col.owner + "\".\"" + col.table + "\".\"" +
                                        col.name + "\" (actual: " + std::to_string(n) +
                                        ", maximum: " + std::to_string(col.type.size) + ")");
            resultText(c, txt);
            return;
        }
        default:
            sqlite3_result_value(c, v);
        }
    });
}

// The equality of DECODE: two NULLs are equal, unlike with =, and NULL equals nothing else. Two
// numbers compare as doubles, a number and a text as numbers, and the rest by their bytes.
bool sameValue(sqlite3_value* x, sqlite3_value* y)
{
    int tx = sqlite3_value_type(x), ty = sqlite3_value_type(y);
    if (tx == SQLITE_NULL || ty == SQLITE_NULL)
        return tx == ty;
    bool nx = tx == SQLITE_INTEGER || tx == SQLITE_FLOAT, ny = ty == SQLITE_INTEGER || ty == SQLITE_FLOAT;
    if (nx && ny)
        return sqlite3_value_double(x) == sqlite3_value_double(y);
    if (nx || ny) {
        // the text side converts to a number, as the suite's database does
        sqlite3_value* num = nx ? x : y;
        sqlite3_value* txt = nx ? y : x;
        char* end = nullptr;
        std::string s = rawText(txt);
        double d = std::strtod(s.c_str(), &end);
        // The whole text has to read as a number: '12' equals 12, but '12a' leaves end before the
        // terminator and counts as different, without an error.
        return end && *end == 0 && !s.empty() && d == sqlite3_value_double(num);
    }
    return rawText(x) == rawText(y);
}

// Two texts compared blank-padded: trailing blanks do not count.
bool samePadded(sqlite3_value* x, sqlite3_value* y)
{
    if (sqlite3_value_type(x) != SQLITE_TEXT || sqlite3_value_type(y) != SQLITE_TEXT)
        return sameValue(x, y);
    std::string a = rawText(x), b = rawText(y);
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the text
    // becomes empty.
    a.erase(a.find_last_not_of(' ') + 1);
    b.erase(b.find_last_not_of(' ') + 1);
    return a == b;
}

// DECODE; ZDECODE_PADDED is DECODE of a CHAR expression against CHAR search values or literals,
// which compare blank-padded as = compares them.
template <bool padded> void fDecode(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (n < 3) {
        sqlite3_result_error(c, "ORA-00909: invalid number of arguments", -1);
        return;
    }
    // Pairs of search value and result follow a[0], and the first match wins. One argument left
    // over is the default: DECODE(x, 1, 'a', 'b') has n = 4, i ends at 3 and a[3] is 'b'. Without
    // a default i ends equal to n and the result is NULL.
    int i = 1;
    for (; i + 1 < n; i += 2)
        if (padded ? samePadded(a[0], a[i]) : sameValue(a[0], a[i])) {
            sqlite3_result_value(c, a[i + 1]);
            return;
        }
    if (i < n)
        sqlite3_result_value(c, a[i]);
    else
        sqlite3_result_null(c);
}

void fNvl2(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_value(c, isNull(a[0]) ? a[2] : a[1]); }

void fToChar(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        double d = sqlite3_value_double(a[0]);
        if (n < 2 || isNull(a[1])) {
            resultText(c, sys::toCharNumber(d, s->nls));
            return;
        }
        // SQLite's value does not tell a date from a number, so the mask decides. Without a mask
        // the value was written as a number above; fToCharDate is the variant that writes a date
        // then.
        std::string mask = rawText(a[1]);
        if (numberMask(mask))
            resultText(c, sys::toCharNumber(d, mask, s->nls));
        else
            resultText(c, sys::toCharDate(d, mask, s->nls));
    });
}

// Differs from fToChar in that a number is always taken for a date, so without a mask, or with a
// NULL one, the session's date format is used.
void fToCharDate(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (t == SQLITE_TEXT) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        double d = sqlite3_value_double(a[0]);
        if (n < 2 || isNull(a[1]))
            resultText(c, sys::toCharDate(d, s->nls));
        else
            resultText(c, sys::toCharDate(d, rawText(a[1]), s->nls));
    });
}

void fToDate(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            sqlite3_result_double(c, sqlite3_value_double(a[0]));
            return;
        }
        std::string txt = rawText(a[0]);
        if (n < 2 || isNull(a[1]))
            sqlite3_result_double(c, sys::toDate(txt, s->nls));
        else
            sqlite3_result_double(c, sys::toDate(txt, rawText(a[1]), s->nls));
    });
}

void fToNumber(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        std::string txt = rawText(a[0]);
        if (n < 2 || isNull(a[1]))
            resultNumber(c, sys::toNumber(txt, s->nls));
        else
            resultNumber(c, sys::toNumber(txt, rawText(a[1]), s->nls));
    });
}

void fNum(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        int t = sqlite3_value_type(a[0]);
        if (t != SQLITE_TEXT) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        resultNumber(c, sys::toNumber(rawText(a[0]), sess(c)->nls));
    });
}

// Throws nothing for a zero divisor, so it fills pending itself, the way guarded would, and the
// ORA-01476 keeps its code.
void fNonZero(sqlite3_context* c, int, sqlite3_value** a)
{
    int t = sqlite3_value_type(a[0]);
    if ((t == SQLITE_INTEGER || t == SQLITE_FLOAT) && sqlite3_value_double(a[0]) == 0) {
        sess(c)->pending = std::make_exception_ptr(DatabaseError(1476, "divisor is equal to zero"));
        sqlite3_result_error(c, "ORA-01476: divisor is equal to zero", -1);
        return;
    }
    sqlite3_result_value(c, a[0]);
}

void fDate(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        int t = sqlite3_value_type(a[0]);
        if (t != SQLITE_TEXT) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        sqlite3_result_double(c, sys::toDate(rawText(a[0]), sess(c)->nls));
    });
}

// A date computation; a date outside the calendar's years is the database's error.
template <class F> double onCalendar(F&& f)
{
    // A date that cannot be built is reported as invalid_argument; it is translated so that the
    // statement fails with ORA-01841 and not with a helper's text.
    try {
        return f();
    } catch (const std::invalid_argument&) {
        throw DatabaseError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    }
}

// The part of a date that ROUND and TRUNC keep, named by their format.
enum class DateUnit { Century, Year, Quarter, Month, Week, Day, Hour, Minute };

DateUnit dateUnit(std::string_view format)
{
    struct Name {
        const char* name;
        DateUnit unit;
    };
    static const Name names[] = {
        {"CC", DateUnit::Century}, {"SCC", DateUnit::Century}, {"SYYYY", DateUnit::Year}, {"YYYY", DateUnit::Year},
        {"YEAR", DateUnit::Year},  {"SYEAR", DateUnit::Year},  {"YYY", DateUnit::Year},   {"YY", DateUnit::Year},
        {"Y", DateUnit::Year},     {"RRRR", DateUnit::Year},   {"Q", DateUnit::Quarter},  {"MONTH", DateUnit::Month},
        {"MON", DateUnit::Month},  {"MM", DateUnit::Month},    {"RM", DateUnit::Month},   {"DAY", DateUnit::Week},
        {"DY", DateUnit::Week},    {"D", DateUnit::Week},      {"DDD", DateUnit::Day},    {"DD", DateUnit::Day},
        {"J", DateUnit::Day},      {"HH", DateUnit::Hour},     {"HH12", DateUnit::Hour},  {"HH24", DateUnit::Hour},
        {"MI", DateUnit::Minute},
    };
    const std::string f = upperAscii(format);
    for (const Name& n : names)
        if (f == n.name)
            return n.unit;
    throw DatabaseError(1821, "date format not recognized");
}

// The start of the unit that holds d (weeks start on Sunday).
double truncDate(double d, DateUnit u)
{
    const auto cd = sys::decodeDateTime(d);
    const double day = sys::encodeDate(cd.year, cd.month, cd.day);
    switch (u) {
    case DateUnit::Century:
        // A century runs from 1901 to 2000: for 2000, 1999 / 100 * 100 + 1 is 1901, and for 2001
        // it is 2001.
        return sys::encodeDate((cd.year - 1) / 100 * 100 + 1, 1, 1);
    case DateUnit::Year:
        return sys::encodeDate(cd.year, 1, 1);
    case DateUnit::Quarter:
        return sys::encodeDate(cd.year, (cd.month - 1) / 3 * 3 + 1, 1);
    case DateUnit::Month:
        return sys::encodeDate(cd.year, cd.month, 1);
    case DateUnit::Week:
        // dayOfWeek counts from 1 for Sunday, so a Wednesday (4) goes back 3 days and a Sunday
        // none.
        return day - (sys::dayOfWeek(d) - 1);
    case DateUnit::Day:
        return day;
    case DateUnit::Hour:
        return day + cd.hour / 24.0;
    case DateUnit::Minute:
        return day + (cd.hour * 60 + cd.minute) / 1440.0;
    }
    return day;
}

// d rounded to its unit: up from the middle of the unit as the suite's database places it (a
// year from July 1st, a quarter from the 16th day of its second month, a month from the 16th, a
// week from Wednesday noon, a day from noon, an hour and a minute from their half).
double roundDate(double d, DateUnit u)
{
    // Rounding builds on truncDate: the result is the start of the unit or the start of the next
    // one. cd holds the parts of the date itself, cs those of the unit's start.
    const double start = truncDate(d, u);
    const auto cd = sys::decodeDateTime(d);
    const auto cs = sys::decodeDateTime(start);
    switch (u) {
    case DateUnit::Century:
        return cd.year - cs.year >= 50 ? sys::encodeDate(cs.year + 100, 1, 1) : start;
    case DateUnit::Year:
        return cd.month >= 7 ? sys::encodeDate(cd.year + 1, 1, 1) : start;
    case DateUnit::Quarter:
        // In the quarter that starts in January cs.month is 1: 15 February goes back to 1 January,
        // while 16 February and all of March go up to 1 April.
        return cd.month > cs.month + 1 || (cd.month == cs.month + 1 && cd.day >= 16) ? sys::addMonths(start, 3) : start;
    case DateUnit::Month:
        return cd.day >= 16 ? sys::addMonths(start, 1) : start;
    case DateUnit::Week: {
        const int day = sys::dayOfWeek(d) - 1; // days since Sunday
        return day > 3 || (day == 3 && cd.hour >= 12) ? start + 7 : start;
    }
    case DateUnit::Day:
        return cd.hour >= 12 ? start + 1 : start;
    case DateUnit::Hour:
        return cd.minute >= 30 ? start + 1 / 24.0 : start;
    case DateUnit::Minute:
        return cd.second >= 30 ? start + 1 / 1440.0 : start;
    }
    return start;
}

// The decimals of ROUND and TRUNC; past 400 places either way a double no longer changes.
int decimalsOf(S* s, sqlite3_value* v) { return static_cast<int>(std::clamp<std::int64_t>(wholeOf(s, v), -400, 400)); }

// A text second argument names a date unit, unless it reads as a number (a bind given as text).
bool namesDateUnit(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    // Skips blanks and looks at the first character: a digit, a sign, a point or a comma marks a
    // number, so ' 2' is a count of decimals and 'MM' a unit.
    const auto* p = sqlite3_value_text(v);
    while (*p == ' ')
        ++p;
    return !(std::isdigit(*p) || *p == '-' || *p == '+' || *p == '.' || *p == ',');
}

// ROUND and TRUNC: of a number to decimals (halves away from zero), of a date to a unit.
template <bool Round> void roundOrTrunc(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        S* s = sess(c);
        if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
            sqlite3_result_null(c);
            return;
        }
        if (n > 1 && namesDateUnit(a[1])) {
            const DateUnit u = dateUnit(rawText(a[1]));
            const double d =
                sqlite3_value_type(a[0]) == SQLITE_TEXT ? sys::toDate(rawText(a[0]), s->nls) : floatOf(a[0]);
            sqlite3_result_double(c, onCalendar([&] { return Round ? roundDate(d, u) : truncDate(d, u); }));
            return;
        }
        const int dec = n > 1 ? decimalsOf(s, a[1]) : 0;
        // An integer has no decimals to lose and is returned as it is. Only a negative count has
        // to be worked out, as in ROUND(1250, -2), which gives 1300.
        if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && dec >= 0) {
            sqlite3_result_value(c, a[0]);
            return;
        }
        const double d = numberOf(s, a[0]);
        const double r = Round ? sys::roundHalfAwayFromZero(d, dec) : sys::truncateDecimals(d, dec);
        // With no decimals asked for, the result may leave as an integer; otherwise it stays REAL
        // even when it happens to be whole.
        if (dec <= 0)
            resultNumber(c, r);
        else
            sqlite3_result_double(c, r);
    });
}

void fSubstr(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0]) || isNull(a[1]) || (n > 2 && isNull(a[2]))) {
            sqlite3_result_null(c);
            return;
        }
        auto ch = chars(textOf(sess(c), a[0]));
        auto len = static_cast<long long>(ch.size());
        long long pos = wholeOf(sess(c), a[1]);
        if (pos == 0)
            pos = 1;
        // A negative position counts from the end: in hello, -3 becomes 5 - 3 + 1 = 3, the first
        // l. One before the start becomes 0 and gives NULL below; it is not moved to the first
        // character.
        if (pos < 0)
            pos = pos < -len ? 0 : len + pos + 1;
        if (pos < 1 || pos > len) {
            sqlite3_result_null(c);
            return;
        }
        long long cnt = n > 2 ? wholeOf(sess(c), a[2]) : len;
        if (cnt < 1) {
            sqlite3_result_null(c);
            return;
        }
        // cnt is compared with what is left, because pos - 1 + cnt could overflow for a huge
        // count. SUBSTR('hello', 2, 3) has 4 characters left and ends at 1 + 3 = 4, so indexes 1
        // to 3 are joined: ell.
        const long long end = cnt > len - (pos - 1) ? len : pos - 1 + cnt;
        resultText(c, join(ch, static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(end)));
    });
}

// Finds the occ-th place of the second text from character pos on, or backwards when pos is
// negative, and returns it counted from 1. Not found, and a pos of 0, give 0; any NULL argument
// gives NULL.
void fInstr(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        for (int i = 0; i < n; ++i)
            if (isNull(a[i])) {
                sqlite3_result_null(c);
                return;
            }
        auto s = chars(textOf(sess(c), a[0]));
        auto sub = chars(textOf(sess(c), a[1]));
        long long pos = n > 2 ? wholeOf(sess(c), a[2]) : 1;
        long long occ = n > 3 ? wholeOf(sess(c), a[3]) : 1;
        auto L = static_cast<long long>(s.size()), M = static_cast<long long>(sub.size());
        auto at = [&](long long i) {
            if (i < 0 || i + M > L)
                return false;
            for (long long k = 0; k < M; ++k)
                if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)])
                    return false;
            return true;
        };
        long long found = 0;
        if (pos > 0) {
            // Matches may overlap, because i moves on by one character: in aaaa the second aa is
            // found at 2. An occurrence below 1 is never reached and gives 0.
            for (long long i = pos - 1; i + M <= L; ++i)
                if (at(i) && ++found == occ) {
                    sqlite3_result_int64(c, i + 1);
                    return;
                }
        } else if (pos < 0) {
            // -1 starts at the last character, and a position before the start skips the loop. The
            // comparison itself still runs forwards: for a in banana the first hit is index 5,
            // returned as 6.
            for (long long i = pos < -L ? -1 : L + pos; i >= 0; --i)
                if (at(i) && ++found == occ) {
                    sqlite3_result_int64(c, i + 1);
                    return;
                }
        }
        sqlite3_result_int64(c, 0);
    });
}

// LPAD and RPAD: the text cut or filled to w characters with the fill repeated; the result is
// built once, at most kMaxTextLength characters.
void pad(sqlite3_context* c, int n, sqlite3_value** a, bool left)
{
    guarded(c, [&] {
        for (int i = 0; i < n; ++i)
            if (isNull(a[i])) {
                sqlite3_result_null(c);
                return;
            }
        const std::int64_t w = wholeOf(sess(c), a[1]);
        if (w <= 0) {
            sqlite3_result_null(c);
            return;
        }
        if (w > kMaxTextLength)
            throw DatabaseError(1489, "result of string concatenation is too long");
        // The buffers are declared before the views because a value that is not text is converted
        // into them and the views then point there.
        std::string textBuf, fillBuf;
        const std::string_view text = textView(sess(c), a[0], textBuf);
        const std::string_view fill = n > 2 ? textView(sess(c), a[2], fillBuf) : std::string_view(" ");
        // missing starts as the whole width and drops by one for each character kept, so body ends
        // as the byte length of the part that fits. LPAD('7', 3, '0') keeps 1 character and leaves
        // 2 to fill, giving 007; RPAD('abcdef', 3) keeps abc and leaves none.
        auto missing = static_cast<std::size_t>(w);
        std::size_t body = 0;
        for (; body < text.size() && missing > 0; --missing)
            body += charBytes(text, body);
        std::string out;
        out.reserve(body + missing * 4);
        if (!left)
            out.append(text.data(), body);
        for (std::size_t i = 0; missing > 0 && !fill.empty(); --missing) {
            const std::size_t k = charBytes(fill, i);
            out.append(fill.data() + i, k);
            i = i + k < fill.size() ? i + k : 0;
        }
        if (left)
            out.append(text.data(), body);
        resultText(c, out);
    });
}
void fLpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, true); }
void fRpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, false); }

void fAddMonths(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        double d = sqlite3_value_type(a[0]) == SQLITE_TEXT ? sys::toDate(rawText(a[0]), sess(c)->nls)
                                                           : sqlite3_value_double(a[0]);
        // past 10,000 years either way the month is out of the calendar anyway
        const auto months = std::clamp<std::int64_t>(wholeOf(sess(c), a[1]), -120000, 120000);
        sqlite3_result_double(c, onCalendar([&] { return sys::addMonths(d, static_cast<int>(months)); }));
    });
}

void fLastDay(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        double d = sqlite3_value_double(a[0]);
        auto cd = sys::decodeDateTime(d);
        // The last day is built at midnight, so the time of day is added back as the fraction of
        // d: 10 February 2024 at 18:00 gives 29 February 2024 at 18:00.
        double day = sys::encodeDate(cd.year, cd.month, sys::daysInMonth(cd.year, cd.month));
        sqlite3_result_double(c, day + (d - std::floor(d)));
    });
}

// UPPER and LOWER: the text read in place and folded straight into the result's buffer; a short
// one into a scratch buffer that SQLite copies into the result's register, whose memory it keeps
// from row to row (no allocation per row).
template <void (*Fold)(std::string_view, char*)> void fCase(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        std::string buf;
        const std::string_view t = isNull(a[0]) ? std::string_view() : textView(sess(c), a[0], buf);
        if (t.empty()) {
            sqlite3_result_null(c);
            return;
        }
        // Both buffers are sized by the text alone, so Fold must write exactly as many bytes as it
        // reads, without a terminating zero.
        constexpr std::size_t kScratch = 256;
        if (t.size() <= kScratch) {
            char scratch[kScratch];
            Fold(t, scratch);
            sqlite3_result_text64(c, scratch, t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            return;
        }
        // A longer text is written once into SQLite's own kind of memory and handed over with
        // sqlite3_free as its destructor, so SQLite owns it from the result call on and it must
        // not be touched here afterwards.
        auto* out = static_cast<char*>(sqlite3_malloc64(t.size()));
        if (!out) {
            sqlite3_result_error_nomem(c);
            return;
        }
        Fold(t, out);
        sqlite3_result_text64(c, out, t.size(), sqlite3_free, SQLITE_UTF8);
    });
}

// Case-sensitive LIKE over the UTF-8 bytes in place, without copies per character: % any run,
// _ one character, the escape character makes the next pattern character literal. Literal
// characters compare byte by byte (a whole UTF-8 sequence matches only the same sequence); on a
// mismatch after a %, the match restarts one whole character further in the text (no recursion).
bool likeMatch(std::string_view p, std::string_view s, std::string_view esc)
{
    constexpr std::size_t none = std::string_view::npos;
    // pi and si are byte positions in pattern and text; starP is the pattern position after the
    // last % and starS the text position where its run ends for now. Going back to the last % is
    // enough, since a longer run for an earlier one only leaves less text for the rest.
    std::size_t pi = 0, si = 0, starP = none, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            const char pc = p[pi];
            // The escape is tested before the wildcards, so with ! as escape !% matches a real
            // percent sign. An escape with nothing after it falls through to the tests below.
            if (!esc.empty() && p.compare(pi, esc.size(), esc) == 0 && pi + esc.size() < p.size()) {
                const std::size_t n = charBytes(p, pi + esc.size());
                if (s.compare(si, n, p.substr(pi + esc.size(), n)) == 0) {
                    pi += esc.size() + n;
                    si += n;
                    continue;
                }
            } else if (pc == '%') {
                starP = ++pi;
                starS = si;
                continue;
            } else if (pc == '_') {
                ++pi;
                si += charBytes(s, si);
                continue;
            } else if (pc == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        // A mismatch with no % behind it is final. Otherwise %ab on aab goes so: a matches a, b
        // fails on the second a, the run grows to one character, and ab matches the rest.
        if (starP == none)
            return false;
        starS += charBytes(s, starS);
        si = starS;
        pi = starP;
    }
    // The text is used up, so only % signs may be left in the pattern, as they match an empty run.
    // When % is itself the escape it is no wildcard, and nothing is skipped.
    while (pi < p.size() && p[pi] == '%' && esc != "%")
        ++pi;
    return pi == p.size();
}

// The shapes a search writes, 'word%', '%word' and '%word%' with no other wildcard and no escape,
// are a plain comparison or substring search; the shape is worked out once while the pattern stays
// the same (a bind or a literal).
struct LikeShape {
    enum Kind { General, Exact, Prefix, Suffix, Contains } kind = General;
    std::string word;
};

// Gives General when a wildcard stands inside the word. It may be used only for a LIKE without an
// escape, since an escaped % would look like a wildcard here.
LikeShape likeShape(std::string_view p)
{
    const bool lead = !p.empty() && p.front() == '%';
    // The size test keeps a single % from counting as both lead and trail: it becomes a Suffix
    // with an empty word, which every text ends with, so it matches all.
    const bool trail = p.size() > 1 && p.back() == '%';
    const std::string_view word = p.substr(lead, p.size() - lead - trail);
    for (char ch : word)
        if (ch == '%' || ch == '_')
            return {};
    const auto kind = lead && trail ? LikeShape::Contains
        : lead                      ? LikeShape::Suffix
        : trail                     ? LikeShape::Prefix
                                    : LikeShape::Exact;
    return {kind, std::string(word)};
}

bool shapedMatch(const LikeShape& k, std::string_view p, std::string_view s)
{
    switch (k.kind) {
    case LikeShape::Exact:
        return s == k.word;
    case LikeShape::Prefix:
        return s.starts_with(k.word);
    case LikeShape::Suffix:
        return s.ends_with(k.word);
    case LikeShape::Contains:
        return s.find(k.word) != std::string_view::npos;
    case LikeShape::General:
        break;
    }
    return likeMatch(p, s, {});
}

// SQLite calls LIKE with the pattern first and the text second, then the escape if there is one.
void fLike(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        std::string patternBuf, textBuf, escBuf;
        const std::string_view pattern = textView(sess(c), a[0], patternBuf);
        const std::string_view text = textView(sess(c), a[1], textBuf);
        if (n > 2 && !isNull(a[2])) {
            sqlite3_result_int(c, likeMatch(pattern, text, textView(sess(c), a[2], escBuf)) ? 1 : 0);
            return;
        }
        // SQLite keeps the auxiliary data of an argument only while that argument is constant in
        // the statement, so a shape found here belongs to this very pattern. SQLite may drop it at
        // any time, and then the shape is worked out again.
        if (const auto* kept = static_cast<const LikeShape*>(sqlite3_get_auxdata(c, 0))) {
            sqlite3_result_int(c, shapedMatch(*kept, pattern, text) ? 1 : 0);
            return;
        }
        auto shape = std::make_unique<LikeShape>(likeShape(pattern));
        sqlite3_result_int(c, shapedMatch(*shape, pattern, text) ? 1 : 0);
        // Comes after the match, because the call takes the shape over and may delete it at once;
        // nothing may use it from here on.
        sqlite3_set_auxdata(c, 0, shape.release(), [](void* p) { delete static_cast<LikeShape*>(p); });
    });
}

// The second argument is a set of characters, not a word: trimming xy from yxabcx leaves abc.
// Without it blanks are trimmed. A text made of the set alone becomes empty and so NULL.
void trimImpl(sqlite3_context* c, int n, sqlite3_value** a, bool l, bool r)
{
    guarded(c, [&] {
        if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
            sqlite3_result_null(c);
            return;
        }
        auto s = chars(textOf(sess(c), a[0]));
        auto set = chars(n > 1 ? textOf(sess(c), a[1]) : std::string(" "));
        auto in = [&](const std::string& ch) { return std::find(set.begin(), set.end(), ch) != set.end(); };
        std::size_t b = 0, e = s.size();
        if (l)
            while (b < e && in(s[b]))
                ++b;
        if (r)
            while (e > b && in(s[e - 1]))
                --e;
        resultText(c, join(s, b, e));
    });
}
void fTrim(sqlite3_context* c, int n, sqlite3_value** a) { trimImpl(c, n, a, true, true); }
void fLtrim(sqlite3_context* c, int n, sqlite3_value** a) { trimImpl(c, n, a, true, false); }
void fRtrim(sqlite3_context* c, int n, sqlite3_value** a) { trimImpl(c, n, a, false, true); }

void fReplace(sqlite3_context* c, int n, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        std::string s = textOf(sess(c), a[0]);
        std::string from = isNull(a[1]) ? std::string() : textOf(sess(c), a[1]);
        std::string to = n > 2 && !isNull(a[2]) ? textOf(sess(c), a[2]) : std::string();
        // Nothing to search for leaves the text as it is; without this test an empty from would
        // match everywhere and i would never advance.
        if (from.empty()) {
            resultText(c, s);
            return;
        }
        std::string r;
        for (std::size_t i = 0; i < s.size();) {
            // Replacements are appended to r and not searched again, so replacing a with aa ends.
            // Bytes are enough in UTF-8, where a whole character cannot match inside another one.
            if (s.compare(i, from.size(), from) == 0) {
                r += to;
                i += from.size();
            } else
                r += s[i++];
            if (r.size() > kMaxTextBytes) {
                resultTooLong(c);
                return;
            }
        }
        resultText(c, r);
    });
}

// Arithmetic on numbers: + - * / of the dialect (written as ZADD, ZSUB, ZMUL and ZDIV where an
// operand may not be an integer), MOD, and the sums and averages of ZSUM and ZAVG. Integers stay
// integers as SQLite computes them; any other number is worked out in decimal (Decimal.h).
struct Operand {
    bool integer = false;
    std::int64_t i = 0;
    double d = 0;
    Decimal decimal() const { return integer ? decimalOf(i) : decimalOf(d); }
    double number() const { return integer ? static_cast<double>(i) : d; }
};

// False for NULL. A text converts as the suite's database converts it (ORA-01722 when it is not
// a number); one that holds a whole number counts as an integer, as SQLite reads it.
bool operand(S* s, sqlite3_value* v, Operand& o)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        o.integer = true;
        o.i = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT:
        // A REAL stays a decimal even when it is whole, so 2.0 + 1 gives a REAL, while the text 2
        // counts as an integer.
        o.d = floatOf(v);
        return true;
    default:
        o.d = numberOf(s, v);
        if (o.d == std::floor(o.d) && std::fabs(o.d) < 9007199254740992.0) {
            o.integer = true;
            o.i = static_cast<std::int64_t>(o.d);
        }
        return true;
    }
}

void resultDecimal(sqlite3_context* c, Decimal d) { sqlite3_result_double(c, checkedNumber(toDouble(d))); }

enum class Op { Add, Subtract, Multiply };

template <Op O> void fArithmetic(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        Operand x, y;
        if (!operand(sess(c), a[0], x) || !operand(sess(c), a[1], y)) {
            sqlite3_result_null(c);
            return;
        }
        // Two integers are computed in 64 bits. The builtins report an overflow, and then the same
        // operands are worked out as decimals: 9223372036854775807 + 1 comes back as a REAL near
        // 9.22e18.
        if (x.integer && y.integer) {
            std::int64_t r;
            const bool past = O == Op::Add ? __builtin_add_overflow(x.i, y.i, &r)
                : O == Op::Subtract        ? __builtin_sub_overflow(x.i, y.i, &r)
                                           : __builtin_mul_overflow(x.i, y.i, &r);
            if (!past) {
                sqlite3_result_int64(c, r);
                return;
            }
        }
        const Decimal dx = x.decimal(), dy = y.decimal();
        resultDecimal(c, O == Op::Add ? add(dx, dy) : O == Op::Subtract ? subtract(dx, dy) : multiply(dx, dy));
    });
}

[[noreturn]] void divisorIsZero() { throw DatabaseError(1476, "divisor is equal to zero"); }

void fDivide(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        Operand x, y;
        if (!operand(sess(c), a[0], x) || !operand(sess(c), a[1], y)) {
            sqlite3_result_null(c);
            return;
        }
        // Zero is tested on the decimal, so an integer 0, 0.0 and the text 0 all end in ORA-01476.
        // Two integers are divided as decimals too: 7 / 2 is 3.5, not 3.
        const Decimal divisor = y.decimal();
        if (divisor.isZero())
            divisorIsZero();
        resultDecimal(c, divide(x.decimal(), divisor));
    });
}

// MOD(m, n): m - n * TRUNC(m / n), with the sign of m; m itself when n is 0.
void fMod(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        Operand x, y;
        if (!operand(sess(c), a[0], x) || !operand(sess(c), a[1], y)) {
            sqlite3_result_null(c);
            return;
        }
        if (x.integer && y.integer) {
            // The C++ remainder has the sign of the left side, as MOD needs: MOD(-7, 3) is -1. A
            // divisor of -1 is answered with 0 without dividing, as the smallest 64-bit integer %
            // -1 overflows and can stop the process.
            sqlite3_result_int64(c, y.i == 0 ? x.i : y.i == -1 ? 0 : x.i % y.i);
            return;
        }
        const Decimal m = x.decimal(), n = y.decimal();
        Decimal r;
        if (n.isZero())
            r = m;
        else if (!remainder(m, n, r))
            r = decimalOf(std::fmod(x.number(), y.number()));
        resultNumber(c, checkedNumber(toDouble(r)));
    });
}

// ZSUM and ZAVG, also as window functions: the exact sum of the numbers seen (rows leaving a
// window are taken off again). A sum of integers alone is an integer while it fits 64 bits.
struct DecimalSum {
    // The struct must stay plain data that memcpy can copy, and all-zero bytes must mean an empty
    // sum, since SQLite hands the memory out zeroed and sumStep reads it before the first write.
    Decimal sum;
    std::int64_t count; // numbers in the sum
    std::int64_t fractions; // of which not integers
};

// The state lives in SQLite's aggregate memory, which is not aligned for a 128-bit coefficient:
// it is copied in and out.
void* sumMemory(sqlite3_context* c, bool create)
{
    return sqlite3_aggregate_context(c, create ? static_cast<int>(sizeof(DecimalSum)) : 0);
}

// Sign is 1 for a row that comes in and -1 for one that leaves the window. Both must judge a row
// alike, NULLs skipped, or count and fractions would not return to what they were.
template <int Sign> void sumStep(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        Operand x;
        if (!operand(sess(c), a[0], x))
            return;
        void* p = sumMemory(c, true);
        if (!p) {
            sqlite3_result_error_nomem(c);
            return;
        }
        DecimalSum s;
        std::memcpy(&s, p, sizeof s);
        const Decimal d = x.decimal();
        s.sum = add(s.sum, Sign > 0 ? d : negate(d));
        s.count += Sign;
        // Counting the fractions, where a flag could only be set, lets a window's sum become an
        // integer again once the last non-integer has left it.
        if (!x.integer)
            s.fractions += Sign;
        std::memcpy(p, &s, sizeof s);
    });
}

// Serves as both the final result and the running value of a window, so it only reads the state
// and may run many times. No number seen gives NULL, not 0.
template <bool Average> void sumValue(sqlite3_context* c)
{
    guarded(c, [&] {
        const void* p = sumMemory(c, false);
        DecimalSum s {};
        if (p)
            std::memcpy(&s, p, sizeof s);
        if (s.count <= 0) {
            sqlite3_result_null(c);
            return;
        }
        if (Average) {
            resultDecimal(c, divide(s.sum, decimalOf(s.count)));
            return;
        }
        std::int64_t whole;
        // For 1 and 2 the result is the integer 3; with 1.5 among them, or when integerOf cannot
        // give the sum as a 64-bit integer, it is a REAL.
        if (s.fractions == 0 && integerOf(s.sum, whole))
            sqlite3_result_int64(c, whole);
        else
            resultDecimal(c, s.sum);
    });
}

[[noreturn]] void outOfRange(S* s, double x)
{
    throw DatabaseError(1428, "argument '" + sys::toCharNumber(x, s->nls) + "' is out of range");
}

// A function of one number; Valid tells the arguments it takes (others are ORA-01428).
template <double (*F)(double), bool (*Valid)(double)> void fMath(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        const double x = numberOf(sess(c), a[0]);
        // Valid runs before F, so SQRT(-1) and LN(0) end as ORA-01428 and F is not called.
        if (!Valid(x))
            outOfRange(sess(c), x);
        resultNumber(c, F(x));
    });
}
bool anyNumber(double) { return true; }
bool notNegative(double x) { return x >= 0; }
bool positive(double x) { return x > 0; }
bool fromMinusOneToOne(double x) { return x >= -1 && x <= 1; }
double sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
double sqrtF(double x) { return std::sqrt(x); }
double floorF(double x) { return std::floor(x); }
double ceilF(double x) { return std::ceil(x); }
double lnF(double x) { return std::log(x); }
double expF(double x) { return std::exp(x); }
double acosF(double x) { return std::acos(x); }
double asinF(double x) { return std::asin(x); }

// LOG(base, x).
void fLog(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        const double b = numberOf(sess(c), a[0]), x = numberOf(sess(c), a[1]);
        // The base 1 has the logarithm 0, which would be the divisor below. Base and argument are
        // tested apart so that the message names the wrong one.
        if (b <= 0 || b == 1)
            outOfRange(sess(c), b);
        if (x <= 0)
            outOfRange(sess(c), x);
        resultNumber(c, std::log(x) / std::log(b));
    });
}

// POWER: an integer to a whole power stays exact within 64 bits, past them it is a double under
// the engine's range; a negative base takes whole exponents only.
void fPower(sqlite3_context* c, int, sqlite3_value** a)
{
    guarded(c, [&] {
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER &&
            sqlite3_value_int64(a[1]) >= 0) {
            // Squares the base once per bit of the exponent and multiplies it in where the bit is
            // 1. For POWER(3, 5), 5 being 101 in binary, r is 3, the base becomes 9 and then 81,
            // and 3 * 81 is 243.
            sqlite3_int64 base = sqlite3_value_int64(a[0]), r = 1;
            bool exact = true;
            for (sqlite3_int64 e = sqlite3_value_int64(a[1]); e > 0 && exact; e >>= 1) {
                if ((e & 1) && __builtin_mul_overflow(r, base, &r))
                    exact = false;
                // No squaring after the last bit: it is not needed, and its overflow would give up
                // on POWER(4294967296, 1), which fits.
                if (e > 1 && __builtin_mul_overflow(base, base, &base))
                    exact = false;
            }
            if (exact) {
                sqlite3_result_int64(c, r);
                return;
            }
        }
        // Read again from the arguments, since base and r may hold wrapped values after an
        // overflow.
        const double x = numberOf(sess(c), a[0]), y = numberOf(sess(c), a[1]);
        if (x < 0 && y != std::floor(y))
            outOfRange(sess(c), x);
        resultNumber(c, std::pow(x, y));
    });
}

void fChr(sqlite3_context* c, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    auto cp = static_cast<unsigned>(sqlite3_value_int64(a[0]));
    // The text is UTF-8, so CHR(65) is one byte, but CHR(233) is the two bytes C3 A9.
    std::string r;
    if (cp < 0x80)
        r += static_cast<char>(cp);
    else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
    resultText(c, r);
}

// LISTAGG: ZLISTAGG(value, separator, [key, 'A'|'D']..., 'ALL'|'DISTINCT')
struct ListAgg {
    std::string sep;
    bool distinct = false;
    std::vector<std::pair<std::vector<Value>, std::string>> rows;
    std::vector<bool> desc;
    std::size_t bytes = 0; // of the values kept
    bool tooLong = false; // more than a text holds, whatever the order: no more rows kept
};

// Orders the sort keys: NULL is greater than any value and equal to NULL, so it comes last
// ascending and first descending. Two values that are not text compare as numbers; as soon as one
// is text, both compare as text.
int cmpValue(const Value& x, const Value& y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull() ? 0 : (x.isNull() ? 1 : -1);
    bool nx = x.kind() != Value::Kind::Text, ny = y.kind() != Value::Kind::Text;
    if (nx && ny)
        return x.asNumber() < y.asNumber() ? -1 : (x.asNumber() > y.asNumber() ? 1 : 0);
    return x.asText().compare(y.asText());
}

void listStep(sqlite3_context* c, int n, sqlite3_value** a)
{
    // The aggregate memory holds just a pointer, zeroed by SQLite, so null marks the first row.
    // The object behind it is on the heap, and listFinal must delete it.
    auto** pp = static_cast<ListAgg**>(sqlite3_aggregate_context(c, sizeof(ListAgg*)));
    if (!pp)
        return;
    if (!*pp) {
        *pp = new ListAgg;
        (*pp)->sep = textOf(sess(c), a[1]);
        (*pp)->distinct = rawText(a[n - 1]) == "DISTINCT";
        // Separator, directions and the DISTINCT flag are taken from the first row alone, even if
        // its value is NULL. With two keys n is 7: the keys are at 2 and 4, their directions at 3
        // and 5, and the flag at 6.
        for (int i = 3; i + 1 < n; i += 2)
            (*pp)->desc.push_back(rawText(a[i]) == "D");
    }
    if (isNull(a[0]) || (*pp)->tooLong)
        return;
    std::vector<Value> keys;
    for (int i = 2; i + 1 < n; i += 2)
        keys.push_back(toValue(a[i]));
    (*pp)->rows.push_back({std::move(keys), textOf(sess(c), a[0])});
    (*pp)->bytes += (*pp)->rows.back().second.size();
    // The values alone are past the limit, so no order or separator can save the result, and the
    // rows are dropped to free memory. With DISTINCT the sum proves nothing, as repeated values
    // will be left out.
    if (!(*pp)->distinct && (*pp)->bytes > kMaxTextBytes) {
        (*pp)->tooLong = true;
        (*pp)->rows.clear();
    }
}

void listFinal(sqlite3_context* c)
{
    auto** pp = static_cast<ListAgg**>(sqlite3_aggregate_context(c, 0));
    if (!pp || !*pp) {
        sqlite3_result_null(c);
        return;
    }
    ListAgg* g = *pp;
    if (g->tooLong) {
        delete g;
        *pp = nullptr;
        resultTooLong(c);
        return;
    }
    // The sort is stable, so rows with equal keys, or with none at all, stay in the order they
    // arrived. The first key that differs decides, turned round where its flag is D.
    std::stable_sort(g->rows.begin(), g->rows.end(), [&](auto& x, auto& y) {
        for (std::size_t i = 0; i < x.first.size(); ++i) {
            int r = cmpValue(x.first[i], y.first[i]);
            if (r != 0)
                return g->desc[i] ? r > 0 : r < 0;
        }
        return false;
    });
    std::string out;
    std::vector<std::string> seen;
    bool first = true;
    for (auto& r : g->rows) {
        if (g->distinct) {
            // DISTINCT works on the sorted rows and keeps the first of equal texts, so a value
            // stands where its first row in that order stands.
            if (std::find(seen.begin(), seen.end(), r.second) != seen.end())
                continue;
            seen.push_back(r.second);
        }
        if (!first)
            out += g->sep;
        out += r.second;
        first = false;
        if (out.size() > kMaxTextBytes)
            break; // too long already: refused below
    }
    delete g;
    *pp = nullptr;
    resultText(c, out);
}

} // namespace

// Always throws. It reads the handle's last error, so it has to be called before another SQLite
// call on the handle replaces it.
void columnLost(sqlite3_stmt* st)
{
    sqlite3* h = sqlite3_db_handle(st);
    // The mask keeps the primary code, as extended codes use the higher bits. The size of the
    // refused value is not known here, hence 0.
    if ((sqlite3_errcode(h) & 0xFF) == SQLITE_TOOBIG)
        throw valueTooLarge(0);
    throw DatabaseError(4030, "out of process memory (reading a column of " + std::string(sqlite3_sql(st)) + ")");
}

// Binds v to parameter i, counted from 1 as in SQLite. Text and blobs are copied
// (SQLITE_TRANSIENT), so v need not outlive the call. Every failure is thrown as a DatabaseError;
// one without a code of its own names the parameter and the statement.
void bindValue(sqlite3_stmt* st, int i, const Value& v)
{
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(st, i);
        break;
    case Value::Kind::Integer:
        rc = sqlite3_bind_int64(st, i, v.asInteger());
        break;
    case Value::Kind::Number:
    case Value::Kind::Date:
        rc = sqlite3_bind_double(st, i, v.asNumber());
        break;
    case Value::Kind::Text: {
        const std::string& s = v.asTextRef();
        if (s.size() > static_cast<std::size_t>(limits::kMaxValueBytes))
            throw valueTooLarge(s.size());
        rc = sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Blob: {
        auto& b = v.asBlob();
        if (b.size() > static_cast<std::size_t>(limits::kMaxValueBytes))
            throw valueTooLarge(b.size());
        rc = sqlite3_bind_blob(st, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc == SQLITE_OK)
        return;
    if (rc == SQLITE_TOOBIG)
        throw valueTooLarge(v.kind() == Value::Kind::Blob ? v.asBlob().size() : v.asTextRef().size());
    if (rc == SQLITE_NOMEM)
        throw DatabaseError(4030, "out of process memory");
    throw DatabaseError(600,
                        "internal error code, arguments: [bind " + std::to_string(i) + ": " + sqlite3_errstr(rc) +
                            "] (" + sqlite3_sql(st) + ")");
}

namespace {

// The dialect's functions, registered on every handle of a session.
struct F {
    const char* name;
    // Number of arguments, or -1 for any; a name stands in the table once for each number it
    // takes.
    int n;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    // True lets SQLite compute a call with constant arguments once for the statement. It has to be
    // false where equal arguments may give different results, as with the clock, a sequence or a
    // stored routine.
    bool det;
};
const std::vector<F>& dialectTable()
{
    static const std::vector<F> fs = {
        {"ZSYSDATE", 0, fSysdate, false},
        {"ZUSER", 0, fUser, false},
        {"ZUID", 0, fUid, false},
        {"ZNEXTVAL", 1, fNextval, false},
        {"ZCURRVAL", 1, fCurrval, false},
        {"ZCALL", -1, fCall, false},
        {"ZPKGVAR", 1, fPkgVar, false},
        {"ZCONCAT", -1, fConcat, true},
        {"ZDATETEXT", 1, fDateText, true},
        {"ZCOL", 2, fCol, true},
        {"ZNUM", 1, fNum, true},
        {"ZNZ", 1, fNonZero, true},
        {"ZDATE", 1, fDate, true},
        {"DECODE", -1, fDecode<false>, true},
        {"ZDECODE_PADDED", -1, fDecode<true>, true},
        {"NVL2", 3, fNvl2, true},
        {"TO_CHAR", 1, fToChar, true},
        {"TO_CHAR", 2, fToChar, true},
        {"ZTO_CHAR_DATE", 1, fToCharDate, true},
        {"ZTO_CHAR_DATE", 2, fToCharDate, true},
        {"TO_DATE", 1, fToDate, true},
        {"TO_DATE", 2, fToDate, true},
        {"TO_NUMBER", 1, fToNumber, true},
        {"TO_NUMBER", 2, fToNumber, true},
        {"ROUND", 1, roundOrTrunc<true>, true},
        {"ROUND", 2, roundOrTrunc<true>, true},
        {"TRUNC", 1, roundOrTrunc<false>, true},
        {"TRUNC", 2, roundOrTrunc<false>, true},
        {"SUBSTR", 2, fSubstr, true},
        {"SUBSTR", 3, fSubstr, true},
        {"INSTR", 2, fInstr, true},
        {"INSTR", 3, fInstr, true},
        {"INSTR", 4, fInstr, true},
        {"LPAD", 2, fLpad, true},
        {"LPAD", 3, fLpad, true},
        {"RPAD", 2, fRpad, true},
        {"RPAD", 3, fRpad, true},
        {"ADD_MONTHS", 2, fAddMonths, true},
        {"LAST_DAY", 1, fLastDay, true},
        {"UPPER", 1, fCase<sys::upperCaseInto>, true},
        {"LOWER", 1, fCase<sys::lowerCaseInto>, true},
        {"LIKE", 2, fLike, true},
        {"LIKE", 3, fLike, true},
        {"TRIM", 1, fTrim, true},
        {"TRIM", 2, fTrim, true},
        {"LTRIM", 1, fLtrim, true},
        {"LTRIM", 2, fLtrim, true},
        {"RTRIM", 1, fRtrim, true},
        {"RTRIM", 2, fRtrim, true},
        {"REPLACE", 2, fReplace, true},
        {"REPLACE", 3, fReplace, true},
        {"MOD", 2, fMod, true},
        {"FLOOR", 1, fMath<floorF, anyNumber>, true},
        {"CEIL", 1, fMath<ceilF, anyNumber>, true},
        {"SIGN", 1, fMath<sgn, anyNumber>, true},
        {"SQRT", 1, fMath<sqrtF, notNegative>, true},
        {"LN", 1, fMath<lnF, positive>, true},
        {"EXP", 1, fMath<expF, anyNumber>, true},
        {"ACOS", 1, fMath<acosF, fromMinusOneToOne>, true},
        {"ASIN", 1, fMath<asinF, fromMinusOneToOne>, true},
        {"LOG", 2, fLog, true},
        {"POWER", 2, fPower, true},
        {"CHR", 1, fChr, true},
        {"ZADD", 2, fArithmetic<Op::Add>, true},
        {"ZSUB", 2, fArithmetic<Op::Subtract>, true},
        {"ZMUL", 2, fArithmetic<Op::Multiply>, true},
        {"ZDIV", 2, fDivide, true},
    };
    return fs;
}

// sessionFunction accepts a dialect name only if it is in this set. The three aggregates have no
// entry in the table, so they are named by hand, as any new aggregate must be.
const std::set<std::string, std::less<>>& dialectFunctions()
{
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> r {"ZLISTAGG", "ZSUM", "ZAVG"}; // the aggregates registered below
        for (const F& f : dialectTable())
            r.insert(f.name);
        return r;
    }();
    return names;
}

// How many arguments a function of the dialect takes, where the registration does not say it:
// SQLite's own functions the dialect shares, those the translator renames or rewrites, and the
// least of those registered for any number.
struct Takes {
    const char* name;
    FunctionArity arity;
};
constexpr int kAny = FunctionArity::kAny;
// These entries replace what the table says: DECODE is registered with -1, which functionArity
// reads as 0 or more, and the entry here raises the least to 3.
constexpr Takes kTakes[] = {
    {"ABS", {1, 1}},
    {"AVG", {1, 1}},
    {"COALESCE", {2, kAny}},
    {"COUNT", {1, 1}},
    {"DENSE_RANK", {0, 0}},
    {"FIRST_VALUE", {1, 1}},
    {"LAG", {1, 3}},
    {"LAST_VALUE", {1, 1}},
    {"LEAD", {1, 3}},
    {"LENGTH", {1, 1}},
    {"MAX", {1, 1}},
    {"MIN", {1, 1}},
    {"NTILE", {1, 1}},
    {"NULLIF", {2, 2}},
    {"RANK", {0, 0}},
    {"ROW_NUMBER", {0, 0}},
    {"SUM", {1, 1}},
    {"NVL", {2, 2}},
    {"GREATEST", {1, kAny}},
    {"LEAST", {1, kAny}},
    {"LISTAGG", {1, 2}},
    {"DECODE", {3, kAny}},
    {"ZDECODE_PADDED", {3, kAny}},
    {"ZCONCAT", {0, kAny}},
    {"ZCALL", {1, kAny}},
    {"STDDEV", {1, 1}},
    {"VARIANCE", {1, 1}},
};

} // namespace

// Returns null for a name it does not know, such as ZSUM, which is in neither table. The lookup is
// exact, so the name has to be in upper case. The pointer leads into a static map and stays valid.
const FunctionArity* functionArity(std::string_view name)
{
    static const std::map<std::string, FunctionArity, std::less<>> table = [] {
        std::map<std::string, FunctionArity, std::less<>> r;
        for (const F& f : dialectTable()) {
            if (std::string_view(f.name) == "LIKE")
                continue; // the operator's, which SQLite calls so
            // The first entry of a name sets least and most alike, and later ones widen them:
            // INSTR with 2, 3 and 4 ends as 2 to 4.
            auto [it, fresh] = r.try_emplace(f.name, FunctionArity {f.n, f.n});
            FunctionArity& a = it->second;
            if (f.n < 0)
                a = {0, kAny};
            if (!fresh && f.n >= 0 && a.max != kAny)
                a = {std::min(a.min, f.n), std::max(a.max, f.n)};
        }
        for (const Takes& k : kTakes)
            r[k.name] = k.arity;
        return r;
    }();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool sessionFunction(const char* name)
{
    // SQLite's own functions that the dialect has under the same name, or that the translator
    // writes (NVL as COALESCE, GREATEST as MAX, ROWNUM as ROW_NUMBER, the column checks' typeof
    // and length); every other one of SQLite's (PRINTF, ZEROBLOB, LOAD_EXTENSION, FTS3_TOKENIZER,
    // ...) is no function of a session's
    static const std::set<std::string, std::less<>> builtIns = {
        "ABS",    "AVG", "COALESCE", "COUNT", "DENSE_RANK", "FIRST_VALUE", "LAG",        "LAST_VALUE", "LEAD",
        "LENGTH", "MAX", "MIN",      "NTILE", "NULLIF",     "RANK",        "ROW_NUMBER", "SUM",        "TYPEOF"};
    if (!name)
        return false;
    const std::string n = upperAscii(name);
    return builtIns.count(n) > 0 || dialectFunctions().count(n) > 0;
}

// Has to run on a handle before statements that use these functions are prepared on it. s becomes
// the user data that sess reads back; no destructor is given, so SQLite never frees it.
void registerFunctions(sqlite3* h, Connection::Impl* s)
{
    for (auto& f : dialectTable())
        sqlite3_create_function_v2(h, f.name, f.n, SQLITE_UTF8 | (f.det ? SQLITE_DETERMINISTIC : 0), s, f.f, nullptr,
                                   nullptr, nullptr);
    // Value, separator and flag make 3 arguments and each sort key adds 2, so up to four keys (11
    // arguments) can be given.
    for (int n = 3; n <= 12; ++n)
        sqlite3_create_function_v2(h, "ZLISTAGG", n, SQLITE_UTF8, s, nullptr, listStep, listFinal, nullptr);
    // The callbacks stand in the order step, final, value and inverse: sumStep<-1> takes rows off
    // again, and sumValue can be final and value alike because it does not change the state.
    sqlite3_create_window_function(h, "ZSUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, sumStep<1>, sumValue<false>,
                                   sumValue<false>, sumStep<-1>, nullptr);
    sqlite3_create_window_function(h, "ZAVG", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, sumStep<1>, sumValue<true>,
                                   sumValue<true>, sumStep<-1>, nullptr);
}

} // namespace platform::db::detail
