#include "platform/net/Http.h"

#include "platform/net/detail/CurlSupport.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace platform::net {

using detail::Append;
using detail::HasLineBreak;
using detail::Invalid;
using detail::Mime;
using detail::Slist;

FormPart FormPart::Field(std::string name, std::string value)
{
    FormPart p;
    p.name = std::move(name);
    p.value = std::move(value);
    return p;
}

FormPart FormPart::File(std::string name, std::string filePath, std::string contentType)
{
    FormPart p;
    p.name = std::move(name);
    p.filePath = std::move(filePath);
    p.contentType = std::move(contentType);
    return p;
}

FormPart FormPart::FileData(std::string name, std::string fileName, std::string data, std::string contentType)
{
    FormPart p;
    p.name = std::move(name);
    p.fileName = std::move(fileName);
    p.value = std::move(data);
    p.contentType = std::move(contentType);
    return p;
}

Request& Request::json(std::string text)
{
    body = std::move(text);
    return header("Content-Type", "application/json");
}

Request& Request::header(std::string name, std::string value)
{
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Receiver {
    Response response;
    std::size_t limit = 0;
    bool tooLarge = false;
    static size_t Body(char* data, size_t size, size_t count, void* self)
    {
        auto* r = static_cast<Receiver*>(self);
        if (r->limit && r->response.body.size() + size * count > r->limit) {
            r->tooLarge = true;
            r->response.body.clear();
            return 0; // ends the transfer
        }
        r->response.body.append(data, size * count);
        return size * count;
    }
    static size_t HeaderLine(char* data, size_t size, size_t count, void* self)
    {
        auto& r = static_cast<Receiver*>(self)->response;
        std::string_view line(data, size * count);
        if (line.substr(0, 5) == "HTTP/") {
            // A new answer begins (an interim 1xx or a followed redirect): keep only the last one.
            r.headers.clear();
            r.reason.clear();
            size_t sp1 = line.find(' ');
            size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp2 != std::string_view::npos)
                r.reason = Trim(line.substr(sp2 + 1));
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            r.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
        }
        return size * count;
    }
};

// One message for every answer past its limit, naming the service when the request does.
std::string AnswerTooLargeMessage(const Request& request, const std::string& target)
{
    const std::string who = !request.service.empty() ? "do serviço " + request.service
        : target.empty()                             ? std::string("do servidor remoto")
                                                     : "de " + target;
    return "A resposta " + who + " passou do limite de " + std::to_string(request.maxAnswer) + " bytes e foi recusada.";
}

void Check(CURLcode code)
{
    if (code != CURLE_OK)
        throw NetError(ErrorKind::InvalidRequest,
                       std::string("Opção de requisição recusada: ") + curl_easy_strerror(code));
}

void CheckMime(CURLcode code, const std::string& partName)
{
    if (code != CURLE_OK)
        throw NetError(ErrorKind::InvalidRequest,
                       "A parte \"" + partName + "\" do formulário não pôde ser montada: " + curl_easy_strerror(code));
}

Mime BuildForm(CURL* curl, const std::vector<FormPart>& form)
{
    Mime mime(curl_mime_init(curl));
    if (!mime)
        throw std::bad_alloc();
    for (const FormPart& p : form) {
        if (p.name.empty() || HasLineBreak(p.name) || p.name.find('"') != std::string::npos)
            Invalid("Nome de campo de formulário inválido.");
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part)
            throw std::bad_alloc();
        CheckMime(curl_mime_name(part, p.name.c_str()), p.name);
        if (!p.filePath.empty()) {
            std::ifstream probe(p.filePath, std::ios::binary);
            if (!probe)
                Invalid("O arquivo \"" + p.filePath + "\" não pôde ser lido.");
            CheckMime(curl_mime_filedata(part, p.filePath.c_str()), p.name);
            std::string fileName = p.fileName.empty() ? BaseName(p.filePath) : p.fileName;
            CheckMime(curl_mime_filename(part, fileName.c_str()), p.name);
            std::string type = p.contentType.empty() ? MimeTypeForFileName(fileName) : p.contentType;
            CheckMime(curl_mime_type(part, type.c_str()), p.name);
        } else {
            CheckMime(curl_mime_data(part, p.value.data(), p.value.size()), p.name);
            if (!p.fileName.empty()) {
                CheckMime(curl_mime_filename(part, p.fileName.c_str()), p.name);
                std::string type = p.contentType.empty() ? MimeTypeForFileName(p.fileName) : p.contentType;
                CheckMime(curl_mime_type(part, type.c_str()), p.name);
            } else if (!p.contentType.empty()) {
                CheckMime(curl_mime_type(part, p.contentType.c_str()), p.name);
            }
        }
    }
    return mime;
}

} // namespace

