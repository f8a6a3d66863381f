#include "platform/ui/Form.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Text.h"
#include <stdexcept>

namespace platform::ui {

TForm::TForm(Component* owner)
    : TWinControl(owner)
{
    InitVisible(false);
    Application().RegisterForm(this);
}

TForm::~TForm() { Application().UnregisterForm(this); }

void TForm::AfterConstruction()
{
    if (created_)
        return;
    created_ = true;
    creating_ = false;
    Application().Guard(this, [&] {
        if (OnCreate) {
            NotifyEvent handler = OnCreate;
            handler(this);
        }
    });
}

void TForm::BeforeDestruction()
{
    TApplication& app = Application();
    app.CancelDeferred(this);
    app.Guard(this, [&] {
        if (OnDestroy) {
            NotifyEvent handler = OnDestroy;
            handler(this);
        }
    });
    if (Visible()) {
        InitVisible(false);
        Deactivate();
        app.FormHidden(this);
    }
    if (app.HasDriver())
        app.GetDriver().FormDestroying(*this);
    TWinControl::BeforeDestruction();
}

void TForm::Notification(Component* removed)
{
    TWinControl::Notification(removed);
    if (removed == menu_)
        menu_ = nullptr;
    if (removed == acceleratorMark_)
        acceleratorMark_ = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(removed))
        ForgetControl(w);
}

void TForm::ForgetControl(TWinControl* c)
{
    bool changed = false;
    if (activeControl_ && c && c->ContainsControl(activeControl_)) {
        activeControl_ = nullptr;
        changed = true;
    }
    if (focused_ && c && c->ContainsControl(focused_)) {
        focused_ = nullptr;
        changed = true;
    }
    if (exiting_ == c)
        exiting_ = nullptr;
    if (changed)
        Changed(Prop::Focus);
}

// ---- Appearance -----------------------------------------------------------------------------

void TForm::SetBorderStyle(BorderStyle b)
{
    if (borderStyle_ != b) {
        borderStyle_ = b;
        Changed(Prop::BorderStyle);
    }
}
void TForm::SetBorderIcons(BorderIcons b)
{
    if (borderIcons_ != b) {
        borderIcons_ = b;
        Changed(Prop::BorderIcons);
    }
}
void TForm::SetPosition(FormPosition p)
{
    if (position_ != p) {
        position_ = p;
        Changed(Prop::Position);
    }
}
void TForm::SetWindowState(WindowState s)
{
    if (windowState_ != s) {
        windowState_ = s;
        Changed(Prop::WindowState);
    }
}
void TForm::SetFormStyle(FormStyle s)
{
    if (formStyle_ != s) {
        formStyle_ = s;
        Changed(Prop::FormStyle);
    }
}
void TForm::SetWindowRegion(std::optional<Rect> r)
{
    if (region_ != r) {
        region_ = r;
        Changed(Prop::WindowRegion);
    }
}
void TForm::SetIcon(const Picture& p)
{
    if (!(icon_ == p)) {
        icon_ = p;
        Changed(Prop::Picture);
    }
}
void TForm::SetMenu(TMainMenu* m)
{
    if (menu_ != m) {
        menu_ = m;
        Changed(Prop::Popup);
    }
}
void TForm::SetKeyPreview(bool v)
{
    if (keyPreview_ != v) {
        keyPreview_ = v;
        Changed(Prop::KeyPreview);
    }
}

// ---- Showing and closing --------------------------------------------------------------------

void TForm::SetVisible(bool v)
{
    if (v == Visible())
        return;
    TApplication& app = Application();
    if (v) {
        TControl::SetVisible(true);
        app.Guard(this, [&] {
            if (OnShow) {
                NotifyEvent handler = OnShow;
                handler(this);
            }
        });
        if (!Visible())
            return; // the show step hid it again
        if (app.HasDriver())
            app.GetDriver().FormShown(*this);
        Activate();
    } else {
        // Hiding a modal form ends its modal show (Cancel unless a result is set), so that no
        // loop is left running for a window nobody sees.
        if (modal_ && !modalEnded_) {
            if (modalResult_ == mrNone)
                modalResult_ = mrCancel;
            modalEnded_ = true;
            app.GetDriver().EndModal(*this);
        }
        HideForm();
    }
}

