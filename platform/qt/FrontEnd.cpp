#include "platform/qt/FrontEnd.h"

#include "platform/qt/Convert.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/qt/Keys.h"
#include "platform/qt/Screen.h"
#include "platform/sys/WriteTransaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <iostream>
#include <map>
#include <unordered_map>
#include <vector>

namespace platform::qt {

namespace ui = platform::ui;

namespace {

FrontEnd* gCurrent = nullptr;

// The button order, captions and answers of the message dialogs.
struct ButtonInfo {
    ui::MsgDlgBtn flag;
    const char* caption;
    ui::ModalResult result;
};
constexpr ButtonInfo kButtons[] = {
    {ui::mbYes, "&Sim", ui::mrYes},
    {ui::mbNo, "&Não", ui::mrNo},
    {ui::mbOK, "OK", ui::mrOk},
    {ui::mbCancel, "&Cancelar", ui::mrCancel},
    {ui::mbAbort, "&Anular", ui::mrAbort},
    {ui::mbRetry, "&Repetir", ui::mrRetry},
    {ui::mbIgnore, "&Ignorar", ui::mrIgnore},
    {ui::mbAll, "&Todos", ui::mrAll},
    {ui::mbNoToAll, "N&ão para todos", ui::mrNoToAll},
    {ui::mbYesToAll, "Sim para &todos", ui::mrYesToAll},
    {ui::mbClose, "&Fechar", ui::mrClose},
};

QWidget* DialogParent() { return WindowOpenedFrom(); }

// Gives the keyboard back to the window that had it before a dialog came up (the window
// system does it on a desktop; the offscreen platform leaves no window active).
class KeepActive {
public:
    KeepActive()
        : window_(QApplication::activeWindow())
    {
    }
    explicit KeepActive(QWidget* window)
        : window_(window)
    {
    }
    void Set(QWidget* window) { window_ = window; }
    ~KeepActive()
    {
        if (!window_ || !window_->isVisible() || QApplication::activeWindow() == window_)
            return;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QApplication::setActiveWindow(window_);
#else
        window_->activateWindow();
#endif
    }

private:
    QPointer<QWidget> window_;
};

ui::ShiftState ShiftOf(const KeyStroke& s)
{
    ui::ShiftState sh = 0;
    if (s.shift)
        sh |= ui::ssShift;
    if (s.ctrl)
        sh |= ui::ssCtrl;
    if (s.alt)
        sh |= ui::ssAlt;
    return sh;
}

// A pop-up menu of the model as a Qt menu; the chosen item comes back.
void FillMenu(QMenu& menu, ui::TMenuItem& parent, std::map<QAction*, ui::TMenuItem*>& items)
{
    for (int i = 0; i < parent.Count(); ++i) {
        ui::TMenuItem* item = parent.Items(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        QString text = ToQt(item->Caption());
        if (item->GetShortCut())
            text += QLatin1Char('\t') + ToQt(ui::ShortCutToText(item->GetShortCut()));
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(text);
            sub->setEnabled(item->Enabled());
            FillMenu(*sub, *item, items);
            continue;
        }
        QAction* a = menu.addAction(text);
        a->setEnabled(item->Enabled());
        a->setCheckable(item->Checked());
        a->setChecked(item->Checked());
        if (!item->Hint().empty())
            a->setToolTip(ToQt(item->Hint()));
        items[a] = item;
    }
}

// Qt's locale (month and day names of the date pop-up, number forms of Qt's own widgets) is the
// screens' language, whatever the environment says; windows already open follow at once.
void ApplyLanguage(int language)
{
    const QLocale locale = language == 2 ? QLocale(QLocale::Spanish, QLocale::Spain)
        : language == 3                  ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(locale);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->setLocale(locale);
    // Qt's own texts (the standard buttons, the print dialog) in that language too, from the
    // translations the system installs; English needs none.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    if (language == 3)
        return;
    auto* t = new QTranslator;
    if (t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        qtTexts = t;
    } else {
        delete t;
    }
}

} // namespace

// ---- Driver -------------------------------------------------------------------------------------

class QtDriver : public ui::Driver {
public:
    explicit QtDriver(FrontEnd::Impl& impl)
        : impl_(impl)
    {
    }
    ~QtDriver() override;

