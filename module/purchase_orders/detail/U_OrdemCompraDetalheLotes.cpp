// The order detail's slaughter lots: the lot list and its grid over the focused lot's prices, the
// focused-lot step that the tab's parts follow, the lot buttons a focused lot leaves usable, the
// slaughter schedule of the day and the purchase authority recomputed after a lot changes. The
// rules themselves are pure functions (U_OrdemCompraLotesRegras.h).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotes.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/GridView.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// One row per lot of the order. EXISTE_ACERTO looks only at closed settlements: null when the lot
// has none, 0 when they are all cancelled, 1 when at least one still stands, so two closed
// settlements with one cancelled give 1. "Situação" turns to ABATIDO with the first carcass
// weighed. On a dead-weight order, a lot that has a start date but no cattle received is left out
// of the list.
const char* const kLoteAbate[] = {
    "select /*PRG# 3362*/ l.id_lote_abate, l.id_ordem_compra_gado, l.codigo_empresa, l.numero_lote \"Lote\",",
    "       l.sequencia \"Sequência\", l.data \"Data\", l.data_inicio, l.data_fim, l.data_fechamento,",
    "       substr(zepta_pec.pkg_lote_abate.currais(l.id_lote_abate), 1, 40) curral,",
    "       o.peso_morto, o.situacao situacao_oc,",
    "       substr(zepta_pec.pkg_especie_gado.especie_gado(l.id_ordem_compra_gado, null, l.id_lote_abate), 1, 200)",
    "         \"Espécie(s)\",",
    "       nvl(zepta_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate),",
    "           decode(o.id_entidade_proprietario, null, ea.nome, pe.nome)) \"Pecuarista\",",
    "       ea.nome assessor,",
    "       nvl(zepta_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate), pr.descricao) \"Procedência\",",
    "       pc.cidade, pc.uf, pc.nome_uf \"NomeUF\", pc.propriedade_rural,",
    "       zepta_pec.pkg_lote_abate.quantidade_recebida(l.id_lote_abate) \"Quantidade\",",
    "       (select nvl(sum(i.quantidade), 0) from zepta_pec.item_ordem_compra_gado i",
    "         where i.id_ordem_compra_gado = l.id_ordem_compra_gado) quantidade_prevista,",
    "       zepta_pec.pkg_lote_abate.quantidade_graxaria(l.id_lote_abate) quantidade_graxaria,",
    "       decode((select count(1) from zepta_pec.carcaca_pesagem c where c.id_lote_abate = l.id_lote_abate),",
    "              0, 'CURRAL', 'ABATIDO') \"Situação\",",
    "       nvl(l.data_liberacao_fat, l.data_liberacao_fat_wf) data_liberacao_fat,",
    "       l.data_encerramento, l.usuario_encerramento, l.observacoes_acerto, nvl(l.habilitado_ue, 0) habilitado_ue,",
    "       nvl(nvl(pc.habilitado_ue, pr.habilitado_ue), 0) propriedade_habilitado_ue,",
    "       nvl(l.situacao, 'A') situacao_lote, decode(nvl(l.situacao, 'A'), 'C', 'Sim', 'Não') "
    "situacao_lote_descricao,",
    "       l.peso_fazenda, l.rendimento_negociado,",
    "       (select case when count(1) = 0 then null",
    "                    when sum(decode(nvl(a.cancelado, 0), 0, 1, 0)) > 0 then 1 else 0 end",
    "          from zepta_pec.acerto_lote al, zepta_pec.acerto a",
    "         where al.id_lote_abate = l.id_lote_abate and a.id_acerto = al.id_acerto",
    "           and nvl(a.encerrado, 0) = 1) existe_acerto",
    "  from zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o, zepta_ven.entidade pe, zepta_ven.entidade ea,",
    "       zepta_pec.propriedade_rural pr,",
    // the first received item allocated to the lot: its property, town and state
    "       (select lc.id_lote_abate, c.descricao cidade, c.uf, es.descricao nome_uf,",
    "               rp.descricao propriedade_rural, rp.habilitado_ue",
    "          from zepta_pec.lote_abate_curral lc, zepta_pec.item_recebimento_gado ir,",
    "               zepta_pec.recebimento_gado r, zepta_pec.propriedade_rural rp, zepta_fin.cidade c,",
    "               zepta_mat.estado es",
    "         where ir.id_item_recebimento_gado = lc.id_item_recebimento_gado",
    "           and r.id_recebimento_gado = ir.id_recebimento_gado",
    "           and rp.id_propriedade_rural(+) = r.id_propriedade_rural",
    "           and c.id_cidade(+) = rp.id_cidade and es.uf(+) = c.uf",
    "           and lc.id_lote_abate_curral = (select min(x.id_lote_abate_curral)",
    "                                            from zepta_pec.lote_abate_curral x, zepta_pec.item_recebimento_gado "
    "xi",
    "                                           where x.id_lote_abate = lc.id_lote_abate",
    "                                             and xi.id_item_recebimento_gado = x.id_item_recebimento_gado)) pc",
    " where o.id_ordem_compra_gado = l.id_ordem_compra_gado",
    "   and pe.id_entidade(+) = o.id_entidade_proprietario",
    "   and ea.id_entidade(+) = o.id_entidade_acessor",
    "   and pr.id_propriedade_rural(+) = o.id_propriedade_rural",
    "   and pc.id_lote_abate(+) = l.id_lote_abate",
    "   and l.id_ordem_compra_gado = :id_ordem_compra",
    "   and (nvl(o.peso_morto, 0) <> 1 or l.data_inicio is null",
    "        or zepta_pec.pkg_lote_abate.quantidade_recebida(l.id_lote_abate) > 0)",
    " order by l.sequencia, l.id_lote_abate",
};
// The settlement remark and the EU flag are the two columns an edit of the lot row stores; a
// change to another field of the list would not reach the table through this statement. The old_
// parameter finds the row by the key as it was read.
const char* const kLoteAbateModify[] = {
    "update zepta_pec.lote_abate set observacoes_acerto = :observacoes_acerto, habilitado_ue = :habilitado_ue",
    " where id_lote_abate = :old_id_lote_abate",
};

