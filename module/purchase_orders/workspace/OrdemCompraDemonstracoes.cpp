// The registry's demos of the order detail and of the dialogs its tabs open, each on the demo
// detail of the first pending order of the demo company, made and not yet shown.
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"

#include "module/common/U_Consulta.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

ui::TForm* DetalheDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompra == nullptr) {
        auto* principal = ui::TForm::Create<TF_OrdemCompra>(owner);
        F_OrdemCompra = principal;
        principal->ShowForm();
        principal->SetVisible(false);
    }
    db::Query primeira;
    PreparaConsulta(primeira,
                    "SELECT MIN(ID_ORDEM_COMPRA_GADO) ID FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                    " WHERE CODIGO_EMPRESA = 1 AND SITUACAO = :SITUACAO");
    primeira.ParamByName("SITUACAO").SetAsString(kPendente);
    primeira.Open();
    TF_OrdemCompra& lista = *F_OrdemCompra;
    lista.LeOrdem(primeira.FieldByName("ID").AsFloat());
    db::Query& m = lista.MainTable;
    auto* d = ui::TForm::Create<TF_OrdemCompraDetalhe>(owner, ContextoDaLista(lista));
    F_OrdemCompraDetalhe = d;
    d->PreparaAlteracao(m);
    return d;
}

ui::TForm* ContaFavorecidoDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    if (!d.Contas.Q_AcertoContasBancarias.Active()) {
        d.Contas.Q_AcertoContasBancarias.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(d.IdOrdem());
        d.Contas.Q_AcertoContasBancarias.Open();
    }
    if (!d.Contas.Q_AcertoContasBancarias.InEditMode())
        d.Contas.Q_AcertoContasBancarias.Append();
    return ui::TForm::Create<TF_OrdemCompraContaFavorecido>(
        owner,
        ContextoContaFavorecido {d.Contas.Q_AcertoContasBancarias, d.Contas.DS_AcertoContasBancarias, *d.MainTable});
}

ui::TForm* AdiantamentoDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    d.Adiantamentos.AtualizaAdiantamentos();
    auto* f = ui::TForm::Create<TF_OrdemCompraAdiantamento>(
        owner,
        ContextoAdiantamento {d.Adiantamentos.Q_Adiantamento, d.Adiantamentos.DS_Adiantamento, d.MainTable,
                              [&d] { return d.IdOrdem(); }});
    f->MainTable = &d.Adiantamentos.Q_Adiantamento;
    return f;
}

ui::TForm* ItensDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    if (!d.Itens.Q_Item_Ordem_Compra_Gado.Active())
        d.AtivaQuery();
    auto* f = ui::TForm::Create<TF_OrdemCompraItens>(owner, d.Itens.ContextoDoDialogo());
    F_OrdemCompraItens = f;
    f->MainTable = &d.Itens.Q_Item_Ordem_Compra_Gado;
    return f;
}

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
