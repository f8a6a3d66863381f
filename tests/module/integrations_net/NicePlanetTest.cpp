// The socio-environmental monitoring client against a loopback peer that plays the service: the
// login, a new request, the refresh of a request, their failures and the integration-log rows.
#include "module/integrations/U_NicePlanetAPI.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Secret.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/integrations_net/MonitoramentoSupport.h"
#include "tests/support/DbFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace monitoramentotest;
using platform::db::Value;
using testing::HasSubstr;
using testing::Not;
using zepta::integrations::TMonitoramento;
using zepta::integrations::tNicePlanetAPI;

namespace {

namespace ui = platform::ui;

class MonitoramentoTest : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        zepta::test::loadDemoCalendar(folder());
        database.SetHandle(&db());
        ui::Application().Reset();
        ui::Application().SetDriver(&driver);
        // The outcome's dialog: each test reads the texts shown.
        driver.AllowUnscripted(ui::MsgDlgType::Information).AllowUnscripted(ui::MsgDlgType::Warning);
        servico.configura(db());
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
    void cadastra()
    {
        servico.configura(db());
        CadastraIds(db(), ordem);
    }
    void TearDown() override
    {
        driver.VerifyAllUsed();
        ui::Application().Reset();
        ui::Application().SetDriver(nullptr);
        tNicePlanetAPI::TempoConexao = std::chrono::milliseconds(10'000);
        tNicePlanetAPI::TempoLimite = std::chrono::milliseconds(30'000);
        database.SetHandle(nullptr);
        DbTest::TearDown();
    }

    void configuraApi(const std::string& url) { servico.configura(db(), url); }
    void responde(const std::string& caminho, int status, std::string body)
    {
        servico.responde(caminho, status, std::move(body));
    }
    std::vector<Pedido> recebidos() { return servico.recebidos(); }

    TMonitoramento nova(const std::string& car = kCar, bool mensagem = false)
    {
        tNicePlanetAPI api(database);
        return api.obterMonitoramento(car, "UN01", ordem, "", mensagem, "1", "Lote de novilhas", propriedade);
    }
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
    void semSegredosNoLog()
    {
        for (const LinhaLog& l : log())
            for (const std::string* t : {&l.envio, &l.retorno, &l.mensagem, &l.chave}) {
                EXPECT_THAT(*t, Not(HasSubstr(kToken)));
                EXPECT_THAT(*t, Not(HasSubstr(kSenha)));
            }
    }

    platform::db::DatabaseComponent database;
    ui::ScriptedDriver driver {[](const std::string& what) { ADD_FAILURE() << what; }};
    ServicoMonitoramento servico;
    std::string ordem, propriedade;
};

TEST_F(MonitoramentoTest, NovaSolicitacaoEnviaOPedidoComOTokenEGuardaOsCampos)
{
    responde("/smgeo/solicitacao", 200,
             R"({"error":false,"insert_id":345,"status_solicitacao":"1","status":"Recebida",)"
             R"("data_solicitacao":"2024-03-07 14:05:09"})");
    const TMonitoramento r = nova(kCar, true);

    EXPECT_EQ(r.idSolicitacao, "345");
    EXPECT_EQ(r.status_solicitacao, "1");
    EXPECT_EQ(r.status_solicitacao_descricao, "Em Análise");
    EXPECT_EQ(r.status_servico, "Recebida");
    EXPECT_EQ(r.smessage, "");
    ASSERT_TRUE(r.data_solicitacao.has_value());
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy hh:nn:ss", *r.data_solicitacao), "07/03/2024 14:05:09");
    EXPECT_FALSE(r.data_conclusao.has_value());
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Operação realizada com sucesso!"});

    const auto p = recebidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].target, "/smgeo/auth"); // URL and path run together as stored
    EXPECT_EQ(p[0].body,
              std::string(R"({"email":"compras@frigorifico.test","senha":")") + kSenha +
                  R"(","dominio":"frigorifico"})");
    EXPECT_EQ(p[0].token, "");
    EXPECT_EQ(p[1].method, "POST");
    EXPECT_EQ(p[1].body,
              R"({"pecuarista":"PEC-7","propriedade":"FAZ-9","unidade_origem":"UN01","prioridade":"1",)"
              R"("observacoes":"Lote de novilhas"})");
    EXPECT_EQ(p[1].token, kToken);
    EXPECT_THAT(p[1].contentType, HasSubstr("application/json"));

    const auto l = log();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].recurso, 51);
    EXPECT_EQ(l[0].chave, "OC " + ordem);
    EXPECT_EQ(l[0].identificador, "OC - " + ordem);
    EXPECT_EQ(l[0].situacao, "Executada");
    EXPECT_EQ(l[0].envio, R"({"email":"compras@frigorifico.test","dominio":"frigorifico"})");
    EXPECT_EQ(l[0].retorno, R"({"message":"ok"})");
    EXPECT_EQ(l[1].recurso, 52);
    EXPECT_EQ(l[1].chave, "idSolicitacao: 345");
    EXPECT_EQ(l[1].identificador, "Ordem Compra Gado - " + ordem);
    EXPECT_EQ(l[1].situacao, "Executada");
    EXPECT_EQ(l[1].envio, p[1].body);
    EXPECT_EQ(l[1].mensagem, "Operação realizada com sucesso!");
    semSegredosNoLog();
}

