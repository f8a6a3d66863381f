// The order detail's items on the demo month: the totals computed from the items, the seller's
// Funrural rate over its withholding flag, incidence and kind of person, and the commission
// rate lookup of a per-species commission type.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/LocalFormat.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <optional>
#include <stdexcept>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Fixture for tests on one pending order: abre() finds the order and places the workspace's main
// table on it, and has to run first because sql(), item() and the tests rely on id and tela. Each
// case then changes the stored data, opens a fresh detail with mostra() and ends it with fecha().
class DetalheItens : public zepta::test::DetalheTest {
protected:
    double id = 0;

    // The first pending order of company 1, as the list shows it.
    void abre()
    {
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    }
    // Cancel comes first because CalculaTotais leaves the main table in edit; without it the next
    // case would begin on unsaved totals of the last one.
    void fecha(TF_OrdemCompraDetalhe* d)
    {
        tela->MainTable.Cancel();
        d->Free();
    }
    // Binds :id for whatever statement it gets, including those that do not mention it, such as
    // the DELETE of state 'XX'.
    void sql(const std::string& s) { db().execute(s, {{"id", db::Value(id)}}); }
    void item(int especie, int cabecas, double peso, double arroba, std::optional<double> pauta)
    {
        // The key comes from the sequence, so cases that delete and insert items again do not
        // collide. An absent pauta is stored as NULL, not as 0.
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, FORMA_PAGAMENTO, SITUACAO)"
                     " VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :id, :e, :q, :p, :a, :v, 'VI', 'O')",
                     {{"id", db::Value(id)},
                      {"e", db::Value(especie)},
                      {"q", db::Value(cabecas)},
                      {"p", db::Value(peso)},
                      {"a", db::Value(arroba)},
                      {"v", pauta ? db::Value(*pauta) : db::Value()}});
    }
    // The order's property lies in a state with a 12% ICMS rate for cattle.
    void estadoDaPropriedade()
    {
        // Builds the chain property, CEP, city, state. The CEP row goes in first, with the city of
        // the order's property, because the update of the city below finds it through that CEP.
        sql("INSERT INTO ZEPTA_FIN.CEP (CEP, ID_CIDADE) SELECT '79990000', P.ID_CIDADE FROM "
            "ZEPTA_PEC.PROPRIEDADE_RURAL P,"
            " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL AND "
            "O.ID_ORDEM_COMPRA_GADO = :id");
        sql("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CEP = '79990000' WHERE ID_PROPRIEDADE_RURAL ="
            " (SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id)");
        sql("DELETE FROM ZEPTA_MAT.ESTADO WHERE UF = 'XX'");
        sql("UPDATE ZEPTA_FIN.CIDADE SET UF = 'XX' WHERE ID_CIDADE = (SELECT ID_CIDADE FROM ZEPTA_FIN.CEP WHERE CEP = "
            "'79990000')");
        sql("INSERT INTO ZEPTA_MAT.ESTADO (UF, DESCRICAO, ALIQUOTA_ICMS_GADO) VALUES ('XX', 'Teste', 12)");
    }
};

// Expected figures: 10 x 18 x 300 = 54,000 plus 5 x 15 x 280 = 21,000 gives 75,000; tax values 10
// x 250 + 5 x 200 = 3,500. ICMS is 12 % of the 2,500 of species 1, so 300. Funrural is 1.5 % of
// 3,500, so 52.50: it is taken on the tax value, not on the 75,000.
TEST_F(DetalheItens, TotalsGroupTheItemsByTheirRates)
{
    struct Caso {
        const char* nome;
        bool itens;
        std::optional<double> funruralPropriedade;
        // The expected ICMS for 40 is 120, which is 40 % of the 300 and not 300 less 40 %; a 0
        // here leaves the full 300.
        double desconto; // ICMS discount of the tax-table row of species 1
        double valor, pauta, cabecas, icms;
        std::optional<double> funrural;
    };
    // Species 1: 10 x 18 x 300 at the state's tax value 250; species 2: 5 x 15 x 280 at its own
    // 200, no tax-table row (no ICMS).
    const Caso casos[] = {
        {"two groups", true, 1.5, 0, 75000, 3500, 15, 300, 52.5},
        {"ICMS discount", true, 1.5, 40, 75000, 3500, 15, 120, 52.5},
        {"property without a Funrural rate", true, std::nullopt, 0, 75000, 3500, 15, 300, std::nullopt},
        {"no items", false, 1.5, 0, 0, 0, 0, 0, 0},
    };
    abre();
    estadoDaPropriedade();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("DELETE FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
        // The property is found by the CEP that estadoDaPropriedade() gave it, so that helper must
        // have run before the loop.
        db().execute("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET ALIQUOTA_FUNRURAL = :f WHERE CEP = '79990000'",
                     {{"f", c.funruralPropriedade ? db::Value(*c.funruralPropriedade) : db::Value()}});
        db().execute("DELETE FROM ZEPTA_PEC.PAUTA_COMPRA_GADO WHERE UF = 'XX'");
        db().execute("INSERT INTO ZEPTA_PEC.PAUTA_COMPRA_GADO (UF, ID_ESPECIE_GADO, VALOR, DESCONTO_ICMS) VALUES "
                     "('XX', 1, 250, :d)",
                     {{"d", db::Value(c.desconto)}});
        if (c.itens) {
            // The item's own 999 must lose to the 250 of the tax table; had it been used, the tax
            // value would be 9,990 for this item instead of 2,500.
            item(1, 10, 18, 300, 999);
            item(2, 5, 15, 280, 200);
        }
        TF_OrdemCompraDetalhe* d = mostra();
        d->Itens.CalculaTotais();
        db::Query& m = tela->MainTable;
        // CalculaTotais writes into the order's row without posting it, so the figures below are
        // read from the open edit and not from the database.
        EXPECT_EQ(m.State(), db::DataSetState::Edit);
        EXPECT_DOUBLE_EQ(m.FieldByName("Valor Total").AsFloat(), c.valor);
        EXPECT_DOUBLE_EQ(m.FieldByName("TOTAL_PAUTA").AsFloat(), c.pauta);
        EXPECT_DOUBLE_EQ(m.FieldByName("CABECA").AsFloat(), c.cabecas);
        EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_ICMS").AsFloat(), c.icms);
        // A missing property rate must leave the amount NULL, while an order without items gets a
        // real 0. AsFloat alone might not tell the two apart.
        EXPECT_EQ(m.FieldByName("VALOR_FUNRURAL").IsNull(), !c.funrural.has_value());
        if (c.funrural) {
            EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_FUNRURAL").AsFloat(), *c.funrural);
        }
        // The order's own rate fields read 0 even where the amounts do not, since the amounts come
        // from the rates of the item groups.
        EXPECT_DOUBLE_EQ(m.FieldByName("ALIQUOTA_FUNRURAL").AsFloat(), 0);
        EXPECT_DOUBLE_EQ(m.FieldByName("ALIQUOTA_ICMS").AsFloat(), 0);
        fecha(d);
    }
}

