#pragma once
// The bar-code reader's port set-up: the port name and its line settings (speed, data bits, stop
// bits, parity, flow control), offered as the reader's parameters name them. Confirming keeps the
// chosen values; cancelling leaves them as they were.
#include "module/forms/C_Form5.h"
#include "module/payables/modality/ModalidadePaginas.h"

namespace zepta::payables {

class TF_ConfiguraLeitor : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_ConfiguraLeitor, forms::TF_Single_Form5)
    explicit TF_ConfiguraLeitor(platform::ui::Component* owner);

    // In: the settings shown; out, once confirmed: the settings chosen.
    ParametroLeitor Parametro;
    bool Confirmou = false;
    // Which paths name a serial device (the screen's own check).
    std::function<bool(const std::string&)> Aceita = DispositivoSerial;

    platform::ui::TSpeedButton* B_Confirma;
    platform::ui::TPanel* Panel1;
    platform::ui::TLabel *lblPorta, *lblVelocidade, *lblBitsDados, *lblBitsParada, *lblParidade, *lblFluxo;
    platform::ui::TEdit* edtPorta;
    platform::ui::TComboBox *cbVelocidade, *cbBitsDados, *cbBitsParada, *cbParidade, *cbFluxo;

    void FormShow(platform::ui::Component* Sender) override;
    void B_ConfirmaClick(platform::ui::Component* Sender);
    void B_SairClick(platform::ui::Component* Sender) override;
};

} // namespace zepta::payables
