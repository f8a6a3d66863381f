#pragma once
// Failures of outside requests. Every failure of the HTTP client, the mail sender and the SOAP
// calls is a NetError whose kind tells the cause apart; its message is written for the user
// and never carries a password, a token or an Authorization header.
#include <stdexcept>
#include <string>

namespace platform::net {

enum class ErrorKind {
    InvalidRequest, // the request cannot be made as given (bad address, unreadable file, bad header)
    HostNotFound, // the host name does not resolve
    ConnectFailed, // the connection was refused or the host is unreachable
    Timeout, // no connection or no complete answer within the time-out
    Tls, // TLS could not be established or the certificate was not accepted
    LoginDenied, // the server refused the login (mail)
    HttpStatus, // an HTTP status of 400 or more, when the request asked for it to fail
    Rejected, // the mail server refused a command (sender, recipient, message)
    Transfer, // the connection broke or the peer broke the protocol
    BadAnswer, // the answer arrived but cannot be read (malformed XML, SOAP fault)
};

class NetError : public std::runtime_error {
public:
    NetError(ErrorKind kind, const std::string& message, int status = 0, std::string body = {})
        : std::runtime_error(message)
        , kind_(kind)
        , status_(status)
        , body_(std::move(body))
    {
    }

    ErrorKind kind() const noexcept { return kind_; }
    // The HTTP status for HttpStatus, the server's reply code for mail failures when known, else 0.
    int status() const noexcept { return status_; }
    // The body of the HTTP answer for HttpStatus (may be empty).
    const std::string& body() const noexcept { return body_; }

private:
    ErrorKind kind_;
    int status_;
    std::string body_;
};

} // namespace platform::net
