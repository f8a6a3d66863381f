// The parties of the order detail's header: the buyer, the responsible for a third party's
// slaughter, the assessor, the seller and the property; the search buttons (and F3 in their
// fields) that fill them and the checks run when the user leaves each field.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePartes.h"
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
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The search statements; the ids they compare are bound by name before the dialog opens.
const char* const kPesquisaAssessor = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
                                      "  FROM ZEPTA_VEN.V_ENTIDADE E, ZEPTA_VEN.RELACIONAMENTO_ENTIDADE R\n"
                                      " WHERE R.ID_ENTIDADE = E.ID_ENTIDADE\n"
                                      "   AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE";
// Searches the entity registry itself, with no relationship type to match, so any entity with
// ATIVA = 1 is offered. It has no parameter to bind, which is why BTN_ResponsavelAbateClick passes
// an empty list.
const char* const kPesquisaResponsavel = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
                                         "  FROM ZEPTA_VEN.ENTIDADE E\n"
                                         " WHERE E.ATIVA = 1";
// The column order matters: SpeedButton14Click sets ResultField to 2, so the code must stay the
// second column. Employees with a dismissal date are left out, and WORDSEARCH goes with the
// dialog's WordSearch mode.
const char* const kPesquisaComprador = "SELECT /*PRG #1754*/ F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\"\n"
                                       "  FROM ZEPTA_RH.FUNCIONARIO F, ZEPTA_VEN.V_ENTIDADE E\n"
                                       " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                                       "   AND F.DATA_DEMISSAO IS NULL\n"
                                       "   AND F.NOME LIKE :WORDSEARCH\n"
                                       " ORDER BY F.NOME";

} // namespace

using Partes = OrdemCompraDetalhePartes;

// mostraFunrural must hold a callable: funruralDoPecuarista calls it without testing it, and an
// empty std::function throws when called.
Partes::OrdemCompraDetalhePartes(CamposCabecalho& campos, std::function<void(bool)> mostraFunrural)
    : campos_(campos)
    , ctx_(campos.Ctx)
    , mostraFunrural_(std::move(mostraFunrural))
{
}

// Runs as the focus arrives, so the code handed over is the one the row had before the user types;
// DBEdit1Exit then works on the new one.
void Partes::DBEdit1Enter(ui::Component*)
{
    ctx_.GuardaAssessorAnterior(int(campos_.Campo("Código Assessor").AsFloat()));
}

// Turns the typed code into the entity id, checks that entity and fills in the name. The id is
// written before the checks because they, and the commission rule at the end, all work from the id
// and not from the code.
void Partes::DBEdit1Exit(ui::Component*)
{
    campos_.Edita();
    // Switched off before anything is looked up, so the early return for an empty code leaves
    // commission typing off. Only the end of the method can switch it on again.
    ctx_.DigitaComissao(false);
    db::Field& codigo = campos_.Campo("Código Assessor");
    if (codigo.IsNull()) {
        campos_.Campo("ID_ENTIDADE_ACESSOR").Clear();
    } else {
        // AtivaEntidade must come first: IdEntidadeAtiva takes no code and answers for the entity
        // last activated. The other party fields use the same pair in the same order.
        campos_.AtivaEntidade(codigo.Value());
        campos_.Campo("ID_ENTIDADE_ACESSOR").SetAsFloat(campos_.IdEntidadeAtiva());
    }
    // Null and zero part ways above but meet here: a null code clears the id, a zero is still
    // looked up, and both end with a blank name and no message.
    if (vazioOuZero(codigo)) {
        campos_.Campo("Assessor Pecuário").SetAsString("");
        return;
    }
    const double id = campos_.Campo("ID_ENTIDADE_ACESSOR").AsFloat();
    if (EntidadeInativa(id))
        Recusar(kRecusaAssessorInativo);
    if (campos_.TemRelacionamento(id, "Assessor")) {
        campos_.Campo("Assessor Pecuário")
            .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", codigo.Value()));
    } else {
        // The code is cleared before the focus goes back, so the user returns to an empty field
        // instead of the rejected code.
        ui::MessageDlg("O Código selecionado não é um assessor valido! ", ui::MsgDlgType::Information, ui::mbOK);
        codigo.Clear();
        FocaSePuder(c_.DBEdit1);
        campos_.Campo("Assessor Pecuário").Clear();
    }
    // Reached only with a code that is neither null nor zero. Whether the commission may be typed
    // is settled for this assessor first, and the items are brought up to date after that.
    ctx_.DigitaComissao(AssessorDigitaComissao(db::Variant(id)));
    ctx_.AtualizaComissaoItens();
}

