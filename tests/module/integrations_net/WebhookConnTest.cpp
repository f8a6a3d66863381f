// The webhook connection: requests, answer checks and the integration log.
#include "module/integrations/Webhooks.API.Conn.h"
#include "platform/net/Json.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Secret.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/integrations_net/WebhookSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>

using platform::db::Value;
using platform::net::Json;
using zepta::integrations::ClassificaStatus;
using zepta::integrations::TConexao;
using namespace webhooktest;

namespace {

const char* kForaDoPadrao = "Atenção Json fora do padrão esperado pelo Quorvant ERP! Campos esperados: status e "
                            "message, por favor verifique!";

Json Documento() { return Json::parse(R"({"documento":"OrdemCompraAnimais","operacao":"insert","id_integracao":55})"); }

class ConexaoTest : public WebhookTest {
protected:
    // Runs a request and gives its result, or the message it raised prefixed by "raise: ".
    std::string envia(TConexao& c, const std::string& operacao = "I", const std::string& chave = "55",
                      const std::string& jsonRetorno = "N", int* statusOut = nullptr,
                      const std::string& metodoLog = "I")
    {
        int status = -7;
        std::string r;
        try {
            r = c.RequestJson("QuorvantWebhooks", operacao, kServico, chave, Documento(), status, metodoLog,
                              jsonRetorno);
        } catch (const std::exception& e) {
            r = std::string("raise: ") + e.what();
        }
        if (statusOut)
            *statusOut = status;
        return r;
    }
};

TEST(ClassificaStatus, BoundariesOfTheStatusTable)
{
    struct Caso {
        int status;
        const char* situacao;
        const char* ultima;
        int resolve;
    } casos[] = {
        {199, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {200, "Integração Concluida", "Integração OK", 0},
        {299, "Integração Concluida", "Integração OK", 0},
        {300, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {414, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {415, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {499, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {500, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {511, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {512, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {10061, "Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1},
    };
    for (const auto& c : casos) {
        const auto r = ClassificaStatus(c.status);
        EXPECT_EQ(r.situacao, c.situacao) << c.status;
        EXPECT_EQ(r.ultimaMensagem, c.ultima) << c.status;
        EXPECT_EQ(r.resolveIntegracao, c.resolve) << c.status;
    }
}

TEST(TConexaoTexts, OperationsHeadAndErrorDocument)
{
    EXPECT_EQ(TConexao::RetornaOperacao("D"), "delete");
    EXPECT_EQ(TConexao::RetornaOperacao("i"), "insert");
    EXPECT_EQ(TConexao::RetornaOperacao("U"), "update");
    EXPECT_EQ(TConexao::RetornaOperacao("X"), "update");
    EXPECT_EQ(platform::net::ToText(TConexao::RetornaHeadJson("Doc", "insert", "123")),
              R"({"documento":"Doc","operacao":"insert","id_integracao":123})");
    // A key that is not a number never reaches the document unquoted.
    EXPECT_THROW(TConexao::RetornaHeadJson("Doc", "insert", "1,\"x\":2"), platform::net::JsonError);
    // The message is escaped by the JSON writer.
    EXPECT_EQ(TConexao::JsonErro("a \"b\" \\ c"), R"({"errorCode":"404","status":"Erro","message":"a \"b\" \\ c"})");
}

TEST_F(ConexaoTest, AcceptedRequestIsSentOnceAndLoggedAsDone)
{
    configuraApi(urlPeer()); // stored with a trailing "/"
    responde(200, R"({"status":"OK","message":"Recebido"})");
    platform::sys::ScopedClock clock(platform::sys::encodeDateTime({2026, 3, 4, 10, 20, 30}));
    TConexao c(database);
    int status = 0;
    EXPECT_EQ(envia(c, "I", "55", "N", &status), "OK");
    EXPECT_EQ(status, 200);

    const auto got = recebidos();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, std::string("/") + kServico); // the slash is not doubled
    EXPECT_EQ(got[0].body, R"({"documento":"OrdemCompraAnimais","operacao":"insert","id_integracao":55})");
    EXPECT_EQ(got[0].authorization, "Basic aW50ZWdyYTpzM25oQA=="); // "integra:s3nh@": trimmed
    EXPECT_EQ(got[0].contentType, "application/json");
    EXPECT_EQ(got[0].accept, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(got[0].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(got[0].contentEncoding, "");

    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].recurso, 7);
    EXPECT_EQ(rows[0].identificador, "INCLUSÃO");
    EXPECT_EQ(rows[0].chave, "55");
    EXPECT_EQ(rows[0].situacao, "Integração Concluida");
    EXPECT_EQ(rows[0].envio, got[0].body);
    EXPECT_EQ(rows[0].retorno, R"({"status":"OK","message":"Recebido"})");
    EXPECT_EQ(rows[0].mensagem, rows[0].retorno);
    EXPECT_EQ(rows[0].resolve, 0);
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Integração OK");
    EXPECT_EQ(recursoColuna("PONTEIRO_INTEGRACAO"), "04/03/2026 10:20:30");
    EXPECT_EQ(db().queryValue("SELECT TO_CHAR(TIMESTAMP_LOG, 'DD/MM/YYYY HH24:MI:SS') FROM ZEPTA_MAT.INTEGRACAO_LOG")
                  .asText(),
              "04/03/2026 10:20:30");
}

TEST_F(ConexaoTest, AnswerFormsAndWhatTheyGive)
{
    struct Caso {
        const char* resposta;
        const char* jsonRetorno;
        std::string esperado;
        size_t linhas;
    } casos[] = {
        // The first "mensagem" is renamed, so the check passes.
        {R"({"status":"OK","mensagem":"ok"})", "N", "OK", 1},
        // Not "N": the whole (renamed) answer.
        {R"({"status":"OK","mensagem":"ok"})", "S", R"({"status":"OK","message":"ok"})", 1},
        // No "status" pair, though the word is there.
        {R"({"situacao":"status","message":"x"})", "N", R"({"situacao":"status","message":"x"})", 1},
        // Refused by the service: the reason raises, two rows.
        {R"({"status":"ERRO","message":"Pedido recusado"})", "N", "raise: Pedido recusado", 2},
        // Out of the expected form.
        {R"({"status":"OK"})", "N", std::string("raise: ") + kForaDoPadrao, 1},
        // Both words, but not a JSON object.
        {"status message", "N", "raise: Retorno do Quorvant ERP não é um objeto Json válido.", 2},
    };
    for (const auto& k : casos) {
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde(200, k.resposta);
        TConexao c(database);
        EXPECT_EQ(envia(c, "I", "55", k.jsonRetorno), k.esperado) << k.resposta;
        EXPECT_EQ(log().size(), k.linhas) << k.resposta;
    }
}

TEST_F(ConexaoTest, RefusalLeavesTheAnswerRowThenAnErrorRow)
{
    responde(200, R"({"status":"ERRO","message":"Pedido recusado"})");
    TConexao c(database);
    EXPECT_EQ(envia(c), "raise: Pedido recusado");
    const auto rows = log();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].situacao, "Integração Concluida");
    EXPECT_EQ(rows[0].retorno, R"({"status":"ERRO","message":"Pedido recusado"})");
    EXPECT_EQ(rows[1].situacao, "Integração Pendente (Cliente)"); // 404
    EXPECT_EQ(rows[1].retorno, TConexao::JsonErro("Pedido recusado"));
    EXPECT_EQ(rows[1].mensagem, rows[1].retorno);
    EXPECT_EQ(rows[1].resolve, 1);
}

TEST_F(ConexaoTest, AnswerOutOfFormIsLoggedWithTheAnswerAndTheMessage)
{
    responde(200, "tudo certo");
    TConexao c(database);
    EXPECT_EQ(envia(c), std::string("raise: ") + kForaDoPadrao);
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].retorno, "tudo certo");
    EXPECT_EQ(rows[0].mensagem, kForaDoPadrao);
    EXPECT_EQ(rows[0].situacao, "Integração Pendente (Cliente)");
}

TEST_F(ConexaoTest, HttpErrorStatusesReturnTheBodyAndLogOneRow)
{
    struct Caso {
        int status;
        const char* body;
        std::string esperado;
        const char* situacao;
    } casos[] = {
        {403, "", TConexao::JsonErro("403 : Permissão negada"), "Integração Pendente (Cliente)"},
        {403, "  ", TConexao::JsonErro("403 : Permissão negada"), "Integração Pendente (Cliente)"},
        {404, R"({"erro":"rota"})", R"({"erro":"rota"})", "Integração Pendente (Cliente)"},
        {414, "longo", "longo", "Integração Pendente (Cliente)"},
        {415, "tipo", "tipo", "ERRO DESCONHECIDO"},
        {499, "x", "x", "ERRO DESCONHECIDO"},
        {500, "falha interna", "falha interna", "Integração Pendente (Servidor)"},
        {511, "rede", "rede", "Integração Pendente (Servidor)"},
        // An error body reading "OK" is never taken for a success.
        {500, "OK", TConexao::JsonErro("500 : OK"), "Integração Pendente (Servidor)"},
    };
    for (const auto& k : casos) {
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        responde(k.status, k.body, "text/plain");
        TConexao c(database);
        int status = 0;
        EXPECT_EQ(envia(c, "I", "55", "N", &status), k.esperado) << k.status;
        EXPECT_EQ(status, k.status);
        const auto rows = log();
        ASSERT_EQ(rows.size(), 1u) << k.status;
        EXPECT_EQ(rows[0].situacao, k.situacao) << k.status;
        EXPECT_EQ(rows[0].retorno, "");
        EXPECT_EQ(rows[0].mensagem, "");
        EXPECT_EQ(rows[0].envio, platform::net::ToText(Documento()));
    }
}

TEST_F(ConexaoTest, RefusedConnectionLogs10061ThenRaises)
{
    nettest::RefusingPort port;
    configuraApi("http://127.0.0.1:" + std::to_string(port.port()));
    TConexao c(database);
    const std::string r = envia(c);
    EXPECT_THAT(r, testing::StartsWith("raise: "));
    EXPECT_THAT(r, testing::Not(testing::HasSubstr("s3nh@")));
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].situacao, "Conexão Recusada (Servidor não está online)");
    EXPECT_EQ(rows[0].resolve, 1);
    EXPECT_EQ(rows[0].retorno, TConexao::JsonErro(r.substr(7), "")); // no HTTP status came
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Não Houve Integração");
}

// A time-out and an answer past the size limit are logged with the failure's text and no HTTP
// status in the error document: none came back.
TEST_F(ConexaoTest, FailuresWithoutAnHttpAnswerAreLoggedWithoutAStatusCode)
{
    nettest::SilentListener silent;
    struct Caso {
        const char* como;
        std::string url; // empty: the peer, answering 2 MB
        const char* texto;
    };
    const Caso casos[] = {
        {"time-out", "http://127.0.0.1:" + std::to_string(silent.port()) + "/", ""},
        {"answer past the size limit", "", "passou do limite de 1048576 bytes e foi recusada."},
    };
    responde(200, R"({"status":"OK","message":")" + std::string(2 * 1024 * 1024, 'x') + "\"}");
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.como);
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        configuraApi(k.url.empty() ? urlPeer() : k.url);
        TConexao c(database);
        c.TempoLimite = std::chrono::milliseconds(k.url.empty() ? 30'000 : 200);
        const std::string r = envia(c);
        ASSERT_THAT(r, testing::StartsWith("raise: "));
        EXPECT_THAT(r, testing::HasSubstr(k.texto));
        const auto rows = log();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].situacao, "Integração Pendente (Cliente)"); // logged as 404
        EXPECT_EQ(rows[0].retorno, TConexao::JsonErro(r.substr(7), ""));
        EXPECT_THAT(rows[0].retorno, testing::HasSubstr(R"("errorCode":"")"));
    }
}

