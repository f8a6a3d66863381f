// The lots tab's prices of the focused lot: the lot-price list and its save rule, the cells of the
// lot-price grid with net weight, total and Funrural recomputed, the focused lot's value panel and
// the supervised price-edit mode. The rules themselves are pure functions (U_OrdemCompraLotesRegras.h).
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePrecosLote.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_DominioCampo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_Recusa.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The rows of the lot and, repeated on each, the list's totals and the lot's settlement values:
// expenses, Funrural (none on a Funrural-free order), withheld income tax (tax type 5) and CSLL
// (tax type 11) credited on the settlements' entry invoices.
const char* const kLoteAbatePreco[] = {
    "select /*PRG# 3362*/ x.*, round(sum(x.total) over (), 2) total_geral, sum(x.quantidade) over () quantidade_total,",
    "       decode(x.funrural, 0, sum(nvl(x.valor_desconto_funrural, 0)) over (), x.funrural) valor_funrural,",
    "       round(sum(x.total) over (), 2) - x.despesas - x.valor_adiantamento",
    "         - decode(x.funrural, 0, sum(nvl(x.valor_desconto_funrural, 0)) over (), x.funrural)",
    "         - x.valor_irrf - x.valor_csll valor_total_geral,",
    "       case when sum(x.total) over () = 0 then 0",
    "            else round(sum(x.total) over (partition by x.id_especie_gado) * 100 / sum(x.total) over (), 2)",
    "       end percentual_especie,",
    "       case when sum(x.total) over () = 0 then 0",
    "            else round(x.total * 100 / sum(x.total) over (), 2) end percentual_total",
    "  from (",
    "select p.id_lote_abate_preco, p.id_lote_abate, p.tipo_peso,",
    "       decode(p.tipo_peso, 'M', 'Morto', 'Vivo') \"Tipo Peso\",",
    "       p.id_classificacao_pesagem, c.descricao classificacao, p.id_especie_gado, e.descricao \"ESPECIE PESAGEM\",",
    "       decode(c.tipo_desconto, 'P', c.valor_desconto,",
    "              zepta_pec.pkg_classificacao_pesagem.valor_desconto_por_indice(c.id_classificacao_pesagem,",
    "                                                                            o.codigo_indice)) "
    "desconto_classificacao,",
    "       case when c.tipo_desconto = 'P' then '%' when c.valor_desconto is not null",
    "            then zepta_fin.pkg_indice.cifra_moeda(o.codigo_indice) end unidade_desconto,",
    "       p.id_tipificacao_gado, substr(t.descricao, 1, 3) tipificacao, t.descricao tipificacao_normal,",
    "       decode(p.tipo_peso, 'V', 0, nvl(t.desconto, 0)) desconto, nvl(p.desconto, 0) \"DESCONTO EFETUADO\",",
    "       p.id_qualidade_carcaca, q.descricao, p.id_idade, p.id_idade faixa_idade, i.descricao desc_idade,",
    "       p.quantidade, nvl(p.quantidade_acerto, p.quantidade) quantidade_acerto,",
    "       p.peso, p.peso_liquido, p.desconto_peso, p.percentual_aproveitamento,",
    "       p.valor_unitario_original, p.valor_unitario,",
    "       nvl(p.valor_unitario_original, 0) - round(nvl(p.valor_unitario_original, 0) * nvl(p.desconto, 0) / 100, 2)",
    "         + round(decode(p.tipo_bonus, 'V', nvl(p.valor_bonus, 0),",
    "                        nvl(p.valor_unitario_original, 0) * nvl(p.valor_bonus, 0) / 100), 2) unitario_calculado,",
    "       p.tipo_bonus, p.valor_bonus,",
    "       decode(p.tipo_bonus, 'P', '%', zepta_fin.pkg_indice.cifra_moeda(o.codigo_indice)) unidade_bonus,",
    "       round(nvl(p.peso_liquido, 0) * nvl(p.valor_unitario, 0)",
    "         / decode(zepta_pec.pkg_param_ordem_compra_gado.unidade_compra(:codigo_empresa), '@', 15, 1), 4) total,",
    "       p.id_especie_gado_nota, en.descricao especie_nota, p.especie_pauta, ep.descricao desc_especie_pauta,",
    "       p.valor_desconto_funrural, decode(nvl(p.rastreado, 0), 0, 'N', 'S') rastreado,",
    "       p.id_lote_abate_preco_condenacao, p.justificativa_alteracao_valor, p.situacao_aprovacao,",
    "       p.id_motivo_reclassificacao, nvl(:adiantamento, 0) valor_adiantamento,",
    "       nvl((select sum(nvl(a.despesas, 0)) from zepta_pec.acerto_lote al, zepta_pec.acerto a",
    "             where al.id_lote_abate = l.id_lote_abate and a.id_acerto = al.id_acerto",
    "               and nvl(a.cancelado, 0) = 0), 0) despesas,",
    "       decode(nvl(o.funrural_livre, 0), 1, 0,",
    "              nvl((select sum(nvl(a.funrural, 0)) from zepta_pec.acerto_lote al, zepta_pec.acerto a",
    "                    where al.id_lote_abate = l.id_lote_abate and a.id_acerto = al.id_acerto",
    "                      and nvl(a.cancelado, 0) = 0), 0)) funrural,",
    "       nvl((select sum(nvl(te.imposto_creditado, 0))",
    "              from zepta_pec.acerto_lote al, zepta_pec.acerto_nota_fiscal an, zepta_mat.tributacao_entrada te",
    "             where al.id_lote_abate = l.id_lote_abate and an.id_acerto = al.id_acerto",
    "               and nvl(an.tipo_nota, ' ') <> 'C' and te.sequencial_nota_entrada = an.sequencial_nota_entrada",
    "               and te.tipo_imposto = 5 and te.tipo_tributacao = 1), 0) valor_irrf,",
    "       nvl((select sum(nvl(te.imposto_creditado, 0))",
    "              from zepta_pec.acerto_lote al, zepta_pec.acerto_nota_fiscal an, zepta_mat.tributacao_entrada te",
    "             where al.id_lote_abate = l.id_lote_abate and an.id_acerto = al.id_acerto",
    "               and nvl(an.tipo_nota, ' ') <> 'C' and te.sequencial_nota_entrada = an.sequencial_nota_entrada",
    "               and te.tipo_imposto = 11 and te.tipo_tributacao = 1), 0) valor_csll",
    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o,",
    "       zepta_pec.classificacao_pesagem c, zepta_pec.especie_gado e, zepta_pec.tipificacao_gado t,",
    "       zepta_pec.qualidade_carcaca q, zepta_pec.especie_gado en, zepta_pec.especie_gado ep, zepta_pec.idade i",
    " where l.id_lote_abate = p.id_lote_abate",
    "   and o.id_ordem_compra_gado = l.id_ordem_compra_gado",
    "   and c.id_classificacao_pesagem(+) = p.id_classificacao_pesagem",
    "   and e.id_especie_gado(+) = p.id_especie_gado",
    "   and t.id_tipificacao_gado(+) = p.id_tipificacao_gado",
    "   and q.id_qualidade_carcaca(+) = p.id_qualidade_carcaca",
    "   and en.id_especie_gado(+) = p.id_especie_gado_nota",
    "   and ep.id_especie_gado(+) = p.especie_pauta",
    "   and i.id_idade(+) = p.id_idade",
    "   and l.codigo_empresa = :codigo_empresa",
    "   and l.id_ordem_compra_gado = :id_ordem_compra_gado",
    "   and p.id_lote_abate = :id_lote_abate",
    "   and p.quantidade > 0",
    "   and p.tipo_peso = nvl(:tipo_peso, p.tipo_peso)",
    "   and (p.tipo_peso = decode(nvl(o.peso_morto, 0), 1, 'M', 'V') or p.tipo_peso = 'M')",
    "       ) x",
    " order by x.tipo_peso, x.id_especie_gado, x.id_lote_abate_preco",
};
// Cached updates bind these parameters from the row's fields by name, which is why the parameter
// with a space in it is quoted; the old_ prefix gives the key as it was read. TOTAL,
// UNITARIO_CALCULADO and the percentages are not stored here: the list's query works them out
// again at each open. An empty Funrural discount is stored as 0.
const char* const kLoteAbatePrecoModify[] = {
    "update zepta_pec.lote_abate_preco set quantidade = :quantidade, desconto = :\"DESCONTO EFETUADO\",",
    "  peso_liquido = :peso_liquido, id_especie_gado_nota = :id_especie_gado_nota, especie_pauta = :especie_pauta,",
    "  valor_unitario = :valor_unitario, quantidade_acerto = :quantidade_acerto, peso = :peso,",
    "  valor_desconto_funrural = nvl(:valor_desconto_funrural, 0),",
    "  percentual_aproveitamento = :percentual_aproveitamento, id_classificacao_pesagem = :id_classificacao_pesagem,",
    "  id_tipificacao_gado = :id_tipificacao_gado, id_qualidade_carcaca = :id_qualidade_carcaca,",
    "  valor_unitario_original = :valor_unitario_original,",
    "  justificativa_alteracao_valor = :justificativa_alteracao_valor,",
    "  id_motivo_reclassificacao = :id_motivo_reclassificacao",
    " where id_lote_abate_preco = :old_id_lote_abate_preco",
};