// The type id is bound under the name the statement uses, ID_TIPO_ENTIDADE. It is the same
// "Assessor" type that DBEdit1Exit tests, so the list and the check agree on who qualifies.
void Partes::SpeedButton12Click(ui::Component*)
{
    campos_.Pesquisa(c_.SpeedButton12, c_.DBEdit1, "Código Assessor", kPesquisaAssessor,
                     {{"ID_TIPO_ENTIDADE", campos_.TipoEntidade("Assessor")}});
}

// Fills in everything that hangs on the seller, in an order the steps depend on: ids first, then
// the active and relationship checks, social security kind, Funrural, the third party stock check,
// and last the responsible for the slaughter, which may copy the values just written.
void Partes::DBEdit2Exit(ui::Component*)
{
    campos_.Edita();
    db::Field& codigo = campos_.Campo("Código Pecuarista");
    if (!codigo.IsNull()) {
        campos_.AtivaEntidade(codigo.Value());
        // Both fields take the same id and both are needed: the checks and lookups here read
        // ID_ENTIDADE_PROPRIETARIO, while HabilitaResponsavelAbate copies ID_PECUARISTA.
        campos_.Campo("ID_ENTIDADE_PROPRIETARIO").SetAsFloat(campos_.IdEntidadeAtiva());
        campos_.Campo("ID_PECUARISTA").SetAsFloat(campos_.IdEntidadeAtiva());
        ctx_.ExibeCartaoAssinatura();
    }
    if (vazioOuZero(codigo)) {
        campos_.Campo("Pecuarista").SetAsString("");
    } else {
        if (EntidadeInativa(campos_.Campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()))
            Recusar(kRecusaPecuaristaInativo);
        pecuaristaValido();
        Consulta c("SELECT PREVIDENCIA_CONTRIBUICAO FROM ZEPTA_PEC.PECUARISTA WHERE ID_ENTIDADE = :ID_ENTIDADE");
        db::Query& p = c.valor("ID_ENTIDADE", campos_.Campo("ID_ENTIDADE_PROPRIETARIO").Value()).abre();
        if (!p.IsEmpty()) {
            // "I" and "S" have their own texts; any other value, a blank one included, becomes
            // "Não Informado". With no PECUARISTA row the block is skipped and PREVIDENCIA keeps
            // what it had.
            const std::string tipo = p.FieldByName("PREVIDENCIA_CONTRIBUICAO").AsString();
            campos_.Campo("PREVIDENCIA")
                .SetAsString(tipo == "I"       ? "Contribuinte Individual"
                                 : tipo == "S" ? "Segurado Especial"
                                               : "Não Informado");
        }
        // True because the user has just been in the seller's field: the order's own flag may
        // follow the seller, not just the check box.
        funruralDoPecuarista(true);
        // Comes after pecuaristaValido because the refusal's text quotes the seller's name, which
        // that call writes to the row.
        if (!ctx_.Servico().validarOCTerceiro())
            Recusar(
                Recusa {"É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista " +
                            codigo.AsString() + " - " + campos_.Campo("Pecuarista").AsString(),
                        ui::MsgDlgType::Warning, false, "DBEdit2"},
                c_.DBEdit2->ParentForm());
    }
    // Runs for an empty seller too, so the panel always matches TIPO_ABATE. It must stay last: for
    // type "T" it may copy the seller's id, code and name as the default responsible.
    HabilitaResponsavelAbate(campos_.Campo("TIPO_ABATE").AsString());
}

// Lists by the "Proprietario" type, the same relationship pecuaristaValido asks for when the field
// is left.
void Partes::SpeedButton9Click(ui::Component*)
{
    campos_.Pesquisa(c_.SpeedButton9, c_.DBEdit2, "Código Pecuarista", kPesquisaPecuarista,
                     {{"ID_TIPO_ENTIDADE", campos_.TipoEntidade("Proprietario")}});
}