TEST_F(ConexaoTest, LogRowsSurviveARollbackOfTheCallersTransaction)
{
    responde(200, R"({"status":"ERRO","message":"não"})");
    db().begin();
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (900, 'Transitória')");
    {
        TConexao c(database);
        EXPECT_EQ(envia(c), "raise: não");
    }
    db().rollback();
    EXPECT_TRUE(db().queryValue("SELECT NOME FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = 900").isNull());
    EXPECT_EQ(log().size(), 2u);
    // The error row superseded nothing (the answer's row was done), so it updated the resource.
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Integração com pendências");
}

TEST_F(ConexaoTest, ANewRequestSupersedesThePendingRowsOfTheSameKey)
{
    responde(500, "fora");
    {
        TConexao c(database);
        EXPECT_EQ(envia(c, "I", "55"), "fora");
        EXPECT_EQ(envia(c, "I", "56"), "fora");
    }
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Integração com pendências");
    const std::string ponteiro = recursoColuna("PONTEIRO_INTEGRACAO");
    responde(200, R"({"status":"OK","message":"ok"})");
    {
        platform::sys::ScopedClock later(platform::sys::encodeDateTime({2030, 1, 1, 0, 0, 0}));
        TConexao c(database);
        EXPECT_EQ(envia(c, "I", "55"), "OK");
        // Another kind for key 56 supersedes nothing.
        EXPECT_EQ(envia(c, "U", "56", "N", nullptr, "U"), "OK");
    }
    const auto rows = log();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].resolve, 0);
    EXPECT_EQ(rows[0].idResolve, rows[2].id);
    EXPECT_EQ(rows[1].resolve, 1); // key 56, kind INCLUSÃO: still pending
    EXPECT_EQ(rows[1].idResolve, 0);
    EXPECT_EQ(rows[3].identificador, "ALTERAÇÃO");
    // Only the ALTERAÇÃO row, which superseded nothing, updated the resource.
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Integração OK");
    EXPECT_NE(recursoColuna("PONTEIRO_INTEGRACAO"), ponteiro);
}

