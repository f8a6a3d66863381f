#pragma once
// UTF-8 texts counted and cut in characters (code points), and letter case of the Latin letters
// (a-z, the accented letters of Latin-1 and Latin Extended-A: "ação" <-> "AÇÃO", "łódź" <-> "ŁÓDŹ").
// Bytes that are not valid UTF-8 count as one character each and are kept as they are.
// Changing case never changes a text's length in bytes.
#include <string>
#include <string_view>

namespace platform::sys {

std::size_t characterCount(std::string_view text);
// `count` characters from the 0-based character `start` (fewer at the end of the text).
std::string substrCharacters(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
std::string leftCharacters(std::string_view text, std::size_t count);
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);
// The same written into out, which holds text.size() bytes.
void upperCaseInto(std::string_view text, char* out);
void lowerCaseInto(std::string_view text, char* out);
// The same for one code point; anything without a counterpart comes back as it is.
char32_t upperLetter(char32_t c);
char32_t lowerLetter(char32_t c);

// The text without the leading and trailing bytes found in `blanks` (blanks, tabs and line
// breaks unless told otherwise).
std::string trim(std::string_view text, std::string_view blanks = " \t\r\n");

} // namespace platform::sys
