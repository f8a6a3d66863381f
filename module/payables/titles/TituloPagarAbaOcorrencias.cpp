/*
 * Lists the occurrences recorded on a payable title and adds, deletes and displays them.
 * criaOcorrencias ties the query, its write statements and its events to the controls laid out by
 * linhasOcorrencias. The buttons store pending title changes, hand the query to the entry dialog
 * and refresh the title afterwards. The rules for a row sit in the query's events: an insert fills
 * in the keys and dates, a post or a delete can be refused, and a finished post calls the
 * aposGravar callback. The refusals themselves are decided by functions that receive the facts
 * gathered here.
 */
#include "module/payables/titles/TituloPagarAbaOcorrencias.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_DominioCampo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarOcorrenciaRegras.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/ScopedFlag.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <tuple>
#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The left joins keep an occurrence in the list even without a matching type or logistics row.
// Columns taken from those two tables are for reading; the write statements below cover the
// history table alone. The rows come oldest first by creation time.
const char* const kHistoricoOcorrencia =
    "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR, H.DATA,"
    " H.USUARIO, H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO, H.SEQUENCIAL_NOTA_ENTRADA, H.ORIGEM,"
    " O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO, SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR,"
    " L.ID_OCORRENCIA_LOGISTICA"
    " FROM ZEPTA_FIN.HISTORICO_OCORRENCIA H"
    " LEFT JOIN ZEPTA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
    " LEFT JOIN ZEPTA_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA"
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
    " ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR, H.ID_HISTORICO_OCORRENCIA";

// The type of an occurrence: whether it updates the title, and the session user's permission.
struct Tipo {
    // Stays false when no type has the given id, which is how callers tell an unknown type from a
    // known one without permission.
    bool Existe = false;
    bool AtualizaTitulo = false;
    // True by default, so an unknown type is not reported as a missing permission; Existe carries
    // that case.
    bool Permissao = true;
    std::string Descricao;
};

// Reads the type from the database on each call, through a query of its own, so the list's cursor
// is not disturbed.
Tipo LeTipo(const Variant& id)
{
    Tipo t;
    db::Query q;
    PreparaConsulta(q,
                    "SELECT O.DESCRICAO, O.ATUALIZA_TITULO,"
                    " ZEPTA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO"
                    " FROM ZEPTA_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :ID");
    q.ParamByName("ID").SetValue(id);
    q.Open();
    // An empty id ends up here too, since a comparison with null matches no row in SQL; the
    // defaults are returned.
    if (q.IsEmpty())
        return t;
    t.Existe = true;
    t.Descricao = q.FieldByName("DESCRICAO").AsString();
    // Just the value 1 counts as yes, here and for the permission below.
    t.AtualizaTitulo = Numero(q.FieldByName("ATUALIZA_TITULO").AsVariant()) == 1;
    t.Permissao = Numero(q.FieldByName("PERMISSAO").AsVariant()) == 1;
    return t;
}

} // namespace

namespace {

} // namespace

// Keeps the callback for the whole life of the tab. It is called after each post without a test,
// so it must hold a function: calling an empty std::function throws.
TituloPagarAbaOcorrencias::TituloPagarAbaOcorrencias(const ContextoAbaTitulo& contexto,
                                                     std::function<void()> aposGravar)
    : c(contexto)
    , aposGravar_(std::move(aposGravar))
{
}

// Describes the tab's two buttons and its grid. The control pointers are usable once these rows
// have been built, which is why criaOcorrencias comes later.
ui::table::Table TituloPagarAbaOcorrencias::linhasOcorrencias()
{
    using namespace ui::table;
    return {
        {New(TS_Ocorrencias), "TS_Ocorrencias", "PageControl1", "Ocorrências"},
        {Group(), "grpBotoesOcorrencia", "TS_Ocorrencias", "", "", Line()},
        {New(B_AdicionaOcorrencia, botaoDeLista), "B_AdicionaOcorrencia", "grpBotoesOcorrencia", "&Adiciona",
         "Adiciona Ocorrência", Beside(), On(*this, &TituloPagarAbaOcorrencias::B_AdicionaOcorrenciaClick)},
        {New(B_ExcluiOcorrencia, botaoDeLista), "B_ExcluiOcorrencia", "grpBotoesOcorrencia", "Exclui",
         "Exclui Ocorrência", Beside(), On(*this, &TituloPagarAbaOcorrencias::B_ExcluiOcorrenciaClick)},
        {Spring(), "", "grpBotoesOcorrencia", "", "", Beside()},
        {New(DBGridOcorrencia, somenteLeitura), "DBGridOcorrencia", "TS_Ocorrencias", "", "", Fill(6, 80),
         When(&ui::TDBGrid::OnCellClick, *this, &TituloPagarAbaOcorrencias::DBGridOcorrenciaCellClick)},
    };
}

