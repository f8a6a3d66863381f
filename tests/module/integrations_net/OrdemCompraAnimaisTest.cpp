// The purchase order's webhook document, built and sent.
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "platform/net/Json.h"
#include "tests/module/integrations_net/WebhookSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::db::Value;
using zepta::integrations::TOrdemCompraAnimais;
using namespace webhooktest;

namespace {

// Fixture for sending one purchase order as a webhook. Each test starts from the same three
// orders, 123 to 125, and a service that answers with status OK; it then posts an order by id and
// checks the returned text, the requests in recebidos() and the rows in log().
class OrdemCompraAnimaisTest : public WebhookTest {
protected:
    void SetUp() override
    {
        WebhookTest::SetUp();
        // Default answer for every test; a test that needs another outcome calls responde() again
        // before posting.
        responde(200, R"({"status":"OK","message":"ok"})");
        // Only company 1 gets a parameters row. Order 125 belongs to company 2 and relies on there
        // being none for it, so adding one here would change the not-found test.
        db().execute("INSERT INTO ZEPTA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE)"
                     " VALUES (501, 'Fazenda Três Irmãos', '11444777000161', 'J')");
        db().execute("INSERT INTO ZEPTA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (3, 'UE')");
        // The material code of the species is what an item sends as codigo_produto: species 10
        // gives 7001 and species 11 gives 7002.
        db().execute("INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, CODIGO_MATERIAL_RECEBIMENTO)"
                     " VALUES (10, 'BOI', 7001)");
        db().execute("INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, CODIGO_MATERIAL_RECEBIMENTO)"
                     " VALUES (11, 'VACA', 7002)");
        // The full order.
        db().execute(
            "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL,"
            " ID_ENTIDADE_PROPRIETARIO, DATA_EMISSAO, DATA_EMBARQUE, DATA_ABATE, TIPO_ABATE, RASTREADO,"
            " ID_DESTINO_ABATE, PESO_MORTO, PESAR_BALANCA, FUNRURAL_LIVRE, SITUACAO)"
            " VALUES (123, 1, 44, 501, TO_DATE('02/03/2026 08:15:00', 'DD/MM/YYYY HH24:MI:SS'),"
            " TO_DATE('05/03/2026', 'DD/MM/YYYY'), TO_DATE('06/03/2026', 'DD/MM/YYYY'), 'P', NULL, 3, 1, 0, 1,"
            " 'AP')");
        db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                     " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM)"
                     " VALUES (1, 123, 2, 9, TO_DATE('10/03/2026', 'DD/MM/YYYY'), 60)");
        // The second payment form leaves the title species and the date NULL, so the full document
        // also shows that these go out as null with their keys kept.
        db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                     " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM)"
                     " VALUES (2, 123, 3, NULL, NULL, 40.5)");
        // The average weight has three decimals so that the item total needs rounding.
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, ID_RACA)"
                     " VALUES (1, 123, 10, 3, 17.333, 301.45, 2)");
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, ID_RACA)"
                     " VALUES (2, 123, 11, 10, 15, 280, NULL)");
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                     " ID_ORDEM_COMPRA_GADO, ID_MONITORAMENTO) VALUES (1, 123, 98765)");
        // A bare order: no owner, destination, payment forms, items or monitoring.
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_ABATE)"
                     " VALUES (124, 1, 'T')");
        // An order of a company without cattle parameters.
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA)"
                     " VALUES (125, 2)");
    }

    // Builds a new sender for each call, so a test can post several times without state carried
    // over in the object. The id is passed as text, which lets tests give one that is not a
    // number.
    std::string post(const std::string& id, const std::string& op)
    {
        TOrdemCompraAnimais oc(database);
        return oc.Post_OrdemCompraAnimais(id, op, "N");
    }
};

TEST_F(OrdemCompraAnimaisTest, FullDocumentAsSent)
{
    EXPECT_EQ(post("123", "I"), "OK");
    const auto got = recebidos();
    // Asserted rather than expected, because got[0] below would be out of range if nothing had
    // arrived.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    // 17.333 x 301.45 x 3 = 15675.09855, 15 x 280 x 10 = 42000.
    EXPECT_EQ(
        got[0].body,
        R"({"documento":"OrdemCompraAnimais","operacao":"insert","id_integracao":123,)"
        R"("dados":{"codigo_empresa":1,"documento":"123","cnpj":"11444777000161","id_propriedade_rural":44,)"
        R"("data_emissao":"2026-03-02 08:15:00","data_embarque":"2026-03-05 00:00:00",)"
        R"("data_abate":"2026-03-06 00:00:00","tipo_abate":"P","rastreado":0,"id_procedencia":3,)"
        R"("peso_morto":1,"pesar_balancao":0,"funrural_livre":1,"id_monitoramento":98765,)"
        R"("forma_pagamento":[)"
        R"({"codigo_forma_pagamento":2,"codigo_especie_titulo":9,"data_pagamento":"2026-03-10 00:00:00","porcentagem":60},)"
        R"({"codigo_forma_pagamento":3,"codigo_especie_titulo":null,"data_pagamento":null,"porcentagem":40.5}],)"
        R"("itens":[)"
        R"({"id_raca":2,"codigo_produto":7001,"quantidade":3,"media_peso":17.333,"valor_unitario":301.45,"valor_total":15675.1},)"
        R"({"id_raca":null,"codigo_produto":7002,"quantidade":10,"media_peso":15,"valor_unitario":280,"valor_total":42000}]}})");
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "INCLUSÃO");
    EXPECT_EQ(rows[0].chave, "123");
}

