#include "platform/qt/FormView.h"

#include "platform/qt/Convert.h"
#include "platform/qt/FrontEnd.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform::qt {

namespace ui = platform::ui;

// The window of a form. Closing it by its button asks the model, which decides.
class FormWindow : public QWidget {
public:
    explicit FormWindow(FormView* v)
        : QWidget(nullptr, Qt::Window)
        , view(v)
    {
    }
    FormView* view;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (!view || view->hiding_) {
            e->accept();
            return;
        }
        e->ignore();
        bool accept = false;
        view->Closing(accept);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (view)
            view->Layout(view->Form());
    }
    bool event(QEvent* e) override
    {
        const bool done = QWidget::event(e);
        // The content asks for another size: a window sized to its content follows it.
        if (e->type() == QEvent::LayoutRequest && view && !view->Detached())
            view->SizeWindow();
        // The window system framed the window it showed: it is fitted again with that frame.
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && view && view->fitting_ &&
            frameGeometry() != geometry())
            view->FrameKnown();
        return done;
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (view && e->type() == QEvent::ActivationChange && isActiveWindow() && view->Form().Visible() &&
            !view->Form().Active()) {
            ui::TForm& form = view->Form();
            RunUserAction(&form, [&] { form.UserActivate(); });
        }
    }
};

namespace {
constexpr int kMargin = 8, kSpacing = 6;
// What a title bar shows beside the title: the window's icon and its buttons.
constexpr int kTitleRoom = 110;
// Room for the frame and title bar the window system adds, until one has been seen: as much as
// the usual desktops draw.
constexpr QMargins kFrameRoom(8, 32, 8, 8);
// The frame last seen round a shown window: the window system gives every window the same.
QMargins gSeenFrame;

bool IsLabel(const ui::TControl& c) { return c.InheritsFrom("TLabel"); }
} // namespace

FormView* FormView::ForWindow(const QObject* object)
{
    auto* w = dynamic_cast<const FormWindow*>(object);
    return w ? w->view : nullptr;
}

FormView::FormView(ui::TForm& form)
    : form_(form)
    , window_(new FormWindow(this))
{
    window_->setObjectName(ToQt(form.Name()));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    Observe(form_);
    Build(form_, window_);
    // Labels point at their focus controls, which may have been built after them.
    for (auto& [c, v] : views_)
        if (IsLabel(*c))
            v->Sync(ui::Prop::Caption);
    for (ui::Prop p : {ui::Prop::Caption, ui::Prop::Bounds, ui::Prop::Color, ui::Prop::Font, ui::Prop::BorderStyle,
                       ui::Prop::WindowRegion, ui::Prop::Picture, ui::Prop::Enabled})
        SyncForm(p);
    LayoutAll();
}

FormView::~FormView()
{
    if (!detached_)
        Detach();
}

QWidget* FormView::Window() const { return window_; }

ControlView* FormView::ViewOf(const ui::TControl& control) const
{
    auto it = views_.find(&control);
    return it == views_.end() ? nullptr : it->second.get();
}

QWidget* FormView::WidgetOf(const ui::TControl& control) const
{
    if (&control == &form_)
        return window_;
    ControlView* v = ViewOf(control);
    return v ? v->Widget() : nullptr;
}

void FormView::Observe(ui::Component& c)
{
    c.SetObserver([this](ui::Component& sender, ui::Prop what) { OnChanged(sender, what); });
}

void FormView::Build(ui::TWinControl& parent, QWidget* area)
{
    for (ui::TControl* c : parent.ControlList())
        if (!ViewOf(*c))
            BuildControl(*c, area);
}

void FormView::BuildControl(ui::TControl& control, QWidget* area)
{
    const WidgetFactory& factory = FactoryFor(control);
    if (!factory || !area)
        return;
    std::unique_ptr<ControlView> view = factory(control, area, *this);
    if (!view)
        return;
    ControlView* v = view.get();
    views_[&control] = std::move(view);
    Observe(control);
    v->SyncAll();
    if (ui::TWinControl* parent = control.Parent())
        if (ControlView* pv = ViewOf(*parent))
            pv->ChildAdded(*v);
    if (control.IsWindowed())
        Build(static_cast<ui::TWinControl&>(control), v->ChildArea());
}

void FormView::Drop(ui::TControl& control)
{
    auto it = views_.find(&control);
    if (it == views_.end())
        return;
    QWidget* w = it->second->Widget();
    // The views inside go with it.
    std::vector<const ui::TControl*> inside;
    for (auto& [c, v] : views_)
        if (c != &control && w->isAncestorOf(v->Widget()))
            inside.push_back(c);
    for (const ui::TControl* c : inside) {
        const_cast<ui::TControl*>(c)->SetObserver(nullptr);
        views_.erase(c);
    }
    std::unique_ptr<ControlView> view = std::move(it->second);
    views_.erase(it);
    if (shownFocus_ && (shownFocus_ == &control || !ViewOf(*shownFocus_)))
        shownFocus_ = nullptr;
    if (ui::TWinControl* parent = control.Parent())
        if (ControlView* pv = ViewOf(*parent))
            pv->ChildRemoved(*view);
    view.reset();
    w->hide();
    w->deleteLater(); // never while one of its own signals may be running
}

void FormView::OnChanged(ui::Component& sender, ui::Prop what)
{
    if (detached_)
        return;
    if (&sender == &form_) {
        SyncForm(what);
        return;
    }
    auto* c = dynamic_cast<ui::TControl*>(&sender);
    if (!c)
        return;
    switch (what) {
    case ui::Prop::Destroying:
        c->SetObserver(nullptr);
        Drop(*c);
        return;
    case ui::Prop::Parent: {
        Drop(*c);
        if (ui::TWinControl* parent = c->Parent()) {
            QWidget* area = parent == &form_ ? window_ : (ViewOf(*parent) ? ViewOf(*parent)->ChildArea() : nullptr);
            if (area) {
                BuildControl(*c, area);
                Layout(*parent);
            }
        }
        return;
    }
    case ui::Prop::Children:
        if (c->IsWindowed())
            SyncChildren(static_cast<ui::TWinControl&>(*c));
        return;
    case ui::Prop::Arrangement:
        if (c->IsWindowed()) {
            built_.erase(static_cast<ui::TWinControl*>(c));
            Layout(static_cast<ui::TWinControl&>(*c));
        }
        return;
    default:
        break;
    }
    if (ControlView* v = ViewOf(*c)) {
        v->Sync(what);
        if (what == ui::Prop::Visible && c->Parent())
            Layout(*c->Parent());
    }
}

