/*
 * Shows the title's payment history with its settled and open values by currency, and prints them.
 * One SQL text, built by criaPagamentos once the controls exist, feeds both the grid and the total
 * of payments without a modality, which runs on a query of its own. ReabreHistoricoPagamento binds
 * the title and the server's date, opens Q_Baixa, and then has CaptionsMoeda add up its rows and
 * fill the currency panels. The printed report takes its rows from Q_Baixa and its totals from the
 * panels' captions, so the panels must be filled before printing.
 */
#include "module/payables/titles/TituloPagarAbaPagamentos.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_Preview.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarHistoricoRegras.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_TituloPagarHistoricoRelatorio.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Dialogs.h"

#include <map>
#include <vector>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The columns of a payment row of the history; `p` the payment, `mb` its bank movement.
std::string ColunasPagamento(const std::string& p, const char* estorno, const std::string& data,
                             const std::string& usuario, const std::string& criacao)
{
    // The first SELECT of the union names the columns and the others match it by position, so a
    // column added, dropped or moved here must change in FonteFatura too. The flag, dates and user
    // come in as SQL expressions, which lets one text serve the payment as it was and its
    // reversal. Null amounts count as 0: a fine of 2 with no interest gives ACRESCIMOS 2.
    return std::string("SELECT ") + estorno + " ESTORNO, 'Aprovado' SITUACAO, " + data + " DATA, " + p +
        ".CODIGO_TIPO_BAIXA, " + usuario + " USUARIO, " + criacao +
        " DATA_CRIACAO,\n"
        "  AG.CODIGO_BANCO, AG.NUMERO_AGENCIA CODIGO_AGENCIA, CC.NUMERO_CONTA,\n"
        "  '(' || MB.ESPECIE || ') ' || MB.DOCUMENTO DOCUMENTO,\n"
        "  NVL(" +
        p + ".MULTA, 0) + NVL(" + p + ".JUROS, 0) ACRESCIMOS, NVL(" + p + ".DESCONTO, 0) + NVL(" + p +
        ".ABATIMENTO, 0) DESCONTOS,\n"
        "  " +
        p + ".VALOR_LIQUIDO, " + p + ".VALOR_BRUTO, " + p +
        ".DESCONTO_DIARIO, DECODE(MB.CONCILIADO, 1, '*', NULL) CONCILIADO,\n"
        "  I.CODIGO_INDICE CODIGO_MOEDA, I.CIFRA, " +
        p + ".VALOR_COTACAO, " + p + ".OBSERVACAO, MB.ID_MOVIMENTO_BANCARIO\n";
}

// The bank movement `movimento`, its account and agency, and the payment's currency.
std::string JuncoesPagamento(const std::string& p, const std::string& movimento)
{
    // Left joins keep a payment that has no bank movement. CONFIG_ZEPTA is joined without a key,
    // so it must hold a single row: two would double the payments. It also has to come before
    // INDICE, whose condition reads CZ for the last fallback: the payment's currency, then the
    // movement's, then the national one.
    return "  LEFT JOIN ZEPTA_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO = " + movimento +
        "\n"
        "  LEFT JOIN ZEPTA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE\n"
        "  LEFT JOIN ZEPTA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
        "  LEFT JOIN ZEPTA.CONFIG_ZEPTA CZ ON 1 = 1\n"
        "  LEFT JOIN ZEPTA_FIN.INDICE I ON I.CODIGO_INDICE = NVL(" +
        p + ".CODIGO_INDICE, NVL(MB.CODIGO_INDICE, CZ.MOEDA_NACIONAL))\n";
}

