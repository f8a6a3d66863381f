#pragma once
// The reason asked for a changed unit value of a carcass-weight order's lot price, from the
// registered reclassification reasons. The order detail shows it modally while the lot price is
// saved and, after OK, stores the chosen reason with that row (Motivo); Cancel chooses none.
#include "module/forms/C_Filter5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalheJustificativa : public forms::TFilter5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalheJustificativa, forms::TFilter5)
    explicit TF_OrdemCompraDetalheJustificativa(platform::ui::Component* owner);
    ~TF_OrdemCompraDetalheJustificativa() override;

    platform::ui::TLabel* Label1;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1;
    platform::db::Query Q_MotivoReclassificacao;
    platform::db::DataSource DS_MotivoReclassificacao;

    // The chosen reason's ID_MOTIVO_RECLASSIFICACAO; Null when none.
    platform::db::Variant Motivo() const;

    void FormShow(platform::ui::Component* Sender);
    // Without a reason: the error, and the dialog stays open.
    void B_OKClick(platform::ui::Component* Sender) override;
};

extern TF_OrdemCompraDetalheJustificativa* F_OrdemCompraDetalheJustificativa;

} // namespace zepta::purchase_orders
