#pragma once
// The Qt front end of the form model: shows every form of platform/ui as real widgets, kept in
// step both ways, and answers the model's dialogs on screen. One per process; while it lives it
// is the application's driver.
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace platform::ui {
class TControl;
class TForm;
} // namespace platform::ui

namespace platform::qt {

class FormView;

class FrontEnd {
public:
    // Opens Qt (offscreen: without a screen, as for pictures and tests) and becomes the
    // application's driver. Raises NoDisplay (Screen.h) when no screen can be opened.
    explicit FrontEnd(bool offscreen = false);
    // Frees the windows and gives the application back the driver it had before.
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // The front end in use, or nullptr.
    static FrontEnd* Current();

    // Runs Qt's event loop until no form is shown any more; returns at once when none is.
    void Run();

    // The view of a form, built when first asked (the form need not be shown).
    FormView& ViewOf(ui::TForm& form);
    // The widget that shows a control or a form (the form's window); built on demand.
    QWidget* WidgetOf(ui::TControl& control);

    // Called with what a dialog shows when it opens while this workstation holds a database
    // write transaction (a fault: every other workstation's save waits while it is up). Unset,
    // a build with assertions writes it on standard error.
    void OnDialogUnderWriteLock(std::function<void(const std::string& what)> report);

    // Draws the form, shown or not, into a PNG file.
    void RenderToPng(ui::TForm& form, const std::string& path);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Draws a form into a PNG file without a screen: uses the front end in use, or opens Qt
// offscreen for the call. Raises std::runtime_error when the file cannot be written.
void RenderFormToPng(ui::TForm& form, const std::string& path);

} // namespace platform::qt