void TForm::HideForm()
{
    if (!Visible())
        return;
    TApplication& app = Application();
    app.Guard(this, [&] {
        if (OnHide) {
            NotifyEvent handler = OnHide;
            handler(this);
        }
    });
    TControl::SetVisible(false);
    Deactivate();
    app.FormHidden(this);
    if (app.HasDriver())
        app.GetDriver().FormHidden(*this);
}

void TForm::Activate()
{
    if (active_ || !Visible())
        return;
    TApplication& app = Application();
    app.FormActivated(this);
    active_ = true;
    app.Guard(this, [&] {
        if (OnActivate) {
            NotifyEvent handler = OnActivate;
            handler(this);
        }
    });
    if (!active_)
        return;
    TWinControl* target = activeControl_;
    if (!target || !target->CanFocus())
        target = FindNextControl(nullptr, true, true, false);
    if (target != focused_ || activeControl_ != target)
        ChangeFocus(target);
}

void TForm::Deactivate()
{
    if (!active_)
        return;
    active_ = false;
    Application().Guard(this, [&] {
        if (OnDeactivate) {
            NotifyEvent handler = OnDeactivate;
            handler(this);
        }
    });
}

ModalResult TForm::ShowModal()
{
    if (Visible() || modal_)
        throw std::logic_error("Cannot make a visible window modal");
    TApplication& app = Application();
    Driver& driver = app.GetDriver();
    modal_ = true;
    modalEnded_ = false;
    modalResult_ = mrNone;
    app.PushModal(this);
    struct Cleanup {
        TForm* f;
        TApplication& app;
        ~Cleanup()
        {
            f->HideForm();
            f->modal_ = false;
            app.PopModal(f);
        }
    } cleanup {this, app};
    SetVisible(true);
    if (!modalEnded_ && modalResult_ != mrNone)
        CheckModalEnd();
    if (!modalEnded_)
        driver.RunModal(*this);
    if (!modalEnded_ && modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::SetModalResult(ModalResult r)
{
    modalResult_ = r;
    Changed(Prop::ModalResult);
    if (modal_ && r != mrNone && !Application().InEvent())
        CheckModalEnd();
}

void TForm::CheckModalEnd()
{
    if (!modal_ || modalEnded_ || modalResult_ == mrNone)
        return;
    TApplication& app = Application();
    bool ok = app.Guard(this, [&] {
        CloseAction action = CloseAction::None;
        if (CloseQuery()) {
            action = CloseAction::Hide;
            DoClose(action);
        }
        if (action == CloseAction::None)
            modalResult_ = mrNone;
        else if (action == CloseAction::Free)
            Release();
    });
    if (!ok)
        modalResult_ = mrNone;
    if (modalResult_ != mrNone) {
        modalEnded_ = true;
        app.GetDriver().EndModal(*this);
    }
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        CloseQueryEvent handler = OnCloseQuery;
        handler(this, canClose);
    }
    return canClose;
}

void TForm::DoClose(CloseAction& action)
{
    if (OnClose) {
        CloseEvent handler = OnClose;
        handler(this, action);
    }
}

void TForm::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    CloseAction action = formStyle_ == FormStyle::MDIChild ? CloseAction::Minimize : CloseAction::Hide;
    DoClose(action);
    switch (action) {
    case CloseAction::None:
        break;
    case CloseAction::Hide:
        HideForm();
        break;
    case CloseAction::Free:
        HideForm();
        Release();
        break;
    case CloseAction::Minimize:
        SetWindowState(WindowState::Minimized);
        break;
    }
}

void TForm::Release()
{
    Application().Defer([this] { Free(); }, this);
}

// ---- Focus ----------------------------------------------------------------------------------

void TForm::SetActiveControl(TWinControl* c)
{
    if (c && !creating_ && (c->ParentForm() != this || !c->CanFocus()))
        throw std::logic_error("Cannot focus a disabled or invisible window");
    FocusControl(c);
}

