/*
 * Drives data-bound edits, a check box, a radio group, a date edit, a label and a lookup combo
 * through simulated focus, typing and clicks, then compares what the control shows with what the
 * field of `orders` holds. Typed text stays pending in the control while the dataset is in Edit
 * state; losing the focus hands it to the field, and `Post` also collects it from the focused
 * control. Text that the field refuses brings up a message and keeps the focus where it was. The
 * expected answer to such a message is queued on `driver` before the step that triggers it, and
 * `VerifyAllUsed` then proves that the message appeared.
 */
#include "platform/sys/Errors.h"
#include "tests/platform/ui/data/Fixture.h"

using namespace datatest;

namespace {

// Gives each test two rows, "Ana" with 10.5 and "Bia" with 20, two edits bound to NAME and VALUE,
// and a plain edit. The plain edit has no data source, so focusing it makes a bound edit exit
// without touching the dataset any further.
class DataControlsTest : public DataUiTest {
protected:
    DataControlsTest()
    {
        Add(1, "Ana", 10.5);
        Add(2, "Bia", 20);
        // The tests start from the "Ana" row and reach "Bia" with a single `Next`, so the cursor
        // must stand on the first row before the controls are bound.
        orders.First();
        ShownForm();
        edName = Make<TDBEdit>(form, "DBEdit1");
        edName->SetParent(form);
        edName->SetDataSource(&source);
        edName->SetDataField("NAME");
        edValue = Make<TDBEdit>(form, "DBEdit2");
        edValue->SetParent(form);
        edValue->SetDataSource(&source);
        edValue->SetDataField("VALUE");
        other = Make<TEdit>(form, "Edit1");
        other->SetParent(form);
        Show();
    }
    void Type(TWinControl* c, const std::string& text)
    {
        // The focus comes first because the form sends typed text to its active control. Focusing
        // `c` also makes the previously active control exit, which may write that control's
        // pending value.
        form->UserFocus(c);
        // Selecting the old text makes the typing replace it: "Carla" typed over "Ana" gives
        // "Carla" instead of a mix of both. Controls that are not edits skip this step.
        if (auto* e = dynamic_cast<TCustomEdit*>(c))
            e->SelectAll();
        form->TypeText(text);
    }
    // The form's layout: `edit` with a caption before it, then `rest`.
    void CaptionBefore(TWinControl* edit, const char* caption, std::vector<LayoutItem> rest)
    {
        auto* rotulo = Make<TLabel>(form, std::string("lbl") + edit->Name());
        rotulo->SetParent(form);
        rotulo->SetCaption(caption);
        LayoutItem campos;
        campos.kind = LayoutItem::Kind::Fields;
        campos.items = {rotulo, edit};
        // The caption and its edit go in as one Fields item ahead of the rest, and this pairing is
        // what ties the caption to that edit. The controls in `rest` get no caption, so messages
        // about them fall back on the field's name.
        rest.insert(rest.begin(), campos);
        form->SetLayout(layout::Column(rest));
    }
    TDBEdit* edName;
    TDBEdit* edValue;
    TEdit* other;
};

TEST_F(DataControlsTest, EditShowsTheFieldAndFollowsTheRow)
{
    EXPECT_EQ(edName->Text(), "Ana");
    EXPECT_EQ(edValue->Text(), "10,5");
    orders.FieldByName("VALUE").SetDisplayFormat("#,##0.00");
    orders.Next();
    EXPECT_EQ(edName->Text(), "Bia");
    EXPECT_EQ(edValue->DisplayText(), "20,00"); // not focused: the field's display text
    EXPECT_EQ(edValue->Text(), "20"); // for editing: the field's text
}

TEST_F(DataControlsTest, TypingPutsTheDatasetInEditAndExitWritesBack)
{
    Type(edName, "Carla");
    EXPECT_EQ(orders.State(), db::DataSetState::Edit);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Ana"); // not yet: the edit is pending
    // Leaving the edit only moves the text into the field. The row stays uncommitted until `Post`.
    form->UserFocus(other);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Carla");
    orders.Post();
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Carla");
}

// With a null active control no other control takes the focus, yet the exit must still run exactly
// once and "7,25" must reach the field as 7.25.
TEST_F(DataControlsTest, ClearingTheActiveControlWritesBackAndRunsTheExit)
{
    int exits = 0;
    edValue->OnExit = [&](Component*) { ++exits; };
    Type(edValue, "7,25");
    form->SetActiveControl(nullptr);
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 7.25);
}

