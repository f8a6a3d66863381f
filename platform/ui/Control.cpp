/*
 * Implements the behaviour shared by visible controls: properties that report real changes, the
 * parent and child tree, user input, focus and tab order. The User... methods are the entry for
 * input: they check the enabled state up the parent chain, then run the handlers inside
 * Application().Guard. TWinControl holds its children in controls_ and the windowed ones also in
 * tabList_; both lists and the child's parent_ must change together, which InsertControl and
 * RemoveControl see to. Whatever hides or detaches a control also makes the form forget a focus
 * inside it.
 */
#include "platform/ui/Control.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

// ---- TFont ----------------------------------------------------------------------------------

void TFont::Notify()
{
    if (owner_)
        owner_->Changed(Prop::Font);
}

void TFont::SetColor(Color c)
{
    if (color_ != c) {
        color_ = c;
        Notify();
    }
}

void TFont::SetStyle(FontStyles s)
{
    if (style_ != s) {
        style_ = s;
        Notify();
    }
}

void TFont::SetName(const std::string& n)
{
    if (name_ != n) {
        name_ = n;
        Notify();
    }
}

void TFont::SetSize(int s)
{
    if (size_ != s) {
        size_ = s;
        Notify();
    }
}

// ---- TControl -------------------------------------------------------------------------------

TControl::TControl(Component* owner)
    : Component(owner)
{
    // Lets the font report its changes through this control; without an owner TFont::Notify does
    // nothing.
    font_.owner_ = this;
}

TControl::~TControl()
{
    // Still set here when BeforeDestruction left the control in a parent that is itself being
    // destroyed, or when that step never ran.
    if (parent_)
        parent_->RemoveControl(this);
}

void TControl::BeforeDestruction()
{
    // References are dropped while the control still sits in its parent. Detaching comes next,
    // while the object is whole, because RemoveControl still asks it about its kind and its
    // children.
    Component::BeforeDestruction();
    if (parent_ && !parent_->Destroying())
        parent_->RemoveControl(this);
}

void TControl::Notification(Component* removed)
{
    if (removed == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent == this)
        throw std::logic_error("A control cannot be its own parent");
    // Leaving the old parent clears parent_ and drops any focus inside this control; InsertControl
    // then sets the new link. Passing nullptr just detaches.
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
    Changed(Prop::Parent);
}

TForm* TControl::ParentForm() const
{
    // The search starts at the control itself, so a form returns itself.
    const TControl* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const TForm*>(c))
            return const_cast<TForm*>(f);
        c = c->parent_;
    }
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Recorded before the comparison, so bounds set explicitly count as given even when they equal
    // the current values.
    hasBounds_ = true;
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(Prop::Bounds);
}

void TControl::SetAlign(Align a)
{
    if (align_ != a) {
        align_ = a;
        Changed(Prop::Align);
    }
}

void TControl::SetEnabled(bool v)
{
    if (enabled_ != v) {
        enabled_ = v;
        Changed(Prop::Enabled);
    }
}

void TControl::SetVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    Changed(Prop::Visible);
    // A control that stops showing cannot keep the focus: the form forgets it (no exit step).
    if (!v)
        if (TForm* f = ParentForm(); f && f != this)
            if (TWinControl* a = f->ActiveControl();
                a && (a == this || (IsWindowed() && static_cast<TWinControl*>(this)->ContainsControl(a))))
                f->ForgetControl(a);
}

bool TControl::Showing() const
{
    if (!visible_)
        return false;
    // A control without a parent does not show, however visible_ is set.
    return parent_ ? parent_->Showing() : false;
}

bool TControl::EnabledInParents() const
{
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_)
            return false;
    return true;
}

void TControl::SetText(const std::string& s)
{
    if (text_ == s)
        return;
    text_ = s;
    Changed(Prop::Caption);
}

void TControl::SetHint(const std::string& s)
{
    if (hint_ != s) {
        hint_ = s;
        Changed(Prop::Hint);
    }
}

void TControl::SetShowHint(bool v)
{
    if (showHint_ != v) {
        showHint_ = v;
        // The hint text and its switch share one notification.
        Changed(Prop::Hint);
    }
}

void TControl::SetColor(Color c)
{
    if (color_ != c) {
        color_ = c;
        Changed(Prop::Color);
    }
}

