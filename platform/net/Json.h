#pragma once
// JSON documents. The value type is nlohmann-json's ordered variant: objects keep their keys in
// insertion order, as the documents sent to outside services must. It is exposed on purpose,
// in this header only (the HTTP, mail and SOAP headers do not include it), so that only the
// units that build or read documents pay for it.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::net {

using Json = nlohmann::ordered_json;

// A text that is not valid JSON, or a value that cannot be written or read as asked.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a JSON text (any JSON value). Raises JsonError with a message fit for the user.
Json ParseJson(std::string_view text);

// Parses a JSON text that must be an object.
Json ParseJsonObject(std::string_view text);

// The compact text of a value, UTF-8 kept as it is. Raises JsonError on a text that is not UTF-8.
std::string ToText(const Json& value);

// A JSON number from its decimal text ("123", "-4.5", "1e3"; blanks around it are ignored).
// Raises JsonError when the text is not a number, so no text ever reaches a document unquoted.
Json NumberFromText(std::string_view text);

// Member readers for documents received from outside: the member's value when it is present with
// the expected type, else the fallback. A number read as text gives its JSON text.
std::string TextMember(const Json& object, std::string_view key, std::string fallback = {});
bool BoolMember(const Json& object, std::string_view key, bool fallback = false);

} // namespace platform::net
