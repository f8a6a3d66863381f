// The taxpayer-registration lookup against a loopback fiscal-document manager.
#include "module/integrations/U_SEFAZ.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/support/DbFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

using platform::db::Value;
using zepta::integrations::GetValueTag;
using zepta::integrations::TF_SEFAZ;
using zepta::integrations::UrlBaseManager;

namespace {

constexpr const char* kCnpj = "11444777000161";

std::string Cadastro(const std::string& cSit, const std::string& ie, bool endereco = true,
                     const std::string& xMun = "Dourados")
{
    std::string b = "<infCad><IE>" + ie + "</IE><CNPJ>" + kCnpj + "</CNPJ><UF>MS</UF><cSit>" + cSit +
        "</cSit><xNome>Fazenda+S%C3%A3o+Jo%C3%A3o</xNome><xFant>Boa%20Vista</xFant>"
        "<xRegApur>NORMAL</xRegApur><CNAE>0151201</CNAE>";
    if (endereco)
        b += "<ender><xLgr>Rua+das+Flores</xLgr><nro>120</nro><xCpl>Sala+2</xCpl><xBairro>Centro</xBairro>"
             "<cMun>5003702</cMun><xMun>" +
            xMun + "</xMun><CEP>79800000</CEP></ender>";
    return b + "</infCad>";
}

std::string Resposta(const std::string& cStat, const std::string& blocos)
{
    return "<retConsCad><infCons><cStat>" + cStat + "</cStat><xMotivo>Consulta+ok</xMotivo>" + blocos +
        "</infCons></retConsCad>";
}

struct Pedido {
    std::string cnpjHeader, grupoHeader, encodeHeader, authorization;
    std::multimap<std::string, std::string> params;
};

class SefazTest : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        database.SetHandle(&db());
        peer.server().Get("/ManagerAPIWeb/nfe/conscad", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            pedidos.push_back({req.get_header_value("cnpj"),
                               req.get_header_value("grupo"),
                               req.get_header_value("encode"),
                               req.get_header_value("Authorization"),
                               {req.params.begin(), req.params.end()}});
            res.status = status;
            res.set_content(resposta, "text/xml");
        });
        peer.start();
        for (int empresa : {1, 2})
            db().execute("INSERT INTO ZEPTA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO,"
                         " EDOC_USUARIO, EDOC_SENHA) VALUES (:e, ' http://127.0.0.1 ', :porta, 'Grupo A&B', 'edoc',"
                         " 'segr3do')",
                         {{"e", Value(empresa)}, {"porta", Value(std::to_string(peer.port()))}});
        db().execute("INSERT INTO ZEPTA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)"
                     " VALUES (1, 'Dourados', 'MS', '5003702')");
        form = TF_SEFAZ::Create<TF_SEFAZ>(nullptr, database);
    }
    void TearDown() override
    {
        delete form;
        database.SetHandle(nullptr);
        DbTest::TearDown();
    }
    int consulta(const std::string& cnpj = kCnpj, double empresa = 1)
    {
        return form->ConsultaCNPJ(empresa, cnpj, "MS");
    }
    size_t pedidosFeitos()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pedidos.size();
    }
    long long linhasCache() { return db().queryValue("SELECT COUNT(*) FROM ZEPTA.CACHE_CADASTRO").asInteger(); }

    platform::db::DatabaseComponent database;
    nettest::HttpPeer peer;
    TF_SEFAZ* form = nullptr;
    std::mutex mutex;
    std::vector<Pedido> pedidos;
    int status = 200;
    std::string resposta;
};

TEST(SefazTexts, TagsAndBaseAddress)
{
    EXPECT_EQ(GetValueTag("cStat", "<a><cStat>111</cStat><cStat>2</cStat></a>"), "111");
    EXPECT_EQ(GetValueTag("cStat", "<cStat>111"), "");
    EXPECT_EQ(GetValueTag("cStat", "</cStat><cStat>"), "");
    EXPECT_EQ(UrlBaseManager(" 10.0.0.5 ", "8080"), "https://10.0.0.5:8080");
    EXPECT_EQ(UrlBaseManager("https://edoc.local", "443"), "https://edoc.local:443");
    EXPECT_EQ(UrlBaseManager("http://edoc.local", "80"), "http://edoc.local:80");
    EXPECT_EQ(UrlBaseManager("HTTP://edoc.local", "80"), "HTTP://edoc.local:80");
}

