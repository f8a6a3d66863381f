// List-like controls: the shared items, radio groups, combo boxes and list boxes.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include <algorithm>

namespace platform::ui {

// ---- TItemsControl -------------------------------------------------------------------------

TItemsControl::TItemsControl(Component* owner)
    : TWinControl(owner)
{
    SetTabStop(true);
}

// Compares with text::SameText and returns the first hit, so TComboBox tests the found item with
// == again where the exact spelling matters.
int TItemsControl::IndexOf(const std::string& s) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (text::SameText(items_[i], s))
            return int(i);
    return -1;
}

// Does nothing while sorted_ is off, which lets the methods that change items call it
// unconditionally. The selection follows its text, not its position.
void TItemsControl::Sort()
{
    if (!sorted_)
        return;
    // The selected text is copied before the sort moves the strings. With items b, a and index 0,
    // sorting gives a, b and the lookup below sets the index to 1. Among equal strings the first
    // one becomes selected.
    std::string current = itemIndex_ >= 0 ? items_[size_t(itemIndex_)] : std::string();
    // Keys are decoded and upper-cased, so case does not affect the order. The sort is stable, so
    // items that differ only in case keep their relative order.
    std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        return text::Upper(text::Decode(a)) < text::Upper(text::Decode(b));
    });
    if (itemIndex_ >= 0)
        itemIndex_ = int(std::find(items_.begin(), items_.end(), current) - items_.begin());
}

void TItemsControl::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    // The index must be reset before Sort, which reads items_ at itemIndex_. An old index of 5
    // would be out of range in a new list of two items.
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
    // An index equal to the size is valid here and appends, while DeleteItem rejects it.
    if (index < 0 || size_t(index) > items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, s);
    // Keeps the same item selected. With index 2 selected, inserting at 1 or 2 moves it to 3 and
    // inserting at 3 leaves it. No selection (-1) stays -1, because index is at least 0 here.
    if (itemIndex_ >= index)
        ++itemIndex_;
    Changed(Prop::Items);
}

void TItemsControl::DeleteItem(int index)
{
    if (index < 0 || size_t(index) >= items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
    // Deleting the selected item clears the selection; deleting an earlier one shifts the index
    // down, so 3 becomes 2 when item 1 goes.
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
    Changed(Prop::Items);
    Changed(Prop::ItemIndex);
}

void TItemsControl::SetItemIndex(int i)
{
    // An index outside the list means no selection instead of an error, unlike InsertItem and
    // DeleteItem, which throw.
    if (i < -1 || i >= int(items_.size()))
        i = -1;
    if (itemIndex_ == i)
        return;
    itemIndex_ = i;
    Changed(Prop::ItemIndex);
}

void TItemsControl::SetSorted(bool v)
{
    if (sorted_ == v)
        return;
    sorted_ = v;
    // Turning sorting off leaves the items in their current order, since Sort returns at once and
    // the earlier order is not stored.
    Sort();
    Changed(Prop::Items);
}

// ---- TRadioGroup ----------------------------------------------------------------------------

TRadioGroup::TRadioGroup(Component* owner)
    : TItemsControl(owner)
{
}

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    // New items all start enabled. The flags are replaced before the base call, so whatever reacts
    // to its change notices already sees flags that fit the new list.
    itemEnabled_.assign(items.size(), true);
    TItemsControl::SetItems(items);
}

void TRadioGroup::AddItem(const std::string& s)
{
    itemEnabled_.push_back(true);
    TItemsControl::AddItem(s);
}

void TRadioGroup::SetColumns(int c)
{
    if (columns_ != c) {
        columns_ = c;
        Changed(Prop::Layout);
    }
}

