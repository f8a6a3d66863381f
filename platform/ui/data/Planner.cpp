/*
 * Lays out items on a grid of day columns and positions, and fills such a grid from a dataset.
 * TPlanner keeps the period, the scroll position, the items and a plain pointer to the selected
 * one; user actions change these and then raise the events. In TDBPlanner, data changes only mark
 * the items dirty, and the next call of ItemCount or Items rebuilds them from the rows. Selection
 * follows the current row after a rebuild, and choosing an item moves the dataset to its row. The
 * building_ flag keeps the planner from reacting to row movements it causes itself.
 */
#include "platform/ui/data/Planner.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/RowAccess.h"
#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
// The whole part of a DateTime is the day and the fraction the time, so 10.75 becomes 10.
sys::DateTime day(sys::DateTime d) { return std::floor(d); }
} // namespace

// ---- planner -------------------------------------------------------------------------------

TPlanner::TPlanner(Component* owner)
    : TCustomControl(owner)
{
    SetTabStop(true);
}
TPlanner::~TPlanner() = default;

void TPlanner::SetPlannerType(PlannerType t)
{
    type_ = t;
    Changed(Prop::Layout);
}

void TPlanner::SetPeriod(sys::DateTime start, sys::DateTime end)
{
    periodStart_ = day(start);
    // An end before the start gives a period of one day, so DayCount() is at least 1.
    periodEnd_ = std::max(periodStart_, day(end));
    // A shorter period can leave the first visible column past its end. This needs the new period,
    // so it comes after both dates are set.
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(0, DayCount() - 1));
    Changed(Prop::Layout);
}

void TPlanner::SetMonth(int m)
{
    month_ = std::clamp(m, 1, 12);
    Changed(Prop::Layout);
}
void TPlanner::SetYear(int y)
{
    year_ = y;
    Changed(Prop::Layout);
}

void TPlanner::SetFirstVisibleColumn(int c)
{
    firstVisible_ = std::clamp(c, 0, std::max(0, DayCount() - 1));
    Changed(Prop::Layout);
}

int TPlanner::VisibleColumns() const
{
    if (visibleColumns_ > 0)
        return visibleColumns_;
    // positionWidth_ can't be zero here once set through SetPositionWidth, which keeps it at 1 or
    // more.
    return std::max(1, Width() / positionWidth_);
}

// User scrolling normally stops when the last day is in view: 14 days with 5 visible give 9. If
// code has already set the first column to 12, the limit is 12, so a key press doesn't make the
// view jump back.
int TPlanner::LastFirstVisibleColumn() const { return std::max({0, DayCount() - VisibleColumns(), firstVisible_}); }

void TPlanner::UserScrollColumns(int delta)
{
    const int target = std::clamp(firstVisible_ + delta, 0, LastFirstVisibleColumn());
    if (target == firstVisible_)
        return;
    SetFirstVisibleColumn(target);
    Application().Guard(this, [&] { ViewChanged(); });
}

void TPlanner::ViewChanged()
{
    if (OnViewChange) {
        // Calling a copy lets the handler assign or clear OnViewChange without destroying the
        // callable that is running.
        auto h = OnViewChange;
        h(*this);
    }
}

void TPlanner::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (shift != 0 || (key != VK_LEFT && key != VK_RIGHT))
        return;
    UserScrollColumns(key == VK_LEFT ? -1 : 1);
    // Tells the caller that the key is used up, even when the view was already at its limit.
    key = 0;
}

void TPlanner::SetPositions(int n)
{
    positions_ = std::max(1, n);
    Changed(Prop::Layout);
}
void TPlanner::SetPositionWidth(int w)
{
    positionWidth_ = std::max(1, w);
    Changed(Prop::Layout);
}

// Both end days count, so a period from 10 to 12 has 3 columns.
int TPlanner::DayCount() const { return int(std::lround(periodEnd_ - periodStart_)) + 1; }
sys::DateTime TPlanner::ColumnDate(int column) const { return periodStart_ + column; }

std::string TPlanner::ColumnDayName(int column) const
{
    // dayOfWeek counts from 1, the array from 0.
    return DayNames[size_t(sys::dayOfWeek(ColumnDate(column)) - 1)];
}

std::string TPlanner::ColumnDateText(int column) const { return sys::formatDateTime(DateFormat, ColumnDate(column)); }

// With a period of 100 to 102, 101.6 falls in column 1 and 103 gives -1. ItemAt accepts that -1
// and finds nothing, which ItemAtDate relies on.
int TPlanner::ColumnOfDate(sys::DateTime d) const
{
    long c = std::lround(day(d) - periodStart_);
    return c < 0 || c >= DayCount() ? -1 : int(c);
}

int TPlanner::ItemCount() { return int(items_.size()); }
TPlannerItem& TPlanner::Items(int i) { return *items_.at(size_t(i)); }

