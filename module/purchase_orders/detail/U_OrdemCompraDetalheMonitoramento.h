#pragma once
// The order detail's socio-environmental monitoring: the "Monitoramento" tab (the order's requests
// over the monitoring of the current one), the request buttons of the header's and the receipt's
// property, and the closing check on the TAC number; with the rules of the requests as pure
// functions: whether a request button refreshes the pending request of its property or opens a new
// one, what refuses a new request, and the request button's caption.
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {
class TDBEdit;
class TDBGrid;
class TGroupBox;
class TLabel;
class TPanel;
class TSpeedButton;
class TTabSheet;
} // namespace platform::ui

namespace zepta::integrations {
class TF_OrdemCompraDetalhePrioridadeMonitoramento;
}

namespace zepta::purchase_orders {

// The newest request of a property in the order's list.
struct UltimaSolicitacao {
    std::string Situacao; // SITUACAO_SOLICITACAO: "0" open ... "3" insufficient data
    bool TemMonitoramento = false; // ID_MONITORAMENTO is set
};

// A request still waiting for the service: open or under analysis, without a result.
bool SolicitacaoPendente(const std::optional<UltimaSolicitacao>& ultima);

// The header and receipt buttons refresh their property's pending request; the tab's
// new-request button always opens a new one.
bool AtualizaSolicitacaoExistente(bool novaSolicitacao, const std::optional<UltimaSolicitacao>& ultima);

struct EntradaNovaSolicitacao {
    bool TemCar = false; // the property's NUMERO_CAR is set
    std::optional<UltimaSolicitacao> Ultima; // of the chosen property
};
// No CAR, or a request of the property still pending. A request the service refused ("3") does
// not block the next one.
std::optional<Recusa> RecusaNovaSolicitacao(const EntradaNovaSolicitacao& e);

// The refusal of a refresh whose property has no CAR.
std::optional<Recusa> RecusaSemCar(bool temCar);

// "Consultar Monitoramento" while the property's newest request has no result, else
// "Solicitar Monitoramento".
std::string LegendaBotaoMonitoramento(const std::optional<UltimaSolicitacao>& ultima);

// Where a request comes from: the header's property button, the receipt property's, or the tab's
// new-request button.
enum class OrigemSolicitacao { Propriedade, Recebimento, Nova };

// What the monitoring is given by the detail: the company's purchase parameters, the order row and
// its number, the detail's save of the order row, and the detail's steps that show the monitoring
// on the header and its pages (whether the integration is on, whether the order is pending) and
// caption the request buttons of the main and of the receipt property.
struct ContextoAbaMonitoramento {
    platform::db::Query& ParametroCompra;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
    std::function<void()> Grava;
    std::function<void(bool ligada, bool pendente)> MostraMonitoramento;
    std::function<void(const std::string& propriedade, const std::string& recebimento)> LegendasSolicitacao;
};

class OrdemCompraDetalheMonitoramento {
public:
    explicit OrdemCompraDetalheMonitoramento(ContextoAbaMonitoramento contexto);

    // The requests of the order (for its main and its receipt property), newest first.
    platform::db::Query Q_OrdemCompraMonitoramento;
    platform::db::DataSource DS_OrdemCompraMonitoramento;
    // The requests of a monitoring by its id (the current request's), with their descriptions.
    platform::db::Query Q_Monitoramento;
    platform::db::DataSource DS_Monitoramento;

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls (on the page "tabMonitoramento"), made by its rows ----
        platform::ui::TGroupBox* gbSolicitacao = nullptr;
        platform::ui::TSpeedButton* bNovaSolicitacao = nullptr;
        platform::ui::TSpeedButton* btnAtualizaSolicitacao = nullptr;
        platform::ui::TDBGrid* grdSolicitacao = nullptr;
        platform::ui::TGroupBox* gbMonitoramento = nullptr;
        platform::ui::TDBGrid* grdMonitoramento = nullptr;
    };

    // The tab's controls and the request buttons, with their handlers.
    platform::ui::table::Table linhas();
    void ligaMonitoramento();
    // The priority dialog of a new request, made (owned by `dono`) when the detail is created and
    // freed with it.
    void criaDialogo(platform::ui::Component* dono);
    void liberaDialogo();
    // The TAC panel, the receipt tab and the monitoring tab by the purchase parameters; the list
    // of the order's requests reopened.
    void AtivaMonitoramento();
    // The captions of the two request buttons by the newest request of their property.
    void AtualizaBotoesMonitoramento();
    // A new request, or the refresh of a pending one of the property the button names.
    void Solicita(OrigemSolicitacao origem);
    void bNovaSolicitacaoClick(platform::ui::Component* Sender);
    void btnAtualizaSolicitacaoClick(platform::ui::Component* Sender);

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaMonitoramento contexto_;
    zepta::integrations::TF_OrdemCompraDetalhePrioridadeMonitoramento* dialogoPrioridade = nullptr;
};

} // namespace zepta::purchase_orders
