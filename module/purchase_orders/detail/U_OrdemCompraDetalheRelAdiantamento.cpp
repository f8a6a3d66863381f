#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_PastaPrivada.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/purchase_orders/order/U_ColunasRelatorio.h"
#include "module/purchase_orders/slips/U_OrdemCompraArquivosRomaneio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioHM.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/report/Render.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace rpt = platform::report;
namespace sys = platform::sys;
namespace ui = platform::ui;

TF_OrdemCompraDetalheRelAdiantamento* F_OrdemCompraDetalheRelAdiantamento = nullptr;

namespace {

// The chosen lots of the order: under key 1, or all of them.
const char* const kLotesEscolhidos =
    "(:FILTRA_LOTE_ABATE = 0 OR L.ID_LOTE_ABATE IN (SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 1))";

// An amount by the company's unit of purchase: per arroba of 15 kg, or per kilogram.
const char* const kValor =
    "P.PESO_LIQUIDO * P.VALOR_UNITARIO /"
    " DECODE(ZEPTA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(O.CODIGO_EMPRESA), '@', 15, 1)";

// The lot's seller, its first receipt's property, city and state (its name, else its abbreviation;
// empty without allocations).
const char* const kPecuaristaLote = "NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),"
                                    "    DECODE(O.ID_ENTIDADE_PROPRIETARIO, NULL, A.NOME, E.NOME))";
std::string recebimentoLote(const char* coluna)
{
    return std::string("(SELECT ") + coluna +
        " FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC, ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR, ZEPTA_PEC.RECEBIMENTO_GADO R,"
        "       ZEPTA_PEC.PROPRIEDADE_RURAL PR, ZEPTA_FIN.CIDADE CR, ZEPTA_MAT.ESTADO ER"
        " WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
        "   AND R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO"
        "   AND PR.ID_PROPRIEDADE_RURAL = NVL(R.ID_PROPRIEDADE_RURAL, O.ID_PROPRIEDADE_RURAL)"
        "   AND CR.ID_CIDADE(+) = PR.ID_CIDADE AND ER.UF(+) = CR.UF"
        "   AND LC.ID_LOTE_ABATE_CURRAL = (SELECT MIN(LC2.ID_LOTE_ABATE_CURRAL) FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC2"
        "                                   WHERE LC2.ID_LOTE_ABATE = L.ID_LOTE_ABATE))";
}

// Layout A: the lot-price rows of the chosen lots of the order's weight type, grouped by what
// they print.
std::string sqlRelatorioA()
{
    return std::string(
               "SELECT /*PRG# 3362*/ X.ID_LOTE_ABATE, X.\"ESPECIE PESAGEM\", X.CLASSIFICACAO, X.TIPIFICACAO, X.SIGLA,"
               "       X.QUALIDADE, X.IDADE, X.DESDE_ATE, X.\"DESCONTO EFETUADO\", X.VALOR_UNITARIO, X.PECUARISTA,"
               "       X.ASSESSOR, X.PROPRIEDADE, X.CIDADE, X.ESTADO, X.OBSERVACAO, X.DATA_ABATE, X.DESCRICAO_MOEDA,"
               "       X.ID_PECUARISTA, X.NOME_FANTASIA_EMPRESA, X.CIDADE_EMPRESA, X.UF_EMPRESA, X.E_MAIL_COMPRADOR,"
               "       X.ORDEM, SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO) PESO, SUM(X.PESO_LIQUIDO) PESO_LIQUIDO,"
               "       SUM(ROUND(X.VALOR, 4)) TOTAL, SUM(ROUND(X.VALOR * :aliquota_funrural / 100, 2) *"
               "       (1 - X.FUNRURAL_LIVRE)) VALOR_DESCONTO_FUNRURAL"
               "  FROM (SELECT L.ID_LOTE_ABATE, EG.DESCRICAO \"ESPECIE PESAGEM\", CL.DESCRICAO CLASSIFICACAO,"
               "               T.DESCRICAO TIPIFICACAO, T.SIGLA, Q.DESCRICAO QUALIDADE, I.DESCRICAO IDADE,"
               "               CL.PESO_INICIAL || ' até ' || CL.PESO_FINAL DESDE_ATE,"
               "               NVL(P.DESCONTO, T.DESCONTO) \"DESCONTO EFETUADO\", P.VALOR_UNITARIO, P.QUANTIDADE,"
               "               P.PESO, P.PESO_LIQUIDO, ") +
        kValor + " VALOR, NVL(O.FUNRURAL_LIVRE, 0) FUNRURAL_LIVRE, " + kPecuaristaLote +
        " PECUARISTA, A.NOME ASSESSOR, " + recebimentoLote("PR.DESCRICAO") + " PROPRIEDADE, " +
        recebimentoLote("CR.DESCRICAO") + " CIDADE, " + recebimentoLote("NVL(ER.DESCRICAO, CR.UF)") +
        " ESTADO, L.OBSERVACOES_ACERTO OBSERVACAO,"
        "               TO_CHAR(O.DATA_ABATE, 'DD/MM/YYYY') DATA_ABATE, IX.DESCRICAO DESCRICAO_MOEDA,"
        "               O.ID_ENTIDADE_PROPRIETARIO ID_PECUARISTA, EM.NOME_FANTASIA NOME_FANTASIA_EMPRESA,"
        "               EM.CIDADE CIDADE_EMPRESA, EM.UF UF_EMPRESA, EM.E_MAIL_COMPRADOR,"
        "               DECODE(EG.DESCRICAO, 'NOVILLOS', 1, 'TOROS', 2, 'VAQUILLAS', 3, 'VACAS', 4, 5) ORDEM"
        "          FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P,"
        "               ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL, ZEPTA_PEC.ESPECIE_GADO EG, ZEPTA_PEC.TIPIFICACAO_GADO T,"
        "               ZEPTA_PEC.QUALIDADE_CARCACA Q, ZEPTA_PEC.IDADE I, ZEPTA_VEN.ENTIDADE E, ZEPTA_VEN.ENTIDADE A,"
        "               ZEPTA_FIS.EMPRESA EM, ZEPTA_FIN.INDICE IX"
        "         WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
        "           AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND " +
        kLotesEscolhidos +
        "           AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND P.TIPO_PESO = DECODE(O.PESO_MORTO, 1, 'M', 'V')"
        "           AND CL.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
        "           AND EG.ID_ESPECIE_GADO = CL.ID_ESPECIE_GADO"
        "           AND T.ID_TIPIFICACAO_GADO(+) = P.ID_TIPIFICACAO_GADO"
        "           AND Q.ID_QUALIDADE_CARCACA(+) = P.ID_QUALIDADE_CARCACA AND I.ID_IDADE(+) = P.ID_IDADE"
        "           AND E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO AND A.ID_ENTIDADE(+) = O.ID_ENTIDADE_ACESSOR"
        "           AND EM.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA AND IX.CODIGO_INDICE(+) = O.CODIGO_INDICE"
        "           AND (NVL(O.PESO_MORTO, 0) <> 1 OR NVL(T.GRAXARIA, 0) <> 1 OR :GRAXARIA = 1)"
        "           AND (NVL(O.PESO_MORTO, 0) <> 1 OR L.DATA_INICIO IS NULL OR"
        "                ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_RECEBIDA(L.ID_LOTE_ABATE) > 0)"
        "           AND P.QUANTIDADE > 0) X"
        " GROUP BY X.ID_LOTE_ABATE, X.\"ESPECIE PESAGEM\", X.CLASSIFICACAO, X.TIPIFICACAO, X.SIGLA, X.QUALIDADE,"
        "          X.IDADE, X.DESDE_ATE, X.\"DESCONTO EFETUADO\", X.VALOR_UNITARIO, X.PECUARISTA, X.ASSESSOR,"
        "          X.PROPRIEDADE, X.CIDADE, X.ESTADO, X.OBSERVACAO, X.DATA_ABATE, X.DESCRICAO_MOEDA,"
        "          X.ID_PECUARISTA, X.NOME_FANTASIA_EMPRESA, X.CIDADE_EMPRESA, X.UF_EMPRESA, X.E_MAIL_COMPRADOR,"
        "          X.ORDEM"
        " ORDER BY X.SIGLA, X.TIPIFICACAO, X.\"ESPECIE PESAGEM\" DESC, X.ID_LOTE_ABATE";
}

// Layout B: one row per lot-price row of the chosen lots (all weight types), each valued by the
// company's unit.
std::string sqlRelatorioB()
{
    return std::string("SELECT /*PRG# 3362*/ DECODE(:IMPRIME_RECIBO_UNICO, 1, 0, L.SEQUENCIA) SEQUENCIA,"
                       "       DECODE(:IMPRIME_RECIBO_UNICO, 1, TO_CHAR(L.NUMERO_LOTE),"
                       "              L.NUMERO_LOTE || ' / ' || L.SEQUENCIA) LOTE, L.ID_LOTE_ABATE,"
                       "       A.NOME ASSESSOR, E.NOME PECUARISTA, PR.DESCRICAO PROPRIEDADE, C.DESCRICAO CIDADE, C.UF,"
                       "       TO_CHAR(O.DATA_ABATE, 'DD/MM/YYYY') DATA_ABATE, TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA,"
                       "       EG.DESCRICAO ESPECIE, CL.DESCRICAO CLASSIFICACAO, CL.PERCENTUAL_DESCONTO,"
                       "       CL.PESO_INICIAL, T.DESCRICAO TIPIFICACAO, Q.DESCRICAO QUALIDADE, I.DESCRICAO IDADE,"
                       "       P.QUANTIDADE, P.PESO_LIQUIDO, ROUND(P.PESO_LIQUIDO / 15, 2) ARROBA,"
                       "       ROUND(P.PESO_LIQUIDO / 15 / P.QUANTIDADE, 2) ARROBA_MEDIA, P.VALOR_UNITARIO,"
                       "       ROUND(") +
        kValor +
        ", 4) VALOR_TOTAL, USER \"USER\", L.OBSERVACOES_ACERTO OBSERVACAO,"
        "       (SELECT TO_CHAR(MAX(F.DATA), 'DD/MM/YYYY') FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F"
        "         WHERE F.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO) VENCIMENTO,"
        "       EM.NOME_FANTASIA NOME_FANTASIA_EMPRESA, EM.CIDADE CIDADE_EMPRESA, EM.UF UF_EMPRESA,"
        "       EM.E_MAIL_COMPRADOR, O.ID_ENTIDADE_PROPRIETARIO ID_PECUARISTA, O.ID_ORDEM_COMPRA_GADO, P.TIPO_PESO,"
        "       DECODE(O.PESO_MORTO, 1, 'M', 'V') TIPO_PESO_ORDEM"
        "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P,"
        "       ZEPTA_PEC.ESPECIE_GADO EG, ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL, ZEPTA_PEC.TIPIFICACAO_GADO T,"
        "       ZEPTA_PEC.QUALIDADE_CARCACA Q, ZEPTA_PEC.IDADE I, ZEPTA_VEN.ENTIDADE E, ZEPTA_VEN.ENTIDADE A,"
        "       ZEPTA_PEC.PROPRIEDADE_RURAL PR, ZEPTA_FIN.CIDADE C, ZEPTA_PEC.PECUARISTA PE, ZEPTA_FIS.EMPRESA EM"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
        "   AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND " +
        kLotesEscolhidos +
        "   AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND EG.ID_ESPECIE_GADO = P.ESPECIE_PAUTA"
        "   AND CL.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
        "   AND T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO AND Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA"
        "   AND I.ID_IDADE(+) = P.ID_IDADE AND E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO"
        "   AND A.ID_ENTIDADE(+) = O.ID_ENTIDADE_ACESSOR AND PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
        "   AND C.ID_CIDADE = PR.ID_CIDADE AND PE.ID_ENTIDADE = PR.ID_ENTIDADE AND EM.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
        "   AND (:GRAXARIA = 1 OR T.GRAXARIA <> 1)"
        "   AND P.QUANTIDADE > 0"
        " ORDER BY 2, EG.DESCRICAO, CL.PESO_INICIAL DESC, Q.DESCRICAO";
}

// The order's settlements that are not cancelled, each with its lots (none: no row of it).
const char* const kAcertosLotes =
    "SELECT A.ID_ACERTO, NVL(A.FUNRURAL, 0) FUNRURAL, NVL(A.ALIQUOTA_FUNRURAL, 0) ALIQUOTA_FUNRURAL,"
    "       NVL(A.DESPESAS, 0) DESPESAS, NVL(A.VALOR_FUNDESA_CABECA, 0) VALOR_FUNDESA_CABECA, AL.ID_LOTE_ABATE"
    "  FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE AL"
    " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND NVL(A.CANCELADO, 0) = 0"
    "   AND AL.ID_ACERTO = A.ID_ACERTO"
    " ORDER BY A.ID_ACERTO, AL.ID_LOTE_ABATE";

// Per lot of the order: the amount and head count of its price rows of the order's weight type.
std::string sqlValorLotes()
{
    return std::string("SELECT L.ID_LOTE_ABATE, SUM(ROUND(") + kValor +
        ", 4)) VALOR, SUM(P.QUANTIDADE) QUANTIDADE, NVL(L.HABILITADO_UE, 0) HABILITADO_UE"
        "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
        "   AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND P.TIPO_PESO = DECODE(O.PESO_MORTO, 1, 'M', 'V')"
        " GROUP BY L.ID_LOTE_ABATE, NVL(L.HABILITADO_UE, 0)";
}

// The reference-price value of a state fund over the order's lot prices of its weight type.
std::string sqlFundoPauta(const char* aliquota)
{
    return std::string("SELECT NVL(ROUND(SUM(PA.VALOR * P.QUANTIDADE * NVL(PM.") + aliquota +
        ", 0) / 100), 2), 0) VALOR"
        "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P,"
        "       ZEPTA_PEC.PROPRIEDADE_RURAL PR, ZEPTA_FIN.CIDADE C, ZEPTA_PEC.PAUTA_COMPRA_GADO PA,"
        "       ZEPTA_PEC.PARAMETROS PM"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
        "   AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND P.TIPO_PESO = DECODE(O.PESO_MORTO, 1, 'M', 'V')"
        "   AND PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL AND C.ID_CIDADE = PR.ID_CIDADE"
        "   AND PA.UF = C.UF AND PA.ID_ESPECIE_GADO = P.ESPECIE_PAUTA AND PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA";
}

// The state fund from the species items of the settlements' entry invoices, at each
// settlement's rate.
std::string sqlFundoNotas(const char* unitario, const char* aliquota, bool canceladasTambem)
{
    return std::string("SELECT NVL(ROUND(SUM(IT.") + unitario + " * IT.QUANTIDADE * NVL(A." + aliquota +
        ", 0) / 100), 2), 0) VALOR"
        "  FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ITEM_ESPECIE_NOTA IT, ZEPTA_MAT.NOTA_ENTRADA N"
        " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO" +
        std::string(canceladasTambem ? "" : " AND NVL(A.CANCELADO, 0) = 0") +
        "   AND N.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA"
        "   AND ((NVL(A.ACERTO_PESSOA_JURIDICA, 0) = 0 AND IT.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA)"
        "     OR (NVL(A.ACERTO_PESSOA_JURIDICA, 0) = 1 AND IT.SEQUENCIAL_NOTA_ENTRADA IN"
        "         (SELECT NF.SEQUENCIAL_NOTA_ENTRADA FROM ZEPTA_PEC.ACERTO_NOTA_FISCAL NF"
        "           WHERE NF.ID_ACERTO = A.ID_ACERTO)))" +
        std::string(canceladasTambem ? " AND NVL(N.SITUACAO, ' ') NOT IN ('C', 'R')" : "");
}

// Credits minus debits of current-account rows, by the operation of their commission species.
const char* const kSaldoContaCorrente = "NVL(SUM(DECODE(EC.OPERACAO, 'C', CC.VALOR, 'D', -CC.VALOR, 0)), 0)";

double valor(const std::string& sql, double ordem)
{
    Consulta c(sql);
    db::Query& q = c.num("ID_ORDEM_COMPRA_GADO", ordem).abre();
    return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
}

// An element of a band by name.
template <class T> T& pega(const rpt::Band& banda, std::string_view nome)
{
    auto* e = dynamic_cast<T*>(banda.find(nome));
    if (!e)
        throw rpt::ReportError("report element not found: " + std::string(nome));
    return *e;
}

const char* const kProduto = "QUORVANT Software";
const char* const kSemLayout = "A empresa da ordem de compra não tem um layout de acerto (A ou B) configurado.";
const char* const kDescontos = "#,0.00;(#,0.00)";
const char* const kUmaCasa = "#,0.0;-#,0.0";
const char* const kDuasCasas = "#,0.00;-#,0.00";
const char* const kQuatroCasas = "#,0.0000;-#,0.0000";

// Layout A's columns.
const ColunaRelatorio kColunasA[] = {
    {"Espécie", "ESPECIE PESAGEM", 0, 20, ""},
    {"Classificação", "CLASSIFICACAO", 21, 19, ""},
    {"Tipificação", "TIPIFICACAO", 41, 18, ""},
    {"Qualidade", "QUALIDADE", 60, 14, ""},
    {"Idade", "IDADE", 75, 10, ""},
    {"Qtde.", "QUANTIDADE", 86, 10, kUmaCasa},
    {"Desconto(%)", "DESCONTO EFETUADO", 97, 16, kDuasCasas},
    {"Bruto", "PESO", 114, 17, kDuasCasas},
    {"Líquido", "PESO_LIQUIDO", 132, 17, kDuasCasas},
    {"Unitário", "VALOR_UNITARIO", 150, 14, kDuasCasas},
    {"Total", "TOTAL", 165, 25, ",#0.00##"}, // up to four decimals: room for millions
};
// The column of layout A's table that shows `campo`: the "Totais" line sums under it.
const ColunaRelatorio& ColunaA(std::string_view campo)
{
    for (const ColunaRelatorio& c : kColunasA)
        if (campo == c.campo)
            return c;
    throw std::logic_error("layout A has no column " + std::string(campo));
}
// Layout B's columns.
const ColunaRelatorio kColunasB[] = {
    {"Espécie", "ESPECIE", 0, 20, ""},
    {"Classificação", "CLASSIFICACAO", 21, 22, ""},
    {"Tipificação", "TIPIFICACAO", 44, 20, ""},
    {"Qualidade", "QUALIDADE", 65, 14, ""},
    {"Idade", "IDADE", 80, 12, ""},
    {"Qtde.", "QUANTIDADE", 93, 10, kUmaCasa},
    {"Líquido", "PESO_LIQUIDO", 104, 15, kDuasCasas},
    {"Unitário", "VALOR_UNITARIO", 120, 14, kQuatroCasas},
    {"@ Total", "ARROBA", 135, 13, kDuasCasas},
    {"Total", "VALOR_TOTAL", 149, 16, kDuasCasas},
    {"@ Média", "ARROBA_MEDIA", 166, 11, kDuasCasas},
    {"Desc.", "PERCENTUAL_DESCONTO", 178, 12, "0 %"},
};

using Valores = ValoresRelatorio;

} // namespace

