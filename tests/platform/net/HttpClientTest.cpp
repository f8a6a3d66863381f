/*
 * Drives HttpClient against servers on the loopback address and checks both ends of an exchange.
 * Handlers copy what arrived into a shared list; the tests then compare that list with the
 * request, and the response or the NetError with what was answered. Handlers are registered before
 * the peer starts, and the list is read once send has returned. Where an ordinary server cannot
 * bring out a failure, a refusing port, a silent listener or a TLS peer takes its place, and some
 * requests are expected to be turned down before they leave.
 */
#include "platform/net/Http.h"
#include "platform/net/Json.h"

#include "LoopbackServers.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

using namespace platform::net;
using namespace std::chrono_literals;

namespace {

// What the server saw of a request.
struct Seen {
    std::string method, path, body;
    httplib::Headers headers;
    httplib::MultipartFormDataMap files;
};

// A server and the list of requests that reached it, in order of arrival. Handlers call record
// before they fill in the answer, so a request's entry is there by the time send returns, and the
// tests then read seen without taking the mutex.
class HttpClientTest : public ::testing::Test {
protected:
    nettest::HttpPeer peer;
    std::mutex mutex;
    std::vector<Seen> seen;

    void record(const httplib::Request& req)
    {
        std::lock_guard lock(mutex);
        seen.push_back({req.method, req.path, req.body, req.headers, req.files});
    }
    std::string seenHeader(size_t i, const std::string& name)
    {
        auto it = seen.at(i).headers.find(name);
        return it == seen.at(i).headers.end() ? std::string("<none>") : it->second;
    }

    // Sends a request that must fail and gives the kind of its NetError; other exceptions pass
    // through to the test.
    ErrorKind kindOf(HttpClient& client, const Request& request)
    {
        try {
            client.send(request);
        } catch (const NetError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error raised";
        // Only there to return something: the failure above has already been recorded.
        return ErrorKind::Transfer;
    }
};

TEST_F(HttpClientTest, SendsEachMethodWithItsBody)
{
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("answer to " + req.method, "text/plain");
    };
    peer.server().Get("/r", echo).Post("/r", echo).Put("/r", echo).Delete("/r", echo);
    peer.start();

    // GET goes without a body because the client refuses one that has it, while DELETE may carry
    // one.
    struct Case {
        Method method;
        std::string body;
    } cases[] = {
        {Method::Get, ""}, {Method::Post, "{\"a\":1}"}, {Method::Put, "{\"b\":2}"}, {Method::Delete, "{\"c\":3}"}};
    HttpClient client;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Request r;
        r.method = cases[i].method;
        r.url = peer.url("/r");
        r.body = cases[i].body;
        Response res = client.send(r);
        EXPECT_EQ(res.status, 200);
        EXPECT_EQ(res.body, std::string("answer to ") + MethodName(cases[i].method));
        // One request is sent per turn, so the i-th record belongs to the i-th case.
        EXPECT_EQ(seen.at(i).method, MethodName(cases[i].method));
        EXPECT_EQ(seen.at(i).body, cases[i].body);
    }
}

