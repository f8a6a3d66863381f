#include "tests/platform/ui/data/Fixture.h"

using namespace datatest;

namespace {

class DBGridTest : public DataUiTest {
protected:
    DBGridTest()
    {
        Add(1, "Ana", 10, "1", "A");
        Add(2, "Bia", 20, "1", "C");
        orders.First();
        orders.FieldByName("DAY").SetVisible(false);
        orders.FieldByName("NAME").SetDisplayLabel("Nome");
        ShownForm();
        grid = Make<TDBGrid>(form, "DBGrid1");
        grid->SetParent(form);
        grid->SetDataSource(&source);
        Show();
    }
    TDBGrid* grid;
};

TEST_F(DBGridTest, DefaultColumnsFromVisibleFieldsAndEnterWrapsTheColumn)
{
    ASSERT_EQ(grid->ColumnCount(), 5); // DAY is hidden
    EXPECT_EQ(grid->Columns(1).Title.Caption, "Nome");
    EXPECT_EQ(grid->DisplayText(1, 1), "Bia");
    form->UserFocus(grid);
    grid->SetSelectedIndex(4);
    form->PressKey(VK_RETURN);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    form->PressKey(VK_DOWN);
    EXPECT_EQ(orders.RecNo(), 2);
    grid->Columns(2).SetVisible(false);
    EXPECT_FALSE(grid->Columns(2).Visible());
}

// A default column is as wide as its field's display width, a long text no wider than 40
// characters: the columns beside it stay in the grid.
TEST_F(DBGridTest, DefaultColumnWidthsKeepALongTextWithinFortyCharacters)
{
    db::MemoryDataSet lista;
    lista.AddFieldDef("DESCRICAO", db::FieldType::String, 100);
    lista.AddFieldDef("CODIGO", db::FieldType::Integer);
    lista.Open();
    db::DataSource fonte(&lista);
    auto* g = Make<TDBGrid>(form, "Lista");
    g->SetParent(form);
    g->SetDataSource(&fonte);
    ASSERT_EQ(g->ColumnCount(), 2);
    EXPECT_EQ(g->Columns(0).Width, 280);
    EXPECT_EQ(g->Columns(1).Width, 70);
    EXPECT_EQ(grid->Columns(1).Width, 210); // NAME, 30 characters
    g->SetDataSource(nullptr);
}

TEST_F(DBGridTest, TitleClickDoubleClickCustomDrawAndReadOnly)
{
    std::string titled;
    int dbl = 0;
    grid->OnTitleClick = [&](TDBGrid&, TColumn& c) { titled = c.FieldName; };
    grid->OnDblClick = [&](Component*) { ++dbl; };
    grid->OnDrawColumnCell = [](TDBGrid& g, int row, TColumn&, CellStyle& s) {
        if (g.DisplayText(row, 4) == "A")
            s.fontColor = clRed;
    };
    grid->UserTitleClick(1);
    EXPECT_EQ(titled, "NAME");
    grid->UserDblClickCell(1, 0);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(orders.RecNo(), 2);
    EXPECT_EQ(grid->CellStyleAt(0, 1).fontColor, clRed);
    EXPECT_EQ(grid->CellStyleAt(1, 2).fontColor, clWindowText);

    EXPECT_TRUE(grid->UserEditCell(0, 1, "Alice"));
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Alice");
    grid->SetReadOnly(true);
    EXPECT_FALSE(grid->UserEditCell(0, 1, "Zoe"));
}

TEST_F(DBGridTest, ACellIsTypedIntoAndWhatIsTypedGoesToTheFieldOnEveryWayOut)
{
    auto* other = Make<TEdit>(form, "Edit1");
    other->SetParent(form);
    other->SetTabStop(true);
    form->UserFocus(grid);
    grid->SetSelectedIndex(2); // VALUE
    // a typed character opens the editor with it, F2 with the cell's text
    form->TypeText("7");
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(grid->Editor().Text(), "7");
    grid->SetEditText("75");
    form->PressKey(VK_RETURN); // the field takes it, then the column moves on
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->SelectedIndex(), 3);
    grid->SetSelectedIndex(2);
    EXPECT_EQ(orders.State(), db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 75);
    form->PressKey(VK_F2);
    EXPECT_EQ(grid->Editor().StartText(), "75");
    grid->SetEditText("80");
    form->PressKey(VK_DOWN); // the field takes it, then the row moves (and is posted)
    EXPECT_EQ(orders.RecNo(), 2);
    orders.First();
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 80);
    // the focus leaving the grid, a click on another cell
    form->PressKey(VK_F2);
    grid->SetEditText("81");
    form->PressKey(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), other);
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 81);
    form->UserFocus(grid);
    form->PressKey(VK_F2);
    grid->SetEditText("82");
    grid->UserClickCell(1, 2);
    EXPECT_EQ(orders.RecNo(), 2);
    orders.First();
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 82);
    // a text the field does not take: its message, the editor keeps it, the focus stays
    form->PressKey(VK_F2);
    grid->SetEditText("abc");
    driver.Answer(mrOk, "Número inválido: abc");
    form->PressKey(VK_TAB);
    EXPECT_TRUE(grid->Editing());
    EXPECT_EQ(grid->Editor().Text(), "abc");
    EXPECT_EQ(form->ActiveControl(), grid);
    form->PressKey(VK_ESCAPE); // dropped
    EXPECT_FALSE(grid->Editing());
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 82);
    driver.VerifyAllUsed();
    // the focus mark follows the grid's focus
    EXPECT_TRUE(grid->CellStyleAt(0, 2).focusMark);
    form->UserFocus(other);
    EXPECT_FALSE(grid->CellStyleAt(0, 2).focusMark);
    // a read-only grid opens no editor
    grid->SetReadOnly(true);
    form->UserFocus(grid);
    form->PressKey(VK_F2);
    EXPECT_FALSE(grid->Editing());
}

