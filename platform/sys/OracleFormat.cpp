/*
 * Turns numbers and dates into text and back with masks in the style of Oracle's TO_CHAR,
 * TO_NUMBER and TO_DATE, and reports failures as FormatError with an ORA message. A mask is parsed
 * first, a number mask into one NumberMask and a date mask into a list of tokens. The same parsed
 * form then drives writing and reading, so a new mask element has to be handled in the parser and
 * in both directions. NlsSettings supplies the separators, the language and the default date mask.
 * Nothing is kept between calls, but toDate asks the Clock for today, so parts missing from a text
 * depend on the day of the call.
 */
#include "platform/sys/OracleFormat.h"

#include "platform/sys/Clock.h"
#include "platform/sys/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace platform::sys {

namespace {

using detail::Decimal;

// Neither helper returns, so callers use them as a plain statement inside a check. This one blames
// the value or the text, the next one the mask.
[[noreturn]] void invalidNumber() { throw FormatError("ORA-01722: invalid number"); }
[[noreturn]] void invalidNumberModel() { throw FormatError("ORA-01481: invalid number format model"); }

// The cast matters because toupper is undefined for negative values, which UTF-8 bytes are where
// char is signed. Working byte by byte, it cannot raise 'ç' or 'á'.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The word must be given in capitals, since only the text's side is raised. Running past the end
// of s is a mismatch, so pos may stand at the end.
bool startsWithWord(const std::string& s, std::size_t pos, const char* word)
{
    for (std::size_t i = 0; word[i]; ++i)
        if (pos + i >= s.size() || upper(s[pos + i]) != word[i])
            return false;
    return true;
}

// Number of UTF-8 code points.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "março" is six bytes
    // but five characters.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// ---------------------------------------------------------------- number masks

struct NumberMask {
    bool fillMode = false;
    // Default writes '-' or a blank before the number, S writes '-' or '+', and MI writes '-' or a
    // blank after it.
    enum class Sign { Default, LeadingS, TrailingS, TrailingMI } sign = Sign::Default;
    // Integer part elements, left to right: '9', '0', 'G' (a group separator) and the literal ','.
    std::string integer;
    // 'D' stands for the decimal separator of the NLS settings, while '.' is written as it is.
    char decimalMark = 0; // 'D', '.' or 0
    std::string fraction; // '9' and '0'
    // Counts the '9' and '0' in integer without the separators. It is the largest number of
    // integer digits the mask can show or accept.
    int integerPositions = 0;
};

// The order is fixed: FM, a leading S, digits and separators with at most one decimal mark, then a
// closing S or MI. Letter case is ignored. "FM9G990D00" gives fillMode, integer "9G990" with four
// positions, decimalMark 'D' and fraction "00".
NumberMask parseNumberMask(const std::string& text)
{
    NumberMask m;
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (startsWithWord(text, 0, "FM")) {
        m.fillMode = true;
        i = 2;
    }
    if (i < n && upper(text[i]) == 'S') {
        m.sign = NumberMask::Sign::LeadingS;
        ++i;
    }
    bool afterMark = false;
    for (; i < n; ++i) {
        const char c = upper(text[i]);
        if (c == '9' || c == '0') {
            if (afterMark) {
                m.fraction.push_back(c);
            } else {
                m.integer.push_back(c);
                ++m.integerPositions;
            }
        } else if (c == 'G' || c == ',') {
            if (afterMark)
                invalidNumberModel();
            m.integer.push_back(c == 'G' ? 'G' : ',');
        } else if (c == 'D' || c == '.') {
            if (afterMark)
                invalidNumberModel();
            afterMark = true;
            m.decimalMark = c;
        } else if (c == 'S' && i + 1 == n && m.sign == NumberMask::Sign::Default) {
            // A closing sign counts only at the very end and without a leading S, so "S999S" falls
            // through to the error below.
            m.sign = NumberMask::Sign::TrailingS;
        } else if (c == 'M' && i + 2 == n && upper(text[i + 1]) == 'I' && m.sign == NumberMask::Sign::Default) {
            m.sign = NumberMask::Sign::TrailingMI;
            ++i;
        } else {
            invalidNumberModel();
        }
    }
    // A mask needs at least one digit position: an empty one, or "FM" alone, stops here, while
    // ".99" passes on its fraction.
    if (m.integerPositions == 0 && m.fraction.empty())
        invalidNumberModel();
    return m;
}

// Builds the unsigned text first, blanks included, and puts the sign in afterwards. With '.' for
// groups and ',' for decimals, 1234.5 under "9G990D00" gives body "1.234", fraction "50" and the
// result " 1.234,50". The value 5 gives "5,00" after five blanks, so both are nine characters
// wide.
std::string formatWithMask(double value, const NumberMask& m, const NlsSettings& nls)
{
    if (!std::isfinite(value))
        invalidNumber();
    const int decimals = static_cast<int>(m.fraction.size());
    // Rounding has to come before the width check because it can add a digit: 999.5 under "999"
    // becomes 1000, no longer fits and is written as "####".
    const Decimal d = detail::roundDecimal(detail::decimalOf(value), decimals, detail::RoundMode::HalfAwayFromZero);
    const bool negative = d.negative;
    std::string digits = d.integerDigits();
    // A zero integer part counts as no digits at all, so '9' positions stay blank: 0.5 is ",50"
    // after blanks under "999D99" but "0,50" under "990D99".
    if (digits == "0")
        digits.clear();

    // Width of the text without fill mode: the mask's characters plus the sign position.
    const std::size_t width = m.integer.size() + (m.decimalMark ? 1 : 0) + m.fraction.size() + 1 +
        (m.sign == NumberMask::Sign::TrailingMI ? 1 : 0);
    if (static_cast<int>(digits.size()) > m.integerPositions)
        return std::string(width, '#');

    // Integer part, right-aligned into the digit positions. Positions left of the number are
    // blank unless a '0' at or left of them forces zeros.
    const std::size_t firstZero = m.integer.find('0');
    std::string body; // integer part with blanks for the suppressed positions
    int position = 0; // index among digit positions
    bool printing = false;
    // Number of digit positions to the left of the first digit. It cannot be negative, as longer
    // numbers have already returned.
    const int pad = m.integerPositions - static_cast<int>(digits.size());
    for (std::size_t k = 0; k < m.integer.size(); ++k) {
        const char e = m.integer[k];
        if (e == '9' || e == '0') {
            if (position >= pad) {
                body.push_back(digits[static_cast<std::size_t>(position - pad)]);
                printing = true;
            } else if (firstZero != std::string::npos && k >= firstZero) {
                body.push_back('0');
                printing = true;
            } else {
                body.push_back(' ');
            }
            ++position;
        } else {
            // A separator shows only once a digit has been written. Before that a blank takes its
            // place, which keeps the width and avoids a text such as ".5" for 5 under "9G9".
            body.push_back(printing ? (e == 'G' ? nls.groupSeparator : ',') : ' ');
        }
    }
    std::string fraction = d.fractionDigits(decimals);
    if (m.fillMode) {
        // Fill mode drops trailing zeros that stand in '9' positions.
        std::size_t keep = fraction.size();
        // Goes from the right and stops at a '0' position or a nonzero digit: 1 under "FM990D099"
        // keeps one decimal and gives "1,0". The decimal mark itself stays, so 12 under "FM999D99"
        // gives "12,".
        while (keep > 0 && m.fraction[keep - 1] == '9' && fraction[keep - 1] == '0')
            --keep;
        fraction.resize(keep);
    }
    // A number always shows at least one digit.
    if (!printing && fraction.find_first_not_of(' ') == std::string::npos && m.integerPositions > 0) {
        // Reached for zero under a mask without decimals, such as "999", or in fill mode once the
        // decimals are gone: "FM999D99" writes 0 as "0,".
        body.back() = '0';
        printing = true;
    }
    std::string out = body;
    if (m.decimalMark)
        out.push_back(m.decimalMark == 'D' ? nls.decimalSeparator : '.');
    out += fraction;

    // The sign goes next to the first printed character.
    const std::size_t firstChar = out.find_first_not_of(' ');
    // Splitting at the first character that is not blank puts the sign right against the digits:
    // -12 under "9999" has two blanks in leading and "12" in rest, and becomes "-12" after two
    // blanks.
    std::string leading = out.substr(0, firstChar == std::string::npos ? out.size() : firstChar);
    std::string rest = firstChar == std::string::npos ? std::string() : out.substr(firstChar);
    std::string result;
    switch (m.sign) {
    case NumberMask::Sign::Default:
        result = leading + (negative ? "-" : " ") + rest;
        break;
    case NumberMask::Sign::LeadingS:
        result = leading + (negative ? "-" : "+") + rest;
        break;
    case NumberMask::Sign::TrailingS:
        result = " " + leading + rest + (negative ? "-" : "+");
        break;
    case NumberMask::Sign::TrailingMI:
        result = " " + leading + rest + (negative ? "-" : " ");
        break;
    }
    // Trimming comes last so that it also removes the blank that stands for a plus sign.
    if (m.fillMode)
        result = trim(result);
    return result;
}

// ---------------------------------------------------------------- date masks

struct Names {
    // Both spellings are stored because upper() cannot make capitals of accented letters.
    // matchName needs both for the same reason.
    const char* upper;
    const char* lower;
};

// The month tables start at January and the day tables at Sunday. They are indexed by month - 1
// and weekday - 1, and toDate turns a match index back into a month the same way, so order and
// length (12 and 7) must not change.
const Names kMonthsPt[] = {{"JANEIRO", "janeiro"}, {"FEVEREIRO", "fevereiro"}, {"MARÇO", "março"},
                           {"ABRIL", "abril"},     {"MAIO", "maio"},           {"JUNHO", "junho"},
                           {"JULHO", "julho"},     {"AGOSTO", "agosto"},       {"SETEMBRO", "setembro"},
                           {"OUTUBRO", "outubro"}, {"NOVEMBRO", "novembro"},   {"DEZEMBRO", "dezembro"}};
const Names kMonthsPtShort[] = {{"JAN", "jan"}, {"FEV", "fev"}, {"MAR", "mar"}, {"ABR", "abr"},
                                {"MAI", "mai"}, {"JUN", "jun"}, {"JUL", "jul"}, {"AGO", "ago"},
                                {"SET", "set"}, {"OUT", "out"}, {"NOV", "nov"}, {"DEZ", "dez"}};
const Names kDaysPt[] = {{"DOMINGO", "domingo"},
                         {"SEGUNDA-FEIRA", "segunda-feira"},
                         {"TERÇA-FEIRA", "terça-feira"},
                         {"QUARTA-FEIRA", "quarta-feira"},
                         {"QUINTA-FEIRA", "quinta-feira"},
                         {"SEXTA-FEIRA", "sexta-feira"},
                         {"SÁBADO", "sábado"}};
const Names kDaysPtShort[] = {{"DOM", "dom"}, {"SEG", "seg"}, {"TER", "ter"}, {"QUA", "qua"},
                              {"QUI", "qui"}, {"SEX", "sex"}, {"SÁB", "sáb"}};
const Names kMonthsEn[] = {{"JANUARY", "january"}, {"FEBRUARY", "february"}, {"MARCH", "march"},
                           {"APRIL", "april"},     {"MAY", "may"},           {"JUNE", "june"},
                           {"JULY", "july"},       {"AUGUST", "august"},     {"SEPTEMBER", "september"},
                           {"OCTOBER", "october"}, {"NOVEMBER", "november"}, {"DECEMBER", "december"}};
const Names kMonthsEnShort[] = {{"JAN", "jan"}, {"FEB", "feb"}, {"MAR", "mar"}, {"APR", "apr"},
                                {"MAY", "may"}, {"JUN", "jun"}, {"JUL", "jul"}, {"AUG", "aug"},
                                {"SEP", "sep"}, {"OCT", "oct"}, {"NOV", "nov"}, {"DEC", "dec"}};
const Names kDaysEn[] = {{"SUNDAY", "sunday"},       {"MONDAY", "monday"},     {"TUESDAY", "tuesday"},
                         {"WEDNESDAY", "wednesday"}, {"THURSDAY", "thursday"}, {"FRIDAY", "friday"},
                         {"SATURDAY", "saturday"}};
const Names kDaysEnShort[] = {{"SUN", "sun"}, {"MON", "mon"}, {"TUE", "tue"}, {"WED", "wed"},
                              {"THU", "thu"}, {"FRI", "fri"}, {"SAT", "sat"}};

// Points into the constant tables above and owns nothing. The pointers carry no length, so callers
// pass 12 or 7 themselves.
struct Language {
    const Names* months;
    const Names* monthsShort;
    const Names* days;
    const Names* daysShort;
};

// Letter case of the language name is ignored. Whatever is not one of the two Portuguese names
// falls back to English without an error.
Language languageOf(const NlsSettings& nls)
{
    std::string l;
    for (char c : nls.language)
        l.push_back(upper(c));
    if (l == "PORTUGUESE" || l == "BRAZILIAN PORTUGUESE")
        return {kMonthsPt, kMonthsPtShort, kDaysPt, kDaysPtShort};
    return {kMonthsEn, kMonthsEnShort, kDaysEn, kDaysEnShort};
}

// HH and HH12 share one value, as do AM, PM, A.M. and P.M.; where the spelling still matters, it
// is read from the text kept in DateToken.
enum class Tok {
    Literal,
    Year4,
    Year3,
    Year2,
    Year1,
    RYear4,
    RYear2,
    Month,
    MonthName,
    MonthShort,
    Day,
    DayOfYear,
    DayOfWeek,
    DayName,
    DayShort,
    Hour24,
    Hour12,
    Minute,
    Second,
    SecondsOfDay,
    Meridian,
    Quarter,
    FillMode,
    Exact
};

struct DateToken {
    Tok kind;
    std::string text; // literal text, or the element as written (for the letter case of names)
};

// Cuts the mask from left to right and needs no separators: "YYYYMMDDHH24MISS" gives YYYY, MM, DD,
// HH24, MI and SS. A letter or digit that begins no element is an error, so plain words in a mask
// must be quoted.
std::vector<DateToken> parseDateMask(const std::string& mask)
{
    struct Element {
        const char* name;
        Tok kind;
    };
    // Longest names first.
    static const Element elements[] = {
        {"SSSSS", Tok::SecondsOfDay},
        {"MONTH", Tok::MonthName},
        {"YYYY", Tok::Year4},
        {"RRRR", Tok::RYear4},
        {"HH24", Tok::Hour24},
        {"HH12", Tok::Hour12},
        {"A.M.", Tok::Meridian},
        {"P.M.", Tok::Meridian},
        {"YYY", Tok::Year3},
        {"MON", Tok::MonthShort},
        {"DAY", Tok::DayName},
        {"DDD", Tok::DayOfYear},
        {"YY", Tok::Year2},
        {"RR", Tok::RYear2},
        {"MM", Tok::Month},
        {"DD", Tok::Day},
        {"DY", Tok::DayShort},
        {"HH", Tok::Hour12},
        {"MI", Tok::Minute},
        {"SS", Tok::Second},
        {"AM", Tok::Meridian},
        {"PM", Tok::Meridian},
        {"FM", Tok::FillMode},
        {"FX", Tok::Exact},
        {"Y", Tok::Year1},
        {"D", Tok::DayOfWeek},
        {"Q", Tok::Quarter},
    };
    std::vector<DateToken> out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        if (c == '"') {
            const std::size_t end = mask.find('"', i + 1);
            if (end == std::string::npos)
                throw FormatError("ORA-01821: date format not recognized");
            out.push_back({Tok::Literal, mask.substr(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c))) {
            bool found = false;
            // The first match wins, so the order of the table matters: if "HH" stood before
            // "HH24", the "24" would be left over and refused.
            for (const Element& e : elements) {
                if (startsWithWord(mask, i, e.name)) {
                    const std::size_t len = std::char_traits<char>::length(e.name);
                    out.push_back({e.kind, mask.substr(i, len)});
                    i += len;
                    found = true;
                    break;
                }
            }
            if (!found)
                throw FormatError("ORA-01821: date format not recognized");
            continue;
        }
        // Punctuation and blanks are written as they are.
        std::string text(1, c);
        // A run of punctuation is gathered into one literal. A literal ending in a letter or digit
        // is not extended, which keeps a quoted word apart from the punctuation after it; toDate
        // handles the two differently.
        if (!out.empty() && out.back().kind == Tok::Literal && !out.back().text.empty() &&
            !std::isalnum(static_cast<unsigned char>(out.back().text.back())))
            out.back().text += text;
        else
            out.push_back({Tok::Literal, text});
        ++i;
    }
    return out;
}

// Letter case of a name element follows the element as written: "MONTH", "Month", "month".
std::string caseAs(const Names& name, const std::string& written)
{
    // The first two letters decide. Two capitals give the stored capitals, a capital and a small
    // letter capitalise each word, so "Day" gives "Segunda-Feira", and a small first letter gives
    // small letters whatever follows.
    const bool firstUpper = !written.empty() && std::isupper(static_cast<unsigned char>(written[0]));
    const bool secondUpper = written.size() > 1 && std::isupper(static_cast<unsigned char>(written[1]));
    if (firstUpper && secondUpper)
        return name.upper;
    std::string s = name.lower;
    if (!firstUpper)
        return s;
    bool start = true;
    for (char& ch : s) {
        if (start && ch >= 'a' && ch <= 'z')
            ch = upper(ch);
        start = ch == '-' || ch == ' ';
    }
    return s;
}

std::size_t longest(const Names* names, int count)
{
    std::size_t n = 0;
    for (int i = 0; i < count; ++i)
        n = std::max(n, characters(names[i].upper));
    return n;
}

// A set fill means that fill mode is on, which switches the leading zeros off: 5 with width 2 is
// "05" without it and "5" with it. A value that is too long keeps its last width digits.
std::string number(long long v, int width, bool fill)
{
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fill && static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    if (static_cast<int>(s.size()) > width && width > 0 && v >= 0)
        s = s.substr(s.size() - static_cast<std::size_t>(width));
    return v < 0 ? "-" + s : s;
}

std::string padName(std::string s, std::size_t width, bool fill)
{
    if (!fill) {
        // Counting characters gives "MARÇO" four blanks to reach the nine of the longest month
        // name; counting bytes would give it only three and shift the column.
        const std::size_t n = characters(s);
        if (n < width)
            s.append(width - n, ' ');
    }
    return s;
}

int dayOfYear(const CivilDateTime& c)
{
    // Days since 1 January plus one, as that day is number 1: 1 February is 32.
    return static_cast<int>(encodeDate(c.year, c.month, c.day) - encodeDate(c.year, 1, 1)) + 1;
}

// RR rule: a two-digit year is placed in the century that keeps it within 50 years of today.
int centuryYear(int twoDigits)
{
    // Expects 0 to 99. The halves of the centuries decide: if the current year is 2026, 49 gives
    // 2049 and 50 gives 1950; if it is 2060, 49 gives 2149 and 50 gives 2050.
    const int current = decodeDateTime(Clock::now()).year;
    const int century = current / 100 * 100;
    const int last = current % 100;
    if (twoDigits < 50)
        return last < 50 ? century + twoDigits : century + 100 + twoDigits;
    return last < 50 ? century - 100 + twoDigits : century + twoDigits;
}

} // namespace

