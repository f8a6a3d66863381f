// The receipt order's link of the order detail's header and the receipt's own seller and
// property (the "Propriedade Recebimento" page).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheVinculoRecebimento.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "module/purchase_orders/order/U_TipoComissaoAssessor.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// Links an order to a receipt order, or undoes that link, and keeps the seller and property
// recorded for the receipt. A click on the link button first rereads the stored link and the
// billing lock, then runs the database procedure for one direction, and finally reopens the
// receipt queries. The button's caption carries the current direction between those steps. The
// seller has to be resolved before the property, because both the property search and its checks
// use the seller's id. linhas() fills the control pointers that the other methods rely on.
const char* const kVincular = "Vincular Recebimento";
// This caption is also state: VinculaOrdemRecebimento compares the button's text with it to choose
// between linking and unlinking, so no other wording may be set for a linked order.
const char* const kDesfazerVinculo = "Desfazer Vínculo";

} // namespace

using Vinculo = OrdemCompraDetalheVinculoRecebimento;

// Keeps only references to the shared header fields and their context, which must outlive this
// object.
Vinculo::OrdemCompraDetalheVinculoRecebimento(CamposCabecalho& campos)
    : campos_(campos)
    , ctx_(campos.Ctx)
{
}

// The link controls follow the order's stored link; a lot released for billing closes both
// directions.
void Vinculo::AtivaVinculoRecebimento(bool MostraMensagem)
{
    // With the panel hidden nothing is read from the database, and the controls keep their earlier
    // state.
    if (!c_.pnlOrdemRecebimento->Visible())
        return;
    const std::vector<ui::TControl*> controles = {c_.b_vincularOrdemRecebimento, c_.DBEditOrdemRecebimento,
                                                  c_.bPesquisaOrdemRecebimento};
    // All three are enabled first, so a lock left by an earlier order does not carry over to one
    // that is not released.
    for (ui::TControl* c : controles)
        c->SetEnabled(true);
    const db::Variant ordem(ctx_.IdOrdem());
    // The link is read from the stored order and not from the field on screen, which may hold a
    // number that was typed but never linked.
    const bool vinculada =
        !BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_RECEBIMENTO", "ID_ORDEM_COMPRA_GADO", ordem).isNull();
    c_.b_vincularOrdemRecebimento->SetCaption(vinculada ? kDesfazerVinculo : kVincular);
    // One released lot is enough: an order with three lots, only one of them with
    // DATA_LIBERACAO_FAT filled, is locked.
    if (Consulta("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :ID"
                 " AND DATA_LIBERACAO_FAT IS NOT NULL")
            .valor("ID", ordem)
            .temLinha()) {
        for (ui::TControl* c : controles)
            c->SetEnabled(false);
        // The lock applies in any case; the message is kept for callers that ask for it, such as
        // the click on the button.
        if (MostraMensagem)
            ui::MessageDlg("Operação não permitida! Ordem de Compra Liberada para Faturamento!",
                           ui::MsgDlgType::Warning, ui::mbOK);
    }
}

// Works in the direction shown by the caption, so the caption must be current; the click handler
// calls AtivaVinculoRecebimento first for that reason. Linking needs a receipt number, while
// unlinking uses only the order's own.
void Vinculo::VinculaOrdemRecebimento(const db::Variant&, const db::Variant& IdOrdemRecebimento)
{
    const double ordem = ctx_.IdOrdem();
    if (c_.b_vincularOrdemRecebimento->Caption() == kDesfazerVinculo) {
        Consulta("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESVINCULAR_ORDEM_RECEBIMENTO(:P_ID_ORDEM_COMPRA_GADO); END;")
            .num("P_ID_ORDEM_COMPRA_GADO", ordem)
            .q.ExecSQL();
        // The caption is turned round once the procedure has run, so the next click goes the other
        // way.
        c_.b_vincularOrdemRecebimento->SetCaption(kVincular);
        campos_.Edita();
        campos_.Campo("ID_ORDEM_RECEBIMENTO").Clear();
        // Clearing the field in code is not the same as leaving it, so the exit handler is called
        // directly to empty the origin text too.
        DBEditOrdemRecebimentoExit(c_.DBEditOrdemRecebimento);
        return;
    }
    // Both a null and an empty text count as no number. The check stands before the conversion to
    // a number below, and the focus goes back to the field to be filled.
    if (IdOrdemRecebimento.isNull() || IdOrdemRecebimento.asText().empty()) {
        ui::MessageDlg("Informe a Ordem de Recebimento!", ui::MsgDlgType::Warning, ui::mbOK);
        FocaSePuder(c_.DBEditOrdemRecebimento);
        return;
    }
    Consulta("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO(:P_ID_ORDEM_COMPRA_GADO,"
             " :P_ID_ORDEM_RECEBIMENTO); END;")
        .num("P_ID_ORDEM_COMPRA_GADO", ordem)
        .num("P_ID_ORDEM_RECEBIMENTO", IdOrdemRecebimento.asNumber())
        .q.ExecSQL();
    c_.b_vincularOrdemRecebimento->SetCaption(kDesfazerVinculo);
}

