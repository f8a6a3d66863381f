/*
 * Fills the invoice tab of a payable title and, for an advance, the totals of its compensation and
 * the titles it paid. linhasNotas describes the controls and criaNotas ties the queries to them,
 * so the controls must be built before criaNotas runs. After that, ReabreNotasEntrada loads the
 * invoices, while MostraCompensacao switches the layout and has ReabreTotais load the advance's
 * figures. Both reopening methods take the key from the title's current row, so that row has to be
 * in place first. The sums under the two grids are refreshed by the queries' own AfterOpen
 * handlers.
 */
#include "module/payables/titles/TituloPagarAbaNotas.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarHistoricoRegras.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <string>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The invoice's category, "number - description"; empty without one.
#define ZEPTA_DESC_CATEGORIA                                                                                           \
    "(SELECT C.CODIGO_CATEGORIA || ' - ' || C.DESCRICAO FROM ZEPTA_MAT.CATEGORIA_NOTA_ENTRADA C"                       \
    " WHERE C.CODIGO_CATEGORIA = N.CODIGO_CATEGORIA)"

// Three sources joined by UNION ALL, which drops no duplicates, so the NOT EXISTS tests keep them
// apart. The title's own invoice counts when it has no due dates at all; an invoice with due dates
// comes in through those that name this title; a title that is a form of payment of a settlement
// takes its invoices from the third part alone. Columns match by position and take the first
// part's names. The first and third parts give the whole invoice total as VALOR_PAGO, the second
// the amount of the due date.
const char* const kNotaEntrada =
    R"(SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA NOTA_ENTRADA, N.ESPECIE,
  N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO, )" ZEPTA_DESC_CATEGORIA R"( DESC_CATEGORIA, N.VALOR_TOTAL,
  N.VALOR_TOTAL VALOR_PAGO, DECODE(T.ORIGEM, 'A', T.VALOR, 0) ADIANTAMENTO,
  SUBSTR(ZEPTA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA
FROM ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_MAT.NOTA_ENTRADA N
WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE
  AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
  )" ZEPTA_DESC_CATEGORIA R"(, N.VALOR_TOTAL, V.VALOR_PAGO,
  (SELECT NVL(SUM(V2.VALOR_PAGO), 0) FROM ZEPTA_MAT.VENCIMENTOS_NOTA V2, ZEPTA_FIN.TITULO_PAGAR TA
    WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TA.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR
      AND TA.ORIGEM = 'A'),
  SUBSTR(ZEPTA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250)
FROM ZEPTA_MAT.VENCIMENTOS_NOTA V, ZEPTA_MAT.NOTA_ENTRADA N
WHERE V.SEQUENCIAL_TITULO_PAGAR = :CHAVE
  AND N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE FP.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
  )" ZEPTA_DESC_CATEGORIA R"(, N.VALOR_TOTAL, N.VALOR_TOTAL, A.VALOR_ADIANTAMENTO,
  A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA_ACERTO, 'DD/MM/YYYY')
FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP, ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_NOTA_FISCAL AN, ZEPTA_MAT.NOTA_ENTRADA N
WHERE FP.SEQUENCIAL_TITULO_PAGAR = :CHAVE
  AND A.ID_ACERTO = FP.ID_ACERTO
  AND AN.ID_ACERTO = A.ID_ACERTO
  AND N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA)";
#undef ZEPTA_DESC_CATEGORIA

