/*
 * Turns a list of rows into controls on a form and then into layout descriptions for the
 * containers that hold them. Small factory functions fill in the columns of a row, and bindings
 * wrap event handlers so they can be attached once the form and the target component exist. Build
 * feeds the rows one by one to a Builder, which creates or finds the control, attaches its
 * handlers and notes its place under a node for its parent. After the last row the nodes are
 * composed into layout items. Row order matters: parents, groups and buttons are looked up by name
 * when a row is read, so they must come earlier.
 */
#include "platform/ui/ControlTable.h"

#include "platform/ui/Menus.h"

#include <map>
#include <stdexcept>

namespace platform::ui::table {

Place Line(int chars) { return {Place::At::Line, chars, 0, 0}; }
Place Beside(int chars) { return {Place::At::Beside, chars, 0, 0}; }
Place Fill(int lines, int chars) { return {Place::At::Line, chars, lines, 1}; }
Place Caption() { return {Place::At::Caption, 0, 0, 0}; }
Place Editor(int chars) { return {Place::At::Editor, chars, 0, 0}; }
Place Background() { return {Place::At::Background, 0, 0, 0}; }

Arrangement Lines() { return {}; }
Arrangement Across() { return {Arrangement::How::Across, false}; }
Arrangement Bar() { return {Arrangement::How::Bar, true}; }
Arrangement Flush(Arrangement a)
{
    a.flush = true;
    return a;
}

Kind Existing() { return {Kind::Of::Existing, {}, {}, 0}; }
Kind Spring() { return {Kind::Of::Spring, {}, {}, 0}; }
// Add takes only a gap above zero as fixed; Gap(0) acts as a Spring.
Kind Gap(int chars) { return {Kind::Of::Spring, {}, {}, chars}; }
Kind Group() { return {Kind::Of::Group, {}, {}, 0}; }

Handler On(NotifyEvent event)
{
    return [event = std::move(event)](Component&, Component* sender) { event(sender); };
}

// The event keeps a reference to the form, so the form must outlive the target's use of it. A
// target that is neither a menu item nor a TControl makes the binding throw.
Handlers::Entry::Entry(Handler click)
    : bind([click = std::move(click)](Component& form, Component& target) {
        NotifyEvent event = [click, &form](Component* sender) { click(form, sender); };
        if (auto* item = dynamic_cast<TMenuItem*>(&target))
            item->OnClick = std::move(event);
        else
            Target<TControl>(target).OnClick = std::move(event);
    })
{
}

// Runs while the table is being built, so the button must already be on the form: its row goes
// above the rows that click it.
TControl* ButtonOf(Component& form, Component& target, const std::string& button)
{
    auto* b = dynamic_cast<TControl*>(form.FindComponent(button));
    if (b == nullptr)
        throw std::invalid_argument("no button \"" + button + "\" for \"" + target.Name() + "\"");
    return b;
}

Binding KeyClicks(Key key, std::string button)
{
    return [key, button = std::move(button)](Component& form, Component& target) {
        TControl* botao = ButtonOf(form, target, button);
        // Takes over the whole OnKeyDown slot, so of several key bindings on one row the last
        // stays. The key is left unchanged and goes on to the control's default handling.
        Target<TWinControl>(target).OnKeyDown = [key, botao](Component*, Key& k, ShiftState) {
            if (k == key)
                botao->Click();
        };
    };
}

// Menu items are tested first because they have an OnClick of their own and are not handled as a
// TControl.
Binding Clicks(std::string button)
{
    return [button = std::move(button)](Component& form, Component& target) {
        TControl* b = ButtonOf(form, target, button);
        NotifyEvent event = [b](Component*) { b->Click(); };
        if (auto* item = dynamic_cast<TMenuItem*>(&target))
            item->OnClick = std::move(event);
        else
            Target<TControl>(target).OnClick = std::move(event);
    };
}

Binding DblClicks(std::string button) { return Clicks(&TControl::OnDblClick, std::move(button)); }

Row Bind(std::string name, Handlers handlers)
{
    return Row(Existing(), std::move(name), {}, {}, {}, {}, std::move(handlers));
}

Handlers::Handlers(Handler click)
{
    // Tested before wrapping, because an Entry's bind is a lambda that counts as set even around
    // an empty click.
    if (click)
        bindings.push_back(Entry(std::move(click)).bind);
}

Handlers::Handlers(Binding binding)
{
    if (binding)
        bindings.push_back(std::move(binding));
}

Handlers::Handlers(std::initializer_list<Entry> entries)
{
    // Keeps the order of the list; when two entries set the same event slot, the later one stays.
    for (const Entry& e : entries)
        if (e.bind)
            bindings.push_back(e.bind);
}

// The whole row is replaced, parent and place included, but it keeps the base's position, so its
// parent must be named above that point. Base A, B with derived B, C gives A, the derived B, C.
// Rows without a name, such as springs, match nothing and are appended.
Table Override(Table base, const Table& derived)
{
    for (const Row& d : derived) {
        bool replaced = false;
        for (Row& b : base)
            if (!b.name.empty() && b.name == d.name) {
                b = d;
                replaced = true;
                break;
            }
        if (!replaced)
            base.push_back(d);
    }
    return base;
}

Table Join(std::initializer_list<Table> parts)
{
    Table all;
    for (const Table& t : parts)
        all.insert(all.end(), t.begin(), t.end());
    return all;
}

namespace {

// One container or group being laid out: what is placed in it, in row order.
struct Node {
    Arrangement arrange;
    struct Entry {
        Place place;
        TControl* control = nullptr; // the control placed, or the caption of a pair
        LayoutItem item; // a spring or a gap, when no control and no group
        // An index rather than a pointer, since the vector of nodes may move its elements as it
        // grows.
        int group = -1; // a group of this table (index into the nodes)
        bool isSpring = false;
    };
    std::vector<Entry> entries;
};

// Lives for one Build: Add for each row, then Finish once. Group names are known only within that
// table.
class Builder {
public:
    Builder(TWinControl& form, Arrangement formArrangement)
        : form_(form)
    {
        // The form takes node 0, which NodeOf and Parent return for it without a map entry.
        nodes_.push_back({formArrangement, {}});
        containers_.push_back(&form);
    }

