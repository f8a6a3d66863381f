// The order detail on the demo month: opened by the main screen's New, Alter and Delete, its
// datasets bound to the order, the tabs each parameter shows, the write-back of a situation the
// package stored, the save of the row with its lists in one transaction, and the close steps.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraGravacao.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Errors.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <functional>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class Detalhe : public zepta::test::DetalheTest {
protected:
    // The first order of the list in the situation; false when none.
    bool vaiPara(const char* situacao) { return tela->MainTable.Locate("Situação", db::Variant(situacao)); }
    double idAtual() { return tela->MainTable.FieldByName("Número Ordem Compra").AsFloat(); }
    // The detail shown on the current order as Alter opens it, without the modal loop.
    void fecha(TF_OrdemCompraDetalhe* d)
    {
        d->Close();
        d->Free();
    }
    db::Value valor(const std::string& sql, double id) { return db().queryValue(sql, {{"id", db::Value(id)}}); }
    int gerarRegistros()
    {
        return int(db().queryValue("SELECT ZEPTA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS FROM DUAL").asInteger());
    }
    void pagamento(double id, double percentual)
    {
        db().execute(
            "INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
            " CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM)"
            " SELECT ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, 1, 'VI', 1, DATA_ABATE, :p"
            " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
            {{"id", db::Value(id)}, {"p", db::Value(percentual)}});
    }
};

TEST_F(Detalhe, NewOpensOnTheOrderDefaultsWithTheBuyerFromStaffWhenThePanelShows)
{
    for (int informa : {1, 0}) {
        SCOPED_TRACE(informa);
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET INFORMAR_COMPRADOR_OC = :i",
                     {{"i", db::Value(informa)}});
        abre();
        bool visto = false;
        driver.OnModal("F_OrdemCompraDetalhe", [&](ui::TForm& f) {
            auto& d = static_cast<TF_OrdemCompraDetalhe&>(f);
            visto = true;
            auto& m = tela->MainTable;
            EXPECT_EQ(m.State(), db::DataSetState::Insert);
            EXPECT_EQ(m.FieldByName("Situação").AsString(), "PE");
            EXPECT_EQ(m.FieldByName("Tipo Frete").AsString(), "C");
            EXPECT_EQ(ControlesDe(d.Cabecalho.Partes).Panel5->Visible(), informa == 1);
            if (informa == 1) {
                EXPECT_EQ(m.FieldByName("Código Funcionário").AsInteger(), 1);
                EXPECT_EQ(m.FieldByName("Comprador Ordem Compra").AsString(), "Comprador Demonstração");
            } else {
                EXPECT_TRUE(m.FieldByName("Código Funcionário").IsNull());
            }
            EXPECT_EQ(ControlesDe(d.Cabecalho.Partes).DBEdit2->DataSource(), &tela->DS_MainTable);
            EXPECT_EQ(gerarRegistros(), 1) << "set while a detail is shown";
            driver.Answer(ui::mrNo, "Deseja gravar");
            d.B_Sair->Click();
        });
        const int antes = tela->MainTable.RecordCount();
        tela->B_Novo->Click();
        EXPECT_TRUE(visto);
        EXPECT_EQ(F_OrdemCompraDetalhe, nullptr) << "released after the modal show";
        EXPECT_EQ(tela->MainTable.State(), db::DataSetState::Browse);
        EXPECT_EQ(tela->MainTable.RecordCount(), antes);
        EXPECT_EQ(gerarRegistros(), 0);
        tela->Close();
        tela->Free();
    }
}

