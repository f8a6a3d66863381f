#pragma once
// The order detail's header: the parties, the terms and transport, and the receipt order's link,
// each an object owning its controls, over the field steps they share; the header lays their rows
// out in the order of the page and holds the shared context.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalhoCampos.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePartes.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheTermos.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheVinculoRecebimento.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

class OrdemCompraDetalheCabecalho {
public:
    explicit OrdemCompraDetalheCabecalho(ContextoCabecalho contexto);

    CamposCabecalho Campos;
    OrdemCompraDetalhePartes Partes;
    OrdemCompraDetalheTermos Termos;
    OrdemCompraDetalheVinculoRecebimento Recebimento;

    // The search buttons enabled (the detail's locks disable them by the order's state).
    void ligaCabecalho();
    // The controls of the header's pages, with their handlers.
    platform::ui::table::Table linhas();
    // The parties' and terms' locks by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // The TAC numbers of the main and the receipt property by the monitoring integration and the
    // order's situation; the captions of their request buttons.
    void MostraMonitoramento(bool ligada, bool pendente);
    void LegendasSolicitacao(const std::string& propriedade, const std::string& recebimento);
};

} // namespace zepta::purchase_orders
