// The postal-code lookup against a loopback SOAP service: the request, the answers (found, none,
// fault, silent server), the city and postal-code rows written once, the address search window,
// and the taxpayer dialog's path through to its postal-code check.
#include "module/integrations/U_CEP.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/integrations/WS_CEP.h"
#include "platform/ui/Application.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace {

namespace ui = platform::ui;
using platform::db::Value;
using namespace zepta::integrations;

// Drives the postal-code and taxpayer dialogs against an in-process HTTP server that replies with
// whatever the fixture's strings hold at that moment, so a test sets the answer before the call
// that triggers the request. Request headers and bodies are kept in arrival order; the tests read
// them back by index and then query the tables to see what was written. Dialog steps are scripted
// on the driver first, because they run inside the later call that opens the dialog. The taxpayer
// tests extend the same fixture, and both lookups reach the same server on different paths.
struct Item {
    std::string cod_munic, cep, endereco, uf, nome_munic, bairro;
};

// An answer envelope with its items; the second and later ones as multi-reference values, as the
// service writes them.
std::string Resposta(const std::string& operacao, const std::vector<Item>& itens)
{
    std::string corpo, refs;
    int n = 0;
    for (const Item& i : itens) {
        // The values go into the XML as they are, so an item holding & or < would make the
        // envelope malformed.
        const std::string campos = "<cod_munic>" + i.cod_munic + "</cod_munic><cep>" + i.cep + "</cep><endereco>" +
            i.endereco + "</endereco><uf>" + i.uf + "</uf><nome_munic>" + i.nome_munic + "</nome_munic><bairro>" +
            i.bairro + "</bairro>";
        // The counter has already moved on when the else branch reads it, so href and id agree:
        // the first item is written inline, the second gets "#2" and "2", the third "#3" and "3".
        if (n++ == 0) {
            corpo += "<item xsi:type=\"n1:CepStruct\">" + campos + "</item>";
        } else {
            corpo += "<item href=\"#" + std::to_string(n) + "\"/>";
            refs += "<multiRef id=\"" + std::to_string(n) + "\" xsi:type=\"n1:CepStruct\">" + campos + "</multiRef>";
        }
    }
    // The multiRef elements follow the Response element inside the Body, so a reader has to leave
    // the return array to resolve an href. An empty item list gives an empty return array, which
    // is how the tests say that nothing was found.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope"
           " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:n1=\"urn:ActionWebService\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><n2:" +
        operacao + "Response xmlns:n2=\"urn:U_VXQ-IVXQCep\"><return xsi:type=\"n1:CepStructArray\">" + corpo +
        "</return></n2:" + operacao + "Response>" + refs + "</soap:Body></soap:Envelope>";
}

const std::string kFalha = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                           "<faultcode>s:Client</faultcode><faultstring>Hash inválido</faultstring></s:Fault>"
                           "</s:Body></s:Envelope>";

// The accents are deliberate test data: they must come through the SOAP answer, the form's record
// and the database unchanged. The postal code has no dash here, as the service writes it, while
// the form and the table hold it with one.
const Item kSe {"3550308", "01001000", "PRAÇA DA SÉ", "SP", "SÃO PAULO", "SÉ"};
const Item kDourados {"5003702", "79800000", "RUA DAS FLORES", "MS", "DOURADOS", "CENTRO"};

class CepTest : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        // The server runs this on its own thread. The action and the body are pushed under one
        // lock, so the same index in both lists belongs to the same request.
        peer.server().Post(kCaminhoSoapIVXQCep, [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            acoes.push_back(req.get_header_value("SOAPAction"));
            corpos.push_back(req.body);
            res.status = status;
            res.set_content(resposta, "text/xml");
        });
        // The taxpayer lookup's path. It records nothing, so pedidos() counts postal-code requests
        // alone even when a test uses both services.
        peer.server().Get("/ManagerAPIWeb/nfe/conscad", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(cadastro, "text/xml");
        });
        // The handlers are registered before the start, and the port is read for ZEPTA_CEP_HOST
        // only after it.
        peer.start();
        ::setenv("ZEPTA_CEP_HOST", ("http://127.0.0.1:" + std::to_string(peer.port())).c_str(), 1);
        ::setenv("ZEPTA_CEP_HASH_AUT", "h4sh&1", 1);
        ::setenv("ZEPTA_CEP_INFO", "planta 7", 1);
        form = ui::TForm::Create<TF_CEP>(nullptr);
    }
    void TearDown() override
    {
        // The form was created without an owner, so the fixture deletes it, and does so before the
        // base fixture is torn down.
        delete form;
        for (const char* v : {"ZEPTA_CEP_HOST", "ZEPTA_CEP_HASH_AUT", "ZEPTA_CEP_INFO"})
            ::unsetenv(v);
        ModuloTest::TearDown();
    }
    // Returns the first value of the query as an integer, so it also serves to read a single code
    // and not only a COUNT.
    long long conta(const std::string& sql) { return db().queryValue(sql).asInteger(); }
    std::size_t pedidos()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return corpos.size();
    }

    nettest::HttpPeer peer;
    std::mutex mutex;
    std::vector<std::string> acoes, corpos;
    int status = 200;
    std::string resposta;
    std::string cadastro;
    TF_CEP* form = nullptr;
};

