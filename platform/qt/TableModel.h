#pragma once
// A Qt table model over rows kept elsewhere (a dataset behind a grid of the form model). Qt asks
// for each cell while it paints, so a grid of any length opens and scrolls without its rows being
// copied: the cost follows the cells on screen, not the row count.
#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <functional>
#include <optional>

namespace platform::qt {

// How one cell looks, as a grid's custom-draw step leaves it.
struct CellLook {
    std::optional<QColor> background, text;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPixmap picture; // shown in place of the text at `pictureAt` from the cell's corner (null: none)
    QPoint pictureAt;
    bool focusMark = false; // the focused cell of a grid that has the focus: framed
};

class RowTableModel : public QAbstractTableModel {
public:
    struct Source {
        std::function<int()> rowCount;
        std::function<int()> columnCount;
        std::function<QString(int column)> header;
        std::function<QString(int row, int column)> text;
        std::function<CellLook(int row, int column)> look; // optional
        std::function<std::optional<bool>(int row, int column)> check; // check-box columns; optional
        std::function<bool(int row, int column)> editable; // optional (none when empty)
        // A person's edit of a cell; false when the model refused it (the old value stays).
        std::function<bool(int row, int column, const QString& text)> edit;
    };

    explicit RowTableModel(Source source, QObject* parent = nullptr);
    // The roles of a cell's picture (a QPixmap) and of its place in the cell (a QPoint).
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int PictureAtRole = Qt::UserRole + 2;
    // Whether the cell carries the grid's focus mark (a bool).
    static constexpr int FocusMarkRole = Qt::UserRole + 3;

    // The rows changed as a whole (opened, filtered, sorted) or one row changed.
    void Reset();
    // Every cell may show something else; the rows and columns are the same.
    void AllChanged();
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    Source source_;
};

} // namespace platform::qt
