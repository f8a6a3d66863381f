#pragma once
// The occurrences of a payable title: the entry dialog of one occurrence of the title detail's
// Q_HistoricoOcorrencia ("Detalhes Ocorrências": the day, the type with its search, the
// complement the type asks for and an observation), and the viewer of an occurrence's observation.
#include "module/forms/C_DetailGrid2.h"
#include "module/forms/C_Form5.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <string>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public forms::TF_DetailGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe_Ocorrencia, forms::TF_DetailGrid2)
    // `linhas`: the source of the occurrence rows the dialog's controls show (none: unbound).
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(platform::ui::Component* owner,
                                                platform::db::DataSource* linhas = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;

    platform::ui::TLabel* Label_Data;
    platform::ui::TDBDateEdit* DBDateEdit1;
    platform::ui::TLabel* Label_Ocorrencia;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TSpeedButton* b_ocorrencia;
    platform::ui::TDBText* DBText_Descricao;
    platform::ui::TLabel* Label_Complemento;
    platform::ui::TMaskEdit* WimbelMaskEdit1;
    platform::ui::TLabel* Label_Observacao;
    platform::ui::TDBMemo* DBMemo1;

    // The title's numbers a text complement starts with (its number, its bank number), given by
    // the caller.
    std::string NumeroTitulo;
    std::string NumeroTituloBanco;

    void FormShow(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender) override;
    void b_ocorrenciaClick(platform::ui::Component* Sender);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void WimbelMaskEdit1Change(platform::ui::Component* Sender);
    void WimbelMaskEdit1Exit(platform::ui::Component* Sender);

private:
    platform::db::Query& linha() const { return *MainTable; }
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia;

class TF_Titulo_Pagar_Ocorrencia : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Ocorrencia, forms::TF_Single_Form5)
    explicit TF_Titulo_Pagar_Ocorrencia(platform::ui::Component* owner);

    platform::ui::TMemo* Memo1;
};

} // namespace zepta::payables
