// The socio-environmental monitoring client against a loopback peer that plays the service: the
// login, a new request, the refresh of a request, their failures and the integration-log rows.
#include "module/integrations/U_NicePlanetAPI.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Documents.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Secret.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/integrations_net/MonitoramentoSupport.h"
#include "tests/support/DbFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace monitoramentotest;
using platform::db::Value;
using testing::HasSubstr;
using testing::Not;
using zepta::integrations::TMonitoramento;
using zepta::integrations::tNicePlanetAPI;
using zepta::integrations::TPropriedade;

namespace {

namespace ui = platform::ui;

// Fixture for calling the client directly, without a form. SetUp connects the database component
// and the scripted dialogs, points the API at the peer and picks an order with a known CAR. Then
// nova and consulta run one operation each, while recebidos and log show what was sent and what
// was recorded.
class MonitoramentoTest : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        zepta::test::loadDemoCalendar(folder());
        // The component works on the fixture's own connection; TearDown takes the handle away
        // before the base closes down.
        database.SetHandle(&db());
        ui::Application().Reset();
        ui::Application().SetDriver(&driver);
        // The outcome's dialog: each test reads the texts shown.
        driver.AllowUnscripted(ui::MsgDlgType::Information).AllowUnscripted(ui::MsgDlgType::Warning);
        servico.configura(db());
        // MIN gives one order even if several share the CAR. With no match it gives NULL, read as
        // an empty text, which the assertion below stops at.
        ordem = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
                                " ZEPTA_PEC.PROPRIEDADE_RURAL P WHERE P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
                                " AND P.NUMERO_CAR = :car",
                                {{"car", Value(kCar)}})
                    .asText();
        ASSERT_FALSE(ordem.empty());
        propriedade =
            db().queryValue("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = "
                            ":o",
                            {{"o", Value(ordem)}})
                .asText();
        cadastra();
    }
    // Brings the setup back to its good state. The failure test calls it after each case, because
    // its cases clear ids and delete a resource.
    void cadastra()
    {
        servico.configura(db());
        CadastraIds(db(), ordem);
    }
    void TearDown() override
    {
        // Checked before the driver is detached, so a scripted answer that was not used still
        // fails the test.
        driver.VerifyAllUsed();
        ui::Application().Reset();
        ui::Application().SetDriver(nullptr);
        // The time limits are static members and outlive a test. Without this the 300 ms of the
        // time-out test would also apply to the tests after it.
        tNicePlanetAPI::TempoConexao = std::chrono::milliseconds(10'000);
        tNicePlanetAPI::TempoLimite = std::chrono::milliseconds(30'000);
        database.SetHandle(nullptr);
        DbTest::TearDown();
    }

    // Points the API at an address other than the peer's.
    void configuraApi(const std::string& url) { servico.configura(db(), url); }
    void responde(const std::string& caminho, int status, std::string body)
    {
        servico.responde(caminho, status, std::move(body));
    }
    std::vector<Pedido> recebidos() { return servico.recebidos(); }

    // The empty fourth argument, the request id, makes the call a new request. The client is built
    // afresh for each call.
    TMonitoramento nova(const std::string& car = kCar, bool mensagem = false)
    {
        tNicePlanetAPI api(database);
        return api.obterMonitoramento(car, "UN01", ordem, "", mensagem, "1", "Lote de novilhas", propriedade);
    }
    // With a request id the same method refreshes that request. The priority, observation and
    // property are filler values here.
    TMonitoramento consulta(const std::string& id, bool mensagem = false)
    {
        tNicePlanetAPI api(database);
        return api.obterMonitoramento(kCar, "UN01", ordem, id, mensagem, "0", " ", "0");
    }

    // Read on a session of its own: the rows stay whatever the caller's transaction does.
    std::vector<LinhaLog> log()
    {
        auto other = openAsDemo();
        return LogIntegracao(other);
    }
    // Neither the access token nor the password may appear in the logged documents, messages or
    // keys. The tests call it at the end, with the rows of successes and failures in the log.
    void semSegredosNoLog()
    {
        for (const LinhaLog& l : log())
            for (const std::string* t : {&l.envio, &l.retorno, &l.mensagem, &l.chave}) {
                // Matching by substring also catches a secret buried inside a larger document.
                EXPECT_THAT(*t, Not(HasSubstr(kToken)));
                EXPECT_THAT(*t, Not(HasSubstr(kSenha)));
            }
    }

    platform::db::DatabaseComponent database;
    // Hands the driver's complaints to gtest as non-fatal failures, so the test goes on and
    // TearDown still runs.
    ui::ScriptedDriver driver {[](const std::string& what) { ADD_FAILURE() << what; }};
    ServicoMonitoramento servico;
    // Keys kept as text, the form in which the client's methods take them.
    std::string ordem, propriedade;
};

// The good path from end to end: result, dialog, the two HTTP calls and their two log rows.
TEST_F(MonitoramentoTest, NovaSolicitacaoEnviaOPedidoComOTokenEGuardaOsCampos)
{
    responde("/smgeo/solicitacao", 200,
             R"({"error":false,"insert_id":345,"status_solicitacao":"1","status":"Recebida",)"
             R"("data_solicitacao":"2024-03-07 14:05:09"})");
    const TMonitoramento r = nova(kCar, true);

    // The numeric insert_id comes back as text.
    EXPECT_EQ(r.idSolicitacao, "345");
    // The code, its description and the service's own text are three separate members; "Em
    // Análise" is derived from the code 1.
    EXPECT_EQ(r.status_solicitacao, "1");
    EXPECT_EQ(r.status_solicitacao_descricao, "Em Análise");
    EXPECT_EQ(r.status_servico, "Recebida");
    // An empty message marks success; the failure tests below find the reason in this member.
    EXPECT_EQ(r.smessage, "");
    ASSERT_TRUE(r.data_solicitacao.has_value());
    // In this format nn stands for the minutes, as mm is the month: 14:05:09 keeps its 05.
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy hh:nn:ss", *r.data_solicitacao), "07/03/2024 14:05:09");
    // A date missing from the answer stays empty instead of getting a default.
    EXPECT_FALSE(r.data_conclusao.has_value());
    // The dialog appears because nova was called with mensagem set to true.
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Operação realizada com sucesso!"});

    const auto p = recebidos();
    // An ASSERT, because the lines below index both entries. A new request costs two calls, the
    // login and the request.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].target, "/smgeo/auth"); // URL and path run together as stored
    EXPECT_EQ(p[0].body,
              std::string(R"({"email":"compras@frigorifico.test","senha":")") + kSenha +
                  R"(","dominio":"frigorifico"})");
    // The login itself carries no token; the peer records an absent header as an empty text.
    EXPECT_EQ(p[0].token, "");
    EXPECT_EQ(p[1].method, "POST");
    // The body identifies seller and property by the service's ids, stored by CadastraIds, and not
    // by the CAR.
    EXPECT_EQ(p[1].body,
              R"({"pecuarista":"PEC-7","propriedade":"FAZ-9","unidade_origem":"UN01","prioridade":"1",)"
              R"("observacoes":"Lote de novilhas"})");
    EXPECT_EQ(p[1].token, kToken);
    EXPECT_THAT(p[1].contentType, HasSubstr("application/json"));

    const auto l = log();
    ASSERT_EQ(l.size(), 2u);
    // 51 is the login's resource and 52 the request's, as configura numbers them.
    EXPECT_EQ(l[0].recurso, 51);
    EXPECT_EQ(l[0].chave, "OC " + ordem);
    EXPECT_EQ(l[0].identificador, "OC - " + ordem);
    EXPECT_EQ(l[0].situacao, "Executada");
    // The logged copy of the login lacks the password that was really sent, and the logged answer
    // below lacks the token.
    EXPECT_EQ(l[0].envio, R"({"email":"compras@frigorifico.test","dominio":"frigorifico"})");
    EXPECT_EQ(l[0].retorno, R"({"message":"ok"})");
    EXPECT_EQ(l[1].recurso, 52);
    // Once the service has given an id, the row is keyed by it; the login's row above is keyed by
    // the order.
    EXPECT_EQ(l[1].chave, "idSolicitacao: 345");
    EXPECT_EQ(l[1].identificador, "Ordem Compra Gado - " + ordem);
    EXPECT_EQ(l[1].situacao, "Executada");
    EXPECT_EQ(l[1].envio, p[1].body);
    EXPECT_EQ(l[1].mensagem, "Operação realizada com sucesso!");
    semSegredosNoLog();
}

