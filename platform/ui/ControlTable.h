#pragma once
// A screen's controls written as a table, one row a control: its kind, name, parent, caption,
// hint, place in its parent's layout, click handler and (for a container) how it arranges what is
// placed in it. One builder reads the table: it creates, names and parents each control in the
// order of the rows, sets its caption and hint, ties its click to the screen's handler, runs the
// kind's own settings, and composes each container's layout description from its children's
// places. The screen keeps its controls and handlers as members named as the module names them:
//
//     using namespace platform::ui::table;
//     Build(*this, {
//         {New(ToolBar1),       "ToolBar1",  "",         "",      "", Line(), {}, Bar()},
//         {New(B_OK),           "B_OK",      "ToolBar1", "&OK",   "", {}, On(&TF_X::B_OKClick)},
//         {New(GroupBox1),      "GroupBox1", "",         "Dados", "", Line()},
//         {New(Label1),         "Label1",    "GroupBox1", "Nome", "", Caption()},
//         {New(Edit1),          "Edit1",     "GroupBox1", "",     "", Editor(30)},
//         {New(DBGrid1),        "DBGrid1",   "",         "",      "", Fill(8)},
//     }, Flush());
//
// Places: Line starts a new line of the parent (a new column when it is arranged across), Beside
// goes on the current one; Caption and Editor rows make caption + editor pairs, and pairs that
// follow one another line their captions up in one column; Fill takes the space left over.
// Springs, fixed gaps and layout-only groups (a row of buttons under a memo) are rows too.
#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::ui::table {

// Where a row sits in its parent's layout and how large it is.
struct Place {
    enum class At {
        None, // not in the layout (a bar's buttons, tab pages, hidden pictures)
        Line, // starts a new line (a new column in a parent arranged across)
        Beside, // on the current line, after the one before (under it, across)
        Caption, // the caption of a caption + editor pair
        Editor, // the editor of the pair whose caption is the row before
        Background, // fills the whole parent behind the others
    };
    At at = At::None;
    int chars = 0; // width in average characters (least width when it stretches)
    int lines = 0; // height in editor lines (grids, memos, lists)
    int stretch = 0; // share of the space left over along the line (0: natural size)

    // The same place sharing the space left over along its line.
    Place Stretched(int share = 1) const
    {
        Place p = *this;
        p.stretch = share;
        return p;
    }
};

Place Line(int chars = 0);
Place Beside(int chars = 0);
// A new line that takes the space left over, at least `lines` editor lines high.
Place Fill(int lines = 0, int chars = 0);
Place Caption();
Place Editor(int chars = 0);
Place Background();

// How a container (or a layout-only group) arranges the rows placed in it.
struct Arrangement {
    enum class How {
        Lines, // lines top to bottom, each line left to right
        Across, // columns left to right, each column top to bottom
        Bar, // all its children left to right in their order, no places needed (tool bars)
    };
    How how = How::Lines;
    bool flush = false; // no margin to the container's edges
};

Arrangement Lines();
Arrangement Across();
Arrangement Bar();
// The same arrangement reaching the container's edges (tool bar strips and panels on a form).
Arrangement Flush(Arrangement a = {});

// What a row makes.
struct Kind {
    enum class Of {
        Control, // a new control
        Existing, // a control made before (by a base class): the row only places it
        Spring, // empty space: what is left over, or a gap of `gap` characters
        Group, // a layout-only group the next rows can name as their parent
    };
    Of of = Of::Control;
    std::function<TControl*(Component& owner, const std::string& name, TWinControl* parent)> create;
    // The kind's own settings, run after the caption, hint and click are set.
    std::function<void(TControl&)> setup;
    int gap = 0;
};

// A new control kept in the screen's member `slot`, its class the member's; `setup` sets what
// the table's columns do not (a style, items, a data source, other events).
template <class T> Kind New(T*& slot, std::type_identity_t<std::function<void(T&)>> setup = {})
{
    Kind k;
    k.create = [&slot](Component& owner, const std::string& name, TWinControl* parent) -> TControl* {
        slot = Make<T>(&owner, name, parent);
        return slot;
    };
    if (setup)
        k.setup = [setup = std::move(setup)](TControl& c) { setup(static_cast<T&>(c)); };
    return k;
}

// A new control with no member of its own (a caption, a field shown): the screen finds it by
// its name.
template <class T> Kind NewByName(std::type_identity_t<std::function<void(T&)>> setup = {})
{
    Kind k;
    k.create = [](Component& owner, const std::string& name, TWinControl* parent) -> TControl* {
        return Make<T>(&owner, name, parent);
    };
    if (setup)
        k.setup = [setup = std::move(setup)](TControl& c) { setup(static_cast<T&>(c)); };
    return k;
}

Kind Existing();
Kind Spring();
Kind Gap(int chars);
Kind Group();