// The lot's prices of the order's weight type, the seller's and the lot's bonus percentages,
// and the Funrural of the lot's settlements (each shared among the settlement's lots).
const char* const kValorLotePrecos =
    "select /*PRG# 3362*/ nvl(p.id_especie_gado_nota, 0) id_especie_gado_nota, nvl(p.peso_liquido, 0) peso_liquido,"
    "       nvl(p.valor_unitario, 0) valor_unitario, nvl(p.quantidade_acerto, p.quantidade) quantidade_acerto"
    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o"
    " where l.id_lote_abate = p.id_lote_abate and o.id_ordem_compra_gado = l.id_ordem_compra_gado"
    "   and p.id_lote_abate = :id_lote_abate and l.id_ordem_compra_gado = :id_ordem_compra_gado"
    "   and p.quantidade > 0 and p.tipo_peso = decode(nvl(o.peso_morto, 0), 1, 'M', 'V')";
// The percentages come from scalar subqueries, so a lot without bonus rows still returns one row,
// with zeros. Each subquery must find at most one row, or Oracle refuses the statement. The
// quality percentage adds weight, finish and age: 1 + 0.5 + nothing gives 1.5.
const char* const kValorLoteBonus =
    "select /*PRG# 3362*/ nvl((select b.percentual_fidelidade from zepta_pec.bonus_pecuarista b"
    "                          where b.id_entidade = o.id_entidade_proprietario), 0) percentual_fidelidade,"
    "       nvl((select b.percentual_ue from zepta_pec.bonus_pecuarista_lote b"
    "             where b.id_lote_abate = l.id_lote_abate), 0) percentual_ue,"
    "       nvl((select nvl(b.percentual_peso, 0) + nvl(b.percentual_acabamento, 0) + nvl(b.percentual_idade, 0)"
    "              from zepta_pec.bonus_pecuarista_lote b where b.id_lote_abate = l.id_lote_abate), 0)"
    "         percentual_qualidade"
    "  from zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o"
    " where o.id_ordem_compra_gado = l.id_ordem_compra_gado and l.id_lote_abate = :id_lote_abate";
// One row per settlement of the lot that is not cancelled, with the number of lots that settlement
// covers; AbreTotalLAPreco does the division.
const char* const kValorLoteAcertos =
    "select /*PRG# 3362*/ nvl(a.funrural, 0) funrural,"
    "       (select count(1) from zepta_pec.acerto_lote x where x.id_acerto = a.id_acerto) lotes"
    "  from zepta_pec.acerto a, zepta_pec.acerto_lote al"
    " where al.id_lote_abate = :id_lote_abate and a.id_acerto = al.id_acerto and nvl(a.cancelado, 0) = 0";

// An aggregate without grouping, so one row comes back even for a lot without prices, with zeros
// instead of nulls, and readers need no empty check. Rows without weight are left out. QUANTIDADE
// counts settled heads, taking the row's own heads where none were settled; QUANTIDADE_TOTAL
// counts the heads themselves.
const char* const kTotalLoteAbatePreco =
    "select /*PRG# 3362*/ nvl(sum(nvl(p.quantidade_acerto, p.quantidade)), 0) quantidade, nvl(sum(p.peso), 0) peso,"
    "       nvl(sum(p.quantidade), 0) quantidade_total"
    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.ordem_compra_gado o"
    " where l.id_lote_abate = p.id_lote_abate and o.id_ordem_compra_gado = l.id_ordem_compra_gado"
    "   and p.id_lote_abate = :id_lote_abate and l.id_ordem_compra_gado = :id_ordem_compra_gado"
    "   and nvl(p.peso, 0) <> 0 and p.tipo_peso = decode(nvl(o.peso_morto, 0), 1, 'M', 'V')";

// Also one row in any case. The advance is summed whole for each settlement, not divided among its
// lots, and the count feeds AcertosDoLote.
const char* const kAdiantamentoAcerto =
    "select /*PRG# 3362*/ nvl(sum(a.valor_adiantamento), 0) valor_adiantamento, count(a.id_acerto) acertos"
    "  from zepta_pec.acerto a, zepta_pec.acerto_lote al"
    " where al.id_lote_abate = :id_lote_abate and a.id_acerto = al.id_acerto and nvl(a.cancelado, 0) = 0";

const char* const kBuscaPeso =
    "select /*PRG# 3362*/ nvl(sum(nvl(c.peso1, 0)), 0) + nvl(sum(nvl(c.peso2, 0)), 0) peso, count(1) carcacas"
    "  from zepta_pec.carcaca_pesagem c"
    " where c.id_lote_abate = :id_lote_abate and c.id_especie_gado = :id_especie_gado"
    "   and nvl(c.id_classificacao_pesagem, 0) = nvl(:id_classificacao_pesagem, 0)"
    "   and nvl(c.id_tipificacao_gado, 0) = nvl(:id_tipificacao_gado, 0)"
    "   and nvl(c.id_qualidade_carcaca, 0) = nvl(:id_qualidade_carcaca, 0)"
    "   and rownum <= :quantidade_acerto";

// The lot-price grid's columns, in their order, with the band they sit in (0 "Pesagem", 1 "Nota
// Fiscal de Entrada").
struct ColunaPreco {
    // The query's column name or alias, spaces included; it also ends the grid column's component
    // name.
    const char* campo;
    // Empty for the unit columns, which stand beside the value they qualify.
    const char* titulo;
    // Index of the band in the order ligaGrade adds them, so it must be 0 or 1.
    int banda;
    // Width of the column itself; the bands get theirs separately in ligaGrade and on a page
    // change.
    int largura;
};
// ligaGrade creates the columns in this order. Later code finds them again by field name, in
// places without a null check, so a field removed or renamed here must also be changed in
// ligaCelulasPreco and AtualizaPesoLiquido's callers there.
constexpr ColunaPreco kColunasPreco[] = {
    {"ESPECIE PESAGEM", "Espécie", 0, 90},
    {"CLASSIFICACAO", "Clas.", 0, 90},
    {"DESCONTO_CLASSIFICACAO", "Desc", 0, 55},
    {"UNIDADE_DESCONTO", "", 0, 30},
    {"TIPIFICACAO", "Tipif.", 0, 50},
    {"DESCONTO", "Desc(%)", 0, 55},
    {"DESCRICAO", "Qualid", 0, 70},
    {"DESC_IDADE", "Idade", 0, 70},
    {"QUANTIDADE", "Qtde", 0, 55},
    {"PESO", "Peso Bruto", 0, 80},
    {"RASTREADO", "Ras.", 0, 40},
    {"DESCONTO_PESO", "Desc(Kg)", 0, 70},
    {"DESC_ESPECIE_PAUTA", "Espécie Pauta", 1, 90},
    {"ESPECIE_NOTA", "Espécie Nota", 1, 90},
    {"QUANTIDADE_ACERTO", "Qtde", 1, 55},
    {"DESCONTO EFETUADO", "Desc(%)", 1, 55},
    {"VALOR_BONUS", "Bônus", 1, 60},
    {"UNIDADE_BONUS", "", 1, 30},
    {"PESO_LIQUIDO", "Peso Líq.(Kg)", 1, 90},
    {"VALOR_UNITARIO_ORIGINAL", "Unit. Negociado", 1, 90},
    {"UNITARIO_CALCULADO", "Unit. Calculado", 1, 90},
    {"VALOR_UNITARIO", "Unit. Ajustado", 1, 90},
    {"TOTAL", "Total", 1, 100},
    {"VALOR_DESCONTO_FUNRURAL", "Vlr.Funrural", 1, 80},
    {"PERCENTUAL_ESPECIE", "% Esp.", 1, 55},
    {"PERCENTUAL_TOTAL", "% Total", 1, 55},
};

// The price-edit mode's fields as the grid shows them: the species columns show their
// descriptions and are edited by their codes.
std::string campoDaRegra(const std::string& campoDaGrade)
{
    // The edit rules are looked up by the field that holds the code, so the shown description has
    // to be translated first; otherwise the column would count as not covered by the rules and
    // stay locked.
    if (campoDaGrade == "ESPECIE_NOTA")
        return "ID_ESPECIE_GADO_NOTA";
    if (campoDaGrade == "DESC_ESPECIE_PAUTA")
        return "ESPECIE_PAUTA";
    // The other columns have the same name in the grid and in the rules.
    return campoDaGrade;
}

// A null reads as 0, so sums and products can use a field directly. Where null means something
// else, as with the yield percentage, the caller tests IsNull before calling this.
double numero(const db::Field& f) { return f.IsNull() ? 0 : f.AsFloat(); }

// A species typed in a species cell: its code when it is a number of the species registry, the
// code of the species of that description otherwise; Null when none matches.
db::Variant especieDigitada(const db::Variant& texto)
{
    // An empty cell gives Null, the same answer as an unknown species. The caller tells them apart
    // by looking at the typed text again.
    if (texto.isNull() || sys::trim(texto.asText()).empty())
        return {};
    db::Query q;
    // The code is compared as text, so a typed description never has to convert to a number, which
    // would raise an error in Oracle. Typing 12 finds code 12, and a description is found in upper
    // or lower case.
    PreparaConsulta(q,
                    "select id_especie_gado from zepta_pec.especie_gado"
                    " where to_char(id_especie_gado) = :texto or upper(descricao) = upper(:texto)");
    q.ParamByName("texto").SetAsString(sys::trim(texto.asText()));
    q.Open();
    // If more than one species matches, the first row returned is taken.
    return q.IsEmpty() ? db::Variant() : q.FieldByName("ID_ESPECIE_GADO").Value();
}

} // namespace

