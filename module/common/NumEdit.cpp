#include "module/common/NumEdit.h"

#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Text.h"

#include <charconv>

namespace zepta {

namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

char32_t DecimalSeparator() { return char32_t(static_cast<unsigned char>(sys::formatSettings().decimalSeparator)); }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

constexpr char32_t kBackspace = 8, kCopy = 3, kPaste = 22, kCut = 24;

} // namespace

TNumEdit::TNumEdit(ui::Component* owner)
    : ui::TCustomEdit(owner)
{
    SetAlignment(ui::Alignment::RightJustify);
}

std::string TNumEdit::Fixed(double v) const { return sys::floatToStrFixed(v, decimals_, false); }

void TNumEdit::SetDecimals(int d)
{
    d = std::clamp(d, 0, 18);
    double v = Value();
    decimals_ = d;
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool v)
{
    if (showSeparator_ == v)
        return;
    showSeparator_ = v;
    Changed(ui::Prop::Other);
}

double TNumEdit::Value() const
{
    const std::string& t = Text();
    if (!Name().empty() && t == Name())
        return 0; // the placeholder a designer leaves in a new control
    const std::u32string s = ui::text::Decode(t);
    const char32_t sep = DecimalSeparator();
    std::string number = "0";
    bool digits = false, separator = false;
    for (char32_t c : s) {
        if (IsDigit(c)) {
            number += char(c);
            digits = true;
        } else if (c == sep && !separator) {
            number += '.';
            separator = true;
        }
    }
    double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    if (digits && !s.empty() && s[0] == U'-')
        v = -v;
    return v;
}

void TNumEdit::SetValue(double v)
{
    SetText(Fixed(v));
    if (Focused())
        SelectAll();
    Changed(ui::Prop::Other);
}

bool TNumEdit::InRange() const
{
    if (minValue_ == 0 && maxValue_ == 0)
        return true;
    double v = Value();
    return minValue_ <= v && v <= maxValue_;
}

std::string TNumEdit::DisplayText() const { return sys::floatToStrFixed(Value(), decimals_, showSeparator_); }

void TNumEdit::DoEnter()
{
    SetText(Fixed(Value()));
    ui::TCustomEdit::DoEnter();
    SelectAll();
    clickSelects_ = true;
}

void TNumEdit::DoExit()
{
    clickSelects_ = false;
    if (!InRange()) {
        if (OnOutOfRange) {
            ui::NotifyEvent handler = OnOutOfRange;
            handler(this);
        } else {
            ui::Beep();
        }
        SelectAll();
        sys::Abort(); // the focus stays here and OnExit waits for a value in range
    }
    Changed(ui::Prop::Other);
    ui::TCustomEdit::DoExit();
}

void TNumEdit::MouseDown(ui::MouseButton button, ui::ShiftState shift, int x, int y)
{
    ui::TCustomEdit::MouseDown(button, shift, x, y);
    if (button == ui::MouseButton::Left && clickSelects_)
        SelectAll(); // the click that brought the focus selects the whole number
    clickSelects_ = false;
}

void TNumEdit::DefaultKeyPress(char32_t& key)
{
    clickSelects_ = false;
    if (key == 0)
        return;
    const char32_t sep = DecimalSeparator();
    // A read-only number can be copied, nothing else.
    if (ReadOnly()) {
        if (key == kCopy)
            ui::TCustomEdit::DefaultKeyPress(key);
        return;
    }

    // 1. Filter.
    if (key == U',' || key == U'.')
        key = sep;
    const bool allowed =
        IsDigit(key) || key == sep || key == U'-' || key == kBackspace || key == kCopy || key == kPaste || key == kCut;
    if (!allowed) {
        ui::Beep();
        key = 0;
        return;
    }
    std::u32string t = ui::text::Decode(Text());
    const int caret = SelStart();
    if (Value() < 0 && SelLength() == 0 && caret == 0 && key != U'-') {
        ui::Beep(); // nothing goes in front of the minus sign
        key = 0;
        return;
    }
    if (key == sep && decimals_ == 0) {
        ui::Beep();
        key = 0;
        return;
    }

    // 2. Sign.
    if (key == U'-') {
        if (AllSelected()) {
            ui::TCustomEdit::DefaultKeyPress(key); // replaces the selection
            return;
        }
        const double v = Value();
        if (v > 0)
            ReplaceText(U"-" + t, caret + 1);
        else if (v < 0)
            ReplaceText(t.substr(1), std::max(caret - 1, 0));
        key = 0;
        return;
    }

    const size_t at = t.find(sep);
    // 3. Decimal separator.
    if (key == sep) {
        if (at != std::u32string::npos && !AllSelected()) {
            ReplaceText(t, int(at) + 1); // jump behind the separator already there
            key = 0;
            return;
        }
        if (!AllSelected() && int(t.size()) - caret > decimals_) {
            t.resize(size_t(caret + decimals_)); // at most Decimals digits follow the new separator
            ReplaceText(t, caret);
        }
        ui::TCustomEdit::DefaultKeyPress(key);
        return;
    }

    if (key == kPaste) {
        Paste();
        key = 0;
        return;
    }

    // 4. Fraction full: typing inside it overwrites from the right; at its end only backspace.
    // Backspace, copy and cut keep their own meaning (they must not drop a digit).
    if (at != std::u32string::npos && caret > int(at) && SelLength() == 0 && int(t.size() - at - 1) >= decimals_ &&
        IsDigit(key)) {
        if (caret < int(t.size())) {
            t.pop_back();
            ReplaceText(t, caret);
        } else {
            ui::Beep();
            key = 0;
            return;
        }
    }
    ui::TCustomEdit::DefaultKeyPress(key);
}

