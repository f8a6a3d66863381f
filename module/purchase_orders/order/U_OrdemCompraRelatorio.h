#pragma once
// The printed purchase order of the main screen: the order's items with the company, the
// seller, the property, the carrier and the freight (Q_Relatorio), the order's advances
// (Q_RelatorioAdiantamento) and the page report ppReport1 over them.
#include "platform/db/dataset/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <memory>
#include <string>

namespace platform::ui {
class Component;
}

namespace zepta::purchase_orders {

class TRelatorioOrdemCompra {
public:
    TRelatorioOrdemCompra();
    ~TRelatorioOrdemCompra();
    TRelatorioOrdemCompra(const TRelatorioOrdemCompra&) = delete;
    TRelatorioOrdemCompra& operator=(const TRelatorioOrdemCompra&) = delete;

    // One row per item of the order (parameter ID_ORDEM_COMPRA_GADO); an order without items
    // gives one row with empty item columns, so its header still prints.
    platform::db::Query Q_Relatorio;
    // The order's advances with their bank, by payment date (parameter ID_ORDEM_COMPRA_GADO).
    platform::db::Query Q_RelatorioAdiantamento;
    // The printed order over Q_Relatorio, with the sub-report "Adiantamentos".
    platform::report::Report ppReport1;

    // The print button: reopens Q_Relatorio (and the advances) for the order, shows ppReport1
    // through the preview dialog created owned by `owner` (kept in F_Preview, released after),
    // then closes both queries, also when the preview fails.
    void Imprime(double IdOrdemCompra, platform::ui::Component* owner);

    // Opens both queries for the order / closes them.
    void Abre(double IdOrdemCompra);
    void Fecha();

    // The pages of the order without a dialog (queries opened and closed around the layout).
    platform::report::Document Monta(double IdOrdemCompra, const platform::report::TextMeasurer& measurer,
                                     const platform::report::LayoutOptions& options = {});
    // The order as a PDF file (queries opened and closed around it); whether a file was written.
    bool ExportaPdf(double IdOrdemCompra, const std::string& caminho);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zepta::purchase_orders
