// The approval of an order from the main screen with the webhook service on a loopback peer: the
// step is written as pending in a short transaction that checks the order's stored situation, the
// document goes with no transaction open, and the step is stored after the service's "OK". Any
// failure of the service leaves the order as it was with the service's or the connection's
// reason; a call that may have been accepted is undone by the opposite document within the call's
// limit plus its connect time; a process killed at any write leaves the order and the service
// agreeing once the workspace opens again.
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/engine/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalFormat.h"
#include "tests/module/integrations_net/WebhookSupport.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {
// The approval's time limit in use, which a test that reaches a limit shortens for its own case.
constexpr std::chrono::milliseconds kLimite {30'000};
// The leases of the approvals' steps, one an order.
constexpr const char* kArrendamento = "APROVACAO_WEBHOOK_PENDENTE";

class AprovacaoWebhook : public zepta::test::TelaOrdemCompraTest {
protected:
    // One answer of the peer; the requests take the scripted ones in turn, then `padrao`.
    struct Resposta {
        int status = 200;
        std::string corpo = R"({"status":"OK","message":"ok"})";
        std::string tipo = "application/json";
        int atrasoMs = 0;
        std::function<void()> durante; // runs while the request waits for its answer
    };
    std::unique_ptr<nettest::HttpPeer> peer;
    std::mutex mutex;
    std::vector<std::string> corpos, chaves;
    std::deque<Resposta> roteiro;
    Resposta padrao;
    int& status = padrao.status;
    std::string& resposta = padrao.corpo;
    std::string& tipo = padrao.tipo;

    void preparaBanco() override
    {
        peer = std::make_unique<nettest::HttpPeer>();
        peer->server().Post(std::string("/") + webhooktest::kServico,
                            [this](const httplib::Request& req, httplib::Response& res) {
                                Resposta r;
                                {
                                    std::lock_guard<std::mutex> lock(mutex);
                                    corpos.push_back(req.body);
                                    chaves.push_back(req.get_header_value("Idempotency-Key"));
                                    r = padrao;
                                    if (!roteiro.empty()) {
                                        r = roteiro.front();
                                        roteiro.pop_front();
                                    }
                                }
                                if (r.durante)
                                    r.durante();
                                if (r.atrasoMs)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(r.atrasoMs));
                                res.status = r.status;
                                if (r.status >= 300 && r.status < 400)
                                    res.set_header("Location", "/outro-lugar");
                                if (!r.corpo.empty())
                                    res.set_content(r.corpo, r.tipo);
                            });
        peer->start();
        webhooktest::DefineApi(db(), peer->url("/"));
        webhooktest::DefineRecurso(db());
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
    }
    void TearDown() override
    {
        TelaOrdemCompraTest::TearDown();
        TOrdemCompraCicloVida::TempoLimiteWebhook.reset();
        TOrdemCompraCicloVida::TempoConexaoWebhook.reset();
        TOrdemCompraCicloVida::PrazoAcertoAoAbrir = std::chrono::milliseconds(3000);
        peer.reset();
    }
    size_t enviados()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return corpos.size();
    }
    long long aprovacoes(double id)
    {
        return db()
            .queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asInteger();
    }
    // The kind and the length of the answer kept of each log row of the order.
    std::vector<std::pair<std::string, size_t>> logOrdem(double id)
    {
        auto st = db().prepare("SELECT IDENTIFICADOR, NVL(LENGTH(JSON_RETORNO), 0) FROM ZEPTA_MAT.INTEGRACAO_LOG"
                               " WHERE CHAVE = :c ORDER BY ID_INTEGRACAO_LOG");
        st.bind("c", db::Value(platform::sys::floatToStr(id)));
        std::vector<std::pair<std::string, size_t>> out;
        while (st.step())
            out.emplace_back(st.value(0).asText(), static_cast<size_t>(st.value(1).asInteger()));
        return out;
    }
    long long pendentes(double id)
    {
        return db()
            .queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asInteger();
    }
    // Whether the service holds the order approved: the last document it accepted for the order
    // (every answer of the peer is "OK" where this is asked), else what it held before.
    bool servicoAprovou(double id, bool antes)
    {
        const std::string chave = "\"id_integracao\":" + platform::sys::floatToStr(id) + ",";
        std::lock_guard<std::mutex> lock(mutex);
        for (auto c = corpos.rbegin(); c != corpos.rend(); ++c)
            if (c->find(chave) != std::string::npos)
                return c->find(R"("operacao":"insert")") != std::string::npos;
        return antes;
    }
    // The workspace closed and opened again, as after the program was started again.
    void reabre()
    {
        tela->Close();
        tela->Free();
        tela = nullptr;
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
    }
    // The approve button with the user's own re-login and a Yes to its question; `erro`: the
    // start of the error dialog's text expected after it, which is kept in `mostrado`.
    std::string mostrado;
    void aprova(const char* pergunta, const std::string& erro = {})
    {
        driver.OnModal("TF_LoginOrdemCompra", [](ui::TForm& f) {
            auto& d = static_cast<TF_LoginOrdemCompra&>(f);
            ASSERT_TRUE(d.UserFocus(d.Edit2));
            d.TypeText("demo");
            d.B_Ok->UserClick();
        });
        driver.Answer(ui::mrYes, pergunta);
        if (!erro.empty())
            driver.OnModal("F_Erro", [this, erro](ui::TForm& f) {
                auto& e = static_cast<zepta::frame::TF_Erro&>(f);
                mostrado = e.Memo1->Text();
                EXPECT_EQ(mostrado.rfind(erro, 0), 0u) << mostrado;
                e.B_OK->UserClick();
            });
        tela->SpeedButton4->UserClick();
    }
};

