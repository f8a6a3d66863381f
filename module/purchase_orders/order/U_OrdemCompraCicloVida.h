#pragma once
// The order's life cycle: close, cancel, calculate and approve and their undo on an order row,
// with the closing checks, the approval history and the approval's webhook document. The main
// screen's lower buttons and the detail's own buttons both run these steps through the order
// service (U_OrdemCompraServico.h); the screen that runs them gives the component its dialogs
// belong to, the data source the cancellation's justification shows, and what it does after a
// step's procedure and after the warning of a missing TAC monitoring number.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::db {
class DataSet;
class DataSource;
class Query;
} // namespace platform::db
namespace platform::ui {
class Component;
}

namespace zepta::purchase_orders {

class TOrdemCompraServico;

// Runs a step in one transaction on the shared connection and commits it; on any failure the
// transaction is rolled back, the row takes the stored values again and the failure goes on.
bool NaTransacao(platform::db::DataSet& linha, const std::function<bool()>& passo);

class TOrdemCompraCicloVida {
public:
    // What the screen running the steps gives.
    struct Tela {
        platform::ui::Component* Dono; // the dialogs' owner
        platform::db::DataSource& FonteOrdem; // the order row, for the justification dialog
        // After a step's procedure: the stored situation into the screen's edited row (the
        // detail's); nothing when empty.
        std::function<void()> GravaSituacao;
    };
    TOrdemCompraCicloVida(TOrdemCompraServico& servico, Tela tela);

    // The steps on the order row `Query`, each after its question (Confirma..., false when the user
    // declines), asked before the transaction the caller runs the step in so that no lock is held
    // while a person reads. Each runs the package's procedure and writes back the stored situation.
    bool ConfirmaFechar(platform::db::Query& Query);
    void Fechar(platform::db::Query& Query); // close, or undo it on a closed order
    // For a cancellation also its check of receipts and its justification.
    bool ConfirmaCancelar(platform::db::Query& Query);
    void Cancelar(platform::db::Query& Query); // cancel, or undo it on a cancelled order
    bool ConfirmaCalcular(platform::db::Query& Query);
    void Calcular(platform::db::Query& Query); // calculate the settlement, or undo it on a calculated order
    // Approve, or undo it on an approved order, with the webhook: asks, then writes the step as
    // pending, sends the document with no transaction open, and stores the step after the
    // service's "OK"; true when the user confirmed and the step ran.
    bool Aprovar(platform::db::Query& Query);
    // Settles the approvals a process left pending (it ended while the service was called, or
    // could not tell the service the opposite): each is stored when the service accepted its
    // document, else the service is told the opposite. As the workspace opens, for at most
    // PrazoAcertoAoAbrir in all; a row whose step another process is still making is left alone,
    // and so is what the time does not reach. Nothing is shown.
    static void AcertaPendentes();

    // The order's SITUACAO as stored.
    static std::string situacao_ordem_compra(double ordem);
    // Sends the order's webhook document (operacao "I" or "D") when the resource is enabled;
    // raises "Erro ao comunicar com o WebHooks " and the reason on any failure.
    static void EnviaWebhookOrdemCompra(const std::string& ordem, const std::string& operacao);
    // In place of the installation's time limit of the webhook connection, when set (tests
    // shorten it).
    static inline std::optional<std::chrono::milliseconds> TempoLimiteWebhook;
    static inline std::optional<std::chrono::milliseconds> TempoConexaoWebhook;
    // The longest the settling of pending approvals keeps the opening workspace waiting for the
    // service, over all the rows (tests shorten it).
    static inline std::chrono::milliseconds PrazoAcertoAoAbrir {3000};

private:
    TOrdemCompraServico& servico_;
    Tela tela_;
    void gravaSituacao();
};

} // namespace zepta::purchase_orders