// ---------------------------------------------------------------- numbers

std::string toCharNumber(double value, const std::string& mask, const NlsSettings& nls)
{
    return formatWithMask(value, parseNumberMask(mask), nls);
}

// Writes the number in full if that takes at most 40 characters, the sign not counted, and in
// scientific notation otherwise: 1E50 gives "1E+50".
std::string toCharNumber(double value, const NlsSettings& nls)
{
    if (!std::isfinite(value))
        invalidNumber();
    const Decimal d = detail::decimalOf(value);
    if (d.isZero())
        return "0";
    std::string out = d.negative ? "-" : "";
    // The value is 0.digits times ten to the power of point. Digits "125" mean 12.5 with point 2,
    // .125 with point 0, .0125 with point -1 and 12500 with point 5, which are the three cases
    // below.
    const int n = static_cast<int>(d.digits.size());
    std::string plain;
    if (d.point <= 0) {
        // As the database writes it: no zero before the decimal separator.
        plain.push_back(nls.decimalSeparator);
        plain.append(static_cast<std::size_t>(-d.point), '0');
        plain += d.digits;
    } else if (d.point >= n) {
        plain = d.digits;
        plain.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
        plain = d.digits.substr(0, static_cast<std::size_t>(d.point));
        plain.push_back(nls.decimalSeparator);
        plain += d.digits.substr(static_cast<std::size_t>(d.point));
    }
    if (plain.size() <= 40)
        return out + plain;
    std::string sci(1, d.digits[0]);
    if (n > 1) {
        sci.push_back(nls.decimalSeparator);
        sci += d.digits.substr(1);
    }
    // One digit stands before the separator here, so the exponent is one less than point: 1E50 has
    // point 51.
    const int exponent = d.point - 1;
    sci += exponent < 0 ? "E-" : "E+";
    const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    sci += (e.size() < 2 ? "0" : "") + e;
    return out + sci;
}

