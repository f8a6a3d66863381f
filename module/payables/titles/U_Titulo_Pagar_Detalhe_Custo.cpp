/*
 * Edits one row of a title's cost distribution: its value, cost object, commitment, note and
 * accounting history. A code picked in a search is put into the row and then passes through the
 * same exit handler as a typed one, which looks it up and fills in its description. The setting
 * plano_contas_unificado, read in FormShow, selects between two sets of queries and rules, so
 * FormShow has to run before the other handlers. In the unified mode conta_ keeps the ledger
 * account last read for the commitment and decides whether the object can be chosen. FormShow ends
 * by recording the row's texts, and FormClose compares against them to drop an untouched row
 * without asking.
 */
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"
#include "module/payables/titles/TituloPagarControles.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

// The destructor sets this back to null when it still points to the form being destroyed, so a
// null test tells whether there is a form to use.
TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {

// Gives a code as trimmed text for the descriptions in parentheses; a null code gives an empty
// string.
std::string numeroTexto(const db::Variant& v)
{
    if (v.isNull())
        return "";
    return sys::trim(v.asText());
}

} // namespace

// Builds the controls first, then binds the F3 keys by control name, and last connects the data
// controls. The context is moved into contexto_, so the body must read the member and not the
// parameter.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(ui::Component* owner, ContextoCustoTitulo contexto)
    : TF_DetailGrid2(owner)
    , contexto_(std::move(contexto))
{
    SetName("F_Titulo_Pagar_Detalhe_Custo");
    SetCaption("Distribuição Financeira");
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Custo;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label_Distribuido), "Label_Distribuido", "Corpo", "Distribuído", "", ui::table::Caption()},
              {Group(), "grpTotais", "Corpo", "", "", Editor()},
              {New(lblDistribuido), "lblDistribuido", "grpTotais", "", "", Beside(14)},
              {New(Label_ADistribuir), "Label_ADistribuir", "grpTotais", "A Distribuir", "", Beside()},
              {New(lblADistribuir), "lblADistribuir", "grpTotais", "", "", Beside(14)},
              {Spring(), "", "grpTotais", "", "", Beside()},
              {New(Label_Valor), "Label_Valor", "Corpo", "Valor", "", ui::table::Caption()},
              {New(DBEdit1, forms::Campo("VALOR")), "DBEdit1", "Corpo", "", "", Editor(14)},
              {New(GroupBox1), "GroupBox1", "Corpo", "Destino", "", Line(), {}, Lines()},
              {New(Label_Objeto), "Label_Objeto", "GroupBox1", "Objeto Custo", "", ui::table::Caption()},
              {Group(), "grpObjeto", "GroupBox1", "", "", Editor()},
              {New(DBEdit2, forms::Campo("CODIGO_OBJETO_CUSTO")), "DBEdit2", "grpObjeto", "", "", Beside(8),
               Exit(&F::DBEdit2Exit)},
              {New(B_Objeto, forms::BotaoLupa), "B_Objeto", "grpObjeto", "", "Pesquisa Objetos de Custo", Beside(),
               On(&F::B_ObjetoClick)},
              {New(DBText_Objeto, forms::TextoDe("DESCRICAO_OBJETO_CUSTO")), "DBText_Objeto", "grpObjeto", "", "",
               Beside(34)},
              {Spring(), "", "grpObjeto", "", "", Beside()},
              {New(Label_Empenho), "Label_Empenho", "GroupBox1", "Empenho", "", ui::table::Caption()},
              {Group(), "grpEmpenho", "GroupBox1", "", "", Editor()},
              {New(DBEdit3, forms::Campo("CODIGO_EMPENHO")), "DBEdit3", "grpEmpenho", "", "", Beside(12),
               Exit(&F::DBEdit3Exit)},
              {New(B_Empenho, forms::BotaoLupa), "B_Empenho", "grpEmpenho", "", "Pesquisa Empenhos", Beside(),
               On(&F::B_EmpenhoClick)},
              {New(DBText_Empenho, forms::TextoDe("DESCRICAO_EMPENHO")), "DBText_Empenho", "grpEmpenho", "", "",
               Beside(30)},
              {Spring(), "", "grpEmpenho", "", "", Beside()},
              {New(lblContaContabil), "lblContaContabil", "GroupBox1", "", "", Line(50)},
              {New(Label_Observacao), "Label_Observacao", "Corpo", "Observaçâo", "", Line()},
              {New(DBMemo1,
                   [](ui::TDBMemo& m) {
                       m.SetDataField("OBSERVACAO");
                       m.SetMaxLength(500);
                   }),
               "DBMemo1", "Corpo", "", "", Fill(3, 60)},
              {New(pnlHistorico, forms::PainelSemBorda), "pnlHistorico", "Corpo", "", "", Line(), {}, Lines()},
              {New(Label_Historico), "Label_Historico", "pnlHistorico", "Histórico Contábil", "", ui::table::Caption()},
              {Group(), "grpHistorico", "pnlHistorico", "", "", Editor()},
              {New(DBEdit4, forms::Campo("CODIGO_HISTORICO")), "DBEdit4", "grpHistorico", "", "", Beside(8),
               Exit(&F::DBEdit4Exit)},
              {New(B_Historico, forms::BotaoLupa), "B_Historico", "grpHistorico", "", "Pesquisa Históricos", Beside(),
               On(&F::B_HistoricoClick)},
              {New(DBText_Historico, forms::TextoDe("DESCRICAO_HISTORICO")), "DBText_Historico", "grpHistorico", "", "",
               Beside(30)},
              {Spring(), "", "grpHistorico", "", "", Beside()},
          },
          Flush());
    // F3 in a code clicks its search button (a disabled button's click does nothing).
    Build(*this,
          {
              Bind("DBEdit2", KeyClicks(ui::VK_F3, "B_Objeto")),
              Bind("DBEdit3", KeyClicks(ui::VK_F3, "B_Empenho")),
              Bind("DBEdit4", KeyClicks(ui::VK_F3, "B_Historico")),
          });
    FirstTabField = DBEdit1;
    // Connects each control that names a field to the row's data source. This has to come after
    // Build, which creates the controls; with no source in the context they stay unconnected.
    if (contexto_.Linhas != nullptr)
        for (ui::Component* c : ComponentList())
            if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && !d->DataField().empty())
                d->SetDataSource(contexto_.Linhas);
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo()
{
    // The data source comes from the context and is not owned by the form, so the controls let go
    // of it before they are destroyed.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    if (F_Titulo_Pagar_Detalhe_Custo == this)
        F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

// PossuiObjetoCusto is a count, not a flag: 0 and 1 give false, 2 or more give true. The answer is
// as fresh as the last verifica_conta_contabil.
bool TF_Titulo_Pagar_Detalhe_Custo::VariosObjetos() { return conta_.PossuiObjetoCusto > 1; }

// Reads the ledger account of the commitment into conta_ and applies its rule to the object. An
// account with cost centres and exactly one object fills that object in and locks the field; with
// 3 objects the first test fails and the field opens for a choice. Without cost centres the object
// is cleared and locked. The row is left in edit mode in all cases.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const std::string& empenho)
{
    db::Query& q = linha();
    conta_ = LeContaContabil(empenho, contexto_.Empresa);
    if (!q.InEditMode())
        q.Edit();
    // Rows of origin "A" are not opened for editing here; their object can still be filled in or
    // cleared by the account's rule.
    const bool editavel = q.FieldByName("ORIGEM").AsString() != "A";
    if (conta_.PossuiCentroCusto == 1 && conta_.PossuiObjetoCusto == 1) {
        q.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(conta_.ObjetoUnico);
        q.FieldByName("DESCRICAO_OBJETO_CUSTO").SetAsString(conta_.DescricaoObjeto);
        B_Objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    } else if (conta_.PossuiCentroCusto != 0 && editavel) {
        B_Objeto->SetEnabled(true);
        DBEdit2->SetReadOnly(false);
    }
    // An account without cost centres, or no ledger account for the commitment: no object.
    if (conta_.PossuiCentroCusto == 0) {
        q.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
        q.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
        B_Objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    }
}

// Shows the ledger account that the database function works out from the commitment, the company
// and the object together, so it has to be called after any of them changes. When no account is
// found the label is emptied.
void TF_Titulo_Pagar_Detalhe_Custo::mostraContaContabil()
{
    db::Query& q = linha();
    db::Query c;
    PreparaConsulta(c,
                    "SELECT /*PRG #4045*/ CC.CONTA || ' - ' || CC.DESCRICAO CONTA FROM ZEPTA_FIS.CONTA_CONTABIL CC"
                    " WHERE CC.CODIGO_EMPRESA = :EMPRESA"
                    " AND CC.CONTA = ZEPTA_FIN.PROCURA_CONTA_EMPENHO(:EMPENHO, :EMPRESA, :OBJETO)");
    c.ParamByName("EMPRESA").SetValue(contexto_.Empresa);
    c.ParamByName("EMPENHO").SetValue(q.FieldByName("CODIGO_EMPENHO").AsVariant());
    c.ParamByName("OBJETO").SetValue(q.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant());
    c.Open();
    lblContaContabil->SetCaption(c.IsEmpty() ? "" : c.Fields(0).AsString());
}

// Prepares the dialog for the current row. The order matters: the setting is read before any
// handler that branches on it, and the fields are enabled or disabled before DBEdit2Exit, which
// tests that.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow(ui::Component* Sender)
{
    db::Query& q = linha();
    TF_DetailGrid2::FormShow(Sender);
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    for (ui::TSpeedButton* b : {B_Grava, B_Novo})
        b->SetEnabled(true);
    for (ui::TMenuItem* m : {Grava1, Novo1})
        m->SetEnabled(true);
    // A missing setting counts as 0, which means the separate commitment rules; only the value 1
    // selects the unified ones.
    plano_contas_unificado = static_cast<int>(ValorConfiguracao("plano_contas_unificado").isNull()
                                                  ? 0
                                                  : ValorConfiguracao("plano_contas_unificado").asNumber());
    const bool editavel = q.FieldByName("ORIGEM").AsString() != "A";
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {DBEdit2, B_Objeto, DBEdit3, B_Empenho})
        c->SetEnabled(editavel);
    // A new row has no account to show yet. A row with an object in an enabled field goes through
    // the full lookup, which also ends by showing the account; the others just show it.
    if (q.State() == db::DataSetState::Insert)
        lblContaContabil->SetCaption("");
    else if (DBEdit2->Enabled() && !q.FieldByName("CODIGO_OBJETO_CUSTO").IsNull())
        DBEdit2Exit(DBEdit2);
    else
        mostraContaContabil();
    // The state is asked again here because DBEdit2Exit above may have put the row into edit mode.
    // A new row is skipped: its account is read once a commitment is entered.
    if (q.State() == db::DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(q.FieldByName("CODIGO_EMPENHO").AsString());
    const bool unificado = plano_contas_unificado == 1;
    Label_Empenho->SetCaption(unificado ? "Conta Contábil" : "Empenho");
    lblContaContabil->SetVisible(!unificado);
    // The accounting history is shown only when the parameter is 1; a missing parameter hides the
    // panel.
    const db::Variant historico = BuscaCampo("ZEPTA_FIS.PARAMETRO_CONTABIL", "VALOR_N", "NOME",
                                             db::Variant("p$_visualiza_historico_titulo_pagar"));
    pnlHistorico->SetVisible(!historico.isNull() && historico.asNumber() == 1);
    mostraTotais();
    // Must stay last: what the steps above wrote into the row then counts as its starting state
    // and not as a change by the user.
    aoMostrar_ = TextosDoRegistro(q);
}

// The title's totals, read again by the title: "Distribuído" and "A Distribuir" as its tab shows them.
void TF_Titulo_Pagar_Detalhe_Custo::mostraTotais()
{
    if (!contexto_.Totais)
        return;
    const TotaisCusto t = contexto_.Totais();
    lblDistribuido->SetCaption(t.Distribuido);
    lblADistribuir->SetCaption(t.ADistribuir);
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(ui::Component* Sender, ui::CloseAction& Action)
{
    // A row that holds what it held as the dialog came up (a new row's proposed value, what the
    // show wrote), with nothing typed into the focused field, is no change of the user's: it
    // closes without asking.
    auto* focado = dynamic_cast<ui::DataBound*>(ActiveControl());
    // Text still being typed is not in the record yet, so comparing the record alone would miss it
    // and the typing would be lost.
    const bool digitando = focado != nullptr && focado->Link().IsModified();
    // The cancel comes before the base FormClose, so that the base finds no pending edit on an
    // untouched row.
    if (MainTable != nullptr && MainTable->InEditMode() && !digitando && TextosDoRegistro(*MainTable) == aoMostrar_)
        MainTable->Cancel();
    TF_DetailGrid2::FormClose(Sender, Action);
    // Called to have the totals read again as the dialog leaves; its result is not needed. With
    // None the dialog stays open and the totals are left alone.
    if (Action != ui::CloseAction::None && contexto_.Totais)
        contexto_.Totais();
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(ui::Component* Sender)
{
    // The pending exit handling runs before the check, so the commitment is tested as it stands
    // after it, and both come before the base form saves.
    ExecutaOnExit();
    RecusaSe(VerificaEmpenhoPreenchido(linha().FieldByName("CODIGO_EMPENHO").AsString()), this);
    TF_DetailGrid2::B_GravaClick(Sender);
}

// In the searches of this dialog coluna is the position of the code, the value that is returned
// and stored, and campo that of the description. The object list selects description then code, so
// it passes 2 and 1; the history list selects code then description, so it passes 1 and 2.
db::Variant TF_Titulo_Pagar_Detalhe_Custo::pesquisa(const std::string& sql, const ParametrosSQL& valores, int coluna,
                                                    int campo, int operador)
{
    return forms::PesquisaGlobal(sql, valores, coluna, campo, operador, forms::pgWordSearch);
}

// The objects the user may choose for the row's commitment, as the search lists them.
std::string SqlObjetosDoUsuario(bool unificado, bool variosObjetos)
{
    // In the unified mode the list holds the active objects linked to the employee whose username
    // is the database session's user. The narrowing to the account's own objects is added only
    // when there are several, and with it the parameter CODIGO_CONTA, which the caller must then
    // bind.
    if (unificado) {
        std::string sql = "SELECT /*PRG #4045*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\""
                          " FROM ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF,"
                          " ZEPTA_RH.FUNCIONARIO F"
                          " WHERE O.ATIVO = 1 AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                          " AND F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND F.USERNAME = USER";
        if (variosObjetos)
            sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO"
                   " FROM ZEPTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA)";
        return sql;
    }
    // In the separate mode the object must also be tied to the commitment and company in
    // EMPENHO_CONTA, and variosObjetos has no effect. DISTINCT keeps an object that matches
    // through several joined rows from being listed twice.
    return "SELECT /*PRG #4045*/ DISTINCT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\""
           " FROM ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF, ZEPTA_RH.FUNCIONARIO F,"
           " ZEPTA_GER.EMPENHO_CONTA EC"
           " WHERE O.ATIVO = 1 AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
           " AND F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND F.USERNAME = USER"
           " AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO"
           " AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA";
}

// Lists the active commitments that may be chosen, as a search list and as the base of the check
// in DBEdit3Exit. Two things must hold in both forms: the description is the first column, and the
// text ends inside the WHERE clause, because DBEdit3Exit reads the one and appends a condition to
// the other.
std::string SqlEmpenhosDoUsuario(bool unificado)
{
    // The unified form does not filter by user: it accepts accounts of the company, or of a
    // company that has it as a branch, and only those without child accounts.
    if (unificado)
        return "SELECT /*PRG #4045*/ DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\""
               " FROM ZEPTA_GER.EMPENHO E, ZEPTA_GER.GRUPO_EMPENHO G, ZEPTA_FIS.CONTA_CONTABIL CC"
               " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
               " AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')"
               " AND CC.CONTA = E.CODIGO_EMPENHO"
               " AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA"
               " FROM ZEPTA_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))"
               " AND ZEPTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0";
    // The separate form offers only commitments tied, for this company, to at least one cost
    // object linked to the session's user; DISTINCT folds those reached through several objects.
    return "SELECT /*PRG #4045*/ DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\""
           " FROM ZEPTA_GER.EMPENHO E, ZEPTA_GER.GRUPO_EMPENHO G, ZEPTA_GER.EMPENHO_CONTA EC,"
           " ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF, ZEPTA_RH.FUNCIONARIO F"
           " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
           " AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')"
           " AND EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA"
           " AND OF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO"
           " AND F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND F.USERNAME = USER";
}

void TF_Titulo_Pagar_Detalhe_Custo::B_ObjetoClick(ui::Component*)
{
    if (!B_Objeto->Enabled())
        return;
    db::Query& q = linha();
    const bool unificado = plano_contas_unificado == 1;
    // Refreshes conta_ first, so that VariosObjetos gives the same answer for the parameters and
    // for the statement below.
    if (unificado)
        verifica_conta_contabil(q.FieldByName("CODIGO_EMPENHO").AsString());
    // Only the parameters the statement names are bound.
    ParametrosSQL valores;
    if (!unificado) {
        valores["CODIGO_EMPENHO"] = db::Variant(q.FieldByName("CODIGO_EMPENHO").AsString());
        valores["CODIGO_EMPRESA"] = contexto_.Empresa;
    } else if (VariosObjetos()) {
        valores["CODIGO_CONTA"] = db::Variant(conta_.Codigo);
    }
    const db::Variant r =
        pesquisa(SqlObjetosDoUsuario(unificado, VariosObjetos()), valores, 2, 1, forms::OperadorContendo);
    // A null result means nothing was chosen, and the row is left as it is.
    if (r.isNull())
        return;
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(r);
    // Setting the field from code is not leaving the control, so its exit handler is called here
    // to check the object, fill in its description and refresh the account.
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::B_EmpenhoClick(ui::Component*)
{
    if (!B_Empenho->Enabled())
        return;
    db::Query& q = linha();
    const db::Variant r = pesquisa(SqlEmpenhosDoUsuario(plano_contas_unificado == 1),
                                   {{"CODIGO_EMPRESA", contexto_.Empresa}}, 2, 1, forms::OperadorContendo);
    if (r.isNull())
        return;
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("CODIGO_EMPENHO").SetValue(r);
    // Runs the check a typed commitment gets; in the unified mode this also applies the account's
    // rule to the object.
    DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::B_HistoricoClick(ui::Component*)
{
    if (!B_Historico->Enabled())
        return;
    const db::Variant r = pesquisa("SELECT /*PRG #6101*/ codigo_historico \"Código\", descricao \"Descrição\""
                                   " FROM zepta_fis.historico order by descricao",
                                   {}, 1, 2, forms::OperadorFinalizado);
    if (r.isNull())
        return;
    db::Query& q = linha();
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("CODIGO_HISTORICO").SetValue(r);
    // The search returns just the code, so the key of the history is looked up by it and stored
    // alongside.
    q.FieldByName("ID_HISTORICO").SetValue(BuscaCampo("ZEPTA_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO", r));
    DBEdit4Exit(DBEdit4);
}

// Checks the object against the same conditions as its search, so a typed code is accepted only if
// the user could have picked it, then writes its description.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(ui::Component*)
{
    db::Query& q = linha();
    // An empty code is not refused here. A disabled field is not checked either, but the account
    // is still shown for it.
    if (!DBEdit2->Enabled() || q.FieldByName("CODIGO_OBJETO_CUSTO").IsNull()) {
        if (!DBEdit2->Enabled())
            mostraContaContabil();
        return;
    }
    const bool unificado = plano_contas_unificado == 1;
    if (unificado)
        verifica_conta_contabil(q.FieldByName("CODIGO_EMPENHO").AsString());
    const db::Variant& empresa = contexto_.Empresa;
    // Read after verifica_conta_contabil, which may have replaced the code in the row with the
    // account's single object.
    const db::Variant objeto = q.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant();
    db::Variant descricao;
    if (unificado) {
        std::string condicao = "O.ATIVO = 1 AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " AND F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND F.USERNAME = USER";
        ParametrosSQL p;
        // The same narrowing as in SqlObjetosDoUsuario, and again the parameter is bound only when
        // the condition names it.
        if (VariosObjetos()) {
            condicao += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM"
                        " ZEPTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = :Codigo_Conta)";
            p["Codigo_Conta"] = db::Variant(conta_.Codigo);
        }
        descricao =
            BuscaCampo("ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF, ZEPTA_RH.FUNCIONARIO F",
                       "O.DESCRICAO", "O.CODIGO_OBJETO_CUSTO", objeto, condicao, p);
    } else {
        descricao = BuscaCampo("ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF,"
                               " ZEPTA_RH.FUNCIONARIO F, ZEPTA_GER.EMPENHO_CONTA EC",
                               "O.DESCRICAO", "O.CODIGO_OBJETO_CUSTO", objeto,
                               "O.ATIVO = 1 AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " AND F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND F.USERNAME = USER"
                               " AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = :empenho"
                               " AND EC.CODIGO_EMPRESA = :empresa",
                               {{"empenho", q.FieldByName("CODIGO_EMPENHO").AsVariant()}, {"empresa", empresa}});
    }
    // A null description stands for an object that was not found among those allowed.
    RecusaSe(VerificaObjetoEncontrado(!descricao.isNull(), unificado), this);
    if (!q.InEditMode())
        q.Edit();
    // Code 12 with the description " Frota " is stored as "(12) Frota".
    q.FieldByName("DESCRICAO_OBJETO_CUSTO")
        .SetAsString("(" + numeroTexto(objeto) + ") " + sys::trim(descricao.asText()));
    mostraContaContabil();
}

// Checks the typed commitment by running the search's own statement narrowed to that code, so the
// list and the check cannot drift apart. An empty code or a disabled field ends it without a
// lookup.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(ui::Component*)
{
    db::Query& q = linha();
    const std::string empenho = sys::trim(q.FieldByName("CODIGO_EMPENHO").AsString());
    if (!DBEdit3->Enabled() || empenho.empty())
        return;
    const bool unificado = plano_contas_unificado == 1;
    // In the unified mode the account is read before the commitment is checked, so the object
    // field already follows the new commitment.
    if (unificado)
        verifica_conta_contabil(empenho);
    const std::string sql = SqlEmpenhosDoUsuario(unificado) + " AND E.CODIGO_EMPENHO = :EMPENHO";
    db::Query c;
    PreparaConsulta(c, sql);
    c.ParamByName("CODIGO_EMPRESA").SetValue(contexto_.Empresa);
    c.ParamByName("EMPENHO").SetAsString(empenho);
    c.Open();
    RecusaSe(VerificaEmpenhoEncontrado(!c.IsEmpty(), unificado), this);
    if (!q.InEditMode())
        q.Edit();
    // Column 0 is the description in both forms of the statement. The trimmed code is used, so "
    // 310 " with "Energia" gives "(310) Energia".
    q.FieldByName("DESCRICAO_EMPENHO").SetAsString("(" + empenho + ") " + sys::trim(c.Fields(0).AsString()));
    mostraContaContabil();
}

// Refreshes the history's description from its code. Unlike the other two exit handlers it refuses
// nothing, and it does not start an edit: leaving the field of a row that is only being viewed
// changes nothing. An empty code clears the description.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(ui::Component*)
{
    db::Query& q = linha();
    const db::Variant codigo = q.FieldByName("CODIGO_HISTORICO").AsVariant();
    if (!q.InEditMode())
        return;
    q.FieldByName("DESCRICAO_HISTORICO")
        .SetValue(codigo.isNull() ? db::Variant()
                                  : BuscaCampo("ZEPTA_FIS.HISTORICO", "DESCRICAO", "CODIGO_HISTORICO", codigo));
}

// Finds the ledger account whose number equals the commitment's code, in the company or in one
// that has it as a branch, and then counts its cost objects. When there is no account the result
// keeps its default values, and Encontrada is set only on a match. If several accounts match, the
// first row is used.
ContaContabil LeContaContabil(const std::string& empenho, const db::Variant& empresa)
{
    ContaContabil c;
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG #4046*/ CC.CODIGO_CONTA_CONTABIL, CC.CONTA, NVL(CC.POSSUI_CENTRO_CUSTO, 0)"
                    " POSSUI_CENTRO_CUSTO FROM ZEPTA_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :EMPENHO"
                    " AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA"
                    " FROM ZEPTA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))");
    q.ParamByName("EMPENHO").SetAsString(empenho);
    q.ParamByName("EMPRESA").SetValue(empresa);
    q.Open();
    if (q.IsEmpty())
        return c;
    c.Encontrada = true;
    c.Codigo = q.FieldByName("CODIGO_CONTA_CONTABIL").AsFloat();
    c.Conta = q.FieldByName("CONTA").AsString();
    c.PossuiCentroCusto = static_cast<int>(q.FieldByName("POSSUI_CENTRO_CUSTO").AsInteger());
    db::Query o;
    // The outer join keeps a linked object that has no row in OBJETO_CUSTO, so it still counts,
    // with an empty description.
    PreparaConsulta(o,
                    "SELECT /*PRG #4046*/ X.CODIGO_OBJETO_CUSTO, O.DESCRICAO"
                    " FROM ZEPTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZEPTA_GER.OBJETO_CUSTO O"
                    " WHERE X.CODIGO_CONTA_CONTABIL = :CONTA AND O.CODIGO_OBJETO_CUSTO(+) = X.CODIGO_OBJETO_CUSTO");
    o.ParamByName("CONTA").SetAsFloat(c.Codigo);
    o.Open();
    // Each pass overwrites the object with the current row, so after the loop it holds the last
    // one read.
    while (!o.Eof()) {
        ++c.PossuiObjetoCusto;
        c.ObjetoUnico = o.Fields(0).AsVariant();
        c.DescricaoObjeto = o.Fields(1).AsString();
        o.Next();
    }
    // That object means something only when it is the sole one. With 3 rows the count stays 3 and
    // the third object is discarded, so callers cannot take it for the account's single object.
    if (c.PossuiObjetoCusto != 1) {
        c.ObjetoUnico = db::Variant();
        c.DescricaoObjeto.clear();
    }
    return c;
}

} // namespace zepta::payables
