#include "platform/sys/SecretBox.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sys;

TEST(SecretBox, SealedSecretOpensOnlyUnderItsKeyAndUnchanged) {
    const std::string sealed = sealSecret("chave da instalação", "s3gredo ç");
    EXPECT_EQ(sealed.rfind("v1:", 0), 0u);
    EXPECT_EQ(sealed.find("s3gredo"), std::string::npos);
    EXPECT_NE(sealSecret("chave da instalação", "s3gredo ç"), sealed) << "a fresh nonce every time";
    EXPECT_EQ(openSecret("chave da instalação", sealed), "s3gredo ç");
    EXPECT_EQ(openSecret("outra chave", sealed), std::nullopt);
    EXPECT_EQ(openSecret("", sealed), std::nullopt);
    std::string changed = sealed;
    changed[changed.size() - 3] = changed[changed.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(openSecret("chave da instalação", changed), std::nullopt);
    for (const char *bad : {"", "s3gredo", "v1:", "v1:!!!!", "v1:AAAA"})
        EXPECT_EQ(openSecret("chave da instalação", bad), std::nullopt) << bad;
    EXPECT_EQ(openSecret("k", sealSecret("k", "")), "");
    EXPECT_THROW(sealSecret("", "x"), std::invalid_argument);
    std::string password = "s3gredo";
    wipe(password);
    EXPECT_TRUE(password.empty());
}

} // namespace