    // What to do with a dialog opened while this workstation holds a write transaction.
    std::function<void(const std::string&)> underWriteLock;

    // A dialog waits for a person: opened under a write transaction, every other workstation's
    // save would wait for it. Told to whoever asked (a test), else, in a build with assertions,
    // on standard error; the dialog still opens.
    void FlagUnderWriteLock(const std::string& what)
    {
        if (!sys::writeTransactionOpen())
            return;
        const std::string text = what + " opened while a write transaction is open";
        if (underWriteLock)
            underWriteLock(text);
#ifndef NDEBUG
        else
            std::cerr << "zepta: " << text << "\n";
#endif
    }

    ui::ModalResult Message(const ui::MessageRequest& r) override
    {
        FlagUnderWriteLock("message '" + r.text + "'");
        MessageRequest m;
        switch (r.type) {
        case ui::MsgDlgType::Error:
            m.icon = MessageIcon::Error;
            m.title = "Erro";
            break;
        case ui::MsgDlgType::Warning:
            m.icon = MessageIcon::Warning;
            m.title = "Aviso";
            break;
        case ui::MsgDlgType::Information:
            m.icon = MessageIcon::Information;
            m.title = "Informação";
            break;
        case ui::MsgDlgType::Confirmation:
            m.icon = MessageIcon::Question;
            m.title = "Confirmação";
            break;
        case ui::MsgDlgType::Custom:
            m.icon = MessageIcon::None;
            m.title = ui::Application().Title;
            break;
        }
        if (r.style == ui::MessageRequest::Style::Box)
            m.title = r.title;
        m.text = r.text;
        for (const ButtonInfo& b : kButtons)
            if (r.buttons & b.flag)
                m.buttons.push_back({b.caption, b.result});
        if (m.buttons.empty())
            m.buttons.push_back({"OK", ui::mrOk});
        if (r.defaultButton != ui::mrNone)
            std::stable_partition(m.buttons.begin(), m.buttons.end(),
                                  [&](const MessageButton& b) { return b.result == r.defaultButton; });
        // Esc answers Cancel, else No, else OK, as the original's dialogs do.
        m.escapeResult = (r.buttons & ui::mbCancel) ? ui::mrCancel
            : (r.buttons & ui::mbNo)                ? ui::mrNo
            : (r.buttons & ui::mbOK)                ? ui::mrOk
                                                    : m.buttons.front().result;
        KeepActive keep;
        return ShowMessageBox(DialogParent(), m);
    }

    std::optional<std::string> Input(const ui::InputRequest& r) override
    {
        FlagUnderWriteLock("input box '" + r.title + "'");
        KeepActive keep;
        return ShowInputBox(DialogParent(), r.title, r.prompt, r.defaultValue);
    }

    std::optional<std::string> FileDialog(const ui::FileDialogRequest& r) override
    {
        FlagUnderWriteLock("file dialog '" + r.title + "'");
        FileRequest f;
        f.save = r.kind == ui::FileDialogRequest::Kind::Save;
        f.title = r.title;
        f.fileName = r.fileName;
        f.initialDir = r.initialDir;
        f.filter = r.filter;
        f.defaultExt = r.defaultExt;
        f.filterIndex = r.filterIndex;
        f.overwritePrompt = r.overwritePrompt;
        KeepActive keep;
        return ShowFileDialog(DialogParent(), f);
    }

    // The print dialog on the printers offered, the pages and the copies proposed.
    bool PrintDialog(ui::PrintDialogRequest& r) override
    {
        FlagUnderWriteLock("print dialog");
        PrintRequest p {r.printers, r.printer, r.copies, r.minPage, r.maxPage, r.fromPage, r.toPage, r.pageRange};
        KeepActive keep;
        if (!ShowPrintDialog(DialogParent(), p))
            return false;
        r.printer = p.printer;
        r.copies = p.copies;
        r.pageRange = p.pageRange;
        r.fromPage = p.fromPage;
        r.toPage = p.toPage;
        return true;
    }

