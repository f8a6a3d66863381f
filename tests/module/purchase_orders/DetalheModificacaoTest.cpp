// The modification of an approved order from the detail's Modificar: refused while the order has
// a reception (before any permission question), else recorded by the package, the order back to
// closed with today's closing by the database user and an approval-history "CA" row.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// The helpers read the tables directly, so the test compares what was stored and not what the
// screen's dataset holds.
class DetalheModificacao : public zepta::test::DetalheTest {
protected:
    // Puts the screen's dataset on the lowest-numbered approved order of company 1, the row the
    // detail then opens. A failed Locate is recorded but does not stop the test.
    double aprovada()
    {
        const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                          " WHERE SITUACAO = 'AP' AND CODIGO_EMPRESA = 1")
                              .asNumber();
        EXPECT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        return id;
    }
    // A column name cannot be a bind variable, so it is joined into the statement; pass fixed
    // names only. The test reads a NULL column as empty text.
    std::string coluna(const char* nome, double id)
    {
        return db()
            .queryValue(std::string("SELECT ") + nome +
                            " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asText();
    }
    // Counts all "CA" rows of the order, so the 1 expected after the modification also needs an
    // order that had none before.
    double historicos(double id)
    {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id"
                        " AND TIPO = 'CA'",
                        {{"id", db::Value(id)}})
            .asNumber();
    }
};

TEST_F(DetalheModificacao, AReceptionRefusesElseTheApprovedOrderGoesBackToClosed)
{
    abre();
    const double id = aprovada();
    ASSERT_GT(id, 0);
    TF_OrdemCompraDetalhe* d = mostra();
    ASSERT_TRUE(d->btnModificar->Enabled());

    // a reception of the order: refused before any login is asked
    db().execute("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO)"
                 " VALUES (990001, :id)",
                 {{"id", db::Value(id)}});
    driver.Answer(ui::mrOk,
                  "Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento "
                  "para modificar!");
    d->btnModificar->UserClick();
    EXPECT_EQ(coluna("SITUACAO", id), "AP");
    EXPECT_EQ(coluna("ID_MODIFICA_OC", id), "");

    // With the reception still there, the second click would meet the same refusal and never reach
    // the login.
    db().execute("DELETE FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = 990001");
    driver.OnModal("F_LoginOrdemCompra", [](ui::TForm& f) {
        auto& l = static_cast<TF_LoginOrdemCompra&>(f);
        l.Edit1->UserSetText("demo");
        // The typed text goes to the focused control, so the focus has to move first. A failed
        // ASSERT leaves only the lambda, with OK not clicked.
        ASSERT_TRUE(l.UserFocus(l.Edit2));
        l.TypeText("demo");
        l.B_Ok->UserClick();
    });
    d->btnModificar->UserClick();
    EXPECT_EQ(coluna("SITUACAO", id), "FE");
    EXPECT_NE(coluna("ID_MODIFICA_OC", id), "");
    EXPECT_EQ(coluna("USUARIO_FECHAMENTO", id), "DEMO");
    // The equality holds only for a closing date stored without its time of day.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                              " AND DATA_FECHAMENTO = TRUNC(SYSDATE)",
                              {{"id", db::Value(id)}})
                  .asNumber(),
              1);
    EXPECT_EQ(historicos(id), 1);
    // The row on screen must show the new state although the test neither reopens the dataset nor
    // locates the order again.
    EXPECT_EQ(tela->MainTable.FieldByName("Situação").AsString(), "FE");
    EXPECT_EQ(tela->MainTable.FieldByName("Descrição Situação").AsString(), "Fechada");
    EXPECT_FALSE(tela->MainTable.FieldByName("ID_MODIFICA_OC").IsNull());
}

} // namespace