using Precos = OrdemCompraDetalhePrecosLote;

// Only the context is taken here. The controls come from linhasBotao and linhasPaginas, the
// queries from criaConsultas, and ligaGrade needs the view that the page rows make, so it has to
// run after those rows are built.
Precos::OrdemCompraDetalhePrecosLote(ContextoPrecosLote contexto)
    : detalhe_(contexto.Detalhe)
    , lotes_(contexto.Lotes)
{
}

ui::table::Table Precos::linhasBotao()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {New(c_.SpeedButton1, BotaoDeLista), "SpeedButton1", "grpBotoesPreco", "Altera Preços do Lote ",
         "Altera Preços do Lote ", Beside(), On(*this, &Precos::SpeedButton1Click)},
    };
}

// One grid serves both pages. It starts on the dead-weight page, and PageControlPrecosLoteChange
// moves it to the page being shown.
ui::table::Table Precos::linhasPaginas()
{
    using namespace ui::table;
    // The prices' grid with its banded view.
    const auto precos = [this](ui::TcxGrid& g) {
        // The view is made under the detail's owner with a fixed name, which ligaCelulasPreco
        // later uses to bind the view's own handlers.
        c_.cxGrid1DBBandedTableView1 =
            ui::Make<ui::TcxGridDBBandedTableView>(&detalhe_.Dono, "cxGrid1DBBandedTableView1");
        g.SetActiveView(c_.cxGrid1DBBandedTableView1);
    };
    return {
        {New(c_.PageControlPrecosLote), "PageControlPrecosLote", "TabSheet12", "", "", Fill(5)},
        {New(c_.TabSheetPesoMorto), "TabSheetPesoMorto", "PageControlPrecosLote", "Carcaças Abatidas"},
        {New(c_.TabSheetPesoVivo), "TabSheetPesoVivo", "PageControlPrecosLote", "Peso Vivo"},
        {New(c_.cxGrid1, precos), "cxGrid1", "TabSheetPesoMorto", "", "", Fill(5, 80)},
        // Bound once its pages and the prices' view exist: a page change reshapes that view.
        Bind("PageControlPrecosLote", When(&ui::TPageControl::OnChange, *this, &Precos::PageControlPrecosLoteChange)),
    };
}

void Precos::criaConsultas()
{
    PreparaConsulta(Q_LoteAbatePreco, "Q_LoteAbatePreco", kLoteAbatePreco);
    // With cached updates a posted row stays in the dataset until it is applied.
    // Q_LoteAbatePrecoAfterPost applies it through Upd_LoteAbatePreco, the update object set just
    // below.
    Q_LoteAbatePreco.SetCachedUpdates(true);
    Upd_LoteAbatePreco.Name = "Upd_LoteAbatePreco";
    Upd_LoteAbatePreco.ModifySQL().SetLines(kLoteAbatePrecoModify);
    Q_LoteAbatePreco.SetUpdateObject(&Upd_LoteAbatePreco);
    DS_LoteAbatePreco.SetDataSet(&Q_LoteAbatePreco);
    // A starting value for opens that come before AbrePrecosLote, which puts in the lot's real
    // advance.
    Q_LoteAbatePreco.ParamByName("ADIANTAMENTO").SetAsFloat(0);
    // The page shown chooses the weight type at each open, so closing and reopening the list is
    // enough to switch it. The query also looks at the order: a live-weight order can list V or M
    // rows, while a dead-weight order lists M rows and finds nothing on the live page.
    Q_LoteAbatePreco.BeforeOpen = [this](db::DataSet&) {
        Q_LoteAbatePreco.ParamByName("TIPO_PESO")
            .SetAsString(c_.PageControlPrecosLote->ActivePage() == c_.TabSheetPesoMorto ? "M" : "V");
    };
    Q_LoteAbatePreco.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("QUANTIDADE").SetDisplayFormat("##,###,##0.0");
        d.FieldByName("VALOR_UNITARIO").SetDisplayFormat("##,########,##0.00######");
        d.FieldByName("TOTAL").SetDisplayFormat("##,###,##0.0000");
        for (const char* c :
             {"PESO", "TOTAL_GERAL", "DESPESAS", "VALOR_TOTAL_GERAL", "DESCONTO", "DESCONTO_CLASSIFICACAO",
              "PERCENTUAL_APROVEITAMENTO", "PESO_LIQUIDO", "DESCONTO EFETUADO", "VALOR_DESCONTO_FUNRURAL",
              "VALOR_BONUS", "VALOR_UNITARIO_ORIGINAL", "UNITARIO_CALCULADO", "DESCONTO_PESO"})
            d.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    };
    // The row's net weight, total and Funrural are computed from its gross weight.
    DominioPositivo(Q_LoteAbatePreco, "PESO");
    // The grid never adds a row.
    Q_LoteAbatePreco.BeforeInsert = [](db::DataSet&) { sys::Abort(); };
    // The check and the derived values come before the post, the writing to the database after it.
    // A refusal raised in the first step therefore stops the row before it reaches the table.
    Q_LoteAbatePreco.BeforePost = [this](db::DataSet&) { Q_LoteAbatePrecoBeforePost(); };
    Q_LoteAbatePreco.AfterPost = [this](db::DataSet&) { Q_LoteAbatePrecoAfterPost(); };
    // Moving to another row takes that row's settled heads as the base for the save's check. In
    // price-edit mode the columns are also opened or locked again, because the weight type and the
    // condemnation link that the rules read belong to the row.
    Q_LoteAbatePreco.AfterScroll = [this](db::DataSet& d) {
        estado_.quantidade_anterior = d.IsEmpty() ? 0 : numero(d.FieldByName("QUANTIDADE_ACERTO"));
        if (estado_.login_alteracao_LoteAbatePreco)
            AplicaRegrasColunasPreco(false);
    };

    // A dataset in memory for the lot's value panel. AbreTotalLAPreco fills it with one row, or
    // leaves it empty when no lot is focused.
    Q_TotalLAPreco.Name = "Q_TotalLAPreco";
    for (const char* c : {"TOTAL_CABECAS", "TOTAL_GERAL", "VALOR_FUNRURAL", "PERCENTUAL_FIDELIDADE", "BONUS_FIDELIDADE",
                          "PERCENTUAL_UE", "BONUS_UE", "PERCENTUAL_QUALIDADE", "BONUS_QUALIDADE", "VALOR_LIQUIDO"})
        Q_TotalLAPreco.AddFieldDef(c, db::FieldType::Float);
    // TOTAL_CABECAS is left out of the money format since it counts heads.
    Q_TotalLAPreco.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"TOTAL_GERAL", "VALOR_FUNRURAL", "PERCENTUAL_FIDELIDADE", "BONUS_FIDELIDADE",
                              "PERCENTUAL_UE", "BONUS_UE", "PERCENTUAL_QUALIDADE", "BONUS_QUALIDADE", "VALOR_LIQUIDO"})
            d.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    };
    // The field definitions above must be in place before this call, which creates the dataset
    // from them.
    Q_TotalLAPreco.CreateDataSet();
    DS_TotalLAPreco.SetDataSet(&Q_TotalLAPreco);
    PreparaConsulta(Q_TotalLoteAbatePreco, "Q_TotalLoteAbatePreco", kTotalLoteAbatePreco);
    PreparaConsulta(Q_AdiantamentoAcerto, "Q_AdiantamentoAcerto", kAdiantamentoAcerto);
}

void Precos::ligaGrade()
{
    // Must run after the page rows are built, since they make the view used here.
    c_.cxGrid1DBBandedTableView1->SetDataSource(&DS_LoteAbatePreco);
    ui::TcxGridDBBandedTableView& precos = *c_.cxGrid1DBBandedTableView1;
    // The order of the two calls fixes the band numbers used by kColunasPreco and by the
    // SetBandWidth call on a page change.
    precos.AddBand("Pesagem", 696);
    precos.AddBand("Nota Fiscal de Entrada", 700);
    for (const ColunaPreco& c : kColunasPreco) {
        // The name joins the view's name and the field, for example cxGrid1DBBandedTableView1PESO.
        // ligaCelulasPreco binds the handlers by this name.
        ui::TcxGridDBBandedColumn* col =
            precos.CreateBandedColumn(std::string("cxGrid1DBBandedTableView1") + c.campo, c.banda);
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetWidth(c.largura);
        // nothing is editable until the price-edit mode opens
        col->SetEditable(false);
        col->SetFocusable(false);
    }
    // the weight discount shows on the live-weight page only
    precos.GetColumnByFieldName("DESCONTO_PESO")->SetVisible(false);
    // Rows come from the weighings' prices already stored: the grid neither adds nor deletes them,
    // and the dataset's BeforeInsert aborts an insert that comes by another way.
    precos.OptionsData.Inserting = false;
    precos.OptionsData.Deleting = false;
    precos.OptionsView.GroupByBox = false;
    for (const char* c : {"PESO", "PESO_LIQUIDO", "TOTAL", "VALOR_DESCONTO_FUNRURAL", "QUANTIDADE_ACERTO"})
        if (ui::TcxGridDBColumn* col = precos.GetColumnByFieldName(c)) {
            // These footers add up the rows listed, so they follow the page shown and can differ
            // from the value panel, which reads the order's own weight type.
            col->Summary.FooterKind = ui::SummaryKind::Sum;
            col->Summary.FooterFormat = "##,###,##0.00";
        }
    // the approval situation, not shown, colours the rows
    ui::TcxGridDBColumn* aprovacao = precos.CreateColumn("cxGrid1DBBandedTableView1SITUACAO_APROVACAO");
    // The drawing handler reads the situation through this column, so it has to exist in the view
    // even though it is hidden.
    aprovacao->SetFieldName("SITUACAO_APROVACAO");
    aprovacao->SetVisible(false);
    aprovacao->SetEditable(false);
    aprovacao->SetFocusable(false);
    // Comes last, because it looks up by field name the columns made above.
    ligaCelulasPreco();
}