// The seller's Funrural check box by its DESTACA_FUNRURAL; with `padrao`, the order's flag
// follows the seller too ("1" for a company, "0" for a natural person, "0" when not withheld).
void Partes::funruralDoPecuarista(bool padrao)
{
    // Looked up by the seller's entity id, so ID_ENTIDADE_PROPRIETARIO has to be set before the
    // call. Without a PECUARISTA row, neither the check box nor the order's flag is touched.
    Consulta c("SELECT DESTACA_FUNRURAL, TIPO_PESSOA FROM ZEPTA_PEC.PECUARISTA WHERE ID_ENTIDADE = :ID_ENTIDADE");
    db::Query& p = c.valor("ID_ENTIDADE", campos_.Campo("ID_ENTIDADE_PROPRIETARIO").Value()).abre();
    if (p.IsEmpty())
        return;
    const bool destaca = p.FieldByName("DESTACA_FUNRURAL").AsFloat() == 1;
    mostraFunrural_(destaca);
    if (!padrao)
        return;
    // A seller without withholding forces 0 every time. Otherwise the flag is set only on a new
    // order or a changed seller, so a choice the user made on a stored order survives passing
    // through the field. For example, with DESTACA_FUNRURAL 1, a new order gets 0 for TIPO_PESSOA
    // "F" and 1 for any other type; a stored order with the same seller keeps its flag.
    if (!destaca)
        campos_.Campo("Funrural").SetAsFloat(0);
    else if (ctx_.Ordem().State() == db::DataSetState::Insert ||
             campos_.Campo("Código Pecuarista").Value() != campos_.Campo("Código Pecuarista").OldValue())
        campos_.Campo("Funrural").SetAsFloat(p.FieldByName("TIPO_PESSOA").AsString() != "F" ? 1 : 0);
}

// The seller's relationship: the name written, or the message and the name cleared. The row
// is written only while it is edited (a detail opened to delete shows the stored row).
bool Partes::pecuaristaValido()
{
    const bool escreve = ctx_.Ordem().InEditMode();
    // The relationship is tested by id but the name is read by code, so the two fields must
    // already belong to the same entity; DBEdit2Exit sets the id from the code before calling
    // this.
    if (campos_.TemRelacionamento(campos_.Campo("ID_ENTIDADE_PROPRIETARIO").AsFloat(), "Proprietario")) {
        if (escreve)
            campos_.Campo("Pecuarista")
                .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE",
                                     campos_.Campo("Código Pecuarista").Value()));
        return true;
    }
    ui::MessageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgDlgType::Information, ui::mbOK);
    // The focus moves whether or not the row is being edited; only the clearing of the name
    // depends on edit mode.
    FocaSePuder(c_.DBEdit2);
    if (escreve)
        campos_.Campo("Pecuarista").Clear();
    return false;
}

// The check made when the detail is shown. Passing false updates the Funrural check box but leaves
// the order's stored flag alone, so merely opening an order doesn't change it.
void Partes::VerificaPecuaristaAoMostrar()
{
    pecuaristaValido();
    funruralDoPecuarista(false);
}

// Despite the member's name, this is the text of the property field, an id and not a state.
// DBEdit3Exit compares it with the text on leaving to tell whether the property changed.
void Partes::DBEdit3Enter(ui::Component*) { GuardaEntradaUF = c_.DBEdit3->Text(); }