TEST_F(ConexaoTest, SupersedingRequestLeavesTheResourceAsItWas)
{
    responde(500, "fora");
    {
        TConexao c(database);
        envia(c, "I", "55");
    }
    const std::string ponteiro = recursoColuna("PONTEIRO_INTEGRACAO");
    responde(200, R"({"status":"OK","message":"ok"})");
    {
        platform::sys::ScopedClock later(platform::sys::encodeDateTime({2030, 1, 1, 0, 0, 0}));
        TConexao c(database);
        EXPECT_EQ(envia(c, "I", "55"), "OK");
    }
    EXPECT_EQ(recursoColuna("ULTIMA_MENSAGEM"), "Integração com pendências");
    EXPECT_EQ(recursoColuna("PONTEIRO_INTEGRACAO"), ponteiro);
}

TEST_F(ConexaoTest, NoUrlGivesTheErrorDocumentWithoutRequestOrRow)
{
    for (const char* url : {"", "/"}) {
        configuraApi(url);
        TConexao c(database);
        int status = 0;
        EXPECT_EQ(envia(c, "I", "55", "N", &status), TConexao::JsonErro("URL API não informado.")) << url;
        EXPECT_EQ(status, -7);
    }
    db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_API");
    TConexao c(database);
    EXPECT_EQ(envia(c), TConexao::JsonErro("URL API não informado."));
    EXPECT_TRUE(recebidos().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(ConexaoTest, ResourceNotFoundByItsPathIsSentButNotLogged)
{
    db().execute("UPDATE ZEPTA_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = 'outro/caminho'");
    responde(200, R"({"status":"OK","message":"ok"})");
    TConexao c(database);
    EXPECT_EQ(envia(c), "OK");
    EXPECT_EQ(recebidos().size(), 1u);
    EXPECT_TRUE(log().empty());
}

TEST_F(ConexaoTest, LettersWithoutAMethodSendNothing)
{
    TConexao c(database);
    int status = 0;
    EXPECT_EQ(envia(c, "G", "55", "N", &status, "G"), std::string("raise: ") + kForaDoPadrao);
    EXPECT_EQ(status, -1); // the client has had no answer yet
    EXPECT_TRUE(recebidos().empty());
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "CONSULTA");
}

TEST_F(ConexaoTest, MethodsByLetter)
{
    responde(200, R"({"status":"OK","message":"ok"})");
    TConexao c(database);
    EXPECT_EQ(envia(c, "U", "55", "N", nullptr, "U"), "OK");
    EXPECT_EQ(envia(c, "D", "55", "N", nullptr, "D"), "OK");
    const auto got = recebidos();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].method, "PUT");
    EXPECT_EQ(got[1].method, "DELETE");
    EXPECT_EQ(got[1].body, platform::net::ToText(Documento()));
    const auto rows = log();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].identificador, "ALTERAÇÃO");
    EXPECT_EQ(rows[1].identificador, "EXCLUSÃO");
}