TEST_F(SefazTest, ResultsByAnswer)
{
    db().execute("INSERT INTO ZEPTA_FIN.CLIENTE (CODIGO_CLIENTE, NOME, CGC, INSCRICAO_ESTADUAL)"
                 " VALUES (1, 'Cliente', '11.444.777/0001-61', '28.333.444-5')");
    struct Caso {
        const char* nome;
        std::string resposta;
        int status;
        int resultado;
        std::string ie; // of XMLCadastro afterwards, when checked
        std::string motivo; // when checked
    } casos[] = {
        {"one enabled", Resposta("111", Cadastro("1", "100")), 200, 0, "100", "Consulta+ok"},
        {"one not enabled", Resposta("111", Cadastro("4", "100")), 200, 1, "100", ""},
        {"112 second block enabled", Resposta("112", Cadastro("0", "999") + Cadastro("1", "555")), 200, 0, "555", ""},
        {"112 client's registration not enabled", Resposta("112", Cadastro("0", "283334445") + Cadastro("1", "555")),
         200, 1, "283334445", ""},
        {"112 none enabled", Resposta("112", Cadastro("0", "1") + Cadastro("2", "2")), 200, 1, "2", ""},
        {"112 without blocks", Resposta("112", ""), 200, -1, "", ""},
        {"111 without a block", Resposta("111", ""), 200, 1, "", ""},
        {"112 block never closed", Resposta("112", "<infCad><cSit>1</cSit>"), 200, -1, "", ""},
        {"other cStat", Resposta("259", ""), 200, -1, "", ""},
        {"no cStat", "<html>manutenção</html>", 200, -1, "", ""},
        {"manager exception", "EspdManNFeException|Certificado vencido; tente|depois", 200, -1, "",
         "Certificado vencido tentedepois"},
        {"manager EXCEPTION", "Erro EXCEPTION: FALHA;", 200, -1, "", "Erro : FALHA"},
        {"HTTP error", Resposta("111", Cadastro("1", "1")), 500, -1, "", ""},
    };
    for (const auto& k : casos) {
        db().execute("DELETE FROM ZEPTA.CACHE_CADASTRO");
        resposta = k.resposta;
        status = k.status;
        EXPECT_EQ(consulta(), k.resultado) << k.nome;
        if (!k.ie.empty()) {
            EXPECT_EQ(form->XMLCadastro.IE, k.ie) << k.nome;
        }
        if (!k.motivo.empty()) {
            EXPECT_EQ(form->XMLCadastro.MotivoRetorno, k.motivo) << k.nome;
        }
    }
}

TEST_F(SefazTest, RegistrationTextsAndRequest)
{
    resposta = Resposta("111", Cadastro("1", "100", true, "-"));
    ASSERT_EQ(consulta("11.444.777/0001-61"), 0);
    const auto& c = form->XMLCadastro;
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, "Fazenda São João");
    EXPECT_EQ(c.Fantasia, "Boa Vista");
    EXPECT_EQ(c.Endereco, "Rua das Flores, Sala 2");
    EXPECT_EQ(c.Numero, "120");
    EXPECT_EQ(c.Bairro, "Centro");
    EXPECT_EQ(c.Cidade, "Dourados"); // from cMun, as xMun is "-"
    EXPECT_EQ(c.CEP, "79800-000");
    EXPECT_EQ(c.UF, "MS");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(c.CNAE, "0151201");
    EXPECT_EQ(form->L_nome->Caption(), "Fazenda São João");
    EXPECT_EQ(form->R_endereco1->Caption(), "Rua das Flores, Sala 2 120 Centro Dourados-MS");
    EXPECT_EQ(form->L_cep->Caption(), "79800-000");
    EXPECT_EQ(form->LProgresso->Caption(), "Retorno: 111 - Consulta+ok");

    ASSERT_EQ(pedidosFeitos(), 1u);
    const Pedido& p = pedidos[0];
    EXPECT_EQ(p.cnpjHeader, "11222333000181");
    EXPECT_EQ(p.grupoHeader, "Grupo A&B");
    EXPECT_EQ(p.encodeHeader, "true");
    EXPECT_EQ(p.authorization, "Basic ZWRvYzpzZWdyM2Rv"); // edoc:segr3do
    const std::multimap<std::string, std::string> esperado {
        {"grupo", "Grupo A&B"}, {"cnpj", "11222333000181"}, {"CNPJConsCad", "11.444.777/0001-61"}, {"UF", "MS"}};
    EXPECT_EQ(p.params, esperado);
}

TEST_F(SefazTest, SeveralRegistrationsTakeTheAddressOnlyFromBlocksThatHaveOne)
{
    std::string semEndereco = Cadastro("1", "777", false);
    resposta = Resposta("112", Cadastro("0", "1") + semEndereco);
    ASSERT_EQ(consulta(), 0);
    const auto& c = form->XMLCadastro;
    EXPECT_EQ(c.IE, "777");
    EXPECT_EQ(c.SituacaoRetorno, "112");
    EXPECT_EQ(c.Endereco, "Rua das Flores, Sala 2"); // kept from the first block
    EXPECT_EQ(c.CEP, "79800-000"); // formatted once
    EXPECT_EQ(form->L_nome->Caption(), "Fazenda São João");
}

