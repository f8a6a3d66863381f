#pragma once
#include "platform/ui/Form.h"
#include "platform/ui/data/DBControls.h"

namespace platform::db {
class DataSource;
}

namespace zepta::payables {

// The boleto procedure dialog (TF_BancoNomeProcedureBoleto, "Impressão de Boletos"): the name of
// the database procedure that prints the bank's boletos. The name is only kept: nothing runs it.
class TF_BancoNomeProcedureBoleto : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_BancoNomeProcedureBoleto, platform::ui::TForm)
    TF_BancoNomeProcedureBoleto(platform::ui::Component* owner, platform::db::DataSource& banco);

    platform::db::DataSource& DS_Banco;
    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
};

} // namespace zepta::payables