bool TForm::FocusControl(TWinControl* c)
{
    if (c == this)
        c = nullptr;
    if (c && c->ParentForm() != this)
        throw std::logic_error("Cannot focus a control of another form");
    if (!active_) {
        if (activeControl_ != c) {
            activeControl_ = c;
            Changed(Prop::Focus);
        }
        return true;
    }
    return ChangeFocus(c);
}

bool TForm::ChangeFocus(TWinControl* target)
{
    TApplication& app = Application();
    acceleratorMark_ = nullptr; // the focus moving ends a shared letter's mark
    if (target == focused_) {
        if (activeControl_ != target) {
            activeControl_ = target;
            Changed(Prop::Focus);
        }
        return true;
    }
    unsigned count = ++focusCount_;
    if (exiting_) {
        // Asked from inside an exit step: that exit is already running, go straight on.
        focused_ = activeControl_ = target;
        Changed(Prop::Focus);
        if (target)
            app.Guard(target, [&] { target->DoEnter(); });
        return activeControl_ == target;
    }
    if (TWinControl* old = focused_) {
        exiting_ = old;
        bool ok = app.Guard(old, [&] { old->DoExit(); });
        exiting_ = nullptr;
        if (focusCount_ != count)
            return activeControl_ == target; // the exit step moved the focus itself
        if (!ok) {
            // An aborted exit keeps the focus; the front end puts it back.
            activeControl_ = focused_;
            Changed(Prop::Focus);
            return false;
        }
    }
    focused_ = activeControl_ = target;
    Changed(Prop::Focus);
    if (target)
        app.Guard(target, [&] { target->DoEnter(); });
    return activeControl_ == target;
}

void TForm::SetFocus()
{
    if (!CanFocus())
        throw std::logic_error("Cannot focus a disabled or invisible window");
    Activate();
}

bool TForm::UserFocus(TWinControl* c)
{
    bool result = false;
    Application().Guard(this, [&] {
        if (!active_)
            Activate();
        if (c && !c->CanFocus())
            return;
        result = FocusControl(c);
    });
    return result;
}

void TForm::UserClose()
{
    Application().Guard(this, [&] { Close(); });
}

void TForm::UserActivate()
{
    Application().Guard(this, [&] { Activate(); });
}

// ---- Keys -----------------------------------------------------------------------------------

TMenuItem* TForm::FindShortCut(TWinControl* target, Key key, ShiftState shift)
{
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == 0)
        return nullptr;
    ShortCut sc = MakeShortCut(key, shift);
    for (TControl* c = target; c; c = c->Parent()) {
        if (TPopupMenu* m = c->PopupMenu()) {
            if (TMenuItem* item = m->FindShortCut(sc)) {
                m->SetPopupComponent(target);
                return item;
            }
        }
    }
    return menu_ ? menu_->FindShortCut(sc) : nullptr;
}

namespace {

// The button of the form marked as default (Enter) or cancel (Esc) that can act now.
TButton* DialogButton(const TWinControl* parent, bool isDefault)
{
    for (TControl* c : parent->ControlList()) {
        if (auto* b = dynamic_cast<TButton*>(c))
            if ((isDefault ? b->Default() : b->Cancel()) && b->Showing() && b->EnabledInParents())
                return b;
        if (c->IsWindowed())
            if (TButton* b = DialogButton(static_cast<TWinControl*>(c), isDefault))
                return b;
    }
    return nullptr;
}

// The accelerator character of a caption ("&Sair" -> 'S'), 0 when none.
char32_t AcceleratorOf(const std::string& caption)
{
    std::u32string t = text::Decode(caption);
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '&') {
            if (t[i + 1] == '&') {
                ++i;
                continue;
            }
            return text::Upper(t[i + 1]);
        }
    }
    return 0;
}

