#pragma once
// A synchronous HTTP client on libcurl. Every request has a connect and a total time-out, TLS
// certificates are always verified, redirects are followed only when a request asks for it, no
// proxy from the environment is used, an answer is read up to a size limit (1 MB unless the
// request sets another) and never held whole beyond it, and a request that carries a secret goes
// only over https or to this machine. Failures are NetError (see Errors.h).
#include "platform/net/Errors.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

enum class Method { Get, Post, Put, Delete };

struct Header {
    std::string name;
    std::string value;
};

struct BasicAuth {
    std::string user;
    std::string password;
};

// One part of a multipart/form-data body: a text field, or a file read from disk when filePath
// is set, or a file given in memory (value) when only fileName is set.
struct FormPart {
    std::string name;
    std::string value;
    std::string filePath;
    std::string fileName; // empty with filePath: the last component of the path
    std::string contentType; // empty for a file: from the file name's extension

    static FormPart Field(std::string name, std::string value);
    static FormPart File(std::string name, std::string filePath, std::string contentType = {});
    static FormPart FileData(std::string name, std::string fileName, std::string data, std::string contentType = {});
    bool isFile() const { return !filePath.empty() || !fileName.empty(); }
};

inline constexpr std::chrono::milliseconds kDefaultConnectTimeout {10'000};
inline constexpr std::chrono::milliseconds kDefaultTimeout {30'000};
// The largest answer body taken unless a request documents another.
inline constexpr std::size_t kDefaultMaxAnswer = 1024 * 1024;

struct Request {
    Method method = Method::Get;
    std::string url; // http:// or https:// only
    std::vector<Header> headers; // sent as given; no Content-Type is added unless named here
    std::optional<BasicAuth> auth; // preemptive basic authentication
    std::string body; // sent with POST, PUT and DELETE
    std::vector<FormPart> form; // when not empty: a multipart/form-data body instead of body,
                                // whose type and boundary replace any Content-Type header
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds timeout = kDefaultTimeout; // the whole exchange
    bool followRedirects = false;
    bool failOnHttpError = false; // a status of 400 or more raises NetError(HttpStatus)
    std::string caFile; // trust anchors used in place of the system's (PEM)
    std::size_t maxAnswer = kDefaultMaxAnswer; // bytes of body an answer may have; reading stops
                                               // past it and raises NetError(BadAnswer)
    // The name of the service, as the user knows it, in the messages of a refused request.
    std::string service;
    // The request carries a login, password, token or authentication value (in a header, the
    // body or the query). Basic authentication and an Authorization header count by themselves.
    // Such a request goes only over https or to this machine; to any other address it is refused
    // (NetError InvalidRequest) before anything is sent.
    bool carriesSecret = false;
    // Called on this thread about every 50 ms while the exchange runs (a screen repaints itself
    // and shows that it waits); an exception from it ends the request and goes to the caller.
    std::function<void()> onWait;

    // Sets the body and "Content-Type: application/json".
    Request& json(std::string text);
    Request& header(std::string name, std::string value);
};

struct Response {
    int status = 0;
    std::string reason; // the status line's reason phrase
    std::vector<Header> headers; // of the final answer, in the order received
    std::string body;

    bool ok() const { return status >= 200 && status <= 299; }
    // The first header of that name, ignoring case.
    std::optional<std::string> header(std::string_view name) const;
};

// One client keeps its connections and its cookies (in memory) between requests, and the status
// of its last answer. Not copyable; one thread.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Response send(const Request& request);

    // The status of the last answer this client received; -1 before any.
    int lastStatus() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a login or a token may go to this address: over https, or over http to this machine
// (localhost, 127.0.0.0/8, ::1).
bool SafeForCredentials(const std::string& url);
// Whether a host name or address is this machine: localhost, 127.0.0.0/8 or ::1 (with or
// without brackets).
bool IsThisMachine(const std::string& host);
// The message of a request refused because it would carry a secret in the clear to `target`.
std::string SecretInTheClearMessage(const std::string& service, const std::string& target);

// The text of a method as it goes on the request line.
const char* MethodName(Method method);

// The MIME type for a file name's extension (ignoring case); "application/octet-stream" when unknown.
std::string MimeTypeForFileName(std::string_view fileName);

} // namespace platform::net
