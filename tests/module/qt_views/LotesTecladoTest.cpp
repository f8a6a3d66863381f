// The order detail's lots tab on real Qt widgets: the lot and its prices drawn, and in the
// price-edit mode a unit value typed into its cell gives the row's total and is stored when the
// row is left.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

// Drives the purchase order detail through its Qt widgets with synthetic mouse-free input: keys go
// to the widget holding focus, and results are read back from the grids' Qt models, the labels and
// the database. A test opens the detail first, then may enter price-edit mode, which needs the
// open detail, and only then types. The detail pointer is the state the helpers share. Events are
// processed after the steps that change focus or page, so that the widgets are up to date before
// they are read.
class LotesTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
    // The cast gives null when the grid's widget is not a table view, so the tests assert the
    // result before using it.
    QTableView* grade(ui::TcxGrid* g) { return qobject_cast<QTableView*>(zepta::test::FrontEndQt().WidgetOf(*g)); }
    // The focus widget is looked up again for each character: the first key can open an in-place
    // editor that takes the focus, and the remaining keys must go to that editor instead of the
    // table.
    static void teclas(const QString& texto)
    {
        for (QChar c : texto) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    static void tecla(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    }
    // The model's column number is the field's position among the visible columns, so hidden
    // columns shift it. A field that is not visible gives the count of visible columns, one past
    // the last.
    QString celula(QTableView* t, ui::TcxGridDBTableView& v, int linha, const char* campo)
    {
        const auto cols = v.VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), v.GetColumnByFieldName(campo)) - cols.begin());
        return t->model()->data(t->model()->index(linha, col)).toString();
    }
    // The detail is freed before the base fixture tears down. The pointer is still null when a
    // test stopped before opening it.
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    // The demo order's detail on its lots tab.
    void abreNaAbaLotes()
    {
        detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        detalhe->Show();
        detalhe->PageControl2->SetActivePage(detalhe->TabSheet12);
        // The change handler is called directly, so the page's own logic runs without relying on
        // SetActivePage to raise it.
        detalhe->PageControl2Change(detalhe->PageControl2);
        QCoreApplication::processEvents();
    }
    // The price-edit mode as a supervisor with the right leaves it (the re-login itself is
    // driven in the module's tests).
    void modoDePrecos()
    {
        // Both flags and the dataset's edit state are set before the column rules are applied.
        EstadoDe(PartesDe(detalhe->Lotes).Precos).permite_alterar_precos_lote = true;
        EstadoDe(PartesDe(detalhe->Lotes).Precos).login_alteracao_LoteAbatePreco = true;
        PartesDe(detalhe->Lotes).Precos.Q_LoteAbatePreco.Edit();
        PartesDe(detalhe->Lotes).Precos.AplicaRegrasColunasPreco(true);
        // QApplication::focusWidget() gives null when no window of the application is active, and
        // the key helpers send to that widget.
        grade(ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1)->window()->activateWindow();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

// The totals strip under the tabs shows the first lot's values as the detail opens, before the
// lots tab is chosen, and the same ones once it is.
TEST_F(LotesTeclado, TheTotalsStripIsFilledAsTheDetailShows)
{
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    QCoreApplication::processEvents();
    // Guards the premise: if the detail opened on the lots tab, the first readings would prove
    // nothing about the strip being filled earlier.
    ASSERT_NE(detalhe->PageControl2->ActivePage(), detalhe->TabSheet12);
    auto texto = [&](ui::TControl& c) {
        auto* l = qobject_cast<QLabel*>(zepta::test::FrontEndQt().WidgetOf(c));
        return l ? l->text().toStdString() : std::string("(no label)");
    };
    const std::vector<ui::TControl*> faixa = {detalhe->DBText18, detalhe->DBText19, detalhe->DBText23,
                                              detalhe->DBText20};
    std::vector<std::string> aoAbrir;
    for (ui::TControl* c : faixa) {
        aoAbrir.push_back(texto(*c));
        EXPECT_FALSE(aoAbrir.back().empty()) << c->Name();
    }
    // A zero amount is not an empty text, so the check in the loop would let it pass; index 0 is
    // DBText18.
    EXPECT_NE(aoAbrir[0], "0,00") << "the lot's gross value";
    detalhe->PageControl2->SetActivePage(detalhe->TabSheet12);
    detalhe->PageControl2Change(detalhe->PageControl2);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < faixa.size(); ++i)
        EXPECT_EQ(texto(*faixa[i]), aoAbrir[i]) << faixa[i]->Name();
}

