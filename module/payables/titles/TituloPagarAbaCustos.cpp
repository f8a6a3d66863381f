/*
 * Manages how a title's value is split into cost rows: listing them, adding, changing and deleting
 * them through a dialog, and generating them from an entry note or an apportionment table. The
 * button handlers check permission or store the title where needed, then let the dialog work on
 * the cost dataset, whose events fill in and validate the row. Decisions are left to rule
 * functions; the methods here gather the facts from the title, the settings and the database. The
 * title reached through the context is shared by all of this, and cost rows rely on it being
 * stored. criaCustos must follow the building of the controls, and ReabreCustos must follow a
 * change of title.
 */
#include "module/payables/titles/TituloPagarAbaCustos.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarCustoRegras.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// Keeps a missing date distinct from a real one, so that callers can test for absence instead of
// comparing with a zero date.
std::optional<double> dataOuNada(const Variant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.asDate();
}

// Cost object and history are outer joined, so a row without them is still listed; the commitment
// is an inner join and must exist. The CASE avoids showing an empty pair of brackets when there is
// no cost object.
const char* const kCustos = "SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO,"
                            " C.CODIGO_OBJETO_CUSTO, C.VALOR, C.OBSERVACAO, C.ID_HISTORICO, C.ORIGEM,"
                            " CASE WHEN C.CODIGO_OBJETO_CUSTO IS NULL THEN NULL"
                            " ELSE '(' || TRIM(C.CODIGO_OBJETO_CUSTO) || ') ' || TRIM(O.DESCRICAO) END"
                            " DESCRICAO_OBJETO_CUSTO,"
                            " '(' || E.CODIGO_EMPENHO || ') ' || E.DESCRICAO DESCRICAO_EMPENHO,"
                            " H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO"
                            " FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR C, ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.EMPENHO E,"
                            " ZEPTA_FIS.HISTORICO H"
                            " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
                            " AND O.CODIGO_OBJETO_CUSTO(+) = C.CODIGO_OBJETO_CUSTO"
                            " AND E.CODIGO_EMPENHO = C.CODIGO_EMPENHO AND H.ID_HISTORICO(+) = C.ID_HISTORICO"
                            " ORDER BY C.CODIGO_OBJETO_CUSTO";

// Sums the stored rows and subtracts them from the stored title value: a title of 1000 with rows
// of 300 and 200 gives 500 distributed and 500 left. MAX only satisfies the grouping, since the
// title value is the same on each joined row. A title without cost rows yields no row at all, not
// a zero, hence the IsEmpty tests in the callers.
const char* const kTotalCusto = "SELECT /*PRG #4044*/ SUM(C.VALOR) VALOR_DISTRIBUIDO, MAX(T.VALOR) - SUM(C.VALOR)"
                                " A_DISTRIBUIR FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR C, ZEPTA_FIN.TITULO_PAGAR T"
                                " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
                                " AND T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR"
                                " GROUP BY C.SEQUENCIAL_TITULO_PAGAR";

} // namespace

// saiDoValor must hold a callable, because GeraCustoTituloPagar invokes it without testing for an
// empty function.
TituloPagarAbaCustos::TituloPagarAbaCustos(const ContextoAbaTitulo& contexto,
                                           platform::ui::TPopupMenu* const& menuLinhas,
                                           std::function<void()> saiDoValor)
    : c(contexto)
    , menuLinhas_(menuLinhas)
    , saiDoValor_(std::move(saiDoValor))
{
}