TEST_F(HttpClientTest, SendsHeadersAsGivenAndReadsAnswerHeaders)
{
    peer.server().Post("/h", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_header("X-Answer", "42");
        res.set_content("ok", "text/plain");
    });
    peer.start();
    HttpClient client;
    Request r;
    r.method = Method::Post;
    r.url = peer.url("/h");
    r.body = "x";
    r.header("X-Token", "abc").header("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    Response res = client.send(r);
    EXPECT_EQ(seenHeader(0, "X-Token"), "abc");
    // The caller's User-Agent must arrive alone, with no product name of the client in its place.
    EXPECT_EQ(seenHeader(0, "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // Nothing is labelled or negotiated behind the caller's back.
    EXPECT_EQ(seenHeader(0, "Content-Type"), "<none>");
    EXPECT_EQ(seenHeader(0, "Expect"), "<none>");
    EXPECT_EQ(seenHeader(0, "Authorization"), "<none>");
    // The server sent X-Answer: header names are looked up without regard to case.
    EXPECT_EQ(res.header("x-answer").value_or(""), "42");
    EXPECT_EQ(res.reason, "OK");
    // A missing header is an empty optional, which differs from a header with an empty value.
    EXPECT_FALSE(res.header("X-Missing").has_value());
}

TEST_F(HttpClientTest, BasicAuthenticationGoesWithTheFirstRequest)
{
    peer.server().Get("/a", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("ok", "text/plain");
    });
    peer.start();
    HttpClient client;
    Request r;
    r.url = peer.url("/a");
    // The password holds a colon and an @ to show that neither upsets the header: in Basic
    // authentication the first colon ends the user name and later ones belong to the password.
    r.auth = BasicAuth {"usuario", "s3nh@:x"};
    client.send(r);
    ASSERT_EQ(seen.size(), 1u); // no challenge round trip
    EXPECT_EQ(seenHeader(0, "Authorization"), "Basic " + std::string("dXN1YXJpbzpzM25oQDp4"));
}

TEST_F(HttpClientTest, JsonDocumentRoundTrip)
{
    peer.server().Post("/j", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        Json in = Json::parse(req.body);
        Json out;
        out["status"] = "OK";
        out["message"] = in["nome"].get<std::string>() + " recebido";
        out["itens"] = in["itens"].size();
        res.set_content(out.dump(), "application/json");
    });
    peer.start();

    Json doc;
    doc["documento"] = "OrdemCompraAnimais";
    // Makes a JSON number out of text, so the body below has 123 without quotes.
    doc["id_integracao"] = NumberFromText("123");
    doc["nome"] = "Fazenda São João \"Velha\"";
    doc["itens"] = Json::array({Json {{"quantidade", 10}, {"valor_total", 1234.5}}, Json {{"quantidade", 2}}});
    HttpClient client;
    Request r;
    r.method = Method::Post;
    r.url = peer.url("/j");
    r.json(ToText(doc));
    Response res = client.send(r);

    EXPECT_EQ(seenHeader(0, "Content-Type"), "application/json");
    // The receiver's text is compared whole, so the order counts: members stay as they were added,
    // not sorted by name. Accents go as UTF-8 and are not escaped; only the inner quotes are.
    EXPECT_EQ(seen.at(0).body,
              "{\"documento\":\"OrdemCompraAnimais\",\"id_integracao\":123,\"nome\":\"Fazenda São João \\\"Velha\\\"\","
              "\"itens\":[{\"quantidade\":10,\"valor_total\":1234.5},{\"quantidade\":2}]}");
    Json answer = ParseJsonObject(res.body);
    EXPECT_EQ(TextMember(answer, "status"), "OK");
    EXPECT_EQ(TextMember(answer, "message"), "Fazenda São João \"Velha\" recebido");
    // The server answered the number 2; TextMember gives it as text.
    EXPECT_EQ(TextMember(answer, "itens"), "2");
}

TEST_F(HttpClientTest, MultipartFormAsReceivedByTheServer)
{
    peer.server().Post("/m", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("ok", "text/plain");
    });
    peer.start();
    // The zero byte, the 0x01 and the 0xff show that files go as raw bytes. The space after \xff
    // is needed: the f of "fim" is a hex digit and would be taken into the escape.
    static const char kBytes[] = "%PDF-1.4\0\x01\xff fim";
    // The length is given because a plain char pointer would stop at the zero byte; the 1 taken
    // off is the closing terminator.
    const std::string kPdf(kBytes, sizeof kBytes - 1);
    const std::string path = ::testing::TempDir() + "laudo car.pdf";
    {
        // The stream lives in a block of its own so that it is closed, and the bytes written out,
        // before the client reads the file.
        std::ofstream f(path, std::ios::binary);
        f << kPdf;
    }
    HttpClient client;
    Request r;
    r.method = Method::Post;
    r.url = peer.url("/m");
    r.header("Content-Type", "application/x-www-form-urlencoded"); // a form declares its own type
    // The four parts cover a plain field, one with an accent, a file read from disk and a file
    // made from text in memory. No content type is given for the files; it follows from the
    // extension, .pdf or .txt.
    r.form = {FormPart::Field("idPecuarista", "77"), FormPart::Field("descricao", "Licença ambiental"),
              FormPart::File("file", path), FormPart::FileData("extra", "notas.txt", "linha 1\nlinha 2")};
    client.send(r);
    // Only after send, since the part was given a path and not the contents.
    std::remove(path.c_str());

    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // boundary free. The urlencoded type given by the caller must be gone.
    EXPECT_EQ(seenHeader(0, "Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    const auto& files = seen[0].files;
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files.find("idPecuarista")->second.content, "77");
    EXPECT_EQ(files.find("idPecuarista")->second.filename, "");
    EXPECT_EQ(files.find("descricao")->second.content, "Licença ambiental");
    const auto& file = files.find("file")->second;
    // Only the last part of the path is sent, without the temporary folder, and the space in the
    // name survives.
    EXPECT_EQ(file.filename, "laudo car.pdf");
    EXPECT_EQ(file.content_type, "application/pdf");
    EXPECT_EQ(file.content, kPdf);
    EXPECT_EQ(files.find("extra")->second.content_type, "text/plain");
    EXPECT_EQ(files.find("extra")->second.content, "linha 1\nlinha 2");
}