void FormView::SyncChildren(ui::TWinControl& parent)
{
    QWidget* area = &parent == &form_ ? window_ : (ViewOf(parent) ? ViewOf(parent)->ChildArea() : nullptr);
    if (!area)
        return;
    bool added = false;
    for (ui::TControl* c : parent.ControlList())
        if (!ViewOf(*c)) {
            BuildControl(*c, area);
            added = true;
        }
    // A laid-out container also follows a new order of its children (a tool bar's buttons).
    if (added || parent.GetLayout())
        Layout(parent);
}

void FormView::SyncForm(ui::Prop what)
{
    QWidget* w = window_;
    switch (what) {
    case ui::Prop::Caption:
    case ui::Prop::Text:
        w->setWindowTitle(ToQt(form_.Caption()));
        if (w->layout())
            SizeWindow(); // a longer title may need a wider window
        break;
    case ui::Prop::Bounds: {
        if (form_.GetLayout()) {
            SizeWindow();
            if (form_.HasBounds() && form_.Position() == ui::FormPosition::Designed && (form_.Left() || form_.Top()))
                w->move(form_.Left(), form_.Top());
            if (w->isVisible())
                KeepOnScreen();
            break;
        }
        QSize size = w->size();
        if (form_.HasBounds() && form_.Width() > 0 && form_.Height() > 0)
            size = QSize(form_.Width(), form_.Height());
        else if (!w->isVisible())
            size = QSize(640, 480);
        // A fixed border keeps the person from resizing; the program still can.
        if (form_.GetBorderStyle() == ui::BorderStyle::Single || form_.GetBorderStyle() == ui::BorderStyle::Dialog) {
            w->setFixedSize(size);
        } else {
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(size);
        }
        if (form_.HasBounds() && form_.Position() == ui::FormPosition::Designed)
            w->move(form_.Left(), form_.Top());
        if (w->isVisible())
            KeepOnScreen();
        break;
    }
    case ui::Prop::Color: {
        QPalette pal = w->palette();
        if (auto c = ColorOf(form_.GetColor()))
            pal.setColor(QPalette::Window, *c);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        break;
    }
    case ui::Prop::Enabled:
        w->setEnabled(form_.Enabled());
        break;
    case ui::Prop::BorderStyle:
    case ui::Prop::BorderIcons:
    case ui::Prop::FormStyle: {
        // Over another window it is a dialog of it, which the window system keeps above it.
        Qt::WindowFlags flags = over_ ? Qt::Dialog : Qt::Window;
        switch (form_.GetBorderStyle()) {
        case ui::BorderStyle::None:
            flags |= Qt::FramelessWindowHint;
            break;
        case ui::BorderStyle::ToolWindow:
        case ui::BorderStyle::SizeToolWin:
            flags = Qt::Tool;
            break;
        case ui::BorderStyle::Single:
        case ui::BorderStyle::Dialog:
            flags |= Qt::MSWindowsFixedSizeDialogHint;
            break;
        default:
            break;
        }
        const ui::BorderIcons icons = form_.GetBorderIcons();
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (icons & ui::biSystemMenu)
            flags |= Qt::WindowSystemMenuHint;
        if (icons & ui::biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if ((icons & ui::biMaximize) && form_.GetBorderStyle() == ui::BorderStyle::Sizeable)
            flags |= Qt::WindowMaximizeButtonHint;
        if (form_.GetFormStyle() == ui::FormStyle::StayOnTop || onTop_)
            flags |= Qt::WindowStaysOnTopHint;
        if (w->windowFlags() != flags) {
            const bool shown = w->isVisible();
            w->setWindowFlags(flags);
            if (shown)
                w->show();
        }
        SyncForm(ui::Prop::Bounds);
        break;
    }
    case ui::Prop::WindowState:
        if (w->isVisible()) {
            switch (form_.GetWindowState()) {
            case ui::WindowState::Maximized:
                w->showMaximized();
                break;
            case ui::WindowState::Minimized:
                w->showMinimized();
                break;
            default:
                w->showNormal();
                break;
            }
        }
        break;
    case ui::Prop::WindowRegion:
        if (const auto& r = form_.WindowRegion())
            w->setMask(QRegion(r->Left, r->Top, r->Right - r->Left, r->Bottom - r->Top));
        else
            w->clearMask();
        break;
    case ui::Prop::Picture: {
        QPixmap pm;
        const ui::Picture& p = form_.Icon();
        if (!p.data.empty())
            pm.loadFromData(p.data.data(), static_cast<uint>(p.data.size()));
        else if (!p.fileName.empty())
            pm.load(ToQt(p.fileName));
        w->setWindowIcon(pm.isNull() ? QIcon() : QIcon(pm));
        break;
    }
    case ui::Prop::Focus: {
        // An edit shows its text while focused and its display text otherwise.
        const ui::TControl* now = form_.ActiveControl();
        if (now != shownFocus_) {
            if (ControlView* v = shownFocus_ ? ViewOf(*shownFocus_) : nullptr)
                v->Sync(ui::Prop::Text);
            shownFocus_ = now;
            if (ControlView* v = now ? ViewOf(*now) : nullptr)
                v->Sync(ui::Prop::Text);
        }
        SyncFocus();
        break;
    }
    case ui::Prop::Children:
        SyncChildren(form_);
        break;
    case ui::Prop::Arrangement:
        built_.erase(&form_);
        LayoutAll();
        SizeWindow();
        break;
    case ui::Prop::Destroying:
        Detach();
        break;
    default:
        break;
    }
}

namespace {

// The part of `w` its containers and its window show, in its own coordinates.
QRect ShownPart(const QWidget* w)
{
    QRect r = w->rect();
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        r &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
    return r;
}

// Moves `bar` so that the span [lo, hi] lies within [seenLo, seenHi]; its start where it does
// not fit.
void ScrollSpan(QScrollBar* bar, int lo, int hi, int seenLo, int seenHi)
{
    int by = 0;
    if (hi > seenHi)
        by = hi - seenHi;
    if (lo - by < seenLo)
        by = lo - seenLo;
    if (by)
        bar->setValue(bar->value() + by);
}

// Brings `w` into view in each scroll area round it, the innermost first, with room for the focus
// mark: a control the keyboard moves to (a Tab, the model's focus) is seen, however small the
// window it lies in. An inner area shows it in the part of its viewport the outer ones show; what
// it cannot reach the outer ones do.
void ScrollIntoView(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(w))
            continue;
        QWidget* port = area->viewport();
        const QRect seen = ShownPart(port);
        if (seen.isEmpty())
            continue;
        const QRect want = QRect(w->mapTo(port, QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4);
        ScrollSpan(area->horizontalScrollBar(), want.left(), want.right(), seen.left(), seen.right());
        ScrollSpan(area->verticalScrollBar(), want.top(), want.bottom(), seen.top(), seen.bottom());
    }
}

} // namespace