TEST_F(Detalhe, AlterOpensTheOrderWithEveryTabsQueryBoundToIt)
{
    db().execute(
        "UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1, INFORMAR_GUIA_RECOLHIMENTO = 1,"
        " VISUALIZA_NEGOCIACAO_PESO_VIVO = 1, NEGOCIACAO_PESO_VIVO_LOTE = 1");
    abre();
    // The calculated order the demo gives a discount table, a payee account and an ICMS guide.
    const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                      " WHERE SITUACAO = 'AC' AND CODIGO_EMPRESA = 1")
                          .asNumber();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    zepta::test::MarcaCartao(*tela, id);
    bool visto = false;
    driver.OnModal("F_OrdemCompraDetalhe", [&](ui::TForm& f) {
        auto& d = static_cast<TF_OrdemCompraDetalhe&>(f);
        visto = true;
        EXPECT_EQ(tela->MainTable.State(), db::DataSetState::Edit);
        const std::pair<db::Query*, const char*> porOrdem[] = {
            {&d.Itens.Q_Item_Ordem_Compra_Gado, "ID_ORDEM_COMPRA_GADO"},
            {&d.Pagamento.Q_Forma_Pagamento, "ID_ORDEM_COMPRA_GADO"},
            {&ConsultasDe(d.Lotes).Q_LoteAbate, "ID_ORDEM_COMPRA"},
            {&d.Q_EspecieGado, "ID_ORDEM_COMPRA_GADO"},
            {&d.Q_EspecieGadoPauta, "ID_ORDEM_COMPRA_GADO"},
            {&d.Q_ContratoVenda, "ID_ORDEM_COMPRA_GADO"},
            {&d.TabelaDesconto.Q_TabelaDesconto, "ID_ORDEM_COMPRA_GADO"},
            {&d.Contas.Q_AcertoContasBancarias, "ID_ORDEM_COMPRA_GADO"},
            {&d.Negociacao.Q_LoteAbateNegociacao, "ID_ORDEM_COMPRA"},
            {&d.Qr_OrdemComprasGuia, "ID_ORDEM_COMPRA_GADO"},
        };
        for (auto [q, p] : porOrdem) {
            SCOPED_TRACE(q->Name);
            EXPECT_TRUE(q->Active());
            EXPECT_EQ(q->ParamByName(p).AsFloat(), id);
        }
        EXPECT_EQ(d.Pagamento.Q_Forma_Pagamento.ParamByName("CODIGO_EMPRESA").AsInteger(), 1);
        EXPECT_EQ(d.Q_Parametros.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
        EXPECT_EQ(d.Q_Funcionario.FieldByName("CODIGO_FUNCIONARIO").AsInteger(), 1);
        EXPECT_EQ(d.Q_PropriedadeRural.ParamByName("ID_PROPRIEDADE_RURAL").AsFloat(),
                  tela->MainTable.FieldByName("ID_PROPRIEDADE_RURAL").AsFloat());
        EXPECT_EQ(ControlesDe(d.Cabecalho.Termos).cxDBRoteiro->Text(),
                  d.Q_PropriedadeRural.FieldByName("ROTEIRO").AsString());
        EXPECT_FALSE(d.Q_PropriedadeRural.FieldByName("ROTEIRO").IsNull()) << "the property's route";
        // The demo's payee account and ICMS guide belong to this order (its discount table to
        // an approved one).
        EXPECT_EQ(d.TabelaDesconto.Q_TabelaDesconto.RecordCount(), 0);
        EXPECT_EQ(d.Contas.Q_AcertoContasBancarias.RecordCount(), 1);
        EXPECT_EQ(d.Qr_OrdemComprasGuia.RecordCount(), 1);
        EXPECT_EQ(d.Qr_OrdemComprasGuia.FieldByName("NOTA_ENTRADA").AsInteger(), 45871) << "the guide's invoice";
        EXPECT_EQ(d.Qr_OrdemComprasGuia.FieldByName("VALOR_PAGAMENTO").DisplayText(), "3.412,80");
        EXPECT_EQ(d.PageControl2->ActivePage(), d.TabSheet2);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabGeral);
        EXPECT_EQ(d.pageControlItens->ActivePage(), d.tabItens);
        EXPECT_EQ(d.Itens.AssessorAnterior(), tela->MainTable.FieldByName("Código Assessor").AsInteger());
        d.B_Sair->Click();
    });
    tela->B_Altera->Click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(F_OrdemCompraDetalhe, nullptr);
    EXPECT_EQ(idAtual(), id) << "the list returns to the order";
}

