#pragma once
// The on-screen side of one control of the form model: a Qt widget kept in step with it. Each
// model class is shown by the view its factory builds; the data-aware controls, grids and the
// planner add their own factories to the same registry.
#include "platform/ui/Component.h"
#include <functional>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace platform::ui {
class TControl;
class TForm;
} // namespace platform::ui

namespace platform::qt {

class FormView;

class ControlView {
public:
    ControlView(ui::TControl& control, QWidget* widget, FormView& form);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    ui::TControl& Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    FormView& Form() const { return form_; }

    // Shows one change of the model on the widget. The base handles what every control has
    // (enabled, visible, hint, colour, font, cursor, bounds); a view handles its own first and
    // calls the base for the rest.
    virtual void Sync(ui::Prop what);
    // Puts the model's whole state on the widget (after the view is built).
    virtual void SyncAll();

    // Where the children of the control are placed (a page's client area, a group box's inside).
    virtual QWidget* ChildArea() const { return widget_; }
    // A child's view was built (a page control takes its sheets as tabs).
    virtual void ChildAdded(ControlView& child) { }
    virtual void ChildRemoved(ControlView& child) { }
    // The size the control asks for when its form sets no bounds for it.
    virtual int PreferredWidth() const;
    virtual int PreferredHeight() const;
    // Whether the view places its children itself (a control grid's panel): the form's layout
    // then calls PlaceChildren in place of its own for them.
    virtual bool PlacesChildren() const { return false; }
    virtual void PlaceChildren() { }
    // Whether the automatic layout gives the control the height that is left (grids, memos).
    virtual bool FillsHeight() const { return false; }
    // Whether Qt itself handles this key once the model passed it on (caret moves, copy and
    // paste, the list of a combo box). Characters always go to the model first.
    virtual bool NativeKey(int qtKey, bool ctrl, bool alt) const { return false; }
    // Hands what the widget holds that the model has not heard yet (the caret) to the model,
    // before a key reaches the model.
    virtual void BeforeKey() { }
    // A whole text from the screen in one go (an input method committing several characters):
    // the view hands it to the model as a person's edit of the text and returns true, or returns
    // false to have it typed key by key.
    virtual bool TakeText(const std::string& /*text*/) { return false; }
    // Whether the widget reports clicks and double clicks through its own signals (buttons,
    // lists); the others get them from the mouse events.
    virtual bool ClicksItself() const { return false; }
    virtual bool DoubleClicksItself() const { return ClicksItself(); }

    // The context of every connection the view makes to its widgets: they end with the view, even
    // though the widgets themselves are deleted later.
    QObject* Context() const { return context_; }

    // True while the view writes to its widget: the widget's signals are not the person's.
    bool Syncing() const { return syncing_ > 0; }

protected:
    struct SyncScope {
        explicit SyncScope(ControlView& v)
            : v_(v)
        {
            ++v_.syncing_;
        }
        ~SyncScope() { --v_.syncing_; }
        ControlView& v_;
    };
    // Runs a person's action on the model (exceptions never reach Qt's loop). False when the
    // action freed this view (its form or control is gone): touch nothing of it then.
    bool User(const std::function<void()>& action) const;
    // Puts the view's own content (text, items, state) on the widget; SyncAll and every change
    // the base does not handle end here.
    virtual void SyncContent() { }
    // Whether the control's colour fills its background (the default button face does not).
    virtual bool PaintsBackground() const;
    // Applies the model's colour and font colour to the widget's palette.
    void ApplyColors(bool background);
    void SyncFont();

private:
    ui::TControl& control_;
    QWidget* widget_;
    FormView& form_;
    std::shared_ptr<bool> alive_;
    QObject* context_;
    int syncing_ = 0;
};

using WidgetFactory =
    std::function<std::unique_ptr<ControlView>(ui::TControl& control, QWidget* parent, FormView& form)>;

// Registers the view of a model class, by its class name. A control is shown by the factory
// registered for a class it is of; the most recently registered one wins, and factories
// registered from outside this folder's standard set win over the standard ones.
void RegisterWidget(const std::string& className, WidgetFactory factory);
// The factory for a control; an empty one when none matches (the control is then not shown).
const WidgetFactory& FactoryFor(const ui::TControl& control);
// The view whose widget is `object` or holds it, or nullptr.
ControlView* ViewOfWidget(const QObject* object);

} // namespace platform::qt
