// The settlements of an order and their payment forms, on a settlement seeded on the demo
// month's calculated order (no control here creates one).
#include "module/common/U_FuncoesBanco.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "module/purchase_orders/settlement/U_AcertoDetalhe.h"
#include "module/purchase_orders/settlement/U_AcertoDetalheItem.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class Acertos : public zepta::test::DetalheTest {
protected:
    double ordem = 0, acerto = 0;
    TF_Acerto* lista = nullptr;
    TF_AcertoDetalheItem* item = nullptr;

    void SetUp() override
    {
        ModuloTest::SetUp();
        ordem = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ACERTO WHERE SITUACAO_ACERTO = 'C'")
                    .asNumber();
        acerto = db().queryValue("SELECT MIN(ID_ACERTO) FROM ZEPTA_PEC.ACERTO WHERE SITUACAO_ACERTO = 'C'").asNumber();
        ASSERT_GT(acerto, 0);
        db().execute("UPDATE ZEPTA_PEC.ACERTO SET VALOR_LIQUIDO = 1234.56 WHERE ID_ACERTO = :a",
                     {{"a", db::Value(acerto)}});
        // Forms of payment of 10 and 11 days and the hand-typed one; the default commitments.
        const struct {
            int codigo;
            const char* descricao;
            int dias;
        } formas[] = {{10, "Dez dias", 10}, {11, "Onze dias", 11}, {99, "Vencimento digitado", 0}};
        for (const auto& f : formas)
            db().execute("INSERT INTO ZEPTA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO)"
                         " VALUES (:c, :d, :n, 'PR')",
                         {{"c", db::Value(f.codigo)}, {"d", db::Value(f.descricao)}, {"n", db::Value(f.dias)}});
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET EMPENHO_A_VISTA = '3101', EMPENHO_A_PRAZO = '3102',"
                     " PLANO_CONTAS_UNIFICADO = 0");
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET EMPENHO_TRANSFERENCIA = '4101'");
        db().execute("DELETE FROM ZEPTA_GER.EMPENHO");
        const struct {
            const char* codigo;
            const char* descricao;
            int ativo;
        } empenhos[] = {{"3101", "Compra de Gado", 1},
                        {"3102", "Compra de Gado a Prazo", 1},
                        {"4101", "Transferência", 1},
                        {"3901", "Inativo", 0}};
        for (const auto& e : empenhos)
            db().execute("INSERT INTO ZEPTA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO,"
                         " CODIGO_GRUPO_EMPENHO) VALUES (:c, :d, :a, 1, 1)",
                         {{"c", db::Value(e.codigo)}, {"d", db::Value(e.descricao)}, {"a", db::Value(e.ativo)}});
        for (auto tipo : {ui::MsgDlgType::Warning, ui::MsgDlgType::Error, ui::MsgDlgType::Information})
            driver.AllowUnscripted(tipo);
    }
    void TearDown() override
    {
        if (item != nullptr)
            item->Free();
        if (lista != nullptr)
            lista->Free();
        ModuloTest::TearDown();
    }
    // The list on the order and the payment-form dialog on a new row of the settlement, as the
    // settlement dialog opens them.
    db::Query& novaForma()
    {
        lista = ui::TForm::Create<TF_Acerto>(nullptr);
        lista->FIdOrdemCompraGado = ordem;
        lista->MainTable.Open();
        lista->Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(lista->MainTable.FieldByName("Empresa").Value());
        lista->Q_Parametros.Open();
        TF_AcertoDetalhe& d = *lista->F_AcertoDetalhe;
        d.MainTable = &lista->MainTable;
        d.AbreFormasPagamento();
        item = ui::TForm::Create<TF_AcertoDetalheItem>(nullptr, d.ContextoDoItem());
        item->MainTable = &d.Q_FormaPagamento;
        d.Q_FormaPagamento.Append();
        item->FormShow(item);
        return d.Q_FormaPagamento;
    }
    double formas()
    {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO = :a",
                        {{"a", db::Value(acerto)}})
            .asNumber();
    }
};

