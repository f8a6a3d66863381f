#include "platform/sys/Errors.h"
#include "tests/platform/ui/data/Fixture.h"
#include <optional>
#include <tuple>

using namespace datatest;

namespace {

class GridViewTest : public DataUiTest {
protected:
    GridViewTest()
    {
        Add(1, "Ana", 10);
        Add(2, "Bia", 20.5);
        Add(3, "Caio", 5);
        orders.First();
        ShownForm();
        grid = Make<TcxGrid>(form, "cxGrid1");
        grid->SetParent(form);
        view = Make<TcxGridDBBandedTableView>(form, "cxGrid1DBBandedTableView1");
        view->SetDataSource(&source);
        grid->SetActiveView(view);
        view->AddBand("Pesagem", 397);
        view->AddBand("Nota Fiscal de Entrada", 696);
        colId = view->CreateBandedColumn("colId", 0);
        colId->SetFieldName("ID");
        colId->SetEditable(false);
        colName = view->CreateBandedColumn("colName", 0);
        colName->SetFieldName("NAME");
        colValue = view->CreateBandedColumn("colValue", 1);
        colValue->SetFieldName("VALUE");
        colValue->Summary.FooterKind = SummaryKind::Sum;
        colValue->Summary.FooterFormat = "##,###,##0.00";
        Show();
    }
    TcxGrid* grid;
    TcxGridDBBandedTableView* view;
    TcxGridDBBandedColumn *colId, *colName, *colValue;
};

TEST_F(GridViewTest, ColumnsSitInTheirBandsAndCellsReadTheRows)
{
    ASSERT_EQ(view->BandCount(), 2);
    EXPECT_EQ(view->Bands(1).Width, 696);
    EXPECT_EQ(view->BandColumns(0).size(), 2u);
    EXPECT_EQ(view->BandColumns(1)[0], colValue);
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_EQ(view->DisplayText(1, *colValue), "20,5");
    EXPECT_EQ(view->DisplayText(2, *colName), "Caio");
    EXPECT_EQ(orders.RecNo(), 1); // reading rows does not move the dataset
    colName->SetVisible(false);
    EXPECT_TRUE(view->BandColumns(0).size() == 1u);
}

TEST_F(GridViewTest, ValidationRefusesWithItsTextAndAcceptsOtherwise)
{
    colValue->Properties.OnValidate = [](TcxGridDBColumn&, db::Variant& v, std::string& error, bool& refused) {
        if (platform::sys::strToFloat(v.asText()) < 0) {
            refused = true;
            error = "Valor inválido";
        }
    };
    driver.Answer(mrOk, "Valor inválido");
    EXPECT_FALSE(view->UserEditCell(1, colValue, "-3"));
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 20.5);
    driver.VerifyAllUsed();

    EXPECT_TRUE(view->UserEditCell(1, colValue, "30"));
    EXPECT_EQ(orders.State(), db::DataSetState::Edit);
    EXPECT_EQ(orders.RecNo(), 2); // the edited row took the focus
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 30);
    EXPECT_EQ(view->FocusedColumn(), colValue);

    EXPECT_FALSE(view->UserEditCell(0, colId, "9")); // not editable
    orders.FieldByName("NAME").SetReadOnly(true);
    EXPECT_FALSE(view->UserEditCell(0, colName, "x"));
}

TEST_F(GridViewTest, FocusedColumnChangeRefusedByTheHandlerKeepsTheColumn)
{
    view->SetFocusedColumn(colName);
    int calls = 0;
    view->OnFocusedItemChanged = [&](TcxGridDBTableView&, TcxGridDBColumn* prev, TcxGridDBColumn*) {
        ++calls;
        if (prev == colName && orders.FieldByName("NAME").IsNull()) {
            ShowMessage("Informe o nome");
            platform::sys::Abort();
        }
    };
    orders.Edit();
    orders.FieldByName("NAME").Clear();
    driver.Answer(mrOk, "Informe o nome");
    EXPECT_FALSE(view->UserFocusColumn(colValue));
    EXPECT_EQ(view->FocusedColumn(), colName);
    orders.FieldByName("NAME").SetAsString("Ana");
    EXPECT_TRUE(view->UserFocusColumn(colValue));
    EXPECT_EQ(calls, 2);
    colValue->SetFocusable(false); // the focus leaves a column that stops being focusable
    EXPECT_NE(view->FocusedColumn(), colValue);
    driver.VerifyAllUsed();
}

