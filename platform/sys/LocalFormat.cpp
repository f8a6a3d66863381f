#include "platform/sys/LocalFormat.h"

#include "platform/sys/Clock.h"
#include "platform/sys/DecimalText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform::sys {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

namespace {

using detail::Decimal;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string trimBlanks(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// ------------------------------------------------------------------ number masks

std::vector<std::string> splitSections(const std::string& mask)
{
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back().push_back(c);
    }
    return sections;
}

struct MaskShape {
    int integerPlaceholders = 0;
    int minimumInteger = 0; // placeholders from the first '0' before the decimal point
    int maximumDecimals = 0;
    int minimumDecimals = 0; // up to the last '0' after the decimal point
    bool thousands = false;
    bool hasPoint = false;
};

MaskShape shapeOf(const std::string& section)
{
    MaskShape s;
    char quote = 0;
    bool afterPoint = false;
    int firstZero = -1;
    for (char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            s.hasPoint = true;
        } else if (c == ',' && !afterPoint) {
            s.thousands = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.maximumDecimals;
                if (c == '0')
                    s.minimumDecimals = s.maximumDecimals;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = s.integerPlaceholders;
                ++s.integerPlaceholders;
            }
        }
    }
    if (firstZero >= 0)
        s.minimumInteger = s.integerPlaceholders - firstZero;
    return s;
}

std::string applySection(const std::string& section, const Decimal& rounded, bool withSign, const FormatSettings& fs)
{
    const MaskShape shape = shapeOf(section);
    std::string integer = rounded.integerDigits();
    if (integer == "0")
        integer.clear();
    if (static_cast<int>(integer.size()) < shape.minimumInteger)
        integer.insert(0, static_cast<std::size_t>(shape.minimumInteger) - integer.size(), '0');
    std::string fraction = rounded.fractionDigits(shape.maximumDecimals);
    while (static_cast<int>(fraction.size()) > shape.minimumDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    bool signWritten = !withSign;
    auto writeSign = [&] {
        if (!signWritten) {
            out.push_back('-');
            signWritten = true;
        }
    };
    // Digits of the integer part still to write, and how many placeholders are left.
    std::size_t next = 0;
    int placeholdersLeft = shape.integerPlaceholders;
    auto writeIntegerDigit = [&](std::size_t count) {
        for (std::size_t k = 0; k < count && next < integer.size(); ++k) {
            writeSign();
            out.push_back(integer[next++]);
            const std::size_t remaining = integer.size() - next;
            if (shape.thousands && remaining > 0 && remaining % 3 == 0)
                out.push_back(fs.thousandSeparator);
        }
    };
    char quote = 0;
    bool afterPoint = false;
    std::size_t fractionIndex = 0;
    for (char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.push_back(c);
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (!afterPoint && (c == '0' || c == '#')) {
            // The first placeholder takes the digits beyond the mask; each later one takes one.
            const std::size_t have = integer.size() - next;
            const std::size_t take = have > static_cast<std::size_t>(placeholdersLeft - 1)
                ? have - static_cast<std::size_t>(placeholdersLeft - 1)
                : 0;
            writeIntegerDigit(take);
            --placeholdersLeft;
        } else if (!afterPoint && c == ',') {
            // grouping flag only
        } else if (!afterPoint && c == '.') {
            afterPoint = true;
            if (!fraction.empty()) {
                writeSign();
                out.push_back(fs.decimalSeparator);
            }
        } else if (afterPoint && (c == '0' || c == '#')) {
            if (fractionIndex < fraction.size())
                out.push_back(fraction[fractionIndex++]);
        } else if (afterPoint && c == ',') {
            // ignored after the decimal point
        } else {
            out.push_back(c);
        }
    }
    if (!signWritten && (shape.integerPlaceholders > 0 || !fraction.empty()))
        out.insert(out.begin(), '-');
    return out;
}

std::string generalText(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    const Decimal d = detail::decimalOf(value);
    if (d.isZero())
        return "0";
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.point > 15 || d.point < -3) {
        // Scientific, as the original runtime writes very large and very small numbers.
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back(fs.decimalSeparator);
            out += d.digits.substr(1);
        }
        out += "E" + std::to_string(d.point - 1);
        return out;
    }
    if (d.point <= 0) {
        out += "0";
        out.push_back(fs.decimalSeparator);
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
        out += d.digits.substr(0, static_cast<std::size_t>(d.point));
        out.push_back(fs.decimalSeparator);
        out += d.digits.substr(static_cast<std::size_t>(d.point));
    }
    return out;
}

[[noreturn]] void notAFloat(const std::string& text) { throw ConvertError("Número inválido: " + text); }

