// The registry's demos of the dialogs the order detail's tabs open, each on the demo detail.
#include "module/purchase_orders/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"

#include "module/common/U_Consulta.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

ui::TForm* InsereTabelaDescontoDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    const TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    auto* f = ui::TForm::Create<TF_OrdemCompraDetalheInsereTabelaDesconto>(owner);
    f->IdOrdemCompraGado = d.IdOrdem();
    f->Empresa = d.MainTable->FieldByName("Empresa").Value();
    return f;
}

ui::TForm* TabelaDescontoDetalheDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    // The order of the demo month with linked rows.
    db::Query ordem;
    PreparaConsulta(ordem, "select min(id_ordem_compra_gado) id from zepta_pec.ordem_compra_tabela_desconto");
    ordem.Open();
    d.TabelaDesconto.Q_TabelaDesconto.Close();
    d.TabelaDesconto.Q_TabelaDesconto.ParamByName("ID_ORDEM_COMPRA_GADO").SetValue(ordem.FieldByName("ID").Value());
    d.TabelaDesconto.Q_TabelaDesconto.Open();
    auto* f = ui::TForm::Create<TF_TabelaDescontoDetalhe>(owner);
    f->MainTable = &d.TabelaDesconto.Q_TabelaDesconto;
    f->B_Novo->SetVisible(false);
    return f;
}

} // namespace zepta::purchase_orders
