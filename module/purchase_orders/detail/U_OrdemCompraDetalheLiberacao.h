#pragma once
// The order detail's lot buttons of the billing: the chosen lots released for billing (or the
// release undone), and a lot cancelled or returned under the daily purchase authority.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheLiberacao {
public:
    explicit OrdemCompraDetalheLiberacao(const ContextoAba& contexto);

    void b_LiberaFaturamentoClick(platform::ui::Component* Sender);
    void btnCancelaLoteClick(platform::ui::Component* Sender);
    void btnRetornaLoteClick(platform::ui::Component* Sender);
    void mudaSituacaoLote(const char* situacao, const std::string& pergunta);
    // The tab's rows, with their handlers.
    platform::ui::table::Table linhas();

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
