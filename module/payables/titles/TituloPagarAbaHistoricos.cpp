/*
 * Shows three read-only lists about the open title: the advances that paid it, its cancelled
 * electronic payments and its cancelled settlements. Each list is a query behind a data source and
 * a grid, and all three queries take the title's key as the parameter CHAVE. The calls have an
 * order: the table's rows make the grids, criaHistoricos prepares the queries and ties them to the
 * grids, and ReabreHistoricos can then run for each title shown. That last step also adds up the
 * advances and hides two of the tabs when they have no rows.
 */
#include "module/payables/titles/TituloPagarAbaHistoricos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/LocalFormat.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The parameter CHAVE is the title that was paid, but the column CHAVE is the advance that paid
// it, as are the number, value and settlement date. VALOR_PAGO is the part used on this title: an
// advance of 1000 that covered 300 shows both figures. The outer join keeps advances whose
// supplier is not found.
const char* const kTitulosAdiantamento =
    "SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR CHAVE, A.NUMERO_TITULO, A.VALOR VALOR_TITULO, A.DATA_BAIXA,"
    " F.RAZAO_SOCIAL FORNECEDOR, P.VALOR_PAGO"
    " FROM ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P, ZEPTA_FIN.TITULO_PAGAR A, ZEPTA_MAT.FORNECEDOR F"
    " WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO"
    " AND F.CODIGO_FORNECEDOR(+) = A.CODIGO_FORNECEDOR ORDER BY A.SEQUENCIAL_TITULO_PAGAR";

// DECODE ends with H.RETORNO as its default, so a return code outside the four listed is shown as
// stored instead of blank.
const char* const kCancelamentoPagFor =
    "SELECT /*PRG #4044*/ H.SEQUENCIAL_TITULO_PAGAR CHAVE, H.NUMERO_PAGAMENTO, H.DATA_PAGAMENTO, H.MODALIDADE,"
    " DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado', H.RETORNO) RETORNO,"
    " H.DATA_BAIXA, H.USUARIO, H.DATA FROM ZEPTA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H"
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = :CHAVE ORDER BY H.DATA DESC";

// ID_DOCUMENTO alone does not select the rows: the TIPO = 'P' test keeps out rows of another type
// that carry the same number.
const char* const kCancelamentoBaixa =
    "SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.USUARIO, H.DATA, H.VALOR FROM ZEPTA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H"
    " WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :CHAVE ORDER BY H.DATA_CRIACAO DESC";

} // namespace

