/*
 * Exchanges JSON with a monitoring service for rural properties and cattle sellers, and logs the
 * exchanges through RegistraLogIntegracao. Address, login and paths come from the database:
 * BuscaRecurso loads them into FHost, FServicoHost and FServicoIdRecurso, shared by the methods
 * and overwritten by each lookup. The order therefore matters: autenticacao for a token,
 * RecursoObrigatorio for the resource, then the request and its log row. Register and update
 * methods hand a row of a constant table to Cadastra, while obterMonitoramento and the online
 * lookups build their own requests. Service failures mostly come back as status text in the
 * result.
 */
#include "module/integrations/U_NicePlanetAPI.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/base/U_Datamodule_Library.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Connection.h"
#include "platform/net/Errors.h"
#include "platform/net/Http.h"
#include "platform/net/Json.h"
#include "platform/net/Url.h"
#include "platform/sys/Documents.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Secret.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <fstream>
#include <stdexcept>

namespace zepta::integrations {

using platform::db::Connection;
using platform::db::Value;
using platform::net::Json;
using platform::net::TextMember;
namespace ui = platform::ui;

namespace {

// Must stay in upper case: BuscaRecurso compares it with UPPER(NOME). It also selects the row in
// CarregaDadosAPI and names the service on each request.
constexpr const char* kNomeApi = "SMGEO";
constexpr const char* kSucesso = "Operação realizada com sucesso!";

// The resources of the API the purchase parameters name (or of the APIs that serve under it).
constexpr const char* SQLBuscaRecurso =
    "SELECT R.ID_INTEGRACAO_RECURSO, R.ID_INTEGRACAO_API, R.STORED_PROCEDURE"
    "  FROM ZEPTA_MAT.INTEGRACAO_RECURSO R, ZEPTA_MAT.INTEGRACAO_API A"
    " WHERE A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"
    "   AND NVL(A.ID_INTEGRACAO_API_PRINCIPAL, A.ID_INTEGRACAO_API) ="
    "       (SELECT MIN(P.NICEPLANET_ID_API) FROM ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P)"
    "   AND UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso)"
    " ORDER BY R.ID_INTEGRACAO_RECURSO";

// A service document as an object; an answer that is not one fails with a message of ours.
Json Objeto(const std::string& texto)
{
    try {
        return platform::net::ParseJsonObject(texto);
    } catch (const platform::net::JsonError&) {
        throw std::runtime_error("Retorno do serviço de monitoramento não é um objeto Json válido.");
    }
}

// The first element of a list answer; nullopt for an empty list.
std::optional<Json> PrimeiroDaLista(const std::string& texto)
{
    Json j;
    try {
        j = platform::net::ParseJson(texto);
    } catch (const platform::net::JsonError&) {
        throw std::runtime_error("Retorno do serviço de monitoramento não é uma lista Json válida.");
    }
    if (!j.is_array())
        throw std::runtime_error("Retorno do serviço de monitoramento não é uma lista Json válida.");
    // An empty list is not an error here. obterMonitoramento turns it into a "not found" failure,
    // while the lookups just leave their result blank.
    if (j.empty())
        return std::nullopt;
    // Only the first element is checked, since the others are not used.
    if (!j.front().is_object())
        throw std::runtime_error("Retorno do serviço de monitoramento não é uma lista Json válida.");
    return j.front();
}

// A date of the service ("yyyy-mm-dd hh:nn:ss"); nullopt when blank or unreadable.
std::optional<platform::sys::DateTime> DataDoServico(const std::string& texto)
{
    // The text is first turned to day/month/year and then parsed: "2024-03-05 10:20:30" is read as
    // "05/03/2024 10:20:30".
    const std::string t = tNicePlanetAPI::DataJsonParaTexto(texto);
    if (t.empty())
        return std::nullopt;
    return platform::sys::tryStrToDateTime(t);
}

std::string SemBarras(std::string s)
{
    // Removes each backslash wherever it stands, so an escaped path such as "a\/b.pdf" becomes
    // "a/b.pdf".
    std::erase(s, '\\');
    return s;
}

// The API's password as stored: kept sealed with the installation's credential key, or still in
// the clear.
std::string SenhaAberta(const std::string& guardada)
{
    // A password that is not sealed is returned before the key is looked up, so an installation
    // without the key still works with it.
    if (!platform::sys::IsSealedSecret(guardada))
        return guardada;
    const auto chave = zepta::base::ConfiguracaoInstalacao::Le().ChaveCredenciais;
    if (!chave)
        throw std::runtime_error("A senha da API SMGEO está cifrada e esta instalação não tem a chave das"
                                 " credenciais (CREDENTIAL KEY).");
    // A value that cannot be opened stops the login here; otherwise the sealed text itself would
    // be sent as the password.
    auto aberta = platform::sys::OpenSecret(*chave, guardada);
    if (!aberta)
        throw std::runtime_error("A senha da API SMGEO não pôde ser decifrada com a chave das credenciais desta"
                                 " instalação.");
    return *aberta;
}

// A number typed as text (an order or property id); 0 when it is not one.
double Numero(const std::string& texto) { return platform::sys::tryStrToFloat(platform::sys::trim(texto)).value_or(0); }

} // namespace

// An unknown code gives nullopt, and the caller then leaves its description empty instead of
// showing a wrong one.
std::optional<std::string> DescricaoSolicitacao(const std::string& codigo)
{
    if (codigo == "0")
        return "Em Aberto";
    if (codigo == "1")
        return "Em Análise";
    if (codigo == "2")
        return "Respondida";
    if (codigo == "3")
        return "Dados Insuficientes";
    return std::nullopt;
}

// The codes overlap with those of DescricaoSolicitacao but differ in meaning: "3" is "Bloqueado"
// here and "Dados Insuficientes" there. Each status must go to its own function.
std::optional<std::string> DescricaoMonitoramento(const std::string& codigo)
{
    if (codigo == "0")
        return "Em Aberto";
    if (codigo == "1")
        return "Liberado";
    if (codigo == "2")
        return "Alerta";
    if (codigo == "3")
        return "Bloqueado";
    return std::nullopt;
}

tNicePlanetAPI::tNicePlanetAPI(platform::db::DatabaseComponent& dataBase)
    : FDataBase(zepta::base::ConexaoDoComponente(dataBase))
{
    // Zero means "by name", so the object starts with the row called kNomeApi. BuscaRecurso later
    // replaces these values with those of the API that owns the resource.
    CarregaDadosAPI(0);
}

tNicePlanetAPI::~tNicePlanetAPI() = default;

// Loads address and login from one row: by id when idApi is not zero, otherwise by name, taking
// the lowest id when several rows share it.
void tNicePlanetAPI::CarregaDadosAPI(double idApi)
{
    auto st = FDataBase.prepare(idApi != 0 ? "SELECT URL, USUARIO, SENHA, DOMINIO FROM ZEPTA_MAT.INTEGRACAO_API"
                                             " WHERE ID_INTEGRACAO_API = :id"
                                           : "SELECT URL, USUARIO, SENHA, DOMINIO FROM ZEPTA_MAT.INTEGRACAO_API"
                                             " WHERE NOME = :nome ORDER BY ID_INTEGRACAO_API");
    // Must repeat the test used to choose the SQL, because the two statements have different
    // parameter names.
    if (idApi != 0)
        st.bind("id", Value(idApi));
    else
        st.bind("nome", Value(kNomeApi));
    // Without a row the members keep their previous values and no error is raised;
    // RecursoObrigatorio is what refuses to go on.
    if (!st.step())
        return;
    FHost = st.value("URL").asText();
    const std::size_t primeiro = FHost.find(':');
    const std::size_t segundo = primeiro == std::string::npos ? primeiro : FHost.find(':', primeiro + 1);
    FPorta = segundo == std::string::npos ? std::string() : FHost.substr(segundo + 1);
    FUsuario = st.value("USUARIO").asText();
    FSenha = st.value("SENHA").asText();
    FDominio = st.value("DOMINIO").asText();
}

// Selects the resource for the next request and changes the shared members as it does so. There
// are three outcomes: true when found, an exception when the API is registered but lacks this
// resource, and false when the API itself is not registered.
bool tNicePlanetAPI::BuscaRecurso(const std::string& nomeRecurso)
{
    auto st = FDataBase.prepare(SQLBuscaRecurso);
    st.bind("nome_recurso", Value(nomeRecurso));
    if (st.step()) {
        // Comes before FServicoHost is built, because it may replace FHost with the address of
        // another API under the same principal. It also brings that API's user, password and
        // domain.
        CarregaDadosAPI(st.value(1).asNumber());
        FServicoIdRecurso = static_cast<int>(st.value(0).asInteger());
        FServico = st.value(2).asText();
        FServicoHost = FHost + FServico; // the path is appended as stored
        return true;
    }
    // FServicoHost is not cleared and still names the last resource found, so it must not be used
    // after a false result.
    FServico.clear();
    // Tells a missing resource from a missing API; only the first is reported as an exception
    // here.
    const Value api = FDataBase.queryValue("SELECT COUNT(*) FROM ZEPTA_MAT.INTEGRACAO_API WHERE UPPER(NOME) = :nome",
                                           {{"nome", Value(kNomeApi)}});
    if (!api.isNull() && api.asInteger() > 0)
        throw std::runtime_error("Recurso " + nomeRecurso + " não parametrizado na QuorvantAPI! Por farvor verifique");
    return false;
}

// Turns the false result of BuscaRecurso into an exception, so a caller may use FServicoHost right
// after it. Call it again before each request to another resource, including after autenticacao,
// which selects its own.
void tNicePlanetAPI::RecursoObrigatorio(const std::string& nomeRecurso)
{
    // Without the API row at all, the last address would be the wrong one: refuse as unset.
    if (!BuscaRecurso(nomeRecurso))
        throw std::runtime_error("Recurso " + nomeRecurso + " não parametrizado na QuorvantAPI! Por farvor verifique");
}

namespace {

// The limits and the marks every request of the client carries: each has the login or the token.
void PreparaRequisicao(platform::net::Request& req, const std::string& url, const std::string& token)
{
    req.url = url;
    // The login request has no token yet and goes out without the header.
    if (!token.empty())
        req.header("X-Token", token);
    req.connectTimeout = tNicePlanetAPI::TempoConexao;
    req.timeout = tNicePlanetAPI::TempoLimite;
    // Makes an error status arrive as a NetError, which EnviaRequisicao needs in order to read the
    // reason in the body.
    req.failOnHttpError = true;
    req.service = kNomeApi;
    req.carriesSecret = true;
}

// The answer's body; an error status fails with the service's own reason beside it.
std::string EnviaRequisicao(const platform::net::Request& req)
{
    platform::net::HttpClient cliente; // a new client for every request
    try {
        return cliente.send(req).body;
    } catch (const platform::net::NetError& e) {
        // Only this kind comes with an answer from the service; other errors, such as a failed
        // connection, go on unchanged.
        if (e.kind() == platform::net::ErrorKind::HttpStatus) {
            std::string motivo;
            try {
                // A body that is not a JSON object leaves motivo empty. The inner catch keeps the
                // parsing failure from replacing the real error.
                const Json j = platform::net::ParseJsonObject(e.body());
                motivo = TextMember(j, "message");
            } catch (const platform::net::JsonError&) {
            }
            if (!motivo.empty())
                throw std::runtime_error(std::string(e.what()) + " " + motivo);
        }
        // Rethrows the original NetError with its type and details when there is no reason to add.
        throw;
    }
}

} // namespace

// Sends the text as it is, without checking that it is JSON, and returns the raw body. For GET the
// json argument is ignored, so callers pass an empty one.
std::string tNicePlanetAPI::RequisicaoJson(const std::string& url, const std::string& json, tMetodo metodo,
                                           const std::string& token)
{
    platform::net::Request req;
    switch (metodo) {
    case tMetodo::POST:
        req.method = platform::net::Method::Post;
        req.json(json);
        break;
    case tMetodo::PUT:
        req.method = platform::net::Method::Put;
        req.json(json);
        break;
    case tMetodo::GET:
        req.method = platform::net::Method::Get;
        req.header("Content-Type", "application/json");
        break;
    }
    // Comes after the switch has set the method and body, and adds the parts common to both kinds
    // of request.
    PreparaRequisicao(req, url, token);
    return EnviaRequisicao(req);
}

// Turns a flat JSON object into form parts, one for each member. Only GET is told apart; another
// method is sent as POST, which is what the multipart rows of the members' table ask for.
std::string tNicePlanetAPI::RequisicaoMultipart(const std::string& url, const std::string& json, tMetodo metodo,
                                                const std::string& token)
{
    // Gives an empty document its own message; Objeto would only say that the service's answer is
    // invalid.
    if (platform::sys::trim(json).empty())
        throw std::runtime_error("JSON de Envio está vazio.");
    const Json campos = Objeto(json);
    platform::net::Request req;
    req.method = metodo == tMetodo::GET ? platform::net::Method::Get : platform::net::Method::Post;
    if (metodo != tMetodo::GET) {
        for (const auto& [nome, valor] : campos.items()) {
            // A string goes in without its JSON quotes, and another value as its JSON text, so the
            // number 12 becomes "12".
            const std::string texto = valor.is_string() ? valor.get<std::string>() : platform::net::ToText(valor);
            // The name is compared without regard to case. The member's value is a local path, and
            // the content of that file is sent under the fixed name "file".
            if (platform::sys::upperCase(nome) != "FILE") {
                req.form.push_back(platform::net::FormPart::Field(nome, texto));
                continue;
            }
            // A file that cannot be read is left out of the form.
            if (std::ifstream(texto, std::ios::binary))
                req.form.push_back(platform::net::FormPart::File("file", texto));
        }
    }
    PreparaRequisicao(req, url, token);
    return EnviaRequisicao(req);
}

// Writes one log row on FDataBase. The callers fill the situation, both documents and the message
// in resultado; idRecurso ties the row to the resource that was called.
void tNicePlanetAPI::RegistraLogIntegracao(const std::string& chave, const std::string& identificador,
                                           const TResultado& resultado, int idRecurso)
{
    FDataBase.execute("BEGIN zepta_mat.pkg_integracao_log.inserir_log(p_id_integracao_recurso => :recurso,"
                      " p_identificador => :identificador, p_chave => :chave, p_situacao => :situacao,"
                      " p_jsonenvio => :envio, p_jsonretorno => :retorno, p_mensagemretorno => :mensagem,"
                      " p_resolve_pendencia => 0, p_id_quorvantapi_contingencia => 0); END;",
                      {{"recurso", Value(idRecurso)},
                       {"identificador", Value(identificador)},
                       {"chave", Value(chave)},
                       {"situacao", Value(resultado.situacaoIntegracao)},
                       {"envio", Value(resultado.jsonEnvio)},
                       {"retorno", Value(resultado.jsonRetorno)},
                       {"mensagem", Value(resultado.mensagemRetorno)}});
}

// Logs in and returns the token, writing a log row whether it works or not. A refusal by the
// service comes back as an empty token with smessage set, while a technical failure is thrown
// after it has been logged. Callers must handle both.
TAutenticacao tNicePlanetAPI::autenticacao(const std::string& chave, const std::string& prefixo)
{
    TAutenticacao a;
    TResultado log;
    std::string falha;
    try {
        // Must run before the login is filled in, since it loads FUsuario, FSenha and FDominio.
        RecursoObrigatorio("autenticacao");
        Json login = Json::object();
        login["email"] = FUsuario;
        login["senha"] = SenhaAberta(FSenha);
        login["dominio"] = FDominio;
        // The complete document is kept only in this local text for sending. The password is then
        // erased, so the copy that goes to the log and to the caller does not have it.
        const std::string envio = platform::net::ToText(login);
        login.erase("senha");
        a.jsonEnviado = platform::net::ToText(login);
        const std::string resposta = RequisicaoJson(FServicoHost, envio, tMetodo::POST, "");
        Json j = Objeto(resposta);
        const std::string token = TextMember(j, "X-Token");
        // The token is taken out of the answer before it is turned into text again, which keeps it
        // out of jsonRetorno and of the log.
        j.erase("X-Token");
        a.jsonRetorno = platform::net::ToText(j);
        // The presence of the token alone decides success; the "message" member is read only when
        // it is missing.
        if (!token.empty()) {
            a.status = "Autenticado";
            a.token = token;
            log.situacaoIntegracao = "Executada";
        } else {
            a.smessage = TextMember(j, "message");
            if (a.smessage.empty())
                a.smessage = "Autenticação SMGEO - o serviço não devolveu o token de acesso.";
            log.situacaoIntegracao = "Falha na Execução";
            log.mensagemRetorno = a.smessage;
        }
    } catch (const std::exception& e) {
        // The failure is held instead of thrown at once, so that the log row below is still
        // written.
        falha = std::string("Autenticação SMGEO - ") + e.what();
        log.situacaoIntegracao = "Falha na Execução";
        log.mensagemRetorno = falha;
    }
    log.jsonEnvio = a.jsonEnviado;
    log.jsonRetorno = a.jsonRetorno;
    // For prefix "OC" and key 123 the row gets the key "OC 123" and the identifier "OC - 123".
    RegistraLogIntegracao(prefixo + " " + chave, prefixo + " - " + chave, log, FServicoIdRecurso);
    // Throws a runtime_error with the prefixed text, which the callers put into their own status
    // and log.
    if (!falha.empty())
        throw std::runtime_error(falha);
    return a;
}

// Finds the seller's id at the service from the local tables, without a request. The ORDEM column
// ranks the two sources, so the order's seller (1) comes before the property's owner (2), and only
// the first row is used.
TPecuarista tNicePlanetAPI::listarPecuaristaOffline(const std::string& id_ordem_compra_gado,
                                                    const std::string& id_propriedade_rural)
{
    TPecuarista p;
    // The order's seller, else the owner of the property asked for.
    auto st = FDataBase.prepare(
        "SELECT X.ID_INTEGRACAO FROM ("
        " SELECT 2 ORDEM, PC.ID_INTEGRACAO FROM ZEPTA_PEC.PECUARISTA PC, ZEPTA_PEC.PROPRIEDADE_RURAL PR"
        "  WHERE PC.ID_ENTIDADE = PR.ID_ENTIDADE AND PR.ID_PROPRIEDADE_RURAL = :propriedade"
        "    AND PC.ID_INTEGRACAO IS NOT NULL"
        " UNION ALL"
        " SELECT 1 ORDEM, PC.ID_INTEGRACAO FROM ZEPTA_PEC.PECUARISTA PC, ZEPTA_PEC.ORDEM_COMPRA_GADO OC"
        "  WHERE PC.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO AND OC.ID_ORDEM_COMPRA_GADO = :ordem"
        "    AND PC.ID_INTEGRACAO IS NOT NULL) X"
        " ORDER BY X.ORDEM");
    // An id that is empty or not a number is bound as 0, so the query can run when the caller
    // knows only one of the two ids.
    st.bind("propriedade", Value(Numero(id_propriedade_rural)));
    st.bind("ordem", Value(Numero(id_ordem_compra_gado)));
    if (st.step())
        p.idPecuarista = st.value(0).asText();
    else
        p.status = "Pecuarista não encontrado para este domínio!";
    return p;
}

// Same ranking as listarPecuaristaOffline: the order's own property first, then the one asked for.
// Rows without a code at the service are skipped, so an order whose property has none falls back
// to the second source.
TPropriedade tNicePlanetAPI::listarPropriedadeOffline(const std::string& id_ordem_compra_gado,
                                                      const std::string& id_propriedade_rural)
{
    TPropriedade p;
    // The order's property, else the property asked for.
    auto st = FDataBase.prepare(
        "SELECT X.CODIGO_FAZENDA_INTEGRACAO, X.ID_INTEGRACAO_VINCULO FROM ("
        " SELECT 2 ORDEM, PR.CODIGO_FAZENDA_INTEGRACAO, PR.ID_INTEGRACAO_VINCULO"
        "   FROM ZEPTA_PEC.PROPRIEDADE_RURAL PR"
        "  WHERE PR.ID_PROPRIEDADE_RURAL = :propriedade AND PR.CODIGO_FAZENDA_INTEGRACAO IS NOT NULL"
        " UNION ALL"
        " SELECT 1 ORDEM, PR.CODIGO_FAZENDA_INTEGRACAO, PR.ID_INTEGRACAO_VINCULO"
        "   FROM ZEPTA_PEC.PROPRIEDADE_RURAL PR, ZEPTA_PEC.ORDEM_COMPRA_GADO OC"
        "  WHERE PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL AND OC.ID_ORDEM_COMPRA_GADO = :ordem"
        "    AND PR.CODIGO_FAZENDA_INTEGRACAO IS NOT NULL) X"
        " ORDER BY X.ORDEM");
    st.bind("propriedade", Value(Numero(id_propriedade_rural)));
    st.bind("ordem", Value(Numero(id_ordem_compra_gado)));
    if (st.step()) {
        p.idPropriedade = st.value(0).asText();
        p.idVinculo = st.value(1).asText();
    } else {
        p.status = "Propriedade Rural não encontrado para este domínio!";
    }
    // Looked up even when no property was found. The seller has its own status, so the caller must
    // check both ids.
    p.pecuarista = listarPecuaristaOffline(id_ordem_compra_gado, id_propriedade_rural);
    return p;
}

// Works in two ways. Without idSolicitacao it opens a monitoring request for the property; with
// one it asks for the state of that request and then for the monitoring itself. Failures inside
// the try do not leave as exceptions: they come back in smessage and the status members, and the
// last step goes to the log. With exibirMensagem the outcome is also shown in a dialog, which
// waits for the user before the final log row is written.
TMonitoramento tNicePlanetAPI::obterMonitoramento(const std::string& car, const std::string& unidade_origem,
                                                  const std::string& id_ordem_compra_gado,
                                                  const std::string& idSolicitacao, bool exibirMensagem,
                                                  const std::string& prioridade, const std::string& observacao,
                                                  const std::string& id_propriedade_rural)
{
    TMonitoramento r;
    const bool nova = platform::sys::trim(idSolicitacao).empty();
    TResultado log;
    try {
        // Only the presence of car is checked. The request itself names the property by the ids
        // found in the local tables.
        if (platform::sys::trim(car).empty()) {
            r.idSolicitacao.clear();
            throw std::runtime_error("Monitoramento Propriedade Rural - CAR não Informado");
        }
        TAutenticacao login;
        try {
            login = autenticacao(id_ordem_compra_gado, "OC");
        } catch (...) {
            r.idSolicitacao.clear();
            throw;
        }
        // The service refused the login. Its documents are copied so that the final log row shows
        // the exchange that failed.
        if (login.token.empty()) {
            r.idSolicitacao.clear();
            log.jsonEnvio = login.jsonEnviado;
            log.jsonRetorno = login.jsonRetorno;
            throw std::runtime_error(login.smessage);
        }

        if (nova) {
            // The ids come from the local tables, so a property or seller not yet linked to the
            // service stops here, before a request is made.
            const TPropriedade propriedade = listarPropriedadeOffline(id_ordem_compra_gado, id_propriedade_rural);
            if (propriedade.idPropriedade.empty()) {
                r.idSolicitacao.clear();
                throw std::runtime_error(propriedade.status);
            }
            if (propriedade.pecuarista.idPecuarista.empty()) {
                r.idSolicitacao.clear();
                throw std::runtime_error("Vínculo não localizado para a propriedade CAR " + car);
            }
            // Needed although a resource was already selected: autenticacao left FServicoHost
            // pointing at the login.
            RecursoObrigatorio("solicitacao");
            Json pedido = Json::object();
            pedido["pecuarista"] = propriedade.pecuarista.idPecuarista;
            pedido["propriedade"] = propriedade.idPropriedade;
            pedido["unidade_origem"] = unidade_origem;
            pedido["prioridade"] = prioridade;
            pedido["observacoes"] = observacao;
            log.jsonEnvio = platform::net::ToText(pedido);
            // Stored in the log structure before it is parsed, so an answer that cannot be read is
            // still recorded.
            log.jsonRetorno = RequisicaoJson(FServicoHost, log.jsonEnvio, tMetodo::POST, login.token);
            const Json a = Objeto(log.jsonRetorno);
            // An answer with a normal HTTP status can still carry an error; its message becomes
            // the exception text.
            if (platform::net::BoolMember(a, "error")) {
                r.smessage = TextMember(a, "message");
                throw std::runtime_error(r.smessage);
            }
            r.status_solicitacao = TextMember(a, "status_solicitacao");
            // The id the caller passes back as idSolicitacao to take the query path later.
            r.idSolicitacao = TextMember(a, "insert_id");
            if (auto d = DataDoServico(TextMember(a, "data_solicitacao")))
                r.data_solicitacao = d;
            if (auto d = DataDoServico(TextMember(a, "data_conclusao")))
                r.data_conclusao = d;
            r.status_servico = TextMember(a, "status");
        } else {
            // The id came back from the service: it goes into the path encoded.
            const std::string segmento = "/" + platform::net::UrlEncode(idSolicitacao);
            RecursoObrigatorio("solicitacao_consulta");
            // A GET has no document, so the log gets this label instead. It also serves as the key
            // of the log row below.
            log.jsonEnvio = "idSolicitacao: " + idSolicitacao;
            log.jsonRetorno = RequisicaoJson(FServicoHost + segmento, "", tMetodo::GET, login.token);
            const std::optional<Json> estado = PrimeiroDaLista(log.jsonRetorno);
            if (!estado)
                throw std::runtime_error("Solicitação " + idSolicitacao + " não localizada!");
            // These values are set before the second request, so they survive when the monitoring
            // is not found; the catch block then overwrites only status_servico and
            // status_monitoramento among them.
            r.status_servico = TextMember(*estado, "status");
            r.status_solicitacao = TextMember(*estado, "status_solicitacao");
            r.parecer = TextMember(*estado, "parecer");
            if (auto d = DataDoServico(TextMember(*estado, "data_conclusao")))
                r.data_conclusao = d;
            r.idSolicitacao = idSolicitacao;
            // This path calls two resources, and the shared id is about to change. The first call
            // therefore gets its log row now, from a copy, while log stays open for the second
            // one.
            if (FServicoIdRecurso != 0) {
                TResultado consultado = log;
                consultado.mensagemRetorno = kSucesso;
                consultado.situacaoIntegracao = "Executada";
                RegistraLogIntegracao(log.jsonEnvio, "Ordem Compra Gado - " + id_ordem_compra_gado, consultado,
                                      FServicoIdRecurso);
            }

            // Selects another resource, but the same encoded id is appended to its address.
            RecursoObrigatorio("monitoramento");
            log.jsonRetorno = RequisicaoJson(FServicoHost + segmento, "", tMetodo::GET, login.token);
            const std::optional<Json> m = PrimeiroDaLista(log.jsonRetorno);
            // The request exists but has no monitoring. When it was closed with status "3" and has
            // an opinion, that text is the failure shown; otherwise a general message is used.
            if (!m) {
                r.status_monitoramento = "0";
                if (r.status_solicitacao == "3" && !r.parecer.empty())
                    throw std::runtime_error(r.parecer);
                throw std::runtime_error("Monitoramento não localizado!");
            }
            r.monitoramento = TextMember(*m, "id");
            r.status_monitoramento = TextMember(*m, "situacao");
            r.bioma = TextMember(*m, "biomas");
            r.latitude = TextMember(*m, "latitude");
            r.longitude = TextMember(*m, "longitude");
            r.coordenadas_alteradas = TextMember(*m, "coordenadas_alteradas");
            r.tipo_monitoramento = TextMember(*m, "tipo_monitoramento");
            // Assigned directly, so a blank or unreadable date leaves the member without a value.
            r.data_monitoramento = DataDoServico(TextMember(*m, "data_monitoramento"));
            r.analista = TextMember(*m, "analista");
            r.anotacoes = TextMember(*m, "anotacoes");
            r.status = TextMember(*m, "status");
            r.latitudeDecimal = TextMember(*m, "latitudeDecimal");
            r.longitudeDecimal = TextMember(*m, "longitudeDecimal");
            r.id_smba = TextMember(*m, "id_smba");
            r.nao_teve_comercializacao = TextMember(*m, "nao_teve_comercializacao");
            r.data_cadastro_partida = DataDoServico(TextMember(*m, "data_cadastro_partida"));
            r.user_alteracao_partida = TextMember(*m, "user_alteracao_partida");
            r.blockChainHash = TextMember(*m, "blockChainHash");
            r.analise_cartografica_complemento = TextMember(*m, "analise_cartografica_complemento");
            r.analise_cartografica_parecer = TextMember(*m, "analise_cartografica_parecer");
            r.pdf = SemBarras(TextMember(*m, "PDF"));
            // Replaces the opinion read from the request above with that of the monitoring.
            r.parecer = TextMember(*m, "parecer");
            // "1" gives "Liberado"; an unknown code leaves the description empty.
            if (auto d = DescricaoMonitoramento(r.status_monitoramento))
                r.status_monitoramento_descricao = *d;
        }
        // A missing status counts as "0", so it is described as "Em Aberto".
        if (r.status_solicitacao.empty())
            r.status_solicitacao = "0";
        if (auto d = DescricaoSolicitacao(r.status_solicitacao))
            r.status_solicitacao_descricao = *d;
        // Reached only when the steps of the chosen path have succeeded; a failure on the way goes
        // to the catch block, which writes its own values.
        log.mensagemRetorno = kSucesso;
        log.situacaoIntegracao = "Executada";
        if (exibirMensagem)
            ui::MessageDlg(kSucesso, ui::MsgDlgType::Information, ui::mbOK);
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        r.status_servico = mensagem;
        // A failure is returned as "0", the open state, whatever was read before, so it cannot
        // pass for a released property.
        r.status_monitoramento = "0";
        r.smessage = mensagem;
        // A new request that failed is marked "3". A query keeps the status it already read, since
        // the request does exist at the service.
        if (nova)
            r.status_solicitacao = "3";
        log.mensagemRetorno = mensagem;
        log.situacaoIntegracao = "Falha";
        if (exibirMensagem)
            ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, ui::mbOK);
    }
    // Zero means that no resource was ever found, so there is nothing to tie the row to. The key
    // is "idSolicitacao: 77" when the request id is known and "OC 12" otherwise.
    if (FServicoIdRecurso != 0)
        RegistraLogIntegracao(r.idSolicitacao.empty() ? "OC " + id_ordem_compra_gado
                                                      : "idSolicitacao: " + r.idSolicitacao,
                              "Ordem Compra Gado - " + id_ordem_compra_gado, log, FServicoIdRecurso);
    return r;
}

