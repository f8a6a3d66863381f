#pragma once
// The standard control kinds. Programmatic changes of a value (Checked, ItemIndex, ActivePage)
// do not run click or change-of-page handlers; the User* entry points do, as a person's action.
// Setting an edit's text in code runs OnChange when the text differs, as typing does.
#include "platform/sys/DateTime.h"
#include "platform/ui/Control.h"
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// ---- Graphic controls --------------------------------------------------------------------------
class TLabel : public TGraphicControl {
public:
    ZEPTA_UI_CLASS(TLabel, TGraphicControl)
    explicit TLabel(Component* owner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }

protected:
    void Notification(Component* removed) override;

private:
    bool autoSize_ = true, transparent_ = false, wordWrap_ = false;
    Alignment alignment_ = Alignment::LeftJustify;
    TWinControl* focusControl_ = nullptr;
};

class TBevel : public TGraphicControl {
public:
    ZEPTA_UI_CLASS(TBevel, TGraphicControl)
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
    enum class Style { Lowered, Raised };
    using TGraphicControl::TGraphicControl;
    Shape GetShape() const { return shape_; }
    void SetShape(Shape s);
    Style GetStyle() const { return style_; }
    void SetStyle(Style s);

private:
    Shape shape_ = Shape::Box;
    Style style_ = Style::Lowered;
};

class TImage : public TGraphicControl {
public:
    ZEPTA_UI_CLASS(TImage, TGraphicControl)
    using TGraphicControl::TGraphicControl;
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

private:
    Picture picture_;
    bool stretch_ = false, center_ = false, transparent_ = false;
};

// A picture larger than its view, scrolled (the page of a report preview). The program sets the
// picture, the margin around it, the scrolled extent and the scroll position; the front end shows
// the part in view (the picture centred across when the extent is narrower than the view) and
// reports the view's size and a person's scrolling (scroll bars, wheel).
class TScrollImage : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TScrollImage, TCustomControl)
    using TCustomControl::TCustomControl;
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture p);
    int Margin() const { return margin_; }
    // The scrolled extent (the picture with its margin on each side) and the margin.
    int ContentWidth() const { return contentW_; }
    int ContentHeight() const { return contentH_; }
    void SetContent(int width, int height, int margin);
    int HorzPosition() const { return hPos_; }
    int VertPosition() const { return vPos_; }
    void SetScrollPosition(int horizontal, int vertical);
    // The size of the part in view: the front end's report, the control's own size until then.
    int ViewWidth() const { return viewW_ > 0 ? viewW_ : Width(); }
    int ViewHeight() const { return viewH_ > 0 ? viewH_ : Height(); }
    // From the front end: the view was sized (OnResize runs when the size changed); a person
    // scrolled (OnScroll runs; its handler sets the position it accepts).
    void UserResize(int width, int height);
    void UserScroll(int horizontal, int vertical);
    NotifyEvent OnResize;
    NotifyEvent OnScroll;

private:
    Picture picture_;
    int margin_ = 0, contentW_ = 0, contentH_ = 0, hPos_ = 0, vPos_ = 0, viewW_ = 0, viewH_ = 0;
};

class TSpeedButton : public TGraphicControl {
public:
    ZEPTA_UI_CLASS(TSpeedButton, TGraphicControl)
    using TGraphicControl::TGraphicControl;
    const Picture& Glyph() const { return glyph_; }
    void SetGlyph(const Picture& p);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int g) { groupIndex_ = g; }
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v) { allowAllUp_ = v; }
    void UserClick() override;

private:
    Picture glyph_;
    bool flat_ = false, down_ = false, allowAllUp_ = false;
    int groupIndex_ = 0;
};

class TToolButton : public TGraphicControl {
public:
    ZEPTA_UI_CLASS(TToolButton, TGraphicControl)
    enum class Style { Button, Check, DropDown, Separator, Divider };
    using TGraphicControl::TGraphicControl;
    Style GetStyle() const { return style_; }
    void SetStyle(Style s);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);
    const Picture& Glyph() const { return glyph_; }
    void SetGlyph(const Picture& p);
    bool Down() const { return down_; }
    void SetDown(bool v);

private:
    Style style_ = Style::Button;
    int imageIndex_ = -1;
    Picture glyph_;
    bool down_ = false;
};