void Precos::PageControlPrecosLoteChange(ui::Component*)
{
    // The weight type is put in the parameter by BeforeOpen, so an open list must be reopened to
    // follow the page. A closed list stays closed and picks up the page at its next open.
    if (Q_LoteAbatePreco.Active()) {
        Q_LoteAbatePreco.Close();
        Q_LoteAbatePreco.Open();
    }
    // The live page hides the carcass columns and shows the discount in kilos; the dead-weight
    // page does the opposite.
    const bool vivo = c_.PageControlPrecosLote->ActivePage() == c_.TabSheetPesoVivo;
    for (const char* campo : {"CLASSIFICACAO", "DESCONTO_CLASSIFICACAO", "UNIDADE_DESCONTO", "DESCONTO", "DESCRICAO",
                              "DESC_IDADE", "RASTREADO", "VALOR_BONUS", "UNIDADE_BONUS"})
        if (auto* col = c_.cxGrid1DBBandedTableView1->GetColumnByFieldName(campo))
            col->SetVisible(!vivo);
    if (auto* col = c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("DESCONTO_PESO"))
        col->SetVisible(vivo);
    // The first band shrinks on the live page, where several of its columns are hidden.
    c_.cxGrid1DBBandedTableView1->SetBandWidth(0, vivo ? 397 : 696);
    // The prices' grid sits on the page shown.
    c_.cxGrid1->SetParent(vivo ? c_.TabSheetPesoVivo : c_.TabSheetPesoMorto);
}

// ---- the cells of the lot-price grid ----

void Precos::ligaCelulasPreco()
{
    ui::TcxGridDBBandedTableView& precos = *c_.cxGrid1DBBandedTableView1;
    // Gives a null pointer for a field without a column, and the uses below do not test for it, so
    // the names passed must be in kColunasPreco.
    const auto coluna = [&precos](const char* campo) { return precos.GetColumnByFieldName(campo); };
    // Asked again each time a handler runs, since the row can enter or leave edit mode between two
    // validations.
    const auto emEdicao = [this] { return Q_LoteAbatePreco.InEditMode(); };

    // The pickers: classification, typing and quality of a live-weight order's row.
    for (const char* c : {"CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO"})
        coluna(c)->Properties.Kind = ui::EditorKind::ButtonEdit;

    // A validated cell puts its value in the row, then what follows from it.
    std::vector<ui::table::Row> linhas;
    // A value the cell refuses (its message) goes no further.
    using RecusaValor = std::function<std::string(const db::Variant&)>;
    // Adds one OnValidate row to linhas. The handler copies passo and recusa because it runs long
    // after this function has returned. A refusal sets the message and the flag and skips the
    // step; without an open list holding a row, the step is skipped as well.
    const auto valida = [&](const char* campo, std::function<void(const db::Variant&)> passo, RecusaValor recusa = {}) {
        linhas.push_back(ui::table::Bind(
            coluna(campo)->Name(),
            ui::table::When(
                &ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnValidate,
                [this, passo, recusa](ui::TcxGridDBColumn&, db::Variant& valor, std::string& erro, bool& recusado) {
                    if (const std::string m = recusa ? recusa(valor) : std::string(); !m.empty()) {
                        erro = m;
                        recusado = true;
                        return;
                    }
                    if (Q_LoteAbatePreco.Active() && !Q_LoteAbatePreco.IsEmpty())
                        passo(valor);
                })));
    };
    // Writes the row's fields, so it does nothing outside edit mode.
    const auto totalEFunrural = [this] {
        if (!Q_LoteAbatePreco.InEditMode())
            return;
        db::Query& p = Q_LoteAbatePreco;
        // The total goes in first because the Funrural calculation reads TOTAL back from the row.
        // As a measure, the list's query prices 300 kg at 290 per @ as 300 × 290 / 15 = 5800.
        p.FieldByName("TOTAL").SetAsFloat(TotalLotePreco(numero(p.FieldByName("PESO_LIQUIDO")),
                                                         numero(p.FieldByName("VALOR_UNITARIO")), porArroba()));
        p.FieldByName("VALOR_DESCONTO_FUNRURAL").SetAsFloat(CalculaDescontoFunrural());
    };
    // Reads the heads as the table holds them, before the row being edited is saved, and keeps
    // them as the starting number for the save's check.
    const auto totalDoLote = [this] {
        abreTotalLote();
        estado_.quantidade_inicial = numero(Q_TotalLoteAbatePreco.FieldByName("QUANTIDADE_TOTAL"));
    };
    // The four description cells store nothing themselves when validated; they only have the net
    // weight worked out again. The codes behind three of them are set by the pickers bound further
    // down.
    valida("ESPECIE PESAGEM", [this](const db::Variant&) { AtualizaPesoLiquido(); });
    valida("CLASSIFICACAO", [this](const db::Variant&) { AtualizaPesoLiquido(); });
    valida("TIPIFICACAO", [this](const db::Variant&) { AtualizaPesoLiquido(); });
    valida("DESCRICAO", [this](const db::Variant&) { AtualizaPesoLiquido(); });
    // New heads also become the settled heads, and the net weight comes last because it may depend
    // on them. Outside edit mode the fields are left as they are, but the lot's total is still
    // read again.
    valida("QUANTIDADE", [this, emEdicao, totalDoLote](const db::Variant& v) {
        if (emEdicao())
            Q_LoteAbatePreco.FieldByName("QUANTIDADE").SetValue(v);
        totalDoLote();
        if (emEdicao())
            Q_LoteAbatePreco.FieldByName("QUANTIDADE_ACERTO").SetValue(v);
        AtualizaPesoLiquido();
    });
    // Shared by gross weight and discount. A real change sets the settled heads back to the row's
    // heads: with 20 heads and 18 settled, a new weight makes it 20 settled again. The net weight
    // is updated before the total, which is computed from it.
    const auto mudaQuantidadeBase = [this, emEdicao, totalDoLote, totalEFunrural](const char* campo,
                                                                                  const db::Variant& v) {
        db::Query& p = Q_LoteAbatePreco;
        // An unchanged value must not pass, or merely leaving the cell would undo a settled number
        // typed earlier.
        if (emEdicao() && !(p.FieldByName(campo).Value() == v)) {
            p.FieldByName(campo).SetValue(v);
            totalDoLote();
            p.FieldByName("QUANTIDADE_ACERTO").SetValue(p.FieldByName("QUANTIDADE").Value());
            AtualizaPesoLiquido();
        }
        totalEFunrural();
    };
    valida("PESO", [mudaQuantidadeBase](const db::Variant& v) { mudaQuantidadeBase("PESO", v); });
    // An empty discount is accepted and counts as 0 in the calculations; -1 or 101 is refused, 0
    // and 100 pass.
    valida(
        "DESCONTO EFETUADO", [mudaQuantidadeBase](const db::Variant& v) { mudaQuantidadeBase("DESCONTO EFETUADO", v); },
        [](const db::Variant& v) {
            // a percentage of the weight
            return v.isNull() || (v.asNumber() >= 0 && v.asNumber() <= 100)
                ? std::string()
                : std::string("Desc(%): o desconto efetuado deve estar entre 0 e 100 por cento.");
        });
    // Typing the settled heads directly leaves the row's heads alone. The net weight is refreshed
    // before the total and the Funrural that rest on it.
    valida("QUANTIDADE_ACERTO", [this, emEdicao, totalEFunrural](const db::Variant& v) {
        if (emEdicao())
            Q_LoteAbatePreco.FieldByName("QUANTIDADE_ACERTO").SetValue(v);
        AtualizaPesoLiquido();
        totalEFunrural();
    });
    // The price does not touch the weight, so only the total and the Funrural follow.
    valida("VALOR_UNITARIO", [this, emEdicao, totalEFunrural](const db::Variant& v) {
        if (emEdicao())
            Q_LoteAbatePreco.FieldByName("VALOR_UNITARIO").SetValue(v);
        totalEFunrural();
    });
    // the species cells show descriptions and store codes
    for (const auto& [mostrado, codigo] :
         {std::pair {"ESPECIE_NOTA", "ID_ESPECIE_GADO_NOTA"}, std::pair {"DESC_ESPECIE_PAUTA", "ESPECIE_PAUTA"}}) {
        const std::string campoCodigo = codigo;
        const auto especie = [this, campoCodigo](ui::TcxGridDBColumn&, db::Variant& valor, std::string& erro,
                                                 bool& recusado) {
            // Null here means either an empty cell, which clears the species, or a text that
            // matches nothing, which the next test refuses with a message.
            const db::Variant especie = especieDigitada(valor);
            if (especie.isNull() && !valor.isNull() && !sys::trim(valor.asText()).empty()) {
                erro = "Espécie não cadastrada: " + valor.asText();
                recusado = true;
                return;
            }
            db::Query& p = Q_LoteAbatePreco;
            // The code field is not the one the cell edits, so the row is put in edit mode before
            // it is written.
            if (!p.InEditMode())
                p.Edit();
            p.FieldByName(campoCodigo).SetValue(especie);
            // The cell must end up showing a description: a typed code 12 is replaced by the
            // description of species 12, and an emptied cell stays empty.
            valor = especie.isNull() ? db::Variant()
                                     : BuscaCampo("ZEPTA_PEC.ESPECIE_GADO", "DESCRICAO", "ID_ESPECIE_GADO", especie);
        };
        linhas.push_back(ui::table::Bind(
            coluna(mostrado)->Name(),
            ui::table::When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnValidate, especie)));
    }
    using namespace ui::table;
    // These three cells open a search window through their button. Each picker writes the code and
    // the shown text into the row.
    for (auto [campo, passo] : {std::pair {"CLASSIFICACAO", &Precos::EscolheClassificacao},
                                {"TIPIFICACAO", &Precos::EscolheTipificacao},
                                {"DESCRICAO", &Precos::EscolheQualidade}})
        linhas.push_back(
            Bind(coluna(campo)->Name(),
                 When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnButtonClick, *this, passo)));
    // These handlers belong to the view, not to one column: the focus change keeps the base of the
    // heads check and the drawing colours the rows.
    linhas.push_back(Bind(
        "cxGrid1DBBandedTableView1",
        {When(&ui::TcxGridDBTableView::OnFocusedItemChanged, *this,
              &Precos::cxGrid1DBBandedTableView1FocusedItemChanged),
         When(&ui::TcxGridDBTableView::OnCustomDrawCell, *this, &Precos::cxGrid1DBBandedTableView1CustomDrawCell)}));
    // The rows only describe the bindings; nothing is attached until this call, so any row has to
    // be added before it.
    Build(detalhe_.Dono, linhas);
}

