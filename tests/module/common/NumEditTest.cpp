// The numeric edit: typing, the minus key, the decimal separator, a full fraction, pasting, the
// range check on leaving and reading the value from its text (pt-BR separators).
#include "module/common/NumEdit.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using zepta::TNumEdit;

class NumEditTest : public ui::testing::UiFixture {
protected:
    // Form and application own the controls, the members only point to them. The focus is set last
    // because typed keys go to the focused control.
    void SetUp() override
    {
        form = ui::TForm::Create<ui::TForm>(&ui::Application());
        form->SetName("F_Teste");
        num = ui::Make<TNumEdit>(form, "NumEdit1");
        num->SetParent(form);
        other = ui::Make<ui::TEdit>(form, "Edit1");
        other->SetParent(form);
        form->ShowForm();
        form->FocusControl(num);
    }
    // Puts a text and a selection into the focused control.
    void state(const std::string& text, int start, int length)
    {
        // The text comes first: the selection is given in positions of the new text.
        num->SetText(text);
        num->UserSetSelection(start, length);
    }
    ui::TForm* form = nullptr;
    TNumEdit* num = nullptr;
    ui::TEdit* other = nullptr;
};

TEST_F(NumEditTest, TypingTable)
{
    // The caret is the position after typing, and beeps counts the refused keys of the whole typed
    // string, so "1a 2" gives 2.
    struct Case {
        const char* what;
        const char* text;
        int selStart, selLength, decimals;
        const char* typed;
        const char* expected;
        int caret;
        int beeps;
    };
    // With two decimals, a comma typed after the 1 of "12345" gives "1,2345", cut to "1,23" with
    // the caret behind the comma at 2. Typing 9 at position 2 of "1,23" gives "1,923", and the
    // last digit drops to leave "1,92". A comma typed into "12,3" adds nothing and moves the caret
    // from 1 to 3.
    const Case cases[] = {
        {"digits and a comma", "", 0, 0, 2, "123,4", "123,4", 5, 0},
        {"a point gives the locale's separator", "", 0, 0, 2, "12.5", "12,5", 4, 0},
        {"letters and blanks are refused", "", 0, 0, 2, "1a 2", "12", 2, 2},
        {"no separator without decimals", "", 0, 0, 0, "1,2", "12", 2, 1},
        {"second separator jumps behind the first", "12,3", 1, 0, 2, ",", "12,3", 3, 0},
        {"separator early cuts the fraction to fit", "12345", 1, 0, 2, ",", "1,23", 2, 0},
        {"separator replaces a whole selection", "12,34", 0, 5, 2, ",", ",", 1, 0},
        {"fraction full, caret at the end: refused", "1,23", 4, 0, 2, "4", "1,23", 4, 1},
        {"fraction full, caret inside: last digit drops", "1,23", 2, 0, 2, "9", "1,92", 3, 0},
        {"fraction full: backspace still works", "1,23", 4, 0, 2, "\b", "1,2", 3, 0},
        {"fraction full: integer part still typed", "1,23", 1, 0, 2, "5", "15,23", 2, 0},
        {"before a leading minus only the minus", "-12", 0, 0, 2, "5", "-12", 0, 1},
        {"typing over a whole selection", "12,34", 0, 5, 2, "7", "7", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decimals come before the text, since changing them rewrites the text from the value.
        num->SetDecimals(c.decimals);
        state(c.text, c.selStart, c.selLength);
        // The driver's counter runs on through the test, so each case compares it with its own
        // starting point.
        int before = driver.Beeps();
        form->TypeText(c.typed);
        EXPECT_EQ(num->Text(), c.expected);
        EXPECT_EQ(num->SelStart(), c.caret);
        EXPECT_EQ(driver.Beeps() - before, c.beeps);
    }
}

TEST_F(NumEditTest, TypedValueShowsFormattedWithoutFocus)
{
    num->SetText("");
    form->TypeText("1234,5");
    EXPECT_DOUBLE_EQ(num->Value(), 1234.5);
    EXPECT_EQ(num->Text(), "1234,5"); // plain while focused
    form->FocusControl(other);
    // Without the focus the same value is shown with a thousands point and filled up to two
    // decimals: "1234,5" becomes "1.234,50". Turning the separator off removes only the point.
    EXPECT_EQ(num->DisplayText(), "1.234,50");
    num->SetShowSeparator(false);
    EXPECT_EQ(num->DisplayText(), "1234,50");
    // Entering again rewrites the text in fixed notation, all selected.
    form->FocusControl(num);
    EXPECT_EQ(num->Text(), "1234,50");
    // All seven characters of "1234,50" are selected, so the next key typed replaces the number.
    EXPECT_EQ(num->SelLength(), 7);
}

TEST_F(NumEditTest, MinusKeyTable)
{
    struct Case {
        const char* what;
        const char* text;
        int selStart, selLength;
        const char* expected;
        int caret;
    };
    // The caret follows its digit: adding the sign moves it one to the right (2 to 3 in "12"),
    // removing it one to the left (3 to 2), but not below 0. Only a selection of the whole text is
    // replaced, which leaves a lone "-"; a partial one is ignored and the sign toggles.
    const Case cases[] = {
        {"zero is left alone", "0,00", 2, 0, "0,00", 2},
        {"positive turns negative", "12", 2, 0, "-12", 3},
        {"negative turns positive", "-12", 3, 0, "12", 2},
        {"caret stays on its digit", "123,45", 1, 0, "-123,45", 2},
        {"caret before the minus sign", "-12", 0, 0, "12", 0},
        {"a partial selection toggles too", "12,50", 1, 2, "-12,50", 2},
        {"the whole text selected is replaced", "12,50", 0, 5, "-", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state(c.text, c.selStart, c.selLength);
        form->TypeText("-");
        EXPECT_EQ(num->Text(), c.expected);
        EXPECT_EQ(num->SelStart(), c.caret);
    }
    // The key is accepted in each of these states, even for zero, where it changes nothing.
    EXPECT_EQ(driver.Beeps(), 0);
}

TEST_F(NumEditTest, ValueParsingTable)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading is lenient. Points are skipped, a second comma is ignored ("1,2,3" is 1.23), and a
    // minus counts only in front of the digits ("12-3" is 123). "NumEdit1", the control's own
    // name, gives 0 in spite of its digit.
    const Case cases[] = {
        {"", 0},         {"NumEdit1", 0}, {"1.234,56", 1234.56}, {"-", 0},         {"12-3", 123}, {"-12,5", -12.5},
        {"1,2,3", 1.23}, {"abc", 0},      {"-abc", 0},           {"0,125", 0.125}, {" 7 ", 7},    {"--5", -5},
        {",5", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        num->SetText(c.text);
        EXPECT_DOUBLE_EQ(num->Value(), c.value);
    }
}

TEST_F(NumEditTest, WritingValueRoundsHalvesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
        const char* shown;
    };
    // 0.125 and 2.5 are exact in binary, so these are true halves: rounding to even would give
    // 0,12 and 2 where 0,13 and 3 are expected. The text has no thousands points, the shown form
    // has them.
    const Case cases[] = {
        {0.125, 2, "0,13", "0,13"}, {-0.125, 2, "-0,13", "-0,13"},
        {2.5, 0, "3", "3"},         {1234567.891, 2, "1234567,89", "1.234.567,89"},
        {1, 3, "1,000", "1,000"},
    };
    // The display is formatted only without the focus, so the focus has to be elsewhere for the
    // shown column to apply.
    form->FocusControl(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        num->SetDecimals(c.decimals);
        num->SetValue(c.value);
        EXPECT_EQ(num->Text(), c.text);
        EXPECT_EQ(num->DisplayText(), c.shown);
    }
    // Changing the decimals rewrites the text from the value.
    num->SetDecimals(2);
    num->SetValue(12.5);
    num->SetDecimals(0);
    // 12.5 is a half at no decimals and rounds up to 13.
    EXPECT_EQ(num->Text(), "13");
}

TEST_F(NumEditTest, RangeCheckKeepsTheFocus)
{
    // Counts how often leaving really took place and how often the handler ran, which separates a
    // refused move from an accepted one.
    int exits = 0, outOfRange = 0;
    num->OnExit = [&](ui::Component*) { ++exits; };
    num->SetMinValue(1);
    num->SetMaxValue(31);
    num->SetDecimals(0);
    num->SetText("40");

    // Without a handler: a beep, the text selected, the focus kept, no OnExit.
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(form->ActiveControl(), num);
    EXPECT_EQ(driver.Beeps(), 1);
    // Both characters of "40" are selected, ready to be typed over.
    EXPECT_EQ(num->SelLength(), 2);
    EXPECT_EQ(exits, 0);

    // With OnOutOfRange: the handler instead of the beep.
    num->OnOutOfRange = [&](ui::Component*) { ++outOfRange; };
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(outOfRange, 1);
    // Still the one beep from the first attempt: the handler takes its place.
    EXPECT_EQ(driver.Beeps(), 1);

    // A value inside the range lets the focus go and OnExit run.
    num->SetText("31");
    // 31 is the upper bound itself, so the range includes its ends.
    EXPECT_TRUE(form->UserFocus(other));
    EXPECT_EQ(exits, 1);

    // Both bounds 0: no check at all.
    form->FocusControl(num);
    num->SetMinValue(0);
    num->SetMaxValue(0);
    num->SetText("-999");
    // With bounds of 1 and 31 the value -999 would hold the focus; 0 and 0 switch the check off
    // instead of allowing only zero.
    EXPECT_TRUE(form->UserFocus(other));
    EXPECT_EQ(exits, 2);
}

TEST_F(NumEditTest, PasteIsNormalisedOrRefused)
{
    struct Case {
        const char* what;
        const char* text;
        int selStart, selLength;
        const char* clipboard;
        const char* expected;
        bool refused;
    };
    // When both marks occur, the last one is the decimal separator. A single point before three
    // digits marks thousands ("1.234" is 1234), before one digit a decimal ("1234.5"). A single
    // comma is always the local separator, so "1,234" has three decimals and is refused with two
    // allowed. The check covers the text as it would stand after pasting: "2,5" behind "1,5" would
    // give a second comma.
    const Case cases[] = {
        {"English thousands and decimals", "", 0, 0, "1,234.56", "1234,56", false},
        {"local thousands and decimals", "", 0, 0, "1.234,56", "1234,56", false},
        {"plain decimal point", "", 0, 0, "1234.5", "1234,5", false},
        {"local thousands alone", "", 0, 0, "1.234", "1234", false},
        {"several thousands marks", "", 0, 0, "1.234.567", "1234567", false},
        {"blanks and a sign", "", 0, 0, " -12,5 ", "-12,5", false},
        {"digits into the middle", "15", 1, 0, "00", "1005", false},
        {"replacing the selection", "12,34", 0, 5, "7,5", "7,5", false},
        {"a letter refuses all", "99", 2, 0, "12a", "99", true},
        {"too many decimals", "", 0, 0, "1,234", "", true},
        {"bad grouping", "", 0, 0, "12.34.5", "", true},
        {"a second separator", "1,5", 3, 0, "2,5", "1,5", true},
        {"a minus inside the number", "12", 1, 0, "-3", "12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state(c.text, c.selStart, c.selLength);
        ui::Clipboard().SetAsText(c.clipboard);
        int before = driver.Beeps();
        // Goes through the real key path to the focused control, so the clipboard has to be filled
        // before.
        form->PressKey('V', ui::ssCtrl);
        EXPECT_EQ(num->Text(), c.expected);
        EXPECT_EQ(driver.Beeps() - before, c.refused ? 1 : 0);
    }
    // The screen's paste path hands the whole text.
    num->SetText("");
    // Unlike the paste by key, this replaces the whole text whatever the selection. It is
    // normalised in the same way, and a refused text leaves the old one in place.
    num->UserSetText("2,000.25");
    EXPECT_EQ(num->Text(), "2000,25");
    num->UserSetText("dois");
    EXPECT_EQ(num->Text(), "2000,25");
}

TEST_F(NumEditTest, ReadOnlyTakesNoKeys)
{
    num->SetText("12");
    num->SetReadOnly(true);
    num->UserSetSelection(2, 0);
    // Both the minus key, which toggles without a selection, and a plain digit have to be stopped.
    form->TypeText("-3");
    EXPECT_EQ(num->Text(), "12");
}

TEST_F(NumEditTest, FirstClickSelectsTheNumber)
{
    form->FocusControl(other);
    num->SetValue(42);
    // The click that brings the focus selects the number instead of placing the caret where the
    // mouse was.
    num->UserMouseDown(ui::MouseButton::Left, 0, 1, 1);
    EXPECT_EQ(num->SelStart(), 0);
    EXPECT_EQ(num->SelLength(), 5); // "42,00"
    EXPECT_EQ(num->GetAlignment(), ui::Alignment::RightJustify);
}

} // namespace
