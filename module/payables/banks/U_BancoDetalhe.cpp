/*
 * Edits one bank directly on the list's current row and, beside it, the bank's boleto field
 * layouts in a query of its own. The bank's controls are bound to the list's data source, so the
 * dialog keeps no second copy of the row. The layouts are loaded by bank code when the form is
 * shown. The add, change and delete buttons first save the bank through gravaEContinua and then
 * hand the open query to the layout-row dialog. Account search and account exit meet in
 * DBEdit4Exit, which keeps the shown account name in step with the number.
 */
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/common/U_Consulta.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/payables/banks/U_BancoCopiaConfigBoleto.h"
#include "module/payables/banks/U_BancoDetalheCheque.h"
#include "module/payables/banks/U_BancoNomeProcedureBoleto.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

// Keeps a reference to the list, which therefore has to outlive the dialog. DS_Config_Boleto takes
// the address of Q_Config_Boleto, which is declared before it in the class and so already exists
// at this point.
TF_BancoDetalhe::TF_BancoDetalhe(ui::Component* owner, TF_Banco& lista)
    : forms::TF_DetailGrid5(owner)
    , Lista(lista)
    , DS_Config_Boleto(&Q_Config_Boleto)
{
    SetName("F_BancoDetalhe");
    SetCaption("Banco Detalhe");
    SetClientWidth(680);
    SetClientHeight(480);

    // Layout changes stay in the query's cache until applied. The rows are read from a view but
    // written to the CONFIG_BOLETO table, so the three statements below have to be given by hand.
    Q_Config_Boleto.SetCachedUpdates(true);
    Q_Config_Boleto.SetUpdateObject(&UPD_Config_Boleto);
    // The inner select is wrapped as CONFIG so that a condition or order put at the two markers
    // can name the result columns directly; the alias C is not visible out there.
    PreparaConsulta(Q_Config_Boleto, "Q_Config_Boleto",
                    "SELECT * FROM (\n"
                    "SELECT C.SEQUENCIAL_CONFIG_BOLETO, C.ORDEM, C.CODIGO_BANCO, C.NOME_CAMPO, C.POSICAO,\n"
                    "       C.TAMANHO, C.DESCRICAO, C.TIPO, C.ID_TIPO_CODBAR\n"
                    "  FROM ZEPTA_FIN.V_CONFIG_BOLETO C\n"
                    " WHERE C.CODIGO_BANCO = :CODIGO_BANCO\n"
                    ") CONFIG\n" +
                        std::string(kMarcaWhere) + "\n" + kMarcaOrderBy + "\nORDER BY TIPO, ORDEM\n");
    // ID_TIPO_CODBAR comes only from the view, so neither this insert nor the update below writes
    // it.
    UPD_Config_Boleto.InsertSQL().SetText(
        "INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO,\n"
        "       TAMANHO, DESCRICAO, TIPO)\n"
        "VALUES (:SEQUENCIAL_CONFIG_BOLETO, :ORDEM, :CODIGO_BANCO, :NOME_CAMPO, :POSICAO, :TAMANHO, :DESCRICAO, "
        ":TIPO)");
    // The OLD_ parameter carries the key as it was read, so the row is still found if the edit
    // changed the key itself.
    UPD_Config_Boleto.ModifySQL().SetText(
        "UPDATE ZEPTA_FIN.CONFIG_BOLETO SET SEQUENCIAL_CONFIG_BOLETO = :SEQUENCIAL_CONFIG_BOLETO, ORDEM = :ORDEM,\n"
        "       CODIGO_BANCO = :CODIGO_BANCO, NOME_CAMPO = :NOME_CAMPO, POSICAO = :POSICAO, TAMANHO = :TAMANHO,\n"
        "       DESCRICAO = :DESCRICAO, TIPO = :TIPO\n"
        " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    UPD_Config_Boleto.DeleteSQL().SetText(
        "DELETE FROM ZEPTA_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    // The handler captures this, so the destructor has to take it off again.
    Q_Config_Boleto.AfterInsert = [this](db::DataSet& d) { Q_Config_BoletoAfterInsert(d); };

    using namespace ui::table;
    using F = TF_BancoDetalhe;
    const auto botao = [](ui::TSpeedButton& b) { b.SetFlat(true); };
    // Rows refer to their parent by name, and each parent made here stands above its children.
    // Keep that order when adding a control. The Bind rows at the end attach events to components
    // that exist already, either from the base form or from the rows above.
    Build(
        *this,
        {
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {Group(), "Corpo", "", "", "", Line(), {}, Lines()},
            {New(Label1), "Label1", "Corpo", "Banco", "", ui::table::Caption()},
            {New(DBEdit1, forms::Campo("CODIGO_BANCO")), "DBEdit1", "Corpo", "", "", Editor(8)},
            {New(Label2), "Label2", "Corpo", "Nome", "", ui::table::Caption()},
            {New(DBEdit2,
                 [](ui::TDBEdit& e) {
                     e.SetDataField("NOME");
                     e.SetCharCase(ui::CharCase::UpperCase);
                 }),
             "DBEdit2", "Corpo", "", "", Editor(50)},
            {New(Label3), "Label3", "Corpo", "Página Web", "", ui::table::Caption()},
            {New(DBEdit3, forms::Campo("HOME_PAGE")), "DBEdit3", "Corpo", "", "", Editor(50)},
            {New(Label4), "Label4", "Corpo", "Conta Corrente Default", "", ui::table::Caption()},
            {Group(), "grpConta", "Corpo", "", "", Editor()},
            {New(DBEdit4, forms::Campo("NUMERO_CONTA")), "DBEdit4", "grpConta", "", "", Beside(14)},
            {New(SpeedButton1, forms::BotaoLupa), "SpeedButton1", "grpConta", "", "Pesquisa Número das Contas",
             Beside(), On(&F::SpeedButton1Click)},
            {New(DBText1,
                 [](ui::TDBText& t) {
                     // The name is display only: DBEdit4Exit fills this column when the account
                     // number changes.
                     t.SetDataField("NOME_CONTA_CORRENTE");
                     t.SetAutoSize(false);
                 }),
             "DBText1", "grpConta", "", "", Beside(30).Stretched()},
            {New(PageControl1), "PageControl1", "", "", "", Fill(10)},
            {New(TabSheet1), "TabSheet1", "PageControl1", "Pagamento Eletrônico"},
            {New(TabSheet2), "TabSheet2", "PageControl1", "Modelos"},
            {New(B_AdicionaConfig, botao), "B_AdicionaConfig", "TabSheet1", "Adiciona Pagamento Eletrônico", "", Line(),
             On(&F::B_AdicionaConfigClick)},
            {New(B_ModificaConfig, botao), "B_ModificaConfig", "TabSheet1", "Modifica Pagamento Eletrônico", "",
             Beside(), On(&F::B_ModificaConfigClick)},
            {New(B_ExcluiConfig, botao), "B_ExcluiConfig", "TabSheet1", "Exclui Pagamento Eletrônico", "", Beside(),
             On(&F::B_ExcluiConfigClick)},
            {New(B_Copia, botao), "B_Copia", "TabSheet1", "Cópia", "", Beside(), On(&F::B_CopiaClick)},
            {Spring(), "", "TabSheet1", "", "", Beside()},
            {New(DBGrid1,
                 [this](ui::TDBGrid& g) {
                     g.SetDataSource(&DS_Config_Boleto);
                     // Rows are not typed into the grid. They change through the buttons, and a
                     // double click acts as the change button.
                     g.SetReadOnly(true);
                     g.AddColumn("ORDEM", "Ordem").Width = 50;
                     g.AddColumn("DESCRICAO", "Descrição").Width = 200;
                     g.AddColumn("NOME_CAMPO", "Campo").Width = 150;
                     g.AddColumn("POSICAO", "Posição").Width = 55;
                     g.AddColumn("TAMANHO", "Tamanho").Width = 60;
                     g.AddColumn("TIPO", "Tipo").Width = 40;
                 }),
             "DBGrid1",
             "TabSheet1",
             "",
             "",
             Fill(5, 70),
             {DblClicks("B_ModificaConfig"), When(&ui::TDBGrid::OnTitleClick, &F::CliqueTitulo)}},
            {New(B_Cheque, forms::BotaoDeBarra), "B_Cheque", "TabSheet2", "C&heque", "", Line(), On(&F::B_GravaClick)},
            {New(B_Boleto, forms::BotaoDeBarra), "B_Boleto", "TabSheet2", "&Boleto", "", Beside(),
             On(&F::B_BoletoClick)},
            {Spring(), "", "TabSheet2", "", "", Beside()},
            // F3 in the account presses its search button, made after it.
            Bind("DBEdit4", {Exit(&F::DBEdit4Exit), KeyClicks(ui::VK_F3, "SpeedButton1")}),
            // The layout rows' context menu: the base's second menu, with the copy added.
            Bind("Adiciona1", Clicks("B_AdicionaConfig")),
            Bind("Modifica1", Clicks("B_ModificaConfig")),
            Bind("Exclui1", Clicks("B_ExcluiConfig")),
        },
        Flush());
    Adiciona1->SetCaption("Adiciona Pagamento Eletrônico");
    Modifica1->SetCaption("Modifica Pagamento Eletrônico");
    Exclui1->SetCaption("Exclui Pagamento Eletrônico");
    // The base menu has no copy item, so it is added here. Its click needs a second Build, because
    // the item did not exist while the first table was processed.
    Copia1 = PopupMenu2->AddItem("Copia1", "Cópia");
    Build(*this, {Bind("Copia1", Clicks("B_Copia"))});
    DBGrid1->SetPopupMenu(PopupMenu2);

    // This runs after Build, when the bound controls exist, and gives them the list's row. The
    // grid is left out because it shows the layouts through its own source.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && c != DBGrid1)
            d->SetDataSource(&Lista.DS_MainTable);
    FirstTabField = DBEdit1;
    // The dialog always edits the list's row.
    MainTable = &Lista.MainTable;

    // Owned by this form; the member is only a pointer to it, and configBoleto() relies on it
    // being set here.
    F_BancoConfigBoleto = ui::TForm::Create<TF_BancoConfigBoleto>(this, *this);
}

TF_BancoDetalhe::~TF_BancoDetalhe()
{
    // The query and data source members are destroyed before the base class part that holds the
    // controls. Without this unbinding a control could still point at a source that is already
    // gone. The grid is included here, unlike in the constructor.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    Q_Config_Boleto.AfterInsert = nullptr;
}

// Gives the list's query itself, so an edit, a save or a field change made through it acts on the
// row the list stands on.
db::Query& TF_BancoDetalhe::Banco() const { return Lista.MainTable; }

void TF_BancoDetalhe::AbreConfigBoleto()
{
    // The query is closed first so that the new bank code takes effect on the next Open. Call this
    // again whenever the dialog moves to another bank.
    Q_Config_Boleto.Close();
    Q_Config_Boleto.ParamByName("CODIGO_BANCO").SetValue(Banco().FieldByName("CODIGO_BANCO").Value());
    Q_Config_Boleto.Open();
}

void TF_BancoDetalhe::FormShow(ui::Component* Sender)
{
    // The base prepares the form first; the layouts are then loaded for the bank the list stands
    // on at this moment, not at construction.
    forms::TF_DetailGrid5::FormShow(Sender);
    AbreConfigBoleto();
    PageControl1->SetActivePage(TabSheet1);
}

void TF_BancoDetalhe::B_GravaClick(ui::Component*)
{
    // A speed button takes no focus, so the focused field gets no exit of its own. Its pending
    // exit is run here, before the save, so that what it writes to the row is saved too.
    ExecutaOnExit();
    Grava();
    Close();
    // The cheque dialog is given the list's data source, which does not belong to this form and so
    // does not depend on it after Close.
    ComDialogo<TF_BancoDetalheCheque>(this, std::forward_as_tuple(Lista.DS_MainTable),
                                      [](TF_BancoDetalheCheque& cheque) { cheque.ShowModal(); });
}

TF_BancoConfigBoleto& TF_BancoDetalhe::configBoleto() { return *F_BancoConfigBoleto; }

void TF_BancoDetalhe::gravaEContinua()
{
    // A row that is only being viewed has nothing to save and is not forced into edit.
    if (!Banco().InEditMode())
        return;
    ExecutaOnExit();
    // Saving first means a newly inserted bank is stored before layout rows carrying its code are
    // added. Edit then restores the state the user was in.
    Grava();
    Banco().Edit();
}

void TF_BancoDetalhe::B_BoletoClick(ui::Component*)
{
    gravaEContinua();
    ComDialogo<TF_BancoNomeProcedureBoleto>(
        this, std::forward_as_tuple(Lista.DS_MainTable),
        [](TF_BancoNomeProcedureBoleto& procedimento) { procedimento.ShowModal(); });
}

void TF_BancoDetalhe::B_AdicionaConfigClick(ui::Component*)
{
    gravaEContinua();
    // The insert needs an open query, and its AfterInsert handler fills the key and defaults of
    // the new row.
    if (!Q_Config_Boleto.Active())
        AbreConfigBoleto();
    configBoleto().NovoRegistro(Q_Config_Boleto);
}

void TF_BancoDetalhe::B_ModificaConfigClick(ui::Component*)
{
    // The bank is saved even when the test below then finds no layout row to change; deletion
    // follows the same order.
    gravaEContinua();
    if (!Q_Config_Boleto.Active() || Q_Config_Boleto.IsEmpty())
        return;
    configBoleto().AlteraRegistro(Q_Config_Boleto);
}

void TF_BancoDetalhe::B_ExcluiConfigClick(ui::Component*)
{
    gravaEContinua();
    if (!Q_Config_Boleto.Active() || Q_Config_Boleto.IsEmpty())
        return;
    configBoleto().ExcluiRegistro(Q_Config_Boleto, true, 0);
}

void TF_BancoDetalhe::B_CopiaClick(ui::Component*)
{
    ComDialogo<TF_BancoCopiaConfigBoleto>(this, [this](TF_BancoCopiaConfigBoleto& copia) {
        // No destination is passed, so the copy dialog opens with none chosen. The rights go along
        // because the copy itself deletes and inserts layout rows.
        copia.MostraBancos(Banco().FieldByName("CODIGO_BANCO").AsString(), Banco().FieldByName("NOME").AsString());
        copia.NO_Insert = NO_Insert;
        copia.NO_Delete = NO_Delete;
        copia.ShowModal();
    });
}

void TF_BancoDetalhe::SpeedButton1Click(ui::Component*)
{
    if (DBEdit4->CanFocus())
        DBEdit4->SetFocus();
    // The bank code is a whole number of the row, bound as one.
    const db::Field& banco = Banco().FieldByName("CODIGO_BANCO");
    // With no bank code a null is bound. An SQL comparison with null matches no row, so the search
    // then offers no accounts instead of those of every bank.
    const db::Variant conta =
        forms::PesquisaGlobal("SELECT C.NOME \"Conta Corrente\", C.NUMERO_CONTA \"Número Conta\"\n"
                              "  FROM ZEPTA_FIN.Conta_Corrente C, ZEPTA_FIN.Agencia A\n"
                              " WHERE A.Sequencial_Agencia = C.Sequencial_Agencia\n"
                              "   AND A.Codigo_Banco = :CODIGO_BANCO",
                              {{"CODIGO_BANCO", banco.IsNull() ? db::Variant() : db::Variant(banco.AsInteger())}}, 2, 1,
                              1, forms::pgWordSearch);
    // Nothing was picked, so the row keeps its account and its edit state.
    if (conta.isNull())
        return;
    // Edit has to come first: the field is about to be changed, and DBEdit4Exit does nothing on a
    // row that is not in edit.
    if (!Banco().InEditMode())
        Banco().Edit();
    Banco().FieldByName("NUMERO_CONTA").SetValue(conta);
    // Setting the field in code is not an exit from the control, so the name lookup is called
    // directly.
    DBEdit4Exit(DBEdit4);
}

void TF_BancoDetalhe::DBEdit4Exit(ui::Component*)
{
    db::Query& b = Banco();
    if (!b.InEditMode())
        return;
    // An empty number skips the lookup and leaves nome null, which clears the name shown for the
    // previous account.
    const db::Field& numero = b.FieldByName("NUMERO_CONTA");
    db::Variant nome;
    // The search is limited to agencies of this bank, because the same account number may also
    // exist in another bank.
    if (!numero.IsNull())
        nome = BuscaCampo("ZEPTA_FIN.CONTA_CORRENTE C, ZEPTA_FIN.AGENCIA A", "C.NOME", "C.NUMERO_CONTA",
                          db::Variant(numero.AsString()),
                          "A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :BANCO",
                          {{"BANCO", b.FieldByName("CODIGO_BANCO").Value()}});
    b.FieldByName("NOME_CONTA_CORRENTE").SetValue(nome);
}

void TF_BancoDetalhe::Q_Config_BoletoAfterInsert(db::DataSet& d)
{
    // Runs on each new layout row: the key comes from the sequence, and the bank code ties the row
    // to the bank being edited.
    d.FieldByName("SEQUENCIAL_CONFIG_BOLETO").SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_CONFIG_BOLETO"));
    d.FieldByName("TIPO").SetAsInteger(0);
    d.FieldByName("CODIGO_BANCO").SetValue(Banco().FieldByName("CODIGO_BANCO").Value());
    // The order continues over the whole table, all banks; the first row ever gets 0.
    Consulta c("Select max(ordem) + 1 ordem from Zepta_Fin.Config_Boleto");
    const db::Field& ordem = c.abre().FieldByName("ORDEM");
    // With 57 as the highest stored order the new row gets 58. MAX over an empty table is null,
    // and null + 1 is still null, hence the test.
    d.FieldByName("ORDEM").SetAsInteger(ordem.IsNull() ? 0 : ordem.AsInteger());
}

} // namespace zepta::payables