void FormView::SyncFocus()
{
    if (detached_ || !window_->isVisible())
        return;
    ++movingFocus_;
    ui::TWinControl* active = form_.ActiveControl();
    QWidget* target = active ? WidgetOf(*active) : nullptr;
    // A letter several controls share stands on one that takes no focus of its own: it shows
    // the focus meanwhile.
    if (ui::TControl* mark = form_.AcceleratorMark())
        if (QWidget* w = WidgetOf(*mark); w && w->isVisible())
            target = w;
    if (target) {
        // A widget inside the control's own (a radio group's button) may keep the focus; one of
        // another control inside it (an edit on a page of a page control) hands it over.
        QWidget* now = window_->focusWidget();
        const bool inside = now && target->isAncestorOf(now) && ViewOfWidget(now) == ViewOfWidget(target);
        if (now != target && !inside) {
            target->setFocus(Qt::OtherFocusReason);
            ScrollIntoView(target);
        } else if (now && !now->hasFocus() && window_->isActiveWindow())
            now->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* f = window_->focusWidget()) {
        f->clearFocus();
    }
    --movingFocus_;
}

void FormView::Closing(bool& accept)
{
    ui::TForm& form = form_;
    RunUserAction(&form, [&] { form.UserClose(); });
    accept = false;
}

void FormView::ShowWindow(bool modal)
{
    if (detached_)
        return;
    QWidget* w = window_;
    // A modeless form opened while a modal one runs (the main screen's filter dialog) must take input:
    // Qt blocks every window but the modal one and its own windows, so it becomes one of those.
    if (!modal && !w->isVisible()) {
        QWidget* blocking = QApplication::activeModalWidget();
        if (blocking && blocking != w && FormView::ForWindow(blocking) && w->parentWidget() != blocking)
            w->setParent(blocking, w->windowFlags() | Qt::Window);
    }
    if (!w->isVisible()) {
        // It names the window it comes up over as its owner, for the window system.
        over_ = WindowBelow();
        onTop_ = over_ && StaysOnTopOver(over_, modal);
        SyncForm(ui::Prop::BorderStyle);
        w->winId();
        w->windowHandle()->setTransientParent(over_ ? over_->windowHandle() : nullptr);
    }
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!w->isVisible())
        for (QLabel* l : w->findChildren<QLabel*>())
            if (auto* text = dynamic_cast<FittingLabel*>(l); text && l->window() == w)
                text->FitText();
    SyncForm(ui::Prop::Bounds);
    LayoutAll();
    PlaceWindow();
    fitting_ = true;
    switch (form_.GetWindowState()) {
    case ui::WindowState::Maximized:
        w->showMaximized();
        break;
    case ui::WindowState::Minimized:
        w->showMinimized();
        break;
    default:
        w->show();
        break;
    }
    KeepOnScreen(); // with its frame, where the window system framed it already
    w->raise();
    w->activateWindow();
    SyncFocus();
}

QWidget* FormView::WindowBelow() const
{
    QWidget* w = window_;
    // A window of another form put under this one's (taking input over a modal one) is over it.
    if (QWidget* p = w->parentWidget())
        return p->window();
    const QWindow* own = w->windowHandle();
    const auto usable = [&](QWidget* o) -> QWidget* {
        if (!o)
            return nullptr;
        o = o->window();
        if (o == w || !o->isVisible() || !o->windowHandle())
            return nullptr;
        // One that stands over this window already would make a loop of owners.
        for (const QWindow* t = o->windowHandle(); t; t = t->transientParent())
            if (t == own)
                return nullptr;
        return o;
    };
    // Over a modal window: the one it is opened from, which may be one the modal lets take input.
    if (QApplication::activeModalWidget())
        if (QWidget* m = usable(WindowOpenedFrom()))
            return m;
    if (auto* f = dynamic_cast<ui::TForm*>(form_.Owner()); f && f != &form_ && f->Visible() && FrontEnd::Current())
        if (QWidget* o = usable(FrontEnd::Current()->ViewOf(*f).Window()))
            return o;
    return usable(QApplication::activeWindow());
}

void FormView::HideWindow()
{
    if (detached_)
        return;
    hiding_ = true;
    window_->hide();
    hiding_ = false;
}

void FormView::Detach()
{
    if (detached_)
        return;
    detached_ = true;
    form_.SetObserver(nullptr);
    for (auto& [c, v] : views_)
        const_cast<ui::TControl*>(c)->SetObserver(nullptr);
    // Windows of other forms that were put under this one stay with their forms.
    for (QObject* child : window_->children())
        if (auto* other = dynamic_cast<FormWindow*>(child); other && other->view) {
            const bool shown = other->isVisible();
            other->setParent(nullptr, other->windowFlags());
            if (shown)
                other->show();
        }
    // Hidden while its views still exist: hiding repaints and asks them (a grid its header texts).
    window_->hide();
    views_.clear();
    window_->view = nullptr;
    window_->deleteLater();
}

