#pragma once
// The main purchase-order screen opened on the demo month with the order details' demo rows, as
// the host opens it; the monitoring integration's TAC check off unless a test turns it on.
// `preparaBanco` runs before the screen opens.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "tests/module/MarcaCartao.h"
#include "tests/support/ModuloFixture.h"

namespace zepta::test {

class TelaOrdemCompraTest : public ModuloTest {
protected:
    purchase_orders::TF_OrdemCompra* tela = nullptr;

    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        loadDemoCalendar(folder(), "ordem_compra_detalhe.sql");
        frame::DefineCriacaoOrdemCompra(purchase_orders::CriaOrdemCompra);
    }
    virtual void preparaBanco() { }
    void SetUp() override
    {
        ModuloTest::SetUp();
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_INTEGRACAO_NICEPLANET = 0");
        preparaBanco();
        frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(purchase_orders::F_OrdemCompra, nullptr);
        tela = purchase_orders::F_OrdemCompra;
    }
    void TearDown() override
    {
        if (tela != nullptr) {
            tela->Close();
            tela->Free();
        }
        ModuloTest::TearDown();
    }
    // The first order of the list in the situation, its card scrolled into view and marked as a
    // person does; its number.
    double vaiPara(const char* situacao)
    {
        EXPECT_TRUE(tela->MainTable.Locate("Situação", platform::db::Variant(situacao))) << situacao;
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        marca(id);
        return id;
    }
    void marca(double id) { MarcaCartao(*tela, id); }
    std::string gravada(double id)
    {
        return db()
            .queryValue("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", platform::db::Value(id)}})
            .asText();
    }
};

} // namespace zepta::test
