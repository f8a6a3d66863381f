#pragma once
// How a container arranges its children without pixel positions: rows and columns of controls,
// caption + editor pairs, tool bars and button rows, and controls that take the space left over
// (grids, memos, tab pages). The description is data on the model (tests read it); the front end
// turns it into its own layouts, so sizes follow fonts and texts. Children a layout does not list
// keep their own bounds.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

class TControl;
class TWinControl;

struct LayoutItem {
    enum class Kind {
        Control, // one child control
        Row, // items left to right
        Column, // items top to bottom
        Fields, // caption + editor pairs, one pair a line, the captions in a column of their own
        Bar, // the container's own children left to right, in their order (tool bars)
        Spring, // empty space: what is left over, or a fixed gap of `chars` characters
        Background, // a control that fills the whole container behind the others (a picture)
    };
    Kind kind = Kind::Control;
    TControl* control = nullptr;
    // Row, Column: the items; Fields: caption, editor, caption, editor, ...
    std::vector<LayoutItem> items;
    // Share of the space left over along the direction of the enclosing row or column (0: the
    // item keeps its natural size).
    int stretch = 0;
    // A width in average characters of the control's font: its width when it keeps its natural
    // size, its least width when it stretches (0: its natural width).
    int chars = 0;
    // A height in lines of editors (0: its natural height); a control grid's rows, a list's lines.
    int lines = 0;
    // The outermost group of a container keeps a margin to its edges unless this is false (a
    // tool bar's buttons reach its edges); nested groups never add one.
    bool margins = true;

    LayoutItem() = default;
    LayoutItem(TControl* c)
        : control(c)
    {
    } // NOLINT: a control stands for itself in a list

    // Every control the item names, depth first.
    void CollectControls(std::vector<TControl*>& out) const;
    bool Names(const TControl* c) const;
    // Drops a control from the description (it left the container).
    void Remove(const TControl* c);
};

// The caption a caption + editor pair of its containers' layouts puts before `editor` (or before
// the group that holds it), without its accelerator mark; empty when none does.
std::string CaptionBeside(const TControl& editor);

namespace layout {

// A control at its natural size; `chars` sets its width in average characters.
LayoutItem Item(TControl* c, int chars = 0);
// A control that takes the space left over; it asks for at least `lines` editor lines of height
// and `chars` characters of width.
LayoutItem Fill(TControl* c, int lines = 0, int chars = 0);
LayoutItem Row(std::vector<LayoutItem> items);
LayoutItem Column(std::vector<LayoutItem> items);
// Caption + editor pairs.
LayoutItem Fields(std::vector<std::pair<TControl*, LayoutItem>> pairs);
// The container's children in a row, in their order (a tool bar, a row of buttons).
LayoutItem Bar();
LayoutItem Spring();
// A fixed gap as wide as `chars` average characters (lines a row up with the one below).
LayoutItem Gap(int chars);
LayoutItem Background(TControl* c);
// The same item sharing the space left over (weight `stretch`).
LayoutItem Stretched(LayoutItem item, int stretch = 1);
// The same group reaching the container's edges (no margin): tool bars and panels stacked on a form.
LayoutItem Flush(LayoutItem item);

} // namespace layout

} // namespace platform::ui
