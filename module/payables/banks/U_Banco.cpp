/*
 * Lists the banks in a read-only grid and builds the SQL that reads, inserts, changes and deletes
 * them. One vector of cheque columns feeds the select, both write statements and the defaults of a
 * new row, which keeps them in step. Editing goes through a dialog that works on the list's
 * MainTable; posting a row there runs MainTableBeforePost, which fills empty cheque fields and
 * turns the typed account number into the stored account key. The remaining functions build
 * demonstration forms, several of them on a bank row held only in memory.
 */
#include "module/payables/banks/U_Banco.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_DominioCampo.h"

#include "module/common/U_Dialogo.h"
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/payables/banks/U_BancoCopiaConfigBoleto.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/payables/banks/U_BancoDetalheCheque.h"
#include "module/payables/banks/U_BancoNomeProcedureBoleto.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"

#include <vector>

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

TF_Banco* F_Banco = nullptr;

namespace {

// The cheque layout columns, in the order the list reads and writes them.
const std::vector<std::string>& colunasCheque()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. A name added here enters the select, the insert, the update and the filling of empty
    // fields at once, so the BANCO table must have that column and it must accept 0 as its
    // default.
    static const std::vector<std::string> c = {"QUANTIDADE_LINHAS",
                                               "LARGURA",
                                               "IMPRESSAO_OITAVOS",
                                               "LINHA_VALOR",
                                               "LINHA_EXTENSO1",
                                               "LINHA_EXTENSO2",
                                               "LINHA_NOMINAL",
                                               "LINHA_DATA",
                                               "QUANTIDADE_CHEQUES",
                                               "COLUNA_VALOR",
                                               "COLUNA_VALOR_CHEQUE2",
                                               "COLUNA_EXTENSO1",
                                               "COLUNA_EXTENSO1_CHEQUE2",
                                               "COLUNA_EXTENSO2",
                                               "COLUNA_EXTENSO2_CHEQUE2",
                                               "COLUNA_NOMINAL",
                                               "COLUNA_NOMINAL_CHEQUE2",
                                               "COLUNA_DATA",
                                               "COLUNA_DATA_CHEQUE2",
                                               "COLUNA_VALOR_CHEQUE3",
                                               "COLUNA_EXTENSO1_CHEQUE3",
                                               "COLUNA_EXTENSO2_CHEQUE3",
                                               "COLUNA_NOMINAL_CHEQUE3",
                                               "COLUNA_DATA_CHEQUE3",
                                               "LINHA_ANO",
                                               "COLUNA_ANO",
                                               "COLUNA_ANO_CHEQUE2",
                                               "COLUNA_ANO_CHEQUE3"};
    return c;
}

// Joins the names with commas and wraps each one: LARGURA and LINHA_DATA with "B." before them
// give "B.LARGURA, B.LINHA_DATA". The comma depends on the result so far being empty, so none
// leads the first name, and an empty vector gives an empty string.
std::string lista(const std::vector<std::string>& nomes, const std::string& antes, const std::string& depois = {})
{
    std::string r;
    for (const std::string& n : nomes)
        r += (r.empty() ? "" : ", ") + antes + n + depois;
    return r;
}

// The join sits inside a derived table, so a condition placed at the where marker can use the
// plain outer names, NOME_CONTA_CORRENTE included, without the B and C prefixes. The left join
// keeps banks that have no default account; their account number comes back null.
std::string selecao()
{
    return "SELECT * FROM (\n"
           "SELECT B.CODIGO_BANCO, B.NOME, B.HOME_PAGE, " +
        lista(colunasCheque(), "B.") +
        ",\n"
        "       B.SEQUENCIAL_CONTA_CORRENTE, B.TAXA, B.ENDERECO, B.CIDADE, B.CEP, B.SEQUENCIAL_CONTA_GARANTIDA,\n"
        "       B.INCIDE_FLUXO, B.SEQUENCIAL_CONTA_COBRANCA, B.PROCEDURE_IMPRIME_BOLETO,\n"
        "       C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE\n"
        "  FROM ZEPTA_FIN.BANCO B\n"
        "  LEFT JOIN ZEPTA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
        ") BANCO\n" +
        std::string(kMarcaWhere) + "\n" + kMarcaOrderBy + "\nORDER BY CODIGO_BANCO\n";
}

} // namespace

