#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TF_TabelaDescontoDetalhe::TF_TabelaDescontoDetalhe(ui::Component* owner)
    : forms::TF_DetailGrid5(owner)
{
    SetName("F_TabelaDescontoDetalhe");
    SetCaption("Tabela Desconto Detalhe");
    using namespace ui::table;
    Build(
        *this,
        {
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
            {New(lblEmpresa), "lblEmpresa", "Corpo", "Empresa", "", ui::table::Caption()},
            {New(txtEmpresa, forms::TextoDe("DESC_EMPRESA")), "txtEmpresa", "Corpo", "", "", Editor(40)},
            {New(lblEspecie), "lblEspecie", "Corpo", "Espécie", "", ui::table::Caption()},
            {New(txtEspecie, forms::TextoDe("DESC_ESPECIE_GADO")), "txtEspecie", "Corpo", "", "", Editor(40)},
            {New(lblClassificacao), "lblClassificacao", "Corpo", "Classificação", "", ui::table::Caption()},
            {New(txtClassificacao, forms::TextoDe("DESC_CLASSIFICACAO_PESAGEM")), "txtClassificacao", "Corpo", "", "",
             Editor(40)},
            {New(lblTipificacao), "lblTipificacao", "Corpo", "Tipificação", "", ui::table::Caption()},
            {New(txtTipificacao, forms::TextoDe("DESC_TIPIFICACAO_GADO")), "txtTipificacao", "Corpo", "", "",
             Editor(40)},
            {New(lblQualidade), "lblQualidade", "Corpo", "Qualidade", "", ui::table::Caption()},
            {New(txtQualidade, forms::TextoDe("DESC_QUALIDADE_CARCACA")), "txtQualidade", "Corpo", "", "", Editor(40)},
            {New(lblDesconto), "lblDesconto", "Corpo", "% Desconto", "", ui::table::Caption()},
            {New(edtDesconto, forms::Campo("PERCENTUAL_DESCONTO")), "edtDesconto", "Corpo", "", "", Editor(12)},
        },
        Flush());
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(&DS_TabelaDesconto);
    FirstTabField = edtDesconto;
}

TF_TabelaDescontoDetalhe::~TF_TabelaDescontoDetalhe()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
}

void TF_TabelaDescontoDetalhe::FormShow(ui::Component* Sender)
{
    // The fields show the row the dialog was opened on.
    DS_TabelaDesconto.SetDataSet(MainTable);
    forms::TF_DetailGrid5::FormShow(Sender);
    CodigoEmpresa = MainTable != nullptr ? MainTable->FieldByName("CODIGO_EMPRESA").Value() : platform::db::Variant();
    if (edtDesconto->CanFocus())
        edtDesconto->SetFocus();
}

} // namespace zepta::purchase_orders
