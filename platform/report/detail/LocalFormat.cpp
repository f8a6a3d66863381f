/*
 * Turns numbers and date-times into text by pattern, with the separators handed in by the caller
 * and Portuguese month and day names. A number pattern is split into sections and broken into
 * tokens; the section chosen by the value's sign and rounded size is then filled with decimal
 * digits. A date-time is first decoded to calendar fields in whole milliseconds, and the pattern
 * is then walked once from left to right. Nothing is kept between calls, so the functions can be
 * called in any order.
 */
#include "platform/report/detail/LocalFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform::report::detail {
namespace {

// The shortest decimal text of |value| rounded to `decimals` places, halves away from zero.
// Returns the integer digits (empty when below one) and exactly `decimals` fraction digits.
void roundedDigits(double value, int decimals, std::string& intPart, std::string& fracPart) {
    // Large enough for any finite double in fixed notation: at most 309 integer digits, or a few
    // hundred fraction digits for the tiniest values. formatFloat turns away NaN and infinity
    // before they get here.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    auto dot = text.find('.');
    std::string ip = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Rounding looks at the shortest decimal text, not the binary value. 1.005 to 2 decimals reads
    // "005" after the point, its third digit is 5, and the result is 1.01 although the stored
    // double is slightly below 1.005.
    bool up = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
    if (static_cast<int>(fp.size()) > decimals) fp.resize(decimals);
    while (static_cast<int>(fp.size()) < decimals) fp.push_back('0');
    std::string digits = ip + fp;
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') { digits[i] = '0'; continue; }
            ++digits[i];
            break;
        }
        // The carry ran past the first digit: 9.99 to 1 decimal has digits "99", which become "00"
        // and then "100".
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    // Split from the right, because a carry may have added an integer digit; "100" with 1 decimal
    // gives "10" and "0".
    intPart = digits.substr(0, digits.size() - decimals);
    fracPart = digits.substr(digits.size() - decimals);
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// One element of a number pattern; text is filled only for Literal.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    std::string text;
};

// Cuts a pattern at semicolons outside quotes. The quotes stay in the text because tokenize needs
// them again, and the result has at least one section, so texts[0] exists even for an empty
// pattern.
std::vector<std::string> splitSections(std::string_view pattern) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : pattern) {
        if (quote) { if (c == quote) quote = 0; out.back().push_back(c); continue; }
        if (c == '"' || c == '\'') { quote = c; out.back().push_back(c); continue; }
        if (c == ';') { out.emplace_back(); continue; }
        out.back().push_back(c);
    }
    return out;
}