// ---- Containers ------------------------------------------------------------------------------
class TPanel : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TPanel, TCustomControl)
    enum class Bevel { None, Lowered, Raised, Space };
    explicit TPanel(Component* owner);
    Bevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(Bevel b);
    Bevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(Bevel b);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);

private:
    Bevel bevelInner_ = Bevel::None, bevelOuter_ = Bevel::Raised;
    Alignment alignment_ = Alignment::Center;
};

class TGroupBox : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TGroupBox, TCustomControl)
    using TCustomControl::TCustomControl;
};

class TToolBar : public TWinControl {
public:
    ZEPTA_UI_CLASS(TToolBar, TWinControl)
    using TWinControl::TWinControl;
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonWidth(int w);
    void SetButtonHeight(int h);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool v);

private:
    int buttonWidth_ = 23, buttonHeight_ = 22;
    bool flat_ = false, showCaptions_ = false;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    ZEPTA_UI_CLASS(TTabSheet, TWinControl)
    using TWinControl::TWinControl;
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;
    // Whether the tab shows in the tab strip (the sheet's own Visible flag is separate).
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    // Shown when it is the active page of a showing page control.
    bool Showing() const override;
    void SetParent(TWinControl* parent) override;

protected:
    void BeforeDestruction() override;

private:
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
    ZEPTA_UI_CLASS(TPageControl, TWinControl)
    explicit TPageControl(Component* owner);
    int PageCount() const;
    TTabSheet* Pages(int i) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // In code: no change events.
    void SetActivePage(TTabSheet* p);
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    // A person clicked a tab: OnChanging may refuse, then the page changes and OnChange runs.
    bool UserSelectPage(TTabSheet* p);
    // Ctrl+Tab (Ctrl+Shift+Tab back): the next page whose tab shows, chosen as a person's click;
    // the focus goes to the first control of the page that can take it.
    bool UserSelectNextPage(bool forward);
    // Laid out to fill, it still takes at least the room its largest page asks for (its pages
    // hold more than the lines it is given); otherwise it takes the room it is given.
    bool FitsLargestPage() const { return fitsLargestPage_; }
    void SetFitsLargestPage(bool v) { fitsLargestPage_ = v; }

    NotifyEvent OnChange;
    TabChangingEvent OnChanging;

protected:
    void Notification(Component* removed) override;
    // Left and Right on the tab strip choose the tab beside, as a person's click; the focus stays
    // on the strip.
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    friend class TTabSheet;
    // The page whose tab shows next to the active one's (round the strip when `wrap`), or nullptr.
    TTabSheet* PageBeside(bool forward, bool wrap) const;
    TTabSheet* activePage_ = nullptr;
    bool fitsLargestPage_ = false;
};

// ---- Edits ------------------------------------------------------------------------------------
enum class CharCase { Normal, UpperCase, LowerCase };

// The widest text a number shows in a display format: its widest digits, with the sign
// ("##,###,##0.00": "-99.999.999,99").
std::string LongestNumber(const std::string& displayFormat);

class TCustomEdit : public TWinControl {
public:
    ZEPTA_UI_CLASS(TCustomEdit, TWinControl)
    explicit TCustomEdit(Component* owner);

    void SetText(const std::string& s) override;
    int MaxLength() const { return maxLength_; } // characters; 0 = no limit (typing only)
    void SetMaxLength(int n);
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t c);
    CharCase GetCharCase() const { return charCase_; }
    void SetCharCase(CharCase c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);

    // Selection and caret, in characters.
    int SelStart() const { return selStart_; }
    void SetSelStart(int p);
    int SelLength() const { return selLength_; }
    void SetSelLength(int n);
    std::string SelText() const;
    void SetSelText(const std::string& s);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    int TextLength() const;

    // Border of the edit box and the three-dimensional look.
    bool BorderSingle() const { return borderSingle_; }
    void SetBorderSingle(bool v);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);
    // What the control shows while it does not have the focus (a numeric edit paints its value
    // formatted); the front end shows Text() while the control has the focus.
    virtual std::string DisplayText() const { return Text(); }
    // The name a refusal of the typed value gives it: the caption before the edit (a data-aware
    // edit falls back to its field's label); empty: none.
    virtual std::string RefusalCaption() const;
    // The longest text the edit's format shows, for its width: a date or a date and time, a
    // mask's places, as many digits as a code typed into a plain edit may have, a number in its
    // field's display format; empty when no format bounds it (a name, a memo).
    virtual std::string LongestText() const;

    // Clipboard steps (Ctrl+C, Ctrl+X, Ctrl+V reach them as the characters 3, 24 and 22).
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

    // What a person does: replaces the whole text (OnChange runs), moves the selection.
    virtual void UserSetText(const std::string& s);
    void UserSetSelection(int start, int length);

    NotifyEvent OnChange;

    void DoEnter() override;

