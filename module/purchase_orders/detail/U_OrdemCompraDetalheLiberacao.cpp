// The focused lot released for billing after its checks, the release undone, and a lot
// cancelled for billing or returned. The checks are pure rules (U_OrdemCompraLotesRegras.h); this
// unit reads their inputs and runs the lot package's procedures.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLiberacao.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/sys/ScopedFlag.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridView.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The corral allocations of the order's received items that no lot holds yet.
std::vector<std::string> curraisNaoAlocados(double ordem, const db::Variant& empresa, const db::Variant& dataAbate)
{
    // Each corral becomes one text line for the refusal message: number 12 with species "Boi"
    // gives "12 - ( Boi )". The outer join keeps a corral whose received item has no registered
    // species. Both slaughter dates are truncated, so only the day has to match; a null date
    // matches no row and the list comes back empty.
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ lc.numero_curral, e.descricao"
                    "  from zepta_pec.lote_abate_curral lc, zepta_pec.item_recebimento_gado ir,"
                    "       zepta_pec.recebimento_gado r, zepta_pec.ordem_compra_gado o, zepta_pec.especie_gado e"
                    " where lc.id_lote_abate is null"
                    "   and ir.id_item_recebimento_gado = lc.id_item_recebimento_gado"
                    "   and r.id_recebimento_gado = ir.id_recebimento_gado"
                    "   and o.id_ordem_compra_gado = r.id_ordem_compra_gado"
                    "   and o.id_ordem_compra_gado = :ordem and o.codigo_empresa = :empresa"
                    "   and trunc(o.data_abate) = trunc(:data_abate)"
                    "   and e.id_especie_gado(+) = ir.id_especie_gado"
                    " order by lc.numero_curral");
    q.ParamByName("ordem").SetAsFloat(ordem);
    q.ParamByName("empresa").SetValue(empresa);
    q.ParamByName("data_abate").SetValue(dataAbate);
    q.Open();
    std::vector<std::string> linhas;
    for (; !q.Eof(); q.Next())
        linhas.push_back(q.FieldByName("NUMERO_CURRAL").AsString() + " - ( " + q.FieldByName("DESCRICAO").AsString() +
                         " )");
    return linhas;
}

// The first lot-price row of the order whose classification, typing and quality the order's
// discount tables do not hold.
std::optional<DescontoSemTabela> semTabelaDesconto(double ordem)
{
    // Looks through the prices of all the order's lots, not just the focused one. The nvl calls
    // make null equal to null, which a plain comparison would not: a price with classification 3
    // and neither typing nor quality is covered by a table holding 3, null, null, but not by one
    // holding 3, 5, null. The outer joins keep a row whose descriptions are missing, so it can
    // still be reported.
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ e.descricao especie, c.descricao classificacao, t.descricao tipificacao,"
                    "       qc.descricao qualidade"
                    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.especie_gado e,"
                    "       zepta_pec.classificacao_pesagem c, zepta_pec.tipificacao_gado t,"
                    "       zepta_pec.qualidade_carcaca qc"
                    " where l.id_lote_abate = p.id_lote_abate and l.id_ordem_compra_gado = :ordem"
                    "   and e.id_especie_gado(+) = p.id_especie_gado"
                    "   and c.id_classificacao_pesagem(+) = p.id_classificacao_pesagem"
                    "   and t.id_tipificacao_gado(+) = p.id_tipificacao_gado"
                    "   and qc.id_qualidade_carcaca(+) = p.id_qualidade_carcaca"
                    "   and not exists (select 1 from zepta_pec.ordem_compra_tabela_desconto o,"
                    "                          zepta_pec.tabela_desconto d"
                    "                    where o.id_ordem_compra_gado = l.id_ordem_compra_gado"
                    "                      and d.id_tabela_desconto = o.id_tabela_desconto"
                    "                      and nvl(d.id_classificacao_pesagem, 0) = nvl(p.id_classificacao_pesagem, 0)"
                    "                      and nvl(d.id_tipificacao_gado, 0) = nvl(p.id_tipificacao_gado, 0)"
                    "                      and nvl(d.id_qualidade_carcaca, 0) = nvl(p.id_qualidade_carcaca, 0))"
                    " order by 1, 2, 3, 4");
    q.ParamByName("ordem").SetAsFloat(ordem);
    q.Open();
    // No row means that every price is covered; otherwise only the first by species,
    // classification, typing and quality is returned, so the user is told of one gap at a time.
    if (q.IsEmpty())
        return std::nullopt;
    return DescontoSemTabela {q.FieldByName("ESPECIE").AsString(), q.FieldByName("CLASSIFICACAO").AsString(),
                              q.FieldByName("TIPIFICACAO").AsString(), q.FieldByName("QUALIDADE").AsString()};
}