// Which tabs and controls each parameter shows; the rest of the row keeps the demo's values.
TEST_F(Detalhe, TabsAndControlsFollowTheParameters)
{
    struct Caso {
        const char* sql;
        std::function<bool(TF_OrdemCompraDetalhe&)> mostrado;
        bool esperado;
    };
    auto aba = [](ui::TTabSheet* TF_OrdemCompraDetalhe::*t) {
        return [t](TF_OrdemCompraDetalhe& d) { return (d.*t)->TabVisible(); };
    };
    auto controle = [](auto* TCF_OrdemCompraDetalhe::*c) {
        return [c](TF_OrdemCompraDetalhe& d) { return (d.*c)->Visible(); };
    };
    const auto pesoVivo = [](TF_OrdemCompraDetalhe& d) {
        return ControlesDe(PartesDe(d.Lotes).Precos).TabSheetPesoVivo->TabVisible();
    };
    auto doCabecalho = [](auto OrdemCompraDetalheCabecalho::*parte, auto c) {
        return [parte, c](TF_OrdemCompraDetalhe& d) { return (ControlesDe(d.Cabecalho.*parte).*c)->Visible(); };
    };
    const Caso casos[] = {
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1",
         aba(&TCF_OrdemCompraDetalhe::tabTabelaDesconto), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 0",
         aba(&TCF_OrdemCompraDetalhe::tabTabelaDesconto), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTA_BANCARIA_FAVORECIDO = 1",
         aba(&TCF_OrdemCompraDetalhe::tabContaBancaria), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTA_BANCARIA_FAVORECIDO = 0",
         aba(&TCF_OrdemCompraDetalhe::tabContaBancaria), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET INFORMAR_GUIA_RECOLHIMENTO = NULL",
         aba(&TCF_OrdemCompraDetalhe::TbS_GuiaRecolhimentoICMS), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET INFORMAR_GUIA_RECOLHIMENTO = 1",
         aba(&TCF_OrdemCompraDetalhe::TbS_GuiaRecolhimentoICMS), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1, "
         "NEGOCIACAO_PESO_VIVO_LOTE = 0",
         aba(&TCF_OrdemCompraDetalhe::TabPesoVivo), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1, "
         "NEGOCIACAO_PESO_VIVO_LOTE = 0",
         aba(&TCF_OrdemCompraDetalhe::TabPesoVivoLote), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1, "
         "NEGOCIACAO_PESO_VIVO_LOTE = 1",
         aba(&TCF_OrdemCompraDetalhe::TabPesoVivoLote), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 0, "
         "NEGOCIACAO_PESO_VIVO_LOTE = 1",
         aba(&TCF_OrdemCompraDetalhe::TabPesoVivoLote), false},
        {"UPDATE ZEPTA_RH.FUNCIONARIO SET PERMISSAO_ORDEM_COMPRA_GADO = 0 WHERE USERNAME = 'DEMO'",
         aba(&TCF_OrdemCompraDetalhe::TabSheet12), false},
        {"UPDATE ZEPTA_RH.FUNCIONARIO SET PERMISSAO_ORDEM_COMPRA_GADO = 1 WHERE USERNAME = 'DEMO'",
         aba(&TCF_OrdemCompraDetalhe::TabSheet12), true},
        // Without a staff row the tab keeps what it had.
        {"UPDATE ZEPTA_RH.FUNCIONARIO SET USERNAME = 'OUTRO' WHERE USERNAME = 'DEMO'",
         aba(&TCF_OrdemCompraDetalhe::TabSheet12), true},
        {"UPDATE ZEPTA_PCP.LINHA_PRODUCAO SET UTILIZA_INTEG_API_QUORVANT = 1",
         aba(&TCF_OrdemCompraDetalhe::tabApiIntegracao), true},
        {"UPDATE ZEPTA_PCP.LINHA_PRODUCAO SET UTILIZA_INTEG_API_QUORVANT = 0",
         aba(&TCF_OrdemCompraDetalhe::tabApiIntegracao), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = 1",
         doCabecalho(&OrdemCompraDetalheCabecalho::Termos, &OrdemCompraDetalheTermos::Controles::DBCheckBox5), true},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = 0",
         controle(&TCF_OrdemCompraDetalhe::Panel3), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_COMPRA_TRANSFERENCIA = 0",
         doCabecalho(&OrdemCompraDetalheCabecalho::Termos, &OrdemCompraDetalheTermos::Controles::DBCheckBox1), false},
        {"UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ACEITE_NEGOCIACAO_FUTURA = 1",
         doCabecalho(&OrdemCompraDetalheCabecalho::Termos,
                     &OrdemCompraDetalheTermos::Controles::gbNegociacaoMercadoFuturo),
         true},
        {"UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1",
         doCabecalho(&OrdemCompraDetalheCabecalho::Recebimento,
                     &OrdemCompraDetalheVinculoRecebimento::Controles::pnlOrdemRecebimento),
         true},
        {"UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 0",
         doCabecalho(&OrdemCompraDetalheCabecalho::Recebimento,
                     &OrdemCompraDetalheVinculoRecebimento::Controles::pnlOrdemRecebimento),
         false},
        {"UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0", pesoVivo, true},
        {"UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 1", pesoVivo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        db().execute(c.sql);
        abre();
        ASSERT_TRUE(vaiPara("PE"));
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_EQ(c.mostrado(*d), c.esperado);
        driver.AllowUnscripted(ui::MsgDlgType::Confirmation);
        fecha(d);
        tela->Close();
        tela->Free();
    }
}

