/*
 * Keeps menu items in a tree and runs the handler of a chosen item or a matching shortcut. Insert
 * and Remove update the parent's list and the item's parent pointer together, and that link
 * carries no ownership: items belong to their component owner. TPopupMenu holds a root item and
 * searches the tree from it. Click runs the handler through the application's Event, and UserClick
 * wraps that in Guard for choices made by a person.
 */
#include "platform/ui/Menus.h"
#include "platform/ui/Application.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

TMenuItem::TMenuItem(Component* owner)
    : Component(owner)
{
}

TMenuItem::~TMenuItem()
{
    // Sub-items are detached, not deleted, so they are not left with a pointer to this item.
    for (TMenuItem* i : items_)
        i->parent_ = nullptr;
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::BeforeDestruction()
{
    Component::BeforeDestruction();
    // Remove clears parent_, so once this has run the same check in the destructor finds nothing
    // to do.
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::SetCaption(const std::string& s)
{
    if (caption_ != s) {
        caption_ = s;
        Changed(Prop::Caption);
    }
}
void TMenuItem::SetShortCut(ShortCut sc)
{
    if (shortCut_ != sc) {
        shortCut_ = sc;
        Changed(Prop::ShortCut);
    }
}
void TMenuItem::SetEnabled(bool v)
{
    if (enabled_ != v) {
        enabled_ = v;
        Changed(Prop::Enabled);
    }
}
void TMenuItem::SetVisible(bool v)
{
    if (visible_ != v) {
        visible_ = v;
        Changed(Prop::Visible);
    }
}
void TMenuItem::SetChecked(bool v)
{
    if (checked_ != v) {
        checked_ = v;
        Changed(Prop::Checked);
    }
}
void TMenuItem::SetHint(const std::string& s)
{
    if (hint_ != s) {
        hint_ = s;
        Changed(Prop::Hint);
    }
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // An item has at most one parent; to move it, Remove it from its old menu first.
    if (item->parent_)
        throw std::logic_error("Menu item is already in a menu");
    if (index < 0 || index > Count())
        throw std::out_of_range("Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Changed(Prop::Items);
}

// Unlinks without deleting, and ignores an item that is not a direct child.
void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    item->parent_ = nullptr;
    Changed(Prop::Items);
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// Searches depth first, testing an item before its sub-items. Items without a shortcut hold 0, so
// sc must not be 0; both callers in TPopupMenu check that.
TMenuItem* TMenuItem::FindShortCut(ShortCut sc)
{
    for (TMenuItem* i : items_) {
        if (!i->enabled_)
            continue; // a disabled item (or branch) lets the key go on
        if (i->shortCut_ == sc && !i->IsLine())
            return i;
        if (TMenuItem* found = i->FindShortCut(sc))
            return found;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (!enabled_ || !OnClick)
        return;
    // Copied so that a handler that replaces OnClick does not destroy itself while running.
    NotifyEvent handler = OnClick;
    Application().Event(this, [&] { handler(this); });
}

void TMenuItem::UserClick()
{
    Application().Guard(this, [&] { Click(); });
}

// ---- TPopupMenu -----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(Component* owner)
    : Component(owner)
    , root_(new TMenuItem(this))
{
}

TMenuItem* TPopupMenu::AddItem(const std::string& name, const std::string& caption, ShortCut sc, NotifyEvent onClick)
{
    // A menu without an owner owns the item itself.
    TMenuItem* item = new TMenuItem(Owner() ? Owner() : this);
    if (!name.empty())
        item->SetName(name);
    item->SetCaption(caption);
    item->SetShortCut(sc);
    item->OnClick = std::move(onClick);
    root_->Add(item);
    return item;
}

bool TPopupMenu::IsShortCut(ShortCut sc)
{
    if (sc == 0)
        return false;
    TMenuItem* item = root_->FindShortCut(sc);
    if (!item)
        return false;
    // Click does nothing for an item without OnClick, yet the shortcut still counts as handled.
    item->Click();
    return true;
}

void TPopupMenu::Notification(Component* removed)
{
    // Drops the pointer so that it does not outlive the control the menu was opened on.
    if (removed == popupComponent_)
        popupComponent_ = nullptr;
}

} // namespace platform::ui
