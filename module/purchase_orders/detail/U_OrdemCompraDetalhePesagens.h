#pragma once
// The lots tab's carcass weighings of the focused lot: their generation (shown through "Visualizar
// Tudo" under a supervisor's login), their reclassification, and a tolerance item's heaviest
// weighings moved to its target class.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

class OrdemCompraDetalhePesagens {
public:
    explicit OrdemCompraDetalhePesagens(const ContextoBotoesLote& contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- its buttons (on the lot prices' bar), made by its rows ----
        platform::ui::TSpeedButton* SpeedButton2 = nullptr; // carcass-weighing generation
        platform::ui::TSpeedButton* SpeedButton4 = nullptr; // reclassification
    };

    void criaConsultas();
    // The order's items with a tolerance reclassification still to do.
    platform::db::Query Q_ConsultaTolerancia;
    // The current tolerance item's heaviest weighings of the focused lot moved to its target class.
    void AtualizaCarcaca_Pesagem();
    void Visualizar1Click(platform::ui::Component* Sender); // shows or hides the weighing generation
    void SpeedButton2Click(platform::ui::Component* Sender); // carcass-weighing generation
    void SpeedButton4Click(platform::ui::Component* Sender); // reclassification of the weighings
    // Its buttons' rows, with their handlers, in the lot prices' bar.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    friend class OrdemCompraDetalheLotes; // the lots tab lays out and locks the buttons of its parts
    Controles c_;
    const ContextoBotoesLote& lote_;
    // The lot the reclassification works on: the focused lot-price's lot, else the focused lot.
    LoteReclassificacao loteReclassificacao() const;
};

} // namespace zepta::purchase_orders