// Checks the property against the seller and its blocks, copies its registry data to the order,
// refreshes the items' reference values when the property changed, and last replaces the distances
// with those worked out for the selected company.
void Partes::DBEdit3Exit(ui::Component*)
{
    campos_.Edita();
    db::Field& propriedade = campos_.Campo("ID_PROPRIEDADE_RURAL");
    if (vazioOuZero(propriedade)) {
        // Texts are blanked and distances set to null, but while the order is in edit the last
        // block of this method writes 0 to the three distances.
        for (const char* c : {"Propriedade Rural", "Cidade", "UF"})
            campos_.Campo(c).SetAsString("");
        for (const char* c : {"Distância Asfalto", "Distância Terra", "Distância Total"})
            campos_.Campo(c).Clear();
    } else {
        // The property is judged together with the seller, so the seller has to be filled in
        // first. A refusal here or in the block test below returns before the name, city,
        // distances or item values are touched.
        if (const auto r = ctx_.Servico().RecusaPropriedade(propriedade.AsFloat(),
                                                            campos_.Campo("ID_ENTIDADE_PROPRIETARIO").AsFloat())) {
            MostraRecusa(*r);
            FocaSePuder(c_.DBEdit3);
            return;
        }
        if (const auto r = RecusaBloqueio(ctx_.Servico().UltimoBloqueio(propriedade.Value()))) {
            MostraRecusa(*r);
            FocaSePuder(c_.DBEdit3);
            return;
        }
        campos_.Campo("Propriedade Rural")
            .SetValue(
                BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "DESCRICAO", "ID_PROPRIEDADE_RURAL", propriedade.Value()));
        // Taken only once both checks have passed, so a refused property never counts as the new
        // one.
        GuardaSaidaUF = c_.DBEdit3->Text();
        // An inner join with the city: a property whose city isn't found gives no row, and the
        // city, CAR, distances and coordinates on the order stay as they were.
        Consulta c("SELECT CI.DESCRICAO, R.NUMERO_CAR, R.DISTANCIA_ASFALTO, R.DISTANCIA_TERRA, CI.UF, R.LATITUDE,"
                   " R.LONGITUDE FROM ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE CI"
                   " WHERE CI.ID_CIDADE = R.ID_CIDADE AND R.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL");
        db::Query& p = c.valor("ID_PROPRIEDADE_RURAL", propriedade.Value()).abre();
        if (!p.IsEmpty()) {
            campos_.Campo("Cidade").SetValue(p.FieldByName("DESCRICAO").Value());
            campos_.Campo("NUMERO_CAR").SetValue(p.FieldByName("NUMERO_CAR").Value());
            campos_.Campo("Distância Asfalto").SetValue(p.FieldByName("DISTANCIA_ASFALTO").Value());
            campos_.Campo("Distância Terra").SetValue(p.FieldByName("DISTANCIA_TERRA").Value());
            campos_.Campo("UF").SetValue(p.FieldByName("UF").Value());
            campos_.Campo("Distância Total")
                .SetAsFloat(p.FieldByName("DISTANCIA_ASFALTO").AsFloat() + p.FieldByName("DISTANCIA_TERRA").AsFloat());
            campos_.Campo("LATITUDE").SetValue(p.FieldByName("LATITUDE").Value());
            campos_.Campo("LONGITUDE").SetValue(p.FieldByName("LONGITUDE").Value());
            // The property's own dataset is moved to the same id, so what reads it agrees with the
            // fields just copied.
            reabre(ctx_.PropriedadeRural, "ID_PROPRIEDADE_RURAL", propriedade.Value());
        }
    }

    // A new property: the items' reference values follow its state, stored at once.
    if (GuardaEntradaUF != GuardaSaidaUF && ctx_.TemItens()) {
        const db::Variant ordem = ctx_.Ordem().FieldByName("Número Ordem Compra").Value();
        // Each item takes the highest price listed for its cattle kind in the order's UF, or 0
        // when there is none: prices of 280 and 300 give 300. UF is read from the order row, so
        // the city block above must already have written it.
        Consulta pauta("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I SET I.VALOR_PAUTA = NVL((SELECT MAX(P.VALOR)"
                       " FROM ZEPTA_PEC.PAUTA_COMPRA_GADO P, ZEPTA_MAT.ESTADO E WHERE E.UF = P.UF AND P.UF = :UF"
                       " AND P.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO), 0)"
                       " WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        pauta.valor("UF", campos_.Campo("UF").Value()).valor("ID_ORDEM_COMPRA_GADO", ordem).q.ExecSQL();
        // The UPDATE goes straight to the table, past the items dataset, which would go on showing
        // the old values if it weren't read again.
        ctx_.ReabreItens();
    }

    // Overrides the registry distances copied above with those the package returns for this
    // property and the selected company, "A" for asphalt and "T" for dirt road. With 12 and 8 the
    // total is 20; without a property all three are 0. Outside edit mode the row isn't written.
    if (ctx_.Ordem().InEditMode()) {
        double asfalto = 0, terra = 0;
        if (!vazioOuZero(propriedade)) {
            Consulta d("SELECT ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'A') A,"
                       " ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'T') T FROM DUAL");
            db::Query& k =
                d.valor("P", propriedade.Value()).valor("E", db::Variant(ctx_.Servico().EmpresaSelecionada())).abre();
            asfalto = k.FieldByName("A").AsFloat();
            terra = k.FieldByName("T").AsFloat();
        }
        campos_.Campo("Distância Asfalto").SetAsFloat(asfalto);
        campos_.Campo("Distância Terra").SetAsFloat(terra);
        campos_.Campo("Distância Total").SetAsFloat(asfalto + terra);
    }
}