struct TF_OrdemCompraDetalheRelAdiantamento::Impl {
    explicit Impl(TF_OrdemCompraDetalheRelAdiantamento& f)
        : linhasA(f.Q_RelatorioA)
        , linhasB(f.Q_RelatorioB)
        , feto(f.Q_PesagemFeto)
        , contas(f.Q_ContasBancariasEntidade)
        , contasAcerto(f.Q_AcertoContasBancarias)
        , qualidade(f.Q_ResumoQualidadeB)
        , idade(f.Q_ResumoIdadeB)
    {
    }
    TLinhasDataSet linhasA, linhasB, feto, contas, contasAcerto, qualidade, idade;
    Valores totaisA, cabecalhoA;
    std::map<double, Valores> grupoB; // per SEQUENCIA
    Valores vazio;
    rpt::SubReport *contasCabecalho = nullptr, *contasResumo = nullptr, *contasAcertoResumo = nullptr;
    rpt::SubReport *fetoA = nullptr, *fetoB = nullptr, *qualidadeB = nullptr, *idadeB = nullptr;
    bool somenteAcerto = false; // the summary lists the settlement's accounts
};

TF_OrdemCompraDetalheRelAdiantamento::TF_OrdemCompraDetalheRelAdiantamento(ui::Component* owner)
    : TF_Print_Form5(owner)
    , impl_(std::make_unique<Impl>(*this))
{
    SetName("F_OrdemCompraDetalheRelAdiantamento");
    SetCaption("Relatório de Acerto");
    using namespace ui::table;
    using F = TF_OrdemCompraDetalheRelAdiantamento;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "grpAdiantamento", "", "", "", Line()},
              {New(ckbInformaValorAdiantamento), "ckbInformaValorAdiantamento", "grpAdiantamento",
               "Valor do Adiantamento", "", Beside(), On(&F::ckbInformaValorAdiantamentoClick)},
              {New(edtValorAdiantamento,
                   [](TNumEdit& e) {
                       e.SetDecimals(2);
                       e.SetShowSeparator(true);
                   }),
               "edtValorAdiantamento", "grpAdiantamento", "", "Informe o Valor do Adiantamento", Beside(14),
               When(&ui::TCustomEdit::OnChange, &F::edtValorAdiantamentoChange)},
              {New(ckbImprimirGraxaria), "ckbImprimirGraxaria", "", "Imprimir Graxaria", "", Line()},
              {New(ckbImprimirContasBancarias), "ckbImprimirContasBancarias", "",
               "Imprimir Contas Bancárias do Pecuarista no Cabeçalho", "", Line()},
              {New(chkRomaneioDoAbate), "chkRomaneioDoAbate", "", "Enviar o Romaneio do Abate por e-mail", "", Line()},
              {Spring(), "", "", "", "", Fill()},
              Bind("B_Visualiza", On(&F::B_VisualizaClick)),
              Bind("B_Imprime", On(&F::B_VisualizaClick)),
              Bind("B_Envia", On(&F::B_EnviaClick)),
          },
          Flush());
    B_Envia->SetVisible(true);

    PreparaConsulta(Q_Parametros, "Q_Parametros",
                    "SELECT /*PRG# 3362*/ P.* FROM ZEPTA_PEC.PARAMETROS P, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                    " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND P.CODIGO_EMPRESA = O.CODIGO_EMPRESA");
    PreparaConsulta(Q_Parametro_Compra, "Q_Parametro_Compra",
                    "SELECT /*PRG# 3362*/ NVL(CONTA_BANCARIA_FAVORECIDO, 0) CONTA_BANCARIA_FAVORECIDO,"
                    "       NVL(PROGRAMA_BONUS, 0) PROGRAMA_BONUS"
                    "  FROM ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    PreparaConsulta(Q_Adiantamento, "Q_Adiantamento",
                    "SELECT /*PRG# 3362*/ SUM(VALOR_ADIANTAMENTO) VALOR_ADIANTAMENTO FROM ZEPTA_PEC.ACERTO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND NVL(CANCELADO, 0) = 0");
    PreparaConsulta(Q_RelatorioA, "Q_RelatorioA", sqlRelatorioA());
    PreparaConsulta(Q_RelatorioB, "Q_RelatorioB", sqlRelatorioB());
    PreparaConsulta(Q_AcertoFormaPagamento, "Q_AcertoFormaPagamento",
                    "SELECT /*PRG# 3362*/ DISTINCT ZEPTA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO(L.ID_LOTE_ABATE)"
                    " VENCIMENTO FROM ZEPTA_PEC.LOTE_ABATE L"
                    " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND " +
                        std::string(kLotesEscolhidos) + " ORDER BY 1");
    PreparaConsulta(Q_PesagemFeto, "Q_PesagemFeto",
                    "SELECT /*PRG# 3362*/ R.SEQUENCIA_ABATE, F.PESO, F.TARA, F.PESO + NVL(F.TARA, 0) PESO_BRUTO"
                    "  FROM ZEPTA_PEC.PESAGEM_FETO F, ZEPTA_PEC.REGISTRO_ABATE R, ZEPTA_PEC.CARCACA_PESAGEM C"
                    " WHERE F.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND F.DATA_ESTORNO IS NULL"
                    "   AND C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM AND C.ID_LOTE_ABATE = :ID_LOTE_ABATE"
                    " ORDER BY R.SEQUENCIA_ABATE");
    const char* const contasSelect =
        "SELECT /*PRG# 3362*/ CC.CODIGO_BANCO, B.NOME NOME_BANCO, CC.AGENCIA, CC.DIGITO_AGENCIA, CC.CONTA,"
        "       CC.DIGITO_CONTA, DECODE(CC.TIPO_CONTA, 1, 'Corrente', 'Poupança') TIPO_CONTA, CC.NOME FAVORECIDO,"
        "       CC.CNPJ_CPF_FAVORECIDO, CC.AGENCIA || '-' || CC.DIGITO_AGENCIA AGENCIA_DIGITO,"
        "       CC.CONTA || '-' || CC.DIGITO_CONTA CONTA_DIGITO, CC.CODIGO_BANCO || ' - ' || B.NOME BANCO";
    PreparaConsulta(Q_ContasBancariasEntidade, "Q_ContasBancariasEntidade",
                    std::string(contasSelect) +
                        "  FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE CC, ZEPTA_FIN.BANCO B"
                        " WHERE CC.ID_ENTIDADE = :id_entidade AND B.CODIGO_BANCO(+) = CC.CODIGO_BANCO"
                        " ORDER BY CC.ID_CONTA_CORRENTE_ENTIDADE");
    PreparaConsulta(Q_AcertoContasBancarias, "Q_AcertoContasBancarias",
                    std::string(contasSelect) +
                        "  FROM ZEPTA_PEC.ACERTO_CONTA_BANCARIA AC, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE CC,"
                        "       ZEPTA_FIN.BANCO B"
                        " WHERE AC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                        "   AND CC.ID_CONTA_CORRENTE_ENTIDADE = AC.ID_CONTA_CORRENTE_ENTIDADE"
                        "   AND B.CODIGO_BANCO(+) = CC.CODIGO_BANCO ORDER BY AC.ID_ACERTO_CONTA_BANCARIA");
    PreparaConsulta(
        Q_ResumoQualidadeB, "Q_ResumoQualidadeB",
        "SELECT /*PRG# 3362*/ Q.DESCRICAO QUALIDADE, SUM(P.QUANTIDADE) QUANTIDADE, SUM(P.PESO_LIQUIDO) PESO_LIQUIDO,"
        "       ROUND(SUM(P.QUANTIDADE) / MAX(TOT.QUANTIDADE) * 100) PERCENTUAL,"
        "       ROUND(SUM(P.PESO_LIQUIDO) / SUM(P.QUANTIDADE), 2) MEDIA_PESO,"
        "       ROUND(SUM(P.PESO_LIQUIDO) / 15 / SUM(P.QUANTIDADE), 2) MEDIA_ARROBA"
        "  FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.QUALIDADE_CARCACA Q,"
        "       ZEPTA_PEC.TIPIFICACAO_GADO T,"
        "       (SELECT SUM(P2.QUANTIDADE) QUANTIDADE FROM ZEPTA_PEC.LOTE_ABATE L2, ZEPTA_PEC.LOTE_ABATE_PRECO P2,"
        "               ZEPTA_PEC.TIPIFICACAO_GADO T2"
        "         WHERE L2.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND P2.ID_LOTE_ABATE = L2.ID_LOTE_ABATE"
        "           AND (:sequencia = 0 OR L2.SEQUENCIA = :sequencia)"
        "           AND T2.ID_TIPIFICACAO_GADO = P2.ID_TIPIFICACAO_GADO AND T2.GRAXARIA <> 1) TOT"
        " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
        "   AND (:sequencia = 0 OR L.SEQUENCIA = :sequencia)"
        "   AND Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA"
        "   AND T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO AND T.GRAXARIA <> 1"
        " GROUP BY Q.DESCRICAO ORDER BY Q.DESCRICAO");
    PreparaConsulta(Q_ResumoIdadeB, "Q_ResumoIdadeB",
                    "SELECT /*PRG# 3362*/ I.DESCRICAO IDADE, COUNT(R.ID_REGISTRO_ABATE) QUANTIDADE,"
                    "       SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) PESO,"
                    "       ROUND(SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) / COUNT(R.ID_REGISTRO_ABATE), 2) MEDIA_PESO,"
                    "       ROUND(SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) / COUNT(R.ID_REGISTRO_ABATE) / 15, 2)"
                    "       MEDIA_ARROBA, MIN(I.MESES_INICIO) MESES_INICIO"
                    "  FROM ZEPTA_PEC.REGISTRO_ABATE R, ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.LOTE_ABATE L,"
                    "       ZEPTA_PEC.IDADE I"
                    " WHERE C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM AND L.ID_LOTE_ABATE = C.ID_LOTE_ABATE"
                    "   AND L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                    "   AND (:sequencia = 0 OR L.SEQUENCIA = :sequencia) AND I.ID_IDADE = R.ID_IDADE"
                    " GROUP BY I.DESCRICAO ORDER BY 6");
    PreparaConsulta(Q_ParametrosEmail, "Q_ParametrosEmail",
                    "SELECT /*PRG# 3362*/ P.REMETENTE_DEFAULT EMAIL_REMETENTE, T.ASSUNTO, T.NOME, T.MENSAGEM"
                    "  FROM ZEPTA.PROCESSO_NOTIFICACAO P, ZEPTA.AUTO_TEXTO T"
                    " WHERE P.ID_PROCESSO_NOTIFICACAO = 8 AND T.ID_PROCESSO_NOTIFICACAO(+) = P.ID_PROCESSO_NOTIFICACAO"
                    " ORDER BY T.ID_AUTO_TEXTO");
    PreparaConsulta(QLotes, "QLotes",
                    "SELECT DISTINCT NUMERO ID_LOTE_ABATE FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO");
    montaRelatorioA();
    montaRelatorioB();
}