// A click handler: a member function of the screen, called on the form the table builds.
using Handler = std::function<void(Component& form, Component* sender)>;

template <class F> Handler On(void (F::*handler)(Component*))
{
    return [handler](Component& form, Component* sender) { (static_cast<F&>(form).*handler)(sender); };
}
Handler On(NotifyEvent event);

// Any other event of the row's control (or of a component the screen made, a grid view or column)
// tied to a member of the screen: the event slot of the component's class and the handler. The
// handler takes the event's parameters, only its last ones, or none:
//     When(&TPageControl::OnChange, &TF_X::PageControl1Change)
//     When(&TDBGrid::OnTitleClick, &TF_X::CliqueTitulo)         // (TColumn&) of (TDBGrid&, TColumn&)
// A component without that slot (not of the slot's class) is std::invalid_argument when built.
using Binding = std::function<void(Component& form, Component& target)>;

template <class C> C& Target(Component& target)
{
    auto* c = dynamic_cast<C*>(&target);
    if (c == nullptr)
        throw std::invalid_argument("\"" + target.Name() + "\" has no such event");
    return *c;
}

namespace detail {
template <class Event> struct EventOf;
template <class... E> struct EventOf<std::function<void(E...)>> {
    // The event calling the screen's handler with the event's last sizeof...(Args) parameters.
    template <class F, class... Args> static std::function<void(E...)> Calling(F& screen, void (F::*handler)(Args...))
    {
        static_assert(sizeof...(Args) <= sizeof...(E), "the handler takes more parameters than the event has");
        return [&screen, handler](E... ev) {
            auto all = std::forward_as_tuple(std::forward<E>(ev)...);
            constexpr std::size_t skip = sizeof...(E) - sizeof...(Args);
            [&]<std::size_t... I>(std::index_sequence<I...>)
            {
                (screen.*handler)(std::get<skip + I>(std::move(all))...);
            }
            (std::index_sequence_for<Args...> {});
        };
    }
};
} // namespace detail

template <class C, class Event, class F, class... Args> Binding When(Event C::*slot, void (F::*handler)(Args...))
{
    return [slot, handler](Component& form, Component& target) {
        Target<C>(target).*slot = detail::EventOf<Event>::Calling(static_cast<F&>(form), handler);
    };
}
// The same with a handler that is not a member (a shared behaviour).
template <class C, class Event> Binding When(Event C::*slot, std::type_identity_t<Event> event)
{
    return [slot, event = std::move(event)](Component&, Component& target) { Target<C>(target).*slot = event; };
}
// An event one level deeper, in a part of the component (a grid column's Properties):
//     When(&TcxGridDBColumn::Properties, &ColumnProperties::OnValidate, &TF_X::CodigoValidate)
template <class C, class Part, class Event, class F, class... Args>
Binding When(Part C::*part, Event Part::*slot, void (F::*handler)(Args...))
{
    return [part, slot, handler](Component& form, Component& target) {
        (Target<C>(target).*part).*slot = detail::EventOf<Event>::Calling(static_cast<F&>(form), handler);
    };
}
template <class C, class Part, class Event>
Binding When(Part C::*part, Event Part::*slot, std::type_identity_t<Event> event)
{
    return [part, slot, event = std::move(event)](Component&, Component& target) {
        (Target<C>(target).*part).*slot = event;
    };
}
// Events that sit deeper in the component: `bind` sets them on the component of class C for the
// screen of class F.
template <class C, class F> Binding With(std::function<void(C& target, F& screen)> bind)
{
    return [bind = std::move(bind)](Component& form, Component& target) {
        bind(Target<C>(target), static_cast<F&>(form));
    };
}
// The events every focusable control has.
template <class F, class... A> Binding Enter(void (F::*h)(A...)) { return When(&TWinControl::OnEnter, h); }
template <class F, class... A> Binding Exit(void (F::*h)(A...)) { return When(&TWinControl::OnExit, h); }
template <class F, class... A> Binding DblClick(void (F::*h)(A...)) { return When(&TControl::OnDblClick, h); }
template <class F, class... A> Binding KeyDown(void (F::*h)(A...)) { return When(&TWinControl::OnKeyDown, h); }