TPlannerItem& TPlanner::CreateItem()
{
    // Items are held by pointer, so a reference returned here stays good when the list grows. It
    // ends when the items are cleared.
    auto it = std::make_unique<TPlannerItem>();
    it->Color = DefaultItem.Color;
    it->Font = DefaultItem.Font;
    it->ReadOnly = DefaultItem.ReadOnly;
    items_.push_back(std::move(it));
    Changed(Prop::Items);
    return *items_.back();
}

void TPlanner::ClearItems()
{
    items_.clear();
    // selected_ points into items_ and would dangle after the clear.
    selected_ = nullptr;
    Changed(Prop::Items);
}

TPlannerItem* TPlanner::ItemAt(int column, int position)
{
    if (column < 0 || column >= DayCount())
        return nullptr;
    sys::DateTime d = ColumnDate(column);
    int n = ItemCount();
    for (int i = 0; i < n; ++i) {
        TPlannerItem& it = Items(i);
        // An item covers each day it touches: 5.5 to 7.25 is found on days 5, 6 and 7. An end
        // before the start counts as the start day alone. Where items overlap, the first in the
        // list wins.
        if (it.ItemPos == position && day(it.ItemStartTime) <= d &&
            d <= day(std::max(it.ItemStartTime, it.ItemEndTime)))
            return &it;
    }
    return nullptr;
}

TPlannerItem* TPlanner::ItemAtDate(sys::DateTime d, int position) { return ItemAt(ColumnOfDate(d), position); }

// A null item clears the selection; OnItemSelect is then skipped but ViewChanged still runs.
// ItemChosen comes before OnItemSelect, so a bound dataset is on the item's row when the handler
// runs.
void TPlanner::UserSelectItem(TPlannerItem* item)
{
    Application().Guard(this, [&] {
        selected_ = item;
        Changed(Prop::ItemIndex);
        if (item) {
            ItemChosen(*item);
            if (OnItemSelect) {
                auto h = OnItemSelect;
                h(*this, *item);
            }
        }
        ViewChanged();
    });
}

void TPlanner::UserDblClickItem(TPlannerItem& item)
{
    Application().Guard(this, [&] {
        // A double click on an item that isn't selected yet selects it first, without raising
        // OnItemSelect. The handler below thus finds it selected.
        if (selected_ != &item) {
            selected_ = &item;
            Changed(Prop::ItemIndex);
            ItemChosen(item);
            ViewChanged();
        }
        if (OnItemDblClick) {
            auto h = OnItemDblClick;
            h(*this, item);
        }
    });
}

void TPlanner::UserDblClickAt(int column, int position)
{
    if (TPlannerItem* it = ItemAt(column, position))
        UserDblClickItem(*it);
}

// ---- period source -------------------------------------------------------------------------

class TDBPeriodSource::Link : public db::DataLink {
public:
    explicit Link(TDBPeriodSource& s)
        : source_(s)
    {
    }
    void DataChanged(db::Field* f) override
    {
        // A change to a single field is ignored, as are changes reported while rows are being
        // read.
        if (!f && !rows::Reading())
            changed();
    }
    // ensureItems holds back a rebuild while a row is being edited; the return to browsing arrives
    // here and lets it go ahead.
    void StateChanged() override { changed(); }

private:
    void changed()
    {
        for (TDBPlanner* p : source_.planners_)
            p->rowsChanged();
    }
    TDBPeriodSource& source_;
};

TDBPeriodSource::TDBPeriodSource(Component* owner)
    : Component(owner)
    , link_(std::make_unique<Link>(*this))
{
}
TDBPeriodSource::~TDBPeriodSource()
{
    // A planner may outlive its source. With the pointer cleared, its destructor doesn't reach
    // into the source's list.
    for (TDBPlanner* p : planners_)
        p->source_ = nullptr;
}
db::DataSource* TDBPeriodSource::DataSource() const { return link_->GetDataSource(); }
void TDBPeriodSource::SetDataSource(db::DataSource* s)
{
    link_->SetDataSource(s);
    for (TDBPlanner* p : planners_)
        p->rowsChanged();
}

// ---- data-bound planner --------------------------------------------------------------------

TDBPlanner::TDBPlanner(Component* owner)
    : TPlanner(owner)
{
}
TDBPlanner::~TDBPlanner() { SetItemSource(nullptr); }

void TDBPlanner::SetItemSource(TDBPeriodSource* s)
{
    if (s == source_)
        return;
    // A planner is listed in planners_ of the source it points to and in no other, so it leaves
    // the old list before source_ changes.
    if (source_)
        std::erase(source_->planners_, this);
    source_ = s;
    if (source_)
        source_->planners_.push_back(this);
    rowsChanged();
}

void TDBPlanner::Notification(Component* removed)
{
    if (removed == source_) {
        std::erase(source_->planners_, this);
        source_ = nullptr;
        rowsChanged();
    }
    TPlanner::Notification(removed);
}

void TDBPlanner::rowsChanged()
{
    // Skips changes caused by the planner's own row walk or Locate. Others only set the flag, so a
    // burst of changes costs one rebuild.
    if (building_)
        return;
    dirty_ = true;
    Changed(Prop::Items);
}