void Precos::EscolheClassificacao()
{
    // On a dead-weight order the classification is not changed from this grid.
    if (detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() == 1)
        return;
    db::Query& p = Q_LoteAbatePreco;
    // The search is limited to the row's species and the order's company, both passed as
    // parameters.
    const std::string sql = "SELECT ID_CLASSIFICACAO_PESAGEM \"Código\", DESCRICAO \"Descrição\""
                            " FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM WHERE ID_ESPECIE_GADO = :ESPECIE"
                            " AND CODIGO_EMPRESA = :EMPRESA";
    const ParametrosSQL valores {{"ESPECIE", db::Variant(p.FieldByName("ID_ESPECIE_GADO").AsInteger())},
                                 {"EMPRESA", db::Variant(detalhe_.Ordem().FieldByName("Empresa").AsInteger())}};
    const db::Variant codigo = forms::PesquisaGlobal(sql, valores, 1, 2, 2, forms::pgWordSearch);
    // Null means nothing was chosen; the row is not put in edit mode, so it stays unmodified.
    if (codigo.isNull())
        return;
    if (!p.InEditMode())
        p.Edit();
    p.FieldByName("ID_CLASSIFICACAO_PESAGEM").SetValue(codigo);
    // The row's description and species are read from the chosen classification, so the three
    // shown fields agree with its code. The outer join keeps the classification even when its
    // species has no registry row.
    db::Query c;
    PreparaConsulta(c,
                    "select c.descricao, c.id_especie_gado, e.descricao especie"
                    "  from zepta_pec.classificacao_pesagem c, zepta_pec.especie_gado e"
                    " where e.id_especie_gado(+) = c.id_especie_gado and c.id_classificacao_pesagem = :id");
    c.ParamByName("id").SetValue(codigo);
    c.Open();
    p.FieldByName("CLASSIFICACAO").SetValue(c.FieldByName("DESCRICAO").Value());
    p.FieldByName("ID_ESPECIE_GADO").SetValue(c.FieldByName("ID_ESPECIE_GADO").Value());
    p.FieldByName("ESPECIE PESAGEM").SetValue(c.FieldByName("ESPECIE").Value());
}

void Precos::EscolheTipificacao()
{
    db::Query& p = Q_LoteAbatePreco;
    // A dead-weight order skips the search but still reaches the net-weight update at the end,
    // unlike the other two pickers, which return at once.
    if (detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() != 1) {
        const db::Variant codigo = forms::PesquisaGlobal("SELECT ID_TIPIFICACAO_GADO \"Código\", DESCRICAO"
                                                         " \"Descrição\" FROM ZEPTA_PEC.TIPIFICACAO_GADO",
                                                         {}, 1, 2, 2, forms::pgWordSearch);
        if (!codigo.isNull()) {
            if (!p.InEditMode())
                p.Edit();
            db::Query t;
            PreparaConsulta(t,
                            "select descricao, desconto from zepta_pec.tipificacao_gado"
                            " where id_tipificacao_gado = :id");
            t.ParamByName("id").SetValue(codigo);
            t.Open();
            p.FieldByName("ID_TIPIFICACAO_GADO").SetValue(codigo);
            // Three letters, as the list's query cuts the same description, so the cell looks the
            // same before and after a reopen.
            p.FieldByName("TIPIFICACAO").SetAsString(t.FieldByName("DESCRICAO").AsString().substr(0, 3));
            // The typing's discount must be in the row before AtualizaPesoLiquido runs, since the
            // live weight is calculated with it.
            p.FieldByName("DESCONTO").SetValue(t.FieldByName("DESCONTO").Value());
        }
    }
    AtualizaPesoLiquido();
}

void Precos::EscolheQualidade()
{
    // Same limit as the classification picker. No weight update follows, because the quality is
    // not among the values the live weight is calculated from.
    if (detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() == 1)
        return;
    const db::Variant codigo = forms::PesquisaGlobal("SELECT ID_QUALIDADE_CARCACA \"Código\", DESCRICAO \"Descrição\""
                                                     " FROM ZEPTA_PEC.QUALIDADE_CARCACA",
                                                     {}, 1, 2, 2, forms::pgWordSearch);
    if (codigo.isNull())
        return;
    db::Query& p = Q_LoteAbatePreco;
    if (!p.InEditMode())
        p.Edit();
    p.FieldByName("ID_QUALIDADE_CARCACA").SetValue(codigo);
    p.FieldByName("DESCRICAO")
        .SetAsString(
            sys::trim(BuscaCampo("ZEPTA_PEC.QUALIDADE_CARCACA", "DESCRICAO", "ID_QUALIDADE_CARCACA", codigo).asText()));
}

// The settled heads before an edit are the base of the save's check.
void Precos::cxGrid1DBBandedTableView1FocusedItemChanged(ui::TcxGridDBColumn* Focada)
{
    // Taken only outside edit mode: once the row is being edited, the field may already hold a
    // typed number, and the check needs the one from before.
    if (Focada != nullptr && Focada == c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("QUANTIDADE_ACERTO") &&
        Q_LoteAbatePreco.Active() && !Q_LoteAbatePreco.IsEmpty() && !Q_LoteAbatePreco.InEditMode())
        estado_.quantidade_anterior = numero(Q_LoteAbatePreco.FieldByName("QUANTIDADE_ACERTO"));
}

// Refused lot prices in red; selected rows white on dark blue.
void Precos::cxGrid1DBBandedTableView1CustomDrawCell(ui::TcxGridDBTableView& View, int Linha, ui::TcxGridDBColumn&,
                                                     ui::CellStyle& Estilo)
{
    // Selection comes first and returns, so a refused price loses its red while its cell is
    // selected.
    if (Estilo.selected) {
        Estilo.color = ui::RGB(10, 36, 106);
        Estilo.fontColor = ui::clWhite;
        return;
    }
    // R is the refused situation; other values, null included, are drawn in black.
    if (ui::TcxGridDBColumn* s = View.GetColumnByFieldName("SITUACAO_APROVACAO"))
        Estilo.fontColor = View.Value(Linha, *s).asText() == "R" ? ui::clRed : ui::clBlack;
}

bool Precos::porArroba()
{
    // A closed or empty parameter list answers false, so the totals are then calculated without
    // the @. Both @ and A are accepted as the unit's code.
    return detalhe_.ParametroCompra().Active() && !detalhe_.ParametroCompra().IsEmpty() &&
        (detalhe_.ParametroCompra().FieldByName("UNIDADE_COMPRA").AsString() == "@" ||
         detalhe_.ParametroCompra().FieldByName("UNIDADE_COMPRA").AsString() == "A");
}

void Precos::abreTotalLote()
{
    // Closed and reopened each time, so the figures are those in the table now, without the edits
    // of a row not yet applied.
    db::Query& t = Q_TotalLoteAbatePreco;
    t.Close();
    // the focused lot's, also when the price list of the page shown is empty
    t.ParamByName("ID_LOTE_ABATE")
        .SetValue(lotes_.Active() && !lotes_.IsEmpty() ? lotes_.FieldByName("ID_LOTE_ABATE").Value() : db::Variant());
    // Without a focused lot the lot parameter is null, nothing matches, and the aggregates still
    // return a row of zeros.
    t.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(detalhe_.IdOrdem());
    t.Open();
}

