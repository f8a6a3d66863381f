#pragma once
// The order detail's settlements from the lots tab: the order's settlement list, and the settlement
// report of the chosen lots (with the lots of every settlement that includes one of them).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheAcerto {
public:
    explicit OrdemCompraDetalheAcerto(const ContextoBotoesLote& contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- its controls (on the lots tab's bar), made by its rows ----
        platform::ui::TSpeedButton* btnAcerto = nullptr; // the order's settlements
        platform::ui::TSpeedButton* SpeedButton5 = nullptr;
        platform::ui::TCheckBox* chkReciboUnico = nullptr; // "Imprimir recibo único"
    };

    // The lots of every settlement, not calculated ("C"), that includes the lot (ID_LOTE_ABATE).
    platform::db::Query Q_AcertoLote;
    void ligaAcerto();
    // The order's settlements, with the lot edits posted first so that the list reads them.
    void btnAcertoClick(platform::ui::Component* Sender);
    void SpeedButton5Click(platform::ui::Component* Sender);
    // Its controls' rows, with their handlers, in the lots tab's bar.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    friend class OrdemCompraDetalheLotes; // the lots tab lays out and locks the buttons of its parts
    Controles c_;
    const ContextoBotoesLote& lote_;
};

} // namespace zepta::purchase_orders