TEST_F(MonitoramentoTest, LoginRecusadoTerminaSemPedidoComAMensagemDoServico)
{
    struct Caso {
        int status;
        std::string body, mensagem;
    };
    const Caso casos[] = {
        {200, R"({"X-Token":"","message":"Usuário ou senha inválidos"})", "Usuário ou senha inválidos"},
        {200, R"({"message":""})", "Autenticação SMGEO - o serviço não devolveu o token de acesso."},
        {401, R"({"message":"Domínio bloqueado"})", "Domínio bloqueado"},
        {200, "<html>manutenção</html>", "Autenticação SMGEO - Retorno do serviço de monitoramento não é"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.body);
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde("/smgeo/auth", c.status, c.body);
        const TMonitoramento r = nova();
        EXPECT_THAT(r.smessage, HasSubstr(c.mensagem));
        EXPECT_EQ(r.status_servico, r.smessage);
        EXPECT_EQ(r.idSolicitacao, "");
        EXPECT_EQ(r.status_solicitacao, "3");
        EXPECT_EQ(r.status_monitoramento, "0");
        EXPECT_EQ(r.status_solicitacao_descricao, "");
        const auto l = log();
        ASSERT_EQ(l.size(), 2u); // the login's row and the operation's
        EXPECT_EQ(l[0].situacao, "Falha na Execução");
        EXPECT_EQ(l[1].situacao, "Falha");
        EXPECT_EQ(l[1].chave, "OC " + ordem);
        EXPECT_THAT(l[1].mensagem, HasSubstr(c.mensagem));
    }
    for (const Pedido& p : recebidos())
        EXPECT_EQ(p.target, "/smgeo/auth");
    semSegredosNoLog();
}

TEST_F(MonitoramentoTest, FalhasDeUmaNovaSolicitacao)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string car, mensagem;
        bool enviou; // the request reached the service
    };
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
        const std::size_t antes = recebidos().size();
        const TMonitoramento r = nova(c.car, true);
        EXPECT_THAT(r.smessage, HasSubstr(c.mensagem));
        EXPECT_EQ(r.status_servico, r.smessage);
        EXPECT_EQ(r.status_solicitacao, "3");
        EXPECT_EQ(r.status_monitoramento, "0");
        EXPECT_EQ(r.idSolicitacao, "");
        EXPECT_EQ(r.status_solicitacao_descricao, "");
        ASSERT_FALSE(driver.Messages().empty());
        EXPECT_EQ(driver.Messages().back().request.type, ui::MsgDlgType::Warning);
        EXPECT_EQ(driver.MessageTexts().back(), r.smessage);
        const auto p = recebidos();
        const bool enviou = p.size() > antes && p.back().target == "/smgeo/solicitacao";
        EXPECT_EQ(enviou, c.enviou);
        const auto l = log();
        if (c.car != " ") { // without a CAR no resource was looked up: nothing to log under
            ASSERT_FALSE(l.empty());
            EXPECT_EQ(l.back().situacao, "Falha");
            EXPECT_THAT(l.back().mensagem, HasSubstr(c.mensagem));
        }
        cadastra();
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde("/smgeo/solicitacao", 200, "");
        driver.ClearRecord();
    }
    semSegredosNoLog();
}

