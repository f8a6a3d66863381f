#pragma once
// Slaughter slip layout N ("Romaneio Abate"): a page report of one slaughter lot with every
// slaughtered animal (carcass weight, sex, age, typing, quality, class, occurrence, destination,
// chamber), the lot's weight summary (farm, weighbridge, breakage, carcasses, yields, heads), its
// quality occurrences with a weight discount, its priced summary and its negotiation. The form
// is never shown: it holds the queries and the report, which it previews.
#include "module/forms/C_Print_Form5.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <memory>
#include <string>

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalheRomaneioAbate : public forms::TF_Print_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalheRomaneioAbate, forms::TF_Print_Form5)
    explicit TF_OrdemCompraDetalheRomaneioAbate(platform::ui::Component* owner);
    ~TF_OrdemCompraDetalheRomaneioAbate() override;

    // Each with the one parameter id_lote_abate.
    platform::db::Query QRelatorio; // one row per slaughter record, with the lot's values
    platform::db::Query Q_Ocorrencias; // occurrences that take weight off
    platform::db::Query Q_ResumoAbate; // the lot's carcass prices
    platform::db::Query Q_Negociacao; // the negotiation by species, destination and unit value
    platform::report::Report ppReport;

    // Opens the four queries for the lot and shows the report in the preview dialog (F_Preview,
    // owned by this form), released afterwards, also on failure.
    void visualizarRomaneio(double id_lote_abate);

    // Opens the four queries for the lot.
    void Abre(double id_lote_abate);
    // The pages of the lot's slip without a dialog.
    platform::report::Document Monta(double id_lote_abate, const platform::report::TextMeasurer& measurer);
    // The lot's slip as a PDF file; whether a file was written.
    bool ExportaPdf(double id_lote_abate, const std::string& caminho);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The slip button's step for layout N: the form made owned by `dono`, the lot's slip previewed,
// the form released, also on failure.
void VisualizaRomaneioLayoutN(platform::ui::Component* dono, double idLoteAbate);

} // namespace zepta::purchase_orders
