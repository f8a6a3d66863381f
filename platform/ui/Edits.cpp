// Edits: the plain edit, the masked edit, the memo, the spin edit and the date edits.
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldValueError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace platform::ui {

// Runs `write` and turns a conversion error into one that names the field. Without a caption the
// original error goes on unchanged, and errors of other types pass through in either case.
void WriteNamingCaption(const std::string& caption, const std::function<void()>& write)
{
    try {
        write();
    } catch (const sys::ConvertError& e) {
        if (caption.empty())
            throw;
        throw FieldValueError(std::string(e.what()) + " (campo \"" + caption + "\")");
    }
}

std::string TCustomEdit::RefusalCaption() const { return CaptionBeside(*this); }

// Builds the widest number a display format has room for, with a minus sign. "#,##0.00" has four
// places before the point and two after, so 10^4 - 10^-2 = 9999.99 is formatted as a negative.
std::string LongestNumber(const std::string& displayFormat)
{
    // the places before and after the decimal point of the format's first section
    int inteiros = 0, decimais = 0;
    bool fracao = false;
    for (char c : displayFormat) {
        // Only the first section counts; what follows ';' would add its places a second time.
        if (c == ';')
            break;
        if (c == '.')
            fracao = true;
        else if (c == '0' || c == '#')
            ++(fracao ? decimais : inteiros);
    }
    // At least one whole place is assumed, so a format without digit places still gives 9 (10 -
    // 1).
    const double maior = std::pow(10.0, std::max(inteiros, 1)) - std::pow(10.0, -decimais);
    return sys::formatFloat(displayFormat, -maior);
}

// A plain edit limited by its screen takes a code (a typed line, a state): its digits.
std::string TCustomEdit::LongestText() const
{
    // A limit of 3 gives "000"; without a limit the result is empty.
    return maxLength_ > 0 ? std::string(static_cast<size_t>(maxLength_), '0') : std::string();
}

namespace {

// Runs an event handler through the application, doing nothing when the slot is empty.
void Fire(const NotifyEvent& slot, Component* sender)
{
    if (!slot)
        return;
    NotifyEvent handler = slot; // a handler may replace the slot while it runs
    Application().Event(sender, [&] { handler(sender); });
}

} // namespace

// ---- TCustomEdit ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(Component* owner)
    : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

// Positions and lengths in the selection count code points, so editing works on this decoded form
// and not on the bytes of the string.
std::u32string TCustomEdit::Text32() const { return text::Decode(Text()); }

std::u32string TCustomEdit::ApplyCase(std::u32string s) const
{
    if (charCase_ == CharCase::UpperCase)
        return text::Upper(std::move(s));
    if (charCase_ == CharCase::LowerCase)
        return text::Lower(std::move(s));
    return s;
}

int TCustomEdit::TextLength() const { return text::Length(text_); }

// Sets the text from code, even on a read-only edit. The comparison comes after the case
// conversion: giving "abc" to an upper-case edit that holds "ABC" changes nothing and fires no
// event.
void TCustomEdit::SetText(const std::string& s)
{
    std::string t = charCase_ == CharCase::Normal ? s : text::Encode(ApplyCase(text::Decode(s)));
    if (t == text_)
        return;
    // Text and selection are both stored before anyone is told, so a handler that reads the edit
    // never meets a caret beyond the new text.
    text_ = t;
    selStart_ = 0; // as the original's edit: the caret goes to the start
    selLength_ = 0;
    Changed(Prop::Text);
    Change();
}

// Marks the edit as modified for changes made by code as well as by typing, since SetText and
// ReplaceText both end here.
void TCustomEdit::Change()
{
    modified_ = true;
    Fire(OnChange, this);
}

// The common end of typing, deleting and pasting: stores the new text, puts the caret at `caret`
// and drops the selection. Unlike SetText it keeps the caret where the edit happened.
void TCustomEdit::ReplaceText(const std::u32string& t, int caret)
{
    std::string s = text::Encode(ApplyCase(t));
    int length = text::Length(s);
    // Clamped against the text after case conversion, which is the text that gets stored.
    selStart_ = std::clamp(caret, 0, length);
    selLength_ = 0;
    if (s != text_) {
        text_ = s;
        Changed(Prop::Text);
        Changed(Prop::Selection);
        Change();
    } else {
        Changed(Prop::Selection);
    }
}

void TCustomEdit::SetMaxLength(int n)
{
    if (maxLength_ != n) {
        maxLength_ = n;
        Changed(Prop::MaxLength);
    }
}
void TCustomEdit::SetPasswordChar(char32_t c)
{
    if (passwordChar_ != c) {
        passwordChar_ = c;
        Changed(Prop::PasswordChar);
    }
}
void TCustomEdit::SetReadOnly(bool v)
{
    if (readOnly_ != v) {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }
}
void TCustomEdit::SetAlignment(Alignment a)
{
    if (alignment_ != a) {
        alignment_ = a;
        Changed(Prop::Alignment);
    }
}

// A new upper or lower case is applied to the present text at once by setting it again; going back
// to Normal leaves the text as it is, because the former case is not kept.
void TCustomEdit::SetCharCase(CharCase c)
{
    if (charCase_ == c)
        return;
    charCase_ = c;
    Changed(Prop::CharCase);
    if (c != CharCase::Normal)
        SetText(text_);
}

// Moving the start also drops the selection, so code that selects a range must set the start first
// and the length second.
void TCustomEdit::SetSelStart(int p)
{
    p = std::clamp(p, 0, TextLength());
    if (selStart_ == p && selLength_ == 0)
        return;
    selStart_ = p;
    selLength_ = 0;
    Changed(Prop::Selection);
}

void TCustomEdit::SetSelLength(int n)
{
    // The selection may not run past the end: in a text of six with the start at 4, a length of 5
    // becomes 2.
    n = std::clamp(n, 0, TextLength() - selStart_);
    if (selLength_ == n)
        return;
    selLength_ = n;
    Changed(Prop::Selection);
}

std::string TCustomEdit::SelText() const
{
    std::u32string t = Text32();
    return text::Encode(t.substr(size_t(selStart_), size_t(selLength_)));
}

// Replaces the selection, or inserts at the caret when nothing is selected, and leaves the caret
// after the insertion. With "abcdef", start 1 and length 2, inserting "XYZ" gives "aXYZdef" with
// the caret at 4.
void TCustomEdit::SetSelText(const std::string& s)
{
    std::u32string t = text::Decode(text_);
    std::u32string ins = text::Decode(s);
    // Relies on the start lying within the text, since replace throws for a position past the end;
    // the setters keep it so by clamping.
    t.replace(size_t(selStart_), size_t(selLength_), ins);
    ReplaceText(t, selStart_ + int(ins.size()));
}

void TCustomEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = TextLength();
    Changed(Prop::Selection);
}