void TDBPlanner::RefreshItems()
{
    dirty_ = true;
    ensureItems();
    Changed(Prop::Items);
}

int TDBPlanner::ItemCount()
{
    ensureItems();
    return TPlanner::ItemCount();
}
TPlannerItem& TDBPlanner::Items(int i)
{
    ensureItems();
    return TPlanner::Items(i);
}

void TDBPlanner::ensureItems()
{
    if (!dirty_ || building_)
        return;
    db::DataSet* ds = source_ ? source_->link_->GetDataSet() : nullptr;
    // a row being edited keeps the items as they were: reading the rows would post it
    if (ds && ds->Active() && ds->State() != db::DataSetState::Browse && !items_.empty())
        return;
    // Cleared before the early returns below, so a closed dataset or a missing start field gives
    // an empty list that isn't retried until something changes.
    dirty_ = false;
    items_.clear();
    selected_ = nullptr;
    if (!ds || !ds->Active() || ds->State() != db::DataSetState::Browse)
        return;
    db::Field* start = ds->FindField(source_->StartTimeField);
    if (!start)
        return;
    db::Field* end = ds->FindField(source_->EndTimeField);
    db::Field* key = ds->FindField(source_->KeyField);
    db::Field* pos = ds->FindField(source_->ResourceField);
    db::Field* notes = ds->FindField(source_->NotesField);
    // Also stops re-entry: a handler that asks for ItemCount during the walk gets the items read
    // so far instead of starting another walk.
    building_ = true;
    // The rows are walked with the dataset on each one, as the fields-to-item event reads the
    // dataset's fields; the data sources stay quiet and the current row comes back.
    db::Bookmark home = ds->GetBookmark();
    ds->DisableControls();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (start->IsNull())
                continue;
            sys::DateTime s = start->AsDateTime();
            // Without an end the item starts and ends at the same time, on one day.
            sys::DateTime e = end && !end->IsNull() ? end->AsDateTime() : s;
            // Whole days are compared, so for a period of 10 to 12 an item from 8.5 to 10.2 stays
            // and one starting at 13 is left out.
            if (std::floor(e) < PeriodStartDay() || std::floor(s) > PeriodEndDay())
                continue;
            auto it = std::make_unique<TPlannerItem>();
            it->ItemStartTime = s;
            it->ItemEndTime = e;
            it->ItemPos = pos && !pos->IsNull() ? int(pos->AsInteger()) : 0;
            // The text form is for comparing keys; KeyValue keeps the typed value that Locate
            // needs.
            it->DBKey = key ? key->AsString() : std::string();
            if (key)
                it->KeyValue = key->Value();
            it->Text = notes ? notes->AsString() : std::string();
            it->Color = DefaultItem.Color;
            it->Font = DefaultItem.Font;
            it->ReadOnly = source_->ReadOnly || DefaultItem.ReadOnly;
            // Runs after the fields are filled in, so the handler can override any of them.
            if (source_->OnFieldsToItem) {
                auto h = source_->OnFieldsToItem;
                h(*source_, *ds, *it);
            }
            items_.push_back(std::move(it));
        }
    } catch (...) {
        // Undoes the same things as the normal path before passing the error on. If building_
        // stayed set, the planner would ignore all later changes.
        if (!home.empty() && ds->BookmarkValid(home))
            ds->GotoBookmark(home);
        ds->EnableControls();
        building_ = false;
        throw;
    }
    if (!home.empty() && ds->BookmarkValid(home))
        ds->GotoBookmark(home);
    // Done while building_ is still set, so a change reported by EnableControls isn't taken for
    // new data.
    ds->EnableControls();
    building_ = false;
    dirty_ = false;
    // The marked item is the current row's, whatever moved the row (a filter, a refresh, a
    // delete, a search): what acts on the current row acts on the item that is marked.
    const std::string currentKey = key && !ds->IsEmpty() ? key->AsString() : std::string();
    // Items without a key have an empty DBKey and would match an empty current key. With duplicate
    // keys the first item is marked; if the current row has no item, none is.
    if (!currentKey.empty())
        for (auto& it : items_)
            if (it->DBKey == currentKey) {
                selected_ = it.get();
                break;
            }
}

void TDBPlanner::ItemChosen(TPlannerItem& item)
{
    db::DataSet* ds = source_ ? source_->link_->GetDataSet() : nullptr;
    if (!ds || !ds->Active() || source_->KeyField.empty())
        return;
    db::Field* key = ds->FindField(source_->KeyField);
    // Nothing to do when the dataset is already on the item's row.
    if (!key || key->AsString() == item.DBKey)
        return;
    db::Variant keyValue = item.KeyValue;
    // Moving the row would otherwise mark the items dirty, and the next rebuild would free the
    // item that UserSelectItem is about to pass to its handler.
    building_ = true;
    try {
        ds->Locate(source_->KeyField, keyValue);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
}

} // namespace platform::ui
