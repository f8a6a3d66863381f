// The order detail's discount tables on the demo month: the links following the items, the
// linking dialog by filter and the percentage dialog.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Errors.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class DetalheTabelaDesconto : public zepta::test::DetalheTest {
protected:
    TF_OrdemCompraDetalhe* d = nullptr;
    double id = 0;
    int especieA = 0, especieB = 0; // two species the order has no item of

    // The first pending order of company 1, the discount control on; species A and B each with a
    // weight class and two discount rows of company 1.
    void SetUp() override
    {
        ModuloTest::SetUp();
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1 WHERE CODIGO_EMPRESA = 1");
        db().execute("INSERT INTO ZEPTA_PEC.RACA (ID_RACA, CODIGO_RACA, DESCRICAO) VALUES (5, 'NEL', 'Nelore')");
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        const std::string livre = "SELECT MIN(E.ID_ESPECIE_GADO) FROM ZEPTA_PEC.ESPECIE_GADO E WHERE NOT EXISTS"
                                  " (SELECT 1 FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I WHERE I.ID_ORDEM_COMPRA_GADO"
                                  " = :id AND I.ID_ESPECIE_GADO = E.ID_ESPECIE_GADO)";
        especieA = int(valor(livre));
        especieB = int(valor(livre + " AND E.ID_ESPECIE_GADO > " + std::to_string(especieA)));
        ASSERT_GT(especieB, especieA);
        for (int e : {especieA, especieB}) {
            db().execute("DELETE FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM WHERE ID_ESPECIE_GADO = :e",
                         {{"e", db::Value(e)}});
            db().execute(
                "INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO,"
                " DESCRICAO, PESO_INICIAL, PESO_FINAL, CODIGO_EMPRESA) VALUES (90 + :e, :e, 'Teste', 0, 300, 1)",
                {{"e", db::Value(e)}});
            for (int k = 0; k < 2; ++k)
                db().execute(
                    "INSERT INTO ZEPTA_PEC.TABELA_DESCONTO (ID_TABELA_DESCONTO, CODIGO_EMPRESA,"
                    " ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO)"
                    " VALUES (200 + 10 * :e + :k, 1, 90 + :e, 1, 1 + :k, 2.5 + :k)",
                    {{"e", db::Value(e)}, {"k", db::Value(k)}});
        }
        db().execute("DELETE FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        for (auto tipo : {ui::MsgDlgType::Warning, ui::MsgDlgType::Error, ui::MsgDlgType::Information})
            driver.AllowUnscripted(tipo);
    }
    void TearDown() override
    {
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    double valor(const std::string& sql) { return db().queryValue(sql, {{"id", db::Value(id)}}).asNumber(); }
    // The order's linked rows of a species (0: of all species).
    int vinculos(int especie = 0)
    {
        return int(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO O,"
                         " ZEPTA_PEC.TABELA_DESCONTO D, ZEPTA_PEC.CLASSIFICACAO_PESAGEM C"
                         " WHERE O.ID_ORDEM_COMPRA_GADO = :id AND D.ID_TABELA_DESCONTO = O.ID_TABELA_DESCONTO"
                         " AND C.ID_CLASSIFICACAO_PESAGEM = D.ID_CLASSIFICACAO_PESAGEM AND (" +
                         std::to_string(especie) + " = 0 OR C.ID_ESPECIE_GADO = " + std::to_string(especie) + ")"));
    }
    // A new item of the species through the items dialog.
    void adicionaItem(int especie)
    {
        driver.OnModal("F_OrdemCompraItens", [especie](ui::TForm& t) {
            auto& f = static_cast<TF_OrdemCompraItens&>(t);
            db::Query& i = F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado;
            i.FieldByName("CODIGO_RACA").SetAsString("NEL");
            f.DBEdit5Exit(f.DBEdit5);
            i.FieldByName("Código").SetAsInteger(especie);
            i.FieldByName("Quantidade").SetAsInteger(10);
            i.FieldByName("Média de Peso").SetAsFloat(18);
            i.FieldByName("Valor Arroba").SetAsFloat(300);
            f.B_Grava->Click();
        });
        ControlesDe(d->Itens).SpeedButton6->Click();
    }
};