// The write-back takes what the package stored and leaves the user's other edits pending.
TEST_F(Detalhe, WriteBackTakesTheStoredSituationAndKeepsOtherEditsPending)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    TF_OrdemCompraDetalhe* d = mostra();
    auto& m = tela->MainTable;
    m.FieldByName("Observação").SetAsString("digitada antes do fechamento");
    db().execute("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:id); END;", {{"id", db::Value(id)}});
    bool pulou = false;
    m.BeforePost = [&pulou, d](db::DataSet&) { pulou = d->Contexto().Gravacao.GravandoSituacao(); };
    d->GravaSituacaoAtual();
    EXPECT_FALSE(d->Contexto().Gravacao.GravandoSituacao());
    EXPECT_FALSE(pulou) << "nothing of the row is posted by the write-back";
    EXPECT_EQ(m.State(), db::DataSetState::Edit);
    EXPECT_EQ(m.FieldByName("Situação").AsString(), "FE");
    EXPECT_EQ(m.FieldByName("Situação").OldValue().asText(), "FE") << "the stored situation is the row's own now";
    EXPECT_EQ(m.FieldByName("Descrição Situação").AsString(), "Fechada") << "the label says what is stored";
    EXPECT_EQ(m.FieldByName("USUARIO_FECHAMENTO").AsString(), "DEMO");
    EXPECT_EQ(m.FieldByName("Observação").AsString(), "digitada antes do fechamento");
    EXPECT_TRUE(
        valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id).isNull())
        << "the other edits wait for the save";
    m.BeforePost = nullptr;
    d->B_GravaClick(nullptr);
    EXPECT_EQ(valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id).asText(),
              "digitada antes do fechamento");
    EXPECT_EQ(valor("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id).asText(),
              "FE");
    d->Free();
}

