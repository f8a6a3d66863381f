#pragma once
// The advance dialog of the order detail ("Adiantamentos"): a record edit dialog on the detail's
// current advance (Q_Adiantamento). Payment date, type, value, title species, commitment or
// ledger account, paying company, the payee with its document, bank, branch and account, the
// pick of a registered account, the option to write the payee's bank data to the seller's
// supplier record, and the printed advance sheet.
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/advances/U_PainelContaFavorecido.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zepta::purchase_orders {

// What the dialog edits: the order's advances (the current one) with the data source its controls
// show, the order row (the member that holds it) and its number.
struct ContextoAdiantamento {
    platform::db::Query& Adiantamento;
    platform::db::DataSource& FonteAdiantamento;
    platform::db::Query* const& Ordem;
    std::function<double()> IdOrdem;
};

// The advance sheet: one row of the texts it prints, and its page report.
struct TFolhaAdiantamento {
    platform::db::MemoryDataSet Linha;
    std::unique_ptr<TLinhasDataSet> Linhas;
    platform::report::Report ppReport1;
};

class TF_OrdemCompraAdiantamento : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraAdiantamento, forms::TF_DetailGrid5)
    TF_OrdemCompraAdiantamento(platform::ui::Component* owner, const ContextoAdiantamento& contexto);
    ~TF_OrdemCompraAdiantamento() override;

    platform::ui::TLabel* Label1;
    platform::ui::TDBDateEdit* WimbelDBDateTimeEdit1;
    platform::ui::TLabel* Label2;
    platform::ui::TDBComboBox* DBComboBox1;
    platform::ui::TLabel* Label3;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TLabel* Label4;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1;
    platform::ui::TLabel* lblEmpenho;
    platform::ui::TDBEdit* DBEdit6;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TDBText* DBText1;
    platform::ui::TLabel* Label5;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TSpeedButton* SpeedButton2;
    platform::ui::TDBText* DBText3;
    platform::ui::TDBCheckBox* DBCheckBox1;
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
    platform::ui::TCheckBox* ChkBxIncluirContaCorrenteEntidade;
    platform::ui::TSpeedButton* B_Imprimir;

    platform::db::Query Q_Especie_Titulo;
    platform::db::DataSource DS_Especie_Titulo;
    platform::db::Query Q_AdiantamentoICMS;
    platform::db::Query Q_Aux;

    int plano_contas_unificado = 0;

    void FormShow(platform::ui::Component* Sender) override;
    void B_GravaClick(platform::ui::Component* Sender) override;
    void rdgTipoFavorecidoClick(platform::ui::Component* Sender);
    void DBComboBox1Exit(platform::ui::Component* Sender); // type: prefill the payee, the ICMS value
    void DBEdit3Exit(platform::ui::Component* Sender); // bank
    void DBEdit6Exit(platform::ui::Component* Sender); // commitment
    void DBEdit7Exit(platform::ui::Component* Sender); // paying company
    void SpeedButton12Click(platform::ui::Component* Sender); // bank search
    void SpeedButton1Click(platform::ui::Component* Sender); // commitment search
    void SpeedButton2Click(platform::ui::Component* Sender); // company search
    void SpeedButton3Click(platform::ui::Component* Sender); // registered payee accounts
    void B_ImprimirClick(platform::ui::Component* Sender);

    // The species chosen in the list; none when the list is closed or nothing is chosen.
    platform::db::Variant EspecieEscolhida() const;
    // The document's label and edit mask for the chosen person type.
    void AplicaTipoPessoa();
    // The advance sheet of the current advance, as printed.
    std::unique_ptr<TFolhaAdiantamento> FolhaAdiantamento();

private:
    ContextoAdiantamento contexto_;
    platform::db::Query& adiantamento() const { return contexto_.Adiantamento; }
};

extern TF_OrdemCompraAdiantamento* F_OrdemCompraAdiantamento;

} // namespace zepta::purchase_orders