    void RunModal(ui::TForm& form) override;
    void EndModal(ui::TForm& form) override;
    void FormShown(ui::TForm& form) override;
    void FormHidden(ui::TForm& form) override;
    void FormDestroying(ui::TForm& form) override;

    void LanguageChanged(int language) override { ApplyLanguage(language); }

    void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    void CursorChanged(int cursor) override
    {
        if (cursor == ui::crDefault) {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            return;
        }
        const Qt::CursorShape shape = cursor == ui::crHourGlass ? Qt::WaitCursor
            : cursor == ui::crSQLWait                           ? Qt::BusyCursor
            : cursor == ui::crNo                                ? Qt::ForbiddenCursor
            : cursor == ui::crIBeam                             ? Qt::IBeamCursor
            : cursor == ui::crHandPoint                         ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor;
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(shape);
        else
            QApplication::setOverrideCursor(shape);
    }

    // While a request to another computer runs: a panel over the window with what it waits for
    // and a moving bar, a busy cursor, and paint events let through. A person's input, closing a
    // window and the model's timers wait meanwhile (dropped: the call runs to its end first).
    void WaitBegin(const std::string& text) override
    {
        QWidget* host = DialogParent();
        if (!host)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isWindow())
                    host = w;
        if (!waitPanel_ || waitPanel_->parentWidget() != host) {
            delete waitPanel_.data();
            if (host) {
                auto* panel = new QFrame(host);
                panel->setObjectName(QStringLiteral("zeptaWaitPanel"));
                panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
                panel->setLineWidth(2);
                panel->setAutoFillBackground(true);
                auto* layout = new QVBoxLayout(panel);
                auto* label = new QLabel(panel);
                label->setObjectName(QStringLiteral("zeptaWaitText"));
                auto* bar = new QProgressBar(panel);
                bar->setRange(0, 0);
                bar->setTextVisible(false);
                layout->addWidget(label);
                layout->addWidget(bar);
                waitPanel_ = panel;
            }
        }
        if (waitPanel_) {
            waitPanel_->findChild<QLabel*>(QStringLiteral("zeptaWaitText"))->setText(ToQt(text));
            waitPanel_->adjustSize();
            QWidget* p = waitPanel_->parentWidget();
            waitPanel_->move(std::max(0, (p->width() - waitPanel_->width()) / 2),
                             std::max(0, (p->height() - waitPanel_->height()) / 2));
            waitPanel_->show();
            waitPanel_->raise();
        }
        if (!waitFilter_) {
            waitFilter_ = std::make_unique<WaitFilter>(timers_);
            qApp->installEventFilter(waitFilter_.get());
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
        WaitTick();
    }
    void WaitTick() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void WaitEnd() override
    {
        delete waitPanel_.data();
        if (waitFilter_) {
            qApp->removeEventFilter(waitFilter_.get());
            waitFilter_.reset();
            QApplication::restoreOverrideCursor();
        }
    }

    void Beep() override { QApplication::beep(); }
    std::string ClipboardText() override { return FromQt(QGuiApplication::clipboard()->text()); }
    void SetClipboardText(const std::string& text) override { QGuiApplication::clipboard()->setText(ToQt(text)); }

    void TimerChanged(ui::TTimer& timer) override
    {
        auto it = timers_.find(&timer);
        if (!timer.Enabled() || timer.Interval() == 0) {
            if (it != timers_.end()) {
                it->second->stop();
                it->second->deleteLater();
                timers_.erase(it);
            }
            return;
        }
        QTimer* t = it != timers_.end() ? it->second : nullptr;
        if (!t) {
            t = new QTimer;
            timers_[&timer] = t;
            ui::TTimer* model = &timer;
            QObject::connect(t, &QTimer::timeout, t, [this, model] {
                if (timers_.count(model))
                    RunUserAction(model, [model] { model->Fire(); });
            });
        }
        t->start(static_cast<int>(timer.Interval()));
    }

private:
    // Holds back what must not run during a wait.
    class WaitFilter : public QObject {
    public:
        explicit WaitFilter(const std::unordered_map<ui::TTimer*, QTimer*>& timers)
            : timers_(timers)
        {
        }
        bool eventFilter(QObject* object, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::InputMethod:
            case QEvent::ContextMenu:
            case QEvent::Close:
                return true;
            case QEvent::Timer:
                for (const auto& t : timers_)
                    if (t.second == object)
                        return true;
                return false;
            default:
                return false;
            }
        }