// The lot grid's columns, in their order.
struct ColunaLote {
    // Must match the name the query returns: quoted aliases keep their case and accents
    // ("Espécie(s)"), unquoted ones come back in capitals (QUANTIDADE_GRAXARIA).
    const char* campo;
    const char* titulo;
    int largura;
};
// The field name also becomes part of the column's component name, and HABILITADO_UE,
// SITUACAO_LOTE_DESCRICAO and "Espécie(s)" are looked up by field name elsewhere in the class.
// Renaming one here means changing those lookups and the select as well.
constexpr ColunaLote kColunasLote[] = {
    {"Lote", "Lote", 60},
    {"Pecuarista", "Pecuarista", 180},
    {"Procedência", "Procedência", 160},
    {"Espécie(s)", "Espécie(s)", 120},
    {"Quantidade", "Qtde Recebida", 90},
    {"QUANTIDADE_GRAXARIA", "Graxaria", 70},
    {"Data", "Data Abate", 90},
    {"Sequência", "Sequência", 70},
    {"Situação", "Situação", 80},
    {"HABILITADO_UE", "Habilitado União Européia", 180},
    {"SITUACAO_LOTE_DESCRICAO", "Cancelado", 70},
};

} // namespace

using Lotes = OrdemCompraDetalheLotes;

// Members are built in the header's order, so botoes_ is ready before the parts that receive it,
// while the members of partes_ it names are not yet constructed: they may be named here but not
// read. The callbacks use them only later, when called. Because the lambdas capture this and the
// parts refer back to botoes_, the object must stay at one address for its whole life.
Lotes::OrdemCompraDetalheLotes(ContextoAbaLotes contexto)
    : contexto_(std::move(contexto))
    , botoes_ {.Detalhe = contexto_,
               .Lotes = q_.Q_LoteAbate,
               .Precos = partes_.Precos.Q_LoteAbatePreco,
               .GradeLotes = c_.cxGrid2DBTableView1,
               .AlteraPrecos = partes_.Precos.c_.SpeedButton1,
               .Liberar = estado_.liberado_faturamento,
               .LoginAlteracaoPrecos = partes_.Precos.estado_.login_alteracao_LoteAbatePreco,
               .LoteClicado = estado_.id_lote_abate,
               .ReleLotes = [this] { ReleLotes(); },
               .ReprocessaAlcada = [this] { ReprocessaAlcada(); },
               .AgruparPorIdade = [this] { return AgruparPorIdade(); },
               .BloqueiaGradeCarcaca = [this] { partes_.Precos.BloqueiaGradeCarcaca(); },
               .PesagensGeradas =
                   [this](bool temLote) {
                       // Rereads without the focused-lot step, since the next two lines do the
                       // part of it that is wanted here: the prices, then the buttons without
                       // opening the negotiation data.
                       ReleLotes(false);
                       partes_.Precos.AbrePrecosLote();
                       // Needs the prices just opened, because the button rules ask the prices
                       // part how many settlements the lot has.
                       AplicaEstadoBotoesLote(false);
                       // Comes after the button state, which sets this same button by its own rule
                       // and would otherwise override the enabling.
                       if (temLote)
                           partes_.Romaneio.c_.SpeedButton3->SetEnabled(true);
                   }}
    , partes_ {.Precos = OrdemCompraDetalhePrecosLote({.Detalhe = contexto_, .Lotes = q_.Q_LoteAbate}),
               .Liberacao = OrdemCompraDetalheLiberacao(botoes_),
               .Pesagens = OrdemCompraDetalhePesagens(botoes_),
               .Romaneio = OrdemCompraDetalheRomaneio(botoes_),
               .Acerto = OrdemCompraDetalheAcerto(botoes_)}
{
}