void TControl::SetCursor(Cursor c)
{
    if (cursor_ != c) {
        cursor_ = c;
        Changed(Prop::Cursor);
    }
}

void TControl::SetPopupMenu(TPopupMenu* m)
{
    if (popupMenu_ != m) {
        popupMenu_ = m;
        Changed(Prop::Popup);
    }
}

void TControl::Click()
{
    // Only the control's own flag counts here, so code can click a control inside a disabled
    // panel; UserClick checks the whole chain.
    if (!enabled_ || !OnClick)
        return;
    NotifyEvent handler = OnClick; // a handler may replace the slot while it runs
    Application().Event(this, [&] { handler(this); });
}

void TControl::UserClick()
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] { Click(); });
}

void TControl::UserDblClick()
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (OnDblClick) {
            NotifyEvent handler = OnDblClick;
            handler(this);
        }
    });
}

void TControl::UserMouseDown(MouseButton button, ShiftState shift, int x, int y)
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        // A left press moves the focus before OnMouseDown runs, activating the form first if
        // needed. If the form refuses the focus change, the handler is not called.
        if (button == MouseButton::Left && IsWindowed()) {
            auto* w = static_cast<TWinControl*>(this);
            TForm* f = ParentForm();
            if (f && w->CanFocus() && f->ActiveControl() != w) {
                if (!f->Active())
                    f->Activate();
                if (!f->FocusControl(w))
                    return;
            }
        }
        MouseDown(button, shift, x, y);
    });
}

void TControl::UserMouseUp(MouseButton button, ShiftState shift, int x, int y)
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] { MouseUp(button, shift, x, y); });
}

void TControl::MouseDown(MouseButton button, ShiftState shift, int x, int y)
{
    if (OnMouseDown) {
        MouseEvent handler = OnMouseDown;
        handler(this, button, shift, x, y);
    }
}

void TControl::MouseUp(MouseButton button, ShiftState shift, int x, int y)
{
    if (OnMouseUp) {
        MouseEvent handler = OnMouseUp;
        handler(this, button, shift, x, y);
    }
}

void TControl::BringToFront()
{
    if (!parent_)
        return;
    // The end of controls_ is the front and its beginning the back. The find cannot miss, because
    // a control with a parent is in that parent's list. The tab order lives in tabList_ and is not
    // affected.
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    parent_->Changed(Prop::Children);
}

void TControl::SendToBack()
{
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    parent_->Changed(Prop::Children);
}

// ---- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(Component* owner)
    : TControl(owner)
{
}

TWinControl::~TWinControl()
{
    // Children that nobody else freed go with their parent.
    while (!controls_.empty()) {
        // The child's destructor calls RemoveControl on this object, which shortens the list. A
        // child owned by another component also leaves its owner's list there, so it is not freed
        // twice.
        TControl* c = controls_.back();
        c->Free();
    }
}

void TWinControl::BeforeDestruction() { TControl::BeforeDestruction(); }

void TWinControl::InsertControl(TControl* c)
{
    controls_.push_back(c);
    c->parent_ = this;
    // Only windowed controls take part in the tab order; a new one goes last.
    if (c->IsWindowed())
        tabList_.push_back(static_cast<TWinControl*>(c));
    Changed(Prop::Children);
}

void TWinControl::RemoveControl(TControl* c)
{
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    auto t = std::find(tabList_.begin(), tabList_.end(), c);
    if (t != tabList_.end())
        tabList_.erase(t);
    // Cutting the link does not disturb the focus test below, which climbs from the active control
    // up to c and needs only the links inside c.
    c->parent_ = nullptr;
    if (layout_)
        layout_->Remove(c);
    // A parent being destroyed only updates its lists; focus and observer are left alone.
    if (Destroying())
        return;
    if (TForm* f = ParentForm())
        if (TWinControl* a = f->ActiveControl();
            a && (a == c || (c->IsWindowed() && static_cast<TWinControl*>(c)->ContainsControl(a))))
            f->ForgetControl(a);
    Changed(Prop::Children);
}

void TWinControl::SetLayout(LayoutItem root)
{
    std::vector<TControl*> named;
    root.CollectControls(named);
    // All names are checked before layout_ is replaced, so a throw keeps the earlier layout.
    for (TControl* c : named)
        if (c->Parent() != this)
            throw std::logic_error("The layout of " + Name() + " names " + c->Name() + ", which is not its child");
    layout_ = std::move(root);
    Changed(Prop::Arrangement);
}

