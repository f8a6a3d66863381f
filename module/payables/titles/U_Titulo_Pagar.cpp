#include "module/payables/titles/U_Titulo_Pagar.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_DataPagamento.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

// The title dataset: every column of the title, the joined names and the computed values, then the
// optional criteria blocks, one line each.
const char* const kTituloPagar =
    R"(SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL,
  T.CODIGO_FORNECEDOR, T.CODIGO_CLIENTE, T.CODIGO_FAVORECIDO, T.ID_CONTA_CORRENTE_ENTIDADE,
  T.RAZAO_SOCIAL_FAVORECIDO, T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.CODIGO_REPRESENTANTE,
  T.NUMERO_TITULO, T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_ESPECIE_TITULO, T.ORIGEM, T.DOCUMENTO, T.OBSERVACAO,
  T.OBSERVACAO_PAGFOR, T.JUSTIFICATIVA, T.FINALIDADE_TITULO, T.FINALIDADE_CHEQUE, T.DATA_EMISSAO,
  T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.DATA_CRIACAO,
  T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_REDIRECIONAMENTO, T.DATA_BAIXA_PAGFOR, T.DATA_APROVACAO_PAGTO,
  T.DATA_FECHAMENTO_CAMBIO, T.VALOR, T.VALOR_PAGO, T.MULTA, T.MORA_DIARIA, T.JUROS_MULTA, T.JUROS_MORA,
  T.VALOR_JUROS, T.DESCONTO, T.TIPO_DESCONTO, T.DESCONTO_DIARIO, T.ABATIMENTO, T.DESPESAS, T.VALOR_CARTEIRA,
  T.TAXA_BOLETO, T.VALOR_DOCUMENTO, T.VALOR_FECHAMENTO_CAMBIO, T.CODIGO_INDICE, T.MODALIDADE_PAGAMENTO,
  T.CODIGO_BANCO, T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,
  T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.TIPO_CONTA, T.TIPO_DOCUMENTO, T.FINALIDADE_DOC,
  T.INSTRUCAO, T.CARTEIRA, T.FATOR_VENCIMENTO, T.DIGITO_CODIGO_BARRA, T.CAMPO_LIVRE, T.NOSSO_NUMERO,
  T.ANO_NOSSO_NUMERO, T.STATUS_PAGFOR, T.PEDIDO_CHEQUE, T.SITUACAO_APROVACAO, T.USUARIO_APROVACAO_PAGTO,
  T.COMPRA_GADO_APROVADA, T.PAGAMENTO_ANTECIPADO_LIBERADO, T.ID_CONTRATO, T.ID_CONTRATO_CAMBIO,
  T.SEQUENCIAL_NOTA_ENTRADA, T.ID_ADIANTAMENTO_FORNECEDOR, T.ID_BOLETIM_OCORRENCIA_DEV,
  T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.ID_CTE_VIAGEM, T.TITULO_ICMS_FRETE,
  T.SEQUENCIAL_ROMANEIO, T.ID_INTEGRACAO_CONTABIL, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO,
  T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO, T.USUARIO_CRIACAO, T.USUARIO_BAIXA, T.USUARIO_REDIRECIONAMENTO,
  T.CODIGO_TIPO_BAIXA, T.EXCLUIR_FLUXO_CAIXA,
  DECODE(T.CODIGO_INDICE, (SELECT MOEDA_NACIONAL FROM ZEPTA.CONFIG_ZEPTA), T.VALOR,
         T.VALOR * NVL(DECODE(T.ORIGEM, 'T', (SELECT MAX(CC.VALOR_CAMBIO) FROM ZEPTA_FIN.CONTRATO_CAMBIO_TITULO CC
                                             WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),
                       ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE))) VALOR_TITULO,
  ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_LIQUIDO,
  ROUND(ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2) VALOR_LIQUIDO_DOLAR,
  DECODE(T.CODIGO_INDICE, (SELECT MOEDA_NACIONAL FROM ZEPTA.CONFIG_ZEPTA),
         ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE),
         (T.VALOR - ROUND(ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2))
           * ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)) VALOR_ATUALIZADO,
  DECODE(T.CODIGO_INDICE, (SELECT MOEDA_NACIONAL FROM ZEPTA.CONFIG_ZEPTA),
         ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE)
           / ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE),
         T.VALOR - ROUND(ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2)) VALOR_ATUALIZADO_DOLAR,
  ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ABERTO,
  TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE), 'FM9990D000') COTACAO_DIA,
  ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) COTACAO_HOJE,
  NVL(DECODE(T.ORIGEM, 'T', (SELECT MAX(CC.VALOR_CAMBIO) FROM ZEPTA_FIN.CONTRATO_CAMBIO_TITULO CC
                             WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),
      ZEPTA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,
  E.CODIGO_ESPECIE, SUBSTR(ZEPTA_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR), 1, 40) FAVORECIDO,
  I.MASCARA, I.CIFRA, I.DESCRICAO DESCRICAO_INDICE, E.DESCRICAO DESCRICAO_ESPECIE_TITULO, B.NOME NOME_BANCO,
  P.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, PL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL, FF.RAZAO_SOCIAL RAZAO_FAVORECIDO,
  F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR,
  DECODE(T.CODIGO_CLIENTE, NULL, F.CGC, L.CGC) CGC_FORNECEDOR,
  DECODE(T.CODIGO_CLIENTE, NULL, F.RAZAO_SOCIAL, L.NOME) RAZAO_SOCIAL_FORNECEDOR,
  DECODE(T.CODIGO_CLIENTE, NULL, F.TIPO_PESSOA, L.TIPO_PESSOA) TIPO_PESSOA_FORNECEDOR,
  NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_CLIENTE_FORNECEDOR,
  F.CODIGO_BANCO CODIGO_BANCO_F, F.CODIGO_AGENCIA CODIGO_AGENCIA_F, F.DIGITO_AGENCIA DIGITO_AGENCIA_F,
  F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F, F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F,
  DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') SITUACAO,
  (SELECT MAX(A.USUARIO) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
      AND A.TIPO = 'V' AND A.DATA = (SELECT MAX(A2.DATA) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A2
                                     WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'V')) USUARIO_VISTO,
  (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A
    WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') DATA_VISTO,
  (SELECT MAX(A.USUARIO) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
      AND A.TIPO = 'A' AND A.DATA = (SELECT MAX(A2.DATA) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A2
                                     WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'A')) USUARIO_APROVACAO,
  (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A
    WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') DATA_APROVACAO,
  (SELECT COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A
    WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') EXISTE_APROVACAO,
  (SELECT COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR_APROVACAO A
    WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') EXISTE_VISTO,
  DECODE(T.DATA_BAIXA, NULL, (SELECT DECODE(COUNT(1), 0, 0, 1) FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO IPE
                               WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL), 0) RETORNO,
  TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') DATA_HORA_REDIRECIONAMENTO,
  DECODE(T.TIPO_DESCONTO, 'P', '%', 'V', '$') DESC_TIPO_DESCONTO,
  (SELECT DECODE(COUNT(DISTINCT M.DESCRICAO_MODALIDADE), 1, MAX(M.DESCRICAO_MODALIDADE), 0, NULL, 'DIVERSAS')
     FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DESCRICAO_MODALIDADE_PAGAMENTO,
  CAST(NULL AS VARCHAR2(30)) CODIGO_BANCO_PAGAMENTO, CAST(NULL AS VARCHAR2(30)) CODIGO_AGENCIA_PAGAMENTO,
  CAST(NULL AS VARCHAR2(30)) NUMERO_CONTA_PAGAMENTO, CAST(NULL AS VARCHAR2(100)) DOCUMENTO_PAGAMENTO,
  (SELECT COUNT(1) FROM ZEPTA_FIN.CONTRATO_CAMBIO_TITULO CC WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CONTRATO_CAMBIO,
  T.VALOR VALOR_TOTAL,
  CAST(NULL AS VARCHAR2(100)) NUMERO_ORDEM_VENDA, CAST(NULL AS VARCHAR2(100)) NUMERO_REFERENCIA_FRIGORIFICO,
  CAST(NULL AS VARCHAR2(100)) NUMERO_REFERENCIA_CLIENTE,
  NVL(FC.CGC, FF.CGC) CGC_FAVORECIDO,
  NVL(CCE.CODIGO_BANCO, FF.CODIGO_BANCO) || ' - ' || (SELECT BF.NOME FROM ZEPTA_FIN.BANCO BF
                                                      WHERE BF.CODIGO_BANCO = NVL(CCE.CODIGO_BANCO, FF.CODIGO_BANCO)) BANCO_FAV,
  NVL(CCE.AGENCIA, FF.CODIGO_AGENCIA) || '-' || NVL(CCE.DIGITO_AGENCIA, FF.DIGITO_AGENCIA) CODIGO_AGENCIA_FAV,
  NVL(CCE.CONTA, FF.CONTA_CORRENTE_FORNECEDOR) || '-' || NVL(CCE.DIGITO_CONTA, FF.DIGITO_CONTA_CORRENTE) CONTA_CORRENTE_FAV,
  CCE.TIPO_PESSOA_FAVORECIDO TIPO_PESSOA_FAVORECIDO_CCE, CCE.CODIGO_BANCO CODIGO_BANCO_FAVORECIDO_CCE,
  CCE.CONTA CONTA_FAVORECIDO_CCE, CCE.DIGITO_CONTA DIGITO_CONTA_FAVORECIDO_CCE, CCE.AGENCIA AGENCIA_FAVORECIDO_CCE,
  CCE.DIGITO_AGENCIA DIGITO_AGENCIA_CCE,
  :ABERTO P_ABERTO, :LIQUIDADO P_LIQUIDADO, :VENCIDO P_VENCIDO, :CHAVE P_CHAVE, :EMPRESA P_EMPRESA,
  :RETORNO_PAGFOR P_RETORNO_PAGFOR, :NUMERO_TITULO P_NUMERO_TITULO, :CODIGO_ESPECIE P_CODIGO_ESPECIE,
  :NUMERO_TITULO_BANCO P_NUMERO_TITULO_BANCO, :FAVORECIDO P_FAVORECIDO, :NOME_FANTASIA P_NOME_FANTASIA,
  :DATA_EMISSAO P_DATA_EMISSAO, :DATA_VENCIMENTO P_DATA_VENCIMENTO, :DATA_BAIXA P_DATA_BAIXA, :VALOR P_VALOR,
  :CODIGO_FORNECEDOR P_CODIGO_FORNECEDOR, :NUMERO_ORDEM_VENDA P_NUMERO_ORDEM_VENDA,
  :NUMERO_REFERENCIA_FRIGORIFICO P_NUMERO_REFERENCIA_FRIGORIFICO,
  :NUMERO_REFERENCIA_CLIENTE P_NUMERO_REFERENCIA_CLIENTE, :USUARIO USUARIO
FROM ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_FIN.INDICE I, ZEPTA_FIN.ESPECIE_TITULO E, ZEPTA_FIN.BANCO B,
  ZEPTA_MAT.FORNECEDOR F, ZEPTA_MAT.FORNECEDOR FF, ZEPTA_FIN.CLIENTE L, ZEPTA_FIS.EMPRESA P, ZEPTA_FIS.EMPRESA PL,
  ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE CCE, ZEPTA_MAT.FORNECEDOR FC
WHERE I.CODIGO_INDICE = T.CODIGO_INDICE
  AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO
  AND F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR
  AND FF.CODIGO_FORNECEDOR(+) = T.CODIGO_FAVORECIDO
  AND L.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
  AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  AND PL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
  AND CCE.ID_CONTA_CORRENTE_ENTIDADE(+) = T.ID_CONTA_CORRENTE_ENTIDADE
  AND FC.ID_ENTIDADE(+) = CCE.ID_ENTIDADE_FAVORECIDO
  AND T.CODIGO_EMPRESA IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)
  AND T.CODIGO_EMPRESA_LOCAL IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)
/*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/
/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/
/*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/
/*CRITERIO-D(I)*/ AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') /*CRITERIO-D(F)*/
/*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/
/*CRITERIO-U2(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT U.ID_ESPECIE_TITULO FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO U WHERE U.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/
/*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/
/*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= :HOJE OR T.DATA_BAIXA IS NOT NULL) /*CRITERIO-F(F)*/
/*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO IPE WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL) /*CRITERIO-R(F)*/
/*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/
/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/
/*CRITERIO-02(I)*/ AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE /*CRITERIO-02(F)*/
/*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/
/*CRITERIO-04(I)*/ AND F.RAZAO_SOCIAL = :FAVORECIDO /*CRITERIO-04(F)*/
/*CRITERIO-05(I)*/ AND F.NOME_FANTASIA = :NOME_FANTASIA /*CRITERIO-05(F)*/
/*CRITERIO-06(I)*/ AND T.DATA_EMISSAO = :DATA_EMISSAO /*CRITERIO-06(F)*/
/*CRITERIO-07(I)*/ AND T.DATA_VENCIMENTO = :DATA_VENCIMENTO /*CRITERIO-07(F)*/
/*CRITERIO-08(I)*/ AND T.DATA_BAIXA = :DATA_BAIXA /*CRITERIO-08(F)*/
/*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/
/*CRITERIO-10(I)*/ AND T.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR /*CRITERIO-10(F)*/
/*CRITERIO-11(I)*/ AND 0 = 1 AND :NUMERO_ORDEM_VENDA IS NULL /*CRITERIO-11(F)*/
/*CRITERIO-12(I)*/ AND 0 = 1 AND :NUMERO_REFERENCIA_FRIGORIFICO IS NULL /*CRITERIO-12(F)*/
/*CRITERIO-13(I)*/ AND 0 = 1 AND :NUMERO_REFERENCIA_CLIENTE IS NULL /*CRITERIO-13(F)*/)";

// The search blocks' lines, rewritten with the chosen operator: column and parameter.
struct LinhaPesquisa {
    const char* Coluna;
    const char* Parametro;
};
const LinhaPesquisa kPesquisa[14] = {
    {"T.NUMERO_TITULO", "NUMERO_TITULO"},
    {"T.SEQUENCIAL_TITULO_PAGAR", "CHAVE"},
    {"E.CODIGO_ESPECIE", "CODIGO_ESPECIE"},
    {"T.NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO"},
    {"F.RAZAO_SOCIAL", "FAVORECIDO"},
    {"F.NOME_FANTASIA", "NOME_FANTASIA"},
    {"T.DATA_EMISSAO", "DATA_EMISSAO"},
    {"T.DATA_VENCIMENTO", "DATA_VENCIMENTO"},
    {"T.DATA_BAIXA", "DATA_BAIXA"},
    {"T.VALOR", "VALOR"},
    {"T.CODIGO_FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"0", "NUMERO_ORDEM_VENDA"},
    {"0", "NUMERO_REFERENCIA_FRIGORIFICO"},
    {"0", "NUMERO_REFERENCIA_CLIENTE"},
};

const char* const kInsert =
    R"(INSERT /*PRG #4043*/ INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO,
  CODIGO_FORNECEDOR, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA,
  MORA_DIARIA, DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, ABATIMENTO, DESPESAS, CODIGO_EMPRESA,
  CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA,
  CODIGO_USUARIO, ID_CONTRATO, VALOR_JUROS, OBSERVACAO, USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL, MODALIDADE_PAGAMENTO,
  CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR,
  CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO,
  CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO, RAZAO_SOCIAL_FAVORECIDO, TIPO_PESSOA_FAVORECIDO,
  CNPJ_CPF_FAVORECIDO, VALOR_DOCUMENTO, VALOR_CARTEIRA, DOCUMENTO, TAXA_BOLETO, TIPO_DESCONTO,
  SEQUENCIAL_NOTA_ENTRADA, DATA_FECHAMENTO_CAMBIO, VALOR_FECHAMENTO_CAMBIO, COMPRA_GADO_APROVADA,
  ID_BOLETIM_OCORRENCIA_DEV, ID_BOLETIM_OCORRENCIA_GNRE, SEQUENCIAL_TRIBUTACAO_ENTRADA, CODIGO_FAVORECIDO,
  ID_CTE_VIAGEM, ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_ROMANEIO, OBSERVACAO_PAGFOR, ID_CONTA_CORRENTE_ENTIDADE,
  ID_CONTRATO_CAMBIO)
VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPENHO, :CODIGO_FORNECEDOR, TRUNC(:DATA_EMISSAO),
  TRUNC(:DATA_VENCIMENTO_ORIGINAL), TRUNC(:DATA_VENCIMENTO), :VALOR, :NUMERO_TITULO, NVL(:MULTA, 0),
  NVL(:MORA_DIARIA, 0), :DESCONTO, TRUNC(:DATA_DESCONTO), :SEQUENCIAL_ESPECIE_TITULO, :ORIGEM, NVL(:ABATIMENTO, 0),
  NVL(:DESPESAS, 0), :CODIGO_EMPRESA, :CODIGO_INDICE, NVL(:NUMERO_TITULO_BANCO, '.'), :CODIGO_OBJETO_CUSTO,
  :CODIGO_BANCO, NVL(:DESCONTO_DIARIO, 0), NVL(:JUROS_MULTA, 0), NVL(:JUROS_MORA, 0), :CODIGO_USUARIO, :ID_CONTRATO,
  NVL(:VALOR_JUROS, 0), :OBSERVACAO, :USUARIO_CRIACAO, :CODIGO_EMPRESA_LOCAL, :MODALIDADE_PAGAMENTO, :CAMPO_LIVRE,
  :CODIGO_AGENCIA_FORNECEDOR, :DIGITO_AGENCIA_FORNECEDOR, :CODIGO_BANCO_FORNECEDOR, :CONTA_CORRENTE_FORNECEDOR,
  :DIGITO_CONTA_FORNECEDOR, :TIPO_DOCUMENTO, :FINALIDADE_DOC, :TIPO_CONTA, :INSTRUCAO, :CARTEIRA,
  :FATOR_VENCIMENTO, :DIGITO_CODIGO_BARRA, :NOSSO_NUMERO, :RAZAO_SOCIAL_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO,
  :CNPJ_CPF_FAVORECIDO, NVL(:VALOR_DOCUMENTO, 0), :VALOR_CARTEIRA, :DOCUMENTO, :TAXA_BOLETO, :TIPO_DESCONTO,
  :SEQUENCIAL_NOTA_ENTRADA, :DATA_FECHAMENTO_CAMBIO, :VALOR_FECHAMENTO_CAMBIO, :COMPRA_GADO_APROVADA,
  :ID_BOLETIM_OCORRENCIA_DEV, :ID_BOLETIM_OCORRENCIA_GNRE, :SEQUENCIAL_TRIBUTACAO_ENTRADA, :CODIGO_FAVORECIDO,
  :ID_CTE_VIAGEM, :ID_ADIANTAMENTO_FORNECEDOR, :SEQUENCIAL_ROMANEIO, :OBSERVACAO_PAGFOR,
  :ID_CONTA_CORRENTE_ENTIDADE, :ID_CONTRATO_CAMBIO))";

const char* const kModify = R"(UPDATE /*PRG #4043*/ ZEPTA_FIN.TITULO_PAGAR SET CODIGO_EMPENHO = :CODIGO_EMPENHO,
  CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, DATA_EMISSAO = TRUNC(:DATA_EMISSAO),
  DATA_VENCIMENTO_ORIGINAL = TRUNC(:DATA_VENCIMENTO_ORIGINAL), DATA_VENCIMENTO = TRUNC(:DATA_VENCIMENTO),
  VALOR = :VALOR, NUMERO_TITULO = :NUMERO_TITULO, MULTA = NVL(:MULTA, 0), MORA_DIARIA = NVL(:MORA_DIARIA, 0),
  DESCONTO = :DESCONTO, DATA_DESCONTO = TRUNC(:DATA_DESCONTO), SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,
  ORIGEM = :ORIGEM, ABATIMENTO = NVL(:ABATIMENTO, 0), DESPESAS = NVL(:DESPESAS, 0), CODIGO_EMPRESA = :CODIGO_EMPRESA,
  CODIGO_INDICE = :CODIGO_INDICE, NUMERO_TITULO_BANCO = NVL(:NUMERO_TITULO_BANCO, '.'),
  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_BANCO = :CODIGO_BANCO,
  DESCONTO_DIARIO = NVL(:DESCONTO_DIARIO, 0), JUROS_MULTA = NVL(:JUROS_MULTA, 0), JUROS_MORA = NVL(:JUROS_MORA, 0),
  ID_CONTRATO = :ID_CONTRATO, VALOR_JUROS = NVL(:VALOR_JUROS, 0), OBSERVACAO = :OBSERVACAO,
  USUARIO_CRIACAO = :USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL,
  MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO, CAMPO_LIVRE = :CAMPO_LIVRE,
  CODIGO_AGENCIA_FORNECEDOR = :CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR = :DIGITO_AGENCIA_FORNECEDOR,
  CODIGO_BANCO_FORNECEDOR = :CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR,
  DIGITO_CONTA_FORNECEDOR = :DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO = :TIPO_DOCUMENTO,
  FINALIDADE_DOC = :FINALIDADE_DOC, TIPO_CONTA = :TIPO_CONTA, INSTRUCAO = :INSTRUCAO, CARTEIRA = :CARTEIRA,
  FATOR_VENCIMENTO = :FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA = :DIGITO_CODIGO_BARRA, NOSSO_NUMERO = :NOSSO_NUMERO,
  RAZAO_SOCIAL_FAVORECIDO = :RAZAO_SOCIAL_FAVORECIDO, TIPO_PESSOA_FAVORECIDO = :TIPO_PESSOA_FAVORECIDO,
  CNPJ_CPF_FAVORECIDO = :CNPJ_CPF_FAVORECIDO, VALOR_DOCUMENTO = :VALOR_DOCUMENTO, VALOR_CARTEIRA = :VALOR_CARTEIRA,
  DOCUMENTO = :DOCUMENTO, TAXA_BOLETO = :TAXA_BOLETO, TIPO_DESCONTO = :TIPO_DESCONTO,
  DATA_FECHAMENTO_CAMBIO = :DATA_FECHAMENTO_CAMBIO, VALOR_FECHAMENTO_CAMBIO = NVL(:VALOR_FECHAMENTO_CAMBIO, 0),
  COMPRA_GADO_APROVADA = :COMPRA_GADO_APROVADA, ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV,
  ID_BOLETIM_OCORRENCIA_GNRE = :ID_BOLETIM_OCORRENCIA_GNRE, SEQUENCIAL_TRIBUTACAO_ENTRADA = :SEQUENCIAL_TRIBUTACAO_ENTRADA,
  CODIGO_FAVORECIDO = :CODIGO_FAVORECIDO, ID_CTE_VIAGEM = :ID_CTE_VIAGEM, OBSERVACAO_PAGFOR = :OBSERVACAO_PAGFOR,
  ID_CONTA_CORRENTE_ENTIDADE = :ID_CONTA_CORRENTE_ENTIDADE, ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO
WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR)";

const char* const kDelete =
    "DELETE /*PRG #4043*/ FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR";

const char* const kEmpresa =
    R"(SELECT /*PRG #4043*/ CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM ZEPTA_FIS.EMPRESA WHERE ZEPTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION ALL SELECT 0, '<Todas>' FROM DUAL
ORDER BY 2)";
const char* const kBloqueia =
    "SELECT /*PRG #4043*/ ALTERA_TITULO_PAGAR FROM ZEPTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
