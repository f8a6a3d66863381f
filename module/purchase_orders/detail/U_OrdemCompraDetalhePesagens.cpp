// The carcass weighings of the lots tab's focused lot: the generation and reclassification dialogs
// opened on it, its list and buttons following what they stored, and the tolerance items'
// reclassification.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePesagens.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/logins/U_LoginFaturamento.h"
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"

#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

using Pesagens = OrdemCompraDetalhePesagens;

Pesagens::OrdemCompraDetalhePesagens(const ContextoBotoesLote& contexto)
    : lote_(contexto)
{
}

// Building these rows sets c_.SpeedButton2 and c_.SpeedButton4, so the table has to be built
// before a handler uses those pointers. The clicks are bound to this object, which therefore has
// to outlive the buttons.
ui::table::Table Pesagens::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {New(c_.SpeedButton2, BotaoDeLista), "SpeedButton2", "grpBotoesPreco", "Gera Pesagem das Carcaças",
         "Gera Pesagem das Carcaças", Beside(), On(*this, &Pesagens::SpeedButton2Click)},
        {New(c_.SpeedButton4, BotaoDeLista), "SpeedButton4", "grpBotoesPreco", "Alterar Classificação",
         "Alterar Classificação", Beside(), On(*this, &Pesagens::SpeedButton4Click)},
    };
}

// Only prepares the query: its order parameter is neither set nor opened here, and until it is
// open AtualizaCarcaca_Pesagem returns without doing anything.
void Pesagens::criaConsultas()
{
    // A null modificado counts as 0, so the item is still pending; only a stored 1 leaves it out.
    // The not-null conditions mean the quantity and both classifications can be read later without
    // null checks.
    PreparaConsulta(Q_ConsultaTolerancia, "Q_ConsultaTolerancia",
                    "select /*PRG# 3362*/ i.id_item_ordem_compra_gado, i.id_especie_gado, i.quantidade_tolerancia,"
                    "       i.de_classificacao, i.para_classificacao"
                    "  from zepta_pec.item_ordem_compra_gado i"
                    " where i.id_ordem_compra_gado = :id_ordem_compra_gado and i.quantidade_tolerancia is not null"
                    "   and i.de_classificacao is not null and i.para_classificacao is not null"
                    "   and nvl(i.modificado, 0) <> 1"
                    " order by i.id_item_ordem_compra_gado");
}

// Works on the current row of Q_ConsultaTolerancia and the current lot, moving neither cursor, so
// a caller with several items has to step through them. The item's own modificado, which that
// query filters on, is not written here.
void Pesagens::AtualizaCarcaca_Pesagem()
{
    db::Query& t = Q_ConsultaTolerancia;
    if (!t.Active() || t.IsEmpty() || !lote_.Lotes.Active() || lote_.Lotes.IsEmpty())
        return;
    db::Query carcacas;
    // A missing weight counts as 0: peso1 null and peso2 120.5 give 120.5. Heaviest come first,
    // and the id breaks ties so that equal weights are always handed over in the same order.
    PreparaConsulta(carcacas,
                    "select id_carcaca_pesagem, nvl(peso1, 0) + nvl(peso2, 0) peso from zepta_pec.carcaca_pesagem"
                    " where id_lote_abate = :lote and id_especie_gado = :especie"
                    "   and id_classificacao_pesagem = :classificacao"
                    " order by nvl(peso1, 0) + nvl(peso2, 0) desc, id_carcaca_pesagem");
    carcacas.ParamByName("lote").SetValue(lote_.Lotes.FieldByName("ID_LOTE_ABATE").Value());
    carcacas.ParamByName("especie").SetValue(t.FieldByName("ID_ESPECIE_GADO").Value());
    carcacas.ParamByName("classificacao").SetValue(t.FieldByName("DE_CLASSIFICACAO").Value());
    carcacas.Open();
    std::vector<CarcacaPeso> lidas;
    for (carcacas.First(); !carcacas.Eof(); carcacas.Next())
        lidas.push_back({carcacas.FieldByName("ID_CARCACA_PESAGEM").AsFloat(), carcacas.FieldByName("PESO").AsFloat()});
    // The candidates are all read before the transaction starts; this picks the ids to move from
    // that ordered list and the item's quantity.
    const std::vector<double> ids =
        CarcacasDaTolerancia(std::move(lidas), int(t.FieldByName("QUANTIDADE_TOLERANCIA").AsInteger()));
    // all of them or none
    db::OwnTransaction transacao(BaseDados());
    db::Query atualiza;
    PreparaConsulta(atualiza,
                    "update zepta_pec.carcaca_pesagem set id_classificacao_pesagem = :para, modificado = 1"
                    " where id_carcaca_pesagem = :id");
    for (double id : ids) {
        atualiza.ParamByName("para").SetValue(t.FieldByName("PARA_CLASSIFICACAO").Value());
        atualiza.ParamByName("id").SetAsFloat(id);
        atualiza.ExecSQL();
    }
    // An update that throws leaves the method before this commit. With no ids the loop does
    // nothing and the commit is empty.
    transacao.commit();
}

