// The order detail's monitoring tab with the monitoring service on a loopback peer: the TAC
// panel and tabs by the purchase parameters, a new request through the priority dialog, the
// pending-request refusal, the refresh from the header button that fills the TAC number, a
// refused request that does not block the next one, and the closing check.
#include "module/integrations/U_NicePlanetAPI.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheMonitoramento.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/integrations_net/MonitoramentoSupport.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;
using namespace monitoramentotest;
using zepta::integrations::TF_OrdemCompraDetalhePrioridadeMonitoramento;

namespace {

// Fixture for the detail form with the service running. The hook writes the integration setup
// before the form exists, abreDetalhe selects an order and shows its detail, and a test then
// scripts answers and dialogs before it clicks. The peer, the database and the scripted driver are
// the shared state, so what one step of a test leaves behind is the start of the next.
class MonitoramentoDetalhe : public zepta::test::DetalheTest {
protected:
    void antesDeSincronizar() override
    {
        // The base's own preparation goes first, then this one writes its rows over it.
        DetalheTest::antesDeSincronizar();
        servico = std::make_unique<ServicoMonitoramento>();
        // The API row stores the peer's URL with its port, so the peer must already be started;
        // its constructor sees to that.
        servico->configura(db());
        // configura has only linked the API to the parameters. The switch for the integration and
        // the unit code are set here, for company 1.
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_INTEGRACAO_NICEPLANET = :l,"
                     " NICEPLANET_CODIGO_UNIDADE = 'UN01' WHERE CODIGO_EMPRESA = 1",
                     {{"l", db::Value(integracao ? 1 : 0)}});
    }
    void TearDown() override
    {
        // d is still null when abreDetalhe was not called or stopped at its assertion. Otherwise
        // an edit left open in the main table is cancelled before the detail is freed.
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        // The peer goes last, so it still answers while the forms and the base are being taken
        // down.
        DetalheTest::TearDown();
        servico.reset();
    }
    // The detail of the first pending order whose property has a CAR, as Alter opens it.
    void abreDetalhe()
    {
        // The function returns void because gtest's ASSERT macros leave with a plain return.
        abre();
        auto& m = tela->MainTable;
        // The break leaves the cursor on the row found, and the detail is opened on that current
        // row. Reaching Eof means that no order qualifies. A CAR is required because a new request
        // without one is refused.
        for (m.First(); !m.Eof(); m.Next())
            if (m.FieldByName("Situação").AsString() == "PE" && !m.FieldByName("NUMERO_CAR").IsNull())
                break;
        ASSERT_FALSE(m.Eof());
        ordem = m.FieldByName("Número Ordem Compra").AsFloat();
        // The service's ids go in before the detail opens. Without the property's and the seller's
        // id the client ends a new request before sending it.
        CadastraIds(db(), sys(ordem));
        d = mostra();
        // The demo's own requests of the order, if any.
        existentes = lista().Active() ? lista().RecordCount() : 0;
    }
    // Passing through long long drops the decimals: 1234.0 gives "1234", where std::to_string on
    // the double would give "1234.000000".
    static std::string sys(double v) { return std::to_string(static_cast<long long>(v)); }
    // The priority dialog answered with a priority and an observation.
    void confirmaPrioridade(int prioridade, const std::string& observacao)
    {
        // The handler runs later, when the click opens the dialog, so it captures the priority and
        // the text by value; references to the parameters would be dead by then. The cast relies
        // on the form name matching the class.
        driver.OnModal("F_OrdemCompraDetalhePrioridadeMonitoramento", [=](ui::TForm& f) {
            auto& dlg = static_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento&>(f);
            EXPECT_FALSE(dlg.pnlPropriedade->Visible()); // the order has no receipt property
            dlg.SetPrioridade(prioridade);
            dlg.edtObservacao->SetText(observacao);
            // The click comes last, as it submits the two values set above.
            dlg.btnSolicitar->UserClick();
        });
    }
    int pedidosDe(const std::string& alvo)
    {
        // rfind with position 0 matches at the start alone, so this counts by prefix:
        // "/smgeo/solicitacao" also counts "/smgeo/solicitacao/consulta/345".
        int n = 0;
        for (const Pedido& p : servico->recebidos())
            n += p.target.rfind(alvo, 0) == 0;
        return n;
    }
    db::Query& lista() { return d->Monitoramento.Q_OrdemCompraMonitoramento; }
    // Reads the column from the table and not from the form's dataset, so it shows what was really
    // written. A column name cannot be a bind variable, hence the concatenation; callers pass
    // literals.
    std::string gravado(const char* coluna)
    {
        return db()
            .queryValue(std::string("SELECT ") + coluna +
                            " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o",
                        {{"o", db::Value(ordem)}})
            .asText();
    }

