/*
 * Tests the SOAP client from three sides: the request text it builds, the value tree it reads from
 * an answer, and a complete call over a local HTTP server. One sample answer serves both the
 * direct parse and the server's reply, so a failure in the call alone points at the transport.
 * Failures are told apart by type: a fault sent by the service arrives as SoapFault, while an
 * unreadable answer or a bare HTTP error arrives as NetError with its kind.
 */
#include "platform/net/Soap.h"

#include "LoopbackServers.h"

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

// The second item holds no data, only an href to "#2"; its fields sit in the multiRef that follows
// the response element. That entry has no uf, which is what lets the test check how a missing
// child reads.
const char* kAnswer = R"(<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:n1="urn:ActionWebService"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
 <soap:Body>
  <n2:ConsultaCepResponse xmlns:n2="urn:U_VXQ-IVXQCep">
   <return xsi:type="n1:CepStructArray">
    <item xsi:type="n1:CepStruct">
      <cod_munic>3550308</cod_munic><cep>01001000</cep><endereco>Praça da Sé</endereco>
      <uf>SP</uf><nome_munic>São Paulo</nome_munic><bairro>Sé</bairro>
    </item>
    <item href="#2"/>
   </return>
  </n2:ConsultaCepResponse>
  <multiRef id="2" xsi:type="n1:CepStruct"><cep>01001001</cep><bairro>A &amp; B</bairro></multiRef>
 </soap:Body>
</soap:Envelope>)";

TEST(Soap, EnvelopeIsBuiltWithEscapedArguments)
{
    std::string env = BuildSoapEnvelope("urn:U_VXQ-IVXQCep", "ConsultaCep",
                                        {{"pHashAut", "a<b&\"c\""}, {"cep", "01001000"}, {"limit", "30", "xsd:int"}});
    EXPECT_NE(env.find("<NS1:ConsultaCep xmlns:NS1=\"urn:U_VXQ-IVXQCep\">"), std::string::npos) << env;
    EXPECT_NE(env.find("<pHashAut xsi:type=\"xsd:string\">a&lt;b&amp;\"c\"</pHashAut>"), std::string::npos) << env;
    EXPECT_NE(env.find("<limit xsi:type=\"xsd:int\">30</limit>"), std::string::npos);
    // It is itself a readable envelope.
    SoapValue first = ParseSoapResponse(env);
    // The parser returns the first child of the operation's element, so on a request it yields the
    // first argument, with its escapes undone.
    EXPECT_EQ(first.name, "pHashAut");
    EXPECT_EQ(first.text, "a<b&\"c\"");
}

TEST(Soap, AnswerIsReadWithReferencesResolved)
{
    SoapValue ret = ParseSoapResponse(kAnswer);
    EXPECT_EQ(ret.name, "return");
    ASSERT_EQ(ret.children.size(), 2u);
    EXPECT_EQ(ret.children[0].childText("endereco"), "Praça da Sé");
    EXPECT_EQ(ret.children[0].childText("nome_munic"), "São Paulo");
    EXPECT_EQ(ret.children[1].childText("cep"), "01001001");
    EXPECT_EQ(ret.children[1].childText("bairro"), "A & B");
    EXPECT_EQ(ret.children[1].childText("uf"), "");

    // In order: no XML at all, a root that is not an Envelope, a Body with nothing in it, and an
    // href to an id that no element has.
    for (const char* bad : {"not xml", "<a/>", "<Envelope><Body/></Envelope>",
                            "<e:Envelope xmlns:e='x'><e:Body><r><x href='#9'/></r></e:Body></e:Envelope>"}) {
        try {
            ParseSoapResponse(bad);
            ADD_FAILURE() << bad;
        } catch (const NetError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::BadAnswer) << bad;
        }
    }
}

TEST(Soap, CallOverHttpAndFaults)
{
    nettest::HttpPeer peer;
    std::string action, body, type;
    peer.server().Post("/soap", [&](const httplib::Request& req, httplib::Response& res) {
        action = req.get_header_value("SOAPAction");
        type = req.get_header_value("Content-Type");
        body = req.body;
        res.set_content(kAnswer, "text/xml");
    });
    peer.server().Post("/fault", [](const httplib::Request&, httplib::Response& res) {
        // The fault comes with status 500, so the body has to be examined before the status
        // becomes an error. The 503 below carries no envelope and ends as HttpStatus.
        res.status = 500;
        res.set_content(R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>
            <faultcode>s:Client</faultcode><faultstring>Hash inválido</faultstring></s:Fault></s:Body></s:Envelope>)",
                        "text/xml");
    });
    peer.server().Post("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("Service Unavailable", "text/plain");
    });
    peer.start();

    HttpClient client;
    SoapCall call;
    call.endpoint = peer.url("/soap");
    call.nameSpace = "urn:U_VXQ-IVXQCep";
    call.operation = "ConsultaCep";
    call.soapAction = "urn:U_VXQ-IVXQCep#ConsultaCep";
    call.arguments = {{"pHashAut", "h"}, {"cep", "01001000"}, {"pInfo", "i"}};
    SoapValue ret = CallSoap(client, call);
    EXPECT_EQ(ret.children.size(), 2u);
    // SOAP 1.1 wants the action in double quotes; CallSoap adds them, since call.soapAction holds
    // none.
    EXPECT_EQ(action, "\"urn:U_VXQ-IVXQCep#ConsultaCep\"");
    EXPECT_EQ(type, "text/xml; charset=utf-8");
    EXPECT_NE(body.find("<cep xsi:type=\"xsd:string\">01001000</cep>"), std::string::npos);

    call.endpoint = peer.url("/fault");
    try {
        CallSoap(client, call);
        ADD_FAILURE();
    } catch (const SoapFault& e) {
        EXPECT_EQ(e.faultCode(), "s:Client");
        EXPECT_NE(std::string(e.what()).find("Hash inválido"), std::string::npos);
    }
    call.endpoint = peer.url("/broken");
    try {
        CallSoap(client, call);
        ADD_FAILURE();
    } catch (const NetError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::HttpStatus);
        EXPECT_EQ(e.status(), 503);
    }
}

} // namespace