TEST_F(DetalheItens, FunruralRateFollowsTheSellerAndTheOrdersFreeFlag)
{
    using platform::sys::floatToStr;
    struct Caso {
        int destaca;
        const char* incidencia; // nullptr: not filled in, read as "R"
        const char* pessoa;
        int livre;
        // Caption and rate are separate expectations because they part: with incidence "X", or
        // with the withholding flag off, the label still shows 1.5 while the rate applied is 0.
        std::string legenda;
        double aliquota;
        bool visivel;
    };
    const Caso casos[] = {
        {1, "R", "F", 0, floatToStr(1.5), 1.5, true},       {1, "R", "J", 0, floatToStr(2.05), 2.05, true},
        {1, nullptr, "J", 0, floatToStr(2.05), 2.05, true}, {1, "F", "F", 0, floatToStr(3.1), 3.1, true},
        {1, "F", "J", 0, floatToStr(3.1), 3.1, true},       {1, "X", "J", 0, floatToStr(1.5), 0, true},
        {0, "R", "J", 0, floatToStr(1.5), 0, true},         {1, "R", "F", 1, "0", 0, false},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.destaca) + (c.incidencia ? c.incidencia : "-") + c.pessoa +
                     std::to_string(c.livre));
        // The seller's own rate is 3.1 in each case, so the cases expecting 1.5, 2.05 or 0 also
        // prove that it is ignored unless the incidence is "F".
        db().execute(
            "UPDATE ZEPTA_PEC.PECUARISTA SET DESTACA_FUNRURAL = :d, INCIDENCIA_FUNRURAL = :i, TIPO_PESSOA = :p,"
            " ALIQUOTA_FUNRURAL = 3.1 WHERE ID_ENTIDADE = (SELECT ID_ENTIDADE_PROPRIETARIO"
            " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id)",
            {{"d", db::Value(c.destaca)},
             {"i", c.incidencia ? db::Value(c.incidencia) : db::Value()},
             {"p", db::Value(c.pessoa)},
             {"id", db::Value(id)}});
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET FUNRURAL_LIVRE = :l WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"l", db::Value(c.livre)}, {"id", db::Value(id)}});
        // The open main table still holds the row as first read. Reopening fetches the new
        // FUNRURAL_LIVRE, and the Locate is needed again to return to the order.
        tela->MainTable.Close();
        tela->MainTable.Open();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_EQ(d->lblFunrural->Caption(), c.legenda);
        EXPECT_DOUBLE_EQ(d->Itens.AliquotaFunrural(), c.aliquota);
        EXPECT_EQ(d->lblFunrural->Visible(), c.visivel);
        EXPECT_EQ(d->Label27->Visible(), c.visivel);
        fecha(d);
    }
}

TEST_F(DetalheItens, CommissionRateLookupNamesTheTypeWithoutARate)
{
    abre();
    db().execute("INSERT INTO ZEPTA_PEC.TIPO_COMISSAO_ESPECIE (ID_TIPO_COMISSAO, ID_ESPECIE_GADO, ALIQUOTA_COMISSAO) "
                 "VALUES (7, 1, 1.25)");
    TF_OrdemCompraDetalhe* d = mostra();
    EXPECT_DOUBLE_EQ(d->Itens.aliquotaComissaoEspecie(7, 1), 1.25);
    try {
        // Species 2 has no row for type 7. The lookup has to throw rather than return 0, which
        // would pass for a commission of nothing.
        d->Itens.aliquotaComissaoEspecie(7, 2);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // The text carries the commission type, 7, and not the species that lacks the rate.
        EXPECT_STREQ(e.what(),
                     "Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                     "informadas nos itens no Tipo de Comissão [7]");
    }
    // A type of blanks alone counts as no per-species commission and raises no error.
    EXPECT_EQ(d->Itens.ComissaoEspecie("  ").utiliza, 0);
    fecha(d);
}

} // namespace