    // Read once, by the hook. A variant of the fixture must change it before that.
    bool integracao = true;
    // Created in the hook and not with the fixture, and reset by hand at the end of TearDown.
    std::unique_ptr<ServicoMonitoramento> servico;
    // Null until abreDetalhe has shown the form; TearDown frees it.
    TF_OrdemCompraDetalhe* d = nullptr;
    double ordem = 0;
    // Number of requests the order had when the detail opened. The tests compare the list with
    // this base, so demo rows do not disturb them.
    int existentes = 0;
};

// The same database and order with the integration switched off.
class MonitoramentoDesligado : public MonitoramentoDetalhe {
protected:
    // Set in the constructor because gtest builds the fixture before it calls SetUp, so the hook
    // already sees false.
    MonitoramentoDesligado() { integracao = false; }
};

TEST_F(MonitoramentoDesligado, SemIntegracaoNadaDoMonitoramentoAparceENemOFechamentoPedeOTAC)
{
    abreDetalhe();
    EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).pnlNumeroMonitoramentoTac->Visible());
    EXPECT_FALSE(d->tabMonitoramento->TabVisible());
    EXPECT_FALSE(d->tbPropriedadeRecebimento->TabVisible());
    // The order is picked as in the next test, where the integration is on and the same call does
    // refuse for the missing TAC number.
    EXPECT_EQ(d->Contexto().Servico.RecusaNumeroMonitoramentoTAC(), std::nullopt);
    EXPECT_TRUE(driver.Messages().empty());
}