TEST_F(GridViewTest, FooterSumsFollowEditsPostsInsertsAndDeletes)
{
    EXPECT_EQ(view->FooterText(*colValue), "35,50");
    view->UserEditCell(0, colValue, "100"); // row in edit: the sum counts the new value
    EXPECT_EQ(view->FooterText(*colValue), "125,50");
    orders.Post();
    EXPECT_EQ(view->FooterText(*colValue), "125,50");
    orders.Append();
    orders.FieldByName("VALUE").SetAsFloat(1000);
    EXPECT_EQ(view->FooterText(*colValue), "1.125,50");
    orders.Post();
    orders.First();
    orders.Delete();
    EXPECT_EQ(view->FooterText(*colValue), "1.025,50");
    colId->Summary.FooterKind = SummaryKind::Count;
    colId->Summary.FooterFormat = "Total:,0";
    EXPECT_EQ(view->FooterText(*colId), "Total:3");
}

TEST_F(GridViewTest, HeaderClickSortsAndRowsWalkInViewOrder)
{
    std::vector<std::string> seen;
    view->UserHeaderClick(colValue);
    view->ForEachRow([&](int viewRow, int) { seen.push_back(view->DisplayText(viewRow, *colName)); });
    EXPECT_EQ(seen, (std::vector<std::string> {"Caio", "Ana", "Bia"}));
    view->UserHeaderClick(colValue);
    EXPECT_EQ(colValue->GetSortOrder(), SortOrder::Descending);
    EXPECT_EQ(view->DisplayText(0, *colName), "Bia");
    EXPECT_TRUE(view->UserFocusRow(2)); // view row 2 is "Caio", the dataset's third row
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Caio");
    EXPECT_EQ(view->FocusedRowIndex(), 2);
}

TEST_F(GridViewTest, RowFocusCanBeRefusedAndMultiSelectKeepsTheClickOrder)
{
    view->OnCanFocusRecord = [](TcxGridDBTableView&, int record, bool& allow) { allow = record != 2; };
    EXPECT_FALSE(view->UserFocusRow(2));
    EXPECT_EQ(orders.RecNo(), 1);
    view->OnCanFocusRecord = nullptr;
    view->OptionsSelection.MultiSelect = true;
    view->UserClickCell(2, colName);
    view->UserClickCell(0, colName, ssCtrl);
    EXPECT_EQ(view->SelectedRecords(), (std::vector<int> {2, 0}));
    view->UserClickCell(1, colName, ssShift);
    EXPECT_EQ(view->SelectedRowCount(), 2); // rows 0..1 from the anchor
}

TEST_F(GridViewTest, CustomDrawAlternatingStylesAndUpdateBatches)
{
    auto* even = Make<TcxStyle>(form, "cxStyleEven");
    even->Color = clSilver;
    auto* sheet = Make<TcxGridTableViewStyleSheet>(form, "GridTableViewStyleSheet1");
    sheet->Caption = "Default";
    sheet->ContentEven = even;
    view->SetStyleSheet(sheet);
    view->OnCustomDrawCell = [](TcxGridDBTableView& v, int row, TcxGridDBColumn&, CellStyle& s) {
        if (platform::sys::strToFloat(v.DisplayText(row, *v.GetColumnByFieldName("VALUE"))) < 10) {
            s.fontColor = clRed;
            s.fontStyle = fsBold;
        }
    };
    CellStyle s1 = view->CellStyleAt(1, *colName);
    CellStyle s2 = view->CellStyleAt(2, *colName);
    EXPECT_EQ(s1.color, clWindow);
    EXPECT_EQ(s2.color, clSilver);
    EXPECT_EQ(s2.fontColor, clRed);
    EXPECT_TRUE(view->CellStyleAt(0, *colName).selected);

    int notices = 0;
    view->SetObserver([&](Component&, Prop) { ++notices; });
    view->BeginUpdate();
    colName->SetCaption("Nome");
    colValue->SetWidth(120);
    EXPECT_EQ(notices, 0);
    view->EndUpdate();
    EXPECT_EQ(notices, 1);
}

