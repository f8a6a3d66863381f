// The grids' cell editors on real widgets, keys and clicks in: a lookup cell found by a typed
// description or picked from its list (Alt+Down, F4, a double click), a refused text, what is
// typed handed to the cell on Tab, Enter, a click and the arrows, a plain data grid typed into,
// the band headings and the focus mark drawn.
#include "platform/qt/FrontEnd.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"
#include "tests/platform/ui/data/Fixture.h"
#include "tests/support/Pixels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui = platform::ui;
namespace db = platform::db;
namespace pq = platform::qt;

namespace {

// One form with an edit, a banded grid and a plain data grid from top to bottom, which is also the
// order Tab visits them. Each grid shows a two-record memory table, so grid row 0 is record 1.
// Input goes through real widgets, and the tests then compare the dataset, the model and the
// screen.
class GridEditingQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made only when none is current, so the tests of one process share a single front end.
        if (!pq::FrontEnd::Current())
            new pq::FrontEnd(true); // lives as long as the process
        // Errors raised while events run end up here as texts, so a test can check both the
        // message and that there was just one.
        ui::Application().OnException = [this](ui::Component*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                errors.push_back(x.what());
            }
        };
        datatest::FillKinds(kinds);
        kindSource.SetDataSet(&kinds);
        rows.AddFieldDef("ID", db::FieldType::Integer);
        rows.AddFieldDef("KIND", db::FieldType::String, 1);
        rows.AddFieldDef("VALUE", db::FieldType::Float);
        rows.CreateDataSet();
        rows.AppendRecord({1, "C", 10.0});
        rows.AppendRecord({2, "N", 20.0});
        // Puts the cursor on record 1, wherever the appends left it; the grids open on that row.
        rows.First();
        source.SetDataSet(&rows);
        lots.AddFieldDef("LOTE", db::FieldType::Integer);
        lots.AddFieldDef("FAZENDA", db::FieldType::Float);
        lots.CreateDataSet();
        lots.AppendRecord({1, 500.0});
        lots.AppendRecord({2, 600.0});
        lots.First();
        lotSource.SetDataSet(&lots);

        form = ui::TForm::Create<ui::TForm>(&ui::Application());
        form->SetName("F_Grades");
        form->SetCaption("Grades");
        form->SetBounds(0, 0, 640, 480);
        edit = ui::Make<ui::TEdit>(form, "Edit1");
        edit->SetParent(form);
        edit->SetAlign(ui::Align::Top);
        edit->SetTabStop(true);
        grid = ui::Make<ui::TcxGrid>(form, "cxGrid1");
        grid->SetParent(form);
        grid->SetAlign(ui::Align::Top);
        grid->SetHeight(150);
        view = ui::Make<ui::TcxGridDBBandedTableView>(form, "cxGrid1DBBandedTableView1");
        view->SetDataSource(&source);
        view->AddBand("");
        // Band 0 has no title and holds only colId; "Peso Origem" spans columns 1 and 2. The band
        // drawing test relies on this split.
        view->AddBand("Peso Origem");
        colId = view->CreateBandedColumn("colId", 0);
        colId->SetFieldName("ID");
        colId->SetCaption("Lote");
        colId->SetEditable(false);
        colKind = view->CreateBandedColumn("colKind", 1);
        colKind->SetFieldName("KIND");
        colKind->SetCaption("Tipificação");
        colKind->SetWidth(150);
        // The cell stores the CODE and shows the DESCRIPTION: record 1 holds "C" and reads "MORTO
        // VIAGEM".
        colKind->Properties.Kind = ui::EditorKind::LookupComboBox;
        colKind->Properties.ListSource = &kindSource;
        colKind->Properties.KeyFieldNames = "CODE";
        colKind->Properties.ListFieldNames = "DESCRIPTION";
        colValue = view->CreateBandedColumn("colValue", 1);
        colValue->SetFieldName("VALUE");
        colValue->SetCaption("Fazenda");
        colValue->Properties.OnValidate = [this](ui::TcxGridDBColumn&, db::Variant& v, std::string& error,
                                                 bool& refused) {
            // Recorded before the check, so refused texts count as well and a test can see how
            // often validation ran.
            validated.push_back(v.asText());
            if (v.asText().find('-') != std::string::npos) {
                refused = true;
                error = "Valor inválido";
            }
        };
        grid->SetActiveView(view);
        dbgrid = ui::Make<ui::TDBGrid>(form, "DBGrid1");
        dbgrid->SetParent(form);
        dbgrid->SetAlign(ui::Align::Client);
        dbgrid->SetDataSource(&lotSource);
        form->Show();
        QWidget* w = pq::FrontEnd::Current()->WidgetOf(*form);
        // Key and Type send to the application's focus widget, which is null while no window is
        // active.
        QApplication::setActiveWindow(w);
        w->activateWindow();
        QCoreApplication::processEvents();
        table = qobject_cast<QTableView*>(pq::FrontEnd::Current()->WidgetOf(*grid));
        plain = qobject_cast<QTableView*>(pq::FrontEnd::Current()->WidgetOf(*dbgrid));
        // A fatal failure in SetUp skips the test body, so the tests use both tables without
        // checking them again.
        ASSERT_NE(table, nullptr);
        ASSERT_NE(plain, nullptr);
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is.
        ui::Application().OnException = nullptr;
        form->Free();
        // processEvents alone does not carry out deferred deletions outside an event loop, so they
        // are sent explicitly and no widget lingers into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        // The focus is looked up for each key, because the key before may have opened an editor or
        // left the grid.
        QTest::keyClick(Focus(), k, m);
        QCoreApplication::processEvents();
    }
    // Each character goes where the focus is then, as the window system sends it.
    static void Type(const QString& text)
    {
        for (QChar c : text) {
            QTest::keyClicks(Focus(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    static QPoint Cell(QTableView* t, int row, int column)
    {
        // visualRect answers in viewport coordinates, which is why Click aims at the viewport and
        // not at the table.
        return t->visualRect(t->model()->index(row, column)).center();
    }
    static void Click(QTableView* t, int row, int column)
    {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, Cell(t, row, column));
        QCoreApplication::processEvents();
    }
    static QString Shown(QTableView* t, int row, int column)
    {
        return t->model()->data(t->model()->index(row, column)).toString();
    }
    // The open cell editor's line (a list cell's own line edit).
    static QLineEdit* Line()
    {
        // An editable combo box takes the focus on behalf of its line edit, so the focus widget is
        // the combo. When the focus is on neither kind of editor the result is null, which the
        // tests use to tell that an editor is open.
        if (auto* combo = qobject_cast<QComboBox*>(Focus()))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(Focus());
    }
    // The open list cell's editor.
    QComboBox* List() const
    {
        // Hidden combo boxes are passed over: a child of the viewport counts as the open editor
        // only while it is visible.
        for (QComboBox* combo : table->viewport()->findChildren<QComboBox*>())
            if (combo->isVisible())
                return combo;
        return nullptr;
    }

    // These outlive the form, which TearDown frees while the grids still point at them. Members
    // are destroyed in reverse order, so the sources also go before the datasets they refer to.
    db::MemoryDataSet kinds, rows, lots;
    db::DataSource kindSource {nullptr}, source {nullptr}, lotSource {nullptr};
    ui::TForm* form = nullptr;
    ui::TEdit* edit = nullptr;
    ui::TcxGrid* grid = nullptr;
    ui::TcxGridDBBandedTableView* view = nullptr;
    ui::TcxGridDBBandedColumn *colId = nullptr, *colKind = nullptr, *colValue = nullptr;
    ui::TDBGrid* dbgrid = nullptr;
    QTableView *table = nullptr, *plain = nullptr;
    std::vector<std::string> errors, validated;
};

TEST_F(GridEditingQt, ALookupCellTakesATypedDescriptionStoresItsKeyAndRefusesOneNotListed)
{
    EXPECT_EQ(Shown(table, 0, 1), "MORTO VIAGEM");
    Click(table, 0, 1);
    Key(Qt::Key_F2);
    QComboBox* list = List();
    ASSERT_NE(list, nullptr) << "a lookup cell edits with a drop-down list";
    EXPECT_EQ(list->count(), 3);
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->selectedText(), "MORTO VIAGEM"); // typing replaces it
    // Letter case does not matter: "normal" finds "Normal" and its key "N" is stored.
    Type("normal");
    Key(Qt::Key_Return);
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(rows.FieldByName("KIND").AsString(), "N");
    EXPECT_EQ(Shown(table, 0, 1), "Normal");
    // With the focus back on the table and the same cell current, the next characters typed start
    // a new edit there.
    EXPECT_EQ(Focus(), table);
    // typed over without F2: the first character opens the editor
    Type("MORTO SEQ");
    // The beginning of a description is enough: "MORTO SEQ" finds "MORTO SEQUESTRO", key "P". Tab
    // then leaves the grid for the next control.
    Key(Qt::Key_Tab);
    EXPECT_EQ(rows.FieldByName("KIND").AsString(), "P");
    EXPECT_EQ(Focus(), pq::FrontEnd::Current()->WidgetOf(*dbgrid));
    // a text that names no item: the message names the column, the editor keeps the text
    Click(table, 0, 1);
    // It begins like two of the items but matches neither, so nothing may be stored.
    Type("MORTO X");
    Key(Qt::Key_Tab);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "O valor \"MORTO X\" não existe na lista de Tipificação.");
    ASSERT_NE(Line(), nullptr) << "the focus stays in the editor";
    EXPECT_EQ(Line()->text(), "MORTO X");
    EXPECT_EQ(rows.FieldByName("KIND").AsString(), "P");
    // Escape drops the refused text and the cell shows its stored value again.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(Shown(table, 0, 1), "MORTO SEQUESTRO");
}

