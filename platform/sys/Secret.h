#pragma once
// Secrets kept at rest (a password an installation stores for an outside service): sealed with
// a key of the installation's own (libsodium's secret box, a fresh nonce each time) into a text
// that fits a text column, and opened only where the secret is used.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sys {

using SecretKey = std::array<unsigned char, 32>;

// A key written as 64 hexadecimal digits; nullopt for anything else.
std::optional<SecretKey> SecretKeyFromHex(std::string_view hex);

// Whether a stored text is a sealed secret (rather than one kept in the clear).
bool IsSealedSecret(std::string_view stored);
// The sealed form of a secret: "zsb1:" and the nonce and box in base64.
std::string SealSecret(const SecretKey& key, std::string_view secret);
// The secret again; nullopt when the text is not sealed with this key (another key, altered).
std::optional<std::string> OpenSecret(const SecretKey& key, std::string_view sealed);

// Overwrites a secret's bytes before the text is released (a password once used), and empties it.
void WipeSecret(std::string& secret);

} // namespace platform::sys
