#pragma once
// The webhook document of one cattle purchase order (header, payment forms, items), sent to the
// webhook service through TConexao when an order is approved or its approval undone.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::db {
class Connection;
class DatabaseComponent;
}

namespace zepta::integrations {

class TOrdemCompraAnimais {
public:
    // Works on the shared connection of the database component (the library's Database1 by default).
    explicit TOrdemCompraAnimais(platform::db::DatabaseComponent& database);
    TOrdemCompraAnimais();
    ~TOrdemCompraAnimais();

    // Builds and sends the order's document; "OK" when the service accepted it or the resource
    // is not configured, else the text to show. A failure to open the webhook connection or to
    // read the resource check raises.
    std::string Post_OrdemCompraAnimais(const std::string& AId_OrdemCompraAnimais, const std::string& AOperacao,
                                        const std::string& AJsonRetorno);
    // The same, with the result given back in ARetorno.
    void Post_OrdemCompraAnimais(const std::string& AId_OrdemCompraAnimais, const std::string& AOperacao,
                                 std::string& ARetorno, const std::string& AJsonRetorno);

    // After a call that did not end in "OK": the document went out and no answer that can be read
    // came back, so the service may have accepted it.
    bool TalvezAceito() const { return talvezAceito_; }

    // The text of the order's document as it is sent (raises when the order is not found).
    std::string MontaDocumento(const std::string& AId_OrdemCompraAnimais, const std::string& AOperacao);

    // In place of the installation's limits for the webhook connection of each call, when set
    // (tests shorten them).
    std::optional<std::chrono::milliseconds> TempoConexao;
    std::optional<std::chrono::milliseconds> TempoLimite;
    // The key of the document's log row, taken beforehand by the caller; empty: a new one.
    std::optional<std::int64_t> IdLog;

private:
    platform::db::Connection& compartilhada_;
    bool talvezAceito_ = false;
};

} // namespace zepta::integrations
