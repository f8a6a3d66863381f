#include "platform/net/detail/CurlSupport.h"

#include <new>

namespace platform::net::detail {

void EnsureCurl()
{
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw NetError(ErrorKind::InvalidRequest, "Não foi possível iniciar a biblioteca de rede.");
}

void Append(Slist& list, const std::string& line)
{
    curl_slist* next = curl_slist_append(list.get(), line.c_str());
    if (!next)
        throw std::bad_alloc();
    (void)list.release();
    list.reset(next);
}

std::string Target(const std::string& url)
{
    CURLU* u = curl_url();
    if (!u)
        return {};
    std::string result;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
            result = host;
            if (curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port)
                result += std::string(":") + port;
        }
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return result;
}

void Invalid(const std::string& message) { throw NetError(ErrorKind::InvalidRequest, message); }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

NetError TransferError(CURLcode code, const std::string& target, const char* detail, long timeoutMs, long replyCode)
{
    std::string peer = target.empty() ? std::string("o servidor") : target;
    std::string why = (detail && *detail) ? std::string(detail) : std::string(curl_easy_strerror(code));
    const int reply = static_cast<int>(replyCode);
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return NetError(ErrorKind::InvalidRequest, "Endereço inválido para a requisição: " + why, reply);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetError(ErrorKind::HostNotFound, "O servidor " + peer + " não foi encontrado (" + why + ").", reply);
    case CURLE_COULDNT_CONNECT:
        return NetError(ErrorKind::ConnectFailed,
                        "Não foi possível conectar ao servidor " + peer +
                            ": conexão recusada ou servidor inacessível (" + why + ").",
                        reply);
    case CURLE_OPERATION_TIMEDOUT:
        return NetError(ErrorKind::Timeout,
                        "O servidor " + peer + " não respondeu dentro do tempo limite de " + std::to_string(timeoutMs) +
                            " ms.",
                        reply);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return NetError(ErrorKind::Tls, "Falha na conexão segura (TLS) com o servidor " + peer + ": " + why + ".",
                        reply);
    case CURLE_LOGIN_DENIED:
        return NetError(ErrorKind::LoginDenied, "O servidor " + peer + " recusou o usuário ou a senha.", reply);
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return NetError(ErrorKind::InvalidRequest, "Não foi possível ler os dados a enviar: " + why + ".", reply);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        if (reply >= 400)
            return NetError(ErrorKind::Rejected, "O servidor " + peer + " recusou a operação (" + why + ").", reply);
        return NetError(ErrorKind::Transfer,
                        "A comunicação com o servidor " + peer + " foi interrompida (" + why + ").", reply);
    default:
        if (reply >= 400)
            return NetError(ErrorKind::Rejected, "O servidor " + peer + " recusou a operação (" + why + ").", reply);
        return NetError(ErrorKind::Transfer, "Falha na comunicação com o servidor " + peer + " (" + why + ").", reply);
    }
}

} // namespace platform::net::detail