void Partes::SpeedButton10Click(ui::Component*)
{
    // Emptying both texts forgets the earlier visit to the field. Unless DBEdit3Enter runs again
    // first, leaving the field with an accepted property then differs from the empty entry text,
    // and the item values are refreshed even for the same property.
    GuardaEntradaUF.clear();
    GuardaSaidaUF.clear();
    campos_.Pesquisa(c_.SpeedButton10, c_.DBEdit3, "ID_PROPRIEDADE_RURAL", kPesquisaPropriedade,
                     {{"ID_ENTIDADE", campos_.Campo("ID_ENTIDADE_PROPRIETARIO").Value()}});
}

// Does more than show or hide the panel: it also writes the order row. Any type but "T" drops the
// responsible, and "T" may fill in the seller as the default. Use MostraResponsavelAbate where the
// row must stay as it is.
void Partes::HabilitaResponsavelAbate(const std::string& tipoAbate)
{
    if (tipoAbate != "T") {
        c_.PNL_ResponsavelAbate->SetVisible(false);
        // Only fields that hold something are cleared, so an order that never had a responsible
        // isn't written to.
        for (const char* c : {"ID_ENTIDADE_RESPONSAVEL_ABATE", "CODIGO_RESPONSAVEL_ABATE", "RESPONSAVEL_ABATE"})
            if (!campos_.Campo(c).IsNull())
                campos_.Campo(c).Clear();
        return;
    }
    c_.PNL_ResponsavelAbate->SetVisible(true);
    // The seller is proposed only while the field is enabled, no responsible code is there and a
    // seller is. A responsible already chosen is therefore kept when the seller changes later.
    if (c_.DBEDT_ResponsavelAbate->Enabled() && campos_.Campo("CODIGO_RESPONSAVEL_ABATE").IsNull() &&
        !campos_.Campo("Código Pecuarista").IsNull()) {
        campos_.Campo("ID_ENTIDADE_RESPONSAVEL_ABATE").SetValue(campos_.Campo("ID_PECUARISTA").Value());
        campos_.Campo("CODIGO_RESPONSAVEL_ABATE").SetValue(campos_.Campo("Código Pecuarista").Value());
        campos_.Campo("RESPONSAVEL_ABATE").SetValue(campos_.Campo("Pecuarista").Value());
    }
}

// Resolves the responsible's code to an entity and its name. Unlike the other parties, no
// relationship is asked for: the entity only has to exist and be active.
void Partes::DBEDT_ResponsavelAbateExit(ui::Component*)
{
    campos_.Edita();
    // Tests the text on screen, trimmed, so a field holding only spaces counts as empty; the id
    // and name go with it.
    if (sys::trim(c_.DBEDT_ResponsavelAbate->Text()).empty()) {
        campos_.Campo("ID_ENTIDADE_RESPONSAVEL_ABATE").Clear();
        campos_.Campo("RESPONSAVEL_ABATE").Clear();
        return;
    }
    if (!campos_.Campo("CODIGO_RESPONSAVEL_ABATE").IsNull()) {
        campos_.AtivaEntidade(campos_.Campo("CODIGO_RESPONSAVEL_ABATE").Value());
        campos_.Campo("ID_ENTIDADE_RESPONSAVEL_ABATE").SetAsFloat(campos_.IdEntidadeAtiva());
    }
    const double id = campos_.Campo("ID_ENTIDADE_RESPONSAVEL_ABATE").AsFloat();
    // An id of 0 means no entity was found. Name and code are cleared before the refusal, so the
    // row doesn't keep a code that leads nowhere.
    if (id == 0) {
        campos_.Campo("RESPONSAVEL_ABATE").Clear();
        campos_.Campo("CODIGO_RESPONSAVEL_ABATE").Clear();
        Recusar(Recusa {"Responsável não encontrado, ou não cadastrado", ui::MsgDlgType::Warning, false,
                        "DBEDT_ResponsavelAbate"},
                c_.DBEDT_ResponsavelAbate->ParentForm());
    }
    // The responsible entity's own active flag decides.
    if (EntidadeInativa(id))
        Recusar(kRecusaPecuaristaInativo);
    // The name comes from the Q_Entidade row rather than a new lookup by code, so this line relies
    // on the AtivaEntidade call above.
    campos_.Campo("RESPONSAVEL_ABATE").SetValue(campos_.Q_Entidade.FieldByName("NOME").Value());
}

void Partes::BTN_ResponsavelAbateClick(ui::Component*)
{
    campos_.Pesquisa(c_.BTN_ResponsavelAbate, c_.DBEDT_ResponsavelAbate, "CODIGO_RESPONSAVEL_ABATE",
                     kPesquisaResponsavel, {});
}

