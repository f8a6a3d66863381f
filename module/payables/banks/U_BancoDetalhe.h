#pragma once
// The bank edit dialog (TF_BancoDetalhe) on the list's row: code, name, web page and the
// company's default checking account in the bank; the tab "Pagamento Eletrônico" with the
// bank's field layouts (Q_Config_Boleto) and their buttons, and the tab "Modelos" with the
// cheque positions and the boleto procedure.
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::payables {

class TF_Banco;
class TF_BancoConfigBoleto;

class TF_BancoDetalhe : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_BancoDetalhe, forms::TF_DetailGrid5)
    TF_BancoDetalhe(platform::ui::Component* owner, TF_Banco& lista);
    ~TF_BancoDetalhe() override;

    TF_Banco& Lista;
    platform::db::Query Q_Config_Boleto;
    platform::db::DataSource DS_Config_Boleto;
    platform::db::UpdateSQL UPD_Config_Boleto;
    TF_BancoConfigBoleto* F_BancoConfigBoleto = nullptr;

    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TLabel* Label2;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TLabel* Label3;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TLabel* Label4;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TDBText* DBText1;
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TabSheet1;
    platform::ui::TTabSheet* TabSheet2;
    platform::ui::TDBGrid* DBGrid1;
    platform::ui::TSpeedButton* B_AdicionaConfig;
    platform::ui::TSpeedButton* B_ModificaConfig;
    platform::ui::TSpeedButton* B_ExcluiConfig;
    platform::ui::TSpeedButton* B_Copia;
    platform::ui::TSpeedButton* B_Cheque;
    platform::ui::TSpeedButton* B_Boleto;
    platform::ui::TMenuItem* Copia1;

    // The bank row of the list.
    platform::db::Query& Banco() const;
    // Reopens the layout rows of the bank being edited.
    void AbreConfigBoleto();

    void FormShow(platform::ui::Component* Sender) override;
    // The Save and "C&heque" buttons: the base's save, then the cheque dialog.
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_BoletoClick(platform::ui::Component* Sender);
    void B_AdicionaConfigClick(platform::ui::Component* Sender);
    void B_ModificaConfigClick(platform::ui::Component* Sender);
    void B_ExcluiConfigClick(platform::ui::Component* Sender);
    void B_CopiaClick(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender); // account search
    void DBEdit4Exit(platform::ui::Component* Sender); // account exit
    void Q_Config_BoletoAfterInsert(platform::db::DataSet& DataSet);

private:
    // A bank row being edited or inserted is saved and put back into edit.
    void gravaEContinua();
    // The layout-row dialog the dialog opens on its rows.
    TF_BancoConfigBoleto& configBoleto();
};

} // namespace zepta::payables
