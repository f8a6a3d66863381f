#pragma once
// The order detail's "Contas Bancárias" tab: the links of the order to registered accounts of the
// seller (the payee accounts of its settlement), a new link entered in the payee-account dialog and
// the delete of a link (the registered account stays).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

class OrdemCompraDetalheContas {
public:
    explicit OrdemCompraDetalheContas(const ContextoAba& contexto);

    platform::db::Query Q_AcertoContasBancarias;
    platform::db::UpdateSQL UpdAcertoContasBancarias;
    platform::db::DataSource DS_AcertoContasBancarias;

    // The tab's controls, with their handlers.
    platform::ui::table::Table linhas();
    // Builds the rows on the detail and prepares the list.
    void liga();
    // The list reread for the detail's order and its buttons enabled.
    void abre();
    void HabilitaContasBancarias();
    void btn_NovoContaBancariaClick(platform::ui::Component* Sender);
    void btn_ExcluiContaBancariaClick(platform::ui::Component* Sender);
    void Q_AcertoContasBancariasNewRecord(platform::db::DataSet& DataSet);

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
