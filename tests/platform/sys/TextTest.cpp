#include "platform/sys/Text.h"

#include <gtest/gtest.h>

using namespace platform::sys;

TEST(Text, CountsAndCutsCharacters) {
    EXPECT_EQ(characterCount("ação"), 4u);
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("a\xFF" "b"), 3u);       // an invalid byte is one character
    EXPECT_EQ(characterCount("\xC3"), 1u);            // a cut sequence too
    EXPECT_EQ(leftCharacters("Número Carcaça", 6), "Número");
    EXPECT_EQ(substrCharacters("Número Carcaça", 7, 3), "Car");
    EXPECT_EQ(substrCharacters("Número", 4), "ro");
    EXPECT_EQ(substrCharacters("abc", 5, 2), "");
    EXPECT_EQ(leftCharacters("€uro", 1), "€");
}

TEST(Text, LetterCaseOfAccentedLetters) {
    EXPECT_EQ(upperCase("um real e cinquenta centavos"), "UM REAL E CINQUENTA CENTAVOS");
    EXPECT_EQ(upperCase("três milhões, ação, pão, é, ü, ñ"), "TRÊS MILHÕES, AÇÃO, PÃO, É, Ü, Ñ");
    EXPECT_EQ(lowerCase("SÃO JOÃO ÇÉÚ"), "são joão çéú");
    EXPECT_EQ(upperCase("ÿ × ÷ ß"), "Ÿ × ÷ ß");
    EXPECT_EQ(upperCase("œ ł"), "Œ Ł");
    EXPECT_EQ(lowerCase("Œ Ł"), "œ ł");
    EXPECT_EQ(upperCase("a\xFF" "b"), "A\xFF" "B");
}
