/*
 * Sends JSON documents to resources of an outside API and records the outcome in the integration
 * log. RequestJson drives the path: it picks the HTTP method, reads the API row through
 * AbreDadosAPI, reserves the log key, sends, checks the form of the answer and passes the result
 * to GravaLogIntegracao. Lookups of resources and the log sequence use the shared connection,
 * while the API row and the log writes use the object's own session. IdLog is set before a request
 * and used up by it, and TalvezAceito speaks only of the latest one.
 */
#include "module/integrations/Webhooks.API.Conn.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/base/U_Datamodule_Library.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Errors.h"
#include "platform/net/Errors.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Secret.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"

#include <optional>
#include <stdexcept>

namespace zepta::integrations {

using platform::db::Connection;
using platform::db::Value;
using platform::net::Json;

namespace {

constexpr const char* kSequenciaLog = "zepta_mat.sq_integracao_log";
// The part of a document or answer the log keeps (an answer is at most the network layer's 1 MB).
constexpr std::size_t kPrefixoLog = 64 * 1024;

// At most kPrefixoLog bytes of a text, cut at a character's start.
std::string PrefixoLog(const std::string& s)
{
    if (s.size() <= kPrefixoLog)
        return s;
    // Here n is the index of the first byte left out. If that byte continues a UTF-8 character, n
    // steps back to the character's lead byte: a two-byte letter at 65535 and 65536 makes n go
    // from 65536 to 65535, and the whole letter is dropped.
    std::size_t n = kPrefixoLog;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}
constexpr const char* kForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Quorvant ERP! Campos esperados: status e message, "
    "por favor verifique!";

// Raises only the ASCII letters a to z. An empty text gives '\0', which matches no case, so the
// switches built on this take their default branch.
char PrimeiraLetra(const std::string& s)
{
    if (s.empty())
        return '\0';
    const char c = s[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The API row by its upper-cased name, read on the log's session. Its password is kept sealed
// with the installation's credential key; one still in the clear is sealed here the first time
// it is read with a key set.
struct DadosAPI {
    std::string nome, url, usuario, senha;
};

// Returns nothing when no row has the name or its URL is null. The name must match whole, apart
// from case, unlike the resource lookups, which accept a part of it. A sealed password that cannot
// be opened raises an error instead of yielding an empty login.
std::optional<DadosAPI> AbreDadosAPI(Connection& conexao, const std::string& nomeApi,
                                     const std::optional<platform::sys::SecretKey>& chave)
{
    auto st = conexao.prepare("SELECT ID_INTEGRACAO_API, NOME, URL, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA"
                              "  FROM ZEPTA_MAT.INTEGRACAO_API WHERE UPPER(NOME) = :nome_api");
    st.bind("nome_api", Value(platform::sys::upperCase(nomeApi)));
    if (!st.step())
        return std::nullopt;
    DadosAPI d;
    d.nome = st.value("NOME").asText();
    d.url = st.value("URL").asText();
    // RequestJson joins the address and the service path with its own "/", so one trailing slash
    // is dropped here.
    if (!d.url.empty() && d.url.back() == '/')
        d.url.pop_back();
    d.usuario = st.value("USUARIO").asText();
    const std::string guardada = st.value("SENHA").asText();
    const Value id = st.value("ID_INTEGRACAO_API");
    if (st.value("URL").isNull())
        return std::nullopt;
    if (platform::sys::IsSealedSecret(guardada)) {
        if (!chave)
            throw std::runtime_error("A senha da API " + d.nome +
                                     " está cifrada e esta instalação não tem a chave das credenciais"
                                     " (CREDENTIAL KEY).");
        auto aberta = platform::sys::OpenSecret(*chave, guardada);
        if (!aberta)
            throw std::runtime_error("A senha da API " + d.nome +
                                     " não pôde ser decifrada com a chave das credenciais desta instalação.");
        d.senha = std::move(*aberta);
    } else {
        d.senha = guardada;
        // The clear password is already in d.senha, so the request can go on whether or not the
        // sealing succeeds. The condition on the old text keeps the update from overwriting a
        // password that was changed since the row was read.
        if (chave && !guardada.empty()) {
            try {
                conexao.execute("UPDATE ZEPTA_MAT.INTEGRACAO_API SET SENHA = :cifrada"
                                " WHERE ID_INTEGRACAO_API = :id AND TRIM(SENHA) = :clara",
                                {{"cifrada", Value(platform::sys::SealSecret(*chave, guardada))},
                                 {"id", id},
                                 {"clara", Value(guardada)}});
            } catch (const platform::db::DatabaseError&) {
                // a database that cannot be written now keeps the row as it was: sealed next time
            }
        }
    }
    return d;
}

} // namespace

// A resolveIntegracao of 1 marks the row as pending until a later request supersedes it, and 0
// marks it as settled. For example, 201 gives 0, while 404, 503 and 10061 each give 1 with a
// different situation text.
ClassificacaoStatus ClassificaStatus(int status)
{
    if (status >= 200 && status <= 299)
        return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414)
        return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511)
        return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (status == kStatusConexaoRecusada)
        return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

// The word is stored in IDENTIFICADOR and is part of the match that supersedes pending rows.
// Changing one would leave the rows already written under the old word pending.
std::string IdentificadorLog(const std::string& AMetodoLog)
{
    switch (PrimeiraLetra(AMetodoLog)) {
    case 'I':
        return "INCLUSÃO";
    case 'U':
        return "ALTERAÇÃO";
    case 'G':
        return "CONSULTA";
    case 'D':
        return "EXCLUSÃO";
    default:
        return "PATCH";
    }
}

// Only a reference to the shared connection is kept, so it must outlive this object. The second
// session is opened in the initializer list, and its role is set once the limits and the
// credential key have been read.
TConexao::TConexao(Connection& compartilhada)
    : compartilhada_(compartilhada)
    , conexao_(compartilhada.openAnother())
{
    const auto configuracao = zepta::base::ConfiguracaoInstalacao::Le();
    TempoConexao = configuracao.TempoConexaoWebhook;
    TempoLimite = configuracao.TempoLimiteWebhook;
    chave_ = configuracao.ChaveCredenciais;
    ConexaoAfterConnect();
}

TConexao::TConexao(platform::db::DatabaseComponent& database)
    : TConexao(zepta::base::ConexaoDoComponente(database))
{
}

TConexao::TConexao()
    : TConexao(zepta::base::Database1DaBiblioteca())
{
}

TConexao::~TConexao() = default;

void TConexao::ConexaoAfterConnect()
{
    // The session's role, as on the shared connection. The stand-in database grants every
    // object to the login, so the role needs no password here.
    conexao_.execute("SET ROLE ZEPTA_USER");
}

// ANomeApi matches anywhere in the API's name, ignoring case: "loja" finds "LOJA NOVA". INSTR
// compares literally, so "%" and "_" are no wildcards here.
bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso)
{
    const Value n =
        compartilhada_.queryValue("SELECT COUNT(*) FROM ZEPTA_MAT.INTEGRACAO_RECURSO R, ZEPTA_MAT.INTEGRACAO_API A"
                                  " WHERE A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
                                  "   AND UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso)"
                                  "   AND INSTR(UPPER(A.NOME), UPPER(:nome_api)) > 0"
                                  "   AND A.URL IS NOT NULL",
                                  {{"nome_recurso", Value(ANomeRecurso)}, {"nome_api", Value(ANomeApi)}});
    return !n.isNull() && n.asInteger() > 0;
}

// Uses the same match as RecursoHabilitado; when several resources fit, the one with the lowest
// ID_INTEGRACAO_RECURSO wins.
std::string TConexao::RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso)
{
    auto st = compartilhada_.prepare(
        "SELECT R.STORED_PROCEDURE FROM ZEPTA_MAT.INTEGRACAO_RECURSO R, ZEPTA_MAT.INTEGRACAO_API A"
        " WHERE A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
        "   AND UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso)"
        "   AND INSTR(UPPER(A.NOME), UPPER(:nome_api)) > 0"
        "   AND A.URL IS NOT NULL"
        " ORDER BY R.ID_INTEGRACAO_RECURSO");
    st.bind("nome_recurso", Value(ANomeRecurso));
    st.bind("nome_api", Value(ANomeApi));
    if (st.step())
        return st.value(0).asText();
    return ANomeRecurso;
}

