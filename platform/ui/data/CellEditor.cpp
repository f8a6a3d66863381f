/*
 * Holds the state of a cell editor and maps keys to its actions. Show starts an edit, Hide
 * discards its texts, and KeyOf only classifies a key: acting on the answer is left to the caller.
 */
#include "platform/ui/data/CellEditor.h"

namespace platform::ui {

void CellEditor::Show(EditorKind kind, std::string start, bool typed, std::vector<std::string> items, bool dropped)
{
    open_ = true;
    kind_ = kind;
    typed_ = typed;
    text_ = start;
    start_ = std::move(start);
    items_ = std::move(items);
    // Comes after kind_ is set, because SetDropped refuses a list for kinds without one.
    SetDropped(dropped);
}

bool CellEditor::Hide()
{
    if (!open_)
        return false;
    open_ = typed_ = dropped_ = false;
    start_.clear();
    text_.clear();
    items_.clear();
    return true;
}

EditorKey CellEditor::KeyOf(Key key, ShiftState shift, bool listCell, bool opensOnReturn) const
{
    const bool ctrl = shift & ssCtrl, alt = shift & ssAlt;
    // Tested before the Ctrl and Alt exit below, which would otherwise swallow Alt+Down. Alt+F4 is
    // not taken.
    if (listCell && ((key == VK_DOWN && alt && !ctrl) || (key == VK_F4 && !alt && !ctrl)))
        return EditorKey::List;
    if (ctrl || alt)
        return EditorKey::None;
    if (key == VK_TAB)
        return open_ ? EditorKey::PostNext : EditorKey::None;
    if (!open_)
        return key == VK_F2 || (key == VK_RETURN && opensOnReturn) ? EditorKey::Open : EditorKey::None;
    switch (key) {
    case VK_RETURN:
        return EditorKey::Post;
    case VK_ESCAPE:
        return EditorKey::Cancel;
    case VK_UP:
    case VK_DOWN:
        return EditorKey::PostMove;
    default:
        return EditorKey::None;
    }
}

} // namespace platform::ui
