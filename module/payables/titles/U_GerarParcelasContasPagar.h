#pragma once
// The installment dialog of a payable title: it turns the current title of the title list that
// owns it (directly or through the title detail that opens it) into a series of new titles, each
// with its number, due date, value and copied cost rows, all stored in one transaction.
#include "module/common/NumEdit.h"
#include "module/forms/C_Form.h"
#include "module/payables/titles/TituloPagarParcelasRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <string>

namespace zepta::payables {

// What the installment dialog reads of the detail that opens it, and the detail's steps it runs:
// the titles with their data source, the contract's value, and the save of the title and the
// check of its cost distribution before the installments are made.
struct ContextoParcelas {
    platform::db::Query& Titulos;
    platform::db::DataSource& FonteTitulos;
    std::function<double()> ValorContrato;
    std::function<void()> PreparaGeracao;
};

class TF_GerarParcelasContasPagar : public forms::TF_Single_Form {
public:
    ZEPTA_UI_CLASS(TF_GerarParcelasContasPagar, forms::TF_Single_Form)
    TF_GerarParcelasContasPagar(platform::ui::Component* owner, const ContextoParcelas& detalhe);
    ~TF_GerarParcelasContasPagar() override;

    platform::ui::TSpeedButton* B_OK;
    platform::ui::TPanel* Panel1;
    platform::ui::TLabel* Label1;
    platform::ui::TEdit* Edit1;
    platform::ui::TRadioGroup* WimbelRadioGroup1;
    platform::ui::TLabel* Label2;
    platform::ui::TDateEdit* cxDateEdit1;
    platform::ui::TLabel* Label3;
    platform::ui::TEdit* Edit2;
    platform::ui::TLabel* Label9;
    TNumEdit* edtDiaFixo;
    platform::ui::TLabel* Label4;
    platform::ui::TLabel* Label7;
    platform::ui::TLabel* Label5;
    platform::ui::TLabel* Label8;
    platform::ui::TLabel* Label6;
    platform::ui::TDBText* DBText1;
    platform::ui::TRadioGroup* cxRadioGroup1;
    platform::ui::TPanel* Panel2;
    platform::ui::TLabel* Label_Local;
    platform::ui::TEdit* EditEmpresaLocal;
    platform::ui::TSpeedButton* B_Local;
    platform::ui::TLabel* Label10;
    platform::ui::TLabel* Label_Emissao;
    platform::ui::TDateEdit* cxDateEdit2;

    std::string v_numero_titulo;
    // The key of the last installment stored; 0 when none was or the generation failed.
    double v_new_sequencial = 0;
    // Contract mode, set by the caller (never in this module): the contract labels shown, the
    // contract value read from the list form.
    bool Contrato = false;
    bool ModoContrato() const { return Contrato; }

    void FormShow(platform::ui::Component* Sender) override;
    void B_OKClick(platform::ui::Component* Sender);
    void WimbelRadioGroup1Click(platform::ui::Component* Sender);
    void cxRadioGroup1Click(platform::ui::Component* Sender);
    void B_LocalClick(platform::ui::Component* Sender);
    void EditEmpresaLocalExit(platform::ui::Component* Sender);
    void Edit1Exit(platform::ui::Component* Sender);

private:
    // The detail whose title the installments are made from.
    ContextoParcelas detalhe_;
    platform::db::Query& Titulos() const;
    void gera(int quantidade);
};

extern TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar;

} // namespace zepta::payables