std::optional<std::string> Response::header(std::string_view name) const
{
    for (const Header& h : headers)
        if (EqualsIgnoreCase(h.name, name))
            return h.value;
    return std::nullopt;
}

const char* MethodName(Method method)
{
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Post:
        return "POST";
    case Method::Put:
        return "PUT";
    case Method::Delete:
        return "DELETE";
    }
    return "GET";
}

std::string MimeTypeForFileName(std::string_view fileName)
{
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {"pdf", "application/pdf"},
        {"xml", "application/xml"},
        {"json", "application/json"},
        {"zip", "application/zip"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"htm", "text/html"},
        {"html", "text/html"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"kml", "application/vnd.google-earth.kml+xml"},
        {"kmz", "application/vnd.google-earth.kmz"},
    };
    size_t dot = fileName.find_last_of('.');
    size_t slash = fileName.find_last_of("/\\");
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::string_view ext = fileName.substr(dot + 1);
        for (const auto& [e, type] : kTypes)
            if (EqualsIgnoreCase(e, ext))
                return std::string(type);
    }
    return "application/octet-stream";
}

namespace {
// Clears a handle's options. The cookie-file list is dropped first: curl_easy_reset forgets it
// without freeing it. The cookies themselves stay in the client's share.
void ResetHandle(CURL* curl)
{
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
    curl_easy_reset(curl);
}
} // namespace

bool IsThisMachine(const std::string& hostName)
{
    std::string h = hostName;
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
        h = h.substr(1, h.size() - 2);
    if (EqualsIgnoreCase(h, "localhost") || h == "::1")
        return true;
    // 127.a.b.c written as four decimal numbers
    if (h.rfind("127.", 0) != 0)
        return false;
    int parts = 1, digits = 0;
    for (char c : h.substr(4)) {
        if (c == '.') {
            if (digits == 0)
                return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && ++digits <= 3) {
        } else
            return false;
    }
    return parts == 3 && digits > 0;
}

bool SafeForCredentials(const std::string& url)
{
    detail::EnsureCurl();
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    char *scheme = nullptr, *host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return false;
    const std::string s = scheme;
    curl_free(scheme);
    if (EqualsIgnoreCase(s, "https"))
        return true;
    if (!EqualsIgnoreCase(s, "http") || curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return false;
    const std::string h = host;
    curl_free(host);
    return IsThisMachine(h);
}

std::string SecretInTheClearMessage(const std::string& service, const std::string& target)
{
    return "O serviço " + (service.empty() ? std::string("externo") : service) +
        " não foi chamado: login, senha ou token só vão por https ou para este computador, e o endereço " +
        (target.empty() ? std::string("dado") : target) + " é http sem criptografia para outro computador.";
}

struct HttpClient::Impl {
    CURL* curl = nullptr;
    CURLSH* share = nullptr;
    CURLM* multi = nullptr; // for requests that wait with onWait; keeps their connections
    int lastStatus = -1;
    ~Impl()
    {
        if (curl) {
            ResetHandle(curl);
            curl_easy_cleanup(curl);
        }
        if (multi)
            curl_multi_cleanup(multi);
        if (share)
            curl_share_cleanup(share);
    }
};

namespace {
// Runs a transfer on a multi handle, calling onWait between short polls.
CURLcode PerformWaiting(CURLM* multi, CURL* curl, const std::function<void()>& onWait)
{
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    struct Remove {
        CURLM* multi;
        CURL* curl;
        ~Remove() { curl_multi_remove_handle(multi, curl); }
    } remove {multi, curl};
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        if (!running)
            break;
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        onWait();
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == curl)
            return m->data.result;
    return CURLE_FAILED_INIT;
}
} // namespace