    void Add(const Row& r)
    {
        // Resolved before the row's own control is made, so an unknown parent throws with nothing
        // created for this row.
        const Target parent = Parent(r);
        switch (r.kind.of) {
        case Kind::Of::Group: {
            if (r.name.empty() || groups_.count(r.name))
                throw std::invalid_argument("a group needs a name of its own: \"" + r.name + "\"");
            const int g = int(nodes_.size());
            nodes_.push_back({r.arrange, {}});
            // A group is no control, so rows naming it are parented to the nearest real container,
            // while their places go to the group's own node.
            groups_[r.name] = {parent.control, g};
            Node::Entry e;
            e.place = r.place;
            e.group = g;
            // Indexed again after the push_back above, which may have moved the nodes.
            nodes_[parent.node].entries.push_back(std::move(e));
            return;
        }
        case Kind::Of::Spring: {
            Node::Entry e;
            e.place = r.place;
            e.item = r.kind.gap > 0 ? layout::Gap(r.kind.gap) : layout::Spring();
            e.isSpring = true;
            nodes_[parent.node].entries.push_back(std::move(e));
            return;
        }
        case Kind::Of::Control:
        case Kind::Of::Existing:
            break;
        }

        TControl* c = nullptr;
        if (r.kind.of == Kind::Of::Existing) {
            // An existing control is not moved to the row's parent. If it is placed, that column
            // must name its actual parent, or SetLayout throws.
            Component* found = form_.FindComponent(r.name);
            c = dynamic_cast<TControl*>(found);
            if (found != nullptr && c == nullptr && r.place.at == Place::At::None && r.caption.empty() &&
                r.hint.empty() && !r.kind.setup) {
                // Not a control (a grid view, a column): its handlers only.
                for (const Binding& b : r.handlers.bindings)
                    b(form_, *found);
                return;
            }
            if (c == nullptr)
                throw std::invalid_argument("no control \"" + r.name + "\" to place");
        } else {
            c = r.kind.create(form_, r.name, parent.control);
        }
        if (!r.caption.empty())
            c->SetCaption(r.caption);
        if (!r.hint.empty()) {
            c->SetHint(r.hint);
            c->SetShowHint(true);
        }
        // Handlers come after caption and hint and before setup, so a setup that assigns the same
        // event slot has the last word.
        for (const Binding& b : r.handlers.bindings)
            b(form_, *c);
        if (r.kind.setup)
            r.kind.setup(*c);

        // Every row for a windowed control sets its arrangement, so the last row naming a
        // container decides; one that leaves the column out puts it back to Lines.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            nodes_[NodeOf(w)].arrange = r.arrange;
        if (r.place.at != Place::At::None) {
            Node::Entry e;
            e.place = r.place;
            e.control = c;
            nodes_[parent.node].entries.push_back(std::move(e));
        }
    }