TEST_F(HttpClientTest, StatusIsReportedAndFailsOnlyWhenAsked)
{
    peer.server().Get(R"(/s/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // A 204 answer has no body by the rules of HTTP; 403 is left empty to cover an error with
        // nothing to report.
        if (res.status != 204 && res.status != 403)
            res.set_content("body " + req.matches[1].str(), "text/plain");
    });
    peer.start();
    HttpClient client;
    // -1 means that no answer has been received yet.
    EXPECT_EQ(client.lastStatus(), -1);
    // The limit lies between 399 and 400: from 400 on a status is an error, and only for requests
    // that ask for it.
    struct Case {
        int status;
        std::string body;
        bool fails;
    } cases[] = {{200, "body 200", false}, {204, "", false},        {299, "body 299", false},
                 {399, "body 399", false}, {400, "body 400", true}, {403, "", true},
                 {404, "body 404", true},  {500, "body 500", true}, {511, "body 511", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Request r;
        r.url = peer.url("/s/" + std::to_string(c.status));
        // Without failOnHttpError even a 500 comes back as an ordinary response.
        Response res = client.send(r);
        EXPECT_EQ(res.status, c.status);
        EXPECT_EQ(res.body, c.body);
        EXPECT_EQ(client.lastStatus(), c.status);

        r.failOnHttpError = true;
        if (!c.fails) {
            EXPECT_EQ(client.send(r).status, c.status);
            continue;
        }
        // The exception must carry the status and the body, as the caller gets no Response to read
        // them from.
        try {
            client.send(r);
            ADD_FAILURE() << "no error";
        } catch (const NetError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::HttpStatus);
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.body(), c.body);
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.status)), std::string::npos);
        }
        EXPECT_EQ(client.lastStatus(), c.status);
    }
}

TEST_F(HttpClientTest, RedirectsAreNotFollowedUnlessAsked)
{
    peer.server().Get("/old", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        // With no status given, the redirect is a 302, which the first half of the test expects to
        // get back untouched.
        res.set_redirect("/new");
        res.set_header("X-Hop", "old");
    });
    peer.server().Get("/new", [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("arrived", "text/plain");
    });
    peer.start();
    HttpClient client;
    Request r;
    r.url = peer.url("/old");
    Response res = client.send(r);
    EXPECT_EQ(res.status, 302);
    EXPECT_EQ(res.header("Location").value_or(""), "/new");
    EXPECT_EQ(seen.size(), 1u);

    r.followRedirects = true;
    res = client.send(r);
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "arrived");
    EXPECT_FALSE(res.header("X-Hop").has_value()); // headers of the final answer only
    // One request from the first send, then /old again and /new from the second: 1 + 2 = 3.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HttpClientTest, RefusedConnectionIsItsOwnKindAndKeepsThePasswordOut)
{
    nettest::RefusingPort closed;
    HttpClient client;
    Request r;
    r.url = "http://127.0.0.1:" + std::to_string(closed.port()) + "/x";
    r.auth = BasicAuth {"usuario", "SenhaSecreta123"};
    try {
        client.send(r);
        FAIL() << "no error";
    } catch (const NetError& e) {
        // A refusal has a kind of its own, so that callers can tell it from a time-out or a broken
        // transfer.
        EXPECT_EQ(e.kind(), ErrorKind::ConnectFailed);
        std::string message = e.what();
        EXPECT_NE(message.find("127.0.0.1:" + std::to_string(closed.port())), std::string::npos) << message;
        EXPECT_EQ(message.find("SenhaSecreta123"), std::string::npos) << message;
    }
    // No answer came, so there is still no status to report.
    EXPECT_EQ(client.lastStatus(), -1);
}

