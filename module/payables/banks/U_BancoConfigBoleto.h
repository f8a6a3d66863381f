#pragma once
// The layout-row dialog (TF_BancoConfigBoleto, "Detalhes Pagamento Eletrônico") on the bank
// dialog's current Q_Config_Boleto row.
#include "module/common/U_Recusa.h"
#include "module/forms/C_DetailGrid5.h"
#include "platform/ui/data/DBControls.h"

#include <optional>
#include <string>

namespace zepta::payables {

// A layout row may name only a boleto piece (CampoBoletoPermitido); an empty name is left to the
// save. The refusal puts the focus back on the name (DBEdit2).
std::optional<Recusa> RecusaNomeCampoBoleto(const std::string& NomeCampo);

class TF_BancoDetalhe;

class TF_BancoConfigBoleto : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_BancoConfigBoleto, forms::TF_DetailGrid5)
    TF_BancoConfigBoleto(platform::ui::Component* owner, TF_BancoDetalhe& banco);
    ~TF_BancoConfigBoleto() override;

    TF_BancoDetalhe& BancoDetalhe;
    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TLabel* Label2;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TLabel* Label3;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TLabel* Label4;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TLabel* Label5;
    platform::ui::TDBEdit* DBEdit5;
    platform::ui::TDBRadioGroup* DBRadioGroup1;

    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action) override;
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender) override;
    void SpeedButton1Click(platform::ui::Component* Sender); // column search
    void DBEdit2Exit(platform::ui::Component* Sender); // column exit

private:
    // The column named in the row may receive a piece; otherwise the refusal.
    void confereCampo();
};

} // namespace zepta::payables
