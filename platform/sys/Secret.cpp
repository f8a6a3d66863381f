#include "platform/sys/Secret.h"

#include <new>
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace platform::sys {

namespace {

constexpr std::string_view kPrefix = "zsb1:";
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}

} // namespace

std::optional<SecretKey> SecretKeyFromHex(std::string_view hex)
{
    ensureSodium();
    SecretKey key {};
    std::size_t n = 0;
    const char* end = nullptr;
    if (hex.size() != 2 * key.size() ||
        sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &n, &end) != 0 || n != key.size() ||
        end != hex.data() + hex.size())
        return std::nullopt;
    return key;
}

bool IsSealedSecret(std::string_view stored) { return stored.substr(0, kPrefix.size()) == kPrefix; }

std::string SealSecret(const SecretKey& key, std::string_view secret)
{
    ensureSodium();
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), nonce, key.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
    text.resize(text.size() - 1); // the terminating zero
    sodium_memzero(box.data(), box.size());
    return std::string(kPrefix) + text;
}

std::optional<std::string> OpenSecret(const SecretKey& key, std::string_view sealed)
{
    ensureSodium();
    if (!IsSealedSecret(sealed))
        return std::nullopt;
    const std::string_view text = sealed.substr(kPrefix.size());
    if (text.empty())
        return std::nullopt;
    std::vector<unsigned char> box(text.size());
    std::size_t n = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &n, nullptr, kBase64) != 0 ||
        n < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const unsigned char* nonce = box.data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t cipherSize = n - crypto_secretbox_NONCEBYTES;
    std::string secret(cipherSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), cipher, cipherSize, nonce,
                                   key.data()) != 0)
        return std::nullopt;
    return secret;
}

void WipeSecret(std::string& secret)
{
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace platform::sys
