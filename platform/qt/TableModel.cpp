/*
 * Answers a Qt view's questions by calling the functions in a Source, and keeps no cell values
 * itself. Reads come in through data, headerData and flags; an edit goes through setData to the
 * source and back to the view as a dataChanged signal. Code that changes the rows must then call
 * Reset, AllChanged or RowChanged, or the views go on showing what they last read.
 */
#include "platform/qt/TableModel.h"

#include <QFont>

namespace platform::qt {

RowTableModel::RowTableModel(Source source, QObject* parent)
    : QAbstractTableModel(parent)
    , source_(std::move(source))
{
}

void RowTableModel::Reset()
{
    // Nothing stands between the two calls because no rows are held here: the pair makes views
    // drop their indexes and read again.
    beginResetModel();
    endResetModel();
}

void RowTableModel::AllChanged()
{
    // Without rows or columns there is no valid corner cell to name, so just the headers are
    // announced.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void RowTableModel::RowChanged(int row)
{
    // A row out of range, such as -1, is ignored.
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

int RowTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() || !source_.rowCount ? 0 : source_.rowCount();
}

int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !source_.columnCount ? 0 : source_.columnCount();
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Tests whether the cell has a check box, not its state: an unticked box hides the text
        // too.
        if (source_.check && source_.check(row, column))
            return {};
        return source_.text ? source_.text(row, column) : QVariant();
    case Qt::CheckStateRole:
        // No value means no check box; false means an unticked one.
        if (source_.check)
            if (auto c = source_.check(row, column))
                return *c ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // Each role calls look afresh, so painting one cell runs it several times.
        if (source_.look)
            if (auto c = source_.look(row, column).background)
                return *c;
        return {};
    case Qt::ForegroundRole:
        if (source_.look)
            if (auto c = source_.look(row, column).text)
                return *c;
        return {};
    case Qt::FontRole:
        if (source_.look && source_.look(row, column).bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (source_.look)
            return static_cast<int>(source_.look(row, column).alignment);
        return {};
    case PictureRole:
        if (source_.look)
            if (QPixmap p = source_.look(row, column).picture; !p.isNull())
                return p;
        return {};
    case PictureAtRole:
        if (source_.look)
            return source_.look(row, column).pictureAt;
        return {};
    case FocusMarkRole:
        return source_.look && source_.look(row, column).focusMark;
    default:
        return {};
    }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return source_.header ? source_.header(section) : QVariant();
    return {};
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    const bool editable = source_.editable && source_.editable(index.row(), index.column());
    if (editable)
        f |= Qt::ItemIsEditable;
    // Again the presence of a box counts, so an unticked one can be ticked.
    if (source_.check && source_.check(index.row(), index.column()) && editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool RowTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !source_.edit)
        return false;
    QString text;
    // The source receives a tick as the text "1" or "0".
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    const bool ok = source_.edit(index.row(), index.column(), text);
    // Accepted or not, the cell shows what the rows now hold.
    emit dataChanged(index, index);
    return ok;
}

} // namespace platform::qt