TEST_F(DetalheTabelaDesconto, LinksFollowTheItemsInsertSpeciesChangeAndDelete)
{
    ASSERT_TRUE(ControlesDe(d->TabelaDesconto).btnIncluirTabelaDesconto->Enabled());
    // A new item links its species' rows, at the company's percentages, by the user now.
    adicionaItem(especieA);
    EXPECT_EQ(vinculos(especieA), 2);
    EXPECT_EQ(vinculos(), 2);
    EXPECT_EQ(valor("SELECT SUM(PERCENTUAL_DESCONTO) FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :id AND USUARIO_CRIACAO = USER AND DATA_CRIACAO IS NOT NULL"),
              6);
    EXPECT_EQ(d->TabelaDesconto.Q_TabelaDesconto.RecordCount(), 2);

    // Its species changed from A to B: A's rows go, B's come.
    ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("Código", db::Variant(especieA)));
    const double itemA = d->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat();
    driver.OnModal("F_OrdemCompraItens", [this](ui::TForm& t) {
        F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("Código").SetAsInteger(especieB);
        static_cast<TF_OrdemCompraItens&>(t).B_Grava->Click();
    });
    ControlesDe(d->Itens).SpeedButton11->Click();
    EXPECT_EQ(vinculos(especieA), 0);
    EXPECT_EQ(vinculos(especieB), 2);

    // A second item of species B (stored as another screen would): deleting one keeps B's rows,
    // deleting the last removes them.
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                 " ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO)"
                 " VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :id, :e, 5, 5, 18, 300, 'VI', 'O')",
                 {{"id", db::Value(id)}, {"e", db::Value(especieB)}});
    d->AtivaQuery();
    for (int restantes : {2, 0}) {
        SCOPED_TRACE(restantes);
        ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("Código", db::Variant(especieB)));
        driver.Answer(ui::mrYes, "Deseja excluir registro?");
        ControlesDe(d->Itens).SpeedButton13->Click();
        EXPECT_EQ(vinculos(especieB), restantes);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ITEM_ORDEM_COMPRA_GADO = " +
                    std::to_string(static_cast<long long>(itemA))),
              0);
}

TEST_F(DetalheTabelaDesconto, WithoutTheDiscountControlTheItemsLeaveTheLinks)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 0 WHERE CODIGO_EMPRESA = 1");
    tela->Q_Parametro_Compra.Close();
    tela->Q_Parametro_Compra.Open();
    adicionaItem(especieA);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                    " AND ID_ESPECIE_GADO = " +
                    std::to_string(especieA)),
              1);
    EXPECT_EQ(vinculos(), 0);
}

TEST_F(DetalheTabelaDesconto, LinkingDialogLinksOnceByFilterAndCountsInItsQuestion)
{
    const int linhas =
        int(valor("SELECT COUNT(*) FROM ZEPTA_PEC.TABELA_DESCONTO D, ZEPTA_PEC.CLASSIFICACAO_PESAGEM C"
                  " WHERE D.CODIGO_EMPRESA = 1 AND C.ID_CLASSIFICACAO_PESAGEM = D.ID_CLASSIFICACAO_PESAGEM"));
    // A species filter: only its rows; then all filters at 0: every row not linked yet.
    driver.OnModal("F_OrdemCompraDetalheInsereTabelaDesconto", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto&>(t);
        EXPECT_EQ(f.txtEmpresa->Caption().substr(0, 5), "01 - ");
        EXPECT_EQ(f.txtEspecie->Caption(), "< Todas > ");
        f.nedtEspecie->SetValue(especieA);
        f.nedtEspecieExit(f.nedtEspecie);
        EXPECT_NE(f.txtEspecie->Caption(), "< Todas > ");
        f.btnConfirma->Click();
    });
    driver.Answer(ui::mrYes, "Existem 2 registro(s) a ser(em) gerados. Deseja continuar?");
    ControlesDe(d->TabelaDesconto).btnIncluirTabelaDesconto->Click();
    EXPECT_EQ(vinculos(especieA), 2);
    EXPECT_EQ(d->TabelaDesconto.Q_TabelaDesconto.RecordCount(), 2);

    driver.OnModal("F_OrdemCompraDetalheInsereTabelaDesconto", [](ui::TForm& t) {
        static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto&>(t).btnConfirma->Click();
    });
    driver.Answer(ui::mrYes, "Existem " + std::to_string(linhas - 2) + " registro(s)");
    ControlesDe(d->TabelaDesconto).btnIncluirTabelaDesconto->Click();
    EXPECT_EQ(vinculos(), linhas);

    // Confirmed again: nothing left to link, the dialog stays open.
    driver.ClearRecord();
    driver.OnModal("F_OrdemCompraDetalheInsereTabelaDesconto", [](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto&>(t);
        f.btnConfirma->Click();
        EXPECT_TRUE(f.Visible());
        f.Close();
    });
    ControlesDe(d->TabelaDesconto).btnIncluirTabelaDesconto->Click();
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Não existem registros a serem gerado(s)."});
    EXPECT_EQ(vinculos(), linhas);
}

