#pragma once
// The application object: owns forms and dialogs, holds the driver and the one exception
// handler, runs every event through its boundary, and keeps the process-wide formats and the
// screen cursor.
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Component.h"
#include "platform/ui/Driver.h"
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class TForm;

using ExceptionEvent = std::function<void(Component* sender, std::exception_ptr error)>;

class TApplication : public Component {
public:
    ZEPTA_UI_CLASS(TApplication, Component)
    TApplication();
    ~TApplication() override;

    // The driver in use (not owned). Without one, every call that needs it throws.
    Driver& GetDriver();
    void SetDriver(Driver* driver) { driver_ = driver; }
    bool HasDriver() const { return driver_ != nullptr; }

    // The one exception handler. A silent abort never reaches it. Without a handler the
    // exception's text is shown as an error message.
    ExceptionEvent OnException;
    void HandleException(Component* sender, std::exception_ptr error);
    void ShowException(const std::exception& e);

    // Creates a form owned by the application into a module variable, then runs its create
    // step (the variable is set when OnCreate runs).
    template <class T, class... Args> T* CreateForm(T*& variable, Args&&... args);

    // Lets pending work run: deferred frees and the driver's own events.
    void ProcessMessages();

    std::string Title;
    // The language the screens are in (1 Portuguese, 2 Spanish, 3 English): the translation
    // dispatcher sets it and the driver hears of it (the front end's locale follows).
    int Language() const { return language_; }
    void SetLanguage(int language);
    // The process-wide date and number settings (pt-BR; the system layer's, shared by all).
    sys::FormatSettings& Formats() { return sys::formatSettings(); }

    // Screen cursor (hourglass and back). The scoped form restores the previous one.
    Cursor ScreenCursor() const { return cursor_; }
    void SetScreenCursor(Cursor c);

    // Forms that exist, in creation order, and the active (last activated, still shown) one.
    const std::vector<TForm*>& Forms() const { return forms_; }
    TForm* ActiveForm() const;

    // ---- Event boundary ------------------------------------------------------------------
    // Runs a handler call. An exception escaping it goes to HandleException when this is the
    // outermost event of the current loop (a person's action, a test's call) and propagates to
    // the caller otherwise, as when a handler clicks a button in code.
    void Event(Component* sender, const std::function<void()>& call);
    // Runs a handler call and always hands an escaping exception to HandleException; returns
    // false when one escaped. Focus changes, show, activate, create, destroy and timers use it.
    bool Guard(Component* sender, const std::function<void()>& call);
    // Runs `action` after the current event ends (at once when no event is running).
    void Defer(std::function<void()> action, const void* key = nullptr);
    void CancelDeferred(const void* key);
    bool InEvent() const;

    // Frees every form and component the application owns and resets the handler, formats,
    // cursor and title: a clean state for the next test.
    void Reset();

    // ---- Used by forms --------------------------------------------------------------------
    void RegisterForm(TForm* f);
    void UnregisterForm(TForm* f);
    void FormActivated(TForm* f);
    void FormHidden(TForm* f);
    void PushModal(TForm* f);
    void PopModal(TForm* f);

private:
    struct Deferred {
        std::function<void()> action;
        const void* key;
    };
    struct Loop {
        int depth;
        TForm* modal;
    };
    void Idle();
    bool Outermost() const;

    Driver* driver_ = nullptr;
    Cursor cursor_ = 0;
    int language_ = 1;
    std::vector<TForm*> forms_;
    std::vector<TForm*> activation_; // shown forms, most recently activated last
    std::vector<Deferred> deferred_;
    std::vector<Loop> loops_ {{0, nullptr}};
    int depth_ = 0;
    // How many modal loops deep the idle work now running started (0: none runs). A modal form
    // shown from idle work (a message of a close step) runs idle work of its own, which ends it.
    size_t idlingLoops_ = 0;
};

TApplication& Application();

// Sets the hourglass (or another cursor) and puts the previous cursor back when it ends.
class ScopedCursor {
public:
    explicit ScopedCursor(Cursor c = -11);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

private:
    Cursor previous_;
};

// The screen waits for another computer while this lives: it says so with `text` (the service's
// name) and stays painted as long as Tick is called (a request's wait call). Nested waits show
// the innermost text. Without a driver nothing is shown.
class ScopedWait {
public:
    explicit ScopedWait(const std::string& text);
    ~ScopedWait();
    void Tick();
    ScopedWait(const ScopedWait&) = delete;
    ScopedWait& operator=(const ScopedWait&) = delete;

private:
    bool shown_ = false;
    std::string previous_;
};

} // namespace platform::ui

#include "platform/ui/Form.h"

template <class T, class... Args> T* platform::ui::TApplication::CreateForm(T*& variable, Args&&... args)
{
    variable = new T(this, std::forward<Args>(args)...);
    variable->AfterConstruction();
    return variable;
}