std::optional<double> parseFloat(const std::string& text, const FormatSettings& fs)
{
    const std::string s = trimBlanks(text);
    std::string normal;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        normal.push_back(s[i++]);
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            normal.push_back(s[i]);
            ++digits;
        } else if (s[i] == fs.decimalSeparator && !point) {
            normal.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            normal.push_back(s[i++]);
        int e = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++e)
            normal.push_back(s[i]);
        if (e == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const double v = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(v))
        return std::nullopt;
    return v == 0 ? 0.0 : v;
}

// ------------------------------------------------------------------ date masks

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
std::string padded(int v, int width)
{
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

bool startsWithNoCase(const std::string& s, std::size_t pos, const char* word)
{
    for (std::size_t i = 0; word[i]; ++i)
        if (pos + i >= s.size() || lower(s[pos + i]) != lower(word[i]))
            return false;
    return true;
}

void formatDate(std::string& out, const std::string& mask, DateTime value, const FormatSettings& fs, int depth);

// Does the rest of the mask use a 12-hour clock (am/pm, a/p, ampm)?
bool twelveHour(const std::string& mask, std::size_t from)
{
    char quote = 0;
    for (std::size_t i = from; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (startsWithNoCase(mask, i, "am/pm") || startsWithNoCase(mask, i, "a/p") ||
                 startsWithNoCase(mask, i, "ampm"))
            return true;
    }
    return false;
}

void formatDate(std::string& out, const std::string& mask, DateTime value, const FormatSettings& fs, int depth)
{
    if (depth > 2)
        return;
    const CivilDateTime c = decodeDateTime(value);
    const int dow = dayOfWeek(value);
    bool lastWasHour = false;
    std::size_t i = 0;
    const std::size_t n = mask.size();
    while (i < n) {
        const char ch = mask[i];
        const char lc = lower(ch);
        std::size_t run = 1;
        while (i + run < n && lower(mask[i + run]) == lc)
            ++run;
        if (ch == '\'' || ch == '"') {
            const std::size_t end = mask.find(ch, i + 1);
            out += mask.substr(i + 1, (end == std::string::npos ? n : end) - i - 1);
            i = end == std::string::npos ? n : end + 1;
            continue;
        }
        bool hour = false;
        switch (lc) {
        case 'd':
            if (run == 1)
                out += std::to_string(c.day);
            else if (run == 2)
                out += two(c.day);
            else if (run == 3)
                out += fs.shortDayNames[static_cast<std::size_t>(dow - 1)];
            else if (run == 4)
                out += fs.longDayNames[static_cast<std::size_t>(dow - 1)];
            else if (run == 5)
                formatDate(out, fs.shortDateFormat, value, fs, depth + 1);
            else
                formatDate(out, fs.longDateFormat, value, fs, depth + 1);
            i += run > 6 ? 6 : run;
            lastWasHour = false;
            continue;
        case 'm':
            if (lastWasHour && run <= 2) {
                out += run == 1 ? std::to_string(c.minute) : two(c.minute);
            } else if (run == 1) {
                out += std::to_string(c.month);
            } else if (run == 2) {
                out += two(c.month);
            } else if (run == 3) {
                out += fs.shortMonthNames[static_cast<std::size_t>(c.month - 1)];
            } else {
                out += fs.longMonthNames[static_cast<std::size_t>(c.month - 1)];
            }
            i += run > 4 ? 4 : run;
            lastWasHour = false;
            continue;
        case 'y':
            out += run <= 2 ? two(c.year % 100) : padded(c.year, 4);
            i += run <= 2 ? run : (run > 4 ? 4 : run);
            lastWasHour = false;
            continue;
        case 'h': {
            int h = c.hour;
            if (twelveHour(mask, i))
                h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? std::to_string(h) : two(h);
            i += run > 2 ? 2 : run;
            hour = true;
            break;
        }
        case 'n':
            out += run == 1 ? std::to_string(c.minute) : two(c.minute);
            i += run > 2 ? 2 : run;
            break;
        case 's':
            out += run == 1 ? std::to_string(c.second) : two(c.second);
            i += run > 2 ? 2 : run;
            break;
        case 'z':
            out += run >= 3 ? padded(c.millisecond, 3) : std::to_string(c.millisecond);
            i += run >= 3 ? 3 : 1;
            break;
        case 't':
            formatDate(out, run == 1 ? fs.shortTimeFormat : fs.longTimeFormat, value, fs, depth + 1);
            i += run > 2 ? 2 : run;
            break;
        case 'c':
            formatDate(out, fs.shortDateFormat, value, fs, depth + 1);
            if (c.hour || c.minute || c.second || c.millisecond) {
                out.push_back(' ');
                formatDate(out, fs.longTimeFormat, value, fs, depth + 1);
            }
            ++i;
            break;
        case 'a':
            if (startsWithNoCase(mask, i, "am/pm")) {
                const std::string word = c.hour < 12 ? "am" : "pm";
                std::string w = word;
                if (std::isupper(static_cast<unsigned char>(mask[i])))
                    for (char& x : w)
                        x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
                out += w;
                i += 5;
            } else if (startsWithNoCase(mask, i, "a/p")) {
                char w = c.hour < 12 ? 'a' : 'p';
                if (std::isupper(static_cast<unsigned char>(mask[i])))
                    w = static_cast<char>(std::toupper(w));
                out.push_back(w);
                i += 3;
            } else if (startsWithNoCase(mask, i, "ampm")) {
                const std::string& word = c.hour < 12 ? fs.timeAmString : fs.timePmString;
                out += word.empty() ? (c.hour < 12 ? "AM" : "PM") : word;
                i += 4;
            } else {
                out.push_back(ch);
                ++i;
            }
            break;
        case '/':
            out.push_back(fs.dateSeparator);
            ++i;
            break;
        case ':':
            out.push_back(fs.timeSeparator);
            ++i;
            break;
        default:
            out.push_back(ch);
            ++i;
            break;
        }
        if (lc != ' ')
            lastWasHour = hour || (lastWasHour && !std::isalpha(static_cast<unsigned char>(ch)));
    }
}

// A two-digit year is the first year from 50 years ago on that ends with those digits.
int expandYear(int year, int digits)
{
    if (digits > 2)
        return year;
    const int base = decodeDateTime(Clock::now()).year - 50;
    int full = base / 100 * 100 + year;
    if (full < base)
        full += 100;
    return full;
}

// Reads the numbers of a date written in the order of the short date format.
std::optional<DateTime> parseDate(const std::string& text, const FormatSettings& fs, std::size_t& pos)
{
    std::string order;
    for (char ch : fs.shortDateFormat) {
        const char l = lower(ch);
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order.push_back(l);
    }
    if (order.size() != 3)
        order = "dmy";
    int values[3] = {0, 0, 0};
    int digitsOf[3] = {0, 0, 0};
    int count = 0;
    const std::string& s = text;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    while (count < 3) {
        int v = 0, nd = 0;
        while (pos < s.size() && isDigit(s[pos]) && nd < 4) {
            v = v * 10 + (s[pos] - '0');
            ++pos;
            ++nd;
        }
        if (nd == 0)
            return std::nullopt;
        values[count] = v;
        digitsOf[count] = nd;
        ++count;
        if (pos < s.size() && s[pos] == fs.dateSeparator) {
            ++pos;
            continue;
        }
        break;
    }
    if (count < 2)
        return std::nullopt;
    int year = decodeDateTime(Clock::now()).year, month = 0, day = 0;
    if (count == 2) {
        // Day and month in the format's order; the year is this year.
        std::string two;
        for (char l : order)
            if (l != 'y')
                two.push_back(l);
        (two[0] == 'd' ? day : month) = values[0];
        (two[1] == 'd' ? day : month) = values[1];
    } else {
        for (int k = 0; k < 3; ++k) {
            if (order[static_cast<std::size_t>(k)] == 'd')
                day = values[k];
            else if (order[static_cast<std::size_t>(k)] == 'm')
                month = values[k];
            else
                year = expandYear(values[k], digitsOf[k]);
        }
    }
    if (!isValidDate(year, month, day))
        return std::nullopt;
    return encodeDate(year, month, day);
}

std::optional<double> parseTime(const std::string& text, const FormatSettings& fs, std::size_t& pos)
{
    const std::string& s = text;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    while (count < 3) {
        int v = 0, nd = 0;
        while (pos < s.size() && isDigit(s[pos]) && nd < 2) {
            v = v * 10 + (s[pos] - '0');
            ++pos;
            ++nd;
        }
        if (nd == 0)
            return std::nullopt;
        parts[count++] = v;
        if (pos < s.size() && s[pos] == fs.timeSeparator) {
            ++pos;
            continue;
        }
        break;
    }
    if (count == 3 && pos < s.size() && s[pos] == '.') {
        ++pos;
        int v = 0, nd = 0;
        while (pos < s.size() && isDigit(s[pos]) && nd < 3) {
            v = v * 10 + (s[pos] - '0');
            ++pos;
            ++nd;
        }
        if (nd == 0)
            return std::nullopt;
        for (; nd < 3; ++nd)
            v *= 10;
        parts[3] = v;
    }
    if (count < 2)
        return std::nullopt;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    int pm = -1;
    if (startsWithNoCase(s, pos, "am")) {
        pm = 0;
        pos += 2;
    } else if (startsWithNoCase(s, pos, "pm")) {
        pm = 1;
        pos += 2;
    }
    if (pm >= 0) {
        if (parts[0] < 1 || parts[0] > 12)
            return std::nullopt;
        parts[0] = parts[0] % 12 + (pm ? 12 : 0);
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return ((parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) * 1000.0 + parts[3]) / 86400000.0;
}

bool atEnd(const std::string& s, std::size_t pos)
{
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
    return pos == s.size();
}

} // namespace

// ------------------------------------------------------------------ numbers

std::string formatFloat(const std::string& mask, double value) { return formatFloat(mask, value, formatSettings()); }

std::string formatFloat(const std::string& mask, double value, const FormatSettings& fs)
{
    if (mask.empty() || !std::isfinite(value))
        return generalText(value, fs);
    const std::vector<std::string> sections = splitSections(mask);
    auto roundFor = [&](const std::string& section) {
        return detail::roundDecimal(detail::decimalOf(value), shapeOf(section).maximumDecimals,
                                    detail::RoundMode::HalfAwayFromZero);
    };
    const std::string& positive = sections[0];
    Decimal rounded = roundFor(positive);
    if (rounded.isZero()) {
        if (sections.size() >= 3 && !sections[2].empty())
            return applySection(sections[2], roundFor(sections[2]), false, fs);
        return applySection(positive, rounded, false, fs);
    }
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        Decimal r = roundFor(sections[1]);
        r.negative = false;
        return applySection(sections[1], r, false, fs);
    }
    const bool negative = rounded.negative;
    rounded.negative = false;
    return applySection(positive, rounded, negative, fs);
}

