/*
 * Checks the planner control together with the source that turns dataset rows into planner items,
 * then the parser for the markup in item notes, and last a sample form that joins edits, a grid
 * and a planner. In the planner tests data flows from an in-memory dataset through a data source
 * and the period source to the planner, and selection flows back: picking an item moves the
 * dataset to its row. The dataset is a shared state that tests may edit through its cursor while
 * the planner is showing it.
 */
#include "platform/sys/DateTime.h"
#include "tests/platform/ui/data/Fixture.h"

using namespace datatest;
using platform::sys::encodeDate;

namespace {

class PlannerTest : public DataUiTest {
protected:
    PlannerTest()
    {
        // The order of these definitions matters, because row() passes its values by position:
        // order number, date, resource, note, situation.
        list.AddFieldDef("Número Ordem Compra", db::FieldType::Float);
        list.AddFieldDef("Data Abate", db::FieldType::DateTime);
        list.AddFieldDef("CAMPO_RESOURCE", db::FieldType::Float);
        list.AddFieldDef("NUMERO_DESCRICAO_OC", db::FieldType::Memo);
        list.AddFieldDef("Situação", db::FieldType::String, 2);
        list.CreateDataSet();
        // With a period of 9 to 23 March, the first three rows become items and the June row does
        // not. Rows 101 and 102 share a day and differ only in position, so a lookup by date alone
        // could not tell them apart.
        row(101, encodeDate(2024, 3, 10), 0, "FE");
        row(102, encodeDate(2024, 3, 10), 1, "PE");
        row(103, encodeDate(2024, 3, 12), 0, "AP");
        row(104, encodeDate(2024, 6, 1), 0, "PE"); // outside the period
        // Appending leaves the cursor away from the start. The tests count on row 101 being
        // current when the planner is bound: one expects RecNo 1, another expects item 101 to be
        // marked.
        list.First();
        listSource.SetDataSet(&list);
        ShownForm();
        periods = Make<TDBPeriodSource>(form, "DBPeriodSource1");
        periods->SetDataSource(&listSource);
        // Start and end come from the same field, so each row gives an item on a single day, while
        // the resource field gives its position within that day.
        periods->StartTimeField = "Data Abate";
        periods->EndTimeField = "Data Abate";
        periods->KeyField = "Número Ordem Compra";
        periods->ResourceField = "CAMPO_RESOURCE";
        periods->NotesField = "NUMERO_DESCRICAO_OC";
        periods->ReadOnly = true;
        // Only FE and AP change colours. A PE row passes both branches untouched and keeps the
        // defaults, which the colour test reads from item 102.
        periods->OnFieldsToItem = [](TDBPeriodSource&, db::DataSet& fields, TPlannerItem& item) {
            std::string s = fields.FieldByName("Situação").AsString();
            if (s == "FE")
                item.Font.Color = clRed;
            else if (s == "AP") {
                item.Font.Color = clBlue;
                item.Color = clBtnFace;
            }
        };
        planner = Make<TDBPlanner>(form, "DBPlanner2");
        planner->SetParent(form);
        planner->SetPositions(100);
        planner->SetPositionWidth(90);
        // Both ends count: 9 March plus 14 is 23 March, which gives 15 columns numbered 0 to 14.
        planner->SetPeriod(encodeDate(2024, 3, 9) - 14 + 14, encodeDate(2024, 3, 9) + 14);
        planner->SetItemSource(periods);
        Show();
    }
    void row(int n, double day, int pos, const std::string& situation)
    {
        list.AppendRecord(
            {n, db::Variant::date(day), pos,
             "<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"clGreen\">Liberado</FONT></B></P>\r\n"
             "<P align=\"left\">O.C: Nº " +
                 std::to_string(n) + "</P>",
             situation});
    }
    db::MemoryDataSet list;
    db::DataSource listSource {nullptr};
    TDBPeriodSource* periods;
    TDBPlanner* planner;
};

TEST_F(PlannerTest, DayColumnsShowTheirNamesAndDates)
{
    EXPECT_EQ(planner->DayCount(), 15);
    EXPECT_EQ(planner->ColumnDateText(0), "09/03/2024");
    EXPECT_EQ(planner->ColumnDayName(0), "Sábado");
    EXPECT_EQ(planner->ColumnDayName(1), "Domingo");
    planner->SetFirstVisibleColumn(14);
    EXPECT_EQ(planner->FirstVisibleColumn(), 14);
    // 23 March is column 14, the last one. The day after lies outside the period and gives -1, so
    // callers must check the result before using it as a column.
    EXPECT_EQ(planner->ColumnOfDate(encodeDate(2024, 3, 23)), 14);
    EXPECT_EQ(planner->ColumnOfDate(encodeDate(2024, 3, 24)), -1);
}

// Scrolling by a person moves whole days: Left and Right, and any count (the wheel, the scroll
// bar), never before the first day nor past the point where the last day is at the right edge.
TEST_F(PlannerTest, APersonScrollsWholeDaysWithinThePeriod)
{
    planner->SetVisibleColumns(5); // the view holds five days: 10 shows the last
    planner->SetFirstVisibleColumn(7);
    planner->SetFocus();
    // A step with a key is sent as a key press; a step with key 0 calls UserScrollColumns with
    // delta. The steps build on each other, as each starts at the column the one before left.
    struct Step {
        Key key;
        ShiftState shift;
        int delta;
        int first;
    };
    // Starting at 7 with 15 days and 5 visible, the last allowed first column is 15 - 5 = 10. So 9
    // plus 5 stops at 10, a further Right stays there, Shift+Left does not scroll, and 6 minus 20
    // stops at 0.
    const Step steps[] = {
        {VK_RIGHT, 0, 0, 8},       {VK_LEFT, 0, 0, 7}, {0, 0, 2, 9},   {0, 0, 5, 10},      {VK_RIGHT, 0, 0, 10},
        {VK_LEFT, ssShift, 0, 10}, {0, 0, -4, 6},      {0, 0, -20, 0}, {VK_LEFT, 0, 0, 0},
    };
    for (const Step& s : steps) {
        if (s.key)
            form->PressKey(s.key, s.shift);
        else
            planner->UserScrollColumns(s.delta);
        EXPECT_EQ(planner->FirstVisibleColumn(), s.first) << "key " << s.key << " delta " << s.delta;
    }
    // The base date set by the program stays first even where the view would show blank days;
    // from there a person only scrolls back.
    planner->SetFirstVisibleColumn(14);
    planner->UserScrollColumns(1);
    EXPECT_EQ(planner->FirstVisibleColumn(), 14);
    // One step back from 14 gives 13, not 10: the limit for a person's scrolling does not pull the
    // view back to where the period would fill it.
    planner->UserScrollColumns(-1);
    EXPECT_EQ(planner->FirstVisibleColumn(), 13);
}

TEST_F(PlannerTest, ItemsComeFromTheRowsWithTheirPositionsAndColours)
{
    ASSERT_EQ(planner->ItemCount(), 3); // the June order is outside the period
    TPlannerItem* first = planner->ItemAtDate(encodeDate(2024, 3, 10), 0);
    TPlannerItem* second = planner->ItemAtDate(encodeDate(2024, 3, 10), 1);
    // 12 March is column 3, so this reaches the item by column and position where the two lookups
    // above go by date.
    TPlannerItem* third = planner->ItemAt(planner->ColumnOfDate(encodeDate(2024, 3, 12)), 0);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->DBKey, "101");
    EXPECT_EQ(first->Font.Color, clRed);
    EXPECT_EQ(first->Color, 8454143); // the default pale yellow
    EXPECT_EQ(second->Font.Color, clBlack);
    EXPECT_EQ(third->Color, clBtnFace);
    EXPECT_EQ(third->Font.Color, clBlue);
    EXPECT_TRUE(first->ReadOnly);
    EXPECT_EQ(planner->ItemAtDate(encodeDate(2024, 3, 11), 0), nullptr);
    EXPECT_EQ(list.RecNo(), 1); // building the items leaves the row

