#pragma once
// The controls of a settlement's payment form ("Itens do Acerto Forma de Pagamento"): form of
// payment, due date, title species, percentage, value and commitment (or ledger account). A
// record edit dialog holding only the controls; TF_AcertoDetalheItem gives them their steps.
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::purchase_orders {

class TCF_DetalheAcertoFormaPagamento : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TCF_DetalheAcertoFormaPagamento, forms::TF_DetailGrid5)
    explicit TCF_DetalheAcertoFormaPagamento(platform::ui::Component* owner);

    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1; // CODIGO_FORMA_PAGAMENTO
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TDBText* DBText1; // "Forma Pagamento"
    platform::ui::TLabel* Label2;
    platform::ui::TDBDateEdit* DBDateEdit1; // DATA
    platform::ui::TLabel* Label3;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1; // SEQUENCIAL_ESPECIE_TITULO
    platform::ui::TLabel* Label4;
    platform::ui::TDBEdit* DBEdit3; // PERCENTAGEM
    platform::ui::TLabel* Label5;
    platform::ui::TLabel* Label6;
    platform::ui::TDBEdit* DBEdit4; // VALOR
    platform::ui::TLabel* lblEmpenho;
    platform::ui::TDBEdit* DBEdit2; // CODIGO_EMPENHO
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TDBText* DBText2; // "Empenho"
};

} // namespace zepta::purchase_orders