TF_Banco::TF_Banco(ui::Component* owner)
    : forms::TF_EntryGrid5(owner)
{
    SetName("F_Banco");
    SetCaption("Banco");
    SetClientWidth(620);
    SetClientHeight(420);

    MainTable.Name = "MainTable";
    MainTable.SQL().SetText(selecao());
    // These are the columns the insert and the update write. The select also reads TAXA, ENDERECO,
    // CEP and others that are not in this vector, so an update leaves those as stored.
    std::vector<std::string> escritas = {"CODIGO_BANCO", "NOME", "HOME_PAGE"};
    escritas.insert(escritas.end(), colunasCheque().begin(), colunasCheque().end());
    escritas.push_back("SEQUENCIAL_CONTA_CORRENTE");
    escritas.push_back("PROCEDURE_IMPRIME_BOLETO");
    std::string valores;
    for (const std::string& c : escritas) {
        // A cheque column is recognised by not being one of the other five names. Another ordinary
        // column added to the vector has to be excluded here as well, or its null would be stored
        // as 0. LARGURA becomes "NVL(:LARGURA, 0)", QUANTIDADE_CHEQUES becomes
        // "NVL(:QUANTIDADE_CHEQUES, 1)" and NOME stays ":NOME".
        const bool cheque = c != "CODIGO_BANCO" && c != "NOME" && c != "HOME_PAGE" &&
            c != "SEQUENCIAL_CONTA_CORRENTE" && c != "PROCEDURE_IMPRIME_BOLETO";
        // A cheque position left empty is stored as 0, the number of cheques as 1.
        const std::string v = cheque ? "NVL(:" + c + ", " + (c == "QUANTIDADE_CHEQUES" ? "1" : "0") + ")" : ":" + c;
        valores += (valores.empty() ? "" : ", ") + v;
    }
    // Names and values are both built from the same vector in the same order, which is what pairs
    // each value with its column.
    UPD_MainTable.InsertSQL().SetText("INSERT INTO ZEPTA_FIN.BANCO (" + lista(escritas, "") + ")\nVALUES (" + valores +
                                      ")");
    std::string atribuicoes;
    for (const std::string& c : escritas)
        atribuicoes += (atribuicoes.empty() ? "" : ", ") + c + " = :" + c;
    // The bank code is itself among the columns set, so the row is found by the code it had before
    // the edit. With the new value in the condition, a changed code would not find its own row.
    UPD_MainTable.ModifySQL().SetText("UPDATE ZEPTA_FIN.BANCO SET " + atribuicoes +
                                      "\n WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    UPD_MainTable.DeleteSQL().SetText("DELETE FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    MainTable.BeforePost = [this](db::DataSet& d) { MainTableBeforePost(d); };
    // The account shown is the bank's default account: a number that names none of the bank's
    // accounts would be shown and never stored.
    DominioCodigo(MainTable, "NUMERO_CONTA",
                  "SELECT 1 FROM ZEPTA_FIN.CONTA_CORRENTE C, ZEPTA_FIN.AGENCIA A\n"
                  " WHERE C.NUMERO_CONTA = :CODIGO AND A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                  "   AND A.CODIGO_BANCO = :CODIGO_BANCO");

    B_Filtro->SetVisible(false);
    Filtro1->SetVisible(false);

    using namespace ui::table;
    using F = TF_Banco;
    Build(*this,
          {
              Bind("B_Novo", On(&F::B_NovoClick)),
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(DBGrid1,
                   [this](ui::TDBGrid& g) {
                       g.SetDataSource(&DS_MainTable);
                       // The grid only shows rows; a double click presses B_Altera, which leads to
                       // the edit dialog.
                       g.SetReadOnly(true);
                       g.AddColumn("CODIGO_BANCO", "Código").Width = 60;
                       g.AddColumn("NOME", "Nome").Width = 300;
                       g.AddColumn("HOME_PAGE", "Home Page").Width = 220;
                   }),
               "DBGrid1",
               "",
               "",
               "",
               Fill(12, 70),
               {When(&ui::TDBGrid::OnTitleClick, &F::CliqueTitulo), DblClicks("B_Altera")}},
          },
          Flush());
    // DBGrid1 is assigned while Build runs, so the menu can be attached only after it.
    DBGrid1->SetPopupMenu(PopupMenu1);

    // Made last because it receives the list itself, whose table, statements and grid are set up
    // by then. The button handlers dereference this pointer without a test, so it must be set
    // before one of them can run.
    F_BancoDetalhe = ui::TForm::Create<TF_BancoDetalhe>(this, *this);
}

TF_Banco::~TF_Banco()
{
    // The handler captured this list, so it is taken off before the list's members go and a late
    // post cannot call into a half-destroyed object.
    MainTable.BeforePost = nullptr;
    // Another list may have taken the global in the meantime, as the demonstration functions
    // assign it each time; only the list it still points to may clear it.
    if (F_Banco == this)
        F_Banco = nullptr;
}

TF_BancoDetalhe& TF_Banco::detalhe() { return *F_BancoDetalhe; }

void TF_Banco::B_NovoClick(ui::Component*) { detalhe().NovoRegistro(MainTable); }

void TF_Banco::B_AlteraClick(ui::Component*) { detalhe().AlteraRegistro(MainTable); }

void TF_Banco::B_ExcluiClick(ui::Component*) { detalhe().ExcluiRegistro(MainTable, true, 0); }

// The base handler runs first and the table is then closed and opened, so the rows are read from
// the database again after the search.
void TF_Banco::B_LocalizaClick(ui::Component* Sender)
{
    forms::TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable.Close();
    MainTable.Open();
}

void TF_Banco::B_PrintClick(ui::Component* Sender)
{
    // Set before the base handler is called, so that Grid already points to this list's grid when
    // printing starts.
    Grid = DBGrid1;
    forms::TF_EntryGrid5::B_PrintClick(Sender);
}

// Runs before a row of MainTable is posted. The account key set here goes into the row itself, so
// the write statements pick it up as an ordinary field.
void TF_Banco::MainTableBeforePost(db::DataSet& DataSet)
{
    // A new bank's cheque positions left empty are 0, its number of cheques 1: the row holds what
    // is stored, so a later change of the row writes them back unchanged.
    if (DataSet.State() == db::DataSetState::Insert)
        for (const std::string& c : colunasCheque())
            if (db::Field& f = DataSet.FieldByName(c); f.IsNull())
                f.SetAsInteger(c == "QUANTIDADE_CHEQUES" ? 1 : 0);
    // The default account by the number typed, among the accounts of this bank's agencies (an
    // account number may repeat in other banks). None found: the row keeps its account.
    const db::Field& numero = DataSet.FieldByName("NUMERO_CONTA");
    // With no number typed there is nothing to look up, and SEQUENCIAL_CONTA_CORRENTE stays as the
    // row has it.
    if (numero.IsNull())
        return;
    db::Query q;
    // The number may match accounts in more than one agency of the bank. The order makes the
    // choice repeatable: if keys 15 and 40 both match, 15 is stored, because only the first row is
    // read.
    PreparaConsulta(q,
                    "SELECT C.SEQUENCIAL_CONTA_CORRENTE\n"
                    "  FROM ZEPTA_FIN.CONTA_CORRENTE C, ZEPTA_FIN.AGENCIA A\n"
                    " WHERE C.NUMERO_CONTA = :CONTA\n"
                    "   AND A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                    "   AND A.CODIGO_BANCO = :BANCO\n"
                    " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE");
    q.ParamByName("CONTA").SetAsString(numero.AsString());
    // Taken from the row being posted, so the bank code typed for a new bank already counts in the
    // search.
    q.ParamByName("BANCO").SetValue(DataSet.FieldByName("CODIGO_BANCO").Value());
    q.Open();
    if (!q.IsEmpty())
        DataSet.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value());
}