TEST_F(AprovacaoWebhook, ApprovalAndItsUndoSendTheDocumentAndCommit)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    aprova("Deseja aprovar a ordem selecionada?");
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(aprovacoes(id), 1);
    ASSERT_EQ(enviados(), 1u);
    aprova("Deseja desfazer aprovação?");
    EXPECT_EQ(gravada(id), "FE");
    EXPECT_EQ(aprovacoes(id), 2);
    EXPECT_EQ(enviados(), 2u);
    EXPECT_EQ(tela->MainTable.FieldByName("Situação").AsString(), "FE");
}

TEST_F(AprovacaoWebhook, EveryFailureOfTheServiceLeavesTheOrderAsItWasWithItsReason)
{
    nettest::RefusingPort recusa;
    nettest::SilentListener mudo;
    const std::string contrario = "O documento contrário foi enviado ao WebHooks.";
    struct Caso {
        const char* como;
        Resposta primeira; // the answer to the approval's document
        std::string url; // empty: the peer
        std::string motivo; // the message's reason
        bool contrarioEnviado; // the opposite document was sent (and logged)
        // The client's limit: short only where the case is about reaching it, so that a slow
        // machine does not turn a quick answer into a time-out.
        std::chrono::milliseconds limite = kLimite;
    };
    const auto r = [](int status, std::string corpo, std::string tipo = "application/json", int atraso = 0) {
        Resposta x;
        x.status = status;
        x.corpo = std::move(corpo);
        x.tipo = std::move(tipo);
        x.atrasoMs = atraso;
        return x;
    };
    const Caso casos[] = {
        {"refused by the service", r(200, R"({"status":"ERRO","message":"Fornecedor bloqueado"})"), "",
         "Fornecedor bloqueado", false},
        {"HTTP error", r(500, "OK", "text/plain"), "", "500 : OK", false},
        {"not found", r(404, ""), "", "404 : Not Found", false},
        {"redirect", r(302, ""), "", "302 : Found", false},
        {"answer out of form", r(200, "{nao e json"), "",
         "Atenção Json fora do padrão esperado pelo Quorvant ERP! Campos esperados: status e message, por favor "
         "verifique!",
         true},
        {"malformed JSON", r(200, R"({"status": "OK", "message": )"), "",
         "Retorno do Quorvant ERP não é um objeto Json válido.", true},
        {"late OK", r(200, R"({"status":"OK","message":"tarde"})", "application/json", 900), "", "", true,
         std::chrono::milliseconds(300)},
        {"2 MB answer", r(200, R"({"status":"OK","message":")" + std::string(2 * 1024 * 1024, 'x') + "\"}"), "",
         "passou do limite de 1048576 bytes e foi recusada.", true},
        {"refused connection", r(200, ""), "http://127.0.0.1:" + std::to_string(recusa.port()),
         "Não foi possível conectar ao servidor 127.0.0.1:" + std::to_string(recusa.port()) +
             ": o serviço não está no ar ou o endereço cadastrado para ele está errado. Verifique",
         false},
        {"hang", r(200, ""), "http://127.0.0.1:" + std::to_string(mudo.port()), "", true,
         std::chrono::milliseconds(300)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        TOrdemCompraCicloVida::TempoLimiteWebhook = c.limite;
        {
            std::lock_guard<std::mutex> lock(mutex);
            roteiro = {c.primeira};
            corpos.clear();
        }
        db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_LOG");
        webhooktest::DefineApi(db(), c.url.empty() ? peer->url("/") : c.url);
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
        marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        aprova("Deseja aprovar a ordem selecionada?", "Erro ao comunicar com o WebHooks \r");
        driver.VerifyAllUsed();
        EXPECT_GT(mostrado.size(), std::string("Erro ao comunicar com o WebHooks \r").size()) << "a reason is given";
        EXPECT_NE(mostrado.find(c.motivo), std::string::npos) << mostrado;
        for (const char* ingles : {"Failed to", "Couldn't", "after ", "timed out", "Connection"})
            EXPECT_EQ(mostrado.find(ingles), std::string::npos) << "the network library's words: " << mostrado;
        EXPECT_EQ(gravada(id), "FE");
        EXPECT_EQ(aprovacoes(id), 0);
        EXPECT_EQ(tela->MainTable.FieldByName("Situação").AsString(), "FE");
        EXPECT_FALSE(tela->MainTable.UpdatesPending());
        // The log tells each document sent and how it ended; the opposite one is an "EXCLUSÃO".
        int inclusoes = 0, exclusoes = 0;
        for (const auto& linha : logOrdem(id)) {
            (linha.first == "INCLUSÃO" ? inclusoes : exclusoes)++;
            EXPECT_LE(linha.second, 64u * 1024) << "the log keeps a bounded part of the answer";
        }
        EXPECT_GE(inclusoes, 1);
        EXPECT_EQ(exclusoes > 0, c.contrarioEnviado);
        const bool contrarioAceito = c.contrarioEnviado && c.url.empty();
        EXPECT_EQ(mostrado.find(contrario) != std::string::npos, contrarioAceito) << mostrado;
        // each line of the text once
        std::vector<std::string> linhas;
        std::stringstream texto(mostrado);
        for (std::string l; std::getline(texto, l, '\r');)
            linhas.push_back(l);
        std::sort(linhas.begin(), linhas.end());
        EXPECT_EQ(std::adjacent_find(linhas.begin(), linhas.end()), linhas.end()) << mostrado;
        // a step the service may hold and was not told the opposite of stays pending, to be settled
        EXPECT_EQ(pendentes(id), c.contrarioEnviado && !contrarioAceito ? 1 : 0);
        db().execute("DELETE FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE");
        if (c.url.empty()) {
            std::lock_guard<std::mutex> lock(mutex);
            ASSERT_EQ(corpos.size(), c.contrarioEnviado ? 2u : 1u);
            EXPECT_NE(corpos[0].find(R"("operacao":"insert")"), std::string::npos);
            if (c.contrarioEnviado) {
                EXPECT_NE(corpos[1].find(R"("operacao":"delete")"), std::string::npos);
            }
        }
    }
}