TituloPagarAbaHistoricos::TituloPagarAbaHistoricos(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

// Makes the three sheets with empty grids; columns and data come later from criaHistoricos. The
// total is a plain label bound to no field, so it shows a figure only after ReabreHistoricos has
// written it.
ui::table::Table TituloPagarAbaHistoricos::linhasHistoricos()
{
    using namespace ui::table;
    return {
        {New(TS_TitulosAdiantamento), "TS_TitulosAdiantamento", "PageControl1", "Títulos de Adiantamento"},
        {New(DBGridTitulosAdiantamento, somenteLeitura), "DBGridTitulosAdiantamento", "TS_TitulosAdiantamento", "", "",
         Fill(6, 80)},
        {Group(), "grpTotalAdiantamento", "TS_TitulosAdiantamento", "", "", Line()},
        {Spring(), "", "grpTotalAdiantamento", "", "", Beside()},
        {New(Label_TotalPagoAdiantamento), "Label_TotalPagoAdiantamento", "grpTotalAdiantamento", "Total Pago", "",
         Beside()},
        {New(lblTotalPagoAdiantamento), "lblTotalPagoAdiantamento", "grpTotalAdiantamento", "", "", Beside(14)},
        {New(TS_CancelamentoPagFor), "TS_CancelamentoPagFor", "PageControl1", "Histórico Cancelamento PagFor"},
        {New(Label_CancelamentoPagFor), "Label_CancelamentoPagFor", "TS_CancelamentoPagFor", "Cancelamento", "",
         Line()},
        {New(DBGridCancelamentoPagFor, somenteLeitura), "DBGridCancelamentoPagFor", "TS_CancelamentoPagFor", "", "",
         Fill(6, 80)},
        {New(TS_CancelamentoBaixa), "TS_CancelamentoBaixa", "PageControl1", "Hist. Cancelamento Baixa"},
        {New(DBGridCancelamentoBaixa, somenteLeitura), "DBGridCancelamentoBaixa", "TS_CancelamentoBaixa", "", "",
         Fill(6, 80)},
    };
}

// Needs the grids already made, since it dereferences them. The data sources keep the addresses of
// this object's queries and the grids those of the data sources, so the object must stay in place
// while the grids are in use.
void TituloPagarAbaHistoricos::criaHistoricos()
{
    PreparaConsulta(Q_TitulosAdiantamento, "Q_TitulosAdiantamento", kTitulosAdiantamento);
    // The format is set after opening because the fields are looked up in the opened dataset, and
    // it is applied again on each reopening.
    Q_TitulosAdiantamento.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"VALOR_TITULO", "VALOR_PAGO"})
            d.FieldByName(c).SetDisplayFormat(",0.00;-,0.00");
    };
    DS_TitulosAdiantamento.SetDataSet(&Q_TitulosAdiantamento);
    DBGridTitulosAdiantamento->SetDataSource(&DS_TitulosAdiantamento);
    colunasDe(*DBGridTitulosAdiantamento,
              {{"CHAVE", "Chave", 70},
               {"NUMERO_TITULO", "Número Título", 100},
               {"VALOR_TITULO", "Valor Título", 90},
               {"DATA_BAIXA", "Data Baixa", 90},
               {"FORNECEDOR", "Fornecedor", 200},
               {"VALOR_PAGO", "Valor Pago", 90}});
    // This list has no amount column, so it needs no AfterOpen step.
    PreparaConsulta(Q_HistoricoCancelamentoPagFor, "Q_HistoricoCancelamentoPagFor", kCancelamentoPagFor);
    DS_HistoricoCancelamentoPagFor.SetDataSet(&Q_HistoricoCancelamentoPagFor);
    DBGridCancelamentoPagFor->SetDataSource(&DS_HistoricoCancelamentoPagFor);
    colunasDe(*DBGridCancelamentoPagFor,
              {{"CHAVE", "Chave", 70},
               {"NUMERO_PAGAMENTO", "Número Pagamento", 110},
               {"DATA_PAGAMENTO", "Data Pagamento", 100},
               {"MODALIDADE", "Modalidade", 140},
               {"RETORNO", "Retorno", 80},
               {"DATA_BAIXA", "Data Baixa", 90},
               {"USUARIO", "Usuário", 90},
               {"DATA", "Data", 90}});
    PreparaConsulta(Q_HistoricoCancelamento, "Q_HistoricoCancelamento", kCancelamentoBaixa);
    Q_HistoricoCancelamento.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("VALOR").SetDisplayFormat("##,###,##0.00");
    };
    DS_HistoricoCancelamento.SetDataSet(&Q_HistoricoCancelamento);
    DBGridCancelamentoBaixa->SetDataSource(&DS_HistoricoCancelamento);
    // The headings give the two dates their meaning: DATA_CRIACAO is when the settlement was
    // cancelled, DATA the settlement itself.
    colunasDe(*DBGridCancelamentoBaixa,
              {{"DATA_CRIACAO", "Cancelamento", 130},
               {"USUARIO", "Usuário", 100},
               {"DATA", "Baixa", 90},
               {"VALOR", "Valor", 100}});
}

// Runs the three queries again for the title now in the row and refreshes what depends on them. A
// null key matches no row, which leaves the lists empty, the total at zero and the first two tabs
// hidden.
void TituloPagarAbaHistoricos::ReabreHistoricos()
{
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    for (db::Query* q : {&Q_TitulosAdiantamento, &Q_HistoricoCancelamentoPagFor, &Q_HistoricoCancelamento}) {
        // Closed before the parameter changes, so that Open runs the query for the new key instead
        // of keeping the previous title's rows.
        q->Close();
        q->ParamByName("CHAVE").SetValue(chave);
        q->Open();
    }
    double total = 0;
    // Adding up moves the grid's own cursor, so First is called again afterwards to put the user
    // back on the first row. Payments of 300 and 150.50 give a total of 450.50.
    for (Q_TitulosAdiantamento.First(); !Q_TitulosAdiantamento.Eof(); Q_TitulosAdiantamento.Next())
        total += Numero(Q_TitulosAdiantamento.FieldByName("VALOR_PAGO").AsVariant());
    Q_TitulosAdiantamento.First();
    lblTotalPagoAdiantamento->SetCaption(sys::formatFloat(",0.00;-,0.00", total));
    // The advances used and the cancelled electronic payments have a tab only when there are some.
    TS_TitulosAdiantamento->SetTabVisible(!Q_TitulosAdiantamento.IsEmpty());
    // The cancelled settlements tab is not switched here, so it does not disappear when its list
    // is empty.
    TS_CancelamentoPagFor->SetTabVisible(!Q_HistoricoCancelamentoPagFor.IsEmpty());
}

} // namespace zepta::payables
