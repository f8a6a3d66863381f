#include "platform/sys/Text.h"

#include <gtest/gtest.h>

using namespace platform::sys;

TEST(Text, CountsAndCutsCharacters)
{
    EXPECT_EQ(characterCount("ação"), 4u);
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("a\xFF"
                             "b"),
              3u); // an invalid byte is one character
    EXPECT_EQ(characterCount("\xC3"), 1u); // a cut sequence too
    EXPECT_EQ(leftCharacters("Número Carcaça", 6), "Número");
    EXPECT_EQ(substrCharacters("Número Carcaça", 7, 3), "Car");
    EXPECT_EQ(substrCharacters("Número", 4), "ro");
    EXPECT_EQ(substrCharacters("abc", 5, 2), "");
    EXPECT_EQ(leftCharacters("€uro", 1), "€");
}

TEST(Text, LetterCaseOfAccentedLetters)
{
    EXPECT_EQ(upperCase("um real e cinquenta centavos"), "UM REAL E CINQUENTA CENTAVOS");
    EXPECT_EQ(upperCase("três milhões, ação, pão, é, ü, ñ"), "TRÊS MILHÕES, AÇÃO, PÃO, É, Ü, Ñ");
    EXPECT_EQ(lowerCase("SÃO JOÃO ÇÉÚ"), "são joão çéú");
    EXPECT_EQ(upperCase("ÿ × ÷ ß"), "Ÿ × ÷ ß");
    EXPECT_EQ(upperCase("œ ł"), "Œ Ł");
    EXPECT_EQ(lowerCase("Œ Ł"), "œ ł");
    EXPECT_EQ(upperCase("a\xFF"
                        "b"),
              "A\xFF"
              "B");
}

// Each small letter with its capital: upperCase/lowerCase on the text and upperLetter/lowerLetter
// on the code point, both ways.
TEST(Text, LetterCasePairsOfEachLatinBlock)
{
    struct Pair {
        const char* small;
        const char* capital;
        char32_t smallLetter, capitalLetter;
    };
    const Pair pairs[] = {
        {"a", "A", U'a', U'A'},
        {"z", "Z", U'z', U'Z'},
        // Latin-1 Supplement
        {"à", "À", U'à', U'À'},
        {"ç", "Ç", U'ç', U'Ç'},
        {"ø", "Ø", U'ø', U'Ø'},
        {"þ", "Þ", U'þ', U'Þ'},
        {"ÿ", "Ÿ", U'ÿ', U'Ÿ'},
        // Latin Extended-A, where capitals are even, then odd (Ĺ..ň, Ź..ž), then even again
        {"ā", "Ā", U'ā', U'Ā'},
        {"į", "Į", U'į', U'Į'},
        {"ĳ", "Ĳ", U'ĳ', U'Ĳ'},
        {"ķ", "Ķ", U'ķ', U'Ķ'},
        {"ĺ", "Ĺ", U'ĺ', U'Ĺ'},
        {"ň", "Ň", U'ň', U'Ň'},
        {"ŋ", "Ŋ", U'ŋ', U'Ŋ'},
        {"œ", "Œ", U'œ', U'Œ'},
        {"ŷ", "Ŷ", U'ŷ', U'Ŷ'},
        {"ź", "Ź", U'ź', U'Ź'},
        {"ž", "Ž", U'ž', U'Ž'},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.small);
        EXPECT_EQ(upperCase(p.small), p.capital);
        EXPECT_EQ(lowerCase(p.capital), p.small);
        EXPECT_EQ(upperCase(p.capital), p.capital);
        EXPECT_EQ(lowerCase(p.small), p.small);
        EXPECT_EQ(upperLetter(p.smallLetter), p.capitalLetter);
        EXPECT_EQ(lowerLetter(p.capitalLetter), p.smallLetter);
    }
    EXPECT_EQ(upperCase("Łódź, Škoda, Ærø"), "ŁÓDŹ, ŠKODA, ÆRØ");
    EXPECT_EQ(lowerCase("ŁÓDŹ, ŠKODA, ÆRØ"), "łódź, škoda, ærø");
}

// Letters without a one-letter counterpart of their own in these blocks (ß, ĸ, ŉ; µ whose capital
// is Greek; ı, İ, ſ whose counterparts already pair with other letters), signs, other scripts and
// invalid UTF-8 come back byte for byte.
TEST(Text, LetterCaseLeavesEverythingElseAsItIs)
{
    const char* const unchanged[] = {
        "ß", "ĸ",    "ŉ",    "µ",    "ı",     "İ",    "ſ",        "× ÷ @ [ ` {", "€",        "Ω ω",          "ḁ",
        "😀", "0123", "\xFF", "\xC3", "1\xC3", "\xA1", "\xC1\xA1", "\xC3\xC3",    "\xE2\x82", "\xF0\x9F\x98",
    };
    for (const char* t : unchanged) {
        SCOPED_TRACE(t);
        EXPECT_EQ(upperCase(t), t);
        EXPECT_EQ(lowerCase(t), t);
    }
    for (char32_t c : {U'ß', U'ĸ', U'ŉ', U'µ', U'ı', U'İ', U'ſ', U'×', U'Ω', U'\x1E00'}) {
        EXPECT_EQ(upperLetter(c), c);
        EXPECT_EQ(lowerLetter(c), c);
    }
    // Letters next to invalid bytes still change; the invalid bytes do not take the next byte along.
    EXPECT_EQ(lowerCase("\xC3"
                        "A"),
              "\xC3"
              "a");
    EXPECT_EQ(upperCase("\xC3\xC3\xA1x"), "\xC3\xC3\x81X");
    EXPECT_EQ(upperCase("\xE2\xC3\xA7"
                        "a"),
              "\xE2\xC3\x87"
              "A");
}

// Long texts change case eight ASCII bytes at a time: the same as each character alone, whatever
// the offset of the accented letters, the characters just outside A..Z and a..z, and the length.
TEST(Text, LongTextsChangeCaseAsEachCharacterAlone)
{
    const char* const textos[] = {
        "francisca lima souza pecuária 1999",
        "FRANCISCA LIMA SOUZA PECUÁRIA 1999",
        "@AZ[`az{ @AZ[`az{ ~\x7F",
        "abcdefgh",
        "abcdefghi",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789",
        "1234567ção 12345678ÇÃO abcdefgé ABCDEFGÉ",
        "ÿÿÿÿÿÿÿÿÿ Ÿ aaaaaaa\xC3",
    };
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        const std::string t = texto;
        std::string maiusculas, minusculas;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t n = 1;
            while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80)
                ++n;
            maiusculas += upperCase(t.substr(i, n));
            minusculas += lowerCase(t.substr(i, n));
            i += n;
        }
        EXPECT_EQ(upperCase(t), maiusculas);
        EXPECT_EQ(lowerCase(t), minusculas);
    }
}

TEST(Text, TrimDropsOnlyTheGivenBytesAtBothEnds)
{
    struct Case {
        const char* text;
        const char* blanks;
        const char* expected;
    };
    const Case cases[] = {
        {" \t a b \r\n", " \t\r\n", "a b"}, {"   ", " \t\r\n", ""}, {"", " \t\r\n", ""},
        {"\tação\t", " ", "\tação\t"},      {"  x  ", " ", "x"},    {"x", " ", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trim(c.text, c.blanks), c.expected);
    }
    EXPECT_EQ(trim("\n ok\r"), "ok");
}
