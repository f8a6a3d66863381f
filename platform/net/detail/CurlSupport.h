#pragma once
// Shared pieces of the libcurl users of this layer. Included only by its .cpp files.
#include "platform/net/Errors.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform::net::detail {

// Initialises libcurl once per process.
void EnsureCurl();

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// Appends a line to a list, raising on an allocation failure.
void Append(Slist& list, const std::string& line);

struct MimeFree {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeFree>;

// "host:port" of a URL, without any user or password it may carry; "" when it cannot be read.
std::string Target(const std::string& url);

// The NetError for a failed transfer. `target` names the peer, `detail` is libcurl's error text.
NetError TransferError(CURLcode code, const std::string& target, const char* detail, long timeoutMs,
                       long replyCode = 0);

// Raises the NetError of a request this layer refuses to make.
[[noreturn]] void Invalid(const std::string& message);

// True when a text holds a CR or LF (which would let it add lines to a header block).
bool HasLineBreak(const std::string& text);

} // namespace platform::net::detail
