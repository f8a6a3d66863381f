#pragma once
// Shared inside the Qt front end.
#include "platform/qt/ControlView.h"
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <string>

namespace platform::ui {
class Component;
struct Picture;
} // namespace platform::ui

namespace platform::qt {

// Runs a person's action through the model's event boundary: an escaping exception goes to the
// application's handler (a silent abort ends it quietly) and never crosses Qt's event loop.
void RunUserAction(ui::Component* sender, const std::function<void()>& action);

// Draws a mark around the control that has the keyboard, in every window of a form and in the
// front end's own dialogs that ask for it.
void InstallFocusMark();
void MarkFocus(QWidget& dialog);

// The window a new window (a message, a lookup, a dialog) is opened from, and so stands over: the
// active window where it takes input (the modal one, or one over it that it lets through, as a
// stay-on-top search opened from it), else the modal window, else the active one.
QWidget* WindowOpenedFrom();
// Whether `w` takes input while `modal` runs: Qt lets through the modal window and the windows
// put under it.
bool TakesInputUnder(const QWidget* w, const QWidget* modal);
// Whether a window opened over `below` stays on top as well: it is opened over a window that stays
// on top (itself, or one it stands over), or it blocks the program (`blocking`: a modal window or a
// message) while one that stays on top shows, so that none of them covers it.
bool StaysOnTopOver(const QWidget* below, bool blocking);

void RegisterStandardWidget(const std::string& className, WidgetFactory factory);

// A label's widget. Laid out to take the room left over (SetLeast), it keeps at least that width
// and the width its text needed when its window opened, up to half the screen (FitText): the
// window opens with its names whole, a page too narrow for one scrolls rather than cut it, and a
// value that comes later (a lookup filling a name) moves nothing while the window is open.
class FittingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The least width it keeps in pixels; negative: it is not laid out to fill (Qt's own least).
    void SetLeast(int pixels);
    // Its window is about to open: the width its text needs now is kept.
    void FitText();
    QSize minimumSizeHint() const override;

private:
    int least_ = -1;
    int text_ = 0;
};

// A page of a page control: it scrolls what it holds when the window is kept smaller than it (a
// page taller than the screen), and asks for its content's whole size otherwise. A page that will
// scroll down at the size its window opens with asks for the scroll bar's width besides
// (ReserveBar): the bar then takes no width from its content, which would scroll across.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(QWidget* sheet);
    // Whether its content, `height` pixels high, scrolls down.
    bool ScrollsDownAt(int height) const;
    void ReserveBar(bool reserve);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* e) override;

private:
    bool reserveBar_ = false;
};

// Caret positions: the model counts characters with a line break as CR LF; Qt counts UTF-16
// units with a line break as one.
int ModelToQtPos(const std::u32string& modelText, int modelPos);
int QtToModelPos(const std::u32string& modelText, int qtPos);
// The model's text as Qt shows it (line breaks as LF), and back (CR LF).
QString DisplayText(const std::string& modelText);
std::string ModelText(const QString& displayText, bool crlf);
// A picture of the model: from its bytes, its file or the toolkit's own set (a null pixmap when
// none loads).
QPixmap PixmapOf(const ui::Picture& p);

} // namespace platform::qt
