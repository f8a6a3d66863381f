/*
 * Shows a dataset as rows and columns, moves through it by mouse and keyboard, and edits one cell
 * at a time. Columns come from the declared list or, when that is empty, from a cached list built
 * from the dataset's visible fields. The nested link turns dataset notices into repaints, drops
 * the cached columns on a state change and closes an editor whose row is no longer current. Moves
 * go through PostEdit first, while the row and column still name the edited cell. PostEdit writes
 * to the field through writeCell and does not post the dataset.
 */
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include "platform/ui/data/FieldLink.h"
#include "platform/ui/data/RowAccess.h"
#include <algorithm>

namespace platform::ui {

namespace {
// The widest a default column starts, in characters of 7 px.
constexpr int kMaxDefaultColumnChars = 40;
} // namespace

class TDBGrid::Link : public db::DataLink {
public:
    explicit Link(TDBGrid& g)
        : grid_(g)
    {
    }
    // An editor whose row went away (the dataset moved or closed) closes.
    void DataChanged(db::Field*) override
    {
        // Hiding discards the typed text, which is why the grid's own moves call PostEdit before
        // they move the dataset.
        if (grid_.Editing() && grid_.CurrentRow() != grid_.editRow_)
            grid_.editor_.Hide();
        grid_.Changed(Prop::Other);
    }
    // A column that edits the field names it by its title.
    std::string CaptionOf(const db::Field& f) const override
    {
        // Columns are matched by field pointer. One with an empty title is passed over, so a later
        // column on the same field can still supply the name.
        for (int i = 0; i < grid_.ColumnCount(); ++i)
            if (TColumn& c = grid_.Columns(i); c.Field() == &f && !c.Title.Caption.empty())
                return c.Title.Caption;
        return {};
    }
    void StateChanged() override
    {
        // The default columns are rebuilt at the next ColumnCount() or Columns() call. References
        // to the old ones dangle from then on, so do not hold a TColumn& across a state change.
        grid_.defaultValid_ = false;
        if (!Active()) {
            // The selection holds bookmarks of the dataset that has just closed, so it cannot
            // outlive it.
            grid_.selectedRows_.clear();
            grid_.editor_.Hide();
        }
        grid_.Changed(Prop::Other);
    }

private:
    TDBGrid& grid_;
};

void TColumn::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    grid_->Changed(Prop::Layout);
}

// Found by address, counting hidden columns too. A default column gives -1 once declared columns
// have taken over.
int TColumn::Index() const
{
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (&grid_->Columns(i) == this)
            return i;
    return -1;
}

// Looked up by name on each call rather than cached, so a column never keeps a pointer to a field
// of a closed dataset.
db::Field* TColumn::Field() const
{
    db::DataSet* ds = grid_->DataSet();
    return ds && ds->Active() && !FieldName.empty() ? ds->FindField(FieldName) : nullptr;
}

TDBGrid::TDBGrid(Component* owner)
    : TCustomControl(owner)
    , link_(std::make_unique<Link>(*this))
{
    SetTabStop(true);
}
TDBGrid::~TDBGrid() = default;

db::DataSource* TDBGrid::DataSource() const { return link_->GetDataSource(); }
void TDBGrid::SetDataSource(db::DataSource* s)
{
    // Cached columns and bookmarks belong to the previous dataset and are dropped with it.
    link_->SetDataSource(s);
    defaultValid_ = false;
    selectedRows_.clear();
    Changed(Prop::Other);
}
db::DataSet* TDBGrid::DataSet() const { return link_->GetDataSet(); }

TColumn& TDBGrid::AddColumn(const std::string& fieldName, const std::string& title)
{
    auto c = std::make_unique<TColumn>(*this);
    c->FieldName = fieldName;
    c->Title.Caption = title;
    // The title is settled once, here. If the dataset is still closed the field name is used, and
    // opening it later does not replace that with the display label.
    if (title.empty()) {
        db::DataSet* ds = DataSet();
        db::Field* f = ds && ds->Active() ? ds->FindField(fieldName) : nullptr;
        c->Title.Caption = f ? f->DisplayLabel() : fieldName;
    }
    // The first declared column switches the grid away from default columns altogether. The
    // returned reference stays valid while more are added, because the vector holds pointers;
    // ClearColumns() ends it.
    declared_.push_back(std::move(c));
    Changed(Prop::Layout);
    return *declared_.back();
}

void TDBGrid::ClearColumns()
{
    declared_.clear();
    defaultValid_ = false;
    Changed(Prop::Layout);
}