// A selected row keeps the colour a handler gave its text, on a background it reads on.
TEST_F(GridViewTest, ASelectedRowsOwnTextColourReadsOnItsBackground)
{
    const Color light = RGB(204, 228, 247);
    struct Case {
        const char* what;
        Color handlerText;
        std::optional<Color> handlerBack;
        Color text, back;
    } cases[] = {
        {"red on the selection", clRed, std::nullopt, clRed, light},
        {"black on the selection", clBlack, std::nullopt, clBlack, light},
        {"the selection's own colours", clHighlightText, std::nullopt, clHighlightText, clHighlight},
        {"white on a dark blue of its own", clWhite, RGB(10, 36, 106), clWhite, RGB(10, 36, 106)},
        {"yellow on the selection", clYellow, std::nullopt, clYellow, clHighlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->OnCustomDrawCell = [&](TcxGridDBTableView&, int, TcxGridDBColumn&, CellStyle& s) {
            s.fontColor = c.handlerText;
            if (c.handlerBack)
                s.color = *c.handlerBack;
        };
        const CellStyle s = view->CellStyleAt(view->FocusedRowIndex(), *colName);
        ASSERT_TRUE(s.selected);
        EXPECT_EQ(s.fontColor, c.text);
        EXPECT_EQ(s.color, c.back);
    }
    // A row not selected keeps what the handler gave it.
    view->OnCustomDrawCell = [](TcxGridDBTableView&, int, TcxGridDBColumn&, CellStyle& s) { s.fontColor = clRed; };
    const CellStyle other = view->CellStyleAt(view->FocusedRowIndex() + 1, *colName);
    EXPECT_FALSE(other.selected);
    EXPECT_EQ(other.color, clWindow);
}

TEST_F(GridViewTest, ButtonComboLookupAndCheckCells)
{
    int clicked = -1;
    colName->Properties.Kind = EditorKind::ButtonEdit;
    colName->Properties.CharCase = CharCase::UpperCase;
    colName->Properties.OnButtonClick = [&](TcxGridDBColumn&, int index) { clicked = index; };
    view->UserButtonClick(2, colName);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(orders.RecNo(), 3);
    view->UserEditCell(2, colName, "pe");
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "PE");

    auto* colActive = view->CreateBandedColumn("colActive", 1);
    colActive->SetFieldName("ACTIVE");
    colActive->Properties.Kind = EditorKind::CheckBox;
    colActive->Properties.ValueChecked = "1";
    colActive->Properties.ValueUnchecked = "0";
    EXPECT_TRUE(view->UserToggleCheck(2, colActive));
    EXPECT_EQ(orders.FieldByName("ACTIVE").AsString(), "0");

    auto* colKind = view->CreateBandedColumn("colKind", 1);
    colKind->SetFieldName("KIND");
    colKind->Properties.Kind = EditorKind::ComboBox;
    colKind->Properties.Items = {"C", "P"};
    EXPECT_TRUE(view->UserPickItem(2, colKind, 1));
    EXPECT_EQ(orders.FieldByName("KIND").AsString(), "P");
}

} // namespace