TEST(CepTextos, EnderecoDoServicoECepComTraco)
{
    // Without a scheme the address gets https, and the trailing slash is dropped so that the path
    // is not joined with two.
    EXPECT_EQ(EnderecoServicoCep("cep.suite.test:8443/"),
              "https://cep.suite.test:8443/WS/ConsultaCepWS.dll/soap/IVXQCep");
    // A scheme already given is kept, even plain http, and the blanks around the address are
    // trimmed.
    EXPECT_EQ(EnderecoServicoCep(" http://10.0.0.2 "), "http://10.0.0.2/WS/ConsultaCepWS.dll/soap/IVXQCep");
    // Beginning with the letters "http" is not enough to count as a scheme; this host name still
    // gets https in front.
    EXPECT_EQ(EnderecoServicoCep("httpcep.test"), "https://httpcep.test/WS/ConsultaCepWS.dll/soap/IVXQCep");
    EXPECT_EQ(CepComTraco("79800000"), "79800-000");
    EXPECT_EQ(CepComTraco(""), "");
}

TEST_F(CepTest, EncontradoGravaCidadeECepUmaVez)
{
    // Two items answer a single postal code. The record must come from the first, and the city
    // count may grow by one only, so the second leaves no trace.
    resposta = Resposta("ConsultaCep", {kSe, kDourados});
    const long long cidades = conta("SELECT COUNT(*) FROM ZEPTA_FIN.CIDADE");

    ASSERT_EQ(form->Consulta("01001-000"), 0);
    ASSERT_EQ(pedidos(), 1u);
    EXPECT_EQ(acoes[0], "\"urn:U_VXQ-IVXQCep#ConsultaCep\"");
    EXPECT_NE(corpos[0].find("<cep xsi:type=\"xsd:string\">01001000</cep>"), std::string::npos) << corpos[0];
    // The hash set in SetUp contains an ampersand to prove that values are escaped on their way
    // into the request.
    EXPECT_NE(corpos[0].find(">h4sh&amp;1</pHashAut>"), std::string::npos) << corpos[0];
    EXPECT_NE(corpos[0].find(">planta 7</pInfo>"), std::string::npos);
    const TDadosCEP& d = form->Dados;
    EXPECT_EQ(d.CEP, "01001-000");
    EXPECT_EQ(d.Endereco, "PRAÇA DA SÉ");
    EXPECT_EQ(d.Municipio, "SÃO PAULO");
    EXPECT_EQ(d.UF, "SP");
    EXPECT_EQ(d.Bairro, "SÉ");
    EXPECT_EQ(d.CodigoMunicipio, "3550308");
    EXPECT_GT(d.IDCidade, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA_FIN.CIDADE"), cidades + 1);
    // A new city uses its own ID as CODIGO, and the service's code goes to CODIGO_MUNICIPIO_IBGE.
    // The ID is a double, so it is cast to int first; std::to_string would otherwise add six
    // decimals.
    EXPECT_EQ(db().queryValue("SELECT CODIGO || '/' || DESCRICAO || '/' || UF || '/' || CODIGO_MUNICIPIO_IBGE"
                              " FROM ZEPTA_FIN.CIDADE WHERE ID_CIDADE = :i",
                              {{"i", Value(d.IDCidade)}})
                  .asText(),
              std::to_string(int(d.IDCidade)) + "/SÃO PAULO/SP/3550308");
    EXPECT_EQ(db().queryValue("SELECT LOGRADOURO || '/' || BAIRRO || '/' || CODIGO_CIDADE || '/' || ID_CIDADE"
                              " FROM ZEPTA_FIN.CEP WHERE CEP = '01001-000'")
                  .asText(),
              "PRAÇA DA SÉ/SÉ/" + std::to_string(int(d.IDCidade)) + "/" + std::to_string(int(d.IDCidade)));

    // Again, written without its dash: asked as it is, nothing written twice.
    const double id = d.IDCidade;
    // The service is asked again although the row exists, which the second recorded body shows;
    // only the writing is skipped.
    ASSERT_EQ(form->Consulta("01001000"), 0);
    EXPECT_NE(corpos[1].find(">01001000</cep>"), std::string::npos);
    EXPECT_EQ(form->Dados.IDCidade, id);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA_FIN.CIDADE"), cidades + 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA_FIN.CEP WHERE CEP = '01001-000'"), 1);

    // A city the table already has (same state and name) is taken as it is.
    db().execute(
        "INSERT INTO ZEPTA_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (9001, 9001, 'DOURADOS', 'MS')");
    // City 9001 was inserted without an IBGE code, so the match can rest only on name and state.
    // The new postal-code row must then point to 9001 and not to a fresh city.
    resposta = Resposta("ConsultaCep", {kDourados});
    ASSERT_EQ(form->Consulta("79800-000"), 0);
    EXPECT_EQ(form->Dados.IDCidade, 9001);
    EXPECT_EQ(conta("SELECT CODIGO_CIDADE FROM ZEPTA_FIN.CEP WHERE CEP = '79800-000'"), 9001);
}