TEST_F(SefazTest, ManagerOfTheCompanyAsked)
{
    resposta = Resposta("111", Cadastro("1", "1"));
    EXPECT_EQ(consulta(kCnpj, 2), 0);
    ASSERT_EQ(pedidosFeitos(), 1u);
    EXPECT_EQ(pedidos[0].cnpjHeader, "11222333000262");

    db().execute("DELETE FROM ZEPTA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 2");
    db().execute("DELETE FROM ZEPTA.CACHE_CADASTRO");
    EXPECT_EQ(consulta(kCnpj, 2), -1);
    EXPECT_EQ(form->XMLCadastro.MotivoRetorno, "Parametros NFE não configurado para a empresa");
    EXPECT_EQ(pedidosFeitos(), 1u);

    // Without a company argument: the session's current company.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    EXPECT_EQ(consulta(kCnpj, 0), 0);
    EXPECT_EQ(pedidos.back().cnpjHeader, "11222333000181");
}

TEST_F(SefazTest, UnreachableOrSilentManagerIsNoRegistration)
{
    {
        nettest::RefusingPort port;
        db().execute("UPDATE ZEPTA_NFE.PARAMETROS SET EDOC_PORTA = :p", {{"p", Value(std::to_string(port.port()))}});
        EXPECT_EQ(consulta(), -1);
        EXPECT_THAT(form->XMLCadastro.MotivoRetorno, testing::Not(testing::HasSubstr("segr3do")));
    }
    nettest::SilentListener silent;
    db().execute("UPDATE ZEPTA_NFE.PARAMETROS SET EDOC_PORTA = :p", {{"p", Value(std::to_string(silent.port()))}});
    form->TempoLimite = std::chrono::milliseconds(200);
    EXPECT_EQ(consulta(), -1);
    EXPECT_FALSE(form->XMLCadastro.MotivoRetorno.empty());
    EXPECT_EQ(linhasCache(), 0);
}

TEST_F(SefazTest, AnswerIsKeptForADay)
{
    platform::sys::ScopedClock clock(platform::sys::encodeDateTime({2026, 3, 10, 12, 0, 0}));
    resposta = Resposta("111", Cadastro("1", "1"));
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(pedidosFeitos(), 1u);
    EXPECT_EQ(linhasCache(), 1);
    {
        // A day and a second later the cached row is too old: a new request replaces it.
        platform::sys::ScopedClock later(platform::sys::encodeDateTime({2026, 3, 11, 12, 0, 1}));
        EXPECT_EQ(consulta(), 0);
        EXPECT_EQ(pedidosFeitos(), 2u);
        EXPECT_EQ(linhasCache(), 1);
    }
}

TEST_F(SefazTest, WhatIsNotCachedAndWhatIsPurged)
{
    platform::sys::ScopedClock clock(platform::sys::encodeDateTime({2026, 3, 10, 12, 0, 0}));
    // Too long for the cache: used, not stored.
    resposta = Resposta("111", Cadastro("1", "1") + "<obs>" + std::string(4000, 'x') + "</obs>");
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(linhasCache(), 0);
    // Without cStat: not stored.
    resposta = "<retConsCad>sem situação</retConsCad>";
    EXPECT_EQ(consulta(), -1);
    EXPECT_EQ(linhasCache(), 0);
    // A cached row without cStat counts as absent.
    db().execute("INSERT INTO ZEPTA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:c, 'MS', '<x/>')", {{"c", Value(kCnpj)}});
    const size_t antes = pedidosFeitos();
    resposta = Resposta("111", Cadastro("4", "1"));
    EXPECT_EQ(consulta(), 1);
    EXPECT_EQ(pedidosFeitos(), antes + 1);

    // Purge: rows not later than midnight of the day before yesterday go when a row is stored.
    db().execute("INSERT INTO ZEPTA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('1', 'MS', 'a',"
                 " TO_DATE('08/03/2026 00:00:00', 'DD/MM/YYYY HH24:MI:SS'))");
    db().execute("INSERT INTO ZEPTA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('2', 'MS', 'b',"
                 " TO_DATE('08/03/2026 00:00:01', 'DD/MM/YYYY HH24:MI:SS'))");
    resposta = Resposta("111", Cadastro("1", "1"));
    EXPECT_EQ(consulta("99888777000100"), 0);
    EXPECT_TRUE(db().queryValue("SELECT XML FROM ZEPTA.CACHE_CADASTRO WHERE CNPJ = '1'").isNull());
    EXPECT_EQ(db().queryValue("SELECT XML FROM ZEPTA.CACHE_CADASTRO WHERE CNPJ = '2'").asText(), "b");
    // One row per CNPJ and state.
    EXPECT_EQ(
        db().queryValue("SELECT COUNT(*) FROM ZEPTA.CACHE_CADASTRO WHERE CNPJ = :c", {{"c", Value(kCnpj)}}).asInteger(),
        1);
}

TEST_F(SefazTest, CacheThatCannotBeWrittenDoesNotRefuseAGoodAnswer)
{
    resposta = Resposta("111", Cadastro("1", "1"));
    const std::string longo(25, '1'); // longer than the cache's CNPJ column
    EXPECT_EQ(consulta(longo), 0);
    EXPECT_EQ(linhasCache(), 0);
}

} // namespace
