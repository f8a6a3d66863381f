#include "module/payables/titles/U_Titulo_Pagar_DataPagamento.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/AmountInWords.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;
namespace sys = platform::sys;

TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

std::string DataPorExtenso(sys::DateTime data)
{
    static const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    const sys::CivilDateTime c = sys::decodeDateTime(sys::dateOf(data));
    char d[4];
    std::snprintf(d, sizeof d, "%02d", c.day);
    return std::string(d) + " de " + meses[c.month - 1] + " de " + std::to_string(c.year);
}

std::string ValorPorExtenso(double valor) { return "(" + sys::amountInWords(valor) + ")"; }

std::optional<sys::DateTime> DataDoRecibo(std::optional<sys::DateTime> data, sys::DateTime hoje)
{
    if (!data || *data < sys::encodeDate(1970, 1, 1) || *data > std::floor(hoje) + 3650)
        return std::nullopt;
    return sys::dateOf(*data);
}

bool ReciboPorFornecedor(const std::string& layout)
{
    return layout == "LAYOUT_B" || layout == "LAYOUT_C" || layout == "LAYOUT_D" || layout == "LAYOUT_E" ||
        layout == "LAYOUT_F";
}

namespace {

// One receipt row per creditor, company and settlement state of the titles of key 0 (on the
// payment day when the layout prints one day's payments).
const char* const kRecibo =
    "SELECT /*PRG #4043*/ V.CODIGO_EMPRESA, V.CODIGO_CREDOR CODIGO_FORNECEDOR, V.TIPO_PESSOA,\n"
    "       V.RAZAO_SOCIAL_FORNECEDOR, V.ENDERECO_FORNECEDOR, V.UF, V.CIDADE_FORNECEDOR,\n"
    "       DECODE(V.TIPO_PESSOA, 'F', ZEPTA.FORMATA_CPF(V.CNPJ), ZEPTA.FORMATA_CNPJ(V.CNPJ)) CNPJ, V.FONE,\n"
    "       V.CODIGO_BANCO, V.CODIGO_AGENCIA, V.CONTA_CORRENTE_FORNECEDOR,\n"
    "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA, E.CIDADE || ' - ' || E.UF CIDADE_UF,\n"
    "       E.ENDERECO || ' ' || E.NUMERO FILIAL, E.CIDADE || ' ' || E.CEP ENDERECO_EMPRESA,\n"
    "       E.FONE || ' / ' || E.FAX FONE_FAX,\n"
    "       DECODE(LENGTH(E.CGC), 11, ZEPTA.FORMATA_CPF(E.CGC), ZEPTA.FORMATA_CNPJ(E.CGC)) CGC,\n"
    "       ZEPTA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       SUM(V.VALOR_LIQUIDO) VALOR_LIQUIDO, SUM(V.VALOR) VALOR_TOTAL, SUM(V.VALOR) VALOR_TITULO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(V.CODIGO_CREDOR, :DATA)) NUMERO_TITULO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(V.CODIGO_CREDOR, :DATA)) EMISSAO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(V.CODIGO_CREDOR, :DATA)) VENCIMENTO,\n"
    "       ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(V.CODIGO_CREDOR, :DATA) OBSERVACAO,\n"
    "       DECODE(V.DATA_BAIXA, NULL, 0, 1) BAIXA_LIQUIDADA, 0 SEQUENCIAL_TITULO_PAGAR\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR V, ZEPTA_FIS.EMPRESA E\n"
    " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND V.CODIGO_EMPRESA IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)\n"
    "   AND E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
    "   AND (:DO_DIA = 0 OR EXISTS (SELECT 1 FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
    "         WHERE P.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA_PAGAMENTO) = "
    "TRUNC(:DATA)))\n"
    " GROUP BY V.CODIGO_EMPRESA, V.CODIGO_CREDOR, V.TIPO_PESSOA, V.RAZAO_SOCIAL_FORNECEDOR, V.ENDERECO_FORNECEDOR,\n"
    "       V.UF, V.CIDADE_FORNECEDOR, V.CNPJ, V.FONE, V.CODIGO_BANCO, V.CODIGO_AGENCIA, V.CONTA_CORRENTE_FORNECEDOR,\n"
    "       E.RAZAO_SOCIAL, E.CIDADE, E.UF, E.ENDERECO, E.NUMERO, E.CEP, E.FONE, E.FAX, E.CGC, E.INSCRICAO_ESTADUAL,\n"
    "       DECODE(V.DATA_BAIXA, NULL, 0, 1)\n"
    " ORDER BY V.CODIGO_EMPRESA, V.RAZAO_SOCIAL_FORNECEDOR, V.CODIGO_CREDOR";

// One row per title of key 0, with its charges and discounts to today. The late charge counts the
// days after the original due date; the fine and the discount, for a title not fully net, the days
// from the due date to the settlement (or to today while open), none before the due date.
const char* const kReciboLayoutA =
    "SELECT /*PRG #4043*/ V.*, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, UPPER(E.CIDADE) CIDADE_EMPRESA,\n"
    "       'Recebemos de ' || UPPER(E.RAZAO_SOCIAL) RECEBEMOS_DE,\n"
    "       DECODE(V.TIPO_PESSOA, 'F', ZEPTA.FORMATA_CPF(V.CNPJ), ZEPTA.FORMATA_CNPJ(V.CNPJ)) CGC,\n"
    "       CASE WHEN V.VALOR <> V.VALOR_LIQUIDO\n"
    "            THEN NVL(V.MULTA, 0) * GREATEST(TRUNC(NVL(V.DATA_BAIXA, SYSDATE)) - V.DATA_VENCIMENTO, 0)\n"
    "            ELSE 0 END\n"
    "       + CASE WHEN TRUNC(SYSDATE) > V.DATA_VENCIMENTO_ORIGINAL\n"
    "            THEN NVL(V.MORA_DIARIA, 0) * (TRUNC(SYSDATE) - V.DATA_VENCIMENTO_ORIGINAL) ELSE 0 END\n"
    "       + NVL(V.VALOR_JUROS, 0) ACRESCIMOS,\n"
    "       CASE WHEN V.VALOR <> V.VALOR_LIQUIDO\n"
    "            THEN NVL(V.DESCONTO, 0) * GREATEST(TRUNC(NVL(V.DATA_BAIXA, SYSDATE)) - V.DATA_VENCIMENTO, 0)\n"
    "            ELSE 0 END\n"
    "       + NVL(V.ABATIMENTO, 0)\n"
    "       + CASE WHEN V.DATA_VENCIMENTO_ORIGINAL > TRUNC(SYSDATE)\n"
    "            THEN NVL(V.DESCONTO_DIARIO, 0) * (V.DATA_VENCIMENTO_ORIGINAL - TRUNC(SYSDATE)) ELSE 0 END DESCONTOS\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR V, ZEPTA_FIS.EMPRESA E\n"
    " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND V.CODIGO_EMPRESA IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)\n"
    "   AND E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
    " ORDER BY V.SEQUENCIAL_TITULO_PAGAR";

// The payment movements of one creditor's titles of key 0: their payments that were not reversed,
// their settlements by an invoice, each reversed payment twice (as it was paid, and as its reversal
// on the reversal's day, which takes the value back) and their rebate occurrences; date, kind,
// document and net value.
const std::string kTitulosDoCredor =
    " WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n";
// A title payment whose document is the bank movement `movimento` (joins `juncoes` before).
std::string MovimentoDePagamento(const std::string& data, const std::string& sinal, const std::string& movimento,
                                 const std::string& juncoes)
{
    return "SELECT " + data +
        " DATA, TB.DESCRICAO TIPO,\n"
        "       DECODE(M.ID_MOVIMENTO_BANCARIO, NULL, NULL, '(' || M.ESPECIE || ') ' || M.DOCUMENTO) DOCUMENTO,\n"
        "       " +
        sinal +
        "P.VALOR_LIQUIDO VALOR_LIQUIDO\n"
        "  FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
        "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n" +
        juncoes +
        "  LEFT JOIN ZEPTA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n"
        "  LEFT JOIN ZEPTA_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = " +
        movimento + "\n" + kTitulosDoCredor;
}
const std::string kEstorno =
    "  JOIN ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET ON ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO\n"
    "  JOIN ZEPTA_FIN.ESTORNO_PAGAMENTO EP ON EP.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO\n";
const std::string kMovimentos = MovimentoDePagamento("P.DATA_PAGAMENTO", "", "P.ID_MOVIMENTO_BANCARIO", "") +
    "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET\n"
    "                    WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO)\n"
    "UNION ALL\n"
    "SELECT PF.DATA_PAGAMENTO, TB.DESCRICAO, '(' || E.CODIGO_ESPECIE || ') ' || NVL(FT.NUMERO_TITULO, "
    "T.NUMERO_TITULO),\n"
    "       PF.VALOR_LIQUIDO\n"
    "  FROM ZEPTA_FIN.PAGAMENTO_FATURA PF\n"
    "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = PF.SEQUENCIAL_TITULO_PAGAR\n"
    "  LEFT JOIN ZEPTA_FIN.TITULO_PAGAR FT ON FT.SEQUENCIAL_TITULO_PAGAR = PF.SEQUENCIAL_TITULO_FATURA\n"
    "  LEFT JOIN ZEPTA_FIN.ESPECIE_TITULO E\n"
    "    ON E.SEQUENCIAL_ESPECIE_TITULO = NVL(FT.SEQUENCIAL_ESPECIE_TITULO, T.SEQUENCIAL_ESPECIE_TITULO)\n"
    "  LEFT JOIN ZEPTA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = PF.CODIGO_TIPO_BAIXA\n" +
    kTitulosDoCredor + "UNION ALL\n" +
    MovimentoDePagamento("P.DATA_PAGAMENTO", "", "NVL(EP.ID_MOVIMENTO_ESTORNADO, P.ID_MOVIMENTO_BANCARIO)", kEstorno) +
    "UNION ALL\n" + MovimentoDePagamento("EP.DATA_ESTORNO", "-", "EP.ID_MOVIMENTO_GERADO", kEstorno) +
    "UNION ALL\n"
    "SELECT H.DATA, O.DESCRICAO, '(OCOR.)', TO_NUMBER(H.COMPLEMENTO)\n"
    "  FROM ZEPTA_FIN.HISTORICO_OCORRENCIA H\n"
    "  JOIN ZEPTA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
    "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR\n" +
    kTitulosDoCredor +
    "   AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1 AND O.CAMPO_MODIFICACAO = 'A'";

// The paid value of one creditor's titles of key 0.
const std::string kPagamento =
    "SELECT /*PRG #4043*/ NVL(SUM(X.VALOR_LIQUIDO), 0) VALOR_PAGO\n  FROM (" + kMovimentos + ") X";

// One printable line set per payment movement of one creditor's titles of key 0, by date.
const std::string kFormaPagamento = "SELECT /*PRG #4043*/ 'Tipo: ' || RPAD(NVL(X.TIPO, ' '), 30) TIPO,\n"
                                    "       'Documento: ' || RPAD(NVL(X.DOCUMENTO, ' '), 35) DOCUMENTO,\n"
                                    "       'Data: ' || TO_CHAR(X.DATA, 'dd/mm/rrrr') DATA,\n"
                                    "       'Valor : ' || TO_CHAR(X.VALOR_LIQUIDO, 'FM99G999G990D00') VALOR\n"
                                    "  FROM (" +
    kMovimentos + ") X\n ORDER BY X.DATA";

// The payments that count on a receipt: those whose settlement type pays the title and is of the
// kinds "B", "C" or "D", of the title itself or by an invoice, with the bank they ran through.
const std::string kPagamentosContados =
    "SELECT P.SEQUENCIAL_TITULO_PAGAR, P.DATA_PAGAMENTO, P.VALOR_LIQUIDO, P.CODIGO_TIPO_BAIXA,\n"
    "       TB.DESCRICAO TIPO, M.DOCUMENTO, A.CODIGO_BANCO, B.NOME NOME_BANCO, P.CODIGO_INDICE, P.OBSERVACAO\n"
    "  FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
    "  JOIN ZEPTA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n"
    "  LEFT JOIN ZEPTA_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO\n"
    "  LEFT JOIN ZEPTA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN ZEPTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "  LEFT JOIN ZEPTA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
    " WHERE TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET\n"
    "                    WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO)\n"
    "UNION ALL\n"
    "SELECT PF.SEQUENCIAL_TITULO_PAGAR, PF.DATA_PAGAMENTO, PF.VALOR_LIQUIDO, PF.CODIGO_TIPO_BAIXA,\n"
    "       TB.DESCRICAO, FT.NUMERO_TITULO, NULL, NULL, FT.CODIGO_INDICE, PF.OBSERVACAO\n"
    "  FROM ZEPTA_FIN.PAGAMENTO_FATURA PF\n"
    "  JOIN ZEPTA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = PF.CODIGO_TIPO_BAIXA\n"
    "  LEFT JOIN ZEPTA_FIN.TITULO_PAGAR FT ON FT.SEQUENCIAL_TITULO_PAGAR = PF.SEQUENCIAL_TITULO_FATURA\n"
    " WHERE TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')";

// The counting payments of one creditor's titles of key 0 on one day, by title: each with the
// title's settlement date, its number of counting payments and the payment form's text.
const std::string kHistoricoPagamento =
    "SELECT /*PRG #4044*/ X.DATA_PAGAMENTO, X.DATA_BAIXA, X.VALOR_LIQUIDO, X.QTD_BAIXAS, X.SEQUENCIAL_TITULO_PAGAR,\n"
    "       X.DESCRICAO || CASE WHEN X.QTD_BAIXAS > 1 THEN ' no valor de ' || X.CIFRA\n"
    "         || TO_CHAR(X.VALOR_LIQUIDO, 'FM99G999G990D00') END DESCRICAO,\n"
    "       X.NUMERO_TITULO, X.OBSERVACAO\n"
    "  FROM (SELECT H.DATA_PAGAMENTO, T.DATA_BAIXA, H.VALOR_LIQUIDO, H.SEQUENCIAL_TITULO_PAGAR,\n"
    "       (SELECT COUNT(1) FROM (" +
    kPagamentosContados +
    ") Q WHERE Q.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) QTD_BAIXAS,\n"
    "       H.TIPO || DECODE(H.CODIGO_TIPO_BAIXA, 29, '', ' Nº ' || H.DOCUMENTO)\n"
    "         || DECODE(H.CODIGO_BANCO, NULL, '', ' do Banco ' || H.CODIGO_BANCO || ' - ' || H.NOME_BANCO) DESCRICAO,\n"
    "       I.CIFRA, 'Título No. ' || T.NUMERO_TITULO || ': ' NUMERO_TITULO, H.OBSERVACAO\n"
    "  FROM (" +
    kPagamentosContados +
    ") H\n"
    "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR\n"
    "  LEFT JOIN ZEPTA_FIN.INDICE I ON I.CODIGO_INDICE = NVL(H.CODIGO_INDICE, T.CODIGO_INDICE)\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n"
    "   AND TRUNC(H.DATA_PAGAMENTO) = TRUNC(:DATA)) X\n"
    " ORDER BY X.SEQUENCIAL_TITULO_PAGAR, X.DATA_PAGAMENTO";

// The latest counting payment of a title.
const std::string kUltimoPagamento = "SELECT /*PRG #4044*/ MAX(Q.DATA_PAGAMENTO) FROM (" + kPagamentosContados +
    ") Q WHERE Q.SEQUENCIAL_TITULO_PAGAR = :CHAVE";

constexpr const char* kFormatoValorRecibo = "#,0.00;-#,0.00";
// A formatted CNPJ ("11.222.333/0001-81") whole: the row goes to a line of its own when the rest
// of its line is narrower.
constexpr double kLarguraDocumento = 36;
constexpr const char* kQuitacao =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, "
    "nada mais tendo a receber. ";

rpt::BandRow Rotulo(std::string texto, std::string nome, bool mesma = false)
{
    return {.caption = std::move(texto), .sameLine = mesma, .captionName = std::move(nome)};
}
rpt::BandRow Par(std::string rotulo, std::string campo, double largura = 0, bool mesma = false,
                 std::string formato = {})
{
    return {.caption = std::move(rotulo),
            .field = campo,
            .width = largura,
            .sameLine = mesma,
            .displayFormat = std::move(formato),
            .fieldName = "fld" + campo};
}
// A text of the receipt's rows across the whole line, on as many lines as it needs.
rpt::BandRow Memo(std::string campo) { return {.field = campo, .memo = true, .fieldName = "fld" + campo}; }

std::string Juntas(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const std::string& l : linhas)
        texto += (texto.empty() ? "" : "\n") + l;
    return texto;
}

} // namespace

