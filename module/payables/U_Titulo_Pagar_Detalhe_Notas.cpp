// The title detail's "Nota Entrada" tab: the entry invoices behind the title (its own invoice,
// the invoices whose due dates it pays, and those of the cattle settlements it is a form of
// payment of).
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/TituloPagarControles.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/ui/Menus.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

namespace {

// Three sources joined by UNION ALL, kept apart by the NOT EXISTS tests: the title's own invoice
// only when that invoice has no due dates, the due dates paid by the title, and the invoices of
// its settlements. Without those tests an invoice could be listed twice. For an invoice of 1000
// with two due dates of 500, one paid by this title, the second part shows 1000 as total and 500
// as paid. Column names come from the first SELECT, and :CHAVE stands in all three parts.
const char* const kNotaEntrada =
    R"(SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA NOTA_ENTRADA, N.ESPECIE,
  N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO, CAST(NULL AS VARCHAR2(100)) DESC_CATEGORIA, N.VALOR_TOTAL,
  N.VALOR_TOTAL VALOR_PAGO, DECODE(T.ORIGEM, 'A', T.VALOR, 0) ADIANTAMENTO,
  SUBSTR(ZEPTA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA
FROM ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_MAT.NOTA_ENTRADA N
WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE
  AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
  CAST(NULL AS VARCHAR2(100)), N.VALOR_TOTAL, V.VALOR_PAGO,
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
  CAST(NULL AS VARCHAR2(100)), N.VALOR_TOTAL, N.VALOR_TOTAL, A.VALOR_ADIANTAMENTO,
  A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA_ACERTO, 'DD/MM/YYYY')
FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP, ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_NOTA_FISCAL AN, ZEPTA_MAT.NOTA_ENTRADA N
WHERE FP.SEQUENCIAL_TITULO_PAGAR = :CHAVE
  AND A.ID_ACERTO = FP.ID_ACERTO
  AND AN.ID_ACERTO = A.ID_ACERTO
  AND N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA)";

} // namespace

// Rows run from parent to child: the tab, the button group on it, then the buttons and the grid.
// The names given here are the ones later rows and the Clicks binding in criaNotas refer to.
ui::table::Table TF_Titulo_Pagar_Detalhe::linhasNotas()
{
    using namespace ui::table;
    return {
        {New(TS_NotaEntrada), "TS_NotaEntrada", "PageControl1", "Nota Entrada"},
        {Group(), "grpBotoesNota", "TS_NotaEntrada", "", "", Line()},
        {New(B_Vencimentos, botaoDeLista), "B_Vencimentos", "grpBotoesNota", "&Vencimentos",
         "Vencimentos da Nota de Entrada", Beside(), On(&TF_Titulo_Pagar_Detalhe::B_VencimentosClick)},
        {New(B_AnexosNota, botaoDeLista), "B_AnexosNota", "grpBotoesNota", " &Anexos", "Anexos da Nota de Entrada",
         Beside(), On(&TF_Titulo_Pagar_Detalhe::B_AnexosNotaClick)},
        {Spring(), "", "grpBotoesNota", "", "", Beside()},
        {New(DBGridNotaEntrada, somenteLeitura), "DBGridNotaEntrada", "TS_NotaEntrada", "", "", Fill(6, 80)},
    };
}

// Prepares the query, grid and menu once; the rows are read later by ReabreNotasEntrada. It uses
// the grid and the attachments button directly, so the controls of linhasNotas must already exist.
void TF_Titulo_Pagar_Detalhe::criaNotas()
{
    PreparaConsulta(Q_NotaEntrada, "Q_NotaEntrada", kNotaEntrada);
    // " &Anexos" exactly while there are invoices, set again after every move.
    Q_NotaEntrada.AfterScroll = [this](db::DataSet& d) { B_AnexosNota->SetEnabled(!d.IsEmpty()); };
    // Repeats the button's state because an open that returns no rows must disable it too, and
    // sets the formats again at each reopening. With ",0.00" a value of 1234.5 shows thousands
    // separated and two decimals.
    Q_NotaEntrada.AfterOpen = [this](db::DataSet& d) {
        B_AnexosNota->SetEnabled(!d.IsEmpty());
        for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
            d.FieldByName(c).SetDisplayFormat(",0.00");
        for (const char* c : {"DATA_ENTRADA", "DATA_EMISSAO"})
            d.FieldByName(c).SetDisplayFormat("dd/mm/yyyy");
    };
    DS_NotaEntrada.SetDataSet(&Q_NotaEntrada);
    DBGridNotaEntrada->SetDataSource(&DS_NotaEntrada);
    // `campo` must match a column name of the query's first SELECT, as the names in the other two
    // parts do not reach the result.
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {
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
    };
    // AddColumn returns the new column, so its width is set in the same step; the grid shows the
    // columns in the order of the array.
    for (const auto& c : colunas)
        DBGridNotaEntrada->AddColumn(c.campo, c.titulo).Width = c.largura;
    PopupNotaEntrada = ui::Make<ui::TPopupMenu>(this, "PopupNotaEntrada");
    Vencimentos1 = PopupNotaEntrada->AddItem("Vencimentos1", "&Vencimentos", ui::TextToShortCut("Alt+V"));
    DBGridNotaEntrada->SetPopupMenu(PopupNotaEntrada);
    using namespace ui::table;
    // The menu item clicks the button instead of having a handler of its own, so both paths run
    // the same code. The binding goes by name and therefore follows the creation of the item.
    Build(*this, {Bind("Vencimentos1", Clicks("B_Vencimentos"))});
}

// Reads the invoices again for the current title. The close comes first because the new key takes
// effect only when the query is next opened.
void TF_Titulo_Pagar_Detalhe::ReabreNotasEntrada()
{
    Q_NotaEntrada.Close();
    // With desvinculaNotas_ set the key is -1, meant to match no title: the query still opens, the
    // grid is empty and AfterOpen disables the attachments button. A null key also gives no rows,
    // since in SQL nothing equals null.
    Q_NotaEntrada.ParamByName("CHAVE").SetValue(
        desvinculaNotas_ ? Variant(-1.0) : MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_NotaEntrada.Open();
}

} // namespace zepta::payables
