// The order detail's payment grid on real Qt widgets, with the keyboard: a row added with Insert
// is drawn and takes what is typed, leaving it stores it, and a stored row is edited in its cell.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

class PagamentoTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "ordem_compra_detalhe.sql"}; }

    // The detail of the first pending order, shown on the payment page with the grid focused.
    QTableView* abreGrade()
    {
        detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        detalhe->Show();
        detalhe->pageControlItens->SetActivePage(detalhe->tabFormaPagamento);
        QCoreApplication::processEvents();
        auto* t = qobject_cast<QTableView*>(
            zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Pagamento).grd_FormaPagamento));
        if (t) {
            t->window()->activateWindow();
            detalhe->FocusControl(ControlesDe(detalhe->Pagamento).grd_FormaPagamento);
            QCoreApplication::processEvents();
        }
        return t;
    }
    static void teclas(const QString& texto) { zepta::test::Teclas(texto); }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { zepta::test::Tecla(k, m); }
    QString celula(QTableView* t, int linha, ui::TcxGridDBColumn* c)
    {
        const auto cols = ControlesDe(detalhe->Pagamento).view_FormaPagamento->VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), c) - cols.begin());
        return t->model()->data(t->model()->index(linha, col)).toString();
    }
    // A column of the order's last stored payment form.
    double ultima(const char* coluna)
    {
        const std::string ordem = std::to_string(long(detalhe->IdOrdem()));
        return db()
            .queryValue(std::string("SELECT ") + coluna + " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA" +
                        " WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = (SELECT MAX(ID_FORMA_PAGAMEN_ORDEM_COMPRA)" +
                        " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = " + ordem + ")")
            .asNumber();
    }
    long linhas()
    {
        return long(
            db().queryValue(
                    "SELECT COUNT(*) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = " +
                    std::to_string(long(detalhe->IdOrdem())))
                .asNumber());
    }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    // The first pending order of the demo without its payment forms, so that one form of any share
    // passes.
    void semFormas()
    {
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO ="
                     " (SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                     "   WHERE CODIGO_EMPRESA = 1 AND SITUACAO = 'PE')");
    }
    // A new row typed in its cells (code, title kind "DP", share), Enter after each: the row stays
    // the open one.
    void novaLinha(const QString& codigo, const QString& percentual)
    {
        ui::TcxGridDBTableView& v = *ControlesDe(detalhe->Pagamento).view_FormaPagamento;
        tecla(Qt::Key_Insert);
        teclas(codigo);
        tecla(Qt::Key_Return);
        while (v.FocusedColumn() != ControlesDe(detalhe->Pagamento).view_FormaPagamentoEspecie)
            tecla(Qt::Key_Right);
        teclas("dp");
        tecla(Qt::Key_Return);
        while (v.FocusedColumn() != ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual)
            tecla(Qt::Key_Right);
        teclas(percentual);
        tecla(Qt::Key_Return);
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(PagamentoTeclado, InsertAddsARowThatIsDrawnTypedIntoStoredOnLeavingAndEditedInItsCell)
{
    QTableView* t = abreGrade();
    ASSERT_NE(t, nullptr);
    ui::TcxGridDBTableView& v = *ControlesDe(detalhe->Pagamento).view_FormaPagamento;
    const long antes = linhas();
    const int desenhadas = t->model()->rowCount();

    // Insert adds a row: the grid draws it, focused in its code cell
    tecla(Qt::Key_Insert);
    ASSERT_EQ(t->model()->rowCount(), desenhadas + 1);
    EXPECT_EQ(t->currentIndex().row(), desenhadas);
    EXPECT_EQ(v.FocusedColumn(), ControlesDe(detalhe->Pagamento).view_FormaPagamentoCodigo);
    // typing opens the cell's editor with what is typed; Enter puts it in the row
    teclas("2");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "2");
    tecla(Qt::Key_Return);
    EXPECT_FALSE(v.Editing());
    EXPECT_EQ(celula(t, desenhadas, ControlesDe(detalhe->Pagamento).view_FormaPagamentoDescricao), "30 Dias");
    // the title kind, then the percentage, cell by cell with the arrow keys
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Right);
    EXPECT_EQ(v.FocusedColumn(), ControlesDe(detalhe->Pagamento).view_FormaPagamentoEspecie);
    teclas("dp");
    tecla(Qt::Key_Return);
    EXPECT_EQ(celula(t, desenhadas, ControlesDe(detalhe->Pagamento).view_FormaPagamentoEspecie), "DP");
    while (v.FocusedColumn() != ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual)
        tecla(Qt::Key_Right);
    teclas("40");
    tecla(Qt::Key_Return);
    EXPECT_EQ(celula(t, desenhadas, ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual), "40,00%");
    EXPECT_EQ(linhas(), antes);
    // leaving the row (Down, past the last row) stores it, and the grid shows it stored
    tecla(Qt::Key_Down);
    ASSERT_EQ(linhas(), antes + 1);
    EXPECT_DOUBLE_EQ(ultima("PORCENTAGEM"), 40);
    EXPECT_DOUBLE_EQ(ultima("CODIGO_FORMA_PAGAMENTO"), 2);
    EXPECT_EQ(t->model()->rowCount(), desenhadas + 1);

    // a stored row is edited in its cell: F2 opens it with its text selected, typing replaces it
    v.SetFocusedRowIndex(desenhadas);
    v.SetFocusedColumn(ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual);
    QCoreApplication::processEvents();
    tecla(Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "40");
    teclas("25");
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Down);
    EXPECT_EQ(linhas(), antes + 1);
    EXPECT_DOUBLE_EQ(ultima("PORCENTAGEM"), 25);
    EXPECT_EQ(celula(t, v.FocusedRowIndex(), ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual), "25,00%");
}

