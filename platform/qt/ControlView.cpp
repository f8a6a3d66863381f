/*
 * Keeps a Qt widget in step with the ui::TControl it shows, and chooses the factory that makes the
 * widget for a control. Sync carries one changed property to the widget and SyncAll a whole set of
 * them; what is not common to all controls goes to SyncContent. Two process-wide tables back this:
 * a map from widget to view, filled and emptied by the view's constructor and destructor, and the
 * registry of factories searched by FactoryFor.
 */
#include "platform/qt/ControlView.h"

#include "platform/qt/Convert.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

#include <QWidget>
#include <unordered_map>
#include <vector>

namespace platform::qt {

namespace {

std::unordered_map<const QObject*, ControlView*>& Widgets()
{
    static std::unordered_map<const QObject*, ControlView*> map;
    return map;
}

struct Entry {
    std::string className;
    WidgetFactory factory;
};
struct Registry {
    std::vector<Entry> standard, added;
    bool standardDone = false;
};
Registry& Reg()
{
    static Registry r;
    return r;
}

Qt::CursorShape CursorOf(ui::Cursor c)
{
    switch (c) {
    case ui::crHourGlass:
        return Qt::WaitCursor;
    case ui::crSQLWait:
        return Qt::BusyCursor;
    case ui::crIBeam:
        return Qt::IBeamCursor;
    case ui::crCross:
        return Qt::CrossCursor;
    case ui::crNo:
        return Qt::ForbiddenCursor;
    case ui::crHandPoint:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

ControlView::ControlView(ui::TControl& control, QWidget* widget, FormView& form)
    : control_(control)
    , widget_(widget)
    , form_(form)
    , alive_(std::make_shared<bool>(true))
    , context_(new QObject)
{
    widget_->setObjectName(ToQt(control.Name()));
    Widgets()[widget_] = this;
}

// The flag goes down first, so that a User call still on the stack learns that the view is gone.
// Deleting the context object makes Qt drop the connections that use it. The widget is not deleted
// here; its address serves only as the map key.
ControlView::~ControlView()
{
    *alive_ = false;
    delete context_;
    Widgets().erase(widget_);
}

// Climbs from an inner object, such as a part of a composite widget, to the nearest one with a
// view. The search ends at the first window, after testing it, so that a dialog is not taken for
// part of the window that owns it.
ControlView* ViewOfWidget(const QObject* object)
{
    auto& map = Widgets();
    for (const QObject* o = object; o; o = o->parent()) {
        auto it = map.find(o);
        if (it != map.end())
            return it->second;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

// The action may destroy this view. The local copy of the pointer keeps the flag readable
// afterwards; on false, the caller must return without touching any member.
bool ControlView::User(const std::function<void()>& action) const
{
    std::shared_ptr<bool> alive = alive_;
    RunUserAction(&control_, action);
    return *alive;
}

void ControlView::ApplyColors(bool background)
{
    QPalette pal = widget_->palette();
    if (background) {
        // Three roles are set because widgets differ in which one they paint their background
        // with.
        if (auto c = ColorOf(control_.GetColor())) {
            pal.setColor(QPalette::Window, *c);
            pal.setColor(QPalette::Base, *c);
            pal.setColor(QPalette::Button, *c);
        }
    }
    // The font colour holds for the enabled states only, so a disabled control still shows greyed.
    if (auto c = ColorOf(control_.Font().GetColor())) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(g, QPalette::WindowText, *c);
            pal.setColor(g, QPalette::Text, *c);
            pal.setColor(g, QPalette::ButtonText, *c);
        }
    }
    widget_->setPalette(pal);
}

int ControlView::PreferredWidth() const { return widget_->sizeHint().width(); }
int ControlView::PreferredHeight() const { return widget_->sizeHint().height(); }

void ControlView::SyncFont()
{
    QFont font = widget_->font();
    const ui::TFont& f = control_.Font();
    font.setBold(f.Style() & ui::fsBold);
    font.setItalic(f.Style() & ui::fsItalic);
    font.setUnderline(f.Style() & ui::fsUnderline);
    font.setStrikeOut(f.Style() & ui::fsStrikeOut);
    // The original's default face and size leave Qt's own font (DejaVu on Debian).
    if (!f.Name().empty() && f.Name() != "MS Sans Serif" && f.Name() != "Tahoma")
        font.setFamily(ToQt(f.Name()));
    // Size 8 stands for the application font's own size and others scale from it: with a 9-point
    // application font, size 16 gives 9 * 16 / 8 = 18 points.
    if (f.Size() > 0 && f.Size() != 8)
        font.setPointSizeF(QFont().pointSizeF() * f.Size() / 8.0);
    widget_->setFont(font);
    // The font's colour lives in the palette, not in the QFont, so it has to be applied
    // separately.
    ApplyColors(PaintsBackground());
}

bool ControlView::PaintsBackground() const
{
    const ui::Color c = control_.GetColor();
    return c != ui::clBtnFace && c != ui::clDefault && c != ui::clNone;
}

void ControlView::Sync(ui::Prop what)
{
    SyncScope scope(*this);
    switch (what) {
    case ui::Prop::Enabled:
        widget_->setEnabled(control_.Enabled());
        break;
    case ui::Prop::Visible:
        widget_->setVisible(control_.Visible());
        break;
    case ui::Prop::Hint:
        widget_->setToolTip(ToQt(control_.Hint()));
        break;
    case ui::Prop::Color:
        widget_->setAutoFillBackground(PaintsBackground());
        ApplyColors(PaintsBackground());
        break;
    case ui::Prop::Font:
        SyncFont();
        break;
    case ui::Prop::Cursor:
        if (control_.GetCursor() == ui::crDefault)
            widget_->unsetCursor();
        else
            widget_->setCursor(CursorOf(control_.GetCursor()));
        break;
    // The form lays out the whole parent, because a change to one aligned control can move its
    // siblings. A control without a parent is left alone.
    case ui::Prop::Bounds:
    case ui::Prop::Align:
        if (control_.Parent())
            form_.Layout(*control_.Parent());
        break;
    case ui::Prop::Name:
        widget_->setObjectName(ToQt(control_.Name()));
        break;
    case ui::Prop::Tag:
    case ui::Prop::TabOrder:
    case ui::Prop::TabStop:
    case ui::Prop::Popup:
    case ui::Prop::Parent:
    case ui::Prop::Children:
    case ui::Prop::Destroying:
    case ui::Prop::Focus:
        break;
    // Any property not named above counts as content, so a newly added one arrives here unless it
    // gets its own case.
    default:
        SyncContent();
        break;
    }
}

void ControlView::SyncAll()
{
    for (ui::Prop p : {ui::Prop::Enabled, ui::Prop::Hint, ui::Prop::Color, ui::Prop::Font, ui::Prop::Cursor})
        Sync(p);
    SyncScope scope(*this);
    SyncContent();
    // Visibility comes last, so that the widget is not shown before its colours, font and content
    // are in place.
    widget_->setVisible(control_.Visible());
}

// ---- Registry ---------------------------------------------------------------------------------

void RegisterStandardWidgets(); // StandardViews.cpp

void RegisterWidget(const std::string& className, WidgetFactory factory)
{
    Reg().added.push_back({className, std::move(factory)});
}

void RegisterStandardWidget(const std::string& className, WidgetFactory factory)
{
    Reg().standard.push_back({className, std::move(factory)});
}

// Factories added through RegisterWidget come before the standard ones, and within each list the
// latest registration wins. InheritsFrom also matches ancestors, so a base class must be
// registered before its descendants, or it would hide them. The reference points into the
// registry's vectors: a later registration may move the entries, so it should not be kept.
const WidgetFactory& FactoryFor(const ui::TControl& control)
{
    Registry& r = Reg();
    if (!r.standardDone) {
        // Set before the call, so that a lookup made during the registration does not start it
        // again.
        r.standardDone = true;
        RegisterStandardWidgets();
    }
    for (auto* list : {&r.added, &r.standard})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (control.InheritsFrom(it->className))
                return it->factory;
    static const WidgetFactory none;
    return none;
}

} // namespace platform::qt