TEST_F(DBGridTest, EscCancelsTheRowBeingAddedOrEditedBeforeTheWindowsLeave)
{
    LeaveOnEscape();
    form->UserFocus(grid);
    for (bool adding : {true, false}) {
        SCOPED_TRACE(adding);
        if (adding)
            orders.Append();
        else
            orders.Edit();
        orders.FieldByName("NAME").SetAsString("Eva");
        form->PressKey(VK_ESCAPE);
        EXPECT_EQ(orders.State(), db::DataSetState::Browse);
        EXPECT_EQ(orders.RecordCount(), 2);
        EXPECT_EQ(leaves, 0);
    }
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Ana");
    // a read-only grid cancels nothing: the window's
    grid->SetReadOnly(true);
    orders.Edit();
    form->PressKey(VK_ESCAPE);
    EXPECT_EQ(orders.State(), db::DataSetState::Edit);
    EXPECT_EQ(leaves, 1);
}

TEST_F(DBGridTest, MultiSelectKeepsTheOrderOfChoice)
{
    grid->Options |= dgMultiSelect;
    grid->UserClickCell(1, 0);
    grid->UserClickCell(0, 0, ssCtrl);
    ASSERT_EQ(grid->SelectedRowCount(), 2);
    orders.GotoBookmark(grid->SelectedRows()[0]);
    EXPECT_EQ(orders.FieldByName("ID").AsInteger(), 2);
    EXPECT_TRUE(grid->RowSelected(0));
}

TEST_F(DBGridTest, ControlGridPanelsAndNavigatorInsertDeleteWithoutQuestion)
{
    for (int i = 3; i <= 12; ++i)
        Add(i, "N" + std::to_string(i), i);
    auto* ctrl = Make<TDBCtrlGrid>(form, "DBCtrlGrid1");
    ctrl->SetParent(form);
    ctrl->SetRowCount(8);
    ctrl->SetDataSource(&source);
    orders.Last(); // 12 rows: the last one in the last panel
    EXPECT_EQ(ctrl->PanelIndex(), 7);
    EXPECT_EQ(ctrl->PanelRow(0), 4);
    ctrl->UserClickPanel(0);
    EXPECT_EQ(orders.RecNo(), 5);

    // A row inserted before the current one takes its panel and pushes the rest down; a click on
    // another panel finishes the insert and lands on the row that panel showed.
    orders.Insert();
    EXPECT_EQ(ctrl->RecordCount(), 13);
    EXPECT_EQ(ctrl->CurrentRecord(), 4);
    EXPECT_EQ(ctrl->PanelIndex(), 0);
    EXPECT_EQ(ctrl->PanelRow(0), -1) << "the row being inserted has no row yet";
    EXPECT_EQ(ctrl->PanelRow(1), 4);
    orders.FieldByName("ID").SetAsInteger(50);
    ctrl->UserClickPanel(2);
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    EXPECT_EQ(orders.RecordCount(), 13);
    EXPECT_EQ(orders.FieldByName("ID").AsInteger(), 6) << "the row shown in the panel clicked";
    // An insert left blank is dropped by the move: the rows after it close up.
    orders.Insert();
    ctrl->UserScrollTo(ctrl->CurrentRecord() + 2);
    EXPECT_EQ(orders.RecordCount(), 13);
    EXPECT_EQ(orders.FieldByName("ID").AsInteger(), 7);

    auto* nav = Make<TDBNavigator>(form, "DBNavigator1");
    nav->SetParent(form);
    nav->SetDataSource(&source);
    nav->SetVisibleButtons({NavigateBtn::nbInsert, NavigateBtn::nbDelete});
    nav->ConfirmDelete = false;
    EXPECT_FALSE(nav->ButtonEnabled(NavigateBtn::nbNext));
    nav->UserClickButton(NavigateBtn::nbDelete);
    EXPECT_EQ(orders.RecordCount(), 12);
    nav->UserClickButton(NavigateBtn::nbInsert);
    EXPECT_EQ(orders.State(), db::DataSetState::Insert);
    EXPECT_FALSE(nav->ButtonEnabled(NavigateBtn::nbPost)); // hidden
}

} // namespace
