/*
 * Edits one row of a bank's boleto layout directly in the dataset of the bank dialog, which owns
 * both the query and the data source used here. The field name is checked against the permitted
 * boleto pieces when its editor is left and again before a save or a new row. A search button
 * offers the permitted names that the database dictionary also knows. Once the dialog really
 * closes, the bank dialog reads its layout rows again.
 */
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/forms/BarrasFerramentas.h"

#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

TF_BancoConfigBoleto::TF_BancoConfigBoleto(ui::Component* owner, TF_BancoDetalhe& banco)
    : forms::TF_DetailGrid5(owner)
    , BancoDetalhe(banco)
{
    SetName("F_BancoConfigBoleto");
    SetCaption("Detalhes Pagamento Eletrônico");
    SetClientWidth(470);
    SetClientHeight(250);

    using namespace ui::table;
    using F = TF_BancoConfigBoleto;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label1), "Label1", "Corpo", "Ordem", "", ui::table::Caption()},
              {New(DBEdit1, forms::Campo("ORDEM")), "DBEdit1", "Corpo", "", "", Editor(8)},
              {New(Label2), "Label2", "Corpo", "Campo", "", ui::table::Caption()},
              {Group(), "grpCampo", "Corpo", "", "", Editor()},
              {New(DBEdit2,
                   [](ui::TDBEdit& e) {
                       e.SetDataField("NOME_CAMPO");
                       e.SetCharCase(ui::CharCase::UpperCase);
                   }),
               "DBEdit2", "grpCampo", "", "", Beside(30)},
              {New(SpeedButton1, forms::BotaoLupa), "SpeedButton1", "grpCampo", "", "Pesquisa Proprietário", Beside(),
               On(&F::SpeedButton1Click)},
              {Spring(), "", "grpCampo", "", "", Beside()},
              {New(Label3), "Label3", "Corpo", "Descrição", "", ui::table::Caption()},
              {New(DBEdit3,
                   [](ui::TDBEdit& e) {
                       e.SetDataField("DESCRICAO");
                       e.SetCharCase(ui::CharCase::UpperCase);
                   }),
               "DBEdit3", "Corpo", "", "", Editor(40)},
              {New(Label4), "Label4", "Corpo", "Posição", "", ui::table::Caption()},
              {New(DBEdit4, forms::Campo("POSICAO")), "DBEdit4", "Corpo", "", "", Editor(6)},
              {New(Label5), "Label5", "Corpo", "Tamanho", "", ui::table::Caption()},
              {New(DBEdit5, forms::Campo("TAMANHO")), "DBEdit5", "Corpo", "", "", Editor(6)},
              {New(DBRadioGroup1,
                   [](ui::TDBRadioGroup& g) {
                       g.AddItem("Código Barra");
                       g.AddItem("Linha Digitável");
                       // The values pair with the items by position: the bar code stores 0 in TIPO
                       // and the typed line stores 1. The copy between banks selects rows by these
                       // same numbers, so they must change together.
                       g.SetValues({"0", "1"});
                       g.SetColumns(2);
                       g.SetDataField("TIPO");
                   }),
               "DBRadioGroup1", "Corpo", " Tipo ", "", Line(40)},
              // F3 in the field name presses its search button, made after it.
              Bind("DBEdit2", {Exit(&F::DBEdit2Exit), KeyClicks(ui::VK_F3, "SpeedButton1")}),
          },
          Flush());

    // Runs after Build, when the controls exist. Each data-bound control gets the source here, so
    // a control added to the table above needs no more than its field name.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(&BancoDetalhe.DS_Config_Boleto);
    FirstTabField = DBEdit1;
    // The dialog always edits the bank dialog's layout rows.
    MainTable = &BancoDetalhe.Q_Config_Boleto;
}

// The data source belongs to the bank dialog, so the controls let go of it here, while they still
// exist and before the base class is torn down.
TF_BancoConfigBoleto::~TF_BancoConfigBoleto()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
}

std::optional<Recusa> RecusaNomeCampoBoleto(const std::string& NomeCampo)
{
    // Only a boleto piece may be named: a split never writes a key, an amount or the bank of the
    // row. The dictionary of the title table alone would let other columns through.
    const std::string nome = platform::sys::trim(NomeCampo);
    // The check uses a trimmed copy, so spaces around a name do not cause a refusal; the row keeps
    // the text as typed.
    if (nome.empty() || CampoBoletoPermitido(nome))
        return std::nullopt;
    return Recusa {MsgNomeCampoInvalido, ui::MsgDlgType::Error, false, "DBEdit2"};
}

// Checks only a row that is being edited or inserted. Moving through the field of a row that is
// merely shown therefore raises no refusal, even if its stored name is not permitted. The callers
// test no result, so they rely on RecusaSe to interrupt them when there is a refusal.
void TF_BancoConfigBoleto::confereCampo()
{
    db::Query& q = BancoDetalhe.Q_Config_Boleto;
    if (q.InEditMode())
        RecusaSe(RecusaNomeCampoBoleto(q.FieldByName("NOME_CAMPO").AsString()), this);
}

void TF_BancoConfigBoleto::DBEdit2Exit(ui::Component*) { confereCampo(); }

void TF_BancoConfigBoleto::B_GravaClick(ui::Component* Sender)
{
    // The exit handler checks the name only when DBEdit2 is the control being left, so the check
    // is repeated explicitly. Both steps come before the base handler, which does the saving.
    ExecutaOnExit();
    confereCampo();
    forms::TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_BancoConfigBoleto::B_NovoClick(ui::Component* Sender)
{
    // The same order as in the save: the row being left is checked before the base handler moves
    // on to a new one.
    ExecutaOnExit();
    confereCampo();
    forms::TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_BancoConfigBoleto::SpeedButton1Click(ui::Component*)
{
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    // The columns of the modality row that a layout may fill, as the dictionary knows them.
    std::string lista;
    // Builds a quoted list for the IN condition, so two names A and B give 'A', 'B'. Combined with
    // the dictionary query, a permitted name is offered only if the table has that column and the
    // database user can see it.
    for (const std::string& c : CamposBoletoPermitidos())
        lista += (lista.empty() ? "'" : ", '") + c + "'";
    const db::Variant nome =
        forms::PesquisaGlobal("SELECT COLUMN_NAME \"Nome do Campo\" FROM ALL_TAB_COLUMNS\n"
                              " WHERE OWNER = 'ZEPTA_FIN' AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'\n"
                              "   AND COLUMN_NAME IN (" +
                                  lista + ")",
                              {}, 1, 1, 1, forms::pgSingle);
    // Nothing was chosen, so the row is not put into edit mode and stays unchanged.
    if (nome.isNull())
        return;
    db::Query& q = BancoDetalhe.Q_Config_Boleto;
    // A row that is merely shown must enter edit mode before its field can be set; one already
    // being edited keeps the values typed so far.
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("NOME_CAMPO").SetValue(nome);
}

void TF_BancoConfigBoleto::FormClose(ui::Component* Sender, ui::CloseAction& Action)
{
    forms::TF_DetailGrid5::FormClose(Sender, Action);
    // The base handler may refuse to close. The rows are then left alone, because reading them
    // again would take the row being edited away from under the open dialog.
    if (Action == ui::CloseAction::None)
        return;
    // The grid shows the saved rows as the view returns them.
    BancoDetalhe.AbreConfigBoleto();
}

} // namespace zepta::payables