std::string floatToStr(double value) { return generalText(value, formatSettings()); }
std::string floatToStr(double value, const FormatSettings& fs) { return generalText(value, fs); }

std::string floatToStrFixed(double value, int decimals, bool thousands)
{
    std::string mask = thousands ? ",0" : "0";
    if (decimals > 0)
        mask += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return formatFloat(mask, value);
}

double strToFloat(const std::string& text) { return strToFloat(text, formatSettings()); }

double strToFloat(const std::string& text, const FormatSettings& fs)
{
    const auto v = parseFloat(text, fs);
    if (!v)
        notAFloat(text);
    return *v;
}

std::optional<double> tryStrToFloat(const std::string& text) { return parseFloat(text, formatSettings()); }

std::optional<long long> tryStrToInt(const std::string& text)
{
    const std::string s = trimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i == s.size())
        return std::nullopt;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(s[i] - '0');
        if (v > 9223372036854775807ULL + (negative ? 1 : 0))
            return std::nullopt;
    }
    return negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

long long strToInt(const std::string& text)
{
    const auto v = tryStrToInt(text);
    if (!v)
        throw ConvertError("Número inteiro inválido: " + text);
    return *v;
}

// ------------------------------------------------------------------ dates

std::string formatDateTime(const std::string& mask, DateTime value)
{
    return formatDateTime(mask, value, formatSettings());
}

