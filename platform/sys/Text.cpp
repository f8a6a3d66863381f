#include "platform/sys/Text.h"

namespace platform::sys {

namespace {

// Length of the valid UTF-8 sequence at i and its code point; 1 and the byte for an invalid one.
std::size_t sequenceAt(std::string_view s, std::size_t i, char32_t& cp) {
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

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 0) return c - 1;
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return c + 1;
    return c;
}

template <typename Map>
std::string mapped(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        const std::size_t len = sequenceAt(s, i, cp);
        if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) out.push_back(s[i]);  // invalid byte kept
        else append(out, map(cp));
        i += len;
    }
    return out;
}

} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < text.size(); i += sequenceAt(text, i, cp)) ++n;
    return n;
}

std::string substrCharacters(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t i = 0, index = 0;
    char32_t cp;
    while (i < text.size() && index < start) {
        i += sequenceAt(text, i, cp);
        ++index;
    }
    std::size_t end = i;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) end += sequenceAt(text, end, cp);
    return std::string(text.substr(i, end - i));
}

std::string leftCharacters(std::string_view text, std::size_t count) { return substrCharacters(text, 0, count); }

std::string upperCase(std::string_view text) { return mapped(text, toUpper); }
std::string lowerCase(std::string_view text) { return mapped(text, toLower); }

} // namespace platform::sys
