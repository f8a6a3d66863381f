// The order detail's live-weight negotiation: per lot (farm weight and negotiated yield, the
// lot's prices regenerated from them) and for the whole order (origin weight and negotiated
// yield, the real yield and the losses per head computed into the order row).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheNegociacao.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_DominioCampo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/lots/U_OrdemCompraNegociacaoRegras.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/GridView.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// One row per lot: its farm weight, the occurrences' weight discount, the net farm weight, the
// carcasses' weight, the negotiated and the real yield.
const char* const kLoteAbateNegociacao =
    "select /*PRG# 3362*/ l.id_lote_abate, l.data, l.data_liberacao_fat, l.sequencia,"
    "       substr(zepta_pec.pkg_especie_gado.especie_gado(l.id_ordem_compra_gado, null, l.id_lote_abate), 1, 200)"
    "         especie,"
    "       l.peso_fazenda, r.desconto_quilos,"
    "       case when nvl(l.peso_fazenda, 0) > 0 then l.peso_fazenda - nvl(r.desconto_quilos, 0) else 0 end"
    "         peso_fazenda_liquido,"
    "       nvl(p.peso_abate, 0) peso_abate, l.rendimento_negociado,"
    "       case when nvl(l.peso_fazenda, 0) > 0 and l.peso_fazenda - nvl(r.desconto_quilos, 0) <> 0"
    "            then round(nvl(p.peso_abate, 0) / (l.peso_fazenda - nvl(r.desconto_quilos, 0)) * 100, 2)"
    "            else 0 end rendimento"
    "  from zepta_pec.lote_abate l"
    "  left join (select c.id_lote_abate, sum(o.desconto_quilos) desconto_quilos"
    "               from zepta_pec.registro_abate ra, zepta_pec.carcaca_pesagem c,"
    "                    zepta_pec.registro_abate_ocorrencia o"
    "              where c.id_carcaca_pesagem = ra.id_carcaca_pesagem"
    "                and o.id_registro_abate = ra.id_registro_abate"
    "              group by c.id_lote_abate) r on r.id_lote_abate = l.id_lote_abate"
    "  left join (select c.id_lote_abate, sum(nvl(c.peso1, 0) + nvl(c.peso2, 0)) peso_abate"
    "               from zepta_pec.carcaca_pesagem c group by c.id_lote_abate) p on p.id_lote_abate = l.id_lote_abate"
    " where l.id_ordem_compra_gado = :id_ordem_compra"
    " order by l.sequencia";

// Writes back the two typed columns, the farm weight and the negotiated yield. The net weight, the
// carcass weight and the real yield are worked out by the select, so they have no place here. The
// old_ parameter finds the row by the key it was read with.
const char* const kLoteAbateNegociacaoModify =
    "update zepta_pec.lote_abate set peso_fazenda = :peso_fazenda, rendimento_negociado = :rendimento_negociado"
    " where id_lote_abate = :old_id_lote_abate";

// The order's carcasses against its typed origin weight and negotiated yield; no row without
// a carcass weighing.
const char* const kTotaisNegociacaoPesoVivo =
    "select /*PRG# 3362*/ :peso_origem peso_origem, o.peso_liquido_balancao,"
    "       case when nvl(:peso_origem, 0) = 0 then 0 else t.peso_abate / :peso_origem * 100 end rendimento_real,"
    "       round((nvl(:peso_origem, 0) - nvl(o.peso_liquido_balancao, 0)) / t.qtde_cabecas, 2)"
    "         quebra_peso_viagem_cb,"
    "       round((nvl(:peso_origem, 0) * round(nvl(:rendimento_negociado, 0) / 100, 2) - t.peso_abate)"
    "             / t.qtde_cabecas, 2) quebra_sobra_cb"
    "  from zepta_pec.ordem_compra_gado o,"
    "       (select sum(nvl(c.peso1, 0) + nvl(c.peso2, 0)) peso_abate, count(*) qtde_cabecas"
    "          from zepta_pec.carcaca_pesagem c, zepta_pec.lote_abate l"
    "         where l.id_lote_abate = c.id_lote_abate"
    "           and l.id_ordem_compra_gado = :id_ordem_compra_gado) t"
    " where o.id_ordem_compra_gado = :id_ordem_compra_gado"
    "   and t.qtde_cabecas > 0";

} // namespace