std::optional<std::string> TNumEdit::NormaliseNumber(const std::string& text, int decimals)
{
    const std::u32string s = ui::text::Decode(text);
    const char32_t sep = DecimalSeparator();
    const char32_t group = char32_t(static_cast<unsigned char>(sys::formatSettings().thousandSeparator));
    // Blanks around the number (also the no-break space of formatted amounts) are dropped.
    auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xA0; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    std::u32string body = s.substr(b, e - b);
    bool negative = false;
    if (!body.empty() && body[0] == U'-') {
        negative = true;
        body.erase(0, 1);
    }
    if (body.empty())
        return negative ? std::optional<std::string>("-") : std::optional<std::string>("");
    size_t dots = 0, commas = 0, lastDot = 0, lastComma = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        char32_t c = body[i];
        if (c == U'.') {
            ++dots;
            lastDot = i;
        } else if (c == U',') {
            ++commas;
            lastComma = i;
        } else if (!IsDigit(c))
            return std::nullopt;
    }
    // Which mark separates the decimals: of two kinds, the last one (once); of one kind used
    // several times, none (they group thousands); a single mark is decimal unless it is the
    // locale's thousands mark followed by exactly three digits.
    std::optional<size_t> decimalAt;
    if (dots && commas) {
        size_t last = std::max(lastDot, lastComma);
        char32_t mark = body[last];
        if ((mark == U'.' ? dots : commas) != 1)
            return std::nullopt;
        decimalAt = last;
    } else if (dots + commas == 1) {
        size_t at = dots ? lastDot : lastComma;
        bool groupMark = body[at] == group && body[at] != sep;
        if (!(groupMark && body.size() - at - 1 == 3))
            decimalAt = at;
    }
    // Thousands marks only between groups of three digits, the first group of one to three.
    {
        size_t end = decimalAt ? *decimalAt : body.size();
        int run = 0;
        bool grouped = false;
        for (size_t i = 0; i < end; ++i) {
            if (IsDigit(body[i])) {
                ++run;
                continue;
            }
            if (grouped ? run != 3 : (run < 1 || run > 3))
                return std::nullopt;
            grouped = true;
            run = 0;
        }
        if (grouped && run != 3)
            return std::nullopt;
    }
    std::string out = negative ? "-" : "";
    int fraction = -1;
    for (size_t i = 0; i < body.size(); ++i) {
        char32_t c = body[i];
        if (IsDigit(c)) {
            out += char(c);
            if (fraction >= 0)
                ++fraction;
        } else if (decimalAt && i == *decimalAt) {
            out += ui::text::Encode(std::u32string(1, sep));
            fraction = 0;
        }
        // other marks group thousands and are dropped
    }
    if (fraction > decimals || (fraction >= 0 && decimals == 0))
        return std::nullopt;
    return out;
}

void TNumEdit::Paste()
{
    std::optional<std::string> add = NormaliseNumber(ui::Clipboard().AsText(), decimals_);
    if (!add) {
        ui::Beep();
        return;
    }
    std::u32string t = ui::text::Decode(Text());
    std::u32string ins = ui::text::Decode(*add);
    std::u32string result = t;
    result.replace(size_t(SelStart()), size_t(SelLength()), ins);
    // The result must still be one number of this control.
    std::optional<std::string> whole = NormaliseNumber(ui::text::Encode(result), decimals_);
    if (!whole || *whole != ui::text::Encode(result)) {
        ui::Beep();
        return;
    }
    ReplaceText(result, SelStart() + int(ins.size()));
}

void TNumEdit::UserSetText(const std::string& s)
{
    if (ReadOnly() || !EnabledInParents())
        return;
    std::optional<std::string> n = NormaliseNumber(s, decimals_);
    if (!n) {
        ui::Beep();
        Changed(ui::Prop::Text); // the screen shows the text kept
        return;
    }
    ui::TCustomEdit::UserSetText(*n);
}

} // namespace zepta