// ---- register and update members ----

// How a member reads the id of its answer.
enum class LeituraId {
    Dados, // "insert_id", or id and status of the first of "dados" (an existing record too)
    Nenhuma, // an update: the id given; "error" true always fails
    Arquivo, // "insert_id" and "url" (from "dados" when present); "error" true always fails
    NFe, // the answer cut after its last "}", then "insert_id"; "error" true always fails
    NFeAlteracao, // cut as NFe, the id given
};

// Holds what differs between the register and update operations, so Cadastra can run them all. A
// further operation needs a row here and a short method that passes it on.
struct tNicePlanetAPI::MembroCadastro {
    const char* prefixo;
    const char* recurso;
    bool multipart;
    tMetodo metodo;
    LeituraId leitura;
    const char* rotulo;
};

namespace {

using Membro = tNicePlanetAPI::MembroCadastro;
// The members' table: the key's prefix, the resource, how the document goes, how the id comes back
// and the label of the log row.
// clang-format off
const Membro kInserirPecuarista {"PEC", "pecuarista_novo", false, tMetodo::POST, LeituraId::Dados, "Pecuarista - "};
// Updates go as PUT and get back the id the caller gave, since LeituraId::Nenhuma reads none from
// the answer.
const Membro kAlterarPecuarista {"PEC", "pecuarista_editar", false, tMetodo::PUT, LeituraId::Nenhuma, "Pecuarista - "};
const Membro kInserirPropriedade {"PRO", "propriedade_nova", false, tMetodo::POST, LeituraId::Dados, "Propriedade - "};
const Membro kAlterarPropriedade {"PRO", "propriedade_editar", false, tMetodo::PUT, LeituraId::Nenhuma, "Propriedade - "};
const Membro kInserirVinculo {"VCL", "vinculo_novo", false, tMetodo::POST, LeituraId::Dados, "Vinculo - "};
const Membro kAlterarVinculo {"VCL", "vinculo_editar", false, tMetodo::PUT, LeituraId::Nenhuma, "Vinculo - "};
// Sent as a form because it carries the file itself; the matching update is plain JSON.
const Membro kInserirArquivoPecuarista {"APC", "pecuarista_files_novo", true, tMetodo::POST, LeituraId::Arquivo, "Arquivo Pecuarista - "};
const Membro kAlterarArquivoPecuarista {"APC", "pecuarista_files_editar", false, tMetodo::PUT, LeituraId::Nenhuma, "Arquivo Pecuarista - "};
const Membro kInserirArquivoPropriedade {"APR", "propriedade_files_novo", true, tMetodo::POST, LeituraId::Arquivo, "Arquivo Propriedade - "};
const Membro kAlterarArquivoPropriedade {"APR", "propriedade_files_editar", false, tMetodo::PUT, LeituraId::Nenhuma, "Arquivo Proprietario - "};
// The prefix also goes to autenticacao, so the login row and the operation's own row share the key
// "NFe 55" for key 55.
const Membro kInserirNFe {"NFe", "nfe_nova", false, tMetodo::POST, LeituraId::NFe, "NFe - "};
const Membro kAlterarNFe {"NFe", "nfe_editar", false, tMetodo::PUT, LeituraId::NFeAlteracao, "NFe - "};
// Uses the reading of the NFe insert: the answer is cut after its last brace and the id comes from
// "insert_id".
const Membro kInserirGTA {"GTA", "gta_nova", false, tMetodo::POST, LeituraId::NFe, "GTA - "};
// clang-format on

// The first element of "dados" when it is a non-empty list of objects.
std::optional<Json> PrimeiroDeDados(const Json& resposta)
{
    // When "dados" is absent, empty or not a list of objects the result is nullopt, and Cadastra
    // reads the top level of the answer instead.
    const auto it = resposta.find("dados");
    if (it == resposta.end() || !it->is_array() || it->empty() || !it->front().is_object())
        return std::nullopt;
    return it->front();
}

// A property's result: its id and status, with the document sent and the answer.
TPropriedade ComoPropriedade(const tNicePlanetAPI::Cadastrado& c, const std::string& envio, const std::string& retorno)
{
    TPropriedade p;
    p.idPropriedade = c.id;
    p.status = c.status;
    p.jsonEnvio = envio;
    // retorno is a reference to the text Cadastra fills, and it is read here, after that call has
    // finished. Passed by value, it could be copied before Cadastra ran.
    p.jsonRetorno = retorno;
    return p;
}

} // namespace