void CadastrarBancos()
{
    ComDialogo<TF_Banco>(F_Banco, nullptr, [](TF_Banco& lista) { lista.ShowModal(); });
}

ui::TForm* BancoDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_Banco>(owner);
    F_Banco = f;
    return f;
}

namespace {

// The list with a bank and its edit dialog on that row, with two layout rows of the bank's bar
// code. The rows live in the datasets only: nothing is stored, and nothing is left to save.
TF_Banco& listaComBanco(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_Banco>(owner);
    F_Banco = f;
    f->MainTable.Open();
    f->MainTable.Append();
    f->MainTable.FieldByName("CODIGO_BANCO").SetAsInteger(237);
    f->MainTable.FieldByName("NOME").SetAsString("BANCO BRADESCO S.A.");
    f->MainTable.FieldByName("HOME_PAGE").SetAsString("www.bradesco.com.br");
    // Posting fires MainTableBeforePost: the empty cheque fields become 0 and the number of
    // cheques 1. The account number is null here, so the account lookup is not reached.
    f->MainTable.Post();
    f->MainTable.CommitUpdates();
    TF_BancoDetalhe& d = *f->F_BancoDetalhe;
    // Called before the layout rows are appended; reading the layout again afterwards would
    // replace them with what the database holds.
    d.AbreConfigBoleto();
    // The two pieces adjoin: the first starts at 10 with size 10, so it covers 10 to 19, and the
    // second covers 20 to 44, the last digit of a boleto's bar code.
    const struct {
        int ordem;
        const char* campo;
        int posicao, tamanho;
        const char* descricao;
    } linhas[] = {{1, "VALOR_DOCUMENTO", 10, 10, "VALOR DO DOCUMENTO"}, {2, "CAMPO_LIVRE", 20, 25, "CAMPO LIVRE"}};
    for (const auto& l : linhas) {
        d.Q_Config_Boleto.Append();
        d.Q_Config_Boleto.FieldByName("ORDEM").SetAsInteger(l.ordem);
        d.Q_Config_Boleto.FieldByName("NOME_CAMPO").SetAsString(l.campo);
        d.Q_Config_Boleto.FieldByName("POSICAO").SetAsInteger(l.posicao);
        d.Q_Config_Boleto.FieldByName("TAMANHO").SetAsInteger(l.tamanho);
        d.Q_Config_Boleto.FieldByName("DESCRICAO").SetAsString(l.descricao);
        d.Q_Config_Boleto.Post();
    }
    d.Q_Config_Boleto.CommitUpdates();
    return *f;
}

} // namespace

