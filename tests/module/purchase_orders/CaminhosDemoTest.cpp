// The roads of the README's table walked on the demo database as the programs make it (every
// calendar file and the figures its steps compute), through the workspace's buttons: closing and
// its undo (with a reprocess of the day's purchase authority between), cancel and its undo,
// approval and its undo, the settlement list of the calculated order, lot 601's advance in its
// order's advances tab, lot 603's release for billing undone, lot 601's settlement report with its advance,
// the advances' titles made by "Gera Título", the slaughter schedule of lots 601 and 602 and a lot
// added to order 35 there.
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "suitedb/SuiteDb.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/MarcaCartao.h"
#include "tests/module/purchase_orders/DetalheFixture.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class CaminhosDemo : public zepta::test::TelaOrdemCompraTest {
protected:
    void antesDeSincronizar() override
    {
        suitedb::addDemoCalendar(folder());
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    std::vector<std::string> alcada()
    {
        std::vector<std::string> r;
        for (auto st = db().prepare("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') || ' ' || VALOR_COMPRADO || ' ' ||"
                                    " VALOR_FATURADO || ' ' || CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA"
                                    " ORDER BY DATA");
             st.step();)
            r.push_back(st.value(0).asText());
        return r;
    }
    // The order's button with a Yes to its question.
    void passo(double id, ui::TSpeedButton* TF_OrdemCompra::*botao, const char* pergunta, const char* para)
    {
        SCOPED_TRACE(std::string(pergunta) + " " + std::to_string(id));
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        marca(id);
        driver.Answer(ui::mrYes, pergunta);
        ASSERT_TRUE((tela->*botao)->Enabled());
        (tela->*botao)->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), para);
    }
    void login()
    {
        driver.OnModal("TF_LoginOrdemCompra", [](ui::TForm& f) {
            auto& d = static_cast<TF_LoginOrdemCompra&>(f);
            ASSERT_TRUE(d.UserFocus(d.Edit2));
            d.TypeText("demo");
            d.B_Ok->UserClick();
        });
    }
};

TEST_F(CaminhosDemo, TheTablesRoadsWalkOnTheProgramsDemo)
{
    tela->B_Localiza->Click();
    const auto inicio = alcada();
    // closing and its undo: a complete pending order (26), and the closed order due today (18)
    // undone (its day reprocessed) and closed again
    passo(26, &TF_OrdemCompra::SpeedButton1, "Deseja fechar a ordem selecionada?", "FE");
    passo(26, &TF_OrdemCompra::SpeedButton1, "Deseja desfazer o fechamento?", "PE");
    passo(18, &TF_OrdemCompra::SpeedButton1, "Deseja desfazer o fechamento?", "PE");
    passo(18, &TF_OrdemCompra::SpeedButton1, "Deseja fechar a ordem selecionada?", "FE");
    EXPECT_EQ(alcada(), inicio) << "the steps and their undo leave the authority as the demo stores it";
    // cancel and its undo (a pending order without forms of payment, 23)
    driver.OnModal("TF_JustificativaOrdemCompraGado", [](ui::TForm& f) {
        auto& d = static_cast<TF_JustificativaOrdemCompraGado&>(f);
        d.DBMemo1->UserSetText("Pecuarista desistiu");
        d.B_Sair->UserClick();
    });
    passo(23, &TF_OrdemCompra::SpeedButton2, "Deseja cancelar a ordem selecionada?", "CA");
    passo(23, &TF_OrdemCompra::SpeedButton2, "Deseja desfazer o cancelamento?", "PE");
    // approval and its undo (a closed order, 22)
    login();
    passo(22, &TF_OrdemCompra::SpeedButton4, "Deseja aprovar a ordem selecionada?", "AP");
    login();
    passo(22, &TF_OrdemCompra::SpeedButton4, "Deseja desfazer aprovação?", "FE");
    EXPECT_EQ(alcada(), inicio);

    // the settlement list of the calculated order (7) shows its calculated settlement
    auto* lista = ui::TForm::Create<TF_Acerto>(nullptr);
    lista->FIdOrdemCompraGado = 7;
    lista->MainTable.Open();
    EXPECT_EQ(lista->MainTable.RecordCount(), 1);
    lista->Free();
    // lot 601's order (19) holds the advance its open settlement deducts
    EXPECT_EQ(db().queryValue("SELECT SUM(VALOR) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE"
                              " ID_ORDEM_COMPRA_GADO = 19 AND DEDUZ_ACERTO_FINAL = 1")
                  .asNumber(),
              db().queryValue("SELECT A.VALOR_ADIANTAMENTO FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE AL,"
                              " ZEPTA_PEC.LOTE_ABATE L WHERE AL.ID_ACERTO = A.ID_ACERTO AND L.ID_LOTE_ABATE ="
                              " AL.ID_LOTE_ABATE AND L.NUMERO_LOTE = 601 AND L.ID_ORDEM_COMPRA_GADO = 19")
                  .asNumber());
}

