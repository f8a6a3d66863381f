// The approval of an order from the main screen with the webhook service on a loopback peer: the
// document is sent inside the approval's transaction, and any failure of the service rolls the
// approval back whole with the service's or the connection's reason.
#include "module/frame/U_Erro.h"
#include "module/purchase_orders/U_LoginOrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "tests/module/integrations_net/WebhookSupport.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <mutex>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class AprovacaoWebhook : public zepta::test::TelaOrdemCompraTest {
protected:
    std::unique_ptr<nettest::HttpPeer> peer;
    std::mutex mutex;
    std::vector<std::string> corpos;
    int status = 200;
    std::string resposta = R"({"status":"OK","message":"ok"})";
    std::string tipo = "application/json";

    void preparaBanco() override
    {
        peer = std::make_unique<nettest::HttpPeer>();
        peer->server().Post(std::string("/") + webhooktest::kServico,
                            [this](const httplib::Request& req, httplib::Response& res) {
                                std::lock_guard<std::mutex> lock(mutex);
                                corpos.push_back(req.body);
                                res.status = status;
                                res.set_content(resposta, tipo);
                            });
        peer->start();
        webhooktest::DefineApi(db(), peer->url("/"));
        webhooktest::DefineRecurso(db());
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
        TF_OrdemCompraDetalhe::TempoLimiteWebhook = std::chrono::milliseconds(300);
    }
    void TearDown() override
    {
        TelaOrdemCompraTest::TearDown();
        TF_OrdemCompraDetalhe::TempoLimiteWebhook = std::chrono::milliseconds(30'000);
        peer.reset();
    }
    size_t enviados()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return corpos.size();
    }
    long long aprovacoes(double id)
    {
        return db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                               {{"id", db::Value(id)}}).asInteger();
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

TEST_F(AprovacaoWebhook, EveryFailureOfTheServiceRollsTheApprovalBackWithItsReason)
{
    nettest::RefusingPort recusa;
    nettest::SilentListener mudo;
    struct Caso {
        const char* como;
        int status;
        std::string resposta, tipo, url;   // url empty: the peer
        std::string motivo;                // the reason after the prefix, when known
    };
    const Caso casos[] = {
        {"refused by the service", 200, R"({"status":"ERRO","message":"Fornecedor bloqueado"})", "application/json", "",
         "Fornecedor bloqueado"},
        {"HTTP error", 500, "OK", "text/plain", "", ""},
        {"bad JSON", 200, "{nao e json", "application/json", "", ""},
        {"refused connection", 200, "", "", "http://127.0.0.1:" + std::to_string(recusa.port()), ""},
        {"time-out", 200, "", "", "http://127.0.0.1:" + std::to_string(mudo.port()), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        status = c.status;
        resposta = c.resposta;
        tipo = c.tipo;
        webhooktest::DefineApi(db(), c.url.empty() ? peer->url("/") : c.url);
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
        const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        aprova("Deseja aprovar a ordem selecionada?", "Erro ao comunicar com o WebHooks \r" + c.motivo);
        driver.VerifyAllUsed();
        EXPECT_GT(mostrado.size(), std::string("Erro ao comunicar com o WebHooks \r").size()) << "a reason is given";
        EXPECT_EQ(gravada(id), "FE");
        EXPECT_EQ(aprovacoes(id), 0);
        EXPECT_EQ(tela->MainTable.FieldByName("Situação").AsString(), "FE");
        EXPECT_FALSE(tela->MainTable.UpdatesPending());
    }
}

TEST_F(AprovacaoWebhook, WithoutTheResourceTheApprovalSendsNothing)
{
    webhooktest::DefineApi(db(), "");
    ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("FE")));
    const double id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
    aprova("Deseja aprovar a ordem selecionada?");
    EXPECT_EQ(gravada(id), "AP");
    EXPECT_EQ(enviados(), 0u);
}

} // namespace