// Checks the text while copying it into normal, because strtod alone would also take "inf",
// hexadecimal numbers or a text with a tail. Both '.' and the NLS separator serve as the decimal
// mark, but only once: with ',' as separator, ",5" and "5," pass, while "1.234,5" fails at the
// comma.
double toNumber(const std::string& text, const NlsSettings& nls)
{
    const std::string s = trim(text);
    std::string normal;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        normal.push_back(s[i++]);
    int digits = 0;
    bool mark = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isAsciiDigit(c)) {
            normal.push_back(c);
            ++digits;
        } else if ((c == '.' || c == nls.decimalSeparator) && !mark) {
            normal.push_back('.');
            mark = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        invalidNumber();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            normal.push_back(s[i++]);
        int expDigits = 0;
        for (; i < s.size() && isAsciiDigit(s[i]); ++i, ++expDigits)
            normal.push_back(s[i]);
        if (expDigits == 0)
            invalidNumber();
    }
    if (i != s.size())
        invalidNumber();
    // The decimal mark in normal is '.', the one strtod expects in the C locale.
    const double v = std::strtod(normal.c_str(), nullptr);
    // An exponent that is too large, as in "1E999", comes back as infinity and is refused.
    if (!std::isfinite(v))
        invalidNumber();
    // Turns the negative zero that "-0" gives into plain zero.
    return v == 0 ? 0.0 : v;
}