using Negociacao = OrdemCompraDetalheNegociacao;

Negociacao::OrdemCompraDetalheNegociacao(ContextoAbaNegociacao contexto)
    : contexto_(std::move(contexto))
{
}

// Has to run after the rows of linhas() have been built: the grid view is a null pointer until the
// cxGrid6 row makes it, and the first statement uses it. The data source, the update object and
// the handlers are tied to this object's address, so the object must stay where it is from here
// on.
void Negociacao::ligaNegociacao()
{
    c_.cxGrid6DBBandedTableView1->SetDataSource(&DS_LoteAbateNegociacao);
    PreparaConsulta(Q_LoteAbateNegociacao, "Q_LoteAbateNegociacao", kLoteAbateNegociacao);
    // With cached updates a posted row stays in the dataset's cache until the AfterPost handler
    // applies it to the database.
    Q_LoteAbateNegociacao.SetCachedUpdates(true);
    UPDSQL_LoteAbateNefociacao.Name = "UPDSQL_LoteAbateNefociacao";
    UPDSQL_LoteAbateNefociacao.ModifySQL().SetText(kLoteAbateNegociacaoModify);
    Q_LoteAbateNegociacao.SetUpdateObject(&UPDSQL_LoteAbateNefociacao);
    DS_LoteAbateNegociacao.SetDataSet(&Q_LoteAbateNegociacao);
    // The fields exist once the query is open, so the formats are set after each open. They are
    // found by name, so the select has to keep these aliases.
    Q_LoteAbateNegociacao.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"DESCONTO_QUILOS", "PESO_ABATE", "RENDIMENTO_NEGOCIADO", "PESO_FAZENDA",
                              "PESO_FAZENDA_LIQUIDO", "RENDIMENTO"})
            d.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    };
    // the lot's prices multiply by the farm weight and the yield: neither is taken at 0 or below
    DominioPositivo(Q_LoteAbateNegociacao, "PESO_FAZENDA");
    DominioPositivo(Q_LoteAbateNegociacao, "RENDIMENTO_NEGOCIADO");
    Q_LoteAbateNegociacao.BeforePost = [this](db::DataSet& d) { Q_LoteAbateNegociacaoBeforePost(d); };
    Q_LoteAbateNegociacao.AfterPost = [this](db::DataSet& d) { Q_LoteAbateNegociacaoAfterPost(d); };
    // The totals query is just prepared here; CalculaNegociacaoPesoVivo gives it its three
    // parameters and opens it whenever a figure of the order is left.
    PreparaConsulta(Q_TotaisNegociacaoPesoVivo, "Q_TotaisNegociacaoPesoVivo", kTotaisNegociacaoPesoVivo);

    // The lot's figures under their bands: the lot, its origin weight, its slaughter weight, the
    // yields; the farm weight and the negotiated yield are typed in their cells.
    ui::TcxGridDBBandedTableView& g = *c_.cxGrid6DBBandedTableView1;
    // The order of the captions fixes the band numbers used in the column table below: 0 for the
    // lot, 1 for "Peso Origem", 2 for "Abate" and 3 for "Rendimento (%)".
    for (const char* banda : {"", "Peso Origem", "Abate", "Rendimento (%)"})
        g.AddBand(banda);
    // The two editable columns are the ones that the update statement writes and that BeforePost
    // compares with their old values. A further editable column has to be added in both places, or
    // its change is given up or not stored.
    const struct {
        const char* campo;
        const char* titulo;
        int banda;
        bool editavel;
    } colunas[] = {
        {"SEQUENCIA", "Lote", 0, false},
        {"ESPECIE", "Espécie", 0, false},
        {"PESO_FAZENDA", "Fazenda", 1, true},
        {"DESCONTO_QUILOS", "Desconto (Kg)", 1, false},
        {"PESO_FAZENDA_LIQUIDO", "Líquido", 1, false},
        {"PESO_ABATE", "Peso", 2, false},
        {"RENDIMENTO_NEGOCIADO", "Negociado", 3, true},
        {"RENDIMENTO", "Real", 3, false},
    };
    for (const auto& c : colunas) {
        // The column's name is the view's name followed by the field's, for example
        // "cxGrid6DBBandedTableView1PESO_FAZENDA".
        ui::TcxGridDBBandedColumn* col =
            g.CreateBandedColumn(std::string("cxGrid6DBBandedTableView1") + c.campo, c.banda);
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetEditable(c.editavel);
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        col->SetWidth(std::string(c.campo) == "ESPECIE" ? 160 : 80);
    }
    // The update object was given an update statement and neither an insert nor a delete, so the
    // grid must not add or remove lots.
    g.OptionsData.Inserting = false;
    g.OptionsData.Deleting = false;
    g.OptionsView.GroupByBox = false;
}

