#pragma once
// The justification of an order closed with an item priced above the price table's margin. The
// caller shows it modally and, when vConfirmaJustificativa is set ("&Confirmar" closed it), reads
// the text of MemoJustificativa. "C&ancelar", Esc and the window's button leave
// vConfirmaJustificativa false: the close does not go on, whatever was typed.
#include "module/forms/C_Form5.h"

namespace zepta::purchase_orders {

class TF_OrdemCompraJustificativaPreco : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraJustificativaPreco, forms::TF_Single_Form5)
    explicit TF_OrdemCompraJustificativaPreco(platform::ui::Component* owner);
    ~TF_OrdemCompraJustificativaPreco() override;

    platform::ui::TSpeedButton* bCancelar;
    platform::ui::TMemo* MemoJustificativa;

    // "&Confirmar" closed the dialog during the last show.
    bool vConfirmaJustificativa = false;

    void FormShow(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override;
    void bCancelarClick(platform::ui::Component* Sender);
};

extern TF_OrdemCompraJustificativaPreco* F_OrdemCompraJustificativaPreco;

} // namespace zepta::purchase_orders