// Two workstations on one database: B steps the order while A's workspace still shows it as it was;
// A's approval, or its undo, is refused with nothing sent.
TEST_F(AprovacaoWebhook, AStaleApprovalOrUndoSendsNothing)
{
    struct Caso {
        const char* como;
        const char* mostrada; // the situation A's workspace shows
        const char* deB; // what B stored meanwhile
        const char* pergunta;
    };
    const Caso casos[] = {
        {"undo after B undid", "AP", "FE", "Deseja desfazer aprovação?"},
        {"approve after B approved", "FE", "AP", "Deseja aprovar a ordem selecionada?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant(c.mostrada)));
        marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        const long long antes = aprovacoes(id);
        {
            auto b = openAsDemo(); // workstation B
            b.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                      {{"s", db::Value(c.deB)}, {"id", db::Value(id)}});
        }
        aprova(c.pergunta,
               "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro "
               "processo!");
        driver.VerifyAllUsed();
        EXPECT_EQ(mostrado,
                  "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!");
        EXPECT_EQ(enviados(), 0u) << "a document was sent";
        EXPECT_TRUE(logOrdem(id).empty());
        EXPECT_EQ(gravada(id), c.deB);
        EXPECT_EQ(aprovacoes(id), antes);
        EXPECT_EQ(tela->MainTable.FieldByName("Situação").AsString(), c.deB) << "the row takes the stored one";
    }
}