// Text entered by the person, refused on a read-only or disabled edit, where SetText would still
// write. The change runs under the application's guard and leaves the caret at the end.
void TCustomEdit::UserSetText(const std::string& s)
{
    if (readOnly_ || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        std::u32string t = text::Decode(s);
        ReplaceText(t, int(t.size()));
    });
}

// The start is clamped first because the length allowed depends on it. The notice goes out even
// when nothing changed.
void TCustomEdit::UserSetSelection(int start, int length)
{
    int n = TextLength();
    selStart_ = std::clamp(start, 0, n);
    selLength_ = std::clamp(length, 0, n - selStart_);
    Changed(Prop::Selection);
}

// Selects the whole text before the base class runs, so whatever the base triggers already finds
// the selection in place and can change it.
void TCustomEdit::DoEnter()
{
    if (autoSelect_)
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::SetBorderSingle(bool v)
{
    if (borderSingle_ != v) {
        borderSingle_ = v;
        Changed(Prop::Layout);
    }
}
void TCustomEdit::SetCtl3D(bool v)
{
    if (ctl3D_ != v) {
        ctl3D_ = v;
        Changed(Prop::Layout);
    }
}

// With a password character set nothing is copied, so the hidden text does not reach the
// clipboard. An empty selection leaves the clipboard as it was.
void TCustomEdit::CopyToClipboard() const
{
    if (passwordChar_ == 0 && selLength_ > 0)
        Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (readOnly_ || passwordChar_ != 0 || selLength_ == 0)
        return;
    // The copy must come first: the next call deletes the selection it reads from.
    Clipboard().SetAsText(SelText());
    SetSelText("");
}

void TCustomEdit::PasteFromClipboard()
{
    if (readOnly_)
        return;
    std::u32string add = text::Decode(Clipboard().AsText());
    if (maxLength_ > 0) {
        // The selected characters are about to be replaced, so their room counts as free: limit
        // 10, text of 8 with 3 selected leaves 10 - (8 - 3) = 5. A longer paste is cut to fit.
        int room = maxLength_ - (TextLength() - selLength_);
        if (room <= 0)
            return;
        if (int(add.size()) > room)
            add.resize(size_t(room));
    }
    SetSelText(text::Encode(add));
}

// Applies a typed character. Copy, cut and paste arrive as control codes 3, 24 and 22 and are
// handled before the read-only test, so that copying still works on a read-only edit; cut and
// paste test it themselves.
void TCustomEdit::DefaultKeyPress(char32_t& key)
{
    if (key == 3) {
        CopyToClipboard();
        return;
    }
    if (key == 24) {
        CutToClipboard();
        return;
    }
    if (key == 22) {
        PasteFromClipboard();
        return;
    }
    if (readOnly_)
        return;
    std::u32string t = text::Decode(text_);
    // Backspace removes the selection if there is one, otherwise the character before the caret;
    // at the start of the text it does nothing.
    if (key == 8) {
        if (selLength_ > 0) {
            t.erase(size_t(selStart_), size_t(selLength_));
            ReplaceText(t, selStart_);
        } else if (selStart_ > 0) {
            t.erase(size_t(selStart_ - 1), 1);
            ReplaceText(t, selStart_ - 1);
        }
        return;
    }
    // The remaining control codes insert nothing.
    if (key < 32 || key == 127)
        return;
    // A full edit still accepts a key that replaces a selection: limit 5, five characters and two
    // selected count as 3.
    if (maxLength_ > 0 && int(t.size()) - selLength_ >= maxLength_)
        return; // the limit stops typing only
    t.replace(size_t(selStart_), size_t(selLength_), 1, key);
    ReplaceText(t, selStart_ + 1);
}

// Caret movement and the delete key. With characters 2 to 5 selected (start 2, length 3), left
// collapses the selection to 2 and right to 5, without moving one further.
void TCustomEdit::DefaultKeyDown(Key& key, ShiftState shift)
{
    int n = TextLength();
    switch (key) {
    case VK_LEFT:
        // At the start this asks for -1, which SetSelStart clamps to 0.
        SetSelStart(selLength_ ? selStart_ : selStart_ - 1);
        break;
    case VK_RIGHT:
        SetSelStart(selStart_ + selLength_ + (selLength_ ? 0 : 1));
        break;
    case VK_HOME:
        SetSelStart(0);
        break;
    case VK_END:
        SetSelStart(n);
        break;
    case VK_DELETE:
        if (!readOnly_) {
            std::u32string t = text::Decode(text_);
            if (selLength_ > 0)
                t.erase(size_t(selStart_), size_t(selLength_));
            else if (selStart_ < n)
                t.erase(size_t(selStart_), 1);
            ReplaceText(t, selStart_);
        }
        break;
    default:
        break;
    }
}

// ---- TMaskEdit ------------------------------------------------------------------------------

namespace {

bool IsPlaceKind(char c)
{
    return c == '0' || c == '9' || c == 'L' || c == 'l' || c == 'A' || c == 'a' || c == 'C' || c == 'c' || c == '#';
}

// The kinds that must be filled once the person has begun the field; the others may stay blank.
bool Required(char kind) { return kind == '0' || kind == 'L' || kind == 'A' || kind == 'C'; }

// Tells whether a character may stand in a place of this kind. Letters include the accented Latin
// ones from 0xC0 to 0x24F, except the multiplication and division signs that lie among them.
bool Fits(char kind, char32_t c)
{
    bool digit = c >= '0' && c <= '9';
    bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
    switch (kind) {
    case '0':
    case '9':
        return digit;
    case '#':
        return digit || c == '+' || c == '-';
    case 'L':
    case 'l':
        return letter;
    case 'A':
    case 'a':
        return letter || digit;
    default:
        // Kinds 'C' and 'c' take any character that is not a control code.
        return c >= 32;
    }
}

} // namespace

// The value must be read before the mask changes, because Text uses the current mask to tell
// literals and blanks from content. It is then laid out again on the new mask.
void TMaskEdit::SetEditMask(const std::string& mask)
{
    if (mask == editMask_)
        return;
    std::string value = Text();
    editMask_ = mask;
    Changed(Prop::EditMask);
    SetText(value);
}

// Expands the mask into one entry for each position shown. A literal has kind 0 and its character;
// a place to fill has its kind and the case rule in force there. "00/00;1;_" gives five entries,
// the third being the literal '/'.
std::vector<TMaskEdit::Place> TMaskEdit::Places() const
{
    std::vector<Place> places;
    std::u32string m = text::Decode(editMask_);
    // The mask proper ends at the first ';' that is not quoted.
    char caseRule = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        char32_t c = m[i];
        if (c == ';')
            break;
        // A backslash makes the next character a literal, even one that would otherwise be a place
        // or a separator; a backslash at the very end stands for itself.
        if (c == '\\' && i + 1 < m.size()) {
            places.push_back({m[++i], 0, 0});
            continue;
        }
        // This character takes up no position in the shown text.
        if (c == '!')
            continue;
        if (c == '>') {
            caseRule = caseRule == 0 ? '>' : caseRule;
            if (i + 1 < m.size() && m[i + 1] == '<') {
                caseRule = 0;
                ++i;
            } else
                caseRule = '>';
            continue;
        }
        if (c == '<') {
            caseRule = '<';
            continue;
        }
        if (c < 128 && IsPlaceKind(char(c)))
            places.push_back({0, char(c), caseRule});
        else
            places.push_back({c, 0, 0});
    }
    return places;
}