std::vector<Token> tokenize(std::string_view section) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '"' || c == '\'') {
            std::size_t end = section.find(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end == std::string_view::npos) end = section.size();
            out.push_back({Token::Literal, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0') out.push_back({Token::Zero, {}});
        else if (c == '#') out.push_back({Token::Hash, {}});
        else if (c == '.') {
            bool seen = false;
            for (auto& t : out) seen = seen || t.kind == Token::Point;
            // Only the first point is the decimal point; later ones print as plain text.
            out.push_back({seen ? Token::Literal : Token::Point, seen ? "." : ""});
        } else if (c == ',') out.push_back({Token::Comma, {}});
        else out.push_back({Token::Literal, std::string(1, c)});
    }
    return out;
}

// A parsed section: fracMax is the number of decimals to round to, fracMin the decimals kept even
// when they are zeros, and intMin the integer digits to pad to.
struct Section {
    std::vector<Token> tokens;
    int fracMax = 0, fracMin = 0, intMin = 0;
    bool thousands = false, hasPlaceholder = false;
};

// Collects the digit limits in one pass. "#,##0.0#" gives intMin 1, fracMax 2, fracMin 1 and
// thousands set; a comma after the point has no effect.
Section analyse(std::string_view text) {
    Section s;
    s.tokens = tokenize(text);
    bool afterPoint = false;
    int fracIndex = 0;
    for (auto& t : s.tokens) {
        switch (t.kind) {
        case Token::Point: afterPoint = true; break;
        case Token::Comma: if (!afterPoint) s.thousands = true; break;
        case Token::Zero:
        case Token::Hash:
            s.hasPlaceholder = true;
            if (afterPoint) {
                ++fracIndex;
                s.fracMax = fracIndex;
                if (t.kind == Token::Zero) s.fracMin = fracIndex;
            } else if (t.kind == Token::Zero) {
                ++s.intMin;
            }
            break;
        default: break;
        }
    }
    return s;
}

// Writes the magnitude only, since roundedDigits drops the sign; formatFloat adds any minus. With
// "0.0#", 1.5 is rounded to "50" and then trimmed to "5", giving 1.5.
std::string render(const Section& s, double value, const Separators& sep) {
    std::string ip, fp;
    roundedDigits(value, s.fracMax, ip, fp);
    while (static_cast<int>(ip.size()) < s.intMin) ip.insert(ip.begin(), '0');
    while (static_cast<int>(fp.size()) > s.fracMin && !fp.empty() && fp.back() == '0') fp.pop_back();

    // Positions of the first and last placeholder: literals outside them always print.
    int firstPh = -1, lastPh = -1, point = -1;
    for (int i = 0; i < static_cast<int>(s.tokens.size()); ++i) {
        auto k = s.tokens[i].kind;
        if (k == Token::Zero || k == Token::Hash) { if (firstPh < 0) firstPh = i; lastPh = i; }
        if (k == Token::Point && point < 0) point = i;
    }
    int intEnd = point >= 0 ? point : static_cast<int>(s.tokens.size());

    std::string out;
    for (int i = 0; i < firstPh; ++i)
        if (s.tokens[i].kind == Token::Literal) out += s.tokens[i].text;

    // Integer part, mapped right to left onto its placeholders; the leftmost takes the rest.
    std::string integer;
    {
        std::vector<int> idx;
        for (int i = std::max(firstPh, 0); i < std::min(intEnd, lastPh + 1); ++i)
            if (s.tokens[i].kind != Token::Comma) idx.push_back(i);
        int d = static_cast<int>(ip.size()) - 1;
        int emitted = 0;
        std::string rev;
        int leftmostPh = -1;
        // This placeholder must take all the digits left over, or numbers longer than the pattern
        // would lose their leading digits.
        for (int i : idx) if (s.tokens[i].kind != Token::Literal) { leftmostPh = i; break; }
        auto pushDigit = [&](char c) {
            // The separator goes in before the 4th, 7th and so on digit counted from the right:
            // 1234567 with "#,##0" places 7, 6, 5, a separator, 4, 3, 2, a separator, 1, and is
            // then reversed.
            if (s.thousands && emitted > 0 && emitted % 3 == 0) rev.push_back(sep.thousands);
            rev.push_back(c);
            ++emitted;
        };
        for (int j = static_cast<int>(idx.size()) - 1; j >= 0; --j) {
            const Token& t = s.tokens[idx[j]];
            if (t.kind == Token::Literal) {
                // A literal between digits prints only if digits remain to its left: "##-##" turns
                // 12345 into "123-45" but 12 into "12". Its bytes are pushed backwards so that the
                // final reversal restores them, including multi-byte UTF-8 characters.
                if (d >= 0) for (auto it = t.text.rbegin(); it != t.text.rend(); ++it) rev.push_back(*it);
                continue;
            }
            if (idx[j] == leftmostPh) {
                while (d >= 0) pushDigit(ip[d--]);
            } else if (d >= 0) {
                pushDigit(ip[d--]);
            }
        }
        integer.assign(rev.rbegin(), rev.rend());
    }
    out += integer;

    // With no fraction digits left the decimal separator is dropped too: 3 with "0.##" prints "3".
    if (!fp.empty()) {
        out.push_back(sep.decimal);
        int f = 0;
        for (int i = point + 1; i <= lastPh && f < static_cast<int>(fp.size()); ++i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Zero || t.kind == Token::Hash) out.push_back(fp[f++]);
            else if (t.kind == Token::Literal) out += t.text;
        }
    }
    // For a section without placeholders lastPh is -1, so this loop prints all of its literals.
    for (int i = lastPh + 1; i < static_cast<int>(s.tokens.size()); ++i)
        if (s.tokens[i].kind == Token::Literal) out += s.tokens[i].text;
    return out;
}