// A login without a token ends the operation there, and the reason shown is the service's message
// if it sent one.
TEST_F(MonitoramentoTest, LoginRecusadoTerminaSemPedidoComAMensagemDoServico)
{
    struct Caso {
        int status;
        std::string body, mensagem;
    };
    // In order: a message with an empty token, no usable message so the client's own text is used,
    // an HTTP error whose JSON message is still read, and an answer that is not JSON. The last
    // text is only the start of the message, hence the substring match.
    const Caso casos[] = {
        {200, R"({"X-Token":"","message":"Usuário ou senha inválidos"})", "Usuário ou senha inválidos"},
        {200, R"({"message":""})", "Autenticação SMGEO - o serviço não devolveu o token de acesso."},
        {401, R"({"message":"Domínio bloqueado"})", "Domínio bloqueado"},
        {200, "<html>manutenção</html>", "Autenticação SMGEO - Retorno do serviço de monitoramento não é"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.body);
        // Cleared in each round, so the count of two below belongs to this case alone.
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde("/smgeo/auth", c.status, c.body);
        const TMonitoramento r = nova();
        EXPECT_THAT(r.smessage, HasSubstr(c.mensagem));
        // On failure the message also fills the service's status text, so a caller reading either
        // one sees the reason.
        EXPECT_EQ(r.status_servico, r.smessage);
        EXPECT_EQ(r.idSolicitacao, "");
        // A failed operation is given the state 3 and the monitoring state 0, with no description
        // for the state.
        EXPECT_EQ(r.status_solicitacao, "3");
        EXPECT_EQ(r.status_monitoramento, "0");
        EXPECT_EQ(r.status_solicitacao_descricao, "");
        const auto l = log();
        ASSERT_EQ(l.size(), 2u); // the login's row and the operation's
        // The two rows use different words: the login's says "Falha na Execução", the operation's
        // says "Falha".
        EXPECT_EQ(l[0].situacao, "Falha na Execução");
        EXPECT_EQ(l[1].situacao, "Falha");
        // No request id exists yet, so the key falls back to the order.
        EXPECT_EQ(l[1].chave, "OC " + ordem);
        EXPECT_THAT(l[1].mensagem, HasSubstr(c.mensagem));
    }
    // Checked over the requests of the four cases together: nothing but logins reached the
    // service.
    for (const Pedido& p : recebidos())
        EXPECT_EQ(p.target, "/smgeo/auth");
    semSegredosNoLog();
}