TEST_F(CepTest, SemResultadoFalhaEServicoMudo)
{
    // An answer without items is a valid result and gives -1, apart from the 9 that the failures
    // below give.
    resposta = Resposta("ConsultaCep", {});
    const long long ceps = conta("SELECT COUNT(*) FROM ZEPTA_FIN.CEP");
    EXPECT_EQ(form->Consulta("99999-999"), -1);
    EXPECT_EQ(form->Dados.CEP, "");

    // Three different failures must all end in 9: a SOAP fault with status 500, plain text with
    // 503, and a 200 whose body is not SOAP.
    resposta = kFalha;
    status = 500;
    EXPECT_EQ(form->Consulta("01001-000"), 9);
    status = 503;
    resposta = "Service Unavailable";
    EXPECT_EQ(form->Consulta("01001-000"), 9);
    status = 200;
    resposta = "<html>not soap</html>";
    EXPECT_EQ(form->Consulta("01001-000"), 9);

    // A city code that is not a number records nothing.
    resposta = Resposta("ConsultaCep", {{"X1", "01001000", "R", "SP", "CIDADE NOVA", "B"}});
    EXPECT_EQ(form->Consulta("01001-000"), 9);

    nettest::SilentListener mudo;
    ::setenv("ZEPTA_CEP_HOST", ("http://127.0.0.1:" + std::to_string(mudo.port())).c_str(), 1);
    // Shortens the wait on the silent listener to 300 ms. The limit stays on the form for the
    // lookups after it.
    form->TempoLimite = std::chrono::milliseconds(300);
    EXPECT_EQ(form->Consulta("01001-000"), 9);
    nettest::RefusingPort recusa;
    ::setenv("ZEPTA_CEP_HOST", ("http://127.0.0.1:" + std::to_string(recusa.port())).c_str(), 1);
    EXPECT_EQ(form->Consulta("01001-000"), 9);
    ::unsetenv("ZEPTA_CEP_HOST");
    EXPECT_EQ(form->Consulta("01001-000"), 9) << "no service configured";
    // The count was taken before the first lookup, so this one check covers every failed case
    // above it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA_FIN.CEP"), ceps);
}