TEST_F(PagamentoTeclado, ACodeTypedAndLeftWithTabOrAClickKeepsTheCodeAndItsPaymentForm)
{
    QTableView* t = abreGrade();
    ASSERT_NE(t, nullptr);
    ui::TcxGridDBTableView& v = *ControlesDe(detalhe->Pagamento).view_FormaPagamento;
    db::Query& f = detalhe->Pagamento.Q_Forma_Pagamento;
    const int linha = t->model()->rowCount();
    // typed and left with Tab: the code is looked up as F2, the code and Enter do
    tecla(Qt::Key_Insert);
    teclas("2");
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(v.Editing());
    EXPECT_DOUBLE_EQ(f.FieldByName("Código").AsFloat(), 2);
    EXPECT_EQ(celula(t, linha, ControlesDe(detalhe->Pagamento).view_FormaPagamentoCodigo), "2");
    EXPECT_EQ(celula(t, linha, ControlesDe(detalhe->Pagamento).view_FormaPagamentoDescricao), "30 Dias");
    EXPECT_NE(zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Pagamento).grd_FormaPagamento),
              QApplication::focusWidget());
    // typed over and left with a click on another cell of the row
    detalhe->FocusControl(ControlesDe(detalhe->Pagamento).grd_FormaPagamento);
    v.SetFocusedColumn(ControlesDe(detalhe->Pagamento).view_FormaPagamentoCodigo);
    QCoreApplication::processEvents();
    teclas("1");
    const auto cols = v.VisibleColumns();
    const int percentual =
        int(std::find(cols.begin(), cols.end(), ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual) -
            cols.begin());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(linha, percentual)).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.Editing());
    EXPECT_EQ(v.FocusedColumn(), ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual);
    EXPECT_DOUBLE_EQ(f.FieldByName("Código").AsFloat(), 1);
    EXPECT_EQ(celula(t, linha, ControlesDe(detalhe->Pagamento).view_FormaPagamentoCodigo), "1");
}

// "&Grava" while a new payment form is still the open row stores the order and that row once, in
// its one transaction, and closes.
TEST_F(PagamentoTeclado, SaveStoresTheOpenRowOnceWithTheOrder)
{
    zepta::test::VigiaModal vigia;
    semFormas();
    QTableView* t = abreGrade();
    ASSERT_NE(t, nullptr);
    novaLinha("2", "100");
    ASSERT_EQ(detalhe->Pagamento.Q_Forma_Pagamento.State(), db::DataSetState::Insert);
    tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_FALSE(detalhe->Visible());
    EXPECT_EQ(linhas(), 1);
    EXPECT_DOUBLE_EQ(ultima("PORCENTAGEM"), 100);
    EXPECT_DOUBLE_EQ(ultima("CODIGO_FORMA_PAGAMENTO"), 2);
}