// An invoice settlement of `tabela` (approved, or awaiting approval): its document is the
// settling title, or the return invoice whose rebate title it was; its currency the title's when
// that is the configuration's first foreign one, else the national one.
std::string FonteFatura(const char* tabela, const char* situacao, const char* condicao)
{
    // The 21 values stand in the order of ColunasPagamento, with 0 or NULL where a settlement has
    // no bank data. The NULL in last place, the movement id, keeps these rows out of the ranking
    // of payment currencies in CaptionsMoeda. `condicao` is appended to the WHERE, so it must be
    // empty or start with a space and AND.
    return std::string("SELECT 0, '") + situacao +
        "', F.DATA_PAGAMENTO, F.CODIGO_TIPO_BAIXA, F.USUARIO, F.DATA_CRIACAO, 0, NULL, NULL,\n"
        "  CASE WHEN ND.NUMERO_NOTA IS NOT NULL THEN '(DEV-NF: ' || ND.NUMERO_NOTA || ')'\n"
        "       ELSE '(' || EF.CODIGO_ESPECIE || ') ' || TF.NUMERO_TITULO END,\n"
        "  NVL(F.ACRESCIMO, 0), NVL(F.DESCONTO, 0), F.VALOR_LIQUIDO, F.VALOR_BRUTO, 0, NULL,\n"
        "  I.CODIGO_INDICE, I.CIFRA, NULL, F.OBSERVACAO, NULL\n"
        "FROM " +
        tabela +
        " F\n"
        "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR\n"
        "  LEFT JOIN ZEPTA.CONFIG_ZEPTA CZ ON 1 = 1\n"
        "  LEFT JOIN ZEPTA_FIN.TITULO_PAGAR TF ON TF.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_FATURA\n"
        "  LEFT JOIN ZEPTA_FIN.ESPECIE_TITULO EF ON EF.SEQUENCIAL_ESPECIE_TITULO = TF.SEQUENCIAL_ESPECIE_TITULO\n"
        "  LEFT JOIN ZEPTA_MAT.NOTA_DEVOLUCAO_ABATIMENTO NDA ON NDA.SEQUENCIAL_TITULO_PAGAR = "
        "F.SEQUENCIAL_TITULO_FATURA\n"
        "  LEFT JOIN ZEPTA_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_DEVOLUCAO = NDA.SEQUENCIAL_NOTA_DEVOLUCAO\n"
        "  LEFT JOIN ZEPTA_FIN.INDICE I ON I.CODIGO_INDICE =\n"
        "      CASE WHEN T.CODIGO_INDICE = CZ.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE CZ.MOEDA_NACIONAL END\n"
        "WHERE F.SEQUENCIAL_TITULO_PAGAR = :CHAVE" +
        condicao + "\n";
}

// The history: payments not reversed (the marker line lets a caller narrow them), invoice
// settlements, settlements awaiting approval, and each reversed payment twice: as it was, and as
// its reversal (dated by the reversal). The open value and the settled sum stand on every row.
std::string SqlBaixa()
{
    // Inner joins, so the two branches that use them return reversed payments only. The NOT EXISTS
    // of the first branch leaves out those same payments, which would otherwise be listed there as
    // well.
    const std::string reverso =
        "  JOIN ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET ON ET.ID_PAGAMENTO_TITULO = "
        "P.ID_PAGAMENTO_TITULO\n"
        "  JOIN ZEPTA_FIN.ESTORNO_PAGAMENTO E ON E.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO\n";
    return "SELECT /*PRG #4044*/ X.*,\n"
           "  SUM(CASE WHEN X.SITUACAO = 'Aprovado' THEN DECODE(X.ESTORNO, 0, 1, -1) * NVL(X.VALOR_LIQUIDO, 0)"
           " ELSE 0 END) OVER () VALOR_LIQUIDADO,\n"
           "  (SELECT CASE WHEN NVL(T.CODIGO_INDICE, CZ.MOEDA_NACIONAL) <> CZ.MOEDA_NACIONAL\n"
           "     THEN (T.VALOR - ROUND(ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE,"
           " T.CODIGO_INDICE), 2))\n"
           "          * ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)\n"
           "     ELSE ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) END\n"
           "     FROM ZEPTA_FIN.TITULO_PAGAR T JOIN ZEPTA.CONFIG_ZEPTA CZ ON 1 = 1\n"
           "    WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE) VALOR_ABERTO\n"
           "FROM (\n" +
        ColunasPagamento("PAGAMENTO_TITULO", "0", "PAGAMENTO_TITULO.DATA_PAGAMENTO", "PAGAMENTO_TITULO.USUARIO",
                         "PAGAMENTO_TITULO.DATA_CRIACAO") +
        "FROM ZEPTA_FIN.PAGAMENTO_TITULO PAGAMENTO_TITULO\n" +
        JuncoesPagamento("PAGAMENTO_TITULO", "PAGAMENTO_TITULO.ID_MOVIMENTO_BANCARIO") +
        "WHERE PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
        "/*FILTRO*/\n"
        "  AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET\n"
        "                   WHERE ET.ID_PAGAMENTO_TITULO = PAGAMENTO_TITULO.ID_PAGAMENTO_TITULO)\n"
        "UNION ALL\n" +
        FonteFatura("ZEPTA_FIN.PAGAMENTO_FATURA", "Aprovado", "") + "UNION ALL\n" +
        FonteFatura("ZEPTA_GER.PAGAMENTO_FATURA_WF", "Aguardando Aprovação", " AND F.SITUACAO = 'P'") + "UNION ALL\n" +
        ColunasPagamento("P", "0", "P.DATA_PAGAMENTO", "P.USUARIO", "P.DATA_CRIACAO") +
        "FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n" + reverso + JuncoesPagamento("P", "E.ID_MOVIMENTO_ESTORNADO") +
        "WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
        "UNION ALL\n" +
        ColunasPagamento("P", "1", "E.DATA_ESTORNO", "NVL(E.USUARIO, P.USUARIO)",
                         "NVL(E.DATA_CRIACAO, E.DATA_ESTORNO)") +
        "FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n" + reverso + JuncoesPagamento("P", "E.ID_MOVIMENTO_GERADO") +
        "WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
        ") X\n"
        "ORDER BY X.DATA, X.DATA_CRIACAO";
}