// While the service answers, another workstation reads the order as it was, and each document
// carries its log row's key.
TEST_F(AprovacaoWebhook, WhileTheServiceAnswersTheOrderIsReadAsItWas)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    std::string lidaPorB;
    Resposta lenta;
    lenta.durante = [&] {
        try {
            auto b = openAsDemo();
            lidaPorB = b.queryValue("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                                    {{"id", db::Value(id)}})
                           .asText();
        } catch (const std::exception& e) {
            lidaPorB = e.what();
        }
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        roteiro = {lenta};
    }
    aprova("Deseja aprovar a ordem selecionada?");
    EXPECT_EQ(lidaPorB, "FE");
    EXPECT_EQ(gravada(id), "AP");
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(chaves.size(), 1u);
    EXPECT_EQ(chaves[0], db().queryValue("SELECT MAX(ID_INTEGRACAO_LOG) FROM ZEPTA_MAT.INTEGRACAO_LOG").asText());
}

// A hung service holds the click for the call's limit, plus the connect time of the opposite
// document, never two limits.
TEST_F(AprovacaoWebhook, AHungServiceHoldsTheClickForTheLimitPlusTheConnectOfTheOppositeDocument)
{
    nettest::SilentListener mudo;
    // Limits long enough that the steps' own time (slow under a sanitizer on a busy machine) stays
    // well inside the margin, and short enough that two limits would pass the bound.
    constexpr std::chrono::milliseconds limite {1500}, conexao {300};
    TOrdemCompraCicloVida::TempoLimiteWebhook = limite;
    TOrdemCompraCicloVida::TempoConexaoWebhook = conexao;
    webhooktest::DefineApi(db(), "http://127.0.0.1:" + std::to_string(mudo.port()));
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    const auto inicio = std::chrono::steady_clock::now();
    aprova("Deseja aprovar a ordem selecionada?", "Erro ao comunicar com o WebHooks \r");
    const auto levou = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    EXPECT_GE(levou, limite);
    EXPECT_LT(levou, limite + conexao + std::chrono::milliseconds(1000)) << levou.count() << " ms";
    static_assert(limite + conexao + std::chrono::milliseconds(1000) < 2 * limite);
    EXPECT_EQ(gravada(id), "FE");
    // both documents went out and are logged: the approval and its opposite
    const auto linhas = logOrdem(id);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].first, "INCLUSÃO");
    EXPECT_EQ(linhas[1].first, "EXCLUSÃO");
}

TEST_F(AprovacaoWebhook, WithoutTheResourceTheApprovalSendsNothing)
{
    webhooktest::DefineApi(db(), "");
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    marca(tela->MainTable.FieldByName("Número Ordem Compra").AsFloat());
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    aprova("Deseja aprovar a ordem selecionada?");
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(enviados(), 0u);
}