// The mask names the separators and sets upper limits for the digits. With '.' for groups and ','
// for decimals, "1.234,5" under "9G990D00" gives 1234.5, while "12345" fails with five integer
// digits for four positions.
double toNumber(const std::string& text, const std::string& mask, const NlsSettings& nls)
{
    const NumberMask m = parseNumberMask(mask);
    const std::string s = trim(text);
    std::string normal;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int integerDigits = 0, fractionDigits = 0;
    bool mark = false;
    // Without a decimal mark in the mask this is '.', but the loop tests m.decimalMark first and
    // then accepts no mark at all.
    const char markChar = m.decimalMark == 'D' ? nls.decimalSeparator : '.';
    const bool groups = m.integer.find_first_of("G,") != std::string::npos;
    // One group character holds for the whole text: the NLS one if the mask has a 'G' anywhere,
    // otherwise ','.
    const char groupChar = m.integer.find('G') != std::string::npos ? nls.groupSeparator : ',';
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isAsciiDigit(c)) {
            normal.push_back(c);
            (mark ? fractionDigits : integerDigits)++;
        } else if (m.decimalMark && c == markChar && !mark) {
            normal.push_back('.');
            mark = true;
        } else if (groups && c == groupChar && !mark && integerDigits > 0) {
            // Group separators are dropped wherever they stand between the first digit and the
            // decimal mark.
            continue;
        } else {
            break;
        }
    }
    // A sign after the number is taken only if the mask names a sign, no '-' came first and
    // nothing follows it: "12-" under "999MI" gives -12.
    if (i < s.size() && !negative && m.sign != NumberMask::Sign::Default && (s[i] == '-' || s[i] == '+') &&
        i + 1 == s.size()) {
        negative = s[i] == '-';
        ++i;
    }
    if (i != s.size() || integerDigits + fractionDigits == 0 || integerDigits > m.integerPositions ||
        fractionDigits > static_cast<int>(m.fraction.size()))
        invalidNumber();
    const double v = std::strtod(normal.c_str(), nullptr);
    // The sign is applied here because normal holds none; zero stays positive.
    return negative && v != 0 ? -v : v;
}

