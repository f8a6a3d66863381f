#pragma once
// The order detail's settlement report of the chosen lots (with the lots of every settlement that
// includes one of them).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheAcerto {
public:
    explicit OrdemCompraDetalheAcerto(const ContextoAba& contexto);

    // The lots of every settlement, not calculated ("C"), that includes the lot (ID_LOTE_ABATE).
    platform::db::Query Q_AcertoLote;
    void ligaAcerto();
    void SpeedButton5Click(platform::ui::Component* Sender);
    // The tab's rows, with their handlers.
    platform::ui::table::Table linhas();

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