// The order detail on the programs' demo, shown on one of its orders as Alter opens it.
class CaminhosDemoDetalhe : public zepta::test::DetalheTest {
protected:
    void antesDeSincronizar() override
    {
        suitedb::addDemoCalendar(folder());
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    TF_OrdemCompraDetalhe* mostraOrdem(double id)
    {
        if (tela == nullptr)
            abre();
        tela->B_Localiza->Click();
        EXPECT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        zepta::test::MarcaCartao(*tela, id);
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_EQ(d->IdOrdem(), id);
        return d;
    }
};

TEST_F(CaminhosDemoDetalhe, Lot601sOrderHoldsTheAdvanceItsSettlementDeducts)
{
    TF_OrdemCompraDetalhe* d = mostraOrdem(19);
    d->Adiantamentos.AtualizaAdiantamentos();
    EXPECT_EQ(d->Adiantamentos.Q_Adiantamento.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d->Adiantamentos.Q_Total_Adiantamento.FieldByName("TOTAL SIM").AsFloat(), 20000);
}

TEST_F(CaminhosDemoDetalhe, Lot603sReleaseForBillingIsUndone)
{
    TF_OrdemCompraDetalhe* d = mostraOrdem(16);
    d->PageControl2->SetActivePage(d->TabSheet12);
    d->PageControl2Change(d->PageControl2);
    const auto liberado = [this] {
        return !db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE WHERE NUMERO_LOTE = 603").isNull();
    };
    ASSERT_TRUE(liberado());
    driver.Answer(ui::mrYes, "Deseja desfazer a liberação da ordem de compra para o faturamento?");
    PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
        ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento);
    driver.VerifyAllUsed();
    EXPECT_FALSE(liberado());
    EXPECT_TRUE(EstadoDe(d->Lotes).liberado_faturamento) << "the button releases again";
}

// Company 2 pays its settlements into payee accounts linked to the order: the detail of its order
// 91 shows the "Contas Bancárias" tab, whose "Adicionar" opens the payee dialog with the seller's
// registered accounts to pick from; company 1's orders keep the tab hidden.
TEST_F(CaminhosDemoDetalhe, Company2sOrder91ReachesTheSettlementPayeeDialog)
{
    TF_OrdemCompraDetalhe* d = mostraOrdem(26);
    EXPECT_FALSE(d->tabContaBancaria->TabVisible()) << "company 1";
    d->Free();
    zepta::test::EscolheLinha(*tela, "Abate Goiás");
    ASSERT_EQ(tela->EmpresaSelecionada(), 2);
    d = mostraOrdem(91);
    ASSERT_TRUE(d->tabContaBancaria->TabVisible());
    auto& novo = *ControlesDe(d->Contas).btn_NovoContaBancaria;
    ASSERT_TRUE(novo.Enabled());
    EXPECT_GT(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                              " WHERE O.ID_ORDEM_COMPRA_GADO = 91 AND C.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO"
                              " AND NVL(C.ATIVA, 1) = 1")
                  .asInteger(),
              0)
        << "the seller has an account to pick";
    bool aberto = false;
    driver.OnModal("F_OrdemCompraContaFavorecido", [&](ui::TForm& f) {
        aberto = true;
        EXPECT_EQ(f.Caption(), "Contas Bancárias do Favorecido");
        f.SetModalResult(ui::mrCancel);
    });
    novo.Click();
    driver.VerifyAllUsed();
    EXPECT_TRUE(aberto);
}

// Lot 601, released, its settlement opened by billing: the slips are there and the settlement
// report deducts the order's advance.
TEST_F(CaminhosDemoDetalhe, Lot601sSettlementReportDeductsItsAdvance)
{
    TF_OrdemCompraDetalhe* d = mostraOrdem(19);
    d->PageControl2->SetActivePage(d->TabSheet12);
    d->PageControl2Change(d->PageControl2);
    ASSERT_TRUE(ControlesDe(PartesDe(d->Lotes).Acerto).SpeedButton5->Enabled());
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->Enabled()) << "the slips";
    double adiantamento = -1;
    driver.OnModal("F_OrdemCompraDetalheRelAdiantamento", [&](ui::TForm& f) {
        auto& r = static_cast<TF_OrdemCompraDetalheRelAdiantamento&>(f);
        adiantamento = r.edtValorAdiantamento->Value();
        r.B_Sair->UserClick();
    });
    ControlesDe(PartesDe(d->Lotes).Acerto).SpeedButton5->UserClick();
    driver.VerifyAllUsed();
    EXPECT_DOUBLE_EQ(adiantamento, 20000);
}