// The common path of the register and update methods: check the document, log in, send, read the
// id as membro.leitura says, and log. A failure inside the try is returned as a Cadastrado with
// only status set, and jsonRetorno receives a text in each case.
tNicePlanetAPI::Cadastrado tNicePlanetAPI::Cadastra(const MembroCadastro& membro, const std::string& chave,
                                                    const std::string& jsonEnvio, std::string& jsonRetorno)
{
    Cadastrado r;
    TResultado log;
    log.jsonEnvio = jsonEnvio;
    std::string resposta;
    // Tells the catch block whether resposta holds something the service sent. If not, an error
    // document takes its place.
    bool respondeu = false;
    try {
        // Checked before the login, so an empty document causes no traffic.
        if (platform::sys::trim(jsonEnvio).empty())
            throw std::runtime_error("JSON de Envio está vazio.");
        const TAutenticacao login = autenticacao(chave, membro.prefixo);
        // The login was refused. The login's own documents replace the caller's in the log row and
        // in jsonRetorno, because the register request was never sent.
        if (login.token.empty()) {
            log.jsonEnvio = login.jsonEnviado;
            resposta = login.jsonRetorno;
            respondeu = true;
            throw std::runtime_error(login.smessage);
        }
        if (!chave.empty()) {
            // Switches FServicoHost and the log's resource id from the login to this operation.
            RecursoObrigatorio(membro.recurso);
            resposta = membro.multipart ? RequisicaoMultipart(FServicoHost, jsonEnvio, membro.metodo, login.token)
                                        : RequisicaoJson(FServicoHost, jsonEnvio, membro.metodo, login.token);
            // Set only after the request returns, so a failed connection or an error status counts
            // as no answer.
            respondeu = true;
            // Drops whatever follows the last brace, so an object followed by stray text can still
            // be parsed. The caller and the log get the shortened text. Without a brace nothing is
            // left, and Objeto fails.
            if (membro.leitura == LeituraId::NFe || membro.leitura == LeituraId::NFeAlteracao)
                resposta = CopiaAteUltimaChave(resposta);
            const Json a = Objeto(resposta);
            const bool erro = platform::net::BoolMember(a, "error");
            const std::optional<Json> dados = PrimeiroDeDados(a);
            switch (membro.leitura) {
            case LeituraId::Dados:
                // Looked at before the error flag, so a record already registered gives its id and
                // counts as success. Testing the flag first would turn it into a failure.
                if (dados) {
                    // an error with "dados": the record the service already has
                    r.id = TextMember(*dados, "id");
                    r.status = TextMember(*dados, "status");
                } else if (erro) {
                    throw std::runtime_error(TextMember(a, "message"));
                } else {
                    // A new record without "dados" has only its id here; status stays empty.
                    r.id = TextMember(a, "insert_id");
                }
                break;
            case LeituraId::Arquivo: {
                if (erro)
                    throw std::runtime_error(TextMember(a, "message"));
                // Both sides are existing objects, so this is a reference to one of them and not a
                // copy.
                const Json& origem = dados ? *dados : a;
                r.id = TextMember(origem, "insert_id");
                r.url = SemBarras(TextMember(origem, "url"));
                break;
            }
            case LeituraId::NFe:
                if (erro)
                    throw std::runtime_error(TextMember(a, "message"));
                r.id = TextMember(a, "insert_id");
                break;
            case LeituraId::Nenhuma:
            case LeituraId::NFeAlteracao:
                if (erro)
                    throw std::runtime_error(TextMember(a, "message"));
                // The id the caller passed in is returned, so a successful update shows the same
                // id as before.
                r.id = chave;
                break;
            }
        }
        log.situacaoIntegracao = "Executada";
        log.mensagemRetorno = kSucesso;
    } catch (const std::exception& e) {
        // Drops anything read before the failure, so a failed call never returns an id; the reason
        // is in status.
        r = Cadastrado();
        r.status = e.what();
        log.situacaoIntegracao = "Falha";
        log.mensagemRetorno = r.status;
        // Gives the caller and the log a JSON text with the member "Erro" when the service sent
        // nothing. A real answer is kept, even one that reports an error.
        if (!respondeu)
            resposta = JsonErroTexto(r.status);
    }
    // Assigned after both outcomes, so the caller does not see an old content of its own variable.
    jsonRetorno = resposta;
    log.jsonRetorno = resposta;
    // For key 15 of a property the row has the key "PRO 15" and the label "Propriedade - 15".
    // After a refused login it goes under the login's resource, which is still the selected one.
    if (FServicoIdRecurso != 0)
        RegistraLogIntegracao(std::string(membro.prefixo) + " " + chave, membro.rotulo + chave, log, FServicoIdRecurso);
    return r;
}