protected:
    void DefaultKeyPress(char32_t& key) override;
    void DefaultKeyDown(Key& key, ShiftState shift) override;
    // Changes the text as a person's edit would (case rule applied; OnChange when different).
    void ReplaceText(const std::u32string& text, int caret);
    virtual void Change();
    std::u32string Text32() const;
    std::u32string ApplyCase(std::u32string s) const;

private:
    int maxLength_ = 0;
    char32_t passwordChar_ = 0;
    CharCase charCase_ = CharCase::Normal;
    bool readOnly_ = false, autoSelect_ = true, modified_ = false, borderSingle_ = true, ctl3D_ = true;
    Alignment alignment_ = Alignment::LeftJustify;
    int selStart_ = 0, selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    ZEPTA_UI_CLASS(TEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;
};

// An edit with an input mask: "!99/99/0000;0;_" — the mask, whether literals are kept in Text
// (1) or not (0), and the blank character. 0 9 L l A a C c # are the character places, \ quotes
// the next character, ! > < are directives; other characters are literals.
class TMaskEdit : public TCustomEdit {
public:
    ZEPTA_UI_CLASS(TMaskEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return !editMask_.empty(); }
    // The text as shown, literals and blanks included.
    std::string EditText() const { return TCustomEdit::Text(); }
    void SetEditText(const std::string& s) { TCustomEdit::SetText(s); }
    // The value: without the literals when the mask says so, trailing blanks trimmed.
    std::string Text() const override;
    void SetText(const std::string& s) override;
    // Throws std::runtime_error when a required place is empty (on exit, keeping the focus).
    void ValidateEdit() const;
    void FinishEdit() override;
    void UserSetText(const std::string& s) override;
    std::string LongestText() const override;

protected:
    void DefaultKeyPress(char32_t& key) override;

private:
    struct Place {
        char32_t literal;
        char kind;
        char caseRule;
    };
    std::vector<Place> Places() const;
    bool SaveLiterals() const;
    char32_t Blank() const;
    std::u32string Format(const std::u32string& value) const;
    std::string editMask_;
};

class TMemo : public TCustomEdit {
public:
    ZEPTA_UI_CLASS(TMemo, TCustomEdit)
    enum class ScrollBars { None, Horizontal, Vertical, Both };
    explicit TMemo(Component* owner);
    // Lines of the text (split at \r\n, \n or \r); Text joins them with \r\n.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabsFlag() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    ScrollBars GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(ScrollBars s);
    bool WantsTab() const override { return wantTabs_; }
    bool WantsReturn() const override { return wantReturns_; }
    std::string LongestText() const override { return {}; } // it wraps and grows

protected:
    void DefaultKeyPress(char32_t& key) override;

private:
    bool wantReturns_ = true, wantTabs_ = false, wordWrap_ = true;
    ScrollBars scrollBars_ = ScrollBars::None;
};

// An integer edit with up and down steps.
class TSpinEdit : public TCustomEdit {
public:
    ZEPTA_UI_CLASS(TSpinEdit, TCustomEdit)
    explicit TSpinEdit(Component* owner);
    long Value() const;
    void SetValue(long v);
    long MinValue() const { return min_; }
    long MaxValue() const { return max_; }
    void SetMinValue(long v) { min_ = v; }
    void SetMaxValue(long v) { max_ = v; }
    long Increment() const { return increment_; }
    void SetIncrement(long v) { increment_ = v; }
    void UserStep(bool up);

protected:
    void DefaultKeyPress(char32_t& key) override;
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    long Clamp(long v) const;
    long min_ = 0, max_ = 0, increment_ = 1;
};