TEST_F(MonitoramentoTest, ConsultaAindaEmAnaliseSemMonitoramento)
{
    responde("/smgeo/solicitacao/consulta/", 200, R"([{"status":"Em análise","status_solicitacao":"1"}])");
    responde("/smgeo/monitoramento/", 200, "[]");
    const TMonitoramento r = consulta("12/3 x");

    EXPECT_EQ(r.idSolicitacao, "12/3 x");
    EXPECT_EQ(r.status_solicitacao, "1");
    EXPECT_EQ(r.smessage, "Monitoramento não localizado!");
    EXPECT_EQ(r.status_monitoramento, "0");
    EXPECT_EQ(r.status_solicitacao_descricao, "");
    EXPECT_EQ(r.status_monitoramento_descricao, "");

    const auto p = recebidos();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].method, "GET");
    EXPECT_EQ(p[1].target, "/smgeo/solicitacao/consulta/12%2F3%20x"); // the id as one encoded segment
    EXPECT_EQ(p[2].target, "/smgeo/monitoramento/12%2F3%20x");
    EXPECT_EQ(p[2].token, kToken);

    const auto l = log();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].recurso, 53);
    EXPECT_EQ(l[1].chave, "idSolicitacao: 12/3 x");
    EXPECT_EQ(l[1].envio, "idSolicitacao: 12/3 x");
    EXPECT_EQ(l[1].situacao, "Executada");
    EXPECT_EQ(l[2].recurso, 54);
    EXPECT_EQ(l[2].situacao, "Falha");
    EXPECT_EQ(l[2].chave, "idSolicitacao: 12/3 x");
    EXPECT_EQ(l[2].mensagem, "Monitoramento não localizado!");
    semSegredosNoLog();
}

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

TEST_F(MonitoramentoTest, ConsultaRespondidaPreencheOMonitoramento)
{
    responde(
        "/smgeo/solicitacao/consulta/", 200,
        R"([{"status":"Concluída","status_solicitacao":"2","parecer":"ok","data_conclusao":"2024-03-09 08:00:00"}])");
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
    EXPECT_EQ(r.monitoramento, "9911");
    EXPECT_EQ(r.status_monitoramento, "3");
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
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy hh:nn", *r.data_monitoramento), "08/03/2024 17:30");
    ASSERT_TRUE(r.data_conclusao.has_value());
    EXPECT_EQ(platform::sys::formatDateTime("dd/mm/yyyy", *r.data_conclusao), "09/03/2024");
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Operação realizada com sucesso!"});
    EXPECT_EQ(log().back().situacao, "Executada");
}

TEST_F(MonitoramentoTest, ServicoMudoTerminaNoTempoLimite)
{
    nettest::SilentListener mudo;
    configuraApi("http://127.0.0.1:" + std::to_string(mudo.port()) + "/");
    tNicePlanetAPI::TempoConexao = std::chrono::milliseconds(300);
    tNicePlanetAPI::TempoLimite = std::chrono::milliseconds(300);
    const auto inicio = std::chrono::steady_clock::now();
    const TMonitoramento r = nova();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_THAT(r.smessage, HasSubstr("Autenticação SMGEO - "));
    EXPECT_EQ(r.status_solicitacao, "3");
    EXPECT_EQ(r.idSolicitacao, "");
    EXPECT_EQ(log().back().situacao, "Falha");
}

TEST_F(MonitoramentoTest, SenhaCifradaEAbertaComAChaveDaInstalacao)
{
    const std::string hex(64, 'a');
    const auto chave = platform::sys::SecretKeyFromHex(hex);
    ASSERT_TRUE(chave.has_value());
    db().execute("UPDATE ZEPTA_MAT.INTEGRACAO_API SET SENHA = :s WHERE ID_INTEGRACAO_API = 50",
                 {{"s", Value(platform::sys::SealSecret(*chave, kSenha))}});
    ::setenv("ZEPTA_CREDENTIAL_KEY", hex.c_str(), 1);
    {
        tNicePlanetAPI api(database);
        EXPECT_EQ(api.autenticacao(ordem, "OC").token, kToken);
    }
    ::unsetenv("ZEPTA_CREDENTIAL_KEY");
    EXPECT_THAT(recebidos().back().body, HasSubstr(std::string("\"senha\":\"") + kSenha + "\""));
    // Without the key the login fails before anything is sent.
    const std::size_t antes = recebidos().size();
    const TMonitoramento r = nova();
    EXPECT_THAT(r.smessage, HasSubstr("CREDENTIAL KEY"));
    EXPECT_EQ(recebidos().size(), antes);
    semSegredosNoLog();
}

TEST(MonitoramentoTexto, DataJsonParaTexto)
{
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("2024-03-07 14:05:09"), "07/03/2024 14:05:09");
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("2024-03-07"), "07/03/2024");
    EXPECT_EQ(tNicePlanetAPI::DataJsonParaTexto("  "), "");
}

} // namespace