void Precos::AbreTotalLAPreco()
{
    db::MemoryDataSet& t = Q_TotalLAPreco;
    // Emptied before the first return, so the panel shows nothing when no lot is focused instead
    // of the previous lot's values.
    t.EmptyDataSet();
    if (!lotes_.Active() || lotes_.IsEmpty())
        return;
    const db::Variant lote = lotes_.FieldByName("ID_LOTE_ABATE").Value();
    auto& m = detalhe_.Ordem();
    // Gathers the inputs from the order, the company's parameters, the lot and three queries. The
    // arithmetic is left to CalculaValorLote, a function without database access.
    EntradaValorLote e;
    e.PorArroba = porArroba();
    e.Aliquota = detalhe_.AliquotaFunrural();
    e.FunruralLivre = m.FieldByName("Funrural").AsInteger() == 1;
    e.ProgramaBonus = parametro(detalhe_.ParametroCompra(), "PROGRAMA_BONUS", 1);
    e.ParticipaBonus = m.FieldByName("PARTICIPA_PROGRAMA_BONUS").AsInteger() == 1;
    e.HabilitadoUE = lotes_.FieldByName("HABILITADO_UE").AsInteger() == 1;

    // Read from the table and not from the open list, so the panel does not depend on the page
    // shown or on unsaved edits.
    db::Query precos;
    PreparaConsulta(precos, kValorLotePrecos);
    precos.ParamByName("ID_LOTE_ABATE").SetValue(lote);
    precos.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(detalhe_.IdOrdem());
    precos.Open();
    for (precos.First(); !precos.Eof(); precos.Next())
        e.Linhas.push_back({int(precos.FieldByName("ID_ESPECIE_GADO_NOTA").AsInteger()),
                            numero(precos.FieldByName("PESO_LIQUIDO")), numero(precos.FieldByName("VALOR_UNITARIO")),
                            numero(precos.FieldByName("QUANTIDADE_ACERTO"))});

    db::Query bonus;
    PreparaConsulta(bonus, kValorLoteBonus);
    bonus.ParamByName("ID_LOTE_ABATE").SetValue(lote);
    bonus.Open();
    // With no row found the percentages keep the defaults of EntradaValorLote.
    if (!bonus.IsEmpty()) {
        e.PercentualFidelidade = numero(bonus.FieldByName("PERCENTUAL_FIDELIDADE"));
        e.PercentualUE = numero(bonus.FieldByName("PERCENTUAL_UE"));
        e.PercentualQualidade = numero(bonus.FieldByName("PERCENTUAL_QUALIDADE"));
    }

    // the settlements' Funrural counts only where the company prints the INSS
    if (parametro(detalhe_.Parametros, "IMPRIME_INSS", 1) && !e.FunruralLivre) {
        db::Query acertos;
        PreparaConsulta(acertos, kValorLoteAcertos);
        acertos.ParamByName("ID_LOTE_ABATE").SetValue(lote);
        acertos.Open();
        for (acertos.First(); !acertos.Eof(); acertos.Next()) {
            // A settlement's Funrural is split evenly among its lots: 900 over 3 lots adds 300 to
            // this one. The test on the count keeps the division away from zero.
            const double lotes = numero(acertos.FieldByName("LOTES"));
            e.FunruralAcertos += numero(acertos.FieldByName("FUNRURAL")) / (lotes > 0 ? lotes : 1);
        }
    }

    const ValorLote v = CalculaValorLote(e);
    // The single row of the panel; the dataset was emptied above, so rows never pile up. The
    // percentages are the ones read, the amounts are the calculated ones.
    t.Append();
    t.FieldByName("TOTAL_CABECAS").SetAsFloat(v.TotalCabecas);
    t.FieldByName("TOTAL_GERAL").SetAsFloat(v.TotalGeral);
    t.FieldByName("VALOR_FUNRURAL").SetAsFloat(v.ValorFunrural);
    t.FieldByName("PERCENTUAL_FIDELIDADE").SetAsFloat(e.PercentualFidelidade);
    t.FieldByName("BONUS_FIDELIDADE").SetAsFloat(v.BonusFidelidade);
    t.FieldByName("PERCENTUAL_UE").SetAsFloat(e.PercentualUE);
    t.FieldByName("BONUS_UE").SetAsFloat(v.BonusUE);
    t.FieldByName("PERCENTUAL_QUALIDADE").SetAsFloat(e.PercentualQualidade);
    t.FieldByName("BONUS_QUALIDADE").SetAsFloat(v.BonusQualidade);
    t.FieldByName("VALOR_LIQUIDO").SetAsFloat(v.ValorLiquido);
    t.Post();
}

void Precos::AtualizaPesoLiquido()
{
    db::Query& p = Q_LoteAbatePreco;
    if (!p.Active() || p.IsEmpty())
        return;
    // Stays empty when no weight can be worked out, and the row's net weight is then left as it
    // is.
    std::optional<double> peso;
    // The live weight comes from the row's own values. A missing yield is passed as no value
    // instead of 0, so that the calculation can tell an empty yield from a yield of zero.
    if (detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() != 1) {
        // the weight the save stores, yield included
        peso = PesoLiquidoVivo({numero(p.FieldByName("PESO")), numero(p.FieldByName("DESCONTO EFETUADO")),
                                numero(p.FieldByName("DESCONTO")),
                                p.FieldByName("PERCENTUAL_APROVEITAMENTO").IsNull()
                                    ? std::nullopt
                                    : std::optional(numero(p.FieldByName("PERCENTUAL_APROVEITAMENTO"))),
                                numero(p.FieldByName("DESCONTO_PESO"))});
    } else {
        db::Query& b = Q_BuscaPeso;
        b.Close();
        for (const char* c : {"ID_LOTE_ABATE", "ID_ESPECIE_GADO", "ID_CLASSIFICACAO_PESAGEM", "ID_TIPIFICACAO_GADO",
                              "ID_QUALIDADE_CARCACA", "QUANTIDADE_ACERTO"})
            b.ParamByName(c).SetValue(p.FieldByName(c).Value());
        b.Open();
        if (b.FieldByName("CARCACAS").AsInteger() > 0 && p.InEditMode()) {
            const double bruto = b.FieldByName("PESO").AsFloat();
            const double desconto = numero(p.FieldByName("DESCONTO EFETUADO"));
            // The percentage comes off first and the kilos after it: 200 kg with 5 per cent and 3
            // kg gives 200 - 10 - 3 = 187.
            peso = (desconto == 0 ? bruto : bruto - bruto * desconto / 100) - numero(p.FieldByName("DESCONTO_PESO"));
        }
    }
    if (!peso)
        return;
    // A live-weight row may arrive here outside edit mode, for instance from a picker closed
    // without a choice, so it is put in edit before the field is written.
    if (!p.InEditMode())
        p.Edit();
    p.FieldByName("PESO_LIQUIDO").SetAsFloat(*peso);
}

FunruralLinha Precos::funruralDaLinha()
{
    db::Query& p = Q_LoteAbatePreco;
    // The company's parameter says whether the discount is typed by the user; a missing or null
    // parameter counts as not typed.
    const db::Variant digita = BuscaCampo("ZEPTA_PEC.PARAMETROS", "DIGITA_FUNRURAL_ORDEM_COMPRA", "CODIGO_EMPRESA",
                                          detalhe_.Ordem().FieldByName("Empresa").Value());
    // TOTAL and the present discount are read from the row as it stands, so a caller that changes
    // the weight or the price must store the new total before asking for the Funrural.
    return {detalhe_.AliquotaFunrural(), !digita.isNull() && digita.asInteger() == 1,
            detalhe_.Ordem().FieldByName("Funrural").AsInteger() != 0, numero(p.FieldByName("TOTAL")),
            numero(p.FieldByName("VALOR_DESCONTO_FUNRURAL"))};
}

// Returns the discount without storing it; the caller writes the field.
double Precos::CalculaDescontoFunrural() { return DescontoFunrural(funruralDaLinha()); }

// ---- save of a lot price ----

