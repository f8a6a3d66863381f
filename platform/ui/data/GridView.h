#pragma once
// Grid views in the style of the component pack the module's screens use: a grid control
// (TcxGrid) showing a table view or a banded table view whose columns are bound to the fields of
// a data source's dataset. The view reads the dataset's rows where they are (sorting keeps only
// an order of row numbers), so a view over 100,000 rows costs no copy of them.
//
// A person's actions come in through the User* entry points (each catches what escapes to the
// application's handler): focusing a row or a column (the change events can refuse it by
// raising), editing a cell (validation can refuse the value with an error text), clicking a
// cell's button, a header, a row. The front end paints rows in view order with the style that
// CellStyleAt gives (style sheet, alternating rows, custom-draw handlers).
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/CellEditor.h"
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxGrid;

enum class SortOrder { None, Ascending, Descending };
enum class SummaryKind { None, Sum, Count, Min, Max, Average };

// How one cell is drawn; custom-draw handlers change it.
struct CellStyle {
    Color color = clWindow;
    Color fontColor = clWindowText;
    FontStyles fontStyle = 0;
    Alignment alignment = Alignment::LeftJustify;
    bool selected = false; // the focused or a selected row
    bool focused = false; // the focused cell
    bool focusMark = false; // the focused cell of a grid that has the focus: drawn framed
    // A picture the cell shows in place of its text, its top-left corner this many pixels right of
    // and below the cell's (empty: none, the text shows).
    Picture picture;
    int pictureLeft = 0, pictureTop = 0;
};

// A selected cell whose text colour a handler or style chose reads on its background: a dark
// text on the dark selection gets a light selection behind it instead (a refused row's red stays
// red and readable).
void KeepSelectionLegible(CellStyle& s);

// A named style (background, text colour, font style).
class TcxStyle : public Component {
public:
    ZEPTA_UI_CLASS(TcxStyle, Component)
    using Component::Component;
    std::optional<ui::Color> Color;
    std::optional<ui::Color> TextColor;
    std::optional<FontStyles> FontStyle;
    void ApplyTo(CellStyle& s) const;
};

// The styles a view takes from a style sheet ("Default" in the module's screens).
class TcxGridTableViewStyleSheet : public Component {
public:
    ZEPTA_UI_CLASS(TcxGridTableViewStyleSheet, Component)
    using Component::Component;
    std::string Caption;
    TcxStyle* Content = nullptr;
    TcxStyle* ContentEven = nullptr;
    TcxStyle* ContentOdd = nullptr;
    TcxStyle* Header = nullptr;
    TcxStyle* Footer = nullptr;
    TcxStyle* Selection = nullptr;
    TcxStyle* Inactive = nullptr;

protected:
    void Notification(Component* removed) override;
};

// The editing settings of a column ("Properties").
struct ColumnProperties {
    EditorKind Kind = EditorKind::Text;
    // A combo or lookup cell: its editor offers a list.
    bool HasList() const { return Kind == EditorKind::ComboBox || Kind == EditorKind::LookupComboBox; }
    ui::CharCase CharCase = ui::CharCase::Normal;
    bool ReadOnly = false;
    ui::Alignment Alignment = ui::Alignment::LeftJustify;
    std::string DisplayFormat; // numbers and dates: the format of the shown text
    std::vector<std::string> Items; // combo box
    // Lookup combo box: the list rows, their key field (what the cell stores) and the fields
    // shown (the first of them is the description a person sees, picks and types).
    db::DataSource* ListSource = nullptr;
    std::string KeyFieldNames, ListFieldNames;
    std::string ValueChecked = "True", ValueUnchecked = "False"; // check box
    // Runs when an edited value is about to be accepted: set error (and errorText) to refuse it;
    // the handler may also change the value.
    std::function<void(TcxGridDBColumn& column, db::Variant& value, std::string& errorText, bool& error)> OnValidate;
    std::function<void(TcxGridDBColumn& column, int buttonIndex)> OnButtonClick;
    std::function<void(TcxGridDBColumn& column)> OnChange;
};

struct ColumnSummary {
    SummaryKind FooterKind = SummaryKind::None;
    std::string FooterFormat; // "Total:,0", "##,###,##0.00"
};

class TcxGridDBColumn : public Component {
public:
    ZEPTA_UI_CLASS(TcxGridDBColumn, Component)
    TcxGridDBColumn(Component* owner, TcxGridDBTableView* view);
    ~TcxGridDBColumn() override;

    TcxGridDBTableView* GridView() const { return view_; }
    int Index() const; // position among the view's columns
    void SetIndex(int i);

