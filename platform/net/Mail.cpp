/*
 * Sends one e-mail over SMTP with libcurl, using a fresh handle for each call. SendMail first
 * checks the settings, addresses, subject and body type, then sets up the connection, the
 * envelope, the headers and the MIME parts, and only then performs the transfer. The helpers above
 * it check or encode the text that goes into those pieces. Lists and MIME data given to the handle
 * are used during the transfer, so they stay alive in SendMail until it ends. Failures leave as
 * exceptions; a normal return means that libcurl reported success.
 */
#include "platform/net/Mail.h"

#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "platform/net/detail/CurlSupport.h"

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <new>

namespace platform::net {

using detail::Append;
using detail::HasLineBreak;
using detail::Invalid;
using detail::Mime;
using detail::Slist;

// Only the path is stored; the file is not opened until SendMail. With no name given, "/tmp/a.pdf"
// is sent as "a.pdf" and a path without a slash is used whole. A path ending in a slash leaves the
// name empty, which SendMail refuses.
MailAttachment MailAttachment::FromFile(std::string filePath, std::string fileName)
{
    MailAttachment a;
    if (fileName.empty()) {
        size_t slash = filePath.find_last_of('/');
        fileName = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    }
    a.fileName = std::move(fileName);
    a.filePath = std::move(filePath);
    return a;
}

// Leaves filePath empty, which is how SendMail knows to take the bytes from data. An empty
// contentType is later replaced by one chosen from the file name.
MailAttachment MailAttachment::FromData(std::string fileName, std::string data, std::string contentType)
{
    MailAttachment a;
    a.fileName = std::move(fileName);
    a.data = std::move(data);
    a.contentType = std::move(contentType);
    return a;
}

// Turns each group of three bytes into four characters of six bits each: "Man" is 0x4D616E, which
// splits into 19, 22, 5, 46 and gives "TWFu". Empty input gives an empty string.
std::string Base64(std::string_view bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or more would otherwise extend its
        // sign over the bits of its neighbours.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
            static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and "=" pads the group
    // to four characters: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// Accepts space to tilde only, so tabs, line breaks and DEL fail as well as bytes above 0x7E.
// Empty text passes.
bool IsPlainAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Addresses are put unescaped into the SMTP envelope and the header lines, so characters that
// could end or split them there are refused. Only a bare address passes: a form with a display
// name and angle brackets does not.
void CheckAddress(const std::string& address)
{
    if (address.empty() || address.find('@') == std::string::npos ||
        address.find_first_of("\r\n<>,; \t\"") != std::string::npos || !IsPlainAscii(address))
        Invalid("Endereço de e-mail inválido: \"" + address + "\".");
}

std::string JoinAddresses(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& a : list) {
        if (!out.empty())
            out += ", ";
        out += a;
    }
    return out;
}

// The Date header in the RFC 5322 form, in UTC; names written out so the locale plays no part.
std::string DateHeader()
{
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    // gmtime_r fills the local tm instead of a buffer shared between threads.
    gmtime_r(&now, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

// Line ends as CR LF, whatever the body was written with.
std::string CrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Takes the LF of a CR LF pair together with its CR, so the pair gives one line end
            // and not two; a lone CR or LF also gives one.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Used on every option and MIME call, so that a setting libcurl refuses, such as certificate
// checking, stops the send instead of being silently left out.
void CheckSend(CURLcode code)
{
    if (code != CURLE_OK)
        throw NetError(ErrorKind::InvalidRequest, std::string("Opção de envio recusada: ") + curl_easy_strerror(code));
}

// Frees the handle on every way out of SendMail, exceptions included. The handle may be null,
// which SendMail checks before use.
struct Easy {
    CURL* curl = curl_easy_init();
    ~Easy()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

} // namespace

std::string EncodeMailHeader(std::string_view text)
{
    if (IsPlainAscii(text))
        return std::string(text);
    // Words of at most 45 bytes (60 base64 characters), cut between UTF-8 characters.
    std::string out;
    // Each word is at most 72 characters, 60 of base64 and 12 of framing, under the limit of 75 in
    // RFC 2047. Readers drop the space between adjacent encoded words, so the pieces join without
    // a gap.
    size_t i = 0;
    while (i < text.size()) {
        size_t end = std::min(text.size(), i + 45);
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where that
        // character starts. With 44 letters followed by a two-byte "é", the cut at 45 falls inside
        // it and moves to 44, leaving "é" whole for the next word.
        while (end < text.size() && end > i && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // Reached when the text is not valid UTF-8 and the whole window is continuation bytes.
        // Cutting at the full width keeps the loop advancing; an empty word would repeat for ever.
        if (end == i)
            end = std::min(text.size(), i + 45);
        if (!out.empty())
            out += ' ';
        out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

void SendMail(const SmtpSettings& settings, const MailMessage& message)
{
    detail::EnsureCurl();
    // The host is pasted into the URL below, where these characters would end it or change which
    // part is read as the host.
    if (settings.host.empty() || HasLineBreak(settings.host) ||
        settings.host.find_first_of("/@?# ") != std::string::npos)
        Invalid("Servidor de e-mail inválido.");
    if (settings.port <= 0 || settings.port > 65535)
        Invalid("Porta do servidor de e-mail inválida.");
    if (settings.connectTimeout.count() <= 0 || settings.timeout.count() <= 0)
        Invalid("O tempo limite do envio deve ser positivo.");
    CheckAddress(message.from);
    if (message.to.empty())
        Invalid("A mensagem não tem destinatário.");
    for (const auto& a : message.to)
        CheckAddress(a);
    for (const auto& a : message.cc)
        CheckAddress(a);
    if (HasLineBreak(message.subject))
        Invalid("O assunto da mensagem não pode ter quebras de linha.");
    if (message.bodyType.empty() || HasLineBreak(message.bodyType))
        Invalid("Tipo do corpo da mensagem inválido.");

    // A password goes only over TLS, unless the server is this machine.
    if (settings.authenticate && settings.security == MailSecurity::StartTlsIfOffered && !IsThisMachine(settings.host))
        Invalid("A senha do e-mail não é enviada sem criptografia ao servidor " + settings.host +
                ": o servidor que pede autenticação precisa de conexão segura (SSL ou STARTTLS).");

    Easy easy;
    if (!easy.curl)
        throw std::bad_alloc();
    CURL* curl = easy.curl;

    // A colon marks an IPv6 address, which needs brackets to keep its own colons apart from the
    // port: "::1" with port 25 becomes "[::1]:25".
    const bool ipv6 = settings.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + settings.host + "]" : settings.host;
    const std::string target = host + ":" + std::to_string(settings.port);
    // smtps starts TLS before any SMTP command; smtp connects in the clear and relies on the
    // STARTTLS choice made below.
    const std::string url =
        std::string(settings.security == MailSecurity::ImplicitTls ? "smtps://" : "smtp://") + target;

    char errors[CURL_ERROR_SIZE] = {};
    CheckSend(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors));
    CheckSend(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()));
    CheckSend(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    CheckSend(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    CheckSend(curl_easy_setopt(curl, CURLOPT_PROXY, ""));
    CheckSend(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    CheckSend(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!settings.caFile.empty())
        CheckSend(curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str()));
    // With ALL the send fails if the connection cannot be upgraded to TLS; with TRY it goes on in
    // the clear. The check above lets TRY be combined with a password only for this machine.
    long useSsl = CURLUSESSL_ALL;
    if (settings.security == MailSecurity::StartTlsIfOffered)
        useSsl = CURLUSESSL_TRY;
    CheckSend(curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl));
    CheckSend(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count())));
    CheckSend(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count())));
    // libcurl waits for the server's last reply with its own response time-out (120 s unless set),
    // past the limit above: that wait gets the limit too, in whole seconds, and a progress check
    // ends the send at the limit itself (it runs at least once a second while a reply is awaited).
    CheckSend(curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                               static_cast<long>((settings.timeout.count() + 999) / 1000)));
    // The response limit above is rounded up, so 1500 ms gives 2 s; this deadline keeps the exact
    // figure. The steady clock is not moved by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + settings.timeout;
    // A nonzero return makes libcurl abort the transfer. The lambda captures nothing, as a C
    // callback requires, so the deadline reaches it through the data pointer.
    const curl_xferinfo_callback watch = [](void* limit, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return std::chrono::steady_clock::now() >= *static_cast<const std::chrono::steady_clock::time_point*>(limit);
    };
    CheckSend(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watch));
    CheckSend(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &deadline));
    // libcurl does not call the progress function unless this is switched off.
    CheckSend(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
    if (settings.authenticate) {
        CheckSend(curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str()));
        CheckSend(curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str()));
    }

    const std::string mailFrom = "<" + message.from + ">";
    CheckSend(curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str()));
    // The envelope decides who gets the message; the To and Cc headers are only what readers see.
    // Copies must therefore be listed here too. libcurl keeps a pointer to this list and does not
    // copy it.
    Slist recipients;
    for (const auto& a : message.to)
        Append(recipients, "<" + a + ">");
    for (const auto& a : message.cc)
        Append(recipients, "<" + a + ">");
    CheckSend(curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get()));

    Slist headers;
    Append(headers, "Date: " + DateHeader());
    Append(headers, "From: " + message.from);
    Append(headers, "To: " + JoinAddresses(message.to));
    if (!message.cc.empty())
        Append(headers, "Cc: " + JoinAddresses(message.cc));
    Append(headers, "Subject: " + EncodeMailHeader(message.subject));
    CheckSend(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()));

    Mime mime(curl_mime_init(curl));
    if (!mime)
        throw std::bad_alloc();
    // Quoted-printable keeps CR LF as a real line break, so the line ends are made uniform before
    // encoding.
    const std::string body = CrLf(message.body);
    const std::string bodyType = message.bodyType + "; charset=UTF-8";
    curl_mimepart* text = curl_mime_addpart(mime.get());
    if (!text)
        throw std::bad_alloc();
    CheckSend(curl_mime_data(text, body.data(), body.size()));
    CheckSend(curl_mime_type(text, bodyType.c_str()));
    CheckSend(curl_mime_encoder(text, "quoted-printable"));

    for (const MailAttachment& a : message.attachments) {
        if (a.fileName.empty() || HasLineBreak(a.fileName))
            Invalid("Nome de anexo inválido.");
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part)
            throw std::bad_alloc();
        if (!a.filePath.empty()) {
            // Opened only to find an unreadable file before connecting, with its path in the
            // message. libcurl reads the content itself during the transfer, so the file must
            // still be there then.
            std::ifstream probe(a.filePath, std::ios::binary);
            if (!probe)
                Invalid("O anexo \"" + a.filePath + "\" não pôde ser lido.");
            CheckSend(curl_mime_filedata(part, a.filePath.c_str()));
        } else {
            CheckSend(curl_mime_data(part, a.data.data(), a.data.size()));
        }
        const std::string type = a.contentType.empty() ? MimeTypeForFileName(a.fileName) : a.contentType;
        if (HasLineBreak(type))
            Invalid("Tipo de anexo inválido.");
        CheckSend(curl_mime_type(part, type.c_str()));
        CheckSend(curl_mime_encoder(part, "base64"));
        // A quote or backslash would need escaping inside a quoted file name, so such names take
        // the encoded form below as well.
        if (IsPlainAscii(a.fileName) && a.fileName.find_first_of("\"\\") == std::string::npos) {
            CheckSend(curl_mime_filename(part, a.fileName.c_str()));
        } else {
            // RFC 2231 form for names outside plain ASCII.
            Slist disposition;
            Append(disposition, "Content-Disposition: attachment; filename*=UTF-8''" + UrlEncode(a.fileName));
            // The last argument hands the list to the part. If the call fails, CheckSend throws
            // before the release, and the list is still freed here.
            CheckSend(curl_mime_headers(part, disposition.get(), 1));
            (void)disposition.release(); // the part owns it now
        }
    }
    CheckSend(curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get()));

    // The server's replies, the last one kept: a refusal is told in the server's own words.
    std::string lastReply;
    // Called for each reply line, replacing the previous one, so a reply of several lines leaves
    // its last. At most 200 bytes are looked at and control characters are dropped, as the text
    // may end up in an error message. The full size is returned because a smaller count would make
    // libcurl end the transfer.
    const curl_write_callback keepReply = [](char* data, size_t size, size_t count, void* keep) -> size_t {
        std::string line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        auto& last = *static_cast<std::string*>(keep);
        last.clear();
        for (const char c : line.substr(0, 200))
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
                last += c;
        return size * count;
    };
    CheckSend(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, keepReply));
    CheckSend(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &lastReply));

    const auto started = std::chrono::steady_clock::now();
    CURLcode code = curl_easy_perform(curl);
    // Only the deadline check aborts this way, so the code is reported as a time-out.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        code = CURLE_OPERATION_TIMEDOUT; // the limit above
    if (code != CURLE_OK) {
        // A failed send says no goodbye: the connection is shut here, so that closing the handle
        // does not wait for a silent server's answer to QUIT.
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        // The connect limit covers the server's greeting and the login too: a send that never got
        // to the message was ended by it, unless the whole send's limit is the shorter.
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        // With a connect limit of 10 s and a total of 30 s, a send that stops after 10 s without
        // reaching the message reports 10000 ms; once the message phase was reached, it reports
        // 30000.
        auto limit = settings.timeout;
        if (pretransfer == 0 && settings.connectTimeout < settings.timeout &&
            std::chrono::steady_clock::now() - started < settings.timeout)
            limit = settings.connectTimeout;
        // The kept line is used only if it begins with the refusal's own code, as "550 ..." does
        // for 550. Otherwise libcurl's error text is passed on.
        const bool serverWords = reply >= 400 && lastReply.rfind(std::to_string(reply), 0) == 0;
        throw detail::TransferError(code, target, serverWords ? lastReply.c_str() : errors,
                                    static_cast<long>(limit.count()), reply);
    }
}

} // namespace platform::net
