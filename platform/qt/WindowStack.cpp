#include "platform/qt/Internal.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

// Which window a new one is opened from, and whether it must stay on top: read off Qt's windows
// alone, so that the forms' views and the front end's dialogs ask the same thing.
namespace platform::qt {

bool TakesInputUnder(const QWidget* w, const QWidget* modal)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!modal || p == modal)
            return true;
    return false;
}

QWidget* WindowOpenedFrom()
{
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && TakesInputUnder(active, modal))
        return active;
    return modal ? modal : active;
}

bool StaysOnTopOver(const QWidget* below, bool blocking)
{
    // Up the windows it stands over: their Qt parents, else their owners for the window system.
    const QWidget* w = below ? below->window() : nullptr;
    for (int depth = 0; w && depth < 32; ++depth) {
        if (w->windowFlags() & Qt::WindowStaysOnTopHint)
            return true;
        const QWidget* next = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        const QWindow* owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!next && owner && top->windowHandle() == owner)
                next = top;
        w = next;
    }
    if (blocking)
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (top->windowFlags() & Qt::WindowStaysOnTopHint))
                return true;
    return false;
}

} // namespace platform::qt
