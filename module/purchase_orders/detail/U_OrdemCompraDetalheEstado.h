#pragma once
// What the order detail's buttons and locks set on the tabs' controls. The action buttons work it
// out from the order's situation and the user's rights; each tab applies the fields of its own
// controls (its `AplicaEstado`). A control with no value is left as it was.
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/ui/Events.h"

#include <optional>
#include <string>

namespace zepta::purchase_orders {

struct EstadoBotoesDetalhe {
    bool Alterou = false; // false: the situation matches no case, nothing changes
    // The tool bar's life-cycle buttons. Desfazer: shows the undo glyph.
    EstadoBotao Fechar, Cancelar, Aprovar;
    std::optional<bool> Modificar;
    // Items: add; change and delete (the grid itself is always read-only: items change in their
    // dialog).
    std::optional<bool> ItemInclui, ItemAltera;
    // Payment forms: add and delete; the grid's editing.
    std::optional<bool> PagamentoBotoes, PagamentoGrade;
    std::optional<bool> TabelaDesconto; // both discount-table buttons
    std::optional<bool> Acerto; // the lots' settlement button
    // The header's terms.
    std::optional<bool> MercadoFuturo; // the futures-negotiation flag
    std::optional<bool> Prazos; // shipping and slaughter dates
    std::optional<bool> Negociacao; // kinds of slaughter and negotiation, their flag, the currency
    std::optional<bool> Destino; // destination and the two flags beside it
    std::optional<bool> Transporte; // freight payer and carrier (false: the carrier's code read-only)
    // The header's parties.
    std::optional<bool> Assessor;
    std::optional<bool> Partes; // seller, property and the responsible for slaughter
    std::optional<bool> ValoresNegociados; // the negotiation tab's figures
    // The parties' and terms' edits take the colour of an enabled or a disabled field.
    bool Colore = false;
    // A closed settlement holds the lot: beside every control the detail switches off, the
    // negotiation and Funrural flags, the slip button and the lots' and advances' menus go off too.
    bool AcertoEncerrado = false;
};

// The signature card warning of the header's seller: hidden, shown as it stands, or shown with a
// colour and a text.
struct AvisoCartaoAssinatura {
    bool Mostra = false;
    std::optional<platform::ui::Color> Cor;
    std::string Texto;
};

// Sets the enabled state of each control.
template <typename... Controles> void Habilita(bool valor, Controles*... controles)
{
    (controles->SetEnabled(valor), ...);
}
// The same when there is a value.
template <typename... Controles> void HabilitaSe(const std::optional<bool>& valor, Controles*... controles)
{
    if (valor)
        Habilita(*valor, controles...);
}

// Each control takes the colour of an enabled or of a disabled field.
template <typename... Controles> void ColorePorHabilitacao(Controles*... controles)
{
    (controles->SetColor(controles->Enabled() ? platform::ui::clWindow : platform::ui::clMenu), ...);
}

} // namespace zepta::purchase_orders