// idPecuarista is only the caller's key for the login and the log; the id in the result is the one
// the service gave.
TPecuarista tNicePlanetAPI::inserirPecuarista(const std::string& idPecuarista, const std::string& jsonEnvio,
                                              std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kInserirPecuarista, idPecuarista, jsonEnvio, jsonRetorno);
    // Filled by position: the id first, then the status.
    return {c.id, c.status};
}

// On success the result carries idPecuarista itself and an empty status.
TPecuarista tNicePlanetAPI::alterarPecuarista(const std::string& idPecuarista, const std::string& jsonEnvio,
                                              std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kAlterarPecuarista, idPecuarista, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

TPropriedade tNicePlanetAPI::inserirPropriedade(const std::string& idPropriedade, const std::string& jsonEnvio,
                                                std::string& jsonRetorno)
{
    // Cadastra writes jsonRetorno while the arguments are being evaluated. This works because
    // ComoPropriedade takes the text by reference and reads it later.
    return ComoPropriedade(Cadastra(kInserirPropriedade, idPropriedade, jsonEnvio, jsonRetorno), jsonEnvio,
                           jsonRetorno);
}

TPropriedade tNicePlanetAPI::alterarPropriedade(const std::string& idPropriedade, const std::string& jsonEnvio,
                                                std::string& jsonRetorno)
{
    // Relies on the same reference passing as the insert, so the property also carries both
    // documents of the update.
    return ComoPropriedade(Cadastra(kAlterarPropriedade, idPropriedade, jsonEnvio, jsonRetorno), jsonEnvio,
                           jsonRetorno);
}

TVinculo tNicePlanetAPI::inserirVinculo(const std::string& idVinculo, const std::string& jsonEnvio,
                                        std::string& jsonRetorno)
{
    // An answer with "dados" gives the existing link's id and status instead of failing.
    const Cadastrado c = Cadastra(kInserirVinculo, idVinculo, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

TVinculo tNicePlanetAPI::alterarVinculo(const std::string& idVinculo, const std::string& jsonEnvio,
                                        std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kAlterarVinculo, idVinculo, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

// The document's "file" member is a local path, which RequisicaoMultipart replaces with the file's
// content. The result also has the address the service stored it under.
TArquivo tNicePlanetAPI::inserirArquivoPecuarista(const std::string& idArquivo, const std::string& jsonEnvio,
                                                  std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kInserirArquivoPecuarista, idArquivo, jsonEnvio, jsonRetorno);
    return {c.id, c.url, c.status};
}

TArquivo tNicePlanetAPI::alterarArquivoPecuarista(const std::string& idArquivo, const std::string& jsonEnvio,
                                                  std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kAlterarArquivoPecuarista, idArquivo, jsonEnvio, jsonRetorno);
    // url is empty here, because the reading used for updates does not take it from the answer.
    return {c.id, c.url, c.status};
}

TArquivo tNicePlanetAPI::inserirArquivoPropriedade(const std::string& idArquivo, const std::string& jsonEnvio,
                                                   std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kInserirArquivoPropriedade, idArquivo, jsonEnvio, jsonRetorno);
    return {c.id, c.url, c.status};
}

TArquivo tNicePlanetAPI::alterarArquivoPropriedade(const std::string& idArquivo, const std::string& jsonEnvio,
                                                   std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kAlterarArquivoPropriedade, idArquivo, jsonEnvio, jsonRetorno);
    return {c.id, c.url, c.status};
}