void Precos::Q_LoteAbatePrecoBeforePost()
{
    db::Query& p = Q_LoteAbatePreco;
    db::Query& m = detalhe_.Ordem();
    auto& compra = detalhe_.ParametroCompra();
    // A lot with a billing release date accepts no more price changes. The row's edit is cancelled
    // before the refusal, so the grid goes back to the stored values.
    const bool liberado = lotes_.Active() && !lotes_.IsEmpty() && !lotes_.FieldByName("DATA_LIBERACAO_FAT").IsNull();
    if (liberado) {
        p.Cancel();
        RecusaSe(RegraGravaLotePreco({.LoteLiberado = true}));
    }
    // The net weight, the total and the Funrural discount, from the row's inputs as they
    // are stored, whichever cell or step changed them
    const bool pesoMorto = m.FieldByName("Peso Morto").AsInteger() == 1;
    // Weight, total and Funrural are calculated again here even if the cells already did so,
    // because a row can be changed without passing through a cell's validation.
    const std::optional<DerivadosLotePreco> derivados = CalculaDerivadosLotePreco(
        {.PesoMorto = pesoMorto,
         .Vivo = {numero(p.FieldByName("PESO")), numero(p.FieldByName("DESCONTO EFETUADO")), 0,
                  p.FieldByName("PERCENTUAL_APROVEITAMENTO").IsNull()
                      ? std::nullopt
                      : std::optional(numero(p.FieldByName("PERCENTUAL_APROVEITAMENTO"))),
                  numero(p.FieldByName("DESCONTO_PESO"))},
         .PesoLiquido = numero(p.FieldByName("PESO_LIQUIDO")),
         .ValorUnitario = numero(p.FieldByName("VALOR_UNITARIO")),
         .PorArroba = porArroba(),
         .Funrural = funruralDaLinha()});
    // No result means the yield is empty. Recusar must not return here, since the lines below read
    // the result.
    if (!derivados)
        Recusar(kAproveitamentoVazio);
    // On a dead-weight order the net weight already in the row is kept; on a live-weight order it
    // is replaced by the calculated one.
    if (!pesoMorto)
        p.FieldByName("PESO_LIQUIDO").SetAsFloat(derivados->PesoLiquido);
    p.FieldByName("TOTAL").SetAsFloat(derivados->Total);
    p.FieldByName("VALOR_DESCONTO_FUNRURAL").SetAsFloat(derivados->Funrural);
    // Read before the row is applied, so the lot's settled heads still include this row's old
    // number. The heads check further down relies on that.
    abreTotalLote();
    const int validarCota = int(compra.FieldByName("VALIDAR_COTA_OC").AsInteger());
    // The derived values are already in the row at this point. Returning here skips the species
    // price, the quota, the heads check and the reason, and lets the post go on.
    if (!RegrasDePrecoAplicam(p.Modified(), validarCota))
        return;
    // Null and 0 count as the same species, so a code going from null to 0 is not a change.
    const auto inteiro = [](const db::Variant& v) { return v.isNull() ? 0 : v.asInteger(); };
    const db::Field& nota = p.FieldByName("ID_ESPECIE_GADO_NOTA");
    const db::Field& pauta = p.FieldByName("ESPECIE_PAUTA");
    const bool mudouNota = inteiro(nota.OldValue()) != inteiro(nota.Value());
    // a changed species takes its item's price as the original unit price
    if (mudouNota || inteiro(pauta.OldValue()) != inteiro(pauta.Value())) {
        db::Query item;
        PreparaConsulta(item,
                        "select valor_arroba from zepta_pec.item_ordem_compra_gado"
                        " where id_ordem_compra_gado = :ordem and id_especie_gado = :especie"
                        " order by id_item_ordem_compra_gado");
        item.ParamByName("ordem").SetAsFloat(detalhe_.IdOrdem());
        // The invoice species decides; the pauta species is used when the invoice one is empty. If
        // the order has several items of that species, the ordering makes the first one created by
        // id give the price.
        item.ParamByName("especie").SetValue(nota.IsNull() ? pauta.Value() : nota.Value());
        item.Open();
        // Without an item of that species the original price stays as it was.
        if (!item.IsEmpty()) {
            const double original = item.FieldByName("VALOR_ARROBA").AsFloat();
            p.FieldByName("VALOR_UNITARIO_ORIGINAL").SetAsFloat(original);
            const double calculado =
                UnitarioCalculado(original, numero(p.FieldByName("DESCONTO")), p.FieldByName("TIPO_BONUS").AsString(),
                                  numero(p.FieldByName("VALOR_BONUS")));
            p.FieldByName("UNITARIO_CALCULADO").SetAsFloat(calculado);
            // The adjusted price is filled in only when the invoice species changed and the price
            // is still empty or zero; a price already given is kept.
            if (mudouNota && numero(p.FieldByName("VALOR_UNITARIO")) == 0)
                p.FieldByName("VALOR_UNITARIO").SetAsFloat(calculado);
        }
    }
    { // a price off the quota marks the order's items as awaiting release
        // Counts the releases recorded for this price row; one or more tells the rule that the
        // price was already released.
        db::Query liberacao;
        PreparaConsulta(liberacao,
                        "select count(1) n from zepta_pec.lote_abate_preco_liberado"
                        " where id_lote_abate_preco = :id");
        liberacao.ParamByName("id").SetValue(p.FieldByName("ID_LOTE_ABATE_PRECO").Value());
        liberacao.Open();
        if (ItensAguardamLiberacao(
                {validarCota, parametro(compra, "UTILIZA_LIBERACAO_PRECO", 1),
                 compra.FieldByName("VALIDAR_COTA_METODO").AsString(), numero(p.FieldByName("VALOR_UNITARIO")),
                 numero(p.FieldByName("UNITARIO_CALCULADO")), liberacao.FieldByName("N").AsInteger() > 0})) {
            // The update receives the order and not the species or the row, so it is not limited
            // to the item whose price changed.
            detalhe_.AtualizaItem.ParamByName("SITUACAO").SetAsString("A");
            detalhe_.AtualizaItem.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(detalhe_.IdOrdem());
            detalhe_.AtualizaItem.ExecSQL();
        }
    }
    // The rule gets the new settled number, the lot's settled heads as stored, the row's number
    // before the edit and the lot's starting heads. With 50 settled in the lot and a row going
    // from 10 to 12, it receives 12, 50 and 10.
    const std::optional<Recusa> cabecas =
        RegraGravaLotePreco({.Alterada = true,
                             .ValidarCotaOC = validarCota,
                             .QuantidadeAcerto = numero(p.FieldByName("QUANTIDADE_ACERTO")),
                             .AcertadasNoLote = numero(Q_TotalLoteAbatePreco.FieldByName("QUANTIDADE")),
                             .QuantidadeAnterior = estado_.quantidade_anterior,
                             .QuantidadeInicial = estado_.quantidade_inicial});
    if (cabecas) {
        // The focus goes to the settled heads before the refusal, which ends the save, so the user
        // is left on the cell to correct.
        FocaSePuder(c_.cxGrid1);
        c_.cxGrid1DBBandedTableView1->SetFocusedColumn(
            c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("QUANTIDADE_ACERTO"));
        RecusaSe(cabecas);
    }
    const db::Field& unitario = p.FieldByName("VALOR_UNITARIO");
    // Compared after the species step, so a price filled in there counts as changed too and can
    // also ask for a reason.
    const bool mudouUnitario = !(unitario.OldValue() == unitario.Value());
    if (PedeJustificativa(pesoMorto, parametro(detalhe_.Parametros, "UTILIZA_MOTIVO_RECLASSIFICACAO", 1),
                          mudouUnitario)) {
        // Closing the dialog without OK gives Null, as does an OK without a reason, and both
        // refuse the save.
        const db::Variant motivo = MostraDialogo<TF_OrdemCompraDetalheJustificativa>(
            &detalhe_.Dono, [](TF_OrdemCompraDetalheJustificativa& d) {
                return d.GetModalResult() == ui::mrOk ? d.Motivo() : db::Variant();
            });
        if (motivo.isNull())
            Recusar(kJustificativaObrigatoria, ui::MsgDlgType::Error);
        // the reason goes with the row, so a refused or abandoned save leaves none behind
        p.FieldByName("ID_MOTIVO_RECLASSIFICACAO").SetValue(motivo);
    }
}

void Precos::Q_LoteAbatePrecoAfterPost()
{
    // Applied before the panel is recalculated, because AbreTotalLAPreco reads the prices from the
    // table and would otherwise show the values from before this save.
    forms::AplicaNaTransacao(Q_LoteAbatePreco);
    AbreTotalLAPreco();
}

// ---- focusing a lot ----

void Precos::AbrePrecosLote()
{
    // Closed before the lot is tested, so without a focused lot the list stays closed and
    // TemPrecos answers false.
    db::Query& p = Q_LoteAbatePreco;
    p.Close();
    if (!lotes_.Active() || lotes_.IsEmpty())
        return;
    const db::Variant lote = lotes_.FieldByName("ID_LOTE_ABATE").Value();
    // The advance is a parameter of the price list and has to be read first. This query stays open
    // afterwards because AcertosDoLote reads its count.
    Q_AdiantamentoAcerto.Close();
    Q_AdiantamentoAcerto.ParamByName("ID_LOTE_ABATE").SetValue(lote);
    Q_AdiantamentoAcerto.Open();
    // TIPO_PESO is missing here on purpose of the open itself: BeforeOpen sets it from the page
    // shown.
    p.ParamByName("ID_LOTE_ABATE").SetValue(lote);
    p.ParamByName("ADIANTAMENTO").SetValue(Q_AdiantamentoAcerto.FieldByName("VALOR_ADIANTAMENTO").Value());
    p.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(detalhe_.IdOrdem());
    p.ParamByName("CODIGO_EMPRESA").SetValue(detalhe_.Ordem().FieldByName("Empresa").Value());
    p.Open();
}

// ---- the price-edit mode ----

void Precos::AplicaRegrasColunasPreco(bool inicio)
{
    // Opens or locks each column for the current row. It runs with inicio true when the mode
    // starts and with false at each later move to another row. Without a row there is nothing to
    // decide, and the columns keep their state.
    db::Query& p = Q_LoteAbatePreco;
    if (!p.Active() || p.IsEmpty())
        return;
    auto& compra = detalhe_.ParametroCompra();
    // The state the rules need, gathered once per row so that ColunaPrecoEditavel can decide each
    // column without reading the database. A closed or empty company query counts as 0 for the
    // weighing parameter.
    const ColunasPreco c {
        .PesoMorto = detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() == 1,
        .LinhaVivo = p.FieldByName("TIPO_PESO").AsString() == "V",
        .Condenacao = !p.FieldByName("ID_LOTE_ABATE_PRECO_CONDENACAO").IsNull(),
        .ControleDesconto = parametro(compra, "CONTROLE_DESCONTO", 1),
        .LoteLiberado = lotes_.Active() && !lotes_.IsEmpty() && !lotes_.FieldByName("DATA_LIBERACAO_FAT").IsNull(),
        .ValidarCotaOC = int(compra.FieldByName("VALIDAR_COTA_OC").AsInteger()),
        .UtilizaLiberacaoPreco = parametro(compra, "UTILIZA_LIBERACAO_PRECO", 1),
        .PermiteAlterarPrecos = estado_.permite_alterar_precos_lote,
        .PesagemItemRecebimento = detalhe_.Empresa().Active() && !detalhe_.Empresa().IsEmpty()
            ? int(detalhe_.Empresa().FieldByName("PESAGEM_ITEM_RECEBIMENTO").AsInteger())
            : 0,
        .SegmentarAcertoVivo = parametro(compra, "SEGMENTAR_ACERTO_VIVO_DESTINO", 1),
        .Inicio = inicio,
    };
    for (int i = 0; i < c_.cxGrid1DBBandedTableView1->ColumnCount(); ++i) {
        ui::TcxGridDBColumn* col = c_.cxGrid1DBBandedTableView1->Columns(i);
        const std::string campo = campoDaRegra(col->DataBinding.FieldName);
        // Columns outside the rules' list are locked, so a new grid column stays closed to editing
        // until its field is added there.
        const auto& cobertos = CamposRegraPreco();
        if (std::find(cobertos.begin(), cobertos.end(), campo) == cobertos.end()) {
            col->SetEditable(false);
            // the traceability column is where the mode puts the focus
            col->SetFocusable(campo == "RASTREADO");
            continue;
        }
        // Editing and focus are separate answers: a column may be reached by the cursor and still
        // refuse typing.
        const EstadoColuna e = ColunaPrecoEditavel(campo, c);
        col->SetEditable(e.Editavel);
        col->SetFocusable(e.Focavel);
    }
}

