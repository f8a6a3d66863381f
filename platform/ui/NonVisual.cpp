// Components without a window: the timer and the file and print dialogs.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

namespace platform::ui {

// ---- TTimer ---------------------------------------------------------------------------------

TTimer::TTimer(Component* owner)
    : Component(owner)
{
    // Timers may be created or destroyed while no driver is set, so each notice to it is
    // conditional.
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

TTimer::~TTimer()
{
    // Cleared before the driver is told, so it sees a stopped timer and not one that should keep
    // ticking on a dying object.
    enabled_ = false;
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

void TTimer::SetEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    Changed(Prop::Timer);
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

void TTimer::SetInterval(unsigned ms)
{
    if (interval_ == ms)
        return;
    interval_ = ms;
    Changed(Prop::Timer);
    if (Application().HasDriver())
        Application().GetDriver().TimerChanged(*this);
}

// A tick that arrives after the timer was disabled or its interval set to 0 is dropped here.
void TTimer::Fire()
{
    if (!enabled_ || interval_ == 0 || !OnTimer)
        return;
    NotifyEvent handler = OnTimer;
    Application().Guard(this, [&] { handler(this); });
}

// ---- File dialogs ---------------------------------------------------------------------------

bool TOpenDialog::Execute()
{
    FileDialogRequest r;
    r.kind = IsSave() ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    r.title = Title;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    r.filter = Filter;
    r.initialDir = InitialDir;
    r.filterIndex = FilterIndex;
    r.overwritePrompt = OverwritePrompt;
    // An empty result means cancelled: Execute returns false and FileName keeps its old value.
    std::optional<std::string> chosen = Application().GetDriver().FileDialog(r);
    if (!chosen)
        return false;
    std::string name = *chosen;
    // A name without an extension gets the default one.
    if (!DefaultExt.empty()) {
        size_t slash = name.find_last_of("/\\");
        size_t dot = name.find_last_of('.');
        // A dot before the last slash belongs to a folder. With DefaultExt "txt", "a.b/report"
        // becomes "a.b/report.txt", while "report.doc" is left alone. DefaultExt is given without
        // its dot.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            name += "." + DefaultExt;
    }
    FileName = name;
    return true;
}

bool TPrintDialog::Execute()
{
    // The driver edits this copy, so cancelling leaves the dialog's fields as they were. The page
    // limits and the printer list are passed in but not read back.
    PrintDialogRequest r {FromPage, ToPage, MinPage, MaxPage, Copies, PageRange, Printer, Printers};
    if (!Application().GetDriver().PrintDialog(r))
        return false;
    FromPage = r.fromPage;
    ToPage = r.toPage;
    Copies = r.copies;
    PageRange = r.pageRange;
    Printer = r.printer;
    return true;
}

} // namespace platform::ui