TEST_F(ConexaoTest, NoSecretReachesTheLog)
{
    responde(401, "", "text/plain");
    TConexao c(database);
    envia(c);
    responde(200, "sem padrao");
    envia(c);
    auto other = openAsDemo();
    auto st = other.prepare("SELECT * FROM ZEPTA_MAT.INTEGRACAO_LOG");
    int rows = 0;
    while (st.step()) {
        ++rows;
        for (int i = 0; i < st.columnCount(); ++i) {
            const std::string v = st.value(i).asText();
            EXPECT_EQ(v.find("s3nh@"), std::string::npos);
            EXPECT_EQ(v.find("aW50ZWdyYTpzM25oQA"), std::string::npos);
            EXPECT_EQ(v.find("Authorization"), std::string::npos);
        }
    }
    EXPECT_EQ(rows, 2);
}

TEST_F(ConexaoTest, ResourceCheckAndServicePath)
{
    TConexao c(database);
    EXPECT_TRUE(c.RecursoHabilitado("quorvant", "ordemcompraanimais"));
    EXPECT_FALSE(c.RecursoHabilitado("Quorvant", "Outro"));
    EXPECT_FALSE(c.RecursoHabilitado("Quorvant%", "OrdemCompraAnimais"));
    EXPECT_EQ(c.RetornaNomeServico("QuorvantWebhooks", "OrdemCompraAnimais"), kServico);
    EXPECT_EQ(c.RetornaNomeServico("QuorvantWebhooks", "Outro"), "Outro");
    configuraApi("");
    EXPECT_FALSE(c.RecursoHabilitado("QuorvantWebhooks", "OrdemCompraAnimais"));
}

} // namespace