// Shows where the receipt order comes from. An empty or zero number clears the text, and a number
// that is found replaces it with that order's PROCEDENCIA.
void Vinculo::DBEditOrdemRecebimentoExit(ui::Component*)
{
    campos_.Edita();
    db::Field& recebimento = campos_.Campo("ID_ORDEM_RECEBIMENTO");
    if (vazioOuZero(recebimento))
        campos_.Campo("PROCEDENCIA_ORDEM_RECEBIMENTO").Clear();
    const db::Variant procedencia =
        BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "PROCEDENCIA", "ID_ORDEM_COMPRA_GADO", recebimento.Value());
    if (!procedencia.isNull())
        campos_.Campo("PROCEDENCIA_ORDEM_RECEBIMENTO").SetValue(procedencia);
}

void Vinculo::bPesquisaOrdemRecebimentoClick(ui::Component*)
{
    // receipt orders that no order is linked to yet
    campos_.Pesquisa(c_.bPesquisaOrdemRecebimento, c_.DBEditOrdemRecebimento, "ID_ORDEM_RECEBIMENTO",
                     "SELECT O.ID_ORDEM_COMPRA_GADO \"Código\","
                     "       DECODE(O.TIPO_PROCEDENCIA, 'C', E.NOME, O.PROCEDENCIA) \"Procedência\""
                     "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_VEN.ENTIDADE E"
                     " WHERE E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO"
                     "   AND O.TIPO_REGISTRO = 'R'"
                     "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ORDEM_COMPRA_GADO V"
                     "                    WHERE V.ID_ORDEM_RECEBIMENTO = O.ID_ORDEM_COMPRA_GADO)",
                     {});
}

// Checks, links or unlinks, then reloads what depends on the link. The order of these steps
// matters, as each uses the result of the one before.
void Vinculo::b_vincularOrdemRecebimentoClick(ui::Component*)
{
    // Refreshes both the caption and the lock from the database, and tells the user why when the
    // order is already released. The test below then reads the outcome from the button.
    AtivaVinculoRecebimento(true);
    if (!c_.b_vincularOrdemRecebimento->Enabled())
        return;
    VinculaOrdemRecebimento(db::Variant(ctx_.IdOrdem()), campos_.Campo("ID_ORDEM_RECEBIMENTO").Value());
    const db::Variant ordem(ctx_.IdOrdem());
    reabre(ctx_.Recebimento, "ID_ORDEM_COMPRA_GADO", ordem);
    // The cattle received hang from the receipt, so the receipt is reopened first and its new id
    // used here. Without a receipt the key is null, so the id of the earlier one is not kept.
    reabre(ctx_.GadoRecebido, "ID_RECEBIMENTO_GADO",
           ctx_.Recebimento.IsEmpty() ? db::Variant() : ctx_.Recebimento.FieldByName("ID_RECEBIMENTO_GADO").Value());
    // Reopened only if it was already open, so a list nobody has loaded yet is not loaded by this
    // click.
    if (ctx_.EspecieGado.Active()) {
        ctx_.EspecieGado.Close();
        ctx_.EspecieGado.Open();
    }
}

// Restricts the search to entities of the owner type, the same relationship that the exit handler
// demands of a typed code.
void Vinculo::btnPecuaristaRecebClick(ui::Component*)
{
    campos_.Pesquisa(c_.btnPecuaristaReceb, c_.DBEditPecuaristaReceb, "CODIGO_ENTIDADE_RECEB", kPesquisaPecuarista,
                     {{"ID_TIPO_ENTIDADE", campos_.TipoEntidade("Proprietario")}});
}

