#pragma once
// Translation: a dispatcher holds the languages (Portuguese, Spanish, English, in this order;
// Portuguese active until set) and every translator bound to it. A translator sits on a form and
// holds keyed messages and the texts of the form's components in the three languages; switching
// the dispatcher's language switches all of them.
#include "platform/ui/Component.h"
#include <array>
#include <map>
#include <string>
#include <vector>

namespace platform::ui {

class TTranslator;

using Texts = std::array<std::string, 3>; // Portuguese, Spanish, English

class TTranslationDispatcher : public Component {
public:
    ZEPTA_UI_CLASS(TTranslationDispatcher, Component)
    explicit TTranslationDispatcher(Component* owner);
    ~TTranslationDispatcher() override;

    // Language names in order: "Portuguese", "Spanish", "English".
    const std::vector<std::string>& Languages() const { return languages_; }
    // 1-based: 1 Portuguese, 2 Spanish, 3 English.
    int ActiveLanguage() const { return active_; }
    // Throws std::out_of_range outside 1..3; applies the language to every bound translator.
    void SetActiveLanguage(int language);

private:
    friend class TTranslator;
    void Bind(TTranslator* t);
    void Unbind(TTranslator* t);
    std::vector<std::string> languages_ {"Portuguese", "Spanish", "English"};
    std::vector<TTranslator*> translators_;
    int active_ = 1;
};

class TTranslator : public Component {
public:
    ZEPTA_UI_CLASS(TTranslator, Component)
    explicit TTranslator(Component* owner);
    ~TTranslator() override;

    TTranslationDispatcher* Dispatcher() const { return dispatcher_; }
    // Binds to a dispatcher (nullptr unbinds) and applies its active language.
    void SetDispatcher(TTranslationDispatcher* d);
    int ActiveLanguage() const;

    // A keyed message ("IDS_0").
    void AddMessage(const std::string& key, const Texts& texts);
    // The message in the active language; std::out_of_range for an unknown key.
    const std::string& GetText(const std::string& key) const;
    // A text property of a component of the owner: "Caption", "Hint" or "Text". An empty
    // component name stands for the owner itself (a form's caption).
    void AddProperty(const std::string& component, const std::string& property, const Texts& texts);
    void AddCaption(const std::string& component, const Texts& texts) { AddProperty(component, "Caption", texts); }
    // Sets every registered property to the active language's text.
    void Apply();

protected:
    void Notification(Component* removed) override;

private:
    friend class TTranslationDispatcher;
    struct Entry {
        std::string component, property;
        Texts texts;
    };
    TTranslationDispatcher* dispatcher_ = nullptr;
    std::map<std::string, Texts> messages_;
    std::vector<Entry> properties_;
};

} // namespace platform::ui