TEST_F(GridEditingQt, ALookupListOpensWithAltDownF4AndADoubleClickAndTheChosenItemIsStored)
{
    Click(table, 1, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    QComboBox* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->view()->isVisible()) << "Alt+Down drops the list down";
    // chosen in the open list with the keyboard
    QAbstractItemView* items = list->view();
    // Item 0 is "MORTO VIAGEM", key "C". The Return goes to the list itself, as the open list has
    // the keyboard.
    items->setCurrentIndex(items->model()->index(0, 0));
    QTest::keyClick(items, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->Editing());
    // Record numbers start at 1, so grid row 1 is record 2: the choice changed the clicked row and
    // did not move the cursor.
    EXPECT_EQ(rows.RecNo(), 2);
    EXPECT_EQ(rows.FieldByName("KIND").AsString(), "C");
    EXPECT_EQ(Shown(table, 1, 1), "MORTO VIAGEM");

    Key(Qt::Key_F4);
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->view()->isVisible()) << "F4 drops the list down";
    // Closing takes two Escapes: this one shuts the list and the next one ends the editor.
    QTest::keyClick(List()->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->Editing());

    // as a person's double click comes: press, release, double click, release
    const QPoint at = Cell(table, 0, 1);
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->view()->isVisible()) << "a double click drops the list down";
    items = List()->view();
    // Item 1 is "MORTO SEQUESTRO", key "P", different from the "C" that record 1 holds, so a
    // choice that was not stored would show.
    items->setCurrentIndex(items->model()->index(1, 0));
    QTest::keyClick(items, Qt::Key_Return);
    QCoreApplication::processEvents();
    rows.First();
    EXPECT_EQ(rows.FieldByName("KIND").AsString(), "P");
    EXPECT_TRUE(errors.empty());
}