bool TRadioGroup::ItemEnabled(int i) const
{
    if (i < 0 || size_t(i) >= items_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // An item without a stored flag counts as enabled, so itemEnabled_ may be shorter than items_.
    return size_t(i) >= itemEnabled_.size() || itemEnabled_[size_t(i)];
}

void TRadioGroup::SetItemEnabled(int i, bool v)
{
    // Called only for its range check, which throws before the flags are resized or indexed.
    ItemEnabled(i);
    itemEnabled_.resize(items_.size(), true);
    if (itemEnabled_[size_t(i)] == v)
        return;
    itemEnabled_[size_t(i)] = v;
    Changed(Prop::ItemEnabled);
}

// Returns true when item i ends up chosen by this call, even if it was already selected; Click
// runs only when the index really changes.
bool TRadioGroup::UserSelect(int i)
{
    if (!EnabledInParents() || i < 0 || i >= ItemCount() || !ItemEnabled(i))
        return false;
    bool done = false;
    Application().Guard(this, [&] {
        // When the form is active, the focus has to move here first. If FocusControl refuses, the
        // return leaves only the lambda, done stays false and the selection is untouched.
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        bool changed = ItemIndex() != i;
        SetItemIndex(i);
        // Set before Click, so the result reflects the selection and not what the click handler
        // does.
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
    // Walks past disabled items and stops at the ends without wrapping. From item 0 with item 1
    // disabled, Down selects item 2. With nothing selected (-1), Down starts at 0, while Up starts
    // at -2 and finds nothing.
    for (int i = ItemIndex() + step; i >= 0 && i < ItemCount(); i += step)
        if (ItemEnabled(i)) {
            bool changed = ItemIndex() != i;
            SetItemIndex(i);
            if (changed)
                Click();
            break;
        }
    // The arrow key is consumed even when no enabled item was found in that direction.
    key = 0;
}

// ---- TComboBox ------------------------------------------------------------------------------

TComboBox::TComboBox(Component* owner)
    : TItemsControl(owner)
{
    SetColor(clWindow);
}

void TComboBox::SetStyle(Style s)
{
    if (style_ != s) {
        style_ = s;
        Changed(Prop::Layout);
    }
}

// Makes the text follow the selection, clearing it for -1. Methods that must leave typed text
// alone call TItemsControl::SetItemIndex directly.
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
    // A DropDownList shows only the text of its selected item, and replacing the items has just
    // cleared the selection. The other styles keep their text, even if it matches no item.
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
    if (style_ == Style::DropDownList) {
        // In this style the text can only be an item's own text. A match shows the item's
        // spelling, not that of s, and no match clears both selection and text.
        SetItemIndex(i);
        return;
    }
    // Only an exact match selects the item. If SameText matches "red" to an item "Red", the index
    // still becomes -1 and the text stays "red".
    if (i >= 0 && items_[size_t(i)] == s)
        TItemsControl::SetItemIndex(i);
    else
        TItemsControl::SetItemIndex(-1);
    if (s != text_) {
        text_ = s;
        Changed(Prop::Text);
    }
}

// Accepts -1, which clears the selection. OnChange, OnSelect and Click run in that order even when
// i was already selected, and an open list is closed last.
void TComboBox::UserSelect(int i)
{
    if (!EnabledInParents() || i < -1 || i >= ItemCount())
        return;
    Application().Guard(this, [&] {
        SetItemIndex(i);
        if (OnChange) {
            // The handler is copied before the call, so one that reassigns or clears the event
            // does not destroy the function that is running. The other event calls in this class
            // do the same.
            NotifyEvent h = OnChange;
            h(this);
        }
        if (OnSelect) {
            NotifyEvent h = OnSelect;
            h(this);
        }
        Click();
        if (droppedDown_) {
            // Cleared before OnCloseUp, so a handler that calls UserCloseUp finds the list closed
            // and the event is not raised twice.
            droppedDown_ = false;
            if (OnCloseUp) {
                NotifyEvent h = OnCloseUp;
                h(this);
            }
        }
    });
}

// The typed counterpart of SetText: it also raises OnChange, and it is ignored for DropDownList or
// a disabled control.
void TComboBox::UserSetText(const std::string& s)
{
    if (style_ == Style::DropDownList || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (s == text_)
            return;
        text_ = s;
        int i = IndexOf(s);
        TItemsControl::SetItemIndex(i >= 0 && items_[size_t(i)] == s ? i : -1);
        Changed(Prop::Text);
        if (OnChange) {
            NotifyEvent h = OnChange;
            h(this);
        }
    });
}

void TComboBox::UserDropDown()
{
    if (!EnabledInParents() || droppedDown_)
        return;
    Application().Guard(this, [&] {
        // Set before OnDropDown runs, so a nested call from the handler returns at the first
        // check.
        droppedDown_ = true;
        if (OnDropDown) {
            NotifyEvent h = OnDropDown;
            h(this);
        }
    });
}

void TComboBox::UserCloseUp()
{
    // Enabled state is not tested, so a list that was open when the control became disabled can
    // still be closed.
    if (!droppedDown_)
        return;
    Application().Guard(this, [&] {
        droppedDown_ = false;
        if (OnCloseUp) {
            NotifyEvent h = OnCloseUp;
            h(this);
        }
    });
}

void TComboBox::DefaultKeyPress(char32_t& key)
{
    if (style_ == Style::DropDownList) {
        // Typing picks the next item that starts with the character.
        if (key < 32)
            return;
        char32_t up = text::Upper(key);
        int n = ItemCount();
        for (int k = 1; k <= n; ++k) {
            // Visits each item once, starting after the current one and wrapping. With three items
            // and index 1 the order is 2, 0, 1; with index -1 it is 0, 1, 2. The current item
            // comes last, so if it is the only match nothing changes. An empty list skips the loop
            // and so the division by n.
            int i = (ItemIndex() + k + n) % n;
            std::u32string item = text::Decode(items_[size_t(i)]);
            if (!item.empty() && text::Upper(item[0]) == up) {
                if (i != ItemIndex()) {
                    SetItemIndex(i);
                    if (OnChange) {
                        NotifyEvent h = OnChange;
                        h(this);
                    }
                    if (OnSelect) {
                        NotifyEvent h = OnSelect;
                        h(this);
                    }
                    Click();
                }
                break;
            }
        }
        return;
    }
    // Editing works on decoded characters, so removing the last one cannot cut a multi-byte
    // character in half. Characters are added and removed at the end of the text.
    std::u32string t = text::Decode(text_);
    if (key == 8) {
        if (!t.empty())
            t.pop_back();
    } else if (key >= 32) {
        // A maxLength_ of 0 or less means no limit; the length is counted in characters, not
        // encoded bytes.
        if (maxLength_ > 0 && int(t.size()) >= maxLength_)
            return;
        t.push_back(key);
    } else {
        return;
    }
    std::string s = text::Encode(t);
    text_ = s;
    int i = IndexOf(s);
    TItemsControl::SetItemIndex(i >= 0 && items_[size_t(i)] == s ? i : -1);
    Changed(Prop::Text);
    if (OnChange) {
        NotifyEvent h = OnChange;
        h(this);
    }
}

void TComboBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    // Up and Down with Alt are left alone and stay unconsumed.
    if ((key == VK_UP || key == VK_DOWN) && !(shift & ssAlt)) {
        int i = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, ItemCount() - 1);
        if (ItemCount() > 0 && i != ItemIndex()) {
            SetItemIndex(i);
            if (OnChange) {
                NotifyEvent h = OnChange;
                h(this);
            }
            if (OnSelect) {
                NotifyEvent h = OnSelect;
                h(this);
            }
            Click();
        }
        // Consumed even when the selection is already at the end of the list.
        key = 0;
    }
}