// Every shown, enabled control under `parent` whose caption marks `ch`, in the order they stand.
void FindAccelerators(const TWinControl* parent, char32_t ch, std::vector<TControl*>& out)
{
    for (TControl* c : parent->ControlList()) {
        if (!c->Showing() || !c->EnabledInParents())
            continue;
        bool clickable = dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButtonControl*>(c) ||
            dynamic_cast<TLabel*>(c) || dynamic_cast<TToolButton*>(c);
        if (clickable && AcceleratorOf(c->Caption()) == ch)
            out.push_back(c);
        // A tab of a page control: its letter chooses its page.
        if (auto* pc = dynamic_cast<TPageControl*>(c))
            for (int i = 0; i < pc->PageCount(); ++i)
                if (TTabSheet* p = pc->Pages(i); p->TabVisible() && p->Enabled() && AcceleratorOf(p->Caption()) == ch)
                    out.push_back(p);
        if (c->IsWindowed())
            FindAccelerators(static_cast<TWinControl*>(c), ch, out);
    }
}

} // namespace

std::vector<TControl*> TForm::FindAcceleratorControls(Key key) const
{
    std::vector<TControl*> out;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        FindAccelerators(this, char32_t(key), out);
    return out;
}

void TForm::SetAcceleratorMark(TControl* c)
{
    if (acceleratorMark_ == c)
        return;
    acceleratorMark_ = c;
    Changed(Prop::Focus);
}

// A letter several controls share activates none: it goes to the one after the control it stands
// on now (the focused one or the marked one), round the list. A control that takes the focus gets
// it; one that cannot (a speed button, a label's control aside) is marked.
void TForm::MoveAmongAccelerators(const std::vector<TControl*>& sharing)
{
    auto standsOn = [&](TControl* c) {
        if (c == acceleratorMark_)
            return true;
        if (auto* p = dynamic_cast<TTabSheet*>(c))
            return p->PageControl() == activeControl_ && p->PageControl()->ActivePage() == p;
        if (auto* l = dynamic_cast<TLabel*>(c); l && l->FocusControl())
            return l->FocusControl() == activeControl_;
        return c == activeControl_;
    };
    size_t next = 0;
    for (size_t i = 0; i < sharing.size(); ++i)
        if (standsOn(sharing[i]))
            next = (i + 1) % sharing.size();
    TControl* c = sharing[next];
    TWinControl* target = nullptr;
    if (auto* p = dynamic_cast<TTabSheet*>(c)) {
        // A tab's turn shows its page, the keyboard on its strip.
        SetAcceleratorMark(nullptr);
        SelectPage(*p);
        return;
    }
    if (auto* l = dynamic_cast<TLabel*>(c))
        target = l->FocusControl();
    else if (auto* w = dynamic_cast<TWinControl*>(c))
        target = w;
    if (target && target->CanFocus()) {
        SetAcceleratorMark(nullptr);
        FocusControl(target);
        return;
    }
    SetAcceleratorMark(c);
}

void TForm::SelectPage(TTabSheet& page)
{
    TPageControl* pc = page.PageControl();
    pc->UserSelectPage(&page);
    // The focus left with the page it stood on: the strip takes it.
    if (pc->ActivePage() == &page && (!activeControl_ || !activeControl_->Showing()) && pc->CanFocus())
        FocusControl(pc);
}

void TForm::RunAccelerator(TControl* c)
{
    if (auto* p = dynamic_cast<TTabSheet*>(c)) {
        SelectPage(*p);
        return;
    }
    if (auto* l = dynamic_cast<TLabel*>(c)) {
        if (l->FocusControl() && l->FocusControl()->CanFocus())
            l->FocusControl()->SetFocus();
        return;
    }
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus())
        if (!FocusControl(w))
            return;
    c->Click();
}

