#pragma once
// The payment-form dialog of a settlement: the controls of TCF_DetalheAcertoFormaPagamento on
// the settlement dialog's current payment form, with the due date and default commitment of the
// form of payment chosen, the commitment checks and the value from the percentage.
#include "module/purchase_orders/settlement/C_DetalheAcertoFormaPagamento.h"
#include "module/purchase_orders/settlement/U_AcertoContexto.h"
#include "platform/db/dataset/Query.h"

namespace zepta::purchase_orders {

// The form of payment whose due date is typed by hand.
inline constexpr int kFormaPagamentoVencimentoDigitado = 99;

class TF_AcertoDetalheItem : public TCF_DetalheAcertoFormaPagamento {
public:
    ZEPTA_UI_CLASS(TF_AcertoDetalheItem, TCF_DetalheAcertoFormaPagamento)
    TF_AcertoDetalheItem(platform::ui::Component* owner, const ContextoAcertoItem& acerto);
    ~TF_AcertoDetalheItem() override;

    const ContextoAcertoItem Acerto;
    platform::db::Query Q_EspecieTitulo;
    platform::db::DataSource DS_EspecieTitulo;
    int plano_contas_unificado = 0;

    void FormShow(platform::ui::Component* Sender) override;
    void DBEdit1Exit(platform::ui::Component* Sender); // form of payment
    void DBEdit2Exit(platform::ui::Component* Sender); // commitment
    void DBEdit3Exit(platform::ui::Component* Sender); // percentage
    void SpeedButton12Click(platform::ui::Component* Sender); // form-of-payment search
    void SpeedButton1Click(platform::ui::Component* Sender); // commitment search
    // value × 10^decimais rounded to the whole number, halves to the even one, over 100.
    static double Redonda(int decimais, double valor);

private:
    // the payment form whose default commitment the row holds (the one shown when the dialog opened)
    double formaComEmpenho_ = 0;
    platform::db::Query& forma() const;
    void travaVencimento(bool travado);
};

// The payment-form dialog while it is open.
extern TF_AcertoDetalheItem* F_AcertoDetalheItem;

} // namespace zepta::purchase_orders