void TDBGrid::rebuildDefault() const
{
    if (defaultValid_)
        return;
    // Set before the dataset is checked, so a closed dataset yields a valid empty list that is not
    // rebuilt on each call. StateChanged resets the flag when the dataset opens.
    defaultValid_ = true;
    default_.clear();
    db::DataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::Field& f = ds->Fields(i);
        if (!f.Visible())
            continue;
        // Width is in pixels at 7 per character: a display width of 10 gives 70, and 60 is capped
        // at 40 and gives 280. The cast is needed because a column keeps a non-const reference to
        // its grid.
        auto c = std::make_unique<TColumn>(const_cast<TDBGrid&>(*this));
        c->FieldName = f.FieldName();
        c->Title.Caption = f.DisplayLabel();
        // A long text column gets no more than 40 characters' room, so that it never pushes the
        // columns beside it (a search's code) out of the grid.
        c->Width = std::min(f.DisplayWidth(), kMaxDefaultColumnChars) * 7;
        default_.push_back(std::move(c));
    }
}

int TDBGrid::ColumnCount() const
{
    if (!declared_.empty())
        return int(declared_.size());
    rebuildDefault();
    return int(default_.size());
}

// Uses at(), so an index out of range throws std::out_of_range; check against ColumnCount() first.
TColumn& TDBGrid::Columns(int i) const
{
    if (!declared_.empty())
        return *declared_.at(size_t(i));
    rebuildDefault();
    return *default_.at(size_t(i));
}

void TDBGrid::SetSelectedIndex(int i)
{
    int n = ColumnCount();
    // Out-of-range indexes are ignored, which lets the arrow keys pass selected_ - 1 or + 1
    // without checking the ends.
    if (n == 0 || i < 0 || i >= n || i == selected_)
        return;
    // Must run before selected_ changes, because PostEdit writes to the column selected_ names. If
    // the field refuses the text, the exception leaves the selection where it was. OnColExit then
    // still sees the old column and OnColEnter the new one.
    PostEdit();
    if (OnColExit) {
        NotifyEvent h = OnColExit;
        h(this);
    }
    selected_ = i;
    Changed(Prop::Other);
    if (OnColEnter) {
        NotifyEvent h = OnColEnter;
        h(this);
    }
}

db::Field* TDBGrid::SelectedField() const
{
    // The range is checked because the column list can shrink without selected_ being adjusted.
    return selected_ >= 0 && selected_ < ColumnCount() ? Columns(selected_).Field() : nullptr;
}

bool TDBGrid::RowSelected(int row) const
{
    db::DataSet* ds = DataSet();
    if (!ds || row < 0 || row >= ds->rowCount())
        return false;
    // Rows are compared by bookmark, as the selection stores records rather than row numbers.
    db::Bookmark b = ds->rowBookmark(row);
    return std::find(selectedRows_.begin(), selectedRows_.end(), b) != selectedRows_.end();
}

void TDBGrid::ClearSelectedRows()
{
    selectedRows_.clear();
    Changed(Prop::Other);
}

int TDBGrid::RowCount() const
{
    db::DataSet* ds = DataSet();
    return ds ? rows::Count(*ds) : 0;
}

int TDBGrid::CurrentRow() const
{
    db::DataSet* ds = DataSet();
    return ds ? rows::Current(*ds) : -1;
}

db::Variant TDBGrid::Value(int row, int column) const
{
    db::DataSet* ds = DataSet();
    db::Field* f = column >= 0 && column < ColumnCount() ? Columns(column).Field() : nullptr;
    if (!ds || !f)
        return {};
    return rows::Value(*ds, row, f->Index());
}

std::string TDBGrid::DisplayText(int row, int column) const
{
    // A column out of range or without a field gives empty text.
    db::Field* f = column >= 0 && column < ColumnCount() ? Columns(column).Field() : nullptr;
    if (!f)
        return {};
    if (row == CurrentRow())
        return f->DisplayText(); // the current row goes through the field's own text
    return rows::DisplayText(Value(row, column), f);
}

std::string TDBGrid::LongestText(int column) const
{
    return column >= 0 && column < ColumnCount() ? rows::LongestText(Columns(column).Field()) : std::string();
}

CellStyle TDBGrid::CellStyleAt(int row, int column) const
{
    CellStyle s;
    if (column < 0 || column >= ColumnCount())
        return s;
    TColumn& c = Columns(column);
    s.color = c.Color;
    s.fontColor = c.Font.Color;
    s.fontStyle = c.Font.Style;
    s.alignment = c.Alignment;
    bool current = row == CurrentRow();
    // With dgRowSelect the cells of the current row all count as selected; without it, just the
    // cell at selected_ is highlighted as focused. Rows picked by multi-select are highlighted
    // either way.
    s.selected = (current && (Options & dgRowSelect)) || RowSelected(row);
    s.focused = current && column == selected_;
    s.focusMark = s.focused && Focused();
    if (s.selected || s.focused) {
        s.color = clHighlight;
        s.fontColor = clHighlightText;
    }
    // The handler runs after the highlight colors are set, so it can override them.
    // KeepSelectionLegible comes last in order to work on the handler's result.
    if (OnDrawColumnCell) {
        auto h = OnDrawColumnCell;
        h(const_cast<TDBGrid&>(*this), row, c, s);
    }
    KeepSelectionLegible(s);
    return s;
}