// Does nothing unless the order is already being edited; the other fields' exits call Edita
// themselves. A caller that sets the code from the program must therefore put the row in edit
// first, as SpeedButton14Click does.
void Partes::DBEdit7Exit(ui::Component*)
{
    if (!ctx_.Ordem().InEditMode())
        return;
    db::Field& codigo = campos_.Campo("Código Funcionário");
    if (vazioOuZero(codigo)) {
        campos_.Campo("Comprador Ordem Compra").SetAsString("");
        return;
    }
    Consulta c("SELECT NOME, ID_ENTIDADE FROM ZEPTA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO");
    db::Query& f = c.valor("CODIGO_FUNCIONARIO", codigo.Value()).abre();
    if (!f.IsEmpty()) {
        // The name is written before the active check, so an inactive buyer's name is already on
        // the row when the refusal is raised.
        campos_.Campo("Comprador Ordem Compra").SetValue(f.FieldByName("NOME").Value());
        if (EntidadeInativa(f.FieldByName("ID_ENTIDADE").AsFloat()))
            Recusar("Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                    ui::MsgDlgType::Error);
        return;
    }
    ui::MessageDlg("O Código selecionado não é um Funcionário Comprador válido! ", ui::MsgDlgType::Information,
                   ui::mbOK);
    // No employee has this code: it is cleared and the focus returned, and the name goes too, so
    // the previous buyer's name can't stay beside an empty code.
    codigo.Clear();
    FocaSePuder(c_.DBEdit7);
    campos_.Campo("Comprador Ordem Compra").Clear();
}

// Drives the shared search dialog directly instead of going through campos_.Pesquisa, because it
// needs the word search and a chosen result column.
void Partes::SpeedButton14Click(ui::Component*)
{
    FocaSePuder(c_.DBEdit7);
    forms::TF_PesquisaGlobal& p = *forms::F_PesquisaGlobal;
    // The dialog's query is shared and may still be open from an earlier search, so it is closed
    // before its statement is replaced.
    p.Query.Close();
    NaBaseDados(p.Query);
    p.Query.SQL().SetText(kPesquisaComprador);
    p.ResultField = 2;
    p.WordSearch = true;
    // A null result means nothing was chosen; the method returns before Edita, so the order isn't
    // put in edit for nothing.
    const db::Variant r = p.Open();
    if (r.isNull())
        return;
    campos_.Edita();
    ctx_.Ordem().FieldByName("Código Funcionário").SetValue(r);
    // Setting the field from code doesn't run the exit handler, so it is called here to check the
    // buyer and fill in the name. Edita has to come before it, or the handler would return at
    // once.
    DBEdit7Exit(c_.SpeedButton14);
}

// The buyer first (the detail opens on it), then the responsible for a third party's slaughter:
// the buyer keeps its place whether or not the responsible shows; the seller's signature card
// warning under them.
ui::table::Table Partes::linhasPessoas()
{
    using namespace ui::table;
    using namespace controles;
    // The second text of a row names its parent. "grpPessoas" isn't made here, so the table that
    // makes it has to be put together with this one.
    return {
        {New(c_.Panel5, forms::PainelSemBorda), "Panel5", "grpPessoas", "", "", Beside()},
        {New(c_.lblComprador), "lblComprador", "Panel5", "Comprador", "", ui::table::Caption()},
        {Group(), "grpComprador", "Panel5", "", "", Editor()},
        {New(c_.DBEdit7, forms::Campo("Código Funcionário")), "DBEdit7", "grpComprador", "", "", Beside(8),
         Exit(*this, &Partes::DBEdit7Exit)},
        {New(c_.SpeedButton14, forms::BotaoLupa), "SpeedButton14", "grpComprador", "", "Pesquisa Acessores", Beside(),
         On(*this, &Partes::SpeedButton14Click)},
        {New(c_.DBText26, Nome("Comprador Ordem Compra")), "DBText26", "grpComprador", "", "",
         Beside(kLarguraNome).Stretched()},

        {New(c_.PNL_ResponsavelAbate, forms::PainelSemBorda), "PNL_ResponsavelAbate", "grpPessoas", "", "", Beside()},
        {New(c_.lblResponsavelAbate), "lblResponsavelAbate", "PNL_ResponsavelAbate", "Responsável Abate", "",
         ui::table::Caption()},
        {Group(), "grpResponsavel", "PNL_ResponsavelAbate", "", "", Editor()},
        {New(c_.DBEDT_ResponsavelAbate, forms::Campo("CODIGO_RESPONSAVEL_ABATE")), "DBEDT_ResponsavelAbate",
         "grpResponsavel", "", "", Beside(8), Exit(*this, &Partes::DBEDT_ResponsavelAbateExit)},
        {New(c_.BTN_ResponsavelAbate, forms::BotaoLupa), "BTN_ResponsavelAbate", "grpResponsavel", "",
         "Pesquisa Propriedades Rurais", Beside(), On(*this, &Partes::BTN_ResponsavelAbateClick)},
        {New(c_.DBTXT_ResponsavelAbate, Nome("RESPONSAVEL_ABATE")), "DBTXT_ResponsavelAbate", "grpResponsavel", "", "",
         Beside(kLarguraNome).Stretched()},
        {New(c_.pnlCartaoAssinatura, forms::PainelSemBorda), "pnlCartaoAssinatura", "grpPessoas", "", "", Line()},
        {New(c_.lblCartaoAssinatura), "lblCartaoAssinatura", "pnlCartaoAssinatura",
         "Cartão de Assinatura não anexado ao Cadastro de Pecuarista", "", Line()},
    };
}

// The assessor, seller and property with the property's CAR; F3 in a field clicks its search
// button (a disabled button's click does nothing).
ui::table::Table Partes::linhas()
{
    using namespace ui::table;
    using namespace controles;
    const ui::Key f3 = ui::VK_F3;
    const Handlers assessor = {Enter(*this, &Partes::DBEdit1Enter), Exit(*this, &Partes::DBEdit1Exit)};
    const Handlers propriedade = CampoPropriedade();
    // The last rows bind F3 also for DBEDT_ResponsavelAbate and DBEdit7, which linhasPessoas
    // makes, so the two tables belong to the same form. The names in Bind and KeyClicks must match
    // the control names given in the rows.
    return {
        {Group(), "grpPartes", "grpGeral", "", "", Line().Stretched()},
        {New(c_.lblAssessor), "lblAssessor", "grpPartes", "Assessor Pecuário", "", ui::table::Caption()},
        {Group(), "grpAssessor", "grpPartes", "", "", Editor()},
        {New(c_.DBEdit1, forms::Campo("Código Assessor")), "DBEdit1", "grpAssessor", "", "", Beside(8), assessor},
        {New(c_.SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpAssessor", "", "Pesquisa Acessores", Beside(),
         On(*this, &Partes::SpeedButton12Click)},
        {New(c_.DBText3, Nome("Assessor Pecuário")), "DBText3", "grpAssessor", "", "",
         Beside(kLarguraNome).Stretched()},
        {New(c_.lblPecuarista), "lblPecuarista", "grpPartes", "Pecuarista", "", ui::table::Caption()},
        {Group(), "grpPecuarista", "grpPartes", "", "", Editor()},
        {New(c_.DBEdit2, forms::Campo("Código Pecuarista")), "DBEdit2", "grpPecuarista", "", "", Beside(8),
         Exit(*this, &Partes::DBEdit2Exit)},
        {New(c_.SpeedButton9, forms::BotaoLupa), "SpeedButton9", "grpPecuarista", "", "Pesquisa Proprietários",
         Beside(), On(*this, &Partes::SpeedButton9Click)},
        {New(c_.DBText4, Nome("Pecuarista")), "DBText4", "grpPecuarista", "", "", Beside(kLarguraNome).Stretched()},
        {New(c_.lblPropriedade), "lblPropriedade", "grpPartes", "Propriedade Rural", "", ui::table::Caption()},
        {Group(), "grpPropriedade", "grpPartes", "", "", Editor()},
        {New(c_.DBEdit3, forms::Campo("ID_PROPRIEDADE_RURAL")), "DBEdit3", "grpPropriedade", "", "", Beside(8),
         propriedade},
        {New(c_.SpeedButton10, forms::BotaoLupa), "SpeedButton10", "grpPropriedade", "", "Pesquisa Propriedades Rurais",
         Beside(), On(*this, &Partes::SpeedButton10Click)},
        {New(c_.DBText5, Nome("Propriedade Rural")), "DBText5", "grpPropriedade", "", "",
         Beside(kLarguraNome).Stretched()},
        {New(c_.LbCar), "LbCar", "grpPartes", "CAR", "", ui::table::Caption()},
        {New(c_.DBCar, Nome("NUMERO_CAR")), "DBCar", "grpPartes", "", "", Editor(40)},
        Bind("DBEdit1", KeyClicks(f3, "SpeedButton12")),
        Bind("DBEdit2", KeyClicks(f3, "SpeedButton9")),
        Bind("DBEdit3", KeyClicks(f3, "SpeedButton10")),
        Bind("DBEDT_ResponsavelAbate", KeyClicks(f3, "BTN_ResponsavelAbate")),
        Bind("DBEdit7", KeyClicks(f3, "SpeedButton14")),
    };
}

// The assessor has a flag of its own; the seller, responsible and property share one. The buyer's
// field and button are not set here.
void Partes::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.Assessor, c_.DBEdit1, c_.SpeedButton12);
    HabilitaSe(e.Partes, c_.DBEdit2, c_.SpeedButton9, c_.DBEDT_ResponsavelAbate, c_.BTN_ResponsavelAbate, c_.DBEdit3,
               c_.SpeedButton10);
    // Colours follow the enabled state, so this has to come after both HabilitaSe calls.
    if (e.Colore)
        ColorePorHabilitacao(c_.DBEdit1, c_.DBEdit2, c_.DBEDT_ResponsavelAbate, c_.DBEdit3);
}