// Cases that stop before the request is sent, followed by cases where the service or its answer
// fails. The result has the same shape in both groups.
TEST_F(MonitoramentoTest, FalhasDeUmaNovaSolicitacao)
{
    // prepara breaks one thing and runs just before the call. enviou tells the two groups apart.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string car, mensagem;
        bool enviou; // the request reached the service
    };
    // The blank CAR is one space, so blank text counts as missing too. The expected texts are
    // compared as substrings and must keep the client's exact spelling.
    const Caso casos[] = {
        {"sem CAR", [] {}, " ", "Monitoramento Propriedade Rural - CAR não Informado", false},
        {"propriedade sem id do serviço",
         [this] { db().execute("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CODIGO_FAZENDA_INTEGRACAO = NULL"); }, kCar,
         "Propriedade Rural não encontrado para este domínio!", false},
        {"sem vínculo do pecuarista", [this] { db().execute("UPDATE ZEPTA_PEC.PECUARISTA SET ID_INTEGRACAO = NULL"); },
         kCar, std::string("Vínculo não localizado para a propriedade CAR ") + kCar, false},
        {"recurso não parametrizado",
         [this] { db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 52"); }, kCar,
         "Recurso solicitacao não parametrizado na QuorvantAPI! Por farvor verifique", false},
        {"recusada pelo serviço",
         [this] {
             // Status 200 with error true: the refusal is in the document and not in the HTTP
             // status.
             responde("/smgeo/solicitacao", 200, R"({"error":true,"message":"CAR sem vínculo com o pecuarista"})");
         },
         kCar, "CAR sem vínculo com o pecuarista", true},
        {"erro HTTP", [this] { responde("/smgeo/solicitacao", 500, "falhou"); }, kCar, "status 500", true},
        {"resposta que não é JSON", [this] { responde("/smgeo/solicitacao", 200, "OK"); }, kCar,
         "Retorno do serviço de monitoramento não é um objeto Json válido.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        // Taken after prepara and before the call, to tell this case's requests from those of
        // earlier cases.
        const std::size_t antes = recebidos().size();
        const TMonitoramento r = nova(c.car, true);
        EXPECT_THAT(r.smessage, HasSubstr(c.mensagem));
        EXPECT_EQ(r.status_servico, r.smessage);
        EXPECT_EQ(r.status_solicitacao, "3");
        EXPECT_EQ(r.status_monitoramento, "0");
        EXPECT_EQ(r.idSolicitacao, "");
        EXPECT_EQ(r.status_solicitacao_descricao, "");
        // Guards the back() calls below, which need at least one message.
        ASSERT_FALSE(driver.Messages().empty());
        // A failure is shown as a warning, with the same text the result carries.
        EXPECT_EQ(driver.Messages().back().request.type, ui::MsgDlgType::Warning);
        EXPECT_EQ(driver.MessageTexts().back(), r.smessage);
        const auto p = recebidos();
        // A larger count alone proves little, since it could be just a login. The last target must
        // be the request's own path.
        const bool enviou = p.size() > antes && p.back().target == "/smgeo/solicitacao";
        EXPECT_EQ(enviou, c.enviou);
        const auto l = log();
        if (c.car != " ") { // without a CAR no resource was looked up: nothing to log under
            ASSERT_FALSE(l.empty());
            EXPECT_EQ(l.back().situacao, "Falha");
            EXPECT_THAT(l.back().mensagem, HasSubstr(c.mensagem));
        }
        // Undoes what prepara did to the tables. The peer's answers are not part of that, so the
        // request's answer is reset separately below.
        cadastra();
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde("/smgeo/solicitacao", 200, "");
        // Empties the recorded dialogs; otherwise the check for a shown message could pass on one
        // from the previous case.
        driver.ClearRecord();
    }
    semSegredosNoLog();
}

// The refresh has two steps after the login, and they can end differently: the state of the
// request is read, but there is no monitoring for it yet.
TEST_F(MonitoramentoTest, ConsultaAindaEmAnaliseSemMonitoramento)
{
    responde("/smgeo/solicitacao/consulta/", 200, R"([{"status":"Em análise","status_solicitacao":"1"}])");
    // An empty list is the service's way of saying that nothing was found.
    responde("/smgeo/monitoramento/", 200, "[]");
    // An id with a slash and a space shows whether it is encoded before it goes into the path.
    const TMonitoramento r = consulta("12/3 x");

    EXPECT_EQ(r.idSolicitacao, "12/3 x");
    // The state from the first step survives the failure of the second, unlike a failed new
    // request, which ends in state 3.
    EXPECT_EQ(r.status_solicitacao, "1");
    EXPECT_EQ(r.smessage, "Monitoramento não localizado!");
    EXPECT_EQ(r.status_monitoramento, "0");
    // The descriptions stay empty because the operation ended with a message, although the code
    // itself is filled.
    EXPECT_EQ(r.status_solicitacao_descricao, "");
    EXPECT_EQ(r.status_monitoramento_descricao, "");

    const auto p = recebidos();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].method, "GET");
    EXPECT_EQ(p[1].target, "/smgeo/solicitacao/consulta/12%2F3%20x"); // the id as one encoded segment
    EXPECT_EQ(p[2].target, "/smgeo/monitoramento/12%2F3%20x");
    // The second step uses the token from the login too; there is no further login between the
    // steps.
    EXPECT_EQ(p[2].token, kToken);

    const auto l = log();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].recurso, 53);
    // The log keeps the id as given, not the encoded form used in the path.
    EXPECT_EQ(l[1].chave, "idSolicitacao: 12/3 x");
    EXPECT_EQ(l[1].envio, "idSolicitacao: 12/3 x");
    // The first step is logged as a success on its own, and the missing monitoring is logged as a
    // failure under resource 54.
    EXPECT_EQ(l[1].situacao, "Executada");
    EXPECT_EQ(l[2].recurso, 54);
    EXPECT_EQ(l[2].situacao, "Falha");
    EXPECT_EQ(l[2].chave, "idSolicitacao: 12/3 x");
    EXPECT_EQ(l[2].mensagem, "Monitoramento não localizado!");
    semSegredosNoLog();
}

// In state 3 the service's opinion explains the result, so it takes the place of the
// "Monitoramento não localizado!" that the same empty list gives in state 1.
TEST_F(MonitoramentoTest, ConsultaComDadosInsuficientesDevolveOParecer)
{
    responde("/smgeo/solicitacao/consulta/", 200,
             R"([{"status":"Concluída","status_solicitacao":"3","parecer":"CAR cancelado no SICAR"}])");
    responde("/smgeo/monitoramento/", 200, "[]");
    const TMonitoramento r = consulta("77");
    EXPECT_EQ(r.smessage, "CAR cancelado no SICAR");
    EXPECT_EQ(r.status_solicitacao, "3"); // as the service says: a refresh keeps its state
    EXPECT_EQ(r.idSolicitacao, "77");
}