TEST_F(HttpClientTest, SilentServerEndsInATimeOut)
{
    nettest::SilentListener silent;
    HttpClient client;
    Request r;
    r.url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/x";
    // The two limits are set far apart so that the one that ran out can be told: the message must
    // name 200 ms, and the whole call must end before the 5 s allowed for connecting.
    r.timeout = 200ms;
    r.connectTimeout = 5s;
    const auto start = std::chrono::steady_clock::now();
    try {
        client.send(r);
        ADD_FAILURE() << "no error";
    } catch (const NetError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Timeout);
        EXPECT_NE(std::string(e.what()).find("200 ms"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(HttpClientTest, RequestsThatCannotBeMadeAsGiven)
{
    peer.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    peer.start();
    HttpClient client;
    // Each request below starts from one that would work and spoils a single thing, so the refusal
    // can only come from that.
    auto base = [&] {
        Request r;
        r.url = peer.url("/x");
        return r;
    };
    Request injected = base();
    // Sent as given, the line break would end X-Token and start a second header, X-Evil.
    injected.header("X-Token", "abc\r\nX-Evil: 1");
    Request getWithBody = base();
    getWithBody.body = "x";
    Request otherScheme = base();
    otherScheme.url = "file:///etc/passwd";
    Request missingFile = base();
    missingFile.method = Method::Post;
    // Building the part does not fail; the missing file is reported by send, as an invalid
    // request.
    missingFile.form = {FormPart::File("file", "/nonexistent/arquivo.pdf")};
    for (const Request* r : {&injected, &getWithBody, &otherScheme, &missingFile})
        EXPECT_EQ(kindOf(client, *r), ErrorKind::InvalidRequest) << r->url;
}

// A login or a token never goes in the clear to another computer; to this machine it may.
TEST_F(HttpClientTest, CredentialsGoOverHttpsOrToThisMachineOnly)
{
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {
        {"https://api.example.com/x", true},
        {"HTTPS://api.example.com", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/", true},
        {"http://localhost/x", true},
        {"http://[::1]:9/x", true},
        {"http://api.example.com/x", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.1@api.example.com/", false},
        {"http://1270.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"not a url", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeForCredentials(c.url), c.safe) << c.url;

    HttpClient client;
    // Three ways for a request to carry a secret: a login in auth, an Authorization header, and
    // the carriesSecret mark for what the client cannot recognise by itself.
    Request basic;
    basic.url = "http://api.example.com/x";
    basic.auth = BasicAuth {"usuario", "s3nh@"};
    Request token;
    token.url = "http://api.example.com/x";
    token.header("Authorization", "Bearer abc");
    // a secret in a body or another header counts once the client marks it
    Request marked;
    marked.method = Method::Post;
    marked.url = "http://api.example.com/x";
    marked.json(R"({"senha":"s3nh@"})");
    marked.carriesSecret = true;
    marked.service = "SMGEO";
    for (const Request* r : {&basic, &token, &marked}) {
        try {
            client.send(*r);
            ADD_FAILURE() << "sent";
        } catch (const NetError& e) {
            // The kind is InvalidRequest and not ConnectFailed: the request is turned down for
            // what it is, not for a connection that went wrong.
            EXPECT_EQ(e.kind(), ErrorKind::InvalidRequest);
            // Without a service name the text says "externo". The URLs have no port, so the 80
            // comes from the http scheme.
            EXPECT_EQ(std::string(e.what()),
                      "O serviço " + std::string(r == &marked ? "SMGEO" : "externo") +
                          " não foi chamado: login, senha ou token só vão por https ou para este computador, e o "
                          "endereço api.example.com:80 é http sem criptografia para outro computador.");
        }
    }
}

// While an answer is awaited the caller's wait call runs on its thread, often; one that raises
// ends the request with its exception.
TEST_F(HttpClientTest, TheWaitCallRunsWhileTheAnswerIsAwaited)
{
    // outlives the test: the last request's handler may take it after the client gave up
    static std::mutex gate;
    // Held from before the request, so the handler cannot answer until the third wait call lets it
    // go.
    gate.lock();
    peer.server().Get("/lento", [](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(gate); // answers once the client has waited a few times
        res.set_content("pronto", "text/plain");
    });
    peer.start();
    HttpClient client;
    Request r;
    r.url = peer.url("/lento");
    int calls = 0;
    const auto thread = std::this_thread::get_id();
    r.onWait = [&] {
        EXPECT_EQ(std::this_thread::get_id(), thread);
        // Exactly 3 and not "at least": a fourth call would unlock a mutex that is no longer held,
        // which is undefined. The unlock must also come from the thread that locked it, which
        // holds because the wait call runs on the caller's thread.
        if (++calls == 3)
            gate.unlock();
    };
    EXPECT_EQ(client.send(r).body, "pronto");
    // More than three calls are possible, since the answer still has to travel after the gate
    // opens.
    EXPECT_GE(calls, 3);
    // the same client keeps working without a wait call, and a raising one ends the request
    r.onWait = nullptr;
    EXPECT_EQ(client.send(r).body, "pronto");
    // Locked again so that no answer can arrive first: the request can end only through the wait
    // call's exception.
    gate.lock();
    r.onWait = [] { throw std::runtime_error("cancelado"); };
    try {
        client.send(r);
        ADD_FAILURE() << "not ended";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cancelado");
    }
    // Lets the handler of the abandoned request finish; it may still be waiting for the gate.
    gate.unlock();
}

TEST_F(HttpClientTest, CookiesLastForTheClient)
{
    peer.server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sessao=abc; Path=/");
    });
    peer.server().Get("/next", [this](const httplib::Request& req, httplib::Response&) { record(req); });
    peer.start();
    HttpClient client;
    Request login;
    login.url = peer.url("/login");
    client.send(login);
    Request next;
    next.url = peer.url("/next");
    client.send(next);
    // The login handler records nothing, so the first record is the request to /next.
    EXPECT_EQ(seenHeader(0, "Cookie"), "sessao=abc");
    // A second client starts with no cookies, although it asks the same server for the same
    // address.
    HttpClient other;
    other.send(next);
    EXPECT_EQ(seenHeader(1, "Cookie"), "<none>");
}

TEST(HttpTls, CertificatesAreVerified)
{
    const std::string cert = std::string(NET_TEST_DATA) + "/loopback-cert.pem";
    const std::string key = std::string(NET_TEST_DATA) + "/loopback-key.pem";
    nettest::HttpPeer tlsPeer(cert.c_str(), key.c_str());
    tlsPeer.server().Get(
        "/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    tlsPeer.start();
    nettest::HttpPeer plainPeer;
    plainPeer.server().Get(
        "/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    plainPeer.start();

    HttpClient client;
    auto kind = [&](const Request& r) {
        try {
            client.send(r);
        } catch (const NetError& e) {
            return e.kind();
        }
        // Reached when nothing was raised. It is a kind that neither check below expects, so a
        // request that wrongly succeeds fails the test.
        return ErrorKind::InvalidRequest;
    };
    Request r;
    r.url = tlsPeer.url("/t");
    EXPECT_EQ(kind(r), ErrorKind::Tls); // a certificate nobody vouches for

    // The server's certificate is named as its own authority, after which the same request
    // succeeds; the first refusal was therefore about trust and not about the connection.
    r.caFile = cert;
    EXPECT_EQ(client.send(r).body, "secure");

    Request plain;
    // The address says https but the port belongs to the plain server, so the handshake gets no
    // TLS answer. That counts as a Tls error too, and the client does not fall back to http.
    plain.url = "https://127.0.0.1:" + std::to_string(plainPeer.port()) + "/t";
    EXPECT_EQ(kind(plain), ErrorKind::Tls); // the peer does not speak TLS
}

} // namespace