// ---------------------------------------------------------------- dates

std::string toCharDate(DateTime value, const std::string& mask, const NlsSettings& nls)
{
    const std::vector<DateToken> tokens = parseDateMask(mask);
    const CivilDateTime c = decodeDateTime(value);
    const Language lang = languageOf(nls);
    // Used as weekday - 1 on tables that start at Sunday, so it has to run from 1 for Sunday to 7
    // for Saturday.
    const int dow = dayOfWeek(value);
    // Padding is on at first, and each FM flips it for the tokens that follow: 5 March 2026 is
    // "5/3/2026" under "FMDD/MM/YYYY" and "5/03/2026" under "FMDD/FMMM/YYYY".
    bool fill = false;
    std::string out;
    for (const DateToken& t : tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::FillMode:
            fill = !fill;
            break;
        case Tok::Exact:
            break;
        case Tok::Year4:
        case Tok::RYear4:
            out += number(c.year, 4, fill);
            break;
        case Tok::Year3:
            out += number(c.year % 1000, 3, fill);
            break;
        case Tok::Year2:
        case Tok::RYear2:
            out += number(c.year % 100, 2, fill);
            break;
        case Tok::Year1:
            out += number(c.year % 10, 1, fill);
            break;
        case Tok::Month:
            out += number(c.month, 2, fill);
            break;
        case Tok::Day:
            out += number(c.day, 2, fill);
            break;
        case Tok::DayOfYear:
            out += number(dayOfYear(c), 3, fill);
            break;
        case Tok::DayOfWeek:
            out += std::to_string(dow);
            break;
        case Tok::Quarter:
            // Whole division groups the months by three: November gives 10 / 3 + 1 = 4.
            out += std::to_string((c.month - 1) / 3 + 1);
            break;
        case Tok::Hour24:
            out += number(c.hour, 2, fill);
            break;
        case Tok::Hour12:
            // Midnight and noon both leave remainder 0 and show as 12; 15 hours show as 3.
            out += number(c.hour % 12 == 0 ? 12 : c.hour % 12, 2, fill);
            break;
        case Tok::Minute:
            out += number(c.minute, 2, fill);
            break;
        case Tok::Second:
            out += number(c.second, 2, fill);
            break;
        case Tok::SecondsOfDay:
            out += number(c.hour * 3600 + c.minute * 60 + c.second, 5, fill);
            break;
        case Tok::Meridian: {
            // The mask's element settles only the dots and the letter case. The hour picks the
            // word, so "PM" in the mask writes "AM" at 9 in the morning.
            const bool dots = t.text.size() == 4;
            const bool lower = std::islower(static_cast<unsigned char>(t.text[0]));
            std::string m = c.hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
            if (lower)
                for (char& ch : m)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            out += m;
            break;
        }
        case Tok::MonthName:
            // Full names are padded to the longest name of the language unless FM is on; short
            // names keep their own length.
            out += padName(caseAs(lang.months[c.month - 1], t.text), longest(lang.months, 12), fill);
            break;
        case Tok::MonthShort:
            out += caseAs(lang.monthsShort[c.month - 1], t.text);
            break;
        case Tok::DayName:
            out += padName(caseAs(lang.days[dow - 1], t.text), longest(lang.days, 7), fill);
            break;
        case Tok::DayShort:
            out += caseAs(lang.daysShort[dow - 1], t.text);
            break;
        }
    }
    return out;
}