// The symbols come from subqueries, so a currency with no row in INDICE gives a null symbol and
// the configuration row still comes back. CODIGO_INDICE is the title's currency, bound on each
// call of CaptionsMoeda.
const char* const kConfigZepta =
    "SELECT /*PRG #4044*/ NVL(C.CONTA_MOEDA_INTERNACIONAL, 0) CONTA_MOEDA_INTERNACIONAL, C.MOEDA_NACIONAL,"
    " C.MOEDA_ESTRANGEIRA1, C.MOEDA_ESTRANGEIRA2,"
    " (SELECT I.CIFRA FROM ZEPTA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA_NACIONAL,"
    " (SELECT I.CIFRA FROM ZEPTA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,"
    " (SELECT I.CIFRA FROM ZEPTA_FIN.INDICE I WHERE I.CODIGO_INDICE = :CODIGO_INDICE) CIFRA_TITULO"
    " FROM ZEPTA.CONFIG_ZEPTA C";

const char* const kFormatoValor = "##,###,##0.00";

std::string Formata(double v) { return sys::formatFloat(",0.00", v); }

} // namespace

TituloPagarAbaPagamentos::TituloPagarAbaPagamentos(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

ui::table::Table TituloPagarAbaPagamentos::linhasPagamentos()
{
    using namespace ui::table;
    using A = TituloPagarAbaPagamentos;
    // The DBText controls are bound to a field, while the lbl labels made with `numero` stay blank
    // until CaptionsMoeda or MostraPaineisMoeda writes them. The captions with XXXX are
    // placeholders that CaptionsMoeda replaces.
    const auto valor = [](const char* campo) {
        return [f = std::string(campo)](ui::TDBText& t) {
            t.SetDataField(f);
            t.SetAutoSize(false);
            t.SetAlignment(ui::Alignment::RightJustify);
        };
    };
    const auto numero = [](ui::TLabel& l) {
        l.SetAutoSize(false);
        l.SetAlignment(ui::Alignment::RightJustify);
    };
    return {
        {New(TS_HistoricoPagamento), "TS_HistoricoPagamento", "PageControl1", "Histórico Pagamento"},
        {Group(), "grpBotoesHistorico", "TS_HistoricoPagamento", "", "", Line()},
        {New(B_ImprimeHistorico, botaoDeLista), "B_ImprimeHistorico", "grpBotoesHistorico", "Im&prime",
         "Imprime o Histórico de Pagamento", Beside(), On(*this, &A::B_ImprimeHistoricoClick)},
        {Spring(), "", "grpBotoesHistorico", "", "", Beside()},
        {New(DBGridBaixa, somenteLeitura), "DBGridBaixa", "TS_HistoricoPagamento", "", "", Fill(5, 80),
         When(&ui::TDBGrid::OnDrawColumnCell, *this, &A::DBGridBaixaDrawColumnCell)},
        {Group(), "grpPaineisMoeda", "TS_HistoricoPagamento", "", "", Line(), {}, Across()},
        {New(GB_Legenda), "GB_Legenda", "grpPaineisMoeda", "Legenda", "", Line()},
        {New(Label_LegendaLiquidacao), "Label_LegendaLiquidacao", "GB_Legenda", "Liquidação", "", Line()},
        {New(Label_LegendaEstorno, [](ui::TLabel& l) { l.Font().SetColor(ui::clRed); }), "Label_LegendaEstorno",
         "GB_Legenda", "Estorno", "", Line()},
        {New(GB_MoedaNacional), "GB_MoedaNacional", "grpPaineisMoeda", "Moeda Nacional", "", Line()},
        {New(Label_Original), "Label_Original", "GB_MoedaNacional", "Original", "", ui::table::Caption()},
        {New(DBText_ValorTitulo, valor("VALOR_TITULO")), "DBText_ValorTitulo", "GB_MoedaNacional", "", "", Editor(14)},
        {New(Label_Atualizado), "Label_Atualizado", "GB_MoedaNacional", "Atualizado", "", ui::table::Caption()},
        {New(DBText_ValorAtualizado, valor("VALOR_ATUALIZADO")), "DBText_ValorAtualizado", "GB_MoedaNacional", "", "",
         Editor(14)},
        {New(Label_Liquidado), "Label_Liquidado", "GB_MoedaNacional", "Liquidado", "", ui::table::Caption()},
        {New(lblLiquidadoN, numero), "lblLiquidadoN", "GB_MoedaNacional", "", "", Editor(14)},
        {New(Label_Liquidado1), "Label_Liquidado1", "GB_MoedaNacional", "Liquidado (XXXX) ", "", ui::table::Caption()},
        {New(lblLiquidado1, numero), "lblLiquidado1", "GB_MoedaNacional", "", "", Editor(14)},
        {New(Label_Liquidado2), "Label_Liquidado2", "GB_MoedaNacional", "Liquidado (XXXX) ", "", ui::table::Caption()},
        {New(lblLiquidado2, numero), "lblLiquidado2", "GB_MoedaNacional", "", "", Editor(14)},
        {New(Label_EmAberto), "Label_EmAberto", "GB_MoedaNacional", "Em Aberto", "", ui::table::Caption()},
        {New(lblEmAberto, numero), "lblEmAberto", "GB_MoedaNacional", "", "", Editor(14)},
        {New(GB_Cotacao), "GB_Cotacao", "grpPaineisMoeda", "Cotação", "", Line()},
        {New(Label_ValorCambioHistorico), "Label_ValorCambioHistorico", "GB_Cotacao", "Câmbio", "",
         ui::table::Caption()},
        {New(DBText_ValorCambio, valor("VALOR_CAMBIO")), "DBText_ValorCambio", "GB_Cotacao", "", "", Editor(10)},
        {New(Label_CotacaoHoje), "Label_CotacaoHoje", "GB_Cotacao", "Hoje", "", ui::table::Caption()},
        {New(lblCotacaoHoje, numero), "lblCotacaoHoje", "GB_Cotacao", "", "", Editor(10)},
        {New(GB_MoedaEstrangeira), "GB_MoedaEstrangeira", "grpPaineisMoeda", "Moeda Estrangeira (XXXX) (XXXX) ", "",
         Line()},
        {New(Label_OriginalEstrangeiro), "Label_OriginalEstrangeiro", "GB_MoedaEstrangeira", "Original", "",
         ui::table::Caption()},
        {New(DBText_ValorTotal, valor("VALOR_TOTAL")), "DBText_ValorTotal", "GB_MoedaEstrangeira", "", "", Editor(14)},
        {New(Label_AtualizadoEstrangeiro), "Label_AtualizadoEstrangeiro", "GB_MoedaEstrangeira", "Atualizado", "",
         ui::table::Caption()},
        {New(DBText_ValorAtualizadoDolar, valor("VALOR_ATUALIZADO_DOLAR")), "DBText_ValorAtualizadoDolar",
         "GB_MoedaEstrangeira", "", "", Editor(14)},
        {New(Label_LiquidadoEstrangeiro), "Label_LiquidadoEstrangeiro", "GB_MoedaEstrangeira", "Liquidado", "",
         ui::table::Caption()},
        {New(DBText_ValorLiquidoDolar, valor("VALOR_LIQUIDO_DOLAR")), "DBText_ValorLiquidoDolar", "GB_MoedaEstrangeira",
         "", "", Editor(14)},
        {Spring(), "", "grpPaineisMoeda", "", "", Line()},
    };
}

// Needs DBGridBaixa, so the rows of linhasPagamentos must have been made first. It must itself run
// before any reopening or total, since both queries and sqlBaixa_ get their text here.
void TituloPagarAbaPagamentos::criaPagamentos()
{
    sqlBaixa_ = SqlBaixa();
    PreparaConsulta(Q_Baixa, "Q_Baixa", sqlBaixa_);
    // Runs at each opening, so the formats are set again on the fields of the newly opened result.
    Q_Baixa.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO",
                              "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            d.FieldByName(c).SetDisplayFormat(kFormatoValor);
        d.FieldByName("VALOR_LIQUIDADO").SetDisplayFormat(d.FieldByName("VALOR_ABERTO").DisplayFormat());
        for (const char* c : {"DATA"})
            d.FieldByName(c).SetDisplayFormat("dd/mm/yyyy");
    };
    DS_Baixa.SetDataSet(&Q_Baixa);
    DBGridBaixa->SetDataSource(&DS_Baixa);
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {
        {"CONCILIADO", "Conc.", 35},           {"DATA", "Data", 75},
        {"CODIGO_TIPO_BAIXA", "Tipo", 40},     {"CIFRA", "Moeda", 45},
        {"VALOR_BRUTO", "Bruto", 85},          {"ACRESCIMOS", "Acréscimos", 80},
        {"DESCONTOS", "Descontos", 80},        {"VALOR_LIQUIDO", "Líquido", 85},
        {"VALOR_COTACAO", "Cotação", 70},      {"CODIGO_BANCO", "Banco", 45},
        {"CODIGO_AGENCIA", "Agência", 55},     {"NUMERO_CONTA", "Conta", 70},
        {"SITUACAO", "Situação", 130},         {"DOCUMENTO", "Documento", 110},
        {"OBSERVACAO", "Observações", 160},    {"USUARIO", "Usuário", 70},
        {"DATA_CRIACAO", "Data Criação", 120},
    };
    for (const auto& c : colunas)
        DBGridBaixa->AddColumn(c.campo, c.titulo).Width = c.largura;
    // The reversal flag rides in a hidden last column: a reversal is drawn in red, other rows in
    // black, the selected row of the focused grid as selected.
    DBGridBaixa->AddColumn("ESTORNO", "Estorno").SetVisible(false);
    PreparaConsulta(Q_ConfigZepta, "Q_ConfigZepta", kConfigZepta);
}