namespace {

TEST_F(ConexaoTest, UntrustedCertificateIsAFailureNotASuccess)
{
    const std::string dir = NET_TEST_DATA;
    nettest::HttpPeer tls((dir + "/loopback-cert.pem").c_str(), (dir + "/loopback-key.pem").c_str());
    tls.server().Post(std::string("/") + kServico, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"OK","message":"ok"})", "application/json");
    });
    tls.start();
    configuraApi(tls.url("/"));
    TConexao c(database);
    EXPECT_THAT(envia(c), testing::StartsWith("raise: "));
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resolve, 1);
}

} // namespace

namespace {

// The installation's credential key for a test (environment), put back afterwards.
struct ChaveCredenciais {
    explicit ChaveCredenciais(const std::string& hex) { ::setenv("ZEPTA_CREDENTIAL_KEY", hex.c_str(), 1); }
    ~ChaveCredenciais() { ::unsetenv("ZEPTA_CREDENTIAL_KEY"); }
};
const std::string kChave(64, 'c');

std::string senhaGuardada(platform::db::Connection& c)
{
    return c.queryValue("SELECT SENHA FROM ZEPTA_MAT.INTEGRACAO_API WHERE NOME = 'QuorvantWebhooks'").asText();
}

} // namespace

TEST_F(ConexaoTest, APasswordInTheClearIsSealedTheFirstTimeItIsReadWithAKey)
{
    responde(200, R"({"status":"OK","message":"Recebido"})");
    {
        TConexao semChave(database); // without a key the row stays as it is and works
        EXPECT_EQ(envia(semChave), "OK");
        EXPECT_EQ(senhaGuardada(db()), " s3nh@ ");
    }
    ChaveCredenciais chave(kChave);
    TConexao c(database);
    EXPECT_EQ(envia(c), "OK");
    const std::string guardada = senhaGuardada(db());
    EXPECT_TRUE(platform::sys::IsSealedSecret(guardada)) << guardada;
    EXPECT_EQ(guardada.find("s3nh@"), std::string::npos);
    EXPECT_EQ(platform::sys::OpenSecret(*platform::sys::SecretKeyFromHex(kChave), guardada), "s3nh@");
    // the sealed row is opened where it is used: the service gets the same login as before
    EXPECT_EQ(envia(c), "OK");
    EXPECT_EQ(senhaGuardada(db()), guardada);
    const auto got = recebidos();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& r : got)
        EXPECT_EQ(r.authorization, "Basic aW50ZWdyYTpzM25oQA==");
}

