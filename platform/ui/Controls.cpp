/*
 * Implements the state and input behaviour of the visual controls, along with a timer and the file
 * and print dialogs. A plain setter compares, stores and then calls Changed with the Prop that
 * altered, so setting an equal value causes no notification. The User... methods act for the
 * person at the screen: they usually refuse input when the control or a parent is disabled, and
 * they run the change and its event handlers inside Application().Guard. Edits store encoded text
 * but work on decoded char32_t strings, because selection positions count characters. List-like
 * controls share items_ and itemIndex_ from TItemsControl, and their own parallel arrays have to
 * keep step with them.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include "platform/sys/LocalFormat.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

namespace {

// Calls a handler through Application().Event with the control as sender. An empty slot does
// nothing, so callers need not test it first.
void Fire(const NotifyEvent& slot, Component* sender)
{
    if (!slot)
        return;
    NotifyEvent handler = slot;  // a handler may replace the slot while it runs
    Application().Event(sender, [&] { handler(sender); });
}

} // namespace

// ---- Graphic controls -----------------------------------------------------------------------

TLabel::TLabel(Component* owner) : TGraphicControl(owner) {}
void TLabel::SetAutoSize(bool v) { if (autoSize_ != v) { autoSize_ = v; Changed(Prop::Layout); } }
void TLabel::SetAlignment(Alignment a) { if (alignment_ != a) { alignment_ = a; Changed(Prop::Alignment); } }
void TLabel::SetTransparent(bool v) { if (transparent_ != v) { transparent_ = v; Changed(Prop::Color); } }
void TLabel::SetWordWrap(bool v) { if (wordWrap_ != v) { wordWrap_ = v; Changed(Prop::Layout); } }
void TLabel::Notification(Component* removed)
{
    TGraphicControl::Notification(removed);
    // The label merely refers to this control, so the link is dropped when that control is removed
    // and focusControl_ does not keep pointing at it.
    if (removed == focusControl_)
        focusControl_ = nullptr;
}

void TBevel::SetShape(Shape s) { if (shape_ != s) { shape_ = s; Changed(Prop::Layout); } }
void TBevel::SetStyle(Style s) { if (style_ != s) { style_ = s; Changed(Prop::Layout); } }

void TImage::SetPicture(const Picture& p) { if (!(picture_ == p)) { picture_ = p; Changed(Prop::Picture); } }
void TImage::SetStretch(bool v) { if (stretch_ != v) { stretch_ = v; Changed(Prop::Picture); } }
void TImage::SetCenter(bool v) { if (center_ != v) { center_ = v; Changed(Prop::Picture); } }
void TImage::SetTransparent(bool v) { if (transparent_ != v) { transparent_ = v; Changed(Prop::Picture); } }

// The picture comes in by value and is moved into place, so the comparison has to happen before
// the move.
void TScrollImage::SetPicture(Picture p) { if (!(picture_ == p)) { picture_ = std::move(p); Changed(Prop::Picture); } }

// The three values are compared and stored together, so a change to several of them sends one
// Layout notification that already sees them all.
void TScrollImage::SetContent(int width, int height, int margin)
{
    if (contentW_ == width && contentH_ == height && margin_ == margin) return;
    contentW_ = width;
    contentH_ = height;
    margin_ = margin;
    Changed(Prop::Layout);
}

// Positions are stored as given, without a check against the content or view size.
void TScrollImage::SetScrollPosition(int horizontal, int vertical)
{
    if (hPos_ == horizontal && vPos_ == vertical) return;
    hPos_ = horizontal;
    vPos_ = vertical;
    Changed(Prop::Layout);
}

// Records a size that came from the display side. It raises OnResize but no Changed, and an
// unchanged size stops here, so a handler that leads back to the same size does not loop.
void TScrollImage::UserResize(int width, int height)
{
    if (width == viewW_ && height == viewH_) return;
    viewW_ = width;
    viewH_ = height;
    Application().Guard(this, [&] { if (OnResize) { NotifyEvent h = OnResize; h(this); } });
}

void TScrollImage::UserScroll(int horizontal, int vertical)
{
    Application().Guard(this, [&] {
        // SetScrollPosition may return early for an unchanged position, but OnScroll is still
        // raised.
        SetScrollPosition(horizontal, vertical);
        if (OnScroll) { NotifyEvent h = OnScroll; h(this); }
    });
}

void TSpeedButton::SetGlyph(const Picture& p) { if (!(glyph_ == p)) { glyph_ = p; Changed(Prop::Glyph); } }
void TSpeedButton::SetFlat(bool v) { if (flat_ != v) { flat_ = v; Changed(Prop::Layout); } }

// Pressing a button releases the others with the same non-zero group index under the same parent.
// The nested calls pass false and so skip the loop, which keeps the recursion one level deep. With
// A down and B in the same group, B.SetDown(true) calls A.SetDown(false), and A reports State
// before B does.
void TSpeedButton::SetDown(bool v)
{
    if (down_ == v)
        return;
    down_ = v;
    if (v && groupIndex_ != 0 && Parent())
        for (TControl* c : Parent()->ControlList())
            if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->groupIndex_ == groupIndex_)
                b->SetDown(false);
    Changed(Prop::State);
}

void TSpeedButton::UserClick()
{
    if (!EnabledInParents())
        return;
    // Group index 0 means the button does not latch. Inside a group a click on a pressed button
    // leaves it down, unless allowAllUp_ lets it come up and leave the whole group released.
    if (groupIndex_ != 0)
        SetDown(allowAllUp_ ? !down_ : true);
    // The base click comes after SetDown, so code reached from it sees the new pressed state.
    TControl::UserClick();
}

void TToolButton::SetStyle(Style s) { if (style_ != s) { style_ = s; Changed(Prop::Layout); } }
void TToolButton::SetImageIndex(int i) { if (imageIndex_ != i) { imageIndex_ = i; Changed(Prop::Glyph); } }
void TToolButton::SetGlyph(const Picture& p) { if (!(glyph_ == p)) { glyph_ = p; Changed(Prop::Glyph); } }
void TToolButton::SetDown(bool v) { if (down_ != v) { down_ = v; Changed(Prop::State); } }

// ---- Containers -----------------------------------------------------------------------------

TPanel::TPanel(Component* owner) : TCustomControl(owner) {}
void TPanel::SetBevelInner(Bevel b) { if (bevelInner_ != b) { bevelInner_ = b; Changed(Prop::Layout); } }
void TPanel::SetBevelOuter(Bevel b) { if (bevelOuter_ != b) { bevelOuter_ = b; Changed(Prop::Layout); } }
void TPanel::SetAlignment(Alignment a) { if (alignment_ != a) { alignment_ = a; Changed(Prop::Alignment); } }

void TToolBar::SetButtonWidth(int w) { if (buttonWidth_ != w) { buttonWidth_ = w; Changed(Prop::Layout); } }
void TToolBar::SetButtonHeight(int h) { if (buttonHeight_ != h) { buttonHeight_ = h; Changed(Prop::Layout); } }
void TToolBar::SetFlat(bool v) { if (flat_ != v) { flat_ = v; Changed(Prop::Layout); } }
void TToolBar::SetShowCaptions(bool v) { if (showCaptions_ != v) { showCaptions_ = v; Changed(Prop::Layout); } }

// The link to the page control is derived from the parent and stored nowhere else. It is null when
// there is no parent or the parent is another kind of control.
TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* pc)
{
    // The parent must be set first, because SetActivePage throws for a page whose PageControl() is
    // not the one called. The first page to join a control without an active page becomes active.
    SetParent(pc);
    if (pc && !pc->activePage_)
        pc->SetActivePage(this);
}

// Position among the tab sheets only, matching Pages(); -1 when the page has no page control.
int TTabSheet::PageIndex() const
{
    TPageControl* pc = PageControl();
    if (!pc)
        return -1;
    for (int i = 0; i < pc->PageCount(); ++i)
        if (pc->Pages(i) == this)
            return i;
    return -1;
}

void TTabSheet::SetTabVisible(bool v)
{
    if (tabVisible_ == v)
        return;
    tabVisible_ = v;
    Changed(Prop::TabVisible);
    // The page control is told as well, since its set of visible tabs changes with this page.
    if (TPageControl* pc = PageControl())
        pc->Changed(Prop::TabVisible);
}

void TTabSheet::SetParent(TWinControl* parent)
{
    // The old page control has to let go of the page before the parent changes. Afterwards
    // PageControl() would return the new parent, and the old one would keep an active page it no
    // longer holds. No other page is chosen in its place, so the old control is left with none
    // active.
    TPageControl* old = PageControl();
    if (old && old != parent && old->activePage_ == this)
        old->SetActivePage(nullptr);
    TWinControl::SetParent(parent);
}

void TTabSheet::BeforeDestruction()
{
    TWinControl::BeforeDestruction();
    // The pointer is cleared directly instead of through SetActivePage, so no focus change or
    // notification is started for a page that is being destroyed.
    if (TPageControl* pc = PageControl(); pc && pc->activePage_ == this)
        pc->activePage_ = nullptr;
}

// A page inside a page control shows only while it is visible itself, is the active page and the
// page control is showing. Inactive pages therefore count as hidden although their Visible() stays
// true.
bool TTabSheet::Showing() const
{
    TPageControl* pc = PageControl();
    if (!pc)
        return TWinControl::Showing();
    return Visible() && pc->ActivePage() == this && pc->Showing();
}

TPageControl::TPageControl(Component* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

int TPageControl::PageCount() const
{
    int n = 0;
    for (TControl* c : ControlList())
        if (dynamic_cast<TTabSheet*>(c)) ++n;
    return n;
}

// The index counts tab sheets in ControlList order and skips other children. With the children
// sheet, button, sheet, Pages(1) is the third child. A negative index matches nothing and ends in
// the exception, like one past the end.
TTabSheet* TPageControl::Pages(int i) const
{
    int n = 0;
    for (TControl* c : ControlList())
        if (auto* t = dynamic_cast<TTabSheet*>(c)) {
            if (n == i) return t;
            ++n;
        }
    throw std::out_of_range("Page index out of range");
}

// Switches pages without asking OnChanging or raising OnChange; those belong to UserSelectPage.
// Null is allowed and leaves no page active.
void TPageControl::SetActivePage(TTabSheet* p)
{
    if (p && p->PageControl() != this)
        throw std::invalid_argument("The page does not belong to this page control");
    if (activePage_ == p)
        return;
    TTabSheet* old = activePage_;
    // Stored before the focus is dropped and the notifications go out, so code reached from them
    // already gets the new page from ActivePage() and Showing().
    activePage_ = p;
    // The focus cannot stay on a page that stops showing.
    if (old)
        if (TForm* f = ParentForm())
            if (TWinControl* a = f->ActiveControl(); a && old->ContainsControl(a))
                f->ForgetControl(a);
    Changed(Prop::ActivePage);
    // Both pages report Shown, because Showing() of each depends on activePage_.
    if (old) old->Changed(Prop::Shown);
    if (p) p->Changed(Prop::Shown);
}

int TPageControl::ActivePageIndex() const
{
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int i)
{
    // A negative index means no active page, while an index past the last page throws from Pages.
    SetActivePage(i < 0 ? nullptr : Pages(i));
}

// Page change by the user: OnChanging may veto it, and OnChange follows once the page has
// switched. Returns true only if the switch took place; a hidden tab or the page already active
// gives false without any event.
bool TPageControl::UserSelectPage(TTabSheet* p)
{
    if (!EnabledInParents() || !p || p == activePage_ || !p->TabVisible())
        return false;
    bool changed = false;
    Application().Guard(this, [&] {
        bool allow = true;
        if (OnChanging) {
            TabChangingEvent handler = OnChanging;
            handler(this, allow);
        }
        if (!allow)
            return;
        SetActivePage(p);
        // Set ahead of OnChange, so the result tells of the page switch and not of how the handler
        // ended.
        changed = true;
        if (OnChange) {
            NotifyEvent handler = OnChange;
            handler(this);
        }
    });
    return changed;
}

void TPageControl::Notification(Component* removed)
{
    TWinControl::Notification(removed);
    // Covers an active page that is removed as a component, so activePage_ does not outlive it.
    if (removed == activePage_)
        activePage_ = nullptr;
}

// ---- TCustomEdit ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(Component* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clWindow);
}

std::u32string TCustomEdit::Text32() const
{
    return text::Decode(Text());
}

std::u32string TCustomEdit::ApplyCase(std::u32string s) const
{
    if (charCase_ == CharCase::UpperCase) return text::Upper(std::move(s));
    if (charCase_ == CharCase::LowerCase) return text::Lower(std::move(s));
    return s;
}

// selStart_ and selLength_ are bounded by this length and used as indexes into the decoded text,
// so positions are characters and not bytes of text_.
int TCustomEdit::TextLength() const
{
    return text::Length(text_);
}

void TCustomEdit::SetText(const std::string& s)
{
    // Case conversion comes before the comparison, so the test is against what would be stored.
    // With upper case in force and "AB" held, setting "ab" changes nothing and the caret stays
    // where it is.
    std::string t = charCase_ == CharCase::Normal ? s : text::Encode(ApplyCase(text::Decode(s)));
    if (t == text_)
        return;
    text_ = t;
    selStart_ = 0;  // as the original's edit: the caret goes to the start
    selLength_ = 0;
    Changed(Prop::Text);
    // Assignment from program code counts as a change too: it marks the edit modified and raises
    // OnChange.
    Change();
}

void TCustomEdit::Change()
{
    // Set before the handler runs, so OnChange already sees the edit as modified.
    modified_ = true;
    Fire(OnChange, this);
}

// Common route for typing, deleting and pasting: the caller builds the whole new text and says
// where the caret goes, while SetText would send it to the start. The caret is clamped to the text
// after case conversion, and any selection is dropped.
void TCustomEdit::ReplaceText(const std::u32string& t, int caret)
{
    std::string s = text::Encode(ApplyCase(t));
    int length = text::Length(s);
    // The caret is in place before Changed and Change run, so an OnChange handler reads the final
    // position.
    selStart_ = std::clamp(caret, 0, length);
    selLength_ = 0;
    if (s != text_) {
        text_ = s;
        Changed(Prop::Text);
        Changed(Prop::Selection);
        Change();
    } else {
        // The text can stay the same while the caret or selection moved, for example when a
        // selected letter is typed over with itself.
        Changed(Prop::Selection);
    }
}

void TCustomEdit::SetMaxLength(int n) { if (maxLength_ != n) { maxLength_ = n; Changed(Prop::MaxLength); } }
void TCustomEdit::SetPasswordChar(char32_t c) { if (passwordChar_ != c) { passwordChar_ = c; Changed(Prop::PasswordChar); } }
void TCustomEdit::SetReadOnly(bool v) { if (readOnly_ != v) { readOnly_ = v; Changed(Prop::ReadOnly); } }
void TCustomEdit::SetAlignment(Alignment a) { if (alignment_ != a) { alignment_ = a; Changed(Prop::Alignment); } }

void TCustomEdit::SetCharCase(CharCase c)
{
    if (charCase_ == c)
        return;
    charCase_ = c;
    Changed(Prop::CharCase);
    // Text already held is passed through the new case rule. For Normal there is nothing to
    // convert, and letters changed earlier do not regain their old case.
    if (c != CharCase::Normal)
        SetText(text_);
}

// Moves the caret and drops the selection. Positions out of range are clamped, which lets the
// arrow keys pass -1 or one past the end without checking.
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
    // The selection cannot reach beyond the text: with 10 characters and a start of 7, a requested
    // length of 5 becomes 3.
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
// behind the new text. With start 2, length 3 and "xy" inserted, the caret ends at 4. readOnly_
// and maxLength_ are not consulted here.
void TCustomEdit::SetSelText(const std::string& s)
{
    std::u32string t = text::Decode(text_);
    std::u32string ins = text::Decode(s);
    t.replace(size_t(selStart_), size_t(selLength_), ins);
    ReplaceText(t, selStart_ + int(ins.size()));
}

void TCustomEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = TextLength();
    Changed(Prop::Selection);
}

void TCustomEdit::UserSetText(const std::string& s)
{
    if (readOnly_ || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        std::u32string t = text::Decode(s);
        // The caret goes to the end, as after typing the text. maxLength_ does not cut it.
        ReplaceText(t, int(t.size()));
    });
}

// The start is clamped first, because the room left for the length depends on it. Selecting is
// allowed in a read-only edit, so readOnly_ is not tested.
void TCustomEdit::UserSetSelection(int start, int length)
{
    int n = TextLength();
    selStart_ = std::clamp(start, 0, n);
    selLength_ = std::clamp(length, 0, n - selStart_);
    Changed(Prop::Selection);
}

void TCustomEdit::DoEnter()
{
    // The text is selected before the base class handles the entry, so code reached from there
    // sees the selection.
    if (autoSelect_)
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::SetBorderSingle(bool v) { if (borderSingle_ != v) { borderSingle_ = v; Changed(Prop::Layout); } }
void TCustomEdit::SetCtl3D(bool v) { if (ctl3D_ != v) { ctl3D_ = v; Changed(Prop::Layout); } }

void TCustomEdit::CopyToClipboard() const
{
    // An edit with a password character does not give its text to the clipboard; CutToClipboard
    // keeps the same rule.
    if (passwordChar_ == 0 && selLength_ > 0)
        Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (readOnly_ || passwordChar_ != 0 || selLength_ == 0)
        return;
    // The copy must come first, since SetSelText removes the selection that SelText reads.
    Clipboard().SetAsText(SelText());
    SetSelText("");
}

void TCustomEdit::PasteFromClipboard()
{
    if (readOnly_)
        return;
    std::u32string add = text::Decode(Clipboard().AsText());
    if (maxLength_ > 0) {
        // The selected characters are about to be replaced, so they count as free room. With a
        // limit of 10, 8 characters present and 3 of them selected, 10 - (8 - 3) leaves room for
        // 5. Longer clipboard text is cut to fit, and with no room at all the selection stays
        // untouched.
        int room = maxLength_ - (TextLength() - selLength_);
        if (room <= 0) return;
        if (int(add.size()) > room) add.resize(size_t(room));
    }
    SetSelText(text::Encode(add));
}

void TCustomEdit::DefaultKeyPress(char32_t& key)
{
    // Codes 3, 24 and 22 are what Ctrl+C, Ctrl+X and Ctrl+V produce. They are handled before the
    // read-only test so that copying works in a read-only edit; cutting and pasting test readOnly_
    // themselves.
    if (key == 3) { CopyToClipboard(); return; }
    if (key == 24) { CutToClipboard(); return; }
    if (key == 22) { PasteFromClipboard(); return; }
    if (readOnly_)
        return;
    std::u32string t = text::Decode(text_);
    // Backspace removes the selection if there is one, otherwise the character before the caret.
    // At the start of the text it does nothing.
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
    // The remaining control codes are not text. The Delete key is handled in DefaultKeyDown.
    if (key < 32 || key == 127)
        return;
    // Selected characters are replaced by the typed one and so do not count: with a limit of 5, a
    // full text and 2 characters selected, 3 remain and typing goes on.
    if (maxLength_ > 0 && int(t.size()) - selLength_ >= maxLength_)
        return;  // the limit stops typing only
    t.replace(size_t(selStart_), size_t(selLength_), 1, key);
    ReplaceText(t, selStart_ + 1);
}

void TCustomEdit::DefaultKeyDown(Key& key, ShiftState shift)
{
    int n = TextLength();
    switch (key) {
    // With a selection, Left collapses it to its start and Right to its end; without one they move
    // by a single character. SetSelStart clamps the step at both ends of the text.
    case VK_LEFT: SetSelStart(selLength_ ? selStart_ : selStart_ - 1); break;
    case VK_RIGHT: SetSelStart(selStart_ + selLength_ + (selLength_ ? 0 : 1)); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(n); break;
    case VK_DELETE:
        if (!readOnly_) {
            std::u32string t = text::Decode(text_);
            if (selLength_ > 0) t.erase(size_t(selStart_), size_t(selLength_));
            else if (selStart_ < n) t.erase(size_t(selStart_), 1);
            // The caret keeps its place, since the characters removed lie after it. At the end of
            // the text nothing is erased, and ReplaceText then reports only the selection.
            ReplaceText(t, selStart_);
        }
        break;
    default: break;
    }
}

// ---- TMaskEdit ------------------------------------------------------------------------------

namespace {

bool IsPlaceKind(char c)
{
    return c == '0' || c == '9' || c == 'L' || c == 'l' || c == 'A' || c == 'a' || c == 'C' ||
           c == 'c' || c == '#';
}

// Kinds that must be filled in before the edit can be finished; for the other place kinds a blank
// is accepted.
bool Required(char kind)
{
    return kind == '0' || kind == 'L' || kind == 'A' || kind == 'C';
}

bool Fits(char kind, char32_t c)
{
    bool digit = c >= '0' && c <= '9';
    // Besides the ASCII letters this takes the accented Latin range from 0xC0 to 0x24F, leaving
    // out 0xD7 and 0xF7, the multiplication and division signs that sit among those letters.
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
    switch (kind) {
    case '0': case '9': return digit;
    case '#': return digit || c == '+' || c == '-';
    case 'L': case 'l': return letter;
    case 'A': case 'a': return letter || digit;
    // The kinds 'C' and 'c' take any character except control codes.
    default: return c >= 32;
    }
}

} // namespace

void TMaskEdit::SetEditMask(const std::string& mask)
{
    if (mask == editMask_)
        return;
    // The value has to be read while the old mask is still in place, because Text() uses the mask
    // to tell literals from input. SetText then lays it out on the new mask.
    std::string value = Text();
    editMask_ = mask;
    Changed(Prop::EditMask);
    SetText(value);
}

// Turns the mask into one entry per displayed character: either a literal, with kind 0, or an
// input place with its kind and case rule. "00/00;1;_" gives five places: two digits, the literal
// '/', and two more digits. The other masked methods rely on place i describing character i of
// text_.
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
        // kind or the ';' separator. A lone backslash at the end of the mask stands for itself.
        if (c == '\\' && i + 1 < m.size()) {
            places.push_back({m[++i], 0, 0});
            continue;
        }
        // This mark takes up no place in the displayed text.
        if (c == '!')
            continue;
        if (c == '>') { caseRule = caseRule == 0 ? '>' : caseRule; if (i + 1 < m.size() && m[i + 1] == '<') { caseRule = 0; ++i; } else caseRule = '>'; continue; }
        // The rule applies to the input places that follow until another case mark changes it.
        // Literals carry no rule and stay as written.
        if (c == '<') { caseRule = '<'; continue; }
        // The range test must precede the narrowing to char. Otherwise a character such as 0x130
        // would be cut to 0x30 and taken for the place kind '0'.
        if (c < 128 && IsPlaceKind(char(c)))
            places.push_back({0, char(c), caseRule});
        else
            places.push_back({c, 0, 0});
    }
    return places;
}

// Reads the field after the first unquoted ';', which decides whether Text() includes the
// literals. A '0' there leaves them out, so "12/34" is returned as "1234"; any other character, or
// no such field, keeps them.
bool TMaskEdit::SaveLiterals() const
{
    std::u32string m = text::Decode(editMask_);
    size_t first = std::u32string::npos;
    for (size_t i = 0; i < m.size(); ++i) {
        // Escaped characters are skipped as in Places(), so a quoted ';' does not count as a
        // separator in either method.
        if (m[i] == '\\') { ++i; continue; }
        if (m[i] == ';') { first = i; break; }
    }
    if (first == std::u32string::npos || first + 1 >= m.size())
        return true;
    return m[first + 1] != '0';
}

// The character shown in an unfilled place is the first one after the second unquoted ';'. If that
// field is there but empty the blank is a space, and without the field it is '_'.
char32_t TMaskEdit::Blank() const
{
    std::u32string m = text::Decode(editMask_);
    int seen = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\\') { ++i; continue; }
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
    // The two forms are told apart by length alone. On the mask "00/00" the value "12/34" has as
    // many characters as there are places and is read with its literal, while "1234" is read as
    // input characters only.
    bool withLiterals = value.size() == places.size();
    size_t v = 0;
    for (const Place& p : places) {
        if (p.kind == 0) {
            out.push_back(p.literal);
            // The literal in the value is stepped over, and the one from the mask is shown.
            if (withLiterals) ++v;
            continue;
        }
        // A value that is too short leaves the remaining places blank.
        char32_t c = v < value.size() ? value[v++] : blank;
        // A character that does not fit is used up and shown as a blank, so the ones after it keep
        // their places: with '_' as blank, "1x34" on "00/00" becomes "1_/34".
        if (c != blank && !Fits(p.kind, c))
            c = blank;
        if (p.caseRule == '>') c = text::Upper(c);
        if (p.caseRule == '<') c = text::Lower(c);
        out.push_back(c);
    }
    return out;
}

// text_ holds the displayed form, literals and blanks included; this derives the value from it. On
// "00/00", a display of "12/3_" gives "12/3" with literals saved and "123" without.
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
            if (keep) out.push_back(shown[i]);
        } else {
            // A blank inside the value becomes a space, so the characters after it keep their
            // position when the value is laid out again.
            out.push_back(shown[i] == blank ? U' ' : shown[i]);
        }
    }
    // Only trailing spaces are dropped. An untouched "__/__" with literals saved therefore gives
    // two spaces and a slash, not an empty string.
    while (!out.empty() && out.back() == U' ')
        out.pop_back();
    return text::Encode(out);
}

void TMaskEdit::SetText(const std::string& s)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(s);
        return;
    }
    // The base class receives the laid-out display form, so its comparison, caret reset and change
    // event work on what is shown.
    TCustomEdit::SetText(text::Encode(Format(text::Decode(s))));
}

void TMaskEdit::UserSetText(const std::string& s)
{
    if (!IsMasked()) {
        TCustomEdit::UserSetText(s);
        return;
    }
    // The read-only and enabled checks are made by the base method, which receives the text
    // already laid out.
    TCustomEdit::UserSetText(text::Encode(Format(text::Decode(s))));
}

// Throws when some input was given but a required place is still open. An entirely blank edit
// passes, so on "00/00" the display "__/__" is accepted and "12/__" is not.
void TMaskEdit::ValidateEdit() const
{
    if (!IsMasked())
        return;
    std::vector<Place> places = Places();
    std::u32string shown = text::Decode(text_);
    char32_t blank = Blank();
    bool empty = true, missing = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].kind == 0) continue;
        // A space counts as unfilled even when the mask uses another blank character.
        bool filled = i < shown.size() && shown[i] != blank && shown[i] != U' ';
        if (filled) empty = false;
        else if (Required(places[i].kind)) missing = true;
    }
    if (missing && !empty)
        throw std::runtime_error("Invalid input value. Use escape key to abandon changes");
}

void TMaskEdit::FinishEdit()
{
    ValidateEdit();
}

// A masked edit overwrites places instead of inserting or removing characters, so the display
// keeps one character per place of the mask.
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
    // The steps below use one index for both shown and places, so a text of another length is laid
    // out on the mask first.
    if (shown.size() != places.size())
        shown = Format(text::Decode(Text()));
    char32_t blank = Blank();
    int pos = SelStart();
    if (key == 8) {
        // Backspace steps left over literals and blanks the nearest input place. In "12/34" with
        // the caret at 3 it passes the '/' at 2, clears place 1 to give "1_/34" and leaves the
        // caret at 1.
        int p = pos - 1;
        while (p >= 0 && places[size_t(p)].kind == 0) --p;
        if (p >= 0) {
            shown[size_t(p)] = blank;
            ReplaceText(shown, p);
        }
        return;
    }
    if (key < 32)
        return;
    // Typing at a literal moves right to the next input place. A key that does not fit there is
    // ignored and the caret does not move.
    size_t p = size_t(std::max(pos, 0));
    while (p < places.size() && places[p].kind == 0) ++p;
    if (p >= places.size() || !Fits(places[p].kind, key))
        return;
    char32_t c = key;
    if (places[p].caseRule == '>') c = text::Upper(c);
    if (places[p].caseRule == '<') c = text::Lower(c);
    shown[p] = c;
    // The caret skips the literals that follow, so after the second digit on "00/00" it stands at
    // 3, ready for the next digit.
    size_t next = p + 1;
    while (next < places.size() && places[next].kind == 0) ++next;
    ReplaceText(shown, int(next));
}

// ---- TMemo ----------------------------------------------------------------------------------

TMemo::TMemo(Component* owner) : TCustomEdit(owner)
{
    // With auto select off, DoEnter leaves the caret and selection as they were.
    SetAutoSelect(false);
}

// Splits the text at "\r\n", a lone '\r' or a lone '\n'. A break at the very end closes the last
// line without opening another: "a\r\n" is one line, while "a\r\n\r\nb" is three, the middle one
// empty. Empty text has no lines.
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
            // The two characters of a "\r\n" pair make a single break; without this step each pair
            // would add an empty line.
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty() || (t.back() != '\r' && t.back() != '\n'))
        lines.push_back(cur);
    return lines;
}

// Breaks go between the lines with none after the last. A list holding one empty string becomes
// empty text, which Lines() reads back as no lines.
void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) t += "\r\n";
        t += lines[i];
    }
    SetText(t);
}

void TMemo::AddLine(const std::string& line)
{
    std::string t = text_;
    // The first line gets no break in front of it, so filling an empty memo does not begin with an
    // empty line.
    if (!t.empty()) t += "\r\n";
    SetText(t + line);
}

void TMemo::SetWordWrap(bool v) { if (wordWrap_ != v) { wordWrap_ = v; Changed(Prop::Layout); } }
void TMemo::SetScrollBars(ScrollBars s) { if (scrollBars_ != s) { scrollBars_ = s; Changed(Prop::Layout); } }

void TMemo::DefaultKeyPress(char32_t& key)
{
    if (key == 13) {
        if (!wantReturns_ || ReadOnly())
            return;
        // Enter inserts the same break that SetLines and AddLine write. It goes in place of the
        // selection, if there is one.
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

TSpinEdit::TSpinEdit(Component* owner) : TCustomEdit(owner)
{
    TCustomEdit::SetText("0");
}

// Both limits at 0 mean no limits. Otherwise the upper bound is raised to at least min_, because
// std::clamp needs its bounds in order; with min_ 5 and max_ 0 the result is 5.
long TSpinEdit::Clamp(long v) const
{
    if (max_ != 0 || min_ != 0)
        v = std::clamp(v, min_, std::max(min_, max_));
    return v;
}

// Reads the leading number of the text and limits it, leaving the text itself alone: with a range
// of 1 to 10, a typed "50" reads as 10. Text without a number, or one too large for long, makes
// std::stol throw, and min_ is returned.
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

void TSpinEdit::SetValue(long v)
{
    SetText(std::to_string(Clamp(v)));
}

void TSpinEdit::UserStep(bool up)
{
    if (ReadOnly() || !EnabledInParents())
        return;
    // The step starts from the limited value, so with a range of 1 to 10 and "50" typed, stepping
    // down by 1 gives 9.
    Application().Guard(this, [&] { SetValue(Value() + (up ? increment_ : -increment_)); });
}

void TSpinEdit::DefaultKeyPress(char32_t& key)
{
    // Only digits and signs pass as text. Codes below 32 go on to the base class, so Backspace and
    // the clipboard keys still work.
    if (key >= 32 && !(key >= '0' && key <= '9') && key != '-' && key != '+')
        return;
    TCustomEdit::DefaultKeyPress(key);
}

void TSpinEdit::DefaultKeyDown(Key& key, ShiftState shift)
{
    // Up and Down change the number. The key is cleared for a read-only edit as well, although the
    // value then stays.
    if (key == VK_UP || key == VK_DOWN) {
        if (!ReadOnly())
            SetValue(Value() + (key == VK_UP ? increment_ : -increment_));
        key = 0;
        return;
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}

// ---- Date edits -----------------------------------------------------------------------------

TCustomDateEdit::TCustomDateEdit(Component* owner, Kind kind) : TCustomEdit(owner), kind_(kind) {}

void TCustomDateEdit::SetKind(Kind k)
{
    if (kind_ == k) return;
    std::optional<sys::DateTime> v;
    // The value has to be read before kind_ changes, because ParseText picks its converter by
    // kind_. If the text cannot be read, v stays empty and SetValue clears the edit.
    try { v = Value(); } catch (const std::exception&) {}
    kind_ = k;
    SetValue(v);
}

std::string TCustomDateEdit::FormatValue(sys::DateTime v) const
{
    const sys::FormatSettings& f = sys::formatSettings();
    switch (kind_) {
    case Kind::Date: return sys::formatDateTime(f.shortDateFormat, v);
    case Kind::Time: return sys::formatDateTime(f.longTimeFormat, v);
    case Kind::DateTime: return sys::formatDateTime(f.shortDateFormat + " " + f.longTimeFormat, v);
    }
    return {};
}

// Text without a digit means no value. Text with digits goes to the converter for the kind, and an
// error raised there passes to the caller; SetKind catches it, Value and FinishEdit do not.
std::optional<sys::DateTime> TCustomDateEdit::ParseText(const std::string& t) const
{
    bool digits = false;
    for (char c : t)
        if (c >= '0' && c <= '9') digits = true;
    if (!digits)
        return std::nullopt;  // empty, or only the blanks of a mask
    switch (kind_) {
    case Kind::Date: return sys::strToDate(t);
    case Kind::Time: return sys::strToTime(t);
    case Kind::DateTime: return sys::strToDateTime(t);
    }
    return std::nullopt;
}

std::optional<sys::DateTime> TCustomDateEdit::Value() const
{
    return ParseText(Text());
}

// Uses the same digit test as ParseText but converts nothing, so it can be asked about half-typed
// text that Value() could not read.
bool TCustomDateEdit::Empty() const
{
    for (char c : Text())
        if (c >= '0' && c <= '9') return false;
    return true;
}

void TCustomDateEdit::SetValue(std::optional<sys::DateTime> v)
{
    SetText(v ? FormatValue(*v) : std::string());
}

void TCustomDateEdit::FinishEdit()
{
    // A readable entry is written back in the format of FormatValue, so different ways of typing a
    // date end up looking alike. Text without digits is left as it is.
    if (auto v = Value())  // throws for a text that is not a date: the focus stays
        SetText(FormatValue(*v));
}

void TCustomDateEdit::UserSetValue(std::optional<sys::DateTime> v)
{
    if (ReadOnly() || !EnabledInParents())
        return;
    Application().Guard(this, [&] { SetValue(v); });
}

// ---- Buttons and choices --------------------------------------------------------------------

TButtonControl::TButtonControl(Component* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

void TButton::Click()
{
    if (!Enabled())
        return;
    // The modal result is set before the click goes on, so code reached from TControl::Click can
    // still change it.
    if (TForm* f = ParentForm())
        f->SetModalResult(modalResult_);
    TControl::Click();
}

void TBitBtn::SetGlyph(const Picture& p) { if (!(glyph_ == p)) { glyph_ = p; Changed(Prop::Glyph); } }

void TCheckBox::SetState(CheckState s)
{
    if (state_ == s) return;
    state_ = s;
    Changed(Prop::Checked);
}

void TCheckBox::SetAlignment(Alignment a) { if (alignment_ != a) { alignment_ = a; Changed(Prop::Alignment); } }

void TCheckBox::UserClick()
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        // On an active form the focus has to arrive first. If FocusControl refuses, the click is
        // dropped and the state stays as it was.
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // With allowGrayed_ the cycle is unchecked, grayed, checked, unchecked; without it the
        // grayed step is left out. A grayed box goes to checked in both cases.
        switch (state_) {
        case CheckState::Unchecked: SetState(allowGrayed_ ? CheckState::Grayed : CheckState::Checked); break;
        case CheckState::Grayed: SetState(CheckState::Checked); break;
        case CheckState::Checked: SetState(CheckState::Unchecked); break;
        }
        Click();
    });
}

void TCheckBox::DefaultKeyPress(char32_t& key)
{
    if (key == ' ') {
        key = 0;
        UserClick();
    }
}

TRadioButton::TRadioButton(Component* owner) : TButtonControl(owner)
{
    // An unchecked radio button is no tab stop; SetChecked moves the tab stop along with the
    // check.
    SetTabStop(false);
}

// Checking a button unchecks the other radio buttons that are direct children of the same parent,
// so a separate group needs a parent of its own. The nested calls pass false and skip the loop.
// Unchecking picks no replacement and can leave the group without a checked button.
void TRadioButton::SetChecked(bool v)
{
    if (checked_ == v) return;
    checked_ = v;
    SetTabStop(v);
    if (v && Parent())
        for (TControl* c : Parent()->ControlList())
            if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this)
                r->SetChecked(false);
    Changed(Prop::Checked);
}

void TRadioButton::UserClick()
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // SetChecked does nothing for a button already checked, but Click still follows.
        SetChecked(true);
        Click();
    });
}

TItemsControl::TItemsControl(Component* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

// Returns the first item that text::SameText accepts, or -1. TComboBox adds an == test where the
// exact spelling matters.
int TItemsControl::IndexOf(const std::string& s) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (text::SameText(items_[i], s))
            return int(i);
    return -1;
}

// Orders items by their upper-cased characters; the stable sort keeps items that differ only in
// case in the order they had. The selection follows its text and not its number, and among
// identical items it lands on the first.
void TItemsControl::Sort()
{
    if (!sorted_) return;
    std::string current = itemIndex_ >= 0 ? items_[size_t(itemIndex_)] : std::string();
    std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        return text::Upper(text::Decode(a)) < text::Upper(text::Decode(b));
    });
    // Sorting only rearranges items_, so the search finds the remembered text.
    if (itemIndex_ >= 0)
        itemIndex_ = int(std::find(items_.begin(), items_.end(), current) - items_.begin());
}

void TItemsControl::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    // Cleared before Sort, which would otherwise use the old number as an index into the new list.
    itemIndex_ = -1;
    Sort();
    Changed(Prop::Items);
    Changed(Prop::ItemIndex);
}

void TItemsControl::AddItem(const std::string& s)
{
    items_.push_back(s);
    Sort();
    Changed(Prop::Items);
}

void TItemsControl::InsertItem(int index, const std::string& s)
{
    // An index equal to the item count is valid and appends.
    if (index < 0 || size_t(index) > items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, s);
    // The selection stays on its item: with item 2 selected, an insertion at 2 or before moves the
    // index to 3.
    if (itemIndex_ >= index) ++itemIndex_;
    Changed(Prop::Items);
}

void TItemsControl::DeleteItem(int index)
{
    if (index < 0 || size_t(index) >= items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
    // Deleting the selected item leaves none selected. Deleting an earlier one shifts the index,
    // so item 4 becomes 3 after item 1 goes.
    if (itemIndex_ == index) itemIndex_ = -1;
    else if (itemIndex_ > index) --itemIndex_;
    Changed(Prop::Items);
    Changed(Prop::ItemIndex);
}

void TItemsControl::SetItemIndex(int i)
{
    // An index outside the list selects nothing instead of throwing, unlike InsertItem and
    // DeleteItem.
    if (i < -1 || i >= int(items_.size()))
        i = -1;
    if (itemIndex_ == i) return;
    itemIndex_ = i;
    Changed(Prop::ItemIndex);
}

void TItemsControl::SetSorted(bool v)
{
    if (sorted_ == v) return;
    sorted_ = v;
    // When sorting is switched off, Sort returns at once and the items keep their present order.
    Sort();
    Changed(Prop::Items);
}

// ---- TRadioGroup ----------------------------------------------------------------------------

TRadioGroup::TRadioGroup(Component* owner) : TItemsControl(owner) {}

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    // The flags are sized before the base call, so code reached from its notifications finds one
    // for each new item.
    itemEnabled_.assign(items.size(), true);
    TItemsControl::SetItems(items);
}

void TRadioGroup::AddItem(const std::string& s)
{
    itemEnabled_.push_back(true);
    TItemsControl::AddItem(s);
}

void TRadioGroup::SetColumns(int c) { if (columns_ != c) { columns_ = c; Changed(Prop::Layout); } }

bool TRadioGroup::ItemEnabled(int i) const
{
    if (i < 0 || size_t(i) >= items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // An item without a flag counts as enabled, so itemEnabled_ may be shorter than items_.
    return size_t(i) >= itemEnabled_.size() || itemEnabled_[size_t(i)];
}

void TRadioGroup::SetItemEnabled(int i, bool v)
{
    // Called only for its range check, which throws on a bad index before the flags are touched.
    ItemEnabled(i);
    itemEnabled_.resize(items_.size(), true);
    if (itemEnabled_[size_t(i)] == v) return;
    itemEnabled_[size_t(i)] = v;
    Changed(Prop::ItemEnabled);
}

// Returns true when the item ends up chosen, also if it already was; Click runs only for an actual
// change. A disabled item or a refused focus gives false.
bool TRadioGroup::UserSelect(int i)
{
    if (!EnabledInParents() || i < 0 || i >= ItemCount() || !ItemEnabled(i))
        return false;
    bool done = false;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        bool changed = ItemIndex() != i;
        SetItemIndex(i);
        done = true;
        if (changed)
            Click();
    });
    return done;
}

void TRadioGroup::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT)
        return;
    int step = (key == VK_DOWN || key == VK_RIGHT) ? 1 : -1;
    // Steps over disabled items and stops at the ends without wrapping. From item 0 with item 1
    // disabled, Down goes to 2. With nothing selected, Down starts at item 0 and Up finds nothing.
    for (int i = ItemIndex() + step; i >= 0 && i < ItemCount(); i += step)
        if (ItemEnabled(i)) {
            bool changed = ItemIndex() != i;
            SetItemIndex(i);
            if (changed) Click();
            break;
        }
    key = 0;
}

// ---- TComboBox ------------------------------------------------------------------------------

TComboBox::TComboBox(Component* owner) : TItemsControl(owner)
{
    SetColor(clWindow);
}

void TComboBox::SetStyle(Style s) { if (style_ != s) { style_ = s; Changed(Prop::Layout); } }

// Keeps the text in step with the chosen item; -1 empties it. The text is compared on its own,
// because the base method returns early for an unchanged index even when the text differs.
void TComboBox::SetItemIndex(int i)
{
    TItemsControl::SetItemIndex(i);
    std::string t = itemIndex_ >= 0 ? items_[size_t(itemIndex_)] : std::string();
    if (t != text_) {
        text_ = t;
        Changed(Prop::Text);
    }
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    std::string keep = text_;
    TItemsControl::SetItems(items);
    // A drop-down list can show only one of its items, so its text goes together with the
    // selection. The other styles keep the text they had when the list is replaced.
    if (style_ == Style::DropDownList) {
        text_.clear();
        Changed(Prop::Text);
    } else {
        text_ = keep;
    }
}

void TComboBox::SetText(const std::string& s)
{
    int i = IndexOf(s);
    // Here the text can only be that of an item: a match is selected and takes the item's own
    // spelling, while unknown text clears the selection and the display.
    if (style_ == Style::DropDownList) {
        SetItemIndex(i);
        return;
    }
    // Elsewhere the text is free, and the index is set only for an exact match. The base
    // SetItemIndex is called because the combo's own version would overwrite text_ with the item
    // or an empty string.
    if (i >= 0 && items_[size_t(i)] == s)
        TItemsControl::SetItemIndex(i);
    else
        TItemsControl::SetItemIndex(-1);
    if (s != text_) {
        text_ = s;
        Changed(Prop::Text);
    }
}

// An index of -1 is accepted and clears the choice. The events run in the order OnChange,
// OnSelect, Click and then OnCloseUp if the list was open, and they run even when the same item is
// picked again.
void TComboBox::UserSelect(int i)
{
    if (!EnabledInParents() || i < -1 || i >= ItemCount())
        return;
    Application().Guard(this, [&] {
        SetItemIndex(i);
        if (OnChange) { NotifyEvent h = OnChange; h(this); }
        if (OnSelect) { NotifyEvent h = OnSelect; h(this); }
        Click();
        if (droppedDown_) {
            // Cleared before OnCloseUp, so a later UserCloseUp returns early and does not report
            // the same closing twice.
            droppedDown_ = false;
            if (OnCloseUp) { NotifyEvent h = OnCloseUp; h(this); }
        }
    });
}

void TComboBox::UserSetText(const std::string& s)
{
    if (style_ == Style::DropDownList || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (s == text_) return;
        // Text and index are both stored before Changed and OnChange, so a handler sees them
        // agree.
        text_ = s;
        int i = IndexOf(s);
        TItemsControl::SetItemIndex(i >= 0 && items_[size_t(i)] == s ? i : -1);
        Changed(Prop::Text);
        if (OnChange) { NotifyEvent h = OnChange; h(this); }
    });
}

void TComboBox::UserDropDown()
{
    // A list that is already open raises no second OnDropDown; UserCloseUp has the matching test.
    if (!EnabledInParents() || droppedDown_) return;
    Application().Guard(this, [&] {
        droppedDown_ = true;
        if (OnDropDown) { NotifyEvent h = OnDropDown; h(this); }
    });
}

void TComboBox::UserCloseUp()
{
    if (!droppedDown_) return;
    Application().Guard(this, [&] {
        droppedDown_ = false;
        if (OnCloseUp) { NotifyEvent h = OnCloseUp; h(this); }
    });
}

void TComboBox::DefaultKeyPress(char32_t& key)
{
    if (style_ == Style::DropDownList) {
        // Typing picks the next item that starts with the character.
        if (key < 32) return;
        char32_t up = text::Upper(key);
        int n = ItemCount();
        for (int k = 1; k <= n; ++k) {
            // The search begins after the current item, wraps around and ends on the current item
            // itself. With 5 items and index 3 it visits 4, 0, 1, 2, 3; with nothing selected it
            // begins at 0. Repeating a key therefore walks through the matching items. An empty
            // list skips the loop, so there is no division by zero.
            int i = (ItemIndex() + k + n) % n;
            std::u32string item = text::Decode(items_[size_t(i)]);
            if (!item.empty() && text::Upper(item[0]) == up) {
                // If the only match is the current item, no event is raised.
                if (i != ItemIndex()) {
                    SetItemIndex(i);
                    if (OnChange) { NotifyEvent h = OnChange; h(this); }
                    if (OnSelect) { NotifyEvent h = OnSelect; h(this); }
                    Click();
                }
                break;
            }
        }
        return;
    }
    // Free text is edited at its end only: Backspace drops the last character and other keys are
    // appended.
    std::u32string t = text::Decode(text_);
    if (key == 8) {
        if (!t.empty()) t.pop_back();
    } else if (key >= 32) {
        if (maxLength_ > 0 && int(t.size()) >= maxLength_) return;
        t.push_back(key);
    } else {
        return;
    }
    std::string s = text::Encode(t);
    text_ = s;
    int i = IndexOf(s);
    TItemsControl::SetItemIndex(i >= 0 && items_[size_t(i)] == s ? i : -1);
    Changed(Prop::Text);
    if (OnChange) { NotifyEvent h = OnChange; h(this); }
}

void TComboBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    // Arrows with Alt held are left alone and the key is not cleared. Without Alt the key is used
    // up even at the first or last item, where nothing moves and no event is raised.
    if ((key == VK_UP || key == VK_DOWN) && !(shift & ssAlt)) {
        int i = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, ItemCount() - 1);
        if (ItemCount() > 0 && i != ItemIndex()) {
            SetItemIndex(i);
            if (OnChange) { NotifyEvent h = OnChange; h(this); }
            if (OnSelect) { NotifyEvent h = OnSelect; h(this); }
            Click();
        }
        key = 0;
    }
}

// ---- TListBox -------------------------------------------------------------------------------

TListBox::TListBox(Component* owner) : TItemsControl(owner)
{
    SetColor(clWindow);
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
    // There is one flag per item, and they are reset before the base call so that its
    // notifications do not meet flags of the old list.
    selected_.assign(items.size(), false);
    TItemsControl::SetItems(items);
}

void TListBox::AddItem(const std::string& s)
{
    selected_.push_back(false);
    TItemsControl::AddItem(s);
}

void TListBox::SetItemIndex(int i)
{
    TItemsControl::SetItemIndex(i);
    // In single selection the flags mirror itemIndex_. With multi-select the index is only the
    // current item, so moving it leaves the flags alone.
    if (!multiSelect_) {
        selected_.assign(items_.size(), false);
        if (itemIndex_ >= 0) selected_[size_t(itemIndex_)] = true;
    }
}

void TListBox::SetMultiSelect(bool v) { if (multiSelect_ != v) { multiSelect_ = v; Changed(Prop::Layout); } }

bool TListBox::Selected(int i) const
{
    if (i < 0 || i >= ItemCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    if (!multiSelect_) return i == itemIndex_;
    // An item beyond the end of selected_ counts as not selected; the methods that write flags
    // resize the array first.
    return size_t(i) < selected_.size() && selected_[size_t(i)];
}

void TListBox::SetSelected(int i, bool v)
{
    // Called for its range check, which throws on a bad index.
    Selected(i);
    if (!multiSelect_) {
        // Deselecting matters only for the current item: with item 2 selected, SetSelected(4,
        // false) keeps item 2, while SetSelected(2, false) leaves none.
        SetItemIndex(v ? i : (i == itemIndex_ ? -1 : itemIndex_));
        return;
    }
    selected_.resize(items_.size(), false);
    selected_[size_t(i)] = v;
    Changed(Prop::ItemIndex);
}

int TListBox::SelCount() const
{
    // In single selection there is no count to give, and -1 says so.
    if (!multiSelect_) return -1;
    return int(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::UserSelect(int i, ShiftState shift)
{
    if (!EnabledInParents() || i < 0 || i >= ItemCount()) return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // In multi-select, a click with Ctrl toggles one item and keeps the rest, while a plain
        // click leaves only the clicked item selected. Both make it the current item.
        if (multiSelect_ && (shift & ssCtrl)) {
            selected_.resize(items_.size(), false);
            selected_[size_t(i)] = !selected_[size_t(i)];
            TItemsControl::SetItemIndex(i);
        } else {
            if (multiSelect_) selected_.assign(items_.size(), false), selected_[size_t(i)] = true;
            SetItemIndex(i);
        }
        Click();
    });
}

void TListBox::UserDblClickItem(int i)
{
    // The item is selected first, so code reached from the double click finds it as the current
    // one.
    UserSelect(i);
    UserDblClick();
}

void TListBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (key != VK_UP && key != VK_DOWN) return;
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound of 0.
    if (ItemCount() == 0) return;
    int i = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, ItemCount() - 1);
    if (i != ItemIndex()) {
        SetItemIndex(i);
        Click();
    }
    key = 0;
}

// ---- TProgressBar ---------------------------------------------------------------------------

void TProgressBar::SetMin(int v) { if (min_ != v) { min_ = v; Changed(Prop::Value); } }
void TProgressBar::SetMax(int v) { if (max_ != v) { max_ = v; Changed(Prop::Value); } }
void TProgressBar::SetPosition(int v)
{
    // The upper bound is raised to at least min_ so that std::clamp gets its bounds in order; with
    // min_ 10 and max_ 5 the position is 10.
    v = std::clamp(v, min_, std::max(min_, max_));
    if (position_ != v) { position_ = v; Changed(Prop::Value); }
}

// ---- TTimer ---------------------------------------------------------------------------------

TTimer::TTimer(Component* owner) : Component(owner)
{
    // A timer can be created while no driver is present, hence the test; with one, the driver
    // learns of the timer at once.
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

TTimer::~TTimer()
{
    // Switched off before the last TimerChanged, so the driver sees a disabled timer while the
    // object still exists.
    enabled_ = false;
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

void TTimer::SetEnabled(bool v)
{
    if (enabled_ == v) return;
    enabled_ = v;
    Changed(Prop::Timer);
    // The driver is told after the new state is stored, since it receives the timer itself and not
    // the value.
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

void TTimer::SetInterval(unsigned ms)
{
    if (interval_ == ms) return;
    interval_ = ms;
    Changed(Prop::Timer);
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

void TTimer::Fire()
{
    // The state is tested again at each tick, so one that arrives after the timer was disabled
    // does nothing. An interval of 0 counts as off.
    if (!enabled_ || interval_ == 0 || !OnTimer) return;
    NotifyEvent handler = OnTimer;
    Application().Guard(this, [&] { handler(this); });
}

// ---- File dialogs ---------------------------------------------------------------------------

bool TOpenDialog::Execute()
{
    // The request is a copy of the dialog's properties, so the driver works without touching them.
    FileDialogRequest r;
    r.kind = IsSave() ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    r.title = Title;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    r.filter = Filter;
    r.initialDir = InitialDir;
    r.filterIndex = FilterIndex;
    r.overwritePrompt = OverwritePrompt;
    std::optional<std::string> chosen = Application().GetDriver().FileDialog(r);
    // No answer leaves FileName as it was.
    if (!chosen)
        return false;
    std::string name = *chosen;
    // A name without an extension gets the default one.
    if (!DefaultExt.empty()) {
        // A dot counts as an extension only after the last separator, and both slash styles are
        // recognised. With the default "txt", "/a.b/file" has its last dot at 2 and slash at 4, so
        // it becomes "/a.b/file.txt"; "report.v2" already has a dot and stays. The dot is added
        // here, so DefaultExt is given without one.
        size_t slash = name.find_last_of("/\\");
        size_t dot = name.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            name += "." + DefaultExt;
    }
    FileName = name;
    return true;
}

bool TPrintDialog::Execute()
{
    // The values are matched to the request's fields by position, so this order has to follow its
    // declaration.
    PrintDialogRequest r{FromPage, ToPage, MinPage, MaxPage, Copies, PageRange, Printer};
    if (!Application().GetDriver().PrintDialog(r))
        return false;
    // The choices are copied back only after the dialog was accepted, so a refusal changes
    // nothing. MinPage and MaxPage are passed in but not read back.
    FromPage = r.fromPage;
    ToPage = r.toPage;
    Copies = r.copies;
    PageRange = r.pageRange;
    Printer = r.printer;
    return true;
}

} // namespace platform::ui
