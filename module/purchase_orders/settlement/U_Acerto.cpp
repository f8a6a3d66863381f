#include "module/purchase_orders/settlement/U_Acerto.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/purchase_orders/settlement/U_AcertoDetalhe.h"
#include "module/purchase_orders/settlement/U_AcertoDetalheItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

TF_Acerto* F_Acerto = nullptr;

namespace {

// The order's calculated settlements, each once: "NFP" is the producer invoices of the order's
// lots in one text, so a settlement is not repeated per invoice text.
std::string selecao()
{
    return "SELECT * FROM (\n"
           "select /*PRG# 3374*/ a.id_acerto, a.id_ordem_compra_gado, a.data, a.usuario, a.id_propriedade_rural,\n"
           "       a.sequencial_nota_entrada, a.valor_bruto, a.icms_origem, a.aliquota_funrural, "
           "a.valor_adiantamento,\n"
           "       a.valor_funrural, a.valor_liquido, a.valor_despesas, a.encerrado, a.situacao_acerto, a.cancelado,\n"
           "       a.data_icms, a.cidade_icms, a.especie_icms, substr(a.documento_icms, 1, 400) documento_icms,\n"
           "       a.serie_icms, e.codigo_entidade, e.nome proprietario, p.inscricao_produtor,\n"
           "       p.descricao descricao_propriedade, ne.numero_nota nota_entrada, o.compra_transferencia,\n"
           "       o.codigo_empresa \"Empresa\",\n"
           "       substr((select listagg(zepta_pec.pkg_lote_abate.notas_fiscais(l.id_lote_abate), ' ')\n"
           "                 within group (order by l.sequencia)\n"
           "                 from zepta_pec.lote_abate l where l.id_ordem_compra_gado = a.id_ordem_compra_gado),\n"
           "              1, 70) nfp,\n"
           "       a.valor_liquido \"Valor Total\",\n"
           "       case when exists (select 1 from zepta_pec.acerto_lote al where al.id_acerto = a.id_acerto)\n"
           "            then 0 else 1 end devolucao,\n"
           "       c.uf,\n"
           "       nvl((select sum(t.imposto_creditado) from zepta_mat.tributacao_entrada t\n"
           "             where t.sequencial_nota_entrada = a.sequencial_nota_entrada and t.tipo_imposto = 5\n"
           "               and t.tipo_tributacao = 1), 0) valor_irrf,\n"
           "       nvl((select sum(t.imposto_creditado) from zepta_mat.tributacao_entrada t\n"
           "             where t.sequencial_nota_entrada = a.sequencial_nota_entrada and t.tipo_imposto = 11\n"
           "               and t.tipo_tributacao = 1), 0) valor_csll\n"
           "  from zepta_pec.acerto a, zepta_pec.ordem_compra_gado o, zepta_pec.propriedade_rural p,\n"
           "       zepta_ven.entidade e, zepta_mat.nota_entrada ne, zepta_fin.cidade c\n"
           " where o.id_ordem_compra_gado = a.id_ordem_compra_gado\n"
           "   and p.id_propriedade_rural(+) = a.id_propriedade_rural\n"
           "   and e.id_entidade(+) = p.id_entidade\n"
           "   and ne.sequencial_nota_entrada(+) = a.sequencial_nota_entrada\n"
           "   and c.id_cidade(+) = p.id_cidade\n"
           "   and a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
           "   and a.situacao_acerto = 'C'\n"
           ") ACERTO\n" +
        std::string(kMarcaWhere) + "\n" + kMarcaOrderBy + "\nORDER BY DATA, ID_ACERTO\n";
}

} // namespace