TEST_F(Acertos, PaymentFormChosenGivesDueDateAndDefaultCommitment)
{
    db::Query& f = novaForma();
    EXPECT_EQ(f.FieldByName("ID_ACERTO").AsFloat(), acerto);
    EXPECT_EQ(f.FieldByName("SITUACAO_PAGAMENTO").AsString(), "C");
    EXPECT_FALSE(f.FieldByName("ID_ACERTO_FORMA_PAGAMENTO").IsNull());
    const double hoje = platform::sys::dateOf(zepta::DataHoraServidor());
    const struct {
        int forma;
        bool travada;
        double vencimento; // 0: left as it was
        const char* empenho;
    } casos[] = {
        {10, true, hoje + 10, "3101"}, // exactly 10 days: cash
        {11, true, hoje + 11, "3102"}, // 11 days: term
        {99, false, 0, "3101"}, // typed by hand: the date stays editable
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        f.FieldByName("DATA").Clear();
        f.FieldByName("CODIGO_FORMA_PAGAMENTO").SetAsInteger(c.forma);
        item->DBEdit1Exit(item->DBEdit1);
        EXPECT_EQ(item->DBDateEdit1->Enabled(), !c.travada);
        EXPECT_EQ(item->DBDateEdit1->ReadOnly(), c.travada);
        if (c.vencimento != 0)
            EXPECT_DOUBLE_EQ(f.FieldByName("DATA").AsFloat(), c.vencimento);
        else
            EXPECT_TRUE(f.FieldByName("DATA").IsNull());
        EXPECT_EQ(f.FieldByName("CODIGO_EMPENHO").AsString(), c.empenho);
        EXPECT_FALSE(f.FieldByName("Empenho").AsString().empty());
    }
    // A transfer purchase always takes the transfer commitment.
    lista->MainTable.Edit();
    lista->MainTable.FieldByName("COMPRA_TRANSFERENCIA").SetAsInteger(1);
    f.FieldByName("CODIGO_FORMA_PAGAMENTO").SetAsInteger(11);
    item->DBEdit1Exit(item->DBEdit1);
    EXPECT_EQ(f.FieldByName("CODIGO_EMPENHO").AsString(), "4101");
    lista->MainTable.Cancel();
}