// A write-back that fails leaves the flag down, so the save rules run again for the next post.
TEST_F(Detalhe, WriteBackThatFailsClearsItsFlag)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    TF_OrdemCompraDetalhe* d = mostra();
    // (the tables whose keys refuse the orders' delete go first)
    db::Database::runScript(folder(),
                            "DROP TABLE ZEPTA_PEC.LOTE_ABATE; DROP TABLE ZEPTA_PEC.ACERTO;"
                            " DROP TABLE ZEPTA_PEC.RECEBIMENTO_GADO; DROP TABLE ZEPTA_PEC.ORDEM_COMPRA_GADO;");
    EXPECT_THROW(d->GravaSituacaoAtual(), db::DatabaseError);
    EXPECT_FALSE(d->Contexto().Gravacao.GravandoSituacao());
    EXPECT_FALSE(tela->Gravacao().Escopo().GravandoSituacao());
    tela->MainTable.Cancel();
    d->Free();
}

// One save stores the row and the pending payment form together, or neither.
TEST_F(Detalhe, SaveStoresTheRowAndItsListsInOneTransaction)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    pagamento(id, 40);
    for (bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "refused" : "stored");
        TF_OrdemCompraDetalhe* d = mostra();
        tela->MainTable.FieldByName("Observação").SetAsString("nova observação");
        d->Pagamento.Q_Forma_Pagamento.Edit();
        d->Pagamento.Q_Forma_Pagamento.FieldByName("Percentual").SetAsFloat(100);
        if (falha) {
            d->Pagamento.UpdForma_Pagamento.ModifySQL().SetText(
                "UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET PORCENTAGEM = "
                "'cem' WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
            EXPECT_THROW(d->B_GravaClick(nullptr), db::DatabaseError);
            EXPECT_TRUE(valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
                            .isNull());
            EXPECT_EQ(tela->MainTable.State(), db::DataSetState::Edit) << "the row stays open with its changes";
            EXPECT_EQ(tela->MainTable.FieldByName("Observação").AsString(), "nova observação");
            EXPECT_TRUE(d->Visible());
            driver.Answer(ui::mrNo, "Deseja gravar");
            fecha(d);
        } else {
            d->B_GravaClick(nullptr);
            EXPECT_FALSE(d->Visible());
            d->Free();
            EXPECT_EQ(valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
                          .asText(),
                      "nova observação");
        }
        EXPECT_EQ(
            valor("SELECT PORCENTAGEM FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id", id)
                .asNumber(),
            falha ? 40 : 100);
    }
}