TEST_F(GridEditingQt, WhatIsTypedGoesThroughTheValidationOnTabEnterAClickAndTheArrows)
{
    // One way of leaving the editor: the name labels a failure, and leave performs it.
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Tab", [] { Key(Qt::Key_Tab); }},
        {"Enter", [] { Key(Qt::Key_Return); }},
        {"Down", [] { Key(Qt::Key_Down); }},
        {"click", [this] { Click(table, 1, 0); }},
        {"click elsewhere",
         [this] {
             QTest::mouseClick(pq::FrontEnd::Current()->WidgetOf(*edit), Qt::LeftButton);
             QCoreApplication::processEvents();
         }},
    };
    int n = 0;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // Gives 11, 22, 33, 44 and 55, a new value for each way, so what an earlier pass stored
        // cannot make a later one succeed.
        const QString text = QString::number(++n * 11);
        Click(table, 0, 2);
        Type(text);
        ASSERT_NE(Line(), nullptr);
        EXPECT_EQ(Line()->text(), text);
        // Cleared after typing, so the comparison below demands exactly one validation, caused by
        // leaving the cell.
        validated.clear();
        w.leave();
        EXPECT_EQ(validated, std::vector<std::string> {text.toStdString()});
        EXPECT_FALSE(view->Editing());
        // Down and the click on row 1 move the cursor to record 2, while the edited value is in
        // record 1.
        rows.First();
        EXPECT_DOUBLE_EQ(rows.FieldByName("VALUE").AsFloat(), n * 11);
        EXPECT_EQ(Shown(table, 0, 2), text);
    }
    // refused on Tab: the message, and the focus and the text stay in the cell's editor
    Click(table, 0, 2);
    Type("-3");
    Key(Qt::Key_Tab);
    // Comparing the whole list also shows that the five accepted ways raised no error.
    ASSERT_EQ(errors, std::vector<std::string> {"Valor inválido"});
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->text(), "-3");
    // Without the selection the 7 would be added to the text, and "-37" would be refused again.
    Line()->selectAll();
    Type("7");
    Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(rows.FieldByName("VALUE").AsFloat(), 7);
    EXPECT_EQ(form->ActiveControl(), dbgrid);
}