// The lot and lot-price grids' events and the lot buttons, bound once the grids have their columns.
ui::table::Table Lotes::linhas()
{
    using namespace ui::table;
    using namespace controles;
    // The lots' grid with its view and menu.
    const auto grade = [this](ui::TcxGrid& g) {
        // The view has to exist, under exactly this name, before the last rows of the table run,
        // as they bind its events by name.
        c_.cxGrid2DBTableView1 = ui::Make<ui::TcxGridDBTableView>(&contexto_.Dono, "cxGrid2DBTableView1");
        g.SetActiveView(c_.cxGrid2DBTableView1);
        c_.PopupMenu6 = ui::Make<ui::TPopupMenu>(&contexto_.Dono, "PopupMenu6");
        c_.Adiciona5 = c_.PopupMenu6->AddItem("Adiciona5", "&Adiciona", ui::VK_INSERT);
        c_.Exclui5 = c_.PopupMenu6->AddItem("Exclui5", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
        c_.Detalhes1 = c_.PopupMenu6->AddItem("Detalhes1", "&Detalhes");
        c_.MenuItem12 = c_.PopupMenu6->AddItem("MenuItem12", "&Pesagens");
        // Created under the name that the last Bind row uses to give the item its handler; its
        // shortcut comes later, through DefineAtalhoVisualizar.
        c_.Visualizar1 = c_.PopupMenu6->AddItem("Visualizar1", "Visualizar Tudo");
        g.SetPopupMenu(c_.PopupMenu6);
    };
    // The rows of the parts go in the bars' order.
    return Join({
        Table {
            // The lots over their prices.
            {Group(), "grpBotoesLote", "TabSheet12", "", "", Line()},
            {New(c_.SpeedButton39, BotaoDeLista), "SpeedButton39", "grpBotoesLote", "Cadastrar Escala de Abate",
             "Cadastrar Escala de Abate", Beside(), On(*this, &Lotes::SpeedButton39Click)},
        },
        partes_.Liberacao.linhas(),
        partes_.Acerto.linhas(),
        Table {
            {Spring(), "", "grpBotoesLote", "", "", Beside()},
            {New(c_.cxGrid2, grade), "cxGrid2", "TabSheet12", "", "", Fill(4, 80)},
            {New(c_.gbObsAcerto), "gbObsAcerto", "TabSheet12", "Observação para o Acerto", "", Line()},
            {New(c_.DBMemoObsAcerto, [](ui::TDBMemo& m) { m.SetDataField("OBSERVACOES_ACERTO"); }), "DBMemoObsAcerto",
             "gbObsAcerto", "", "", Fill(1, 80)},
            {Group(), "grpBotoesPreco", "TabSheet12", "", "", Line()},
        },
        partes_.Precos.linhasBotao(),
        partes_.Pesagens.linhas(),
        partes_.Romaneio.linhas(),
        Table {
            {Spring(), "", "grpBotoesPreco", "", "", Beside()},
        },
        partes_.Precos.linhasPaginas(),
        Table {
            Bind("cxGrid2DBTableView1",
                 {When(&ui::TcxGridDBTableView::OnCustomDrawCell, *this, &Lotes::cxGrid2DBTableView1CustomDrawCell),
                  When(&ui::TcxGridDBTableView::OnFocusedRecordChanged, *this,
                       &Lotes::cxGrid2DBTableView1FocusedRecordChanged),
                  When(&ui::TcxGridDBTableView::OnSelectionChanged, *this, &Lotes::cxGrid2DBTableView1SelectionChanged),
                  Clicks(&ui::TcxGridDBTableView::OnCellDblClick, "SpeedButton39")}),
            Bind("Visualizar1", On(partes_.Pesagens, &OrdemCompraDetalhePesagens::Visualizar1Click)),
        },
    });
}

// Prepares the lot list and its events, then lets the prices and weighings parts prepare theirs.
// No lot is read here; that waits for ReabreLotes, which supplies the order's id.
void Lotes::criaConsultasLotes()
{
    PreparaConsulta(q_.Q_LoteAbate, "Q_LoteAbate", kLoteAbate);
    // With cached updates a Post changes only the rows in memory. The after-post step below is
    // what applies them to the database, and CancelUpdates can still drop those that were not
    // applied.
    q_.Q_LoteAbate.SetCachedUpdates(true);
    q_.Upd_LoteAbate_obsAcerto.Name = "Upd_LoteAbate_obsAcerto";
    q_.Upd_LoteAbate_obsAcerto.ModifySQL().SetLines(kLoteAbateModify);
    q_.Q_LoteAbate.SetUpdateObject(&q_.Upd_LoteAbate_obsAcerto);
    q_.DS_LoteAbate.SetDataSet(&q_.Q_LoteAbate);
    q_.Q_LoteAbate.AfterPost = [this](db::DataSet&) { Q_LoteAbateAfterPost(); };
    // A new lot gets its key from the database sequence at once, so the id is known before the row
    // is posted, and it starts with the order's slaughter date.
    q_.Q_LoteAbate.AfterInsert = [this](db::DataSet& l) {
        l.FieldByName("ID_LOTE_ABATE").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_LOTE_ABATE"));
        l.FieldByName("DATA").SetValue(contexto_.Ordem().FieldByName("Data Abate").Value());
    };
    // A deletion changes the order's authority just as a stored lot does, but it does not pass
    // through the after-post step, so the recomputation is hooked here too.
    q_.Q_LoteAbate.AfterDelete = [this](db::DataSet&) { reprocessaAlcadaDosLotes(); };

    partes_.Precos.criaConsultas();
    partes_.Pesagens.criaConsultas();
}

// Must run after the rows of linhas() have been built: it dereferences the controls they create,
// which are null until then. The columns are made here, so whatever looks one up by field name
// also depends on this step.
void Lotes::ligaLotes()
{
    c_.DBMemoObsAcerto->SetDataSource(&q_.DS_LoteAbate);
    c_.cxGrid2DBTableView1->SetDataSource(&q_.DS_LoteAbate);
    ui::TcxGridDBTableView& lotes = *c_.cxGrid2DBTableView1;
    for (const ColunaLote& c : kColunasLote) {
        // The name is the view's name followed by the field's, for example
        // "cxGrid2DBTableView1HABILITADO_UE", which is the name the event binding further down
        // looks for.
        ui::TcxGridDBColumn* col = lotes.CreateColumn(std::string("cxGrid2DBTableView1") + c.campo);
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetWidth(c.largura);
        // Every column starts read-only; the EU flag alone is opened below, and each lot focused
        // later decides again whether it stays open.
        col->SetEditable(false);
    }
    lotes.OptionsData.Inserting = false;
    lotes.OptionsData.Deleting = false;
    lotes.OptionsView.GroupByBox = false;
    if (ui::TcxGridDBColumn* ue = lotes.GetColumnByFieldName("HABILITADO_UE")) {
        ue->SetEditable(true);
        ue->Properties.Kind = ui::EditorKind::CheckBox;
        // The flag is a number in the table, so the check box is mapped to 1 and 0. The select
        // turns a null into 0, which shows as unchecked.
        ue->Properties.ValueChecked = "1";
        ue->Properties.ValueUnchecked = "0";
    }
    partes_.Precos.ligaGrade();
    partes_.Acerto.ligaAcerto();

    // Built apart from the rows of linhas() because the column it binds exists only once the loop
    // above has run.
    ui::table::Build(contexto_.Dono,
                     {ui::table::Bind("cxGrid2DBTableView1HABILITADO_UE",
                                      ui::table::When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnChange,
                                                      *this, &Lotes::cxGrid2DBTableView1HABILITADO_UEChange))});
    partes_.Pesagens.c_.SpeedButton2->SetVisible(false);
    partes_.Romaneio.c_.SpeedButton3->SetHint("Imprime Romaneio de Abate");
    partes_.Romaneio.c_.SpeedButton3->SetHint("Imprime Romaneio de Abate");
    partes_.Liberacao.c_.btnCancelaLote->SetHint("Cancelar o Lote para o faturamento");
    partes_.Liberacao.c_.btnRetornaLote->SetHint("Retornar o Lote para o faturamento");
    // A starting hint; AplicaEstadoBotoesLote replaces it whenever the focused lot settles whether
    // the button releases or undoes.
    partes_.Liberacao.c_.b_LiberaFaturamento->SetHint("Libera Ordem de Compra para o Faturamento.");
}