bool Precos::SupervisorPodeAlterarPrecos(const char* acao)
{
    // The dialog's result and user are copied out together, for use after it has closed.
    const auto [conectou, usuario] = MostraDialogo<TF_LoginOrdemCompra>(&detalhe_.Dono, [](TF_LoginOrdemCompra& d) {
        return std::pair {d.conectou, d.current_user};
    });
    if (!conectou)
        return false;
    // Written only after a successful login, for example: Lote 3 da ordem 1234 liberado por
    // SUPERVISOR. The order's id is a floating number, and the cast to long drops its decimals
    // from the text.
    std::string log = "Lote " +
        (lotes_.Active() && !lotes_.IsEmpty() ? lotes_.FieldByName("Lote").AsString() : std::string()) + " da ordem " +
        std::to_string(long(detalhe_.IdOrdem())) + " liberado por " + sys::upperCase(sys::trim(usuario));
    RegistraLogAuditoria(log, acao, detalhe_.Dono.Name());
    return true;
}

void Precos::SpeedButton1Click(ui::Component*)
{
    // Keeps a direct call of the handler from opening the mode while HabilitaAlteracao has the
    // button off.
    if (!c_.SpeedButton1->Enabled())
        return;
    // the prices are changed on the live-weight page
    if (c_.TabSheetPesoVivo->TabVisible() && c_.PageControlPrecosLote->ActivePage() != c_.TabSheetPesoVivo) {
        c_.PageControlPrecosLote->SetActivePage(c_.TabSheetPesoVivo);
        // Called directly so that the list, the columns and the grid's parent match the live page
        // before the mode starts.
        PageControlPrecosLoteChange(c_.PageControlPrecosLote);
    }
    // Open edits are posted first, the lot before its price, because the reopening below closes
    // the price list. The price's post goes through the full save rule and can be refused.
    for (db::Query* q : {&lotes_, &Q_LoteAbatePreco})
        if (q->Active() && q->InEditMode())
            q->Post();
    // The list is read again so that the mode starts from the stored values.
    AbrePrecosLote();
    if (!SupervisorPodeAlterarPrecos("Altera Preços do Lote")) {
        estado_.login_alteracao_LoteAbatePreco = false;
    } else {
        estado_.login_alteracao_LoteAbatePreco = true;
        // The permission is read for dead-weight orders. It takes an employee found, the flag
        // equal to 1 and the company not controlling discounts; any one missing gives false.
        if (detalhe_.Ordem().FieldByName("Peso Morto").AsInteger() == 1) {
            // The employee is looked up by UsuarioBanco(), since the login step returns only
            // whether it succeeded and not who logged in.
            reabre(detalhe_.Funcionario, "USERNAME", db::Variant(UsuarioBanco()));
            estado_.permite_alterar_precos_lote = !detalhe_.Funcionario.IsEmpty() &&
                detalhe_.Funcionario.FieldByName("PERMITE_ALTERAR_PRECOS_LOTE").AsInteger() == 1 &&
                !parametro(detalhe_.ParametroCompra(), "CONTROLE_DESCONTO", 1);
        }
        // The row is put in edit mode so that the cells' handlers, several of which write only
        // then, take effect from the first value typed.
        if (Q_LoteAbatePreco.Active() && !Q_LoteAbatePreco.IsEmpty())
            Q_LoteAbatePreco.Edit();
        // Comes after the permission is set, because the column rules read it.
        AplicaRegrasColunasPreco(true);
    }
    FocaSePuder(c_.cxGrid1);
    if (estado_.login_alteracao_LoteAbatePreco)
        if (ui::TcxGridDBColumn* r = c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("RASTREADO"))
            c_.cxGrid1DBBandedTableView1->SetFocusedColumn(r);
}

void Precos::FocaLote(bool temLote)
{
    // Refreshes the value panel in any case. The price list is not opened here: the starting heads
    // are read only if it is already open, so AbrePrecosLote should run first.
    AbreTotalLAPreco();
    if (temLote && Q_LoteAbatePreco.Active()) { // the lot's heads as first read, for the heads check at the save
        abreTotalLote();
        const double total = numero(Q_TotalLoteAbatePreco.FieldByName("QUANTIDADE_TOTAL"));
        // A total of zero does not replace the number kept.
        if (total > 0)
            estado_.quantidade_inicial = total;
    }
}

void Precos::AbreAba(bool agrupaPorIdade)
{
    // The age column is shown only when the caller says that prices are grouped by age.
    if (auto* col = c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("DESC_IDADE"))
        col->SetVisible(agrupaPorIdade);
    // Each opening of the tab starts outside the price-edit mode: the scroll handler applies no
    // column rules until a supervisor logs in again through the button.
    estado_.login_alteracao_LoteAbatePreco = false;
    estado_.permite_alterar_precos_lote = false;
}

bool Precos::TemPrecos() const { return Q_LoteAbatePreco.Active() && !Q_LoteAbatePreco.IsEmpty(); }

double Precos::LoteDosPrecos() const
{
    // Taken from the price row and not from the lots list; 0 stands for no price.
    return TemPrecos() ? Q_LoteAbatePreco.FieldByName("ID_LOTE_ABATE").AsFloat() : 0;
}

int Precos::AcertosDoLote() const
{
    // The number of settlements not cancelled, as read when AbrePrecosLote last opened the query;
    // 0 while it has never been opened.
    return Q_AdiantamentoAcerto.Active() ? int(Q_AdiantamentoAcerto.FieldByName("ACERTOS").AsInteger()) : 0;
}

void Precos::HabilitaAlteracao(bool habilita) { c_.SpeedButton1->SetEnabled(habilita); }

void Precos::PostaEmEdicao()
{
    // A normal post, so the row goes through the whole save rule and may be refused or ask for a
    // reason.
    if (Q_LoteAbatePreco.Active() && Q_LoteAbatePreco.InEditMode())
        Q_LoteAbatePreco.Post();
}

// The visibility also matters to SpeedButton1Click, which moves to the live page only when its tab
// can be seen.
void Precos::MostraPesoVivo(bool mostra) { c_.TabSheetPesoVivo->SetTabVisible(mostra); }

void Precos::MostraPrecosPesoMorto() { c_.PageControlPrecosLote->SetActivePage(c_.TabSheetPesoMorto); }

void Precos::LigaPainelTotais(std::span<const std::pair<ui::TDBText*, const char*>> painel)
{
    for (const auto& [texto, campo] : painel) {
        // The field names given must be among those defined for Q_TotalLAPreco in criaConsultas.
        // Once bound, the texts follow the row that AbreTotalLAPreco writes.
        texto->SetDataSource(&DS_TotalLAPreco);
        texto->SetDataField(campo);
    }
}

void Precos::MostraDescontoFunrural(bool mostra)
{
    if (auto* col = c_.cxGrid1DBBandedTableView1->GetColumnByFieldName("VALOR_DESCONTO_FUNRURAL"))
        col->SetVisible(mostra);
}

void Precos::HabilitaGrade() { c_.cxGrid1->SetEnabled(true); }

void Precos::BloqueiaGradeCarcaca()
{
    // Locks the columns one by one and leaves the grid itself enabled.
    ui::TcxGridDBBandedTableView& grade = *c_.cxGrid1DBBandedTableView1;
    for (int i = 0; i < grade.ColumnCount(); ++i) {
        grade.Columns(i)->SetEditable(false);
        grade.Columns(i)->SetFocusable(false);
    }
}

void Precos::GravaPendentesNaTransacao() { forms::GravaPendentesNaTransacao(Q_LoteAbatePreco); }

void Precos::PostaPendentes()
{
    // Acts only on a row in edit state and leaves a browsing or closed list alone.
    if (Q_LoteAbatePreco.State() == db::DataSetState::Edit)
        forms::PostaNaTransacao(Q_LoteAbatePreco);
}

bool Precos::NaoGravados() const { return forms::NaoGravados(Q_LoteAbatePreco); }

// Gives up the changes still held in the cached updates.
void Precos::DescartaNaoGravados() { Q_LoteAbatePreco.CancelUpdates(); }

void Precos::GravaPrecoEmEdicao() { forms::GravaSeEmEdicao(Q_LoteAbatePreco); }

} // namespace zepta::purchase_orders
