// The rules every outside-service client keeps, through the network layer: a request that carries
// a login, password, token or authentication value never goes in the clear to another computer
// (an address of this machine that is not loopback stands in for one), and an answer of 600 MB is
// refused after its first megabyte, without holding it in memory.
#include "module/integrations/U_CEP.h"
#include "module/integrations/U_NicePlanetAPI.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/integrations/WS_CEP.h"
#include "module/integrations/Webhooks.API.Conn.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/Application.h"
#include "tests/module/integrations_net/MonitoramentoSupport.h"
#include "tests/module/integrations_net/WebhookSupport.h"
#include "tests/support/ModuloFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

using platform::db::Value;
using testing::HasSubstr;
using namespace zepta::integrations;

// An IPv4 address of this machine that is not loopback; empty when it has none.
std::string EnderecoNaoLoopback()
{
    // The system allocates this list. It is freed once the address has been copied into a string,
    // so nothing points into it afterwards.
    ifaddrs* lista = nullptr;
    if (::getifaddrs(&lista) != 0)
        return {};
    std::string achado;
    for (ifaddrs* i = lista; i && achado.empty(); i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        char texto[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto);
        if (std::string(texto).rfind("127.", 0) != 0)
            achado = texto;
    }
    ::freeifaddrs(lista);
    return achado;
}

// A listener on an address: it only tells whether any connection reached it.
class Escuta {
public:
    // The port is left at zero in the address, so the system picks a free one and getsockname
    // reads it back. If binding or listening fails, porta() stays 0, which the test checks before
    // using it.
    explicit Escuta(const std::string& endereco)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, endereco.c_str(), &a.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            return;
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
    }
    ~Escuta() { ::close(fd_); }
    int porta() const { return porta_; }
    // A listening socket becomes readable when a connection waits in its queue. Nothing here
    // accepts one, so an attempt stays visible until this is called; the zero timeout makes it
    // answer at once.
    bool conectaram() const
    {
        pollfd p {fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    int fd_ = -1;
    int porta_ = 0;
};

// On Linux this is the highest resident size so far, in kB. It never falls, so the difference
// between two readings is growth beyond the earlier peak.
long PicoMemoriaKb()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class LimitesServicos : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        carregaDemoCalendario(); // the purchase parameters the monitoring client reads
        // Lets the clients that take a database component work on the fixture's own connection.
        // TearDown detaches it before the base fixture goes.
        database.SetHandle(&db());
        driver.AllowUnscripted(platform::ui::MsgDlgType::Information)
            .AllowUnscripted(platform::ui::MsgDlgType::Warning);
    }
    void TearDown() override
    {
        for (const char* v : {"ZEPTA_CEP_HOST", "ZEPTA_CEP_HASH_AUT", "ZEPTA_CEP_INFO"})
            ::unsetenv(v);
        database.SetHandle(nullptr);
        ModuloTest::TearDown();
    }

    // Each client, called on a base address ("http://host:port"): the text it ends with (its
    // raised message, or the reason it keeps).
    struct Cliente {
        const char* nome;
        std::function<std::string(const std::string& base)> chama;
    };
    // Most of these functions capture the fixture, so the list must not outlive it. Each one
    // writes its own configuration for the given base before calling, and turns a raised message
    // into the returned text so that the tests can treat all clients alike.
    std::vector<Cliente> clientes()
    {
        return {
            {"webhook",
             [this](const std::string& base) {
                 webhooktest::DefineApi(db(), base + "/");
                 webhooktest::DefineRecurso(db());
                 TConexao c(db());
                 int status = 0;
                 try {
                     return c.RequestJson("QuorvantWebhooks", "I", webhooktest::kServico, "1",
                                          platform::net::Json::object(), status, "I", "N");
                 } catch (const std::exception& e) {
                     return std::string(e.what());
                 }
             }},
            {"monitoramento",
             [this](const std::string& base) {
                 monitoramento.configura(db(), base + "/");
                 tNicePlanetAPI api(database);
                 try {
                     return api.autenticacao("1", "OC").smessage;
                 } catch (const std::exception& e) {
                     return std::string(e.what());
                 }
             }},
            {"cadastro de contribuinte",
             [this](const std::string& base) {
                 const auto dois = base.rfind(':');
                 db().execute("DELETE FROM ZEPTA_NFE.PARAMETROS");
                 db().execute("INSERT INTO ZEPTA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO,"
                              " EDOC_USUARIO, EDOC_SENHA) SELECT CODIGO_EMPRESA, :h, :p, 'G', 'edoc', 'segr3do'"
                              " FROM ZEPTA_FIS.EMPRESA",
                              {{"h", Value(base.substr(0, dois))}, {"p", Value(base.substr(dois + 1))}});
                 TF_SEFAZ* form = TF_SEFAZ::Create<TF_SEFAZ>(nullptr, database);
                 EXPECT_EQ(form->ConsultaCNPJ(1, "11444777000161", "MS"), -1);
                 // This client reports its failure in the record instead of raising it, so the
                 // reason is copied before the form is deleted.
                 const std::string motivo = form->XMLCadastro.MotivoRetorno;
                 delete form;
                 return motivo;
             }},
            {"CEP",
             [](const std::string& base) {
                 ::setenv("ZEPTA_CEP_HOST", base.c_str(), 1);
                 ::setenv("ZEPTA_CEP_HASH_AUT", "h4sh&1", 1);
                 ::setenv("ZEPTA_CEP_INFO", "planta 7", 1);
                 try {
                     ProxyServicoCep()->ConsultaCep("h4sh&1", "01001000", "planta 7");
                 } catch (const std::exception& e) {
                     return std::string(e.what());
                 }
                 // Reached only when the call raises nothing; neither test accepts this text, so a
                 // request that went through fails them.
                 return std::string("OK");
             }},
        };
    }

    platform::db::DatabaseComponent database;
    monitoramentotest::ServicoMonitoramento monitoramento;
};

