#include "platform/sys/Text.h"
#include <cstdint>
#include <cstring>

namespace platform::sys {

namespace {

// Length of the valid UTF-8 sequence at i and its code point; 1 and the byte for an invalid one.
std::size_t sequenceAt(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        cp = b;
        return 1;
    }
    char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            cp = b;
            return 1;
        }
        v = (v << 6) | (c & 0x3F);
    }
    cp = v;
    return len;
}

// Simple case pairs of Basic Latin, Latin-1 Supplement and Latin Extended-A (U+0000..U+017F).
// Letters without a counterpart of their own in this range keep their case: ß, ĸ, ŉ, µ
// (its capital is Greek), and ı, İ, ſ, whose counterparts I, i, S already pair with i, I, s.
constexpr char32_t kCaseEnd = 0x180;

struct CaseTables {
    char16_t upper[kCaseEnd];
    char16_t lower[kCaseEnd];
};

constexpr CaseTables makeCaseTables()
{
    CaseTables t {};
    for (char32_t c = 0; c < kCaseEnd; ++c)
        t.upper[c] = t.lower[c] = static_cast<char16_t>(c);
    auto pair = [&t](char32_t up, char32_t low) {
        t.upper[low] = static_cast<char16_t>(up);
        t.lower[up] = static_cast<char16_t>(low);
    };
    for (char32_t c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    for (char32_t c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pair(c, c + 32);
    pair(0x178, 0xFF);
    // Extended-A alternates capital and small letter; the capital is even, then odd, then even again.
    for (char32_t c = 0x100; c < 0x130; c += 2)
        pair(c, c + 1);
    for (char32_t c = 0x132; c < 0x138; c += 2)
        pair(c, c + 1);
    for (char32_t c = 0x139; c < 0x149; c += 2)
        pair(c, c + 1);
    for (char32_t c = 0x14A; c < 0x178; c += 2)
        pair(c, c + 1);
    for (char32_t c = 0x179; c < 0x17F; c += 2)
        pair(c, c + 1);
    return t;
}

constexpr CaseTables kCase = makeCaseTables();

// Every pair keeps the length of its UTF-8 form (ASCII stays ASCII, two bytes stay two bytes),
// so a folded text keeps the byte offsets of the original and can be folded in place.
constexpr bool keepsLength(const char16_t* table)
{
    for (char32_t c = 0; c < kCaseEnd; ++c)
        if ((c < 0x80) != (table[c] < 0x80) || table[c] >= kCaseEnd)
            return false;
    return true;
}
static_assert(keepsLength(kCase.upper) && keepsLength(kCase.lower));

// The ASCII letters are the only ASCII characters with a counterpart, 32 apart (what the
// eight-byte fold below relies on).
constexpr bool asciiLettersOnly()
{
    for (char32_t c = 0; c < 0x80; ++c) {
        const bool small = c >= 'a' && c <= 'z', capital = c >= 'A' && c <= 'Z';
        if (kCase.upper[c] != (small ? c - 32 : c) || kCase.lower[c] != (capital ? c + 32 : c))
            return false;
    }
    return true;
}
static_assert(asciiLettersOnly());

// Eight ASCII bytes at once: the letters from first to first + 25 ('a'..'z' or 'A'..'Z') change
// case (bit 0x20). No byte's sum carries into the next one, as every byte is below 0x80.
std::uint64_t flipAsciiLetters(std::uint64_t w, unsigned char first)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    const std::uint64_t fromFirst = w + kOnes * (0x80U - first);
    const std::uint64_t pastLast = w + kOnes * (0x80U - first - 26U);
    return w ^ ((fromFirst & ~pastLast & kHigh) >> 2);
}

// Folds into out: runs of eight ASCII bytes at once, other ASCII bytes through the table, and the
// two-byte sequences with leads C3..C5 (U+00C0..U+017F, the only non-ASCII letters with
// counterparts); everything else, invalid bytes included, is copied as it is.
void mapInto(std::string_view s, char* out, const char16_t* table)
{
    const std::size_t n = s.size();
    const unsigned char first = table == kCase.upper ? 'a' : 'A';
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                w = flipAsciiLetters(w, first);
                std::memcpy(out + i, &w, 8);
                i += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out[i++] = static_cast<char>(table[b]);
            continue;
        }
        out[i] = s[i];
        ++i;
        if (b < 0xC3 || b > 0xC5 || i == n)
            continue;
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80)
            continue;
        const char32_t m = table[((b & 0x1Fu) << 6) | (c & 0x3Fu)];
        out[i - 1] = static_cast<char>(0xC0 | (m >> 6));
        out[i] = static_cast<char>(0x80 | (m & 0x3F));
        ++i;
    }
}

std::string mapped(std::string_view s, const char16_t* table)
{
    std::string out(s.size(), '\0');
    mapInto(s, out.data(), table);
    return out;
}

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < text.size(); i += sequenceAt(text, i, cp))
        ++n;
    return n;
}

std::string substrCharacters(std::string_view text, std::size_t start, std::size_t count)
{
    std::size_t i = 0, index = 0;
    char32_t cp;
    while (i < text.size() && index < start) {
        i += sequenceAt(text, i, cp);
        ++index;
    }
    std::size_t end = i;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken)
        end += sequenceAt(text, end, cp);
    return std::string(text.substr(i, end - i));
}

std::string leftCharacters(std::string_view text, std::size_t count) { return substrCharacters(text, 0, count); }

std::string upperCase(std::string_view text) { return mapped(text, kCase.upper); }
std::string lowerCase(std::string_view text) { return mapped(text, kCase.lower); }
void upperCaseInto(std::string_view text, char* out) { mapInto(text, out, kCase.upper); }
void lowerCaseInto(std::string_view text, char* out) { mapInto(text, out, kCase.lower); }
char32_t upperLetter(char32_t c) { return c < kCaseEnd ? kCase.upper[c] : c; }
char32_t lowerLetter(char32_t c) { return c < kCaseEnd ? kCase.lower[c] : c; }

std::string trim(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace platform::sys
