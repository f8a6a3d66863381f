/*
 * Edits the name of the procedure that prints a bank's boletos, straight in the caller's bank row;
 * OK posts the row and puts it back into edit, so the caller can go on editing.
 */
#include "module/payables/banks/U_BancoNomeProcedureBoleto.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(ui::Component* owner, db::DataSource& banco)
    : ui::TForm(owner)
    , DS_Banco(banco)
{
    SetName("F_BancoNomeProcedureBoleto");
    SetCaption("Impressão de Boletos");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);
    SetClientWidth(380);
    SetClientHeight(100);

    using namespace ui::table;
    using F = TF_BancoNomeProcedureBoleto;
    Build(*this,
          Join({forms::BarraOKCancela(ToolBar1, B_OK, B_Cancela, On(&F::B_OKClick), On(&F::B_CancelaClick), Line()),
                {
                    {New(Label1), "Label1", "", "Nome do procedimento que imprimirá os Boletos", "", Line()},
                    {New(DBEdit1,
                         [this](ui::TDBEdit& e) {
                             e.SetDataField("PROCEDURE_IMPRIME_BOLETO");
                             e.SetDataSource(&DS_Banco);
                         }),
                     "DBEdit1", "", "", "", Line(50)},
                }}));
    // Set after Build, which creates the button.
    B_OK->SetCaption("&Ok");
}

void TF_BancoNomeProcedureBoleto::B_OKClick(ui::Component*)
{
    // Hands the typed text to the row before the Post; a toolbar click does not move the focus out
    // of the edit.
    DBEdit1->FinishEdit();
    db::DataSet* banco = DS_Banco.GetDataSet();
    // With no dataset, or a row not in edit, there is nothing to post and OK just closes.
    if (banco != nullptr && banco->InEditMode()) {
        banco->Post();
        banco->Edit();
    }
    Close();
}

// Closes without posting the row.
void TF_BancoNomeProcedureBoleto::B_CancelaClick(ui::Component*) { Close(); }

} // namespace zepta::payables
