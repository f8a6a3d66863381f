/*
 * Runs the attachments tab of a payable title: a grid over the title's attachment rows, three
 * buttons, and a popup menu that clicks those buttons. The rows of linhasAnexos create the
 * controls, and they must be built before criaAnexos, which dereferences the buttons and the grid
 * while it wires the query. ReabreAnexos then loads the rows of the title held in the shared
 * context, and the button handlers hand that same query to the attachment dialog. Adding and
 * deleting reopen the query afterwards, which also refreshes the enabled state of the modify and
 * delete buttons.
 */
#include "module/payables/titles/TituloPagarAbaAnexos.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "platform/db/dataset/Field.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <optional>
#include <tuple>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

namespace {

const char* const kAnexos = "SELECT /*PRG #4044*/ ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO,"
                            " NOME_ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS"
                            " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY ID_TITULO_PAGAR_ANEXOS";

// An attachment row is stored with its file and its description.
std::optional<Recusa> RecusaAnexo(const std::string& arquivo, const std::string& descricao)
{
    // The file is tested before the description, so a row that lacks both is refused for the
    // missing file.
    if (arquivo.empty())
        return Recusa {"OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.",
                       ui::MsgDlgType::Error};
    if (descricao.empty())
        return Recusa {"OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.",
                       ui::MsgDlgType::Error};
    return std::nullopt;
}

} // namespace

TituloPagarAbaAnexos::TituloPagarAbaAnexos(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

ui::table::Table TituloPagarAbaAnexos::linhasAnexos()
{
    using namespace ui::table;
    using A = TituloPagarAbaAnexos;
    // Controls refer to each other by the name in the second position: the parent, the
    // double-click target and the Bind calls in criaAnexos all use it, so a renamed row has to be
    // renamed there too.
    return {
        {New(TS_Anexos), "TS_Anexos", "PageControl1", "Anexos"},
        {Group(), "grpBotoesAnexos", "TS_Anexos", "", "", Line()},
        {New(B_AdicionaAnexo, botaoDeLista), "B_AdicionaAnexo", "grpBotoesAnexos", "&Adiciona", "Adiciona Anexo",
         Beside(), On(*this, &A::B_AdicionaAnexoClick)},
        {New(B_ModificaAnexo, botaoDeLista), "B_ModificaAnexo", "grpBotoesAnexos", "&Modifica", "Modifica Anexo",
         Beside(), On(*this, &A::B_ModificaAnexoClick)},
        {New(B_ExcluiAnexo, botaoDeLista), "B_ExcluiAnexo", "grpBotoesAnexos", "E&xclui   ", "Exclui Anexo", Beside(),
         On(*this, &A::B_ExcluiAnexoClick)},
        {Spring(), "", "grpBotoesAnexos", "", "", Beside()},
        {New(DBGridAnexos, somenteLeitura),
         "DBGridAnexos",
         "TS_Anexos",
         "",
         "",
         Fill(6, 80),
         {DblClicks("B_ModificaAnexo"), When(&ui::TDBGrid::OnCellClick, *this, &A::DBGridAnexosCellClick)}},
    };
}

void TituloPagarAbaAnexos::criaAnexos()
{
    PreparaConsulta(Q_TituloPagarAnexos, "Q_TituloPagarAnexos", kAnexos);
    Q_TituloPagarAnexos.SetCachedUpdates(true);
    Upd_TituloPagarAnexos.Name = "Upd_TituloPagarAnexos";
    Upd_TituloPagarAnexos.InsertSQL().Add(
        "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO,"
        " NOME_ARQUIVO) VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)");
    // The row is found by the OLD_ value of its key, the one it had when it was read, and the key
    // itself is not among the updated columns.
    Upd_TituloPagarAnexos.ModifySQL().Add(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR_ANEXOS SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,"
        " DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    Upd_TituloPagarAnexos.DeleteSQL().Add(
        "DELETE FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    Q_TituloPagarAnexos.SetUpdateObject(&Upd_TituloPagarAnexos);
    // Runs after each opening, so the two buttons follow the result: no rows, both disabled.
    Q_TituloPagarAnexos.AfterOpen = [this](db::DataSet& d) {
        B_ModificaAnexo->SetEnabled(!d.IsEmpty());
        B_ExcluiAnexo->SetEnabled(!d.IsEmpty());
    };
    // The key is drawn from the sequence as soon as the row is inserted, before anything is
    // posted, so an insert that is given up leaves a gap in the numbers. The title's key is copied
    // from the title's current row.
    Q_TituloPagarAnexos.AfterInsert = [this](db::DataSet& d) {
        d.FieldByName("ID_TITULO_PAGAR_ANEXOS").SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_TITULO_PAGAR_ANEXOS"));
        d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
            .SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    };
    Q_TituloPagarAnexos.BeforePost = [](db::DataSet& d) {
        RecusaSe(RecusaAnexo(d.FieldByName("NOME_ARQUIVO").AsString(), d.FieldByName("DESCRICAO").AsString()));
    };
    DS_TituloPagarAnexos.SetDataSet(&Q_TituloPagarAnexos);
    DBGridAnexos->SetDataSource(&DS_TituloPagarAnexos);
    DBGridAnexos->AddColumn("DESCRICAO", "Descrição").Width = 320;
    DBGridAnexos->AddColumn("NOME_ARQUIVO", "Arquivo").Width = 240;
    PopupAnexos = ui::Make<ui::TPopupMenu>(&c.Dono, "PopupAnexos");
    AdicionaAnexo1 = PopupAnexos->AddItem("AdicionaAnexo1", "&Adiciona", ui::VK_INSERT);
    ModificaAnexo1 = PopupAnexos->AddItem("ModificaAnexo1", "&Modifica");
    ExcluiAnexo1 = PopupAnexos->AddItem("ExcluiAnexo1", "&Exclui");
    DBGridAnexos->SetPopupMenu(PopupAnexos);

    // The invoice tab's buttons.
    using namespace ui::table;
    // The menu items click the buttons instead of having handlers of their own, so both routes
    // pass through the same checks. The items must already exist here under the names given to
    // AddItem.
    Build(c.Dono,
          {
              Bind("AdicionaAnexo1", Clicks("B_AdicionaAnexo")),
              Bind("ModificaAnexo1", Clicks("B_ModificaAnexo")),
              Bind("ExcluiAnexo1", Clicks("B_ExcluiAnexo")),
          });
}

void TituloPagarAbaAnexos::ReabreAnexos()
{
    Q_TituloPagarAnexos.Close();
    // The parameter is set between Close and Open, so the rows read belong to the title that is
    // current now.
    Q_TituloPagarAnexos.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_TituloPagarAnexos.Open();
}

void TituloPagarAbaAnexos::B_AdicionaAnexoClick(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!B_AdicionaAnexo->Enabled() || !t.InEditMode())
        return;
    // A title still being inserted is saved first, because the attachment row carries its key; it
    // is then put back into edit so the user can go on.
    if (t.State() == db::DataSetState::Insert) {
        c.Grava();
        c.EditaTitulo();
    }
    try {
        ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, &c.Dono, std::forward_as_tuple(&DS_TituloPagarAnexos),
                   [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.NovoRegistro(Q_TituloPagarAnexos); });
    } catch (...) {
        // A failure in the dialog gets the same clean-up as the normal path, title in edit and
        // list reread, before the exception goes on to the caller.
        c.EditaTitulo();
        ReabreAnexos();
        throw;
    }
    c.EditaTitulo();
    ReabreAnexos();
}