// The focus never leaves the edit here, so `Post` itself has to fetch the pending text before it
// stores the row.
TEST_F(DataControlsTest, PostTakesThePendingTextOfTheFocusedEdit)
{
    Type(edName, "Dora");
    orders.Post();
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Dora");
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
}

TEST_F(DataControlsTest, TextTheFieldRefusesKeepsTheFocus)
{
    Type(edValue, "abc");
    // Queued ahead of the focus move because the message comes up inside `UserFocus`, when the
    // exit tries to convert the text.
    driver.Answer(mrOk, "abc");
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(form->ActiveControl(), edValue);
    EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), 10.5);
    driver.VerifyAllUsed();
}

TEST_F(DataControlsTest, ReadOnlyFieldRefusesTyping)
{
    orders.FieldByName("NAME").SetReadOnly(true);
    // The key is refused before the dataset enters Edit, so the later exit finds nothing pending
    // to write.
    Type(edName, "Zed");
    EXPECT_EQ(edName->Text(), "Ana");
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    EXPECT_FALSE(edName->CanEdit());
    form->UserFocus(other);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Ana");
}

// Rows read from somewhere without a way to write them back: the dataset refuses edits.
class ReadOnlyRows : public db::DataSet {
protected:
    void openData() override
    {
        // Uses the name NAME so that `edName`, already bound to that field, only needs a different
        // data source.
        addDataField("NAME", db::FieldType::String, 20);
        addRow({db::Variant("Fixo")});
    }
};

TEST_F(DataControlsTest, ReadOnlyDatasetRefusesEditsGridsAndChoices)
{
    ReadOnlyRows rows;
    rows.Open();
    db::DataSource fixed(&rows);
    edName->SetDataSource(&fixed);
    Type(edName, "Outro");
    EXPECT_EQ(edName->Text(), "Fixo");
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    auto* view = Make<TcxGridDBTableView>(form, "view1");
    view->SetDataSource(&fixed);
    auto* col = view->CreateColumn("view1Name");
    col->SetFieldName("NAME");
    EXPECT_FALSE(view->UserEditCell(0, col, "Outro"));
    EXPECT_EQ(view->DisplayText(0, *col), "Fixo");
    // `rows` and `fixed` are locals, while the edit and the view belong to the form and outlive
    // them. Both are detached before the locals are destroyed.
    edName->SetDataSource(nullptr);
    view->SetDataSource(nullptr);
}

TEST_F(DataControlsTest, CancelDropsThePendingTextAndShowsTheFieldAgain)
{
    Type(edName, "Eva");
    orders.Cancel();
    EXPECT_EQ(edName->Text(), "Ana");
    // Exits the edit after the cancel to show that "Eva" was really dropped and is not written
    // late.
    form->UserFocus(other);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Ana");
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
}

TEST_F(DataControlsTest, EnterAndTabDoNotStartAnEditAndEscDropsThePendingText)
{
    form->UserFocus(edName);
    // Enter and Tab are keys that change no text, so they must leave the dataset in Browse.
    form->PressKey(VK_RETURN);
    form->PressKey(VK_TAB);
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
    Type(edName, "Zilda");
    form->PressKey(VK_ESCAPE);
    EXPECT_EQ(edName->Text(), "Ana");
    form->UserFocus(other);
    EXPECT_EQ(orders.FieldByName("NAME").AsString(), "Ana");
}

TEST_F(DataControlsTest, BeforeEditAbortRefusesTheKey)
{
    // `Abort` raises an exception that ends the edit attempt quietly, so no answer is queued for a
    // message.
    orders.BeforeEdit = [](db::DataSet&) { platform::sys::Abort(); };
    Type(edName, "X");
    EXPECT_EQ(edName->Text(), "Ana");
    EXPECT_EQ(orders.State(), db::DataSetState::Browse);
}