// A complete answer: the fields of both documents end up in one result.
TEST_F(MonitoramentoTest, ConsultaRespondidaPreencheOMonitoramento)
{
    responde(
        "/smgeo/solicitacao/consulta/", 200,
        R"([{"status":"Concluída","status_solicitacao":"2","parecer":"ok","data_conclusao":"2024-03-09 08:00:00"}])");
    // In this raw string the PDF link has two backslashes before each slash. JSON decodes them to
    // one, and the link expected below has none, so the client has to remove it.
    responde(
        "/smgeo/monitoramento/", 200,
        R"([{"id":9911,"situacao":"3","biomas":"Cerrado","latitude":"-20.1","longitude":"-54.1",)"
        R"("coordenadas_alteradas":"N","tipo_monitoramento":"Completo","data_monitoramento":"2024-03-08 17:30:00",)"
        R"("analista":"Ana","anotacoes":"Desmatamento","status":"Bloqueado","latitudeDecimal":"-20.10",)"
        R"("longitudeDecimal":"-54.10","id_smba":"S1","nao_teve_comercializacao":"0",)"
        R"("data_cadastro_partida":"2024-03-01 10:00:00","user_alteracao_partida":"joao",)"
        R"("blockChainHash":"0xab","analise_cartografica_complemento":"c","analise_cartografica_parecer":"p",)"
        R"("PDF":"https:\\/\\/laudos.test\\/9911.pdf","parecer":"Área embargada"}])");
    const TMonitoramento r = consulta("345", true);

    EXPECT_EQ(r.smessage, "");
    EXPECT_EQ(r.status_solicitacao, "2");
    EXPECT_EQ(r.status_solicitacao_descricao, "Respondida");
    // The number 9911 becomes text, like the other ids.
    EXPECT_EQ(r.monitoramento, "9911");
    EXPECT_EQ(r.status_monitoramento, "3");
    // The description follows the code 3, and status further down holds the service's own word;
    // here both read "Bloqueado".
    EXPECT_EQ(r.status_monitoramento_descricao, "Bloqueado");
    EXPECT_EQ(r.bioma, "Cerrado");
    EXPECT_EQ(r.latitude, "-20.1");
    EXPECT_EQ(r.tipo_monitoramento, "Completo");
    EXPECT_EQ(r.anotacoes, "Desmatamento");
    EXPECT_EQ(r.status, "Bloqueado");
    EXPECT_EQ(r.longitudeDecimal, "-54.10");
    EXPECT_EQ(r.id_smba, "S1");
    EXPECT_EQ(r.nao_teve_comercializacao, "0");
    EXPECT_EQ(r.user_alteracao_partida, "joao");
    EXPECT_EQ(r.blockChainHash, "0xab");
    EXPECT_EQ(r.analise_cartografica_parecer, "p");
    EXPECT_EQ(r.pdf, "https://laudos.test/9911.pdf");
    EXPECT_EQ(r.parecer, "Área embargada"); // the monitoring's, after the request's
    ASSERT_TRUE(r.data_monitoramento.has_value());
    // The monitoring's date and the conclusion date come from different documents, the second and
    // the first.
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy hh:nn", *r.data_monitoramento), "08/03/2024 17:30");
    ASSERT_TRUE(r.data_conclusao.has_value());
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy", *r.data_conclusao), "09/03/2024");
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Operação realizada com sucesso!"});
    EXPECT_EQ(log().back().situacao, "Executada");
}

// A service that takes the connection but says nothing must not block the caller.
TEST_F(MonitoramentoTest, ServicoMudoTerminaNoTempoLimite)
{
    nettest::SilentListener mudo;
    configuraApi("http://127.0.0.1:" + std::to_string(mudo.port()) + "/");
    // Both limits are shortened for this test; TearDown puts the normal values back.
    tNicePlanetAPI::TempoConexao = std::chrono::milliseconds(300);
    tNicePlanetAPI::TempoLimite = std::chrono::milliseconds(300);
    const auto inicio = std::chrono::steady_clock::now();
    const TMonitoramento r = nova();
    // Five seconds leaves room for a slow machine, yet it is well below the normal limit of 30
    // seconds, so a client that ignored the shortened limits would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    // The login is the first call, so the time-out happens there and the message has its prefix.
    EXPECT_THAT(r.smessage, HasSubstr("Autenticação SMGEO - "));
    EXPECT_EQ(r.status_solicitacao, "3");
    EXPECT_EQ(r.idSolicitacao, "");
    EXPECT_EQ(log().back().situacao, "Falha");
}

// The password may be stored sealed. The client opens it with the key from the environment, and
// the service receives the plain one.
TEST_F(MonitoramentoTest, SenhaCifradaEAbertaComAChaveDaInstalacao)
{
    // 64 hexadecimal digits, that is 32 bytes.
    const std::string hex(64, 'a');
    const auto chave = platform::sys::SecretKeyFromHex(hex);
    ASSERT_TRUE(chave.has_value());
    // Replaces the plain password written by configura with its sealed form.
    db().execute("UPDATE ZEPTA_MAT.INTEGRACAO_API SET SENHA = :s WHERE ID_INTEGRACAO_API = 50",
                 {{"s", Value(platform::sys::SealSecret(*chave, kSenha))}});
    ::setenv("ZEPTA_CREDENTIAL_KEY", hex.c_str(), 1);
    {
        // The client is both created and used while the variable is set. The variable belongs to
        // the whole process, so it is removed again right after the block.
        tNicePlanetAPI api(database);
        EXPECT_EQ(api.autenticacao(ordem, "OC").token, kToken);
    }
    ::unsetenv("ZEPTA_CREDENTIAL_KEY");
    // The body that was sent holds the opened password and not the sealed text from the table.
    EXPECT_THAT(recebidos().back().body, HasSubstr(std::string("\"senha\":\"") + kSenha + "\""));
    // Without the key the login fails before anything is sent.
    const std::size_t antes = recebidos().size();
    const TMonitoramento r = nova();
    EXPECT_THAT(r.smessage, HasSubstr("CREDENTIAL KEY"));
    // Not even a login is sent, so the sealed text does not go out as if it were the password.
    EXPECT_EQ(recebidos().size(), antes);
    semSegredosNoLog();
}

// ---- register and update members ----