TEST_F(CepTest, PesquisaPorEnderecoNaJanela)
{
    // Both rows share street and city and differ in postal code and district, so the district
    // shows which one was picked.
    resposta = Resposta("ConsultaEndereco",
                        {kDourados, {"5003702", "79800001", "RUA DAS FLORES", "MS", "DOURADOS", "JARDIM"}});
    driver.OnModal("F_CEP", [&](ui::TForm& f) {
        auto& c = static_cast<TF_CEP&>(f);
        EXPECT_EQ(c.Caption(), "Pesquisa CEP");
        EXPECT_EQ(c.spnLimite->Value(), 30);
        c.FocusControl(c.edtEnd);
        c.TypeText("rua das flores");
        EXPECT_EQ(c.edtEnd->Text(), "RUA DAS FLORES");
        c.edtUf->UserSetText("ms");
        // F3 runs the search and moves the focus to the grid, which is what lets Return act on the
        // selected row afterwards.
        c.PressKey(ui::VK_F3);
        EXPECT_EQ(c.ActiveControl(), c.DBGrid1);
        ASSERT_EQ(c.CDS.RecordCount(), 2);
        EXPECT_EQ(c.CDS.FieldByName("Cep").AsString(), "79800-000");
        // Moves off the first row, so that Return has to take the selected postal code, 79800001,
        // and not simply the first one found.
        c.CDS.Next();
        EXPECT_EQ(c.CDS.FieldByName("Bairro").AsString(), "JARDIM");
        // Choosing a row sends a second request, ConsultaCep with that row's postal code, so the
        // answer has to be changed before Return is pressed.
        resposta = Resposta("ConsultaCep", {{"5003702", "79800001", "RUA DAS FLORES", "MS", "DOURADOS", "JARDIM"}});
        c.PressKey(ui::VK_RETURN);
    });
    EXPECT_EQ(form->Pesquisa(), 0);
    ASSERT_EQ(pedidos(), 2u);
    EXPECT_EQ(acoes[0], "\"urn:U_VXQ-IVXQCep#ConsultaEndereco\"");
    // The district left blank is still sent, as an empty element, and the limit is the 30 the
    // window opened with.
    for (const char* parte : {">RUA DAS FLORES</endereco>", "<bairro xsi:type=\"xsd:string\"></bairro>", ">MS</uf>",
                              "<limit xsi:type=\"xsd:int\">30</limit>"})
        EXPECT_NE(corpos[0].find(parte), std::string::npos) << parte << "\n" << corpos[0];
    EXPECT_NE(corpos[1].find(">79800001</cep>"), std::string::npos);
    EXPECT_EQ(form->Dados.Bairro, "JARDIM");

    // No match leaves the grid empty; Esc cancels.
    resposta = Resposta("ConsultaEndereco", {});
    driver.OnModal("F_CEP", [&](ui::TForm& f) {
        auto& c = static_cast<TF_CEP&>(f);
        c.B_Localiza->UserClick();
        EXPECT_EQ(c.CDS.RecordCount(), 0);
        c.PressKey(ui::VK_ESCAPE);
    });
    // Cancelling gives -2, distinct from the -1 of a lookup without a match.
    EXPECT_EQ(form->Pesquisa(), -2);
}

