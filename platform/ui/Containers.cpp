// Containers: panels, group boxes, tool bars, tab sheets and page controls.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include <algorithm>

namespace platform::ui {

// ---- Containers -----------------------------------------------------------------------------

TPanel::TPanel(Component* owner)
    : TCustomControl(owner)
{
}
void TPanel::SetBevelInner(Bevel b)
{
    if (bevelInner_ != b) {
        bevelInner_ = b;
        Changed(Prop::Layout);
    }
}
void TPanel::SetBevelOuter(Bevel b)
{
    if (bevelOuter_ != b) {
        bevelOuter_ = b;
        Changed(Prop::Layout);
    }
}
void TPanel::SetAlignment(Alignment a)
{
    if (alignment_ != a) {
        alignment_ = a;
        Changed(Prop::Alignment);
    }
}

void TToolBar::SetButtonWidth(int w)
{
    if (buttonWidth_ != w) {
        buttonWidth_ = w;
        Changed(Prop::Layout);
    }
}
void TToolBar::SetButtonHeight(int h)
{
    if (buttonHeight_ != h) {
        buttonHeight_ = h;
        Changed(Prop::Layout);
    }
}
void TToolBar::SetFlat(bool v)
{
    if (flat_ != v) {
        flat_ = v;
        Changed(Prop::Layout);
    }
}
void TToolBar::SetShowCaptions(bool v)
{
    if (showCaptions_ != v) {
        showCaptions_ = v;
        Changed(Prop::Layout);
    }
}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

// The parent link is the only tie between sheet and page control. SetParent must come first,
// because SetActivePage rejects a page whose parent is another control. The first sheet added this
// way becomes the active page.
void TTabSheet::SetPageControl(TPageControl* pc)
{
    SetParent(pc);
    if (pc && !pc->activePage_)
        pc->SetActivePage(this);
}

// Counts tab sheets only, so the index can differ from the position among the parent's children.
// It is -1 without a page control.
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
    // The page control reports the change as well, since its set of visible tabs is affected.
    if (TPageControl* pc = PageControl())
        pc->Changed(Prop::TabVisible);
}

void TTabSheet::SetParent(TWinControl* parent)
{
    TPageControl* old = PageControl();
    // The active sheet is deselected while it is still a child, so that SetActivePage can find the
    // form and drop a focus that lies inside the sheet.
    if (old && old != parent && old->activePage_ == this)
        old->SetActivePage(nullptr);
    TWinControl::SetParent(parent);
}

void TTabSheet::BeforeDestruction()
{
    TWinControl::BeforeDestruction();
    if (TPageControl* pc = PageControl(); pc && pc->activePage_ == this)
        pc->activePage_ = nullptr;
}

bool TTabSheet::Showing() const
{
    TPageControl* pc = PageControl();
    if (!pc)
        return TWinControl::Showing();
    // Being the active page counts here, but tabVisible_ does not: an active page with a hidden
    // tab still shows.
    return Visible() && pc->ActivePage() == this && pc->Showing();
}

TPageControl::TPageControl(Component* owner)
    : TWinControl(owner)
{
    SetTabStop(true);
}

int TPageControl::PageCount() const
{
    int n = 0;
    for (TControl* c : ControlList())
        if (dynamic_cast<TTabSheet*>(c))
            ++n;
    return n;
}

TTabSheet* TPageControl::Pages(int i) const
{
    int n = 0;
    for (TControl* c : ControlList())
        if (auto* t = dynamic_cast<TTabSheet*>(c)) {
            if (n == i)
                return t;
            ++n;
        }
    // Reached for a negative index too, since n starts at 0 and never matches it.
    throw std::out_of_range("Page index out of range");
}

void TPageControl::SetActivePage(TTabSheet* p)
{
    // nullptr passes this test and means no active page.
    if (p && p->PageControl() != this)
        throw std::invalid_argument("The page does not belong to this page control");
    if (activePage_ == p)
        return;
    TTabSheet* old = activePage_;
    // Set before the focus is dropped, so the old sheet already answers false to Showing when the
    // form forgets its control.
    activePage_ = p;
    // The focus cannot stay on a page that stops showing.
    if (old)
        if (TForm* f = ParentForm())
            if (TWinControl* a = f->ActiveControl(); a && old->ContainsControl(a))
                f->ForgetControl(a);
    Changed(Prop::ActivePage);
    if (old)
        old->Changed(Prop::Shown);
    if (p)
        p->Changed(Prop::Shown);
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

// Any negative index clears the active page; one past the last page throws from Pages.
void TPageControl::SetActivePageIndex(int i) { SetActivePage(i < 0 ? nullptr : Pages(i)); }

// The user's route to a page: unlike SetActivePage it respects the enabled state and hidden tabs,
// lets OnChanging veto the switch and runs OnChange after it. The result is false when nothing was
// switched.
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
        changed = true;
        if (OnChange) {
            NotifyEvent handler = OnChange;
            handler(this);
        }
    });
    return changed;
}

// Finds the nearest page with a visible tab in one direction, at most n steps away. With 4 pages
// and page 3 active, forward gives i = 4, which wraps to (4 + 4) % 4 = 0, or ends the search when
// wrap is false. Backward from page 0 gives -1, which wraps to 3.
TTabSheet* TPageControl::PageBeside(bool forward, bool wrap) const
{
    const int n = PageCount();
    const int start = ActivePageIndex();
    for (int step = 1; step <= n; ++step) {
        int i = start + (forward ? step : -step);
        // With no active page the search covers the whole strip, from page 0 going forward or from
        // n - 1 going backward.
        if (start < 0) {
            i = forward ? step - 1 : n - step;
        } else if (i < 0 || i >= n) {
            if (!wrap)
                return nullptr;
            i = (i + n) % n;
        }
        TTabSheet* p = Pages(i);
        if (p == activePage_)
            return nullptr; // round the strip
        if (p->TabVisible())
            return p;
    }
    return nullptr;
}

bool TPageControl::UserSelectNextPage(bool forward)
{
    TTabSheet* p = PageBeside(forward, true);
    if (!p)
        return false;
    if (!UserSelectPage(p))
        return false;
    // An OnChange handler may have moved on to another page, so focus enters p only if it is still
    // active. Passing nullptr makes FindNextControl begin at the first control in tab order.
    if (activePage_ == p)
        if (TWinControl* first = p->FindNextControl(nullptr, true, true, false))
            first->SetFocus();
    return true;
}

void TPageControl::DefaultKeyDown(Key& key, ShiftState shift)
{
    if ((key != VK_LEFT && key != VK_RIGHT) || (shift & (ssShift | ssCtrl | ssAlt)))
        return;
    // Arrow keys stop at the ends of the strip, while UserSelectNextPage wraps round.
    if (TTabSheet* p = PageBeside(key == VK_RIGHT, false))
        UserSelectPage(p);
    // Plain arrows are consumed even when there is no page to go to.
    key = 0;
}

void TPageControl::Notification(Component* removed)
{
    TWinControl::Notification(removed);
    // Cleared directly, because SetActivePage would still call methods on the sheet being freed.
    if (removed == activePage_)
        activePage_ = nullptr;
}

} // namespace platform::ui