void Pesagens::Visualizar1Click(ui::Component*)
{
    // The lambda copies both values into a pair, so they remain usable once the dialog is gone.
    const auto [conectou, usuario] =
        MostraDialogo<TF_LoginFaturamento>(&lote_.Detalhe.Dono, [](TF_LoginFaturamento& d) {
            return std::pair {d.conectou, d.current_user};
        });
    if (!conectou)
        return;
    // A login typed as " user1 " is logged as "Visualizar Tudo por USER1".
    std::string log = "Visualizar Tudo por " + sys::upperCase(sys::trim(usuario));
    RegistraLogAuditoria(log, "Visualizar Tudo", lote_.Detalhe.Dono.Name());
    // A toggle: a second successful login hides the button again, and is logged with the same
    // text.
    c_.SpeedButton2->SetVisible(!c_.SpeedButton2->Visible());
}

void Pesagens::SpeedButton2Click(ui::Component*)
{
    // Pending edits are stored first, because the values handed to the dialog are read from these
    // rows. A Post that throws stops the click before the dialog opens.
    for (db::Query* q : {&lote_.Lotes, &lote_.Precos})
        if (q->Active() && q->InEditMode())
            q->Post();
    const bool temLote = lote_.Lotes.Active() && !lote_.Lotes.IsEmpty();
    if (temLote) {
        const db::Query& l = lote_.Lotes;
        // The slaughter date comes from the order, while the start date and company come from the
        // lot. A null planned quantity is passed as 0.
        const LoteGeracao lote {.IdLote = l.FieldByName("ID_LOTE_ABATE").AsFloat(),
                                .NumeroOrdem = lote_.Detalhe.IdOrdem(),
                                .DataAbate = DataOuNada(lote_.Detalhe.Ordem().FieldByName("Data Abate")),
                                .DataInicio = DataOuNada(l.FieldByName("DATA_INICIO")),
                                .QuantidadePrevista = l.FieldByName("QUANTIDADE_PREVISTA").IsNull()
                                    ? 0
                                    : l.FieldByName("QUANTIDADE_PREVISTA").AsFloat(),
                                .Empresa = l.FieldByName("CODIGO_EMPRESA").AsFloat()};
        ComDialogo<TF_GeraPesagemCarcaca>(&lote_.Detalhe.Dono, [&lote](TF_GeraPesagemCarcaca& g) {
            g.Prepara(lote);
            g.ShowModal();
        });
    }
    lote_.PesagensGeradas(temLote); // the lot's weighings make it "ABATIDO"
    // Set after PesagensGeradas, so that this enabled state is the one that remains.
    if (temLote)
        c_.SpeedButton2->SetEnabled(true);
}

void Pesagens::SpeedButton4Click(ui::Component*)
{
    for (db::Query* q : {&lote_.Lotes, &lote_.Precos})
        if (q->Active() && q->InEditMode())
            q->Post();
    const LoteReclassificacao lote = loteReclassificacao();
    // the dialog may close the lot: its row and buttons follow what is stored, even after an error
    try {
        // An id of 0 means no lot was found: the dialog is skipped, but the lots are still reread
        // below.
        if (lote.IdLote != 0)
            MostraReclassificacaoPesagens(&lote_.Detalhe.Dono, lote);
    } catch (...) {
        // The reread happens before the rethrow, so the caller still gets the dialog's error with
        // the screen already refreshed.
        lote_.ReleLotes();
        throw;
    }
    lote_.ReleLotes();
}

LoteReclassificacao Pesagens::loteReclassificacao() const
{
    // The price row's lot wins over the focused lot row, which is used only when the prices are
    // closed or empty. The company is taken from the order, unlike in the generation, which uses
    // the lot's.
    LoteReclassificacao l;
    if (lote_.Precos.Active() && !lote_.Precos.IsEmpty())
        l.IdLote = lote_.Precos.FieldByName("ID_LOTE_ABATE").AsFloat();
    else if (lote_.Lotes.Active() && !lote_.Lotes.IsEmpty())
        l.IdLote = lote_.Lotes.FieldByName("ID_LOTE_ABATE").AsFloat();
    l.Empresa = lote_.Detalhe.Ordem().FieldByName("Empresa").AsFloat();
    const db::Query& p = lote_.Detalhe.Parametros;
    // A closed or empty parameter query gives false, as does any value other than 1.
    l.InformarAnimaisMortos = p.Active() && !p.IsEmpty() && p.FieldByName("INFORMAR_ANIMAIS_MORTOS").AsInteger() == 1;
    return l;
}

} // namespace zepta::purchase_orders
