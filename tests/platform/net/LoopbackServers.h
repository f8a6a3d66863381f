#pragma once
// Peers on the loopback interface for the outside-services tests: an HTTP(S) server, a listener
// that never answers, a port that refuses connections, and a scripted SMTP server.
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// An httplib server on 127.0.0.1 and a free port, serving on its own thread. Register handlers
// on `server()` before start().
class HttpPeer {
public:
    HttpPeer(); // plain HTTP
    HttpPeer(const char* certFile, const char* keyFile); // HTTPS
    ~HttpPeer();
    httplib::Server& server() { return *server_; }
    void start();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// A socket that listens but never accepts nor answers: connections complete, requests go unanswered.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A bound port with no listener: every connection is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// One SMTP conversation, scripted: ESMTP greeting, optional AUTH PLAIN, MAIL, RCPT, DATA, QUIT.
class SmtpPeer {
public:
    struct Options {
        bool offerAuth = true;
        std::string user = "comprador@frigorifico.test";
        std::string password = "s3gredo";
        std::vector<std::string> refusedRecipients;
        bool offerStartTls = false; // with the loopback certificate
        bool implicitTls = false;
        // Takes the whole message and then never answers, until the client hangs up.
        bool silentAfterData = false;
        // The reply to the end of the message, instead of "250 2.0.0 Queued".
        std::string dataReply;
    };
    explicit SmtpPeer(Options options);
    ~SmtpPeer();
    int port() const { return port_; }
    // Waits for the conversation to end; the recorded fields are then complete.
    void finish();

    std::vector<std::string> commands; // every command line received, in order (AUTH data masked)
    std::string authUser, authPassword; // decoded from AUTH PLAIN
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::string data; // the message, dot-unstuffed, CR LF kept
    bool authOverTls = false; // AUTH came after the TLS handshake

private:
    void run();
    Options options_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

std::string DecodeBase64(const std::string& text);

// A minimal reader of a multipart message: its parts' header blocks and bodies.
struct MimePart {
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;
};
std::vector<MimePart> SplitMultipart(const std::string& message);
// The value of a header of a message (the first block, names compared ignoring case).
std::string MessageHeader(const std::string& message, const std::string& name);

} // namespace nettest
