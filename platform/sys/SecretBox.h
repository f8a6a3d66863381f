#pragma once
// A secret kept at rest (a stored mailbox password): authenticated encryption (libsodium's
// secretbox, XSalsa20-Poly1305) under a key derived from an installation's key text. The sealed
// form is printable text; a text that was changed, or sealed under another key, does not open.
#include <optional>
#include <string>
#include <string_view>

namespace platform::sys {

// `secret` sealed under `keyText` (which must not be empty): "v1:" and the base64 of a random
// nonce followed by the cipher text.
std::string sealSecret(std::string_view keyText, std::string_view secret);
// The secret of a sealed text; nothing when it is not one, was changed or has another key.
std::optional<std::string> openSecret(std::string_view keyText, std::string_view sealed);

// Overwrites the text's bytes before it is released (a password once used).
void wipe(std::string &text);

} // namespace platform::sys