// ---- Layout ---------------------------------------------------------------------------------

void FormView::LayoutAll() { Layout(form_); }

int FormView::NaturalHeight(const ui::TWinControl& container, int fallback) const
{
    if (container.GetLayout()) {
        // Its own Qt layout knows; built first when the container is placed before it.
        ControlView* cv = ViewOf(container);
        if (cv && cv->ChildArea()) {
            if (!cv->ChildArea()->layout())
                const_cast<FormView*>(this)->ApplyLayout(container, cv->ChildArea());
            const QSize hint = cv->Widget()->sizeHint();
            if (hint.isValid())
                return hint.height();
        }
        return fallback;
    }
    int bottom = 0, flow = 0, aligned = 0;
    bool any = false;
    for (ui::TControl* c : container.ControlList()) {
        ControlView* v = ViewOf(*c);
        if (!v || !c->Visible())
            continue;
        any = true;
        const ui::Align a = c->GetAlign();
        if (a == ui::Align::Top || a == ui::Align::Bottom)
            aligned += c->HasBounds() ? c->Height() : v->PreferredHeight();
        else if (a != ui::Align::None)
            continue;
        else if (c->HasBounds())
            bottom = std::max(bottom, c->Top() + c->Height());
        else
            flow += v->PreferredHeight() + kSpacing;
    }
    if (!any)
        return fallback;
    return std::max(bottom + 4, aligned + (flow ? flow + 2 * kMargin : 0));
}

namespace {
void Place(QWidget* w, int x, int y, int width, int height)
{
    const QRect r(x, y, std::max(0, width), std::max(0, height));
    if (w->geometry() != r)
        w->setGeometry(r);
}
} // namespace