// A service that does not answer holds no lock: during the call another workstation, which waits
// for no lock at all, saves another order; the order being approved shows its step as pending.
TEST_F(AprovacaoWebhook, AHungServiceDoesNotHoldAnotherWorkstationsSave)
{
    TOrdemCompraCicloVida::TempoLimiteWebhook = std::chrono::milliseconds(300);
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    const double outra =
        db().queryValue(
                "SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO <> :id",
                {{"id", db::Value(id)}})
            .asNumber();
    std::string erroDeB = "not run";
    long long pendenteDuranteB = -1;
    Resposta muda;
    muda.atrasoMs = 900; // past the client's limit: no answer reaches it
    muda.durante = [&] {
        try {
            db::Connection::Options semEspera;
            semEspera.busyTimeoutMs = 0;
            auto b = db::Connection::open(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, semEspera);
            db::Transaction t(b);
            b.execute(
                "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'salva por B' WHERE ID_ORDEM_COMPRA_GADO = :id",
                {{"id", db::Value(outra)}});
            t.commit();
            pendenteDuranteB = b.queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE"
                                            " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                            {{"id", db::Value(id)}})
                                   .asInteger();
            erroDeB.clear();
        } catch (const std::exception& e) {
            erroDeB = e.what();
        }
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        roteiro = {muda};
    }
    aprova("Deseja aprovar a ordem selecionada?", "Erro ao comunicar com o WebHooks \r");
    EXPECT_EQ(erroDeB, "");
    EXPECT_EQ(pendenteDuranteB, 1);
    EXPECT_EQ(db().queryValue("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                              {{"id", db::Value(outra)}})
                  .asText(),
              "salva por B");
    EXPECT_EQ(gravada(id), "FE");
}

// A step of the order under way in another process (it holds the order's lease) refuses this
// one's approval before anything is sent, and a close or cancel of the order too, however old the
// row's date; once the lease is free (that process ended), the approval settles the row first (the
// log shows no accepted document: the opposite is sent), then runs, however new the row's date.
TEST_F(AprovacaoWebhook, AStepUnderWayInAnotherProcessRefusesTheOrdersStepsUntilItsLeaseIsFree)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    db().execute("INSERT INTO ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE (ID_ORDEM_COMPRA_GADO, OPERACAO,"
                 " SITUACAO_ANTERIOR, ID_INTEGRACAO_LOG, SESSAO, USUARIO, DATA)"
                 " VALUES (:id, 'I', 'FE', 999999, 'OUTRA-ESTACAO/1', 'DEMO', SYSDATE - 1)",
                 {{"id", db::Value(id)}});
    auto deB = openAsDemo().tryLease(kArrendamento, static_cast<std::int64_t>(id));
    ASSERT_TRUE(deB.has_value());
    const char* const recusa =
        "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!";
    aprova("Deseja aprovar a ordem selecionada?", recusa);
    driver.VerifyAllUsed();
    EXPECT_EQ(mostrado, recusa);
    EXPECT_EQ(enviados(), 0u);
    EXPECT_EQ(pendentes(id), 1);
    reabre(); // the workspace's settling leaves it alone too
    EXPECT_EQ(pendentes(id), 1);
    EXPECT_EQ(enviados(), 0u);
    // the order's other steps are refused as well, by the package's runner
    EXPECT_THROW(executaPasso("DESFAZER_FECHAR", id), std::runtime_error);
    EXPECT_EQ(gravada(id), "FE");

    deB.reset();
    db().execute("UPDATE ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE SET DATA = SYSDATE + 1");
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    marca(id);
    aprova("Deseja aprovar a ordem selecionada?");
    driver.VerifyAllUsed();
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(pendentes(id), 0);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_NE(corpos[0].find(R"("operacao":"delete")"), std::string::npos) << "the left-over step's opposite";
    EXPECT_NE(corpos[1].find(R"("operacao":"insert")"), std::string::npos);
}