std::string ReferenteDoDia(int qtdBaixas, std::optional<sys::DateTime> dataBaixa, sys::DateTime dataPagamento)
{
    const bool difere = !dataBaixa || sys::dateOf(*dataBaixa) != sys::dateOf(dataPagamento);
    if (qtdBaixas == 1)
        return difere ? "referente ao pagamento parcial do(s):" : "referente ao pagamento total do(s):";
    if (qtdBaixas > 1)
        return difere ? "referente ao pagamento parcial do(s):" : "referente ao pagamento final do(s):";
    return {};
}

ListasDoDia ListasDosPagamentos(const std::vector<PagamentoDoDia>& pagamentos, bool todas)
{
    constexpr std::size_t kMaximo = 4;
    ListasDoDia l;
    for (const PagamentoDoDia& p : pagamentos)
        if (todas || l.Formas.size() < kMaximo)
            l.Formas.push_back(p.Descricao);
    if (todas)
        return l;
    std::optional<double> anterior;
    for (const PagamentoDoDia& p : pagamentos) {
        if (p.Observacao.empty() || l.Observacoes.size() >= kMaximo)
            continue;
        l.Observacoes.push_back((anterior == p.Chave ? std::string() : p.NumeroTitulo) + p.Observacao);
        anterior = p.Chave;
    }
    return l;
}

