/*
 * Holds what the libcurl callers share: library start-up, header lists, peer names for messages,
 * request checks and the translation of a CURLcode into a NetError. Target supplies a peer name
 * without credentials, fit for the `target` argument of TransferError, which picks the error kind
 * and the Portuguese text. The only lasting state is the result of the library's initialisation.
 */
#include "platform/net/detail/CurlSupport.h"

#include <new>

namespace platform::net::detail {

void EnsureCurl()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // result is kept, so after a failure each later call raises too.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw NetError(ErrorKind::InvalidRequest, "Não foi possível iniciar a biblioteca de rede.");
}

// curl_slist_append returns the head of the list, which is the same pointer as before unless the
// list was empty. Ownership is therefore released before reset: resetting directly would free the
// list just extended. On failure the old list is untouched and still owned by the caller's
// pointer.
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
    // The flag lets URLs with schemes libcurl does not support be parsed as well, since only the
    // host and port are wanted.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
            result = host;
            // Without a port in the URL, the scheme's default is used: an https address gives its
            // host and ":443". When no default is known, the host stands alone.
            if (curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port)
                result += std::string(":") + port;
        }
        // Both strings belong to the caller of curl_url_get; curl_free accepts the null left by a
        // part that was not read.
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return result;
}

void Invalid(const std::string& message) { throw NetError(ErrorKind::InvalidRequest, message); }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The failure said in Portuguese, with what the user can check; the network library's own text
// (English) is never shown, its code given where no plainer reason is known. A server that
// refused says why in its own words (a mail server's reply, which starts with its code).
NetError TransferError(CURLcode code, const std::string& target, const char* detail, long timeoutMs, long replyCode)
{
    // The same peer is worded for the start and the middle of a sentence. An empty target leaves
    // just "servidor".
    const std::string servidor = target.empty() ? std::string("servidor") : "servidor " + target;
    const std::string Peer = "O " + servidor, peer = "o " + servidor;
    const std::string codigo = "código " + std::to_string(static_cast<int>(code)) + " da biblioteca de rede";
    const char* const tenteDeNovo = " Tente de novo; se a falha continuar, verifique a rede deste computador e se o "
                                    "serviço está funcionando.";
    const int reply = static_cast<int>(replyCode);
    // A null detail becomes empty text, as a std::string must not be built from a null pointer.
    const std::string palavras = detail ? std::string(detail) : std::string();
    // The detail is quoted only when it begins with the reply code, which marks it as the server's
    // own words. With reply 550, "550 No such user" is quoted; any other text is replaced by
    // "resposta 550".
    const std::string recusa = Peer + " recusou a operação (" +
        (reply >= 400 && palavras.rfind(std::to_string(reply), 0) == 0 ? palavras
                                                                       : "resposta " + std::to_string(reply)) +
        ").";
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return NetError(ErrorKind::InvalidRequest,
                        "O endereço cadastrado para o serviço não é válido (" + codigo +
                            "): verifique-o no cadastro do serviço.",
                        reply);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetError(ErrorKind::HostNotFound,
                        Peer +
                            " não foi encontrado: verifique o nome no endereço cadastrado para o serviço e a "
                            "conexão deste computador com a rede.",
                        reply);
    case CURLE_COULDNT_CONNECT:
        return NetError(ErrorKind::ConnectFailed,
                        "Não foi possível conectar ao " + servidor +
                            ": o serviço não está no ar ou o endereço cadastrado para ele está errado. Verifique se o "
                            "serviço está funcionando e o endereço (servidor e porta) cadastrado para ele.",
                        reply);
    case CURLE_OPERATION_TIMEDOUT:
        return NetError(ErrorKind::Timeout,
                        Peer + " não respondeu dentro do tempo limite de " + std::to_string(timeoutMs) + " ms.", reply);
    // These codes concern the certificate or the files used to check it; the next group covers a
    // secure connection that could not be set up, so the user is told to check the port instead.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
        return NetError(ErrorKind::Tls,
                        "O certificado do " + servidor +
                            " não foi aceito para a conexão segura (TLS): verifique o endereço do serviço e o "
                            "certificado instalado nele.",
                        reply);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return NetError(ErrorKind::Tls,
                        "Não foi possível fazer a conexão segura (TLS) com " + peer + " (" + codigo +
                            "): verifique se o endereço do serviço usa a porta da conexão segura.",
                        reply);
    case CURLE_LOGIN_DENIED:
        return NetError(ErrorKind::LoginDenied, Peer + " recusou o usuário ou a senha.", reply);
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return NetError(ErrorKind::InvalidRequest,
                        "Não foi possível ler os dados a enviar (" + codigo +
                            "): verifique se o arquivo existe e "
                            "pode ser lido.",
                        reply);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        // A reply of 400 or more means the server did answer and refused, even if the connection
        // then broke, so this is Rejected rather than Transfer. The default reply of 0 falls
        // through to the interruption message.
        if (reply >= 400)
            return NetError(ErrorKind::Rejected, recusa, reply);
        return NetError(ErrorKind::Transfer,
                        "A comunicação com " + peer + " foi interrompida antes da resposta completa." + tenteDeNovo,
                        reply);
    // Codes without a plainer explanation show their number, unless a refusal by the server
    // explains the failure better.
    default:
        if (reply >= 400)
            return NetError(ErrorKind::Rejected, recusa, reply);
        return NetError(ErrorKind::Transfer, "Falha na comunicação com " + peer + " (" + codigo + ")." + tenteDeNovo,
                        reply);
    }
}

} // namespace platform::net::detail