// The amounts the compensation of the advance :CHAVE is made of (CalculaCompensacao): the advance
// value (its advance row's when a receivable refunds it), what the receivables refunded by :HOJE,
// what invoice due dates and titles paid with it, whether it has the company's advance
// occurrence, the total of its own invoice when it has no due dates, and whether it is an advance
// that invoices and refunds may compensate (not refused, a cost row with a commitment, no travel
// advance).
const char* const kTotal =
    R"(SELECT /*PRG #4044*/ NVL((SELECT SUM(AF.VALOR_ADIANTAMENTO) FROM ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR AF
    WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
      AND EXISTS (SELECT 1 FROM ZEPTA_FIN.ADIANTAMENTO_RESARCIMENTO R
                  WHERE R.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR)), T.VALOR) VALOR_ADIANTAMENTO,
  (SELECT NVL(SUM(TR.VALOR - ZEPTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, :HOJE)), 0)
    FROM ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR AF, ZEPTA_FIN.ADIANTAMENTO_RESARCIMENTO R, ZEPTA_FIN.TITULO_RECEBER TR
    WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
      AND R.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR
      AND TR.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER) T_RESARCIDO,
  (SELECT NVL(SUM(V.VALOR_PAGO), 0) FROM ZEPTA_MAT.VENCIMENTOS_NOTA V
    WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) COMPENSADO_VENCIMENTOS,
  (SELECT COUNT(1) FROM ZEPTA_FIN.HISTORICO_OCORRENCIA H, ZEPTA_FIN.PARAMETROS P
    WHERE H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
      AND H.ID_OCORRENCIA_PAGAR = P.OCORRENCIA_ADIANTAMENTO) OCORRENCIAS_ADIANTAMENTO,
  (SELECT N.VALOR_TOTAL FROM ZEPTA_MAT.NOTA_ENTRADA N
    WHERE N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
      AND NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V
                      WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)) TOTAL_NOTA_UNICA,
  (SELECT NVL(SUM(PA.VALOR_PAGO), 0) FROM ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA
    WHERE PA.SEQUENCIAL_TITULO_ADIANTAMENTO = T.SEQUENCIAL_TITULO_PAGAR) COMPENSADO_PAGAMENTOS,
  CASE WHEN T.ORIGEM = 'A' AND NVL(T.SITUACAO_APROVACAO, ' ') <> 'R'
        AND EXISTS (SELECT 1 FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR C, ZEPTA_GER.EMPENHO E
                    WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND E.CODIGO_EMPENHO = C.CODIGO_EMPENHO)
        AND NOT EXISTS (SELECT 1 FROM ZEPTA_VEN.ADIANTAMENTO_VIAGEM AV
                        WHERE AV.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
       THEN 1 ELSE 0 END VALIDO
FROM ZEPTA_FIN.TITULO_PAGAR T
WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE)";

// The titles the advance :CHAVE paid.
const char* const kTipoBaixa =
    "SELECT /*PRG #4044*/ P.SEQUENCIAL_TITULO_PAGAR CHAVE, T.NUMERO_TITULO, F.RAZAO_SOCIAL FORNECEDOR,"
    " T.DATA_BAIXA, P.VALOR_PAGO"
    " FROM ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P, ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_MAT.FORNECEDOR F"
    " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE AND T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
    " AND F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR ORDER BY P.SEQUENCIAL_TITULO_PAGAR";

// Format of the four compensation labels; the sums under the grids use ",0.00" instead.
const char* const kFormatoTotal = "##,###,##0.00";

// The sum of a column over the rows of an open query; the current row is kept at the first.
double somaColuna(db::Query& q, const char* campo)
{
    // An empty query skips the loop and gives 0; rows of 100.00 and 250.50 give 350.50.
    double total = 0;
    for (q.First(); !q.Eof(); q.Next())
        total += Numero(q.FieldByName(campo).AsVariant());
    // The loop moves the cursor of the same query the grid shows. Without this step it would stay
    // past the last row, and the buttons that read the selected invoice would not start from the
    // first one.
    q.First();
    return total;
}

} // namespace