TEST_F(LotesTeclado, TheLotAndItsPricesAreDrawnAndATypedUnitValueGivesTheTotalAndIsStored)
{
    abreNaAbaLotes();
    QTableView* lotes = grade(ControlesDe(detalhe->Lotes).cxGrid2);
    QTableView* precos = grade(ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1);
    ASSERT_NE(lotes, nullptr);
    ASSERT_NE(precos, nullptr);
    ASSERT_EQ(lotes->model()->rowCount(), 1);
    EXPECT_EQ(celula(lotes, *ControlesDe(detalhe->Lotes).cxGrid2DBTableView1, 0, "Lote"), "501");
    EXPECT_EQ(celula(lotes, *ControlesDe(detalhe->Lotes).cxGrid2DBTableView1, 0, "SITUACAO_LOTE_DESCRICAO"), "Não");
    ASSERT_EQ(precos->model()->rowCount(), 2);
    ui::TcxGridDBBandedTableView& v = *ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1DBBandedTableView1;
    EXPECT_EQ(celula(precos, v, 0, "ESPECIE PESAGEM"), "Boi gordo");
    EXPECT_EQ(celula(precos, v, 1, "TIPIFICACAO"), "CON");
    EXPECT_TRUE(ControlesDe(PartesDe(detalhe->Lotes).Precos).SpeedButton1->Enabled());

    modoDePrecos();
    detalhe->FocusControl(ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1);
    v.SetFocusedRowIndex(0);
    v.SetFocusedColumn(v.GetColumnByFieldName("VALOR_UNITARIO"));
    QCoreApplication::processEvents();
    teclas("260");
    // After typing, the focus must be on the cell's line editor; a null cast means the keys opened
    // none.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    tecla(Qt::Key_Return);
    // An arroba is 15 kg, so 9,000 / 15 = 600 arrobas, and 600 x 260 = 156,000. The total is read
    // while the row is still focused, so it depends on the cell's commit and not on the row being
    // stored.
    EXPECT_EQ(celula(precos, v, 0, "TOTAL"), "156.000,0000"); // 9,000 kg at 260.00 per arroba
    // Moving to the second row leaves the edited one, which is what stores it; the query must come
    // after this key.
    tecla(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(
        db().queryValue("SELECT VALOR_UNITARIO FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_ESPECIE_GADO = 1").asNumber(),
        260);
    // a column the mode keeps closed takes no typing
    v.SetFocusedRowIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.GetColumnByFieldName("TOTAL")->Editable());
}

// In the price-edit mode a letter in a number cell of "Carcaças Abatidas", a computed one among
// them, is refused by the grid naming the column; nothing reaches the database.
TEST_F(LotesTeclado, ALetterInAPriceCellIsRefusedNamingItsColumn)
{
    zepta::test::VigiaModal vigia;
    abreNaAbaLotes();
    QTableView* precos = grade(ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1);
    ASSERT_NE(precos, nullptr);
    ui::TcxGridDBBandedTableView& v = *ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1DBBandedTableView1;
    modoDePrecos();
    // Reads both stored columns as one text, with null counted as 0, so that a single comparison
    // covers the two cases.
    const auto guardado = [&] {
        return db()
            .queryValue("SELECT NVL(DESCONTO, 0) || '/' || NVL(VALOR_UNITARIO, 0) FROM ZEPTA_PEC.LOTE_ABATE_PRECO"
                        " WHERE ID_ESPECIE_GADO = 1")
            .asText();
    };
    const std::string antes = guardado();
    const struct {
        const char* campo;
        const char* refusal;
    } casos[] = {
        {"DESCONTO EFETUADO", "Número inválido: 7x (campo \"Desc(%)\")"}, // nvl(p.desconto, 0)
        {"VALOR_UNITARIO", "Número inválido: 7x (campo \"Unit. Ajustado\")"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        detalhe->FocusControl(ControlesDe(PartesDe(detalhe->Lotes).Precos).cxGrid1);
        v.SetFocusedRowIndex(0);
        v.SetFocusedColumn(v.GetColumnByFieldName(caso.campo));
        QCoreApplication::processEvents();
        // A closed column would take no typing, and the missing message would then have the wrong
        // cause.
        ASSERT_TRUE(v.GetColumnByFieldName(caso.campo)->Editable());
        std::string mensagem;
        // Set up before the keys, since the message comes up while they are being processed. The
        // text is declared inside the loop, so one case's message cannot satisfy the next.
        zepta::test::RespondeErro(mensagem);
        teclas("7x");
        tecla(Qt::Key_Return);
        EXPECT_EQ(mensagem, caso.refusal);
        // Leaves the refused text behind before the next case moves the focus to another column.
        tecla(Qt::Key_Escape);
    }
    // Ends the edit begun by modoDePrecos without posting; the stored values are then compared
    // with those read before any typing.
    PartesDe(detalhe->Lotes).Precos.Q_LoteAbatePreco.Cancel();
    EXPECT_EQ(guardado(), antes);
}

} // namespace