namespace {

// The receipt rows with what each receipt prints besides them, worked out once per receipt: the
// value received with its words, the "referente" line, the payment forms, the observations, the
// closing sentence and the city line.
class LinhasRecibo : public TLinhasDataSet {
public:
    LinhasRecibo(TF_Titulo_Pagar_DataPagamento& dialogo, db::DataSet& recibos)
        : TLinhasDataSet(recibos)
        , dialogo_(dialogo)
    {
    }
    std::string layout;
    std::optional<sys::DateTime> data;

    bool hasField(std::string_view name) const override { return campo(name) >= 0 || TLinhasDataSet::hasField(name); }
    rpt::Value value(std::string_view name) const override
    {
        const int i = campo(name);
        if (i < 0)
            return TLinhasDataSet::value(name);
        calcula();
        if (i == 0)
            return rpt::Value(atual_.valor);
        return rpt::Value(atual_.textos[static_cast<std::size_t>(i - 1)]);
    }
    void first() override
    {
        chave_.clear();
        TLinhasDataSet::first();
    }

private:
    static constexpr const char* kCampos[] = {"VALOR_RECIBO", "VALOR_EXTENSO", "REFERENTE",  "FORMAS_PAGAMENTO",
                                              "OBSERVACOES",  "QUITACAO",      "CIDADE_DATA"};
    static int campo(std::string_view name)
    {
        for (int i = 0; i < static_cast<int>(std::size(kCampos)); ++i)
            if (sys::upperCase(name) == kCampos[i])
                return i;
        return -1;
    }
    struct Recibo {
        double valor = 0;
        std::array<std::string, 6> textos; // words, referente, forms, observations, closing, city line
    };
    void calcula() const
    {
        const std::string chave = TLinhasDataSet::value("CODIGO_EMPRESA").asText() + "|" +
            TLinhasDataSet::value("CODIGO_FORNECEDOR").asText() + "|" +
            TLinhasDataSet::value("BAIXA_LIQUIDADA").asText();
        if (chave == chave_)
            return;
        chave_ = chave;
        Recibo r;
        const bool doDia = layout == "LAYOUT_C" || layout == "LAYOUT_D";
        std::string referente = "referente ao pagamento do(s):";
        std::vector<std::string> formas, observacoes;
        if (doDia) {
            referente.clear();
            const std::vector<PagamentoDoDia> dia = dialogo_.PagamentosDoDia(data);
            dialogo_.v_valor_titulo = 0;
            db::Query& h = dialogo_.Q_HistoricoPagamento;
            if (!dia.empty()) {
                h.First();
                const db::Variant baixa = h.FieldByName("DATA_BAIXA").AsVariant();
                referente = ReferenteDoDia(h.FieldByName("QTD_BAIXAS").AsInteger(),
                                           baixa.isNull() ? std::nullopt : std::optional(baixa.asDate()),
                                           h.FieldByName("DATA_PAGAMENTO").AsDateTime());
            }
            for (const PagamentoDoDia& p : dia)
                dialogo_.v_valor_titulo += p.Valor;
            r.valor = dialogo_.v_valor_titulo;
            const ListasDoDia listas = ListasDosPagamentos(dia, layout == "LAYOUT_D");
            formas = listas.Formas;
            observacoes = listas.Observacoes;
        } else {
            r.valor = dialogo_.ValorPago();
            if (layout == "LAYOUT_F")
                formas = dialogo_.FormasDePagamento();
        }
        const bool liquidada = TLinhasDataSet::value("BAIXA_LIQUIDADA").asText() != "0";
        r.textos = {ValorPorExtenso(r.valor),
                    referente,
                    Juntas(formas),
                    Juntas(observacoes),
                    layout != "LAYOUT_F" || liquidada ? kQuitacao : "Por ser verdade, firmo o presente recibo. ",
                    ", " + DataPorExtenso(data.value_or(sys::dateOf(sys::Clock::now())))};
        atual_ = std::move(r);
    }
    TF_Titulo_Pagar_DataPagamento& dialogo_;
    mutable std::string chave_;
    mutable Recibo atual_;
};

} // namespace