// Resolves the typed seller code to the entity's id and name. The id is what the property search
// and checks use, so it is set here before the name is confirmed. A missing code clears both, an
// inactive seller is refused, and an entity that is not an owner gets a message and an empty name.
void Vinculo::DBEditPecuaristaRecebExit(ui::Component*)
{
    campos_.Edita();
    db::Field& codigo = campos_.Campo("CODIGO_ENTIDADE_RECEB");
    if (!codigo.IsNull()) {
        campos_.AtivaEntidade(codigo.Value());
        campos_.Campo("ID_ENTIDADE_PROPRIETARIO_RECEB").SetAsFloat(campos_.IdEntidadeAtiva());
    }
    // Tested after the lookup because a zero is not null: code 0 passes through the block above,
    // and the id it set is then cleared here.
    if (vazioOuZero(codigo)) {
        campos_.Campo("NOME_ENTIDADE_RECEB").SetAsString("");
        campos_.Campo("ID_ENTIDADE_PROPRIETARIO_RECEB").Clear();
        return;
    }
    const double id = campos_.Campo("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat();
    if (EntidadeInativa(id))
        Recusar(kRecusaPecuaristaInativo);
    // Being a known entity is not enough; it must also have the owner relationship. The name is
    // read only then.
    if (campos_.TemRelacionamento(id, "Proprietario")) {
        campos_.Campo("NOME_ENTIDADE_RECEB")
            .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", codigo.Value()));
    } else {
        ui::MessageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgDlgType::Information, ui::mbOK);
        FocaSePuder(c_.DBEditPecuaristaReceb);
        campos_.Campo("NOME_ENTIDADE_RECEB").SetAsString("");
    }
}