// Editors bound through campo() hold the order's typed figures, and leaving one of them
// recalculates the order. Those bound through Calculado() show the four figures that
// CalculaNegociacaoPesoVivo writes. The pointers in c_ are null until this table is built.
ui::table::Table Negociacao::linhas()
{
    using namespace ui::table;
    using namespace controles;
    using ui::table::Caption;
    const auto campo = [](const char* nome) { return forms::Campo(nome); };
    return {
        // The order's live-weight negotiation (the header's "Peso Vivo" page).
        {Group(), "grpPesoVivo", "TabPesoVivo", "", "", Line(), {}, Lines()},
        {New(c_.lblPesoOrigem), "lblPesoOrigem", "grpPesoVivo", "Peso Origem", "", Caption()},
        {New(c_.edtPesoOrigem, campo("PESO_ORIGEM")), "edtPesoOrigem", "grpPesoVivo", "", "", Editor(14),
         Exit(*this, &Negociacao::edtPesoOrigemExit)},
        {New(c_.lblPesoLiquidoBalancao), "lblPesoLiquidoBalancao", "grpPesoVivo", "Peso Líquido Balanção", "",
         Caption()},
        {New(c_.edtPesoLiquidoBalancao, Calculado("PESO_LIQUIDO_BALANCAO")), "edtPesoLiquidoBalancao", "grpPesoVivo",
         "", "", Editor(14)},
        {New(c_.lblRendimentoNegociado), "lblRendimentoNegociado", "grpPesoVivo", "Rendimento Negociado (%)", "",
         Caption()},
        {New(c_.edtRendimentoNegociado, campo("RENDIMENTO_NEGOCIADO")), "edtRendimentoNegociado", "grpPesoVivo", "", "",
         Editor(14), Exit(*this, &Negociacao::edtRendimentoNegociadoExit)},
        {New(c_.lblRendimentoReal), "lblRendimentoReal", "grpPesoVivo", "Rendimento Real (%)", "", Caption()},
        {New(c_.edtRendimentoReal, Calculado("RENDIMENTO_REAL")), "edtRendimentoReal", "grpPesoVivo", "", "",
         Editor(14)},
        {New(c_.lblQuebraPesoViagem), "lblQuebraPesoViagem", "grpPesoVivo", "Quebra de Peso em Viagem por Cb", "",
         Caption()},
        {New(c_.edtQuebraPesoViagem, Calculado("QUEBRA_PESO_VIAGEM_CB")), "edtQuebraPesoViagem", "grpPesoVivo", "", "",
         Editor(14)},
        {New(c_.lblQuebraSobra), "lblQuebraSobra", "grpPesoVivo", "Quebra / Sobra por Cabeça", "", Caption()},
        {New(c_.edtQuebraSobra, Calculado("QUEBRA_SOBRA_CB")), "edtQuebraSobra", "grpPesoVivo", "", "", Editor(14)},
        {New(c_.lblLucroLote), "lblLucroLote", "grpPesoVivo", "Prejuízo / Lucro no Lote", "", Caption()},
        {New(c_.edtLucroLote, campo("PREJUIZO_LUCRO_LOTE")), "edtLucroLote", "grpPesoVivo", "", "", Editor(14),
         Exit(*this, &Negociacao::edtLucroLoteExit)},
        {New(c_.lblReducaoCusto), "lblReducaoCusto", "grpPesoVivo", "Aumento / Redução do Custo", "", Caption()},
        {New(c_.edtReducaoCusto, campo("AUMENTO_DIMINUICAO_CUSTO")), "edtReducaoCusto", "grpPesoVivo", "", "",
         Editor(14), Exit(*this, &Negociacao::edtReducaoCustoExit)},
        // The lots' negotiation (the header's second "Peso Vivo" page).
        {New(c_.cxGrid6,
             [this](ui::TcxGrid& g) {
                 // The view is not a row of its own, so it is made together with its grid. The
                 // detail owns it, and c_ keeps a pointer to it for ligaNegociacao and for the
                 // captions in the refusal messages.
                 c_.cxGrid6DBBandedTableView1 =
                     ui::Make<ui::TcxGridDBBandedTableView>(&contexto_.Dono, "cxGrid6DBBandedTableView1");
                 g.SetActiveView(c_.cxGrid6DBBandedTableView1);
             }),
         "cxGrid6", "TabPesoVivoLote", "", "", Fill(6, 60)},
        {New(c_.bNegociacaoPesoVivoLote, BotaoDeLista), "bNegociacaoPesoVivoLote", "TabPesoVivoLote", "Negociar",
         "Alterar Negociação Peso Vivo", Line(), On(*this, &Negociacao::bNegociacaoPesoVivoLoteClick)},
    };
}