TF_OrdemCompraDetalheRelAdiantamento::~TF_OrdemCompraDetalheRelAdiantamento()
{
    if (F_OrdemCompraDetalheRelAdiantamento == this)
        F_OrdemCompraDetalheRelAdiantamento = nullptr;
}

// ---- layout A ----

void TF_OrdemCompraDetalheRelAdiantamento::montaRelatorioA()
{
    rpt::Report& r = ppRelatorioA;
    r.name = "ppRelatorioA";
    r.title = "Acerto";
    r.page = rpt::PageSetup::a4(10);
    r.source = &impl_->linhasA;
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle linhas {.width = largura};

    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    rpt::Image& logo = cab.add<rpt::Image>("ppImageLogo");
    logo.setBounds(0, 0, 36, 16);
    logo.fit = rpt::ImageFit::Proportional;
    cab.addRows({{.caption = "Acerto",
                  .alignment = rpt::Alignment::Center,
                  .font = FonteRelatorio(14, true),
                  .captionName = "ppLabelTitulo"}},
                {.left = 40, .width = largura - 80});
    rpt::RowStyle cabecalho = linhas;
    cabecalho.top = 18;
    cab.addRows({ParRelatorio("Ordem Compra:", "ppLabelOrdem", "ORDEM_COMPRA", 30),
                 NaMesmaLinha(ParRelatorio("Assessor Pecuário:", "ppLabelAssessor", "ASSESSOR")),
                 ParRelatorio("Pecuarista:", "ppLabelPecuarista", "PECUARISTA", 90),
                 NaMesmaLinha(ParRelatorio("Data:", "ppLabelData", "DATA", 24)),
                 NaMesmaLinha(ParRelatorio("Hora:", "ppLabelHora", "HORA")),
                 ParRelatorio("Propriedade:", "ppLabelPropriedade", "PROPRIEDADE", 90),
                 NaMesmaLinha(ParRelatorio("Lote:", "ppLabelLote", "LOTES")),
                 ParRelatorio("Cidade:", "ppLabelCidade", "CIDADE", 90),
                 NaMesmaLinha(ParRelatorio("UF:", "ppLabelUf", "ESTADO", 40)),
                 NaMesmaLinha(ParRelatorio("Moneda:", "ppLabelMoeda", "DESCRICAO_MOEDA"))},
                cabecalho);
    for (const char* campo : {"fldORDEM_COMPRA", "fldASSESSOR", "fldPECUARISTA", "fldDATA", "fldHORA", "fldPROPRIEDADE",
                              "fldLOTES", "fldCIDADE", "fldESTADO", "fldDESCRICAO_MOEDA"})
        pega<rpt::DataField>(cab, campo).source = &impl_->cabecalhoA;
    impl_->contasCabecalho = &cab.addSubReport("ppSubReportContasCabecalho", &impl_->contas);
    impl_->contasCabecalho->setBounds(0, 42, largura, 0);
    {
        rpt::Report& s = impl_->contasCabecalho->report;
        s.page = r.page;
        s.titleBand().addRows({{.caption = "CONTAS BANCÁRIAS", .font = FonteRelatorio(8, true)}}, linhas);
        s.detail().addRows({ParRelatorio("Banco:", "ppLabelBancoCab", "BANCO", 70),
                            NaMesmaLinha(ParRelatorio("Agência:", "ppLabelAgenciaCab", "AGENCIA_DIGITO", 30)),
                            NaMesmaLinha(ParRelatorio("Conta Corrente:", "ppLabelContaCab", "CONTA_DIGITO"))},
                           linhas);
    }
    rpt::RowStyle colunas = linhas;
    colunas.top = 2;
    r.detail().name = "ppDetailBand1";
    cab.addRows(TitulosColunas(kColunasA, "ppLabelColuna"), colunas);
    r.detail().addRows(CelulasColunas(kColunasA, "ppDBText"), {.width = largura, .lineHeight = 4, .lineGap = 0.2});

    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    rpt::RowStyle resumo = linhas;
    resumo.top = 2;
    const auto valorA = [](const char* rotulo, const std::string& nome, const char* campo) {
        rpt::BandRow b = ParRelatorio(rotulo, nome, campo, 30, kDescontos);
        b.alignment = rpt::Alignment::Right;
        return b;
    };
    // the totals under their columns, as wide as them
    const auto totalA = [](const char* coluna, const char* campo, const char* formato) {
        const ColunaRelatorio& c = ColunaA(coluna);
        return NaMesmaLinha({.field = campo,
                             .width = c.w,
                             .displayFormat = formato,
                             .alignment = rpt::Alignment::Right,
                             .column = c.x,
                             .fieldName = std::string("fld") + campo});
    };
    sum.addRows({{.caption = "Totais", .captionName = "ppLabelTotais"},
                 totalA("QUANTIDADE", "QUANTIDADE_TOTAL", kUmaCasa),
                 totalA("PESO", "PESO_TOTAL", ",#0.00##"),
                 totalA("PESO_LIQUIDO", "PESO_LIQUIDO_TOTAL", ",#0.00##"),
                 totalA("TOTAL", "TOTAL_GERAL", ",#0.00##")},
                resumo);
    sum.addRows({valorA("Despesas", "ppLabelDespesas", "DESPESAS"),
                 NaMesmaLinha(valorA("Adiantamento", "ppLabelAdiantamento", "VALOR_ADIANTAMENTO")),
                 valorA("IRRF", "ppLabelIrrf", "VALOR_IRRF"), NaMesmaLinha(valorA("CSLL", "ppLabelCsll", "VALOR_CSLL")),
                 valorA("Funrural", "ppLabelFunrural", "VALOR_FUNRURAL"),
                 NaMesmaLinha(valorA("FundePec", "ppLabelFundepec", "VALOR_FUNDEPEC")),
                 NaMesmaLinha(valorA("Fundeinfra", "ppLabelFundeinfra", "VALOR_FUNDEINFRA")),
                 valorA("Bônus U.E.", "ppLabelBonusUe", "BONUS_UE"),
                 NaMesmaLinha(valorA("Bônus Qualidade", "ppLabelBonusQualidade", "BONUS_QUALIDADE")),
                 NaMesmaLinha(valorA("Bônus Fidelidade", "ppLabelBonusFidelidade", "BONUS_FIDELIDADE")),
                 valorA("Valor GTA", "ppLabelGta", "VALOR_GTA"),
                 NaMesmaLinha(valorA("Valor Comissão", "ppLabelComissao", "VALOR_COMISSAO")),
                 NaMesmaLinha(valorA("Valor Frete", "ppLabelFrete", "VALOR_FRETE")),
                 ParRelatorio("Valor Unitário Médio", "ppLabelUnitarioMedio", "VALOR_UNITARIO_MEDIO", 30, ",#0.00##"),
                 ParRelatorio("Total Geral", "ppLabelTotalGeral", "VALOR_TOTAL_GERAL", 40, kDescontos),
                 ParRelatorio("Vencimento(s):", "ppLabelVencimento", "VENCIMENTOS"),
                 ParRelatorio("Observações:", "ppLabelObservacoes", "OBSERVACOES")},
                resumo);
    for (const char* campo :
         {"fldQUANTIDADE_TOTAL", "fldPESO_TOTAL",           "fldPESO_LIQUIDO_TOTAL", "fldTOTAL_GERAL",
          "fldDESPESAS",         "fldVALOR_ADIANTAMENTO",   "fldVALOR_IRRF",         "fldVALOR_CSLL",
          "fldVALOR_FUNRURAL",   "fldVALOR_FUNDEPEC",       "fldVALOR_FUNDEINFRA",   "fldBONUS_UE",
          "fldBONUS_QUALIDADE",  "fldBONUS_FIDELIDADE",     "fldVALOR_GTA",          "fldVALOR_COMISSAO",
          "fldVALOR_FRETE",      "fldVALOR_UNITARIO_MEDIO", "fldVALOR_TOTAL_GERAL",  "fldVENCIMENTOS",
          "fldOBSERVACOES"})
        pega<rpt::DataField>(sum, campo).source = &impl_->totaisA;
    // The fetus weighings of the smallest chosen lot, and the payee accounts.
    const auto subTabela = [&](rpt::Band& banda, const char* nome, rpt::RowSource* fonteDados, const char* titulo,
                               std::span<const ColunaRelatorio> cols) {
        rpt::SubReport& s = banda.addSubReport(nome, fonteDados);
        s.setBounds(0, 0, largura, 0);
        s.report.page = r.page;
        s.report.titleBand().addRows({{.caption = titulo, .font = FonteRelatorio(8, true)}}, linhas);
        s.report.titleBand().addRows(TitulosColunas(cols, std::string(nome) + "Titulo"), linhas);
        s.report.detail().addRows(CelulasColunas(cols, std::string(nome) + "Campo"), linhas);
        return &s;
    };
    static const ColunaRelatorio kFeto[] = {
        {"Sequência Carcaça", "SEQUENCIA_ABATE", 0, 30, "0"},
        {"Peso Líquido", "PESO", 32, 25, "#,0.000"},
        {"Peso Bruto", "PESO_BRUTO", 59, 25, "#,0.000"},
        {"Tara", "TARA", 86, 25, "#,0.000"},
    };
    static const ColunaRelatorio kContas[] = {
        {"Banco", "BANCO", 0, 40, ""},
        {"Agência", "AGENCIA", 41, 14, ""},
        {"DV", "DIGITO_AGENCIA", 56, 8, ""},
        {"Conta", "CONTA", 65, 20, ""},
        {"DV", "DIGITO_CONTA", 86, 8, ""},
        {"Tipo", "TIPO_CONTA", 95, 18, ""},
        {"Favorecido", "FAVORECIDO", 114, 46, ""},
        {"CNPJ/CPF", "CNPJ_CPF_FAVORECIDO", 161, 29, ""},
    };
    impl_->fetoA = subTabela(sum, "ppSubReportFeto", &impl_->feto, "Pesagem Feto", kFeto);
    impl_->contasResumo = subTabela(sum, "ppSubReportContas", &impl_->contas, "Contas Bancárias", kContas);
    impl_->contasAcertoResumo =
        subTabela(sum, "ppSubReportContasAcerto", &impl_->contasAcerto, "Contas Bancárias", kContas);
    sum.beforePrint = [this](rpt::Band& b) {
        const bool digita = Q_Parametros.FieldByName("DIGITA_FUNRURAL_ORDEM_COMPRA").AsInteger() == 1;
        pega<rpt::Label>(b, "ppLabelDespesas").text = digita ? "Descontos" : "Despesas";
        pega<rpt::Label>(b, "ppLabelFunrural").text = Q_Parametros.FieldByName("DESCRICAO_FUNRURAL").AsString();
        pega<rpt::Label>(b, "ppLabelFundepec").text =
            totaisA_.Fundesa > 0 ? "Fundesa" : Q_Parametros.FieldByName("DESCRICAO_CAMPO_FUNDEPEC").AsString();
        const bool bonus = programaBonus();
        const bool inss = Q_Parametros.FieldByName("IMPRIME_INSS").AsInteger() == 1;
        const bool despesasGta = Q_Parametros.FieldByName("IMPR_FRETE_COMISS_DESPESA_GTA").AsInteger() == 1;
        const auto mostra = [&b](std::initializer_list<const char*> nomes, bool v) {
            for (const char* n : nomes)
                if (rpt::Element* e = b.find(n))
                    e->visible = v;
        };
        mostra({"ppLabelBonusUe", "fldBONUS_UE", "ppLabelBonusQualidade", "fldBONUS_QUALIDADE",
                "ppLabelBonusFidelidade", "fldBONUS_FIDELIDADE", "ppLabelTotalGeral", "fldVALOR_TOTAL_GERAL"},
               bonus);
        mostra({"ppLabelFunrural", "fldVALOR_FUNRURAL"}, inss);
        mostra({"ppLabelGta", "fldVALOR_GTA", "ppLabelComissao", "fldVALOR_COMISSAO", "ppLabelFrete", "fldVALOR_FRETE"},
               despesasGta);
    };
    r.beforePrint = [this](rpt::Report& rel) {
        for (const ColunaRelatorio& c : kColunasA)
            if (std::string_view(c.campo) == "IDADE") {
                rel.get<rpt::Label>("ppLabelColunaIDADE").visible = vEXIBE_IDADE;
                rel.get<rpt::DataField>("ppDBTextIDADE").visible = vEXIBE_IDADE;
            }
        forms::CarregaLogotipo(rel.get<rpt::Image>("ppImageLogo"));
        const bool moeda = ValorConfiguracao("CODIGO_PAIS_EMPRESA").asNumber() != 55;
        rel.get<rpt::Label>("ppLabelMoeda").visible = moeda;
        rel.get<rpt::DataField>("fldDESCRICAO_MOEDA").visible = moeda;
        impl_->contasCabecalho->visible = ckbImprimirContasBancarias->Checked();
        const bool favorecido = !ckbImprimirContasBancarias->Checked() && Q_Parametro_Compra.Active() &&
            !Q_Parametro_Compra.IsEmpty() &&
            Q_Parametro_Compra.FieldByName("CONTA_BANCARIA_FAVORECIDO").AsInteger() == 1;
        impl_->contasAcertoResumo->visible = favorecido && impl_->somenteAcerto;
        impl_->contasResumo->visible = favorecido && !impl_->somenteAcerto;
    };

    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    rod.addRows({{.caption = kProduto, .captionName = "ppLabelProduto"},
                 {.caption = "Emissão:",
                  .sameLine = true,
                  .column = 70,
                  .system = rpt::SystemVariable::PrintDate,
                  .captionName = "ppLabelEmissao",
                  .fieldName = "ppSystemVariableData"},
                 {.sameLine = true,
                  .column = 110,
                  .system = rpt::SystemVariable::PrintTime,
                  .fieldName = "ppSystemVariableHora"},
                 {.caption = "Pag.:",
                  .sameLine = true,
                  .column = 130,
                  .system = rpt::SystemVariable::PageNumber,
                  .captionName = "ppLabelPagina",
                  .fieldName = "ppSystemVariablePagina"},
                 {.field = "USUARIO",
                  .width = 40,
                  .sameLine = true,
                  .alignment = rpt::Alignment::Right,
                  .column = 150,
                  .fieldName = "fldUSUARIO"}},
                {.top = 1, .width = largura});
    pega<rpt::DataField>(rod, "fldUSUARIO").source = &impl_->cabecalhoA;
}

