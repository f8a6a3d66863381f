#pragma once
// A loopback peer that plays the socio-environmental monitoring service (login, new request,
// request state, monitoring), the "SMGEO" API and its resources pointing at it, and a reader of
// the integration log.
#include "platform/db/engine/Connection.h"
#include "tests/platform/net/LoopbackServers.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace monitoramentotest {

inline constexpr const char* kToken = "tok-6f1c9a";
inline constexpr const char* kSenha = "s3nh@-monit";
inline constexpr const char* kCar = "MS-50001-ABCD";

struct Pedido {
    std::string method, target, body, token, contentType;
    std::map<std::string, std::string> campos; // a multipart form's fields (a file: "name=...;" + content)
};

struct LinhaLog {
    long long recurso = 0;
    std::string identificador, chave, situacao, envio, retorno, mensagem;
};

class ServicoMonitoramento {
public:
    ServicoMonitoramento(); // started, the login answering with kToken
    // The API row "SMGEO" (key 50) on url (the peer's by default), its resources (51 to 54 under
    // "smgeo/...") and the purchase parameters' key of the API.
    void configura(platform::db::Connection& c, const std::string& url = {});
    // The answer of a path: "/smgeo/auth", "/smgeo/solicitacao", "/smgeo/solicitacao/consulta/",
    // "/smgeo/monitoramento/" (the last two for any request id).
    // A path that ends in "/" answers every path under it.
    void responde(const std::string& caminho, int status, std::string body);
    // One more resource of the API (key, name, path under the peer's URL).
    void recurso(platform::db::Connection& c, int id, const std::string& nome, const std::string& caminho);
    std::vector<Pedido> recebidos();

    nettest::HttpPeer peer;

private:
    struct Resposta {
        int status = 200;
        std::string body;
    };
    std::mutex mutex_;
    std::vector<Pedido> pedidos_;
    std::map<std::string, Resposta> respostas_;
};

// The service's ids of an order's property ("FAZ-9", link "V-3") and of its seller ("PEC-7").
void CadastraIds(platform::db::Connection& c, const std::string& ordem);

// Every log row, read on the given session.
std::vector<LinhaLog> LogIntegracao(platform::db::Connection& c);

} // namespace monitoramentotest