// One request followed through its life: accepted with state 1, then pending, then answered. The
// phases build on each other and cannot be reordered: the refusal needs the pending request, and
// the refresh needs its id 345.
TEST_F(MonitoramentoDetalhe, NovaSolicitacaoPendenteRecusaOutraEOBotaoDoCabecalhoAConsultaAteORetorno)
{
    abreDetalhe();
    EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).pnlNumeroMonitoramentoTac->Visible());
    EXPECT_TRUE(d->tabMonitoramento->TabVisible());
    EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).DBEdtNumeroTAC->Enabled()); // a pending order
    EXPECT_TRUE(ControlesDe(d->Monitoramento).bNovaSolicitacao->Enabled());
    EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->Caption(), "Solicitar Monitoramento");
    // Closing needs the TAC number.
    const std::optional<zepta::Recusa> semTac = d->Contexto().Servico.RecusaNumeroMonitoramentoTAC();
    // An ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE(semTac.has_value());
    EXPECT_NE(semTac->Mensagem.find("Nº. Monitoramento TAC"), std::string::npos);
    // The refusal also names the control that should get the focus, here the TAC number's edit.
    EXPECT_EQ(semTac->Foco, "DBEdtNumeroTAC");

    // A new request through the priority dialog.
    servico->responde("/smgeo/solicitacao", 200,
                      R"({"error":false,"insert_id":345,"status_solicitacao":"1","status":"Recebida"})");
    // The dialog's handler and the message's answer are both registered before the click, because
    // the dialogs open inside it.
    confirmaPrioridade(1, "Lote de novilhas");
    driver.Answer(ui::mrOk, "Operação realizada com sucesso!");
    ControlesDe(d->Monitoramento).bNovaSolicitacao->UserClick();
    driver.VerifyAllUsed();
    // This guards the back() below, which needs a non-empty list. The login comes earlier in the
    // same list, so the last entry is the request itself.
    ASSERT_EQ(pedidosDe("/smgeo/solicitacao"), 1);
    EXPECT_THAT(servico->recebidos().back().body,
                testing::HasSubstr(R"("prioridade":"1","observacoes":"Lote de novilhas")"));
    // The priority chosen in the dialog is also kept on the order, not just sent.
    EXPECT_EQ(tela->MainTable.FieldByName("PRIORIDADE_SOLICITACAO").AsInteger(), 1);
    ASSERT_FALSE(lista().IsEmpty());
    EXPECT_EQ(lista().FieldByName("ID_SOLICITACAO").AsString(), "345");
    // The description comes from the code "1" and not from the service's own text "Recebida".
    EXPECT_EQ(lista().FieldByName("DESCRICAO_SOLICITACAO").AsString(), "Em Análise");
    EXPECT_EQ(lista().FieldByName("PROPRIEDADE_PRINCIPAL").AsInteger(), 1);
    EXPECT_EQ(lista().FieldByName("USUARIO_SOLICITACAO").AsString(), "DEMO");
    // State 1 without a result counts as pending, so the header button changes from requesting to
    // consulting.
    EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->Caption(), "Consultar Monitoramento");

    // Another new request for the same property is refused after the dialog, before the service.
    confirmaPrioridade(0, "");
    driver.Answer(ui::mrOk, "Operação não permitida! Já existe uma Solicitação Pendente");
    ControlesDe(d->Monitoramento).bNovaSolicitacao->UserClick();
    driver.VerifyAllUsed();
    // Still one: the refusal came before anything was sent.
    EXPECT_EQ(pedidosDe("/smgeo/solicitacao"), 1);

    // The header button refreshes it; the answer fills the monitoring and the order's TAC number.
    servico->responde("/smgeo/solicitacao/consulta/", 200,
                      R"([{"status":"Concluída","status_solicitacao":"2","data_conclusao":"2024-03-09 08:00:00"}])");
    // A refresh makes two calls, one for the request's state and one for the monitoring, so both
    // need an answer. The paths end in "/" and therefore serve any id.
    servico->responde("/smgeo/monitoramento/", 200,
                      R"([{"id":9911,"situacao":"1","biomas":"Cerrado","status":"Liberado"}])");
    driver.Answer(ui::mrOk, "Operação realizada com sucesso!");
    // No priority dialog is scripted here: with a pending request the button goes straight to the
    // refresh.
    ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->UserClick();
    driver.VerifyAllUsed();
    // The 345 is the insert_id of the first answer, stored with the row and sent back as the last
    // part of the path.
    EXPECT_EQ(pedidosDe("/smgeo/solicitacao/consulta/345"), 1);
    EXPECT_EQ(pedidosDe("/smgeo/solicitacao"), 2); // the POST and the state's GET share the prefix
    // The refresh updates the existing row; a second row would give existentes + 2.
    EXPECT_EQ(lista().RecordCount(), existentes + 1);
    EXPECT_EQ(lista().FieldByName("DESCRICAO_SOLICITACAO").AsString(), "Respondida");
    EXPECT_EQ(lista().FieldByName("ID_MONITORAMENTO").AsString(), "9911");
    EXPECT_EQ(lista().FieldByName("DESCRICAO_MONITORAMENTO").AsString(), "Liberado");
    EXPECT_EQ(lista().FieldByName("BIOMA").AsString(), "Cerrado");
    EXPECT_EQ(d->Monitoramento.Q_Monitoramento.FieldByName("STATUS").AsString(), "Liberado");
    // The id of the monitoring, 9911, becomes the order's TAC number, not the id of the request,
    // 345.
    EXPECT_EQ(gravado("NUMERO_MONITORAMENTO_TAC"), "9911");
    // With a result the request is no longer pending, so the button offers a new one again, and
    // the check before closing has its number.
    EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->Caption(), "Solicitar Monitoramento");
    EXPECT_EQ(d->Contexto().Servico.RecusaNumeroMonitoramentoTAC(), std::nullopt);
}

// A refusal by the service is kept as a row with its message, but it does not count as pending, so
// the next request gets through.
TEST_F(MonitoramentoDetalhe, SolicitacaoRecusadaFicaComoDadosInsuficientesENaoImpedeANova)
{
    abreDetalhe();
    servico->responde("/smgeo/solicitacao", 200, R"({"error":true,"message":"CAR sem vínculo com o pecuarista"})");
    confirmaPrioridade(0, "");
    // The service's own message reaches the user unchanged.
    driver.Answer(ui::mrOk, "CAR sem vínculo com o pecuarista");
    ControlesDe(d->Monitoramento).bNovaSolicitacao->UserClick();
    driver.VerifyAllUsed();
    // The refused request has its row too, even though the service gave no id for it.
    ASSERT_EQ(lista().RecordCount(), existentes + 1);
    EXPECT_EQ(lista().FieldByName("DESCRICAO_SOLICITACAO").AsString(), "Dados Insuficientes");
    EXPECT_EQ(lista().FieldByName("MENSAGEM").AsString(), "CAR sem vínculo com o pecuarista");
    EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->Caption(), "Solicitar Monitoramento");

    // The header button makes a new request then (no pending one to refresh).
    servico->responde("/smgeo/solicitacao", 200, R"({"error":false,"insert_id":346,"status_solicitacao":"0"})");
    // The answer set just above replaces the refusal for the same path. This time the header
    // button opens the priority dialog, so its handler is needed.
    confirmaPrioridade(0, "");
    driver.Answer(ui::mrOk, "Operação realizada com sucesso!");
    ControlesDe(d->Cabecalho.Termos).btnIntegracaoNicePlanet->UserClick();
    driver.VerifyAllUsed();
    // The refused row stays next to the new one.
    EXPECT_EQ(lista().RecordCount(), existentes + 2);
    EXPECT_EQ(lista().FieldByName("ID_SOLICITACAO").AsString(), "346"); // newest first
    EXPECT_EQ(lista().FieldByName("DESCRICAO_SOLICITACAO").AsString(), "Em Aberto");
}

