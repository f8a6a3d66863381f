/*
 * Checks caseless comparison and case conversion of UTF-8 text, including letters without a
 * one-to-one counterpart and bytes that are not valid UTF-8.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(UiText, SameTextIgnoresTheCaseOfLatinLetters)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Edit1", "EDIT1", true}, {"", "", true},
        {"ação", "AÇÃO", true},   {"Łódź", "łÓDŹ", true},
        {"ÿ", "Ÿ", true},         {"Edit1", "Edit2", false},
        {"ab", "abc", false},     {"a", "á", false},
        {"ı", "I", false},        {"ß", "SS", false},
        {"a\xFF", "A\xFF", true}, {"a\xFF", "A\xFE", false}, // different invalid bytes are different texts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(text::SameText(c.a, c.b), c.same);
        // The result must not depend on the order of the arguments, so each pair is also compared
        // swapped.
        EXPECT_EQ(text::SameText(c.b, c.a), c.same);
    }
}

TEST(UiText, UpperAndLowerOfCodePoints)
{
    // Letters such as ß stay as they are, so conversion never turns one code point into two.
    EXPECT_EQ(text::Encode(text::Upper(text::Decode("łódź ÿ ß ı"))), "ŁÓDŹ Ÿ ß ı");
    EXPECT_EQ(text::Encode(text::Lower(text::Decode("ŁÓDŹ Ÿ İ"))), "łódź ÿ İ");
    EXPECT_EQ(text::Upper(U'ž'), U'Ž');
    EXPECT_EQ(text::Lower(U'Ĺ'), U'ĺ');
}
