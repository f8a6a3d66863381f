/*
 * Provides the loopback peers that network tests talk to, and small readers for the mail they
 * receive. Each peer takes a free port from the kernel, which the test passes to the client under
 * test. The HTTP and SMTP peers serve on their own thread, and their destructors join it. The SMTP
 * peer handles a single connection and records what it hears in public fields without a lock, so a
 * test reads them only after finish(). SplitMultipart, MessageHeader and DecodeBase64 then take
 * the recorded message apart.
 */
#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "tests/support/CaminhosTeste.h"
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nettest {

namespace {

// Port 0 asks the kernel for a free port, and getsockname reads back which one it gave. The socket
// is bound but not listening; that choice is left to the caller, who also owns the descriptor and
// must close it.
int BoundSocket(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits for a socket to be readable; a peer that stalls a test for this long has failed it.
bool Readable(int fd)
{
    pollfd p {fd, POLLIN, 0};
    // A timeout and a poll error both give false. A peer that hung up counts as readable, and the
    // read that follows then reports the end.
    return ::poll(&p, 1, 10'000) == 1;
}

std::string Lower(std::string s)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

HttpPeer::HttpPeer()
    : server_(std::make_unique<httplib::Server>())
    , scheme_("http")
{
}

HttpPeer::HttpPeer(const char* certFile, const char* keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile, keyFile))
    , scheme_("https")
{
}

HttpPeer::~HttpPeer()
{
    // stop() makes listen_after_bind return; without it the join would wait forever. The thread is
    // not joinable if start() was never called.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

void HttpPeer::start()
{
    // Binding happens on the calling thread, so port_ and url() are valid as soon as start()
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("bind_to_any_port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits until the server loop runs, so that a request or a stop() straight after start() finds
    // it active.
    while (!server_->is_running())
        std::this_thread::yield();
}

std::string HttpPeer::url(const std::string& path) const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

SilentListener::SilentListener()
{
    // The kernel completes connections to a listening socket by itself, so clients connect
    // although accept is never called.
    fd_ = BoundSocket(port_);
    ::listen(fd_, 8);
}
SilentListener::~SilentListener() { ::close(fd_); }

// Holding the port bound keeps other programs from taking it, while the lack of a listen call
// makes the kernel refuse connections.
RefusingPort::RefusingPort() { fd_ = BoundSocket(port_); }
RefusingPort::~RefusingPort() { ::close(fd_); }

SmtpPeer::SmtpPeer(Options options)
    : options_(std::move(options))
{
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    listenFd_ = BoundSocket(port_);
    ::listen(listenFd_, 1);
    thread_ = std::thread([this] { run(); });
}

SmtpPeer::~SmtpPeer()
{
    // The thread may still be using listenFd_, so it is joined before the socket is closed. If no
    // client ever came, this can take the ten seconds of Readable.
    finish();
    ::close(listenFd_);
}

void SmtpPeer::finish()
{
    // The check allows repeated calls: the destructor calls finish() again after a test has done
    // so.
    if (thread_.joinable())
        thread_.join();
}

// Serves one client from greeting to hang-up. A failed read or handshake leaves the command loop,
// and the cleanup at the end runs for every accepted connection. The lambdas share fd, ssl and
// buffer, so the same command loop works before and after the switch to TLS.
void SmtpPeer::run()
{
    if (!Readable(listenFd_))
        return;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0)
        return;
    std::string buffer;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    auto startTls = [&] {
        const std::string dir = NET_TEST_DATA;
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(ctx, (dir + "/loopback-cert.pem").c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(ctx, (dir + "/loopback-key.pem").c_str(), SSL_FILETYPE_PEM);
        ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        // Bytes that arrived before the handshake are dropped, so nothing sent in clear is later
        // taken for a command received over TLS.
        buffer.clear();
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            // With ssl null again the cleanup skips the shutdown of a session that never began;
            // ctx is still freed there.
            ssl = nullptr;
            return false;
        }
        return true;
    };
    // MSG_NOSIGNAL matters on the plain path: writing to a client that has hung up would otherwise
    // raise SIGPIPE and end the whole test program.
    auto say = [&](const std::string& text) {
        if (ssl)
            SSL_write(ssl, text.data(), static_cast<int>(text.size()));
        else
            (void)!::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    };
    // Gives one line without its CR LF and keeps the rest in buffer. If "A\r\nB\r\n" arrives at
    // once, the first call returns A and the second returns B without touching the socket.
    auto readLine = [&](std::string& line) {
        for (;;) {
            size_t eol = buffer.find("\r\n");
            if (eol != std::string::npos) {
                line = buffer.substr(0, eol);
                buffer.erase(0, eol + 2);
                return true;
            }
            // Bytes already decrypted inside the TLS library are invisible to poll, so waiting on
            // the socket while some are pending could stall for the full timeout.
            if ((!ssl || SSL_pending(ssl) == 0) && !Readable(fd))
                return false;
            char chunk[4096];
            ssize_t n = ssl ? SSL_read(ssl, chunk, sizeof chunk) : ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    };
    auto checkPlain = [&](const std::string& b64) {
        std::string decoded = DecodeBase64(b64); // authzid \0 user \0 password
        size_t first = decoded.find('\0');
        // For "\0user\0pass" first is 0 and second is 5, so the user is the 4 characters from 1
        // and the password starts at 6. With fewer than two NULs the recorded fields stay as they
        // were.
        size_t second = first == std::string::npos ? first : decoded.find('\0', first + 1);
        if (second != std::string::npos) {
            authUser = decoded.substr(first + 1, second - first - 1);
            authPassword = decoded.substr(second + 1);
        }
        // The credentials are recorded before they are judged, so a test can also see those that
        // were refused.
        say(authUser == options_.user && authPassword == options_.password ? "235 2.7.0 Authenticated\r\n"
                                                                           : "535 5.7.8 Bad credentials\r\n");
    };

    // With implicit TLS the handshake comes first and even the greeting is encrypted.
    bool ok = !options_.implicitTls || startTls();
    if (ok)
        say("220 loopback ESMTP test\r\n");
    std::string line;
    while (ok && readLine(line)) {
        std::string upper = line;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        // Only the command line is masked here; a response sent after the 334 prompt is read
        // inside the AUTH branch and never reaches commands.
        commands.push_back(upper.rfind("AUTH", 0) == 0 ? "AUTH PLAIN ***" : line);
        if (upper.rfind("EHLO", 0) == 0) {
            std::string reply = "250-loopback\r\n";
            // Once TLS is active the extension is no longer announced, and a second STARTTLS falls
            // through to the 502 reply.
            if (options_.offerStartTls && !ssl)
                reply += "250-STARTTLS\r\n";
            if (options_.offerAuth)
                reply += "250-AUTH PLAIN\r\n";
            // The space after 250, instead of a hyphen, marks the last line of a multi-line reply.
            say(reply + "250 8BITMIME\r\n");
        } else if (upper == "STARTTLS" && options_.offerStartTls && !ssl) {
            say("220 2.0.0 Ready to start TLS\r\n");
            if (!startTls())
                break;
        } else if (upper.rfind("HELO", 0) == 0) {
            say("250 loopback\r\n");
        } else if (upper.rfind("AUTH PLAIN", 0) == 0) {
            authOverTls = ssl != nullptr;
            // "AUTH PLAIN " has 11 characters. The client may put its response on the same line or
            // wait for the 334 prompt, and both ways are accepted.
            std::string initial = line.size() > 11 ? line.substr(11) : "";
            if (initial.empty()) {
                say("334 \r\n");
                if (!readLine(initial))
                    break;
            }
            checkPlain(initial);
        } else if (upper.rfind("MAIL FROM:", 0) == 0) {
            mailFrom = line.substr(10);
            say("250 2.1.0 Ok\r\n");
        } else if (upper.rfind("RCPT TO:", 0) == 0) {
            std::string rcpt = line.substr(8);
            // Refused recipients are recorded too. The text keeps its angle brackets, so entries
            // in refusedRecipients must be written with them.
            recipients.push_back(rcpt);
            bool refused = std::find(options_.refusedRecipients.begin(), options_.refusedRecipients.end(), rcpt) !=
                options_.refusedRecipients.end();
            say(refused ? "550 5.1.1 No such user\r\n" : "250 2.1.5 Ok\r\n");
        } else if (upper == "DATA") {
            say("354 End data with <CR><LF>.<CR><LF>\r\n");
            std::string dataLine;
            bool complete = false;
            while (readLine(dataLine)) {
                if (dataLine == ".") {
                    complete = true;
                    break;
                }
                // The sender doubles a dot at the start of a line, so "..linha" is stored as
                // ".linha". The lone dot that ends the message has to be tested first.
                if (!dataLine.empty() && dataLine[0] == '.')
                    dataLine.erase(0, 1);
                data += dataLine + "\r\n";
            }
            if (!complete)
                break;
            if (options_.silentAfterData) {
                // Input is read and thrown away just to notice the client hanging up; 120 seconds
                // without any traffic also ends the wait.
                char chunk[512];
                for (;;) {
                    pollfd p {fd, POLLIN, 0};
                    if (::poll(&p, 1, 120'000) != 1)
                        break;
                    if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
                        break;
                }
                break;
            }
            say(options_.dataReply.empty() ? "250 2.0.0 Queued\r\n" : options_.dataReply + "\r\n");
        } else if (upper == "QUIT") {
            say("221 2.0.0 Bye\r\n");
            break;
        } else if (upper == "RSET" || upper == "NOOP") {
            say("250 2.0.0 Ok\r\n");
        } else {
            say("502 5.5.2 Command not recognized\r\n");
        }
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    if (ctx)
        SSL_CTX_free(ctx);
    ::close(fd);
}

// Collects 6 bits per character and emits a byte whenever 8 are there. For "Zm8=" the values 25
// and 38 give 12 bits, which yield 'f' and leave 4; 60 makes them 10, which yield 'o', and the
// last 2 bits are dropped. Old high bits shift out of the unsigned value harmlessly.
std::string DecodeBase64(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0)
            continue; // padding and line breaks
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

namespace {

// Header block (unfolded) and body of one entity.
MimePart ParseEntity(const std::string& entity)
{
    MimePart part;
    size_t end = entity.find("\r\n\r\n");
    std::string head = entity.substr(0, end);
    part.body = end == std::string::npos ? std::string() : entity.substr(end + 4);
    std::string unfolded;
    for (size_t i = 0; i < head.size(); ++i) {
        // A line break followed by a space or tab continues the header, and all three characters
        // become one space; the loop's own increment skips the third.
        if (head.compare(i, 3, "\r\n ") == 0 || head.compare(i, 3, "\r\n\t") == 0) {
            i += 2;
            unfolded += ' ';
        } else {
            unfolded += head[i];
        }
    }
    size_t pos = 0;
    while (pos < unfolded.size()) {
        size_t eol = unfolded.find("\r\n", pos);
        std::string line = unfolded.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // emplace keeps the first value when a header name occurs twice.
            part.headers.emplace(Lower(line.substr(0, colon)), value);
        }
        if (eol == std::string::npos)
            break;
        pos = eol + 2;
    }
    return part;
}

} // namespace

std::string MessageHeader(const std::string& message, const std::string& name)
{
    MimePart top = ParseEntity(message);
    auto it = top.headers.find(Lower(name));
    // A missing header and an empty one both give an empty string.
    return it == top.headers.end() ? std::string() : it->second;
}

std::vector<MimePart> SplitMultipart(const std::string& message)
{
    MimePart top = ParseEntity(message);
    std::string type = top.headers["content-type"];
    size_t b = type.find("boundary=");
    if (b == std::string::npos)
        return {};
    std::string boundary = type.substr(b + 9);
    // A quoted value ends at its closing quote: for "abc" with quotes that quote is at 4, so 3
    // characters are taken from 1.
    if (!boundary.empty() && boundary.front() == '"')
        boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    boundary = boundary.substr(0, boundary.find(';'));
    const std::string delimiter = "--" + boundary;
    std::vector<MimePart> parts;
    size_t pos = top.body.find(delimiter);
    while (pos != std::string::npos) {
        size_t start = pos + delimiter.size();
        if (top.body.compare(start, 2, "--") == 0)
            break;
        start += 2; // CR LF after the delimiter
        // The line break before a delimiter belongs to the delimiter and is left out of the part's
        // body. A part with no delimiter after it is not returned.
        size_t next = top.body.find("\r\n" + delimiter, start);
        if (next == std::string::npos)
            break;
        parts.push_back(ParseEntity(top.body.substr(start, next - start)));
        // Skips that line break, so pos is again at the two hyphens of the delimiter.
        pos = next + 2;
    }
    return parts;
}

} // namespace nettest
