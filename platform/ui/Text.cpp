/*
 * Converts between UTF-8 bytes and 32-bit code points, and compares and counts UTF-8 text by
 * letter. Decode turns bytes it cannot read into U+FFFD instead of failing, so it returns a text
 * for any input. Case changes are left to platform::sys, one code point at a time, and SameText
 * uses the same rules.
 */
#include "platform/ui/Text.h"
#include "platform/sys/Text.h"

namespace platform::ui::text {

std::u32string Decode(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c >> 5) == 6) {
            // The lead byte gives its low bits and each following byte adds six. For C3 A9, 0xC3 &
            // 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
            cp = c & 0x1F;
            extra = 1;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The text ends inside a sequence.
            if (i + size_t(k) >= s.size()) {
                ok = false;
                break;
            }
            unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string Encode(char32_t c)
{
    std::string out;
    // The size of the code point picks one to four bytes. U+20AC is below 0x10000 and becomes E2
    // 82 AC.
    if (c < 0x80)
        out.push_back(char(c));
    else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string Encode(std::u32string_view t)
{
    std::string out;
    out.reserve(t.size());
    for (char32_t c : t)
        out += Encode(c);
    return out;
}

char32_t Upper(char32_t c) { return sys::upperLetter(c); }
char32_t Lower(char32_t c) { return sys::lowerLetter(c); }

std::u32string Upper(std::u32string s)
{
    for (auto& c : s)
        c = Upper(c);
    return s;
}

std::u32string Lower(std::u32string s)
{
    for (auto& c : s)
        c = Lower(c);
    return s;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Changing case keeps byte lengths, so texts of different lengths never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = a[i], y = b[i];
        // The bytes before i are ASCII in both texts, so i starts a character in each and the rest
        // can be compared as whole UTF-8 text.
        if (x >= 0x80 || y >= 0x80)
            return sys::upperCase(a.substr(i)) == sys::upperCase(b.substr(i));
        if (x != y && sys::upperLetter(x) != sys::upperLetter(y))
            return false;
    }
    return true;
}

int Length(std::string_view s)
{
    int n = 0;
    // Continuation bytes (binary 10xxxxxx) are not counted, so C3 A9 counts as one character.
    for (unsigned char c : s)
        if ((c >> 6) != 2)
            ++n;
    return n;
}

} // namespace platform::ui::text