    // The note holds two paragraphs separated by a line break in the text. That break adds no line
    // of its own, so two lines come out.
    auto lines = first->NoteLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].alignment, Alignment::Center);
    EXPECT_EQ(lines[0].background, clSilver);
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].text, "Liberado");
    EXPECT_TRUE(lines[0].runs[0].bold);
    EXPECT_EQ(lines[0].runs[0].color, clGreen);
    EXPECT_EQ(lines[1].Text(), "O.C: Nº 101");
    EXPECT_EQ(lines[1].alignment, Alignment::LeftJustify);
}

TEST_F(PlannerTest, ItemsFollowChangesOfTheRows)
{
    list.Last();
    list.Prior(); // 103
    list.Edit();
    // The edit goes straight to the dataset, so the period source being read-only does not stop
    // it. Changing the resource from 0 to 5 moves the item of row 103 to position 5 on the same
    // day.
    list.FieldByName("CAMPO_RESOURCE").SetAsInteger(5);
    list.Post();
    EXPECT_NE(planner->ItemAtDate(encodeDate(2024, 3, 12), 5), nullptr);
    list.Delete();
    // Deleting 103 leaves 101 and 102 as items; 104 is still a row but lies outside the period.
    EXPECT_EQ(planner->ItemCount(), 2);
}