// Without a colour in the notice only the visibility changes; the panel keeps its last colour and
// text.
void Partes::MostraCartaoAssinatura(const AvisoCartaoAssinatura& aviso)
{
    c_.pnlCartaoAssinatura->SetVisible(aviso.Mostra);
    if (!aviso.Cor)
        return;
    c_.pnlCartaoAssinatura->SetColor(*aviso.Cor);
    c_.lblCartaoAssinatura->SetCaption(aviso.Texto);
}

void Partes::MostraComprador(bool mostra) { c_.Panel5->SetVisible(mostra); }

bool Partes::CompradorVisivel() const { return c_.Panel5->Visible(); }

void Partes::MostraCar()
{
    c_.LbCar->SetVisible(true);
    c_.DBCar->SetVisible(true);
    c_.DBText5->SetAutoSize(false);
}

// Changes visibility only, so it can be used on a stored order without altering its responsible.
void Partes::MostraResponsavelAbate(const std::string& tipoAbate)
{
    c_.PNL_ResponsavelAbate->SetVisible(tipoAbate == "T");
}

// Prefers the buyer, then the assessor; when neither can take the focus it stays where it is.
void Partes::FocaPrimeiroCampo()
{
    if (c_.DBEdit7->CanFocus())
        c_.DBEdit7->SetFocus();
    else if (c_.DBEdit1->CanFocus())
        c_.DBEdit1->SetFocus();
}