// The update button of the tab works on the list's current row; it fills the TAC number just as
// the header button does.
TEST_F(MonitoramentoDetalhe, ConsultaDaLinhaAtualGravaOTACEComListaVaziaSoRecarrega)
{
    abreDetalhe();
    ControlesDe(d->Monitoramento).btnAtualizaSolicitacao->UserClick(); // an empty list: nothing is asked
    EXPECT_TRUE(servico->recebidos().empty());

    // A pending request with id 500 is written straight to the table, so the test needs no earlier
    // call to the service.
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                 " ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, SITUACAO_SOLICITACAO)"
                 " VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_MONITORAMENTO.NEXTVAL, :o, :p, '500', '1')",
                 {{"o", db::Value(ordem)}, {"p", tela->MainTable.FieldByName("ID_PROPRIEDADE_RURAL").Value()}});
    // The row went in by SQL, past the form's dataset, so the tab is activated again before the
    // click.
    d->Monitoramento.AtivaMonitoramento();
    servico->responde("/smgeo/solicitacao/consulta/", 200, R"([{"status":"ok","status_solicitacao":"2"}])");
    // This answer has no status text, so the description "Bloqueado" checked below can come only
    // from the code 3. The numeric id 777 ends up as text.
    servico->responde("/smgeo/monitoramento/", 200, R"([{"id":777,"situacao":"3"}])");
    driver.Answer(ui::mrOk, "Operação realizada com sucesso!");
    ControlesDe(d->Monitoramento).btnAtualizaSolicitacao->UserClick();
    driver.VerifyAllUsed();
    EXPECT_EQ(lista().FieldByName("DESCRICAO_MONITORAMENTO").AsString(), "Bloqueado");
    EXPECT_EQ(gravado("NUMERO_MONITORAMENTO_TAC"), "777");
}

// The rules without form or database: a request is pending in state 0 or 1 as long as it has no
// result.
TEST(MonitoramentoRegras, PendenteSoComSolicitacaoAbertaSemResultado)
{
    // The first member is the last request, empty when there was none. Its flag tells whether a
    // result exists, and it outweighs the state: "1" is pending without a result and not pending
    // with one.
    struct Caso {
        std::optional<UltimaSolicitacao> ultima;
        bool pendente;
    } casos[] = {
        {std::nullopt, false},
        {UltimaSolicitacao {"0", false}, true},
        {UltimaSolicitacao {"1", false}, true},
        {UltimaSolicitacao {"1", true}, false},
        {UltimaSolicitacao {"2", true}, false},
        {UltimaSolicitacao {"3", false}, false}, // refused: a new request may follow
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(SolicitacaoPendente(c.ultima), c.pendente);
        // The header button's choice follows the pending state when the first argument is false.
        // With true the answer is no refresh, even for a pending request.
        EXPECT_EQ(AtualizaSolicitacaoExistente(false, c.ultima), c.pendente);
        EXPECT_FALSE(AtualizaSolicitacaoExistente(true, c.ultima));
        EXPECT_EQ(LegendaBotaoMonitoramento(c.ultima),
                  c.pendente ? "Consultar Monitoramento" : "Solicitar Monitoramento");
        // With a CAR present, the refusal of a new request depends on the pending state alone.
        EXPECT_EQ(RecusaNovaSolicitacao({.TemCar = true, .Ultima = c.ultima}).has_value(), c.pendente);
    }
    // A missing CAR is enough for a refusal, even when there has been no request before.
    EXPECT_EQ(RecusaNovaSolicitacao({.TemCar = false, .Ultima = std::nullopt})->Mensagem,
              "É Necessário informar o número do car, verifique o cadastro da propriedade rural!");
}

} // namespace