// Double-clicking the grid runs the same handler as the modify button, and F3 in the table field
// is bound to the search button. Handlers reached by more than one route test their button's
// Enabled state themselves.
ui::table::Table TituloPagarAbaCustos::linhasCustos()
{
    using namespace ui::table;
    using A = TituloPagarAbaCustos;
    return {
        {New(TS_Custo), "TS_Custo", "PageControl1", "Distribuição Financeira"},
        {Group(), "grpBotoesCusto", "TS_Custo", "", "", Line()},
        {New(B_AdicionaCusto, botaoDeLista), "B_AdicionaCusto", "grpBotoesCusto", "A&diciona",
         "Adiciona Distribuição Financeira", Beside(), On(*this, &A::B_AdicionaCustoClick)},
        {New(B_ModificaCusto, botaoDeLista), "B_ModificaCusto", "grpBotoesCusto", "M&odifica",
         "Modifica Distribuição Financeira", Beside(), On(*this, &A::B_ModificaCustoClick)},
        {New(B_ExcluiCusto, botaoDeLista), "B_ExcluiCusto", "grpBotoesCusto", "E&xclui",
         "Exclui Distribuição Financeira", Beside(), On(*this, &A::B_ExcluiCustoClick)},
        {Spring(), "", "grpBotoesCusto", "", "", Beside()},
        {New(DBGridCusto, somenteLeitura), "DBGridCusto", "TS_Custo", "", "", Fill(6, 80),
         DblClick(*this, &A::B_ModificaCustoClick)},
        {Group(), "grpTotaisCusto", "TS_Custo", "", "", Line()},
        {New(Label_ValorTitulo), "Label_ValorTitulo", "grpTotaisCusto", "Valor Título", "", Beside()},
        {New(lblValorTitulo), "lblValorTitulo", "grpTotaisCusto", "", "", Beside(14)},
        {New(Label_Distribuido), "Label_Distribuido", "grpTotaisCusto", "Distribuído", "", Beside()},
        {New(lblDistribuido), "lblDistribuido", "grpTotaisCusto", "", "", Beside(14)},
        {New(Label_ADistribuir), "Label_ADistribuir", "grpTotaisCusto", "A Distribuir", "", Beside()},
        {New(lblADistribuir), "lblADistribuir", "grpTotaisCusto", "", "", Beside(14)},
        {Spring(), "", "grpTotaisCusto", "", "", Beside()},
        {New(pnlTabelaRateio, forms::PainelSemBorda), "pnlTabelaRateio", "TS_Custo", "", "", Line(), {}, Across()},
        {New(Label_TabelaRateio), "Label_TabelaRateio", "pnlTabelaRateio", "Tabela", "", Beside()},
        {New(edtTabelaRateio), "edtTabelaRateio", "pnlTabelaRateio", "", "", Beside(8),
         Exit(*this, &A::edtTabelaRateioExit)},
        {New(B_TabelaRateio, forms::BotaoLupa), "B_TabelaRateio", "pnlTabelaRateio", "", "Pesquisa Tabelas de Rateio",
         Beside(), On(*this, &A::B_TabelaRateioClick)},
        {New(lblTabelaRateio), "lblTabelaRateio", "pnlTabelaRateio", "", "", Beside(30)},
        {New(B_AplicaTabelaRateio, botaoDeLista), "B_AplicaTabelaRateio", "pnlTabelaRateio", "Aplicar",
         "Inclui a Distribuição Financeira pela Tabela de Rateio", Beside(), On(*this, &A::B_AplicaTabelaRateioClick)},
        {Spring(), "", "pnlTabelaRateio", "", "", Beside()},
        Bind("edtTabelaRateio", KeyClicks(ui::VK_F3, "B_TabelaRateio")),
    };
}

