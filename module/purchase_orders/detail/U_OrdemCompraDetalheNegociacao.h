#pragma once
// The order detail's live-weight negotiation, on the header's two "Peso Vivo" pages: per lot (farm
// weight and negotiated yield, the lot's prices regenerated from them) and for the whole order
// (origin weight and negotiated yield, the real yield and the losses per head computed into the
// order row).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

class OrdemCompraDetalheNegociacao {
public:
    explicit OrdemCompraDetalheNegociacao(const ContextoAba& contexto);

    // One row per lot: its farm weight, discounts, slaughter weight and yields.
    platform::db::Query Q_LoteAbateNegociacao;
    platform::db::UpdateSQL UPDSQL_LoteAbateNefociacao;
    platform::db::DataSource DS_LoteAbateNegociacao;
    // The order's carcasses against the typed origin weight and negotiated yield.
    platform::db::Query Q_TotaisNegociacaoPesoVivo;

    // The two pages' controls, with their handlers.
    platform::ui::table::Table linhas();
    void ligaNegociacao();
    void bNegociacaoPesoVivoLoteClick(platform::ui::Component* Sender);
    void Q_LoteAbateNegociacaoBeforePost(platform::db::DataSet& DataSet);
    void Q_LoteAbateNegociacaoAfterPost(platform::db::DataSet& DataSet);
    // The order row's real yield, scale net weight and losses per head from its carcasses.
    void CalculaNegociacaoPesoVivo();
    void edtPesoOrigemExit(platform::ui::Component* Sender);
    void edtRendimentoNegociadoExit(platform::ui::Component* Sender);
    void edtLucroLoteExit(platform::ui::Component* Sender);
    void edtReducaoCustoExit(platform::ui::Component* Sender);

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
