#pragma once
// The order detail's lot buttons of the billing: the chosen lots released for billing (or the
// release undone), and a lot cancelled or returned under the daily purchase authority.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheLiberacao {
public:
    explicit OrdemCompraDetalheLiberacao(const ContextoBotoesLote& contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- its buttons (on the lots tab's bar), made by its rows ----
        platform::ui::TSpeedButton* btnCancelaLote = nullptr;
        platform::ui::TSpeedButton* btnRetornaLote = nullptr;
        platform::ui::TSpeedButton* b_LiberaFaturamento = nullptr;
    };

    void b_LiberaFaturamentoClick(platform::ui::Component* Sender);
    void btnCancelaLoteClick(platform::ui::Component* Sender);
    void btnRetornaLoteClick(platform::ui::Component* Sender);
    void mudaSituacaoLote(const char* situacao, const std::string& pergunta);
    // Its buttons' rows, with their handlers, in the lots tab's bar.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    friend class OrdemCompraDetalheLotes; // the lots tab lays out and locks the buttons of its parts
    Controles c_;
    const ContextoBotoesLote& lote_;
    const ContextoAbaLotes& detalhe_;
};

} // namespace zepta::purchase_orders