bool TForm::DispatchKeyDown(Key& key, ShiftState shift)
{
    bool consumed = false;
    Application().Guard(this, [&] {
        TWinControl* target = activeControl_ ? activeControl_ : this;
        // Whatever the key runs, it is consumed even when the handler fails.
        const bool plain = !(shift & (ssCtrl | ssAlt));
        const bool altLetter = (shift & ssAlt) && !(shift & ssCtrl);
        if (TControl* marked = acceleratorMark_;
            marked && !altLetter && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
            SetAcceleratorMark(nullptr);
            if (plain && (key == VK_SPACE || key == VK_RETURN)) {
                consumed = true;
                marked->Click();
                return;
            }
        }
        // A control editing in place keeps its plain keys, and one with something to cancel its Esc,
        // from the window's shortcuts (a form's "Sair" on Esc).
        const bool keeps = plain && (target->EditingInPlace() || (key == VK_ESCAPE && target->WantsEscape()));
        if (TMenuItem* item = keeps ? nullptr : FindShortCut(target, key, shift)) {
            consumed = true;
            item->Click();
            return;
        }
        // Dialog keys, before the control sees the key.
        if (key == VK_TAB && !(shift & (ssCtrl | ssAlt)) && !target->WantsTab()) {
            SelectNext(activeControl_, !(shift & ssShift), true);
            consumed = true;
            return;
        }
        // Ctrl+Tab turns the pages of the innermost page control around the focus.
        if (key == VK_TAB && (shift & ssCtrl) && !(shift & ssAlt)) {
            for (TControl* c = activeControl_; c; c = c->Parent())
                if (auto* pc = dynamic_cast<TPageControl*>(c)) {
                    consumed = true;
                    pc->UserSelectNextPage(!(shift & ssShift));
                    return;
                }
        }
        if ((key == VK_RETURN && !target->WantsReturn()) || (key == VK_ESCAPE && !target->WantsEscape())) {
            if (TButton* b = DialogButton(this, key == VK_RETURN)) {
                consumed = true;
                b->Click();
                return;
            }
        }
        if (keyPreview_ && target != this && OnKeyDown) {
            KeyEvent handler = OnKeyDown;
            handler(this, key, shift);
            if (key == 0)
                return;
        }
        target->KeyDown(key, shift);
        if (key != 0 && (shift & ssAlt) && !(shift & ssCtrl)) {
            const std::vector<TControl*> sharing = FindAcceleratorControls(key);
            if (sharing.size() == 1) {
                consumed = true;
                SetAcceleratorMark(nullptr);
                RunAccelerator(sharing.front());
            } else if (sharing.size() > 1) {
                consumed = true;
                MoveAmongAccelerators(sharing);
            }
        }
    });
    return consumed;
}

bool TForm::DispatchKeyUp(Key& key, ShiftState shift)
{
    Application().Guard(this, [&] {
        TWinControl* target = activeControl_ ? activeControl_ : this;
        if (keyPreview_ && target != this && OnKeyUp) {
            KeyEvent handler = OnKeyUp;
            handler(this, key, shift);
            if (key == 0)
                return;
        }
        target->KeyUp(key, shift);
    });
    return key == 0;
}

void TForm::DispatchKeyPress(char32_t& key)
{
    Application().Guard(this, [&] {
        TWinControl* target = activeControl_ ? activeControl_ : this;
        if (keyPreview_ && target != this && OnKeyPress) {
            KeyPressEvent handler = OnKeyPress;
            handler(this, key);
            if (key == 0)
                return;
        }
        target->KeyPress(key);
    });
}

namespace {

char32_t CharOfKey(Key key, ShiftState shift)
{
    if (shift & ssAlt)
        return 0;
    if (shift & ssCtrl) // Ctrl+letter gives the control character, as the system does
        return key >= 'A' && key <= 'Z' ? char32_t(key - 'A' + 1) : 0;
    switch (key) {
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_SPACE:
        return ' ';
    default:
        break;
    }
    if (key >= 'A' && key <= 'Z')
        return (shift & ssShift) ? char32_t(key) : char32_t(key + 32);
    if (key >= '0' && key <= '9' && !(shift & ssShift))
        return char32_t(key);
    return 0;
}

} // namespace

void TForm::PressKey(Key key, ShiftState shift)
{
    Key down = key;
    bool consumed = DispatchKeyDown(down, shift);
    if (!consumed) {
        if (char32_t ch = CharOfKey(key, shift)) {
            // The character goes to whichever control has the focus now.
            DispatchKeyPress(ch);
        }
    }
    Key up = key;
    DispatchKeyUp(up, shift);
}

void TForm::TypeText(const std::string& utf8)
{
    for (char32_t c : text::Decode(utf8)) {
        char32_t ch = c;
        DispatchKeyPress(ch);
    }
}

} // namespace platform::ui
