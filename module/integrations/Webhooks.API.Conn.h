#pragma once
// The connection to the product's webhook service: finds an outside API and its resources in
// the integration tables, sends a JSON document to a resource over HTTP with basic
// authentication (over https, or to this machine), checks the answer and writes one
// integration-log row for every request. The API's password is kept sealed with the
// installation's credential key and opened only for the request.
// The log is written through a second database session of its own, so that its rows stay when
// the caller's transaction on the shared connection rolls back.
#include "platform/db/engine/Connection.h"
#include "platform/net/Http.h"
#include "platform/net/Json.h"
#include "platform/sys/Secret.h"

#include <chrono>
#include <optional>
#include <string>

namespace platform::db {
class DatabaseComponent;
}

namespace zepta::integrations {

// What a log row records for an HTTP status (or 10061 for a refused connection).
struct ClassificacaoStatus {
    std::string situacao;
    std::string ultimaMensagem;
    int resolveIntegracao = 1;
};
ClassificacaoStatus ClassificaStatus(int status);

// The log kind's word for the first letter of an operation: "INCLUSÃO", "ALTERAÇÃO",
// "CONSULTA", "EXCLUSÃO", or "PATCH" for any other letter.
std::string IdentificadorLog(const std::string& AMetodoLog);

// The log status of a refused connection.
inline constexpr int kStatusConexaoRecusada = 10061;

class TConexao {
public:
    // Opens the second session with the login of the shared connection.
    explicit TConexao(platform::db::Connection& compartilhada);
    // The shared connection of a database component (the library's Database1 by default).
    explicit TConexao(platform::db::DatabaseComponent& database);
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    // A resource of that name under an API whose name contains ANomeApi and whose URL is set.
    bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // The service path of that resource; ANomeRecurso itself when there is none.
    std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);
    // "delete" for "D...", "insert" for "I...", "update" otherwise.
    static std::string RetornaOperacao(const std::string& AOperacao);
    // {"documento", "operacao", "id_integracao" as a number}; a key that is not a number is refused.
    static platform::net::Json RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                               const std::string& Aid_integracao);

    // Sends AJson to the resource AServico of the API ANomeApi and returns the answer text; see
    // the unit's notes. AStatusCode takes the HTTP status (or the log status of a failure).
    // A refused answer, an answer out of the expected form and a transport failure raise
    // std::runtime_error with their message after the request has been logged.
    std::string RequestJson(const std::string& ANomeApi, const std::string& AOperacao, const std::string& AServico,
                            const std::string& Aid_integracao, const platform::net::Json& AJson, int& AStatusCode,
                            const std::string& AMetodoLog, const std::string& AJsonRetorno);

    // The error document {"errorCode": codigo, "status": "Erro", "message": message}. A failure
    // with no HTTP answer at all (a time-out, a refused or broken connection, an answer past the
    // size limit) has an empty code: there was no status to tell.
    static std::string JsonErro(const std::string& mensagem, const std::string& codigo = "404");

    // Whether the log row `idLog` records an answer the service gave with "status" "OK": the
    // document was accepted. Read on `c`.
    static bool DocumentoAceito(platform::db::Connection& c, const platform::db::Value& idLog);
    // A log row that says how an interrupted request of kind AMetodoLog for `chave` was settled
    // (`mensagem`); it supersedes the rows of that kind and key still pending.
    void RegistraRetomada(const std::string& ANomeApi, const std::string& AServico, const std::string& AMetodoLog,
                          const std::string& chave, const std::string& mensagem);

    // The key of the next request's log row, taken beforehand by the caller (who records it
    // before the document goes); empty: a new one from the sequence.
    platform::db::Value IdLog;

    platform::db::Connection& Compartilhada() { return compartilhada_; }
    platform::db::Connection& Conexao() { return conexao_; }

    // After RequestJson: the document went out and no answer that can be read came back (a
    // time-out, a dropped connection, an answer out of form): the service may have accepted it.
    bool TalvezAceito() const { return talvezAceito_; }

    // Limits of every request, from the installation settings (10 s to connect, 30 s for the
    // whole request unless set): a silent service never holds the screen for ever.
    std::chrono::milliseconds TempoConexao {10'000};
    std::chrono::milliseconds TempoLimite {30'000};

private:
    void ConexaoAfterConnect();
    void GravaLogIntegracao(const std::string& AServico, const std::string& identificador, int status,
                            const std::string& chave, const std::string& jsonEnvio, const std::string& jsonRetorno,
                            const std::string& ANomeApi, const std::string& mensagem,
                            const platform::db::Value& idLog = {}, const ClassificacaoStatus* classificacao = nullptr);
    platform::db::Value ProximoIdLog();

    platform::db::Connection& compartilhada_;
    platform::db::Connection conexao_;
    platform::net::HttpClient idHTTP_;
    bool talvezAceito_ = false;
    std::optional<platform::sys::SecretKey> chave_; // the credential key of the installation
};

} // namespace zepta::integrations
