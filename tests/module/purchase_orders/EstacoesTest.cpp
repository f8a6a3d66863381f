// Two workstations on one order of the demo month: A works in the order detail while B, another
// session on the same database, saves the same rows. A's save writes only what A changed and never
// over what B saved; where both changed one column, B's value stays and A is told.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class Estacoes : public zepta::test::DetalheTest {
protected:
    double id = 0;
    double item = 0;
    TF_OrdemCompraDetalhe* d = nullptr;
    std::optional<db::Connection> b; // workstation B

    // A: the detail shown on the first pending order of company 1, with one item.
    void abreEmA()
    {
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        item = db().queryValue("SELECT ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL FROM DUAL").asNumber();
        db().execute("INSERT INTO ZEPTA_PEC.RACA (ID_RACA, CODIGO_RACA, DESCRICAO) VALUES (5, 'NEL', 'Nelore')");
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO, ID_RACA)"
                     " VALUES (:item, :id, 1, 10, 15, 300, 'VI', 'O', 5)",
                     {{"item", db::Value(item)}, {"id", db::Value(id)}});
        abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("ID_ITEM_ORDEM_COMPRA_GADO", db::Variant(item)));
        b.emplace(openAsDemo());
    }
    void TearDown() override
    {
        if (d) {
            tela->MainTable.Cancel();
            tela->MainTable.CancelUpdates();
            d->Free();
        }
        b.reset();
        DetalheTest::TearDown();
    }
    db::Value coluna(const char* tabela, const char* c, const char* chave, double valor)
    {
        return b->queryValue(std::string("SELECT ") + c + " FROM " + tabela + " WHERE " + chave + " = :k",
                             {{"k", db::Value(valor)}});
    }
    db::Value doItem(const char* c)
    {
        return coluna("ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO", c, "ID_ITEM_ORDEM_COMPRA_GADO", item);
    }
    db::Value daOrdem(const char* c) { return coluna("ZEPTA_PEC.ORDEM_COMPRA_GADO", c, "ID_ORDEM_COMPRA_GADO", id); }
    // A saves the item's change as the detail's lists save theirs.
    void gravaItensEmA()
    {
        db::Query& itens = d->Itens.Q_Item_Ordem_Compra_Gado;
        db::OwnTransaction transacao(*itens.GetDatabase());
        itens.ApplyUpdates();
        itens.GetDatabase()->AfterCommit([&itens] { itens.CommitUpdates(); });
        transacao.commit();
    }
};

TEST_F(Estacoes, AQuantityAndBsPriceOfOneItemAreBothKeptAndOneFieldKeepsBsValue)
{
    abreEmA();
    db::Query& itens = d->Itens.Q_Item_Ordem_Compra_Gado;
    b->execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET VALOR_ARROBA = 310 WHERE ID_ITEM_ORDEM_COMPRA_GADO = :i",
               {{"i", db::Value(item)}});
    itens.Edit();
    itens.FieldByName("Quantidade").SetAsFloat(12);
    itens.Post();
    gravaItensEmA();
    EXPECT_EQ(doItem("QUANTIDADE").asNumber(), 12);
    EXPECT_EQ(doItem("VALOR_ARROBA").asNumber(), 310) << "B's new price stays";

    // Both change the quantity: B's stays, A is told and keeps the edit on screen.
    b->execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET QUANTIDADE = 20 WHERE ID_ITEM_ORDEM_COMPRA_GADO = :i",
               {{"i", db::Value(item)}});
    itens.Edit();
    itens.FieldByName("Quantidade").SetAsFloat(14);
    itens.Post();
    try {
        gravaItensEmA();
        ADD_FAILURE() << "A's save overwrote B's quantity";
    } catch (const db::RecordChangedError& e) {
        EXPECT_STREQ(e.what(), "Registro alterado por outro usuário. Reabra o registro.");
    }
    EXPECT_EQ(doItem("QUANTIDADE").asNumber(), 20);
    EXPECT_TRUE(itens.UpdatesPending());
    EXPECT_EQ(itens.FieldByName("Quantidade").AsFloat(), 14);
}