namespace {

// The rows a view shows as text in one column, in view order.
std::vector<std::string> Shown(const TcxGridDBTableView& v, const TcxGridDBColumn& c)
{
    std::vector<std::string> t;
    for (int i = 0; i < v.RowCount(); ++i)
        t.push_back(v.DisplayText(i, c));
    return t;
}

TEST_F(GridViewTest, TheRowBeingInsertedIsShownFocusedTypedIntoAndPostedOnLeavingIt)
{
    using V = std::vector<std::string>;
    orders.Append();
    // the new row is drawn last, focused, and takes what is typed
    EXPECT_EQ(view->RowCount(), 4);
    EXPECT_EQ(view->InsertedRowIndex(), 3);
    EXPECT_EQ(view->FocusedRowIndex(), 3);
    EXPECT_EQ(view->RecordIndex(3), -1);
    EXPECT_TRUE(view->UserEditCell(3, colName, "Duda"));
    EXPECT_TRUE(view->UserEditCell(3, colValue, "7"));
    EXPECT_EQ(Shown(*view, *colName), (V {"Ana", "Bia", "Caio", "Duda"}));
    EXPECT_EQ(view->FooterText(*colValue), "42,50");
    // leaving it posts it, and the row asked for is the one focused
    EXPECT_TRUE(view->UserFocusRow(1));
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    EXPECT_EQ(orders.RecordCount(), 4);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Bia");
    EXPECT_EQ(view->FocusedRowIndex(), 1);

    // inserted in the middle it stands at its place; the rows after it keep their own numbers
    orders.SetRecNo(2);
    orders.Insert();
    EXPECT_EQ(view->InsertedRowIndex(), 1);
    EXPECT_EQ(view->RecordIndex(2), 1);
    EXPECT_EQ(Shown(*view, *colName), (V {"Ana", "", "Bia", "Caio", "Duda"}));
    EXPECT_TRUE(view->UserEditCell(1, colName, "Edu"));
    EXPECT_TRUE(view->UserFocusRow(3));
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Caio");
    EXPECT_EQ(Shown(*view, *colName), (V {"Ana", "Edu", "Bia", "Caio", "Duda"}));

    // a new row left untouched goes away; the row asked for is still the one focused
    orders.SetRecNo(1);
    orders.Insert();
    view->UserFocusRow(3);
    EXPECT_EQ(orders.RecordCount(), 5);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Bia");
    EXPECT_EQ(view->FocusedRowIndex(), 2);

    // sorted, the new row comes last
    view->UserHeaderClick(colName);
    orders.Append();
    EXPECT_EQ(view->InsertedRowIndex(), 5);
    EXPECT_EQ(view->DisplayText(0, *colName), "Ana");
    EXPECT_EQ(view->DisplayText(5, *colName), "");
    orders.Cancel();
    EXPECT_EQ(view->RowCount(), 5);
}

TEST_F(GridViewTest, KeysOpenTheCellEditorAndEscapeGivesUpTheRow)
{
    form->FocusControl(grid);
    view->SetFocusedColumn(colName);
    // F2 opens the focused cell with its text, a typed character with that character
    form->PressKey(VK_F2);
    EXPECT_TRUE(view->Editing());
    EXPECT_EQ(view->EditStartText(), "Ana");
    view->HideEdit();
    form->TypeText("x");
    EXPECT_TRUE(view->Editing());
    EXPECT_EQ(view->EditStartText(), "x");
    // moving the focus hands what it holds to its cell and closes it; Enter opens it again
    view->SetFocusedRowIndex(1);
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(view->DisplayText(0, *colName), "x");
    EXPECT_TRUE(grid->WantsReturn());
    form->PressKey(VK_RETURN);
    EXPECT_EQ(view->EditStartText(), "Bia");
    view->HideEdit();
    // a cell that cannot be edited does not open
    view->SetFocusedColumn(colId);
    EXPECT_FALSE(view->ShowEdit());
    EXPECT_FALSE(grid->WantsReturn());
    // Escape gives up the row being changed, not the form's cancel button
    EXPECT_TRUE(view->UserEditCell(1, colName, "Bea"));
    EXPECT_TRUE(grid->WantsEscape());
    form->PressKey(VK_ESCAPE);
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Bia");
}

TEST_F(GridViewTest, EscWithARowBeingAddedCancelsItBeforeTheWindowsLeave)
{
    LeaveOnEscape();
    form->FocusControl(grid);
    view->OptionsData.Editing = true;
    orders.Append();
    view->SetFocusedColumn(colName);
    form->TypeText("x"); // the cell's editor open on the new row
    ASSERT_TRUE(view->Editing());
    form->PressKey(VK_ESCAPE); // closes the editor
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(orders.State(), db::DataSetState::Insert);
    form->PressKey(VK_ESCAPE); // cancels the row
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_EQ(leaves, 0);
    form->PressKey(VK_ESCAPE); // nothing left to cancel: the window's
    EXPECT_EQ(leaves, 1);
}

} // namespace