    private:
        const std::unordered_map<ui::TTimer*, QTimer*>& timers_;
    };
    struct Loop {
        ui::TForm* form;
        QEventLoop* loop;
        bool ended;
    };
    QPointer<QFrame> waitPanel_;
    std::unique_ptr<WaitFilter> waitFilter_;
    FrontEnd::Impl& impl_;
    std::vector<Loop> loops_;
    std::unordered_map<ui::TTimer*, QTimer*> timers_;
    std::unordered_map<ui::TForm*, QPointer<QWidget>> before_;
};

// ---- Keys, focus and mouse from the widgets ---------------------------------------------------

class EventRouter : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool Key(QObject* object, QKeyEvent* e, bool press);
    bool InputMethod(QObject* object, QInputMethodEvent* e);
    bool composing_ = false;
    bool FocusIn(QObject* object, QFocusEvent* e);
    bool Mouse(QObject* object, QMouseEvent* e);
    bool SameMouse(const QMouseEvent* e);
    struct {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 time = 0;
    } last_;
    bool ContextMenu(QObject* object, QContextMenuEvent* e);
};

struct FrontEnd::Impl {
    ui::Driver* previousDriver = nullptr;
    std::unique_ptr<QtDriver> driver;
    std::unique_ptr<EventRouter> router;
    std::unordered_map<ui::TForm*, std::unique_ptr<FormView>> views;
    QEventLoop* runLoop = nullptr;

    FormView* Find(ui::TForm& form)
    {
        auto it = views.find(&form);
        return it == views.end() ? nullptr : it->second.get();
    }
    FormView& Ensure(ui::TForm& form)
    {
        if (FormView* v = Find(form))
            return *v;
        auto view = std::make_unique<FormView>(form);
        FormView& ref = *view;
        views[&form] = std::move(view);
        return ref;
    }
    // The form is gone: its view is detached at once and deleted once the current event ends.
    void Forget(ui::TForm& form)
    {
        auto it = views.find(&form);
        if (it == views.end())
            return;
        FormView* view = it->second.release();
        views.erase(it);
        view->Detach();
        QMetaObject::invokeMethod(
            qApp, [view] { delete view; }, Qt::QueuedConnection);
    }
    void CheckRunEnd()
    {
        if (!runLoop)
            return;
        for (ui::TForm* f : ui::Application().Forms())
            if (f->Visible())
                return;
        runLoop->quit();
    }
};

QtDriver::~QtDriver()
{
    for (auto& [model, t] : timers_)
        delete t;
}

void QtDriver::RunModal(ui::TForm& form)
{
    FlagUnderWriteLock("modal form " + form.Name() + " '" + form.Caption() + "'");
    FormView& view = impl_.Ensure(form);
    if (!view.Window()->isVisible() || !view.Window()->isModal())
        view.ShowWindow(true);
    // The window that had the keyboard before the form came up gets it back afterwards.
    auto before = before_.find(&form);
    const QPointer<QWidget> had(before != before_.end() ? before->second.data() : QApplication::activeWindow());
    KeepActive keep(had);
    if (before != before_.end())
        before_.erase(before);
    QEventLoop loop;
    loops_.push_back({&form, &loop, false});
    const size_t index = loops_.size() - 1;
    if (!loops_[index].ended)
        loop.exec(QEventLoop::DialogExec);
    loops_.erase(loops_.begin() + static_cast<std::ptrdiff_t>(index));
    // Inside another modal form, that one has the keyboard next, unless it came up from a window
    // over that one which takes input (a search that stays on top of it).
    if (!loops_.empty())
        if (FormView* v = impl_.Find(*loops_.back().form); v && !v->Detached() && v->Window()->isVisible())
            if (!had || !had->isVisible() || !TakesInputUnder(had, v->Window()))
                keep.Set(v->Window());
}

