#pragma once
// UTF-8 texts counted and cut in characters (code points), and letter case for the Latin
// letters the suite's texts use (a-z and the accented letters: "ação" <-> "AÇÃO").
// Bytes that are not valid UTF-8 count as one character each and are kept as they are.
#include <string>
#include <string_view>

namespace platform::sys {

std::size_t characterCount(std::string_view text);
// `count` characters from the 0-based character `start` (fewer at the end of the text).
std::string substrCharacters(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
std::string leftCharacters(std::string_view text, std::size_t count);
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);

} // namespace platform::sys