// One member as the tests call it: the key's prefix, the resource, the label of its log row.
struct MembroTeste {
    const char* nome;
    // Starts the key of the log rows: "PEC" and the key "K-12" give "PEC K-12".
    const char* prefixo;
    // Also used as the last part of the path, so each member has an answer of its own on the peer.
    const char* recurso;
    const char* metodo;
    // Sent as a form with a file part instead of a JSON body.
    bool multipart;
    // Starts the identifier of the log row; the separator is part of it, so the key is simply
    // appended.
    const char* rotulo;
    // the call; gives id, url (files only) and status
    std::function<std::vector<std::string>(tNicePlanetAPI&, const std::string&, const std::string&, std::string&)>
        chama;
    const char* resposta; // an accepted answer
    const char* id; // the id read from it ("" : the key given)
    // Filled for the uploads that return a link, empty for the others.
    const char* url;
};

// For results that have no link: the middle place stays empty so the three positions mean the same
// for all members.
template <class R> std::vector<std::string> Campos(const R& r, std::string id) { return {std::move(id), "", r.status}; }

// The table behind the register tests. Its order matters: the fixture numbers the resources from
// 60 by walking it, and the first test counts along the same way. A new member needs a row here
// and gets its resource from that.
std::vector<MembroTeste> Membros()
{
    using A = tNicePlanetAPI;
    using S = const std::string&;
    // A member's call, its result read as id, url and status.
    const auto chama = [](auto f, auto id) {
        // f points to a member function and id to a data member of its result, so one lambda can
        // serve results of different types that share no base.
        return [f, id](A& a, S k, S j, std::string& o) {
            const auto r = (a.*f)(k, j, o);
            return Campos(r, r.*id);
        };
    };
    // These wrappers fix which member holds the id and leave open whether the call inserts or
    // updates.
    const auto pec = [chama](auto f) { return chama(f, &zepta::integrations::TPecuarista::idPecuarista); };
    const auto pro = [chama](auto f) { return chama(f, &TPropriedade::idPropriedade); };
    const auto vcl = [chama](auto f) { return chama(f, &zepta::integrations::TVinculo::idVinculo); };
    const auto nfe = [chama](auto f) { return chama(f, &zepta::integrations::TNFe::idNFe); };
    const auto gta = [chama](auto f) { return chama(f, &zepta::integrations::TGTA::idGTA); };
    // The upload results carry a link of their own, so they are read directly instead of through
    // Campos.
    const auto arq = [](auto f) {
        return [f](A& a, S k, S j, std::string& o) {
            const auto r = (a.*f)(k, j, o);
            return std::vector<std::string> {r.idArquivo, r.url, r.status};
        };
    };
    // An insert reads its id from insert_id.
    const char* novo = R"({"error":false,"insert_id":901})";
    // An update's answer names no id, so the key passed by the caller is returned; the table marks
    // that with an empty id.
    const char* editado = R"({"error":false,"message":"Atualizado"})";
    // An upload's id and link sit in the first entry of a list. The link has the same doubled
    // backslashes as the monitoring's PDF.
    const char* arquivo = R"({"error":false,"dados":[{"insert_id":77,"url":"https:\\/\\/arq.test\\/77.pdf"}]})";
    // Text after the closing brace makes this invalid JSON until it is cut off, which the client
    // does for this kind of answer.
    const char* nota = R"({"error":false,"insert_id":88}<!-- fim -->)";
    return {
        {"inserirPecuarista", "PEC", "pecuarista_novo", "POST", false, "Pecuarista - ", pec(&A::inserirPecuarista),
         novo, "901", ""},
        {"alterarPecuarista", "PEC", "pecuarista_editar", "PUT", false, "Pecuarista - ", pec(&A::alterarPecuarista),
         editado, "", ""},
        {"inserirPropriedade", "PRO", "propriedade_nova", "POST", false, "Propriedade - ", pro(&A::inserirPropriedade),
         novo, "901", ""},
        {"alterarPropriedade", "PRO", "propriedade_editar", "PUT", false, "Propriedade - ", pro(&A::alterarPropriedade),
         editado, "", ""},
        {"inserirVinculo", "VCL", "vinculo_novo", "POST", false, "Vinculo - ", vcl(&A::inserirVinculo), novo, "901",
         ""},
        {"alterarVinculo", "VCL", "vinculo_editar", "PUT", false, "Vinculo - ", vcl(&A::alterarVinculo), editado, "",
         ""},
        {"inserirArquivoPecuarista", "APC", "pecuarista_files_novo", "POST", true, "Arquivo Pecuarista - ",
         arq(&A::inserirArquivoPecuarista), arquivo, "77", "https://arq.test/77.pdf"},
        {"alterarArquivoPecuarista", "APC", "pecuarista_files_editar", "PUT", false, "Arquivo Pecuarista - ",
         arq(&A::alterarArquivoPecuarista), editado, "", ""},
        {"inserirArquivoPropriedade", "APR", "propriedade_files_novo", "POST", true, "Arquivo Propriedade - ",
         arq(&A::inserirArquivoPropriedade), arquivo, "77", "https://arq.test/77.pdf"},
        {"alterarArquivoPropriedade", "APR", "propriedade_files_editar", "PUT", false, "Arquivo Proprietario - ",
         arq(&A::alterarArquivoPropriedade), editado, "", ""},
        {"inserirNFe", "NFe", "nfe_nova", "POST", false, "NFe - ", nfe(&A::inserirNFe), nota, "88", ""},
        {"alterarNFe", "NFe", "nfe_editar", "PUT", false, "NFe - ", nfe(&A::alterarNFe), R"({"error":false}  )", "",
         ""},
        {"inserirGTA", "GTA", "gta_nova", "POST", false, "GTA - ", gta(&A::inserirGTA), nota, "88", ""},
    };
}