const char* const kOcorrencias = R"(SELECT /*PRG #4043*/ NVL(SUM(TO_NUMBER(H.COMPLEMENTO)), 0) VALOR
  FROM ZEPTA_FIN.HISTORICO_OCORRENCIA H, ZEPTA_FIN.OCORRENCIA_PAGAR O
 WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR AND H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A' AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1)";
const char* const kValidaEmpresa =
    "SELECT /*PRG #4043*/ COUNT(1) QTDE FROM ZEPTA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The user's rights on the title list, read without changing the session's current form (the
// order screens that make the title read their own rights after it).
forms::Permissoes DireitosDoTitulo(const std::string& formulario) { return forms::DireitosDoFormulario(formulario); }

} // namespace

TF_Titulo_Pagar::TF_Titulo_Pagar(ui::Component* owner)
    : TF_EntryGrid2(owner)
{
    SetName("F_Titulo_Pagar");
    SetCaption("Título a Pagar");
    F_Titulo_Pagar = this;

    PreparaConsulta(Q_TituloPagar, "Q_TituloPagar", kTituloPagar);
    Q_TituloPagar.SetCachedUpdates(true);
    Upd_TituloPagar.Name = "Upd_TituloPagar";
    Upd_TituloPagar.InsertSQL().SetText(kInsert);
    Upd_TituloPagar.ModifySQL().SetText(kModify);
    Upd_TituloPagar.DeleteSQL().SetText(kDelete);
    Q_TituloPagar.SetUpdateObject(&Upd_TituloPagar);
    DS_TituloPagar.SetDataSet(&Q_TituloPagar);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Q_TituloPagar.ParamByName(p).SetAsString("S");
    Q_TituloPagar.ParamByName("CHAVE").SetAsFloat(0);
    Q_TituloPagar.ParamByName("EMPRESA").SetAsFloat(0);
    Q_TituloPagar.ParamByName("RETORNO_PAGFOR").SetAsInteger(0);
    Q_TituloPagar.BeforeOpen = [this](db::DataSet& d) { Q_TituloPagarBeforeOpen(d); };
    Q_TituloPagar.AfterOpen = [this](db::DataSet& d) { Q_TituloPagarAfterOpen(d); };
    Q_TituloPagar.BeforeInsert = [this](db::DataSet& d) { Q_TituloPagarBeforeInsert(d); };
    Q_TituloPagar.AfterInsert = [this](db::DataSet& d) { Q_TituloPagarAfterInsert(d); };
    Q_TituloPagar.AfterEdit = [this](db::DataSet& d) { Q_TituloPagarAfterEdit(d); };
    Q_TituloPagar.BeforePost = [this](db::DataSet& d) { Q_TituloPagarBeforePost(d); };
    Q_TituloPagar.AfterPost = [this](db::DataSet& d) { Q_TituloPagarAfterPost(d); };
    Q_TituloPagar.BeforeDelete = [this](db::DataSet& d) { Q_TituloPagarBeforeDelete(d); };

    PreparaConsulta(Q_Empresa, "Q_Empresa", kEmpresa);
    DS_Empresa.SetDataSet(&Q_Empresa);
    PreparaConsulta(Q_BloqueiaAlteracaoTitulo, "Q_BloqueiaAlteracaoTitulo", kBloqueia);
    PreparaConsulta(Q_Ocorrencias, "Q_Ocorrencias", kOcorrencias);
    PreparaConsulta(Q_ValidaEmpresa, "Q_ValidaEmpresa", kValidaEmpresa);
    MainTable = &Q_TituloPagar;
    criaTela();
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

ContextoDetalheTitulo TF_Titulo_Pagar::ContextoDoDetalhe()
{
    return {.Titulos = Q_TituloPagar,
            .FonteTitulos = DS_TituloPagar,
            .BloqueiaAlteracaoTitulo = Q_BloqueiaAlteracaoTitulo,
            .TituloDaOrdem = [this] { return titulo == 1; },
            .HabilitarDataEmissao = [this](db::DataSet& titulo) { return habilitarDataEmissao(titulo); },
            .ListaVisivel = [this] { return Visible(); },
            .RegistraAuditoria = [this] { Log_Zepta = TextoAuditoriaAlteracao(); },
            .PesquisaNumero = [this](const std::string& numero) { PesquisaNumero(numero); },
            .AbreTitulo = [this](double chave) { AbreTitulo(chave); },
            .ValorContrato = [this] { return v_ValorContrato; }};
}

void TF_Titulo_Pagar::FormCreate(ui::Component* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    detalhe_ = ui::TForm::Create<TF_Titulo_Pagar_Detalhe>(this, ContextoDoDetalhe());
    dataPagamento_ = ui::TForm::Create<TF_Titulo_Pagar_DataPagamento>(this);
    v_origem = "O";
    vCapitalGiro = 0;
    sql_titulo_pagar = Q_TituloPagar.SQL().Text();
    Q_BloqueiaAlteracaoTitulo.Close();
    Q_BloqueiaAlteracaoTitulo.ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo.Open();
}

void TF_Titulo_Pagar::FormDestroy(ui::Component* Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    // The dialogs the list made go before its datasets they are bound to.
    if (detalhe_ != nullptr)
        std::exchange(detalhe_, nullptr)->Free();
    if (dataPagamento_ != nullptr)
        std::exchange(dataPagamento_, nullptr)->Free();
}

void TF_Titulo_Pagar::Notification(ui::Component* removed)
{
    TF_EntryGrid2::Notification(removed);
    if (removed == detalhe_)
        detalhe_ = nullptr;
    if (removed == dataPagamento_)
        dataPagamento_ = nullptr;
}

// ---- operations ----

int TF_Titulo_Pagar::DiasEmissaoTituloAvulso()
{
    const Variant v =
        BuscaCampo("ZEPTA_FIS.PARAMETRO_CONTABIL", "VALOR_N", "NOME", Variant("p$dias_emissao_titulo_avulso"));
    return v.isNull() ? 0 : static_cast<int>(v.asInteger());
}

bool TF_Titulo_Pagar::habilitarDataEmissao(db::DataSet& dataset)
{
    return HabilitarDataEmissao(dataset.State() == db::DataSetState::Insert, dataset.FieldByName("ORIGEM").AsString(),
                                DiasEmissaoTituloAvulso());
}

bool TF_Titulo_Pagar::ValidaDataEmissao(db::DataSet& dataset)
{
    if (!habilitarDataEmissao(dataset))
        return true;
    const auto hoje = sys::Clock::now();
    auto r = RecusaDataEmissao(dataset.FieldByName("DATA_EMISSAO").AsDateTime(), hoje, DiasEmissaoTituloAvulso());
    if (detalhe_ != nullptr)
        detalhe_->MarcaDataEmissao(!r);
    // The caller goes on either way: the message only.
    if (r)
        MostraRecusa(*r);
    return !r;
}

void TF_Titulo_Pagar::AjustaTipoDesconto()
{
    Q_TituloPagar.FieldByName("TIPO_DESCONTO")
        .SetAsString(Q_TituloPagar.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%" ? "P" : "V");
}

bool TF_Titulo_Pagar::RestringeTitulosUsuario()
{
    const Variant v =
        BuscaCampo("ZEPTA_RH.FUNCIONARIO", "VISUALIZAR_TITULO_PAGAR", "USERNAME", Variant(sys::trim(UsuarioBanco())));
    return v.isNull() || v.asInteger() == 0;
}

void TF_Titulo_Pagar::AplicaOperadorPesquisa(const std::string& marcador)
{
    const std::string abre = "/*" + marcador + "(I)*/";
    int campo = -1;
    for (int i = 0; i < 14; ++i)
        if (BlocosCriterio()[static_cast<std::size_t>(i)] == marcador)
            campo = i;
    if (campo < 0)
        return;
    const LinhaPesquisa& l = kPesquisa[campo];
    const std::string linha =
        abre + " AND " + l.Coluna + " " + TextoOperador(Operador) + " :" + l.Parametro + " /*" + marcador + "(F)*/";
    db::StringList& sql = Q_TituloPagar.SQL();
    std::string texto;
    for (int i = 0; i < sql.Count(); ++i)
        texto += (sql[i].find(abre) != std::string::npos ? linha : sql[i]) + "\n";
    sql.SetText(texto);
}

void TF_Titulo_Pagar::Registra_Log_Zepta(std::string& log, const std::string& action, const std::string& form)
{
    const Variant ativa = ValorConfiguracao("ativa_log_auditoria");
    if (ativa.isNull() || ativa.asInteger() != 0)
        return;
    RegistraLogAuditoria(log, action, form);
    log.clear();
}

void TF_Titulo_Pagar::AbreTitulo(double chave)
{
    Q_TituloPagar.Close();
    Q_TituloPagar.ParamByName("CHAVE").SetAsFloat(chave);
    Q_TituloPagar.ParamByName("EMPRESA").SetAsFloat(0);
    Q_TituloPagar.ParamByName("USUARIO").SetAsString(sys::trim(UsuarioBanco()));
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Q_TituloPagar.ParamByName(p).SetAsString("S");
    Q_TituloPagar.Open();
}

// A key no title can have: the selection is empty whatever the table holds.
void TF_Titulo_Pagar::AbreVazio() { AbreTitulo(-1); }

std::optional<double> TF_Titulo_Pagar::TituloGravado() const
{
    if (!ChaveInserida)
        return std::nullopt;
    const Variant v = BuscaCampo("ZEPTA_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR",
                                 Variant(*ChaveInserida));
    if (v.isNull())
        return std::nullopt;
    return *ChaveInserida;
}

std::string TF_Titulo_Pagar::TextoAuditoriaAlteracao()
{
    db::DataSet& d = Q_TituloPagar;
    auto valor = [&](const char* c) { return sys::formatFloat("###,###,##0.00", d.FieldByName(c).AsFloat()); };
    return "Chave: " + d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() +
        "; Emissao: " + d.FieldByName("DATA_EMISSAO").AsString() +
        "; Vencimento: " + d.FieldByName("DATA_VENCIMENTO").AsString() + "; Valor: " + valor("VALOR") +
        "; Baixa: " + d.FieldByName("DATA_BAIXA").AsString() + "; Valor Pago: " + valor("VALOR_PAGO") +
        "; Local de cobrança: " + d.FieldByName("CODIGO_EMPRESA_LOCAL").AsString();
}

std::string TF_Titulo_Pagar::TextoAuditoriaExclusao()
{
    db::DataSet& d = Q_TituloPagar;
    auto valor = [&](const char* c) { return sys::formatFloat("###,###,##0.00", d.FieldByName(c).AsFloat()); };
    return "Número: " + d.FieldByName("NUMERO_TITULO").AsString() +
        "; Emissao: " + d.FieldByName("DATA_EMISSAO").AsString() +
        "; Vencimento: " + d.FieldByName("DATA_VENCIMENTO").AsString() + "; Valor: " + valor("VALOR") +
        "; Baixa: " + d.FieldByName("DATA_BAIXA").AsString() + "; Valor Pago: " + valor("VALOR_PAGO");
}

void TF_Titulo_Pagar::B_AlteraClick(ui::Component* Sender)
{
    TF_Titulo_Pagar_Detalhe& detalhe = Detalhe();
    db::DataSet& d = Q_TituloPagar;
    const int aprovacoes = d.FieldByName("EXISTE_APROVACAO").AsInteger();
    const int vistos = d.FieldByName("EXISTE_VISTO").AsInteger();
    const bool semAprovacao = aprovacoes <= 0 && vistos <= 0;
    if (AbreParaEdicao(aprovacoes, vistos,
                       !semAprovacao && AlteraTitulosAprovados(d.FieldByName("CODIGO_EMPRESA").AsVariant()))) {
        detalhe.AtivaOuDesativa = true;
        Log_Zepta = TextoAuditoriaAlteracao();
        TF_EntryGrid2::B_AlteraClick(Sender);
        detalhe.b_parcela->SetEnabled(false);
        detalhe.AlteraRegistro(Q_TituloPagar);
    } else {
        detalhe.AtivaOuDesativa = false;
        detalhe.MostraSomenteConsulta(Q_TituloPagar);
    }
    detalhe.Notas.ReabreTotais();
}

// ---- dataset events ----

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(db::DataSet&)
{
    db::Query& q = Q_TituloPagar;
    leCriterioDaTela();
    AtivaCriterioSQL(q, BlocosCriterio(), false);
    q.ParamByName("HOJE").SetAsDateTime(sys::dateOf(DataHoraServidor()));
    q.ParamByName("USUARIO").SetAsString(sys::trim(UsuarioBanco()));
    EntradaAntesAbrir e;
    e.Chave = Numero(q.ParamByName("CHAVE").Value());
    e.Aberto = q.ParamByName("ABERTO").AsString();
    e.Liquidado = q.ParamByName("LIQUIDADO").AsString();
    e.Vencido = q.ParamByName("VENCIDO").AsString();
    e.RestringeUsuario = RestringeTitulosUsuario();
    e.Empresa = Numero(q.ParamByName("EMPRESA").Value());
    e.RetornoPagfor = static_cast<int>(Numero(q.ParamByName("RETORNO_PAGFOR").Value()));
    const std::string pesquisa = TextoNaCaixa(TextoPesquisa, Caixa);
    if (!pesquisa.empty() && CampoPesquisa >= 0 && CampoPesquisa <= 13)
        e.CampoPesquisa = CampoPesquisa;
    const std::vector<std::string> on = BlocosAtivos(e);
    AtivaCriterioSQL(q, on, true);
    // Search fields without a search are NULL.
    for (int i = 0; i < q.GetParams().Count(); ++i)
        if (!q.GetParams()[i].Bound())
            q.GetParams()[i].Clear();
    if (e.CampoPesquisa < 0)
        return;
    AplicaOperadorPesquisa(BlocosCriterio()[static_cast<std::size_t>(e.CampoPesquisa)]);
    const std::string valor = ValorPesquisa(Operador, pesquisa);
    db::Param& p = q.ParamByName(kPesquisa[e.CampoPesquisa].Parametro);
    switch (e.CampoPesquisa) {
    case 1:
    case 9:
        p.SetAsFloat(sys::strToFloat(valor));
        break;
    case 6:
    case 7:
    case 8:
        p.SetAsDateTime(sys::strToDate(valor));
        break;
    default:
        p.SetAsString(valor);
        break;
    }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(db::DataSet& d)
{
    for (const char* c :
         {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA", "TAXA_BOLETO",
          "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL", "VALOR_LIQUIDO_DOLAR"})
        d.FieldByName(c).SetDisplayFormat(",0.00");
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        d.FieldByName(c).SetDisplayFormat(",0.0000");
    // The creditor's document shown with its marks, as a CPF or a CNPJ by its person type.
    d.FieldByName("CGC_FORNECEDOR").OnGetText = [&d](db::Field& f, std::string& texto, bool exibicao) {
        texto = f.AsString();
        if (exibicao)
            texto = DocumentoFormatado(d.FieldByName("TIPO_PESSOA_FORNECEDOR").AsString(), texto);
    };
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeInsert(db::DataSet&)
{
    // The right to insert is checked where the title is made, also when the list screen is not shown.
    if (DireitosDoTitulo(Name()).NO_Insert)
        forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_INSERIR);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(db::DataSet& d)
{
    const double chave = ProximoSequencial("ZEPTA_FIN.SQ_TITULO_PAGAR");
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(chave);
    ChaveInserida = chave;

    Variant empresa = EmpresaAtual();
    if (Q_Empresa.Active() && !Q_Empresa.IsEmpty() && Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat() != 0)
        empresa = Q_Empresa.FieldByName("CODIGO_EMPRESA").AsVariant();
    d.FieldByName("CODIGO_EMPRESA").SetValue(empresa);
    d.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", empresa));

    Variant local =
        BuscaCampo("ZEPTA_FIN.PARAMETROS", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR", "CODIGO_EMPRESA", EmpresaAtual());
    if (local.isNull())
        local = EmpresaAtual();
    d.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(local);
    d.FieldByName("RAZAO_SOCIAL_LOCAL")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", local));

    d.FieldByName("CODIGO_USUARIO").SetAsFloat(static_cast<double>(CodigoUsuarioBanco()));
    d.FieldByName("USUARIO_CRIACAO").SetAsString(UsuarioBanco());
    d.FieldByName("ORIGEM").SetAsString("D");
    d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");
    for (const char* c : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        d.FieldByName(c).SetAsFloat(0);
    d.FieldByName("TIPO_DESCONTO").SetAsString("P");
    d.FieldByName("DESC_TIPO_DESCONTO").SetAsString("%");

    std::vector<EspecieLigada> ligadas;
    {
        db::Query q;
        PreparaConsulta(q, "Q_EspecieUsuario",
                        "SELECT /*PRG #4043*/ E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO"
                        " FROM ZEPTA_FIN.ESPECIE_TITULO E, ZEPTA_FIN.ESPECIE_TITULO_USUARIO U"
                        " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO");
        q.ParamByName("USUARIO").SetAsString(sys::upperCase(sys::trim(UsuarioBanco())));
        q.Open();
        for (; !q.Eof(); q.Next())
            ligadas.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsString()});
    }
    const auto especie = EspeciePreferida(ligadas);
    d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetAsFloat(especie ? static_cast<double>(especie->Chave) : 0.0);
    d.FieldByName("CODIGO_ESPECIE").SetAsString(especie ? especie->Codigo : "");
    d.FieldByName("DESCRICAO_ESPECIE_TITULO").SetAsString(especie ? especie->Descricao : "");

    const Variant indice = BuscaCampo("ZEPTA_FIS.EMPRESA", "CODIGO_INDICE", "CODIGO_EMPRESA", empresa);
    d.FieldByName("CODIGO_INDICE").SetValue(indice);
    d.FieldByName("DESCRICAO_INDICE").SetValue(BuscaCampo("ZEPTA_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", indice));
    const std::string formato = d.FieldByName("VALOR").DisplayFormat();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        d.FieldByName(c).SetDisplayFormat(formato);
    d.FieldByName("DATA_EMISSAO").SetAsDateTime(sys::dateOf(sys::Clock::now()));
}

void TF_Titulo_Pagar::origensAposGravar()
{
    if (detalhe_ != nullptr)
        detalhe_->OrigensAposGravar();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(db::DataSet& d)
{
    d.FieldByName("VALOR_LIQUIDO").SetDisplayFormat("##,###,##0.00");
    origensAposGravar();
    auto r = BuscaRegistro("ZEPTA_FIN.TITULO_PAGAR", "SITUACAO_APROVACAO, DATA_VENCIMENTO", "SEQUENCIAL_TITULO_PAGAR",
                           d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    if (!r)
        return;
    const std::string situacao = r->ParamByName("SITUACAO_APROVACAO").AsString();
    d.FieldByName("SITUACAO_APROVACAO").SetAsString(situacao);
    d.FieldByName("SITUACAO").SetAsString(TextoSituacao(situacao));
    const Variant venc = r->ParamByName("DATA_VENCIMENTO").Value();
    if (!venc.isNull() && d.FieldByName("DATA_VENCIMENTO").AsDateTime() != venc.asDate())
        d.FieldByName("DATA_VENCIMENTO").SetValue(venc);
}

void TF_Titulo_Pagar::Q_TituloPagarBeforePost(db::DataSet& d)
{
    const bool inserindo = d.State() == db::DataSetState::Insert;
    const forms::Permissoes direitos = DireitosDoTitulo(Name());
    if (inserindo && direitos.NO_Insert)
        forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_INSERIR);
    const Variant chave = d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    if (!inserindo) {
        // A title the user may only view (approved or vistado while the company does not allow
        // changing such titles) is never stored, whichever action put it into edit.
        const auto aprovacoes = BuscaCampo("ZEPTA_FIN.TITULO_PAGAR_APROVACAO", "COUNT(1)", "SEQUENCIAL_TITULO_PAGAR",
                                           chave, "TIPO IN ('A', 'V')");
        const bool somenteConsulta =
            Numero(aprovacoes) > 0 && !AlteraTitulosAprovados(d.FieldByName("CODIGO_EMPRESA").AsVariant());
        if (direitos.NO_Update || somenteConsulta)
            forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_ALTERAR);
    }

    if (CampoVazio(d.FieldByName("MODALIDADE_PAGAMENTO")))
        d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");

    EntradaAntesGravar e;
    e.Inserindo = inserindo;
    e.RazaoSocialFornecedor = sys::trim(d.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString());
    const std::string usuario = sys::upperCase(sys::trim(UsuarioBanco()));
    const Variant especie = BuscaCampo("ZEPTA_FIN.ESPECIE_TITULO", "MIN(SEQUENCIAL_ESPECIE_TITULO)", "CODIGO_ESPECIE",
                                       Variant(d.FieldByName("CODIGO_ESPECIE").AsString()));
    e.EspecieExiste = !especie.isNull();
    if (e.EspecieExiste) {
        e.EspecieDoUsuario = !BuscaCampo("ZEPTA_FIN.ESPECIE_TITULO_USUARIO", "ID_ESPECIE_TITULO", "ID_ESPECIE_TITULO",
                                         especie, "USUARIO = :usuario", {{"usuario", Variant(usuario)}})
                                  .isNull();
    }
    e.Origem = d.FieldByName("ORIGEM").AsString();
    const Variant empresa = d.FieldByName("CODIGO_EMPRESA").AsVariant();
    const Variant local = d.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant();
    if (e.Origem == "C") {
        const Variant empresaMatricula = BuscaCampo(
            "ZEPTA_ACAD.MATRICULA M, ZEPTA_ACAD.SERIE S, ZEPTA_ACAD.CURSO C", "C.CODIGO_EMPRESA", "M.NUMERO_MATRICULA",
            Variant(std::floor(sys::strToFloat(d.FieldByName("DOCUMENTO").AsString()))),
            "S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO");
        e.MatriculaDaEmpresa = !empresaMatricula.isNull() && Numero(empresaMatricula) == Numero(empresa);
    }
    e.TemCustos = detalhe_ != nullptr && detalhe_->Custos.TemCustos();
    e.DiasVencimentoFuturo = static_cast<int>(
        Numero(BuscaCampo("ZEPTA_FIN.PARAMETROS", "DIAS_VENCIMENTO_FUTURO_PAGAR", "CODIGO_EMPRESA", local)));
    e.EmissaoVazia = d.FieldByName("DATA_EMISSAO").IsNull();
    e.VencimentoVazio = d.FieldByName("DATA_VENCIMENTO").IsNull();
    e.Emissao = e.EmissaoVazia ? 0 : d.FieldByName("DATA_EMISSAO").AsDateTime();
    e.Vencimento = e.VencimentoVazio ? 0 : d.FieldByName("DATA_VENCIMENTO").AsDateTime();
    const Variant fornecedor = d.FieldByName("CODIGO_FORNECEDOR").AsVariant();
    if (auto f = BuscaRegistro("ZEPTA_MAT.FORNECEDOR", "SITUACAO, ID_ENTIDADE", "CODIGO_FORNECEDOR", fornecedor)) {
        e.SituacaoFornecedor = f->ParamByName("SITUACAO").AsString();
        const Variant entidade = f->ParamByName("ID_ENTIDADE").Value();
        e.TemEntidade = !entidade.isNull() && !f->ParamByName("ID_ENTIDADE").AsString().empty();
        if (e.TemEntidade)
            e.EntidadeAtiva = EntidadeAtiva(Numero(entidade)) != 0;
    }
    e.ContratoCambio = d.FieldByName("CONTRATO_CAMBIO").AsInteger() > 0 ||
        Numero(d.FieldByName("ID_CONTRATO_CAMBIO").AsVariant()) != 0;
    e.IdContrato = Numero(d.FieldByName("ID_CONTRATO").AsVariant());
    if (e.Origem == "T" && e.IdContrato != 0)
        e.ContratoValido = !BuscaCampo("ZEPTA_FIN.CONTRATO C, ZEPTA_FIN.TIPO_CONTRATO TC", "C.ID_CONTRATO",
                                       "C.ID_CONTRATO", Variant(e.IdContrato),
                                       "TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND TC.TIPO IN ('FO', 'DP', 'CG')"
                                       " AND (C.CODIGO_FORNECEDOR = :fornecedor OR C.CODIGO_FORNECEDOR IS NULL)",
                                       {{"fornecedor", fornecedor}})
                                .isNull();
    auto permitida = [&](const Variant& codigo) {
        Q_ValidaEmpresa.Close();
        Q_ValidaEmpresa.ParamByName("CODIGO_EMPRESA").SetValue(codigo);
        Q_ValidaEmpresa.Open();
        return Q_ValidaEmpresa.FieldByName("QTDE").AsInteger() > 0;
    };
    e.EmpresaPermitida = permitida(empresa);
    e.LocalPermitido = permitida(local);
    e.Desconto = d.FieldByName("DESCONTO").AsFloat();
    e.DataDescontoVazia = d.FieldByName("DATA_DESCONTO").IsNull();
    e.DiasEmissao = DiasEmissaoTituloAvulso();
    e.JanelaEmissao = HabilitarDataEmissao(inserindo, e.Origem, e.DiasEmissao);
    e.Hoje = sys::Clock::now();
    const Variant favorecido = d.FieldByName("CODIGO_FAVORECIDO").AsVariant();
    e.FavorecidoAlterado = !inserindo && Numero(favorecido) != Numero(d.FieldByName("CODIGO_FAVORECIDO").OldValue());
    if (e.FavorecidoAlterado)
        e.SituacaoArmazenada =
            BuscaCampo("ZEPTA_FIN.TITULO_PAGAR", "SITUACAO_APROVACAO", "SEQUENCIAL_TITULO_PAGAR", chave).asText();

    // The derived values of the row, then the checks in their order.
    if (e.EspecieExiste) {
        d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especie);
        d.FieldByName("FAVORECIDO")
            .SetAsString(sys::leftCharacters(BuscaCampo("ZEPTA_FIN.TITULO_PAGAR",
                                                        "ZEPTA_FIN.DESCRICAO_TITULO(SEQUENCIAL_TITULO_PAGAR)",
                                                        "SEQUENCIAL_TITULO_PAGAR", chave)
                                                 .asText(),
                                             40));
    }
    Q_Ocorrencias.Close();
    Q_Ocorrencias.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    Q_Ocorrencias.Open();
    d.FieldByName("ABATIMENTO").SetAsFloat(Q_Ocorrencias.FieldByName("VALOR").AsFloat());
    const auto recusa = VerificaAntesGravar(e);
    if (recusa && recusa->Caixa && detalhe_ != nullptr)
        detalhe_->MarcaDataEmissao(false);
    // The refused field of the detail takes the focus once the message is read.
    RecusaSe(recusa, detalhe_);
    AjustaTipoDesconto();
    if (e.JanelaEmissao && detalhe_ != nullptr)
        detalhe_->MarcaDataEmissao(true);

    // The payee account: the lowest account of the creditor's entity that pays the favoured
    // supplier's entity.
    if (Numero(favorecido) <= 0) {
        d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Clear();
    } else {
        d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE")
            .SetValue(
                BuscaCampo("ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE CCE, ZEPTA_MAT.FORNECEDOR F, ZEPTA_MAT.FORNECEDOR FF",
                           "MIN(CCE.ID_CONTA_CORRENTE_ENTIDADE)", "F.CODIGO_FORNECEDOR", fornecedor,
                           "FF.CODIGO_FORNECEDOR = :favorecido AND CCE.ID_ENTIDADE = F.ID_ENTIDADE"
                           " AND CCE.ID_ENTIDADE_FAVORECIDO = FF.ID_ENTIDADE",
                           {{"favorecido", favorecido}}));
    }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(db::DataSet&)
{
    if (detalhe_ != nullptr)
        detalhe_->AposGravarTitulo();
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(db::DataSet& d)
{
    if (DireitosDoTitulo(Name()).NO_Delete)
        forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_EXCLUIR);
    EntradaAntesExcluir e;
    e.Origem = d.FieldByName("ORIGEM").AsString();
    e.AprovacaoPagamento = Numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) == 1;
    const Variant chave = d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    auto conta = [&](const char* tipo) {
        return static_cast<int>(
            Numero(BuscaCampo("ZEPTA_FIN.TITULO_PAGAR_APROVACAO", "COUNT(1)", "SEQUENCIAL_TITULO_PAGAR", chave,
                              "TIPO = :tipo", {{"tipo", Variant(tipo)}})));
    };
    e.Aprovacoes = conta("A");
    e.Vistos = conta("V");
    e.Reprovacoes = conta("R");
    e.OrigemLista = v_origem;
    RecusaSe(VerificaAntesExcluir(e));
}

bool AlteraTitulosAprovados(const Variant& empresa)
{
    return Numero(BuscaCampo("ZEPTA_FIN.PARAMETROS", "ALTERA_TITULO_PAGAR", "CODIGO_EMPRESA", empresa)) != 0;
}

} // namespace zepta::payables

// The list screen itself: the search panel over the title dataset, the grid of the titles found,
// the listing through the preview and the cheque request of the selected titles.
namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;
namespace sys = platform::sys;

namespace {

const std::vector<std::string> kCampos = {"Numero_Titulo",
                                          "Sequencial_Titulo_Pagar",
                                          "Codigo_Especie",
                                          "Numero_Titulo_Banco",
                                          "Favorecido",
                                          "Nome_Fantasia_Fornecedor",
                                          "Data_Emissao",
                                          "Data_Vencimento",
                                          "Data_Baixa",
                                          "Valor",
                                          "Código Fornecedor",
                                          "No. Ordem Venda",
                                          "No. Referência Frigorifico",
                                          "No. Referência Cliente"};

constexpr int kLarguraPagFor = 40;
const ColunaGrade kColunasLista[] = {
    {"CODIGO_EMPRESA", "Empresa", 60},
    {"SEQUENCIAL_TITULO_PAGAR", "Chave", 60},
    {"CODIGO_ESPECIE", "Espécie", 50},
    {"NUMERO_TITULO", "Número", 90},
    {"CODIGO_FORNECEDOR", "Fornecedor", 76},
    {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido", 220},
    {"DATA_VENCIMENTO", "Vencimento", 80},
    {"CIFRA", "Moeda", 45},
    {"VALOR", "Valor", 90},
    {"SITUACAO", "Situação", 80},
    {"RETORNO", "PagFor", kLarguraPagFor},
    {"VALOR_ATUALIZADO", "Valor Atualizado", 100},
    {"VALOR_PAGO", "Valor Pago", 90},
    {"NUMERO_TITULO_BANCO", "Nº Título Banco", 100},
    {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original", 90},
    {"DATA_BAIXA", "Liquidação", 80},
    {"CODIGO_TIPO_BAIXA", "Tipo Baixa", 70},
    {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento", 140},
    {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento", 100},
    {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento", 110},
    {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento", 150},
    {"DOCUMENTO_PAGAMENTO", "Documento Pagamento", 130},
    {"NUMERO_ORDEM_VENDA", "No. Ordem Venda", 110},
    {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", 150},
    {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente", 140},
};
constexpr int kColunaVencimento = 6;
constexpr int kColunaPagFor = 10;

// The two pictures of the "PagFor" column (16 x 16): a grey ring for a title with nothing pending
// at the bank, a blue clock for one waiting for the return of its electronic payment.
const char* const kFiguraSemRetorno = R"(/* XPM */
static const char *sem_retorno[] = {
"16 16 2 1",
". c None",
"o c #8C8C8C",
"................",
"................",
".....oooooo.....",
"....oo....oo....",
"...oo......oo...",
"...o........o...",
"..oo........oo..",
"..o..........o..",
"..o..........o..",
"..oo........oo..",
"...o........o...",
"...oo......oo...",
"....oo....oo....",
".....oooooo.....",
"................",
"................"};
)";
const char* const kFiguraAguardaRetorno = R"(/* XPM */
static const char *aguarda_retorno[] = {
"16 16 3 1",
". c None",
"o c #1F4E9C",
"w c #FFFFFF",
"................",
".....oooooo.....",
"...oowwwwwwoo...",
"..owwwwoowwwwo..",
"..owwwwoowwwwo..",
".owwwwwoowwwwwo.",
".owwwwwoowwwwwo.",
".owwwwwoooooowo.",
".owwwwwoooooowo.",
".owwwwwwwwwwwwo.",
".owwwwwwwwwwwwo.",
"..owwwwwwwwwwo..",
"..owwwwwwwwwwo..",
"...oowwwwwwoo...",
".....oooooo.....",
"................"};
)";

ui::Picture FiguraXpm(const char* xpm)
{
    const std::string texto(xpm);
    return ui::Picture {"", std::vector<unsigned char>(texto.begin(), texto.end())};
}
constexpr int kColunaBaixa = 15;

// The IN-list key of the cheque request's titles.
constexpr int kChaveSolicitacaoCheque = 4043;

// The cheque request: the view's titles of the key's IN-list rows with their late charge to today
// and their discount.
const char* const kSolicitacaoCheque =
    "SELECT /*PRG #4043*/ V_TITULO_PAGAR.*,\n"
    "       NVL(V_TITULO_PAGAR.MORA_DIARIA, 0) * GREATEST(TRUNC(SYSDATE) - TRUNC(V_TITULO_PAGAR.DATA_VENCIMENTO), 0) "
    "VALOR_MORA,\n"
    "       NVL(V_TITULO_PAGAR.VALOR, 0) * NVL(V_TITULO_PAGAR.DESCONTO, 0) / 100 VALOR_DESCONTO\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR\n"
    " WHERE V_TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR IN\n"
    "       (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)\n"
    " ORDER BY V_TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR";
const char* const kMarcaCheque = "UPDATE /*PRG #4043*/ ZEPTA_FIN.TITULO_PAGAR\n"
                                 "   SET PEDIDO_CHEQUE = 1 \n"
                                 " WHERE SEQUENCIAL_TITULO_PAGAR IN\n"
                                 "       (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)";

constexpr const char* kFormatoValorLista = "##,##0.00";
const ColunaRelatorio kListagem[] = {
    {"Emp.", "CODIGO_EMPRESA", 0, 8},
    {"Chave", "SEQUENCIAL_TITULO_PAGAR", 9, 13},
    {"Esp.", "CODIGO_ESPECIE", 23, 8},
    {"Número", "NUMERO_TITULO", 32, 18},
    {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 51, 41},
    {"Emissão", "DATA_EMISSAO", 93, 15},
    {"Vencimento", "DATA_VENCIMENTO", 109, 16},
    {"Vr. Original", "VALOR", 126, 17, kFormatoValorLista},
    {"Vr. Aberto", "VALOR_ABERTO", 144, 17, kFormatoValorLista},
    {"Vr. Atualizado", "VALOR_ATUALIZADO", 162, 18, kFormatoValorLista},
    {"Vr.Pago", "VALOR_PAGO", 181, 16, kFormatoValorLista},
};

} // namespace

// The listing of the titles found: the status boxes as check marks, the chosen company, one line
// per title and the totals.
struct ListagemTitulos {
    explicit ListagemTitulos(db::DataSet& titulos)
        : linhas(titulos)
    {
        rpt::Report& r = ppRelatorio;
        forms::PaginaBase base =
            forms::MontaPaginaBase(r, "Arial", 30, " Zepta - Contas a Pagar", "ppLine1", "ppLine2");
        r.name = "ppRelatorio";
        r.title = "Listagem de Títulos a Pagar";
        r.page = rpt::PageSetup::a4(6.35);
        r.source = &linhas;
        logo = base.logo;
        base.titulo->text = "Listagem de Títulos a Pagar";
        const double largura = r.page.bodyWidth();
        base.titulo->width = largura;
        base.linhaCabecalho->width = largura;
        base.linhaRodape->width = largura;
        base.numero->width = 12;
        base.numero->left = largura - 12;
        base.pagina->left = largura - 28;
        usuario = &r.pageFooter().addLabel("Usuário: ", rpt::fromPixels(4), rpt::fromPixels(28), 0, 4);
        usuario->name = "ppLabelUsuario";
        r.pageFooter().height = rpt::fromPixels(48);

        rpt::Band& titulo = r.titleBand();
        titulo.name = "ppTitleBand1";
        std::vector<rpt::BandRow> marcas;
        for (const char* m : {"Abertos", "Liquidados", "Vencidos", "PagFor"})
            marcas.push_back({.caption = std::string("[ ] ") + m,
                              .sameLine = !marcas.empty(),
                              .captionName = std::string("ppCheck") + m});
        marcas.push_back({.caption = "Empresa:", .captionName = "ppLabelEmpresa"});
        marcas.push_back({.caption = " ", .sameLine = true, .captionName = "ppLabelNomeEmpresa"});
        titulo.addRows(marcas, {.top = 1, .width = largura});
        std::vector<rpt::BandRow> cabecas = TitulosColunas(kListagem, "ppCab");
        titulo.addRows(cabecas, {.top = 1, .width = largura, .caption = FonteRelatorio(7, true), .gap = 1});

        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        det.addRows(CelulasColunas(kListagem, "ppDB", std::nullopt),
                    {.width = largura, .field = FonteRelatorio(7, false), .gap = 1, .lineHeight = 3.8});

        rpt::Band& sum = r.summary();
        sum.name = "ppSummaryBand1";
        sum.height = 6;
        rpt::Line& linha = sum.add<rpt::Line>("ppLineTotal");
        linha.setBounds(0, 0, largura, 1);
        sum.addLabel("Total", 51, 1, 20, 4).font = FonteRelatorio(7, true);
        for (const ColunaRelatorio& c : kListagem) {
            if (!*c.formato)
                continue;
            auto& soma = sum.add<rpt::AggregateField>(std::string("ppDBCalc") + c.campo);
            soma.field = c.campo;
            soma.displayFormat = kFormatoValorLista;
            soma.alignment = rpt::Alignment::Right;
            soma.font = FonteRelatorio(7, true);
            soma.setBounds(c.x, 1, c.w, 4);
        }
    }

    // The report's before-print step: the marks and the company of this print, the logo once and
    // the session user.
    void Prepara(const StatusLista& s, const std::string& empresa)
    {
        const std::pair<const char*, bool> marcas[] = {
            {"Abertos", s.Abertos}, {"Liquidados", s.Liquidados}, {"Vencidos", s.Vencidos}, {"PagFor", s.PagFor}};
        for (const auto& [nome, marcado] : marcas)
            ppRelatorio.get<rpt::Label>(std::string("ppCheck") + nome).text =
                std::string(marcado ? "[X] " : "[ ] ") + nome;
        ppRelatorio.get<rpt::Label>("ppLabelNomeEmpresa").text = empresa;
        forms::CarregaLogotipo(*logo);
        usuario->text = "Usuário: " + UsuarioBanco();
    }

    TLinhasDataSet linhas;
    rpt::Report ppRelatorio;
    rpt::Image* logo = nullptr;
    rpt::Label* usuario = nullptr;
};

// The cheque request's page report over the view's rows of the selected titles.
struct RelatorioSolicitacaoCheque {
    RelatorioSolicitacaoCheque()
        : linhas(Q_Relatorio)
    {
        PreparaConsulta(Q_Relatorio, "Q_Relatorio", kSolicitacaoCheque);
        rpt::Report& r = ppReport1;
        forms::PaginaBase base =
            forms::MontaPaginaBase(r, "Arial", 30, " Zepta - Contas a Pagar", "ppLineCab", "ppLineRod");
        r.name = "ppReport1";
        r.title = "Solicitação de Cheque";
        r.source = &linhas;
        r.printWhenEmpty = false;
        base.titulo->text = "Solicitação de Cheque";
        const double largura = r.page.bodyWidth();
        auto par = [](const char* rotulo, const char* campo, double w, bool mesma, const char* formato = "") {
            return rpt::BandRow {.caption = rotulo,
                                 .field = campo,
                                 .width = w,
                                 .sameLine = mesma,
                                 .displayFormat = formato,
                                 .fieldName = std::string("ppDB") + campo};
        };
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        det.addRows({par("Chave:", "SEQUENCIAL_TITULO_PAGAR", 20, false), par("Número:", "NUMERO_TITULO", 30, true),
                     par("Vencimento:", "DATA_VENCIMENTO", 22, true),
                     par("Favorecido:", "RAZAO_SOCIAL_FORNECEDOR", 0, false),
                     par("Valor:", "VALOR", 26, false, kFormatoValorLista),
                     par("Mora:", "VALOR_MORA", 22, true, kFormatoValorLista),
                     par("Desconto:", "VALOR_DESCONTO", 22, true, kFormatoValorLista)},
                    {.top = 1, .width = largura});
        det.rowBlocks().back().rows.back().ruleBelow = true;
    }
    db::Query Q_Relatorio;
    TLinhasDataSet linhas;
    rpt::Report ppReport1;
};

void TF_Titulo_Pagar::criaTela()
{
    SetClientWidth(1002);
    SetClientHeight(632);
    using namespace ui::table;
    using F = TF_Titulo_Pagar;
    Build(*this,
          {
              Bind("B_Novo", On(&F::B_NovoClick)),
              {New(B_Recibo, forms::BotaoDeBarra),
               "B_Recibo",
               "ToolBar1",
               "&Recibo",
               "Imprime o recibo de pagamento",
               {},
               On(&F::B_ReciboClick)},
              {New(b_solicitacao, forms::BotaoDeBarra),
               "b_solicitacao",
               "ToolBar1",
               "Solicitação de C&heque",
               "",
               {},
               On(&F::b_solicitacaoClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(pnlPesquisa, forms::PainelSemBorda), "pnlPesquisa", "", "", "", Line()},
              {Group(), "grpEmpresa", "pnlPesquisa", "", "", Line()},
              {New(Label_Empresa), "Label_Empresa", "grpEmpresa", "E&mpresa", "", Beside()},
              {New(Combo_Empresa,
                   [this](ui::TDBLookupComboBox& c) {
                       c.SetListSource(&DS_Empresa);
                       c.SetKeyField("CODIGO_EMPRESA");
                       c.SetListField("RAZAO_SOCIAL");
                   }),
               "Combo_Empresa", "grpEmpresa", "", "", Beside(50),
               When(&ui::TDBLookupComboBox::OnCloseUp, &F::Combo_EmpresaCloseUp)},
              {Spring(), "", "grpEmpresa", "", "", Beside()},
              {New(GroupBox1), "GroupBox1", "pnlPesquisa", "Pesquisa", "", Line()},
              {Group(), "grpPesquisa", "GroupBox1", "", "", Line()},
              {New(Label_Campo), "Label_Campo", "grpPesquisa", "&Campo", "", Beside()},
              {New(ComboBox1,
                   [](ui::TComboBox& c) {
                       c.SetStyle(ui::TComboBox::Style::DropDownList);
                       c.SetItems(kCampos);
                       c.SetDropDownCount(14);
                   }),
               "ComboBox1", "grpPesquisa", "", "", Beside(26), When(&ui::TComboBox::OnChange, &F::ComboBox1Change)},
              {New(Label_Operador), "Label_Operador", "grpPesquisa", "&Operador", "", Beside()},
              {New(ComboBox2, [](ui::TComboBox& c) { c.SetStyle(ui::TComboBox::Style::DropDownList); }), "ComboBox2",
               "grpPesquisa", "", "", Beside(14)},
              {New(Label_Conteudo), "Label_Conteudo", "grpPesquisa", "Co&nteúdo", "", Beside()},
              {New(Word_Search), "Word_Search", "grpPesquisa", "", "", Beside(28)},
              {New(B_Pesquisa, forms::BotaoDeBarra), "B_Pesquisa", "grpPesquisa", "&Pesquisa", "Pesquisa (F9)",
               Beside(), On(&F::B_PesquisaClick)},
              {Spring(), "", "grpPesquisa", "", "", Beside()},
              {Group(), "grpCaixa", "GroupBox1", "", "", Line()},
              {New(RadioMaiuscula, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RadioMaiuscula", "grpCaixa",
               "&Maiúsculas", "", Beside()},
              {New(RadioMinuscula), "RadioMinuscula", "grpCaixa", "Mi&núsculas", "", Beside()},
              {New(RadioIdentico), "RadioIdentico", "grpCaixa", "&Idêntico", "", Beside()},
              {Spring(), "", "grpCaixa", "", "", Beside()},
              {Group(), "grpStatus", "pnlPesquisa", "", "", Line()},
              {New(CheckBox1, [](ui::TCheckBox& c) { c.SetChecked(true); }), "CheckBox1", "grpStatus", "Abertos", "",
               Beside()},
              {New(CheckBox2), "CheckBox2", "grpStatus", "Liquidados", "", Beside(), On(&F::CheckBox2Click)},
              {New(CheckBox3), "CheckBox3", "grpStatus", "Vencidos", "", Beside()},
              {New(CheckBox4), "CheckBox4", "grpStatus", "PagFor", "", Beside(), On(&F::CheckBox4Click)},
              {Spring(), "", "grpStatus", "", "", Beside()},
              {New(DBGrid1,
                   [this](ui::TDBGrid& g) {
                       g.SetDataSource(&DS_TituloPagar);
                       g.SetReadOnly(true);
                       g.Options = (g.Options | ui::dgMultiSelect | ui::dgTitleClick) & ~ui::dgEditing;
                       for (const ColunaGrade& c : kColunasLista)
                           g.AddColumn(c.campo, c.titulo).Width = c.largura;
                       Image1 = FiguraXpm(kFiguraSemRetorno);
                       Image2 = FiguraXpm(kFiguraAguardaRetorno);
                       g.Columns(kColunaPagFor).Alignment = ui::Alignment::Center;
                   }),
               "DBGrid1",
               "",
               "",
               "",
               Fill(12, 100),
               {When(&ui::TDBGrid::OnTitleClick, &F::DBGrid1TitleClick),
                When(&ui::TDBGrid::OnDrawColumnCell, &F::DBGrid1DrawColumnCell),
                When(&ui::TDBGrid::OnMouseUp, &F::DBGrid1MouseUp), DblClicks("B_Altera")}},
          },
          Flush());
    b_solicitacao->SetVisible(false);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    DBGrid1->SetPopupMenu(PopupMenu1);
    Grid = DBGrid1;
    OnKeyDown = [this](ui::Component* s, ui::Key& k, ui::ShiftState shift) { FormKeyDown(s, k, shift); };
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
}

void TF_Titulo_Pagar::leCriterioDaTela()
{
    if (Word_Search == nullptr || v_origem != "T")
        return;
    TextoPesquisa = Word_Search->Text();
    CampoPesquisa = ComboBox1->ItemIndex();
    Operador = OperadorDoTexto(ComboBox2->ItemIndex() >= 0 ? ComboBox2->Items()[ComboBox2->ItemIndex()] : "=");
    Caixa = RadioMinuscula->Checked() ? CaixaPesquisa::Minusculas
        : RadioIdentico->Checked()    ? CaixaPesquisa::Identico
                                      : CaixaPesquisa::Maiusculas;
}

void TF_Titulo_Pagar::FormShow(ui::Component* Sender)
{
    Q_Empresa.Close();
    Q_Empresa.Open();
    Combo_Empresa->SetKeyValue(Variant(0.0));
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    titulo = 0;
    utiliza_devolucao = 0;
    v_CadastroContrato = 0;
    v_origem = "T";
    B_PesquisaClick(B_Pesquisa);
    B_Recibo->SetVisible(Numero(ValorConfiguracao("Recibo_Titulo_Pagar")) == 1);
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormKeyPress(ui::Component* Sender, char32_t& Key)
{
    // Enter in the grid goes to the next column (after the last, to the first).
    if (Key == 13 && ActiveControl() == DBGrid1 && DBGrid1->ColumnCount() > 0) {
        Key = 0;
        DBGrid1->SetSelectedIndex((DBGrid1->SelectedIndex() + 1) % DBGrid1->ColumnCount());
        return;
    }
    TF_EntryGrid2::FormKeyPress(Sender, Key);
}

void TF_Titulo_Pagar::FormKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    if (Key == ui::VK_F9) {
        Key = 0;
        B_Pesquisa->Click();
    }
}

StatusLista TF_Titulo_Pagar::Status() const
{
    return {CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked(), CheckBox4->Checked()};
}

void TF_Titulo_Pagar::MostraStatus(const StatusLista& s)
{
    // Set in code: the boxes run no click step of their own.
    CheckBox1->SetChecked(s.Abertos);
    CheckBox2->SetChecked(s.Liquidados);
    CheckBox3->SetChecked(s.Vencidos);
    CheckBox4->SetChecked(s.PagFor);
}

void TF_Titulo_Pagar::CheckBox4Click(ui::Component*) { MostraStatus(AoClicarPagFor(Status())); }

void TF_Titulo_Pagar::CheckBox2Click(ui::Component*) { MostraStatus(AoClicarLiquidados(Status())); }

void TF_Titulo_Pagar::ComboBox1Change(ui::Component*)
{
    ComboBox2->SetItems(OperadoresDoCampo(ComboBox1->ItemIndex()));
    ComboBox2->SetItemIndex(0);
}

namespace {
const char* SimNao(bool b) { return b ? "S" : "N"; }
double EmpresaEscolhida(const ui::TDBLookupComboBox& c)
{
    const Variant v = c.KeyValue();
    return v.isNull() ? 0.0 : v.asNumber();
}

// The list's parameters from the chosen company and the status boxes; the search reads the rest
// before the dataset opens.
void VinculaSituacao(db::Query& q, double empresa, const StatusLista& s)
{
    q.ParamByName("EMPRESA").SetAsFloat(empresa);
    q.ParamByName("USUARIO").SetAsString(sys::trim(UsuarioBanco()));
    q.ParamByName("CHAVE").SetAsFloat(0);
    q.ParamByName("ABERTO").SetAsString(SimNao(s.Abertos));
    q.ParamByName("LIQUIDADO").SetAsString(SimNao(s.Liquidados));
    q.ParamByName("VENCIDO").SetAsString(SimNao(s.Vencidos));
}
} // namespace

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(ui::Component*)
{
    Q_TituloPagar.Close();
    VinculaSituacao(Q_TituloPagar, EmpresaEscolhida(*Combo_Empresa), Status());
    Q_TituloPagar.Open();
}

void TF_Titulo_Pagar::B_PesquisaClick(ui::Component*)
{
    ui::ScopedCursor cursor(ui::crHourGlass);
    const StatusLista s = Status();
    db::Query& q = Q_TituloPagar;
    q.Close();
    q.SQL().SetText(sql_titulo_pagar);
    VinculaSituacao(q, EmpresaEscolhida(*Combo_Empresa), s);
    q.ParamByName("RETORNO_PAGFOR").SetAsInteger(s.PagFor ? 1 : 0);
    q.Open();
}

void TF_Titulo_Pagar::PesquisaNumero(const std::string& numero)
{
    Q_TituloPagar.Close();
    Q_TituloPagar.ParamByName("CHAVE").SetAsFloat(0);
    Combo_Empresa->SetKeyValue(Variant(0.0));
    MostraStatus({.Abertos = true});
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    Word_Search->SetText(numero);
    const std::string origem = v_origem;
    v_origem = "T"; // the search reads the screen's criteria
    try {
        B_PesquisaClick(B_Pesquisa);
    } catch (...) {
        v_origem = origem;
        throw;
    }
    v_origem = origem;
}

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(int Row, ui::TColumn& Column, ui::CellStyle& Style)
{
    db::DataSet& d = Q_TituloPagar;
    if (!d.Active() || Row < 0)
        return;
    const bool selecionada = (Style.selected || Style.focused) && DBGrid1->Focused();
    const db::Variant baixa = DBGrid1->Value(Row, kColunaBaixa);
    const db::Variant vencimento = DBGrid1->Value(Row, kColunaVencimento);
    const CorLinha cor = CorDaLinha(selecionada, !baixa.isNull(), vencimento.isNull() ? 0 : vencimento.asDate(),
                                    sys::dateOf(sys::Clock::now()));
    switch (cor) {
    case CorLinha::Selecionada:
        Style.fontColor = ui::clWhite;
        break;
    case CorLinha::Vencida:
        Style.fontColor = ui::clRed;
        break;
    case CorLinha::AVencer:
        Style.fontColor = ui::clBlue;
        break;
    case CorLinha::Padrao:
        break;
    }
    if (Column.Index() != kColunaPagFor)
        return;
    if (cor != CorLinha::Padrao)
        Style.alignment = ui::Alignment::Center;
    const db::Variant retorno = DBGrid1->Value(Row, kColunaPagFor);
    Style.picture = !retorno.isNull() && retorno.asNumber() != 0 ? Image2 : Image1;
    Style.pictureLeft = 14;
    Style.pictureTop = 2;
}

void TF_Titulo_Pagar::DBGrid1TitleClick(ui::TColumn& Column) { OnCliqueTitulo(Column); }

void TF_Titulo_Pagar::DBGrid1MouseUp()
{
    DBGrid1->Columns(kColunaPagFor).Width = kLarguraPagFor;
    DBGrid1->Invalidate();
}

void TF_Titulo_Pagar::B_NovoClick(ui::Component*)
{
    TF_Titulo_Pagar_Detalhe& detalhe = Detalhe();
    detalhe.AtivaOuDesativa = true;
    detalhe.b_parcela->SetEnabled(true);
    detalhe.NovoRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_ExcluiClick(ui::Component* Sender)
{
    if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty())
        return;
    TF_Titulo_Pagar_Detalhe& detalhe = Detalhe();
    detalhe.AtivaOuDesativa = true;
    Log_Zepta = TextoAuditoriaExclusao();
    TF_EntryGrid2::B_ExcluiClick(Sender);
    detalhe.ExcluiRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_PrintClick(ui::Component*)
{
    db::DataSet& d = Q_TituloPagar;
    ListagemTitulos listagem(d);
    const double empresa = EmpresaEscolhida(*Combo_Empresa);
    listagem.Prepara(Status(), DescricaoEmpresa(empresa));
    d.DisableControls();
    struct Reativa {
        db::DataSet& d;
        ~Reativa() { d.EnableControls(); }
    } reativa {d};
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(listagem.ppRelatorio); });
}

std::vector<double> TF_Titulo_Pagar::ChavesSelecionadas()
{
    std::vector<double> chaves;
    db::DataSet& d = Q_TituloPagar;
    if (!d.Active())
        return chaves;
    const db::Bookmark atual = d.GetBookmark();
    for (const db::Bookmark& b : DBGrid1->SelectedRows()) {
        if (!d.BookmarkValid(b))
            continue;
        d.GotoBookmark(b);
        chaves.push_back(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat());
    }
    if (d.BookmarkValid(atual))
        d.GotoBookmark(atual);
    return chaves;
}

void TF_Titulo_Pagar::b_solicitacaoClick(ui::Component*)
{
    if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty())
        return;
    ComDialogo<ui::TPrintDialog>(this, [&](ui::TPrintDialog& dialogo) {
        dialogo.SetName("PrintDialog1");
        if (dialogo.Execute())
            ImprimeSolicitacao(dialogo.Printer, dialogo.Copies);
    });
}

void TF_Titulo_Pagar::ImprimeSolicitacao(const std::string& impressora, int copias)
{
    const std::vector<double> chaves = ChavesSelecionadas();
    if (chaves.empty())
        return;
    LimpaClausulaIn(kChaveSolicitacaoCheque);
    for (double c : chaves)
        InsereClausulaIn(kChaveSolicitacaoCheque, db::Value(c));
    RelatorioSolicitacaoCheque relatorio;
    relatorio.Q_Relatorio.ParamByName("CHAVE").SetAsInteger(kChaveSolicitacaoCheque);
    relatorio.Q_Relatorio.Open();
    rpt::PrintJob job;
    job.title = relatorio.ppReport1.title;
    job.printer = impressora;
    job.copies = copias;
    // Marked as requested only once the request printed: a failed print marks nothing.
    if (!rpt::printReport(relatorio.ppReport1, job))
        return;
    db::OwnTransaction transacao(BaseDados());
    ExecutaSQL(kMarcaCheque, {{"CHAVE", Variant(static_cast<double>(kChaveSolicitacaoCheque))}});
    transacao.commit();
}

ui::TForm* TituloPagarListaDemonstracao(ui::Component* owner) { return ui::TForm::Create<TF_Titulo_Pagar>(owner); }

// ---- the list's "&Recibo" ----

void TF_Titulo_Pagar::B_ReciboClick(ui::Component* Sender)
{
    db::Query& q = Q_TituloPagar;
    if (!q.Active() || q.IsEmpty())
        return;
    const db::Bookmark atual = q.GetBookmark();
    bool atualSelecionada = false;
    for (const db::Bookmark& b : DBGrid1->SelectedRows())
        atualSelecionada = atualSelecionada || b == atual;
    if (!atualSelecionada)
        Recusar({.Mensagem = "ATENÇÃO: É necessário selecionar o(s) Título(s) !",
                 .Tipo = ui::MsgDlgType::Information,
                 .Foco = "DBGrid1"},
                this);
    LimpaClausulaIn(kChaveRecibo);
    for (double chave : ChavesSelecionadas())
        InsereClausulaIn(kChaveRecibo, db::Value(chave));

    const std::string layout = sys::upperCase(sys::trim(ValorConfiguracao("IMPRIME_RECIBO_PAGAR").asText()));
    // The dialog lives with the list form.
    TF_Titulo_Pagar_DataPagamento* dialogo = dataPagamento_;
    std::optional<sys::DateTime> data;
    if (layout == "LAYOUT_C" || layout == "LAYOUT_D") {
        const std::optional<sys::DateTime> ultimo =
            dialogo->UltimoPagamento(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
        if (!ultimo)
            Recusar("Não existe Pagamento nesta data!");
        dialogo->data_pagamento->SetDate(*ultimo);
        if (dialogo->ShowModal() != ui::mrOk)
            return;
        data = dialogo->data_pagamento->Date();
    }
    dialogo->AbreRecibos(layout, data);
    if (ReciboPorFornecedor(layout) && (dialogo->Q_Recibo.IsEmpty() || dialogo->ValorPago() <= 0))
        Recusar("Não existe pagamento para o título " + q.FieldByName("NUMERO_TITULO").AsString() + "!");
    rpt::Report& relatorio = dialogo->Relatorio(layout);
    // From the button to the screen; reached from anywhere else, to the printer.
    if (Sender != B_Recibo) {
        forms::ImprimeRelatorio(relatorio);
        return;
    }
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(relatorio); });
}

} // namespace zepta::payables
