/*
 * Plays the monitoring service over HTTP and prepares the database rows that lead the client to
 * it. The constructor starts the peer with a working login; configura then stores its URL and
 * resource paths, and responde sets the answer of a path. One handler serves the requests: it
 * records each one and looks up its answer by path. The recorded requests and the answers are
 * shared between the peer and the test, so a mutex guards both. Further helpers fill in the
 * service's ids and read the integration log back.
 */
#include "tests/module/integrations_net/MonitoramentoSupport.h"

using platform::db::Value;

namespace monitoramentotest {

ServicoMonitoramento::ServicoMonitoramento()
{
    respostas_["/smgeo/auth"] = {200, std::string(R"({"X-Token":")") + kToken + R"(","message":"ok"})"};
    // Captures this, so the object must outlive the peer's handling of requests. The lock is held
    // for the whole handler, which keeps the record and the answer table consistent.
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        Pedido pedido {
            req.method, req.target, req.body, req.get_header_value("X-Token"), req.get_header_value("Content-Type"),
            {}};
        // The parts of a multipart form. A file shows its name before its content, as in
        // "name=laudo-car.pdf;%PDF-1.4 laudo".
        for (const auto& [nome, parte] : req.files)
            pedido.campos[nome] =
                parte.filename.empty() ? parte.content : "name=" + parte.filename + ";" + parte.content;
        pedidos_.push_back(pedido);
        std::string chave = req.path;
        // Cuts the request id off, so one answer serves any id: "/smgeo/solicitacao/consulta/345"
        // is cut to 18 + 10 characters, "/smgeo/solicitacao/consulta/". Other paths are tried
        // exactly first, then against answers ending in "/". Of nested prefixes the shortest wins,
        // because it sorts first and chave is then cut to it.
        if (const auto p = chave.find("/consulta/"); p != std::string::npos)
            chave = chave.substr(0, p + 10);
        else if (const auto m = chave.find("/monitoramento/"); m != std::string::npos)
            chave = chave.substr(0, m + 15);
        else if (!respostas_.count(chave))
            for (const auto& [caminho, resposta] : respostas_)
                if (!caminho.empty() && caminho.back() == '/' && chave.rfind(caminho, 0) == 0)
                    chave = caminho;
        // A path without an answer gets the defaults, status 200 and an empty body, and operator[]
        // adds that entry to the table.
        const Resposta r = respostas_[chave];
        res.status = r.status;
        res.set_content(r.body, "application/json");
    };
    peer.server().Post(R"(/smgeo/.*)", handler);
    peer.server().Get(R"(/smgeo/.*)", handler);
    peer.server().Put(R"(/smgeo/.*)", handler);
    // Started after the routes and the login answer are in place.
    peer.start();
}

// Can be called again: it deletes the rows of API 50 before inserting them, which also restores
// the URL and the plain password.
void ServicoMonitoramento::configura(platform::db::Connection& c, const std::string& url)
{
    c.execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 50");
    c.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, DOMINIO)"
              " VALUES (50, 'SMGEO', :url, 'compras@frigorifico.test', :senha, 'frigorifico')",
              {{"url", Value(url.empty() ? peer.url("/") : url)}, {"senha", Value(kSenha)}});
    // Runs parallel to caminhos, index by index. The paths have no leading slash, since the stored
    // URL ends in one.
    const std::pair<int, const char*> recursos[] = {
        {51, "autenticacao"}, {52, "solicitacao"}, {53, "solicitacao_consulta"}, {54, "monitoramento"}};
    const char* caminhos[] = {"smgeo/auth", "smgeo/solicitacao", "smgeo/solicitacao/consulta", "smgeo/monitoramento"};
    // Removes every resource of the API, including those added through recurso, so recurso has to
    // be called after configura.
    c.execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_API = 50");
    for (int i = 0; i < 4; ++i)
        c.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API,"
                  " NOME_RECURSO, STORED_PROCEDURE) VALUES (:id, 50, :nome, :sp)",
                  {{"id", Value(recursos[i].first)}, {"nome", Value(recursos[i].second)}, {"sp", Value(caminhos[i])}});
    c.execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET NICEPLANET_ID_API = 50");
}

void ServicoMonitoramento::responde(const std::string& caminho, int status, std::string body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an earlier answer for the same path; it holds for requests that arrive from now on.
    respostas_[caminho] = {status, std::move(body)};
}

void ServicoMonitoramento::recurso(platform::db::Connection& c, int id, const std::string& nome,
                                   const std::string& caminho)
{
    c.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API,"
              " NOME_RECURSO, STORED_PROCEDURE) VALUES (:id, 50, :nome, :sp)",
              {{"id", Value(id)}, {"nome", Value(nome)}, {"sp", Value(caminho)}});
}

std::vector<Pedido> ServicoMonitoramento::recebidos()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock. Two calls give two separate vectors, so iterators from
    // one do not fit the other.
    return pedidos_;
}

void CadastraIds(platform::db::Connection& c, const std::string& ordem)
{
    // Goes through the order to its property, and below to its owner. An order number that does
    // not exist updates nothing, without an error.
    c.execute("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CODIGO_FAZENDA_INTEGRACAO = 'FAZ-9',"
              " ID_INTEGRACAO_VINCULO = 'V-3' WHERE ID_PROPRIEDADE_RURAL ="
              " (SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o)",
              {{"o", Value(ordem)}});
    c.execute("UPDATE ZEPTA_PEC.PECUARISTA SET ID_INTEGRACAO = 'PEC-7' WHERE ID_ENTIDADE ="
              " (SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o)",
              {{"o", Value(ordem)}});
}

std::vector<LinhaLog> LogIntegracao(platform::db::Connection& c)
{
    // Sorted by the key, so the first row is the oldest. A row without a resource reads as 0. The
    // column order must match the members of LinhaLog, which are filled by position below.
    auto st = c.prepare("SELECT NVL(ID_INTEGRACAO_RECURSO, 0), IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO,"
                        " JSON_RETORNO, MENSAGEM_RETORNO FROM ZEPTA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    std::vector<LinhaLog> rows;
    while (st.step())
        rows.push_back({st.value(0).asInteger(), st.value(1).asText(), st.value(2).asText(), st.value(3).asText(),
                        st.value(4).asText(), st.value(5).asText(), st.value(6).asText()});
    return rows;
}

} // namespace monitoramentotest
