#pragma once
// One settlement of the list ("Detalhe Acerto"): its data, its billing figures and ICMS
// demonstration (shown, not edited: they are the calculation's), and its payment forms with
// their add, change and delete through the payment-form dialog.
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/settlement/U_AcertoContexto.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::purchase_orders {

class TF_AcertoDetalhe : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_AcertoDetalhe, forms::TF_DetailGrid5)
    TF_AcertoDetalhe(platform::ui::Component* owner, const ContextoAcertoDetalhe& lista);
    ~TF_AcertoDetalhe() override;

    const ContextoAcertoDetalhe Lista;
    platform::db::Query Q_FormaPagamento;
    platform::db::UpdateSQL Upd_FormaPagamento;
    platform::db::DataSource DS_FormaPagamento;
    int plano_contas_unificado = 0;

    platform::ui::TGroupBox* gbFaturamento;
    platform::ui::TGroupBox* gbPagamento;
    platform::ui::TGroupBox* gbIcms;
    platform::ui::TDBGrid* DBGrid1;
    platform::ui::TSpeedButton* SpeedButton1; // add
    platform::ui::TSpeedButton* SpeedButton5; // change
    platform::ui::TSpeedButton* SpeedButton2; // delete

    void FormShow(platform::ui::Component* Sender) override;
    // Add, change or delete of a payment form, by the button pressed (a double click changes).
    void SpeedButton1Click(platform::ui::Component* Sender);
    void Q_FormaPagamentoAfterOpen(platform::db::DataSet& DataSet);
    void Q_FormaPagamentoNewRecord(platform::db::DataSet& DataSet);
    void Q_FormaPagamentoBeforePost(platform::db::DataSet& DataSet);
    // The settlement's payment forms read again.
    void AbreFormasPagamento();
    // The payment-form dialog's context on this settlement.
    ContextoAcertoItem ContextoDoItem();
};

extern TF_AcertoDetalhe* F_AcertoDetalhe;

} // namespace zepta::purchase_orders
