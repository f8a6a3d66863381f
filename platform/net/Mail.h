#pragma once
// A small SMTP sender on libcurl: one message with To, Cc, Subject, a text body and attachments,
// sent over TLS (STARTTLS or implicit) with optional authentication. Certificates are always
// verified. The password is handed to libcurl only; it never appears in a message or an error.
#include "platform/net/Errors.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

enum class MailSecurity {
    StartTlsIfOffered, // upgrade with STARTTLS when the server offers it, else go on unencrypted
    StartTls, // STARTTLS required; a server that does not offer it is a Tls failure
    ImplicitTls, // TLS from the first byte (usually port 465)
};

struct SmtpSettings {
    std::string host;
    int port = 25;
    MailSecurity security = MailSecurity::StartTls;
    bool authenticate = false;
    std::string user;
    std::string password;
    std::chrono::milliseconds connectTimeout {10'000};
    std::chrono::milliseconds timeout {60'000};
    std::string caFile; // trust anchors used in place of the system's (PEM)
};

struct MailAttachment {
    std::string fileName; // the name the recipient sees
    std::string filePath; // read from disk when set
    std::string data; // the content when filePath is empty
    std::string contentType; // empty: from the file name's extension

    static MailAttachment FromFile(std::string filePath, std::string fileName = {});
    static MailAttachment FromData(std::string fileName, std::string data, std::string contentType = {});
};

struct MailMessage {
    std::string from; // a bare address: user@host
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject; // UTF-8
    std::string body; // UTF-8
    std::string bodyType = "text/plain";
    std::vector<MailAttachment> attachments;
};

// Sends the message; raises NetError (ConnectFailed, Timeout, Tls, LoginDenied, Rejected, ...).
void SendMail(const SmtpSettings& settings, const MailMessage& message);

// A header value as RFC 2047 encoded words when it holds anything but printable ASCII.
std::string EncodeMailHeader(std::string_view text);

// Base64 of bytes (RFC 4648, with padding, no line breaks).
std::string Base64(std::string_view bytes);

} // namespace platform::net