// Uses the same rounding as render, so the sign and the zero section agree with the digits
// printed.
bool roundsToZero(double value, int decimals) {
    std::string ip, fp;
    roundedDigits(value, decimals, ip, fp);
    return ip.empty() && fp.find_first_not_of('0') == std::string::npos;
}

// Days from 1970-01-01 of a civil date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from 1 March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Check for 1970-01-01: year 1969 gives era 4 and yoe 369, doy is 306 and doe 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil; months are again counted from March, so the last line moves
// January and February into the next year.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kEpochOffset = 25569; // 1970-01-01 as a day number

const char* kMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                         "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
const char* kMonthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                              "jul", "ago", "set", "out", "nov", "dez"};
// Sunday comes first, to match the weekday index computed in formatDateTime.
const char* kDays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                       "quinta-feira", "sexta-feira", "sábado"};
const char* kDaysShort[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// ASCII only and independent of the locale, so the bytes of UTF-8 characters pass unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowered, so `what` must be given in lower case; `at` must not exceed the text's
// length, or the unsigned subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view what) {
    if (text.size() - at < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (lower(text[at + i]) != what[i]) return false;
    return true;
}

} // namespace

std::string formatFloat(std::string_view pattern, double value, const Separators& sep) {
    if (std::isnan(value) || std::isinf(value)) return formatGeneral(value, sep);
    auto texts = splitSections(pattern);
    Section pos = analyse(texts[0]);
    // A single section with neither placeholders nor literal text, such as a lone comma, falls
    // back to the general format.
    if (!pos.hasPlaceholder && texts.size() == 1) {
        std::string lit;
        for (auto& t : pos.tokens) lit += t.kind == Token::Literal ? t.text : std::string();
        if (lit.empty()) return formatGeneral(value, sep);
    }
    const Section* use = &pos;
    Section neg, zero;
    bool negativeSection = false;
    if (value < 0 && texts.size() >= 2 && !texts[1].empty()) {
        neg = analyse(texts[1]);
        use = &neg;
        // A negative section supplies its own sign: -5 with "0.00;(0.00)" prints "(5.00)". If that
        // section is empty, the first one is used with a minus.
        negativeSection = true;
    }
    // Zero is judged after rounding with the chosen section's decimals, so -0.001 under
    // "0.00;(0.00);-" prints "-".
    if (texts.size() >= 3 && !texts[2].empty() && roundsToZero(value, use->fracMax)) {
        zero = analyse(texts[2]);
        return render(zero, 0.0, sep);
    }
    std::string body = render(*use, value, sep);
    // The minus goes before any leading literal, and a value that rounds to zero gets none: -0.001
    // with "0.00" prints "0.00".
    if (value < 0 && !negativeSection && !roundsToZero(value, use->fracMax)) body.insert(body.begin(), '-');
    return body;
}

std::string formatGeneral(double value, const Separators& sep) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3; from 1E+15 upwards
    // the text has an exponent.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s(buf);
    for (auto& c : s) if (c == '.') c = sep.decimal;
    return s;
}

sys::CivilDateTime decode(sys::DateTime value) {
    // Rounding to whole milliseconds before splitting lets a carry run through to the day, so the
    // seconds never show 60.
    long long ms = std::llround(value * 86400000.0);
    // Division rounds down for negative values too, keeping rest between 0 and 86399999: -0.25
    // becomes day -1 with 64800000 ms, which is 18:00.
    long long day = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    long long rest = ms - day * 86400000;
    sys::CivilDateTime c;
    civilFromDays(day - kEpochOffset, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600000);
    c.minute = static_cast<int>(rest / 60000 % 60);
    c.second = static_cast<int>(rest / 1000 % 60);
    c.millisecond = static_cast<int>(rest % 1000);
    return c;
}

sys::DateTime localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    long long days = daysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                   static_cast<unsigned>(tm.tm_mday)) + kEpochOffset;
    // The time of day is the fraction, so noon adds 0.5; the resolution is one second.
    return static_cast<double>(days) + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

