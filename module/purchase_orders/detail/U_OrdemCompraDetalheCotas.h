#pragma once
// The order detail's price control: the price status of a saved item against the day's quota and
// its releases or against the order's origination price table, and the check of the lot prices
// before the lots are released for billing.
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"

#include <functional>
#include <optional>
#include <string>

namespace zepta::purchase_orders {

class TOrdemCompraServico;

// What the price control is given by the detail: the company's purchase parameters, the order
// service (the selected company), the order row and its number, and the step that sets the
// situation of every item of the order.
struct ContextoAbaCotas {
    platform::db::Query& ParametroCompra;
    TOrdemCompraServico& Servico;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
    std::function<void(const std::string& situacao)> AtualizaSituacaoItens;
};

class OrdemCompraDetalheCotas {
public:
    explicit OrdemCompraDetalheCotas(ContextoAbaCotas contexto);

    // Sets SITUACAO and DESCRICAO_SITUACAO of the item row being saved (`item`, in insert or
    // edit) by the company's price control, or refuses the save with its message.
    void StatusPrecoItem(platform::db::DataSet& item);
    // Checks the lot prices (`precos`, the rows of the focused lot) before the lots are released
    // for billing and stamps every item of the order ("L" when they pass, "A" when a price fails)
    // in the caller's transaction; returns the refusal, which the caller shows once that
    // transaction has ended (no message waits while the write lock is held).
    std::optional<Recusa> ValidaPrecoLotesLiberacao(platform::db::Query& precos);
    // The latest quota prices of a day, company, species and state; the releases of an order's
    // species, payment kind and day together with those of one lot price, latest first; the
    // base price and negotiation margin of a species in an origination price table.
    platform::db::Query Q_ValorCota;
    platform::db::Query Q_LiberacaoCota;
    platform::db::Query QPrecoOriginacaoItem;
    void criaConsultasCotas();
    // The quota day: the order's issue date or its slaughter date, by the company's parameter.
    platform::db::Variant diaCota();
    // Q_ValorCota and Q_LiberacaoCota opened on the edited order; true when they have a row.
    bool abreValorCota(const platform::db::Variant& empresa, const platform::db::Variant& especie);
    bool abreLiberacaoCota(const platform::db::Variant& empresa, const platform::db::Variant& especie,
                           const platform::db::Variant& lotePreco, const std::string& forma);

private:
    ContextoAbaCotas contexto_;
};

} // namespace zepta::purchase_orders
