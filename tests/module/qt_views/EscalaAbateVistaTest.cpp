// The slaughter schedule on real Qt widgets: the day's two lots drawn in sequence, "Retarda"
// clicked on the first, and the lots stored in their new places.
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

using EscalaAbateVista = zepta::test::TelaDeLotesQt<po::TF_OrdemCompraAlteraEscalaAbate>;

TEST_F(EscalaAbateVista, RetardaMovesTheFirstLotAfterTheSecond)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    for (const char* c : {"CODIGO_EMPRESA = (SELECT O.CODIGO_EMPRESA",
                          "ID_LINHA_PRODUCAO = (SELECT O.ID_LINHA_PRODUCAO", "DATA = (SELECT TRUNC(O.DATA_ABATE)"})
        db().execute(std::string("UPDATE ZEPTA_PEC.LOTE_ABATE L SET SEQUENCIA = 1, ") + c +
                         " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO)"
                         " WHERE ID_LOTE_ABATE = :l",
                     {{"l", db::Value(lote)}});
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
                 " ID_LINHA_PRODUCAO, DATA, SEQUENCIA) SELECT ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL,"
                 " (SELECT MAX(O.ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                 "   WHERE O.CODIGO_EMPRESA = L.CODIGO_EMPRESA AND O.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO),"
                 " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA, 2 FROM ZEPTA_PEC.LOTE_ABATE L WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(lote)}});
    tela = static_cast<po::TF_OrdemCompraAlteraEscalaAbate*>(po::EscalaAbateDemonstracao(&ui::Application()));
    tela->Show();
    widget(*tela)->activateWindow();
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(widget(*tela->cxGrid1));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->data(grade->model()->index(0, 0)).toString(), "1");
    ASSERT_TRUE(tela->SpeedButton1->Enabled());
    tela->MainTable.Locate("ID_LOTE_ABATE", db::Variant(lote));
    qobject_cast<QAbstractButton*>(widget(*tela->SpeedButton1))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        db().queryValue("SELECT SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l", {{"l", db::Value(lote)}})
            .asInteger(),
        2);
    EXPECT_EQ(tela->MainTable.FieldByName("ID_LOTE_ABATE").AsFloat(), lote) << "the moved lot stays current";
}

} // namespace