void Negociacao::bNegociacaoPesoVivoLoteClick(ui::Component*)
{
    // The state of the button is tested again here, so a call that arrives while it is disabled
    // does nothing. A closed or empty list has no lot to put into edit.
    if (!c_.bNegociacaoPesoVivoLote->Enabled() || !Q_LoteAbateNegociacao.Active() || Q_LoteAbateNegociacao.IsEmpty())
        return;
    // This opens the edit and stores nothing; the checks and the write come when the row is
    // posted.
    Q_LoteAbateNegociacao.Edit();
}

// Checks the typed row in order: whether anything changed, whether the lot was released for
// invoicing, whether there is a farm weight. After that it refreshes the two figures that depend
// on that weight. The steps below a refusal count on Recusar not returning.
void Negociacao::Q_LoteAbateNegociacaoBeforePost(db::DataSet& d)
{
    // Nothing typed changed: the edit is given up and nothing is written. Both editable values
    // count, so a yield changed alone is saved.
    const db::Field& fazenda = d.FieldByName("PESO_FAZENDA");
    const db::Field& negociado = d.FieldByName("RENDIMENTO_NEGOCIADO");
    // Old values are compared for a row in edit. With 12000 kg and 50 % typed again over the same
    // values, the edit is cancelled before any look-up; with 51 % the post goes on.
    if (d.State() == db::DataSetState::Edit && fazenda.OldValue() == fazenda.Value() &&
        negociado.OldValue() == negociado.Value()) {
        d.Cancel();
        return;
    }
    // The release date is read from the table at this moment. The DATA_LIBERACAO_FAT in the list
    // dates from when the list was opened and would not show a lot released since then.
    const db::Variant liberado = BuscaCampo("ZEPTA_PEC.LOTE_ABATE", "DATA_LIBERACAO_FAT", "ID_LOTE_ABATE",
                                            d.FieldByName("ID_LOTE_ABATE").Value());
    if (!liberado.isNull())
        Recusar("Atenção! Operção não permitida, os dados da negociação não podem ser alterados com o Lote Liberado "
                "para Faturamento!");
    // The lot's prices are computed from the farm weight and the yield (the order's without one of
    // the lot's): a row they cannot be computed from is not stored.
    const auto titulo = [this](const char* campo) {
        // The message names the column by the caption the user sees, "Fazenda" for PESO_FAZENDA.
        return c_.cxGrid6DBBandedTableView1->GetColumnByFieldName(campo)->Caption();
    };
    // Just the farm weight is tested for null. An empty negotiated yield passes, since the order's
    // yield then stands in for it.
    if (fazenda.IsNull())
        Recusar(MensagemValorNaoPositivo("", titulo("PESO_FAZENDA")));
    const ResultadoNegociacaoLote r = CalculaNegociacaoLote({
        .PesoFazenda = fazenda.AsFloat(),
        .DescontoQuilos = d.FieldByName("DESCONTO_QUILOS").AsFloat(),
        .PesoAbate = d.FieldByName("PESO_ABATE").AsFloat(),
    });
    // Neither column is in the update statement; they are set so that the row on screen agrees
    // with the new weight without a new read. By the select's formula, 12000 kg less a discount of
    // 200 kg is 11800 kg net, and 5900 kg of carcasses on that is a yield of 50.00 %.
    d.FieldByName("PESO_FAZENDA_LIQUIDO").SetAsFloat(r.PesoFazendaLiquido);
    d.FieldByName("RENDIMENTO").SetAsFloat(r.Rendimento);
}

