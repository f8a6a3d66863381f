// The save rules' taxpayer check of a company seller against a loopback fiscal-document manager:
// asked on a new order and on a change of property only, and its three outcomes.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Errors.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/support/ModuloFixture.h"

#include <atomic>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class RegrasCnpj : public zepta::test::ModuloTest {
protected:
    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    void SetUp() override
    {
        ModuloTest::SetUp();
        peer.server().Get("/ManagerAPIWeb/nfe/conscad", [this](const httplib::Request&, httplib::Response& res) {
            ++pedidos;
            res.status = status;
            res.set_content(resposta, "text/xml");
        });
        peer.start();
        db().execute(
            "INSERT INTO ZEPTA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,"
            " EDOC_SENHA) VALUES (1, 'http://127.0.0.1', :porta, 'G', 'edoc', 'x')",
            {{"porta", db::Value(std::to_string(peer.port()))}});
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
    }
    db::Query& m() { return F_OrdemCompra->MainTable; }
    db::Value valor(const std::string& sql) { return db().queryValue(sql); }
    // A new order of seller `codigo` on his property `propriedade`, with the demo buyer.
    void novaOrdem(int codigo, const char* propriedade)
    {
        m().Insert();
        m().FieldByName("Código Pecuarista").SetAsInteger(codigo);
        m().FieldByName("ID_ENTIDADE_PROPRIETARIO")
            .SetValue(
                valor("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = " + std::to_string(codigo)));
        defineFazenda(propriedade);
        m().FieldByName("Código Funcionário").SetAsInteger(1);
    }
    void defineFazenda(const char* nome)
    {
        m().FieldByName("ID_PROPRIEDADE_RURAL")
            .SetValue(
                valor(std::string("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE DESCRICAO = '") +
                      nome + "'"));
    }
    void responde(const char* cSit, int http = 200)
    {
        db().execute("DELETE FROM ZEPTA.CACHE_CADASTRO");
        status = http;
        resposta = std::string("<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE><CNPJ>") +
            "11444777000161</CNPJ><UF>MS</UF><cSit>" + cSit +
            "</cSit><xNome>Santa+Rita</xNome></infCad>"
            "</infCons></retConsCad>";
    }
    void grava()
    {
        m().Post();
        m().ApplyUpdates();
        m().CommitUpdates();
    }

    nettest::HttpPeer peer;
    std::atomic<int> pedidos {0};
    int status = 200;
    std::string resposta;
};

TEST_F(RegrasCnpj, OutcomesOfTheLookupOnANewOrderOfACompanySeller)
{
    struct Caso {
        const char* cSit;
        int http;
        const char* mensagem; // nullptr: the order is saved
    };
    const Caso casos[] = {
        {"0", 200, "ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente."},
        {"1", 500,
         "ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. Por favor, "
         "tente novamente mais tarde."},
        {"1", 200, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cSit) + " " + std::to_string(c.http));
        responde(c.cSit, c.http);
        const int antes = pedidos;
        novaOrdem(2002, "Estância Primavera");
        driver.ClearRecord();
        if (c.mensagem) {
            driver.Answer(ui::mrOk, c.mensagem);
            EXPECT_THROW(m().Post(), platform::sys::SilentAbort);
            EXPECT_EQ(m().State(), db::DataSetState::Insert);
            m().Cancel();
        } else {
            EXPECT_NO_THROW(grava());
            EXPECT_TRUE(driver.Messages().empty());
        }
        EXPECT_EQ(pedidos, antes + 1);
        driver.VerifyAllUsed();
    }
}

// Asked again only when the property changes; a natural person is never looked up.
TEST_F(RegrasCnpj, AskedOnlyOnInsertOrANewPropertyOfACompanySeller)
{
    responde("1");
    novaOrdem(2002, "Estância Primavera");
    grava();
    ASSERT_EQ(pedidos, 1);

    m().Edit();
    m().FieldByName("Observação").SetAsString("sem mudar a propriedade");
    grava();
    EXPECT_EQ(pedidos, 1);

    responde("1");
    m().Edit();
    defineFazenda("Sítio Recanto");
    grava();
    EXPECT_EQ(pedidos, 2);

    novaOrdem(2004, "Fazenda Santa Fé");
    grava();
    EXPECT_EQ(pedidos, 2);
}

} // namespace