void FormView::Layout(const ui::TWinControl& container)
{
    if (detached_)
        return;
    ControlView* cv = &container == &form_ ? nullptr : ViewOf(container);
    QWidget* area = cv ? cv->ChildArea() : window_;
    if (!area || container.InheritsFrom("TPageControl")) {
        // A page control's sheets are sized by their tabs; their contents follow.
        for (ui::TControl* c : container.ControlList())
            if (c->IsWindowed() && ViewOf(*c))
                Layout(static_cast<ui::TWinControl&>(*c));
        return;
    }
    std::vector<ui::TControl*> children;
    for (ui::TControl* c : container.ControlList())
        if (ViewOf(*c) && c->Visible())
            children.push_back(c);

    if (container.GetLayout()) {
        ApplyLayout(container, area);
        for (ui::TControl* c : children)
            if (c->IsWindowed())
                Layout(static_cast<ui::TWinControl&>(*c));
        return;
    }
    if (container.InheritsFrom("TToolBar")) {
        // A tool bar puts its controls in a row, in the order of their Left.
        const auto& bar = static_cast<const ui::TToolBar&>(container);
        std::stable_sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->Left() < b->Left(); });
        int x = 0;
        for (ui::TControl* c : children) {
            ControlView* v = ViewOf(*c);
            const bool button = c->InheritsFrom("TToolButton");
            const bool separator =
                button && static_cast<ui::TToolButton*>(c)->GetStyle() >= ui::TToolButton::Style::Separator;
            int w = separator ? (c->HasBounds() && c->Width() > 0 ? c->Width() : 8)
                : button      ? bar.ButtonWidth()
                              : (c->HasBounds() && c->Width() > 0 ? c->Width() : bar.ButtonWidth());
            int h = button || !c->HasBounds() || c->Height() <= 0 ? bar.ButtonHeight() : c->Height();
            Place(v->Widget(), x, 0, w, h);
            x += w;
        }
    } else if (cv && cv->PlacesChildren()) {
        cv->PlaceChildren();
    } else {
        QRect r = area->contentsRect();
        if (container.InheritsFrom("TTabSheet"))
            r = area->rect();
        // Aligned controls first, in the original's order: top, bottom, left, right, client.
        auto byAlign = [&](ui::Align a) {
            std::vector<ui::TControl*> list;
            for (ui::TControl* c : children)
                if (c->GetAlign() == a)
                    list.push_back(c);
            const bool vertical = a == ui::Align::Top || a == ui::Align::Bottom;
            const bool reversed = a == ui::Align::Bottom || a == ui::Align::Right;
            std::stable_sort(list.begin(), list.end(), [&](auto* x, auto* y) {
                const int px = vertical ? x->Top() : x->Left(), py = vertical ? y->Top() : y->Left();
                return reversed ? px > py : px < py;
            });
            return list;
        };
        auto extent = [&](ui::TControl* c, bool vertical) {
            ControlView* v = ViewOf(*c);
            if (c->HasBounds() && (vertical ? c->Height() : c->Width()) > 0)
                return vertical ? c->Height() : c->Width();
            const int p = vertical ? v->PreferredHeight() : v->PreferredWidth();
            return p > 0 ? p : (vertical ? 24 : 80);
        };
        for (ui::TControl* c : byAlign(ui::Align::Top)) {
            const int h = extent(c, true);
            Place(ViewOf(*c)->Widget(), r.left(), r.top(), r.width(), h);
            r.setTop(r.top() + h);
        }
        for (ui::TControl* c : byAlign(ui::Align::Bottom)) {
            const int h = extent(c, true);
            Place(ViewOf(*c)->Widget(), r.left(), r.bottom() + 1 - h, r.width(), h);
            r.setBottom(r.bottom() - h);
        }
        for (ui::TControl* c : byAlign(ui::Align::Left)) {
            const int w = extent(c, false);
            Place(ViewOf(*c)->Widget(), r.left(), r.top(), w, r.height());
            r.setLeft(r.left() + w);
        }
        for (ui::TControl* c : byAlign(ui::Align::Right)) {
            const int w = extent(c, false);
            Place(ViewOf(*c)->Widget(), r.right() + 1 - w, r.top(), w, r.height());
            r.setRight(r.right() - w);
        }
        for (ui::TControl* c : byAlign(ui::Align::Client))
            Place(ViewOf(*c)->Widget(), r.left(), r.top(), r.width(), r.height());

        // Controls the form placed itself, at their own bounds.
        std::vector<ui::TControl*> flow;
        int placedBottom = -1;
        for (ui::TControl* c : children) {
            if (c->GetAlign() != ui::Align::None)
                continue;
            if (!c->HasBounds()) {
                flow.push_back(c);
                continue;
            }
            ControlView* v = ViewOf(*c);
            int w = c->Width(), h = c->Height();
            const bool autoLabel =
                IsLabel(*c) && static_cast<ui::TLabel*>(c)->AutoSize() && !static_cast<ui::TLabel*>(c)->WordWrap();
            if (autoLabel || w <= 0)
                w = std::max(v->Widget()->sizeHint().width(), autoLabel ? 0 : w);
            if (autoLabel || h <= 0)
                h = v->Widget()->sizeHint().height();
            Place(v->Widget(), c->Left(), c->Top(), w, h);
            if (c->Top() + h >= r.top() && c->Top() < r.bottom())
                placedBottom = std::max(placedBottom, c->Top() + h);
        }

        // The rest flows: tool bars on top, each label beside the control after it, grids and
        // memos sharing the height that is left.
        if (!flow.empty()) {
            std::stable_partition(flow.begin(), flow.end(), [](auto* c) { return c->InheritsFrom("TToolBar"); });
            int labelWidth = 0;
            for (size_t i = 0; i + 1 < flow.size(); ++i)
                if (IsLabel(*flow[i]) && !IsLabel(*flow[i + 1]) && !ViewOf(*flow[i + 1])->FillsHeight())
                    labelWidth = std::max(labelWidth, ViewOf(*flow[i])->PreferredWidth());
            struct Row {
                ui::TControl* label;
                ui::TControl* control;
                int height;
                bool fill;
            };
            std::vector<Row> rows;
            for (size_t i = 0; i < flow.size(); ++i) {
                ui::TControl* c = flow[i];
                if (IsLabel(*c) && i + 1 < flow.size() && !IsLabel(*flow[i + 1]) &&
                    !ViewOf(*flow[i + 1])->FillsHeight() && !flow[i + 1]->InheritsFrom("TToolBar")) {
                    ui::TControl* next = flow[++i];
                    rows.push_back(
                        {c, next, std::max(ViewOf(*c)->PreferredHeight(), ViewOf(*next)->PreferredHeight()), false});
                } else {
                    rows.push_back({nullptr, c, ViewOf(*c)->PreferredHeight(), ViewOf(*c)->FillsHeight()});
                }
            }
            const int top = placedBottom >= 0 ? placedBottom + kSpacing : r.top();
            int fixed = 0, fills = 0;
            for (const Row& row : rows) {
                if (row.fill)
                    ++fills;
                else
                    fixed += row.height;
            }
            const int spare = r.bottom() + 1 - top - kMargin - fixed - kSpacing * static_cast<int>(rows.size());
            int y = top;
            for (const Row& row : rows) {
                const bool bar = row.control->InheritsFrom("TToolBar");
                int h = row.height;
                if (row.fill)
                    h = std::max(h, fills ? spare / fills : h);
                int x = bar ? r.left() : r.left() + kMargin;
                const int right = bar ? r.right() + 1 : r.right() + 1 - kMargin;
                if (row.label) {
                    Place(ViewOf(*row.label)->Widget(), x, y, labelWidth, h);
                    x += labelWidth + kSpacing;
                }
                ControlView* v = ViewOf(*row.control);
                const int pw = v->PreferredWidth();
                const int w = pw < 0 || bar ? right - x : std::min(pw, right - x);
                Place(v->Widget(), x, y, w, h);
                y += h + (bar ? 0 : kSpacing);
            }
        }
    }
    for (ui::TControl* c : children)
        if (c->IsWindowed())
            Layout(static_cast<ui::TWinControl&>(*c));
}

// ---- Layout by description ------------------------------------------------------------------

namespace {

bool IsSeparator(const ui::TControl& c)
{
    auto* b = dynamic_cast<const ui::TToolButton*>(&c);
    return b &&
        (b->GetStyle() == ui::TToolButton::Style::Separator || b->GetStyle() == ui::TToolButton::Style::Divider);
}

// A page control that fits its largest page asks for that page's room.
bool PagesLaidOut(const ui::TWinControl& c)
{
    const auto* pc = dynamic_cast<const ui::TPageControl*>(&c);
    return pc && pc->FitsLargestPage();
}

// The height of one line of editors in the widget's font (a combo box or an edit and the gap
// under it), for controls that ask for a number of lines.
int EditorLine(const QWidget* w) { return QFontMetrics(w->font()).height() + 10 + kSpacing; }
// A width of `chars` average characters of the widget's font, with room for a frame or an arrow.
int CharsWidth(const QWidget* w, int chars)
{
    return QFontMetrics(w ? w->font() : QFont()).averageCharWidth() * chars + 16;
}

// The width a line edit needs to show `text` whole: the text's advance and what the edit keeps
// round it.
int LineEditWidthFor(const QLineEdit* e, const QString& text)
{
    return QFontMetrics(e->font()).horizontalAdvance(text) + LineEditChrome(e) + 1;
}

// The share of a caption and editor group's spare room that its stretching editors take, against 1
// for the room past them.
constexpr int kEditorStretch = 1000;

class Builder {
public:
    Builder(FormView& view, const ui::TWinControl& container)
        : view_(view)
        , container_(container)
    {
    }