TEST_F(LimitesServicos, CredencialEmHttpParaOutroComputadorNaoSai)
{
    const std::string endereco = EnderecoNaoLoopback();
    if (endereco.empty())
        GTEST_SKIP() << "this machine has no address besides loopback";
    for (const Cliente& c : clientes()) {
        SCOPED_TRACE(c.nome);
        const auto inicio = std::chrono::steady_clock::now();
        // A new listener for each client, so a connection made by one cannot be counted against
        // the next.
        Escuta escuta(endereco);
        ASSERT_NE(escuta.porta(), 0);
        const std::string texto = c.chama("http://" + endereco + ":" + std::to_string(escuta.porta()));
        EXPECT_THAT(texto, HasSubstr("só vão por https ou para este computador"));
        EXPECT_THAT(texto, HasSubstr(endereco));
        EXPECT_FALSE(escuta.conectaram()) << "a connection was made";
        // The refusal must come from checking the address, without waiting on the network first.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
    }
}

TEST_F(LimitesServicos, RespostaDe600MbRecusadaSemOcuparMemoria)
{
    // 629145600 bytes, which still fits a 32-bit unsigned value.
    constexpr std::size_t kTamanho = 600u * 1024 * 1024;
    nettest::HttpPeer enorme;
    const auto serve = [](const httplib::Request&, httplib::Response& res) {
        // The full size is announced, but the body is produced in 64 KiB pieces from one shared
        // block. The server lives in the measured process, so a body built whole would show up in
        // the memory reading.
        res.set_content_provider(kTamanho, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            static const std::string bloco(64 * 1024, ' ');
            return sink.write(bloco.data(), bloco.size());
        });
    };
    // Each client asks for its own path, so the pattern takes any of them, for GET and POST alike.
    enorme.server().Get(".*", serve);
    enorme.server().Post(".*", serve);
    enorme.start();
    // A loopback address, so plain http is allowed and the clients get as far as reading the
    // answer.
    const std::string base = "http://127.0.0.1:" + std::to_string(enorme.port());
    for (const Cliente& c : clientes()) {
        SCOPED_TRACE(c.nome);
        const long antes = PicoMemoriaKb();
        const std::string texto = c.chama(base);
        // 65536 kB is 64 MiB, about a tenth of the body, so a client that held the whole answer
        // would go well past it.
        EXPECT_LT(PicoMemoriaKb() - antes, 64 * 1024) << "kB more at the peak";
        // The limit is 1024 * 1024 bytes, or sixteen of the server's 64 KiB blocks.
        EXPECT_THAT(texto, HasSubstr("passou do limite de 1048576 bytes e foi recusada"));
    }
}

} // namespace
