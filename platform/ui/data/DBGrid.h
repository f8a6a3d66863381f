#pragma once
// The plain data grid: one row per dataset row, columns declared or made from the dataset's
// visible fields (title = the field's display label). The current row is the dataset's; the
// selected column moves with the arrows and with Enter (wrapping to the first). Cells are read
// where the dataset keeps them, and drawn with the style OnDrawColumnCell leaves. An editable
// cell is typed into through the grid's cell editor (CellEditor.h): F2 or a typed character
// opens it; Enter, the arrows, a click on another cell and the focus leaving the grid hand its
// text to the field.
#include "platform/ui/data/GridView.h"
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class TDBGrid;

enum DBGridOption : unsigned {
    dgEditing = 1,
    dgAlwaysShowEditor = 2,
    dgTitles = 4,
    dgIndicator = 8,
    dgColumnResize = 16,
    dgColLines = 32,
    dgRowLines = 64,
    dgTabs = 128,
    dgRowSelect = 256,
    dgAlwaysShowSelection = 512,
    dgConfirmDelete = 1024,
    dgCancelOnExit = 2048,
    dgMultiSelect = 4096,
    dgTitleClick = 8192,
    dgTitleHotTrack = 16384
};
using DBGridOptions = unsigned;

class TColumn {
public:
    explicit TColumn(TDBGrid& grid)
        : grid_(&grid)
    {
    }
    std::string FieldName;
    struct {
        std::string Caption;
        ui::Alignment Alignment = ui::Alignment::LeftJustify;
    } Title;
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool ReadOnly = false;
    int Width = 64;
    ui::Color Color = clWindow;
    struct {
        ui::Color Color = clWindowText;
        FontStyles Style = 0;
    } Font;
    ui::Alignment Alignment = ui::Alignment::LeftJustify;
    int Index() const;
    db::Field* Field() const;
    TDBGrid& Grid() const { return *grid_; }

private:
    TDBGrid* grid_;
    bool visible_ = true;
};

class TDBGrid : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TDBGrid, TCustomControl)
    explicit TDBGrid(Component* owner);
    ~TDBGrid() override;

    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* s);
    db::DataSet* DataSet() const;

    // Declared columns; without any, the dataset's visible fields give them.
    TColumn& AddColumn(const std::string& fieldName, const std::string& title = {});
    void ClearColumns();
    int ColumnCount() const;
    TColumn& Columns(int i) const;
    bool DefaultColumns() const { return declared_.empty(); }

    DBGridOptions Options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
        dgConfirmDelete | dgCancelOnExit;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v)
    {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }

    // The selected column (index into Columns) and its field.
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int i);
    db::Field* SelectedField() const;

    // Multi-select: the chosen rows' bookmarks, in the order they were chosen.
    const std::vector<db::Bookmark>& SelectedRows() const { return selectedRows_; }
    int SelectedRowCount() const { return int(selectedRows_.size()); }
    bool RowSelected(int row) const;
    void ClearSelectedRows();

    // Rows and cells (row = dataset row, 0-based).
    int RowCount() const;
    int CurrentRow() const;
    db::Variant Value(int row, int column) const;
    std::string DisplayText(int row, int column) const;
    // The longest text a column's cells show in their field's format, for its width (RowAccess.h).
    std::string LongestText(int column) const;
    CellStyle CellStyleAt(int row, int column) const;

    // A person's actions.
    void UserClickCell(int row, int column, ShiftState shift = 0);
    void UserDblClickCell(int row, int column);
    void UserTitleClick(int column);
    // The cell editor's text for the current row's cell: the dataset goes into edit and the
    // field takes the text (read-only grid, column or field: refused; a text the field does not
    // take: its message).
    bool UserEditCell(int row, int column, const std::string& text);
    bool CanEditCell(int column) const;

    // ---- the cell editor, over the current row's selected cell ----
    bool Editing() const { return editor_.Open(); }
    const CellEditor& Editor() const { return editor_; }
    // Opens it with the cell's text (or the typed character); false when the cell cannot be
    // edited now.
    bool ShowEdit(std::optional<std::string> start = std::nullopt);
    // Closes it, dropping what it holds.
    void HideEdit();
    void SetEditText(const std::string& text) { editor_.SetText(text); }
    // Hands its text to the field and closes it (a text left as it started only closes it); a
    // refusal raises and keeps it open with what was typed.
    void PostEdit();
    bool UserPostEdit();

    bool WantsReturn() const override { return true; }
    // Esc closes the open editor, else cancels the row being inserted or edited (an editable grid).
    bool WantsEscape() const override;
    bool WantsTab() const override { return Editing(); }
    bool EditingInPlace() const override { return Editing(); }
    void FinishEdit() override;

    std::function<void(TDBGrid& grid, TColumn& column)> OnTitleClick;
    std::function<void(TDBGrid& grid, TColumn& column)> OnCellClick;
    std::function<void(TDBGrid& grid, int row, TColumn& column, CellStyle& style)> OnDrawColumnCell;
    NotifyEvent OnColEnter;
    NotifyEvent OnColExit;

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;
    void DefaultKeyPress(char32_t& key) override;

private:
    friend class TColumn;
    class Link;
    void rebuildDefault() const;
    void writeCell(int row, int column, const std::string& text);
    std::unique_ptr<Link> link_;
    CellEditor editor_;
    int editRow_ = -1; // the dataset row the editor opened on
    std::vector<std::unique_ptr<TColumn>> declared_;
    mutable std::vector<std::unique_ptr<TColumn>> default_;
    mutable bool defaultValid_ = false;
    std::vector<db::Bookmark> selectedRows_;
    int selected_ = 0;
    bool readOnly_ = false;
};

} // namespace platform::ui