// The EU flag is posted at once, so the after-post step stores it.
void Lotes::cxGrid2DBTableView1HABILITADO_UEChange()
{
    // The post triggers Q_LoteAbateAfterPost, which stores the row, recomputes the value panel and
    // then the authority. The edit-mode test keeps a change event that arrives with no row in edit
    // from posting.
    if (q_.Q_LoteAbate.InEditMode())
        q_.Q_LoteAbate.Post();
}

// Remembers the lot only while exactly one row is selected. Extending the selection keeps the
// earlier id: clicking lot 10 and then adding lot 11 leaves 10 remembered. The parts reach this
// value through botoes_.LoteClicado.
void Lotes::cxGrid2DBTableView1SelectionChanged(ui::TcxGridDBTableView& View)
{
    if (View.SelectedRowCount() == 1 && q_.Q_LoteAbate.Active() && !q_.Q_LoteAbate.IsEmpty())
        estado_.id_lote_abate = q_.Q_LoteAbate.FieldByName("ID_LOTE_ABATE").AsFloat();
}

// Lots whose situation column reads "Sim" in red.
void Lotes::cxGrid2DBTableView1CustomDrawCell(ui::TcxGridDBTableView& View, int Linha, ui::TcxGridDBColumn&,
                                              ui::CellStyle& Estilo)
{
    // Reads the value of the row being drawn from the view, as the dataset stands on the focused
    // row whichever line is painted. Black is set explicitly for the other rows.
    if (ui::TcxGridDBColumn* s = View.GetColumnByFieldName("SITUACAO_LOTE_DESCRICAO"))
        Estilo.fontColor = View.Value(Linha, *s).asText() == "Sim" ? ui::clRed : ui::clBlack;
}