void TituloPagarAbaPagamentos::DBGridBaixaDrawColumnCell(ui::TDBGrid& g, int linha, ui::TColumn&, ui::CellStyle& s)
{
    if ((s.selected || s.focused) && g.Focused())
        return;
    // The flag is read from the last column, so ESTORNO must stay the last one that criaPagamentos
    // adds.
    s.fontColor = Numero(g.Value(linha, g.ColumnCount() - 1)) != 0 ? ui::clRed : ui::clBlack;
}

std::string TituloPagarAbaPagamentos::CifraMoeda(const Variant& codigo)
{
    return ValorSQL("SELECT CIFRA FROM ZEPTA_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA",
                    {{"CODIGO_MOEDA", codigo}})
        .asText();
}

void TituloPagarAbaPagamentos::ReabreHistoricoPagamento()
{
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    // Closed first, so the new key and date take effect at the opening below. The date is the
    // server's with the time cut off, so the open value does not depend on the workstation's clock
    // or on the hour. CaptionsMoeda comes last because it walks the rows just opened.
    Q_Baixa.Close();
    Q_Baixa.ParamByName("CHAVE").SetValue(chave);
    Q_Baixa.ParamByName("HOJE").SetAsDateTime(sys::dateOf(DataHoraServidor()));
    Q_Baixa.Open();
    CaptionsMoeda();
}

