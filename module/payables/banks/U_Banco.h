#pragma once
// The bank registry's list (TF_Banco): the banks by code with name and web page; new, alter and
// delete through the bank edit dialog, which the list creates with itself and which works on the
// list's row.
#include "module/forms/C_EntryGrid5.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::payables {

class TF_BancoDetalhe;

class TF_Banco : public forms::TF_EntryGrid5 {
public:
    ZEPTA_UI_CLASS(TF_Banco, forms::TF_EntryGrid5)
    explicit TF_Banco(platform::ui::Component* owner);
    ~TF_Banco() override;

    platform::ui::TDBGrid* DBGrid1;
    TF_BancoDetalhe* F_BancoDetalhe = nullptr;

    void B_NovoClick(platform::ui::Component* Sender);
    void B_AlteraClick(platform::ui::Component* Sender) override;
    void B_ExcluiClick(platform::ui::Component* Sender) override;
    void B_LocalizaClick(platform::ui::Component* Sender) override;
    void B_PrintClick(platform::ui::Component* Sender) override;
    void MainTableBeforePost(platform::db::DataSet& DataSet);

private:
    // The edit dialog the list opens on its row.
    TF_BancoDetalhe& detalhe();
};

// The list while it is open (made by its opener, without an owner, and released after use).
extern TF_Banco* F_Banco;

// Opens the registry as the payment-modality screen's "Cadastrar Bancos" buttons do: the list
// made without an owner into F_Banco, shown modally and released (ComDialogo).
void CadastrarBancos();

// The registry's demos, not yet shown: the list on the demo banks; the bank dialog, its layout-row,
// copy, cheque, cheque-position and boleto-procedure dialogs on a bank being typed in the list.
platform::ui::TForm* BancoDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoDetalheDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoConfigBoletoDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoCopiaConfigBoletoDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoDetalheChequeDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoDetalheChequePosicaoDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* BancoNomeProcedureBoletoDemonstracao(platform::ui::Component* owner);

} // namespace zepta::payables