// Reads the mask's second field: '0' there means that the value leaves the literals out. A mask
// without that field keeps them.
bool TMaskEdit::SaveLiterals() const
{
    std::u32string m = text::Decode(editMask_);
    size_t first = std::u32string::npos;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\\') {
            // Skips the quoted character, so that a quoted ';' does not end the field; Blank does
            // the same.
            ++i;
            continue;
        }
        if (m[i] == ';') {
            first = i;
            break;
        }
    }
    if (first == std::u32string::npos || first + 1 >= m.size())
        return true;
    return m[first + 1] != '0';
}

// Finds the character that shows an unfilled place, the first one after the second ';'. It is '_'
// when there is no third field and a space when that field is empty.
char32_t TMaskEdit::Blank() const
{
    std::u32string m = text::Decode(editMask_);
    int seen = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\\') {
            ++i;
            continue;
        }
        if (m[i] == ';' && ++seen == 2)
            return i + 1 < m.size() ? m[i + 1] : U' ';
    }
    return U'_';
}

// Lays a value out on the mask: `value` holds either every place (literals included) or only
// the characters of the places, as SaveLiterals says.
std::u32string TMaskEdit::Format(const std::u32string& value) const
{
    std::vector<Place> places = Places();
    std::u32string out;
    char32_t blank = Blank();
    // The length alone decides: a value as long as the mask is taken to contain the literals, and
    // they are then stepped over.
    bool withLiterals = value.size() == places.size();
    size_t v = 0;
    for (const Place& p : places) {
        if (p.kind == 0) {
            out.push_back(p.literal);
            if (withLiterals)
                ++v;
            continue;
        }
        char32_t c = v < value.size() ? value[v++] : blank;
        // A character that does not fit is used up and leaves its place blank, so those after it
        // keep their places: "1a34" gives "1_/34".
        if (c != blank && !Fits(p.kind, c))
            c = blank;
        if (p.caseRule == '>')
            c = text::Upper(c);
        if (p.caseRule == '<')
            c = text::Lower(c);
        out.push_back(c);
    }
    return out;
}