// Reads the company's parameter on each call. The answer is yes only for a stored 1: no parameter
// row, a null or another number all mean no grouping.
bool Lotes::AgruparPorIdade()
{
    db::Query q;
    PreparaConsulta(q,
                    "select acerto_por_idade_animal from zepta_pec.parametro_ordem_compra_gado"
                    " where codigo_empresa = :codigo_empresa");
    // The company dataset may be closed or empty, in which case the order's own company is used.
    q.ParamByName("codigo_empresa")
        .SetValue(contexto_.Empresa().Active() && !contexto_.Empresa().IsEmpty()
                      ? contexto_.Empresa().FieldByName("CODIGO_EMPRESA").Value()
                      : contexto_.Ordem().FieldByName("Empresa").Value());
    q.Open();
    return !q.IsEmpty() && !q.FieldByName("ACERTO_POR_IDADE_ANIMAL").IsNull() &&
        q.FieldByName("ACERTO_POR_IDADE_ANIMAL").AsInteger() == 1;
}

// The order matters: the posted row is applied first, so that the value panel and the authority,
// both computed after it, work from the stored lot rather than the one held in memory.
void Lotes::Q_LoteAbateAfterPost()
{
    forms::AplicaNaTransacao(q_.Q_LoteAbate);
    AbreTotalLAPreco();
    reprocessaAlcadaDosLotes();
}

// The guarded way to the recomputation: it does nothing when the authority parameter is off or
// when the order is pending or cancelled. ReprocessaAlcada tests none of this, so a part that
// calls it through botoes_ must decide for itself.
void Lotes::reprocessaAlcadaDosLotes()
{
    const std::string situacao = contexto_.Ordem().FieldByName("Situação").AsString();
    if (parametro(contexto_.Parametros, "ATIVA_ALCADA_COMPRA", 1) && situacao != kPendente && situacao != kCancelada)
        ReprocessaAlcada();
}