std::string TConexao::RetornaOperacao(const std::string& AOperacao)
{
    switch (PrimeiraLetra(AOperacao)) {
    case 'D':
        return "delete";
    case 'I':
        return "insert";
    default:
        return "update";
    }
}

Json TConexao::RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                               const std::string& Aid_integracao)
{
    Json j = Json::object();
    j["documento"] = ADocumento;
    j["operacao"] = AOperacao;
    j["id_integracao"] = platform::net::NumberFromText(Aid_integracao);
    return j;
}

// The text goes in as a JSON value, so quotes or line breaks in an exception's message cannot
// break the document.
std::string TConexao::JsonErro(const std::string& mensagem, const std::string& codigo)
{
    Json j = Json::object();
    j["errorCode"] = codigo;
    j["status"] = "Erro";
    j["message"] = mensagem;
    return platform::net::ToText(j);
}

// Ends in one of three ways: the answer text or "OK" for a well-formed answer, an error document
// returned for a missing URL or an HTTP error status, or an exception. Callers must therefore look
// at AStatusCode and the text as well as catch std::runtime_error.
std::string TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                                  const std::string& AServico, const std::string& Aid_integracao, const Json& AJson,
                                  int& AStatusCode, const std::string& AMetodoLog, const std::string& AJsonRetorno)
{
    using platform::net::ErrorKind;
    using platform::net::Method;
    using platform::net::NetError;

    const std::string envio = platform::net::ToText(AJson);
    const std::string identificador = IdentificadorLog(AMetodoLog);
    std::optional<Method> metodo;
    switch (PrimeiraLetra(AOperacao)) {
    case 'I':
        metodo = Method::Post;
        break;
    case 'U':
        metodo = Method::Put;
        break;
    case 'D':
        metodo = Method::Delete;
        break;
    default:
        break; // "G", "P" and the rest: nothing is sent
    }

    // Cleared before the first return, so that a doubt left by an earlier request is not taken for
    // this one's.
    talvezAceito_ = false;
    const auto api = AbreDadosAPI(conexao_, ANomeApi, chave_);
    // A URL of just "/" is empty once its slash is dropped, hence the second test. This error
    // document is returned before a log key is drawn, and no row is written.
    if (!api || api->url.empty())
        return JsonErro("URL API não informado.");
    const bool credencial = !api->usuario.empty() || !api->senha.empty();
    // The log row's key goes with the document, so that the service can tell a repeat.
    Value idLog = !metodo ? Value() : !IdLog.isNull() ? IdLog : ProximoIdLog();
    // A reserved key serves one request only. Left in place, it would give the next document the
    // same log row key and the same Idempotency-Key, and the service could take it for a repeat.
    IdLog = Value();

    std::string foraDoPadrao; // the answer that failed the form check, when one did
    // A separate flag is needed because the answer that fails the check may itself be empty, as it
    // is when nothing was sent.
    bool temForaDoPadrao = false;
    try {
        std::string retorno;
        if (metodo) {
            platform::net::Request req;
            req.method = *metodo;
            req.url = api->url + "/" + AServico;
            req.json(envio);
            req.header("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
            req.header("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
            req.header("Idempotency-Key", idLog.asText());
            if (credencial)
                req.auth = platform::net::BasicAuth {api->usuario, api->senha};
            req.service = api->nome;
            req.connectTimeout = TempoConexao;
            req.timeout = TempoLimite;
            // the screen stays painted and says what it waits for
            platform::ui::ScopedWait espera("Aguardando o serviço " + api->nome + "...");
            req.onWait = [&espera] { espera.Tick(); };
            const platform::net::Response resp = idHTTP_.send(req);
            AStatusCode = resp.status;
            // This branch returns instead of throwing. The log row keeps the status and the
            // document sent, but the error body goes only to the caller.
            if (!resp.ok()) {
                // An HTTP error status: the error body (or the 403 document) is the result.
                std::string resultado = resp.body;
                if (resp.status == 403 && platform::sys::trim(resp.body).empty())
                    resultado = JsonErro("403 : Permissão negada");
                else if (platform::sys::trim(resp.body).empty()) // a redirect, a 404 without text: the status says why
                    resultado = JsonErro(std::to_string(resp.status) + " : " +
                                         (resp.reason.empty() ? std::string("resposta vazia") : resp.reason));
                else if (platform::sys::trim(resp.body) == "OK")
                    resultado = JsonErro(std::to_string(resp.status) + " : OK"); // never a success
                GravaLogIntegracao(AServico, identificador, resp.status, Aid_integracao, envio, "", ANomeApi, "",
                                   idLog);
                return resultado;
            }
            retorno = resp.body;
        } else {
            AStatusCode = idHTTP_.lastStatus();
        }

        // The check below looks for "message", which "mensagem" does not contain, so the first
        // quoted "mensagem" is renamed. From here on the log and the caller both get the renamed
        // text.
        const std::string de = "\"mensagem\"";
        if (const auto p = retorno.find(de); p != std::string::npos)
            retorno.replace(p, de.size(), "\"message\"");

        // Only a text search: the two words may stand anywhere, even in a nested member. That is
        // why the "N" path below still has to parse the answer and test for "status" at the top
        // level.
        if (retorno.find("status") == std::string::npos || retorno.find("message") == std::string::npos) {
            foraDoPadrao = retorno;
            temForaDoPadrao = true;
            talvezAceito_ = metodo.has_value();
            throw std::runtime_error(kForaDoPadrao);
        }

        GravaLogIntegracao(AServico, identificador, AStatusCode, Aid_integracao, envio, retorno, ANomeApi, "", idLog);
        // This key now belongs to a written row. Should the code below throw, the handler logs a
        // second row, and an empty value makes it draw a fresh key instead of inserting the same
        // one twice.
        idLog = Value();

        // With anything but "N" the caller gets the raw answer and must read its "status" itself,
        // even when that reports an error. With "N" it gets "OK" or an exception carrying the
        // service's message.
        if (AJsonRetorno != "N")
            return retorno;
        Json objeto;
        try {
            objeto = platform::net::ParseJsonObject(retorno);
        } catch (const platform::net::JsonError&) {
            talvezAceito_ = true;
            throw std::runtime_error("Retorno do Quorvant ERP não é um objeto Json válido.");
        }
        if (!objeto.contains("status"))
            return retorno;
        if (platform::net::TextMember(objeto, "status") == "OK")
            return "OK";
        // An HTTP 200 whose "status" is "Erro" leaves two rows: the one above, classified by 200
        // as concluded, and the handler's, classified by 404 as pending.
        throw std::runtime_error(platform::net::TextMember(objeto, "message"));
    } catch (const std::exception& e) {
        const std::string falha = e.what();
        const auto* ne = dynamic_cast<const NetError*>(&e);
        // no HTTP status came back from a failure of the network layer: its code is empty
        const std::string resultado = temForaDoPadrao ? foraDoPadrao : JsonErro(falha, ne != nullptr ? "" : "404");
        // Failures that did not come from the network layer, such as a refused document or an
        // answer out of form, are logged as 404 and so stay pending.
        int status = 404;
        if (ne != nullptr) {
            // A request the network layer refuses to make (a login in the clear): nothing went out.
            if (ne->kind() == ErrorKind::InvalidRequest)
                throw std::runtime_error(falha);
            // Without a connection the document cannot have arrived, so talvezAceito_ stays false
            // and the row says the connection was refused.
            if (ne->kind() == ErrorKind::ConnectFailed)
                status = kStatusConexaoRecusada;
            // Once connected, the document may have reached the service before the answer was lost.
            if (ne->kind() == ErrorKind::Timeout || ne->kind() == ErrorKind::Transfer ||
                ne->kind() == ErrorKind::BadAnswer)
                talvezAceito_ = true;
        }
        // For an answer out of form the raw text goes to JSON_RETORNO and the explanation to
        // MENSAGEM_RETORNO. In the other cases the message is empty and both columns take the same
        // error document.
        GravaLogIntegracao(AServico, identificador, status, Aid_integracao, envio, resultado, ANomeApi,
                           temForaDoPadrao ? falha : "", idLog);
        // The kind of network failure is lost in this plain std::runtime_error; a caller deciding
        // whether to send again has to ask TalvezAceito.
        throw std::runtime_error(falha);
    }
}

// A database failure here becomes a std::runtime_error naming the sequence. RequestJson draws the
// key before its try block, so in that case nothing is sent and nothing is logged.
Value TConexao::ProximoIdLog()
{
    try {
        return compartilhada_.queryValue(std::string("SELECT ") + kSequenciaLog + ".NEXTVAL SEQUENCIAL FROM DUAL");
    } catch (const platform::db::DatabaseError&) {
        throw std::runtime_error(std::string("Sequence ") + kSequenciaLog + " não existe!");
    }
}

// Only a stored text that parses as a JSON object with "status" equal to "OK" counts. The
// documents made by JsonErro carry "Erro" and so give false.
bool TConexao::DocumentoAceito(Connection& c, const Value& idLog)
{
    const Value retorno = c.queryValue(
        "SELECT JSON_RETORNO FROM ZEPTA_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = :id", {{"id", idLog}});
    try {
        const Json j = platform::net::ParseJsonObject(retorno.asText());
        return j.contains("status") && platform::net::TextMember(j, "status") == "OK";
    } catch (const std::exception&) {
        return false; // no row, or an answer that is not an accepting one
    }
}

void TConexao::RegistraRetomada(const std::string& ANomeApi, const std::string& AServico, const std::string& AMetodoLog,
                                const std::string& chave, const std::string& mensagem)
{
    // Passing a classification bypasses ClassificaStatus, so the status 0 in the call has no
    // effect. The row is written as settled, and its new sequence key lets it supersede the older
    // pending rows.
    const ClassificacaoStatus retomada {"Retomada após interrupção", "Integração OK", 0};
    GravaLogIntegracao(AServico, IdentificadorLog(AMetodoLog), 0, chave, "", "", ANomeApi, mensagem, {}, &retomada);
}

// Writes one row for a request, after closing the pending rows it replaces. Both steps need the
// resource's id, which is found in two stages: its name by the service path on the shared
// connection, then its row on the log's own session.
void TConexao::GravaLogIntegracao(const std::string& AServico, const std::string& identificador, int status,
                                  const std::string& chave, const std::string& jsonEnvio,
                                  const std::string& jsonRetorno, const std::string& ANomeApi,
                                  const std::string& mensagem, const Value& idLog,
                                  const ClassificacaoStatus* classificacao)
{
    const ClassificacaoStatus cls = classificacao != nullptr ? *classificacao : ClassificaStatus(status);
    // Without a message of its own, the row repeats the answer text as its message.
    const std::string mensagemRetorno = mensagem.empty() ? jsonRetorno : mensagem;

    // The resource's name by its service path, then its row on the log's session.
    std::string nomeRecurso = AServico;
    {
        auto st = compartilhada_.prepare(
            "SELECT R.NOME_RECURSO FROM ZEPTA_MAT.INTEGRACAO_RECURSO R, ZEPTA_MAT.INTEGRACAO_API A"
            " WHERE A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
            "   AND UPPER(R.STORED_PROCEDURE) = UPPER(:servico)"
            "   AND INSTR(UPPER(A.NOME), UPPER(:nome_api)) > 0"
            "   AND A.URL IS NOT NULL"
            " ORDER BY R.ID_INTEGRACAO_RECURSO");
        st.bind("servico", Value(AServico));
        st.bind("nome_api", Value(ANomeApi));
        if (st.step())
            nomeRecurso = st.value(0).asText();
    }
    // When no path matched above, nomeRecurso still holds AServico, so this lookup then needs a
    // resource named like the path itself.
    Value idRecurso;
    {
        auto st = conexao_.prepare("SELECT ID_INTEGRACAO_RECURSO FROM ZEPTA_MAT.INTEGRACAO_RECURSO"
                                   " WHERE UPPER(NOME_RECURSO) = UPPER(:nome_recurso)"
                                   "   AND INSTR(UPPER(STORED_PROCEDURE), UPPER(:stored_procedure)) > 0"
                                   "   AND ROWNUM = 1");
        st.bind("nome_recurso", Value(nomeRecurso));
        st.bind("stored_procedure", Value(AServico));
        if (!st.step())
            return; // a resource that cannot be found is not logged
        idRecurso = st.value(0);
    }

    const Value novo = idLog.isNull() ? ProximoIdLog() : idLog;

    // Each new request supersedes the rows still pending for the same resource, kind and key.
    const std::int64_t resolvidas = conexao_.execute(
        "UPDATE ZEPTA_MAT.INTEGRACAO_LOG SET ID_RESOLVE_INTEGRACAO = :novo, RESOLVE_INTEGRACAO = 0"
        " WHERE ID_INTEGRACAO_RECURSO = :recurso AND ID_INTEGRACAO_LOG < :novo"
        "   AND IDENTIFICADOR = :identificador AND RESOLVE_INTEGRACAO = 1 AND CHAVE = :chave",
        {{"novo", novo}, {"recurso", idRecurso}, {"identificador", Value(identificador)}, {"chave", Value(chave)}});

    // Read once, so the log row and the resource's pointer show the same moment.
    const platform::sys::DateTime agora = platform::sys::Clock::now();
    conexao_.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,"
                     " IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)"
                     " VALUES (:id, :recurso, :agora, :identificador, :chave, :situacao, :envio, :retorno, :mensagem,"
                     " :resolve)",
                     {{"id", novo},
                      {"recurso", idRecurso},
                      {"agora", Value::date(agora)},
                      {"identificador", Value(identificador)},
                      {"chave", Value(chave)},
                      {"situacao", Value(cls.situacao)},
                      {"envio", Value(PrefixoLog(jsonEnvio))},
                      {"retorno", Value(PrefixoLog(jsonRetorno))},
                      {"mensagem", Value(PrefixoLog(mensagemRetorno))},
                      {"resolve", Value(cls.resolveIntegracao)}});

    // The resource's pointer and last message change only when this request closed no pending row.
    // In the example above the count is 2, so both keep their earlier values.
    if (resolvidas == 0) {
        conexao_.execute(
            "UPDATE ZEPTA_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro, ULTIMA_MENSAGEM = :mensagem"
            " WHERE ID_INTEGRACAO_RECURSO = :recurso",
            {{"ponteiro", Value(platform::sys::formatDateTime("dd/mm/yyyy hh:nn:ss", agora))},
             {"mensagem", Value(cls.ultimaMensagem)},
             {"recurso", idRecurso}});
    }
}

} // namespace zepta::integrations
