// The receipt-order link of the order detail on real Qt widgets: a receipt order typed into its
// drawn field shows its origin when the field is left, and a click on the drawn link button
// links it through the package and turns the button into its undo.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

// Drives the receipt-order part of the purchase order detail through its real widgets, against
// demo data held in the database. Each test switches the receipt-order setting on, opens the demo
// detail, and finds the widget behind a control by asking the front end for it. Input goes in as
// key presses and clicks, with the event queue drained after each step so that its effects have
// landed before they are checked. Results are read from the drawn text, from the shared order
// form's MainTable or straight from the database. The form under test is kept in the fixture,
// which frees it at teardown.
class RecebimentoTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "ordem_compra_detalhe.sql"}; }
    void TearDown() override
    {
        // The pointer is still null when a test stops before creating the form. A failed ASSERT
        // leaves only the test body, so the form is freed here, ahead of the base teardown, on
        // that path too.
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(RecebimentoTeclado, ATypedReceiptOrderIsLinkedByTheDrawnButton)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1");
    // Receipt orders share the table with purchase orders and are told apart by TIPO_REGISTRO: 'R'
    // here, 'C' for a purchase order. The link is thus one row's number stored in another row of
    // the same table.
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO,"
                 " PROCEDENCIA, SITUACAO) VALUES (880001, 1, 'R', 'Fazenda São José', 'PE')");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    QCoreApplication::processEvents();
    // The cast gives null when the control is drawn by another widget class, so the assertions
    // below check the kind of widget as well as its presence.
    auto* campo = qobject_cast<QLineEdit*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).DBEditOrdemRecebimento));
    auto* botao = qobject_cast<QAbstractButton*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).b_vincularOrdemRecebimento));
    ASSERT_NE(campo, nullptr);
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(campo->isVisible());
    EXPECT_EQ(botao->text().toStdString(), "Vincular Recebimento");
    QWidget* pesquisa =
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).bPesquisaOrdemRecebimento);
    ASSERT_NE(pesquisa, nullptr);
    EXPECT_EQ(pesquisa->toolTip().toStdString(), "Pesquisa Ordem Recebimento");

    // QApplication::focusWidget() is null while no window of the application has the focus, so the
    // window is activated before the keys are sent.
    campo->window()->activateWindow();
    detalhe->FocusControl(ControlesDe(detalhe->Cabecalho.Recebimento).DBEditOrdemRecebimento);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "880001");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Checked before the button is clicked, which shows that leaving the field alone fetches the
    // origin.
    EXPECT_EQ(po::F_OrdemCompra->MainTable.FieldByName("PROCEDENCIA_ORDEM_RECEBIMENTO").AsString(), "Fazenda São José");
    auto* origem = qobject_cast<QLabel*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).DBTextOrdemRecebimento));
    ASSERT_NE(origem, nullptr);
    EXPECT_EQ(origem->text().toStdString(), "Fazenda São José") << "the origin drawn beside the field";

    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    const double ordem = po::F_OrdemCompra->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    // Read from the table and not from MainTable, whose edit is cancelled below: the click itself
    // must have stored 880001.
    EXPECT_EQ(db().queryValue("SELECT ID_ORDEM_RECEBIMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                              " WHERE ID_ORDEM_COMPRA_GADO = :id",
                              {{"id", db::Value(ordem)}})
                  .asNumber(),
              880001);
    EXPECT_EQ(botao->text().toStdString(), "Desfazer Vínculo");
    po::F_OrdemCompra->MainTable.Cancel();
}

// A number that is no receipt order of the reception links nothing: the error is shown, the
// button still offers the link and the order keeps no receipt order.
TEST_F(RecebimentoTeclado, ANumberThatIsNoReceiptOrderLinksNothing)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    QCoreApplication::processEvents();
    auto* botao = qobject_cast<QAbstractButton*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).b_vincularOrdemRecebimento));
    ASSERT_NE(botao, nullptr);
    const double ordem = po::F_OrdemCompra->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    // A number that does exist in the table but belongs to another purchase order; the order on
    // screen is left out by its id.
    const double compra = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                          " WHERE TIPO_REGISTRO = 'C' AND ID_ORDEM_COMPRA_GADO <> :id",
                                          {{"id", db::Value(ordem)}})
                              .asNumber();
    zepta::test::VigiaModal vigia;
    // Two ways to be wrong: 880002, which this test never inserts, and a real row of the wrong
    // TIPO_REGISTRO. A lookup by number alone would accept the second.
    for (const double numero : {880002.0, compra}) {
        SCOPED_TRACE(numero);
        detalhe->FocusControl(ControlesDe(detalhe->Cabecalho.Recebimento).DBEditOrdemRecebimento);
        QCoreApplication::processEvents();
        // Selects what the field holds, so the second pass replaces the first number instead of
        // adding digits to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Fixed format with no decimals: the default keeps six significant digits and would turn
        // 1234567 into 1.23457e+06.
        QTest::keyClicks(QApplication::focusWidget(), QString::number(numero, 'f', 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        std::string texto;
        // Set up before the click, because the modal dialog runs inside it. If no dialog comes,
        // texto stays empty and the search for the message fails.
        zepta::test::QuandoModal(
            [&](QWidget* w) {
                // the error dialog shows the message in a memo
                for (auto* memo : w->findChildren<QPlainTextEdit*>())
                    texto += memo->toPlainText().toStdString();
                // QPlainTextEdit does not derive from QTextEdit, so each class needs its own
                // search.
                for (auto* memo : w->findChildren<QTextEdit*>())
                    texto += memo->toPlainText().toStdString();
                w->close();
            },
            true);
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_NE(texto.find("não encontrada"), std::string::npos) << texto;
        EXPECT_EQ(botao->text().toStdString(), "Vincular Recebimento");
        EXPECT_TRUE(db().queryValue("SELECT ID_ORDEM_RECEBIMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                    " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                    {{"id", db::Value(ordem)}})
                        .isNull());
    }
    po::F_OrdemCompra->MainTable.Cancel();
}

// The receipt search lists each receipt order's origin whole.
TEST_F(RecebimentoTeclado, TheReceiptSearchShowsEachOriginWhole)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1");
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO,"
                 " PROCEDENCIA, SITUACAO) VALUES (880001, 1, 'R', 'Fazenda São José da Boa Esperança', 'PE')");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    QCoreApplication::processEvents();
    std::vector<std::string> cortadas;
    // Starts at zero so that a search window that never opens fails the row check; the list of cut
    // cells would be empty then and pass by itself.
    int linhas = 0;
    zepta::test::QuandoModal([&](QWidget* pesquisa) {
        auto grades = pesquisa->findChildren<QTableView*>();
        ASSERT_EQ(grades.size(), 1);
        linhas = grades.front()->model()->rowCount();
        cortadas = zepta::test::CelulasCortadas(*grades.front());
        pesquisa->close();
    });
    qobject_cast<QAbstractButton*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Cabecalho.Recebimento).bPesquisaOrdemRecebimento))
        ->click();
    QCoreApplication::processEvents();
    EXPECT_GE(linhas, 1);
    EXPECT_TRUE(cortadas.empty()) << ::testing::PrintToString(cortadas);
}

} // namespace
