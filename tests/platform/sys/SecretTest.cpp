// Secrets sealed with an installation's key: opened again with that key only, never the same
// text twice, an altered or foreign text refused.
#include "platform/sys/Secret.h"
#include <gtest/gtest.h>

namespace sys = platform::sys;

namespace {

const char* const kHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

TEST(SecretTest, ASealedSecretOpensWithItsKeyOnly)
{
    const sys::SecretKey key = *sys::SecretKeyFromHex(kHex);
    const sys::SecretKey other = *sys::SecretKeyFromHex(std::string(64, 'f'));
    for (const std::string& secret : {std::string("s3nh@ çã"), std::string(), std::string(300, 'x')}) {
        const std::string sealed = sys::SealSecret(key, secret);
        EXPECT_TRUE(sys::IsSealedSecret(sealed));
        EXPECT_EQ(sealed.find(secret.empty() ? "\x01" : secret), std::string::npos);
        EXPECT_EQ(sys::OpenSecret(key, sealed), secret);
        EXPECT_NE(sys::SealSecret(key, secret), sealed) << "a nonce was used twice";
        EXPECT_EQ(sys::OpenSecret(other, sealed), std::nullopt);
        std::string altered = sealed;
        altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
        EXPECT_EQ(sys::OpenSecret(key, altered), std::nullopt);
    }
    // a password of up to 40 characters fits the column it is kept in
    EXPECT_LE(sys::SealSecret(key, std::string(40, 'x')).size(), 200u);
    for (const char* stored : {"senha", "zsb1:", "zsb1:!!!!", "zsb1:AAAA"}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(sys::OpenSecret(key, stored), std::nullopt);
    }
    EXPECT_FALSE(sys::IsSealedSecret("senha"));
}

TEST(SecretTest, AKeyIsSixtyFourHexadecimalDigits)
{
    EXPECT_TRUE(sys::SecretKeyFromHex(kHex));
    EXPECT_TRUE(sys::SecretKeyFromHex(std::string(64, 'A')));
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'g'),
                                   std::string(62, 'a') + " a"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sys::SecretKeyFromHex(bad));
    }
}

} // namespace