namespace {

// A lookup column over a list of kinds (key, description) and a typed cell with a validation,
// in a grid that has the focus.
class GridEditorTest : public GridViewTest {
protected:
    GridEditorTest()
    {
        datatest::FillKinds(kinds);
        kindSource.SetDataSet(&kinds);
        colKind = view->CreateBandedColumn("colKind", 1);
        colKind->SetFieldName("KIND");
        colKind->SetCaption("Tipificação");
        colKind->Properties.Kind = EditorKind::LookupComboBox;
        colKind->Properties.ListSource = &kindSource;
        colKind->Properties.KeyFieldNames = "CODE";
        colKind->Properties.ListFieldNames = "DESCRIPTION";
        colValue->Properties.OnValidate = [this](TcxGridDBColumn&, db::Variant& v, std::string& error, bool& refused) {
            validated.push_back(v.asText());
            if (platform::sys::strToFloat(v.asText()) < 0) {
                refused = true;
                error = "Valor inválido";
            }
        };
        form->FocusControl(grid);
    }
    // A person types `text` over the focused cell's text (the front end reports it).
    void Type(const std::string& text)
    {
        if (!view->Editing())
            form->PressKey(VK_F2);
        view->SetEditText(text);
    }
    db::MemoryDataSet kinds;
    db::DataSource kindSource {nullptr};
    TcxGridDBBandedColumn* colKind;
    std::vector<std::string> validated;
};

TEST_F(GridEditorTest, ALookupCellShowsTheDescriptionFindsATypedOneAndStoresItsKey)
{
    EXPECT_EQ(view->DisplayText(0, *colKind), "MORTO VIAGEM");
    view->SetFocusedColumn(colKind);
    // the editor starts with the description and offers the list's descriptions
    form->PressKey(VK_F2);
    EXPECT_EQ(view->EditStartText(), "MORTO VIAGEM");
    EXPECT_EQ(view->Editor().Items(), (std::vector<std::string> {"MORTO VIAGEM", "MORTO SEQUESTRO", "Normal"}));
    EXPECT_FALSE(view->Editor().Dropped());
    // a typed description, in any case, and the only description a text begins
    // (left with Enter, or with Tab where the grid is the form's only control)
    for (auto [typed, key, leave] :
         {std::tuple {"morto sequestro", "P", VK_RETURN}, {"norm", "N", VK_TAB}, {"Morto Viagem", "C", VK_RETURN}}) {
        Type(typed);
        form->PressKey(Key(leave));
        EXPECT_FALSE(view->Editing()) << typed;
        EXPECT_EQ(orders.FieldByName("KIND").AsString(), key) << typed;
    }
    // a text no description is (or that begins two) is refused with a message naming the
    // column; the editor stays with what was typed and the cell keeps its key
    for (const char* typed : {"MORTO X", "MORTO"}) {
        Type(typed);
        driver.Answer(mrOk, std::string("O valor \"") + typed + "\" não existe na lista de Tipificação.");
        form->PressKey(VK_RETURN);
        EXPECT_TRUE(view->Editing());
        EXPECT_EQ(view->Editor().Text(), typed);
        EXPECT_EQ(orders.FieldByName("KIND").AsString(), "C");
    }
    form->PressKey(VK_ESCAPE);
    EXPECT_FALSE(view->Editing());
    driver.VerifyAllUsed();
}

TEST_F(GridEditorTest, ALookupListOpensWithAltDownF4OrADoubleClickAndAPickStoresTheKey)
{
    view->SetFocusedColumn(colKind);
    form->PressKey(VK_DOWN, ssAlt);
    ASSERT_TRUE(view->Editing());
    EXPECT_TRUE(view->Editor().Dropped());
    form->PressKey(VK_F4); // up again, the editor stays
    EXPECT_FALSE(view->Editor().Dropped());
    EXPECT_TRUE(view->Editing());
    form->PressKey(VK_ESCAPE);
    form->PressKey(VK_F4);
    EXPECT_TRUE(view->Editor().Dropped());
    form->PressKey(VK_ESCAPE);
    view->UserDblClickCell(1, colKind);
    ASSERT_TRUE(view->Editing());
    EXPECT_TRUE(view->Editor().Dropped());
    EXPECT_TRUE(view->UserPickEditItem(2));
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(orders.RecNo(), 2);
    EXPECT_EQ(orders.FieldByName("KIND").AsString(), "N");
    // a cell of another kind has no list to open
    view->SetFocusedColumn(colName);
    form->PressKey(VK_F4);
    EXPECT_FALSE(view->Editing());
}

TEST_F(GridEditorTest, WhatIsTypedGoesThroughTheValidationOnEveryWayOutOfTheCell)
{
    auto* other = Make<TEdit>(form, "Edit1");
    other->SetParent(form);
    other->SetTabStop(true);
    const auto typedThenLeft = [&](const std::string& text, const std::function<void()>& leave) {
        view->SetFocusedRowIndex(0);
        view->SetFocusedColumn(colValue);
        form->FocusControl(grid);
        Type(text);
        leave();
    };
    // Enter, Down, Up, a click on another cell, Tab and a click on another control: each one
    // writes the value through the validation, as F2 and Enter do
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Enter", [&] { form->PressKey(VK_RETURN); }}, {"Down", [&] { form->PressKey(VK_DOWN); }},
        {"Up", [&] { form->PressKey(VK_UP); }},        {"click", [&] { view->UserClickCell(2, colName); }},
        {"Tab", [&] { form->PressKey(VK_TAB); }},      {"other control", [&] { form->UserFocus(other); }},
    };
    int n = 0;
    for (const auto& [way, leave] : ways) {
        const std::string text = std::to_string(++n);
        validated.clear();
        typedThenLeft(text, leave);
        EXPECT_EQ(validated, std::vector<std::string> {text}) << way;
        EXPECT_FALSE(view->Editing()) << way;
        EXPECT_DOUBLE_EQ(view->Value(0, *colValue).asNumber(), n) << way;
    }
    // refused: the message, the editor keeps the text, the focus stays on the cell and in the grid
    for (const auto& [way, leave] : ways) {
        driver.Answer(mrOk, "Valor inválido");
        typedThenLeft("-5", leave);
        EXPECT_TRUE(view->Editing()) << way;
        EXPECT_EQ(view->Editor().Text(), "-5") << way;
        EXPECT_EQ(view->FocusedRowIndex(), 0) << way;
        EXPECT_EQ(view->FocusedColumn(), colValue) << way;
        EXPECT_EQ(form->ActiveControl(), grid) << way;
        EXPECT_DOUBLE_EQ(view->Value(0, *colValue).asNumber(), n) << way;
        form->PressKey(VK_ESCAPE);
    }
    driver.VerifyAllUsed();
    // a cell left with its text as it started is not written again
    validated.clear();
    view->SetFocusedColumn(colValue);
    form->PressKey(VK_F2);
    form->PressKey(VK_DOWN);
    EXPECT_TRUE(validated.empty());
}