TEST_F(PlannerTest, DoubleClickReachesTheHandlerWithTheKeyOnTheItemsRow)
{
    std::string key;
    std::string situation;
    planner->OnItemDblClick = [&](TPlanner&, TPlannerItem& item) {
        key = item.DBKey;
        situation = list.FieldByName("Situação").AsString();
    };
    planner->UserDblClickAt(planner->ColumnOfDate(encodeDate(2024, 3, 12)), 0);
    EXPECT_EQ(key, "103");
    EXPECT_EQ(situation, "AP"); // the dataset moved to the item's row
    EXPECT_EQ(planner->SelectedItem()->DBKey, "103");
    // Emptying the key first makes the last check meaningful: it stays empty only if the double
    // click on the vacant cell runs no handler.
    key.clear();
    planner->UserDblClickAt(2, 7); // an empty cell
    EXPECT_EQ(key, "");
}

// The marked item is always the current row's: after the rows move, are filtered or deleted,
// what acts on the current row acts on the item the person sees marked.
TEST_F(PlannerTest, TheMarkedItemIsTheCurrentRows)
{
    // The count is not used here. The call comes before the selection is read, as it does after
    // each later move of the rows made through the dataset.
    planner->ItemCount();
    ASSERT_NE(planner->SelectedItem(), nullptr);
    EXPECT_EQ(planner->SelectedItem()->DBKey, "101");
    planner->UserSelectItem(planner->ItemAtDate(encodeDate(2024, 3, 12), 0));
    EXPECT_EQ(list.FieldByName("Número Ordem Compra").AsInteger(), 103);
    list.First(); // a refresh or a search puts the row elsewhere
    planner->ItemCount();
    ASSERT_NE(planner->SelectedItem(), nullptr);
    EXPECT_EQ(planner->SelectedItem()->DBKey, "101");
    list.Delete(); // the next row is the current one, and its item is marked
    planner->ItemCount();
    ASSERT_NE(planner->SelectedItem(), nullptr);
    // With 101 deleted the cursor falls on the next row, so the expected key is read from the
    // dataset and not written out.
    EXPECT_EQ(planner->SelectedItem()->DBKey, list.FieldByName("Número Ordem Compra").AsString());
    list.Last(); // a row outside the period: no item is marked
    planner->ItemCount();
    EXPECT_EQ(planner->SelectedItem(), nullptr);
}

struct NoteCase {
    const char* text;
    const char* plain;
};