// Two workstations whose clocks are 200 s apart: while A's approval waits for the service, B
// opens the workspace; B leaves A's pending step alone (nothing sent, the row kept), and A's "OK"
// stores the approval, which is what the service holds.
TEST_F(AprovacaoWebhook, TwoProcessesWhoseClocksDifferNeverSettleAStepUnderWay)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    marca(id);
    std::condition_variable cv;
    bool chegou = false, liberado = false;
    Resposta espera;
    espera.durante = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        chegou = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return liberado; });
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        roteiro = {espera};
    }
    const pid_t a = fork();
    ASSERT_NE(a, -1);
    if (a == 0) {
        // workstation A, its clock 100 s behind
        setenv("ClientName", "ESTACAO-A", 1);
        platform::sys::ScopedClock atrasado(platform::sys::Clock::now() - 100.0 / 86'400);
        aprova("Deseja aprovar a ordem selecionada?");
        _exit(gravada(id) == "AP" ? 0 : 1);
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return chegou; }));
    }
    {
        // workstation B, its clock 100 s ahead, opens the workspace while A waits
        platform::sys::ScopedClock adiantado(platform::sys::Clock::now() + 100.0 / 86'400);
        reabre();
    }
    EXPECT_EQ(pendentes(id), 1) << "B removed the live pending row";
    EXPECT_EQ(enviados(), 1u) << "B sent a document";
    {
        std::lock_guard<std::mutex> lock(mutex);
        liberado = true;
    }
    cv.notify_all();
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(pendentes(id), 0);
    EXPECT_TRUE(servicoAprovou(id, false));
    EXPECT_EQ(enviados(), 1u);
}

// The lease file removed, or another renamed over it, while A's approval waits for the service:
// B takes a lease of its own on the new file and settles A's live row as left over. B sends the
// opposite only once it has taken the row over, and A's "OK" then finds its row gone: the order is
// approved exactly when the service holds it approved, and nothing stays pending.
TEST_F(AprovacaoWebhook, AReplacedLeaseFileNeverSplitsTheOrderFromTheService)
{
    TOrdemCompraCicloVida::PrazoAcertoAoAbrir = std::chrono::milliseconds(20'000);
    const std::filesystem::path arquivo = folder() / (std::string(kArrendamento) + ".lease");
    for (const bool renomeia : {true, false}) {
        SCOPED_TRACE(renomeia ? "renamed over" : "removed");
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        marca(id);
        std::condition_variable cv;
        bool chegou = false, liberado = false;
        pid_t a = -1;
        int statusA = -1;
        Resposta espera; // A's document waits for B's settling
        espera.durante = [&] {
            std::unique_lock<std::mutex> lock(mutex);
            chegou = true;
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(60), [&] { return liberado; });
        };
        Resposta contrarioDeB; // B's opposite lets A go on, and answers once A has ended
        contrarioDeB.durante = [&] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                liberado = true;
            }
            cv.notify_all();
            waitpid(a, &statusA, 0);
        };
        {
            std::lock_guard<std::mutex> lock(mutex);
            roteiro = {espera, contrarioDeB};
            corpos.clear();
        }
        a = fork();
        ASSERT_NE(a, -1);
        if (a == 0) {
            setenv("ClientName", "ESTACAO-A", 1);
            driver.OnModal("F_Erro", [](ui::TForm& e) { static_cast<zepta::frame::TF_Erro&>(e).B_OK->UserClick(); });
            aprova("Deseja aprovar a ordem selecionada?");
            _exit(0);
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return chegou; }));
        }
        if (renomeia) {
            const std::filesystem::path outro = folder() / "outro.lease";
            std::ofstream(outro) << "";
            std::filesystem::rename(outro, arquivo);
        } else {
            std::filesystem::remove(arquivo);
        }
        reabre(); // workstation B
        {
            std::lock_guard<std::mutex> lock(mutex);
            liberado = true;
        }
        cv.notify_all();
        if (statusA == -1) {
            ASSERT_EQ(waitpid(a, &statusA, 0), a);
        }
        ASSERT_TRUE(WIFEXITED(statusA));
        const std::string s = gravada(id);
        EXPECT_EQ(s == "AP", servicoAprovou(id, false)) << s;
        EXPECT_EQ(s, "FE") << "B's opposite went before A's OK came";
        EXPECT_EQ(aprovacoes(id), 0);
        EXPECT_EQ(pendentes(id), 0);
    }
}

