#pragma once
// Percent-encoding of URL components.
#include <string>
#include <string_view>

namespace platform::net {

// Encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~ as %XX.
std::string UrlEncode(std::string_view text);

// Decodes %XX escapes (a malformed escape is kept as written) and, when plusIsSpace, "+" as a blank.
std::string UrlDecode(std::string_view text, bool plusIsSpace = true);

} // namespace platform::net