// The page reports of the layouts, built the first time each is asked for.
struct TF_Titulo_Pagar_DataPagamento::Relatorios {
    explicit Relatorios(TF_Titulo_Pagar_DataPagamento& d)
        : recibos(d, d.Q_Recibo)
        , titulos(d.Q_Recibo_layoutA)
    {
    }
    LinhasRecibo recibos;
    TLinhasDataSet titulos;
    std::unique_ptr<rpt::Report> relatorio;

    // Layouts B to F: one page per creditor with two copies of the receipt (one in layout D).
    void porFornecedor(const std::string& layout)
    {
        rpt::Report& r = *relatorio;
        r.page = rpt::PageSetup::a4(10);
        r.source = &recibos;
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();
        rpt::Group& g = r.addGroup("ppGroupRecibo");
        g.breakExpression = [](const rpt::RowSource& s) {
            return s.value("CODIGO_EMPRESA").asText() + "|" + s.value("CODIGO_FORNECEDOR").asText() + "|" +
                s.value("BAIXA_LIQUIDADA").asText();
        };
        g.newPage = true;
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        const bool c = layout == "LAYOUT_C";
        const bool d = layout == "LAYOUT_D";
        const bool f = layout == "LAYOUT_F";
        for (int via = 1; via <= (d ? 1 : 2); ++via) {
            const std::string n = std::to_string(via);
            std::vector<rpt::BandRow> linhas;
            rpt::BandRow titulo = Rotulo("  Recibo", "lblRecibo" + n);
            titulo.font = FonteRelatorio(14, true);
            linhas.push_back(titulo);
            if (!d)
                linhas.push_back(Rotulo(via == 1 ? "1ª Via" : "2ª Via", "lblVia" + n, true));
            linhas.push_back(Rotulo("Valor Recebido", "lblValorRecebido" + n));
            linhas.push_back(Par("R$", "VALOR_RECIBO", 30, true, kFormatoValorRecibo));
            if (f) {
                linhas.push_back(Par("Empresa", "RAZAO_SOCIAL_EMPRESA"));
                linhas.push_back(Par("Inscrição Estadual", "INSCRICAO_ESTADUAL", 40));
                linhas.push_back(Par("CNPJ", "CGC", kLarguraDocumento, true));
                linhas.push_back(
                    Rotulo("DECLARO, para os devidos fins de direito, ter recebido da empresa ", "lblDeclaro" + n));
            } else {
                linhas.push_back(Par("Empresa", "RAZAO_SOCIAL_EMPRESA"));
                linhas.push_back(Par("Filial", "FILIAL"));
                linhas.push_back(Par("Endereço", "ENDERECO_EMPRESA"));
                linhas.push_back(Par("Fone/Fax", "FONE_FAX", 40));
                linhas.push_back(Par("Inscr. Est.", "INSCRICAO_ESTADUAL", 30, true));
                linhas.push_back(Par("CNPJ", "CGC", kLarguraDocumento, true));
                linhas.push_back(
                    Rotulo("DECLARO, para os devidos fins de direito, ter recebido da firma", "lblDeclaro" + n));
            }
            linhas.push_back(Par("", "RAZAO_SOCIAL_EMPRESA", 0, true));
            linhas.push_back(Par("a importância líquida de R$", "VALOR_RECIBO", 30, false, kFormatoValorRecibo));
            linhas.push_back(Memo("VALOR_EXTENSO"));
            linhas.push_back(Par("", "REFERENTE"));
            linhas.push_back(Par("Título(s):", "NUMERO_TITULO"));
            linhas.push_back(Par(f ? "Data de Emissão:" : "Emissão(ões):", "EMISSAO"));
            if (layout == "LAYOUT_E")
                linhas.push_back(Par("Vencimento(s):", "VENCIMENTO"));
            if (f)
                linhas.push_back(Par("Observação:", "OBSERVACAO"));
            if (c || d || f) {
                linhas.push_back(Rotulo(f ? "Através das formas de Pagamento:" : "Através das formas de pagamento:",
                                        "lblFormas" + n));
                linhas.push_back(Memo("FORMAS_PAGAMENTO"));
            }
            if (c) {
                linhas.push_back(Rotulo("Observações:", "lblObservacoes" + n));
                linhas.push_back(Memo("OBSERVACOES"));
            }
            linhas.push_back(Memo("QUITACAO"));
            linhas.push_back(Par("", f ? "CIDADE_UF" : "CIDADE_EMPRESA", 35));
            linhas.push_back(Par("", "CIDADE_DATA", 0, true));
            linhas.push_back(Rotulo("Assinatura", "lblAssinatura" + n));
            linhas.push_back(Rotulo("______________________________________________", "lblLinha" + n, true));
            linhas.push_back(Par("Nome", "RAZAO_SOCIAL_FORNECEDOR"));
            linhas.push_back(Par("Endereço", "ENDERECO_FORNECEDOR"));
            linhas.push_back(Par("Cidade", "CIDADE_FORNECEDOR"));
            linhas.push_back(Par("CPF/CNPJ:", "CNPJ"));
            for (rpt::BandRow& l : linhas)
                if (!l.field.empty())
                    l.fieldName += n;
            det.addRows(linhas,
                        {.top = via == 1 ? 0.0 : 8.0,
                         .width = largura,
                         .caption = FonteRelatorio(9, true),
                         .field = FonteRelatorio(9, false)});
        }
        // The captions of the day's lists show only when there is something under them.
        det.beforePrint = [this, vias = d ? 1 : 2](rpt::Band& b) {
            for (int via = 1; via <= vias; ++via) {
                const std::string n = std::to_string(via);
                for (const auto& [rotulo, campo] :
                     {std::pair {"lblFormas", "FORMAS_PAGAMENTO"}, std::pair {"lblObservacoes", "OBSERVACOES"}})
                    if (rpt::Element* e = b.find(rotulo + n))
                        e->visible = !recibos.value(campo).asText().empty();
            }
        };
    }