// The answer is cut after its last brace before it is read, and jsonRetorno gets that shortened
// text.
TNFe tNicePlanetAPI::inserirNFe(const std::string& idNFe, const std::string& jsonEnvio, std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kInserirNFe, idNFe, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

// Cuts the answer as the insert does, but returns the id it was given.
TNFe tNicePlanetAPI::alterarNFe(const std::string& idNFE, const std::string& jsonEnvio, std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kAlterarNFe, idNFE, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

TGTA tNicePlanetAPI::inserirGTA(const std::string& idGTA, const std::string& jsonEnvio, std::string& jsonRetorno)
{
    const Cadastrado c = Cadastra(kInserirGTA, idGTA, jsonEnvio, jsonRetorno);
    return {c.id, c.status};
}

// ---- online lookups ----

namespace {
// The service answers a bare false when it finds nothing. Case and surrounding blanks are ignored,
// so " False " counts too.
bool RespostaFalse(const std::string& resposta)
{
    return platform::sys::upperCase(platform::sys::trim(resposta)) == "FALSE";
}
} // namespace

// Asks the service for a seller by document. The answer has three forms: a bare false for none, an
// object with an error message, or a list whose first element is the seller. Failures come back in
// status with an empty id.
TPecuarista tNicePlanetAPI::listarPecuarista(const std::string& cpf, const std::string& id_ordem_compra_gado)
{
    TPecuarista p;
    // Returns before the login, so nothing is sent or logged.
    if (platform::sys::trim(cpf).empty()) {
        p.status = "CPF não Informado";
        return p;
    }
    TResultado log;
    try {
        const TAutenticacao login = autenticacao(id_ordem_compra_gado, "OC");
        // Returns without a row of its own, since autenticacao has already logged the refused
        // login.
        if (login.token.empty()) {
            p.status = login.smessage;
            return p;
        }
        RecursoObrigatorio("pecuarista");
        Json pedido = Json::object();
        pedido["cpf"] = cpf;
        log.jsonEnvio = platform::net::ToText(pedido);
        log.jsonRetorno = RequisicaoJson(FServicoHost, log.jsonEnvio, tMetodo::POST, login.token);
        // Tested before parsing, because false is valid JSON but neither the object nor the list
        // expected below.
        if (RespostaFalse(log.jsonRetorno)) {
            log.situacaoIntegracao = "Falha na Execução";
            log.mensagemRetorno = "Pecuarista não localizado!";
        } else {
            Json j;
            try {
                j = platform::net::ParseJson(log.jsonRetorno);
            } catch (const platform::net::JsonError&) {
                throw std::runtime_error("Retorno do serviço de monitoramento não é um Json válido.");
            }
            // An object instead of a list means the service reports a problem. Its message goes
            // into status together with the document searched.
            if (j.is_object()) {
                p.status = "Listar Pecuarista - " + TextMember(j, "message") + " - CPF: " + cpf;
                log.situacaoIntegracao = "Falha na Execução";
                log.mensagemRetorno = p.status;
            } else {
                // Reads the same text again to apply the list checks. An empty list leaves the id
                // blank and is still logged as executed.
                if (const std::optional<Json> primeiro = PrimeiroDaLista(log.jsonRetorno)) {
                    p.idPecuarista = TextMember(*primeiro, "id");
                    p.status = TextMember(*primeiro, "status");
                }
                log.situacaoIntegracao = "Executada";
                log.mensagemRetorno = kSucesso;
            }
        }
    } catch (const std::exception& e) {
        p = TPecuarista();
        p.status = e.what();
        log.situacaoIntegracao = "Falha na Execução";
        log.mensagemRetorno = p.status;
    }
    // The resource selected at this point stays selected after the return, so a caller such as
    // listarPropriedade must choose its own again.
    if (FServicoIdRecurso != 0)
        RegistraLogIntegracao("OC " + id_ordem_compra_gado, "Ordem Compra Gado - " + id_ordem_compra_gado, log,
                              FServicoIdRecurso);
    return p;
}

// Finds a property by its CAR code and then its seller. The seller is first searched by the
// document in the local tables and, if that gives no id, through the property's links at the
// service. Not finding the seller does not undo the property already found.
TPropriedade tNicePlanetAPI::listarPropriedade(const std::string& car, const std::string& id_ordem_compra_gado,
                                               const std::string& tokenMonitoramento)
{
    TPropriedade p;
    TResultado log;
    // Captures log by reference, so it writes what log holds when it is called. It is reused at
    // the end for the links request.
    const auto registra = [&] {
        if (FServicoIdRecurso != 0)
            RegistraLogIntegracao("OC " + id_ordem_compra_gado, "Ordem Compra Gado - " + id_ordem_compra_gado, log,
                                  FServicoIdRecurso);
    };
    // A token handed in by the caller saves a login; without one the method logs in itself.
    std::string token = tokenMonitoramento;
    try {
        if (token.empty()) {
            const TAutenticacao login = autenticacao(id_ordem_compra_gado, "OC");
            if (login.token.empty()) {
                p.status = login.smessage;
                return p;
            }
            token = login.token;
        }
        RecursoObrigatorio("propriedade");
        Json pedido = Json::object();
        pedido["car"] = car;
        log.jsonEnvio = platform::net::ToText(pedido);
        log.jsonRetorno = RequisicaoJson(FServicoHost, log.jsonEnvio, tMetodo::POST, token);
        // Thrown so that the catch block below fills status and writes the log row.
        if (RespostaFalse(log.jsonRetorno))
            throw std::runtime_error("Propriedade não encontrada para o car " + car + "! Por forvor verifique");
        if (const std::optional<Json> primeiro = PrimeiroDaLista(log.jsonRetorno)) {
            p.idPropriedade = TextMember(*primeiro, "id");
            p.status = TextMember(*primeiro, "status");
        }
        p.jsonEnvio = log.jsonEnvio;
        p.jsonRetorno = log.jsonRetorno;
        log.situacaoIntegracao = "Executada";
        log.mensagemRetorno = kSucesso;
        registra();
    } catch (const std::exception& e) {
        p.idPropriedade.clear();
        p.status = e.what();
        log.situacaoIntegracao = "Falha na Execução";
        log.mensagemRetorno = p.status;
        registra();
        // Without a successful property search there is no point in looking for its seller.
        return p;
    }

    // The seller: by the owner's document, else by the property's links at the service.
    auto st = FDataBase.prepare("SELECT E.CPF_CNPJ FROM ZEPTA_PEC.ORDEM_COMPRA_GADO OC, ZEPTA_PEC.PROPRIEDADE_RURAL PR,"
                                " ZEPTA_VEN.ENTIDADE E"
                                " WHERE OC.ID_ORDEM_COMPRA_GADO = :ordem AND PR.NUMERO_CAR = :car"
                                "   AND E.ID_ENTIDADE = NVL(OC.ID_ENTIDADE_PROPRIETARIO, PR.ID_ENTIDADE)"
                                " ORDER BY PR.ID_PROPRIEDADE_RURAL");
    st.bind("ordem", Value(Numero(id_ordem_compra_gado)));
    st.bind("car", Value(car));
    std::string documento;
    // Only the first row counts. The order's owner is preferred, and the property's own entity is
    // used when the order has none.
    if (st.step())
        documento = platform::sys::formatCpfCnpj(st.value(0).asText());
    // Makes its own login and selects other resources, so the shared members have changed when it
    // returns.
    if (!documento.empty())
        p.pecuarista = listarPecuarista(documento, id_ordem_compra_gado);
    // The links are asked for only when the seller is still unknown and there is a property id to
    // ask with.
    if (!p.pecuarista.idPecuarista.empty() || p.idPropriedade.empty())
        return p;
    TResultado vinculos;
    try {
        RecursoObrigatorio("vinculos");
        vinculos.jsonEnvio = "idPropriedade: " + p.idPropriedade;
        // Uses the token held since the start of the method, not the one listarPecuarista
        // obtained.
        vinculos.jsonRetorno =
            RequisicaoJson(FServicoHost + "/" + platform::net::UrlEncode(p.idPropriedade), "", tMetodo::GET, token);
        // Gives an empty body a clear message instead of a parser error.
        if (platform::sys::trim(vinculos.jsonRetorno).empty())
            throw std::runtime_error("Vínculos da propriedade " + p.idPropriedade + " não retornados.");
        const Json lista = platform::net::ParseJson(vinculos.jsonRetorno);
        // Takes the first link whose "propriedade" equals the id found. An answer that is not a
        // list, or has no such link, leaves the seller empty and is still logged as executed.
        if (lista.is_array())
            for (const Json& v : lista)
                if (v.is_object() && TextMember(v, "propriedade") == p.idPropriedade) {
                    p.pecuarista.idPecuarista = TextMember(v, "pecuarista");
                    break;
                }
        vinculos.situacaoIntegracao = "Executada";
        vinculos.mensagemRetorno = kSucesso;
    } catch (const std::exception& e) {
        // Only logged: p keeps the property found and its status, so the caller sees this failure
        // just as a missing seller id.
        vinculos.situacaoIntegracao = "Falha na Execução";
        vinculos.mensagemRetorno = e.what();
    }
    // registra reads log, so the links exchange must be copied into it first; otherwise the
    // property's row would be written twice.
    log = vinculos;
    registra();
    return p;
}

// Counts from 1 and uses 0 for "not there": the brace in "a}b" gives 2. The result can therefore
// serve directly as the length to copy.
std::size_t tNicePlanetAPI::PosicaoUltima(const std::string& texto, char caractere)
{
    const std::size_t p = texto.rfind(caractere);
    return p == std::string::npos ? 0 : p + 1;
}

std::string tNicePlanetAPI::CopiaAteUltimaChave(const std::string& texto)
{
    // The last brace is included. A text without one gives length 0, hence an empty result.
    return texto.substr(0, PosicaoUltima(texto, '}'));
}

std::string tNicePlanetAPI::JsonErroTexto(const std::string& mensagem)
{
    // Built as a JSON value and not by joining text, so quotes inside the message are escaped.
    Json j = Json::object();
    j["Erro"] = mensagem;
    return platform::net::ToText(j);
}

// Moves the parts by fixed position: "2024-03-05 14:30:00" becomes "05/03/2024 14:30:00", and
// "2024-03-05" becomes "05/03/2024". It checks no digits; DataDoServico leaves that to the date
// parser.
std::string tNicePlanetAPI::DataJsonParaTexto(const std::string& texto)
{
    if (platform::sys::trim(texto).empty())
        return {};
    // Guards each cut, because substr throws when it starts past the end. A short text such as
    // "2024-03" gives "/03/2024" instead of an exception.
    const auto parte = [&](std::size_t inicio, std::size_t n) {
        return inicio < texto.size() ? texto.substr(inicio, n) : std::string();
    };
    // The last part starts at the blank before the time, so its nine characters bring their own
    // separator.
    return parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4) + parte(10, 9);
}

} // namespace zepta::integrations
