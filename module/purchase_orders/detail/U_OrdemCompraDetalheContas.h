#pragma once
// The order detail's "Contas Bancárias" tab: the links of the order to registered accounts of the
// seller (the payee accounts of its settlement), a new link entered in the payee-account dialog and
// the delete of a link (the registered account stays).
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>

namespace platform::ui {
class TDBGrid;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

// What the accounts tab is given by the detail: the detail itself only as the owner of the dialog
// and the screen whose unbuilt controls are switched off, the order row it edits and its number.
struct ContextoAbaContas {
    platform::ui::Component& Dono;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
};

class OrdemCompraDetalheContas {
public:
    explicit OrdemCompraDetalheContas(ContextoAbaContas contexto);

    platform::db::Query Q_AcertoContasBancarias;
    platform::db::UpdateSQL UpdAcertoContasBancarias;
    platform::db::DataSource DS_AcertoContasBancarias;

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls (on the page "tabContaBancaria"), made by its rows ----
        platform::ui::TSpeedButton* btn_NovoContaBancaria = nullptr;
        platform::ui::TSpeedButton* btn_ExcluiContaBancaria = nullptr;
        platform::ui::TDBGrid* DBGridContaBancaria = nullptr;
    };

    // The tab's controls, with their handlers.
    platform::ui::table::Table linhas();
    // Prepares the list and ties the grid to it.
    void liga();
    // The list reread for the order and its buttons enabled.
    void abre(double idOrdem);
    void HabilitaContasBancarias();
    void btn_NovoContaBancariaClick(platform::ui::Component* Sender);
    void btn_ExcluiContaBancariaClick(platform::ui::Component* Sender);
    void Q_AcertoContasBancariasNewRecord(platform::db::DataSet& DataSet);

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaContas contexto_;
};

} // namespace zepta::purchase_orders