TEST(NoteText, TagsEntitiesAndPlainText)
{
    // The cases cover line breaks in untagged text, an entity, BR inside a paragraph, runs of
    // blanks shrinking to one, and an unknown tag that is dropped while its text stays.
    const NoteCase cases[] = {
        {"O.C: Nº 12\r\nPec: Joao\r\nCabeças: 10", "O.C: Nº 12\nPec: Joao\nCabeças: 10"},
        {"<P>a &amp; b</P>\r\n<P>c<BR>d</P>", "a & b\nc\nd"},
        {"<P align=\"center\"><B>Mercado   Futuro</B></P>", "Mercado Futuro"},
        {"<p>x <unknown>y</unknown></p>", "x y"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotePlainText(c.text), c.plain) << c.text;

    auto l = ParseNoteText(
        "<P align=\"center\" bgcolor=\"#9EBD79\"><FONT color=\"clBlack\"><B>Mercado Futuro</B></FONT> fim</P>");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].background, RGB(0x9E, 0xBD, 0x79));
    // The text splits where the formatting changes: the bold black words are one run and the
    // trailing word another. A run without a colour tag has no colour at all, which differs from
    // being explicitly black.
    ASSERT_EQ(l[0].runs.size(), 2u);
    EXPECT_EQ(l[0].runs[0].color, clBlack);
    EXPECT_FALSE(l[0].runs[1].bold);
    EXPECT_FALSE(l[0].runs[1].color.has_value());
    EXPECT_EQ(ParseNoteColor("red"), clRed);
    EXPECT_EQ(ParseNoteColor("#FFF493"), RGB(0xFF, 0xF4, 0x93));
    EXPECT_FALSE(ParseNoteColor("nonsense").has_value());
}

} // namespace

#include "tests/platform/ui/data/SampleDataForm.h"

namespace {

TEST_F(DataUiTest, SampleDataFormBindsEditsGridAndPlanner)
{
    auto* f = TForm::Create<sample::TSampleDataForm>(&Application());
    f->ShowForm();
    EXPECT_EQ(f->DBEdit1->Text(), "João da Silva");
    EXPECT_EQ(f->DBLookupComboBox1->Text(), "Bovinos");
    EXPECT_EQ(f->DBText1->Caption(), "98.500,00");
    auto* view = f->cxGrid1DBBandedTableView1;
    EXPECT_EQ(view->FooterText(*f->colCabeca), "137");
    EXPECT_EQ(view->FooterText(*f->colOrdem), "Total:4");
    // The answer is queued before the edit that needs it: entering 0 is refused with this message,
    // and VerifyAllUsed at the end checks that the message really came.
    driver.Answer(mrOk, "Informe a quantidade de cabeças");
    EXPECT_FALSE(view->UserEditCell(1, f->colCabeca, "0"));
    EXPECT_TRUE(view->UserEditCell(1, f->colCabeca, "30"));
    f->MainTable.Post();
    // The footer goes from 137 to 142 when row 1 becomes 30, so as a sum it implies that the row
    // held 25 and that the refused 0 left no trace.
    EXPECT_EQ(view->FooterText(*f->colCabeca), "142");
    EXPECT_EQ(view->CellStyleAt(3, *f->colPecuarista).fontColor, clFuchsia);

    TPlanner& p = *f->DBPlanner2;
    EXPECT_EQ(p.DayCount(), 29);
    EXPECT_EQ(p.ColumnDateText(p.FirstVisibleColumn()), "11/03/2024");
    EXPECT_EQ(p.ItemCount(), 4);
    TPlannerItem* item = p.ItemAtDate(sample::SampleBaseDate(), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Font.Color, clRed);
    p.UserDblClickItem(*item);
    EXPECT_EQ(f->DoubleClicks, 1);
    EXPECT_EQ(f->LastKey, "1002");
    EXPECT_EQ(f->DBEdit1->Text(), "Maria Souza"); // the bound edit follows the item's row
    driver.VerifyAllUsed();
}

} // namespace