double TituloPagarAbaPagamentos::TotalPagoSemModalidade()
{
    // On a query of its own, so the history keeps its rows and its current row.
    db::Query q;
    PreparaConsulta(q, sqlBaixa_);
    // The filter narrows only the first branch, the payments not reversed. A reversed payment
    // needs none: its two rows cancel out in the sum below, whatever its modality. The marker is
    // an SQL comment, so the history itself runs the same text with it left in.
    SubstituiTextoSQL(q, "/*FILTRO*/", "AND pagamento_titulo.id_titulo_pagar_modalidade is null");
    q.ParamByName("CHAVE").SetValue(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    q.ParamByName("HOJE").SetAsDateTime(sys::dateOf(DataHoraServidor()));
    q.Open();
    double total = 0;
    for (; !q.Eof(); q.Next()) {
        const double bruto = Numero(q.FieldByName("VALOR_BRUTO").AsVariant());
        // Gross values, not net: 500 kept plus 100 paid and reversed gives 500 + 100 - 100 = 500.
        // With no rows the total stays 0.
        total += Numero(q.FieldByName("ESTORNO").AsVariant()) != 0 ? -bruto : bruto;
    }
    return total;
}

// Works in three steps: the configuration and the title's currency go into `e`, the history's rows
// are summed and ranked by currency, and LayoutPaineisMoeda turns `e` into captions and
// visibility. It also runs with the history closed: the sums by currency are then 0 and the open
// value comes from the title.
void TituloPagarAbaPagamentos::CaptionsMoeda()
{
    db::Query& t = c.Titulo();
    const Variant indice = t.FieldByName("CODIGO_INDICE").AsVariant();
    Q_ConfigZepta.Close();
    Q_ConfigZepta.ParamByName("CODIGO_INDICE").SetValue(indice);
    Q_ConfigZepta.Open();
    EntradaPaineisMoeda e;
    e.TemLinha = !Q_ConfigZepta.IsEmpty();
    const Variant nacional = Q_ConfigZepta.FieldByName("MOEDA_NACIONAL").AsVariant();
    // A title counts as foreign only when both codes are known and differ, so one without a
    // currency is treated as national.
    e.MoedaEstrangeira = !indice.isNull() && !nacional.isNull() && Numero(indice) != Numero(nacional);
    e.CifraNacional = Q_ConfigZepta.FieldByName("CIFRA_NACIONAL").AsString();
    e.CifraEstrangeira1 = Q_ConfigZepta.FieldByName("CIFRA_ESTRANGEIRA1").AsString();
    e.CifraTitulo = Q_ConfigZepta.FieldByName("CIFRA_TITULO").AsString();
    e.ContaMoedaInternacional =
        static_cast<int>(Numero(Q_ConfigZepta.FieldByName("CONTA_MOEDA_INTERNACIONAL").AsVariant()));

    // The settled totals per currency over the history's approved rows (a reversal takes its
    // payment back), and the title's foreign payment currencies in the order of their movements.
    std::map<double, double> porMoeda;
    std::map<double, std::pair<double, std::string>> primeiroMovimento;
    if (Q_Baixa.Active()) {
        TParadaDataSet parada(Q_Baixa);
        for (Q_Baixa.First(); !Q_Baixa.Eof(); Q_Baixa.Next()) {
            // A settlement awaiting approval is listed in the grid but does not count as settled
            // yet.
            if (Q_Baixa.FieldByName("SITUACAO").AsString() != "Aprovado")
                continue;
            const double moeda = Numero(Q_Baixa.FieldByName("CODIGO_MOEDA").AsVariant());
            const double sinal = Numero(Q_Baixa.FieldByName("ESTORNO").AsVariant()) != 0 ? -1 : 1;
            porMoeda[moeda] += sinal * Numero(Q_Baixa.FieldByName("VALOR_LIQUIDO").AsVariant());
            const Variant movimento = Q_Baixa.FieldByName("ID_MOVIMENTO_BANCARIO").AsVariant();
            // The row is already in the totals; only the ranking skips it. National payments and
            // rows without a movement, such as invoice settlements, do not name a payment
            // currency.
            if (moeda == Numero(nacional) || movimento.isNull())
                continue;
            // try_emplace keeps an existing entry, so a currency seen again can only lower its
            // movement: ids 90 then 40 leave 40, with the symbol of the first row seen.
            auto [it, novo] =
                primeiroMovimento.try_emplace(moeda, Numero(movimento), Q_Baixa.FieldByName("CIFRA").AsString());
            if (!novo && Numero(movimento) < it->second.first)
                it->second.first = Numero(movimento);
        }
    }
    // The map is ordered by currency code, so its entries are turned round to put the movement
    // first and then sorted on it. If currency 2 has movement 50 and currency 3 has movement 20,
    // currency 3 becomes the first payment currency and currency 2 the second. A third one gets no
    // caption here.
    std::vector<std::pair<double, std::pair<double, std::string>>> pagamentos;
    for (const auto& [moeda, m] : primeiroMovimento)
        pagamentos.push_back({m.first, {moeda, m.second}});
    std::sort(pagamentos.begin(), pagamentos.end());
    if (pagamentos.size() > 0)
        e.CifraPagamento1 = pagamentos[0].second.second;
    if (pagamentos.size() > 1)
        e.CifraPagamento2 = pagamentos[1].second.second;
    // A currency that is not configured, or has no approved rows, gives 0. The lookup uses find
    // because the index operator would add an entry to the map.
    const auto total = [&porMoeda](const Variant& moeda) {
        if (moeda.isNull())
            return 0.0;
        auto it = porMoeda.find(Numero(moeda));
        return it == porMoeda.end() ? 0.0 : it->second;
    };
    // The total of a ranked payment currency, counted from 0; with a single foreign currency paid,
    // pago(1) is 0.
    const auto pago = [&](std::size_t i) {
        return i < pagamentos.size() ? total(Variant(pagamentos[i].second.first)) : 0.0;
    };
    lblLiquidadoN->SetCaption(Formata(total(nacional)));
    // Both candidates are handed over, the total in the configured foreign currency and the total
    // in the payment currency of the same rank, and LiquidadoEstrangeiro settles the figure from
    // them and CONTA_MOEDA_INTERNACIONAL.
    lblLiquidado1->SetCaption(Formata(LiquidadoEstrangeiro(
        e.ContaMoedaInternacional, total(Q_ConfigZepta.FieldByName("MOEDA_ESTRANGEIRA1").AsVariant()), pago(0))));
    lblLiquidado2->SetCaption(Formata(LiquidadoEstrangeiro(
        e.ContaMoedaInternacional, total(Q_ConfigZepta.FieldByName("MOEDA_ESTRANGEIRA2").AsVariant()), pago(1))));
    // VALOR_ABERTO is the same on each row of the history, so it does not matter which row is
    // current after the loop. Without rows there is nowhere to read it, and the title's
    // VALOR_ATUALIZADO is shown instead.
    const bool temLinhas = Q_Baixa.Active() && !Q_Baixa.IsEmpty();
    lblEmAberto->SetCaption(Formata(Numero(temLinhas ? Q_Baixa.FieldByName("VALOR_ABERTO").AsVariant()
                                                     : t.FieldByName("VALOR_ATUALIZADO").AsVariant())));

    // The rules for captions and visibility live in LayoutPaineisMoeda; here they are only
    // applied. A settled label and its value share one flag, so neither is left showing alone, and
    // the report later reads the visibility of Label_Liquidado1.
    const PaineisMoeda p = LayoutPaineisMoeda(e);
    GB_MoedaNacional->SetCaption(p.CaptionNacional);
    GB_MoedaEstrangeira->SetCaption(p.CaptionEstrangeiro);
    GB_Cotacao->SetVisible(p.MostraCotacaoEEstrangeiro);
    GB_MoedaEstrangeira->SetVisible(p.MostraCotacaoEEstrangeiro);
    Label_Liquidado1->SetCaption(p.CaptionLiquidado1);
    Label_Liquidado2->SetCaption(p.CaptionLiquidado2);
    Label_Liquidado1->SetVisible(p.Liquidado1Visivel);
    lblLiquidado1->SetVisible(p.Liquidado1Visivel);
    Label_Liquidado2->SetVisible(p.Liquidado2Visivel);
    lblLiquidado2->SetVisible(p.Liquidado2Visivel);
}

void TituloPagarAbaPagamentos::MostraPaineisMoeda()
{
    // Refreshes the panels without reopening the history, so the sums come from the rows already
    // loaded, if there are any.
    CaptionsMoeda();
    // Nothing open: today's quote no longer matters.
    db::Field& cotacao = c.Titulo().FieldByName("COTACAO_HOJE");
    // A missing quote also shows as zero; otherwise the field's own display format is used.
    lblCotacaoHoje->SetCaption(Numero(c.Titulo().FieldByName("VALOR_ABERTO").AsVariant()) == 0 || cotacao.IsNull()
                                   ? sys::formatFloat(",0.00", 0)
                                   : cotacao.DisplayText());
}

// The totals are copied from the captions on screen, so the report repeats what the tab shows and
// relies on CaptionsMoeda having run for this title.
DadosHistoricoPagamento TituloPagarAbaPagamentos::DadosRelatorioHistorico()
{
    db::Query& t = c.Titulo();
    DadosHistoricoPagamento d;
    d.Empresa = t.FieldByName("CODIGO_EMPRESA").AsString() + " - " + t.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString();
    d.NumeroTitulo = t.FieldByName("NUMERO_TITULO").AsString();
    d.Fornecedor =
        t.FieldByName("CODIGO_FORNECEDOR").AsString() + " - " + t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString();
    // A title without a due date gets an empty text, as a null date has nothing to format.
    d.Vencimento = t.FieldByName("DATA_VENCIMENTO").IsNull()
        ? std::string()
        : sys::formatDateTime("dd/mm/yyyy", t.FieldByName("DATA_VENCIMENTO").AsDateTime());
    d.Valor = Formata(Numero(t.FieldByName("VALOR").AsVariant()));
    d.Original = DBText_ValorTitulo->Caption();
    d.Atualizado = DBText_ValorAtualizado->Caption();
    d.LiquidadoNacional = lblLiquidadoN->Caption();
    d.LiquidadoEstrangeiro = lblLiquidado1->Caption();
    d.EmAberto = lblEmAberto->Caption();
    // Each label's visibility goes along with its caption, so LinhasResumoRelatorio can tell a
    // hidden currency line from a shown one.
    d.Resumo = LinhasResumoRelatorio(Label_Liquidado->Visible(), Label_Liquidado->Caption(),
                                     Label_Liquidado1->Visible(), Label_Liquidado1->Caption());
    return d;
}

void TituloPagarAbaPagamentos::B_ImprimeHistoricoClick(ui::Component*)
{
    // Checked before the report is built. No return follows, so the method counts on Recusar not
    // coming back to it.
    if (!Q_Baixa.Active() || Q_Baixa.IsEmpty())
        Recusar("Não há Dados para Imprimir! ", ui::MsgDlgType::Information);
    // Declared outside the callback so that it outlives the preview, which works on its ppReport1;
    // it is destroyed when the method ends, after `parada`.
    THistoricoPagamentoRelatorio relatorio(Q_Baixa, DadosRelatorioHistorico());
    TParadaDataSet parada(Q_Baixa);
    ComDialogo(zepta::forms::F_Preview, &c.Dono, [&](zepta::forms::TF_Preview& p) { p.Execute(relatorio.ppReport1); });
}

} // namespace zepta::payables
