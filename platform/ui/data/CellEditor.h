#pragma once
// The in-place editor of a grid's focused cell, as the grid model keeps it. What a person types
// stays here until the grid hands it to the cell, so that every way of leaving the cell (Enter,
// Tab, the arrows, a click elsewhere, the focus leaving the grid) runs the same write, with the
// column's validation and lookup. The front end shows the editor while it is open and reports
// each change of its text.
#include "platform/ui/Events.h"
#include <string>
#include <vector>

namespace platform::ui {

// What a column edits with.
enum class EditorKind { Text, ButtonEdit, ComboBox, LookupComboBox, CheckBox, Memo, Hyperlink };

// A key's meaning for a grid's cell editor.
enum class EditorKey {
    None, // not the editor's: the grid (or the open editor's caret) handles it
    Open, // F2, or Enter on a grid that opens its editor with it
    List, // Alt+Down or F4 on a list cell: the editor opens with its list dropped down, or an open
          // editor's list drops down or goes up
    Post, // Enter: the text goes into the cell and the editor closes
    PostMove, // Up or Down: the text goes into the cell, then the row moves
    PostNext, // Tab or Shift+Tab: the text goes into the cell, then the focus moves on
    Cancel, // Escape: the editor closes and the cell keeps its value
};

class CellEditor {
public:
    bool Open() const { return open_; }
    EditorKind Kind() const { return kind_; }
    // The texts a list cell offers (a combo box's items, a lookup's descriptions).
    const std::vector<std::string>& Items() const { return items_; }
    bool HasList() const { return kind_ == EditorKind::ComboBox || kind_ == EditorKind::LookupComboBox; }
    // The text it started with: the cell's value, or the character that opened it.
    const std::string& StartText() const { return start_; }
    bool Typed() const { return typed_; }
    // What it holds now; the front end reports each change (none while it is closed).
    const std::string& Text() const { return text_; }
    void SetText(std::string text)
    {
        if (open_)
            text_ = std::move(text);
    }
    // Whether writing it would change the cell.
    bool Changed() const { return typed_ || text_ != start_; }
    bool Dropped() const { return dropped_; }
    void SetDropped(bool v) { dropped_ = v && HasList(); }

    void Show(EditorKind kind, std::string start, bool typed, std::vector<std::string> items = {},
              bool dropped = false);
    // Closes it; false when it was not open.
    bool Hide();

    // What `key` means to the editor; `opensOnReturn`: the grid opens its editor with Enter.
    EditorKey KeyOf(Key key, ShiftState shift, bool listCell, bool opensOnReturn) const;

private:
    bool open_ = false, typed_ = false, dropped_ = false;
    EditorKind kind_ = EditorKind::Text;
    std::string start_, text_;
    std::vector<std::string> items_;
};

} // namespace platform::ui