// Adds a resource for each member and a small file to upload to the base fixture.
class CadastroTest : public MonitoramentoTest {
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        // The base has to come first: its configura deletes the resources of the API and would
        // remove these. The numbers start at 60, clear of the four fixed ones.
        int id = 60;
        for (const MembroTeste& m : Membros())
            servico.recurso(db(), id++, m.recurso, std::string("smgeo/x/") + m.recurso);
        anexo = (std::filesystem::path(::testing::TempDir()) / "laudo-car.pdf").string();
        // The stream is a temporary and closes at the end of the statement, so the content is on
        // disk before a test uses it. Binary mode keeps the bytes as they are.
        std::ofstream(anexo, std::ios::binary) << "%PDF-1.4 laudo";
    }
    void TearDown() override
    {
        std::filesystem::remove(anexo);
        MonitoramentoTest::TearDown();
    }
    // For an upload, "file" holds the local path of the attachment; the client replaces it with
    // the file's name and content when it sends the form.
    std::string documento(const MembroTeste& m) const
    {
        return m.multipart ? R"({"pecuarista":"PEC-7","descricao":"Laudo","file":")" + anexo + "\"}"
                           : R"({"nome":"Fazenda Boa Vista","car":")" + std::string(kCar) + "\"}";
    }
    std::string anexo;
};

// One pass over the table checks what each member sends, returns and logs after an accepted
// answer.
TEST_F(CadastroTest, CadaMembroEnviaSeuDocumentoComOTokenELeOId)
{
    // Moves in step with the numbering in SetUp and is raised once per member, at the log check
    // below.
    long long recurso = 60;
    for (const MembroTeste& m : Membros()) {
        SCOPED_TRACE(m.nome);
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        const std::string caminho = std::string("/smgeo/x/") + m.recurso;
        responde(caminho, 200, m.resposta);
        // The peer's record grows over the whole loop, so positions are taken relative to this
        // count.
        const std::size_t antes = recebidos().size();
        tNicePlanetAPI api(database);
        std::string retorno;
        const auto r = m.chama(api, "K-12", documento(m), retorno);

        EXPECT_EQ(api.Porta(), std::to_string(servico.peer.port()) + "/"); // the URL after its second ":"
        // *m.id is the first character, zero for an empty text. An insert thus expects the id from
        // the answer and an update expects "K-12".
        EXPECT_EQ(r[0], *m.id ? m.id : "K-12");
        EXPECT_EQ(r[1], m.url);
        // An empty status means success here, as an empty message does for the monitoring.
        EXPECT_EQ(r[2], "");
        const auto p = recebidos();
        ASSERT_EQ(p.size(), antes + 2); // the login, then the document
        EXPECT_EQ(p[antes].target, "/smgeo/auth");
        // A reference into the local copy p. Taken from recebidos() directly, it would refer to a
        // vector already destroyed.
        const Pedido& enviado = p.back();
        EXPECT_EQ(enviado.target, caminho);
        EXPECT_EQ(enviado.method, m.metodo);
        EXPECT_EQ(enviado.token, kToken);
        if (m.multipart) {
            EXPECT_THAT(enviado.contentType, HasSubstr("multipart/form-data; boundary="));
            EXPECT_EQ(enviado.campos.at("pecuarista"), "PEC-7");
            EXPECT_EQ(enviado.campos.at("descricao"), "Laudo");
            // The part carries the bare file name, without the local folder, followed by the
            // content.
            EXPECT_EQ(enviado.campos.at("file"), "name=laudo-car.pdf;%PDF-1.4 laudo");
        } else {
            EXPECT_EQ(enviado.body, documento(m));
            EXPECT_THAT(enviado.contentType, HasSubstr("application/json"));
        }
        // NFe and GTA answers are cut after their last brace
        const std::string esperado = std::string(m.prefixo) == "NFe" || std::string(m.prefixo) == "GTA"
            ? tNicePlanetAPI::CopiaAteUltimaChave(m.resposta)
            : m.resposta;
        // The caller gets the same text back that goes into the log.
        EXPECT_EQ(retorno, esperado);
        const auto l = log();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].chave, std::string(m.prefixo) + " K-12"); // the login's row
        EXPECT_EQ(l[1].recurso, recurso++); // the member's resource
        EXPECT_EQ(l[1].chave, std::string(m.prefixo) + " K-12");
        EXPECT_EQ(l[1].identificador, std::string(m.rotulo) + "K-12");
        EXPECT_EQ(l[1].situacao, "Executada");
        EXPECT_EQ(l[1].mensagem, "Operação realizada com sucesso!");
        // For uploads the log keeps the document with the local path, not the form that was sent.
        EXPECT_EQ(l[1].envio, documento(m));
        EXPECT_EQ(l[1].retorno, esperado);
    }
    semSegredosNoLog();
}