// A property change that reaches the order's receipts is confirmed before the save's transaction
// begins (the module tests' driver fails a question asked inside one): No keeps the row open and
// stores nothing, Yes stores the row and moves its receipt to the new property.
TEST_F(Detalhe, PropertyChangeReachingTheReceiptsIsConfirmedBeforeTheSave)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    const db::Value vendedor =
        valor("SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id);
    const db::Value fazenda =
        valor("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id);
    const db::Value outra = db().queryValue("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL"
                                            " WHERE ID_ENTIDADE = :e AND ID_PROPRIEDADE_RURAL <> :p",
                                            {{"e", vendedor}, {"p", fazenda}});
    ASSERT_FALSE(outra.isNull()) << "the seller has a second property";
    db().execute("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO,"
                 " ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO, PECUARISTA_PRINCIPAL) VALUES (9301, :id, :p, :e, 0)",
                 {{"id", db::Value(id)}, {"p", fazenda}, {"e", vendedor}});
    const auto propriedadeDoRecebimento = [&] {
        return db().queryValue(
            "SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = 9301");
    };
    TF_OrdemCompraDetalhe* d = mostra();
    tela->MainTable.FieldByName("ID_PROPRIEDADE_RURAL").SetValue(outra);
    driver.Answer(ui::mrNo, "Será necessário atualizar o Pecuarista e/ou Propriedade");
    EXPECT_THROW(d->B_GravaClick(nullptr), platform::sys::SilentAbort);
    EXPECT_EQ(tela->MainTable.State(), db::DataSetState::Edit);
    EXPECT_EQ(propriedadeDoRecebimento(), fazenda);
    driver.Answer(ui::mrYes, "Será necessário atualizar o Pecuarista e/ou Propriedade");
    d->B_GravaClick(nullptr);
    EXPECT_EQ(propriedadeDoRecebimento(), outra);
    EXPECT_EQ(
        valor("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id),
        outra);
    d->Free();
}

// The three answers of the close question: Yes saves, No drops the changes, Cancel keeps the
// screen open and runs none of the later close steps.
TEST_F(Detalhe, CloseQuestionYesNoAndCancel)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    const auto observacao = [&] {
        return valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id);
    };

    TF_OrdemCompraDetalhe* d = mostra();
    tela->MainTable.FieldByName("Observação").SetAsString("cancelada");
    driver.Answer(ui::mrCancel, "Dados alterados. Deseja gravar o registro?");
    d->Close();
    EXPECT_TRUE(d->Visible());
    EXPECT_EQ(gerarRegistros(), 1) << "the screen stays as it was";
    EXPECT_TRUE(observacao().isNull());

    driver.Answer(ui::mrNo, "Deseja gravar");
    d->Close();
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(gerarRegistros(), 0);
    EXPECT_TRUE(observacao().isNull());
    EXPECT_FALSE(tela->MainTable.UpdatesPending());
    d->Free();

    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    d = mostra();
    tela->MainTable.FieldByName("Observação").SetAsString("gravada ao fechar");
    driver.Answer(ui::mrYes, "Deseja gravar");
    d->Close();
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(observacao().asText(), "gravada ao fechar");
    EXPECT_EQ(idAtual(), id) << "the refreshed list returns to the order";
    d->Free();
}

// Every divergent lot is brought to the same weight the check computes, so the question does
// not come back.
TEST_F(Detalhe, CloseUpdatesEveryLotWhoseWeightsDiverge)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    for (int lote : {1, 2}) {
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA, SEQUENCIA)"
            " VALUES (ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL, :id, 1, TRUNC(SYSDATE), :s)",
            {{"id", db::Value(id)}, {"s", db::Value(lote)}});
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, QUANTIDADE_ACERTO,"
            " PESO, PESO_LIQUIDO, DESCONTO_PESO, DESCONTO, PERCENTUAL_APROVEITAMENTO) VALUES"
            " (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, ZEPTA_PEC.SQ_LOTE_ABATE.CURRVAL, 10, 9, 1000, 950, 10, 2, 90)");
    }
    TF_OrdemCompraDetalhe* d = mostra();
    driver.Answer(ui::mrYes, "Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?");
    fecha(d);
    const char* const somas = "SELECT {} FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.LOTE_ABATE L"
                              " WHERE L.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND L.ID_ORDEM_COMPRA_GADO = :id";
    auto soma = [&](const std::string& expr) {
        std::string sql = somas;
        sql.replace(sql.find("{}"), 2, expr);
        return valor(sql, id).asNumber();
    };
    EXPECT_DOUBLE_EQ(soma("MIN(P.PESO_LIQUIDO)"), (1000 - 10 - 1000 * 2 / 100.0) * 90 / 100);
    EXPECT_DOUBLE_EQ(soma("MAX(P.PESO_LIQUIDO)"), (1000 - 10 - 1000 * 2 / 100.0) * 90 / 100);
    EXPECT_EQ(soma("SUM(P.QUANTIDADE_ACERTO)"), 20);
    // Shown and closed again: nothing diverges, nothing is asked.
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    fecha(mostra());
}