std::string formatDateTime(std::string_view p, sys::DateTime value, const Separators& sep) {
    const sys::CivilDateTime c = decode(value);
    long long dayNumber = static_cast<long long>(std::floor(value));
    // The second % 7 keeps days before day 1 in range: day 0 gives (-1 + 7) % 7 = 6, a Saturday.
    int weekday = static_cast<int>(((dayNumber - 1) % 7 + 7) % 7);   // day 1 (1899-12-31) was a Sunday
    // The whole pattern is searched first, because the hour usually stands before the am/pm mark
    // that changes it.
    bool twelve = false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (startsWithNoCase(p, i, "am/pm") || startsWithNoCase(p, i, "a/p")) twelve = true;
    int hour = c.hour;
    if (twelve) { hour = c.hour % 12; if (hour == 0) hour = 12; }

    std::string out;
    // Decides what "m" means. It is set by an hour and survives separators and literals, so
    // "hh:mm" prints minutes while "dd/mm" prints the month.
    bool afterHour = false;
    std::size_t i = 0;
    auto run = [&](char ch) {
        std::size_t n = 0;
        while (i + n < p.size() && lower(p[i + n]) == ch) ++n;
        return n;
    };
    while (i < p.size()) {
        char ch = lower(p[i]);
        if (p[i] == '"' || p[i] == '\'') {
            std::size_t end = p.find(p[i], i + 1);
            if (end == std::string_view::npos) end = p.size();
            out += p.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Must come before the switch, which would read the "m" as a month or minute and the slash
        // as the date separator.
        if (startsWithNoCase(p, i, "am/pm")) { out += c.hour < 12 ? "am" : "pm"; i += 5; continue; }
        if (startsWithNoCase(p, i, "a/p")) { out += c.hour < 12 ? "a" : "p"; i += 3; continue; }
        std::size_t n;
        switch (ch) {
        case 'd':
            n = run('d');
            if (n == 1) out += std::to_string(c.day);
            else if (n == 2) out += pad(c.day, 2);
            else if (n == 3) out += kDaysShort[weekday];
            else if (n == 4) out += kDays[weekday];
            else out += pad(c.day, 2) + sep.date + pad(c.month, 2) + sep.date + pad(c.year, 4);
            i += n; afterHour = false;
            break;
        case 'm':
            n = run('m');
            // Three or more letters mean a month name even after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? std::to_string(c.minute) : pad(c.minute, 2);
            } else {
                if (n == 1) out += std::to_string(c.month);
                else if (n == 2) out += pad(c.month, 2);
                else if (n == 3) out += kMonthsShort[c.month - 1];
                else out += kMonths[c.month - 1];
            }
            i += n; afterHour = false;
            break;
        case 'y':
            n = run('y');
            out += n <= 2 ? pad(c.year % 100, 2) : pad(c.year, 4);
            i += n; afterHour = false;
            break;
        case 'h':
            n = run('h');
            out += n == 1 ? std::to_string(hour) : pad(hour, 2);
            i += n; afterHour = true;
            break;
        case 'n':
            n = run('n');
            out += n == 1 ? std::to_string(c.minute) : pad(c.minute, 2);
            i += n; afterHour = false;
            break;
        case 's':
            n = run('s');
            out += n == 1 ? std::to_string(c.second) : pad(c.second, 2);
            i += n; afterHour = false;
            break;
        case 'z':
            n = run('z');
            out += n >= 3 ? pad(c.millisecond, 3) : std::to_string(c.millisecond);
            i += n;
            break;
        case 'c':
            // The inner patterns contain no "c", so the recursion stops after one level. The time
            // is left out at midnight and is in 24-hour form even if the outer pattern has am/pm.
            out += formatDateTime("ddddd", value, sep);
            if (c.hour || c.minute || c.second) out += " " + formatDateTime("hh:nn:ss", value, sep);
            ++i;
            break;
        // Slash and colon stand for the caller's separators; to print them as they are, the
        // pattern must quote them.
        case '/': out.push_back(sep.date); ++i; break;
        case ':': out.push_back(sep.time); ++i; break;
        default: out.push_back(p[i]); ++i; break;
        }
    }
    return out;
}

} // namespace platform::report::detail