// A cell is editable when the grid, its options, the column, the field and the dataset all allow
// it. Calculated fields are refused.
bool TDBGrid::CanEditCell(int column) const
{
    if (readOnly_ || !(Options & dgEditing) || column < 0 || column >= ColumnCount())
        return false;
    TColumn& c = Columns(column);
    db::Field* f = c.Field();
    return !c.ReadOnly && f && !f->ReadOnly() && !f->Calculated() && f->GetDataSet().CanModify();
}

void TDBGrid::UserClickCell(int row, int column, ShiftState shift)
{
    db::DataSet* ds = DataSet();
    if (!ds || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // A click on the cell already being edited keeps its editor open. Otherwise the text is
        // written before MoveTo, since the move makes the link hide the editor. A refusal throws
        // out of the lambda, so the row does not move.
        if (row != rows::Current(*ds) || column != selected_)
            PostEdit();
        rows::MoveTo(*ds, row);
        // The dataset may not have arrived at the row; selection and column then stay unchanged.
        if (rows::Current(*ds) != row)
            return;
        if (Options & dgMultiSelect) {
            db::Bookmark b = ds->GetBookmark();
            auto it = std::find(selectedRows_.begin(), selectedRows_.end(), b);
            // Ctrl toggles the row, a plain click replaces the selection. With rows 2 and 5
            // selected, Ctrl on 5 leaves 2, while a plain click on 7 leaves just 7.
            if (shift & ssCtrl) {
                if (it == selectedRows_.end())
                    selectedRows_.push_back(b);
                else
                    selectedRows_.erase(it);
            } else {
                selectedRows_.assign(1, b);
            }
            Changed(Prop::Other);
        }
        SetSelectedIndex(column);
        if (OnCellClick && column >= 0 && column < ColumnCount()) {
            auto h = OnCellClick;
            h(*this, Columns(column));
        }
    });
}

void TDBGrid::UserDblClickCell(int row, int column)
{
    db::DataSet* ds = DataSet();
    if (!ds || !EnabledInParents())
        return;
    Application().Guard(this, [&] {
        // Same order as a single click: write, move, check the arrival, then change the column.
        if (row != rows::Current(*ds) || column != selected_)
            PostEdit();
        rows::MoveTo(*ds, row);
        if (rows::Current(*ds) != row)
            return;
        SetSelectedIndex(column);
        // A handler replaces the default action, so the editor does not open by itself when one is
        // set.
        if (OnDblClick) {
            NotifyEvent h = OnDblClick;
            h(this);
        } else {
            ShowEdit(); // an editable cell opens its editor
        }
    });
}

void TDBGrid::UserTitleClick(int column)
{
    if (!EnabledInParents() || column < 0 || column >= ColumnCount())
        return;
    Application().Guard(this, [&] {
        // Without a handler a title click does nothing.
        if (OnTitleClick) {
            auto h = OnTitleClick;
            h(*this, Columns(column));
        }
    });
}

bool TDBGrid::UserEditCell(int row, int column, const std::string& text)
{
    db::DataSet* ds = DataSet();
    if (!ds || !CanEditCell(column))
        return false;
    // Becomes true after writeCell returns, so an exception or a row that could not be reached
    // leaves it false.
    bool ok = false;
    Application().Guard(this, [&] {
        if (row != rows::Current(*ds) || column != selected_)
            PostEdit();
        rows::MoveTo(*ds, row);
        if (rows::Current(*ds) != row)
            return;
        SetSelectedIndex(column);
        writeCell(row, column, text);
        ok = true;
    });
    return ok;
}

void TDBGrid::writeCell(int row, int column, const std::string& text)
{
    db::DataSet& ds = *DataSet();
    // Checked again here because PostEdit passes the remembered editRow_, and the dataset may have
    // moved or become read-only since the editor opened.
    if (rows::Current(ds) != row || !CanEditCell(column))
        return;
    TColumn& c = Columns(column);
    db::Field* f = c.Field();
    // taken before the edit begins: a grid of default columns makes them anew when its dataset changes state
    const std::string caption = !c.Title.Caption.empty() ? c.Title.Caption : f->DisplayLabel();
    // A dataset already in edit or insert is written as it stands. After Edit() the column c may
    // be gone, so just the saved caption and f, which belongs to the dataset, are used.
    if (ds.State() == db::DataSetState::Browse)
        ds.Edit();
    WriteNamingCaption(caption, [&] { f->SetText(text); });
}

