#pragma once
// The control grid: a fixed number of record panels over a dataset. The controls placed on the
// grid are bound to the dataset and edit the current record, which sits in one of the panels;
// the front end paints the other panels with the same controls over their rows. The navigator
// moves through, inserts into and deletes from a dataset with its buttons.
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Control.h"
#include <functional>
#include <memory>

namespace platform::ui {

class TDBCtrlGrid : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TDBCtrlGrid, TCustomControl)
    explicit TDBCtrlGrid(Component* owner);
    ~TDBCtrlGrid() override;
    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* s);
    // Panels shown at once.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int ColCount() const { return 1; }
    // The records the panels go through: the dataset's rows, with the row being inserted at the
    // place it will take.
    int RecordCount() const;
    // The record of the current row (of the row being inserted while inserting), -1 when none.
    int CurrentRecord() const;
    // The record shown in the first panel, and the panel of the current record (-1 none).
    int TopRow() const;
    int PanelIndex() const;
    // The dataset row shown in panel `panel`; -1 when that panel is empty or holds the row
    // being inserted (which has no row yet).
    int PanelRow(int panel) const;
    // A person clicked panel `panel`: the dataset moves to its record (as UserScrollTo).
    void UserClickPanel(int panel);
    // A person scrolled (wheel, scroll bar) to record `record`: the dataset moves there, an
    // insert or edit in progress being finished first, as any move does.
    void UserScrollTo(int record);
    bool AllowInsert = true, AllowDelete = true;

private:
    class Link;
    std::unique_ptr<Link> link_;
    int rowCount_ = 3;
    mutable int top_ = 0;
};

enum class NavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

class TDBNavigator : public TCustomControl {
public:
    ZEPTA_UI_CLASS(TDBNavigator, TCustomControl)
    explicit TDBNavigator(Component* owner);
    ~TDBNavigator() override;
    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* s);
    // Which buttons show (all unless set).
    bool ButtonVisible(NavigateBtn b) const { return (visible_ >> int(b)) & 1u; }
    void SetVisibleButtons(std::initializer_list<NavigateBtn> buttons);
    // A button works when it shows and the dataset's state allows it.
    bool ButtonEnabled(NavigateBtn b) const;
    // Delete asks "Delete record?" first unless ConfirmDelete is false.
    bool ConfirmDelete = true;
    // Runs the button's action (BeforeAction may abort it), then OnClick.
    void BtnClick(NavigateBtn b);
    void UserClickButton(NavigateBtn b);
    std::function<void(TDBNavigator& sender, NavigateBtn button)> BeforeAction;
    std::function<void(TDBNavigator& sender, NavigateBtn button)> OnClickButton;

private:
    class Link;
    std::unique_ptr<Link> link_;
    unsigned visible_ = 0x3FFu;
};

} // namespace platform::ui