// Date and date-time edits that may be empty. The text follows the process-wide short date
// format (and the long time format for times); leaving the edit with a text that is not a valid
// date is refused naming the caption before the edit (the focus stays).
class TCustomDateEdit : public TCustomEdit {
public:
    ZEPTA_UI_CLASS(TCustomDateEdit, TCustomEdit)
    enum class Kind { Date, Time, DateTime };
    explicit TCustomDateEdit(Component* owner, Kind kind);
    Kind GetKind() const { return kind_; }
    void SetKind(Kind k);
    // nullopt while empty. A text that is not a date is refused with the edit's caption
    // (FieldValueError; sys::ConvertError when no caption names it).
    std::optional<sys::DateTime> Value() const;
    void SetValue(std::optional<sys::DateTime> v);
    bool Empty() const;
    std::string FormatValue(sys::DateTime v) const;
    std::optional<sys::DateTime> ParseText(const std::string& text) const;
    void FinishEdit() override;
    std::string LongestText() const override;
    // The calendar button or drop-down chose a date.
    void UserSetValue(std::optional<sys::DateTime> v);

protected:
    // Takes the digits and separators of a date or time only, as its mask does.
    void DefaultKeyPress(char32_t& key) override;

private:
    Kind kind_;
};

// Date edit: Date() is 0 while empty, as the original's null date.
class TDateEdit : public TCustomDateEdit {
public:
    ZEPTA_UI_CLASS(TDateEdit, TCustomDateEdit)
    explicit TDateEdit(Component* owner)
        : TCustomDateEdit(owner, Kind::Date)
    {
    }
    sys::DateTime Date() const { return Value().value_or(0.0); }
    void SetDate(sys::DateTime d) { SetValue(d == 0.0 ? std::nullopt : std::optional(d)); }
};

class TDateTimeEdit : public TCustomDateEdit {
public:
    ZEPTA_UI_CLASS(TDateTimeEdit, TCustomDateEdit)
    explicit TDateTimeEdit(Component* owner)
        : TCustomDateEdit(owner, Kind::DateTime)
    {
    }
};

// ---- Buttons and choices ------------------------------------------------------------------------
class TButtonControl : public TWinControl {
public:
    ZEPTA_UI_CLASS(TButtonControl, TWinControl)
    explicit TButtonControl(Component* owner);
};

class TButton : public TButtonControl {
public:
    ZEPTA_UI_CLASS(TButton, TButtonControl)
    using TButtonControl::TButtonControl;
    // A non-zero result is given to the form when the button is clicked.
    ModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(ModalResult r) { modalResult_ = r; }
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    void Click() override;

private:
    ModalResult modalResult_ = mrNone;
    bool default_ = false, cancel_ = false;
};

class TBitBtn : public TButton {
public:
    ZEPTA_UI_CLASS(TBitBtn, TButton)
    using TButton::TButton;
    const Picture& Glyph() const { return glyph_; }
    void SetGlyph(const Picture& p);

private:
    Picture glyph_;
};

enum class CheckState { Unchecked, Checked, Grayed };

class TCheckBox : public TButtonControl {
public:
    ZEPTA_UI_CLASS(TCheckBox, TButtonControl)
    using TButtonControl::TButtonControl;
    bool Checked() const { return state_ == CheckState::Checked; }
    void SetChecked(bool v) { SetState(v ? CheckState::Checked : CheckState::Unchecked); }
    CheckState State() const { return state_; }
    void SetState(CheckState s);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    // A person's click: toggles (through grayed when allowed), then OnClick.
    void UserClick() override;

protected:
    void DefaultKeyPress(char32_t& key) override;

private:
    CheckState state_ = CheckState::Unchecked;
    bool allowGrayed_ = false;
    Alignment alignment_ = Alignment::RightJustify;
};

// Radio buttons with the same parent form one group; only the checked one is a tab stop.
class TRadioButton : public TButtonControl {
public:
    ZEPTA_UI_CLASS(TRadioButton, TButtonControl)
    explicit TRadioButton(Component* owner);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    void UserClick() override;

private:
    bool checked_ = false;
};

// Shared by list-like controls.
class TItemsControl : public TWinControl {
public:
    ZEPTA_UI_CLASS(TItemsControl, TWinControl)
    explicit TItemsControl(Component* owner);
    const std::vector<std::string>& Items() const { return items_; }
    virtual void SetItems(const std::vector<std::string>& items);
    virtual void AddItem(const std::string& s);
    void InsertItem(int index, const std::string& s);
    void DeleteItem(int index);
    void ClearItems() { SetItems({}); }
    int ItemCount() const { return int(items_.size()); }
    // Case-insensitive, as the original's string lists; -1 when absent.
    int IndexOf(const std::string& s) const;
    int ItemIndex() const { return itemIndex_; }
    virtual void SetItemIndex(int i);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);