// Two approvals of one order clicked at once in two processes: one stores it, the other is told
// the situation changed (never a duplicate key), and only the winner's document goes.
TEST_F(AprovacaoWebhook, OfTwoApprovalsAtOnceTheLoserIsToldTheSituationChanged)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    marca(id);
    std::condition_variable cv;
    bool terminou = false;
    Resposta espera; // the winner's answer waits for the loser to end
    espera.durante = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return terminou; });
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        roteiro = {espera};
    }
    int largada[2];
    ASSERT_EQ(pipe(largada), 0);
    const char* const recusa =
        "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!";
    pid_t filhos[2];
    for (pid_t& f : filhos) {
        f = fork();
        ASSERT_NE(f, -1);
        if (f == 0) {
            close(largada[1]);
            char c;
            if (read(largada[0], &c, 1) != 1)
                _exit(9);
            driver.OnModal("F_Erro", [this](ui::TForm& e) {
                mostrado = static_cast<zepta::frame::TF_Erro&>(e).Memo1->Text();
                static_cast<zepta::frame::TF_Erro&>(e).B_OK->UserClick();
            });
            aprova("Deseja aprovar a ordem selecionada?");
            _exit(mostrado.empty() ? (gravada(id) == "AP" ? 0 : 1) : mostrado == recusa ? 3 : 4);
        }
    }
    close(largada[0]);
    ASSERT_EQ(write(largada[1], "xx", 2), 2);
    close(largada[1]);
    std::vector<int> codigos;
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        const pid_t f = waitpid(-1, &status, 0);
        ASSERT_TRUE(f == filhos[0] || f == filhos[1]);
        ASSERT_TRUE(WIFEXITED(status));
        codigos.push_back(WEXITSTATUS(status));
        {
            std::lock_guard<std::mutex> lock(mutex);
            terminou = true;
        }
        cv.notify_all();
    }
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<int> {0, 3}));
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(aprovacoes(id), 1);
    EXPECT_EQ(enviados(), 1u);
}

// The service's "OK" comes after the step's pending row was removed by someone else: the step is
// not stored, the service is told the opposite, and the user is told both.
TEST_F(AprovacaoWebhook, AStepWhosePendingRowIsGoneIsNotStoredAndItsOppositeIsSent)
{
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    marca(id);
    Resposta apaga;
    apaga.durante = [&] { openAsDemo().execute("DELETE FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE"); };
    {
        std::lock_guard<std::mutex> lock(mutex);
        roteiro = {apaga};
    }
    aprova("Deseja aprovar a ordem selecionada?", "ATENÇÃO! A etapa desta Ordem de Compra não foi gravada");
    driver.VerifyAllUsed();
    EXPECT_NE(mostrado.find("O documento contrário foi enviado ao WebHooks."), std::string::npos) << mostrado;
    EXPECT_EQ(gravada(id), "FE");
    EXPECT_EQ(aprovacoes(id), 0);
    EXPECT_FALSE(servicoAprovou(id, false));
    EXPECT_EQ(enviados(), 2u);
}