std::string toCharDate(DateTime value, const NlsSettings& nls) { return toCharDate(value, nls.dateFormat, nls); }

namespace {

bool isPunctuation(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // Blanks and control characters count as punctuation too. Bytes from 0x80 up do not, so an
    // accented letter is not skipped as a separator.
    return u < 0x80 && !std::isalnum(u);
}

// Matches one of the names at pos, ignoring letter case (ASCII letters; the accented letters
// must be written in the same case as the name).
int matchName(const std::string& s, std::size_t& pos, const Names* names, int count)
{
    // Keeps the longest name that fits at pos. A match moves pos past the name and returns its
    // table index; otherwise pos stays and the result is -1, which lets toDate try another table
    // at the same place.
    int best = -1;
    std::size_t bestLen = 0;
    for (int i = 0; i < count; ++i) {
        for (const char* candidate : {names[i].upper, names[i].lower}) {
            const std::size_t len = std::char_traits<char>::length(candidate);
            if (len <= bestLen || pos + len > s.size())
                continue;
            bool same = true;
            for (std::size_t k = 0; k < len && same; ++k)
                same = std::tolower(static_cast<unsigned char>(s[pos + k])) ==
                    std::tolower(static_cast<unsigned char>(candidate[k]));
            if (same) {
                best = i;
                bestLen = len;
            }
        }
    }
    if (best >= 0)
        pos += bestLen;
    return best;
}

} // namespace