// ---- layout B ----

void TF_OrdemCompraDetalheRelAdiantamento::montaRelatorioB()
{
    rpt::Report& r = ppRelatorioB;
    r.name = "ppRelatorioB";
    r.title = "Acerto";
    r.page = rpt::PageSetup::a4(10);
    r.source = &impl_->linhasB;
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle linhas {.width = largura};

    rpt::Band& titulo = r.titleBand();
    rpt::Image& logo = titulo.add<rpt::Image>("ppImageLogoB");
    logo.setBounds(0, 0, 36, 16);
    logo.fit = rpt::ImageFit::Proportional;
    titulo.addRows({{.caption = "Acerto",
                     .alignment = rpt::Alignment::Center,
                     .font = FonteRelatorio(14, true),
                     .captionName = "ppLabelTituloB"}},
                   {.left = 40, .width = largura - 80});
    titulo.height = 18;

    rpt::Group& g = r.addGroup("ppGroup1", "SEQUENCIA");
    g.newPage = true;
    rpt::Band& gh = g.header;
    gh.name = "ppGroupHeaderBand1";
    gh.addRows({ParRelatorio("Ordem Compra:", "ppLabelOrdemB", "ID_ORDEM_COMPRA_GADO", 30),
                NaMesmaLinha(ParRelatorio("Assessor Pecuário:", "ppLabelAssessorB", "ASSESSOR")),
                ParRelatorio("Pecuarista:", "ppLabelPecuaristaB", "PECUARISTA", 100),
                NaMesmaLinha(ParRelatorio("Data:", "ppLabelDataB", "DATA_ABATE", 24)),
                NaMesmaLinha(ParRelatorio("Hora:", "ppLabelHoraB", "HORA")),
                ParRelatorio("Propriedade:", "ppLabelPropriedadeB", "PROPRIEDADE", 100),
                NaMesmaLinha(ParRelatorio("Lote / Sequencia:", "ppLabelLoteB", "LOTE")),
                ParRelatorio("Cidade:", "ppLabelCidadeB", "CIDADE", 100),
                NaMesmaLinha(ParRelatorio("UF:", "ppLabelUfB", "UF"))},
               {.top = 1, .width = largura});
    rpt::RowStyle colunas = linhas;
    colunas.top = 2;
    gh.addRows(TitulosColunas(kColunasB, "ppLabelColunaB"), colunas);
    r.detail().name = "ppDetailBandB";
    r.detail().addRows(CelulasColunas(kColunasB, "ppDBTextB"), {.width = largura, .lineHeight = 4, .lineGap = 0.2});

    rpt::Band& gf = g.footer;
    gf.name = "ppGroupFooterBand1";
    const auto soma = [](const char* campo, const ColunaRelatorio& c) {
        return NaMesmaLinha({.field = campo,
                             .width = c.w,
                             .displayFormat = c.formato,
                             .alignment = rpt::Alignment::Right,
                             .column = c.x,
                             .fieldName = std::string("fldB") + campo});
    };
    const auto valorB = [](const char* rotulo, const std::string& nome, const char* campo) {
        rpt::BandRow b = ParRelatorio(rotulo, nome, campo, 30, kDuasCasas);
        b.fieldName = std::string("fldB") + campo;
        b.alignment = rpt::Alignment::Right;
        return b;
    };
    gf.addRows({{.caption = "Totais", .captionName = "ppLabelTotaisB"},
                soma("QUANTIDADE", kColunasB[5]),
                soma("PESO_LIQUIDO", kColunasB[6]),
                soma("MEDIA_VALOR_UNITARIO", kColunasB[7]),
                soma("ARROBA", kColunasB[8]),
                soma("VALOR_TOTAL", kColunasB[9]),
                soma("TOTAL_ARROBA", kColunasB[10])},
               {.top = 1, .width = largura});
    gf.addRows({valorB("Valor Líquido:", "ppLabelLiquidoB", "VALOR_LIQUIDO"),
                NaMesmaLinha(valorB("Funrural:", "ppLabelFunruralB", "FUNRURAL")),
                valorB("Adiantamento", "ppLabelAdiantamentoB", "ADIANTAMENTO"),
                NaMesmaLinha(valorB("FundePec:", "ppLabelFundepecB", "VALOR_FUNDEPEC")),
                NaMesmaLinha(valorB("FundeInfra", "ppLabelFundeinfraB", "VALOR_FUNDEINFRA"))},
               {.top = 2, .width = largura});
    static const ColunaRelatorio kQualidade[] = {
        {"Qualidade", "QUALIDADE", 0, 40, ""},           {"Qtde.", "QUANTIDADE", 41, 18, kUmaCasa},
        {"Líquido", "PESO_LIQUIDO", 60, 25, kDuasCasas}, {"%", "PERCENTUAL", 86, 12, "0"},
        {"Média kg", "MEDIA_PESO", 99, 20, kDuasCasas},  {"Média @", "MEDIA_ARROBA", 120, 20, kDuasCasas},
    };
    static const ColunaRelatorio kIdade[] = {
        {"Idade", "IDADE", 0, 40, ""},
        {"Qtde.", "QUANTIDADE", 41, 18, "0"},
        {"Líquido", "PESO", 60, 25, kDuasCasas},
        {"Média kg", "MEDIA_PESO", 99, 20, kDuasCasas},
        {"Média @", "MEDIA_ARROBA", 120, 20, kDuasCasas},
    };
    static const ColunaRelatorio kFeto[] = {
        {"Sequência Carcaça", "SEQUENCIA_ABATE", 0, 30, "0"},
        {"Peso Líquido", "PESO", 32, 25, "#,0.000"},
        {"Peso Bruto", "PESO_BRUTO", 59, 25, "#,0.000"},
        {"Tara", "TARA", 86, 25, "#,0.000"},
    };
    const auto subTabela = [&](const char* nome, rpt::RowSource* fonteDados, const char* tituloTabela,
                               std::span<const ColunaRelatorio> cols) {
        rpt::SubReport& s = gf.addSubReport(nome, fonteDados);
        s.setBounds(0, 0, largura, 0);
        s.report.page = r.page;
        s.report.titleBand().addRows({{.caption = tituloTabela, .font = FonteRelatorio(8, true)}},
                                     {.top = 2, .width = largura});
        s.report.titleBand().addRows(TitulosColunas(cols, std::string(nome) + "Titulo"), linhas);
        s.report.detail().addRows(CelulasColunas(cols, std::string(nome) + "Campo"), linhas);
        return &s;
    };
    impl_->fetoB = subTabela("ppSubReportFetoB", &impl_->feto, "Pesagem Feto", kFeto);
    impl_->qualidadeB =
        subTabela("ppSubReportQualidade", &impl_->qualidade, "Resumo por Acabamento de Carcaça", kQualidade);
    impl_->idadeB = subTabela("ppSubReportIdade", &impl_->idade, "Resumo por Idade do Animal", kIdade);
    for (const char* campo : {"fldBQUANTIDADE", "fldBPESO_LIQUIDO", "fldBMEDIA_VALOR_UNITARIO", "fldBARROBA",
                              "fldBVALOR_TOTAL", "fldBTOTAL_ARROBA", "fldBVALOR_LIQUIDO", "fldBFUNRURAL",
                              "fldBADIANTAMENTO", "fldBVALOR_FUNDEPEC", "fldBVALOR_FUNDEINFRA"})
        pega<rpt::DataField>(gf, campo).source = &impl_->vazio;
    gf.beforePrint = [this](rpt::Band& b) {
        const double sequencia = Q_RelatorioB.FieldByName("SEQUENCIA").AsFloat();
        Valores& v = impl_->grupoB[sequencia];
        for (const char* campo : {"fldBQUANTIDADE", "fldBPESO_LIQUIDO", "fldBMEDIA_VALOR_UNITARIO", "fldBARROBA",
                                  "fldBVALOR_TOTAL", "fldBTOTAL_ARROBA", "fldBVALOR_LIQUIDO", "fldBFUNRURAL",
                                  "fldBADIANTAMENTO", "fldBVALOR_FUNDEPEC", "fldBVALOR_FUNDEINFRA"})
            pega<rpt::DataField>(b, campo).source = &v;
        pega<rpt::Label>(b, "ppLabelFundepecB").text =
            v.value("VALOR_FUNDESA").asNumber() > 0 ? "Fundesa" : "FundePec:";
        const double ordem = vORDEM_COMPRA;
        for (db::Query* q : {&Q_ResumoQualidadeB, &Q_ResumoIdadeB}) {
            q->Close();
            q->ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
            q->ParamByName("sequencia").SetAsFloat(sequencia);
            q->Open();
        }
        Q_PesagemFeto.Close();
        Q_PesagemFeto.ParamByName("ID_LOTE_ABATE").SetAsFloat(Q_RelatorioB.FieldByName("ID_LOTE_ABATE").AsFloat());
        Q_PesagemFeto.Open();
    };
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBandB";
    sum.addRows({ParRelatorio("Vencimento:", "ppLabelVencimentoB", "VENCIMENTO"),
                 ParRelatorio("Observações:", "ppLabelObservacoesB", "OBSERVACAO")},
                {.top = 2, .width = largura});
    r.beforePrint = [this](rpt::Report& rel) {
        rel.get<rpt::Label>("ppLabelColunaBIDADE").visible = vEXIBE_IDADE;
        rel.get<rpt::DataField>("ppDBTextBIDADE").visible = vEXIBE_IDADE;
        forms::CarregaLogotipo(rel.get<rpt::Image>("ppImageLogoB"));
    };
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBandB";
    rod.addRows({{.caption = kProduto, .captionName = "ppLabelProdutoB"},
                 {.field = "USER", .width = 40, .sameLine = true, .column = 50, .fieldName = "fldBUSER"},
                 {.sameLine = true,
                  .column = 95,
                  .system = rpt::SystemVariable::PrintDate,
                  .fieldName = "ppSystemVariableDataB"},
                 {.sameLine = true,
                  .column = 120,
                  .system = rpt::SystemVariable::PrintTime,
                  .fieldName = "ppSystemVariableHoraB"},
                 {.caption = "Pag.:",
                  .sameLine = true,
                  .column = 150,
                  .system = rpt::SystemVariable::PageNumber,
                  .captionName = "ppLabelPaginaB",
                  .fieldName = "ppSystemVariablePaginaB"}},
                {.top = 1, .width = largura});
}