// The same events tied to a member of another object than the form: a tab's or panel's own object
// whose rows the form builds (the object outlives the controls it binds):
//     On(tributos, &AbaTributos::CodigoPagamentoClick)
//     Exit(tributos, &AbaTributos::CodigoPagamentoExit)
//     When(&TDBCheckBox::OnChange, tributos, &AbaTributos::CaixaFgtsChange)
template <class O> Handler On(O& object, void (O::*handler)(Component*))
{
    return [&object, handler](Component&, Component* sender) { (object.*handler)(sender); };
}
template <class C, class Event, class O, class... Args>
Binding When(Event C::*slot, O& object, void (O::*handler)(Args...))
{
    return [slot, &object, handler](Component&, Component& target) {
        Target<C>(target).*slot = detail::EventOf<Event>::Calling(object, handler);
    };
}
template <class C, class Part, class Event, class O, class... Args>
Binding When(Part C::*part, Event Part::*slot, O& object, void (O::*handler)(Args...))
{
    return [part, slot, &object, handler](Component&, Component& target) {
        (Target<C>(target).*part).*slot = detail::EventOf<Event>::Calling(object, handler);
    };
}
template <class O, class... A> Binding Enter(O& object, void (O::*h)(A...))
{
    return When(&TWinControl::OnEnter, object, h);
}
template <class O, class... A> Binding Exit(O& object, void (O::*h)(A...))
{
    return When(&TWinControl::OnExit, object, h);
}
template <class O, class... A> Binding DblClick(O& object, void (O::*h)(A...))
{
    return When(&TControl::OnDblClick, object, h);
}
template <class O, class... A> Binding KeyDown(O& object, void (O::*h)(A...))
{
    return When(&TWinControl::OnKeyDown, object, h);
}

// Controls that run a button of the form (named; found when the table is built, so a wrong name
// fails there). The button's Click runs, so a disabled button does nothing.
// The key pressed in the control clicks the button (a search button's F3).
Binding KeyClicks(Key key, std::string button);
// The row's click (a control's or a menu item's) clicks the button (a menu entry for a bar button).
Binding Clicks(std::string button);
// The row's double click clicks the button (a list's double click is its OK or Alter).
Binding DblClicks(std::string button);
// Any event of the row's component clicks the button, whatever its parameters:
//     Clicks(&TcxGridDBTableView::OnCellDblClick, "B_OK")
TControl* ButtonOf(Component& form, Component& target, const std::string& button);
template <class C, class Event> Binding Clicks(Event C::*slot, std::string button)
{
    return [slot, button = std::move(button)](Component& form, Component& target) {
        TControl* b = ButtonOf(form, target, button);
        Target<C>(target).*slot = [b](auto&&...) { b->Click(); };
    };
}

// The handlers column of a row: a click handler alone (the usual case), or a list of the click
// and other events, `{On(&TF_X::B_OKClick), Exit(&TF_X::B_OKExit)}`.
struct Handlers {
    struct Entry {
        Entry(Handler click);
        Entry(Binding binding)
            : bind(std::move(binding))
        {
        }
        Binding bind;
    };
    Handlers() = default;
    Handlers(Handler click);
    Handlers(Binding binding);
    Handlers(std::initializer_list<Entry> entries);
    std::vector<Binding> bindings;
    bool empty() const { return bindings.empty(); }
};

struct Row {
    // Columns after the name may be left out from the right.
    Row(Kind kind, std::string name, std::string parent = {}, std::string caption = {}, std::string hint = {},
        Place place = {}, Handlers handlers = {}, Arrangement arrange = {})
        : kind(std::move(kind))
        , name(std::move(name))
        , parent(std::move(parent))
        , caption(std::move(caption))
        , hint(std::move(hint))
        , place(place)
        , handlers(std::move(handlers))
        , arrange(arrange)
    {
    }
    Kind kind;
    std::string name;
    std::string parent; // the parent's name (a control or a group of this table); empty: the form
    std::string caption;
    std::string hint; // shown as the control's tip
    Place place;
    Handlers handlers; // the control's events, each bound to the screen's handler
    Arrangement arrange; // what the row is a container or group of
};

using Table = std::vector<Row>;

// Rows of several tables in one (a shared tool bar's rows, then the screen's own).
Table Join(std::initializer_list<Table> parts);

// A row that only binds handlers to a component the screen made before (a base class's control,
// a grid view or column): Bind("DBEdit1", {Enter(&TF_X::DBEdit1Enter), Exit(&TF_X::DBEdit1Exit)}).
Row Bind(std::string name, Handlers handlers);

// A derived screen's rows over its base's table: a row named as one of `base` takes that row's
// place (its kind, caption, hint and handlers replace the base's), the others follow the base's
// rows. A derived screen whose base has already built its controls binds or rebinds handlers
// with rows of kind Existing() in a Build of its own:
//     Build(*this, {{Existing(), "B_OK", "", "", "", {}, On(&TF_Derived::B_OKClick)}});
Table Override(Table base, const Table& derived);

// Builds the rows on `form` (their owner): the controls in row order (each with its handlers,
// the one place where a screen's control events are bound), then the layout of every
// container or group that has rows placed in it or is arranged as a bar; the form itself is
// arranged as `formArrangement` when rows are placed in it. Containers with no row placed in them
// keep the layout they have. A parent that is neither in the table nor on the form, an unknown
// existing control or an editor without its caption is std::invalid_argument.
void Build(TWinControl& form, const Table& rows, Arrangement formArrangement = {});

} // namespace platform::ui::table