// The taxpayer dialog: the registration found, then its postal code compared.
class SefazDialogoTest : public CepTest {
protected:
    void SetUp() override
    {
        // Has to come first: the parameters below need the port of the server it starts.
        CepTest::SetUp();
        db().execute("DELETE FROM ZEPTA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
        // The taxpayer service is pointed at the same server. Company 1's row is deleted
        // beforehand so that this one is its only configuration.
        db().execute("INSERT INTO ZEPTA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO,"
                     " EDOC_USUARIO, EDOC_SENHA) VALUES (1, 'http://127.0.0.1', :porta, 'G', 'edoc', 's')",
                     {{"porta", Value(std::to_string(peer.port()))}});
        // The plus signs stand for blanks, as in URL encoding: "Rua+A" has to reach the dialog as
        // "Rua A".
        cadastro = "<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE><CNPJ>"
                   "11444777000161</CNPJ><UF>MS</UF><cSit>1</cSit><xNome>Fazenda+Boa</xNome><ender><xLgr>Rua+A"
                   "</xLgr><nro>12</nro><xBairro>Velho</xBairro><xMun>Dourados</xMun><CEP>79800000</CEP></ender>"
                   "</infCad></infCons></retConsCad>";
        sefaz = ui::TForm::Create<TF_SEFAZ>(nullptr);
    }
    void TearDown() override
    {
        delete sefaz;
        CepTest::TearDown();
    }
    TF_SEFAZ* sefaz = nullptr;
};

TEST_F(SefazDialogoTest, EnderecoDoCepEscolhidoEConfirmado)
{
    resposta = Resposta("ConsultaCep", {kDourados});
    driver.OnModal("F_SEFAZ", [&](ui::TForm& f) {
        auto& s = static_cast<TF_SEFAZ&>(f);
        EXPECT_EQ(s.LTipoDocumento->Caption(), "CNPJ");
        EXPECT_EQ(s.edDocumento->Text(), "11444777000161");
        EXPECT_FALSE(s.Panel1->Visible());
        s.cmbUF->SetItemIndex(s.cmbUF->IndexOf("MS"));
        s.cxButton1->UserClick();
        EXPECT_EQ(s._Resultado, 0);
        EXPECT_TRUE(s.Panel1->Visible());
        EXPECT_TRUE(s.b_confirmar->Enabled());
        EXPECT_EQ(s.LProgresso->Caption(), "Escolha o endereço e clique em \"Confirmar\".");
        // The first choice is the registry's address with its number; the second comes from the
        // postal-code service, which has no number to give.
        EXPECT_EQ(s.R_endereco1->Caption(), "Rua A 12 Velho Dourados-MS");
        EXPECT_EQ(s.R_endereco2->Caption(), "RUA DAS FLORES CENTRO DOURADOS-MS");
        EXPECT_EQ(s.L_cep->Caption(), "79800-000");
        s.R_endereco2->UserClick();
        s.b_confirmar->UserClick();
    });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "11444777000161"), 0);
    EXPECT_EQ(sefaz->XMLCadastro.Endereco, "RUA DAS FLORES");
    EXPECT_EQ(sefaz->XMLCadastro.Bairro, "CENTRO");
    EXPECT_EQ(sefaz->XMLCadastro.Cidade, "DOURADOS");
    // Choosing the second address replaces the whole address, so the registry's number 12 is
    // cleared and does not end up beside another street.
    EXPECT_EQ(sefaz->XMLCadastro.Numero, "");
    ASSERT_EQ(pedidos(), 1u);
    EXPECT_NE(corpos[0].find(">79800000</cep>"), std::string::npos);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA_FIN.CEP WHERE CEP = '79800-000'"), 1);
}

TEST_F(SefazDialogoTest, CepNaoEncontradoEServicoFora)
{
    // Not found: 3, the registry's address stays the only choice.
    resposta = Resposta("ConsultaCep", {});
    driver.OnModal("F_SEFAZ", [&](ui::TForm& f) {
        auto& s = static_cast<TF_SEFAZ&>(f);
        // This click only brings up the "Selecione a UF" message, answered by the script below;
        // the dialog stays open for the next try.
        s.cxButton1->UserClick(); // no state chosen yet
        s.cmbUF->SetItemIndex(s.cmbUF->IndexOf("MS"));
        s.cxButton1->UserClick();
        EXPECT_EQ(s._Resultado, 3);
        EXPECT_FALSE(s.R_endereco2->Enabled());
        EXPECT_EQ(s.R_endereco2->Caption(), "CEP não encontrado!");
        // Confirming remains possible with the registry's address, but the call still returns 3,
        // so the caller learns that the postal code was not found.
        s.b_confirmar->UserClick();
    });
    driver.Answer(ui::mrOk, "Selecione a UF");
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "11444777000161"), 3);
    EXPECT_EQ(sefaz->XMLCadastro.Endereco, "Rua A");

    // The service failing: 9; a new lookup is offered, "No" closes the dialog.
    status = 500;
    resposta = kFalha;
    driver.OnModal("F_SEFAZ", [&](ui::TForm& f) {
        auto& s = static_cast<TF_SEFAZ&>(f);
        s.cmbUF->SetItemIndex(s.cmbUF->IndexOf("MS"));
        // The first failure is answered Yes: the dialog stays open with the focus back on the
        // state. The second click fails again and takes the No, which closes it with 9.
        s.cxButton1->UserClick();
        EXPECT_EQ(s.GetModalResult(), ui::mrNone) << "Yes keeps the dialog open";
        EXPECT_EQ(s.ActiveControl(), s.cmbUF);
        EXPECT_NE(s.LProgresso->Caption().find("Problema de comunicação com WebService CEP."), std::string::npos);
        s.cxButton1->UserClick();
    });
    // The answers are used in the order they are scripted, one for each failed lookup.
    driver.Answer(ui::mrYes, "Deseja efetuar nova consulta?");
    driver.Answer(ui::mrNo, "Deseja efetuar nova consulta?");
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "11444777000161"), 9);
}

} // namespace
