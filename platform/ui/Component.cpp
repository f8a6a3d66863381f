/*
 * Keeps the ownership tree of components and takes them down in order. A constructor enters the
 * component in its owner's list; Free runs the virtual destroy step first and then deletes, and
 * the destructor frees what is still owned before leaving the owner's list. During the destroy
 * step the rest of the tree, and whoever asked through FreeNotification, is told to drop its
 * references. Property changes go to a single observer through Changed.
 */
#include "platform/ui/Component.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

Component::Component(Component* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

Component::~Component()
{
    destroying_ = true;
    // Links in freeNotifies_ are held on both sides, so each partner must drop its entry or keep a
    // dangling pointer.
    for (Component* c : freeNotifies_)
        std::erase(c->freeNotifies_, this);
    freeNotifies_.clear();
    // Owned components go in reverse creation order, each through its own destroy step.
    while (!components_.empty()) {
        // The child's destructor calls RemoveComponent on this object, which shortens the list and
        // lets the loop end.
        Component* c = components_.back();
        c->Free();
    }
    if (owner_)
        owner_->RemoveComponent(this);
}

void Component::SetName(const std::string& name)
{
    if (name == name_)
        return;
    if (!name.empty() && owner_) {
        // Finding itself is no clash, so a name can change in letter case only.
        if (Component* other = owner_->FindComponent(name); other && other != this)
            throw std::invalid_argument("A component named " + name + " already exists");
    }
    name_ = name;
    Changed(Prop::Name);
}

void Component::SetTag(long tag)
{
    if (tag_ == tag)
        return;
    tag_ = tag;
    Changed(Prop::Tag);
}

Component* Component::Components(int index) const
{
    if (index < 0 || size_t(index) >= components_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return components_[size_t(index)];
}

Component* Component::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (Component* c : components_)
        if (text::SameText(c->name_, name))
            return c;
    return nullptr;
}

void Component::Free()
{
    if (!beforeDone_) {
        beforeDone_ = true;
        // Must run before delete: inside the base destructor the derived parts are gone and a
        // virtual call would no longer reach them.
        BeforeDestruction();
    }
    destroying_ = true; // what it owns or holds goes with it: no more notifications
    delete this;
}

void Component::FreeNotification(Component* other)
{
    if (!other || other == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void Component::RemoveFreeNotification(Component* other)
{
    if (!other)
        return;
    std::erase(freeNotifies_, other);
    std::erase(other->freeNotifies_, this);
}

void Component::Changed(Prop what)
{
    if (observer_)
        observer_(*this, what);
}

void Component::BeforeDestruction()
{
    Changed(Prop::Destroying);
    // Anything that refers to this component drops the reference, unless the whole tree goes.
    Component* root = this;
    while (root->owner_)
        root = root->owner_;
    bool treeGoing = false;
    // Starts at the owner. When a form is deleted, its destroying_ is already set as it frees its
    // children, so each child skips the walk over the tree.
    for (Component* o = owner_; o; o = o->owner_)
        if (o->destroying_)
            treeGoing = true;
    if (!treeGoing)
        root->NotifyAll(this);
    // Those that asked, wherever they are.
    auto others = freeNotifies_;
    // Walks a copy, since a Notification may add or remove entries in the original list.
    for (Component* c : others) {
        std::erase(c->freeNotifies_, this);
        c->Notification(this);
    }
    freeNotifies_.clear();
}

void Component::Notification(Component*) { }

void Component::NotifyAll(Component* removed)
{
    if (this != removed)
        Notification(removed);
    // Indexing with a fresh size each round keeps the walk valid if a Notification adds a
    // component.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->NotifyAll(removed);
}

void Component::InsertComponent(Component* c)
{
    c->owner_ = this;
    components_.push_back(c);
}

void Component::RemoveComponent(Component* c)
{
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end())
        components_.erase(it);
    c->owner_ = nullptr;
}

} // namespace platform::ui