// Fills the mask with '0' in the digit places and 'A' in the others, keeping the literals: "LL-00"
// gives "AA-00".
std::string TMaskEdit::LongestText() const
{
    if (!IsMasked())
        return TCustomEdit::LongestText();
    std::u32string out;
    for (const Place& p : Places())
        out.push_back(p.kind == 0 ? p.literal : (p.kind == '0' || p.kind == '9' || p.kind == '#') ? U'0' : U'A');
    return text::Encode(out);
}

// Gives the value rather than the text shown: blanks become spaces and trailing spaces are
// dropped. "12/3_" reads as "12/3" when literals are saved and as "123" when they are not.
std::string TMaskEdit::Text() const
{
    if (!IsMasked())
        return TCustomEdit::Text();
    std::vector<Place> places = Places();
    std::u32string shown = text::Decode(text_);
    char32_t blank = Blank();
    bool keep = SaveLiterals();
    std::u32string out;
    for (size_t i = 0; i < places.size() && i < shown.size(); ++i) {
        if (places[i].kind == 0) {
            if (keep)
                out.push_back(shown[i]);
        } else {
            out.push_back(shown[i] == blank ? U' ' : shown[i]);
        }
    }
    while (!out.empty() && out.back() == U' ')
        out.pop_back();
    return text::Encode(out);
}

