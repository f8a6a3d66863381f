#include "platform/qt/Screen.h"

#include "platform/qt/Convert.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace platform::qt {

namespace {
bool Set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}
// Qt keeps pointers to argc and argv for the application's life.
int gArgc = 1;
char gArg0[] = "zepta";
char* gArgv[] = {gArg0, nullptr};
} // namespace

std::optional<std::string> NoDisplayReason()
{
    std::string platform = Set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform == "minimal" || platform == "vnc" || platform == "linuxfb" ||
        platform == "eglfs")
        return std::nullopt;
    if (platform == "wayland") {
        if (Set("WAYLAND_DISPLAY"))
            return std::nullopt;
        return "Cannot open the screen: QT_QPA_PLATFORM is wayland but WAYLAND_DISPLAY is not set. "
               "Start it inside a Wayland session, or render without a screen with QT_QPA_PLATFORM=offscreen.";
    }
    if (Set("DISPLAY") || (platform.empty() && Set("WAYLAND_DISPLAY")))
        return std::nullopt;
    return "Cannot open the screen: no display is available (DISPLAY is not set). "
           "Start it inside a desktop session or set DISPLAY, or render without a screen with "
           "QT_QPA_PLATFORM=offscreen.";
}

void EnsureApplication(bool offscreen)
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw NoDisplay("Cannot open the screen: the process runs a Qt application without widgets.");
        return;
    }
    if (offscreen) {
        // The offscreen platform, with the options the environment gives it (its screens).
        if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (auto why = NoDisplayReason()) {
        throw NoDisplay(*why);
    }
    // A window shown over a modal one becomes its child window (FormView::ShowWindow); its own
    // native window must not turn the modal window's controls into native ones: a native window
    // is stacked by the window system above the plain widgets it covers, so the focus mark would
    // come up over the control it surrounds and take the clicks meant for it.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    new QApplication(gArgc, gArgv); // lives until the process ends
}

void RenderWidgetToPng(QWidget& widget, const std::string& path)
{
    const bool wasVisible = widget.isVisible();
    if (!wasVisible && widget.isWindow()) {
        // Lay the window out as if shown, without putting it on any screen.
        widget.setAttribute(Qt::WA_DontShowOnScreen, true);
        widget.show();
    }
    QCoreApplication::sendPostedEvents();
    QPixmap image = widget.grab();
    if (!wasVisible && widget.isWindow()) {
        widget.hide();
        widget.setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    if (image.isNull() || !image.save(ToQt(path), "PNG"))
        throw std::runtime_error("Cannot write the picture of the form to " + path);
}

} // namespace platform::qt