// The counts of the lot's incomplete prices of a weight type (rendering typings left out) and the
// lot's billing situation.
void verificaPrecos(const db::Variant& lote, const char* tipoPeso, LiberacaoDepois& l)
{
    // The sums have no group by, so exactly one row comes back even when no price qualifies; nvl
    // then turns the counts into 0 and the lot's situation is still read. Values are judged as
    // rounded or truncated: a unit value of 0.004 rounds to 0.00 and counts as missing, and so
    // does a net weight of 0.9, which truncates to 0. Rows with no heads, without a typing, or
    // whose typing has a null graxaria are not counted.
    db::Query q;
    PreparaConsulta(
        q,
        "select /*PRG# 3362*/"
        "       nvl(sum(case when nvl(round(p.valor_unitario, 2), 0) <= 0 then 1 else 0 end), 0) valor_un_null,"
        "       nvl(sum(case when p.id_especie_gado_nota is null then 1 else 0 end), 0) especie_nota_null,"
        "       nvl(sum(case when p.especie_pauta is null then 1 else 0 end), 0) especie_pauta_null,"
        "       nvl(sum(case when p.desconto is null then 1 else 0 end), 0) desconto_null,"
        "       nvl(sum(case when nvl(trunc(p.peso_liquido), 0) <= 0 then 1 else 0 end), 0) peso_liquido_null,"
        "       (select nvl(x.situacao, 'A') from zepta_pec.lote_abate x where x.id_lote_abate = :lote)"
        "         situacao_lote"
        "  from zepta_pec.lote_abate_preco p, zepta_pec.tipificacao_gado t"
        " where p.id_lote_abate = :lote and p.tipo_peso = :tipo_peso and p.quantidade > 0"
        "   and t.id_tipificacao_gado = p.id_tipificacao_gado"
        "   and t.graxaria is not null and t.graxaria <> 1");
    q.ParamByName("lote").SetValue(lote);
    q.ParamByName("tipo_peso").SetAsString(tipoPeso);
    q.Open();
    l.ValorUnNull = int(q.FieldByName("VALOR_UN_NULL").AsInteger());
    l.EspecieNotaNull = int(q.FieldByName("ESPECIE_NOTA_NULL").AsInteger());
    l.EspeciePautaNull = int(q.FieldByName("ESPECIE_PAUTA_NULL").AsInteger());
    l.DescontoNull = int(q.FieldByName("DESCONTO_NULL").AsInteger());
    l.PesoLiquidoNull = int(q.FieldByName("PESO_LIQUIDO_NULL").AsInteger());
    l.SituacaoLote = q.FieldByName("SITUACAO_LOTE").AsString();
}

