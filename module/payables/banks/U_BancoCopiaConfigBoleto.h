#pragma once
// The copy of a bank's field layouts to another bank (TF_BancoCopiaConfigBoleto, "Copiar
// Configuração do Boleto de um Banco para Outro"): the types chosen replace the destination's
// rows of those types, in one transaction.
#include "module/common/NumEdit.h"
#include "module/common/U_Recusa.h"
#include "module/forms/C_Global_Form5.h"

#include <optional>
#include <string>

namespace zepta::payables {

// The copy itself: deletes the destination's rows of the chosen types and inserts the origin's,
// all or nothing. Returns the rows copied.
int CopiaConfigBoleto(int BancoOrigem, int BancoDestino, bool CodigoBarras, bool LinhaDigitavel);

// The dialog's banks as typed: refused when the destination is empty, not a number, 0, or the
// origin itself (the focus then on the destination).
std::optional<Recusa> RecusaBancosDaCopia(const std::string& Origem, const std::string& Destino);
// The types left to copy: refused when none is (the focus then on the bar code's box).
std::optional<Recusa> RecusaTiposDaCopia(bool CodigoBarras, bool LinhaDigitavel);

class TF_BancoCopiaConfigBoleto : public forms::TF_Global_Form5 {
public:
    ZEPTA_UI_CLASS(TF_BancoCopiaConfigBoleto, forms::TF_Global_Form5)
    explicit TF_BancoCopiaConfigBoleto(platform::ui::Component* owner);

    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TGroupBox* GroupBox1;
    platform::ui::TLabel* Label1;
    platform::ui::TEdit* edtBancoOrigem;
    platform::ui::TLabel* lblNomeBancoOrigem;
    platform::ui::TGroupBox* GroupBox2;
    platform::ui::TCheckBox* chkCodigoBarras;
    platform::ui::TCheckBox* chkLinhaDigitavel;
    platform::ui::TGroupBox* GroupBox3;
    platform::ui::TLabel* Label2;
    TNumEdit* edtBancoDestino; // a bank's code: a whole number
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TLabel* lblNomeBancoDestino;

    // The opener's rights: the copy inserts and deletes layout rows.
    bool NO_Insert = false;
    bool NO_Delete = false;

    // The bank whose layouts are copied, as the dialog shows it (read-only), and a destination
    // already chosen (none when empty).
    void MostraBancos(const std::string& Origem, const std::string& NomeOrigem, const std::string& Destino = {},
                      const std::string& NomeDestino = {});

    void FormShow(platform::ui::Component* Sender);
    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender); // destination search
    void edtBancoDestinoExit(platform::ui::Component* Sender);
};

} // namespace zepta::payables