// Sets up the query once, before ReabreOcorrencias first opens it. The handlers capture this
// object's address, so it must not be moved afterwards.
void TituloPagarAbaOcorrencias::criaOcorrencias()
{
    PreparaConsulta(Q_HistoricoOcorrencia, "Q_HistoricoOcorrencia", kHistoricoOcorrencia);
    // With cached updates a post keeps the row in memory; it reaches the database when the updates
    // are applied, through the statements below.
    Q_HistoricoOcorrencia.SetCachedUpdates(true);
    Upd_HistoricoOcorrencia.Name = "Upd_HistoricoOcorrencia";
    Upd_HistoricoOcorrencia.InsertSQL().Add(
        "INSERT /*PRG #4044*/ INTO ZEPTA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR,"
        " SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO) VALUES"
        " (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO, :COMPLEMENTO,"
        " :OBSERVACAO, :DATA_CRIACAO)");
    // DATA_CRIACAO is written by the insert but left out here, so editing an occurrence cannot
    // change its place in the list or which one counts as the latest when one is deleted. The OLD_
    // parameter carries the key as it was read, which finds the row.
    Upd_HistoricoOcorrencia.ModifySQL().Add(
        "UPDATE /*PRG #4044*/ ZEPTA_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR,"
        " SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DATA = :DATA, USUARIO = :USUARIO,"
        " COMPLEMENTO = :COMPLEMENTO, OBSERVACAO = :OBSERVACAO"
        " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    Upd_HistoricoOcorrencia.DeleteSQL().Add("DELETE /*PRG #4044*/ FROM ZEPTA_FIN.HISTORICO_OCORRENCIA"
                                            " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    // The query joins three tables, so it needs these statements to know how a row goes back into
    // one of them.
    Q_HistoricoOcorrencia.SetUpdateObject(&Upd_HistoricoOcorrencia);
    // The complement holds what its type's kind says: a number the rebate sums, a date.
    DominioPorTipo(
        Q_HistoricoOcorrencia, "COMPLEMENTO",
        [this] {
            // Looked up from the type of the current row, so choosing another type changes the
            // kind of complement expected. A type not marked with COMPLEMENTO = 1 matches nothing
            // here.
            return ValorSQL("SELECT TIPO_COMPLEMENTO FROM ZEPTA_FIN.OCORRENCIA_PAGAR"
                            " WHERE ID_OCORRENCIA_PAGAR = :ID AND COMPLEMENTO = 1",
                            {{"ID", Q_HistoricoOcorrencia.FieldByName("ID_OCORRENCIA_PAGAR").AsVariant()}})
                .asText();
        },
        "Complemento");
    // In these formats mm is the month and nn the minutes.
    Q_HistoricoOcorrencia.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("DATA").SetDisplayFormat("dd/mm/yyyy");
        d.FieldByName("DATA_CRIACAO").SetDisplayFormat("dd/mm/yyyy hh:nn:ss");
    };
    // These events carry the row rules, so they apply to whoever inserts, posts or deletes on this
    // query, including the entry dialog.
    Q_HistoricoOcorrencia.AfterInsert = [this](db::DataSet& d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia.BeforePost = [this](db::DataSet& d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia.AfterPost = [this](db::DataSet& d) { Q_HistoricoOcorrenciaAfterPost(d); };
    Q_HistoricoOcorrencia.BeforeDelete = [this](db::DataSet& d) { Q_HistoricoOcorrenciaBeforeDelete(d); };
    DS_HistoricoOcorrencia.SetDataSet(&Q_HistoricoOcorrencia);
    DBGridOcorrencia->SetDataSource(&DS_HistoricoOcorrencia);
    // The order of the entries gives each column its index, and DBGridOcorrenciaCellClick compares
    // that index. Moving or inserting a column changes which one opens the text.
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {
        {"ID_HISTORICO_OCORRENCIA", "Id", 50},
        {"DATA", "Data", 80},
        {"USUARIO", "Usuário", 80},
        {"ID_OCORRENCIA_PAGAR", "Ocorrência", 70},
        {"DESCRICAO_OCORRENCIA", "Descrição", 180},
        {"COMPLEMENTO", "Complemento", 110},
        {"OBSERVACAO_MOSTRAR", "Observação", 260},
    };
    // The loop's c is a column entry and hides the context member, which is meant again after the
    // loop.
    for (const auto& c : colunas)
        DBGridOcorrencia->AddColumn(c.campo, c.titulo).Width = c.largura;
    PopupOcorrencia = ui::Make<ui::TPopupMenu>(&c.Dono, "PopupOcorrencia");
    AdicionaOcorrencia1 = PopupOcorrencia->AddItem("AdicionaOcorrencia1", "Adiciona", ui::VK_INSERT);
    ExcluiOcorrencia1 = PopupOcorrencia->AddItem("ExcluiOcorrencia1", "Exclui", ui::TextToShortCut("Ctrl+Del"));
    DBGridOcorrencia->SetPopupMenu(PopupOcorrencia);
    using namespace ui::table;
    // The Insert and Ctrl+Del shortcuts act through the buttons, so both ways run the same checks.
    Build(c.Dono,
          {
              Bind("AdicionaOcorrencia1", Clicks("B_AdicionaOcorrencia")),
              Bind("ExcluiOcorrencia1", Clicks("B_ExcluiOcorrencia")),
          });
}

// Loads the occurrences of the title's current row; that row must already hold the right key.
void TituloPagarAbaOcorrencias::ReabreOcorrencias()
{
    Q_HistoricoOcorrencia.Close();
    Q_HistoricoOcorrencia.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_HistoricoOcorrencia.Open();
}

void TituloPagarAbaOcorrencias::B_AdicionaOcorrenciaClick(ui::Component*)
{
    db::Query& t = c.Titulo();
    // The occurrence refers to the title: a new or changed title is stored first.
    if ((t.FieldByName("DATA_BAIXA").IsNull() && t.State() == db::DataSetState::Edit) ||
        t.State() == db::DataSetState::Insert) {
        // A title in edit is stored here just while DATA_BAIXA is empty; a new one is stored in
        // either case. EditaTitulo follows so that the user can go on changing the title.
        c.Grava();
        c.EditaTitulo();
    }
    // The dialog can end in an exception, for instance when a row is refused. The title and the
    // list are then refreshed just as after a normal end, and the error is passed on.
    try {
        ComDialogo(F_Titulo_Pagar_Detalhe_Ocorrencia, &c.Dono, std::forward_as_tuple(&DS_HistoricoOcorrencia),
                   [&](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
                       // While the entry dialog shows, the tab knows it.
                       const sys::ScopedValue<TF_Titulo_Pagar_Detalhe_Ocorrencia*> aberto(dialogo_, &d, nullptr);
                       d.NumeroTitulo = t.FieldByName("NUMERO_TITULO").AsString();
                       d.NumeroTituloBanco = t.FieldByName("NUMERO_TITULO_BANCO").AsString();
                       // The dialog inserts into the same query the grid shows, so the insert and
                       // post events of this tab run for its row.
                       d.NovoRegistro(Q_HistoricoOcorrencia);
                   });
    } catch (...) {
        c.AtualizaTitulo();
        c.EditaTitulo();
        ReabreOcorrencias();
        throw;
    }
    // The title is refreshed first because the occurrence may have changed it, and because
    // ReabreOcorrencias reads its key from the title's row.
    c.AtualizaTitulo();
    c.EditaTitulo();
    ReabreOcorrencias();
}

// Deletes the selected occurrence in stages: the user's permission, the storing of pending title
// changes, the logistics rule, then the dialog. The delete itself still passes through
// Q_HistoricoOcorrenciaBeforeDelete, which adds the rules about the row's content.
void TituloPagarAbaOcorrencias::B_ExcluiOcorrenciaClick(ui::Component*)
{
    // The menu shortcut also leads here, with or without a row to delete.
    if (!Q_HistoricoOcorrencia.Active() || Q_HistoricoOcorrencia.IsEmpty())
        return;
    db::Query& t = c.Titulo();
    db::Query& o = Q_HistoricoOcorrencia;
    EntradaExclusaoOcorrencia e;
    // The trimmed name is used for the employee lookup; the refusal gets the name as it was
    // returned.
    const Variant usuario(sys::trim(UsuarioBanco()));
    e.Usuario = UsuarioBanco();
    e.PermiteExcluir =
        Numero(BuscaCampo("ZEPTA_RH.FUNCIONARIO", "PERMITE_EXCLUIR_OCORRENCIA", "USERNAME", usuario)) != 0;
    // An occurrence whose type is no longer registered counts as permitted at this point, by the
    // default in Tipo.
    e.PermissaoTipo = LeTipo(o.FieldByName("ID_OCORRENCIA_PAGAR").AsVariant()).Permissao;
    e.IdOcorrenciaLogistica = Numero(o.FieldByName("ID_OCORRENCIA_LOGISTICA").AsVariant());
    // Comes before Grava, so a user without permission does not cause the title to be stored.
    RecusaSe(RecusaPermissaoExclusao(e));
    if (t.FieldByName("DATA_BAIXA").IsNull() && t.State() == db::DataSetState::Edit) {
        c.Grava();
        c.EditaTitulo();
    }
    // Uses the facts gathered before Grava, so it does not depend on which row is current after
    // the title was stored.
    RecusaSe(RecusaOcorrenciaLogistica(e));
    ComDialogo(F_Titulo_Pagar_Detalhe_Ocorrencia, &c.Dono, std::forward_as_tuple(&DS_HistoricoOcorrencia),
               [&](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) { d.ExcluiRegistro(Q_HistoricoOcorrencia); });
    c.AtualizaTitulo();
    c.EditaTitulo();
}

// Shows the observation of the clicked row in a window of its own, for one column of the grid; an
// empty observation opens nothing.
void TituloPagarAbaOcorrencias::DBGridOcorrenciaCellClick(ui::TColumn& Column)
{
    db::Query& o = Q_HistoricoOcorrencia;
    if (Column.Index() != 4 || !o.Active() || o.IsEmpty())
        return;
    const std::string texto = o.FieldByName("OBSERVACAO_MOSTRAR").AsString();
    if (texto.empty())
        return;
    // Noted before the window opens, so that the step after it knows the state the user started
    // from.
    const bool navegando = o.State() == db::DataSetState::Browse;
    ComDialogo<TF_Titulo_Pagar_Ocorrencia>(&c.Dono, [&](TF_Titulo_Pagar_Ocorrencia& v) {
        v.Memo1->SetText(texto);
        v.ShowModal();
    });
    // A query that was just browsing goes into edit; one already in edit or insert is left as it
    // is.
    if (navegando)
        o.Edit();
}

void TituloPagarAbaOcorrencias::Q_HistoricoOcorrenciaAfterInsert(db::DataSet& d)
{
    // The number is drawn when the row is inserted, not when it is saved, so a cancelled entry
    // leaves a gap in the sequence.
    d.FieldByName("ID_HISTORICO_OCORRENCIA").SetAsFloat(ProximoSequencial("zepta_fin.sq_historico_ocorrencia"));
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    d.FieldByName("USUARIO").SetAsString(UsuarioBanco());
    // Read once for both fields. Two readings around midnight could give 23:59:59 for one and the
    // next day for the other, and the date would no longer fit the creation time.
    const sys::DateTime agora = DataHoraServidor();
    d.FieldByName("DATA").SetAsDateTime(sys::dateOf(agora));
    d.FieldByName("DATA_CRIACAO").SetAsDateTime(agora);
}

void TituloPagarAbaOcorrencias::Q_HistoricoOcorrenciaBeforePost(db::DataSet& d)
{
    // Read again on each post, for changed rows as well as new ones, so a switch to another type
    // is checked against that type's permission.
    const Tipo tipo = LeTipo(d.FieldByName("ID_OCORRENCIA_PAGAR").AsVariant());
    // An occurrence names a registered kind: an empty or unknown one is not stored. The refusal
    // puts the focus on the kind in the entry dialog that saves the row.
    RecusaSe(RecusaGravacaoOcorrencia({.TipoExiste = tipo.Existe,
                                       .PermissaoTipo = tipo.Permissao,
                                       .Usuario = UsuarioBanco(),
                                       .Descricao = tipo.Descricao,
                                       .ComplementoVazio = d.FieldByName("COMPLEMENTO").AsString().empty()}),
             dialogo_);
}

// Runs for new and for changed rows alike.
void TituloPagarAbaOcorrencias::Q_HistoricoOcorrenciaAfterPost(db::DataSet&) { aposGravar_(); }

// Gathers what the refusal of a deletion depends on: whether the occurrence is tied to an invoice,
// its origin, its text and whether its type updates the title.
void TituloPagarAbaOcorrencias::Q_HistoricoOcorrenciaBeforeDelete(db::DataSet& d)
{
    EntradaExclusaoOcorrencia e;
    e.TemNotaEntrada = !d.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull();
    e.Origem = d.FieldByName("ORIGEM").AsString();
    e.Observacao = d.FieldByName("OBSERVACAO").AsString();
    e.AtualizaTitulo = LeTipo(d.FieldByName("ID_OCORRENCIA_PAGAR").AsVariant()).AtualizaTitulo;
    // The two dates matter just for types that update the title; for others the extra query is
    // spared and the fields keep their defaults.
    if (e.AtualizaTitulo) {
        e.DataCriacao = d.FieldByName("DATA_CRIACAO").AsDateTime();
        // The latest creation time among the title's occurrences that update it, to be held
        // against this row's own. With two such occurrences created at 10:00 and 15:00 on one day,
        // the result is 15:00: the second row matches it and the first does not.
        e.UltimaQueAtualiza = Numero(ValorSQL("SELECT MAX(H.DATA_CRIACAO) FROM ZEPTA_FIN.HISTORICO_OCORRENCIA H,"
                                              " ZEPTA_FIN.OCORRENCIA_PAGAR O"
                                              " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
                                              " AND O.ATUALIZA_TITULO = 1 AND H.SEQUENCIAL_TITULO_PAGAR = :TITULO",
                                              {{"TITULO", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}}));
    }
    RecusaSe(RecusaExclusaoOcorrencia(e));
}

} // namespace zepta::payables