// Enables the fields but not their search buttons, which HabilitaPesquisas does. The focus comes
// last because a disabled field can't receive it.
void Partes::HabilitaCamposNovaOrdem()
{
    Habilita(true, c_.DBEdit7, c_.DBEdit1, c_.DBEdit2, c_.DBEDT_ResponsavelAbate, c_.DBEdit3);
    FocaSePuder(c_.DBEdit1);
}

// Moves the focus to the assessor so that the field being left runs its exit checks, then sees
// where the focus ended up: false means it didn't stay on DBEdit1. When DBEdit1 can't take the
// focus there is no move to judge, and the answer is true.
bool Partes::DeixaCampoAtual()
{
    if (!c_.DBEdit1->Enabled() || !c_.DBEdit1->CanFocus())
        return true;
    c_.DBEdit1->SetFocus();
    return c_.DBEdit1->ParentForm()->ActiveControl() == c_.DBEdit1;
}

void Partes::HabilitaPesquisas()
{
    Habilita(true, c_.SpeedButton12, c_.SpeedButton9, c_.SpeedButton10, c_.BTN_ResponsavelAbate, c_.SpeedButton14);
}

// The two handlers go together: Enter keeps the text that Exit compares, so a control given only
// one of them would misjudge whether the property changed.
ui::table::Handlers Partes::CampoPropriedade()
{
    using namespace ui::table;
    return {Enter(*this, &Partes::DBEdit3Enter), Exit(*this, &Partes::DBEdit3Exit)};
}

// Only a new order goes through HabilitaResponsavelAbate, which may fill in or clear the
// responsible; a stored one just has its panel shown or hidden.
void Partes::TipoAbate(const std::string& tipoAbate, bool novo)
{
    if (novo)
        HabilitaResponsavelAbate(tipoAbate);
    MostraResponsavelAbate(tipoAbate);
}

} // namespace zepta::purchase_orders
