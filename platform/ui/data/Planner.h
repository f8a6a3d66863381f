#pragma once
// The planner calendar: in day-period mode one column per day of a period, each day with a
// number of positions (rows); an item sits on a day and a position and shows its note, written
// in a small HTML subset (NoteText.h), with its own background and font colours. TDBPlanner
// takes its items from a dataset through a period source; the fields-to-item event sets each
// item's colours, and selecting or double-clicking an item moves the dataset to its row.
#include "platform/db/dataset/DataSource.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Control.h"
#include "platform/ui/data/NoteText.h"
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

enum class PlannerType { Day, DayPeriod, Week, Month };

struct PlannerItemFont {
    ui::Color Color = clBlack;
    FontStyles Style = 0;
};

class TPlannerItem {
public:
    sys::DateTime ItemStartTime = 0, ItemEndTime = 0;
    int ItemPos = 0; // the position (row) within the day
    std::string DBKey; // the key field's text of the item's row
    db::Variant KeyValue; // and its value
    std::string Text; // the note, HTML subset or plain text
    ui::Color Color = clWhite;
    PlannerItemFont Font;
    bool ReadOnly = false;
    long Tag = 0;
    // The note as lines of styled runs.
    std::vector<NoteLine> NoteLines() const { return ParseNoteText(Text); }
};

class TPlanner : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TPlanner, TCustomControl)
    explicit TPlanner(Component* owner);
    ~TPlanner() override;

    // ---- mode and period ----
    PlannerType GetPlannerType() const { return type_; }
    void SetPlannerType(PlannerType t);
    sys::DateTime PeriodStartDay() const { return periodStart_; }
    sys::DateTime PeriodEndDay() const { return periodEnd_; }
    // Whole days; the end is the last day shown.
    void SetPeriod(sys::DateTime start, sys::DateTime end);
    int Month() const { return month_; }
    int Year() const { return year_; }
    void SetMonth(int m);
    void SetYear(int y);
    // The first day column scrolled into view (0 = the period's first day).
    int FirstVisibleColumn() const { return firstVisible_; }
    void SetFirstVisibleColumn(int c);
    // The whole day columns the view has room for (the front end reports it as the view is
    // sized; until then, what the planner's width holds).
    int VisibleColumns() const;
    void SetVisibleColumns(int n) { visibleColumns_ = std::max(1, n); }
    // The first visible column that shows the period's last day at the right edge (or the
    // first visible column itself when it is already further right).
    int LastFirstVisibleColumn() const;
    // A person scrolls by whole days (arrow keys, wheel, scroll bar): to the left down to the
    // period's first day, to the right while days remain beyond the right edge.
    void UserScrollColumns(int delta);

    // ---- look ----
    std::array<std::string, 7> DayNames {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    std::string DateFormat = "DD/MM/YYYY";
    bool DayBarTop = true;
    int Positions() const { return positions_; }
    void SetPositions(int n);
    int PositionWidth() const { return positionWidth_; }
    void SetPositionWidth(int w);
    // The colours a new item starts with (the module's pale yellow: 8454143).
    struct {
        ui::Color Color = 8454143;
        PlannerItemFont Font;
        bool ReadOnly = false;
    } DefaultItem;

    // ---- day columns ----
    int DayCount() const;
    sys::DateTime ColumnDate(int column) const;
    std::string ColumnDayName(int column) const;
    std::string ColumnDateText(int column) const;
    // The column of a date, -1 outside the period.
    int ColumnOfDate(sys::DateTime d) const;

    // ---- items ----
    virtual int ItemCount();
    virtual TPlannerItem& Items(int i);
    // A new item with the default colours.
    TPlannerItem& CreateItem();
    void ClearItems();
    // The item on this day column and position, nullptr when none.
    TPlannerItem* ItemAt(int column, int position);
    TPlannerItem* ItemAtDate(sys::DateTime day, int position);
    TPlannerItem* SelectedItem() const { return selected_; }

    // ---- a person's actions ----
    void UserSelectItem(TPlannerItem* item);
    void UserDblClickItem(TPlannerItem& item);
    // A double click on a cell: the item there, if any.
    void UserDblClickAt(int column, int position);

    std::function<void(TPlanner& sender, TPlannerItem& item)> OnItemDblClick;
    std::function<void(TPlanner& sender, TPlannerItem& item)> OnItemSelect;
    // After a person's action changed what the calendar shows marked: the days scrolled, a card
    // marked, or a click beside the cards (none marked).
    std::function<void(TPlanner& sender)> OnViewChange;

protected:
    // Left and Right scroll by a day.
    void DefaultKeyDown(Key& key, ShiftState shift) override;
    // A chosen item: a data-bound planner moves its dataset to the item's row.
    virtual void ItemChosen(TPlannerItem& item) { }
    void ViewChanged();
    std::vector<std::unique_ptr<TPlannerItem>> items_;
    TPlannerItem* selected_ = nullptr;

private:
    PlannerType type_ = PlannerType::DayPeriod;
    sys::DateTime periodStart_ = 0, periodEnd_ = 0;
    int month_ = 1, year_ = 2000, firstVisible_ = 0, positions_ = 1, positionWidth_ = 90, visibleColumns_ = 0;
};

// Which fields of a dataset make the items of a data-bound planner.
class TDBPeriodSource : public Component {
public:
    ZEPTA_UI_CLASS(TDBPeriodSource, Component)
    explicit TDBPeriodSource(Component* owner);
    ~TDBPeriodSource() override;
    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* s);
    std::string StartTimeField, EndTimeField, KeyField, ResourceField, NotesField;
    bool ReadOnly = false;
    // Runs for every item built, with the dataset on the item's row.
    std::function<void(TDBPeriodSource& sender, db::DataSet& fields, TPlannerItem& item)> OnFieldsToItem;

private:
    friend class TDBPlanner;
    class Link;
    std::unique_ptr<Link> link_;
    std::vector<class TDBPlanner*> planners_;
};

class TDBPlanner : public TPlanner {
public:
    ZEPTA_UI_CLASS(TDBPlanner, TPlanner)
    explicit TDBPlanner(Component* owner);
    ~TDBPlanner() override;
    TDBPeriodSource* ItemSource() const { return source_; }
    void SetItemSource(TDBPeriodSource* s);
    // Builds the items again from the dataset (it is done by itself when the rows change).
    void RefreshItems();
    int ItemCount() override;
    TPlannerItem& Items(int i) override;

protected:
    void ItemChosen(TPlannerItem& item) override;
    void Notification(Component* removed) override;

private:
    friend class TDBPeriodSource;
    void rowsChanged();
    void ensureItems();
    TDBPeriodSource* source_ = nullptr;
    bool dirty_ = true;
    bool building_ = false;
};

} // namespace platform::ui