    QLayout* Group(const ui::LayoutItem& item, bool root)
    {
        const bool outer = root && item.margins;
        // A flush container keeps its bars and grids edge to edge; what it holds at its top level
        // besides (caption and editor lines, rows, captions) keeps off the window's edges.
        if (root)
            flush_ = !item.margins;
        const bool inset = !root && flush_ && depth_ == 1 && item.kind != ui::LayoutItem::Kind::Bar;
        struct Depth {
            int& d;
            explicit Depth(int& depth)
                : d(depth)
            {
                ++d;
            }
            ~Depth() { --d; }
        } depth(depth_);
        QLayout* result = nullptr;
        if (item.kind == ui::LayoutItem::Kind::Fields) {
            auto* grid = new QGridLayout;
            grid->setHorizontalSpacing(kSpacing);
            grid->setVerticalSpacing(kSpacing);
            // Room left over goes to the editors that stretch, then past the editors (never between
            // a caption and its editor), and under the last line (never between the lines).
            grid->setColumnStretch(1, kEditorStretch);
            grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 2);
            grid->setColumnStretch(2, 1);
            const int lines = static_cast<int>(item.items.size() / 2);
            grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), lines, 0);
            grid->setRowStretch(lines, 1);
            for (size_t i = 0; i + 1 < item.items.size(); i += 2) {
                const int row = static_cast<int>(i / 2);
                if (ui::TControl* caption = item.items[i].control)
                    if (QWidget* w = Widget(*caption, item.items[i]))
                        grid->addWidget(w, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
                const ui::LayoutItem& editor = item.items[i + 1];
                if (editor.kind == ui::LayoutItem::Kind::Control) {
                    if (editor.control)
                        if (QWidget* w = Widget(*editor.control, editor))
                            grid->addWidget(w, row, 1);
                } else {
                    grid->addLayout(Group(editor, false), row, 1);
                }
                if (editor.stretch > 0)
                    grid->setRowStretch(row, editor.stretch * kEditorStretch);
            }
            result = grid;
        } else {
            const bool horizontal = item.kind != ui::LayoutItem::Kind::Column;
            auto* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
            box->setSpacing(item.kind == ui::LayoutItem::Kind::Bar ? 0 : kSpacing);
            if (item.kind == ui::LayoutItem::Kind::Bar) {
                for (ui::TControl* c : container_.ControlList())
                    BarItem(*box, *c);
                box->addStretch(1);
            } else {
                for (const ui::LayoutItem& i : item.items)
                    Add(*box, i, horizontal);
            }
            result = box;
        }
        if (outer)
            result->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        else if (inset)
            result->setContentsMargins(kMargin, 0, kMargin, 0);
        else
            result->setContentsMargins(0, 0, 0, 0);
        return result;
    }

    std::vector<const QWidget*> widgets;

private:
    bool flush_ = false; // the container's root keeps no margins
    int depth_ = 0; // groups entered: 1 within the root
    QWidget* Widget(ui::TControl& c, const ui::LayoutItem& item)
    {
        QWidget* w = view_.WidgetOf(c);
        if (!w)
            return nullptr;
        widgets.push_back(w);
        auto* text = dynamic_cast<FittingLabel*>(w);
        if (text)
            text->SetLeast(item.stretch > 0 ? (item.chars > 0 ? CharsWidth(w, item.chars) : 0) : -1);
        if (item.chars > 0) {
            // The same count of characters gives the same width whatever the control, so a row of
            // titles lines up with the row of editors under it.
            int width = CharsWidth(w, item.chars);
            // never narrower than the longest text of the edit's format (a date, a typed line)
            if (auto* line = qobject_cast<QLineEdit*>(w))
                if (auto* edit = dynamic_cast<const ui::TCustomEdit*>(&c))
                    if (const std::string longest = edit->LongestText(); !longest.empty())
                        width = std::max(width, LineEditWidthFor(line, ToQt(longest)));
            if (auto* list = qobject_cast<QComboBox*>(w); list && item.stretch == 0) {
                // A closed list shows its longest item whole: the width asked, or more where an
                // item needs it (the items may come later; the list asks again then).
                list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                list->setMinimumWidth(width);
                list->setSizePolicy(QSizePolicy::Fixed, list->sizePolicy().verticalPolicy());
            } else if (item.stretch > 0) {
                if (!text)
                    w->setMinimumWidth(width);
            } else {
                w->setFixedWidth(width);
            }
        }
        if (item.lines > 0)
            w->setMinimumHeight(EditorLine(w) * item.lines);
        // A picture has the size it was given; nothing else here is measured in pixels.
        if (c.InheritsFrom("TImage") && c.HasBounds() && c.Width() > 0 && c.Height() > 0 && !item.chars &&
            !item.lines && item.stretch == 0)
            w->setFixedSize(c.Width(), c.Height());
        return w;
    }
    void Add(QBoxLayout& box, const ui::LayoutItem& item, bool horizontal)
    {
        switch (item.kind) {
        case ui::LayoutItem::Kind::Control: {
            if (!item.control)
                return;
            QWidget* w = Widget(*item.control, item);
            if (!w)
                return;
            // What fills takes the room it is given, whatever its content would like (a
            // container laid out in turn still needs the room its own content asks for, and so
            // does a page control that fits its largest page). A text keeps its whole width (see
            // FittingLabel), and a page control whose pages scroll asks for its widest page's
            // width, so that a window opens as wide as its pages ask; both take the height given.
            const auto* inner = dynamic_cast<const ui::TWinControl*>(item.control);
            if (item.stretch > 0 && !(inner && (inner->GetLayout() || PagesLaidOut(*inner)))) {
                const bool asksWidth = dynamic_cast<FittingLabel*>(w) || item.control->InheritsFrom("TPageControl");
                w->setSizePolicy(asksWidth ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Ignored);
            }
            // Side by side, controls of their natural height sit on the row's middle line.
            const bool middle = horizontal && item.stretch == 0 && item.lines == 0 &&
                !(view_.ViewOf(*item.control) && view_.ViewOf(*item.control)->FillsHeight());
            if (flush_ && depth_ == 1 && !horizontal && item.control->InheritsFrom("TLabel") &&
                !item.control->InheritsFrom("TDBText")) {
                auto* inset = new QHBoxLayout;
                inset->setContentsMargins(kMargin, 0, kMargin, 0);
                inset->addWidget(w);
                box.addLayout(inset, item.stretch);
                return;
            }
            box.addWidget(w, item.stretch, middle ? Qt::AlignVCenter : Qt::Alignment());
            return;
        }
        case ui::LayoutItem::Kind::Spring:
            if (item.chars > 0)
                box.addSpacing(CharsWidth(view_.WidgetOf(container_), item.chars));
            else
                box.addStretch(std::max(1, item.stretch));
            return;
        case ui::LayoutItem::Kind::Background:
            if (item.control)
                if (QWidget* w = view_.WidgetOf(*item.control))
                    widgets.push_back(w);
            return;
        default:
            box.addLayout(Group(item, false), item.stretch);
            return;
        }
    }
    // A tool bar's or button row's child: at least the bar's button size, more when its text needs it.
    void BarItem(QBoxLayout& box, ui::TControl& c)
    {
        QWidget* w = view_.WidgetOf(c);
        if (!w)
            return;
        widgets.push_back(w);
        const auto* bar = dynamic_cast<const ui::TToolBar*>(&container_);
        if (IsSeparator(c)) {
            w->setFixedWidth(c.HasBounds() && c.Width() > 0 ? c.Width() : 8);
        } else if (!c.IsWindowed() || c.InheritsFrom("TButtonControl")) {
            int width = c.HasBounds() ? c.Width() : 0, height = 0;
            if (bar) {
                width = std::max(width, bar->ButtonWidth());
                height = bar->ButtonHeight();
            }
            w->setMinimumSize(width, height);
        }
        box.addWidget(w, 0, Qt::AlignVCenter);
    }

    FormView& view_;
    const ui::TWinControl& container_;
};

} // namespace