TEST_F(OrdemCompraAnimaisTest, OrderWithoutPaymentFormsOrItemsLeavesTheirKeysOut)
{
    EXPECT_EQ(post("124", "I"), "OK");
    const auto got = recebidos();
    ASSERT_EQ(got.size(), 1u);
    const auto doc = platform::net::ParseJsonObject(got[0].body);
    const auto& dados = doc.at("dados");
    // The lists must be absent, not null or empty, when the order has no rows for them.
    EXPECT_FALSE(dados.contains("forma_pagamento"));
    EXPECT_FALSE(dados.contains("itens"));
    EXPECT_EQ(dados.at("cnpj"), "");
    // Missing values do not share one default: the tracking flag and the monitoring id become 0,
    // while the destination and the slaughter date below stay null.
    EXPECT_EQ(dados.at("rastreado"), 0);
    EXPECT_EQ(dados.at("id_monitoramento"), 0);
    EXPECT_TRUE(dados.at("id_procedencia").is_null());
    EXPECT_TRUE(dados.at("data_abate").is_null());
    EXPECT_EQ(dados.at("tipo_abate"), "T");
}

TEST_F(OrdemCompraAnimaisTest, UndoIsADeleteSentByPostAndLoggedAsExclusion)
{
    std::string r;
    TOrdemCompraAnimais oc(database);
    // Uses the overload that hands the result back through a string argument instead of returning
    // it.
    oc.Post_OrdemCompraAnimais("124", "D", r, "N");
    EXPECT_EQ(r, "OK");
    const auto got = recebidos();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    // The operation code D changes only the operacao field; the HTTP method stays POST, as for an
    // insert.
    EXPECT_EQ(platform::net::ParseJsonObject(got[0].body).at("operacao"), "delete");
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "EXCLUSÃO");
}

TEST_F(OrdemCompraAnimaisTest, OrdersThatCannotBeSent)
{
    const std::string naoEncontrada = "Ordem de Compra Animais não foi encontrada, Verifique.";
    EXPECT_EQ(post("125", "I"), naoEncontrada); // company without cattle parameters
    EXPECT_EQ(post("999", "I"), naoEncontrada); // no such order
    // Order 123 exists, so reading just the leading digits, or placing the text unchanged in a
    // query condition, would find an order and send it. The not-found result rules out both.
    EXPECT_EQ(post("123 OR 1=1", "I"), naoEncontrada); // not a number: order 0
    // A rejected order leaves no trace: neither a request nor a log row, for all three ids above.
    EXPECT_TRUE(recebidos().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(OrdemCompraAnimaisTest, ServiceOutcomesBecomeTheResult)
{
    // HTTP 200 alone is not success; when the status in the body is not OK, the service's message
    // becomes the result.
    responde(200, R"({"status":"ERRO","message":"Fornecedor bloqueado"})");
    EXPECT_EQ(post("123", "I"), "Fornecedor bloqueado");
    responde(403, "", "text/plain");
    EXPECT_EQ(post("123", "I"), R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})");
    // The body reads OK but the HTTP status is 500, so the result must not be taken from the text
    // alone.
    responde(500, "OK", "text/plain");
    EXPECT_NE(post("123", "I"), "OK");
}

TEST_F(OrdemCompraAnimaisTest, ResourceNotConfiguredIsOkWithoutSending)
{
    configuraApi("");
    EXPECT_EQ(post("123", "I"), "OK");
    db().execute("DELETE FROM ZEPTA_MAT.INTEGRACAO_RECURSO");
    // The address points at the test peer again, so a request made in spite of the deleted
    // resource rows would show up in recebidos().
    configuraApi(urlPeer());
    EXPECT_EQ(post("123", "I"), "OK");
    EXPECT_TRUE(recebidos().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(OrdemCompraAnimaisTest, RefusedConnectionIsTheResultAndRollsNothingOfTheLogBack)
{
    nettest::RefusingPort port;
    configuraApi("http://127.0.0.1:" + std::to_string(port.port()));
    // The post runs inside a transaction that is then rolled back, as when a caller undoes its
    // work after a failed send. The log row read afterwards must have survived that rollback, so
    // the log cannot depend on this transaction being committed.
    db().begin();
    const std::string r = post("123", "I");
    db().rollback();
    EXPECT_NE(r, "OK");
    // The failure has to reach the caller as a non-empty text other than OK; the exact wording is
    // checked only in the log row.
    EXPECT_FALSE(r.empty());
    const auto rows = log();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].situacao, "Conexão Recusada (Servidor não está online)");
}

} // namespace
