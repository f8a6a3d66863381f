/*
 * Runs a webhook test against a local HTTP peer and a test database whose integration rows point
 * at that peer. SetUp opens the database, starts the peer and then stores its URL and the service
 * path. Each request to that path is recorded before it is answered with the configured status,
 * body and delay. Tests then compare the recorded requests with the rows of the integration log.
 */
#include "tests/module/integrations_net/WebhookSupport.h"

#include <chrono>
#include <thread>

using platform::db::Value;

namespace webhooktest {

void WebhookTest::SetUp()
{
    DbTest::SetUp();
    database.SetHandle(&db());
    peer_ = std::make_unique<nettest::HttpPeer>();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            recebidos_.push_back({req.method, req.path, req.body, req.get_header_value("Authorization"),
                                  req.get_header_value("Content-Type"), req.get_header_value("Accept"),
                                  req.get_header_value("User-Agent"), req.get_header_value("Content-Encoding")});
        }
        // The delay runs after the lock is released, so recebidos() can already return a request
        // whose answer is still pending.
        if (atrasoMs_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(atrasoMs_));
        res.status = status_;
        if (!body_.empty())
            res.set_content(body_, type_);
    };
    // kServico has no leading slash, so the route becomes "/api/webhook/ordem-compra-animais",
    // while DefineRecurso stores it without one.
    const std::string path = std::string("/") + kServico;
    peer_->server().Post(path, handler);
    peer_->server().Put(path, handler);
    peer_->server().Delete(path, handler);
    peer_->start();
    configuraApi(urlPeer());
    DefineRecurso(db());
}

void DefineApi(platform::db::Connection& c, const std::string& url)
{
    // Deleting row 1 first lets a test call configuraApi again with another URL after SetUp has
    // inserted it.
    c.execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 1");
    c.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA)"
              " VALUES (1, 'QuorvantWebhooks', :url, ' integra ', ' s3nh@ ')",
              {{"url", Value(url)}});
}

void DefineRecurso(platform::db::Connection& c)
{
    c.execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API,"
              " NOME_RECURSO, STORED_PROCEDURE) VALUES (7, 1, 'OrdemCompraAnimais', :sp)",
              {{"sp", Value(kServico)}});
}

void WebhookTest::TearDown()
{
    // Members are destroyed in reverse order of declaration, so without this reset mutex_ and
    // recebidos_ would go before the peer whose handler uses them.
    peer_.reset();
    database.SetHandle(nullptr);
    DbTest::TearDown();
}

void WebhookTest::configuraApi(const std::string& url) { DefineApi(db(), url); }

void WebhookTest::responde(int status, std::string body, std::string type)
{
    status_ = status;
    body_ = std::move(body);
    type_ = std::move(type);
}

std::vector<Recebido> WebhookTest::recebidos()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return recebidos_;
}

std::vector<LinhaLog> WebhookTest::log()
{
    // Read on a session of its own: what any other workstation would see.
    auto other = openAsDemo();
    auto st =
        other.prepare("SELECT ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO,"
                      " JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO, NVL(ID_RESOLVE_INTEGRACAO, 0)"
                      " FROM ZEPTA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    std::vector<LinhaLog> rows;
    while (st.step()) {
        LinhaLog l;
        l.id = st.value(0).asInteger();
        l.recurso = st.value(1).asInteger();
        l.identificador = st.value(2).asText();
        l.chave = st.value(3).asText();
        l.situacao = st.value(4).asText();
        l.envio = st.value(5).asText();
        l.retorno = st.value(6).asText();
        l.mensagem = st.value(7).asText();
        // A null becomes -1 to keep it apart from a stored 0.
        l.resolve = st.value(8).isNull() ? -1 : st.value(8).asInteger();
        l.idResolve = st.value(9).asInteger();
        rows.push_back(l);
    }
    return rows;
}

// The column name is joined into the SQL text because a bind variable cannot stand for an
// identifier.
std::string WebhookTest::recursoColuna(const char* column)
{
    return db()
        .queryValue(std::string("SELECT ") + column +
                    " FROM ZEPTA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 7")
        .asText();
}

} // namespace webhooktest