void Lotes::ReprocessaAlcada()
{
    // the authority's balances are committed on their own, as the package does
    db::OwnTransaction transacao(BaseDados());
    // The work is done by a stored procedure that takes the company and the order. The commit
    // below is reached only when the call succeeds; an exception passes on to the caller.
    db::Query bloco;
    PreparaConsulta(bloco,
                    "begin zepta_pec.pkg_alcada_compra_diaria.reprocessa_saldo_pela_oc(:p_codigo_empresa,"
                    " :p_id_ordem_compra_gado); end;");
    bloco.ParamByName("P_CODIGO_EMPRESA").SetValue(contexto_.Ordem().FieldByName("Empresa").Value());
    bloco.ParamByName("P_ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    bloco.ExecSQL();
    transacao.commit();
}

// ---- focusing a lot ----

bool Lotes::temLote() const { return q_.Q_LoteAbate.Active() && !q_.Q_LoteAbate.IsEmpty(); }

// Runs as the grid's event and is also called directly after the list is reread. The prices come
// first because both button steps ask the prices part about the lot now focused: its settlements
// in one, whether it has prices in the other. With no lot it still runs, and temLote() turns the
// lot-dependent answers to false.
void Lotes::cxGrid2DBTableView1FocusedRecordChanged()
{
    partes_.Precos.AbrePrecosLote();
    AplicaEstadoBotoesLote(true);
    partes_.Precos.FocaLote(temLote());
    // The EU flag can be ticked only when the lot's property is itself EU-enabled; the select
    // gives 0 when neither the received item's property nor the order's one says so.
    if (ui::TcxGridDBColumn* ue = c_.cxGrid2DBTableView1->GetColumnByFieldName("HABILITADO_UE"))
        ue->SetEditable(temLote() && q_.Q_LoteAbate.FieldByName("PROPRIEDADE_HABILITADO_UE").AsInteger() != 0);
    HabilitaBotoesPorAlcada();
}

// The focused id is taken before the reopening, which loses the position, and the list is then
// moved back to it. With no focused lot there is nothing to look for. Passing false leaves prices
// and buttons to the caller.
void Lotes::ReleLotes(bool botoes)
{
    const db::Variant lote = LoteFocado();
    ReabreLotes();
    if (!lote.isNull())
        q_.Q_LoteAbate.Locate("ID_LOTE_ABATE", lote);
    if (botoes)
        cxGrid2DBTableView1FocusedRecordChanged();
}

// Collects the facts of the focused lot, has EstadoBotoesLote decide, and spreads the result over
// the parts. Results that are optional mean "leave as it is" when empty, so a control can keep the
// state an earlier lot or step gave it.
void Lotes::AplicaEstadoBotoesLote(bool negociacao)
{
    const bool temLote = this->temLote();
    // Each fact read from the lot is guarded by temLote, so an empty list yields false without
    // touching its fields. Dead weight belongs to the order and is read in either case.
    const BotoesLote b =
        EstadoBotoesLote({.TemLote = temLote,
                          .ExisteAcerto = temLote && q_.Q_LoteAbate.FieldByName("EXISTE_ACERTO").AsInteger() == 1,
                          .AcertoNaoCancelado = temLote && partes_.Precos.AcertosDoLote() > 0,
                          .Encerrado = temLote && !q_.Q_LoteAbate.FieldByName("DATA_ENCERRAMENTO").IsNull(),
                          .PesoMorto = contexto_.Ordem().FieldByName("Peso Morto").AsInteger() == 1,
                          .Liberado = temLote && !q_.Q_LoteAbate.FieldByName("DATA_LIBERACAO_FAT").IsNull()});
    partes_.Precos.HabilitaAlteracao(b.AlteraPrecos);
    partes_.Liberacao.c_.b_LiberaFaturamento->SetEnabled(b.Liberacao);
    // The flag, the picture and the hint change together, so what the button shows matches what
    // estado_ says it will do; the release part receives that flag through botoes_.Liberar.
    if (b.Libera) {
        estado_.liberado_faturamento = *b.Libera;
        partes_.Liberacao.c_.b_LiberaFaturamento->SetGlyph(*b.Libera ? FiguraLiberacao(true) : FiguraLiberacao(false));
        partes_.Liberacao.c_.b_LiberaFaturamento->SetHint(
            *b.Libera ? "Libera Ordem de Compra para o Faturamento."
                      : "Desfaz Liberação da Ordem de Compra para o Faturamento.");
    }
    contexto_.HabilitaValorComissao(b.Comissao);
    // Locking is passed on at any time, opening only on request. With negociacao false, a result
    // of true is ignored, a result of false still locks the data, and an empty one changes
    // nothing.
    if (b.Negociacao && (negociacao || !*b.Negociacao))
        contexto_.LiberaDadosNegociacao(*b.Negociacao);
    partes_.Pesagens.c_.SpeedButton2->SetEnabled(b.Pesagem);
    partes_.Romaneio.c_.SpeedButton3->SetEnabled(b.Romaneio);
    if (b.Reclassificacao)
        partes_.Pesagens.c_.SpeedButton4->SetEnabled(*b.Reclassificacao);
    if (b.RelatorioAcerto)
        partes_.Acerto.c_.SpeedButton5->SetEnabled(*b.RelatorioAcerto);
}

// Entering the tab first stores an order being edited, so that the lots and prices are read
// against saved data, then puts it back in edit for the user to go on. A new order still in insert
// state, or one with an active settlement, is not saved here.
void Lotes::AbaLotes()
{
    if (!contexto_.ExisteAcertoAtivo() && contexto_.Ordem().State() == db::DataSetState::Edit) {
        contexto_.Grava();
        contexto_.Ordem().Edit();
    }
    ReabreLotes();
    partes_.Precos.AbreAba(AgruparPorIdade());
    // Called directly so that prices and buttons match the reread list without waiting for the
    // grid to report a focus change. It needs the lots open and the prices page prepared by the
    // two steps above.
    cxGrid2DBTableView1FocusedRecordChanged();
    contexto_.DigitaValorComissao();
    partes_.Precos.BloqueiaGradeCarcaca();
}

// The order is saved before the dialog opens, so the dialog works on stored data, and is put back
// in edit so that the user can go on typing.
void Lotes::SpeedButton39Click(ui::Component*)
{
    if (contexto_.Ordem().InEditMode()) {
        contexto_.Grava();
        contexto_.Ordem().Edit();
    }
    const db::Query& lote = q_.Q_LoteAbate;
    // The focused lot's date decides which day's schedule opens; without a lot, or when its date
    // is null, the order's slaughter date is used. A lot dated the 12th in an order dated the 10th
    // opens the 12th.
    const bool comData = lote.Active() && !lote.IsEmpty() && !lote.FieldByName("DATA").IsNull();
    const EscalaDaOrdem ordem {.Ordem = contexto_.IdOrdem(),
                               .Pecuarista = contexto_.Ordem().FieldByName("Pecuarista").AsString(),
                               .Linha = contexto_.Ordem().FieldByName("ID_LINHA_PRODUCAO").AsFloat(),
                               .Data = comData ? DataOuNada(lote.FieldByName("DATA"))
                                               : DataOuNada(contexto_.Ordem().FieldByName("Data Abate"))};
    // The dialog may already have changed lots when it fails, so the list and the focused-lot step
    // are refreshed on that path too, before the exception goes on to the caller.
    try {
        ComDialogo<TF_OrdemCompraAlteraEscalaAbate>(&contexto_.Dono, [&](TF_OrdemCompraAlteraEscalaAbate& e) {
            e.Prepara(ordem);
            // Keeps the list behind the dialog current after each deletion. Prices and buttons
            // wait for the focused-lot step that follows the dialog.
            e.AoExcluirLote = [this] { ReabreLotes(); };
            e.ShowModal();
        });
    } catch (...) {
        ReabreLotes();
        cxGrid2DBTableView1FocusedRecordChanged();
        throw;
    }
    // the lot buttons and prices follow the lot the reopened list focuses
    ReabreLotes();
    cxGrid2DBTableView1FocusedRecordChanged();
}

// Depends on the focused lot and on its prices being open, so it closes the focused-lot step.
// Without the authority both buttons are hidden and the lot is not examined.
void Lotes::HabilitaBotoesPorAlcada()
{
    if (!parametro(contexto_.Parametros, "ATIVA_ALCADA_COMPRA", 1)) {
        partes_.Liberacao.c_.btnCancelaLote->SetVisible(false);
        partes_.Liberacao.c_.btnRetornaLote->SetVisible(false);
        return;
    }
    // A lot may be cancelled or returned only while nothing hangs on it: no cattle received and no
    // prices. One head received, or a single price, is enough to disable both buttons.
    const bool livre =
        temLote() && q_.Q_LoteAbate.FieldByName("Quantidade").AsFloat() == 0 && !partes_.Precos.TemPrecos();
    // The select reads a null situation as A. A shows the cancel button and C the return button,
    // so the two are never visible together; with no lot the text is empty and both are hidden.
    const std::string situacao = temLote() ? q_.Q_LoteAbate.FieldByName("SITUACAO_LOTE").AsString() : "";
    partes_.Liberacao.c_.btnCancelaLote->SetEnabled(livre);
    partes_.Liberacao.c_.btnRetornaLote->SetEnabled(livre);
    partes_.Liberacao.c_.btnCancelaLote->SetVisible(situacao == "A");
    partes_.Liberacao.c_.btnRetornaLote->SetVisible(situacao == "C");
}

// A closed settlement only locks here: when the flag is false the slip button and the menu items
// stay as they were. The slip button is also set by AplicaEstadoBotoesLote, so the later of the
// two calls decides its state.
void Lotes::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.Acerto, partes_.Acerto.c_.btnAcerto);
    if (e.AcertoEncerrado)
        Habilita(false, partes_.Romaneio.c_.SpeedButton3, c_.Adiciona5, c_.Exclui5, c_.Detalhes1, c_.MenuItem12);
}