// Searches only among the properties of the receipt's seller, so a seller is needed first.
void Vinculo::btnPropriedadeRecebClick(ui::Component*)
{
    // The focus moves before any field is read. Leaving the seller's field is what runs its exit
    // handler, which fills the id passed to the search below.
    FocaSePuder(c_.DBEditPropriedadeReceb);
    if (vazioOuZero(campos_.Campo("CODIGO_ENTIDADE_RECEB"))) {
        ui::MessageDlg("Informe o pecuarista!!", ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    campos_.Pesquisa(c_.btnPropriedadeReceb, c_.DBEditPropriedadeReceb, "ID_PROPRIEDADE_RURAL_RECEB",
                     kPesquisaPropriedade, {{"ID_ENTIDADE", campos_.Campo("ID_ENTIDADE_PROPRIETARIO_RECEB").Value()}});
}

// Accepts a property only after two checks: first against the seller's id, then against the
// property's latest block. Either refusal shows its message, returns the focus and stops, so the
// description is looked up only for a property that passed both.
void Vinculo::DBEditPropriedadeRecebExit(ui::Component*)
{
    campos_.Edita();
    db::Field& propriedade = campos_.Campo("ID_PROPRIEDADE_RURAL_RECEB");
    // No property is a valid answer here: the description is emptied and no check is made.
    if (vazioOuZero(propriedade)) {
        campos_.Campo("DESC_PROPRIEDADE_RECEBIMENTO").SetAsString("");
        return;
    }
    if (const auto r = ctx_.Servico().RecusaPropriedade(propriedade.AsFloat(),
                                                        campos_.Campo("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat())) {
        MostraRecusa(*r);
        FocaSePuder(c_.DBEditPropriedadeReceb);
        return;
    }
    if (const auto r = RecusaBloqueio(ctx_.Servico().UltimoBloqueio(propriedade.Value()))) {
        MostraRecusa(*r);
        FocaSePuder(c_.DBEditPropriedadeReceb);
        return;
    }
    campos_.Campo("DESC_PROPRIEDADE_RECEBIMENTO")
        .SetValue(BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "DESCRICAO", "ID_PROPRIEDADE_RURAL", propriedade.Value()));
}

// The link panel (on the parties' line) and the receipt's page; F3 in a field clicks its search
// button.
ui::table::Table Vinculo::linhas()
{
    using namespace ui::table;
    using namespace controles;
    const ui::Key f3 = ui::VK_F3;
    // The link panel hangs from "grpPessoas" and the rest from "tbPropriedadeRecebimento", both
    // found by name and not made in this table. The link button starts as "Vincular", which
    // matches neither caption constant; until AtivaVinculoRecebimento sets one, that text counts
    // as not linked.
    return {
        {New(c_.pnlOrdemRecebimento, forms::PainelSemBorda), "pnlOrdemRecebimento", "grpPessoas", "", "", Beside()},
        {New(c_.lblOrdemRecebimento), "lblOrdemRecebimento", "pnlOrdemRecebimento", "Ordem Recebimento", "", Beside()},
        {New(c_.DBEditOrdemRecebimento, forms::Campo("ID_ORDEM_RECEBIMENTO")), "DBEditOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(8), Exit(*this, &Vinculo::DBEditOrdemRecebimentoExit)},
        {New(c_.bPesquisaOrdemRecebimento, forms::BotaoLupa), "bPesquisaOrdemRecebimento", "pnlOrdemRecebimento", "",
         "Pesquisa Ordem Recebimento", Beside(), On(*this, &Vinculo::bPesquisaOrdemRecebimentoClick)},
        {New(c_.DBTextOrdemRecebimento, Nome("PROCEDENCIA_ORDEM_RECEBIMENTO")), "DBTextOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(20)},
        {New(c_.b_vincularOrdemRecebimento, BotaoDeLista), "b_vincularOrdemRecebimento", "pnlOrdemRecebimento",
         "Vincular", "Vincular a ordem de recebimento", Beside(), On(*this, &Vinculo::b_vincularOrdemRecebimentoClick)},
        // The receipt's own seller and property.
        {New(c_.lblPecuaristaReceb), "lblPecuaristaReceb", "tbPropriedadeRecebimento", "Pecuarista", "",
         ui::table::Caption()},
        {Group(), "grpPecuaristaReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(c_.DBEditPecuaristaReceb, forms::Campo("CODIGO_ENTIDADE_RECEB")), "DBEditPecuaristaReceb",
         "grpPecuaristaReceb", "", "", Beside(8), Exit(*this, &Vinculo::DBEditPecuaristaRecebExit)},
        {New(c_.btnPecuaristaReceb, forms::BotaoLupa), "btnPecuaristaReceb", "grpPecuaristaReceb", "",
         "Pesquisa Proprietários", Beside(), On(*this, &Vinculo::btnPecuaristaRecebClick)},
        {New(c_.DBTextPecuaristaReceb, Nome("NOME_ENTIDADE_RECEB")), "DBTextPecuaristaReceb", "grpPecuaristaReceb", "",
         "", Beside(30)},
        {New(c_.lblPropriedadeReceb), "lblPropriedadeReceb", "tbPropriedadeRecebimento", "Propriedade Rural", "",
         ui::table::Caption()},
        {Group(), "grpPropriedadeReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(c_.DBEditPropriedadeReceb, forms::Campo("ID_PROPRIEDADE_RURAL_RECEB")), "DBEditPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(8), Exit(*this, &Vinculo::DBEditPropriedadeRecebExit)},
        {New(c_.btnPropriedadeReceb, forms::BotaoLupa), "btnPropriedadeReceb", "grpPropriedadeReceb", "",
         "Pesquisa Propriedades Rurais", Beside(), On(*this, &Vinculo::btnPropriedadeRecebClick)},
        {New(c_.DBTextPropriedadeReceb, Nome("DESC_PROPRIEDADE_RECEBIMENTO")), "DBTextPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(30)},
        {New(c_.lblMonitTacReceb), "lblMonitTacReceb", "tbPropriedadeRecebimento", "Nº Monitoramento TAC", "",
         ui::table::Caption()},
        {Group(), "grpMonitTacReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(c_.edtMonitTacReceb, forms::Campo("NUMERO_MONIT_TAC_RECEB")), "edtMonitTacReceb", "grpMonitTacReceb", "",
         "", Beside(14)},
        {New(c_.btnSolicitacaoReceb, BotaoDeLista), "btnSolicitacaoReceb", "grpMonitTacReceb",
         "Solicitar Monitoramento", "Solicitar o monitoramento socioambiental da propriedade de recebimento", Beside(),
         On([this](ui::Component*) { ctx_.SolicitaMonitoramento(true); })},

        Bind("DBEditPecuaristaReceb", KeyClicks(f3, "btnPecuaristaReceb")),
        Bind("DBEditPropriedadeReceb", KeyClicks(f3, "btnPropriedadeReceb")),
    };
}

// Visibility also switches the logic: AtivaVinculoRecebimento does nothing while this panel is
// hidden, so show it before asking for the link's state.
void OrdemCompraDetalheVinculoRecebimento::MostraOrdemRecebimento(bool mostra)
{
    c_.pnlOrdemRecebimento->SetVisible(mostra);
}

// Only typing the number depends on `pendente`; the request button beside it is not affected.
void OrdemCompraDetalheVinculoRecebimento::MostraMonitoramento(bool pendente)
{
    c_.edtMonitTacReceb->SetEnabled(pendente);
}

void OrdemCompraDetalheVinculoRecebimento::LegendaSolicitacao(const std::string& legenda)
{
    c_.btnSolicitacaoReceb->SetCaption(legenda);
}

} // namespace zepta::purchase_orders
