// A mark around the control that has the keyboard, drawn alike over every kind: a style may show
// nothing for a focused check box, radio button, memo or button, and a person must always see
// where the keys go. Grids show their own focused cell and get none while they have rows; an empty
// one is marked like the rest.
#include "platform/qt/ControlView.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform::qt {

namespace {

constexpr int kMarkWidth = 2;

class MarkOverlay : public QWidget {
public:
    explicit MarkOverlay(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("zeptaFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kMarkWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(kMarkWidth / 2.0, kMarkWidth / 2.0, -kMarkWidth / 2.0, -kMarkWidth / 2.0));
    }
};

const char* const kMarksFocus = "zeptaMarksFocus";

// The control's own widget that holds `w` (an edit inside a combo box: the box), or nullptr when
// `w` shows no control of a form's window or of a dialog that asks for the mark.
QWidget* MarkedWidget(QWidget* w)
{
    if (!w)
        return nullptr;
    if (!FormView::ForWindow(w->window())) {
        if (!w->window()->property(kMarksFocus).toBool())
            return nullptr;
        if (w->isWindow())
            return nullptr;
        while (!w->parentWidget()->isWindow() &&
               (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
            w = w->parentWidget();
        return w->isWindow() ? nullptr : w;
    }
    ControlView* view = ViewOfWidget(w);
    if (!view)
        return nullptr;
    QWidget* target = view->Widget();
    // A page control has the keys on its tabs: the mark goes round the strip, not its pages.
    if (auto* tabs = qobject_cast<QTabWidget*>(target))
        target = tabs->tabBar();
    return target && !target->isWindow() ? target : nullptr;
}

class FocusMark : public QObject {
public:
    FocusMark()
    {
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    }
    // The widget and each container up to its window: a container laid out or shown after the
    // focus came moves the widget within the window without an event of its own.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (std::find(watched_.begin(), watched_.end(), object) != watched_.end())
                Place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Follow(QWidget* now)
    {
        for (const QPointer<QWidget>& w : watched_)
            if (w)
                w->removeEventFilter(this);
        watched_.clear();
        QObject::disconnect(rows_);
        target_ = MarkedWidget(now);
        for (QWidget* w = target_.data(); w && !w->isWindow(); w = w->parentWidget()) {
            w->installEventFilter(this);
            watched_.push_back(w);
        }
        // A grid's mark comes and goes with its rows.
        if (auto* grid = qobject_cast<QAbstractItemView*>(target_.data()); grid && grid->model())
            rows_ = QObject::connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { Place(); });
        Place();
    }
    // A grid with rows shows its own focused cell.
    static bool ShowsItsOwn(const QWidget* t)
    {
        auto* grid = qobject_cast<const QAbstractItemView*>(t);
        return grid && (!grid->model() || grid->model()->rowCount() > 0);
    }
    void Place()
    {
        QWidget* t = target_.data();
        if (!t || !t->isVisible() || ShowsItsOwn(t)) {
            if (overlay_)
                overlay_->hide();
            return;
        }
        QWidget* window = t->window();
        if (!overlay_ || overlay_->parentWidget() != window) {
            delete overlay_.data();
            overlay_ = new MarkOverlay(window);
        }
        // Around the widget, within what its containers and its window show of it: a widget at
        // the window's edge gets the mark over its own border there.
        QRect r(t->mapTo(window, QPoint(0, 0)), t->size());
        r.adjust(-kMarkWidth, -kMarkWidth, kMarkWidth, kMarkWidth);
        for (QWidget* p = t->parentWidget(); p && p != window; p = p->parentWidget())
            r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        r &= window->rect();
        if (r.isEmpty()) {
            overlay_->hide();
            return;
        }
        overlay_->setGeometry(r);
        overlay_->show();
        overlay_->raise();
        overlay_->update();
    }
    QPointer<QWidget> target_;
    std::vector<QPointer<QWidget>> watched_;
    QPointer<MarkOverlay> overlay_;
    QMetaObject::Connection rows_;
};

} // namespace

void MarkFocus(QWidget& dialog) { dialog.setProperty(kMarksFocus, true); }

void InstallFocusMark()
{
    static FocusMark* mark = nullptr; // one for the application, as its focus is one
    if (!mark)
        mark = new FocusMark;
}

} // namespace platform::qt