    struct {
        std::string FieldName;
    } DataBinding;
    void SetFieldName(const std::string& name);
    // The bound field, nullptr when there is none (a column without a field).
    db::Field* Field() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int Width() const { return width_; }
    void SetWidth(int w);
    // Options.Editing / Options.Focusing; changeable while the grid runs.
    bool Editable() const { return editable_; }
    void SetEditable(bool v);
    bool Focusable() const { return focusable_; }
    void SetFocusable(bool v);
    Alignment HeaderAlignmentHorz = Alignment::LeftJustify;
    SortOrder GetSortOrder() const { return sortOrder_; }
    void SetSortOrder(SortOrder s);
    int SortIndex() const { return sortIndex_; }

    ColumnProperties Properties;
    ColumnSummary Summary;
    TcxStyle* StyleContent = nullptr;

    // Custom drawing of this column's cells (after the view's own handler).
    std::function<void(TcxGridDBTableView& view, int viewRow, TcxGridDBColumn& column, CellStyle& style)>
        OnCustomDrawCell;
    // The shown text of a cell may be replaced.
    std::function<void(TcxGridDBColumn& column, int viewRow, std::string& text)> OnGetDisplayText;

protected:
    void Notification(Component* removed) override;
    void BeforeDestruction() override;

private:
    friend class TcxGridDBTableView;
    TcxGridDBTableView* view_;
    std::string caption_;
    bool visible_ = true, editable_ = true, focusable_ = true;
    int width_ = 64;
    SortOrder sortOrder_ = SortOrder::None;
    int sortIndex_ = -1;
};

class TcxGridDBTableView : public Component {
public:
    ZEPTA_UI_CLASS(TcxGridDBTableView, Component)
    explicit TcxGridDBTableView(Component* owner);
    ~TcxGridDBTableView() override;

