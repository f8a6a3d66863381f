#pragma once
// Components: a name, an owner and the components it owns in creation order. An owner frees what
// it owns. Every class reports its exact class name (ClassName) and answers "is of this kind"
// (InheritsFrom) by name, so code can walk a form's components and compare class names.
#include "platform/ui/Events.h"
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// What changed on a component, as reported to its observer (the on-screen front end).
enum class Prop : std::uint16_t {
    Name,
    Tag,
    Enabled,
    Visible,
    Caption,
    Text,
    Hint,
    Color,
    Font,
    Bounds,
    Align,
    Cursor,
    TabOrder,
    TabStop,
    Parent,
    Children, // a control was added to or removed from this control's children
    Focus, // (form) the active control changed
    Shown, // (form) shown or hidden; (tab sheet) active page or tab visibility
    ReadOnly,
    MaxLength,
    PasswordChar,
    CharCase,
    Selection,
    EditMask,
    Alignment,
    Lines,
    Items,
    ItemIndex,
    ItemEnabled,
    Checked,
    Value,
    State,
    ActivePage,
    TabVisible,
    Glyph,
    Picture,
    ShortCut,
    Popup,
    BorderStyle,
    BorderIcons,
    Position,
    WindowState,
    FormStyle,
    WindowRegion,
    KeyPreview,
    ModalResult,
    Timer,
    Layout,
    Other,
    Arrangement, // (container) the layout description of its children changed
    Destroying // the component is about to be freed
};

using Observer = std::function<void(Component& sender, Prop what)>;

// Declares the class name and the kind test of a class; put it in the public part of each class
// of the model and of each form class of the module: ZEPTA_UI_CLASS(TSpeedButton, TGraphicControl)
#define ZEPTA_UI_CLASS(Self, Base)                                                                                     \
    static constexpr std::string_view StaticClassName() { return #Self; }                                              \
    std::string ClassName() const override { return #Self; }                                                           \
    bool InheritsFrom(std::string_view name) const override { return name == #Self || Base::InheritsFrom(name); }

class Component {
public:
    explicit Component(Component* owner);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static constexpr std::string_view StaticClassName() { return "TComponent"; }
    virtual std::string ClassName() const { return "TComponent"; }
    // True when this class or one of its bases is called `name` ("TSpeedButton", "TControl").
    virtual bool InheritsFrom(std::string_view name) const { return name == "TComponent"; }

    const std::string& Name() const { return name_; }
    // Names are unique among the components of one owner (std::invalid_argument otherwise);
    // an empty name is allowed any number of times.
    void SetName(const std::string& name);
    Component* Owner() const { return owner_; }
    long Tag() const { return tag_; }
    void SetTag(long tag);

    // Owned components, in creation order.
    int ComponentCount() const { return int(components_.size()); }
    Component* Components(int index) const;
    const std::vector<Component*>& ComponentList() const { return components_; }
    // The owned component with this name (case-insensitive, as the original), or nullptr.
    Component* FindComponent(std::string_view name) const;
    template <class T> T* FindComponent(std::string_view name) const { return dynamic_cast<T*>(FindComponent(name)); }

    // Asks to be told (Notification) when `other` is freed, also when it sits in another
    // ownership tree (a data source on a data module). Components of one tree are always told.
    void FreeNotification(Component* other);
    void RemoveFreeNotification(Component* other);

    // Frees the component: runs its destroy step (a form's OnDestroy) and deletes it, together
    // with everything it owns. Always free through this, never with a bare delete of a form.
    void Free();
    bool Destroying() const { return destroying_; }

    // The one observer of this component (the front end's mirror); called after every change
    // that shows. Settable and clearable (pass nullptr).
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    const Observer& GetObserver() const { return observer_; }

    // Tells the observer that `what` changed.
    void Changed(Prop what);

protected:
    // Runs before the object is deleted, while the whole object is still alive.
    virtual void BeforeDestruction();
    // Called when a component this one refers to is being freed (clear the reference).
    virtual void Notification(Component* removed);

private:
    void InsertComponent(Component* c);
    void RemoveComponent(Component* c);
    void NotifyAll(Component* removed);

    std::string name_;
    Component* owner_ = nullptr;
    long tag_ = 0;
    std::vector<Component*> components_;
    std::vector<Component*> freeNotifies_; // to tell when this goes, and whom this asked
    Observer observer_;
    bool destroying_ = false;
    bool beforeDone_ = false;
};

// Creates a component of class T owned by `owner`, named `name` (the other arguments go to T's
// constructor). Control.h adds the overload that also gives a control its parent.
template <class T, class... Args>
requires std::constructible_from<T, Component*, Args...> T* Make(Component* owner, const std::string& name,
                                                                 Args&&... args)
{
    T* c = new T(owner, std::forward<Args>(args)...);
    if (!name.empty())
        c->SetName(name);
    return c;
}

} // namespace platform::ui