// ---- TListBox -------------------------------------------------------------------------------

TListBox::TListBox(Component* owner)
    : TItemsControl(owner)
{
    SetColor(clWindow);
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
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
    // In single selection the flags mirror the index, so an item just picked still reads as
    // selected after SetMultiSelect(true). In multiple selection only the index moves and the
    // flags stay.
    if (!multiSelect_) {
        selected_.assign(items_.size(), false);
        if (itemIndex_ >= 0)
            selected_[size_t(itemIndex_)] = true;
    }
}

void TListBox::SetMultiSelect(bool v)
{
    if (multiSelect_ != v) {
        multiSelect_ = v;
        Changed(Prop::Layout);
    }
}

bool TListBox::Selected(int i) const
{
    if (i < 0 || i >= ItemCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // Single selection is answered from itemIndex_ alone; selected_ matters only in multiple
    // selection, where a missing flag reads as not selected.
    if (!multiSelect_)
        return i == itemIndex_;
    return size_t(i) < selected_.size() && selected_[size_t(i)];
}

void TListBox::SetSelected(int i, bool v)
{
    // Called only for its range check, which throws before anything changes.
    Selected(i);
    if (!multiSelect_) {
        // With index 2 selected, switching off item 2 gives -1, while switching off item 1 leaves
        // 2 selected.
        SetItemIndex(v ? i : (i == itemIndex_ ? -1 : itemIndex_));
        return;
    }
    selected_.resize(items_.size(), false);
    selected_[size_t(i)] = v;
    // Selection flags have no property of their own, so the change is announced as ItemIndex
    // although the index itself stays.
    Changed(Prop::ItemIndex);
}

int TListBox::SelCount() const
{
    // -1 tells that counting does not apply in single selection; it does not mean that nothing is
    // selected.
    if (!multiSelect_)
        return -1;
    return int(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::UserSelect(int i, ShiftState shift)
{
    if (!EnabledInParents() || i < 0 || i >= ItemCount())
        return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // Ctrl toggles one item and leaves the others; the index moves to it even when it was
        // switched off. Without Ctrl the clicked item replaces the whole selection.
        if (multiSelect_ && (shift & ssCtrl)) {
            selected_.resize(items_.size(), false);
            selected_[size_t(i)] = !selected_[size_t(i)];
            TItemsControl::SetItemIndex(i);
        } else {
            if (multiSelect_)
                selected_.assign(items_.size(), false), selected_[size_t(i)] = true;
            SetItemIndex(i);
        }
        Click();
    });
}

void TListBox::UserDblClickItem(int i)
{
    // Selects first, so the double-click is handled with the item already current.
    UserSelect(i);
    UserDblClick();
}

void TListBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (key != VK_UP && key != VK_DOWN)
        return;
    // std::clamp needs its lower bound not above its upper one, so an empty list must leave before
    // the clamp below. The key then stays unconsumed.
    if (ItemCount() == 0)
        return;
    // Stops at both ends. With nothing selected (-1), Down gives 0, and Up gives -2, which is
    // clamped to 0 as well.
    int i = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, ItemCount() - 1);
    if (i != ItemIndex()) {
        SetItemIndex(i);
        Click();
    }
    key = 0;
}

} // namespace platform::ui
