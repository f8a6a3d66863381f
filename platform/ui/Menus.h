#pragma once
// Pop-up menus: items with captions, shortcuts, enabled and visible flags, separators ("-") and
// sub-items. A shortcut reaches the focused control's own pop-up menu first, then those of its
// parents, then the form's (see TForm::DispatchKeyDown).
#include "platform/ui/Component.h"
#include <string>
#include <vector>

namespace platform::ui {

class TMenuItem : public Component {
public:
    ZEPTA_UI_CLASS(TMenuItem, Component)
    explicit TMenuItem(Component* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    bool IsLine() const { return caption_ == "-"; }
    ShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(ShortCut sc);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& s);

    // Sub-items (a pop-up menu's items are the sub-items of its root item).
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(size_t(i)); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The enabled item (here or below, visible or not) whose shortcut is `sc`, or nullptr.
    TMenuItem* FindShortCut(ShortCut sc);

    // Runs OnClick while the item is enabled (programmatic, as a menu choice).
    void Click();
    // A person chose the item; exceptions reach the application's handler.
    void UserClick();

    NotifyEvent OnClick;

protected:
    void BeforeDestruction() override;

private:
    std::string caption_, hint_;
    ShortCut shortCut_ = 0;
    bool enabled_ = true, visible_ = true, checked_ = false;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
};

class TPopupMenu : public Component {
public:
    ZEPTA_UI_CLASS(TPopupMenu, Component)
    explicit TPopupMenu(Component* owner);

    TMenuItem* Items() const { return root_; }
    // Adds an item owned by the menu's owner (named when `name` is not empty).
    TMenuItem* AddItem(const std::string& name, const std::string& caption, ShortCut sc = 0,
                       NotifyEvent onClick = nullptr);
    // Runs the enabled item with this shortcut; false when there is none.
    bool IsShortCut(ShortCut sc);
    // The enabled item with this shortcut, or nullptr.
    TMenuItem* FindShortCut(ShortCut sc) { return sc ? root_->FindShortCut(sc) : nullptr; }

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    // The control the menu was last opened on (or that a shortcut reached it through).
    Component* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(Component* c) { popupComponent_ = c; }

    NotifyEvent OnPopup;

protected:
    void Notification(Component* removed) override;

private:
    TMenuItem* root_;
    bool autoPopup_ = true;
    Component* popupComponent_ = nullptr;
};

// A form's main menu; its shortcuts are tried after the pop-up menus.
class TMainMenu : public TPopupMenu {
public:
    ZEPTA_UI_CLASS(TMainMenu, TPopupMenu)
    using TPopupMenu::TPopupMenu;
};

} // namespace platform::ui
