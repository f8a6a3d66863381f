#pragma once
// Controls: parent and children, bounds, visibility, enabling, texts, colours and fonts; windowed
// controls add tab order, focus and keys. Each control keeps its own Visible flag apart from
// whether it is showing (a control on a hidden tab keeps its own flag).
#include "platform/ui/Component.h"
#include "platform/ui/Layout.h"
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class TControl;
class TWinControl;
class TForm;
class TPopupMenu;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class Alignment { LeftJustify, RightJustify, Center };

enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using FontStyles = std::uint8_t;

// A picture: a file name or an in-memory image (PNG/BMP/JPEG bytes); empty when neither.
struct Picture {
    std::string fileName;
    std::vector<unsigned char> data;
    bool Empty() const { return fileName.empty() && data.empty(); }
    bool operator==(const Picture&) const = default;
};

struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const Rect&) const = default;
};

class TFont {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    FontStyles Style() const { return style_; }
    void SetStyle(FontStyles s);
    bool Bold() const { return style_ & fsBold; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& n);
    int Size() const { return size_; }
    void SetSize(int s);

private:
    friend class TControl;
    void Notify();
    Color color_ = clWindowText;
    FontStyles style_ = 0;
    std::string name_ = "MS Sans Serif";
    int size_ = 8;
    TControl* owner_ = nullptr;
};

class TControl : public Component {
public:
    ZEPTA_UI_CLASS(TControl, Component)
    explicit TControl(Component* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form this control sits on (through its parents); a form answers itself.
    TForm* ParentForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Whether the bounds were set at all (the front end lays out the others itself).
    bool HasBounds() const { return hasBounds_; }
    Align GetAlign() const { return align_; }
    void SetAlign(Align a);

    // Own flags.
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Effective state: own flag and every parent's (a form: shown).
    virtual bool Showing() const;
    bool EnabledInParents() const;

    // Caption and Text are the same text of a control, as in the original.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& s) { SetText(s); }
    virtual std::string Text() const { return text_; }
    virtual void SetText(const std::string& s);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& s);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(Cursor c);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* m);

    // Programmatic click: runs OnClick; does nothing while the control is disabled.
    virtual void Click();
    // What a person's click does (the front end and tests call these); exceptions reach the
    // application's handler.
    virtual void UserClick();
    virtual void UserDblClick();
    // A mouse button went down / up on the control (x, y in the control). A left button on a
    // windowed control that can take the focus focuses it first (unless an exit keeps the focus
    // elsewhere), then MouseDown runs; the front end calls these instead of UserFocus for clicks.
    void UserMouseDown(MouseButton button, ShiftState shift, int x, int y);
    void UserMouseUp(MouseButton button, ShiftState shift, int x, int y);
    // Mouse steps: run OnMouseDown / OnMouseUp; descendants extend them.
    virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);

    void BringToFront();
    void SendToBack();
    void Repaint() { Changed(Prop::Other); }
    void Refresh() { Changed(Prop::Other); }
    void Invalidate() { Changed(Prop::Other); }
    void Update() { }

    virtual bool IsWindowed() const { return false; }

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;

protected:
    void BeforeDestruction() override;
    void Notification(Component* removed) override;
    // Sets the own Visible flag without any other effect (forms start hidden).
    void InitVisible(bool v) { visible_ = v; }
    friend class TFont;
    friend class TWinControl;

    std::string text_;

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool hasBounds_ = false;
    Align align_ = Align::None;
    bool enabled_ = true, visible_ = true, showHint_ = false;
    std::string hint_;
    Color color_ = clBtnFace;
    TFont font_;
    Cursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
};

// A control without a window of its own: labels, speed buttons, bevels, images.
class TGraphicControl : public TControl {
public:
    ZEPTA_UI_CLASS(TGraphicControl, TControl)
    using TControl::TControl;
};

class TWinControl : public TControl {
public:
    ZEPTA_UI_CLASS(TWinControl, TControl)
    explicit TWinControl(Component* owner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int i) const { return controls_.at(size_t(i)); }
    const std::vector<TControl*>& ControlList() const { return controls_; }
    bool ContainsControl(const TControl* c) const;

    // Position among the parent's windowed children in tab order.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    // Windowed children sorted by tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    // Every windowed control below this one in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) const;
    // Moves the focus to the next (or previous) control after `current` in tab order. When
    // `current` is the only stop, the focus stays and its edit is handed over as a leaving would.
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    // Visible and enabled here and in every parent, on a form that is shown.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Makes this the form's active control; throws std::logic_error("Cannot focus a disabled
    // or invisible window") when it cannot take the focus. An aborted exit of the control that
    // has the focus keeps the focus there (the handler gets the error; nothing is thrown).
    virtual void SetFocus();

    // Steps run on focus changes. FinishEdit hands a pending edit over (data-aware controls
    // write their field; an exception keeps the focus); DoExit runs FinishEdit then OnExit.
    virtual void FinishEdit() { }
    virtual void DoEnter();
    virtual void DoExit();
    // Key steps: run the control's own handler, then its default handling of the key.
    virtual void KeyDown(Key& key, ShiftState shift);
    virtual void KeyUp(Key& key, ShiftState shift);
    virtual void KeyPress(char32_t& key);
    // Whether the control takes Tab / Enter / Escape itself (memos, grids).
    virtual bool WantsTab() const { return false; }
    virtual bool WantsReturn() const { return false; }
    virtual bool WantsEscape() const { return false; }
    // An editor open inside the control (a grid's cell editor) takes the plain keys before the
    // menu shortcuts do (Enter, Insert, Delete are the editor's then).
    virtual bool EditingInPlace() const { return false; }

    // How the container arranges its children (Layout.h); none when they keep their bounds and
    // aligns. Every control the description names must already be a child of this container
    // (std::logic_error otherwise); a child that leaves drops out of it.
    void SetLayout(LayoutItem root);
    void ClearLayout();
    const std::optional<LayoutItem>& GetLayout() const { return layout_; }

    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;

protected:
    virtual void DefaultKeyDown(Key& key, ShiftState shift) { }
    virtual void DefaultKeyPress(char32_t& key) { }
    void BeforeDestruction() override;

private:
    friend class TControl;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    std::optional<LayoutItem> layout_;
};

// A windowed control that draws itself (panels, group boxes).
class TCustomControl : public TWinControl {
public:
    ZEPTA_UI_CLASS(TCustomControl, TWinControl)
    using TWinControl::TWinControl;
};

// Creates a control of class T owned by `owner`, named `name` and placed in `parent`.
template <class T, class P>
requires std::derived_from<T, TControl> && std::derived_from<P, TWinControl> T* Make(Component* owner,
                                                                                     const std::string& name, P* parent)
{
    T* c = Make<T>(owner, name);
    c->SetParent(parent);
    return c;
}

} // namespace platform::ui
