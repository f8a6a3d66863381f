// The title detail's "Anexos" tab (the files attached to the title: added, changed and deleted
// through the attachment dialog, opened from the grid's "Arquivo" link) and the invoice tab's
// buttons (the invoice's due dates and its attachments).
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <fstream>
#include <stdexcept>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The list does not select the file's content: a row carries just its name, and the content goes
// to ARQUIVO through a separate UPDATE in GravaArquivoAnexo.
const char* const kAnexos = "SELECT /*PRG #4044*/ ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO,"
                            " NOME_ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS"
                            " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY ID_TITULO_PAGAR_ANEXOS";

} // namespace

// Describes the tab as table rows: the control, its name, its parent, its texts, its layout and
// its handlers. criaAnexos and MostraAbaAnexos use these buttons and the grid through their
// pointers, so the rows have to be built before either runs.
ui::table::Table TF_Titulo_Pagar_Detalhe::linhasAnexos()
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe;
    return {
        {New(TS_Anexos), "TS_Anexos", "PageControl1", "Anexos"},
        {Group(), "grpBotoesAnexos", "TS_Anexos", "", "", Line()},
        {New(B_AdicionaAnexo, botaoDeLista), "B_AdicionaAnexo", "grpBotoesAnexos", "&Adiciona", "Adiciona Anexo",
         Beside(), On(&F::B_AdicionaAnexoClick)},
        {New(B_ModificaAnexo, botaoDeLista), "B_ModificaAnexo", "grpBotoesAnexos", "&Modifica", "Modifica Anexo",
         Beside(), On(&F::B_ModificaAnexoClick)},
        {New(B_ExcluiAnexo, botaoDeLista), "B_ExcluiAnexo", "grpBotoesAnexos", "E&xclui   ", "Exclui Anexo", Beside(),
         On(&F::B_ExcluiAnexoClick)},
        {Spring(), "", "grpBotoesAnexos", "", "", Beside()},
        {New(DBGridAnexos, somenteLeitura),
         "DBGridAnexos",
         "TS_Anexos",
         "",
         "",
         Fill(6, 80),
         {DblClicks("B_ModificaAnexo"), When(&ui::TDBGrid::OnCellClick, &F::DBGridAnexosCellClick)}},
    };
}