std::string formatDateTime(const std::string& mask, DateTime value, const FormatSettings& fs)
{
    std::string out;
    formatDate(out, mask.empty() ? "c" : mask, value, fs, 0);
    return out;
}

std::string dateToStr(DateTime value) { return formatDateTime("ddddd", value); }
std::string timeToStr(DateTime value) { return formatDateTime("tt", value); }
std::string dateTimeToStr(DateTime value) { return formatDateTime("c", value); }

DateTime strToDate(const std::string& text) { return strToDate(text, formatSettings()); }

DateTime strToDate(const std::string& text, const FormatSettings& fs)
{
    std::size_t pos = 0;
    const auto d = parseDate(text, fs, pos);
    if (!d || !atEnd(text, pos))
        throw ConvertError("Data inválida: " + text);
    return *d;
}

std::optional<DateTime> tryStrToDate(const std::string& text)
{
    std::size_t pos = 0;
    const auto d = parseDate(text, formatSettings(), pos);
    if (!d || !atEnd(text, pos))
        return std::nullopt;
    return d;
}

DateTime strToTime(const std::string& text)
{
    std::size_t pos = 0;
    const auto t = parseTime(text, formatSettings(), pos);
    if (!t || !atEnd(text, pos))
        throw ConvertError("Hora inválida: " + text);
    return *t;
}

std::optional<DateTime> tryStrToDateTime(const std::string& text)
{
    std::size_t pos = 0;
    const FormatSettings& fs = formatSettings();
    const auto d = parseDate(text, fs, pos);
    if (d) {
        if (atEnd(text, pos))
            return *d;
        const auto t = parseTime(text, fs, pos);
        if (t && atEnd(text, pos))
            return *d + *t;
    }
    return std::nullopt;
}

DateTime strToDateTime(const std::string& text)
{
    const auto v = tryStrToDateTime(text);
    if (!v)
        throw ConvertError("Data e hora inválidas: " + text);
    return *v;
}

} // namespace platform::sys