// Copies the context object; the queries and controls are not touched until linhasNotas and
// criaNotas run.
TituloPagarAbaNotas::TituloPagarAbaNotas(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

// Gives the tab's layout as data: each row ties a control member to its name, parent, caption,
// hint, place and click handler. The control pointers have no usable value until these rows have
// been built.
ui::table::Table TituloPagarAbaNotas::linhasNotas()
{
    using namespace ui::table;
    // A fixed width is what makes the right alignment visible: a label that sizes itself shrinks
    // to its caption, and amounts of different lengths would no longer line up.
    const auto numero = [](ui::TLabel& l) {
        l.SetAutoSize(false);
        l.SetAlignment(ui::Alignment::RightJustify);
    };
    // Parents are named by text and stand before their children, so a new row goes below the group
    // or panel it names. The parts meant for advances sit under pnlTotal and GB_TipoBaixa, which
    // lets MostraCompensacao show or hide them with two calls; a control for advances placed
    // elsewhere would stay visible for ordinary titles.
    return {
        {New(TS_NotaEntrada), "TS_NotaEntrada", "PageControl1", "Nota Entrada"},
        {Group(), "grpBotoesNota", "TS_NotaEntrada", "", "", Line()},
        {New(B_Vencimentos, botaoDeLista), "B_Vencimentos", "grpBotoesNota", "&Vencimentos",
         "Vencimentos da Nota de Entrada", Beside(), On(*this, &TituloPagarAbaNotas::B_VencimentosClick)},
        {New(B_AnexosNota, botaoDeLista), "B_AnexosNota", "grpBotoesNota", " &Anexos", "Anexos da Nota de Entrada",
         Beside(), On(*this, &TituloPagarAbaNotas::B_AnexosNotaClick)},
        {Spring(), "", "grpBotoesNota", "", "", Beside()},
        {New(Label_TotalNotaPago), "Label_TotalNotaPago", "grpBotoesNota", "Valor Pago", "", Beside()},
        {New(lblTotalNotaPago, numero), "lblTotalNotaPago", "grpBotoesNota", "", "", Beside(14)},
        {New(pnlTotal, forms::PainelSemBorda), "pnlTotal", "TS_NotaEntrada", "", "", Line(), {}, Across()},
        {Group(), "grpTotalCompensado", "pnlTotal", "", "", Line()},
        {New(Label_ValorAdiantamento), "Label_ValorAdiantamento", "grpTotalCompensado", "Valor Título", "",
         ui::table::Caption()},
        {New(lblValorAdiantamento, numero), "lblValorAdiantamento", "grpTotalCompensado", "", "", Editor(14)},
        {New(Label_Compensado), "Label_Compensado", "grpTotalCompensado", "Compensado", "", ui::table::Caption()},
        {New(lblCompensado, numero), "lblCompensado", "grpTotalCompensado", "", "", Editor(14)},
        {Group(), "grpTotalSaldo", "pnlTotal", "", "", Line()},
        {New(Label_Resarcido), "Label_Resarcido", "grpTotalSaldo", "Ressarcido", "", ui::table::Caption()},
        {New(lblResarcido, numero), "lblResarcido", "grpTotalSaldo", "", "", Editor(14)},
        {New(Label_Saldo), "Label_Saldo", "grpTotalSaldo", "Saldo", "", ui::table::Caption()},
        {New(lblSaldo, numero), "lblSaldo", "grpTotalSaldo", "", "", Editor(14)},
        {Spring(), "", "pnlTotal", "", "", Line()},
        {New(DBGridNotaEntrada, somenteLeitura), "DBGridNotaEntrada", "TS_NotaEntrada", "", "", Fill(3, 80)},
        {New(GB_TipoBaixa), "GB_TipoBaixa", "TS_NotaEntrada", "Tipo Baixa", "", Fill(3, 80)},
        {New(DBGridTipoBaixa, somenteLeitura), "DBGridTipoBaixa", "GB_TipoBaixa", "", "", Fill(2, 80)},
        {Group(), "grpTotalTipoBaixa", "GB_TipoBaixa", "", "", Line()},
        {Spring(), "", "grpTotalTipoBaixa", "", "", Beside()},
        {New(Label_TotalTipoBaixa), "Label_TotalTipoBaixa", "grpTotalTipoBaixa", "Valor Pago", "", Beside()},
        {New(lblTotalTipoBaixa, numero), "lblTotalTipoBaixa", "grpTotalTipoBaixa", "", "", Beside(14)},
    };
}

// Sets up the queries, grids and popup menu once; the reopening methods supply the parameters and
// load the rows. The handlers capture this object's address, so it must stay in place for as long
// as the queries can fire them.
void TituloPagarAbaNotas::criaNotas()
{
    PreparaConsulta(Q_NotaEntrada, "Q_NotaEntrada", kNotaEntrada);
    // " &Anexos" exactly while there are invoices, set again after every move.
    Q_NotaEntrada.AfterScroll = [this](db::DataSet& d) { B_AnexosNota->SetEnabled(!d.IsEmpty()); };
    // The fields are looked up by name in the opened result, so their formats are set again on
    // each opening. The button is set here as well, which covers an opening that brings no rows
    // without relying on a scroll event.
    Q_NotaEntrada.AfterOpen = [this](db::DataSet& d) {
        B_AnexosNota->SetEnabled(!d.IsEmpty());
        // Inside this loop and the next, c is a column name and hides the context member of the
        // same name.
        for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
            d.FieldByName(c).SetDisplayFormat(",0.00");
        for (const char* c : {"DATA_ENTRADA", "DATA_EMISSAO"})
            d.FieldByName(c).SetDisplayFormat("dd/mm/yyyy");
        // Adds up VALOR_PAGO because it belongs to the row. One invoice of 1000 with due dates of
        // 300 and 200 on this title gives two rows and a sum of 500, whereas VALOR_TOTAL repeats
        // the 1000 on both and would add up to 2000.
        lblTotalNotaPago->SetCaption(sys::formatFloat(",0.00", somaColuna(Q_NotaEntrada, "VALOR_PAGO")));
    };
    DS_NotaEntrada.SetDataSet(&Q_NotaEntrada);
    DBGridNotaEntrada->SetDataSource(&DS_NotaEntrada);
    // The field names must be the aliases of the first part of kNotaEntrada.
    // SEQUENCIAL_NOTA_ENTRADA is selected without a column here, and has to stay in the query
    // because both buttons read it as the invoice's key.
    colunasDe(*DBGridNotaEntrada,
              {
                  {"NOTA_ENTRADA", "Nota Entrada", 80},
                  {"ESPECIE", "Espécie", 50},
                  {"SERIE", "Série", 40},
                  {"DATA_ENTRADA", "Data Entrada", 80},
                  {"DATA_EMISSAO", "Data Emissão", 80},
                  {"DESC_CATEGORIA", "Categoria", 120},
                  {"VALOR_TOTAL", "Valor Total", 90},
                  {"VALOR_PAGO", "Valor Pago", 90},
                  {"ADIANTAMENTO", "Valor Adiantamento", 110},
                  {"ORDEM_COMPRA", "Ordem Compra", 160},
              });
    // Made under the same component that is handed to Build below, where the menu item is looked
    // up by its name.
    PopupNotaEntrada = ui::Make<ui::TPopupMenu>(&c.Dono, "PopupNotaEntrada");
    Vencimentos1 = PopupNotaEntrada->AddItem("Vencimentos1", "&Vencimentos", ui::TextToShortCut("Alt+V"));
    DBGridNotaEntrada->SetPopupMenu(PopupNotaEntrada);
    using namespace ui::table;
    // The menu item and its Alt+V shortcut go through the button instead of a handler of their
    // own, so the checks in B_VencimentosClick hold for them too.
    Build(c.Dono, {Bind("Vencimentos1", Clicks("B_Vencimentos"))});

    // Q_Total feeds no grid: ReabreTotais reads its single row field by field into the labels.
    PreparaConsulta(Q_Total, "Q_Total", kTotal);
    PreparaConsulta(Q_TipoBaixa, "Q_TipoBaixa", kTipoBaixa);
    // Refreshes the formats and the sum with each opening, so ReabreTotais need not set this label
    // itself.
    Q_TipoBaixa.AfterOpen = [this](db::DataSet& d) {
        d.FieldByName("VALOR_PAGO").SetDisplayFormat(",0.00");
        d.FieldByName("DATA_BAIXA").SetDisplayFormat("dd/mm/yyyy");
        lblTotalTipoBaixa->SetCaption(sys::formatFloat(",0.00", somaColuna(Q_TipoBaixa, "VALOR_PAGO")));
    };
    DS_TipoBaixa.SetDataSet(&Q_TipoBaixa);
    DBGridTipoBaixa->SetDataSource(&DS_TipoBaixa);
    colunasDe(*DBGridTipoBaixa,
              {
                  {"CHAVE", "Chave", 70},
                  {"NUMERO_TITULO", "Número", 100},
                  {"FORNECEDOR", "Fornecedor", 220},
                  {"DATA_BAIXA", "Data Baixa", 90},
                  {"VALOR_PAGO", "Valor Pago", 100},
              });
}

// Turns the tab into the compensation view or back to the plain invoice list. It leaves the
// invoice rows alone; those are loaded by ReabreNotasEntrada.
void TituloPagarAbaNotas::MostraCompensacao(bool adiantamento)
{
    pnlTotal->SetVisible(adiantamento);
    GB_TipoBaixa->SetVisible(adiantamento);
    TS_NotaEntrada->SetCaption(adiantamento ? "Compensação" : "Nota Entrada");
    // For a title that is not an advance the two queries are spared, and the hidden labels simply
    // keep their last captions.
    if (adiantamento)
        ReabreTotais();
}

// Loads the advance's figures and the titles it paid, has CalculaCompensacao work out the result,
// and writes that into the four labels. The method does the reading and showing; the rules of the
// balance are in the calculation.
void TituloPagarAbaNotas::ReabreTotais()
{
    // Read once and used for both queries, so the totals and the list of paid titles describe the
    // same title.
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    // Closed before the parameters change, so that Open runs the query again for the present
    // title.
    Q_Total.Close();
    Q_Total.ParamByName("CHAVE").SetValue(chave);
    // The receivables' open value is asked for as of this day. Cutting the time turns 15:42 into
    // the start of the same day, so the hour of the call makes no difference.
    Q_Total.ParamByName("HOJE").SetAsDateTime(sys::dateOf(DataHoraServidor()));
    Q_Total.Open();
    Q_TipoBaixa.Close();
    Q_TipoBaixa.ParamByName("CHAVE").SetValue(chave);
    Q_TipoBaixa.Open();
    // A title not stored yet has nothing that compensates it: its value is its balance.
    EntradaCompensacao e {.ValorAdiantamento = Numero(c.Titulo().FieldByName("VALOR").AsVariant()),
                          .AdiantamentoValido = false};
    // Without a row the starting values above stand, with the value taken from the title's row on
    // the screen.
    if (!Q_Total.IsEmpty()) {
        // The parameter c is a column name here and hides the context member.
        const auto valor = [this](const char* c) { return Numero(Q_Total.FieldByName(c).AsVariant()); };
        // For a stored title this replaces the value on the screen with the one in the database.
        // If 1000 is stored and the user has typed 1200, the calculation works with 1000 until the
        // change is saved.
        e.ValorAdiantamento = valor("VALOR_ADIANTAMENTO");
        e.Resarcido = valor("T_RESARCIDO");
        e.CompensadoPorVencimentos = valor("COMPENSADO_VENCIMENTOS");
        // The query counts the occurrences; one is enough, and more make no difference.
        e.TemOcorrenciaAdiantamento = valor("OCORRENCIAS_ADIANTAMENTO") > 0;
        // Null is not the same as zero here: it means that the title has no invoice of its own or
        // that due dates name the title. The field then keeps its default instead of receiving an
        // amount.
        if (!Q_Total.FieldByName("TOTAL_NOTA_UNICA").IsNull())
            e.TotalNotaUnica = valor("TOTAL_NOTA_UNICA");
        e.CompensadoPorPagamentos = valor("COMPENSADO_PAGAMENTOS");
        // The query's CASE gives 1 or 0, so the comparison with 1 covers both outcomes.
        e.AdiantamentoValido = valor("VALIDO") == 1;
    }
    // From here on c is the result and hides the context member, so anything needed from the title
    // must be read above this line.
    const Compensacao c = CalculaCompensacao(e);
    lblValorAdiantamento->SetCaption(sys::formatFloat(kFormatoTotal, c.Valor));
    lblCompensado->SetCaption(sys::formatFloat(kFormatoTotal, c.Compensado));
    lblResarcido->SetCaption(sys::formatFloat(kFormatoTotal, c.Resarcido));
    lblSaldo->SetCaption(sys::formatFloat(kFormatoTotal, c.Saldo));
}

// Loads the invoices of the current title. Changing desvinculaNotas does not refresh the list by
// itself; this has to be called afterwards.
void TituloPagarAbaNotas::ReabreNotasEntrada()
{
    Q_NotaEntrada.Close();
    // The key -1 brings up an empty list while the query is still open, so its AfterOpen handler
    // runs, disables the attachments button and sets the sum to zero.
    Q_NotaEntrada.ParamByName("CHAVE").SetValue(
        desvinculaNotas ? Variant(-1.0) : c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_NotaEntrada.Open();
}

// ---- the tab's buttons: the due dates and the attachments of the selected invoice ----

void TituloPagarAbaNotas::B_VencimentosClick(ui::Component*)
{
    // The button stays enabled without invoices, so the case of no selected row is caught here.
    if (!Q_NotaEntrada.Active() || Q_NotaEntrada.IsEmpty())
        return;
    const double nota = Numero(Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant());
    // A number below 1 is not taken as an invoice key, and no window is opened.
    if (nota < 1)
        return;
    // The window learns which invoice to show from this field, so it is set before ShowModal,
    // which returns when the user closes the window.
    ComDialogo(F_Titulo_Pagar_Vencimentos_Notas_Entrada, &c.Dono, [&](TF_Titulo_Pagar_Vencimentos_Notas_Entrada& v) {
        v.pb_Sequencial_Nota_Entrada = static_cast<int>(nota);
        v.ShowModal();
    });
}

// Opens the attachments of the selected invoice, or tells the user that it has none.
void TituloPagarAbaNotas::B_AnexosNotaClick(ui::Component*)
{
    // The enabled state is checked as well as the rows, so a direct call to the handler obeys the
    // same condition as a click on the button.
    if (!B_AnexosNota->Enabled() || !Q_NotaEntrada.Active() || Q_NotaEntrada.IsEmpty())
        return;
    const Variant nota = Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant();
    ComDialogo<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(
        &c.Dono, [&](TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada& v) {
            // AbreAnexos runs before the window is shown, and its result decides between the
            // window and the warning; an invoice without attachments thus never shows an empty
            // window.
            if (v.AbreAnexos(nota))
                v.ShowModal();
            else
                ui::MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", ui::MsgDlgType::Warning,
                               ui::mbOK);
        });
}

} // namespace zepta::payables