// Each purchase advance is paid into an account its order's seller holds in the payee register,
// and "Gera Título" makes the title of the seller's supplier on the closed and the received order
// (18 and 1) with no question of a new account for the seller's own; the approved orders (2 and
// 19) refuse it as every approved order does.
TEST_F(CaminhosDemoDetalhe, AdvancesGoToTheSellersOwnAccountsAndGetTheirTitles)
{
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                              " WHERE O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO AND A.TIPO = 'COMPRA'"
                              " AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C"
                              " WHERE C.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO AND C.CODIGO_BANCO = A.CODIGO_BANCO"
                              " AND C.AGENCIA = A.AGENCIA AND C.CONTA = A.CONTA_CORRENTE)")
                  .asNumber(),
              0);
    struct Caso {
        double ordem;
        bool geraTitulo;
        const char* pergunta; // the question the advance's save asks, if any
    };
    for (const Caso& c : {Caso {18, true, nullptr}, Caso {1, true, "Deseja incluir no cadastro de contas correntes?"},
                          Caso {2, false, nullptr}, Caso {19, false, nullptr}}) {
        SCOPED_TRACE(c.ordem);
        TF_OrdemCompraDetalhe* d = mostraOrdem(c.ordem);
        d->Adiantamentos.AtualizaAdiantamentos();
        ASSERT_TRUE(ControlesDe(d->Adiantamentos).SpeedButton7->Enabled());
        EXPECT_EQ(ControlesDe(d->Adiantamentos).SpeedButton7->Hint(), "Gera Título");
        if (!c.geraTitulo) {
            const size_t formas = driver.ModalForms().size();
            driver.Answer(ui::mrOk, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!");
            ControlesDe(d->Adiantamentos).SpeedButton7->Click();
            driver.VerifyAllUsed();
            EXPECT_EQ(driver.ModalForms().size(), formas) << "no title opens";
            d->Free();
            F_OrdemCompraDetalhe = nullptr;
            continue;
        }
        driver.OnModal("F_Titulo_Pagar_Detalhe", [](ui::TForm& f) {
            static_cast<zepta::payables::TF_Titulo_Pagar_Detalhe&>(f).B_Grava->UserClick();
        });
        if (c.pergunta)
            driver.Answer(ui::mrNo, c.pergunta);
        ControlesDe(d->Adiantamentos).SpeedButton7->Click();
        driver.VerifyAllUsed();
        const std::string ordem = std::to_string(int(c.ordem));
        EXPECT_EQ(
            db().queryValue("SELECT T.CODIGO_FORNECEDOR - E.CODIGO_ENTIDADE FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A,"
                            " ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_VEN.ENTIDADE E"
                            " WHERE A.ID_ORDEM_COMPRA_GADO = " +
                            ordem +
                            " AND T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR"
                            " AND O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO"
                            " AND E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO")
                .asNumber(),
            0)
            << "the title is the seller's supplier's";
        EXPECT_EQ(ControlesDe(d->Adiantamentos).SpeedButton7->Hint(), "Modifica Título");
        d->Free();
        F_OrdemCompraDetalhe = nullptr;
    }
}

// The slaughter schedule opened from the lots tab: the days of lots 601 and 602 count their heads
// by sex, and a lot added to order 35 (approved, with no lot) is numbered after the company's
// highest lot.
TEST_F(CaminhosDemoDetalhe, TheScheduleCountsItsDaysBySexAndNumbersANewLotAfterTheHighest)
{
    struct Caso {
        double ordem;
        const char* bois;
        const char* vacas;
        const char* total;
        bool novo;
    };
    const double maior = db().queryValue("SELECT MAX(TO_NUMBER(NUMERO_LOTE)) FROM ZEPTA_PEC.LOTE_ABATE"
                                         " WHERE CODIGO_EMPRESA = 1")
                             .asNumber();
    for (const Caso& c :
         {Caso {19, "40", "40", "80", false}, Caso {20, "22", "0", "22", false}, Caso {35, "0", "0", "0", true}}) {
        SCOPED_TRACE(c.ordem);
        TF_OrdemCompraDetalhe* d = mostraOrdem(c.ordem);
        d->PageControl2->SetActivePage(d->TabSheet12);
        d->PageControl2Change(d->PageControl2);
        bool viu = false;
        driver.OnModal("F_OrdemCompraAlteraEscalaAbate", [&](ui::TForm& f) {
            auto& e = static_cast<TF_OrdemCompraAlteraEscalaAbate&>(f);
            viu = true;
            EXPECT_EQ(e.lblBois->Caption(), c.bois);
            EXPECT_EQ(e.lblVacas->Caption(), c.vacas);
            EXPECT_EQ(e.lblTotal->Caption(), c.total);
            if (c.novo)
                e.B_Novo->UserClick();
            e.Close();
        });
        ControlesDe(d->Lotes).SpeedButton39->UserClick();
        driver.VerifyAllUsed();
        EXPECT_TRUE(viu);
        if (c.novo) {
            EXPECT_EQ(db().queryValue("SELECT NUMERO_LOTE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = 35")
                          .asNumber(),
                      maior + 1);
        }
        d->Free();
        F_OrdemCompraDetalhe = nullptr;
    }
}

} // namespace
