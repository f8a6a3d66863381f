/*
 * Shows two lists for one entry invoice: the attachments reachable from it, and the titles that
 * stand for its due dates. The first form is filled by AbreAnexos, which takes the invoice key and
 * tells whether there is anything to show; a click on a file name then passes the row's key to
 * AbreArquivoAnexo. The second form queries when it is shown, so its key,
 * pb_Sequencial_Nota_Entrada, has to be set before that. Both run their query again for each
 * request and write nothing.
 */
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "module/common/U_Consulta.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
using platform::db::Variant;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

namespace {

// The invoice's own attachments; those of its titles when the invoice has no due dates (titles of a
// settlement's forms of payment aside); those of the titles its due dates point at; and those of
// the titles that pay the settlements the invoice belongs to.
const char* const kNotaEntradaAnexos = R"(SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,
  A.ID_NOTA_ENTRADA_ANEXOS, A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO
FROM ZEPTA_MAT.NOTA_ENTRADA_ANEXOS A
WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, T.SEQUENCIAL_NOTA_ENTRADA,
  X.ID_TITULO_PAGAR_ANEXOS
FROM ZEPTA_FIN.TITULO_PAGAR T
  JOIN ZEPTA_FIN.TITULO_PAGAR_ANEXOS X ON X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)
  AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP
                   WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT 'T', 'Título - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, V.SEQUENCIAL_NOTA_ENTRADA,
  X.ID_TITULO_PAGAR_ANEXOS
FROM ZEPTA_MAT.VENCIMENTOS_NOTA V
  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR
  JOIN ZEPTA_FIN.TITULO_PAGAR_ANEXOS X ON X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, AN.SEQUENCIAL_NOTA_ENTRADA,
  X.ID_TITULO_PAGAR_ANEXOS
FROM ZEPTA_PEC.ACERTO_NOTA_FISCAL AN
  JOIN ZEPTA_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO
  JOIN ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP ON FP.ID_ACERTO = A.ID_ACERTO
  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = FP.SEQUENCIAL_TITULO_PAGAR
  JOIN ZEPTA_FIN.TITULO_PAGAR_ANEXOS X ON X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
WHERE AN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)";

// The invoice's own titles when it has no due dates, and the titles its due dates point at.
const char* const kVencimentosNotaEntrada = R"(SELECT /* PRG #7927 */
  DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', 'Adiantamentos', 'D', 'Outras Despesas',
         'P', 'Previsões', 'C', 'Acadêmico', 'O', 'Conversão', 'L', 'Folha de Pagamento') ORIGEM,
  T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,
  T.VALOR, ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, SYSDATE) VALOR_ABERTO,
  ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO
FROM ZEPTA_FIN.TITULO_PAGAR T
  LEFT JOIN ZEPTA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
WHERE (T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
       AND NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V
                        WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA))
   OR EXISTS (SELECT 1 FROM ZEPTA_MAT.VENCIMENTOS_NOTA V
               WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
                 AND V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
ORDER BY T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR)";

} // namespace

// The constructor only prepares the query and wires the grid; no rows are read until AbreAnexos
// supplies the key.
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(ui::Component* owner)
    : TF_Single_Form(owner)
{
    SetName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
    SetCaption("Titulo Pagar Detalhe Anexos Nota Entrada");
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(DBGrid1, somenteLeitura), "DBGrid1", "", "", "", Fill(8, 90),
               When(&ui::TDBGrid::OnCellClick, &F::DBGrid1CellClick)},
          },
          Flush());
    // The parts are joined with UNION ALL, which removes no duplicates, so the two NOT EXISTS
    // tests of the second part keep its titles from coming back through the due dates or the
    // settlements. Column names come from the first SELECT: the later parts must keep the same
    // order and number of columns, with the attachment's key last, as ID_ANEXO.
    PreparaConsulta(Q_NotaEntradaAnexos, "Q_NotaEntradaAnexos", kNotaEntradaAnexos);
    DS_NotaEntradaAnexos.SetDataSet(&Q_NotaEntradaAnexos);
    DBGrid1->SetDataSource(&DS_NotaEntradaAnexos);
    // TIPO and ID_ANEXO have no column here, yet the click handler reads them from the current
    // row, so they must stay in the query.
    DBGrid1->AddColumn("ORIGEM", "Origem").Width = 140;
    DBGrid1->AddColumn("DESCRICAO", "Descrição").Width = 280;
    DBGrid1->AddColumn("NOME_ARQUIVO", "Arquivo").Width = 200;
}

