#pragma once
// Reading a dataset's rows for views (grids, footers, lists) without copying them and without
// moving the dataset. Rows are numbered from 0 in the dataset's order, over the rows its filter
// lets through; the row being edited reads with its new values; a row being inserted is not
// among them until it is posted.
#include "platform/db/dataset/DataSet.h"
#include <functional>

namespace platform::ui::rows {

using db::Variant;

int Count(db::DataSet& ds);
// The current row, -1 when there is none.
int Current(db::DataSet& ds);
// Where the row being inserted will go (the number it will have), -1 when none is.
int InsertPosition(db::DataSet& ds);
// The value of field `field` (its index) in row `row`; NULL outside the rows.
Variant Value(db::DataSet& ds, int row, int field);
// Makes `row` the dataset's current row (its scroll events run; a pending edit is posted first,
// as any move does). `row` numbers the rows as they are when it is called: when a pending insert
// is posted first, the rows from its place on move down by one and `row` follows them.
void MoveTo(db::DataSet& ds, int row);

// ---- rows as a view shows them ----
// Shown rows are the rows above with the row being inserted among them, at the place it will
// take, so that a view draws it, focuses it and types into it like the others.
int ShownCount(db::DataSet& ds);
// The focused shown row: the inserted one while a row is inserted.
int ShownCurrent(db::DataSet& ds);
// The row (numbered as above) that shown row `shown` is; -1 for the row being inserted and
// outside the rows.
int RowOfShown(db::DataSet& ds, int shown);
int ShownOfRow(db::DataSet& ds, int row);
// The value of a shown row; the row being inserted reads its edit buffer.
Variant ShownValue(db::DataSet& ds, int shown, int field);
// Makes shown row `shown` current: a pending insert is posted first (or given up when nothing
// was typed into it, as leaving a row does).
void MoveToShown(db::DataSet& ds, int shown);

// One row while walking: its stored number and its values.
class Row {
public:
    Row(db::DataSet& ds, int row)
        : ds_(ds)
        , row_(row)
    {
    }
    int Stored() const { return row_; }
    Variant Value(int field) const;

private:
    db::DataSet& ds_;
    int row_;
};
// Calls `fn` for every row in order (the dataset does not move).
void ForEach(db::DataSet& ds, const std::function<void(const Row&)>& fn);

// A value as a field shows it: numbers and dates in the local form, "" for NULL.
std::string Text(const Variant& v);

// A row's value as a grid cell shows it: through `format` (or the field's display format) for
// numbers and dates, else as Text.
std::string DisplayText(const Variant& v, const db::Field* f, const std::string& format = {});
// The longest text a value of the field shows as a grid cell shows it: a date (and time) of wide
// digits, a number through `format` (or the field's display format); empty where no format bounds
// its values (a name, a number shown as stored).
std::string LongestText(const db::Field* f, const std::string& format = {});

// True while rows are being walked (a filter handler may look at the dataset).
bool Reading();

} // namespace platform::ui::rows