TEST_F(DataControlsTest, CheckBoxRadioGroupAndComboStoreTheirValuesOnExit)
{
    auto* check = Make<TDBCheckBox>(form, "DBCheckBox1");
    check->SetParent(form);
    check->SetValueChecked("1");
    check->SetValueUnchecked("0");
    check->SetDataSource(&source);
    check->SetDataField("ACTIVE");
    auto* radio = Make<TDBRadioGroup>(form, "DBRadioGroup1");
    radio->SetParent(form);
    radio->SetItems({"Comprador", "Produtor"});
    radio->SetValues({"C", "P"});
    radio->SetDataSource(&source);
    radio->SetDataField("KIND");
    int clicks = 0;
    radio->OnClick = [&](Component*) { ++clicks; };
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(radio->ItemIndex(), 0);

    check->UserClick();
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(orders.State(), db::DataSetState::Edit);
    // Selecting in the radio group moves the focus to it, which makes the check box exit and write
    // its "0". The group's own "P" stays pending until it loses the focus in turn.
    EXPECT_TRUE(radio->UserSelect(1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(orders.FieldByName("ACTIVE").AsString(), "0"); // the check box wrote on its exit
    form->SetActiveControl(nullptr);
    EXPECT_EQ(orders.FieldByName("KIND").AsString(), "P");
    orders.Post();

    orders.Next(); // "1" / "C" again
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(radio->Value(), "C");
    // `SetItemIndex` is a change made by code with no focus involved; `Post` must still pick up
    // the new choice.
    orders.Edit(); // a choice made in code while editing
    radio->SetItemIndex(1);
    orders.Post();
    EXPECT_EQ(orders.FieldByName("KIND").AsString(), "P");
    orders.FieldByName("KIND").SetReadOnly(true);
    EXPECT_FALSE(radio->UserSelect(0));
    EXPECT_EQ(radio->Value(), "P");
}

TEST_F(DataControlsTest, DateEditTakesTheFieldsDateAndClearsToNull)
{
    orders.Edit();
    orders.FieldByName("DAY").SetAsDateTime(platform::sys::encodeDate(2024, 3, 5));
    orders.Post();
    auto* date = Make<TDBDateEdit>(form, "DBDateEdit1");
    date->SetParent(form);
    date->SetDataSource(&source);
    date->SetDataField("DAY");
    EXPECT_EQ(date->Text(), "05/03/2024");
    form->UserFocus(date);
    date->UserSetValue(platform::sys::encodeDate(2024, 4, 1));
    form->UserFocus(other);
    EXPECT_EQ(orders.FieldByName("DAY").AsDateTime(), platform::sys::encodeDate(2024, 4, 1));
    form->UserFocus(date);
    // An empty date is stored as null, not as a zero date.
    date->UserSetValue(std::nullopt);
    form->UserFocus(other);
    EXPECT_TRUE(orders.FieldByName("DAY").IsNull());
}

TEST_F(DataControlsTest, LabelShowsTheDisplayText)
{
    auto* label = Make<TDBText>(form, "DBText1");
    label->SetParent(form);
    orders.FieldByName("VALUE").SetDisplayFormat("#,##0.00");
    label->SetDataSource(&source);
    label->SetDataField("VALUE");
    EXPECT_EQ(label->Caption(), "10,50");
    // The label follows the field while the row is still in edit, without waiting for `Post`.
    orders.Edit();
    orders.FieldByName("VALUE").SetAsFloat(1234.5);
    EXPECT_EQ(label->Caption(), "1.234,50");
    // A format set once the label shows the field (an after-open step) is followed at once.
    orders.FieldByName("VALUE").SetDisplayFormat("##,###,##0.000");
    EXPECT_EQ(label->Caption(), "1.234,500");
}

TEST_F(DataControlsTest, LookupComboChoosesARowMovesTheListAndWritesTheKey)
{
    db::MemoryDataSet lines;
    lines.AddFieldDef("ID_LINHA_PRODUCAO", db::FieldType::Integer);
    lines.AddFieldDef("DESCRICAO", db::FieldType::String, 30);
    lines.CreateDataSet();
    lines.AppendRecord({1, "Bovinos"});
    lines.AppendRecord({2, "Suinos"});
    lines.First();
    db::DataSource linesSource(&lines);
    auto* combo = Make<TDBLookupComboBox>(form, "DBLookupComboBox1");
    combo->SetParent(form);
    combo->SetListSource(&linesSource);
    combo->SetKeyField("ID_LINHA_PRODUCAO");
    combo->SetListField("DESCRICAO");
    combo->SetDataSource(&source);
    combo->SetDataField("ID");
    int closeUps = 0;
    combo->OnCloseUp = [&](Component*) { ++closeUps; };
    ASSERT_EQ(combo->ItemCount(), 2);
    EXPECT_EQ(combo->ItemText(1), "Suinos");
    EXPECT_EQ(combo->Text(), "Bovinos"); // the order's ID 1
    combo->UserDropDown();
    // Item indexes count from 0 and record numbers from 1, so item 1 is record 2, "Suinos", with
    // key 2. The pick writes the key to the order's ID at once, with no need for the combo to lose
    // the focus.
    combo->UserSelect(1);
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(orders.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(combo->Text(), "Suinos");
    EXPECT_EQ(closeUps, 1);
    // The list dataset and its source are locals that die before the form's combo, so the combo
    // lets go of them first.
    combo->SetDataSource(nullptr);
    combo->SetListSource(nullptr);
}

TEST_F(DataControlsTest, ControlsOnAClosedDatasetShowNothingAndRefuse)
{
    orders.Close();
    EXPECT_EQ(edName->Text(), "");
    Type(edName, "x");
    EXPECT_EQ(edName->Text(), "");
}

} // namespace

namespace {

// An edit takes no more characters than its text field holds; a text set by code that still does
// not fit, or one the field refuses, is refused naming the caption beside the edit (the field's
// name without one) and keeps the focus.
TEST_F(DataControlsTest, AnEditHoldsWhatItsFieldHoldsAndARefusalNamesTheField)
{
    // The ampersand only marks the shortcut letter; `CaptionBeside` and the messages give the
    // caption without it.
    CaptionBefore(edName, "&Nome do Cliente", {edValue, other});
    EXPECT_EQ(edName->MaxLength(), 30);
    EXPECT_EQ(CaptionBeside(*edName), "Nome do Cliente");

    Type(edName, std::string(40, 'a'));
    EXPECT_EQ(edName->Text().size(), 30u);
    EXPECT_TRUE(form->UserFocus(other));
    EXPECT_EQ(orders.FieldByName("NAME").AsString().size(), 30u);

    form->UserFocus(edName);
    // `SetText` is not held to `MaxLength` as typing is, so 31 characters get in and the check on
    // exit has to refuse them.
    edName->SetText(std::string(31, 'b'));
    driver.Answer(mrOk, "O campo \"Nome do Cliente\" aceita no máximo 30 caracteres.");
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(form->ActiveControl(), edName);
    EXPECT_EQ(orders.FieldByName("NAME").AsString().size(), 30u);
    edName->SetText("Carla");
    EXPECT_TRUE(form->UserFocus(other));

    // `edValue` has no caption beside it, so its message names the field, "VALUE".
    Type(edValue, "abc");
    driver.Answer(mrOk, "Número inválido: abc (campo \"VALUE\")");
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(form->ActiveControl(), edValue);

    // A number past the column's precision (rounded to its scale) is refused the same way and
    // the field keeps its value; the largest one fits.
    orders.FieldByName("VALUE").SetPrecision(7, 2);
    const double antes = orders.FieldByName("VALUE").AsFloat();
    // With 7 digits, 2 of them decimals, the limit is 99999,99. This text is below 100000 as typed
    // but rounds to 100000,00, so it is refused. The limit holds for negative numbers too, which
    // is why -99999,99 fits further down.
    edValue->SetText("99999,995");
    driver.Answer(mrOk, "Valor maior que o permitido (máximo 99999,99): 99999,995 (campo \"VALUE\")");
    EXPECT_FALSE(form->UserFocus(other));
    EXPECT_EQ(form->ActiveControl(), edValue);
    EXPECT_EQ(orders.FieldByName("VALUE").AsFloat(), antes);
    edValue->SetText("-99999,99");
    EXPECT_TRUE(form->UserFocus(other));
    EXPECT_EQ(orders.FieldByName("VALUE").AsFloat(), -99999.99);
    driver.VerifyAllUsed();
}

// A number typed into a column with decimals is held as the column stores it (rounded to its
// scale, halves away from zero) and shown in those decimals, never in exponent form.
TEST_F(DataControlsTest, ANumberOfAScaledColumnShowsWhatTheColumnStores)
{
    orders.FieldByName("VALUE").SetPrecision(15, 6);
    // With 6 decimals, 0,0000005 is half of the last place and rounds up to 0,000001, while
    // 0,0000004 drops to 0. The negative half, -0,0000015, moves away from zero to -0,000002.
    const struct {
        const char* typed;
        double held;
        const char* shown;
    } cases[] = {
        {"0,0000005", 0.000001, "0,000001"},
        {"0,0000004", 0, "0"},
        {"-0,0000015", -0.000002, "-0,000002"},
        {"12,5", 12.5, "12,5"},
        {"1234567,1234564", 1234567.123456, "1234567,123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->UserFocus(edValue);
        Type(edValue, c.typed);
        ASSERT_TRUE(form->UserFocus(other));
        EXPECT_DOUBLE_EQ(orders.FieldByName("VALUE").AsFloat(), c.held);
        EXPECT_EQ(orders.FieldByName("VALUE").AsString(), c.shown);
        EXPECT_EQ(edValue->DisplayText(), c.shown);
        // Focused again, the edit shows its editing text instead of the display text; it too must
        // avoid the exponent form for small values.
        form->UserFocus(edValue);
        EXPECT_EQ(edValue->Text(), c.shown);
    }
}

} // namespace

// A date edit takes a date with or without its separators; one that is no date is refused naming
// the caption before the edit (its field's label without one), and the field keeps its value.
TEST_F(DataControlsTest, ADateEditTakesItsDigitsAloneAndARefusalNamesItsCaption)
{
    auto* date = Make<TDBDateEdit>(form, "DBDateEdit1");
    date->SetParent(form);
    date->SetDataSource(&source);
    date->SetDataField("DAY");
    auto* plain = Make<TDateTimeEdit>(form, "DateTimeEdit1");
    plain->SetParent(form);
    CaptionBefore(date, "&Dia", {plain, other});
    // Eight digits read as day, month and four-digit year, six as the same with a two-digit year,
    // and twelve add hours and minutes. A refusal quotes the text as typed, without putting
    // separators in.
    const struct {
        TCustomDateEdit* edit;
        const char* typed;
        const char* shown; // empty: refused with `refusal`
        const char* refusal;
    } cases[] = {
        {date, "15012027", "15/01/2027", ""},
        {date, "150127", "15/01/2027", ""},
        {date, "32/13/2026", "", "Data inválida: 32/13/2026 (campo \"Dia\")"},
        {date, "32132026", "", "Data inválida: 32132026 (campo \"Dia\")"},
        {plain, "150120270830", "15/01/2027 08:30:00", ""},
        {plain, "130", "", "Data e hora inválidas: 130"}, // nothing names it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.edit, c.typed);
        if (*c.shown) {
            EXPECT_TRUE(form->UserFocus(other));
            EXPECT_EQ(c.edit->Text(), c.shown);
            // Only `date` is bound to DAY; `plain` has no field to compare. Both accepted date
            // entries mean 15 January 2027.
            if (c.edit == date) {
                EXPECT_EQ(orders.FieldByName("DAY").AsDateTime(), platform::sys::encodeDate(2027, 1, 15));
            }
        } else {
            driver.Answer(mrOk, c.refusal);
            EXPECT_FALSE(form->UserFocus(other));
            EXPECT_EQ(form->ActiveControl(), c.edit);
            // The refused text would keep holding the focus and block the next case, so it is
            // cleared; an empty edit may be left.
            c.edit->SetText("");
            EXPECT_TRUE(form->UserFocus(other));
        }
    }
    driver.VerifyAllUsed();
}