// Needs DBGridCusto to exist already. The events are attached before the first opening, so they
// are in force from the first row loaded.
void TituloPagarAbaCustos::criaCustos()
{
    PreparaConsulta(Q_Custo_Titulo_Pagar, "Q_Custo_Titulo_Pagar", kCustos);
    // The select joins several tables, so changes are written through the explicit statements of
    // the update object. These name only columns of the cost table and leave out the joined
    // descriptions as well as ORIGEM.
    Q_Custo_Titulo_Pagar.SetCachedUpdates(true);
    Upd_Custo_Titulo_Pagar.Name = "Upd_Custo_Titulo_Pagar";
    Upd_Custo_Titulo_Pagar.InsertSQL().Add(
        "insert into zepta_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_objeto_custo, codigo_empenho,"
        " valor, id_custo_titulo_pagar, observacao, id_historico) values (:sequencial_titulo_pagar,"
        " :codigo_objeto_custo, :codigo_empenho, nvl(:valor, 0), :id_custo_titulo_pagar, :observacao, :id_historico)");
    // The row is located by the key it had when it was read, so the statement still finds it if
    // the key field itself is changed. A null value is stored as 0, as in the insert.
    Upd_Custo_Titulo_Pagar.ModifySQL().Add(
        "update zepta_fin.custo_titulo_pagar set sequencial_titulo_pagar = :sequencial_titulo_pagar,"
        " codigo_objeto_custo = :codigo_objeto_custo, codigo_empenho = :codigo_empenho, valor = nvl(:valor, 0),"
        " id_custo_titulo_pagar = :id_custo_titulo_pagar, observacao = :observacao, id_historico = :id_historico"
        " where id_custo_titulo_pagar = :old_id_custo_titulo_pagar");
    Upd_Custo_Titulo_Pagar.DeleteSQL().Add(
        "delete from zepta_fin.custo_titulo_pagar where id_custo_titulo_pagar = :old_id_custo_titulo_pagar");
    Q_Custo_Titulo_Pagar.SetUpdateObject(&Upd_Custo_Titulo_Pagar);
    Q_Custo_Titulo_Pagar.AfterOpen = [](db::DataSet& d) { d.FieldByName("VALOR").SetDisplayFormat("##,###,##0.00"); };
    Q_Custo_Titulo_Pagar.AfterInsert = [this](db::DataSet& d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar.BeforePost = [this](db::DataSet& d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar.AfterPost = [this](db::DataSet& d) { Q_Custo_Titulo_PagarAfterPost(d); };
    Q_Custo_Titulo_Pagar.BeforeDelete = [this](db::DataSet& d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
    // Moving between rows, and opening the query, renews the totals, which costs one database
    // query each time.
    Q_Custo_Titulo_Pagar.AfterScroll = [this](db::DataSet&) { ReabreTotalCusto(); };
    DS_Custo_Titulo_Pagar.SetDataSet(&Q_Custo_Titulo_Pagar);
    PreparaConsulta(Q_Total_Custo, "Q_Total_Custo", kTotalCusto);
    DBGridCusto->SetDataSource(&DS_Custo_Titulo_Pagar);
    DBGridCusto->AddColumn("VALOR", "Valor").Width = 110;
    DBGridCusto->AddColumn("DESCRICAO_OBJETO_CUSTO", "Objeto Custo").Width = 220;
    DBGridCusto->AddColumn("DESCRICAO_EMPENHO", "Empenho").Width = 260;
    DBGridCusto->SetPopupMenu(menuLinhas_);
    using namespace ui::table;
    using A = TituloPagarAbaCustos;
    // The popup menu's items are bound by name on the owning form, to the same handlers as the
    // buttons. Permission and state checks therefore belong in the handlers and not in the
    // buttons.
    Build(c.Dono,
          {
              Bind("Adiciona1", On(*this, &A::B_AdicionaCustoClick)),
              Bind("Modifica1", On(*this, &A::B_ModificaCustoClick)),
              Bind("Exclui1", On(*this, &A::B_ExcluiCustoClick)),
          });
}

// The Active test comes first so that the row test is not made before the query has been opened.
bool TituloPagarAbaCustos::TemCustos() { return Q_Custo_Titulo_Pagar.Active() && !Q_Custo_Titulo_Pagar.IsEmpty(); }

// The parameter is set while the query is closed, so the opening reads the rows of the current
// title. The totals are requested explicitly as well, so the labels are right for a title with no
// cost rows.
void TituloPagarAbaCustos::ReabreCustos()
{
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    Q_Custo_Titulo_Pagar.Close();
    Q_Custo_Titulo_Pagar.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    Q_Custo_Titulo_Pagar.Open();
    ReabreTotalCusto();
}

// Re-reads the totals, updates the three labels and returns the texts for the dialog. The sums
// count what is in the database, while valor is the title's value in memory, so the two can differ
// until the title is saved.
TotaisCusto TituloPagarAbaCustos::ReabreTotalCusto()
{
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    Q_Total_Custo.Close();
    Q_Total_Custo.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    Q_Total_Custo.Open();
    const double valor = c.Titulo().FieldByName("VALOR").AsFloat();
    const bool linhas = !Q_Total_Custo.IsEmpty();
    // With no total row, both amounts go in as 0 and the flag tells the rule that there are no
    // cost rows. This keeps the empty case apart from a title whose rows sum to 0.
    const TotaisCusto t =
        TextosTotaisCusto(linhas, linhas ? Q_Total_Custo.FieldByName("VALOR_DISTRIBUIDO").AsFloat() : 0,
                          linhas ? Q_Total_Custo.FieldByName("A_DISTRIBUIR").AsFloat() : 0, valor);
    lblValorTitulo->SetCaption(TextoValorCusto(valor));
    lblDistribuido->SetCaption(t.Distribuido);
    lblADistribuir->SetCaption(t.ADistribuir);
    return t;
}

// What the dialog needs from this tab: the rows' data source, the company and a way to refresh the
// totals. The callback captures this, so the tab must outlive the dialog that receives it.
ContextoCustoTitulo TituloPagarAbaCustos::ContextoDialogo()
{
    return {.Linhas = &DS_Custo_Titulo_Pagar,
            .Empresa = c.Titulo().FieldByName("CODIGO_EMPRESA").AsVariant(),
            .Totais = [this] { return ReabreTotalCusto(); }};
}

// Compares the value as loaded with the one now in the title. A null old value is passed as absent
// and not as 0, leaving the rule to decide what a first value means.
bool TituloPagarAbaCustos::valorDoTituloMudou()
{
    const db::Field& valor = c.Titulo().FieldByName("VALOR");
    const Variant antigo = valor.OldValue();
    return ValorDoTituloMudou(antigo.isNull() ? std::nullopt : std::optional<double>(Numero(antigo)), valor.AsFloat());
}

// Also returns 0 when the title has no cost rows. A caller that must tell that from a full
// distribution can ask TemCustos.
double TituloPagarAbaCustos::ADistribuir()
{
    ReabreTotalCusto();
    return Q_Total_Custo.IsEmpty() ? 0 : Q_Total_Custo.FieldByName("A_DISTRIBUIR").AsFloat();
}

// The callers pass 0 to add, 1 to modify and 2 to delete, and the number is cast straight to
// AcaoDistribuicao, so the enumeration's values must keep matching. If the database user has no
// employee record, the two permission flags keep the defaults of the input structure.
void TituloPagarAbaCustos::PermiteAlterarDistribuicao(int tipo)
{
    const db::Query& q = c.Titulo();
    EntradaPermissaoDistribuicao e;
    e.Acao = static_cast<AcaoDistribuicao>(tipo);
    const Variant usuario(UsuarioBanco());
    if (auto f = BuscaRegistro("ZEPTA_RH.FUNCIONARIO", "PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO", "USERNAME",
                               usuario)) {
        e.PermiteExcluirDistribFin = Numero(f->ParamByName("PERMITE_EXCLUIR_DISTRIB_FIN").Value()) != 0;
        e.AlterarDistribuicao = Numero(f->ParamByName("ALTERAR_DISTRIBUICAO").Value()) != 0;
    }
    e.AprovacaoPagamento = Numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) == 1;
    e.SituacaoAprovacao = q.FieldByName("SITUACAO_APROVACAO").AsString();
    e.Origem = q.FieldByName("ORIGEM").AsString();
    // The namespace is spelled out because this method hides the free rule function of the same
    // name.
    RecusaSe(zepta::payables::PermiteAlterarDistribuicao(e));
}

// Checks whether the species demands a cost distribution and whether the stored rows satisfy it
// for this title value.
void TituloPagarAbaCustos::Verifica_Rateio()
{
    db::Query& q = c.Titulo();
    EntradaRateio e;
    e.ModoEdicao = c.ModoEdicao;
    e.ValorTitulo = q.FieldByName("VALOR").AsFloat();
    // Outside editing, or with a zero value, there is nothing to demand, and the two lookups below
    // are spared.
    if (!e.ModoEdicao || e.ValorTitulo == 0)
        return;
    e.EspecieObrigaRateio =
        Numero(BuscaCampo("ZEPTA_FIN.ESPECIE_TITULO", "OBRIGATORIO_RATEIO_CUSTO_PAGAR", "CODIGO_ESPECIE",
                          Variant(q.FieldByName("CODIGO_ESPECIE").AsString()))) == 1;
    e.TotalCustos = Numero(BuscaCampo("ZEPTA_FIN.CUSTO_TITULO_PAGAR", "SUM(VALOR)", "SEQUENCIAL_TITULO_PAGAR",
                                      q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()));
    // The title is put back into edit mode before the refusal, so the user can correct it straight
    // away.
    if (auto r = VerificaRateio(e)) {
        if (!q.InEditMode())
            q.Edit();
        Recusar(*r);
    }
}

// Answers whether the title's costs belong to its entry note; BeforePost and BeforeDelete use it
// to protect those rows. The note and the setting are looked up only for a title that has a note
// and whose origin is "M". Otherwise the rule decides on the note flag and the origin alone.
bool TituloPagarAbaCustos::custosDaNota()
{
    const db::Query& q = c.Titulo();
    EntradaNotaCusto n;
    const Variant nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant();
    n.TemNota = !nota.isNull();
    n.OrigemTitulo = q.FieldByName("ORIGEM").AsString();
    if (n.TemNota && n.OrigemTitulo == "M") {
        if (auto r = BuscaRegistro("ZEPTA_MAT.NOTA_ENTRADA", "ORIGEM, DATA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", nota)) {
            n.OrigemNota = r->ParamByName("ORIGEM").AsString();
            n.DataEntrada =
                dataOuNada(BuscaCampo("ZEPTA_MAT.NOTA_ENTRADA", "DATA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", nota));
        }
        n.DataSistemaCustoNE = dataOuNada(ValorConfiguracao("DATA_SISTEMA_CUSTO_NE"));
    }
    return CustosDaNota(n);
}

// Has the database package create the cost rows from the entry note. naGravacao says that the
// title's own save is calling; in that case the value field's exit handling and the extra save of
// the title are both skipped.
void TituloPagarAbaCustos::GeraCustoTituloPagar(bool naGravacao)
{
    db::Query& q = c.Titulo();
    if (!naGravacao)
        saiDoValor_();
    const Variant nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant();
    if (nota.isNull())
        return;
    const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    // Counted in the database and not in the dataset, which may be closed or belong to an earlier
    // reading. Existing rows are generated again only if the title's value has changed.
    const bool semLinhas =
        Numero(BuscaCampo("ZEPTA_FIN.CUSTO_TITULO_PAGAR", "COUNT(1)", "SEQUENCIAL_TITULO_PAGAR", chave)) == 0;
    if (!semLinhas && !valorDoTituloMudou())
        return;
    // Generation needs the setting's start date and an issue date not earlier than it. Times are
    // dropped before comparing, so a title issued on the start day itself qualifies even if the
    // setting carries a later hour.
    const auto desde = dataOuNada(ValorConfiguracao("DATA_SISTEMA_CUSTO_NE"));
    if (!desde || q.FieldByName("DATA_EMISSAO").IsNull() ||
        sys::dateOf(*desde) > sys::dateOf(q.FieldByName("DATA_EMISSAO").AsDateTime()))
        return;
    // Inside the title's save the rows go into its transaction; otherwise the title is stored first.
    db::OwnTransaction tx(BaseDados());
    // The value is written to the stored title before the package runs, because the call below
    // passes the note, the title key and the due date but not the value. The remaining fields are
    // saved only outside the title's save, which would otherwise call itself through this method.
    if (q.State() == db::DataSetState::Edit) {
        ExecutaSQL("UPDATE ZEPTA_FIN.TITULO_PAGAR SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                   {{"VALOR", q.FieldByName("VALOR").AsVariant()}, {"CHAVE", chave}});
        if (!naGravacao)
            c.GravaNaTransacao(q);
    }
    ExecutaSQL("BEGIN ZEPTA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,"
               ":SEQUENCIAL_TITULO_PAGAR,:DATA_VENCIMENTO); END;",
               {{"SEQUENCIAL_NOTA_ENTRADA", nota},
                {"SEQUENCIAL_TITULO_PAGAR", chave},
                {"DATA_VENCIMENTO", q.FieldByName("DATA_VENCIMENTO").AsVariant()}});
    tx.commit();
    // The package writes directly to the table, so the dataset has to be read again to show the
    // new rows.
    ReabreCustos();
}

// ---- the tab's buttons ----

void TituloPagarAbaCustos::B_AdicionaCustoClick(ui::Component*)
{
    // The popup item reaches this handler too, so a disabled button must be tested for here.
    if (!B_AdicionaCusto->Enabled())
        return;
    PermiteAlterarDistribuicao(0);
    db::Query& q = c.Titulo();
    // On a title that is merely being browsed, the first click only enters edit mode and stops. On
    // the next click InEditMode is true, the condition fails and the dialog opens. A new title or
    // a changed value goes straight on.
    if (q.State() != db::DataSetState::Insert && !valorDoTituloMudou() && !q.InEditMode()) {
        q.Edit();
        return;
    }
    // The title is stored before the row is added: the totals query joins TITULO_PAGAR, so a title
    // not yet there would give no totals. The rows are then reopened for the stored key.
    c.GravaNaTransacao(q);
    ReabreCustos();
    ComDialogo(F_Titulo_Pagar_Detalhe_Custo, &c.Dono, std::forward_as_tuple(ContextoDialogo()),
               [&](TF_Titulo_Pagar_Detalhe_Custo& d) { d.NovoRegistro(Q_Custo_Titulo_Pagar); });
    // The save may have ended the editing, so the title is returned to edit mode for the user to
    // carry on.
    if (!q.InEditMode())
        q.Edit();
    ReabreTotalCusto();
}

void TituloPagarAbaCustos::B_ModificaCustoClick(ui::Component*)
{
    // Permission is checked before the row test, so a user without it is refused even when the
    // list is empty.
    PermiteAlterarDistribuicao(1);
    if (!B_ModificaCusto->Enabled() || !Q_Custo_Titulo_Pagar.Active() || Q_Custo_Titulo_Pagar.IsEmpty())
        return;
    db::Query& q = c.Titulo();
    // An existing title with an unchanged value needs no save first, since the amounts in the
    // database already match the screen.
    if (q.State() == db::DataSetState::Insert || valorDoTituloMudou())
        c.GravaNaTransacao(q);
    ComDialogo(F_Titulo_Pagar_Detalhe_Custo, &c.Dono, std::forward_as_tuple(ContextoDialogo()),
               [&](TF_Titulo_Pagar_Detalhe_Custo& d) { d.AlteraRegistro(Q_Custo_Titulo_Pagar); });
    ReabreTotalCusto();
}

void TituloPagarAbaCustos::B_ExcluiCustoClick(ui::Component*)
{
    PermiteAlterarDistribuicao(2);
    // An unopened or empty list leaves no current row for the dialog to delete, so the click is
    // ignored.
    if (!B_ExcluiCusto->Enabled() || !Q_Custo_Titulo_Pagar.Active() || Q_Custo_Titulo_Pagar.IsEmpty())
        return;
    ComDialogo(F_Titulo_Pagar_Detalhe_Custo, &c.Dono, std::forward_as_tuple(ContextoDialogo()),
               [&](TF_Titulo_Pagar_Detalhe_Custo& d) { d.ExcluiRegistro(Q_Custo_Titulo_Pagar); });
    ReabreTotalCusto();
    const bool linhas = !Q_Total_Custo.IsEmpty();
    // After the last row is deleted the totals query is empty, so the rule receives 0 with the
    // flag false and judges by the title's value. The warning comes after the deletion and does
    // not undo it.
    if (auto aviso = AvisoAposExcluirCusto(linhas, linhas ? Q_Total_Custo.FieldByName("A_DISTRIBUIR").AsFloat() : 0,
                                           c.Titulo().FieldByName("VALOR").AsFloat()))
        ui::MessageDlg(aviso->Mensagem, aviso->Tipo, ui::mbOK);
}

// ---- the cost row's events ----

void TituloPagarAbaCustos::Q_Custo_Titulo_PagarAfterInsert(db::DataSet& d)
{
    // The key is taken from the sequence at once, so the row has its identity before it is posted.
    // The number is used up even if the insertion is cancelled.
    d.FieldByName("ID_CUSTO_TITULO_PAGAR").SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_CUSTO_TITULO_PAGAR"));
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    ReabreTotalCusto();
    const bool linhas = !Q_Total_Custo.IsEmpty();
    // The suggested amount starts from what is left: with a title of 1000 and stored rows of 400,
    // the rule receives 600. Without rows it receives 0, the flag false and the title's 1000. The
    // totals must be refreshed just before, as above, or the suggestion would rest on old sums.
    d.FieldByName("VALOR").SetAsFloat(ValorNovoCusto(linhas,
                                                     linhas ? Q_Total_Custo.FieldByName("A_DISTRIBUIR").AsFloat() : 0,
                                                     c.Titulo().FieldByName("VALOR").AsFloat()));
}

// Validates a cost row before it is accepted. Lookups fill the input structure, VerificaLinhaCusto
// judges it in one go, and only then are the derived fields adjusted. A new check therefore
// belongs before the RecusaSe call.
void TituloPagarAbaCustos::Q_Custo_Titulo_PagarBeforePost(db::DataSet& d)
{
    db::Query& t = c.Titulo();
    const Variant empresa = t.FieldByName("CODIGO_EMPRESA").AsVariant();
    const std::string empenho = sys::trim(d.FieldByName("CODIGO_EMPENHO").AsString());
    const Variant objeto = d.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant();
    EntradaLinhaCusto e;
    e.Unificado = Numero(ValorConfiguracao("plano_contas_unificado")) == 1;
    e.MetodoC = ValorConfiguracao("CALCULO_FATURAMENTO").asText() == "METODO_C";
    e.TemObjeto = !objeto.isNull();
    const ContaContabil conta = LeContaContabil(empenho, empresa);
    // PossuiObjetoCusto is used as a number, not a flag: 1 sets only ContaTemObjetos further down,
    // while 2 sets both that and VariosObjetos.
    e.VariosObjetos = conta.PossuiObjetoCusto > 1;
    const ParametrosSQL p = {{"empenho", Variant(empenho)}, {"empresa", empresa}, {"objeto", objeto}};
    // Whether a row meets the condition; the values go as binds (only those the condition names).
    const auto existe = [](const std::string& tabelas, const std::string& condicao, const ParametrosSQL& p) {
        // This local query hides the tab's context of the same name. One parameter list serves
        // conditions that name different binds, so those the statement lacks are skipped. COUNT
        // returns a row even when nothing matches, so the first field can be read without an
        // IsEmpty test.
        db::Query c;
        PreparaConsulta(c, "SELECT /*PRG #4044*/ COUNT(1) FROM " + tabelas + " WHERE " + condicao);
        for (const auto& [nome, valor] : p)
            if (c.GetParams().FindParam(nome) != nullptr)
                c.ParamByName(nome).SetValue(valor);
        c.Open();
        return c.Fields(0).AsFloat() > 0;
    };
    // USER is the database session's user. The fragment relies on the aliases OF and F, so the
    // table lists it is used with must declare both.
    const std::string doUsuario = "OF.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO AND F.USERNAME = USER";
    // With a unified chart of accounts the commitment code is matched to an account's CONTA;
    // otherwise the link goes through EMPENHO_CONTA, which is specific to the company.
    if (e.Unificado) {
        const std::string contas = "CC.CONTA = :empenho";
        e.EmpenhoDoUsuario = existe("ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF,"
                                    " ZEPTA_RH.FUNCIONARIO F, ZEPTA_FIS.CONTA_CONTABIL CC, ZEPTA_GER.EMPENHO E",
                                    "O.ATIVO = 1 AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND " + doUsuario +
                                        " AND E.CODIGO_EMPENHO = CC.CONTA AND " + contas,
                                    p);
        // A row without a cost object passes, and the short circuit spares the query.
        e.ObjetoDoUsuario = !e.TemObjeto ||
            existe("ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF, ZEPTA_RH.FUNCIONARIO F",
                   "O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :objeto AND OF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                   " AND " +
                       doUsuario,
                   p);
        // A null never equals anything in SQL, so NVL turns a missing object into 0. The check
        // then succeeds without an object only if the link table has an entry for object 0.
        e.EmpenhoDoObjeto = existe("ZEPTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZEPTA_FIS.CONTA_CONTABIL CC",
                                   "X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL AND " + contas +
                                       " AND X.CODIGO_OBJETO_CUSTO = NVL(:objeto, 0)",
                                   p);
    } else {
        const std::string tabelas =
            "ZEPTA_GER.EMPENHO_CONTA EC, ZEPTA_GER.OBJETO_CUSTO_FUNCIONARIO OF, ZEPTA_RH.FUNCIONARIO F";
        const std::string base = "EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa"
                                 " AND EC.CODIGO_OBJETO_CUSTO = OF.CODIGO_OBJETO_CUSTO AND " +
            doUsuario;
        e.EmpenhoDoUsuario = existe(tabelas, base, p);
        // The same condition as the line before, narrowed to the chosen object, so success here
        // implies that the commitment check succeeded too.
        e.ObjetoDoUsuario = !e.TemObjeto || existe(tabelas, base + " AND EC.CODIGO_OBJETO_CUSTO = :objeto", p);
        e.EmpenhoDoObjeto =
            existe("ZEPTA_GER.EMPENHO_CONTA EC, ZEPTA_GER.EMPENHO E",
                   "EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa"
                   " AND EC.CODIGO_OBJETO_CUSTO = NVL(:objeto, 0) AND E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO"
                   " AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
                   p);
    }
    e.GrupoDespesa = existe("ZEPTA_GER.EMPENHO E, ZEPTA_GER.GRUPO_EMPENHO G",
                            "E.CODIGO_EMPENHO = :empenho AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                            " AND G.TIPO IN ('D', 'I')",
                            p);
    // The minimum term: the local's parameter, unless the commitment has its own.
    EntradaPrazoCusto prazo;
    prazo.DiasMinimoLocal =
        static_cast<int>(Numero(BuscaCampo("ZEPTA_FIN.PARAMETROS", "DIAS_MINIMO_VENCIMENTO", "CODIGO_EMPRESA",
                                           t.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant())));
    // Whole calendar days from issue to due date: issued at 18:00 and due at midnight the next day
    // counts as 1, where the raw difference of 0.25 would be floored to 0. If either date is
    // missing, DiasEntre keeps its initial value.
    if (!t.FieldByName("DATA_EMISSAO").IsNull() && !t.FieldByName("DATA_VENCIMENTO").IsNull())
        prazo.DiasEntre = static_cast<int>(std::floor(sys::dateOf(t.FieldByName("DATA_VENCIMENTO").AsDateTime()) -
                                                      sys::dateOf(t.FieldByName("DATA_EMISSAO").AsDateTime())));
    // A commitment may have several parameter rows for the company, and the smallest term is
    // taken.
    const Variant n = BuscaCampo("ZEPTA_FIN.PARAMETROS_EMPENHO", "MIN(DIAS_MINIMO_VENCIMENTO)", "CODIGO_EMPENHO",
                                 Variant(empenho), "CODIGO_EMPRESA = :empresa", {{"empresa", empresa}});
    // -1 marks a commitment without a term of its own, which keeps it apart from a configured term
    // of 0.
    prazo.DiasMinimoEmpenho = n.isNull() ? -1 : static_cast<int>(n.asNumber());
    prazo.Liquidado = !t.FieldByName("DATA_BAIXA").IsNull();
    // The release is looked up only when the rule asks for one. A result of 0 leaves the row
    // refused with the limit that applies, while any other result lets the term pass.
    if (PrazoCustoPedeLiberacao(prazo) &&
        VerificaLiberacaoVencimento(Numero(empresa), Numero(t.FieldByName("CODIGO_FORNECEDOR").AsVariant()),
                                    t.FieldByName("NUMERO_TITULO").AsString(),
                                    sys::upperCase(sys::trim(UsuarioBanco())),
                                    t.FieldByName("DATA_VENCIMENTO").AsDateTime()) == 0)
        e.PrazoRecusado = LimitePrazoCusto(prazo);
    // These three facts concern accounts, so they are gathered only for the unified chart;
    // otherwise they keep their initial values.
    if (e.Unificado) {
        e.ContaTemObjetos = conta.PossuiObjetoCusto >= 1;
        e.ObjetoDaConta = !e.TemObjeto ||
            existe("ZEPTA_GER.OBJETO_CUSTO O, ZEPTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
                   "O.ATIVO = 1 AND X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND O.CODIGO_OBJETO_CUSTO = :objeto"
                   " AND X.CODIGO_CONTA_CONTABIL = :conta",
                   {{"objeto", objeto}, {"conta", Variant(conta.Codigo)}});
        // An empty commitment passes here. Otherwise it must be active, and its account must have
        // no child accounts and belong either to the title's company or to the company that lists
        // it as a branch.
        e.ContaVisivel = empenho.empty() ||
            existe("ZEPTA_GER.EMPENHO E, ZEPTA_GER.GRUPO_EMPENHO G, ZEPTA_FIS.CONTA_CONTABIL CC",
                   "E.CODIGO_EMPENHO = :empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
                   " AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')"
                   " AND CC.CONTA = E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN"
                   " (SELECT FI.CODIGO_EMPRESA FROM ZEPTA_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :empresa))"
                   " AND ZEPTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0",
                   p);
    }
    const bool nova = d.State() == db::DataSetState::Insert;
    // Compares the commitment and the object with their loaded values. Changing only the amount or
    // the note text of an existing row is not a change of destination.
    const bool destinoAlterado = !nova &&
        (sys::trim(d.FieldByName("CODIGO_EMPENHO").OldValue().asText()) != empenho ||
         Numero(d.FieldByName("CODIGO_OBJETO_CUSTO").OldValue()) != Numero(objeto));
    // Rows owned by the entry note refuse additions and changes of destination, but an existing
    // row may still have its amount edited.
    e.NotaBloqueia = custosDaNota() && (nova || destinoAlterado);
    RecusaSe(VerificaLinhaCusto(e));
    // The object is cleared only for an account that was found and has no cost centre, so a failed
    // account lookup does not wipe what the user entered. It happens after the verification, which
    // judges the object as typed.
    if (e.Unificado && conta.Encontrada && conta.PossuiCentroCusto == 0)
        d.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
    // The row carries the history's code, but the table stores its id, so the id is derived again
    // on each post. Clearing the code clears the id as well.
    d.FieldByName("ID_HISTORICO")
        .SetValue(d.FieldByName("CODIGO_HISTORICO").IsNull()
                      ? Variant()
                      : BuscaCampo("ZEPTA_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO",
                                   d.FieldByName("CODIGO_HISTORICO").AsVariant()));
}

// Called without the flag, so it runs as outside the title's save. It generates nothing for a
// title without a note, nor for one that has stored rows and an unchanged value.
void TituloPagarAbaCustos::Q_Custo_Titulo_PagarAfterPost(db::DataSet&) { GeraCustoTituloPagar(); }

// Deletion is refused for a row owned by the entry note, whichever row it is.
void TituloPagarAbaCustos::Q_Custo_Titulo_PagarBeforeDelete(db::DataSet&)
{
    if (custosDaNota())
        Recusar(RecusaCustoDaNota());
}

// ---- the apportionment table ----

void TituloPagarAbaCustos::B_TabelaRateioClick(ui::Component*)
{
    if (!B_TabelaRateio->Enabled())
        return;
    const Variant r = forms::PesquisaGlobal("SELECT /*PRG #4044*/ t.id_tabela_rateio \"Tabela\", t.descricao"
                                            " \"Descrição\" FROM zepta_ger.tabela_rateio t",
                                            {}, 1, 2, 3, forms::pgWordSearch);
    if (r.isNull())
        return;
    edtTabelaRateio->SetText(r.asText());
    // Setting the text from code does not involve leaving the field, so the exit handler is called
    // directly to show the description.
    edtTabelaRateioExit(edtTabelaRateio);
}

void TituloPagarAbaCustos::edtTabelaRateioExit(ui::Component*)
{
    const std::string texto = sys::trim(edtTabelaRateio->Text());
    const auto id = sys::tryStrToFloat(texto);
    // Blank or non-numeric text clears the description, so the label does not keep the name of a
    // table chosen earlier.
    if (texto.empty() || !id) {
        lblTabelaRateio->SetCaption("");
        return;
    }
    lblTabelaRateio->SetCaption(
        BuscaCampo("ZEPTA_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", Variant(*id)).asText());
}

// Lets the database package create the cost rows from the chosen apportionment table. The package
// works on the stored title, so pending changes have to be saved first.
void TituloPagarAbaCustos::B_AplicaTabelaRateioClick(ui::Component*)
{
    db::Query& q = c.Titulo();
    // Saves a new title, one with a changed value, or one being edited that has no settlement
    // date. Editing is then resumed if the save ended it.
    if (q.State() == db::DataSetState::Insert || valorDoTituloMudou() ||
        (q.State() == db::DataSetState::Edit && q.FieldByName("DATA_BAIXA").IsNull())) {
        c.Grava();
        if (!q.InEditMode())
            q.Edit();
    }
    // The table number is read from the field itself, not from the label, and without a valid
    // number nothing is applied.
    const auto lido = sys::tryStrToFloat(sys::trim(edtTabelaRateio->Text()));
    if (!lido)
        return;
    const double id = *lido;
    const std::string descricao =
        BuscaCampo("ZEPTA_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", Variant(id)).asText();
    if (ui::MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + descricao + "?",
                       ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // The transaction opens only after the user has confirmed, so it is not held open while the
    // question is on screen.
    db::OwnTransaction tx(BaseDados());
    ExecutaSQL("BEGIN zepta_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio,"
               " :p_sequencial_titulo_pagar); END;",
               {{"p_id_tabela_rateio", Variant(id)},
                {"p_sequencial_titulo_pagar", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
    tx.commit();
    ReabreCustos();
}

} // namespace zepta::payables