// Live and carcass heads of the lot per note species, in description order.
std::vector<CabecasEspecie> cabecasPorEspecie(const db::Variant& lote)
{
    // Puts live and carcass heads side by side so that the rule can compare them. Carcass rows
    // count only once they have a weight: 20 live heads against carcass rows of 12 weighed and 8
    // unweighed give 20 and 12. Prices without a note species drop out through the inner join;
    // verificaPrecos counts those separately.
    db::Query q;
    PreparaConsulta(q,
                    "select /*PRG# 3362*/ e.descricao,"
                    "       nvl(sum(case when p.tipo_peso = 'V' then p.quantidade else 0 end), 0) vivo,"
                    "       nvl(sum(case when p.tipo_peso = 'M' and nvl(p.peso, 0) > 0 then p.quantidade"
                    "                    else 0 end), 0) morto"
                    "  from zepta_pec.lote_abate_preco p, zepta_pec.especie_gado e"
                    " where p.id_lote_abate = :lote and e.id_especie_gado = p.id_especie_gado_nota"
                    " group by e.descricao order by e.descricao");
    q.ParamByName("lote").SetValue(lote);
    q.Open();
    std::vector<CabecasEspecie> c;
    for (; !q.Eof(); q.Next())
        c.push_back(
            {q.FieldByName("DESCRICAO").AsString(), q.FieldByName("VIVO").AsFloat(), q.FieldByName("MORTO").AsFloat()});
    return c;
}

// Runs one procedure of the lot package for the lot, in a transaction of its own.
void procedimentoLote(const char* procedimento, const db::Variant& lote)
{
    // An error in the procedure leaves before the commit. The undo calls this on its own, while
    // the release calls it inside a transaction it has already opened for the items. The
    // procedure's name is joined into the text because a name cannot be bound, so pass only fixed
    // literals; the lot goes in as a parameter.
    db::OwnTransaction transacao(BaseDados());
    db::Query bloco;
    PreparaConsulta(bloco, std::string("begin zepta_pec.pkg_lote_abate.") + procedimento + "(:id_lote_abate); end;");
    bloco.ParamByName("id_lote_abate").SetValue(lote);
    bloco.ExecSQL();
    transacao.commit();
}

} // namespace

using Liberacao = OrdemCompraDetalheLiberacao;

Liberacao::OrdemCompraDetalheLiberacao(const ContextoBotoesLote& contexto)
    : lote_(contexto)
    , detalhe_(contexto.Detalhe)
{
}

// The handlers are bound to this object, which therefore has to outlive the buttons made from
// these rows.
ui::table::Table Liberacao::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {New(c_.btnCancelaLote, BotaoDeLista), "btnCancelaLote", "grpBotoesLote", "Cancelar Lote", "Cancelar o lote",
         Beside(), On(*this, &Liberacao::btnCancelaLoteClick)},
        {New(c_.btnRetornaLote, BotaoDeLista), "btnRetornaLote", "grpBotoesLote", "Retornar Lote", "Retornar o lote",
         Beside(), On(*this, &Liberacao::btnRetornaLoteClick)},
        {New(c_.b_LiberaFaturamento, BotaoDeLista), "b_LiberaFaturamento", "grpBotoesLote", "Liberar Faturamento",
         "Liberar os lotes para faturamento", Beside(), On(*this, &Liberacao::b_LiberaFaturamentoClick)},
    };
}