// The base class stores the laid-out text, so `text_` of a masked edit holds the literals and
// blanks; Text takes them off again.
void TMaskEdit::SetText(const std::string& s)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(s);
        return;
    }
    TCustomEdit::SetText(text::Encode(Format(text::Decode(s))));
}

void TMaskEdit::UserSetText(const std::string& s)
{
    if (!IsMasked()) {
        TCustomEdit::UserSetText(s);
        return;
    }
    TCustomEdit::UserSetText(text::Encode(Format(text::Decode(s))));
}

// Accepts a field left wholly blank, but throws when it was begun and a required place is missing.
// On "00/00", "__/__" passes and "1_/__" throws; on "99/99" both pass.
void TMaskEdit::ValidateEdit() const
{
    if (!IsMasked())
        return;
    std::vector<Place> places = Places();
    std::u32string shown = text::Decode(text_);
    char32_t blank = Blank();
    bool empty = true, missing = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].kind == 0)
            continue;
        bool filled = i < shown.size() && shown[i] != blank && shown[i] != U' ';
        if (filled)
            empty = false;
        else if (Required(places[i].kind))
            missing = true;
    }
    if (missing && !empty)
        throw std::runtime_error("Invalid input value. Use escape key to abandon changes");
}

void TMaskEdit::FinishEdit() { ValidateEdit(); }

