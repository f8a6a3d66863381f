/*
 * Sends real messages with SendMail to the loopback peers and checks both ends: the error kind,
 * status and text the caller gets, and the commands, credentials and message the server recorded.
 * Loopback and OrderMail give settings and a message that a default SmtpPeer accepts, and each
 * test changes just what it is about. Failures go through KindOf, which turns the exception into a
 * value to compare. Wherever a test inspects what the peer recorded, it calls finish() first,
 * because the peer's thread is still writing until then.
 */
#include "platform/net/Mail.h"

#include "LoopbackServers.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdio>
#include <fstream>

using namespace platform::net;
using namespace std::chrono_literals;

namespace {

// Drops soft line breaks, an equals sign before CR LF, and turns escapes such as =C3 into the byte
// 0xC3. An equals sign with fewer than two characters after it is copied as it is.
std::string DecodeQuotedPrintable(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else if (text[i] == '=' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Decodes the encoded words of a header value (adjacent words joined, as RFC 2047 says).
std::string DecodeHeader(const std::string& value)
{
    std::string out;
    size_t pos = 0;
    while (pos < value.size()) {
        size_t start = value.find("=?UTF-8?B?", pos);
        if (start == std::string::npos) {
            out += value.substr(pos);
            break;
        }
        std::string between = value.substr(pos, start - pos);
        // Blanks between two encoded words only separate them and are dropped; other text is kept,
        // as is whatever stands before the first word.
        if (between.find_first_not_of(' ') != std::string::npos || pos == 0)
            out += between;
        size_t end = value.find("?=", start + 10);
        // The marker "=?UTF-8?B?" is 10 characters long, so the Base64 text starts at start + 10
        // and ends before "?=".
        out += nettest::DecodeBase64(value.substr(start + 10, end - start - 10));
        pos = end + 2;
    }
    return out;
}

// User and password equal the defaults of SmtpPeer::Options, so the login succeeds unless a test
// changes one side. With StartTlsIfOffered and a default peer, which offers no STARTTLS, the
// conversation stays in clear.
SmtpSettings Loopback(int port)
{
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.security = MailSecurity::StartTlsIfOffered;
    s.authenticate = true;
    s.user = "comprador@frigorifico.test";
    s.password = "s3gredo";
    s.timeout = 5s;
    return s;
}

MailMessage OrderMail()
{
    MailMessage m;
    m.from = "comprador@frigorifico.test";
    m.to = {"pecuarista@fazenda.test"};
    m.cc = {"gerente@frigorifico.test"};
    m.subject = "Referente à Ordem de Compra 123";
    // The body has a space before a line break, a bare "\n" and a line starting with a dot, three
    // things that are easily altered on the way through mail encoding.
    m.body = "Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado\n.linha com ponto";
    return m;
}

// Returns the kind of the NetError raised, with its text and status if asked for. When nothing is
// raised the test is marked as failed, and Transfer is returned merely to have a value; no test
// here expects that kind. Other exception types are not caught.
ErrorKind KindOf(const SmtpSettings& s, const MailMessage& m, std::string* message = nullptr, int* status = nullptr)
{
    try {
        SendMail(s, m);
    } catch (const NetError& e) {
        if (message)
            *message = e.what();
        if (status)
            *status = e.status();
        return e.kind();
    }
    ADD_FAILURE() << "no error raised";
    return ErrorKind::Transfer;
}

TEST(Mail, ConversationWithAuthenticationAndAttachment)
{
    nettest::SmtpPeer peer({});
    static const char kPdf[] = "%PDF-1.4\n\0\x01\x02\xff\r\n%%EOF";
    // The length is given explicitly because the data contains a NUL, at which a plain C string
    // would end; the 1 taken off is the literal's own terminator.
    const std::string pdf(kPdf, sizeof kPdf - 1);
    const std::string path = ::testing::TempDir() + "ORDEM_COMPRA.PDF";
    {
        std::ofstream f(path, std::ios::binary);
        f << pdf;
    }
    MailMessage m = OrderMail();
    m.attachments = {MailAttachment::FromFile(path)};
    SendMail(Loopback(peer.port()), m);
    peer.finish();
    std::remove(path.c_str());

    EXPECT_EQ(peer.authUser, "comprador@frigorifico.test");
    EXPECT_EQ(peer.authPassword, "s3gredo");
    EXPECT_EQ(peer.mailFrom, "<comprador@frigorifico.test>");
    // The Cc address must get its own RCPT command, since the header alone delivers nothing.
    EXPECT_EQ(peer.recipients, (std::vector<std::string> {"<pecuarista@fazenda.test>", "<gerente@frigorifico.test>"}));
    EXPECT_EQ(peer.commands.back(), "QUIT");

    const std::string& msg = peer.data;
    EXPECT_EQ(nettest::MessageHeader(msg, "From"), "comprador@frigorifico.test");
    EXPECT_EQ(nettest::MessageHeader(msg, "To"), "pecuarista@fazenda.test");
    EXPECT_EQ(nettest::MessageHeader(msg, "Cc"), "gerente@frigorifico.test");
    EXPECT_FALSE(nettest::MessageHeader(msg, "Date").empty());
    const std::string subject = nettest::MessageHeader(msg, "Subject");
    // The accented letter must not appear raw in the header; the next check shows that it survives
    // in encoded form.
    EXPECT_EQ(subject.find("à"), std::string::npos) << "raw UTF-8 in a header";
    EXPECT_EQ(DecodeHeader(subject), "Referente à Ordem de Compra 123");

    auto parts = nettest::SplitMultipart(msg);
    // ASSERT stops the test here, because the lines below index both parts.
    ASSERT_EQ(parts.size(), 2u) << msg;
    EXPECT_EQ(parts[0].headers["content-type"], "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[0].headers["content-transfer-encoding"], "quoted-printable");
    // The bare "\n" of OrderMail arrives as CR LF, while the trailing space and the leading dot
    // arrive unchanged.
    EXPECT_EQ(DecodeQuotedPrintable(parts[0].body),
              "Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado\r\n.linha com ponto");
    EXPECT_EQ(parts[1].headers["content-type"], "application/pdf");
    EXPECT_EQ(parts[1].headers["content-transfer-encoding"], "base64");
    EXPECT_NE(parts[1].headers["content-disposition"].find("filename=\"ORDEM_COMPRA.PDF\""), std::string::npos);
    EXPECT_EQ(nettest::DecodeBase64(parts[1].body), pdf);
    // The password went in the AUTH exchange only.
    EXPECT_EQ(msg.find("s3gredo"), std::string::npos);
}

TEST(Mail, AttachmentNameOutsideAsciiAndNoAuthentication)
{
    nettest::SmtpPeer::Options options;
    options.offerAuth = false;
    nettest::SmtpPeer peer(options);
    SmtpSettings s = Loopback(peer.port());
    s.authenticate = false;
    MailMessage m = OrderMail();
    m.cc.clear();
    m.attachments = {MailAttachment::FromData("Romaneio Açougue.txt", "LOTE 1\r\n")};
    SendMail(s, m);
    peer.finish();
    for (const auto& c : peer.commands)
        EXPECT_NE(c.rfind("AUTH", 0), 0u);
    EXPECT_EQ(nettest::MessageHeader(peer.data, "Cc"), "");
    auto parts = nettest::SplitMultipart(peer.data);
    ASSERT_EQ(parts.size(), 2u);
    // A name outside ASCII uses the extended parameter, with its UTF-8 bytes percent-encoded: ç is
    // C3 A7 and the space is 20.
    EXPECT_EQ(parts[1].headers["content-disposition"], "attachment; filename*=UTF-8''Romaneio%20A%C3%A7ougue.txt");
    EXPECT_EQ(parts[1].headers["content-type"], "text/plain");
    EXPECT_EQ(nettest::DecodeBase64(parts[1].body), "LOTE 1\r\n");
}

TEST(Mail, TlsBeforeTheLogin)
{
    // This is the very certificate the peer presents, so naming it as the authority makes
    // verification succeed.
    const std::string ca = std::string(NET_TEST_DATA) + "/loopback-cert.pem";
    // Each row pairs a client setting with a server that can satisfy it: TLS demanded, TLS taken
    // because it is offered, and TLS from the first byte.
    struct Case {
        MailSecurity security;
        bool offerStartTls, implicitTls;
    } cases[] = {{MailSecurity::StartTls, true, false},
                 {MailSecurity::StartTlsIfOffered, true, false},
                 {MailSecurity::ImplicitTls, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.security));
        nettest::SmtpPeer::Options options;
        options.offerStartTls = c.offerStartTls;
        options.implicitTls = c.implicitTls;
        {
            nettest::SmtpPeer peer(options);
            SmtpSettings s = Loopback(peer.port());
            s.security = c.security;
            s.caFile = ca;
            SendMail(s, OrderMail());
            peer.finish();
            EXPECT_TRUE(peer.authOverTls);
            EXPECT_EQ(peer.authPassword, "s3gredo");
            EXPECT_FALSE(peer.data.empty());
        }
        {
            // The same server with a certificate nobody vouches for.
            nettest::SmtpPeer peer(options);
            SmtpSettings s = Loopback(peer.port());
            s.security = c.security;
            // Without caFile verification fails, and the send must stop there. This holds for
            // StartTlsIfOffered too: a failed handshake must not lead to a login in clear, which
            // the empty password below confirms.
            EXPECT_EQ(KindOf(s, OrderMail()), ErrorKind::Tls);
            peer.finish();
            EXPECT_TRUE(peer.authPassword.empty());
        }
    }
}

TEST(Mail, FailuresAreTold)
{
    {
        nettest::SmtpPeer::Options options;
        // The peer expects another password than the client sends and so answers 535.
        options.password = "outra";
        nettest::SmtpPeer peer(options);
        std::string message;
        EXPECT_EQ(KindOf(Loopback(peer.port()), OrderMail(), &message), ErrorKind::LoginDenied);
        EXPECT_EQ(message.find("s3gredo"), std::string::npos) << message;
        peer.finish();
        EXPECT_TRUE(peer.data.empty());
    }
    {
        nettest::SmtpPeer::Options options;
        // Just one of the two recipients is refused, yet the whole send has to fail before any
        // message data goes out. The brackets are needed because the peer compares the raw command
        // text.
        options.refusedRecipients = {"<pecuarista@fazenda.test>"};
        nettest::SmtpPeer peer(options);
        int status = 0;
        EXPECT_EQ(KindOf(Loopback(peer.port()), OrderMail(), nullptr, &status), ErrorKind::Rejected);
        EXPECT_EQ(status, 550);
        peer.finish();
        EXPECT_TRUE(peer.data.empty());
    }
    {
        nettest::SmtpPeer peer({}); // offers no STARTTLS
        SmtpSettings s = Loopback(peer.port());
        s.security = MailSecurity::StartTls;
        EXPECT_EQ(KindOf(s, OrderMail()), ErrorKind::Tls);
        peer.finish();
        // rfind with position 0 returns 0 only if the command starts with AUTH.
        for (const auto& c : peer.commands)
            EXPECT_NE(c.rfind("AUTH", 0), 0u) << "credentials sent in clear";
    }
    {
        nettest::RefusingPort closed;
        EXPECT_EQ(KindOf(Loopback(closed.port()), OrderMail()), ErrorKind::ConnectFailed);
    }
    {
        // The connection itself succeeds here, so the error must be a timeout waiting for the
        // greeting and not a connect failure.
        nettest::SilentListener silent;
        SmtpSettings s = Loopback(silent.port());
        s.timeout = 200ms;
        EXPECT_EQ(KindOf(s, OrderMail()), ErrorKind::Timeout);
    }
    {
        // no greeting: the connect limit ends the wait, and the message says that limit
        nettest::SilentListener silent;
        SmtpSettings s = Loopback(silent.port());
        // The two limits are far apart, so the 250 ms in the message shows which one ended the
        // wait.
        s.connectTimeout = 250ms;
        s.timeout = 5s;
        std::string message;
        EXPECT_EQ(KindOf(s, OrderMail(), &message), ErrorKind::Timeout);
        EXPECT_NE(message.find("tempo limite de 250 ms"), std::string::npos) << message;
    }
    {
        // a refusal of the message itself is told in the server's words
        nettest::SmtpPeer::Options options;
        options.dataReply = "554 5.7.1 Mensagem recusada: conteúdo suspeito";
        nettest::SmtpPeer peer(options);
        std::string message;
        int status = 0;
        EXPECT_EQ(KindOf(Loopback(peer.port()), OrderMail(), &message, &status), ErrorKind::Rejected);
        EXPECT_EQ(status, 554);
        EXPECT_NE(message.find("(554 5.7.1 Mensagem recusada: conteúdo suspeito)"), std::string::npos) << message;
        EXPECT_EQ(message.find("Weird"), std::string::npos) << message;
        peer.finish();
    }
}

// A server that takes the whole message and never answers ends the send within its time limit,
// the goodbye included.
TEST(Mail, SilentServerAfterTheMessageEndsWithinTheLimit)
{
    nettest::SmtpPeer::Options options;
    options.silentAfterData = true;
    nettest::SmtpPeer peer(options);
    SmtpSettings s = Loopback(peer.port());
    s.timeout = 700ms;
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    EXPECT_EQ(KindOf(s, OrderMail(), &message), ErrorKind::Timeout);
    const auto took = std::chrono::steady_clock::now() - start;
    // The extra 500 ms leaves room for scheduling while still catching a second full wait, for
    // instance one for the reply to QUIT.
    EXPECT_LT(took, 700ms + 500ms) << "the send took "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_NE(message.find("700 ms"), std::string::npos) << message;
    // Returns once the client has closed its connection, which is what the peer's discarding loop
    // waits for.
    peer.finish();
    EXPECT_FALSE(peer.data.empty());
}

// A password goes to a mail server only over TLS, unless the server is this machine.
TEST(Mail, PasswordOnlyOverTlsToAnotherComputer)
{
    // The default StartTlsIfOffered is kept: it could end up in clear, so it is not enough for
    // sending a password to another host. The refusal has to come before any connection is tried,
    // as InvalidRequest.
    SmtpSettings s = Loopback(25);
    s.host = "192.0.2.10"; // never reached
    std::string message;
    EXPECT_EQ(KindOf(s, OrderMail(), &message), ErrorKind::InvalidRequest);
    EXPECT_NE(message.find("TLS"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3gredo"), std::string::npos) << message;
    s.authenticate = false; // no password: the plain connection is allowed (and fails to connect)
    s.connectTimeout = 1ms;
    // What the network answers for this address varies, so the check is only that the request
    // itself was not refused.
    EXPECT_NE(KindOf(s, OrderMail()), ErrorKind::InvalidRequest);
}

TEST(Mail, MessagesThatCannotBeSent)
{
    // If a bad message got past the checks, the attempt to connect would give ConnectFailed, so
    // InvalidRequest shows it was stopped beforehand.
    nettest::RefusingPort closed; // never reached
    auto kind = [&](MailMessage m) { return KindOf(Loopback(closed.port()), m); };
    MailMessage m = OrderMail();
    // The embedded line break would end the RCPT command and add a second recipient.
    m.to = {"pecuarista@fazenda.test>\r\nRCPT TO:<outro@x.test"};
    EXPECT_EQ(kind(m), ErrorKind::InvalidRequest);
    m = OrderMail();
    // The Cc address is still there, but it does not make up for an empty recipient list.
    m.to.clear();
    EXPECT_EQ(kind(m), ErrorKind::InvalidRequest);
    m = OrderMail();
    m.subject = "Assunto\r\nBcc: outro@x.test";
    EXPECT_EQ(kind(m), ErrorKind::InvalidRequest);
    m = OrderMail();
    // FromFile runs before KindOf's try block, so it must not throw for a missing file; the error
    // has to come from SendMail.
    m.attachments = {MailAttachment::FromFile("/nonexistent/ORDEM_COMPRA.PDF")};
    EXPECT_EQ(kind(m), ErrorKind::InvalidRequest);
}

TEST(Mail, HeaderEncoding)
{
    EXPECT_EQ(EncodeMailHeader("Plain subject 123"), "Plain subject 123");
    const std::string longText = "Ordem de Compra nº 123 — Fazenda São João da Boa Esperança, município de Uberlândia";
    const std::string encoded = EncodeMailHeader(longText);
    EXPECT_EQ(DecodeHeader(encoded), longText);
    size_t start = 0;
    while ((start = encoded.find("=?UTF-8?B?", start)) != std::string::npos) {
        size_t end = encoded.find("?=", start);
        // The 2 adds the closing "?=", so the limit of 75 covers the whole word, markers included.
        EXPECT_LE(end + 2 - start, 75u); // RFC 2047 word length
        // Every word decodes to whole UTF-8 characters.
        std::string bytes = nettest::DecodeBase64(encoded.substr(start + 10, end - start - 10));
        // UTF-8 continuation bytes have 10 as their top bits. The letter ã is C3 A3, and a word
        // starting with A3 would give 0x80 here, meaning the character was split between two
        // words.
        EXPECT_NE(static_cast<unsigned char>(bytes.front()) & 0xC0, 0x80);
        start = end;
    }
    // Covers empty input and the three padding cases: one byte needs two equals signs, two bytes
    // need one, three bytes none.
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
}

} // namespace