TEST_F(GridEditorTest, TheFocusedCellIsMarkedWhileTheGridHasTheFocus)
{
    auto* other = Make<TEdit>(form, "Edit1");
    other->SetParent(form);
    other->SetTabStop(true);
    view->SetFocusedColumn(colName);
    EXPECT_TRUE(view->CellStyleAt(0, *colName).focusMark);
    EXPECT_FALSE(view->CellStyleAt(0, *colValue).focusMark);
    EXPECT_FALSE(view->CellStyleAt(1, *colName).focusMark);
    form->PressKey(VK_TAB);
    ASSERT_EQ(form->ActiveControl(), other);
    EXPECT_FALSE(view->CellStyleAt(0, *colName).focusMark);
    EXPECT_TRUE(view->CellStyleAt(0, *colName).focused);
}

TEST_F(GridViewTest, BandHeadingsCoverTheRunsOfVisibleColumnsOfEachBand)
{
    auto* colKind = view->CreateBandedColumn("colKind", 0); // band 0 again, after band 1's column
    colKind->SetFieldName("KIND");
    view->AddBand("");
    auto* colDay = view->CreateBandedColumn("colDay", 2);
    colDay->SetFieldName("DAY");
    using H = TcxGridDBBandedTableView::BandHeading;
    const auto headings = [&] {
        std::vector<std::tuple<std::string, int, int>> v;
        for (const H& h : view->BandHeadings())
            v.emplace_back(h.Caption, h.First, h.Count);
        return v;
    };
    using T = std::vector<std::tuple<std::string, int, int>>;
    EXPECT_EQ(headings(), (T {{"Pesagem", 0, 2}, {"Nota Fiscal de Entrada", 2, 1}, {"Pesagem", 3, 1}, {"", 4, 1}}));
    colName->SetVisible(false);
    view->Bands(1).Visible = false;
    EXPECT_EQ(headings(), (T {{"Pesagem", 0, 1}, {"Pesagem", 2, 1}, {"", 3, 1}}));
}

} // namespace
