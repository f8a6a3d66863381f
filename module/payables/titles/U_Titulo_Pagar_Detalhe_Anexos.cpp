/*
 * Lets the user attach a file to a payable title and opens stored attachments. The path and the
 * content travel apart: choosing a file puts its name in the row and its full path in
 * arquivoAnexado, and the content is read only when the save's commit step runs gravaArquivo. That
 * step needs the row already applied, because it updates it by key. AbreArquivoAnexo stands
 * outside the dialog and works from a statement and a key alone, so it serves entry invoice
 * attachments as well as those of titles.
 */
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "module/common/U_ArquivoSeguro.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/engine/Limits.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;

// Both statements return the same two column names and take :ID, which is why AbreArquivoAnexo
// needs no knowledge of the table. An id must go with the statement of its own table, since the
// same number can exist in both.
const char* const kArquivoAnexoTitulo =
    "SELECT NOME_ARQUIVO, ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID";
const char* const kArquivoAnexoNota =
    "SELECT NOME_ARQUIVO, ARQUIVO FROM ZEPTA_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID";

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(ui::Component* owner, db::DataSource* linhas)
    : TF_DetailGrid5(owner)
{
    SetName("F_Titulo_Pagar_Detalhe_Anexos");
    SetCaption("Título Pagar Detalhe Anexos");
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Anexos;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label_Arquivo), "Label_Arquivo", "Corpo", "Arquivo", "", ui::table::Caption()},
              {Group(), "grpArquivo", "Corpo", "", "", Editor()},
              {New(edtArquivo,
                   [](ui::TDBEdit& e) {
                       e.SetDataField("NOME_ARQUIVO");
                       // Typing is blocked because the name has to match the file held in
                       // arquivoAnexado; B_AnexoClick sets the two together.
                       e.SetReadOnly(true);
                       e.SetColor(ui::clMenu);
                   }),
               "edtArquivo", "grpArquivo", "", "", Beside(40)},
              {New(B_Anexo, forms::BotaoLupa), "B_Anexo", "grpArquivo", "", "Escolhe o Arquivo", Beside(),
               On(&F::B_AnexoClick)},
              {Spring(), "", "grpArquivo", "", "", Beside()},
              {New(Label_Descricao), "Label_Descricao", "Corpo", "Descrição", "", Line()},
              {New(DBMemo1,
                   [](ui::TDBMemo& m) {
                       m.SetDataField("DESCRICAO");
                       m.SetMaxLength(250);
                   }),
               "DBMemo1", "Corpo", "", "", Fill(4, 60)},
          },
          Flush());
    OpenDialog1 = ui::Make<ui::TOpenDialog>(this, "OpenDialog1");
    OpenDialog1->Filter = "*.*";
    // A second pass, run once the controls exist: F3 in the name field does the same as a click on
    // B_Anexo.
    Build(*this, {Bind("edtArquivo", KeyClicks(ui::VK_F3, "B_Anexo"))});
    FirstTabField = edtArquivo;
    // Runs after Build because it walks the controls made there. Only those with a field name are
    // bound, so a new data control joins the row just by being given a DataField.
    if (linhas != nullptr)
        for (ui::Component* c : ComponentList())
            if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && !d->DataField().empty())
                d->SetDataSource(linhas);
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos()
{
    // The source is handed in by the caller and may outlive the dialog, so the controls let go of
    // it before they are destroyed.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    if (F_Titulo_Pagar_Detalhe_Anexos == this)
        F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormCreate(ui::Component* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    // Only operation 0 stores the content; for other values the step does nothing.
    OnCommit = [this](int operacao) {
        if (operacao == 0)
            gravaArquivo();
    };
}

void TF_Titulo_Pagar_Detalhe_Anexos::gravaArquivo()
{
    // An empty path means no file was chosen since the dialog was shown, as when only the
    // description changes; the content already stored then stays as it is.
    if (arquivoAnexado.empty())
        return;
    // A file chosen and gone (moved, deleted, unreadable) before it is read: said plainly; the
    // save's transaction takes the row back with it.
    if (!std::ifstream(arquivoAnexado, std::ios::binary))
        throw std::runtime_error("Não foi possível ler o arquivo \"" + arquivoAnexado +
                                 "\": ele não existe mais ou não pode ser aberto.");
    db::Query u;
    PreparaConsulta(u,
                    "UPDATE ZEPTA_FIN.TITULO_PAGAR_ANEXOS\n"
                    "   SET ARQUIVO = :ARQUIVO\n"
                    "WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
    u.ParamByName("ARQUIVO").LoadFromFile(arquivoAnexado);
    u.ParamByName("ID_TITULO_PAGAR_ANEXOS").SetValue(MainTable->FieldByName("ID_TITULO_PAGAR_ANEXOS").AsVariant());
    u.ExecSQL();
    // Cleared only after the update succeeds: a later save in the same showing does not send the
    // file again, while a failed one still has the path for another try.
    arquivoAnexado.clear();
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(ui::Component* Sender)
{
    // A path left from an earlier showing that was never saved would otherwise be written into
    // whichever row is edited next.
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(ui::Component* Sender)
{
    if (edtArquivo->CanFocus())
        edtArquivo->SetFocus();
    TF_DetailGrid5::B_NovoClick(Sender);
}

// Cancelling the dialog or picking a file that is too large returns before anything is assigned,
// so an earlier choice and the row's name stay in force.
void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(ui::Component*)
{
    if (!OpenDialog1->Execute())
        return;
    // a file larger than the database keeps in one value is refused before it is read
    std::error_code erro;
    const auto tamanho = std::filesystem::file_size(OpenDialog1->FileName, erro);
    // A size that cannot be read skips this check, and gravaArquivo reports the file if it cannot
    // be opened at save time. The message rounds megabytes up: 5,242,881 bytes, one more than 5
    // MB, is shown as 6 MB, so a file just over the limit never appears to be equal to it.
    if (!erro && tamanho > static_cast<std::uintmax_t>(db::limits::kMaxValueBytes)) {
        ui::MessageDlg("O arquivo \"" + UltimoComponente(OpenDialog1->FileName) + "\" tem " +
                           std::to_string((tamanho + 1024 * 1024 - 1) / (1024 * 1024)) +
                           " MB; um anexo pode ter no máximo " +
                           std::to_string(db::limits::kMaxValueBytes / (1024 * 1024)) + " MB.",
                       ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    arquivoAnexado = OpenDialog1->FileName;
    if (DBMemo1->CanFocus())
        DBMemo1->SetFocus();
    db::Query& q = *MainTable;
    // The row may only be browsed at this point, and a field can be assigned only while the row is
    // being edited.
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("NOME_ARQUIVO").SetAsString(UltimoComponente(arquivoAnexado));
}

void AbreArquivoAnexo(const std::string& sql, const Variant& id)
{
    Consulta c(sql);
    db::Query& q = c.valor("ID", id).abre();
    if (q.IsEmpty())
        return;
    // The stored name becomes part of a path below, so it is cleaned first. An empty result ends
    // without a message, unlike a refused type.
    const std::string nome = NomeArquivoSeguro(q.FieldByName("NOME_ARQUIVO").AsString());
    if (nome.empty())
        return;
    // Only a document or picture is handed to its program, always from a private folder of its own.
    if (!TipoAnexoPermitido(nome)) {
        ui::MessageDlg("Arquivo \"" + nome +
                           "\" em formato não permitido! Somente documentos e imagens podem ser abertos.",
                       ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    try {
        // Each call gets a new directory, so two attachments with the same name do not overwrite
        // each other and the program still sees the original file name.
        const std::string arquivo = sys::createTempDirectory("zepta-anexo-") + "/" + nome;
        q.FieldByName("ARQUIVO").SaveToFile(arquivo);
        sys::openWithAssociatedProgram(arquivo);
    } catch (const std::exception& e) {
        // Failures to create the folder, write the content or start the program end here as a
        // message; an error from the query above goes on to the caller.
        ui::MessageDlg("Não foi possível abrir o arquivo \"" + nome + "\": " + e.what(), ui::MsgDlgType::Error,
                       ui::mbOK);
    }
}

} // namespace zepta::payables