// ---- the screen ----

void TF_OrdemCompraDetalheRelAdiantamento::FormShow(ui::Component* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    ckbInformaValorAdiantamento->SetChecked(true);
    ckbInformaValorAdiantamentoClick(ckbInformaValorAdiantamento);
    ckbImprimirGraxaria->SetChecked(false);
    Q_Adiantamento.Close();
    Q_Adiantamento.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(vORDEM_COMPRA);
    Q_Adiantamento.Open();
    if (!Q_Adiantamento.IsEmpty())
        edtValorAdiantamento->SetValue(Q_Adiantamento.FieldByName("VALOR_ADIANTAMENTO").AsFloat());
    nomeArquivoRomaneio.clear();
    nomeArquivoRomaneioLotes.clear();
}

void TF_OrdemCompraDetalheRelAdiantamento::ckbInformaValorAdiantamentoClick(ui::Component*)
{
    const bool informa = ckbInformaValorAdiantamento->Checked();
    if (!informa)
        edtValorAdiantamento->SetValue(0);
    edtValorAdiantamento->SetReadOnly(!informa);
    edtValorAdiantamento->SetColor(informa ? ui::clWindow : ui::clBtnFace);
    vINFORMA_ADTO = informa ? 1 : 0;
}

void TF_OrdemCompraDetalheRelAdiantamento::edtValorAdiantamentoChange(ui::Component*)
{
    vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
}

bool TF_OrdemCompraDetalheRelAdiantamento::programaBonus()
{
    return Q_Parametro_Compra.Active() && !Q_Parametro_Compra.IsEmpty() &&
        Q_Parametro_Compra.FieldByName("PROGRAMA_BONUS").AsInteger() == 1;
}

void TF_OrdemCompraDetalheRelAdiantamento::tomaValoresDaTela()
{
    vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
    vIMPRIME_GRAXARIA = ckbImprimirGraxaria->Checked() ? 1 : 0;
}

rpt::Report* TF_OrdemCompraDetalheRelAdiantamento::Relatorio()
{
    return layout_ == 'A' ? &ppRelatorioA : layout_ == 'B' ? &ppRelatorioB : nullptr;
}