// A refusal and an HTTP error for each member, then the special cases: an existing record, an
// empty document and a refused login.
TEST_F(CadastroTest, RespostasDeErroTerminamNoStatusENoLog)
{
    for (const MembroTeste& m : Membros()) {
        SCOPED_TRACE(m.nome);
        const std::string caminho = std::string("/smgeo/x/") + m.recurso;
        // An empty retorno marks the case in which the caller gets an error document made by the
        // client instead of the service's answer.
        struct Caso {
            int status;
            std::string resposta, mensagem, retorno;
        };
        // The 500 has a readable message, but the status is what gets reported. The login differs
        // here: it does pass on the message of a 401.
        const Caso casos[] = {
            {200, R"({"error":true,"message":"CAR inválido"})", "CAR inválido",
             R"({"error":true,"message":"CAR inválido"})"},
            {500, R"({"message":"Falha interna"})", "respondeu com o status 500", ""},
        };
        for (const Caso& c : casos) {
            db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
            responde(caminho, c.status, c.resposta);
            tNicePlanetAPI api(database);
            std::string retorno;
            const auto r = m.chama(api, "K-12", documento(m), retorno);
            // Empty for updates too: the key is returned as the id only on success.
            EXPECT_EQ(r[0], "");
            EXPECT_THAT(r[2], HasSubstr(c.mensagem));
            if (c.retorno.empty()) // nothing readable came back: the error as a document
                EXPECT_EQ(retorno, tNicePlanetAPI::JsonErroTexto(r[2]));
            else
                EXPECT_EQ(retorno, c.retorno);
            const auto l = log();
            ASSERT_EQ(l.size(), 2u);
            EXPECT_EQ(l[1].situacao, "Falha");
            // The log and the caller get the same message.
            EXPECT_EQ(l[1].mensagem, r[2]);
            EXPECT_EQ(l[1].identificador, std::string(m.rotulo) + "K-12");
        }
    }
    // An error that names a record the service already has gives that record.
    responde("/smgeo/x/pecuarista_novo", 200, R"({"error":true,"dados":[{"id":"PEC-1","status":"Existente"}]})");
    tNicePlanetAPI api(database);
    std::string retorno;
    // error is true, yet the answer lists a record. Its id and status are used, so the caller can
    // link to it instead of losing it.
    const auto existente = api.inserirPecuarista("K-12", R"({"cpf":"1"})", retorno);
    EXPECT_EQ(existente.idPecuarista, "PEC-1");
    EXPECT_EQ(existente.status, "Existente");
    // An empty document goes nowhere.
    const std::size_t antes = recebidos().size();
    // One space counts as empty, and this is found before the login.
    const auto vazio = api.inserirNFe("K-12", " ", retorno);
    EXPECT_EQ(vazio.status, "JSON de Envio está vazio.");
    EXPECT_EQ(retorno, R"({"Erro":"JSON de Envio está vazio."})");
    EXPECT_EQ(recebidos().size(), antes);
    // A refused login: its message, nothing sent beyond it.
    responde("/smgeo/auth", 200, R"({"X-Token":"","message":"Senha expirada"})");
    // The service's message becomes the status, just as in the monitoring operation.
    const auto semLogin = api.inserirGTA("K-12", R"({"gta":"1"})", retorno);
    EXPECT_EQ(semLogin.status, "Senha expirada");
    EXPECT_EQ(recebidos().back().target, "/smgeo/auth");
    semSegredosNoLog();
}

// ---- online lookups ----

TEST_F(CadastroTest, ListarPecuaristaPorCpf)
{
    // Added here because the table of members does not include the lookups; 80 lies above the
    // numbers given out from 60.
    servico.recurso(db(), 80, "pecuarista", "smgeo/pecuarista");
    struct Caso {
        std::string resposta, id, status, situacao, mensagem;
    };
    // A list means found and a bare false means not found. An object with a message is an error,
    // and the client adds its own prefix and the CPF to it.
    const Caso casos[] = {
        {R"([{"id":"PEC-7","status":"Ativo"}])", "PEC-7", "Ativo", "Executada", "Operação realizada com sucesso!"},
        {"false", "", "", "Falha na Execução", "Pecuarista não localizado!"},
        {R"({"message":"Domínio sem acesso"})", "", "Listar Pecuarista - Domínio sem acesso - CPF: 123.456.789-09",
         "Falha na Execução", "Listar Pecuarista - Domínio sem acesso - CPF: 123.456.789-09"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde("/smgeo/pecuarista", 200, c.resposta);
        tNicePlanetAPI api(database);
        const auto p = api.listarPecuarista("123.456.789-09", ordem);
        EXPECT_EQ(p.idPecuarista, c.id);
        // Not found leaves the status empty, and the reason is only in the log. An error fills
        // both.
        EXPECT_EQ(p.status, c.status);
        // The document goes out with its punctuation, as it was given.
        EXPECT_EQ(recebidos().back().body, R"({"cpf":"123.456.789-09"})");
        EXPECT_EQ(recebidos().back().token, kToken);
        const auto l = log();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[1].recurso, 80);
        EXPECT_EQ(l[1].chave, "OC " + ordem);
        EXPECT_EQ(l[1].identificador, "Ordem Compra Gado - " + ordem);
        EXPECT_EQ(l[1].situacao, c.situacao);
        EXPECT_EQ(l[1].mensagem, c.mensagem);
    }
    const std::size_t antes = recebidos().size();
    tNicePlanetAPI api(database);
    EXPECT_EQ(api.listarPecuarista(" ", ordem).status, "CPF não Informado");
    // A blank CPF ends before the login, so the count does not change.
    EXPECT_EQ(recebidos().size(), antes);
}

// Finds a property by its CAR and then its seller, first by the seller's document and, failing
// that, through the property's links.
TEST_F(CadastroTest, ListarPropriedadePorCarComOPecuaristaOuOsVinculos)
{
    servico.recurso(db(), 80, "pecuarista", "smgeo/pecuarista");
    servico.recurso(db(), 81, "propriedade", "smgeo/propriedade");
    servico.recurso(db(), 82, "vinculos", "smgeo/vinculos");
    // The document of the order's owner, which the client must find from the order number by
    // itself.
    const std::string documento = db().queryValue("SELECT E.CPF_CNPJ FROM ZEPTA_VEN.ENTIDADE E,"
                                                  " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = :o"
                                                  " AND E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO",
                                                  {{"o", Value(ordem)}})
                                      .asText();
    ASSERT_FALSE(documento.empty());
    responde("/smgeo/propriedade", 200, R"([{"id":"FAZ-9","status":"Regular"}])");
    responde("/smgeo/pecuarista", 200, R"([{"id":"PEC-7","status":"Ativo"}])");
    {
        // a token given: no login
        tNicePlanetAPI api(database);
        const auto p = api.listarPropriedade(kCar, ordem, "tok-dado");
        EXPECT_EQ(p.idPropriedade, "FAZ-9");
        EXPECT_EQ(p.status, "Regular");
        EXPECT_EQ(p.pecuarista.idPecuarista, "PEC-7");
        const auto r = recebidos();
        ASSERT_EQ(r.size(), 3u); // the property with the token given; the seller's lookup logs in
        EXPECT_EQ(r[0].target, "/smgeo/propriedade");
        EXPECT_EQ(r[0].body, std::string(R"({"car":")") + kCar + "\"}");
        EXPECT_EQ(r[0].token, "tok-dado");
        EXPECT_EQ(r[1].target, "/smgeo/auth");
        EXPECT_EQ(r[2].target, "/smgeo/pecuarista");
        // The seller's document is sent formatted, whatever form the table holds, so the expected
        // body formats it as well.
        EXPECT_EQ(r[2].body, R"({"cpf":")" + platform::sys::formatCpfCnpj(documento) + "\"}");
    }
    {
        // no seller by the document: the property's links name it
        responde("/smgeo/pecuarista", 200, "FALSE");
        responde("/smgeo/vinculos/", 200,
                 R"([{"propriedade":"FAZ-1","pecuarista":"PEC-X"},{"propriedade":"FAZ-9","pecuarista":"PEC-8"}])");
        // The not-found answer is in capitals this time and must be understood all the same. The
        // first link belongs to another property, so taking the first entry would give PEC-X
        // instead of PEC-8.
        tNicePlanetAPI api(database);
        const auto p = api.listarPropriedade(kCar, ordem, "tok-dado");
        EXPECT_EQ(p.pecuarista.idPecuarista, "PEC-8");
        EXPECT_EQ(recebidos().back().method, "GET");
        // The property's id is added to the resource path. The peer finds this answer through its
        // "/smgeo/vinculos/" prefix.
        EXPECT_EQ(recebidos().back().target, "/smgeo/vinculos/FAZ-9");
    }
    {
        responde("/smgeo/propriedade", 200, "false");
        tNicePlanetAPI api(database);
        // An empty token makes the lookup log in by itself.
        const auto p = api.listarPropriedade(kCar, ordem, "");
        EXPECT_EQ(p.idPropriedade, "");
        EXPECT_EQ(p.status, std::string("Propriedade não encontrada para o car ") + kCar + "! Por forvor verifique");
        EXPECT_EQ(log().back().situacao, "Falha na Execução");
    }
    semSegredosNoLog();
}