protected:
    void Sort();
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    bool sorted_ = false;
};

class TRadioGroup : public TItemsControl {
public:
    ZEPTA_UI_CLASS(TRadioGroup, TItemsControl)
    explicit TRadioGroup(Component* owner);
    void SetItems(const std::vector<std::string>& items) override;
    void AddItem(const std::string& s) override;
    int Columns() const { return columns_; }
    void SetColumns(int c);
    // Each item can be enabled on its own (a chosen item may sit on a disabled one).
    bool ItemEnabled(int i) const;
    void SetItemEnabled(int i, bool v);
    // A person chose item i: only when the group and the item are enabled; then OnClick.
    virtual bool UserSelect(int i);

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    std::vector<bool> itemEnabled_;
    int columns_ = 1;
};

class TComboBox : public TItemsControl {
public:
    ZEPTA_UI_CLASS(TComboBox, TItemsControl)
    enum class Style { DropDown, Simple, DropDownList };
    explicit TComboBox(Component* owner);
    Style GetStyle() const { return style_; }
    void SetStyle(Style s);
    void SetItemIndex(int i) override;
    void SetItems(const std::vector<std::string>& items) override;
    // Drop-down list: selects the item with this text (none when absent).
    void SetText(const std::string& s) override;
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n) { dropDownCount_ = n; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    bool DroppedDown() const { return droppedDown_; }
    // A person picked item i from the list: OnChange, OnSelect, OnClick, then OnCloseUp.
    virtual void UserSelect(int i);
    // A person typed a text (editable style only): OnChange.
    virtual void UserSetText(const std::string& s);
    void UserDropDown();
    void UserCloseUp();

    NotifyEvent OnChange;
    NotifyEvent OnSelect;
    NotifyEvent OnDropDown;
    NotifyEvent OnCloseUp;

protected:
    void DefaultKeyPress(char32_t& key) override;
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    Style style_ = Style::DropDown;
    int dropDownCount_ = 8, maxLength_ = 0;
    bool droppedDown_ = false;
};

class TListBox : public TItemsControl {
public:
    ZEPTA_UI_CLASS(TListBox, TItemsControl)
    explicit TListBox(Component* owner);
    void SetItems(const std::vector<std::string>& items) override;
    void AddItem(const std::string& s) override;
    void SetItemIndex(int i) override;
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool Selected(int i) const;
    void SetSelected(int i, bool v);
    int SelCount() const;
    // A person clicked item i (OnClick) or double-clicked it (OnClick, then OnDblClick).
    void UserSelect(int i, ShiftState shift = 0);
    void UserDblClickItem(int i);

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    std::vector<bool> selected_;
    bool multiSelect_ = false;
};

class TProgressBar : public TWinControl {
public:
    ZEPTA_UI_CLASS(TProgressBar, TWinControl)
    using TWinControl::TWinControl;
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

// ---- Non-visual components ----------------------------------------------------------------------
class TTimer : public Component {
public:
    ZEPTA_UI_CLASS(TTimer, Component)
    explicit TTimer(Component* owner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    // The interval elapsed: OnTimer runs while enabled (the driver or a test calls it).
    void Fire();
    NotifyEvent OnTimer;

private:
    bool enabled_ = true;
    unsigned interval_ = 1000;
};

// Open and save dialogs.
class TOpenDialog : public Component {
public:
    ZEPTA_UI_CLASS(TOpenDialog, Component)
    explicit TOpenDialog(Component* owner)
        : Component(owner)
    {
    }
    std::string FileName, DefaultExt, Filter, InitialDir, Title;
    int FilterIndex = 1;
    bool OverwritePrompt = false;
    // Asks the driver; true with FileName set when a file was chosen.
    bool Execute();

protected:
    virtual bool IsSave() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    ZEPTA_UI_CLASS(TSaveDialog, TOpenDialog)
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSave() const override { return true; }
};

// The printer dialog: page range and copies.
class TPrintDialog : public Component {
public:
    ZEPTA_UI_CLASS(TPrintDialog, Component)
    explicit TPrintDialog(Component* owner)
        : Component(owner)
    {
    }
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0, Copies = 1;
    bool PageRange = false;
    std::string Printer; // the printer proposed and then chosen (empty: the default)
    std::vector<std::string> Printers; // the printers offered
    // Asks the driver; true when the person confirmed (the fields hold the choices).
    bool Execute();
};

} // namespace platform::ui