TEST_F(Acertos, PercentageFillsAnEmptyValueAtCentsAndKeepsAFilledOne)
{
    db::Query& f = novaForma();
    f.FieldByName("PERCENTAGEM").SetAsFloat(40);
    item->DBEdit3Exit(item->DBEdit3);
    EXPECT_DOUBLE_EQ(f.FieldByName("VALOR").AsFloat(), 493.82); // 40 % of 1,234.56 = 493.824
    f.FieldByName("PERCENTAGEM").SetAsFloat(50);
    item->DBEdit3Exit(item->DBEdit3);
    EXPECT_DOUBLE_EQ(f.FieldByName("VALOR").AsFloat(), 493.82);
    // Halves go to the even cent.
    EXPECT_DOUBLE_EQ(TF_AcertoDetalheItem::Redonda(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(TF_AcertoDetalheItem::Redonda(2, 0.375), 0.38);
}

TEST_F(Acertos, InactiveCommitmentRefusedOnExitAndAParentAccountOnSave)
{
    db::Query& f = novaForma();
    f.FieldByName("CODIGO_EMPENHO").SetAsString("3901");
    EXPECT_THROW(item->DBEdit2Exit(item->DBEdit2), platform::sys::SilentAbort);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Empenho Desativado!!"});
    driver.ClearRecord();
    f.FieldByName("CODIGO_EMPENHO").SetAsString("9999"); // not found: passes
    item->DBEdit2Exit(item->DBEdit2);
    EXPECT_TRUE(driver.MessageTexts().empty());

    // The unified chart: 3101 is a ledger account of the company with a child account.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET PLANO_CONTAS_UNIFICADO = 1");
    db().execute("INSERT INTO ZEPTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA)"
                 " VALUES (801, '3101', 'Compra de gado', 1)");
    db().execute("INSERT INTO ZEPTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA,"
                 " CODIGO_CONTA_PAI) VALUES (802, '3101.01', 'Compra de gado a prazo', 1, 801)");
    lista->F_AcertoDetalhe->plano_contas_unificado = 1;
    item->FormShow(item);
    EXPECT_EQ(item->lblEmpenho->Caption(), "Conta Contábil");
    f.FieldByName("CODIGO_FORMA_PAGAMENTO").SetAsInteger(10);
    f.FieldByName("CODIGO_EMPENHO").SetAsString("3101");
    driver.ClearRecord();
    EXPECT_THROW(f.Post(), platform::sys::SilentAbort);
    EXPECT_EQ(driver.MessageTexts(),
              std::vector<std::string> {"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                        "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "});
    // Without the child the account is a leaf and the row posts.
    db().execute("DELETE FROM ZEPTA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 802");
    f.Post();
    f.CancelUpdates();
}

// The main road through the list, the settlement dialog and the payment-form dialog: a new row
// stored with its key, settlement and situation, then deleted only on Yes.
TEST_F(Acertos, AddThenDeleteOnlyOnYesThroughTheScreens)
{
    const double antes = formas();
    driver.OnModal("F_Acerto", [this](ui::TForm& t) {
        auto& l = static_cast<TF_Acerto&>(t);
        ASSERT_EQ(l.MainTable.RecordCount(), 1);
        EXPECT_FALSE(l.B_Novo->Visible());
        EXPECT_FALSE(l.B_Exclui->Visible());
        driver.OnModal("F_AcertoDetalhe", [this](ui::TForm& dt) {
            auto& d = static_cast<TF_AcertoDetalhe&>(dt);
            const int linhas = d.Q_FormaPagamento.RecordCount();
            driver.OnModal("F_AcertoDetalheItem", [](ui::TForm& it) {
                auto& i = static_cast<TF_AcertoDetalheItem&>(it);
                db::Query& f = *i.MainTable;
                f.FieldByName("CODIGO_FORMA_PAGAMENTO").SetAsInteger(11);
                i.DBEdit1Exit(i.DBEdit1);
                f.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetAsInteger(1);
                f.FieldByName("PERCENTAGEM").SetAsFloat(40);
                i.DBEdit3Exit(i.DBEdit3);
                i.B_Grava->Click();
            });
            d.SpeedButton1->Click();
            ASSERT_EQ(d.Q_FormaPagamento.RecordCount(), linhas + 1);
            ASSERT_TRUE(d.Q_FormaPagamento.Locate("CODIGO_FORMA_PAGAMENTO", db::Variant(11.0)));
            EXPECT_DOUBLE_EQ(d.Q_FormaPagamento.FieldByName("VALOR").AsFloat(), 493.82);
            EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO = :a"
                                      " AND CODIGO_FORMA_PAGAMENTO = 11 AND SITUACAO_PAGAMENTO = 'C'"
                                      " AND CODIGO_EMPENHO = '3102' AND VALOR = 493.82",
                                      {{"a", db::Value(acerto)}})
                          .asNumber(),
                      1);
            // Delete: No keeps the row, Yes removes it.
            for (auto [resposta, depois] : {std::pair {ui::mrNo, linhas + 1}, std::pair {ui::mrYes, linhas}}) {
                ASSERT_TRUE(d.Q_FormaPagamento.Locate("CODIGO_FORMA_PAGAMENTO", db::Variant(11.0)));
                driver.Answer(resposta, "Deseja excluir registro?");
                d.SpeedButton2->Click();
                EXPECT_EQ(d.Q_FormaPagamento.RecordCount(), depois);
            }
            d.Close();
        });
        l.B_Altera->Click();
        l.Close();
    });
    MostraAcertos(ordem);
    EXPECT_EQ(formas(), antes);
}

// The lots tab's "Acerto" opens the list of the detail's own order.
TEST_F(Acertos, TheLotsTabButtonListsTheOrdersSettlements)
{
    abre();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(ordem)));
    TF_OrdemCompraDetalhe* d = mostra();
    bool listou = false;
    driver.OnModal("F_Acerto", [&](ui::TForm& t) {
        auto& l = static_cast<TF_Acerto&>(t);
        listou = true;
        EXPECT_EQ(l.FIdOrdemCompraGado, ordem);
        EXPECT_EQ(l.MainTable.RecordCount(), 1);
        l.Close();
    });
    PartesDe(d->Lotes).Acerto.btnAcertoClick(ControlesDe(PartesDe(d->Lotes).Acerto).btnAcerto);
    EXPECT_TRUE(listou);
    tela->MainTable.Cancel();
    d->Free();
}

} // namespace