// One button serves both directions: lote_.Liberar chooses between release and undo, and each
// branch flips it, with the glyph and hint, only after its database work has succeeded. A refusal
// or a "No" leaves the direction unchanged, but edits stored at the start of the click stay
// stored.
void Liberacao::b_LiberaFaturamentoClick(ui::Component*)
{
    if (!lote_.Lotes.Active() || lote_.Lotes.IsEmpty())
        return;
    // Raised before anything is posted and lowered on every way out, refusals included, since the
    // items tab reads this flag while items are posted.
    const sys::ScopedFlag liberando(detalhe_.LiberandoFaturamento);
    db::Query& m = detalhe_.Ordem();
    if (lote_.Precos.Active() && lote_.Precos.InEditMode()) // the prices and the order in edit are stored first
        lote_.Precos.Post();
    // The checks below query the database, so values still in edit would escape them. Edit after
    // Grava gives the user back the row in the state it had before the click.
    if (m.InEditMode()) {
        detalhe_.Grava();
        m.Edit();
    }
    // The key is held in a local so that the checks and the procedure all work on the same lot.
    const db::Variant lote = lote_.Lotes.FieldByName("ID_LOTE_ABATE").Value();
    // Chooses the price rows to check: "M" for an order by carcass weight, "V" for any other,
    // which also has its heads compared per species.
    const bool pesoMorto = m.FieldByName("Peso Morto").AsInteger() == 1;
    if (lote_.Liberar) { // release the lots for billing
        // The company dataset's code is preferred; the order's own company serves when that
        // dataset is closed or empty.
        const db::Variant empresa = detalhe_.Empresa().Active() && !detalhe_.Empresa().IsEmpty()
            ? detalhe_.Empresa().FieldByName("CODIGO_EMPRESA").Value()
            : m.FieldByName("Empresa").Value();
        // These two checks come first so that the user is not asked to confirm a release that
        // cannot go on. The lot counts as closed only when both the closing date and the closing
        // user are filled; one of them alone is not enough.
        RecusaSe(RegraLiberacaoAntesDaConfirmacao(
            {curraisNaoAlocados(detalhe_.IdOrdem(), empresa, m.FieldByName("Data Abate").Value()),
             !lote_.Lotes.FieldByName("DATA_ENCERRAMENTO").IsNull() &&
                 !lote_.Lotes.FieldByName("USUARIO_ENCERRAMENTO").IsNull()}));
        if (ui::MessageDlg("Deseja liberar a ordem de compra para o faturamento?", ui::MsgDlgType::Confirmation,
                           ui::mbYesNo) != ui::mrYes)
            return;
        LiberacaoDepois l;
        l.ControleDesconto = parametro(detalhe_.ParametroCompra(), "CONTROLE_DESCONTO", 1);
        // Without discount control the search is skipped and SemTabela stays unset.
        if (l.ControleDesconto)
            l.SemTabela = semTabelaDesconto(detalhe_.IdOrdem());
        verificaPrecos(lote, pesoMorto ? "M" : "V", l);
        if (lote_.Precos.Active()) {
            // Takes every row of the open price dataset, without the weight type, head count and
            // typing filters of verificaPrecos. Controls are disabled so that the grid does not
            // follow the cursor row by row.
            lote_.Precos.DisableControls();
            for (lote_.Precos.First(); !lote_.Precos.Eof(); lote_.Precos.Next())
                l.Precos.push_back({int(lote_.Precos.FieldByName("ESPECIE_PAUTA").AsInteger()),
                                    int(lote_.Precos.FieldByName("ID_ESPECIE_GADO").AsInteger()),
                                    lote_.Precos.FieldByName("TIPIFICACAO").AsString()});
            lote_.Precos.EnableControls();
        }
        l.PesoMorto = pesoMorto;
        if (!pesoMorto)
            l.Cabecas = cabecasPorEspecie(lote);
        // Visibility goes along with emptiness so that the rule can tell a commission left blank
        // from one the user is not shown.
        l.ComissaoVisivel = detalhe_.ComissaoVisivel();
        l.ComissaoVazia = m.FieldByName("VALOR_COMISSAO").IsNull();
        RecusaSe(RegraLiberacaoDepoisDaConfirmacao(l));
        // Declared outside the block because the refusal has to survive it: raising it inside
        // would skip the commit and lose the stamped status.
        std::optional<Recusa> recusa;
        {
            // The items' "L" and the release are stored together or not at all; a refusal of the
            // quota check keeps the "A" it stamps on the items, and is shown once that is stored.
            db::OwnTransaction transacao(BaseDados());
            recusa = detalhe_.ValidaPrecoLotesLiberacao(lote_.Precos);
            if (!recusa)
                procedimentoLote("liberar_faturamento", lote);
            transacao.commit();
        }
        RecusaSe(recusa);
        // From here on the release is stored, and the screen is closed to changes: carcass grid,
        // price button, negotiation data and commission value. The undo branch opens the last
        // three again and does not touch the grid or LoginAlteracaoPrecos.
        lote_.LoginAlteracaoPrecos = false;
        lote_.BloqueiaGradeCarcaca();
        lote_.AlteraPrecos->SetEnabled(false);
        c_.b_LiberaFaturamento->SetGlyph(FiguraLiberacao(false));
        c_.b_LiberaFaturamento->SetHint("Desfaz Liberação da Ordem de Compra para o Faturamento.");
        lote_.Liberar = false;
        detalhe_.LiberaDadosNegociacao(false);
        lote_.ReleLotes();
        detalhe_.HabilitaValorComissao(false);
    } else { // undo the release
        if (ui::MessageDlg("Deseja desfazer a liberação da ordem de compra para o faturamento?",
                           ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return;
        // The undo has no rule checks here beyond the question. If the procedure fails, the lines
        // below are not reached and the button still offers the undo.
        procedimentoLote("desfazer_liberacao_faturamento", lote);
        lote_.AlteraPrecos->SetEnabled(true);
        c_.b_LiberaFaturamento->SetGlyph(FiguraLiberacao(true));
        c_.b_LiberaFaturamento->SetHint("Libera Ordem de Compra para o Faturamento.");
        lote_.Liberar = true;
        lote_.ReleLotes();
        detalhe_.LiberaDadosNegociacao(true);
        detalhe_.HabilitaValorComissao(true);
    }
    // Reached after either direction has completed, never after a "No" or a refusal.
    detalhe_.AtivaVinculoRecebimento();
}

// Shared by cancel and return, which differ only in the letter stored and the question. The
// question must end in a blank, because the lot's number and "?" are appended: "Confirma o
// cancelamento do Lote " with lot 15 reads "... do Lote 15?".
void Liberacao::mudaSituacaoLote(const char* situacao, const std::string& pergunta)
{
    if (!lote_.Lotes.Active() || lote_.Lotes.IsEmpty())
        return;
    // the lot is named by its number (NUMERO_LOTE, the list's "Lote")
    const std::string nome = lote_.Lotes.FieldByName("Lote").AsString();
    if (ui::MessageDlg(pergunta + nome + "?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    const db::Variant lote = lote_.Lotes.FieldByName("ID_LOTE_ABATE").Value();
    lote_.Lotes.DisableControls();
    // Enables the controls again on every way out, exceptions included. It lives until the method
    // ends, so the lots are read again with the grid still detached and the display is refreshed
    // once.
    struct Libera {
        db::Query& q;
        ~Libera() { q.EnableControls(); }
    } libera {lote_.Lotes};
    {
        // The inner block ends the transaction before the approval step and the new reading of the
        // lots, so both work on the committed situation.
        db::OwnTransaction transacao(BaseDados());
        db::Query q;
        PreparaConsulta(q, "update zepta_pec.lote_abate set situacao = :situacao where id_lote_abate = :id_lote_abate");
        q.ParamByName("situacao").SetAsString(situacao);
        q.ParamByName("id_lote_abate").SetValue(lote);
        q.ExecSQL();
        transacao.commit();
    }
    // A pending or cancelled order skips the approval step; for any other situation the changed
    // lot makes ReprocessaAlcada run.
    const std::string s = detalhe_.Ordem().FieldByName("Situação").AsString();
    if (s != kPendente && s != kCancelada)
        lote_.ReprocessaAlcada();
    lote_.ReleLotes();
}

void Liberacao::btnCancelaLoteClick(ui::Component*) { mudaSituacaoLote("C", "Confirma o cancelamento do Lote "); }

// "A" is also what verificaPrecos assumes for a lot whose situation is null, so a returned lot is
// read there like one that never had a situation set.
void Liberacao::btnRetornaLoteClick(ui::Component*) { mudaSituacaoLote("A", "Confirma o retono do Lote "); }

} // namespace zepta::purchase_orders