// Returns false when the invoice has no attachment by any of the query's paths; the query stays
// open either way.
bool TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreAnexos(const Variant& sequencialNotaEntrada)
{
    // An open query keeps the rows of the previous invoice, so it is closed before the key changes
    // and opened again to read the new ones.
    Q_NotaEntradaAnexos.Close();
    Q_NotaEntradaAnexos.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(sequencialNotaEntrada);
    Q_NotaEntradaAnexos.Open();
    return !Q_NotaEntradaAnexos.IsEmpty();
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::DBGrid1CellClick(ui::TColumn& Column)
{
    db::Query& q = Q_NotaEntradaAnexos;
    // The test is on the field name, not the title "Arquivo": the heading can change freely, but
    // the field name must match the one given to AddColumn. Clicks on other columns, or on a grid
    // without rows, do nothing.
    if (Column.FieldName != "NOME_ARQUIVO" || !q.Active() || q.IsEmpty())
        return;
    // ID_ANEXO alone is ambiguous, because the rows mix keys of two tables. With ID_ANEXO 12, TIPO
    // 'N' reads attachment 12 of the entry invoice and 'T' reads attachment 12 of a title.
    AbreArquivoAnexo(q.FieldByName("TIPO").AsString() == "N" ? kArquivoAnexoNota : kArquivoAnexoTitulo,
                     q.FieldByName("ID_ANEXO").AsVariant());
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(ui::Component* owner)
    : TF_Single_Form5(owner)
{
    SetName("F_Titulo_Pagar_Vencimentos_Notas_Entrada");
    SetCaption("Vencimentos da Nota de Entrada");
    // The global follows the latest instance built, which is why the destructor clears it only
    // when it still points at the one being destroyed.
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = this;
    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(DBGrid1, somenteLeitura), "DBGrid1", "", "", "", Fill(8, 110)},
          },
          Flush());
    // Due dates take precedence over the invoice's own titles: if titles 1 and 2 carry the
    // invoice's key but its one due date points at title 7, only 7 is listed; without due dates, 1
    // and 2 are. EXISTS rather than a join keeps a title named by two due dates on a single line.
    // The open value is worked out as of SYSDATE, so it can differ from one showing to the next.
    // An origin letter not listed in DECODE leaves the column blank.
    PreparaConsulta(Q_VencimentosNotaEntrada, "Q_VencimentosNotaEntrada", kVencimentosNotaEntrada);
    // The formats are set on the fields after each opening, when the result's columns are there to
    // be found. 1234.5 is shown with a thousands separator and two decimals; renaming one of these
    // columns in the query means changing it here and in the grid's list too.
    Q_VencimentosNotaEntrada.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            d.FieldByName(c).SetDisplayFormat(",0.00");
        for (const char* c : {"DATA_EMISSAO", "DATA_VENCIMENTO"})
            d.FieldByName(c).SetDisplayFormat("dd/mm/yyyy");
    };
    DS_VencimentosNotaEntrada.SetDataSet(&Q_VencimentosNotaEntrada);
    DBGrid1->SetDataSource(&DS_VencimentosNotaEntrada);
    colunasDe(*DBGrid1,
              {
                  {"ORIGEM", "Origem", 120},
                  {"SEQUENCIAL_TITULO_PAGAR", "Chave", 60},
                  {"CODIGO_ESPECIE", "Espécie", 55},
                  {"DESCRICAO", "Descrição", 140},
                  {"NUMERO_TITULO", "Número", 90},
                  {"DATA_EMISSAO", "Emissão", 80},
                  {"DATA_VENCIMENTO", "Vencimento", 80},
                  {"VALOR", "Valor", 90},
                  {"VALOR_ABERTO", "Valor Aberto", 90},
                  {"VALOR_LIQUIDADO", "Valor Liquidado", 95},
              });
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::~TF_Titulo_Pagar_Vencimentos_Notas_Entrada()
{
    if (F_Titulo_Pagar_Vencimentos_Notas_Entrada == this)
        F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;
}

// The form can be shown again for another invoice: each showing closes the query, takes the key's
// current value and reads the rows afresh.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(ui::Component* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    Q_VencimentosNotaEntrada.Close();
    Q_VencimentosNotaEntrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsInteger(pb_Sequencial_Nota_Entrada);
    Q_VencimentosNotaEntrada.Open();
}

} // namespace zepta::payables
