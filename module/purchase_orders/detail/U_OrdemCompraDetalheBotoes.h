#pragma once
// The order detail's action buttons: the life-cycle buttons (close, cancel, approve and their
// undo, the modification of an approved order), their states, glyphs and hints by the order's
// situation and the user's rights (kept as data: the life-cycle buttons, the item, payment-form,
// discount-table and futures controls), the locks of an approved order, the supervised change of
// the negotiated value, the futures-market flag and the seller's signature card.
#include "module/common/U_ArquivoSeguro.h"
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {
class TForm;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

class TOrdemCompraCicloVida;
class TOrdemCompraServico;

// What the action buttons are given by the detail that holds them: the order row and its
// number, the rows and service they read, the life-cycle steps they run, the tool bar's buttons
// (the frame's), the detail's steps and state they read, and the tabs' steps they run: the tabs
// set their own controls from the state the buttons work out.
struct ContextoAbaBotoes {
    platform::ui::TForm& Dono; // the detail: their dialogs' owner
    OrdemEditada Ordem; // the order row edited
    std::function<double()> IdOrdem;
    TOrdemCompraServico& Servico;
    platform::db::Query& ParametroCompra; // the company's purchase parameters
    platform::db::Query& Parametros; // the company's general parameters, as the detail read them
    platform::db::Query& ParametrosDaLista; // the same, as the screen that opened the detail holds them
    platform::db::Query& Funcionario; // the user's staff row (rights)
    TOrdemCompraCicloVida& CicloVida;
    // The tool bar's life-cycle buttons, the signature card's and the exit.
    platform::ui::TSpeedButton* const& SpeedButton25; // close
    platform::ui::TSpeedButton* const& SpeedButton28; // cancel
    platform::ui::TSpeedButton* const& SpeedButton38; // approve
    platform::ui::TSpeedButton* const& btnModificar;
    platform::ui::TSpeedButton* const& bVisualizarCartaoAssinatura;
    platform::ui::TSpeedButton* const& B_Sair;
    const int& GeraFaturamento; // the order's billing is generated (its settlement button follows)
    std::function<void()> Grava; // saves the order row
    std::function<bool()> ExisteAcertoAtivo; // the order has a settlement not cancelled
    std::function<bool()> ExisteEscalaAbate; // the order is in a slaughter schedule
    // ---- the tabs' steps ----
    std::function<void(const EstadoBotoesDetalhe&)> AplicaEstado; // every tab sets its own controls
    std::function<void()> AtivaMonitoramento; // the monitoring tab's buttons
    // The payment forms and lots left in edit are stored.
    std::function<void()> GravaPagamentoEmEdicao;
    std::function<void()> GravaLoteEmEdicao;
    std::function<void()> BloqueiaEdicaoPorAlcada; // the payment tab's authority lock
    // The lots read again; whether the first is released for billing, has a settlement.
    std::function<void()> ReabreLotes;
    std::function<bool()> FaturamentoLiberado;
    std::function<bool()> LoteComAcerto;
    // The header's futures flag as checked; its situation shown in a colour or hidden.
    std::function<bool()> MercadoFuturoMarcado;
    std::function<void(std::optional<platform::ui::Color>)> MostraMercadoFuturo;
    std::function<void(const AvisoCartaoAssinatura&)> MostraCartaoAssinatura;
};

// What decides the detail's buttons. idModificaOc: the pending modification of the order (empty
// when none is recorded).
struct EntradaBotoesDetalhe {
    std::string Situacao;
    std::optional<double> IdModificaOc;
    bool DireitoCancelar = false; // the staff row may cancel orders
    bool Aprovador = false; // approval is required and the user approves for the company
    bool DireitoDesconto = false; // the staff row may change discount tables
    bool IncluiSupervisionado = false; // items may still be added under supervision
};

// The buttons' and flag's state of the order's situation (U_OrdemCompraDetalheEstado.h): the
// life-cycle buttons, the modification, the items', payment forms' and discount tables' buttons
// and the futures flag.
EstadoBotoesDetalhe EstadoBotoesDetalhePorSituacao(const EntradaBotoesDetalhe& e);

// The detail's action buttons and locks. The life-cycle steps themselves are the order's
// (U_OrdemCompraCicloVida.h): the buttons run them on the detail's edited row and show the
// situation they stored.
class OrdemCompraDetalheBotoes {
public:
    explicit OrdemCompraDetalheBotoes(const ContextoAbaBotoes& contexto);

    // The seller's latest signature card (ID_ENTIDADE_PROPRIETARIO).
    platform::db::Query Q_PecuaristaCartaoAssinatura;

    // The buttons' controls, with their handlers.
    platform::ui::table::Table linhas();
    // Prepares the card's query and builds the rows on the detail.
    void liga();

    // ---- the life-cycle buttons ----
    void SpeedButton25Click(platform::ui::Component* Sender); // close or undo close
    void SpeedButton28Click(platform::ui::Component* Sender); // cancel or undo cancel
    void SpeedButton38Click(platform::ui::Component* Sender); // approve or undo approval
    void btnModificarClick(platform::ui::Component* Sender); // modification of an approved order
    // After a step of the life cycle: the buttons, glyphs and locks of the stored situation.
    void mostraSituacao();

    // ---- buttons and locks ----
    void AtivaBotoes(); // action buttons by situation and rights
    // An approved or received order whose items may still be negotiated under supervision.
    bool habilitaBotaoInclui();
    void BloqueioAprovacao(); // header locked once approval is required
    void HabilitaDadosPrincipais(bool habilita); // the parties' fields when approval is required
    void liberaDadosNegociacao(bool libera); // negotiation data editable or not
    // True when the negotiated value and term may change; aborts after a message otherwise.
    bool AutorizaAlteracaoNegociacao();

    // ---- futures flag and signature card ----
    void HabilitaNegociacaoMercadoFuturo(bool habilitar); // futures negotiation display
    void ckbNegociacaoMercadoFuturoClick(platform::ui::Component* Sender);
    void ExibeCartaoAssinatura(); // signature-card panel
    void AbreCartaoAssinatura(); // writes the seller's latest card and opens it
    void bVisualizarCartaoAssinaturaClick(platform::ui::Component* Sender);

private:
    // The locks of an order whose approval is required, as it stands.
    EstadoBotoesDetalhe travasAprovacao();
    ContextoAbaBotoes contexto_;
};

// The stored card's name and type are judged as every stored file's (module/common/U_ArquivoSeguro.h).
using zepta::NomeArquivoSeguro;
using zepta::TipoCartaoPermitido;

} // namespace zepta::purchase_orders