TEST_F(ConexaoTest, ASealedPasswordWithoutItsKeyIsAClearRefusalAndNothingIsSent)
{
    const auto outra = platform::sys::SecretKeyFromHex(std::string(64, 'd'));
    db().execute("UPDATE ZEPTA_MAT.INTEGRACAO_API SET SENHA = :s WHERE NOME = 'QuorvantWebhooks'",
                 {{"s", Value(platform::sys::SealSecret(*outra, "s3nh@"))}});
    {
        TConexao c(database);
        EXPECT_EQ(envia(c),
                  "raise: A senha da API QuorvantWebhooks está cifrada e esta instalação não tem a chave "
                  "das credenciais (CREDENTIAL KEY).");
    }
    ChaveCredenciais chave(kChave);
    TConexao c(database);
    EXPECT_EQ(envia(c),
              "raise: A senha da API QuorvantWebhooks não pôde ser decifrada com a chave das credenciais "
              "desta instalação.");
    EXPECT_TRUE(recebidos().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(ConexaoTest, ALoginGoesOnlyOverHttpsOrToThisMachine)
{
    // plain http to another computer with a login: refused before anything is sent or logged
    configuraApi("http://webhooks.example.invalid/");
    TConexao c(database);
    EXPECT_EQ(envia(c),
              "raise: O serviço QuorvantWebhooks não foi chamado: login, senha ou token só vão por https ou "
              "para este computador, e o endereço webhooks.example.invalid:80 é http sem criptografia para "
              "outro computador.");
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(c.TalvezAceito());
    EXPECT_TRUE(recebidos().empty());
    // to this machine over http it goes (the loopback peer)
    configuraApi("http://localhost:" + urlPeer().substr(urlPeer().rfind(':') + 1));
    responde(200, R"({"status":"OK","message":"Recebido"})");
    EXPECT_EQ(envia(c), "OK");
}

TEST_F(ConexaoTest, TheScreenShowsTheServiceItWaitsForAndRepaintsMeanwhile)
{
    platform::ui::ScriptedDriver driver([](const std::string& what) { ADD_FAILURE() << what; });
    platform::ui::Application().SetDriver(&driver);
    responde(200, R"({"status":"OK","message":"Recebido"})");
    demora(300);
    TConexao c(database);
    EXPECT_EQ(envia(c), "OK");
    platform::ui::Application().SetDriver(nullptr);
    EXPECT_EQ(driver.Waits(), std::vector<std::string> {"Aguardando o serviço QuorvantWebhooks..."});
    EXPECT_GE(driver.WaitTicks(), 3); // about every 50 ms of the 300
    EXPECT_FALSE(driver.Waiting());
}

TEST_F(ConexaoTest, TheTimeLimitsAreTheInstallationsSettings)
{
    nettest::SilentListener silent;
    configuraApi("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    ::setenv("ZEPTA_WEBHOOK_TIMEOUT", "1", 1);
    TConexao c(database);
    ::unsetenv("ZEPTA_WEBHOOK_TIMEOUT");
    EXPECT_EQ(c.TempoLimite, std::chrono::seconds(1));
    EXPECT_EQ(c.TempoConexao, std::chrono::seconds(10));
    const auto antes = std::chrono::steady_clock::now();
    EXPECT_THAT(envia(c), testing::StartsWith("raise: "));
    const auto passou = std::chrono::steady_clock::now() - antes;
    EXPECT_GE(passou, std::chrono::milliseconds(900));
    EXPECT_LT(passou, std::chrono::seconds(5));
    EXPECT_TRUE(c.TalvezAceito());
}