void TituloPagarAbaAnexos::B_ModificaAnexoClick(ui::Component*)
{
    if (!B_ModificaAnexo->Enabled() || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    if (c.Titulo().State() == db::DataSetState::Insert) {
        c.Grava();
        c.EditaTitulo();
    }
    ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, &c.Dono, std::forward_as_tuple(&DS_TituloPagarAnexos),
               [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.AlteraRegistro(Q_TituloPagarAnexos); });
}

void TituloPagarAbaAnexos::B_ExcluiAnexoClick(ui::Component*)
{
    if (!B_ExcluiAnexo->Enabled() || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    ComDialogo(F_Titulo_Pagar_Detalhe_Anexos, &c.Dono, std::forward_as_tuple(&DS_TituloPagarAnexos),
               [&](TF_Titulo_Pagar_Detalhe_Anexos& d) { d.ExcluiRegistro(Q_TituloPagarAnexos, true, 0); });
    // Rereading also updates the buttons through AfterOpen: once the last attachment is deleted,
    // both are disabled.
    ReabreAnexos();
}

void TituloPagarAbaAnexos::DBGridAnexosCellClick(ui::TColumn& Column)
{
    // Only the file name column acts as a link; a click on the description does nothing.
    if (Column.FieldName != "NOME_ARQUIVO" || !Q_TituloPagarAnexos.Active() || Q_TituloPagarAnexos.IsEmpty())
        return;
    AbreArquivoAnexo(kArquivoAnexoTitulo, Q_TituloPagarAnexos.FieldByName("ID_TITULO_PAGAR_ANEXOS").AsVariant());
}

void TituloPagarAbaAnexos::MostraAbaAnexos()
{
    B_AdicionaAnexo->SetEnabled(true);
    // Active is tested first, so a closed query is not asked whether it is empty. The add button
    // needs no such test, as its handler checks the title's edit mode.
    const bool tem = Q_TituloPagarAnexos.Active() && !Q_TituloPagarAnexos.IsEmpty();
    B_ModificaAnexo->SetEnabled(tem);
    B_ExcluiAnexo->SetEnabled(tem);
}

} // namespace zepta::payables