TEST_F(Detalhe, DeleteAsksAndRemovesTheOrderWithoutShowingTheDetail)
{
    abre();
    ASSERT_TRUE(vaiPara("PE"));
    const double id = idAtual();
    const auto existe = [&] {
        return valor("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
            .asInteger();
    };
    driver.Answer(ui::mrNo, "Deseja excluir registro?");
    tela->B_Exclui->Click();
    EXPECT_EQ(existe(), 1);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    tela->B_Exclui->Click();
    EXPECT_EQ(existe(), 0);
    EXPECT_TRUE(driver.ModalForms().empty());
    EXPECT_EQ(F_OrdemCompraDetalhe, nullptr);
}

} // namespace

namespace {

// The order's sales-contract links: shown with the contract's currency mask, a new link keyed
// from its sequence, and the delete asked and stored at once.
TEST_F(Detalhe, SalesContractLinksAndTheirDelete)
{
    abre();
    const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                      " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                          .asNumber();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    TF_OrdemCompraDetalhe* d = mostra();
    auto& c = d->Q_ContratoVenda;
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("VALOR").DisplayText(), "480.000,00");
    EXPECT_EQ(c.FieldByName("Situação").AsString(), "Ag. Liberação");
    EXPECT_EQ(c.FieldByName("Tipo").AsString(), "Consumo Interno");
    EXPECT_EQ(c.FieldByName("Cliente").AsString(), "Pacific Beef Importers Ltd");

    const auto links = [&] {
        return valor("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO_CONTRATO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
            .asInteger();
    };
    driver.Answer(ui::mrNo, "Deseja excluir registro?");
    d->b_exclui_contratoClick(nullptr);
    EXPECT_EQ(links(), 1);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    d->b_exclui_contratoClick(nullptr);
    EXPECT_EQ(links(), 0);
    EXPECT_FALSE(c.UpdatesPending());

    c.Append();
    EXPECT_EQ(c.FieldByName("ID_ORDEM_COMPRA_GADO").AsFloat(), id);
    EXPECT_GT(c.FieldByName("ID_ORDEM_COMPRA_GADO_CONTRATO").AsFloat(), 0);
    c.Cancel();
    tela->MainTable.Cancel();
    d->Free();
}

} // namespace

namespace {

// On show the detail writes the situation's own text in its header; a received order keeps the
// list's text. An order opened so and left untouched asks nothing on close, and the list keeps its
// text. The items tab shows the order's heads and total.
TEST_F(Detalhe, ShowWritesTheSituationTextAndTheItemsTabShowsHeadsAndTotal)
{
    abre();
    const struct {
        const char* situacao;
        const char* texto;
        const char* lista;
    } casos[] = {{"PE", "Pendente", "Pendente"},   {"FE", "Fechado", "Fechada"},     {"AP", "Aprovado", "Aprovada"},
                 {"CA", "Cancelado", "Cancelada"}, {"AC", "Calculado", "Calculada"}, {"RE", "Recebida", "Recebida"}};
    int vistos = 0;
    for (const auto& c : casos) {
        if (!vaiPara(c.situacao))
            continue;
        ++vistos;
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_EQ(tela->MainTable.FieldByName("Descrição Situação").AsString(), c.texto) << c.situacao;
        EXPECT_EQ(ControlesDe(d->Itens).lblCabecasItens->Caption(), "Cabeças");
        EXPECT_EQ(ControlesDe(d->Itens).lblTotalCompra->Caption(), "Total Compra");
        EXPECT_EQ(ControlesDe(d->Itens).DBTextCabecasItens->Caption(),
                  tela->MainTable.FieldByName("CABECA").DisplayText());
        EXPECT_EQ(ControlesDe(d->Itens).DBTextTotalCompra->Caption(),
                  tela->MainTable.FieldByName("Valor Total").DisplayText());
        fecha(d); // an unscripted question fails the test
        tela->MainTable.Cancel();
        EXPECT_FALSE(tela->MainTable.UpdatesPending()) << c.situacao;
        EXPECT_EQ(tela->MainTable.FieldByName("Descrição Situação").AsString(), c.lista) << c.situacao;
    }
    EXPECT_GE(vistos, 3);
}

} // namespace