// The stored ids: the order's property and seller first, the given property's after.
TEST_F(MonitoramentoTest, IdsGuardadosDaOrdemAntesDaPropriedadeDada)
{
    // The other property must also have another owner; with a shared owner the seller's id could
    // not show which of the two was used.
    const std::string outra = db().queryValue("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL"
                                              " WHERE ID_PROPRIEDADE_RURAL <> :p AND ID_ENTIDADE <>"
                                              " (SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                              "  WHERE ID_ORDEM_COMPRA_GADO = :o)",
                                              {{"p", Value(propriedade)}, {"o", Value(ordem)}})
                                  .asText();
    ASSERT_FALSE(outra.empty());
    // Ids that differ from those of CadastraIds, so each check shows where its value came from.
    db().execute("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CODIGO_FAZENDA_INTEGRACAO = 'FAZ-OUTRA',"
                 " ID_INTEGRACAO_VINCULO = 'V-OUTRA' WHERE ID_PROPRIEDADE_RURAL = :p",
                 {{"p", Value(outra)}});
    db().execute("UPDATE ZEPTA_PEC.PECUARISTA SET ID_INTEGRACAO = 'PEC-OUTRO' WHERE ID_ENTIDADE ="
                 " (SELECT ID_ENTIDADE FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :p)",
                 {{"p", Value(outra)}});
    tNicePlanetAPI api(database);
    // Both properties have ids now, and the order's own wins.
    TPropriedade p = api.listarPropriedadeOffline(ordem, outra);
    EXPECT_EQ(p.idPropriedade, "FAZ-9");
    EXPECT_EQ(p.idVinculo, "V-3");
    EXPECT_EQ(p.pecuarista.idPecuarista, "PEC-7");
    // the order's without ids: the given property's
    db().execute(
        "UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CODIGO_FAZENDA_INTEGRACAO = NULL WHERE ID_PROPRIEDADE_RURAL = :p",
        {{"p", Value(propriedade)}});
    db().execute("UPDATE ZEPTA_PEC.PECUARISTA SET ID_INTEGRACAO = NULL WHERE ID_INTEGRACAO = 'PEC-7'");
    // The order's property still has its link V-3, as only its id was cleared. The result is
    // V-OUTRA, so id and link are taken from the same property and not mixed.
    p = api.listarPropriedadeOffline(ordem, outra);
    EXPECT_EQ(p.idPropriedade, "FAZ-OUTRA");
    EXPECT_EQ(p.idVinculo, "V-OUTRA");
    EXPECT_EQ(p.pecuarista.idPecuarista, "PEC-OUTRO");
    // Zero stands for no property given, so there is nothing to fall back on. Property and seller
    // each report their own message.
    p = api.listarPropriedadeOffline(ordem, "0");
    EXPECT_EQ(p.idPropriedade, "");
    EXPECT_EQ(p.status, "Propriedade Rural não encontrado para este domínio!");
    EXPECT_EQ(p.pecuarista.status, "Pecuarista não encontrado para este domínio!");
}

TEST(MonitoramentoTexto, AjudantesDeTexto)
{
    // Positions count from 1: the last brace of "a}b}c" has index 3 and gives 4. That leaves 0
    // free to mean not found.
    EXPECT_EQ(tNicePlanetAPI::PosicaoUltima("a}b}c", '}'), 4u);
    EXPECT_EQ(tNicePlanetAPI::PosicaoUltima("abc", '}'), 0u);
    // The copy includes the brace: it is the 13th character here, so 13 characters are kept and
    // "lixo" is dropped.
    EXPECT_EQ(tNicePlanetAPI::CopiaAteUltimaChave(R"({"a":{"b":1}}lixo)"), R"({"a":{"b":1}})");
    // Without a brace the position is 0 and nothing is copied.
    EXPECT_EQ(tNicePlanetAPI::CopiaAteUltimaChave("sem chave"), "");
    // a message with quotes still gives a valid document
    EXPECT_EQ(tNicePlanetAPI::JsonErroTexto(R"(campo "car" vazio)"), R"({"Erro":"campo \"car\" vazio"})");
}

TEST(MonitoramentoTexto, DataJsonParaTexto)
{
    // The time is written only when the source has one, so a plain date does not gain a midnight.
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("2024-03-07 14:05:09"), "07/03/2024 14:05:09");
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("2024-03-07"), "07/03/2024");
    // Blank text gives an empty text and not an error, which suits dates the service leaves out.
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("  "), "");
}

} // namespace