// Walks through the tokens and the text side by side. Separators are loose: "31-01-2026" and
// "31012026" both fit "DD/MM/YYYY". Ranges of single parts are checked as they are read, while
// checks on the whole date wait until after the loop, since the year may come last.
DateTime toDate(const std::string& text, const std::string& mask, const NlsSettings& nls)
{
    const std::vector<DateToken> tokens = parseDateMask(mask);
    const Language lang = languageOf(nls);
    const CivilDateTime today = decodeDateTime(Clock::now());
    // What the mask or the text leaves out keeps these values: "10:30" under "HH24:MI" is 10:30 on
    // the first day of the current month.
    int year = today.year, month = today.month, day = 1;
    int hour = 0, minute = 0, second = 0;
    int pm = -1; // -1 no meridian, 0 AM, 1 PM
    bool hour12 = false;
    // -1 means that no SSSSS was read, because 0 is a real value, midnight.
    int secondsOfDay = -1;
    const std::string& s = text;
    std::size_t pos = 0;
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
    if (pos == s.size())
        throw FormatError("ORA-01840: input value not long enough for date format");

    auto skipSeparators = [&] {
        while (pos < s.size() && isPunctuation(s[pos]))
            ++pos;
    };
    // Reads at least one digit and stops at maxDigits, which is how digits run together are split:
    // "31012026" under "DDMMYYYY" gives 31, 1 and 2026. A '-' before the digits is skipped as a
    // separator, so the result is not negative.
    auto readNumber = [&](int maxDigits) -> int {
        skipSeparators();
        long long v = 0;
        int n = 0;
        while (pos < s.size() && n < maxDigits && isAsciiDigit(s[pos])) {
            v = v * 10 + (s[pos] - '0');
            ++pos;
            ++n;
        }
        if (n == 0)
            throw FormatError("ORA-01858: a non-numeric character was found where a numeric was expected");
        return static_cast<int>(v);
    };

    for (const DateToken& t : tokens) {
        if (t.kind == Tok::FillMode || t.kind == Tok::Exact)
            continue;
        if (t.kind == Tok::Literal) {
            // Punctuation matches any punctuation; quoted words must be there.
            bool word = false;
            for (char ch : t.text)
                word = word || std::isalnum(static_cast<unsigned char>(ch));
            if (!word) {
                skipSeparators();
                continue;
            }
            skipSeparators();
            std::string word_;
            for (char ch : trim(t.text))
                word_.push_back(upper(ch));
            // A text that has already ended fails here as well, whereas an element in the same
            // place would keep its default.
            if (!startsWithWord(s, pos, word_.c_str()))
                throw FormatError("ORA-01861: literal does not match format string");
            pos += word_.size();
            continue;
        }
        skipSeparators();
        // This lets "31/01" pass under "DD/MM/YYYY" as a day of the current year.
        if (pos >= s.size())
            break; // the rest of the mask keeps its defaults
        switch (t.kind) {
        case Tok::Year4:
            year = readNumber(4);
            break;
        case Tok::Year3:
            year = today.year / 1000 * 1000 + readNumber(3);
            break;
        case Tok::Year2:
            // YY stays in the current century: with 2026 as the current year, "98" gives 2098 here
            // and 1998 under RR.
            year = today.year / 100 * 100 + readNumber(2);
            break;
        case Tok::Year1:
            year = today.year / 10 * 10 + readNumber(1);
            break;
        case Tok::RYear4:
        case Tok::RYear2: {
            const std::size_t start = pos;
            // RR reads up to four digits as well, so it takes "1998" and "98" alike.
            const int v = readNumber(4);
            std::size_t digitsRead = 0;
            for (std::size_t k = start; k < pos; ++k)
                digitsRead += isAsciiDigit(s[k]) ? 1 : 0;
            // The number of digits typed decides, not their value: "26" goes through centuryYear,
            // while "0026" is the year 26.
            year = digitsRead <= 2 ? centuryYear(v) : v;
            break;
        }
        case Tok::Month: {
            month = readNumber(2);
            if (month < 1 || month > 12)
                throw FormatError("ORA-01843: not a valid month");
            break;
        }
        case Tok::MonthName:
        case Tok::MonthShort: {
            // Full names must be tried first: the short table would match "MAR" in "MARÇO" and
            // leave "ÇO" in the text. Both elements accept either form.
            int m = matchName(s, pos, lang.months, 12);
            if (m < 0)
                m = matchName(s, pos, lang.monthsShort, 12);
            if (m < 0)
                throw FormatError("ORA-01843: not a valid month");
            month = m + 1;
            break;
        }
        case Tok::Day:
            day = readNumber(2);
            if (day < 1 || day > 31)
                throw FormatError("ORA-01847: day of month must be between 1 and last day of month");
            break;
        case Tok::DayOfYear: {
            const int v = readNumber(3);
            if (v < 1 || v > 366)
                throw FormatError("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
            // A negative value cannot be taken for a month. It has to wait because the year, which
            // sets the length of February, may stand later in the mask.
            month = -v; // a day of the year, resolved below
            break;
        }
        case Tok::DayOfWeek: {
            // A weekday must be valid and is read past, but it sets no part of the date.
            const int v = readNumber(1);
            if (v < 1 || v > 7)
                throw FormatError("ORA-01846: not a valid day of the week");
            break;
        }
        case Tok::DayName:
        case Tok::DayShort: {
            int d = matchName(s, pos, lang.days, 7);
            if (d < 0)
                d = matchName(s, pos, lang.daysShort, 7);
            if (d < 0)
                throw FormatError("ORA-01846: not a valid day of the week");
            break;
        }
        case Tok::Quarter:
            throw FormatError("ORA-01820: format code cannot appear in date input format");
        case Tok::Hour24:
            hour = readNumber(2);
            if (hour > 23)
                throw FormatError("ORA-01850: hour must be between 0 and 23");
            break;
        case Tok::Hour12:
            hour12 = true;
            hour = readNumber(2);
            if (hour < 1 || hour > 12)
                throw FormatError("ORA-01849: hour must be between 1 and 12");
            break;
        case Tok::Minute:
            minute = readNumber(2);
            if (minute > 59)
                throw FormatError("ORA-01851: minutes must be between 0 and 59");
            break;
        case Tok::Second:
            second = readNumber(2);
            if (second > 59)
                throw FormatError("ORA-01852: seconds must be between 0 and 59");
            break;
        case Tok::SecondsOfDay:
            secondsOfDay = readNumber(5);
            if (secondsOfDay > 86399)
                throw FormatError("ORA-01853: seconds in day must be between 0 and 86399");
            break;
        case Tok::Meridian:
            if (startsWithWord(s, pos, "AM") || startsWithWord(s, pos, "A.M."))
                pm = 0;
            else if (startsWithWord(s, pos, "PM") || startsWithWord(s, pos, "P.M."))
                pm = 1;
            else
                throw FormatError("ORA-01855: AM/A.M. or PM/P.M. required");
            // A dot after the first letter marks the four-character form. Reading s[pos + 1] is
            // within the text because one of the words has just matched.
            pos += s[pos + 1] == '.' ? 4 : 2;
            break;
        default:
            break;
        }
    }
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
    // Only blanks may follow the date: the "x" in "31/01/2026x" is refused, not ignored.
    if (pos != s.size())
        throw FormatError("ORA-01830: date format picture ends before converting entire input string");
    if (year < 1 || year > 9999)
        throw FormatError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (hour12 || pm >= 0) {
        // 12 has to become 0 before PM adds its 12 hours: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        if (hour12 && hour == 12)
            hour = 0;
        if (pm == 1)
            hour += 12;
    }
    // SSSSS overrides the hour, minute and second elements wherever it stands in the mask: 3661
    // gives 01:01:01.
    if (secondsOfDay >= 0) {
        hour = secondsOfDay / 3600;
        minute = secondsOfDay / 60 % 60;
        second = secondsOfDay % 60;
    }
    if (month < 0) {
        int yday = -month;
        const int length = daysInMonth(year, 2) == 29 ? 366 : 365;
        if (yday > length)
            throw FormatError("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        // Takes off whole months until the rest fits. Day 60 goes 60, 29, 1 in a common year and
        // ends at 1 March; in a leap year it stops at 29 February. The length check above keeps
        // the loop within twelve months.
        for (month = 1; yday > daysInMonth(year, month); ++month)
            yday -= daysInMonth(year, month);
        day = yday;
    }
    // Needs the final year and month: 31 passes the check made while reading but fails here in
    // April, and 29 February depends on the year.
    if (day > daysInMonth(year, month))
        throw FormatError("ORA-01847: day of month must be between 1 and last day of month");
    CivilDateTime c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    return encodeDateTime(c);
}

DateTime toDate(const std::string& text, const NlsSettings& nls) { return toDate(text, nls.dateFormat, nls); }

} // namespace platform::sys
