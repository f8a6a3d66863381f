#include "platform/sys/AmountInWords.h"

#include "platform/sys/Rounding.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform::sys {

namespace {

const char* const kUnits[] = {"zero",     "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                              "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                              "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kTens[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                             "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kHundreds[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

struct Scale {
    const char* singular;
    const char* plural;
};
// Index 0 is the units group; 1 thousands; 2 millions ...
const Scale kScales[] = {
    {"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

// 1 to 999.
std::string groupInWords(int n)
{
    if (n == 100)
        return "cem";
    std::string out;
    const int h = n / 100, rest = n % 100;
    if (h)
        out = kHundreds[h];
    if (rest) {
        if (!out.empty())
            out += " e ";
        if (rest < 20) {
            out += kUnits[rest];
        } else {
            out += kTens[rest / 10];
            if (rest % 10)
                out += std::string(" e ") + kUnits[rest % 10];
        }
    }
    return out;
}

std::string wholeInWords(long long value)
{
    if (value == 0)
        return "zero";
    std::vector<int> groups; // least significant first
    for (long long v = value; v > 0; v /= 1000)
        groups.push_back(static_cast<int>(v % 1000));
    int last = 0; // lowest non-zero group
    while (groups[static_cast<std::size_t>(last)] == 0)
        ++last;
    std::string out;
    for (int g = static_cast<int>(groups.size()) - 1; g >= 0; --g) {
        const int n = groups[static_cast<std::size_t>(g)];
        if (n == 0)
            continue;
        std::string part;
        if (g == 1 && n == 1) {
            part = "mil";
        } else {
            part = groupInWords(n);
            if (g > 0)
                part += std::string(" ") + (n == 1 ? kScales[g].singular : kScales[g].plural);
        }
        if (!out.empty()) {
            // The last group joins with "e" when it is below a hundred or a round hundred.
            const bool joinWithE = g == last && (n < 100 || n % 100 == 0);
            out += joinWithE ? " e " : ", ";
        }
        out += part;
    }
    return out;
}

} // namespace

std::string numberInWords(long long value)
{
    if (value < 0)
        return "menos " + numberInWords(-value);
    if (value >= 1000000000000000LL)
        throw std::invalid_argument("Number too large to write out");
    return wholeInWords(value);
}

std::string amountInWords(double value, const CurrencyWords& words)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Amount is not a number");
    const double rounded = roundHalfAwayFromZero(value, 2);
    if (std::fabs(rounded) >= 1e15)
        throw std::invalid_argument("Amount too large to write out");
    if (rounded < 0)
        return "menos " + amountInWords(-rounded, words);
    const long long cents = std::llround(rounded * 100);
    const long long whole = cents / 100;
    const int fraction = static_cast<int>(cents % 100);
    std::string out;
    if (whole > 0) {
        out = wholeInWords(whole);
        // "um milhão de reais": a round million, billion ... takes "de".
        if (whole >= 1000000 && whole % 1000000 == 0)
            out += " de";
        out += " " + (whole == 1 ? words.unitSingular : words.unitPlural);
    }
    if (fraction > 0) {
        if (!out.empty())
            out += " e ";
        out += wholeInWords(fraction) + " " + (fraction == 1 ? words.centSingular : words.centPlural);
    }
    if (out.empty())
        out = "zero " + words.unitPlural;
    return out;
}

} // namespace platform::sys
