// The data-aware sample form on screen: bound edits, the banded grid's rows and the planner's items.
#include "platform/qt/FrontEnd.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"
#include "tests/platform/ui/data/SampleDataForm.h"
#include "tests/support/Pixels.h"

#include "tests/support/CaminhosTeste.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = platform::ui;
namespace pq = platform::qt;

namespace {
pq::FrontEnd& DataFront()
{
    if (!pq::FrontEnd::Current())
        new pq::FrontEnd(true); // lives as long as the process
    return *pq::FrontEnd::Current();
}
QRect InWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }
int PixelsOf(const QImage& img, const QRect& r, QColor c)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (QColor(img.pixel(x, y)) == c)
                ++n;
    return n;
}
using zepta::test::DarkPixels;
} // namespace

TEST(QtDataViews, TheDataSampleFormRendersItsBoundControlsGridAndPlanner)
{
    pq::FrontEnd& front = DataFront();
    auto* form = ui::TForm::Create<sample::TSampleDataForm>(&ui::Application());
    const std::string path = std::string(ZEPTA_QT_TEST_OUTPUT) + "/sample_data_form.png";
    front.RenderToPng(*form, path);
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(885, 560));
    // The lookup box lists the lines and shows the chosen one; the bound edit shows its field.
    auto* lookup = qobject_cast<QComboBox*>(front.WidgetOf(*form->DBLookupComboBox1));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->count(), 2);
    EXPECT_EQ(lookup->currentText(), QString::fromStdString(form->DBLookupComboBox1->Text()));
    EXPECT_EQ(static_cast<QLineEdit*>(front.WidgetOf(*form->DBEdit1))->text(), QString::fromUtf8("João da Silva"));
    // The grid: one row per order, the columns' captions, cells read from the dataset.
    auto* table = qobject_cast<QTableView*>(front.WidgetOf(*form->cxGrid1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Pecuarista");
    EXPECT_EQ(table->model()->data(table->model()->index(1, 1)).toString(), "Maria Souza");
    EXPECT_GT(DarkPixels(img, InWindow(table)), 200);
    // The bands' captions over the header and the footer sums under the rows are drawn.
    const QRect t = InWindow(table);
    EXPECT_GT(DarkPixels(img, QRect(t.left(), t.top() + 2, t.width(), 16)), 40);
    EXPECT_GT(DarkPixels(img, QRect(t.left(), t.bottom() - 18, t.width(), 16)), 40);
    // The planner: its items in the default pale yellow, with their notes written on them.
    QWidget* planner = front.WidgetOf(*form->DBPlanner2);
    const QRect area = InWindow(planner);
    EXPECT_GT(PixelsOf(img, area, QColor(255, 255, 128)), 500);
    EXPECT_GT(DarkPixels(img, area), 300);
    form->Free();
}

TEST(QtDataViews, AGridCellEditGoesThroughTheColumnsValidation)
{
    pq::FrontEnd& front = DataFront();
    auto* form = ui::TForm::Create<sample::TSampleDataForm>(&ui::Application());
    std::vector<std::string> errors;
    ui::Application().OnException = [&](ui::Component*, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    };
    auto* table = qobject_cast<QTableView*>(front.WidgetOf(*form->cxGrid1));
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* model = table->model();
    const QModelIndex heads = model->index(1, 2); // "Cabeças" of the second order
    ASSERT_TRUE(model->flags(heads) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable); // "O.C." is not editable
    // Refused: the error text reaches the application's handler and the cell keeps its value.
    EXPECT_FALSE(model->setData(heads, "0", Qt::EditRole));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Informe a quantidade de cabeças"), std::string::npos);
    EXPECT_EQ(model->data(heads).toString(), "25");
    // Accepted: the field takes the value.
    EXPECT_TRUE(model->setData(heads, "30", Qt::EditRole));
    EXPECT_EQ(model->data(heads).toString(), "30");
    EXPECT_EQ(form->MainTable.FieldByName("CABECA").AsString(), "30");
    // The column's upper-case rule applies to a typed name.
    EXPECT_TRUE(model->setData(model->index(1, 1), "maria souza", Qt::EditRole));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "MARIA SOUZA");
    // A combo column edits with a drop-down list of its items; the choice goes through the view.
    const QModelIndex situation = model->index(1, 4);
    ui::TcxGridDBBandedTableView* view = form->cxGrid1DBBandedTableView1;
    view->SetFocusedRowIndex(1);
    view->SetFocusedColumn(form->colSituacao);
    ASSERT_TRUE(view->ShowEdit());
    auto* combo = qobject_cast<QComboBox*>(table->indexWidget(situation));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), "FE");
    emit combo->activated(combo->findText("AP"));
    EXPECT_FALSE(view->Editing());
    EXPECT_EQ(model->data(situation).toString(), "AP");
    // A header click sorts the rows by that column, in the view's order.
    table->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "12");
    ui::Application().OnException = nullptr;
    form->Free();
}

