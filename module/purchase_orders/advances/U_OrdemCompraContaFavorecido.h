#pragma once
// A payee bank account of the order's settlement ("Contas Bancárias do Favorecido"): the new link
// of the detail's Q_AcertoContasBancarias, typed or picked from the seller's registered accounts.
// Saving finds the account in the seller's registry or registers it, gives the seller's supplier
// row the same bank data (with the right to change suppliers, with an audit row) and the account
// the person type, all in the link's own transaction.
#include "module/forms/C_Form5.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::purchase_orders {

// What the dialog edits: the order's link being entered with the data source its controls show,
// and the order row (its seller).
struct ContextoContaFavorecido {
    platform::db::Query& Conta;
    platform::db::DataSource& FonteConta;
    platform::db::DataSet& Ordem;
};

class TF_OrdemCompraContaFavorecido : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraContaFavorecido, forms::TF_Single_Form5)
    TF_OrdemCompraContaFavorecido(platform::ui::Component* owner, const ContextoContaFavorecido& contexto);
    ~TF_OrdemCompraContaFavorecido() override;

    platform::ui::TSpeedButton* B_Grava;
    platform::ui::TGroupBox* GroupBox1; // Favorecido
    platform::ui::TLabel* Label6;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TDBRadioGroup* rdgTipoFavorecido;
    platform::ui::TLabel* lblCnpjCpf;
    platform::ui::TDBMaskEdit* edtCnpjCpf;
    platform::ui::TLabel* Label7;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TDBText* DBText2;
    platform::ui::TSpeedButton* SpeedButton3;
    platform::ui::TLabel* Label8;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TLabel* Label9;
    platform::ui::TDBEdit* DBEdit8;
    platform::ui::TLabel* Label10;
    platform::ui::TDBEdit* DBEdit5;
    platform::ui::TLabel* Label11;
    platform::ui::TDBEdit* DBEdit9;
    platform::ui::TDBRadioGroup* DBRadioGroup1;

    platform::db::Query Q_Aux; // the CNPJ and CPF masks of the configuration

    void FormShow(platform::ui::Component* Sender) override;
    void B_GravaClick(platform::ui::Component* Sender);
    void rdgTipoFavorecidoClick(platform::ui::Component* Sender);
    void DBEdit3Exit(platform::ui::Component* Sender); // bank
    void SpeedButton12Click(platform::ui::Component* Sender); // bank search
    void SpeedButton3Click(platform::ui::Component* Sender); // registered payee accounts
    // The document's label and edit mask for the chosen person type.
    void AplicaTipoPessoa();

private:
    ContextoContaFavorecido contexto_;
    platform::db::Query& conta() const { return contexto_.Conta; }
    // The seller's account with the link's bank, branch and account, found or registered; its key.
    double resolveConta();
};

extern TF_OrdemCompraContaFavorecido* F_OrdemCompraContaFavorecido;

} // namespace zepta::purchase_orders
