// The dataset has no reader of rows other than the current one yet, so rows are read by moving
// to them with the data sources quiet and moving back. That needs a browsing dataset: while a
// row is being edited only that row can be read (the others read as NULL), because a move would
// post the edit.
#include "platform/ui/data/RowAccess.h"
#include "platform/sys/LocalFormat.h"

namespace platform::ui::rows {

namespace {
int reading = 0;

struct Quiet {
    db::DataSet& ds;
    db::Bookmark home;
    explicit Quiet(db::DataSet& d) : ds(d), home(d.GetBookmark()) { ++reading; ds.DisableControls(); }
    ~Quiet() {
        try { if (!home.empty() && ds.BookmarkValid(home)) ds.GotoBookmark(home); } catch (...) {}
        ds.EnableControls();
        --reading;
    }
};

bool browsing(const db::DataSet& ds) { return ds.State() == db::DataSetState::Browse; }
} // namespace

bool Reading() { return reading > 0; }

std::string Text(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Null: return {};
    case Variant::Kind::Integer: return std::to_string(v.asInteger());
    case Variant::Kind::Number: return sys::floatToStr(v.asNumber());
    case Variant::Kind::Date: return sys::dateTimeToStr(v.asDate());
    case Variant::Kind::Blob: return {};
    case Variant::Kind::Text: break;
    }
    return v.asText();
}

int Count(db::DataSet& ds) { return ds.Active() ? ds.RecordCount() : 0; }

int Current(db::DataSet& ds) {
    if (!ds.Active()) return -1;
    if (ds.State() == db::DataSetState::Insert) return ds.RecNo() > 0 ? ds.RecNo() - 1 : 0;
    return ds.RecNo() - 1;
}

Variant Value(db::DataSet& ds, int row, int field) {
    if (!ds.Active() || field < 0 || field >= ds.FieldCount()) return {};
    int cur = Current(ds);
    if (row == cur) return ds.Fields(field).Value();
    if (row < 0 || row >= Count(ds) || !browsing(ds)) return {};
    Quiet q(ds);
    ds.MoveBy(row - cur);
    return ds.Fields(field).Value();
}

void MoveTo(db::DataSet& ds, int row) {
    if (!ds.Active() || row < 0 || row >= Count(ds)) return;
    int cur = Current(ds);
    if (row == cur) return;
    ds.CheckBrowseMode();
    cur = Current(ds);
    if (cur < 0) { ds.First(); cur = 0; }
    if (row != cur) ds.MoveBy(row - cur);
}

Variant Row::Value(int field) const {
    if (field < 0 || field >= ds_.FieldCount()) return {};
    return ds_.Fields(field).Value();
}

void ForEach(db::DataSet& ds, const std::function<void(const Row&)>& fn) {
    if (!ds.Active()) return;
    if (!browsing(ds)) {
        int cur = Current(ds);
        if (cur >= 0) fn(Row(ds, cur));
        return;
    }
    Quiet q(ds);
    int i = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) fn(Row(ds, i++));
}

} // namespace platform::ui::rows
