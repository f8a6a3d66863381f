#pragma once
// A single-line edit for numbers (amounts, weights, day and page numbers). While focused it holds
// a plain editable number; without the focus it shows the value formatted. It filters the keys
// typed into it, keeps a fixed number of decimals, toggles the sign with the minus key and checks
// an optional range when the focus leaves it. Pasted text is normalised to the locale's form or
// refused as a whole.
#include "platform/ui/Controls.h"

#include <optional>
#include <string>

namespace zepta {

class TNumEdit : public platform::ui::TCustomEdit {
public:
    ZEPTA_UI_CLASS(TNumEdit, platform::ui::TCustomEdit)
    explicit TNumEdit(platform::ui::Component* owner);

    int Decimals() const { return decimals_; }
    void SetDecimals(int d); // rewrites the text from the current value
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v) { maxValue_ = v; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double v) { minValue_ = v; }
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool v);

    // Read from the text leniently (never fails: what makes no sense reads as 0); writing puts the
    // value in fixed notation with Decimals decimals, rounded halves away from zero.
    double Value() const;
    void SetValue(double v);
    // The range check of leaving: passes with both bounds 0 or with MinValue <= Value <= MaxValue.
    bool InRange() const;

    // Without the focus: the value with Decimals decimals, with thousands separators when asked.
    std::string DisplayText() const override;

    // A whole text from the screen (paste, input method): normalised, or refused with a beep.
    void UserSetText(const std::string& s) override;

    // Called instead of the beep when the focus leaves with a value out of range.
    platform::ui::NotifyEvent OnOutOfRange;

    void DoEnter() override;
    void DoExit() override;

    // A number text as the user may paste it ("1.234,56", "1,234.56", "1234.56", " -12 ") in the
    // form this control edits (digits, the locale's decimal separator, a leading minus), or none
    // when it is not one number or has more than `decimals` decimals.
    static std::optional<std::string> NormaliseNumber(const std::string& text, int decimals);

protected:
    void DefaultKeyPress(char32_t& key) override;
    void MouseDown(platform::ui::MouseButton button, platform::ui::ShiftState shift, int x, int y) override;

private:
    void Paste();
    bool AllSelected() const { return SelLength() == TextLength(); }
    std::string Fixed(double v) const;
    int decimals_ = 2;
    double maxValue_ = 0, minValue_ = 0;
    bool showSeparator_ = true;
    bool clickSelects_ = false; // the focus came with this press: select all
};

} // namespace zepta
