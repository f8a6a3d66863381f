/*
 * Switches the texts of forms between languages. A dispatcher keeps the active language and a list
 * of bound translators; each translator finds the components of its owner by name and sets their
 * texts. The two sides point at each other without owning, so whichever is destroyed first clears
 * the other's link. Texts are applied on binding, on a language change and when a property is
 * added to a bound translator.
 */
#include "platform/ui/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

TTranslationDispatcher::TTranslationDispatcher(Component* owner)
    : Component(owner)
{
}

TTranslationDispatcher::~TTranslationDispatcher()
{
    // Without this, a translator that outlives the dispatcher would call Unbind on a destroyed
    // object.
    for (TTranslator* t : translators_)
        t->dispatcher_ = nullptr;
}

void TTranslationDispatcher::SetActiveLanguage(int language)
{
    if (language < 1 || language > int(languages_.size()))
        throw std::out_of_range("Language " + std::to_string(language) + " does not exist");
    // The language must be stored before the loop, since Apply reads it back through the
    // dispatcher.
    active_ = language;
    Application().SetLanguage(language);
    // The loop walks a copy, so a Bind or Unbind during Apply does not disturb the iteration.
    auto list = translators_;
    for (TTranslator* t : list)
        t->Apply();
}

void TTranslationDispatcher::Bind(TTranslator* t)
{
    if (std::find(translators_.begin(), translators_.end(), t) == translators_.end())
        translators_.push_back(t);
}

void TTranslationDispatcher::Unbind(TTranslator* t) { std::erase(translators_, t); }

TTranslator::TTranslator(Component* owner)
    : Component(owner)
{
}

TTranslator::~TTranslator()
{
    if (dispatcher_)
        dispatcher_->Unbind(this);
}

void TTranslator::Notification(Component* removed)
{
    if (removed == dispatcher_) {
        dispatcher_->Unbind(this);
        dispatcher_ = nullptr;
    }
}

void TTranslator::SetDispatcher(TTranslationDispatcher* d)
{
    if (dispatcher_ == d)
        return;
    if (dispatcher_)
        dispatcher_->Unbind(this);
    // The pointer is set before Apply, which takes the language from it. Unbinding with nullptr
    // leaves the texts as they are.
    dispatcher_ = d;
    if (d) {
        d->Bind(this);
        Apply();
    }
}

int TTranslator::ActiveLanguage() const { return dispatcher_ ? dispatcher_->ActiveLanguage() : 1; }

void TTranslator::AddMessage(const std::string& key, const Texts& texts) { messages_[key] = texts; }

const std::string& TTranslator::GetText(const std::string& key) const
{
    auto it = messages_.find(key);
    if (it == messages_.end())
        throw std::out_of_range("No message " + key);
    // Languages count from 1 and the array from 0, so language 3 reads index 2. Without a
    // dispatcher the language is 1.
    return it->second[size_t(ActiveLanguage() - 1)];
}

void TTranslator::AddProperty(const std::string& component, const std::string& property, const Texts& texts)
{
    properties_.push_back({component, property, texts});
    if (dispatcher_)
        Apply();
}

void TTranslator::Apply()
{
    Component* owner = Owner();
    if (!owner)
        return;
    size_t lang = size_t(ActiveLanguage() - 1);
    for (const Entry& e : properties_) {
        // Names are looked up on each Apply, so a component created later gets its text the next
        // time. Until then its entry is skipped.
        Component* c = e.component.empty() || text::SameText(e.component, owner->Name())
            ? owner
            : owner->FindComponent(e.component);
        if (!c)
            continue;
        const std::string& t = e.texts[lang];
        if (auto* ctl = dynamic_cast<TControl*>(c)) {
            if (e.property == "Caption" || e.property == "Text")
                ctl->SetText(t);
            else if (e.property == "Hint")
                ctl->SetHint(t);
        } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            if (e.property == "Caption")
                item->SetCaption(t);
            else if (e.property == "Hint")
                item->SetHint(t);
        }
    }
}

} // namespace platform::ui
