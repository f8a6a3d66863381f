#include "platform/ui/Application.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include <algorithm>
#include <stdexcept>

namespace platform::ui {

TApplication& Application()
{
    static TApplication* app = new TApplication(); // lives for the whole process
    return *app;
}

TApplication::TApplication()
    : Component(nullptr)
{
}

TApplication::~TApplication() = default;

Driver& TApplication::GetDriver()
{
    if (!driver_)
        throw std::logic_error("No user interface driver is installed");
    return *driver_;
}

void TApplication::HandleException(Component* sender, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const sys::SilentAbort&) {
        return; // ends the event without a message
    } catch (...) {
    }
    if (OnException) {
        ExceptionEvent handler = OnException;
        try {
            handler(sender, error);
        } catch (const sys::SilentAbort&) {
        } catch (const std::exception& e) {
            // The handler itself failed: show that failure plainly rather than lose it.
            ShowException(e);
        } catch (...) {
        }
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
}

void TApplication::ShowException(const std::exception& e)
{
    if (!driver_)
        return;
    MessageRequest r;
    r.style = MessageRequest::Style::Box;
    r.type = MsgDlgType::Error;
    r.buttons = mbOK;
    r.title = Title;
    r.text = e.what();
    driver_->Message(r);
}

void TApplication::ProcessMessages()
{
    if (!InEvent())
        Idle();
    if (driver_)
        driver_->ProcessMessages();
}

void TApplication::SetScreenCursor(Cursor c)
{
    if (cursor_ == c)
        return;
    cursor_ = c;
    if (driver_)
        driver_->CursorChanged(c);
}

TForm* TApplication::ActiveForm() const { return activation_.empty() ? nullptr : activation_.back(); }

// ---- Event boundary -------------------------------------------------------------------------

bool TApplication::InEvent() const { return depth_ > loops_.back().depth; }

bool TApplication::Outermost() const { return depth_ == loops_.back().depth + 1; }

void TApplication::Event(Component* sender, const std::function<void()>& call)
{
    ++depth_;
    bool outermost = Outermost();
    try {
        call();
    } catch (...) {
        if (!outermost) {
            --depth_;
            throw;
        }
        HandleException(sender, std::current_exception());
    }
    --depth_;
    if (outermost)
        Idle();
}

bool TApplication::Guard(Component* sender, const std::function<void()>& call)
{
    ++depth_;
    bool outermost = Outermost();
    bool ok = true;
    try {
        call();
    } catch (...) {
        ok = false;
        HandleException(sender, std::current_exception());
    }
    --depth_;
    if (outermost)
        Idle();
    return ok;
}

void TApplication::Defer(std::function<void()> action, const void* key)
{
    if (key)
        for (auto& d : deferred_)
            if (d.key == key)
                return; // already pending
    deferred_.push_back({std::move(action), key});
    if (!InEvent())
        Idle();
}

void TApplication::CancelDeferred(const void* key)
{
    std::erase_if(deferred_, [&](const Deferred& d) { return d.key == key; });
}

void TApplication::Idle()
{
    // Running already in this modal loop: that run goes on. In a modal loop opened since, the
    // work of that loop runs here.
    if (idlingLoops_ >= loops_.size())
        return;
    const size_t outer = idlingLoops_;
    idlingLoops_ = loops_.size();
    try {
        // Work for a form that is still shown modally waits until its modal show ends.
        auto waiting = [&](const void* key) {
            for (auto& l : loops_)
                if (l.modal && l.modal == key)
                    return true;
            return false;
        };
        for (;;) {
            auto it =
                std::find_if(deferred_.begin(), deferred_.end(), [&](const Deferred& d) { return !waiting(d.key); });
            if (it == deferred_.end())
                break;
            auto action = std::move(it->action);
            deferred_.erase(it);
            ++depth_;
            try {
                action();
            } catch (...) {
                HandleException(nullptr, std::current_exception());
            }
            --depth_;
        }
        if (TForm* modal = loops_.back().modal)
            modal->CheckModalEnd();
    } catch (...) {
        idlingLoops_ = outer;
        throw;
    }
    idlingLoops_ = outer;
}

// ---- Forms ----------------------------------------------------------------------------------

void TApplication::RegisterForm(TForm* f) { forms_.push_back(f); }

void TApplication::UnregisterForm(TForm* f)
{
    std::erase(forms_, f);
    std::erase(activation_, f);
    CancelDeferred(f);
}

void TApplication::FormActivated(TForm* f)
{
    TForm* previous = ActiveForm();
    std::erase(activation_, f);
    activation_.push_back(f);
    if (previous && previous != f)
        previous->Deactivate();
}

void TApplication::FormHidden(TForm* f)
{
    bool wasActive = ActiveForm() == f;
    std::erase(activation_, f);
    if (wasActive)
        if (TForm* next = ActiveForm())
            next->Activate();
}

void TApplication::PushModal(TForm* f) { loops_.push_back({depth_, f}); }

void TApplication::PopModal(TForm* f)
{
    if (loops_.size() > 1 && loops_.back().modal == f)
        loops_.pop_back();
    if (!InEvent())
        Idle();
}

void TApplication::SetLanguage(int language)
{
    if (language == language_)
        return;
    language_ = language;
    if (driver_)
        driver_->LanguageChanged(language);
}

void TApplication::Reset()
{
    deferred_.clear();
    while (!ComponentList().empty())
        ComponentList().back()->Free();
    // Forms owned elsewhere (or by nobody) go too.
    while (!forms_.empty()) {
        TForm* f = forms_.back();
        Component* root = f;
        while (root->Owner())
            root = root->Owner();
        root->Free();
    }
    deferred_.clear();
    activation_.clear();
    loops_ = {{0, nullptr}};
    depth_ = 0;
    idlingLoops_ = 0;
    OnException = nullptr;
    sys::formatSettings() = sys::FormatSettings();
    cursor_ = 0;
    SetLanguage(1);
    Title.clear();
}

ScopedCursor::ScopedCursor(Cursor c)
    : previous_(Application().ScreenCursor())
{
    Application().SetScreenCursor(c);
}

ScopedCursor::~ScopedCursor() { Application().SetScreenCursor(previous_); }

namespace {
std::string& currentWait()
{
    static std::string text;
    return text;
}
} // namespace

ScopedWait::ScopedWait(const std::string& text)
    : previous_(currentWait())
{
    if (!Application().HasDriver())
        return;
    currentWait() = text;
    Application().GetDriver().WaitBegin(text);
    shown_ = true;
}

ScopedWait::~ScopedWait()
{
    if (!shown_)
        return;
    currentWait() = previous_;
    try {
        if (previous_.empty())
            Application().GetDriver().WaitEnd();
        else
            Application().GetDriver().WaitBegin(previous_);
    } catch (...) {
    }
}

void ScopedWait::Tick()
{
    if (shown_)
        Application().GetDriver().WaitTick();
}

} // namespace platform::ui