void FormView::ApplyLayout(const ui::TWinControl& container, QWidget* area)
{
    if (!area || !container.GetLayout())
        return;
    Builder builder(*this, container);
    // What the layout would hold now; an unchanged one stays (Qt keeps it up to date itself).
    std::vector<const QWidget*> now;
    {
        std::vector<ui::TControl*> named;
        if (container.GetLayout()->kind == ui::LayoutItem::Kind::Bar)
            named = container.ControlList();
        else
            container.GetLayout()->CollectControls(named);
        for (ui::TControl* c : named)
            if (QWidget* w = WidgetOf(*c))
                now.push_back(w);
    }
    auto it = built_.find(&container);
    if (it != built_.end() && area->layout() && it->second == now) {
        PlaceOutsideLayout(container);
        return;
    }
    delete area->layout(); // its items only; the widgets stay
    QLayout* layout = builder.Group(*container.GetLayout(), true);
    area->setLayout(layout);
    built_[&container] = now;
    PlaceOutsideLayout(container);
    layout->activate();
    // A view whose children sit in an inner widget (a control grid's panel) takes its size from
    // that layout: let the layout around the view ask again.
    if (ControlView* cv = &container == &form_ ? nullptr : ViewOf(container))
        if (cv->Widget() != area)
            cv->Widget()->updateGeometry();
}

void FormView::PlaceOutsideLayout(const ui::TWinControl& container)
{
    const ui::LayoutItem& root = *container.GetLayout();
    if (root.kind == ui::LayoutItem::Kind::Bar)
        return;
    for (const ui::LayoutItem& i : root.items)
        if (i.kind == ui::LayoutItem::Kind::Background && i.control)
            if (QWidget* w = WidgetOf(*i.control)) {
                const QWidget* area = w->parentWidget();
                Place(w, 0, 0, area->width(), area->height());
                w->lower();
            }
    for (ui::TControl* c : container.ControlList()) {
        if (root.Names(c) || !c->HasBounds())
            continue;
        if (ControlView* v = ViewOf(*c)) {
            int w = c->Width(), h = c->Height();
            if (w <= 0 || h <= 0) {
                const QSize hint = v->Widget()->sizeHint();
                if (w <= 0)
                    w = hint.width();
                if (h <= 0)
                    h = hint.height();
            }
            Place(v->Widget(), c->Left(), c->Top(), w, h);
        }
    }
}

namespace {

// Whether a page of window `w` scrolls down at the size the window has now: those that do are asked
// to reserve their scroll bar's width.
bool ReserveScrollBars(QWidget* w)
{
    // Qt lays out a hidden window's content only when it shows (the resize events wait, and a page
    // control places its current page only once it shows): both are done here, each container
    // before its content, so the room each page gets is known.
    const std::function<void(QWidget*)> lay = [&](QWidget* c) {
        if (c->testAttribute(Qt::WA_PendingResizeEvent)) {
            c->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent e(c->size(), QSize());
            QCoreApplication::sendEvent(c, &e);
        }
        for (QObject* o : c->children())
            if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow() && !child->isHidden())
                lay(child);
    };
    w->layout()->activate();
    lay(w);
    bool reserved = false;
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        QWidget* current = tabs->currentWidget();
        if (!current || !tabs->isVisibleTo(w))
            continue;
        // The room a page gets: the page control's less what its strip and frame take round the
        // largest page it asks for.
        QSize largest;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                largest = largest.expandedTo(tabs->widget(i)->sizeHint());
        const QSize chrome = tabs->sizeHint() - largest;
        const QSize room = (tabs->size() - chrome).expandedTo(QSize(0, 0));
        current->resize(room);
        lay(current);
        for (int i = 0; i < tabs->count(); ++i) {
            auto* page = dynamic_cast<PageScroll*>(tabs->widget(i));
            if (tabs->isTabVisible(i) && page && page->ScrollsDownAt(room.height())) {
                page->ReserveBar(true);
                reserved = true;
            }
        }
    }
    return reserved;
}

} // namespace