bool TDBGrid::ShowEdit(std::optional<std::string> start)
{
    db::DataSet* ds = DataSet();
    if (!ds || !ds->Active() || CurrentRow() < 0 || !CanEditCell(selected_))
        return false;
    // An editor that is already open keeps its text, and start is ignored.
    if (editor_.Open())
        return true;
    // Remembered so that PostEdit writes to this row and the link can tell when the dataset has
    // left it.
    editRow_ = CurrentRow();
    std::string text = start ? *start : Columns(selected_).Field()->Text();
    editor_.Show(EditorKind::Text, std::move(text), start.has_value());
    Changed(Prop::Other);
    return true;
}

// Closes the editor without writing; what was typed is lost. Call PostEdit to keep it.
void TDBGrid::HideEdit()
{
    if (editor_.Hide())
        Changed(Prop::Other);
}

void TDBGrid::PostEdit()
{
    if (!editor_.Open())
        return;
    // written while the editor is still open: a refusal leaves it open with what was typed
    if (editor_.Changed())
        writeCell(editRow_, selected_, editor_.Text());
    HideEdit();
}

bool TDBGrid::UserPostEdit()
{
    return Application().Guard(this, [&] { PostEdit(); });
}

void TDBGrid::FinishEdit() { PostEdit(); }

// Tells whether Escape has work to do here: an open editor to close, or a row edit to cancel.
bool TDBGrid::WantsEscape() const
{
    if (Editing())
        return true;
    const db::DataSet* ds = DataSet();
    return !ReadOnly() && ds && ds->Active() && ds->InEditMode();
}

void TDBGrid::DefaultKeyDown(Key& key, ShiftState shift)
{
    db::DataSet* ds = DataSet();
    // The original key is kept because PostMove clears key and then still needs it for the row
    // move below.
    const Key k = key;
    switch (editor_.KeyOf(k, shift, false, false)) {
    case EditorKey::Open:
        if (ShowEdit())
            key = 0;
        return;
    case EditorKey::Post:
        // Cleared before PostEdit, so the key counts as handled even when the field refuses the
        // text and throws.
        key = 0;
        PostEdit();
        return;
    case EditorKey::Cancel:
        key = 0;
        // Drops the typed text alone. The row's own edit is cancelled further down, by an Escape
        // that arrives with no editor open.
        HideEdit();
        return;
    case EditorKey::PostMove:
        key = 0;
        PostEdit();
        break; // then the row moves
    case EditorKey::PostNext:
        key = 0;
        PostEdit();
        // Moves the focus to another control of the form, backwards with Shift. A refused text
        // throws before this, so the focus stays.
        if (TForm* f = ParentForm())
            f->SelectNext(this, !(shift & ssShift), true);
        return;
    case EditorKey::List:
    case EditorKey::None:
        // the open editor keeps its other keys (the caret, the characters)
        if (editor_.Open())
            return;
        break;
    }
    if (k == VK_ESCAPE && WantsEscape()) {
        ds->Cancel();
        key = 0;
        return;
    }
    switch (k) {
    case VK_UP:
        if (ds && ds->Active())
            ds->Prior();
        break;
    case VK_DOWN:
        if (ds && ds->Active())
            ds->Next();
        break;
    case VK_LEFT:
        SetSelectedIndex(selected_ - 1);
        break;
    case VK_RIGHT:
        SetSelectedIndex(selected_ + 1);
        break;
    case VK_HOME:
        // Ctrl+Home goes to the first row; plain Home, or Ctrl+Home on a closed dataset, goes to
        // the first column. End mirrors this.
        if ((shift & ssCtrl) && ds && ds->Active())
            ds->First();
        else
            SetSelectedIndex(0);
        break;
    case VK_END:
        if ((shift & ssCtrl) && ds && ds->Active())
            ds->Last();
        else
            SetSelectedIndex(ColumnCount() - 1);
        break;
    default:
        return;
    }
    // The navigation keys are consumed even when nothing could move, as with Left on column 0.
    key = 0;
}

void TDBGrid::DefaultKeyPress(char32_t& key)
{
    if (key == U'\r') {
        // Enter moves to the next column, once the editor took it (a refusal keeps the cell)
        int n = ColumnCount();
        // Wraps from the last column to the first: with 4 columns, (3 + 1) % 4 gives 0. The row
        // does not change.
        if (n > 0 && !editor_.Open())
            SetSelectedIndex((selected_ + 1) % n);
        key = 0;
        return;
    }
    // Control characters and 127 open no editor. If ShowEdit refuses, for instance on a read-only
    // column, key is left as it was.
    if (editor_.Open() || key < 32 || key == 127)
        return;
    // a typed character opens the selected cell's editor with it
    if (ShowEdit(text::Encode(key)))
        key = 0;
}

} // namespace platform::ui