void Lotes::GravaEmEdicao() { forms::GravaSeEmEdicao(q_.Q_LoteAbate); }

// Binds the order's id to the list's one parameter. It neither returns to the lot that was focused
// nor refreshes the buttons; callers that need this use ReleLotes or run the focused-lot step
// afterwards.
void Lotes::ReabreLotes() { reabre(q_.Q_LoteAbate, "ID_ORDEM_COMPRA", db::Variant(contexto_.IdOrdem())); }

// Tests the row the list stands on, which is the first one only just after a reopening. Either of
// the two release dates the select combines is enough for a yes.
bool Lotes::FaturamentoLiberado() const
{
    return temLote() && !q_.Q_LoteAbate.FieldByName("DATA_LIBERACAO_FAT").IsNull();
}

// True only for a closed settlement that is not cancelled, as EXISTE_ACERTO defines it; an open
// settlement does not count.
bool Lotes::LoteComAcerto() const { return temLote() && q_.Q_LoteAbate.FieldByName("EXISTE_ACERTO").AsInteger() == 1; }

// Returning a null variant rather than 0 lets callers such as ReleLotes tell "no lot" from an id.
db::Variant Lotes::LoteFocado() const
{
    return temLote() ? q_.Q_LoteAbate.FieldByName("ID_LOTE_ABATE").Value() : db::Variant();
}

