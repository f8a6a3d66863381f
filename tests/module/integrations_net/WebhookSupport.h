#pragma once
// A suite database copy with the webhook API and its resource pointing at a loopback peer, and
// readers of the integration log.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Connection.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/support/DbFixture.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace webhooktest {

inline constexpr const char* kServico = "api/webhook/ordem-compra-animais";

// What the peer received.
struct Recebido {
    std::string method, path, body, authorization, contentType, accept, userAgent, contentEncoding;
};

struct LinhaLog {
    long long id = 0;
    long long recurso = 0;
    std::string identificador, chave, situacao, envio, retorno, mensagem;
    long long resolve = -1;
    long long idResolve = 0; // 0 when null
};

// The API row pointing at url (empty: NULL), user " integra ", password " s3nh@ "; and the order's
// resource on the service path.
void DefineApi(platform::db::Connection& c, const std::string& url);
void DefineRecurso(platform::db::Connection& c);

class WebhookTest : public zepta::test::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The API row's URL is set to url (empty: NULL), with user " integra " and password " s3nh@ ".
    void configuraApi(const std::string& url);
    // The peer answers every method on the service path with this status, type and body.
    void responde(int status, std::string body, std::string type = "application/json");
    std::string urlPeer() const { return peer_->url("/"); }
    // The peer answers this long after a request came (a slow service).
    void demora(int ms) { atrasoMs_ = ms; }

    std::vector<LinhaLog> log();
    std::string recursoColuna(const char* column);

    std::vector<Recebido> recebidos();

    platform::db::DatabaseComponent database;
    std::unique_ptr<nettest::HttpPeer> peer_;

private:
    std::mutex mutex_;
    std::vector<Recebido> recebidos_;
    int status_ = 200;
    std::atomic<int> atrasoMs_ {0};
    std::string body_, type_;
};

} // namespace webhooktest