void TWinControl::ClearLayout()
{
    layout_.reset();
    Changed(Prop::Arrangement);
}

// A control contains itself, and nullptr is contained in nothing.
bool TWinControl::ContainsControl(const TControl* c) const
{
    for (const TControl* p = c; p; p = p->Parent())
        if (p == this)
            return true;
    return false;
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    auto& list = Parent()->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    // Removed before the position is checked, so order counts places among the remaining siblings.
    // With A, B, C, moving A to 2 leaves B, C and gives B, C, A; -1 or 5 also puts it at the end.
    list.erase(it);
    if (order < 0 || size_t(order) > list.size())
        order = int(list.size());
    list.insert(list.begin() + order, this);
    Changed(Prop::TabOrder);
}

void TWinControl::SetTabStop(bool v)
{
    if (tabStop_ != v) {
        tabStop_ = v;
        Changed(Prop::TabStop);
    }
}

// Depth first: each container comes before its own children, and siblings keep their tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int n = int(list.size());
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    // A current that is nullptr or not in the list starts just outside the range: forward begins
    // at n - 1 and steps to 0, backward begins at 0 and steps to n - 1.
    if (start == n)
        start = forward ? n - 1 : 0;
    int i = start;
    // The starting control is tested last, so the result is current itself when it is the only
    // match. With 3 entries and current at 2, forward tests 0, 1, 2.
    do {
        if (forward) {
            if (++i == n)
                i = 0;
        } else {
            if (i == 0)
                i = n;
            --i;
        }
        TWinControl* c = list[size_t(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop)
{
    // The last argument is the reverse of checkTabStop: without the tab stop test the search is
    // limited to direct children.
    TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop);
    if (next && next == current)
        // The only stop: the focus stays, but the edit is handed over as a leaving would, so that
        // a value its field refuses says so now.
        Application().Guard(next, [next] { next->FinishEdit(); });
    else if (next)
        next->SetFocus();
}

bool TWinControl::CanFocus() const
{
    TForm* f = ParentForm();
    if (!f)
        return false;
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            return false;
        // Catches an ancestor that is visible but not showing, such as a tab sheet that is not the
        // active page. The form is left out and answers through its own Visible at the end.
        if (c != this && !c->Showing() && c != f)
            return false;
    }
    return f->Visible();
}

bool TWinControl::Focused() const
{
    TForm* f = ParentForm();
    // The active control of an inactive form does not count as focused.
    return f && f->ActiveControl() == this && f->Active();
}

void TWinControl::SetFocus()
{
    TForm* f = ParentForm();
    // Throws instead of ignoring the call, so callers that are unsure must ask CanFocus first. A
    // refusal by FocusControl is not reported.
    if (!f || !CanFocus())
        throw std::logic_error("Cannot focus a disabled or invisible window");
    f->FocusControl(this);
}

void TWinControl::DoEnter()
{
    if (OnEnter) {
        NotifyEvent handler = OnEnter;
        handler(this);
    }
}

void TWinControl::DoExit()
{
    // The edit is finished before OnExit, so the handler sees the final value; if FinishEdit
    // throws, OnExit does not run.
    FinishEdit();
    if (OnExit) {
        NotifyEvent handler = OnExit;
        handler(this);
    }
}

void TWinControl::KeyDown(Key& key, ShiftState shift)
{
    if (OnKeyDown) {
        KeyEvent handler = OnKeyDown;
        handler(this, key, shift);
    }
    // The key is passed by reference: a handler that sets it to 0 suppresses the default action,
    // and one that replaces it makes the default act on the new key.
    if (key != 0)
        DefaultKeyDown(key, shift);
}

void TWinControl::KeyUp(Key& key, ShiftState shift)
{
    if (OnKeyUp) {
        KeyEvent handler = OnKeyUp;
        handler(this, key, shift);
    }
}

void TWinControl::KeyPress(char32_t& key)
{
    if (OnKeyPress) {
        KeyPressEvent handler = OnKeyPress;
        handler(this, key);
    }
    // As with KeyDown, a zeroed key stops here; a space cleared by OnKeyPress, for instance, never
    // toggles a check box.
    if (key != 0)
        DefaultKeyPress(key);
}

} // namespace platform::ui