    // Any other layout: one receipt per title.
    void porTitulo()
    {
        rpt::Report& r = *relatorio;
        r.page = rpt::PageSetup::a4(10);
        r.source = &titulos;
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();
        rpt::Group& g = r.addGroup("ppGroupTitulo", "SEQUENCIAL_TITULO_PAGAR");
        g.newPage = true;
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        rpt::BandRow titulo = Rotulo("R E C I B O", "lblRecibo");
        titulo.font = FonteRelatorio(16, true);
        titulo.alignment = rpt::Alignment::Center;
        det.addRows({titulo, Par("VALOR .....................", "VALOR", 40, false, kFormatoValorRecibo),
                     Par("ACRÉSCIMOS..........", "ACRESCIMOS", 40, false, kFormatoValorRecibo),
                     Par("DESCONTOS...........", "DESCONTOS", 40, false, kFormatoValorRecibo),
                     Par("LÍQUIDO...................", "VALOR_LIQUIDO", 40, false, kFormatoValorRecibo),
                     Par("", "RECEBEMOS_DE"), Rotulo("A Importância de :", "lblImportancia"),
                     Rotulo(" ", "lblExtenso", true), Par("Referente a:", "NUMERO_TITULO"),
                     Par("BANCO", "CODIGO_BANCO", 20), Par("AGENCIA", "CODIGO_AGENCIA", 24, true),
                     Par("C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR", 0, true), Par("", "RAZAO_SOCIAL_FORNECEDOR"),
                     Par("", "ENDERECO_FORNECEDOR"), Par("", "CIDADE_FORNECEDOR", 60), Par("", "UF", 10, true),
                     Par("CNPJ/CPF:", "CGC", 60), Par("FONE:", "FONE", 0, true), Rotulo(" ", "lblVencimento")},
                    {.width = largura, .caption = FonteRelatorio(10, true), .field = FonteRelatorio(10, false)});
        // "R$" before each amount.
        for (rpt::Band::RowBlock& bloco : det.rowBlocks())
            for (std::size_t i = 0; i < bloco.rows.size(); ++i)
                if (bloco.rows[i].displayFormat == kFormatoValorRecibo)
                    bloco.cells[i].caption->text += " R$";
        det.beforePrint = [this](rpt::Band& b) {
            const rpt::Value valor = titulos.value("VALOR");
            dynamic_cast<rpt::Label*>(b.find("lblExtenso"))->text =
                ValorPorExtenso(valor.isNull() ? 0 : valor.asNumber());
            const rpt::Value vencimento = titulos.value("DATA_VENCIMENTO");
            dynamic_cast<rpt::Label*>(b.find("lblVencimento"))->text = titulos.value("CIDADE_EMPRESA").asText() + ", " +
                (vencimento.isNull() ? std::string() : DataPorExtenso(vencimento.asNumber()));
        };
    }
};

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(ui::Component* owner)
    : TFilter(owner)
    , relatorios_(std::make_unique<Relatorios>(*this))
{
    SetName("F_Titulo_Pagar_DataPagamento");
    SetCaption("Informe a data");
    SetClientWidth(347);
    SetClientHeight(174);
    F_Titulo_Pagar_DataPagamento = this;
    PreparaConsulta(Q_Recibo, "Q_Recibo", kRecibo);
    PreparaConsulta(Q_Recibo_layoutA, "Q_Recibo_layoutA", kReciboLayoutA);
    PreparaConsulta(Q_Pagamento, "Q_Pagamento", kPagamento);
    PreparaConsulta(Q_FormaPagamento, "Q_FormaPagamento", kFormaPagamento);
    PreparaConsulta(Q_HistoricoPagamento, "Q_HistoricoPagamento", kHistoricoPagamento);
    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "ToolBar1", "", "", "", Line(), {}, Bar()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label1), "Label1", "Corpo", "Data Pagamento", "", ui::table::Caption()},
              {New(data_pagamento), "data_pagamento", "Corpo", "", "", Editor(14)},
          },
          Flush());
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento()
{
    if (F_Titulo_Pagar_DataPagamento == this)
        F_Titulo_Pagar_DataPagamento = nullptr;
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(ui::Component* Sender)
{
    if (data_pagamento->Empty())
        Recusar({.Mensagem = "Informe uma data válida !", .Tipo = ui::MsgDlgType::Error, .Foco = "data_pagamento"},
                this);
    TFilter::B_OKClick(Sender);
}

void TF_Titulo_Pagar_DataPagamento::AbreRecibos(const std::string& layout, std::optional<sys::DateTime> data)
{
    relatorios_->recibos.layout = layout;
    relatorios_->recibos.data = DataDoRecibo(data, sys::Clock::now());
    relatorios_->relatorio.reset();
    if (!ReciboPorFornecedor(layout)) {
        Q_Recibo_layoutA.Close();
        Q_Recibo_layoutA.Open();
        return;
    }
    Q_Recibo.Close();
    const bool doDia = layout == "LAYOUT_C" || layout == "LAYOUT_D";
    if (relatorios_->recibos.data)
        Q_Recibo.ParamByName("DATA").SetAsDateTime(*relatorios_->recibos.data);
    else
        Q_Recibo.ParamByName("DATA").Clear();
    Q_Recibo.ParamByName("DO_DIA").SetAsInteger(doDia ? 1 : 0);
    Q_Recibo.Open();
}

double TF_Titulo_Pagar_DataPagamento::ValorPago()
{
    Q_Pagamento.Close();
    Q_Pagamento.ParamByName("CODIGO_FORNECEDOR").SetValue(Q_Recibo.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    Q_Pagamento.Open();
    return Q_Pagamento.FieldByName("VALOR_PAGO").AsFloat();
}

std::vector<std::string> TF_Titulo_Pagar_DataPagamento::FormasDePagamento()
{
    Q_FormaPagamento.Close();
    Q_FormaPagamento.ParamByName("CODIGO_FORNECEDOR").SetValue(Q_Recibo.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    Q_FormaPagamento.Open();
    std::vector<std::string> linhas;
    for (Q_FormaPagamento.First(); !Q_FormaPagamento.Eof(); Q_FormaPagamento.Next()) {
        std::string linha;
        for (const char* campo : {"TIPO", "DOCUMENTO", "DATA", "VALOR"})
            linha += (linha.empty() ? "" : "   ") + sys::trim(Q_FormaPagamento.FieldByName(campo).AsString());
        linhas.push_back(linha);
    }
    return linhas;
}

std::vector<PagamentoDoDia> TF_Titulo_Pagar_DataPagamento::PagamentosDoDia(std::optional<sys::DateTime> data)
{
    db::Query& h = Q_HistoricoPagamento;
    h.Close();
    h.ParamByName("CODIGO_FORNECEDOR").SetValue(Q_Recibo.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    if (data)
        h.ParamByName("DATA").SetAsDateTime(*data);
    else
        h.ParamByName("DATA").Clear();
    h.Open();
    std::vector<PagamentoDoDia> dia;
    for (h.First(); !h.Eof(); h.Next())
        dia.push_back({.Chave = h.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat(),
                       .NumeroTitulo = h.FieldByName("NUMERO_TITULO").AsString(),
                       .Descricao = h.FieldByName("DESCRICAO").AsString(),
                       .Observacao = sys::trim(h.FieldByName("OBSERVACAO").AsString()),
                       .Valor = h.FieldByName("VALOR_LIQUIDO").AsFloat()});
    return dia;
}

std::optional<sys::DateTime> TF_Titulo_Pagar_DataPagamento::UltimoPagamento(const Variant& chave)
{
    const Variant ultimo = ValorSQL(kUltimoPagamento, {{"CHAVE", chave}});
    if (ultimo.isNull())
        return std::nullopt;
    return sys::dateOf(ultimo.asDate());
}

rpt::Report& TF_Titulo_Pagar_DataPagamento::Relatorio(const std::string& layout)
{
    Relatorios& r = *relatorios_;
    r.relatorio = std::make_unique<rpt::Report>();
    r.relatorio->title = "Recibo";
    if (ReciboPorFornecedor(layout)) {
        r.relatorio->name = layout == "LAYOUT_F" ? "ppRLayout_F"
            : layout == "LAYOUT_E"               ? "ppReport5"
            : layout == "LAYOUT_D"               ? "ppReport3"
            : layout == "LAYOUT_C"               ? "ppReport2"
                                                 : "ppReport1";
        r.porFornecedor(layout);
    } else {
        r.relatorio->name = "ppReport4";
        r.porTitulo();
    }
    return *r.relatorio;
}

} // namespace zepta::payables