    // ---- data ----
    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* s);
    db::DataSet* DataSet() const;

    // ---- columns (owned by the view's owner, named like the rest of the form) ----
    virtual TcxGridDBColumn* CreateColumn(const std::string& name = {});
    int ColumnCount() const { return int(columns_.size()); }
    TcxGridDBColumn* Columns(int i) const { return columns_.at(size_t(i)); }
    TcxGridDBColumn* GetColumnByFieldName(const std::string& name) const;
    // Visible columns in order.
    std::vector<TcxGridDBColumn*> VisibleColumns() const;

    // ---- options ----
    struct {
        bool Editing = true, Inserting = true, Deleting = true, Appending = false;
    } OptionsData;
    struct {
        bool Header = true, Footer = false, GroupByBox = true, ColumnAutoWidth = false, Indicator = false;
    } OptionsView;
    struct {
        bool MultiSelect = false, CellSelect = true, HideSelection = false;
    } OptionsSelection;
    struct {
        bool HeaderClickSorts = true; // a header click sorts by that column
    } OptionsCustomize;
    TcxGridTableViewStyleSheet* StyleSheet() const { return styleSheet_; }
    void SetStyleSheet(TcxGridTableViewStyleSheet* s);
    TcxStyle* StyleContentEven = nullptr;
    TcxStyle* StyleContentOdd = nullptr;
    TcxStyle* StyleSelection = nullptr;
    TcxGrid* Control() const { return grid_; }

    // ---- rows in view order ----
    // The rows shown: the dataset's rows, and the row being inserted while there is one.
    int RowCount() const;
    // The view row of the row being inserted (where it goes; last when the view is sorted), -1
    // when none is.
    int InsertedRowIndex() const;
    // The dataset row (0-based, dataset order) shown at view row `viewRow`; -1 for the row being
    // inserted.
    int RecordIndex(int viewRow) const;
    int ViewRowOfRecord(int record) const;
    db::Variant Value(int viewRow, const TcxGridDBColumn& column) const;
    std::string DisplayText(int viewRow, const TcxGridDBColumn& column) const;
    // Calls fn for each row in view order (index, record).
    void ForEachRow(const std::function<void(int viewRow, int record)>& fn) const;

    // ---- focus ----
    int FocusedRowIndex() const;
    // Moves the focus (and the dataset) to view row `viewRow`; OnCanFocusRecord may refuse,
    // then the dataset's scroll events, then OnFocusedRecordChanged. Errors propagate.
    void SetFocusedRowIndex(int viewRow);
    TcxGridDBColumn* FocusedColumn() const { return focusedColumn_; }
    // Makes `c` the focused column (visible and focusable only); OnFocusedItemChanged runs
    // after the change, and an exception it raises (a silent abort too) puts the previous
    // column back and propagates.
    void SetFocusedColumn(TcxGridDBColumn* c);

    // ---- selection (multi-select: dataset rows in the order they were selected) ----
    const std::vector<int>& SelectedRecords() const { return selected_; }
    int SelectedRowCount() const { return int(selected_.size()); }
    bool IsRowSelected(int viewRow) const;
    void ClearSelection();

    // ---- sorting ----
    void ClearSorting();

    // ---- footer ----
    db::Variant FooterValue(const TcxGridDBColumn& column) const;
    std::string FooterText(const TcxGridDBColumn& column) const;

    // ---- drawing ----
    CellStyle CellStyleAt(int viewRow, TcxGridDBColumn& column) const;

    // ---- update batches: no notices (and no row reading) until the last EndUpdate ----
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }
    // Reads the rows again (order, sums).
    void Invalidate();

    // ---- a person's actions ----
    bool UserFocusRow(int viewRow);
    bool UserFocusColumn(TcxGridDBColumn* c);
    // A click on a row (the selection follows the shift state with MultiSelect); OnCellClick.
    bool UserClickCell(int viewRow, TcxGridDBColumn* c, ShiftState shift = 0);
    void UserDblClickCell(int viewRow, TcxGridDBColumn* c);
    // Edits a cell with a typed or chosen text: the row and column take the focus, the column's
    // case rule applies, a lookup cell finds the list row the text describes (none: refused
    // with a message naming the column), OnEditing may refuse, the validation may refuse (its
    // error text goes to the application's handler), then the field takes the value (the
    // dataset goes into edit).
    bool UserEditCell(int viewRow, TcxGridDBColumn* c, const std::string& text);
    // A combo cell's item, a lookup cell's list row (its key goes into the field), a check cell.
    bool UserPickItem(int viewRow, TcxGridDBColumn* c, int item);
    bool UserToggleCheck(int viewRow, TcxGridDBColumn* c);
    void UserButtonClick(int viewRow, TcxGridDBColumn* c, int buttonIndex = 0);
    void UserHeaderClick(TcxGridDBColumn* c);
    // Whether a person may edit this cell now.
    bool CanEditCell(const TcxGridDBColumn& c) const;

    // The descriptions a lookup cell's list offers, in the list's order (a combo cell: its items).
    std::vector<std::string> ListTexts(const TcxGridDBColumn& c) const;
    // The texts a column is wide enough to show whole: its list's (a combo or lookup cell), else
    // the longest its format shows (RowAccess.h); none where nothing bounds its values.
    std::vector<std::string> LongestTexts(const TcxGridDBColumn& c) const;

    // ---- the cell editor: open over the focused cell while a person types into it ----
    // F2, Enter, a double click or a typed character opens it; Alt+Down or F4 opens a list
    // cell's with its list dropped down. The front end shows it and reports its text
    // (SetEditText). What it holds goes into the cell (PostEdit) on Enter, the arrows, a move
    // to another cell and the focus leaving the grid; Escape drops it.
    bool Editing() const { return editor_.Open(); }
    const CellEditor& Editor() const { return editor_; }
    // The text the editor starts with: the cell's value (without its display format; a list
    // cell's description), or the character that opened it (EditTyped).
    const std::string& EditStartText() const { return editor_.StartText(); }
    bool EditTyped() const { return editor_.Typed(); }
    // Opens the editor on the focused cell; false when that cell cannot be edited now.
    bool ShowEdit(std::optional<std::string> start = std::nullopt, bool dropDown = false);
    // Closes the editor, dropping what it holds.
    void HideEdit();
    void SetEditText(const std::string& text) { editor_.SetText(text); }
    void SetEditDropped(bool dropped);
    // Hands the open editor's text to its cell as UserEditCell does and closes the editor; a
    // text left as it started only closes it. A refusal raises (the editor stays open with what
    // was typed, so nothing is lost).
    void PostEdit();
    // The same as a person's step: a refusal goes to the application's handler; false then.
    bool UserPostEdit();
    // A list item chosen in the open editor's list: the cell takes it and the editor closes.
    bool UserPickEditItem(int item);

    // ---- events ----
    std::function<void(TcxGridDBTableView& view, TcxGridDBColumn* prev, TcxGridDBColumn* focused)> OnFocusedItemChanged;
    std::function<void(TcxGridDBTableView& view, int prevRow, int focusedRow)> OnFocusedRecordChanged;
    std::function<void(TcxGridDBTableView& view, int record, bool& allow)> OnCanFocusRecord;
    std::function<void(TcxGridDBTableView& view, TcxGridDBColumn& column, bool& allow)> OnEditing;
    std::function<void(TcxGridDBTableView& view, TcxGridDBColumn& column)> OnEditValueChanged;
    std::function<void(TcxGridDBTableView& view, int viewRow, TcxGridDBColumn& column, CellStyle& style)>
        OnCustomDrawCell;
    std::function<void(TcxGridDBTableView& view, TcxGridDBColumn& column)> OnColumnHeaderClick;
    std::function<void(TcxGridDBTableView& view, int viewRow, TcxGridDBColumn* column, ShiftState shift, bool& handled)>
        OnCellClick;
    std::function<void(TcxGridDBTableView& view, int viewRow, TcxGridDBColumn* column)> OnCellDblClick;
    std::function<void(TcxGridDBTableView& view)> OnSelectionChanged;

