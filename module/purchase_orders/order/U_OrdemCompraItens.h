#pragma once
// The items dialog of the order detail: edits the current item row of the detail's items tab as a
// record edit dialog. Breed and species by code with their
// searches, heads, average weight in the purchase unit, unit price, payment kind, the item's
// commission rate when the assessor's commission type is per species, and the justification
// when the item is negotiated under supervision.
#include "module/forms/C_DetailGrid5.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <string>

namespace zepta::purchase_orders {

// The commission settings of an assessor: its commission type and whether it is a percentage per
// species, and whether the rate may be changed in the negotiation.
struct TComissaoEspecie {
    int idEspecieComissao = 0;
    int utiliza = 0;
    int permite_alterar_aliquota = 0;
};

// What the dialog is given by the items tab that opens it.
struct ContextoItensDialogo {
    platform::db::Query& Item; // the item rows; the current one is edited
    platform::db::DataSource& FonteItem;
    std::function<platform::db::Query&()> Ordem; // the order row of the detail
    platform::db::Query& ParametroCompra; // the company's purchase parameters (the purchase unit)
    platform::db::Query& Parametros; // the company's general parameters
    // The assessor's commission settings, by the assessor's code.
    std::function<TComissaoEspecie(const std::string&)> Comissao;
    // The species' rate under a commission type (idTipoComissao, idEspecieGado).
    std::function<double(int, int)> AliquotaComissao;
    // Items may still be added under supervision.
    std::function<bool()> IncluiSupervisionado;
};

class TF_OrdemCompraItens : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraItens, forms::TF_DetailGrid5)
    // The item edited is the current row of the context's Item.
    TF_OrdemCompraItens(platform::ui::Component* owner, const ContextoItensDialogo& contexto);
    ~TF_OrdemCompraItens() override;

    platform::ui::TLabel* lblRaca;
    platform::ui::TDBEdit* DBEdit5;
    platform::ui::TSpeedButton* b_raca;
    platform::ui::TDBText* DBTextRaca;
    platform::ui::TLabel* lblEspecie;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TDBText* DBTextEspecie;
    platform::ui::TLabel* lblQuantidade;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TLabel* lblPeso;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TLabel* Label7;
    platform::ui::TLabel* lblValor;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TDBRadioGroup* rdgFormaPagamento;
    platform::ui::TLabel* lblComissao;
    platform::ui::TDBEdit* DBEdit6;
    platform::ui::TLabel* lblJustificativa;
    platform::ui::TDBMemo* mmJustificativa;

    // The commission settings of the order's assessor, read on show.
    TComissaoEspecie comissao;
    // The item is being changed (not inserted) in this opening.
    bool alterando = false;

    void FormShow(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender) override;
    void SpeedButton12Click(platform::ui::Component* Sender); // species search
    void b_racaClick(platform::ui::Component* Sender); // breed search
    void DBEdit1Exit(platform::ui::Component* Sender); // species exit
    void DBEdit5Exit(platform::ui::Component* Sender); // breed exit
    // The justification memo is shown for this item.
    bool MostraJustificativa() const;

private:
    ContextoItensDialogo contexto_;
    void bloqueia(bool bloqueado);
};

// The module variable holding the items dialog while it is open.
extern TF_OrdemCompraItens* F_OrdemCompraItens;

} // namespace zepta::purchase_orders
