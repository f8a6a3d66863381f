#pragma once
// The on-screen side of one form: its window and a view per control, built from the model and
// kept in step through the components' observers.
#include "platform/qt/ControlView.h"
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>
#include <unordered_map>
#include <vector>

class QLineEdit;
class QObject;
class QWidget;

namespace platform::ui {
class TWinControl;
}

namespace platform::qt {

class FormWindow;

class FormView {
public:
    explicit FormView(ui::TForm& form);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    ui::TForm& Form() const { return form_; }
    // The view whose window is `object`, or nullptr.
    static FormView* ForWindow(const QObject* object);
    QWidget* Window() const;
    // The view of a control of this form, or nullptr.
    ControlView* ViewOf(const ui::TControl& control) const;
    QWidget* WidgetOf(const ui::TControl& control) const;

    // Puts the widgets of the children of `container` (the form itself for the whole window)
    // where its layout description says, through Qt's layouts; without one, where the model's
    // bounds, aligns or the automatic flow say.
    void Layout(const ui::TWinControl& container);
    void LayoutAll();
    // The height a container needs for its children (for one placed by the automatic flow);
    // `fallback` when it has none.
    int NaturalHeight(const ui::TWinControl& container, int fallback) const;

    // Gives the widget of the model's active control the keyboard focus (nothing else runs).
    void SyncFocus();
    // True while the front end itself moves the focus (the widget's focus-in is not a person's).
    bool MovingFocus() const { return movingFocus_ > 0; }
    // The widget last refused the focus (an exit step aborted); its click does not run.
    bool Refused(const QWidget* w) const { return refused_ == w; }
    void SetRefused(const QWidget* w) { refused_ = w; }

    // Showing and hiding, from the driver.
    void ShowWindow(bool modal);
    void HideWindow();
    // The model is freeing the form: forget it, hide the window and delete it later.
    void Detach();
    bool Detached() const { return detached_; }

private:
    friend class FormWindow;
    void Build(ui::TWinControl& parent, QWidget* area);
    void BuildControl(ui::TControl& control, QWidget* area);
    void Drop(ui::TControl& control);
    void Observe(ui::Component& c);
    void OnChanged(ui::Component& sender, ui::Prop what);
    void SyncForm(ui::Prop what);
    void SyncChildren(ui::TWinControl& parent);
    void Closing(bool& accept);
    // The Qt layouts of a container that has a layout description (built again when the
    // description or the widgets change).
    void ApplyLayout(const ui::TWinControl& container, QWidget* area);
    void PlaceOutsideLayout(const ui::TWinControl& container);
    // Sizes the window: to its content for a fixed border laid out by description.
    // The size within the screen the window is on, leaving its frame room; never below `least`.
    void KeepOnScreen();
    QSize WithinScreen(QSize size, QSize least) const;
    // The frame and title bar round the window: its own once the window system drew them, else
    // the last seen round another window, else room for a usual one.
    QMargins FrameMargins() const;
    // The available area of the window's screen (without the desktop's panels).
    QRect ScreenArea() const;
    // The window system framed the shown window: sized and placed again with that frame.
    void FrameKnown();
    void SizeWindow();
    // Where the window goes when shown: centred on its owner's window, or on the screen.
    void PlaceWindow();
    // The window this one comes up over: while a modal window runs, the window it is opened from
    // (the modal one, or one over it that takes input), else its owner form's, else the active
    // one; never one that stands over this one already.
    QWidget* WindowBelow() const;

    ui::TForm& form_;
    FormWindow* window_;
    std::unordered_map<const ui::TControl*, std::unique_ptr<ControlView>> views_;
    int movingFocus_ = 0;
    const QWidget* refused_ = nullptr;
    const ui::TControl* shownFocus_ = nullptr;
    bool detached_ = false;
    bool hiding_ = false;
    // Shown, and its frame not known yet: fitted again once it is.
    bool fitting_ = false;
    // What a sizeable window asked for when it was sized to open, before the screen bounded it.
    QSize asked_;
    // The window it was last shown over: the window system keeps it above that one (a dialog of
    // it, transient for it), so that a click on the window below never hides it.
    QPointer<QWidget> over_;
    // It stays on top as the window it stands over does (or, blocking, while one that does shows).
    bool onTop_ = false;
    // The widgets each laid-out container's Qt layout was built over, in their order.
    std::unordered_map<const ui::TWinControl*, std::vector<const QWidget*>> built_;
};

// What a line edit keeps round its text (its frame and margins, a calendar button inside it), in
// pixels: its width less this is the room its text has.
int LineEditChrome(const QLineEdit* e);

} // namespace platform::qt
