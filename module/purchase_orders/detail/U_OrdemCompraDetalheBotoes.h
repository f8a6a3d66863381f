#pragma once
// The order detail's action buttons: the life-cycle buttons (close, cancel, approve and their
// undo, the modification of an approved order), their states, glyphs and hints by the order's
// situation and the user's rights (kept as data: the life-cycle buttons, the item, payment-form,
// discount-table and futures controls), the locks of an approved order, the supervised change of
// the negotiated value, the futures-market flag and the seller's signature card.
#include "module/common/U_ArquivoSeguro.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <optional>
#include <string>

namespace zepta::purchase_orders {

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

// A control a situation leaves as it was has no value.
struct EstadoBotoesDetalhe {
    bool Alterou = false; // false: the situation matches no case, nothing changes
    EstadoBotao Fechar, Cancelar, Aprovar; // Desfazer: shows the undo glyph
    std::optional<bool> Modificar;
    std::optional<bool> ItemInclui, ItemAltera; // ItemAltera: change and delete
    std::optional<bool> PagamentoBotoes, PagamentoGrade; // add and delete; the grid's editing
    std::optional<bool> TabelaDesconto; // both discount-table buttons
    std::optional<bool> MercadoFuturo;
};
EstadoBotoesDetalhe EstadoBotoesDetalhePorSituacao(const EntradaBotoesDetalhe& e);

// The detail's action buttons and locks. The life-cycle steps themselves are the order's
// (U_OrdemCompraCicloVida.h): the buttons run them on the detail's edited row and show the
// situation they stored.
class OrdemCompraDetalheBotoes {
public:
    explicit OrdemCompraDetalheBotoes(const ContextoAba& contexto);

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
    TF_OrdemCompraDetalhe& tela;
};

// The stored card's name and type are judged as every stored file's (module/common/U_ArquivoSeguro.h).
using zepta::NomeArquivoSeguro;
using zepta::TipoCartaoPermitido;

} // namespace zepta::purchase_orders