TEST_F(Estacoes, AsHeaderSaveKeepsBsObservationAndOneFieldKeepsBsValue)
{
    abreEmA();
    db::Query& m = tela->MainTable;
    b->execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'de B' WHERE ID_ORDEM_COMPRA_GADO = :id",
               {{"id", db::Value(id)}});
    m.FieldByName("Quantidade Caminhão").SetAsInteger(3);
    d->B_GravaClick(nullptr);
    d->Free();
    d = nullptr;
    EXPECT_EQ(daOrdem("QUANTIDADE_CAMINHAO").asInteger(), 3);
    EXPECT_EQ(daOrdem("OBSERVACAO").asText(), "de B");

    // B changes the observation again while A has the order open: A's observation meets B's.
    d = mostra();
    b->execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'de B outra vez' WHERE ID_ORDEM_COMPRA_GADO = :id",
               {{"id", db::Value(id)}});
    m.FieldByName("Observação").SetAsString("de A");
    EXPECT_THROW(d->B_GravaClick(nullptr), db::RecordChangedError);
    EXPECT_EQ(daOrdem("OBSERVACAO").asText(), "de B outra vez");
    EXPECT_EQ(m.State(), db::DataSetState::Edit) << "the edits stay in the screen";
    EXPECT_EQ(m.FieldByName("Observação").AsString(), "de A");
    EXPECT_TRUE(d->Visible());
}

// The order's stored value is what its detail shows, the items' total: a save of the header
// writes it where the stored one differs, and again when the total changes; where B stored
// another value since A read it, A's new total is refused and B's stays.
TEST_F(Estacoes, AHeaderSaveStoresTheItemsTotalOverTheStoredValueAsRead)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET VALOR_TOTAL = 0");
    abreEmA();
    db::Query& m = tela->MainTable;
    const double total = m.FieldByName("Valor Total").AsFloat();
    ASSERT_GT(total, 0);
    m.FieldByName("Quantidade Caminhão").SetAsInteger(3);
    d->B_GravaClick(nullptr);
    d->Free();
    d = nullptr;
    EXPECT_DOUBLE_EQ(daOrdem("VALOR_TOTAL").asNumber(), total);

    // a new total (the items changed) is written over the one this save stored
    d = mostra();
    m.FieldByName("Valor Total").SetAsFloat(total + 100);
    d->B_GravaClick(nullptr);
    d->Free();
    d = nullptr;
    EXPECT_DOUBLE_EQ(daOrdem("VALOR_TOTAL").asNumber(), total + 100);

    d = mostra();
    b->execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET VALOR_TOTAL = 1 WHERE ID_ORDEM_COMPRA_GADO = :id",
               {{"id", db::Value(id)}});
    m.FieldByName("Valor Total").SetAsFloat(total + 200);
    EXPECT_THROW(d->B_GravaClick(nullptr), db::RecordChangedError);
    EXPECT_DOUBLE_EQ(daOrdem("VALOR_TOTAL").asNumber(), 1);
}

TEST_F(Estacoes, ACloseByBRefusesAsEditOfTheHeader)
{
    abreEmA();
    b->execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE' WHERE ID_ORDEM_COMPRA_GADO = :id",
               {{"id", db::Value(id)}});
    tela->MainTable.FieldByName("Observação").SetAsString("de A");
    driver.Answer(ui::mrOk, "a situação desta Ordem de Compra foi atualizada por Outro processo");
    EXPECT_THROW(d->B_GravaClick(nullptr), platform::sys::SilentAbort);
    EXPECT_EQ(daOrdem("SITUACAO").asText(), "FE");
    EXPECT_TRUE(daOrdem("OBSERVACAO").isNull());
}

} // namespace
