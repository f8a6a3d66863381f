#pragma once
// The items dialog of the order detail: edits the detail's current item row (the detail's
// Q_Item_Ordem_Compra_Gado) as a record edit dialog. Breed and species by code with their
// searches, heads, average weight in the purchase unit, unit price, payment kind, the item's
// commission rate when the assessor's commission type is per species, and the justification
// when the item is negotiated under supervision.
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::purchase_orders {

class TF_OrdemCompraItens : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraItens, forms::TF_DetailGrid5)
    // The item edited is the current row of the detail's Q_Item_Ordem_Compra_Gado.
    TF_OrdemCompraItens(platform::ui::Component* owner, TF_OrdemCompraDetalhe& detalhe);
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
    OrdemCompraDetalheItens::TComissaoEspecie comissao;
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
    TF_OrdemCompraDetalhe& detalhe() const { return detalhe_; }
    TF_OrdemCompraDetalhe& detalhe_;
    void bloqueia(bool bloqueado);
};

// The module variable holding the items dialog while it is open.
extern TF_OrdemCompraItens* F_OrdemCompraItens;

// The registry's demo: the dialog on the first item of the demo detail, not yet shown.
platform::ui::TForm* ItensDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