// A save that fails stores nothing and keeps the open row, drawn; leaving then asks, and Yes
// stores the row with the order. No drops it only after that question.
TEST_F(PagamentoTeclado, AFailedSaveKeepsTheRowAndLeavingAsksAndStoresIt)
{
    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "Yes" : "No");
        zepta::test::VigiaModal vigia;
        semFormas();
        QTableView* t = abreGrade();
        ASSERT_NE(t, nullptr);
        novaLinha("2", "60");
        const double chave =
            detalhe->Pagamento.Q_Forma_Pagamento.FieldByName("ID_FORMA_PAGAMEN_ORDEM_COMPRA").AsFloat();
        // another workstation stores a row under the new row's key: the save fails on it
        db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                     " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA,"
                     " PORCENTAGEM) VALUES (:k, :id, 1, 'VI', 1, SYSDATE + 30, 10)",
                     {{"k", db::Value(chave)}, {"id", db::Value(detalhe->IdOrdem())}});
        std::string erro;
        zepta::test::RespondeErro(erro);
        tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_NE(erro.find("Registro já cadastrado"), std::string::npos) << erro;
        ASSERT_TRUE(detalhe->Visible());
        EXPECT_EQ(linhas(), 1);
        EXPECT_DOUBLE_EQ(ultima("PORCENTAGEM"), 10);
        ASSERT_EQ(t->model()->rowCount(), 1);
        EXPECT_EQ(celula(t, 0, ControlesDe(detalhe->Pagamento).view_FormaPagamentoPercentual), "60,00%");
        // the other row goes; leaving asks about the kept row
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :k",
                     {{"k", db::Value(chave)}});
        zepta::test::RespondeMensagem("Dados alterados", grava ? 0 : 1);
        tecla(Qt::Key_S, Qt::AltModifier);
        EXPECT_FALSE(detalhe->Visible());
        if (grava) {
            EXPECT_EQ(linhas(), 1);
            EXPECT_DOUBLE_EQ(ultima("PORCENTAGEM"), 60);
        } else {
            EXPECT_EQ(linhas(), 0);
        }
        detalhe->Free();
        detalhe = nullptr;
    }
}

// The items' grid takes no typing, also where the purchase authority leaves a pending order's
// items open: an item changes in its dialog.
TEST_F(PagamentoTeclado, TheItemsGridTakesNoTyping)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    detalhe->pageControlItens->SetActivePage(detalhe->tabItens);
    QCoreApplication::processEvents();
    ui::TDBGrid& grade = *ControlesDe(detalhe->Itens).DBGrid13;
    auto* t = qobject_cast<QTableView*>(zepta::test::FrontEndQt().WidgetOf(grade));
    ASSERT_NE(t, nullptr);
    db::Query& itens = detalhe->Itens.Q_Item_Ordem_Compra_Gado;
    ASSERT_FALSE(itens.IsEmpty());
    t->window()->activateWindow();
    EXPECT_TRUE(grade.ReadOnly());
    const std::string id = itens.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsString();
    const double quantidade = itens.FieldByName("Quantidade").AsFloat();
    const QModelIndex celulaQuantidade = t->model()->index(0, 2);
    const QString antes = t->model()->data(celulaQuantidade).toString();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(celulaQuantidade).center());
    QCoreApplication::processEvents();
    teclas("7");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(itens.State(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(itens.FieldByName("Quantidade").AsFloat(), quantidade);
    EXPECT_EQ(t->model()->data(celulaQuantidade).toString(), antes);
    EXPECT_DOUBLE_EQ(db().queryValue("SELECT QUANTIDADE FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                                     " WHERE ID_ITEM_ORDEM_COMPRA_GADO = " +
                                     id)
                         .asNumber(),
                     quantidade);
}

} // namespace