// Typing overwrites places and never shifts the text, so the literals keep their positions.
void TMaskEdit::DefaultKeyPress(char32_t& key)
{
    if (!IsMasked()) {
        TCustomEdit::DefaultKeyPress(key);
        return;
    }
    if (ReadOnly())
        return;
    std::vector<Place> places = Places();
    std::u32string shown = text::Decode(text_);
    // Places and shown text must have the same length before they are indexed together; a text
    // that does not match the mask is laid out again first.
    if (shown.size() != places.size())
        shown = Format(text::Decode(Text()));
    char32_t blank = Blank();
    int pos = SelStart();
    if (key == 8) {
        // Backspace steps left over literals to the nearest place and blanks it: in "12/3_" with
        // the caret at 3 it passes '/' and gives "1_/3_" with the caret at 1.
        int p = pos - 1;
        while (p >= 0 && places[size_t(p)].kind == 0)
            --p;
        if (p >= 0) {
            shown[size_t(p)] = blank;
            ReplaceText(shown, p);
        }
        return;
    }
    if (key < 32)
        return;
    size_t p = size_t(std::max(pos, 0));
    while (p < places.size() && places[p].kind == 0)
        ++p;
    // A character that does not fit, or comes after the last place, is dropped and the caret
    // stays.
    if (p >= places.size() || !Fits(places[p].kind, key))
        return;
    char32_t c = key;
    if (places[p].caseRule == '>')
        c = text::Upper(c);
    if (places[p].caseRule == '<')
        c = text::Lower(c);
    shown[p] = c;
    // The caret goes on to the next place, past any literals: after the second digit of "00/00" it
    // stands at 3, beyond the '/'.
    size_t next = p + 1;
    while (next < places.size() && places[next].kind == 0)
        ++next;
    ReplaceText(shown, int(next));
}

// ---- TMemo ----------------------------------------------------------------------------------

TMemo::TMemo(Component* owner)
    : TCustomEdit(owner)
{
    // A memo keeps its caret on entry; selecting everything would let the next key replace the
    // whole text.
    SetAutoSelect(false);
}

// Splits at \r\n, \r or \n, with \r\n counted as one break. A final break closes its line without
// starting another: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and an empty line.
std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const std::string& t = text_;
    if (t.empty())
        return lines;
    std::string cur;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
                ++i;
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty() || (t.back() != '\r' && t.back() != '\n'))
        lines.push_back(cur);
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            t += "\r\n";
        t += lines[i];
    }
    SetText(t);
}

// The break goes before the new line, and only if there is text already, so the first line starts
// at the top.
void TMemo::AddLine(const std::string& line)
{
    std::string t = text_;
    if (!t.empty())
        t += "\r\n";
    SetText(t + line);
}

void TMemo::SetWordWrap(bool v)
{
    if (wordWrap_ != v) {
        wordWrap_ = v;
        Changed(Prop::Layout);
    }
}
void TMemo::SetScrollBars(ScrollBars s)
{
    if (scrollBars_ != s) {
        scrollBars_ = s;
        Changed(Prop::Layout);
    }
}

// Enter and tab are handled here because the base class drops control codes. Each replaces the
// selection, and is ignored when the memo does not want it.
void TMemo::DefaultKeyPress(char32_t& key)
{
    if (key == 13) {
        if (!wantReturns_ || ReadOnly())
            return;
        SetSelText("\r\n");
        return;
    }
    if (key == 9 && !wantTabs_)
        return;
    if (key == 9) {
        SetSelText("\t");
        return;
    }
    TCustomEdit::DefaultKeyPress(key);
}

// ---- TSpinEdit ------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(Component* owner)
    : TCustomEdit(owner)
{
    // Starts with a number, since Value reads the text and would give the minimum for an empty
    // one.
    TCustomEdit::SetText("0");
}

// Limits of 0 and 0 mean no limits.
long TSpinEdit::Clamp(long v) const
{
    if (max_ != 0 || min_ != 0)
        v = std::clamp(v, min_, std::max(min_, max_));
    return v;
}

// Reads the number at the front of the text, within the limits. Text without one, such as an empty
// edit or a lone '-', and numbers too large for a long give the minimum instead of an error.
long TSpinEdit::Value() const
{
    try {
        size_t used = 0;
        std::string t = Text();
        long v = std::stol(t, &used);
        return Clamp(v);
    } catch (const std::exception&) {
        return min_;
    }
}