TEST(QtDataViews, AFormWithGridsFreedWhileShownClosesCleanly)
{
    pq::FrontEnd& front = DataFront();
    auto* form = ui::TForm::Create<sample::TSampleDataForm>(&ui::Application());
    form->Show();
    QWidget* table = front.WidgetOf(*form->cxGrid1);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->window()->isVisible());
    form->Free(); // the window goes while its grid views still answer
    QApplication::processEvents();
    EXPECT_EQ(pq::FrontEnd::Current(), &front);
}

// Alt+Down drops the list of whatever list box has the keyboard, and F4 as well, choosing nothing:
// a lookup box, a list box of its own and a list cell of a grid (which opens its editor dropped).
TEST(QtDataViews, AltDownAndF4OpenEveryDropDownListAndChooseNothing)
{
    pq::FrontEnd& front = DataFront();
    auto* form = ui::TForm::Create<sample::TSampleDataForm>(&ui::Application());
    auto* combo = ui::Make<ui::TComboBox>(form, "ComboBox1");
    combo->SetParent(form->Panel_Dados);
    combo->SetItems({"Boi", "Vaca", "Novilha"});
    combo->SetItemIndex(0);
    form->Show();
    QWidget* window = front.WidgetOf(*form)->window();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    ui::TcxGridDBBandedTableView* view = form->cxGrid1DBBandedTableView1;
    auto* table = qobject_cast<QTableView*>(front.WidgetOf(*form->cxGrid1));
    ASSERT_NE(table, nullptr);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* name;
    };
    for (const Key& k : {Key {Qt::Key_Down, Qt::AltModifier, "Alt+Down"}, Key {Qt::Key_F4, {}, "F4"}}) {
        // The boxes: their own list, the choice as it was.
        for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*> {form->DBLookupComboBox1, combo}) {
            const std::string before = c == combo ? combo->Text() : form->DBLookupComboBox1->Text();
            const auto lineBefore = form->MainTable.FieldByName("ID_LINHA_PRODUCAO").Value();
            form->FocusControl(c);
            QApplication::processEvents();
            auto* box = qobject_cast<QComboBox*>(front.WidgetOf(*c));
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, k.key, k.mods);
            QApplication::processEvents();
            EXPECT_TRUE(box->view()->isVisible()) << k.name << " on " << c->Name();
            EXPECT_EQ(c == combo ? combo->Text() : form->DBLookupComboBox1->Text(), before) << k.name;
            EXPECT_EQ(form->MainTable.FieldByName("ID_LINHA_PRODUCAO").Value(), lineBefore) << k.name;
            box->hidePopup();
            QApplication::processEvents();
        }
        // The grid's list cell: its editor opens with its list down, on the row it was on.
        view->SetFocusedRowIndex(1);
        view->SetFocusedColumn(form->colSituacao);
        form->FocusControl(form->cxGrid1);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), k.key, k.mods);
        QApplication::processEvents();
        auto* cell = qobject_cast<QComboBox*>(table->indexWidget(table->model()->index(1, 4)));
        ASSERT_NE(cell, nullptr) << k.name;
        EXPECT_TRUE(cell->view()->isVisible()) << k.name;
        EXPECT_EQ(view->FocusedRowIndex(), 1) << k.name;
        cell->hidePopup();
        view->HideEdit();
        QApplication::processEvents();
    }
    form->Free();
}