void Lotes::AbreTotalLAPreco() { partes_.Precos.AbreTotalLAPreco(); }

void Lotes::MostraPesoVivo(bool mostra) { partes_.Precos.MostraPesoVivo(mostra); }

void Lotes::MostraPrecosPesoMorto() { partes_.Precos.MostraPrecosPesoMorto(); }

void Lotes::LigaPainelTotais(std::span<const std::pair<ui::TDBText*, const char*>> painel)
{
    partes_.Precos.LigaPainelTotais(painel);
}

// The remark memo is the tab's one data control tied to the lot list outside the grids, so
// comparing the pointer is enough.
bool Lotes::MostraListaDaAba(const ui::Component* controle) const { return controle == c_.DBMemoObsAcerto; }

void Lotes::DefineAtalhoVisualizar(const std::string& tecla) { c_.Visualizar1->SetShortCut(ui::TextToShortCut(tecla)); }

void Lotes::MostraDescontoFunrural(bool mostra) { partes_.Precos.MostraDescontoFunrural(mostra); }

// Showing the EU column costs width, so the species column gives up 100: 54 with the programme,
// 154 without. Either value replaces the 120 set when the columns were created. Must run after
// ligaLotes, since a column not yet made is silently skipped.
void Lotes::MostraProgramaBonus(bool bonus)
{
    if (ui::TcxGridDBColumn* ue = c_.cxGrid2DBTableView1->GetColumnByFieldName("HABILITADO_UE"))
        ue->SetVisible(bonus);
    if (ui::TcxGridDBColumn* especies = c_.cxGrid2DBTableView1->GetColumnByFieldName("Espécie(s)"))
        especies->SetWidth(bonus ? 54 : 154);
}

void Lotes::HabilitaGrades()
{
    c_.cxGrid2->SetEnabled(true);
    partes_.Precos.HabilitaGrade();
}

void Lotes::ZeraQuantidadeInicial() { partes_.Precos.ZeraQuantidadeInicial(); }

// Lots are stored before their prices. No transaction is opened here, so both belong to the
// caller's and stand or fall with the rest of the detail's save.
void Lotes::GravaPendentesNaTransacao()
{
    forms::GravaPendentesNaTransacao(q_.Q_LoteAbate);
    partes_.Precos.GravaPendentesNaTransacao();
}

// Prices go first, then the lot, and the lot only when its row is still in edit; one merely
// browsed is left alone.
void Lotes::PostaPendentes()
{
    partes_.Precos.PostaPendentes();
    if (q_.Q_LoteAbate.InEditMode())
        forms::PostaNaTransacao(q_.Q_LoteAbate);
}

bool Lotes::NaoGravados() const { return forms::NaoGravados(q_.Q_LoteAbate) || partes_.Precos.NaoGravados(); }

// Drops the prices part's unstored rows and then the lots' cached updates, the same two sets
// NaoGravados checks, so nothing it reported is left pending in one of them.
void Lotes::DescartaNaoGravados()
{
    partes_.Precos.DescartaNaoGravados();
    q_.Q_LoteAbate.CancelUpdates();
}

void Lotes::GravaPrecoEmEdicao() { partes_.Precos.GravaPrecoEmEdicao(); }

void Lotes::FocaLotes() { FocaSePuder(c_.cxGrid2); }

} // namespace zepta::purchase_orders
