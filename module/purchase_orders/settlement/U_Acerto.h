#pragma once
// The calculated settlements of one order ("Acerto"): a browse list of the order's settlements
// with situation "C", each shown in the settlement dialog, where its payment forms are kept.
// The settlements themselves are computed by the order's calculation; nothing here creates or
// deletes one.
#include "module/forms/C_EntryGrid5.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::purchase_orders {

class TF_AcertoDetalhe;

class TF_Acerto : public forms::TF_EntryGrid5 {
public:
    ZEPTA_UI_CLASS(TF_Acerto, forms::TF_EntryGrid5)
    explicit TF_Acerto(platform::ui::Component* owner);
    ~TF_Acerto() override;

    double FIdOrdemCompraGado = 0; // the order whose settlements are listed, set before the show
    platform::db::Query Q_Parametros; // the order company's general parameters
    platform::ui::TDBGrid* DBGrid1;
    TF_AcertoDetalhe* F_AcertoDetalhe = nullptr;

    void FormShow(platform::ui::Component* Sender) override;
    void B_AlteraClick(platform::ui::Component* Sender) override;
    void MainTableBeforeOpen(platform::db::DataSet& DataSet);
    void MainTableAfterOpen(platform::db::DataSet& DataSet);
};

// The list while it is open.
extern TF_Acerto* F_Acerto;

// Opens the settlements of the order `idOrdemCompraGado` as the order detail does: the list made
// through the application object into F_Acerto, shown modally and released.
void MostraAcertos(double idOrdemCompraGado);

// The registry's demos, not yet shown: the list on the demo settlement's order; the settlement
// dialog and the payment-form dialog on that settlement.
platform::ui::TForm* AcertoDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* AcertoDetalheDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* AcertoDetalheItemDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