TF_Acerto::TF_Acerto(ui::Component* owner)
    : forms::TF_EntryGrid5(owner)
{
    SetName("F_Acerto");
    SetCaption("Acerto");
    SetClientWidth(760);
    SetClientHeight(400);
    MainTable.Name = "MainTable";
    MainTable.SQL().SetText(selecao());
    MainTable.BeforeOpen = [this](db::DataSet& d) { MainTableBeforeOpen(d); };
    MainTable.AfterOpen = [this](db::DataSet& d) { MainTableAfterOpen(d); };
    PreparaConsulta(Q_Parametros, "Q_Parametros",
                    "select p.codigo_empresa, p.empenho_transferencia from zepta_pec.parametros p"
                    " where p.codigo_empresa = :codigo_empresa");
    B_Novo->SetVisible(false);
    B_Exclui->SetVisible(false);
    B_Filtro->SetVisible(false);
    Filtro1->SetVisible(false);

    using namespace ui::table;
    using F = TF_Acerto;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(DBGrid1,
                   [this](ui::TDBGrid& g) {
                       g.SetDataSource(&DS_MainTable);
                       g.SetReadOnly(true);
                       g.AddColumn("DATA", "Data").Width = 90;
                       g.AddColumn("CODIGO_ENTIDADE", "Pecuarista").Width = 80;
                       g.AddColumn("PROPRIETARIO", "Nome").Width = 220;
                       g.AddColumn("ID_PROPRIEDADE_RURAL", "Propriedade Rural").Width = 110;
                       g.AddColumn("DESCRICAO_PROPRIEDADE", "Nome").Width = 220;
                   }),
               "DBGrid1",
               "",
               "",
               "",
               Fill(10, 80),
               {When(&ui::TDBGrid::OnTitleClick, &F::CliqueTitulo), DblClicks("B_Altera")}},
          },
          Flush());
    DBGrid1->SetPopupMenu(PopupMenu1);
    Grid = DBGrid1;
    F_AcertoDetalhe =
        ui::TForm::Create<TF_AcertoDetalhe>(this, ContextoAcertoDetalhe {MainTable, DS_MainTable, Q_Parametros});
    purchase_orders::F_AcertoDetalhe = F_AcertoDetalhe;
}

TF_Acerto::~TF_Acerto()
{
    MainTable.BeforeOpen = nullptr;
    MainTable.AfterOpen = nullptr;
    if (F_Acerto == this)
        F_Acerto = nullptr;
}

void TF_Acerto::MainTableBeforeOpen(db::DataSet&)
{
    MainTable.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(FIdOrdemCompraGado);
}

void TF_Acerto::MainTableAfterOpen(db::DataSet& d)
{
    for (const char* c : {"VALOR_BRUTO", "ICMS_ORIGEM", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS",
                          "VALOR_FUNRURAL", "VALOR_IRRF", "VALOR_CSLL"})
        d.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    d.FieldByName("ALIQUOTA_FUNRURAL").SetDisplayFormat("##,###,##0.0000");
}

void TF_Acerto::FormShow(ui::Component* Sender)
{
    forms::TF_EntryGrid5::FormShow(Sender);
    Q_Parametros.Close();
    Q_Parametros.ParamByName("CODIGO_EMPRESA")
        .SetValue(MainTable.IsEmpty() ? db::Variant() : MainTable.FieldByName("Empresa").Value());
    Q_Parametros.Open();
}

void TF_Acerto::B_AlteraClick(ui::Component* Sender)
{
    forms::TF_EntryGrid5::B_AlteraClick(Sender);
    if (MainTable.IsEmpty())
        return;
    F_AcertoDetalhe->AlteraRegistro(MainTable);
}

void MostraAcertos(double idOrdemCompraGado)
{
    ComDialogo(F_Acerto, &ui::Application(), [&](TF_Acerto& lista) {
        lista.FIdOrdemCompraGado = idOrdemCompraGado;
        lista.ShowModal();
    });
}

namespace {

// The demo month's order with a settlement.
double ordemComAcerto()
{
    db::Query q;
    PreparaConsulta(q, "select min(id_ordem_compra_gado) id from zepta_pec.acerto where situacao_acerto = 'C'");
    q.Open();
    return q.FieldByName("ID").AsFloat();
}

TF_Acerto& listaAberta(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_Acerto>(owner);
    F_Acerto = f;
    f->FIdOrdemCompraGado = ordemComAcerto();
    f->MainTable.Open();
    return *f;
}

} // namespace

ui::TForm* AcertoDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_Acerto>(owner);
    F_Acerto = f;
    f->FIdOrdemCompraGado = ordemComAcerto();
    return f;
}

ui::TForm* AcertoDetalheDemonstracao(ui::Component* owner)
{
    TF_Acerto& l = listaAberta(owner);
    TF_AcertoDetalhe& detalhe = *l.F_AcertoDetalhe;
    detalhe.MainTable = &l.MainTable;
    return &detalhe;
}

ui::TForm* AcertoDetalheItemDemonstracao(ui::Component* owner)
{
    TF_AcertoDetalhe& detalhe = *listaAberta(owner).F_AcertoDetalhe;
    detalhe.AbreFormasPagamento();
    auto* f = ui::TForm::Create<TF_AcertoDetalheItem>(owner, detalhe.ContextoDoItem());
    f->MainTable = &detalhe.Q_FormaPagamento;
    return f;
}

} // namespace zepta::purchase_orders