TEST_F(DetalheTabelaDesconto, AFilterCodeThatMatchesNothingKeepsTheFocusAndLinksNothing)
{
    // Each filter in turn: an unknown code empties its label and refuses the exit; Confirma
    // links nothing, asks nothing, says there is nothing to link and puts the focus back on that
    // filter.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        driver.ClearRecord();
        driver.OnModal("F_OrdemCompraDetalheInsereTabelaDesconto", [i](ui::TForm& t) {
            auto& f = static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto&>(t);
            const struct {
                zepta::TNumEdit* filtro;
                ui::TLabel* descricao;
                void (TF_OrdemCompraDetalheInsereTabelaDesconto::*sai)(ui::Component*);
            } filtros[] = {
                {f.nedtEspecie, f.txtEspecie, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtEspecieExit},
                {f.nedtClassificacao, f.txtClassificacao,
                 &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtClassificacaoExit},
                {f.nedtTipificacao, f.txtTipificacao, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtTipificacaoExit},
                {f.nedtQualidade, f.txtQualidade, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtQualidadeExit},
            };
            const auto& c = filtros[i];
            c.filtro->SetValue(987654);
            EXPECT_THROW((f.*c.sai)(c.filtro), platform::sys::SilentAbort);
            EXPECT_EQ(c.descricao->Caption(), "");
            f.btnConfirma->Click();
            EXPECT_EQ(f.ActiveControl(), c.filtro);
            EXPECT_TRUE(f.Visible());
            // back to 0: all again
            c.filtro->SetValue(0);
            (f.*c.sai)(c.filtro);
            EXPECT_EQ(c.descricao->Caption(), "< Todas > ");
            f.Close();
        });
        ControlesDe(d->TabelaDesconto).btnIncluirTabelaDesconto->Click();
        EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Não existem registros a serem gerado(s)."});
        EXPECT_EQ(vinculos(), 0);
    }
}

TEST_F(DetalheTabelaDesconto, PercentageChangeRecordsTheUserAndTime)
{
    adicionaItem(especieA);
    ASSERT_EQ(d->TabelaDesconto.Q_TabelaDesconto.RecordCount(), 2);
    d->TabelaDesconto.Q_TabelaDesconto.First();
    const double chave = d->TabelaDesconto.Q_TabelaDesconto.FieldByName("ID_OC_TABELA_DESCONTO").AsFloat();
    driver.OnModal("F_TabelaDescontoDetalhe", [](ui::TForm& t) {
        auto& f = static_cast<TF_TabelaDescontoDetalhe&>(t);
        EXPECT_FALSE(f.B_Novo->Visible());
        EXPECT_EQ(f.ActiveControl(), f.edtDesconto);
        EXPECT_EQ(f.CodigoEmpresa.asNumber(), 1);
        f.MainTable->FieldByName("PERCENTUAL_DESCONTO").SetAsFloat(1.75);
        f.B_Grava->Click();
    });
    ControlesDe(d->TabelaDesconto).btnAlterarTabelaDesconto->Click();
    const std::string linha = " FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_OC_TABELA_DESCONTO = " +
        std::to_string(static_cast<long long>(chave));
    EXPECT_EQ(valor("SELECT PERCENTUAL_DESCONTO" + linha), 1.75);
    EXPECT_EQ(valor("SELECT COUNT(*)" + linha + " AND USUARIO_ALTERACAO = USER AND DATA_ALTERACAO IS NOT NULL"), 1);
    EXPECT_EQ(d->TabelaDesconto.Q_TabelaDesconto.FieldByName("PERCENTUAL_DESCONTO").AsFloat(), 1.75);
}

} // namespace