// Rows left behind while the service is down: an approval of such an order says the service could
// not be reached and the step will be settled; the workspace opens within its bound whatever the
// service does, the rows still pending.
TEST_F(AprovacaoWebhook, WithTheServiceDownALeftOverStepIsReportedAndTheWorkspaceStillOpensAtOnce)
{
    const auto deixa = [&](double id) {
        db().execute("INSERT INTO ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE (ID_ORDEM_COMPRA_GADO, OPERACAO,"
                     " SITUACAO_ANTERIOR, ID_INTEGRACAO_LOG, SESSAO, USUARIO, DATA)"
                     " VALUES (:id, 'I', 'FE', 999999, 'OUTRA-ESTACAO/1', 'DEMO', SYSDATE - 1)",
                     {{"id", db::Value(id)}});
    };
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    marca(id);
    deixa(id);
    {
        nettest::RefusingPort recusa;
        webhooktest::DefineApi(db(), "http://127.0.0.1:" + std::to_string(recusa.port()));
        aprova("Deseja aprovar a ordem selecionada?", "Erro ao comunicar com o WebHooks \r");
        driver.VerifyAllUsed();
        EXPECT_NE(mostrado.find("A etapa pendente desta Ordem de Compra não pôde ser acertada; ela será acertada"),
                  std::string::npos)
            << mostrado;
        EXPECT_EQ(mostrado.find("Outro processo"), std::string::npos) << mostrado;
        EXPECT_EQ(pendentes(id), 1);
        EXPECT_EQ(gravada(id), "FE");
    }
    // a hung service, each call's limit the installation's 30 s
    for (auto d = 0; d < 2; ++d)
        deixa(db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                              " WHERE ID_ORDEM_COMPRA_GADO NOT IN (SELECT ID_ORDEM_COMPRA_GADO FROM"
                              " ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE)")
                  .asNumber());
    nettest::SilentListener mudo;
    webhooktest::DefineApi(db(), "http://127.0.0.1:" + std::to_string(mudo.port()));
    constexpr std::chrono::milliseconds prazo {600};
    TOrdemCompraCicloVida::PrazoAcertoAoAbrir = prazo;
    const auto inicio = std::chrono::steady_clock::now();
    reabre();
    const auto levou = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    EXPECT_LT(levou, prazo + std::chrono::milliseconds(2000)) << levou.count() << " ms";
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE").asInteger(), 3);
}

// The program killed at each database write of an approval and of its undo (its own session's, the
// log's, a commit), and started again: once the workspace opens, nothing is pending, and the order
// is approved exactly when the service holds it approved, with the history row of the step when
// the step was stored.
TEST_F(AprovacaoWebhook, AKillAtAnyWriteOfTheApprovalOrItsUndoLeavesOrderAndServiceAgreeing)
{
    struct Caso {
        const char* de;
        const char* pergunta;
    };
    for (const Caso c :
         {Caso {"FE", "Deseja aprovar a ordem selecionada?"}, Caso {"AP", "Deseja desfazer aprovação?"}}) {
        SCOPED_TRACE(c.de);
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant(c.de)));
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        const bool antes = std::string(c.de) == "AP"; // the service holds what the order shows
        int mortes = 0;
        for (int escrita = 1;; ++escrita) {
            SCOPED_TRACE(escrita);
            ASSERT_LT(escrita, 200) << "the step never ends";
            db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                         {{"s", db::Value(c.de)}, {"id", db::Value(id)}});
            {
                std::lock_guard<std::mutex> lock(mutex);
                corpos.clear();
            }
            ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
            tomaSituacaoGravada(tela->MainTable);
            marca(id);
            const long long historico = aprovacoes(id);
            const pid_t filho = fork();
            ASSERT_NE(filho, -1);
            if (filho == 0) {
                int n = 0;
                db::Connection::setBeforeWrite([&n, escrita] {
                    if (++n == escrita)
                        _exit(77);
                });
                aprova(c.pergunta);
                _exit(gravada(id) != c.de ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(filho, &status, 0), filho);
            ASSERT_TRUE(WIFEXITED(status));
            const int codigo = WEXITSTATUS(status);
            ASSERT_TRUE(codigo == 77 || codigo == 0) << codigo;

            reabre(); // started again: the workspace settles what the killed one left
            const std::string s = gravada(id);
            EXPECT_EQ(pendentes(id), 0);
            EXPECT_EQ(s == "AP", servicoAprovou(id, antes)) << s;
            EXPECT_EQ(aprovacoes(id), historico + (s != c.de ? 1 : 0));
            if (codigo == 0)
                break;
            ++mortes;
        }
        EXPECT_GT(mortes, 5);
    }
}

} // namespace
