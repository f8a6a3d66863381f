#pragma once
// Forms: created hidden (the create step runs, the show step does not), shown modeless or
// modally, closed with close-query and close steps, released after the current event. The form
// keeps the active control and routes keys: pop-up menu shortcuts, key preview, the control.
#include "platform/ui/Control.h"
#include <optional>

namespace platform::ui {

class TMainMenu;
class TMenuItem;
class TTabSheet;

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum BorderIcon : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using BorderIcons = std::uint8_t;
enum class FormPosition { Designed, Default, ScreenCenter, DesktopCenter, MainFormCenter, OwnerFormCenter };
enum class WindowState { Normal, Minimized, Maximized };
enum class FormStyle { Normal, StayOnTop, MDIChild, MDIForm };

class TForm : public TWinControl {
public:
    ZEPTA_UI_CLASS(TForm, TWinControl)
    explicit TForm(Component* owner);
    ~TForm() override;

    // Constructs a form of class T and runs its create step. Module forms are made this way
    // (or through TApplication::CreateForm); their constructors build the controls and bind
    // the handlers, OnCreate then runs once the whole object exists.
    template <class T, class... Args> static T* Create(Component* owner, Args&&... args)
    {
        T* f = new T(owner, std::forward<Args>(args)...);
        f->AfterConstruction();
        return f;
    }
    // Ends the construction: runs OnCreate (an escaping exception reaches the handler).
    void AfterConstruction();
    bool Creating() const { return creating_; }

    // ---- Appearance ------------------------------------------------------------------------
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle b);
    BorderIcons GetBorderIcons() const { return borderIcons_; }
    void SetBorderIcons(BorderIcons b);
    FormPosition Position() const { return position_; }
    void SetPosition(FormPosition p);
    WindowState GetWindowState() const { return windowState_; }
    void SetWindowState(WindowState s);
    FormStyle GetFormStyle() const { return formStyle_; }
    void SetFormStyle(FormStyle s);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int w) { SetWidth(w); }
    void SetClientHeight(int h) { SetHeight(h); }
    // A window cut to a region (a strip of the form); nullopt for the whole window.
    const std::optional<Rect>& WindowRegion() const { return region_; }
    void SetWindowRegion(std::optional<Rect> r);
    const Picture& Icon() const { return icon_; }
    void SetIcon(const Picture& p);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* m);

    // ---- Showing and closing ---------------------------------------------------------------
    void SetVisible(bool v) override;
    bool Showing() const override { return Visible(); }
    // Shows the form modelessly (OnShow, then OnActivate and the initial focus).
    void ShowForm() { SetVisible(true); }
    // Shows the form modally and returns its modal result. Throws std::logic_error when the
    // form is already visible.
    ModalResult ShowModal();
    bool Modal() const { return modal_; }
    ModalResult GetModalResult() const { return modalResult_; }
    // A non-zero result ends a modal show after the current event (close query and close
    // steps run first and may keep the form open).
    void SetModalResult(ModalResult r);
    // Closes the form: a modal one ends with Cancel; otherwise OnCloseQuery may refuse and
    // OnClose decides hide (default), free, minimise or keep open.
    void Close();
    bool CloseQuery();
    // Frees the form after the current event.
    void Release();
    bool Active() const { return active_; }

    // ---- Focus ---------------------------------------------------------------------------------
    TWinControl* ActiveControl() const { return activeControl_; }
    // Setting a control runs the exit step of the focused control (an abort keeps the focus
    // there and the new control's enter step does not run), then the new control's enter step.
    // Setting nullptr makes the focused control finish its edit and run its exit step.
    void SetActiveControl(TWinControl* c);
    // Moves the focus; true when the focus is now on `c`.
    bool FocusControl(TWinControl* c);
    // The control an Alt letter shared by several controls stands on (the letter moves among
    // them and activates none); Space or Enter then activates it. Nullptr when none.
    TControl* AcceleratorMark() const { return acceleratorMark_; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v);
    bool CanFocus() const override { return Visible() && Enabled(); }
    void SetFocus() override;

    // ---- What a person does (front end and tests); exceptions reach the handler -----------
    // A key went down with the focus in the active control. Runs the menu shortcut routing,
    // then key preview (OnKeyDown of the form), then the control. Returns true when a shortcut,
    // Tab or an accelerator consumed the key (no character follows); `key` comes back changed
    // or 0 when a handler dropped it.
    bool DispatchKeyDown(Key& key, ShiftState shift = 0);
    bool DispatchKeyUp(Key& key, ShiftState shift = 0);
    // A character was typed: key preview (OnKeyPress of the form), then the control, then the
    // control's own handling (an edit inserts it). `key` comes back changed or 0.
    void DispatchKeyPress(char32_t& key);
    // A whole keystroke: key down, then (unless consumed) the character it produces.
    void PressKey(Key key, ShiftState shift = 0);
    // Types a text character by character into the active control (key presses only).
    void TypeText(const std::string& utf8);
    // A person focused `c` (click, Tab in the front end). False when an exit kept the focus.
    bool UserFocus(TWinControl* c);
    // The window's close button.
    void UserClose();
    // The window was activated by a person (another window of the application was before).
    void UserActivate();

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnHide;
    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    CloseEvent OnClose;
    CloseQueryEvent OnCloseQuery;
    NotifyEvent OnDestroy;
    NotifyEvent OnResize;

    // Used by the application and the controls.
    // The control (or one containing it) stops showing or leaves: forget it without exit step.
    void ForgetControl(TWinControl* c);
    void Activate();
    void Deactivate();
    void CheckModalEnd();

protected:
    void BeforeDestruction() override;
    void Notification(Component* removed) override;

private:
    bool ChangeFocus(TWinControl* target);
    TMenuItem* FindShortCut(TWinControl* target, Key key, ShiftState shift);
    std::vector<TControl*> FindAcceleratorControls(Key key) const;
    void RunAccelerator(TControl* c);
    // A tab's letter: its page is chosen as a person's click.
    void SelectPage(TTabSheet& page);
    void MoveAmongAccelerators(const std::vector<TControl*>& sharing);
    void SetAcceleratorMark(TControl* c);
    void DoClose(CloseAction& action);
    void HideForm();

    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    FormPosition position_ = FormPosition::Designed;
    WindowState windowState_ = WindowState::Normal;
    FormStyle formStyle_ = FormStyle::Normal;
    std::optional<Rect> region_;
    Picture icon_;
    TMainMenu* menu_ = nullptr;

    TWinControl* activeControl_ = nullptr; // the control that has (or will get) the focus
    TWinControl* focused_ = nullptr; // the control whose enter step ran last
    TWinControl* exiting_ = nullptr; // the control whose exit step is running
    TControl* acceleratorMark_ = nullptr; // see AcceleratorMark()
    unsigned focusCount_ = 0;
    bool keyPreview_ = false;
    bool creating_ = true;
    bool created_ = false;
    bool active_ = false;
    bool modal_ = false;
    bool modalEnded_ = false;
    bool showing_ = false;
    ModalResult modalResult_ = mrNone;
};

} // namespace platform::ui