void TSpinEdit::SetValue(long v) { SetText(std::to_string(Clamp(v))); }

// A step by the person, from the value as read and within the limits: 9 plus an increment of 5
// with a maximum of 10 gives 10.
void TSpinEdit::UserStep(bool up)
{
    if (ReadOnly() || !EnabledInParents())
        return;
    Application().Guard(this, [&] { SetValue(Value() + (up ? increment_ : -increment_)); });
}

void TSpinEdit::DefaultKeyPress(char32_t& key)
{
    // Only digits and signs may be typed; control codes go on so that backspace and the clipboard
    // keep working.
    if (key >= 32 && !(key >= '0' && key <= '9') && key != '-' && key != '+')
        return;
    TCustomEdit::DefaultKeyPress(key);
}

void TSpinEdit::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (key == VK_UP || key == VK_DOWN) {
        if (!ReadOnly())
            SetValue(Value() + (key == VK_UP ? increment_ : -increment_));
        // Marks the key as used, on a read-only edit too.
        key = 0;
        return;
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}

// ---- Date edits -----------------------------------------------------------------------------

TCustomDateEdit::TCustomDateEdit(Component* owner, Kind kind)
    : TCustomEdit(owner)
    , kind_(kind)
{
}

// Carries the value over to the new kind. It must be read before `kind_` changes, because the kind
// decides how the text is parsed; a text that cannot be read leaves the edit empty.
void TCustomDateEdit::SetKind(Kind k)
{
    if (kind_ == k)
        return;
    std::optional<sys::DateTime> v;
    try {
        v = Value();
    } catch (const std::exception&) {
    }
    kind_ = k;
    SetValue(v);
}

std::string TCustomDateEdit::FormatValue(sys::DateTime v) const
{
    const sys::FormatSettings& f = sys::formatSettings();
    switch (kind_) {
    case Kind::Date:
        return sys::formatDateTime(f.shortDateFormat, v);
    case Kind::Time:
        return sys::formatDateTime(f.longTimeFormat, v);
    case Kind::DateTime:
        return sys::formatDateTime(f.shortDateFormat + " " + f.longTimeFormat, v);
    }
    return {};
}

namespace {
bool DateSeparator(char32_t c) { return c == ' ' || c == '/' || c == ':' || c == '_' || c == '-' || c == '.'; }
} // namespace

// Lets digits, separators and control codes through and clears anything else.
void TCustomDateEdit::DefaultKeyPress(char32_t& key)
{
    if (key >= 32 && !(key >= '0' && key <= '9') && !DateSeparator(key)) {
        key = 0; // a letter is no part of a date
        // The edit also works without a driver; the beep is then left out.
        if (Application().HasDriver())
            Application().GetDriver().Beep();
        return;
    }
    TCustomEdit::DefaultKeyPress(key);
}

namespace {

// A date typed as its digits alone, as a mask takes it: "15012027" (day, month and a year of four
// digits, or two in "150127"), with the time's digits after it on a date-time edit
// ("150120270830"). Written out with the separators of the short date format; none when the
// text is not digits alone of those lengths.
std::optional<std::string> DateOfDigits(const std::string& t)
{
    const std::string d = sys::trim(t);
    if (d.empty() || d.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const sys::FormatSettings& fs = sys::formatSettings();
    std::size_t ano = 0, hora = 0;
    // Day and month take two digits each, so the year gets the rest: 2 of 6 or 4 of 8. With a time
    // the year always has four, leaving 4 or 6 digits for the time.
    if (d.size() == 6 || d.size() == 8)
        ano = d.size() - 4;
    else if (d.size() == 12 || d.size() == 14)
        ano = 4, hora = d.size() - 8;
    else
        return std::nullopt;
    // The parts in the order of the short date format.
    std::string ordem;
    // Takes each letter at its first appearance: "dd/mm/yyyy" gives "dmy" and "yyyy-mm-dd" gives
    // "ymd". A format that lacks one of the three falls back to day, month, year.
    for (char c : fs.shortDateFormat) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && ordem.find(l) == std::string::npos)
            ordem.push_back(l);
    }
    if (ordem.size() != 3)
        ordem = "dmy";
    std::string out;
    std::size_t at = 0;
    for (char parte : ordem) {
        const std::size_t n = parte == 'y' ? ano : 2;
        if (!out.empty())
            out.push_back(fs.dateSeparator);
        out += d.substr(at, n);
        at += n;
    }
    // The time follows in pairs: with the format dd/mm/yyyy and ':' between time parts,
    // "150120270830" becomes "15/01/2027 08:30".
    for (std::size_t i = 0; i < hora; i += 2) {
        out.push_back(i == 0 ? ' ' : fs.timeSeparator);
        out += d.substr(at + i, 2);
    }
    return out;
}

} // namespace