void FormView::SizeWindow()
{
    if (detached_ || !form_.GetLayout())
        return;
    QWidget* w = window_;
    if (!w->layout())
        LayoutAll();
    QLayout* layout = w->layout();
    if (!layout)
        return;
    const ui::BorderStyle border = form_.GetBorderStyle();
    if (border == ui::BorderStyle::Single || border == ui::BorderStyle::Dialog || border == ui::BorderStyle::None) {
        // Sized to its content (and again whenever the content asks for another size); a form
        // that sets a size keeps at least that room for what fills it.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        QSize size = layout->totalSizeHint();
        if (form_.HasBounds() && form_.Width() > 0 && form_.Height() > 0)
            size = size.expandedTo(QSize(form_.Width(), form_.Height()));
        size = WithinScreen(size, layout->totalMinimumSize());
        if (w->minimumSize() != size || w->maximumSize() != size) {
            w->setFixedSize(size);
            if (w->isVisible())
                KeepOnScreen();
        }
        return;
    }
    if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    layout->activate();
    if (w->isVisible())
        return;
    // A sizeable window opens at the form's size, as wide as its content asks where the form
    // sets less, and never below what its content needs; within the screen all the same. Until
    // a window shows, Qt passes no change of its content's size up its layouts (a hidden widget's
    // layout request waits): what they keep is asked again.
    LayoutAll();
    layout = w->layout();
    if (!layout)
        return;
    const auto ask = [&] {
        for (QWidget* c : w->findChildren<QWidget*>())
            c->updateGeometry();
        for (QLayout* l : w->findChildren<QLayout*>())
            l->invalidate();
        QSize size = layout->totalSizeHint();
        if (form_.HasBounds() && form_.Width() > 0 && form_.Height() > 0)
            size = QSize(std::max(form_.Width(), size.width()), form_.Height());
        asked_ = size.expandedTo(layout->totalMinimumSize());
        w->resize(WithinScreen(asked_, layout->totalMinimumSize()));
    };
    // A page that scrolls down at that size asks for its scroll bar's width as well, and the
    // window is asked again (within the screen all the same).
    for (QScrollArea* a : w->findChildren<QScrollArea*>())
        if (auto* p = dynamic_cast<PageScroll*>(a))
            p->ReserveBar(false);
    ask();
    if (ReserveScrollBars(w))
        ask();
}

QMargins FormView::FrameMargins() const
{
    const QRect inner = window_->geometry(), outer = window_->frameGeometry();
    if (outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    return gSeenFrame.isNull() ? kFrameRoom : gSeenFrame;
}

QRect FormView::ScreenArea() const
{
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize FormView::WithinScreen(QSize size, QSize least) const
{
    QWidget* w = window_;
    const QRect area = ScreenArea();
    if (!area.isValid())
        return size;
    // The frame and title bar the window system adds stand inside the screen too.
    const QSize room = area.size().shrunkBy(FrameMargins());
    // As wide as the title bar needs to show the whole title beside its icon and buttons.
    if (form_.GetBorderStyle() != ui::BorderStyle::None && !w->windowTitle().isEmpty()) {
        QFont bold = w->font();
        bold.setBold(true);
        size.setWidth(std::max(size.width(), QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + kTitleRoom));
    }
    // A page taller than the screen scrolls inside it; what cannot shrink keeps its size.
    return size.boundedTo(room).expandedTo(least);
}

void FormView::PlaceWindow()
{
    QWidget* w = window_;
    const ui::FormPosition position = form_.Position();
    const bool designed = position == ui::FormPosition::Designed &&
        (!form_.GetLayout() || (form_.HasBounds() && (form_.Left() || form_.Top())));
    if (!designed) {
        QRect target = ScreenArea();
        if (position != ui::FormPosition::ScreenCenter && position != ui::FormPosition::DesktopCenter) {
            // Over the window of the form that owns it, else over the window it was opened from.
            QWidget* owner = nullptr;
            if (auto* f = dynamic_cast<ui::TForm*>(form_.Owner());
                f && f != &form_ && f->Visible() && FrontEnd::Current())
                owner = FrontEnd::Current()->ViewOf(*f).Window();
            if (!owner || !owner->isVisible())
                owner = QApplication::activeWindow();
            if (owner && owner != w && owner->isVisible())
                target = owner->frameGeometry();
        }
        if (!target.isValid())
            return;
        // The frame's centre on it: move() places the frame, the window inside it.
        const QSize outer = w->size().grownBy(FrameMargins());
        w->move(target.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    KeepOnScreen();
}

void FormView::KeepOnScreen()
{
    // Never past the screen's available area, frame and title bar included (placed by the form,
    // the front end, or grown since): moved up and left as far as needed, so the title bar and
    // every edge stay where a person can reach them.
    QWidget* w = window_;
    if (form_.GetWindowState() != ui::WindowState::Normal || w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return; // the window system places it
    const QRect area = ScreenArea();
    if (!area.isValid())
        return;
    // pos() is the frame's corner (the window's own until the window system framed it).
    const QSize outer = w->size().grownBy(FrameMargins());
    QPoint at = w->pos();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    if (at != w->pos())
        w->move(at);
    if (w->frameGeometry() != w->geometry())
        fitting_ = false;
}

void FormView::FrameKnown()
{
    fitting_ = false;
    gSeenFrame = FrameMargins();
    // A window sized before its frame was known keeps within the screen with it.
    QWidget* w = window_;
    const QSize room = ScreenArea().size().shrunkBy(gSeenFrame);
    const QSize least = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSize();
    if (w->minimumSize() == w->maximumSize()) {
        if (w->width() > room.width() || w->height() > room.height())
            SizeWindow();
    } else if (!asked_.isEmpty()) {
        // A sizeable window takes what it asked for within the frame now known, which may give
        // it more room than the guess did.
        w->resize(asked_.boundedTo(room).expandedTo(least));
    } else if (w->width() > room.width() || w->height() > room.height()) {
        w->resize(w->size().boundedTo(room).expandedTo(least));
    }
    KeepOnScreen();
}

// Qt sizes a line edit for 17 'x' of its font and adds its chrome.
int LineEditChrome(const QLineEdit* e)
{
    return e->sizeHint().width() - 17 * QFontMetrics(e->font()).horizontalAdvance(QLatin1Char('x'));
}

} // namespace platform::qt
