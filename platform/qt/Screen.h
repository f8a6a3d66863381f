#pragma once
// Opening the screen: whether a display is there, Qt's application object, and rendering any
// widget to a PNG file without showing it.
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace platform::qt {

// Raised when the screen cannot be opened; what() says why and what to do.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why Qt could not open a window on this machine, or empty when it can. Looks at the platform Qt
// would choose (QT_QPA_PLATFORM, else the X11 or Wayland display).
std::optional<std::string> NoDisplayReason();

// Makes sure Qt's application object exists. With offscreen set, or when no display is there and
// offscreen is allowed, it renders without a screen. Raises NoDisplay when a screen is needed and
// none can be opened (Qt would otherwise end the process).
void EnsureApplication(bool offscreen = false);

// Draws the widget (shown or not, with its children laid out) into a PNG file. Raises
// std::runtime_error when the file cannot be written.
void RenderWidgetToPng(QWidget& widget, const std::string& path);

} // namespace platform::qt
