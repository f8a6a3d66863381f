#pragma once
// UTF-8 helpers of the form layer: editing counts characters, not bytes.
#include <string>
#include <string_view>

namespace platform::ui::text {

std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);
std::string Encode(char32_t c);
// Letter case as platform::sys changes it (ASCII, Latin-1 and Latin Extended-A letters).
char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
std::u32string Upper(std::u32string s);
std::u32string Lower(std::u32string s);
// Case-insensitive equality of UTF-8 texts (the same letters).
bool SameText(std::string_view a, std::string_view b);
int Length(std::string_view utf8);

} // namespace platform::ui::text