// Sets up the query so that a posted row waits in the cache until GravaArquivoAnexo applies it
// with the statements of Upd_TituloPagarAnexos. The rules of a row sit in the query's events, so
// they hold for whichever code posts it.
void TF_Titulo_Pagar_Detalhe::criaAnexos()
{
    PreparaConsulta(Q_TituloPagarAnexos, "Q_TituloPagarAnexos", kAnexos);
    Q_TituloPagarAnexos.SetCachedUpdates(true);
    Upd_TituloPagarAnexos.Name = "Upd_TituloPagarAnexos";
    Upd_TituloPagarAnexos.InsertSQL().Add(
        "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO,"
        " NOME_ARQUIVO) VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)");
    // The row is found by its OLD_ key, the value held before the edit. ARQUIVO is not in the SET
    // list, so changing a description leaves the stored content as it is.
    Upd_TituloPagarAnexos.ModifySQL().Add(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR_ANEXOS SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,"
        " DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    Upd_TituloPagarAnexos.DeleteSQL().Add(
        "DELETE FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    Q_TituloPagarAnexos.SetUpdateObject(&Upd_TituloPagarAnexos);
    // With no rows there is nothing to modify or delete. Each reopening by ReabreAnexos passes
    // here, so the two buttons follow the new list.
    Q_TituloPagarAnexos.AfterOpen = [this](db::DataSet& d) {
        B_ModificaAnexo->SetEnabled(!d.IsEmpty());
        B_ExcluiAnexo->SetEnabled(!d.IsEmpty());
    };
    Q_TituloPagarAnexos.AfterInsert = [this](db::DataSet& d) {
        // The key is taken from the sequence at insert, not by the database at write time, because
        // GravaArquivoAnexo needs it afterwards to find the row that receives the content.
        d.FieldByName("ID_TITULO_PAGAR_ANEXOS").SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_TITULO_PAGAR_ANEXOS"));
        d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
            .SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    };
    // Abort stops the post, so AfterPost is not reached and nothing is written. The file is
    // checked first: a row lacking both file and description shows just the message about the
    // file.
    Q_TituloPagarAnexos.BeforePost = [](db::DataSet& d) {
        if (d.FieldByName("NOME_ARQUIVO").AsString().empty()) {
            ui::MessageDlg("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.",
                           ui::MsgDlgType::Error, ui::mbOK);
            sys::Abort();
        }
        if (d.FieldByName("DESCRICAO").AsString().empty()) {
            ui::MessageDlg(
                "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.",
                ui::MsgDlgType::Error, ui::mbOK);
            sys::Abort();
        }
    };
    Q_TituloPagarAnexos.AfterPost = [this](db::DataSet& d) { GravaArquivoAnexo(d); };
    DS_TituloPagarAnexos.SetDataSet(&Q_TituloPagarAnexos);
    DBGridAnexos->SetDataSource(&DS_TituloPagarAnexos);
    DBGridAnexos->AddColumn("DESCRICAO", "Descrição").Width = 320;
    DBGridAnexos->AddColumn("NOME_ARQUIVO", "Arquivo").Width = 240;
    PopupAnexos = ui::Make<ui::TPopupMenu>(this, "PopupAnexos");
    AdicionaAnexo1 = PopupAnexos->AddItem("AdicionaAnexo1", "&Adiciona", ui::VK_INSERT);
    ModificaAnexo1 = PopupAnexos->AddItem("ModificaAnexo1", "&Modifica");
    ExcluiAnexo1 = PopupAnexos->AddItem("ExcluiAnexo1", "&Exclui");
    DBGridAnexos->SetPopupMenu(PopupAnexos);

    // The invoice tab's buttons.
    using namespace ui::table;
    // The menu items press the buttons by name, so a menu choice goes through the same handler and
    // guards as a click. The names must match those given to AddItem and in linhasAnexos.
    Build(*this,
          {
              Bind("AdicionaAnexo1", Clicks("B_AdicionaAnexo")),
              Bind("ModificaAnexo1", Clicks("B_ModificaAnexo")),
              Bind("ExcluiAnexo1", Clicks("B_ExcluiAnexo")),
          });
}

// Loads the attachments of the title now in MainTable. The parameter is read at the time of the
// call, so this has to be called again whenever the title's key changes.
void TF_Titulo_Pagar_Detalhe::ReabreAnexos()
{
    Q_TituloPagarAnexos.Close();
    Q_TituloPagarAnexos.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_TituloPagarAnexos.Open();
}

// After the row is posted: the row, then the chosen file's content.
void TF_Titulo_Pagar_Detalhe::GravaArquivoAnexo(db::DataSet& d)
{
    // criaAnexos hooks this to Q_TituloPagarAnexos, which is a Query, so the downcast holds; a
    // dataset of another type must not be given this handler.
    auto& q = static_cast<db::Query&>(d);
    // An empty path means that no new file was chosen, as when just the description changes; then
    // the row is applied and the stored content stays.
    const bool comArquivo =
        F_Titulo_Pagar_Detalhe_Anexos != nullptr && !F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado.empty();
    // A file chosen and gone (moved, deleted, unreadable) before it is read: said plainly, before
    // anything of the row is written.
    if (comArquivo && !std::ifstream(F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado, std::ios::binary))
        throw std::runtime_error("Não foi possível ler o arquivo \"" + F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado +
                                 "\": ele não existe mais ou não pode ser aberto.");
    // The row has to reach the table before the content: for a new attachment the UPDATE below
    // would otherwise match no row.
    q.ApplyUpdates();
    q.CommitUpdates();
    if (!comArquivo)
        return;
    db::Query u;
    PreparaConsulta(u,
                    "UPDATE ZEPTA_FIN.TITULO_PAGAR_ANEXOS\n"
                    "   SET ARQUIVO = :ARQUIVO\n"
                    "WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
    u.ParamByName("ARQUIVO").LoadFromFile(F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado);
    u.ParamByName("ID_TITULO_PAGAR_ANEXOS").SetValue(q.FieldByName("ID_TITULO_PAGAR_ANEXOS").AsVariant());
    u.ExecSQL();
    // Forgets the path once it is stored, so a later post from the same dialog does not send the
    // file again.
    F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado.clear();
}

// Adds an attachment, but does nothing unless the title is being inserted or edited.
void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexoClick(ui::Component*)
{
    db::Query& t = *MainTable;
    if (!B_AdicionaAnexo->Enabled() || !t.InEditMode())
        return;
    // An attachment row carries the title's key, so a title still being inserted is saved first
    // and then put back into editing.
    if (t.State() == db::DataSetState::Insert) {
        Grava();
        editaTitulo();
    }
    try {
        ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, this,
                   [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.NovoRegistro(Q_TituloPagarAnexos); });
    } catch (...) {
        // A failure in the dialog leaves the screen as a success does, with the title in editing
        // and the list read again, before the error goes on to the caller.
        editaTitulo();
        ReabreAnexos();
        throw;
    }
    editaTitulo();
    ReabreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexoClick(ui::Component*)
{
    if (!B_ModificaAnexo->Enabled() || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    // The same order as when adding: a new title is saved before its attachments are touched.
    if (MainTable->State() == db::DataSetState::Insert) {
        Grava();
        editaTitulo();
    }
    ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, this,
               [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.AlteraRegistro(Q_TituloPagarAnexos); });
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexoClick(ui::Component*)
{
    if (!B_ExcluiAnexo->Enabled() || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, this,
               [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.ExcluiRegistro(Q_TituloPagarAnexos, true, 0); });
    // Reading the list again also runs AfterOpen, which disables the modify and delete buttons
    // when the last attachment is gone.
    ReabreAnexos();
}

// Only the file name column acts as a link; a click on the description just selects the row. The
// key, not the name, tells AbreArquivoAnexo which file to open.
void TF_Titulo_Pagar_Detalhe::DBGridAnexosCellClick(ui::TColumn& Column)
{
    if (Column.FieldName != "NOME_ARQUIVO" || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    AbreArquivoAnexo(kArquivoAnexoTitulo, Q_TituloPagarAnexos.FieldByName("ID_TITULO_PAGAR_ANEXOS").AsVariant());
}

// Applies the rule of AfterOpen when the tab is shown, and also covers a query that is not open,
// which counts as having no attachments.
void TF_Titulo_Pagar_Detalhe::MostraAbaAnexos()
{
    B_AdicionaAnexo->SetEnabled(true);
    const bool tem = Q_TituloPagarAnexos.Active() && !Q_TituloPagarAnexos.IsEmpty();
    B_ModificaAnexo->SetEnabled(tem);
    B_ExcluiAnexo->SetEnabled(tem);
}

// ---- the invoice tab's buttons ----

void TF_Titulo_Pagar_Detalhe::B_VencimentosClick(ui::Component*)
{
    if (!Notas.Q_NotaEntrada.Active() || Notas.Q_NotaEntrada.IsEmpty())
        return;
    const double nota = Numero(Notas.Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant());
    // Invoice keys start at 1 here: a lower number is taken as no invoice and opens nothing.
    if (nota < 1)
        return;
    ComDialogo(F_Titulo_Pagar_Vencimentos_Notas_Entrada, this, [&](TF_Titulo_Pagar_Vencimentos_Notas_Entrada& v) {
        // The key has to be set before ShowModal, since the form starts with 0.
        v.pb_Sequencial_Nota_Entrada = static_cast<int>(nota);
        v.ShowModal();
    });
}

void TF_Titulo_Pagar_Detalhe::B_AnexosNotaClick(ui::Component*)
{
    if (!B_AnexosNota->Enabled() || !Notas.Q_NotaEntrada.Active() || Notas.Q_NotaEntrada.IsEmpty())
        return;
    const Variant nota = Notas.Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant();
    ComDialogo<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(this, [&](TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada& v) {
        // The attachments are opened before the form is shown, so an invoice without any gives the
        // warning instead of an empty window.
        if (v.AbreAnexos(nota))
            v.ShowModal();
        else
            ui::MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", ui::MsgDlgType::Warning, ui::mbOK);
    });
}

} // namespace zepta::payables
