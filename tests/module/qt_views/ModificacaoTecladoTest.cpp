// Modificar on the order detail of an approved order, on real Qt widgets: the drawn button, the
// supervisor's password typed into the login that comes up, and the order back to closed with
// its modification open.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

using ModificacaoTeclado = zepta::test::DetalheDaOrdemQt;

TEST_F(ModificacaoTeclado, TheDrawnButtonReopensTheApprovedOrderAfterTheLogin)
{
    zepta::frame::Ex_F_OrdemCompra(false);
    po::TF_OrdemCompra* tela = po::F_OrdemCompra;
    ASSERT_NE(tela, nullptr);
    const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                      " WHERE SITUACAO = 'AP' AND CODIGO_EMPRESA = 1")
                          .asNumber();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    ui::Application().CreateForm(po::F_OrdemCompraDetalhe, po::ContextoDaLista(*tela));
    po::F_OrdemCompraDetalhe->PreparaAlteracao(tela->MainTable);
    po::F_OrdemCompraDetalhe->Show();
    QCoreApplication::processEvents();
    auto* botao =
        qobject_cast<QAbstractButton*>(zepta::test::FrontEndQt().WidgetOf(*po::F_OrdemCompraDetalhe->btnModificar));
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(botao->isEnabled());

    // the login comes up modal: the password typed into it once it is active (the user is preset)
    bool login = false;
    zepta::test::QuandoModal([&](QWidget* w) {
        login = true;
        EXPECT_EQ(w->windowTitle(), "Login");
        QWidget* foco = QApplication::focusWidget();
        if (foco == nullptr || foco->window() != w->window()) {
            ADD_FAILURE() << "the focus is not in the login";
            w->close();
            return;
        }
        QTest::keyClicks(foco, "demo");
        QTest::keyClick(foco, Qt::Key_Return);
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(login);
    EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                              {{"id", db::Value(id)}})
                  .asText(),
              "FE");
    EXPECT_FALSE(db().queryValue("SELECT ID_MODIFICA_OC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                 {{"id", db::Value(id)}})
                     .isNull());
    EXPECT_EQ(tela->MainTable.FieldByName("Descrição Situação").AsString(), "Fechada");
}

} // namespace