void TF_OrdemCompraDetalheRelAdiantamento::B_VisualizaClick(ui::Component* Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    tomaValoresDaTela();
    if (!PreparaRelatorio())
        Recusar(kSemLayout, ui::MsgDlgType::Information);
    rpt::Report& r = *Relatorio();
    if (Sender == B_Imprime)
        forms::ImprimeRelatorio(r);
    else
        Preview(Sender, r);
}

void TF_OrdemCompraDetalheRelAdiantamento::B_EnviaClick(ui::Component*)
{
    tomaValoresDaTela();
    EnviarEmail();
}

rpt::Document TF_OrdemCompraDetalheRelAdiantamento::Monta(const rpt::TextMeasurer& measurer)
{
    return rpt::layout(*Relatorio(), measurer);
}

bool TF_OrdemCompraDetalheRelAdiantamento::PreparaRelatorio()
{
    for (db::Query* q : {&Q_ContasBancariasEntidade, &Q_AcertoContasBancarias, &Q_PesagemFeto})
        q->Close();
    Q_Parametros.Close();
    Q_Parametros.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(vORDEM_COMPRA);
    Q_Parametros.Open();
    Q_Parametro_Compra.Close();
    Q_Parametro_Compra.ParamByName("CODIGO_EMPRESA").SetAsFloat(Q_Parametros.FieldByName("CODIGO_EMPRESA").AsFloat());
    Q_Parametro_Compra.Open();
    const std::string layout =
        sys::leftCharacters(sys::upperCase(Q_Parametros.FieldByName("LAYOUT_ACERTO").AsString()), 1);
    layout_ = layout == "A" ? 'A' : layout == "B" ? 'B' : 0;
    if (layout_ == 'A')
        preparaA();
    else if (layout_ == 'B')
        preparaB();
    else
        return false;
    // the seller's recipients: the entity's e-mail and its personal ones
    Consulta email(
        "SELECT E.E_MAIL FROM ZEPTA_VEN.ENTIDADE E, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO");
    db::Query& e = email.num("ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA).abre();
    Consulta pessoais("SELECT EE.E_MAIL FROM ZEPTA_VEN.ENTIDADE_EMAIL EE, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                      " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                      "   AND EE.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO AND EE.TIPO = 'PE' ORDER BY EE.E_MAIL");
    std::vector<std::string> lista;
    for (db::Query& p = pessoais.num("ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA).abre(); !p.Eof(); p.Next())
        lista.push_back(p.FieldByName("E_MAIL").AsString());
    emailPecuarista_ = DestinatariosPecuarista(e.IsEmpty() ? "" : e.FieldByName("E_MAIL").AsString(), lista);
    return true;
}

namespace {

// What the order's settlements recorded per lot.
struct AcertosDaOrdem {
    bool algum = false;
    std::map<double, double> funrural, despesas, fundesa, irrf, csll;
};

AcertosDaOrdem acertosDaOrdem(double ordem, bool funruralLivre,
                              const std::map<double, std::pair<double, double>>& lotes)
{
    AcertosDaOrdem a;
    a.algum = Consulta("SELECT 1 FROM ZEPTA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = :ID AND NVL(CANCELADO, 0) = 0")
                  .num("ID", ordem)
                  .temLinha();
    Consulta c(kAcertosLotes);
    db::Query& q = c.num("ID_ORDEM_COMPRA_GADO", ordem).abre();
    struct Acerto {
        double funrural = 0, aliquota = 0, despesas = 0, fundesaCabeca = 0;
        std::map<double, double> valorPorLote;
    };
    std::map<double, Acerto> acertos;
    for (; !q.Eof(); q.Next()) {
        Acerto& ac = acertos[q.FieldByName("ID_ACERTO").AsFloat()];
        ac.funrural = q.FieldByName("FUNRURAL").AsFloat();
        ac.aliquota = q.FieldByName("ALIQUOTA_FUNRURAL").AsFloat();
        ac.despesas = q.FieldByName("DESPESAS").AsFloat();
        ac.fundesaCabeca = q.FieldByName("VALOR_FUNDESA_CABECA").AsFloat();
        const double lote = q.FieldByName("ID_LOTE_ABATE").AsFloat();
        const auto l = lotes.find(lote);
        ac.valorPorLote[lote] = l == lotes.end() ? 0 : l->second.first;
        a.despesas[lote] += ac.despesas;
        a.fundesa[lote] += sys::roundToCents((l == lotes.end() ? 0 : l->second.second) * ac.fundesaCabeca);
    }
    for (const auto& [id, ac] : acertos)
        if (ac.funrural > 0 && !funruralLivre)
            for (const auto& [lote, v] : FunruralPorLote(ac.valorPorLote, ac.aliquota, ac.funrural))
                a.funrural[lote] += v;
    // the taxes credited on the invoices of the lot's settlements
    Consulta t("SELECT AL.ID_LOTE_ABATE, TE.TIPO_IMPOSTO, SUM(TE.IMPOSTO_CREDITADO) VALOR"
               "  FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE AL, ZEPTA_PEC.ACERTO_NOTA_FISCAL NF,"
               "       ZEPTA_MAT.TRIBUTACAO_ENTRADA TE"
               " WHERE A.ID_ORDEM_COMPRA_GADO = :ID AND NVL(A.CANCELADO, 0) = 0 AND AL.ID_ACERTO = A.ID_ACERTO"
               "   AND NF.ID_ACERTO = A.ID_ACERTO AND NVL(NF.TIPO_NOTA, ' ') <> 'C'"
               "   AND TE.SEQUENCIAL_NOTA_ENTRADA = NF.SEQUENCIAL_NOTA_ENTRADA AND TE.TIPO_TRIBUTACAO = 1"
               "   AND TE.TIPO_IMPOSTO IN (5, 11)"
               " GROUP BY AL.ID_LOTE_ABATE, TE.TIPO_IMPOSTO");
    for (db::Query& tq = t.num("ID", ordem).abre(); !tq.Eof(); tq.Next())
        (tq.FieldByName("TIPO_IMPOSTO").AsInteger() == 5 ? a.irrf
                                                         : a.csll)[tq.FieldByName("ID_LOTE_ABATE").AsFloat()] +=
            tq.FieldByName("VALOR").AsFloat();
    return a;
}

double em(const std::map<double, double>& m, double chave)
{
    const auto i = m.find(chave);
    return i == m.end() ? 0 : i->second;
}

} // namespace

void TF_OrdemCompraDetalheRelAdiantamento::preparaA()
{
    const double ordem = vORDEM_COMPRA;
    Q_RelatorioA.Close();
    Q_RelatorioA.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    Q_RelatorioA.ParamByName("FILTRA_LOTE_ABATE").SetAsFloat(vFILTRA_LOTE_ABATE);
    Q_RelatorioA.ParamByName("GRAXARIA").SetAsFloat(vIMPRIME_GRAXARIA);
    Q_RelatorioA.ParamByName("aliquota_funrural").SetAsFloat(vALIQUOTA_FUNRURAL);
    Q_RelatorioA.Open();

    Consulta oc("SELECT O.ID_ORDEM_COMPRA_GADO, NVL(O.FUNRURAL_LIVRE, 0) FUNRURAL_LIVRE, O.ID_ENTIDADE_PROPRIETARIO,"
                "       NVL(O.PARTICIPA_PROGRAMA_BONUS, 0) PARTICIPA_PROGRAMA_BONUS,"
                "       ZEPTA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(O.CODIGO_EMPRESA) UNIDADE,"
                "       NVL(B.PERCENTUAL_FIDELIDADE, 0) FIDELIDADE, USER USUARIO"
                "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.BONUS_PECUARISTA B"
                " WHERE O.ID_ORDEM_COMPRA_GADO = :ID AND B.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO");
    db::Query& o = oc.num("ID", ordem).abre();
    const bool livre = o.FieldByName("FUNRURAL_LIVRE").AsInteger() == 1;

    // per lot of the order: amount and heads of its price rows of the order's weight type
    std::map<double, std::pair<double, double>> lotesOrdem;
    std::map<double, bool> habilitadoUe;
    {
        Consulta v(sqlValorLotes());
        for (db::Query& q = v.num("ID_ORDEM_COMPRA_GADO", ordem).abre(); !q.Eof(); q.Next()) {
            lotesOrdem[q.FieldByName("ID_LOTE_ABATE").AsFloat()] = {q.FieldByName("VALOR").AsFloat(),
                                                                    q.FieldByName("QUANTIDADE").AsFloat()};
            habilitadoUe[q.FieldByName("ID_LOTE_ABATE").AsFloat()] = q.FieldByName("HABILITADO_UE").AsInteger() == 1;
        }
    }
    const AcertosDaOrdem acertos = acertosDaOrdem(ordem, livre, lotesOrdem);

    // the report's rows per lot
    EntradaAcertoA e;
    e.PorArroba = o.FieldByName("UNIDADE").AsString() == "@";
    std::map<double, LoteAcertoA> lotes;
    double quantidade = 0, peso = 0;
    std::string observacao;
    for (Q_RelatorioA.First(); !Q_RelatorioA.Eof(); Q_RelatorioA.Next()) {
        const double lote = Q_RelatorioA.FieldByName("ID_LOTE_ABATE").AsFloat();
        LoteAcertoA& l = lotes[lote];
        l.Valor += Q_RelatorioA.FieldByName("TOTAL").AsFloat();
        l.FunruralCalculado += Q_RelatorioA.FieldByName("VALOR_DESCONTO_FUNRURAL").AsFloat();
        quantidade += Q_RelatorioA.FieldByName("QUANTIDADE").AsFloat();
        peso += Q_RelatorioA.FieldByName("PESO").AsFloat();
        e.PesoLiquido += Q_RelatorioA.FieldByName("PESO_LIQUIDO").AsFloat();
        observacao = Q_RelatorioA.FieldByName("OBSERVACAO").AsString();
    }
    Q_RelatorioA.First();
    const double fidelidade = o.FieldByName("FIDELIDADE").AsFloat();
    for (auto& [lote, l] : lotes) {
        if (const auto f = acertos.funrural.find(lote); f != acertos.funrural.end())
            l.FunruralLiquidado = f->second;
        l.Despesas = em(acertos.despesas, lote);
        l.Fundesa = em(acertos.fundesa, lote);
        l.Irrf = em(acertos.irrf, lote);
        l.Csll = em(acertos.csll, lote);
        l.HabilitadoUe = habilitadoUe[lote];
        l.BonusFidelidade = fidelidade;
        Consulta b("SELECT NVL(PERCENTUAL_UE, 0) UE, NVL(PERCENTUAL_PESO, 0) + NVL(PERCENTUAL_ACABAMENTO, 0) +"
                   " NVL(PERCENTUAL_IDADE, 0) QUALIDADE FROM ZEPTA_PEC.BONUS_PECUARISTA_LOTE WHERE ID_LOTE_ABATE = :L");
        if (db::Query& bq = b.num("L", lote).abre(); !bq.IsEmpty()) {
            l.BonusUe = bq.FieldByName("UE").AsFloat();
            l.BonusQualidade = bq.FieldByName("QUALIDADE").AsFloat();
        }
        e.Lotes.push_back(l);
    }
    e.Adiantamento = vINFORMA_ADTO == 1
        ? vVALOR_ADIANTAMENTO
        : valor("SELECT NVL(SUM(VALOR_ADIANTAMENTO), 0) FROM ZEPTA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO ="
                " :ID_ORDEM_COMPRA_GADO AND NVL(CANCELADO, 0) = 0",
                ordem);
    const auto fundo = [&](const char* unitario, const char* aliquotaAcerto, const char* aliquotaParametro) {
        const double pauta = valor(sqlFundoPauta(aliquotaParametro), ordem);
        if (!acertos.algum)
            return pauta;
        const double notas = valor(sqlFundoNotas(unitario, aliquotaAcerto, false), ordem);
        return notas > 0 ? notas : pauta;
    };
    e.Fundepec = fundo("VALOR_UNIT_PAUTA_FUNDEPEC", "ALIQUOTA_FUNDEPEC", "ALIQUOTA_FUNDEPEC");
    e.Fundeinfra = fundo("VALOR_UNIT_PAUTA_FUNDEINFRA", "ALIQUOTA_FUNDEINFRA", "ALIQUOTA_FUNDEINFRA");
    e.DescontoTfsa = valor("SELECT NVL(MAX(N.DESCONTO_TFSA), 0) FROM ZEPTA_PEC.ACERTO A, ZEPTA_MAT.NOTA_ENTRADA N"
                           " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND NVL(A.CANCELADO, 0) = 0"
                           "   AND (N.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA OR"
                           "        N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT NF.SEQUENCIAL_NOTA_ENTRADA"
                           "          FROM ZEPTA_PEC.ACERTO_NOTA_FISCAL NF WHERE NF.ID_ACERTO = A.ID_ACERTO))",
                           ordem);
    if (Q_Parametros.FieldByName("IMPR_FRETE_COMISS_DESPESA_GTA").AsInteger() == 1) {
        e.Gta = valor("SELECT NVL(SUM(G.VALOR_GTA), 0) FROM ZEPTA_PEC.GTA G, ZEPTA_PEC.RECEBIMENTO_GADO R"
                      " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                      "   AND G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO",
                      ordem);
        // the freight not yet invoiced of the order's receipts and settlement invoices
        e.Frete = valor(std::string("SELECT ") + kSaldoContaCorrente +
                            " FROM ZEPTA_VEN.CONTA_CORRENTE_ENTIDADE CC, ZEPTA_FIN.ESPECIE_COMISSAO EC"
                            " WHERE CC.TIPO_ENTIDADE = 7 AND CC.TIPO = 'FG' AND CC.SEQUENCIAL_NOTA_SAIDA IS NULL"
                            "   AND EC.ID_ESPECIE_COMISSAO = CC.ID_ESPECIE_COMISSAO"
                            "   AND (CC.DOCUMENTO IN (SELECT R.ID_RECEBIMENTO_GADO FROM ZEPTA_PEC.RECEBIMENTO_GADO R"
                            "                          WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)"
                            "     OR CC.DOCUMENTO IN (SELECT N.NUMERO_NOTA FROM ZEPTA_PEC.ACERTO A,"
                            "          ZEPTA_PEC.ACERTO_NOTA_FISCAL NF, ZEPTA_MAT.NOTA_ENTRADA N"
                            "          WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND NVL(A.CANCELADO, 0) = 0"
                            "            AND NF.ID_ACERTO = A.ID_ACERTO AND NVL(NF.TIPO_NOTA, ' ') <> 'C'"
                            "            AND N.SEQUENCIAL_NOTA_ENTRADA = NF.SEQUENCIAL_NOTA_ENTRADA))",
                        ordem);
    }
    // the commission not yet invoiced of the order's settlements, where the company of the
    // account's row prints it
    e.Comissao = valor(std::string("SELECT ") + kSaldoContaCorrente +
                           " FROM ZEPTA_VEN.CONTA_CORRENTE_ENTIDADE CC, ZEPTA_FIN.ESPECIE_COMISSAO EC,"
                           "      ZEPTA_PEC.ACERTO A, ZEPTA_PEC.PARAMETROS P"
                           " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND CC.ID_ACERTO = A.ID_ACERTO"
                           "   AND CC.TIPO_ENTIDADE = 10 AND CC.TIPO = 'CG' AND CC.SEQUENCIAL_NOTA_SAIDA IS NULL"
                           "   AND EC.ID_ESPECIE_COMISSAO = CC.ID_ESPECIE_COMISSAO"
                           "   AND P.CODIGO_EMPRESA = CC.CODIGO_EMPRESA AND P.IMPR_FRETE_COMISS_DESPESA_GTA = 1",
                       ordem);
    e.ProgramaBonus = programaBonus() && o.FieldByName("PARTICIPA_PROGRAMA_BONUS").AsInteger() == 1;
    e.ImprimeInss = Q_Parametros.FieldByName("IMPRIME_INSS").AsInteger() == 1;
    totaisA_ = CalculaTotaisAcertoA(e);

    // the summary's values
    Valores& t = impl_->totaisA;
    t.campos = {
        {"QUANTIDADE_TOTAL", quantidade},
        {"PESO_TOTAL", peso},
        {"PESO_LIQUIDO_TOTAL", e.PesoLiquido},
        {"TOTAL_GERAL", totaisA_.TotalGeral},
        {"DESPESAS", totaisA_.Despesas},
        {"VALOR_ADIANTAMENTO", e.Adiantamento},
        {"VALOR_IRRF", totaisA_.Irrf},
        {"VALOR_CSLL", totaisA_.Csll},
        {"VALOR_FUNRURAL", totaisA_.Funrural},
        {"VALOR_FUNDEPEC", totaisA_.Fundepec},
        {"VALOR_FUNDEINFRA", totaisA_.Fundeinfra},
        {"BONUS_UE", totaisA_.BonusUe},
        {"BONUS_QUALIDADE", totaisA_.BonusQualidade},
        {"BONUS_FIDELIDADE", totaisA_.BonusFidelidade},
        {"VALOR_GTA", e.Gta},
        {"VALOR_COMISSAO", e.Comissao},
        {"VALOR_FRETE", e.Frete},
        {"VALOR_UNITARIO_MEDIO", totaisA_.ValorUnitarioMedio},
        {"VALOR_TOTAL_GERAL", totaisA_.ValorTotalGeral},
        {"OBSERVACOES", observacao},
    };
    ppRelatorioA.get<rpt::DataField>("fldTOTAL_GERAL").displayFormat =
        FormatoTotalGeral(Q_RelatorioA.IsEmpty() ? "" : Q_RelatorioA.FieldByName("DESCRICAO_MOEDA").AsString());
    // the due dates of the chosen lots
    Q_AcertoFormaPagamento.Close();
    Q_AcertoFormaPagamento.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    Q_AcertoFormaPagamento.ParamByName("FILTRA_LOTE_ABATE").SetAsFloat(vFILTRA_LOTE_ABATE);
    Q_AcertoFormaPagamento.Open();
    std::string vencimentos;
    for (; !Q_AcertoFormaPagamento.Eof(); Q_AcertoFormaPagamento.Next()) {
        const std::string v = Q_AcertoFormaPagamento.FieldByName("VENCIMENTO").AsString();
        if (v.empty())
            continue;
        vencimentos += (vencimentos.empty() ? "" : ",") + v;
    }
    t.campos["VENCIMENTOS"] = sys::leftCharacters(vencimentos, 1000);

    // the header: the first row's texts, the chosen lots' numbers and their first start
    Consulta lotesEscolhidos(
        std::string("SELECT DISTINCT L.NUMERO_LOTE, L.ID_LOTE_ABATE,"
                    " TO_CHAR(L.DATA_INICIO, 'DD/MM/YYYY HH24:MI:SS') INICIO, L.DATA_INICIO"
                    "  FROM ZEPTA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                    "   AND ") +
        kLotesEscolhidos + " ORDER BY L.NUMERO_LOTE");
    lotesEscolhidos.num("ID_ORDEM_COMPRA_GADO", ordem).num("FILTRA_LOTE_ABATE", vFILTRA_LOTE_ABATE);
    std::set<std::string> numeros;
    std::string numerosTexto, inicio;
    double inicioData = 0;
    double menorLote = 0;
    for (db::Query& q = lotesEscolhidos.abre(); !q.Eof(); q.Next()) {
        const std::string n = q.FieldByName("NUMERO_LOTE").AsString();
        if (numeros.insert(n).second)
            numerosTexto += (numerosTexto.empty() ? "" : ",") + n;
        if (!q.FieldByName("DATA_INICIO").IsNull() &&
            (inicio.empty() || q.FieldByName("DATA_INICIO").AsDateTime() < inicioData)) {
            inicioData = q.FieldByName("DATA_INICIO").AsDateTime();
            inicio = q.FieldByName("INICIO").AsString();
        }
        const double id = q.FieldByName("ID_LOTE_ABATE").AsFloat();
        if (menorLote == 0 || id < menorLote)
            menorLote = id;
    }
    const auto primeira = [this](const char* campo) {
        return Q_RelatorioA.IsEmpty() ? std::string() : Q_RelatorioA.FieldByName(campo).AsString();
    };
    impl_->cabecalhoA.campos = {
        {"ORDEM_COMPRA", sys::formatFloat("0", ordem)},
        {"ASSESSOR", primeira("ASSESSOR")},
        {"PECUARISTA", primeira("PECUARISTA")},
        {"PROPRIEDADE", primeira("PROPRIEDADE")},
        {"CIDADE", primeira("CIDADE")},
        {"ESTADO", primeira("ESTADO")},
        {"DATA", sys::leftCharacters(inicio, 10)},
        {"HORA", sys::substrCharacters(inicio, 10, 9)},
        {"LOTES", numerosTexto},
        {"DESCRICAO_MOEDA", primeira("DESCRICAO_MOEDA")},
        {"USUARIO", o.FieldByName("USUARIO").AsString()},
    };
    // the fetus weighings of the smallest chosen lot, the accounts of the seller and of the settlement
    Q_PesagemFeto.Close();
    Q_PesagemFeto.ParamByName("ID_LOTE_ABATE").SetAsFloat(menorLote);
    Q_PesagemFeto.Open();
    Q_ContasBancariasEntidade.Close();
    Q_ContasBancariasEntidade.ParamByName("id_entidade")
        .SetAsFloat(o.FieldByName("ID_ENTIDADE_PROPRIETARIO").AsFloat());
    Q_ContasBancariasEntidade.Open();
    Q_AcertoContasBancarias.Close();
    Q_AcertoContasBancarias.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    Q_AcertoContasBancarias.Open();
    impl_->somenteAcerto = !Q_AcertoContasBancarias.IsEmpty();
}

void TF_OrdemCompraDetalheRelAdiantamento::preparaB()
{
    const double ordem = vORDEM_COMPRA;
    Q_RelatorioB.Close();
    Q_RelatorioB.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    Q_RelatorioB.ParamByName("FILTRA_LOTE_ABATE").SetAsFloat(vFILTRA_LOTE_ABATE);
    Q_RelatorioB.ParamByName("IMPRIME_RECIBO_UNICO").SetAsFloat(vIMPRIME_RECIBO_UNICO);
    Q_RelatorioB.ParamByName("GRAXARIA").SetAsFloat(vIMPRIME_GRAXARIA);
    Q_RelatorioB.Open();

    std::map<double, std::pair<double, double>> lotesOrdem;
    {
        Consulta v(sqlValorLotes());
        for (db::Query& q = v.num("ID_ORDEM_COMPRA_GADO", ordem).abre(); !q.Eof(); q.Next())
            lotesOrdem[q.FieldByName("ID_LOTE_ABATE").AsFloat()] = {q.FieldByName("VALOR").AsFloat(),
                                                                    q.FieldByName("QUANTIDADE").AsFloat()};
    }
    // the settled Funrural as layout A's without the remainder and the free-of-Funrural test
    AcertosDaOrdem acertos = acertosDaOrdem(ordem, false, lotesOrdem);
    const double adiantamento = vINFORMA_ADTO == 1
        ? vVALOR_ADIANTAMENTO
        : valor("SELECT NVL(SUM(VALOR_ADIANTAMENTO), 0) FROM ZEPTA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO ="
                " :ID_ORDEM_COMPRA_GADO AND NVL(CANCELADO, 0) = 0",
                ordem);
    const auto fundo = [&](const char* unitario, const char* aliquota) {
        return valor(sqlFundoNotas(unitario, aliquota, true), ordem);
    };
    const double fundepec = fundo("VALOR_UNIT_PAUTA_FUNDEPEC", "ALIQUOTA_FUNDEPEC");
    const double fundeinfra = fundo("VALOR_UNIT_PAUTA_FUNDEINFRA", "ALIQUOTA_FUNDEINFRA");

    // per receipt (sequence): sums and the deductions of its lots
    struct Grupo {
        double quantidade = 0, liquido = 0, arroba = 0, total = 0;
        std::set<double> lotes;
    };
    std::map<double, Grupo> grupos;
    for (Q_RelatorioB.First(); !Q_RelatorioB.Eof(); Q_RelatorioB.Next()) {
        Grupo& g = grupos[Q_RelatorioB.FieldByName("SEQUENCIA").AsFloat()];
        g.quantidade += Q_RelatorioB.FieldByName("QUANTIDADE").AsFloat();
        g.liquido += Q_RelatorioB.FieldByName("PESO_LIQUIDO").AsFloat();
        g.arroba += Q_RelatorioB.FieldByName("ARROBA").AsFloat();
        g.total += Q_RelatorioB.FieldByName("VALOR_TOTAL").AsFloat();
        g.lotes.insert(Q_RelatorioB.FieldByName("ID_LOTE_ABATE").AsFloat());
    }
    Q_RelatorioB.First();
    impl_->grupoB.clear();
    for (const auto& [sequencia, g] : grupos) {
        double funrural = 0, fundesa = 0;
        for (double lote : g.lotes) {
            const auto f = acertos.funrural.find(lote);
            funrural += f != acertos.funrural.end()
                ? f->second
                : sys::roundToCents((lotesOrdem.count(lote) ? lotesOrdem.at(lote).first : 0) * vALIQUOTA_FUNRURAL /
                                    100);
            fundesa += em(acertos.fundesa, lote);
        }
        Valores& v = impl_->grupoB[sequencia];
        v.campos = {
            {"QUANTIDADE", g.quantidade},
            {"PESO_LIQUIDO", g.liquido},
            {"ARROBA", g.arroba},
            {"VALOR_TOTAL", g.total},
            {"TOTAL_ARROBA", g.quantidade > 0 ? sys::roundToCents(g.liquido / g.quantidade / 15) : 0.0},
            {"MEDIA_VALOR_UNITARIO", g.liquido > 0 ? sys::roundHalfAwayFromZero(g.total / (g.liquido / 15), 4) : 0.0},
            {"FUNRURAL", funrural},
            {"ADIANTAMENTO", adiantamento},
            {"VALOR_FUNDESA", fundesa},
            {"VALOR_FUNDEPEC", fundesa > 0 ? fundesa : fundepec},
            {"VALOR_FUNDEINFRA", fundeinfra},
            {"VALOR_LIQUIDO", g.total - funrural - fundepec - fundesa - adiantamento - fundeinfra},
        };
    }
}

// ---- the e-mail ----

void TF_OrdemCompraDetalheRelAdiantamento::EnviarEmail()
{
    if (ui::MessageBox("Deseja enviar o acerto para o email do Pecuarista?", "Atenção",
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;
    Q_ParametrosEmail.Close();
    Q_ParametrosEmail.Open();
    if (!PreparaRelatorio())
        Recusar(kSemLayout, ui::MsgDlgType::Information);
    db::Query& rel = layout_ == 'A' ? Q_RelatorioA : Q_RelatorioB;
    const auto primeira = [&rel](const char* campo) {
        return rel.IsEmpty() ? std::string() : rel.FieldByName(campo).AsString();
    };
    const ValoresEmail valores {primeira("DATA_ABATE"), primeira("NOME_FANTASIA_EMPRESA"), primeira("CIDADE_EMPRESA"),
                                primeira("UF_EMPRESA"), primeira("PECUARISTA")};
    const auto modelo = [this](const char* campo) {
        return Q_ParametrosEmail.IsEmpty() ? std::string() : Q_ParametrosEmail.FieldByName(campo).AsString();
    };
    TextoEmail texto = SubstituiModelo(modelo("ASSUNTO"), modelo("MENSAGEM"), valores);
    std::string remetente = sys::trim(modelo("EMAIL_REMETENTE"));
    if (remetente.empty())
        remetente = sys::trim(primeira("E_MAIL_COMPRADOR"));
    if (remetente.empty()) {
        // the company's purchasing e-mail, when the report has no row to carry it
        remetente = sys::trim(BuscaCampo("ZEPTA_FIS.EMPRESA", "E_MAIL_COMPRADOR", "CODIGO_EMPRESA",
                                         Q_Parametros.FieldByName("CODIGO_EMPRESA").Value())
                                  .asText());
    }
    if (remetente.empty())
        Recusar("É necessário configurar o e-mail do Setor de Compras. (Cadastro Empresa -> Parâmetros Internet ->  "
                "E-Mail Setor Compras)",
                ui::MsgDlgType::Error);
    if (emailPecuarista_.empty())
        Recusar("Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail configurado\r\n"
                "nos Dados Gerais da Entidade ou então e-mail do tipo \"Pessoal\" na relação de e-mails\r\n"
                "cadastrados.",
                ui::MsgDlgType::Error);
    if (texto.Assunto.empty())
        texto.Assunto = "Acerto da Ordem de Compra " + sys::formatFloat("0", vORDEM_COMPRA);

    // The files go to a private folder and are removed with it; the rows are written in one
    // transaction, so that the sender never sees an e-mail without its attachments.
    PastaPrivada pasta;
    const std::string id = sys::formatFloat("0", vORDEM_COMPRA);
    struct Anexo {
        std::string nome, caminho;
    };
    std::vector<Anexo> anexos;
    const std::string pdf = "ACERTO_OC" + id + ".PDF";
    const std::string caminhoPdf = (pasta.caminho / pdf).string();
    if (!rpt::exportPdf(*Relatorio(), caminhoPdf))
        Recusar("Erro ao gerar Notificação. Erro: o acerto não gerou páginas.", ui::MsgDlgType::Error);
    anexos.push_back({pdf, caminhoPdf});
    if (chkRomaneioDoAbate->Checked()) {
        nomeArquivoRomaneio.clear();
        nomeArquivoRomaneioLotes.clear();
        GeraArquivosRomaneio(pasta.caminho.string());
        if (!nomeArquivoRomaneio.empty()) {
            anexos.push_back({nomeArquivoRomaneio, (pasta.caminho / nomeArquivoRomaneio).string()});
        } else if (!nomeArquivoRomaneioLotes.empty()) {
            QLotes.Close();
            QLotes.Open();
            for (; !QLotes.Eof(); QLotes.Next()) {
                const std::string nome = "ROMANEIO_DE_ABATE_ACERTO_OC" + id + "LOTE_" +
                    sys::formatFloat("0", QLotes.FieldByName("ID_LOTE_ABATE").AsFloat()) + ".txt";
                anexos.push_back({nome, (pasta.caminho / nome).string()});
            }
        }
    }
    try {
        db::OwnTransaction transacao(BaseDados());
        const double notificacao = ProximoSequencial("ZEPTA.SQ_NOTIFICACAO");
        db::Query n;
        PreparaConsulta(n,
                        "BEGIN\n"
                        "INSERT INTO ZEPTA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO,"
                        " USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE,"
                        " CODIGO_EMPRESA) VALUES (:ID_NOTIFICACAO, 8, TRUNC(SYSDATE), :USUARIO, 'E', :REMETENTE,"
                        " :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'ZEPTA_PEC.LOTE_ABATE', 0, :CODIGO_EMPRESA);\n"
                        "END;");
        n.ParamByName("ID_NOTIFICACAO").SetAsFloat(notificacao);
        n.ParamByName("USUARIO").SetAsString(sys::trim(UsuarioBanco()));
        n.ParamByName("REMETENTE").SetAsString(remetente);
        n.ParamByName("DESTINATARIO").SetAsString(emailPecuarista_);
        n.ParamByName("ASSUNTO").SetAsString(texto.Assunto);
        n.ParamByName("MENSAGEM").SetAsString(texto.Mensagem);
        n.ParamByName("CODIGO_EMPRESA").SetAsFloat(Q_Parametros.FieldByName("CODIGO_EMPRESA").AsFloat());
        n.ExecSQL();
        for (const Anexo& a : anexos) {
            const std::string bytes = sys::readFile(a.caminho);
            db::Query q;
            PreparaConsulta(q,
                            "BEGIN\n"
                            "INSERT INTO ZEPTA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO,"
                            " NOME_ARQUIVO) VALUES (ZEPTA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO,"
                            " :NOME_ARQUIVO);\n"
                            "END;");
            q.ParamByName("ID_NOTIFICACAO").SetAsFloat(notificacao);
            q.ParamByName("ANEXO").SetAsBlob(db::Blob(bytes.begin(), bytes.end()));
            q.ParamByName("NOME_ARQUIVO").SetAsString(a.nome);
            q.ExecSQL();
        }
        transacao.commit();
    } catch (const sys::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Erro ao gerar Notificação. Erro: ") + e.what(), ui::MsgDlgType::Error, ui::mbOK);
    }
}

void TF_OrdemCompraDetalheRelAdiantamento::GeraArquivosRomaneio(const std::string& pasta)
{
    const std::string id = sys::formatFloat("0", vORDEM_COMPRA);
    const LayoutRomaneio layout = LayoutDoRomaneio(ValorConfiguracao("LAYOUT_ROMANEIO_ORDEM_COMPRA").asText());
    if (layout == LayoutRomaneio::H) {
        // one PDF of the chosen lots' carcasses, its summaries over the same carcasses; chosen
        // lots without weighings give no slip to attach
        TRomaneioAbateH romaneio;
        romaneio.Titulo("Romaneo de Faena");
        if (!romaneio.AbreOrdem(vORDEM_COMPRA, vFILTRA_LOTE_ABATE))
            return;
        const std::string nome = "ROMANEIO_DE_ABATE_ACERTO_OC" + id + ".PDF";
        if (rpt::exportPdf(romaneio.rbRelatorioRomaneioAbate, (std::filesystem::path(pasta) / nome).string()))
            nomeArquivoRomaneio = nome;
        return;
    }
    const EscritorArquivoRomaneio escritor = ArquivoRomaneioDoLayout(layout);
    QLotes.Close();
    QLotes.Open();
    for (; !QLotes.Eof(); QLotes.Next()) {
        const double lote = QLotes.FieldByName("ID_LOTE_ABATE").AsFloat();
        nomeArquivoRomaneioLotes = "ROMANEIO_DE_ABATE_ACERTO_OC" + id + "LOTE_" + sys::formatFloat("0", lote) + ".txt";
        escritor(lote, (std::filesystem::path(pasta) / nomeArquivoRomaneioLotes).string());
    }
}

} // namespace zepta::purchase_orders