    // Sets the layout of every container that has something placed in it or is a bar.
    void Finish()
    {
        // Waits until all rows are read, because SetLayout accepts only controls that are already
        // children of the container.
        for (TWinControl* container : containers_) {
            const int n = NodeOf(container);
            const Node& node = nodes_[n];
            if (node.entries.empty() && node.arrange.how != Arrangement::How::Bar)
                continue;
            container->SetLayout(Compose(n));
        }
    }

private:
    // Within Builder this name hides the Target function template. For a row in a group, node is
    // the group's and control the container around it.
    struct Target {
        TWinControl* control; // the parent control
        int node; // where the row is placed
    };

    // Registers a container the first time it is asked for, which may grow nodes_; don't hold a
    // reference to a node across this call.
    int NodeOf(TWinControl* w)
    {
        if (auto it = nodeOf_.find(w); it != nodeOf_.end())
            return it->second;
        if (w == &form_)
            return 0;
        nodes_.push_back({});
        containers_.push_back(w);
        return nodeOf_[w] = int(nodes_.size()) - 1;
    }

    Target Parent(const Row& r)
    {
        if (r.parent.empty())
            return {&form_, 0};
        // Groups are searched before controls, so a group hides a control of the same name.
        if (auto g = groups_.find(r.parent); g != groups_.end())
            return {g->second.control, g->second.node};
        auto* w = dynamic_cast<TWinControl*>(form_.FindComponent(r.parent));
        if (w == nullptr)
            throw std::invalid_argument("no parent \"" + r.parent + "\" for \"" + r.name + "\"");
        return {w, NodeOf(w)};
    }

    static LayoutItem Sized(LayoutItem item, const Place& p)
    {
        // Zero means not given: the item keeps whatever size it already carries.
        if (p.chars)
            item.chars = p.chars;
        if (p.lines)
            item.lines = p.lines;
        if (p.stretch)
            item.stretch = p.stretch;
        return item;
    }