// Turns text into a date, a time or both, as the kind says. No value means nothing was entered;
// text that cannot be read throws.
std::optional<sys::DateTime> TCustomDateEdit::ParseText(const std::string& t) const
{
    bool digits = false, other = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (!DateSeparator(static_cast<unsigned char>(c)))
            other = true;
    }
    if (!digits && !other)
        return std::nullopt; // empty, or only the blanks of a mask
    // A time edit skips this step, because six digits there would be taken for a date.
    std::optional<std::string> separada = kind_ == Kind::Time ? std::nullopt : DateOfDigits(t);
    const std::string& texto = separada ? *separada : t;
    try {
        switch (kind_) {
        case Kind::Date:
            return sys::strToDate(texto);
        case Kind::Time:
            return sys::strToTime(texto);
        case Kind::DateTime:
            return sys::strToDateTime(texto);
        }
    } catch (const sys::ConvertError&) {
        // The text was converted just as typed, so the error already speaks of it; otherwise it
        // would show separators the person never entered.
        if (!separada)
            throw;
        // refused as the person typed it
        if (kind_ == Kind::Date)
            throw sys::ConvertError("Data inválida: " + t);
        throw sys::ConvertError("Data e hora inválidas: " + t);
    }
    return std::nullopt;
}

// Reads the edit's text afresh on every call. An unreadable text throws an error that names the
// field's caption, if it has one.
std::optional<sys::DateTime> TCustomDateEdit::Value() const
{
    std::optional<sys::DateTime> v;
    WriteNamingCaption(RefusalCaption(), [&] { v = ParseText(Text()); });
    return v;
}

// Looks only for a digit and parses nothing, so it can be asked about a half-typed date without
// throwing.
bool TCustomDateEdit::Empty() const
{
    for (char c : Text())
        if (c >= '0' && c <= '9')
            return false;
    return true;
}

void TCustomDateEdit::SetValue(std::optional<sys::DateTime> v) { SetText(v ? FormatValue(*v) : std::string()); }

std::string TCustomDateEdit::LongestText() const
{
    // a date and time of wide digits (28/12/2088 23:58:58)
    return FormatValue(sys::encodeDate(2088, 12, 28) + (23 * 3600 + 58 * 60 + 58) / 86400.0);
}

// Rewrites what was typed in the standard format, so that "15012027" becomes "15/01/2027" under
// dd/mm/yyyy. An edit without a value is left as it is.
void TCustomDateEdit::FinishEdit()
{
    if (auto v = Value()) // throws for a text that is not a date: the focus stays
        SetText(FormatValue(*v));
}

// A value chosen by the person, refused on a read-only or disabled edit; SetValue makes no such
// test.
void TCustomDateEdit::UserSetValue(std::optional<sys::DateTime> v)
{
    if (ReadOnly() || !EnabledInParents())
        return;
    Application().Guard(this, [&] { SetValue(v); });
}

} // namespace platform::ui