protected:
    void Notification(Component* removed) override;
    void BeforeDestruction() override;
    void addColumn(TcxGridDBColumn* c);
    void Notify(Prop what) const;

private:
    friend class TcxGridDBColumn;
    friend class TcxGrid;
    class Link;
    struct Summary;
    void removeColumn(TcxGridDBColumn* c);
    void rowsChanged();
    void ensureOrder() const;
    const Summary& summary(const TcxGridDBColumn& c) const;
    int fieldIndex(const TcxGridDBColumn& c) const;
    void focusFirstColumn();
    bool writeCell(int viewRow, TcxGridDBColumn& c, db::Variant value, bool validate);
    db::Variant cellValue(const TcxGridDBColumn& c, const std::string& text) const;

    std::unique_ptr<Link> link_;
    std::vector<TcxGridDBColumn*> columns_;
    TcxGridDBColumn* focusedColumn_ = nullptr;
    TcxGridTableViewStyleSheet* styleSheet_ = nullptr;
    TcxGrid* grid_ = nullptr;
    std::vector<int> selected_;
    int anchor_ = -1;
    CellEditor editor_;
    int updateCount_ = 0;
    bool pendingNotice_ = false;
    // view order when sorted (dataset row numbers); empty: dataset order
    mutable std::vector<int> order_;
    mutable bool orderValid_ = false;
    mutable std::vector<std::pair<const TcxGridDBColumn*, std::unique_ptr<Summary>>> sums_;
};

// A band of a banded view: a caption over some columns, with its width.
struct TcxGridBand {
    std::string Caption;
    int Width = 0;
    bool Visible = true;
    int Index = 0;
};

class TcxGridDBBandedColumn : public TcxGridDBColumn {
public:
    ZEPTA_UI_CLASS(TcxGridDBBandedColumn, TcxGridDBColumn)
    using TcxGridDBColumn::TcxGridDBColumn;
    struct {
        int BandIndex = 0, ColIndex = 0, RowIndex = 0;
    } Position;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
public:
    ZEPTA_UI_CLASS(TcxGridDBBandedTableView, TcxGridDBTableView)
    using TcxGridDBTableView::TcxGridDBTableView;
    TcxGridDBColumn* CreateColumn(const std::string& name = {}) override;
    TcxGridDBBandedColumn* CreateBandedColumn(const std::string& name, int bandIndex);
    TcxGridBand& AddBand(const std::string& caption, int width = 0);
    int BandCount() const { return int(bands_.size()); }
    TcxGridBand& Bands(int i) { return *bands_.at(size_t(i)); }
    const TcxGridBand& Bands(int i) const { return *bands_.at(size_t(i)); }
    void SetBandWidth(int i, int width);
    // Visible columns of band i, in their order.
    std::vector<TcxGridDBBandedColumn*> BandColumns(int i) const;
    // The headings drawn over the columns: one for each run of visible columns (in the order
    // VisibleColumns gives) that stand in the same visible band, with that band's caption (an
    // untitled band has an empty one).
    struct BandHeading {
        std::string Caption;
        int Band = 0;
        int First = 0, Count = 0; // positions among the visible columns
    };
    std::vector<BandHeading> BandHeadings() const;

private:
    std::vector<std::unique_ptr<TcxGridBand>> bands_;
};

// The grid control: shows its active view, takes the keys and the focus.
class TcxGrid : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TcxGrid, TCustomControl)
    explicit TcxGrid(Component* owner);
    ~TcxGrid() override;
    TcxGridDBTableView* ActiveView() const { return view_; }
    void SetActiveView(TcxGridDBTableView* v);
    // An editable view takes Enter (it opens and closes the cell editor) and Escape (it closes
    // the editor, or gives up the row being changed).
    bool WantsReturn() const override;
    bool WantsEscape() const override;
    // An open editor takes Tab: what it holds goes into its cell, then the focus moves on (also
    // when the grid is the form's only control).
    bool WantsTab() const override { return EditingInPlace(); }
    bool EditingInPlace() const override { return view_ && view_->Editing(); }
    // Leaving the grid hands the open editor's text to its cell; a refusal keeps the focus.
    void FinishEdit() override;

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;
    void DefaultKeyPress(char32_t& key) override;
    void Notification(Component* removed) override;

private:
    TcxGridDBTableView* view_ = nullptr;
};

// The error a cell validation raises with its text.
class GridValidationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::ui