// The dialog is returned but the list stays behind it under the same owner, and must live as long,
// since the dialog works on its rows.
ui::TForm* BancoDetalheDemonstracao(ui::Component* owner) { return listaComBanco(owner).F_BancoDetalhe; }

ui::TForm* BancoConfigBoletoDemonstracao(ui::Component* owner)
{
    TF_BancoDetalhe& d = *listaComBanco(owner).F_BancoDetalhe;
    // Appending left the cursor on the second row; this moves it back to ORDEM 1, the row the
    // dialog then shows.
    d.Q_Config_Boleto.First();
    return d.F_BancoConfigBoleto;
}

ui::TForm* BancoCopiaConfigBoletoDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_BancoCopiaConfigBoleto>(owner);
    // Both names are passed in along with the codes, so the banks are shown without a lookup.
    f->MostraBancos("237", "BANCO BRADESCO S.A.", "341", "ITAÚ UNIBANCO S.A.");
    return f;
}

ui::TForm* BancoDetalheChequeDemonstracao(ui::Component* owner)
{
    return ui::TForm::Create<TF_BancoDetalheCheque>(owner, listaComBanco(owner).DS_MainTable);
}

ui::TForm* BancoDetalheChequePosicaoDemonstracao(ui::Component* owner)
{
    // Both named fields belong to the cheque columns, so on this bank they hold the 0 filled in
    // when the row was posted.
    return ui::TForm::Create<TF_BancoDetalheChequePosicao>(owner, listaComBanco(owner).DS_MainTable,
                                                           "Informe os valores...", "LINHA_VALOR", "COLUNA_VALOR");
}

ui::TForm* BancoNomeProcedureBoletoDemonstracao(ui::Component* owner)
{
    return ui::TForm::Create<TF_BancoNomeProcedureBoleto>(owner, listaComBanco(owner).DS_MainTable);
}

} // namespace zepta::payables