HttpClient::HttpClient()
    : impl_(std::make_unique<Impl>())
{
    detail::EnsureCurl();
    impl_->curl = curl_easy_init();
    if (!impl_->curl)
        throw std::bad_alloc();
    // Cookies are kept in memory for the client's life, in a share attached to every request.
    impl_->share = curl_share_init();
    if (!impl_->share)
        throw std::bad_alloc();
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

HttpClient::~HttpClient() = default;

int HttpClient::lastStatus() const { return impl_->lastStatus; }

Response HttpClient::send(const Request& request)
{
    CURL* curl = impl_->curl;
    // Options start from scratch on every request and are cleared again however it ends, so no
    // password or buffer of this request stays in the handle; connections and cookies stay.
    ResetHandle(curl);
    char errors[CURL_ERROR_SIZE] = {};
    Slist headers;
    Mime mime;
    struct Clear {
        CURL* curl;
        ~Clear() { ResetHandle(curl); }
    } clear {curl};

    if (request.method == Method::Get && (!request.body.empty() || !request.form.empty()))
        Invalid("Uma requisição GET não leva corpo.");
    if (!request.form.empty() && !request.body.empty())
        Invalid("A requisição não pode levar corpo e formulário ao mesmo tempo.");
    if (request.connectTimeout.count() <= 0 || request.timeout.count() <= 0)
        Invalid("O tempo limite da requisição deve ser positivo.");
    if (request.maxAnswer == 0)
        Invalid("O limite de tamanho da resposta deve ser positivo.");
    if (request.url.empty() || HasLineBreak(request.url))
        Invalid("Endereço da requisição inválido.");
    const std::string target = detail::Target(request.url);
    bool credential = request.carriesSecret || request.auth.has_value();
    for (const Header& h : request.headers)
        credential = credential || EqualsIgnoreCase(h.name, "Authorization");
    if (credential && !SafeForCredentials(request.url))
        Invalid(SecretInTheClearMessage(request.service, target));

    Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors));
    Check(curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str()));
    Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    Check(curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    Check(curl_easy_setopt(curl, CURLOPT_PROXY, "")); // no proxy, whatever the environment says
    Check(curl_easy_setopt(curl, CURLOPT_SHARE, impl_->share));
    Check(curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "")); // the cookie engine on, no file read
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!request.caFile.empty())
        Check(curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str()));
    Check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count())));
    Check(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count())));
    Check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L));
    if (request.followRedirects)
        Check(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L));

    if (request.auth) {
        // Sent with the first request, without waiting for a challenge.
        Check(curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)));
        Check(curl_easy_setopt(curl, CURLOPT_USERNAME, request.auth->user.c_str()));
        Check(curl_easy_setopt(curl, CURLOPT_PASSWORD, request.auth->password.c_str()));
    }

    bool hasContentType = false;
    for (const Header& h : request.headers) {
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos)
            Invalid("Cabeçalho de requisição inválido: \"" + h.name + "\".");
        if (EqualsIgnoreCase(h.name, "Content-Type")) {
            // A form declares its own type, with its boundary.
            if (!request.form.empty())
                continue;
            hasContentType = true;
        }
        // "Name;" is libcurl's way of sending a header with an empty value.
        Append(headers, h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    }
    Append(headers, "Expect:"); // no 100-continue round trip
    if (!hasContentType && request.form.empty())
        Append(headers, "Content-Type:");

    const bool hasBody = request.method != Method::Get;
    if (!request.form.empty()) {
        mime = BuildForm(curl, request.form);
        Check(curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get()));
    } else if (hasBody) {
        Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
        Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data()));
    }
    if (request.method == Method::Get)
        Check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
    else if (request.method != Method::Post)
        Check(curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, MethodName(request.method)));
    Check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()));

    Receiver receiver;
    receiver.limit = request.maxAnswer;
    Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receiver::Body));
    Check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver));
    Check(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Receiver::HeaderLine));
    Check(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &receiver));

    CURLcode code;
    if (request.onWait) {
        if (!impl_->multi && !(impl_->multi = curl_multi_init()))
            throw std::bad_alloc();
        code = PerformWaiting(impl_->multi, curl, request.onWait);
    } else
        code = curl_easy_perform(curl);
    if (receiver.tooLarge)
        throw NetError(ErrorKind::BadAnswer, AnswerTooLargeMessage(request, target));
    if (code != CURLE_OK) {
        std::string detail = errors;
        // A time-out before the connection was made is the connect time-out's.
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        const auto limit = connected == 0 ? request.connectTimeout : request.timeout;
        throw detail::TransferError(code, target, detail.c_str(), static_cast<long>(limit.count()));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    Response response = std::move(receiver.response);
    response.status = static_cast<int>(status);
    impl_->lastStatus = response.status;
    if (request.failOnHttpError && response.status >= 400) {
        std::string message = "O servidor " + (target.empty() ? std::string("remoto") : target) +
            " respondeu com o status " + std::to_string(response.status);
        if (!response.reason.empty())
            message += " (" + response.reason + ")";
        message += ".";
        throw NetError(ErrorKind::HttpStatus, message, response.status, response.body);
    }
    return response;
}

} // namespace platform::net
