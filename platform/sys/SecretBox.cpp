#include "platform/sys/SecretBox.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace platform::sys {

namespace {

constexpr std::string_view kVersion = "v1:";

void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// The box's key: a keyed hash of the key text, under a fixed context of its own.
std::vector<unsigned char> boxKey(std::string_view keyText) {
    if (keyText.empty()) throw std::invalid_argument("an empty key cannot seal a secret");
    static constexpr unsigned char context[] = "zepta secret box v1";
    std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char *>(keyText.data()), keyText.size(),
                       context, sizeof context - 1);
    return key;
}

} // namespace

std::string sealSecret(std::string_view keyText, std::string_view secret) {
    ensureSodium();
    std::vector<unsigned char> key = boxKey(keyText);
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char *nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(secret.data()),
                          secret.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return std::string(kVersion) + text;
}

std::optional<std::string> openSecret(std::string_view keyText, std::string_view sealed) {
    if (keyText.empty() || sealed.substr(0, kVersion.size()) != kVersion) return std::nullopt;
    ensureSodium();
    sealed.remove_prefix(kVersion.size());
    if (sealed.empty()) return std::nullopt;
    std::vector<unsigned char> box(sealed.size());
    std::size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    std::vector<unsigned char> key = boxKey(keyText);
    std::string secret(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(secret.data()),
                                                  box.data() + crypto_secretbox_NONCEBYTES,
                                                  length - crypto_secretbox_NONCEBYTES, box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    if (opened != 0) return std::nullopt;
    return secret;
}

void wipe(std::string &text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

} // namespace platform::sys
