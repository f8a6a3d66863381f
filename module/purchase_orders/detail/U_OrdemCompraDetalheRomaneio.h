#pragma once
// The order detail's weighing slip of the focused lot, in the layout the company's parameter names.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class OrdemCompraDetalheRomaneio {
public:
    explicit OrdemCompraDetalheRomaneio(const ContextoAba& contexto);

    void SpeedButton3Click(platform::ui::Component* Sender);
    // The tab's rows, with their handlers.
    platform::ui::table::Table linhas();

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
