// Rows are read where the dataset keeps them, without moving it. Row numbers count the rows the
// filter lets through; without a filter they are the stored rows themselves.
#include "platform/ui/data/RowAccess.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Controls.h"

namespace platform::ui::rows {

namespace {
int reading = 0;

bool filtered(const db::DataSet& ds) { return ds.Filtered && (!ds.Filter.empty() || ds.OnFilterRecord); }

// The stored row of visible row `row`, -1 when there is none.
int stored(db::DataSet& ds, int row)
{
    if (row < 0)
        return -1;
    if (!filtered(ds))
        return row < ds.rowCount() ? row : -1;
    int n = ds.rowCount();
    for (int i = 0, k = 0; i < n; ++i)
        if (ds.rowAccepted(i) && k++ == row)
            return i;
    return -1;
}
} // namespace

bool Reading() { return reading > 0; }

std::string Text(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Null:
        return {};
    case Variant::Kind::Integer:
        return std::to_string(v.asInteger());
    case Variant::Kind::Number:
        return sys::floatToStr(v.asNumber());
    case Variant::Kind::Date:
        return sys::dateTimeToStr(v.asDate());
    case Variant::Kind::Blob:
        return {};
    case Variant::Kind::Text:
        break;
    }
    return v.asText();
}

std::string DisplayText(const Variant& v, const db::Field* f, const std::string& format)
{
    if (v.isNull())
        return {};
    std::string fmt = format;
    if (fmt.empty() && f)
        fmt = f->DisplayFormat();
    bool date = v.kind() == Variant::Kind::Date || (f && db::isDateType(f->DataType()));
    bool number = v.kind() == Variant::Kind::Integer || v.kind() == Variant::Kind::Number;
    if (!fmt.empty()) {
        if (date)
            return sys::formatDateTime(fmt, v.asDate());
        if (number)
            return sys::formatFloat(fmt, v.asNumber());
    }
    if (date && f && f->DataType() == db::FieldType::Date)
        return sys::dateToStr(v.asDate());
    return Text(v);
}

std::string LongestText(const db::Field* f, const std::string& format)
{
    if (!f)
        return {};
    if (db::isDateType(f->DataType())) {
        // 28/12/2088 23:58:58: wide digits in every place
        const double hora = (23 * 3600 + 58 * 60 + 58) / 86400.0;
        const double data = f->DataType() == db::FieldType::Time ? hora : sys::encodeDate(2088, 12, 28) + hora;
        return DisplayText(Variant::date(data), f, format);
    }
    const std::string& fmt = format.empty() ? f->DisplayFormat() : format;
    if (db::isNumericType(f->DataType()) && !fmt.empty())
        return LongestNumber(fmt);
    return {};
}

int Count(db::DataSet& ds)
{
    if (!ds.Active())
        return 0;
    return filtered(ds) ? ds.RecordCount() : ds.rowCount();
}

int Current(db::DataSet& ds)
{
    int cur = ds.currentRow();
    if (cur < 0 || !filtered(ds))
        return cur;
    int k = 0;
    for (int i = 0; i < cur; ++i)
        if (ds.rowAccepted(i))
            ++k;
    return k;
}

int InsertPosition(db::DataSet& ds)
{
    const int at = ds.insertRow();
    if (at < 0 || !filtered(ds))
        return at;
    int k = 0;
    for (int i = 0; i < at && i < ds.rowCount(); ++i)
        if (ds.rowAccepted(i))
            ++k;
    return k;
}

Variant Value(db::DataSet& ds, int row, int field)
{
    if (!ds.Active() || field < 0 || field >= ds.FieldCount())
        return {};
    return ds.rowValue(stored(ds, row), field);
}

void MoveTo(db::DataSet& ds, int row)
{
    if (!ds.Active() || row < 0 || row >= Count(ds))
        return;
    if (row == Current(ds))
        return;
    const int inserted = InsertPosition(ds), before = Count(ds);
    ds.CheckBrowseMode();
    if (inserted >= 0 && Count(ds) > before && row >= inserted)
        ++row;
    int cur = Current(ds);
    if (cur < 0) {
        ds.First();
        cur = 0;
    }
    if (row != cur)
        ds.MoveBy(row - cur);
}

int ShownCount(db::DataSet& ds) { return Count(ds) + (ds.Active() && InsertPosition(ds) >= 0 ? 1 : 0); }

int ShownCurrent(db::DataSet& ds)
{
    if (!ds.Active())
        return -1;
    const int inserted = InsertPosition(ds);
    return inserted >= 0 ? inserted : Current(ds);
}

int RowOfShown(db::DataSet& ds, int shown)
{
    if (shown < 0 || shown >= ShownCount(ds))
        return -1;
    const int inserted = InsertPosition(ds);
    if (inserted < 0 || shown < inserted)
        return shown;
    return shown == inserted ? -1 : shown - 1;
}

int ShownOfRow(db::DataSet& ds, int row)
{
    if (row < 0 || row >= Count(ds))
        return -1;
    const int inserted = InsertPosition(ds);
    return inserted >= 0 && row >= inserted ? row + 1 : row;
}

Variant ShownValue(db::DataSet& ds, int shown, int field)
{
    if (!ds.Active() || field < 0 || field >= ds.FieldCount())
        return {};
    if (shown >= 0 && shown == InsertPosition(ds))
        return ds.fieldValue(field);
    return Value(ds, RowOfShown(ds, shown), field);
}

void MoveToShown(db::DataSet& ds, int shown)
{
    if (!ds.Active() || shown < 0 || shown >= ShownCount(ds) || shown == ShownCurrent(ds))
        return;
    MoveTo(ds, RowOfShown(ds, shown));
}

Variant Row::Value(int field) const
{
    if (field < 0 || field >= ds_.FieldCount())
        return {};
    return ds_.rowValue(row_, field);
}

void ForEach(db::DataSet& ds, const std::function<void(const Row&)>& fn)
{
    if (!ds.Active())
        return;
    ++reading;
    try {
        int n = ds.rowCount();
        bool f = filtered(ds);
        for (int i = 0; i < n; ++i)
            if (!f || ds.rowAccepted(i))
                fn(Row(ds, i));
    } catch (...) {
        --reading;
        throw;
    }
    --reading;
}

} // namespace platform::ui::rows
