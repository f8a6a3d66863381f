#pragma once
// The percentage of one discount-table row of an order ("Tabela Desconto Detalhe"): the row's
// company, species, classification, typing and quality shown, "% Desconto" edited. A record edit
// dialog on the order's discount list, opened only to change a row.
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::purchase_orders {

class TF_TabelaDescontoDetalhe : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_TabelaDescontoDetalhe, forms::TF_DetailGrid5)
    explicit TF_TabelaDescontoDetalhe(platform::ui::Component* owner);
    ~TF_TabelaDescontoDetalhe() override;

    platform::db::DataSource DS_TabelaDesconto; // the row being changed (MainTable)
    platform::db::Variant CodigoEmpresa; // the row's company, kept on show

    platform::ui::TLabel* lblEmpresa;
    platform::ui::TDBText* txtEmpresa;
    platform::ui::TLabel* lblEspecie;
    platform::ui::TDBText* txtEspecie;
    platform::ui::TLabel* lblClassificacao;
    platform::ui::TDBText* txtClassificacao;
    platform::ui::TLabel* lblTipificacao;
    platform::ui::TDBText* txtTipificacao;
    platform::ui::TLabel* lblQualidade;
    platform::ui::TDBText* txtQualidade;
    platform::ui::TLabel* lblDesconto;
    platform::ui::TDBEdit* edtDesconto;

    void FormShow(platform::ui::Component* Sender) override;
};

} // namespace zepta::purchase_orders