void QtDriver::EndModal(ui::TForm& form)
{
    for (Loop& l : loops_)
        if (l.form == &form && !l.ended) {
            l.ended = true;
            l.loop->quit();
        }
}

void QtDriver::FormShown(ui::TForm& form)
{
    if (form.Modal())
        before_[&form] = QApplication::activeWindow();
    impl_.Ensure(form).ShowWindow(form.Modal());
}

void QtDriver::FormHidden(ui::TForm& form)
{
    if (FormView* v = impl_.Find(form))
        v->HideWindow();
    impl_.CheckRunEnd();
}

void QtDriver::FormDestroying(ui::TForm& form)
{
    EndModal(form);
    before_.erase(&form);
    impl_.Forget(form);
    impl_.CheckRunEnd();
}

bool EventRouter::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key of a form goes to the model, which routes shortcuts and accelerators itself.
        if (ViewOfWidget(object) || FormView::ForWindow(object)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return Key(object, static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease:
        return Key(object, static_cast<QKeyEvent*>(event), false);
    case QEvent::InputMethod:
        return InputMethod(object, static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusIn:
        return FocusIn(object, static_cast<QFocusEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return Mouse(object, static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
        return ContextMenu(object, static_cast<QContextMenuEvent*>(event));
    default:
        return false;
    }
}

bool EventRouter::Key(QObject* object, QKeyEvent* e, bool press)
{
    ControlView* view = ViewOfWidget(object);
    FormView* fv = view ? &view->Form() : FormView::ForWindow(object);
    if (!fv || fv->Detached())
        return false;
    // A key the focused widget left alone travels on to its parents: it was handled already.
    QWidget* focus = QApplication::focusWidget();
    if (focus && object != focus && object->isWidgetType() && static_cast<QWidget*>(object)->isAncestorOf(focus))
        return false;
    ui::TForm& form = fv->Form();
    if (!form.Visible())
        return false;
    const KeyStroke s = StrokeOf(*e);
    const ui::ShiftState shift = ShiftOf(s);
    QPointer<QObject> alive(object);
    if (!press) {
        if (e->isAutoRepeat() || !s.vk)
            return false;
        ui::Key key = s.vk;
        form.DispatchKeyUp(key, shift);
        return false;
    }
    fv->SetRefused(nullptr);
    if (view)
        view->BeforeKey();
    ui::Key key = s.vk;
    const bool consumed = key && form.DispatchKeyDown(key, shift);
    // The key may have closed and freed the form (its view is then detached, not yet deleted).
    if (consumed || fv->Detached())
        return true;
    view = alive ? ViewOfWidget(alive) : nullptr;
    if (view && s.vk && key && view->NativeKey(e->key(), s.ctrl, s.alt))
        return false;
    const bool control = s.ch == 8 || s.ch == 9 || s.ch == 13 || s.ch == 27 || (s.ctrl && !s.alt && s.ch < 32);
    if (s.ch && (control || (!s.ctrl && !s.alt) || (s.ctrl && s.alt))) {
        // The character goes to whichever control has the focus now; the model edits the text.
        char32_t ch = s.ch;
        form.DispatchKeyPress(ch);
    }
    return true;
}

bool EventRouter::InputMethod(QObject* object, QInputMethodEvent* e)
{
    // Characters composed by the input method (dead keys, accents) are typed into the model like
    // keys. While a composition shows in the widget, Qt finishes it itself and the whole text
    // reaches the model as a person's edit.
    ControlView* view = ViewOfWidget(object);
    if (!view || view->Form().Detached() || !view->Form().Form().Visible())
        return false;
    if (!e->preeditString().isEmpty()) {
        composing_ = true;
        return false;
    }
    if (composing_ || e->replacementLength() != 0 || e->commitString().isEmpty()) {
        composing_ = false;
        return false;
    }
    FormView* fv = &view->Form();
    view->BeforeKey();
    // Several characters at once are a whole text, as a paste: an edit's model normalises or
    // refuses it in one step. A single character is typed like a key.
    if (e->commitString().toUcs4().size() > 1 && view->TakeText(FromQt(e->commitString()))) {
        e->accept();
        return true;
    }
    for (char32_t c : e->commitString().toUcs4()) {
        if (fv->Detached())
            break;
        char32_t ch = c;
        fv->Form().DispatchKeyPress(ch);
    }
    e->accept();
    return true;
}

bool EventRouter::FocusIn(QObject* object, QFocusEvent* e)
{
    ControlView* view = ViewOfWidget(object);
    if (!view)
        return false;
    FormView& fv = view->Form();
    if (fv.MovingFocus() || fv.Detached())
        return false;
    const Qt::FocusReason reason = e->reason();
    // A click is handed to the model with the mouse press that follows (which focuses first).
    if (reason == Qt::MouseFocusReason)
        return false;
    const bool person =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    ui::TForm& form = fv.Form();
    if (!person || !form.Visible()) {
        // Qt moved the focus on its own (a window came up): the model's choice stands.
        fv.SyncFocus();
        return false;
    }
    ui::TControl* c = &view->Control();
    while (c && !c->IsWindowed())
        c = c->Parent();
    auto* target = static_cast<ui::TWinControl*>(c);
    if (!target || target == &form || target == form.ActiveControl())
        return false;
    QPointer<QObject> alive(object);
    const bool ok = form.UserFocus(target);
    if (!alive)
        return false;
    if (ControlView* live = ViewOfWidget(alive)) {
        // An exit step that aborted keeps the focus where it was, whatever Qt did.
        if (!ok)
            live->Form().SetRefused(live->Widget());
        live->Form().SyncFocus();
    }
    return false;
}

bool EventRouter::SameMouse(const QMouseEvent* e)
{
    // A mouse event the widget left alone travels on to its parents: handled once.
    const bool same = last_.event == e && last_.type == e->type() && last_.time == e->timestamp();
    last_.event = e;
    last_.type = e->type();
    last_.time = e->timestamp();
    return same;
}

bool EventRouter::Mouse(QObject* object, QMouseEvent* e)
{
    ControlView* view = ViewOfWidget(object);
    if (!view || view->Form().Detached() || SameMouse(e))
        return false;
    QWidget* w = view->Widget();
    FormView* fv = &view->Form();
    if (!fv->Form().Visible())
        return false;
    ui::TControl& c = view->Control();
    const ui::MouseButton button = e->button() == Qt::RightButton ? ui::MouseButton::Right
        : e->button() == Qt::MiddleButton                         ? ui::MouseButton::Middle
                                                                  : ui::MouseButton::Left;
    ui::ShiftState shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= ui::ssShift;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= ui::ssCtrl;
    if (e->modifiers() & Qt::AltModifier)
        shift |= ui::ssAlt;
    const QPoint p = w->mapFromGlobal(e->globalPosition().toPoint());
    QPointer<QWidget> alive(w);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        fv->SetRefused(nullptr);
        const bool takesFocus = (w->focusPolicy() & Qt::ClickFocus) ||
            (object->isWidgetType() && (static_cast<QWidget*>(object)->focusPolicy() & Qt::ClickFocus));
        if (takesFocus) {
            // The model focuses the control first; an exit step that aborts keeps the focus.
            c.UserMouseDown(button, shift, p.x(), p.y());
            if (!alive)
                return false;
            if (ControlView* live = ViewOfWidget(alive)) {
                ui::TForm& form = live->Form().Form();
                ui::TControl* target = &live->Control();
                while (target && !target->IsWindowed())
                    target = target->Parent();
                if (button == ui::MouseButton::Left && target && form.ActiveControl() != target)
                    live->Form().SetRefused(live->Widget());
                live->Form().SyncFocus();
                // The press does not reach a widget that may not have the focus.
                if (live->Form().Refused(live->Widget()))
                    return true;
            }
        } else {
            // Panels, labels, speed buttons: no focus moves on a click.
            RunUserAction(&c, [&] {
                if (c.EnabledInParents())
                    c.MouseDown(button, shift, p.x(), p.y());
            });
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (fv->Refused(w))
            return e->button() == Qt::LeftButton;
        c.UserMouseUp(button, shift, p.x(), p.y());
        if (!alive || e->button() != Qt::LeftButton)
            return false;
        ControlView* live = ViewOfWidget(alive);
        if (!live || live->ClicksItself() || !w->rect().contains(p))
            return false;
        RunUserAction(&c, [&] { c.UserClick(); });
        return false;
    }
    default: // double click
        if (e->button() != Qt::LeftButton || view->DoubleClicksItself() || fv->Refused(w))
            return false;
        RunUserAction(&c, [&] { c.UserDblClick(); });
        return false;
    }
}

bool EventRouter::ContextMenu(QObject* object, QContextMenuEvent* e)
{
    ControlView* view = ViewOfWidget(object);
    if (!view || view->Form().Detached())
        return false;
    ui::TPopupMenu* menu = nullptr;
    for (ui::TControl* c = &view->Control(); c && !menu; c = c->Parent())
        menu = c->PopupMenu();
    if (!menu)
        return false;
    if (!menu->AutoPopup())
        return true;
    ui::TControl& control = view->Control();
    menu->SetPopupComponent(&control);
    RunUserAction(menu, [&] {
        if (menu->OnPopup) {
            ui::NotifyEvent handler = menu->OnPopup;
            handler(menu);
        }
    });
    QMenu qmenu;
    std::map<QAction*, ui::TMenuItem*> items;
    FillMenu(qmenu, *menu->Items(), items);
    if (items.empty())
        return true;
    QAction* chosen = qmenu.exec(e->globalPos());
    auto it = items.find(chosen);
    if (it != items.end())
        it->second->UserClick();
    return true;
}

// ---- Front end ----------------------------------------------------------------------------------

FrontEnd::FrontEnd(bool offscreen)
    : impl_(std::make_unique<Impl>())
{
    if (gCurrent)
        throw std::logic_error("The Qt front end is already open");
    EnsureApplication(offscreen);
    impl_->driver = std::make_unique<QtDriver>(*impl_);
    impl_->router = std::make_unique<EventRouter>();
    qApp->installEventFilter(impl_->router.get());
    InstallFocusMark();
    ui::TApplication& app = ui::Application();
    impl_->previousDriver = app.HasDriver() ? &app.GetDriver() : nullptr;
    app.SetDriver(impl_->driver.get());
    ApplyLanguage(app.Language());
    gCurrent = this;
}

FrontEnd::~FrontEnd()
{
    gCurrent = nullptr;
    qApp->removeEventFilter(impl_->router.get());
    for (auto& [form, view] : impl_->views)
        view->Detach();
    impl_->views.clear();
    ui::TApplication& app = ui::Application();
    if (app.HasDriver() && &app.GetDriver() == impl_->driver.get())
        app.SetDriver(impl_->previousDriver);
    // Windows deleted later go now, while their views' code is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FrontEnd* FrontEnd::Current() { return gCurrent; }

void FrontEnd::OnDialogUnderWriteLock(std::function<void(const std::string& what)> report)
{
    impl_->driver->underWriteLock = std::move(report);
}

void FrontEnd::Run()
{
    QEventLoop loop;
    impl_->runLoop = &loop;
    bool any = false;
    for (ui::TForm* f : ui::Application().Forms())
        any = any || f->Visible();
    if (any)
        loop.exec();
    impl_->runLoop = nullptr;
}

FormView& FrontEnd::ViewOf(ui::TForm& form) { return impl_->Ensure(form); }

QWidget* FrontEnd::WidgetOf(ui::TControl& control)
{
    ui::TForm* form = control.ParentForm();
    if (!form)
        return nullptr;
    return ViewOf(*form).WidgetOf(control);
}

void FrontEnd::RenderToPng(ui::TForm& form, const std::string& path)
{
    FormView& view = ViewOf(form);
    view.LayoutAll();
    RenderWidgetToPng(*view.Window(), path);
}

void RenderFormToPng(ui::TForm& form, const std::string& path)
{
    if (FrontEnd* f = FrontEnd::Current()) {
        f->RenderToPng(form, path);
        return;
    }
    EnsureApplication(NoDisplayReason().has_value());
    ApplyLanguage(ui::Application().Language());
    FormView view(form);
    view.LayoutAll();
    RenderWidgetToPng(*view.Window(), path);
}

} // namespace platform::qt
