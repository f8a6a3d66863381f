#pragma once
// The order detail's weighing slip of the focused lot, in the layout the company's parameter names.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheRomaneio {
public:
    explicit OrdemCompraDetalheRomaneio(const ContextoBotoesLote& contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // its button (on the lot prices' bar), made by its row
        platform::ui::TSpeedButton* SpeedButton3 = nullptr;
    };

    void SpeedButton3Click(platform::ui::Component* Sender);
    // Its button's row, with its handler, in the lot prices' bar.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    friend class OrdemCompraDetalheLotes; // the lots tab lays out and locks the buttons of its parts
    Controles c_;
    const ContextoBotoesLote& lote_;
};

} // namespace zepta::purchase_orders