// The negotiation is written and committed first; the lot's prices are then regenerated from it
// (a failure of the regeneration leaves the negotiation written).
void Negociacao::Q_LoteAbateNegociacaoAfterPost(db::DataSet& d)
{
    // The lot's id is taken before the update is applied, so the price block does not depend on
    // the row the dataset stands on afterwards.
    const db::Variant lote = d.FieldByName("ID_LOTE_ABATE").Value();
    forms::AplicaNaTransacao(Q_LoteAbateNegociacao);
    // The price block runs in a transaction of its own, opened after the negotiation was applied.
    // An exception from ExecSQL passes over the commit below.
    db::OwnTransaction transacao(BaseDados());
    db::Query bloco;
    PreparaConsulta(
        bloco, "", {"begin", "  zepta_pec.pkg_ordem_compra_gado.gerar_lote_abate_preco_lote(:id_lote_abate);", "end;"});
    bloco.ParamByName("ID_LOTE_ABATE").SetValue(lote);
    bloco.ExecSQL();
    transacao.commit();
}

// Computes the order's four derived figures from its weighed carcasses and leaves them in the
// order row, which stays in edit; this method does not post it. An order must be open, because
// Ordem() dereferences the detail's row pointer.
void Negociacao::CalculaNegociacaoPesoVivo()
{
    db::Query& m = contexto_.Ordem();
    if (!m.InEditMode())
        m.Edit();
    db::Query& t = Q_TotaisNegociacaoPesoVivo;
    t.Close();
    // The origin weight and the yield go in as parameters from the edited row, so the result
    // follows what was just typed and not what is stored. With 10000 kg of origin, 9800 kg on the
    // scale, 52 % negotiated and 20 head weighing 5100 kg, the real yield is 51 %, the trip loss
    // 10 kg a head and the last figure (5200 - 5100) / 20 = 5 kg.
    t.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    t.ParamByName("PESO_ORIGEM").SetValue(m.FieldByName("PESO_ORIGEM").Value());
    t.ParamByName("RENDIMENTO_NEGOCIADO").SetValue(m.FieldByName("RENDIMENTO_NEGOCIADO").Value());
    t.Open();
    // An order without weighed carcasses gives no row, and all four figures become 0, the scale's
    // net weight included. The names in the list have to exist both in the query and in the order
    // row.
    const bool tem = !t.IsEmpty();
    for (const char* c : {"RENDIMENTO_REAL", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"})
        m.FieldByName(c).SetValue(tem ? t.FieldByName(c).Value() : db::Variant(0.0));
    t.Close();
}

void Negociacao::edtPesoOrigemExit(ui::Component*) { CalculaNegociacaoPesoVivo(); }
void Negociacao::edtRendimentoNegociadoExit(ui::Component*) { CalculaNegociacaoPesoVivo(); }
// The profit or loss of the lot and the change in cost are not parameters of the totals query.
// Leaving either one runs the same calculation from the origin weight and the yield.
void Negociacao::edtLucroLoteExit(ui::Component*) { CalculaNegociacaoPesoVivo(); }
void Negociacao::edtReducaoCustoExit(ui::Component*) { CalculaNegociacaoPesoVivo(); }

void OrdemCompraDetalheNegociacao::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    // These are the four editors that linhas() binds to typed columns; the editors of calculated
    // figures are not switched here.
    HabilitaSe(e.ValoresNegociados, c_.edtPesoOrigem, c_.edtRendimentoNegociado, c_.edtLucroLote, c_.edtReducaoCusto);
}

// The parameter of the lots' query is ID_ORDEM_COMPRA, while the totals query calls the same
// number ID_ORDEM_COMPRA_GADO.
void Negociacao::ReabreLotes() { reabre(Q_LoteAbateNegociacao, "ID_ORDEM_COMPRA", db::Variant(contexto_.IdOrdem())); }

// The post goes through the same BeforePost and AfterPost as one made in the grid, so a lot left
// in edit can still be refused, or have its prices regenerated, while the detail closes. Edit is
// the one state tested because the grid does not insert lots.
void Negociacao::PostaPendente()
{
    if (Q_LoteAbateNegociacao.State() == db::DataSetState::Edit)
        forms::PostaNaTransacao(Q_LoteAbateNegociacao);
}

} // namespace zepta::purchase_orders
