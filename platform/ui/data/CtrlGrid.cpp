/*
 * Connects two controls, a grid of record panels and a button bar, to a dataset. Each owns a data
 * link that turns dataset events into Changed calls, and neither keeps a record position of its
 * own: they read it from the dataset when asked. The grid stores just the first visible record,
 * corrected whenever TopRow is read. Actions of a person go through Application().Guard and then
 * move or change the dataset.
 */
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/RowAccess.h"
#include <algorithm>

namespace platform::ui {

namespace {
bool editing(const db::DataSet& ds)
{
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}
} // namespace

class TDBCtrlGrid::Link : public db::DataLink {
public:
    explicit Link(TDBCtrlGrid& g)
        : g_(g)
    {
    }
    void DataChanged(db::Field* f) override
    {
        // A null field means more than one field's value may have changed. A change to a single
        // field does not notify the grid.
        if (!f)
            g_.Changed(Prop::Other);
    }
    void StateChanged() override { g_.Changed(Prop::Other); }

private:
    TDBCtrlGrid& g_;
};

TDBCtrlGrid::TDBCtrlGrid(Component* owner)
    : TCustomControl(owner)
    , link_(std::make_unique<Link>(*this))
{
}
// Defined here because unique_ptr needs the complete Link type to delete it, and the header only
// declares it.
TDBCtrlGrid::~TDBCtrlGrid() = default;
db::DataSource* TDBCtrlGrid::DataSource() const { return link_->GetDataSource(); }
void TDBCtrlGrid::SetDataSource(db::DataSource* s)
{
    link_->SetDataSource(s);
    top_ = 0;
    Changed(Prop::Other);
}
void TDBCtrlGrid::SetRowCount(int n)
{
    // At least one panel is kept, which the scrolling arithmetic in TopRow relies on.
    rowCount_ = std::max(1, n);
    Changed(Prop::Layout);
}

int TDBCtrlGrid::RecordCount() const
{
    db::DataSet* ds = link_->GetDataSet();
    return ds ? rows::ShownCount(*ds) : 0;
}

int TDBCtrlGrid::CurrentRecord() const
{
    db::DataSet* ds = link_->GetDataSet();
    return ds ? rows::ShownCurrent(*ds) : -1;
}

int TDBCtrlGrid::TopRow() const
{
    const int cur = CurrentRecord(), n = RecordCount();
    // the current record stays inside the panels: scroll just enough
    if (cur >= 0) {
        if (cur < top_)
            top_ = cur;
        // With 3 panels, top 0 and current record 5, the top becomes 3 and the panels show records
        // 3, 4 and 5.
        if (cur >= top_ + rowCount_)
            top_ = cur - rowCount_ + 1;
    }
    // Avoids empty panels at the end when records have gone: with 4 records and 3 panels the top
    // is at most 1. With fewer records than panels it is 0.
    top_ = std::clamp(top_, 0, std::max(0, n - rowCount_));
    return top_;
}

int TDBCtrlGrid::PanelIndex() const
{
    const int cur = CurrentRecord();
    return cur < 0 ? -1 : cur - TopRow();
}

int TDBCtrlGrid::PanelRow(int panel) const
{
    db::DataSet* ds = link_->GetDataSet();
    if (!ds || !ds->Active() || panel < 0 || panel >= rowCount_)
        return -1;
    return rows::RowOfShown(*ds, TopRow() + panel);
}

void TDBCtrlGrid::UserClickPanel(int panel)
{
    // An empty panel below the last record ignores the click.
    if (panel < 0 || panel >= rowCount_ || TopRow() + panel >= RecordCount())
        return;
    UserScrollTo(TopRow() + panel);
}

void TDBCtrlGrid::UserScrollTo(int record)
{
    db::DataSet* ds = link_->GetDataSet();
    if (!ds || !ds->Active() || !EnabledInParents() || record == CurrentRecord())
        return;
    // The target is limited to the existing records, so a scroll past either end stops at the
    // first or last one.
    Application().Guard(this, [&] { rows::MoveToShown(*ds, std::clamp(record, 0, std::max(0, RecordCount() - 1))); });
}

class TDBNavigator::Link : public db::DataLink {
public:
    explicit Link(TDBNavigator& n)
        : n_(n)
    {
    }
    void DataChanged(db::Field* f) override
    {
        if (!f)
            n_.Changed(Prop::Enabled);
    }
    void StateChanged() override { n_.Changed(Prop::Enabled); }

private:
    TDBNavigator& n_;
};

TDBNavigator::TDBNavigator(Component* owner)
    : TCustomControl(owner)
    , link_(std::make_unique<Link>(*this))
{
}
TDBNavigator::~TDBNavigator() = default;
db::DataSource* TDBNavigator::DataSource() const { return link_->GetDataSource(); }
void TDBNavigator::SetDataSource(db::DataSource* s)
{
    link_->SetDataSource(s);
    Changed(Prop::Enabled);
}

void TDBNavigator::SetVisibleButtons(std::initializer_list<NavigateBtn> buttons)
{
    visible_ = 0;
    // Each button owns the bit of its enum value: nbPost is 7, so it sets 0x80. An empty list
    // hides all the buttons.
    for (NavigateBtn b : buttons)
        visible_ |= 1u << int(b);
    Changed(Prop::Layout);
}

bool TDBNavigator::ButtonEnabled(NavigateBtn b) const
{
    db::DataSet* ds = link_->GetDataSet();
    if (!ButtonVisible(b) || !Enabled() || !ds || !ds->Active())
        return false;
    // While a row is being edited or inserted, the moves and nbEdit are off and nbPost and
    // nbCancel are on. nbInsert stays available.
    bool edit = editing(*ds), canModify = ds->CanModify();
    switch (b) {
    case NavigateBtn::nbFirst:
    case NavigateBtn::nbPrior:
        return !ds->Bof() && !edit;
    case NavigateBtn::nbNext:
    case NavigateBtn::nbLast:
        return !ds->Eof() && !edit;
    case NavigateBtn::nbInsert:
        return canModify;
    case NavigateBtn::nbDelete:
        return canModify && !ds->IsEmpty();
    case NavigateBtn::nbEdit:
        return canModify && !edit;
    case NavigateBtn::nbPost:
    case NavigateBtn::nbCancel:
        return edit;
    case NavigateBtn::nbRefresh:
        return true;
    }
    return false;
}

void TDBNavigator::BtnClick(NavigateBtn b)
{
    db::DataSet* ds = link_->GetDataSet();
    // Calls from code are checked too, so a hidden or disabled button does nothing and raises no
    // event.
    if (!ds || !ButtonEnabled(b))
        return;
    if (BeforeAction) {
        // The copy keeps the handler alive if it replaces BeforeAction while running.
        auto h = BeforeAction;
        h(*this, b);
    }
    switch (b) {
    case NavigateBtn::nbFirst:
        ds->First();
        break;
    case NavigateBtn::nbPrior:
        ds->Prior();
        break;
    case NavigateBtn::nbNext:
        ds->Next();
        break;
    case NavigateBtn::nbLast:
        ds->Last();
        break;
    case NavigateBtn::nbInsert:
        ds->Insert();
        break;
    case NavigateBtn::nbDelete:
        if (ConfirmDelete && MessageDlg("Delete record?", MsgDlgType::Confirmation, mbOK | mbCancel) != mrOk)
            return;
        ds->Delete();
        break;
    case NavigateBtn::nbEdit:
        ds->Edit();
        break;
    case NavigateBtn::nbPost:
        ds->Post();
        break;
    case NavigateBtn::nbCancel:
        ds->Cancel();
        break;
    case NavigateBtn::nbRefresh:
        ds->Refresh();
        break;
    }
    if (OnClickButton) {
        auto h = OnClickButton;
        h(*this, b);
    }
}

void TDBNavigator::UserClickButton(NavigateBtn b)
{
    // ButtonEnabled looks only at the navigator's own Enabled, so disabled parents are checked
    // here.
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] { BtnClick(b); });
}

} // namespace platform::ui