    // Recurses into groups. This ends because a group can only be placed in a node that existed
    // before it.
    LayoutItem Compose(int n)
    {
        const Node& node = nodes_[n];
        if (node.arrange.how == Arrangement::How::Bar)
            return layout::Bar();
        const bool across = node.arrange.how == Arrangement::How::Across;

        struct Line {
            bool fields = false;
            bool beside = false; // opened by a row placed beside: a row of its own
            std::vector<LayoutItem> items; // fields: caption, editor, caption, editor, ...
        };
        std::vector<Line> lines;
        std::vector<LayoutItem> backgrounds;
        TControl* caption = nullptr;
        bool captionPending = false;
        for (const Node::Entry& e : node.entries) {
            LayoutItem item = e.group >= 0 ? Compose(e.group) : e.isSpring ? e.item : LayoutItem(e.control);
            item = Sized(std::move(item), e.place);
            switch (e.place.at) {
            case Place::At::None:
                continue;
            case Place::At::Background:
                backgrounds.push_back(layout::Background(e.control));
                continue;
            case Place::At::Line:
                lines.push_back({false, false, {std::move(item)}});
                continue;
            case Place::At::Beside:
                // Pairs cannot share a line with loose items, so after them, or at the start, a
                // line is opened and marked beside; it stays a row even with a single item.
                if (lines.empty() || lines.back().fields)
                    lines.push_back({false, true, {}});
                lines.back().items.push_back(std::move(item));
                continue;
            case Place::At::Caption:
                caption = e.control;
                captionPending = true;
                continue;
            case Place::At::Editor:
                if (!captionPending)
                    throw std::invalid_argument("an editor without its caption");
                // Consecutive pairs share one Fields line: two pairs give four items, caption and
                // editor alternating. Any Line or Beside row between them ends the run.
                if (lines.empty() || !lines.back().fields)
                    lines.push_back({true, false, {}});
                lines.back().items.emplace_back(caption);
                lines.back().items.push_back(std::move(item));
                captionPending = false;
                continue;
            }
        }
        if (captionPending)
            throw std::invalid_argument("a caption without its editor");

        // Lines top to bottom (columns left to right, across); a line of one row placed on a line
        // of its own is that row, any other line a row (a column, across) of its items.
        const LayoutItem::Kind along = across ? LayoutItem::Kind::Column : LayoutItem::Kind::Row;
        std::vector<LayoutItem> outer;
        for (Line& l : lines) {
            if (l.fields) {
                LayoutItem f;
                f.kind = LayoutItem::Kind::Fields;
                f.items = std::move(l.items);
                outer.push_back(std::move(f));
            } else if (l.items.size() == 1 && !l.beside) {
                outer.push_back(std::move(l.items.front()));
            } else {
                outer.push_back(across ? layout::Column(std::move(l.items)) : layout::Row(std::move(l.items)));
            }
        }
        // One caption and editor pair alone becomes a Fields root; with a Fill grid after it, the
        // root is a Column of the Fields and the grid.
        LayoutItem root;
        // A single line of several rows, or of caption + editor pairs, is the whole layout.
        if (outer.size() == 1 && (outer.front().kind == along || outer.front().kind == LayoutItem::Kind::Fields))
            root = std::move(outer.front());
        else
            root = across ? layout::Row(std::move(outer)) : layout::Column(std::move(outer));
        if (!backgrounds.empty()) {
            // Fields items are read as pairs, so a background put among them would shift captions
            // against editors; such a root is wrapped in a column first.
            if (root.kind != LayoutItem::Kind::Row && root.kind != LayoutItem::Kind::Column)
                root = layout::Column({std::move(root)});
            root.items.insert(root.items.begin(), backgrounds.begin(), backgrounds.end());
        }
        if (node.arrange.flush)
            root.margins = false;
        return root;
    }

    TWinControl& form_;
    std::vector<Node> nodes_;
    std::vector<TWinControl*> containers_; // in the order the table names them
    // Containers other than the form; groups are found through groups_ instead.
    std::map<const TWinControl*, int> nodeOf_;
    struct GroupRef {
        TWinControl* control;
        int node;
    };
    std::map<std::string, GroupRef> groups_;
};

} // namespace

// Nothing is rolled back: if a row throws, the controls of earlier rows stay on the form and no
// layout has been set. A second Build composes a container from its own rows alone.
void Build(TWinControl& form, const Table& rows, Arrangement formArrangement)
{
    Builder b(form, formArrangement);
    for (const Row& r : rows)
        b.Add(r);
    b.Finish();
}

} // namespace platform::ui::table