TEST_F(GridEditingQt, APlainDataGridCellIsTypedIntoAndStored)
{
    ASSERT_TRUE(plain->model()->flags(plain->model()->index(0, 1)) & Qt::ItemIsEditable);
    // Row 1, column 1 is FAZENDA of record 2, which starts at 600.
    Click(plain, 1, 1);
    Type("750");
    ASSERT_NE(Line(), nullptr) << "a typed character opens the cell's editor";
    EXPECT_EQ(Line()->text(), "750");
    Key(Qt::Key_Return); // stored, and the column moves on
    EXPECT_DOUBLE_EQ(lots.FieldByName("FAZENDA").AsFloat(), 750);
    EXPECT_EQ(Shown(plain, 1, 1), "750");
    // FAZENDA is the last column, so moving on wraps to column 0 of the same record; the Right
    // below returns to it.
    EXPECT_EQ(dbgrid->SelectedIndex(), 0);
    Key(Qt::Key_Right);
    // F2 opens it with the cell's text selected; Up hands it over and moves
    Key(Qt::Key_F2);
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->selectedText(), "750");
    Type("800");
    // Up does two things in order: it posts 800 to record 2, then moves to record 1. The Browse
    // state shows that no edit is left pending.
    Key(Qt::Key_Up);
    EXPECT_EQ(lots.RecNo(), 1);
    EXPECT_EQ(lots.State(), db::DataSetState::Browse);
    EXPECT_EQ(Shown(plain, 1, 1), "800");
    // a text the field does not take: its message naming the cell's column, the editor keeps it
    Type("abc");
    Key(Qt::Key_Tab);
    ASSERT_EQ(errors, std::vector<std::string> {"Número inválido: abc (campo \"FAZENDA\")"});
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->text(), "abc");
    Key(Qt::Key_Escape);
    // The current record is now record 1, whose original 500 is untouched.
    EXPECT_DOUBLE_EQ(lots.FieldByName("FAZENDA").AsFloat(), 500);
}

TEST_F(GridEditingQt, BandHeadingsAreDrawnOverTheirColumns)
{
    const QImage img = table->grab().toImage();
    QHeaderView* h = table->horizontalHeader();
    const int top = h->geometry().top() - 20; // the band strip over the header
    // The strip above the given columns, in the picture's coordinates. Section positions are
    // relative to the header, hence its left edge is added; 2 pixels are left out on each side so
    // that lines at the edges are not counted as text.
    const auto strip = [&](int first, int last) {
        const int x0 = h->geometry().left() + h->sectionViewportPosition(first);
        const int x1 = h->geometry().left() + h->sectionViewportPosition(last) + h->sectionSize(last);
        return QRect(x0 + 2, top + 2, x1 - x0 - 4, 16);
    };
    EXPECT_GT(zepta::test::DarkPixels(img, strip(1, 2)), 40) << "\"Peso Origem\" over its two columns";
    EXPECT_EQ(zepta::test::DarkPixels(img, strip(0, 0)), 0) << "the untitled band";
}

TEST_F(GridEditingQt, ATabOntoAGridDrawsTheFocusMarkOnItsCell)
{
    // Counts pure black pixels along the top edge of a cell, where the focus frame runs. Only the
    // difference from an earlier count matters, so black that was already there does no harm.
    const auto black = [&](QTableView* t, int row, int column) {
        const QImage img = t->viewport()->grab().toImage();
        const QRect r = t->visualRect(t->model()->index(row, column));
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, r.top()) == QColor(Qt::black))
                ++n;
        return n;
    };
    // Puts the focus in the edit, so both counts below are taken with neither grid focused.
    QTest::mouseClick(pq::FrontEnd::Current()->WidgetOf(*edit), Qt::LeftButton);
    QCoreApplication::processEvents();
    const int before = black(table, 0, 0), plainBefore = black(plain, 0, 0);
    Key(Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), grid);
    EXPECT_GT(black(table, 0, 0), before + 20) << "the focused cell is framed";
    Key(Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), dbgrid);
    // The small margin tolerates a few stray pixels, far fewer than the 20 a frame must add.
    EXPECT_LT(black(table, 0, 0), before + 5) << "the mark goes with the focus";
    EXPECT_GT(black(plain, 0, 0), plainBefore + 20);
}

} // namespace
