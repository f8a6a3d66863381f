#include "module/purchase_orders/workspace/U_OrdemCompra.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_DominioCampo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/SituacaoOrdemCompraCores.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraCicloVida.h"
#include "module/purchase_orders/order/U_OrdemCompraEmail.h"
#include "module/purchase_orders/order/U_OrdemCompraGravacao.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "module/purchase_orders/workspace/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "module/purchase_orders/workspace/U_OrdemCompraReprogramar.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/Planner.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

TF_OrdemCompra* F_OrdemCompra = nullptr;

namespace {

// The list of orders. The parameters of an empty situation match nothing; a zero id of line,
// assessor, seller, species or order matches any; a date flag of 0 drops its window. The
// slaughter-date window is a plain range whose bounds open to every date when its flag is 0, so
// that the index on company and slaughter date serves the screen's first showing.
const char* const kMainTable[] = {
    "/*PRG# 3356*/",
    "SELECT X.*,",
    "       X.\"Distância Terra\" + X.\"Distância Asfalto\" \"Distância Total\",",
    "       ROW_NUMBER() OVER (PARTITION BY X.\"Data Abate\" ORDER BY X.\"Data Abate\", X.\"Número Ordem Compra\") - 1 "
    "CAMPO_RESOURCE",
    "  FROM (",
    "SELECT C.ID_ORDEM_COMPRA_GADO \"Número Ordem Compra\", C.ID_ORDEM_COMPRA_GADO,",
    "       C.DATA_COMPRA \"Data\", C.USUARIO \"Comprador\", C.SITUACAO \"Situação\", C.CODIGO_EMPRESA \"Empresa\",",
    "       C.ID_LINHA_PRODUCAO, C.ID_PROPRIEDADE_RURAL, C.ID_ENTIDADE_ACESSOR, C.ID_ENTIDADE_PROPRIETARIO,",
    "       C.DATA_EMBARQUE \"Data Embarque\", C.DATA_ABATE \"Data Abate\", C.PESAR_BALANCA \"Pesar Balança\",",
    "       C.PESO_MORTO \"Peso Morto\", C.FUNRURAL_LIVRE \"Funrural\", C.OBSERVACAO \"Observação\",",
    "       C.OBSERVACAO_RECEBIMENTO \"Observação Recebimento\", C.ALIQUOTA_ICMS, C.REDUCAO_ICMS, C.VALOR_ICMS,",
    "       C.ALIQUOTA_FUNRURAL, C.VALOR_FUNRURAL, C.DATA_EMISSAO, C.PORCENTAGEM_COMISSAO, C.VALOR_COMISSAO,",
    "       C.QUANTIDADE_CAMINHAO \"Quantidade Caminhão\", C.KM_FRETE, C.VALOR_TOTAL_FRETE, C.TOTAL_PAUTA, C.CABECA,",
    "       C.COMPRA_TRANSFERENCIA, C.CODIGO_INDICE \"Código Moeda\", C.TIPO_FRETE \"Tipo Frete\",",
    "       C.SEQUENCIAL_TRANSPORTADORA \"Código Transportadora\", C.TIPO_ABATE, C.PARTICIPA_PROGRAMA_BONUS,",
    "       C.CODIGO_FUNCIONARIO \"Código Funcionário\", C.JUSTIFICATIVA_CANCELAMENTO, "
    "C.DESCONSIDERA_DESPESA_ACESSORIA,",
    "       C.RASTREADO, C.ID_DESTINO_ABATE, C.NUMERO_MONITORAMENTO_TAC, C.ID_ORDEM_COMPRA_INTEGRACAO, C.PESO_ORIGEM,",
    "       C.RENDIMENTO_NEGOCIADO, C.RENDIMENTO_REAL, C.QUEBRA_PESO_VIAGEM_CB, C.QUEBRA_SOBRA_CB, "
    "C.PREJUIZO_LUCRO_LOTE,",
    "       C.OBSERVACAO_TRANSPORTE, C.AUMENTO_DIMINUICAO_CUSTO, C.ID_ENTIDADE_RESPONSAVEL_ABATE,",
    "       NVL(C.PRIORIDADE_SOLICITACAO, 0) PRIORIDADE_SOLICITACAO, C.ID_PRECO_ORIGINACAO, "
    "C.JUSTIFICATIVA_ACIMA_TABELA,",
    "       C.ID_PROPRIEDADE_RURAL_RECEB, C.NUMERO_MONIT_TAC_RECEB, C.ID_ENTIDADE_PROPRIETARIO_RECEB,",
    "       C.NEGOCIACAO_MERCADO_FUTURO, C.SITUACAO_NEGOCIACAO_M_FUTURO, C.RESPOSTA_NEGOCIACAO_M_FUTURO,",
    "       C.JUSTIFICA_RECUSA_NEGOCIACAO, C.USUARIO_FECHAMENTO, C.DATA_FECHAMENTO, C.DATA_APROVACAO, "
    "C.USUARIO_APROVACAO,",
    "       C.TIPO_REGISTRO, C.DATA_VALIDADE, C.ID_ORDEM_RECEBIMENTO, C.ID_MODIFICA_OC, C.PESO_LIQUIDO_BALANCAO,",
    "       A.CODIGO_ENTIDADE \"Código Assessor\", A.NOME \"Assessor Pecuário\",",
    "       P.CODIGO_ENTIDADE \"Código Pecuarista\", P.NOME \"Pecuarista\",",
    "       DECODE(PE.PREVIDENCIA_CONTRIBUICAO, 'I', 'Contribuinte Individual', 'S', 'Segurado Especial', 'Não "
    "Informado') PREVIDENCIA,",
    "       F.NOME \"Comprador Ordem Compra\",",
    "       NVL(R.CNPJ_PROPRIEDADE, DECODE(SIGN(LENGTH(ZEPTA.SO_NUMERO(P.CPF_CNPJ)) - 12), -1,",
    "           SUBSTR(LPAD(ZEPTA.SO_NUMERO(P.CPF_CNPJ), 11, '0'), 1, 3) || '.' || "
    "SUBSTR(LPAD(ZEPTA.SO_NUMERO(P.CPF_CNPJ), 11, '0'), 4, 3) || '.' ||",
    "           SUBSTR(LPAD(ZEPTA.SO_NUMERO(P.CPF_CNPJ), 11, '0'), 7, 3) || '-' || "
    "SUBSTR(LPAD(ZEPTA.SO_NUMERO(P.CPF_CNPJ), 11, '0'), 10, 2),",
    "           ZEPTA.FORMATA_CNPJ(ZEPTA.SO_NUMERO(P.CPF_CNPJ)))) CPF_CNPJ,",
    "       P.RG_INSCRICAO,",
    "       ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
    "C.CODIGO_EMPRESA, 'T') \"Distância Terra\",",
    "       ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
    "C.CODIGO_EMPRESA, 'A') \"Distância Asfalto\",",
    // "Valor Total" shows the order's total over its items; the stored VALOR_TOTAL read beside it
    // has a save write the total where the two differ.
    "       (SELECT",
    kValorTotalOrdemCompra,
    "          FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I WHERE I.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO)",
    "         \"Valor Total\", C.VALOR_TOTAL,",
    "       SUBSTR(ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO(C.SITUACAO), 1, 10) \"Descrição Situação\",",
    "       R.DESCRICAO \"Propriedade Rural\", CI.DESCRICAO \"Cidade\", CI.UF,",
    "       NVL(PG.VIAGENS, 0) \"Viagens\", NVL(C.KM_FRETE, 0) * NVL(PG.VIAGENS, 0) \"Total Km\",",
    "       TO_CHAR(SYSDATE, 'DD') || ' de ' || DECODE(TO_CHAR(SYSDATE, 'MM'), '01', 'Janeiro', '02', 'Fevereiro', "
    "'03', 'Março',",
    "           '04', 'Abril', '05', 'Maio', '06', 'Junho', '07', 'Julho', '08', 'Agosto', '09', 'Setembro', '10', "
    "'Outubro',",
    "           '11', 'Novembro', 'Dezembro') || ' de ' || TO_CHAR(SYSDATE, 'YYYY') \"Emissão\",",
    "       M.DESCRICAO \"Descrição Moeda\", T.RAZAO_SOCIAL \"Razão Social Transportadora\", R.NUMERO_CAR, "
    "R.LONGITUDE, R.LATITUDE,",
    // ID_PECUARISTA: the seller's entity id (none without a seller's record), as choosing the seller
    // on the detail writes it.
    "       PA.UTILIZA_VALIDADE_OC, ORC.PROCEDENCIA PROCEDENCIA_ORDEM_RECEBIMENTO, R.CNPJ_PROPRIEDADE, "
    "P.TIPO_ENTIDADE, PE.ID_ENTIDADE ID_PECUARISTA, PE.HABILITADO_UE,",
    "       D.SIGLA, D.DESCRICAO_DESTINO_ABATE, D.EXIGE_CONFERENCIA_ASSINATURA,",
    "       ZEPTA_PEC.PKG_ESCALA_ORDEM_COMPRA.SITUACAO_PREVISAO_EMPRESA(C.ID_LINHA_PRODUCAO, C.DATA_ABATE) "
    "SITUACAO_ESCALA_OC,",
    "       RA.NOME RESPONSAVEL_ABATE, RA.CODIGO_ENTIDADE CODIGO_RESPONSAVEL_ABATE,",
    "       ZEPTA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO(C.ID_ORDEM_COMPRA_GADO) "
    "STATUS_MONITORAMENTO,",
    "       RR.DESCRICAO DESC_PROPRIEDADE_RECEBIMENTO, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_RECEB, ER.NOME "
    "NOME_ENTIDADE_RECEB,",
    "       DECODE(C.SITUACAO_NEGOCIACAO_M_FUTURO, 'A', 'Aceita - ' || TO_CHAR(C.RESPOSTA_NEGOCIACAO_M_FUTURO, "
    "'DD/MM/YYYY HH24:MI'),",
    "           'R', 'Recusada - ' || TO_CHAR(C.RESPOSTA_NEGOCIACAO_M_FUTURO, 'DD/MM/YYYY HH24:MI'), 'Pendente') "
    "DESCR_SIT_NEGOCIACAO_M_FUTURO,",
    "       '<P align=\"center\" bgcolor=\"clSilver\"><B>' ||",
    "       DECODE(ZEPTA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO(C.ID_ORDEM_COMPRA_GADO),",
    "           'Liberado', '<FONT color=\"clGreen\">Liberado</FONT>', 'Bloqueado', '<FONT "
    "color=\"clRed\">Bloqueado</FONT>',",
    "           'Em Análise', '<FONT color=\"clBlue\">Em Análise</FONT>', '<FONT color=\"clYellow\">Não "
    "Solicitado</FONT>') || '</B></P>' || CHR(13) || CHR(10) ||",
    "       '<P align=\"left\">O.C: Nº ' || C.ID_ORDEM_COMPRA_GADO || '</P>' || CHR(13) || CHR(10) ||",
    "       '<P align=\"left\">' || SUBSTR('Pec: ' || P.NOME, 1, 25) || '</P>' || CHR(13) || CHR(10) ||",
    "       '<P align=\"left\">' || SUBSTR('Ass: ' || A.NOME, 1, 25) || '</P>' || CHR(13) || CHR(10) ||",
    "       '<P align=\"left\">Cabeças: ' || C.CABECA || '</P>' ||",
    "       DECODE(C.NEGOCIACAO_MERCADO_FUTURO, 1, CHR(13) || CHR(10) || '<P align=\"center\" bgcolor=\"' ||",
    "           DECODE(C.SITUACAO_NEGOCIACAO_M_FUTURO, 'A', '#9EBD79', 'R', '#BD7176', '#FFF493') ||",
    "           '\"><B><FONT color=\"clBlack\">Mercado Futuro</FONT></B></P>', NULL) NUMERO_DESCRICAO_OC",
    "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO C,",
    "       ZEPTA_VEN.ENTIDADE A, ZEPTA_VEN.ENTIDADE P, ZEPTA_VEN.ENTIDADE RA, ZEPTA_VEN.ENTIDADE ER,",
    "       ZEPTA_PEC.PECUARISTA PE, ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_PEC.PROPRIEDADE_RURAL RR, ZEPTA_FIN.CIDADE "
    "CI,",
    "       ZEPTA_FIN.INDICE M, ZEPTA_VEN.TRANSPORTADORA T, ZEPTA_RH.FUNCIONARIO F, ZEPTA_PEC.DESTINO_ABATE D, "
    "ZEPTA_PEC.PARAMETROS PA,",
    "       ZEPTA_PEC.ORDEM_COMPRA_GADO ORC,",
    "       (SELECT ID_ORDEM_COMPRA_GADO, COUNT(1) VIAGENS FROM ZEPTA_PEC.PESAGEM_GADO GROUP BY ID_ORDEM_COMPRA_GADO) "
    "PG",
    " WHERE A.ID_ENTIDADE(+) = C.ID_ENTIDADE_ACESSOR",
    "   AND P.ID_ENTIDADE(+) = C.ID_ENTIDADE_PROPRIETARIO",
    "   AND RA.ID_ENTIDADE(+) = C.ID_ENTIDADE_RESPONSAVEL_ABATE",
    "   AND ER.ID_ENTIDADE(+) = C.ID_ENTIDADE_PROPRIETARIO_RECEB",
    "   AND PE.ID_ENTIDADE(+) = C.ID_ENTIDADE_PROPRIETARIO",
    "   AND R.ID_PROPRIEDADE_RURAL(+) = C.ID_PROPRIEDADE_RURAL",
    "   AND RR.ID_PROPRIEDADE_RURAL(+) = C.ID_PROPRIEDADE_RURAL_RECEB",
    "   AND CI.ID_CIDADE(+) = R.ID_CIDADE",
    "   AND M.CODIGO_INDICE = C.CODIGO_INDICE",
    "   AND T.SEQUENCIAL_TRANSPORTADORA(+) = C.SEQUENCIAL_TRANSPORTADORA",
    "   AND F.CODIGO_FUNCIONARIO(+) = C.CODIGO_FUNCIONARIO",
    "   AND D.ID_DESTINO_ABATE(+) = C.ID_DESTINO_ABATE",
    "   AND PA.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
    "   AND ORC.ID_ORDEM_COMPRA_GADO(+) = C.ID_ORDEM_RECEBIMENTO",
    "   AND PG.ID_ORDEM_COMPRA_GADO(+) = C.ID_ORDEM_COMPRA_GADO",
    "   AND C.CODIGO_EMPRESA = :EMPRESA",
    "   AND C.TIPO_REGISTRO = 'C'",
    "   AND (C.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :ID_LINHA_PRODUCAO = 0)",
    "   AND C.SITUACAO IN (:SITUACAO1, :SITUACAO2, :SITUACAO3, :SITUACAO4, :SITUACAO5, :SITUACAO6)",
    "   AND (:ORDEM_COMPRA = 0 OR C.DATA_COMPRA BETWEEN :DATA_INICIO AND :DATA_FIM)",
    "   AND (C.DATA_ABATE BETWEEN DECODE(:ABATE, 0, TO_DATE('01/01/0001', 'DD/MM/YYYY'), :DATA_INICIO)",
    "                         AND DECODE(:ABATE, 0, TO_DATE('31/12/9999', 'DD/MM/YYYY'), :DATA_FIM))",
    "   AND (:FECHAMENTO = 0 OR C.DATA_FECHAMENTO BETWEEN :DATA_INICIO AND :DATA_FIM)",
    "   AND (:EMISSAO = 0 OR C.DATA_EMISSAO BETWEEN :DATA_INICIO AND :DATA_FIM)",
    "   AND (C.ID_ENTIDADE_ACESSOR = :ASSESSOR OR :ASSESSOR = 0)",
    "   AND (C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO OR :ID_ORDEM_COMPRA_GADO = 0)",
    "   AND (:ID_ESPECIE_GADO = 0 OR EXISTS (SELECT 1 FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO IE",
    "         WHERE IE.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO AND IE.ID_ESPECIE_GADO = :ID_ESPECIE_GADO))",
    "   AND ((:PROPRIETARIO_NOTA = 0 AND (C.ID_ENTIDADE_PROPRIETARIO = :PROPRIETARIO OR :PROPRIETARIO = 0))",
    "     OR (:PROPRIETARIO_NOTA = 1 AND EXISTS (SELECT 1 FROM ZEPTA_PEC.ACERTO AC, ZEPTA_PEC.ACERTO_NOTA_FISCAL AN,",
    "            ZEPTA_MAT.NOTA_ENTRADA NE WHERE AC.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO",
    "            AND AN.ID_ACERTO = AC.ID_ACERTO AND NVL(AN.TIPO_NOTA, 'X') <> 'C'",
    "            AND NE.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA",
    "            AND (NE.CODIGO_FORNECEDOR = :PROPRIETARIO OR :PROPRIETARIO = 0))))",
    ") X",
    // The browse list's filter puts its part after this marker, over the outer select; the
    // title sort replaces what follows the second one.
    "/* Clausula WHERE */",
    "/* Clausula ORDER BY */",
    "ORDER BY X.\"Data Abate\", X.\"Número Ordem Compra\"",
};

const char* const kModify[] = {
    "/*PRG# 3356*/",
    "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET",
    "  DATA_COMPRA = :\"Data\", USUARIO = :\"Comprador\", VALOR_TOTAL = :\"Valor Total\", SITUACAO = :\"Situação\",",
    "  CODIGO_EMPRESA = :\"Empresa\", ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL, ID_ENTIDADE_ACESSOR = "
    ":ID_ENTIDADE_ACESSOR,",
    "  ID_ENTIDADE_PROPRIETARIO = :ID_ENTIDADE_PROPRIETARIO, DATA_EMBARQUE = :\"Data Embarque\", DATA_ABATE = :\"Data "
    "Abate\",",
    "  PESAR_BALANCA = :\"Pesar Balança\", PESO_MORTO = :\"Peso Morto\", FUNRURAL_LIVRE = :\"Funrural\",",
    "  OBSERVACAO = :\"Observação\", OBSERVACAO_RECEBIMENTO = :\"Observação Recebimento\", ALIQUOTA_ICMS = "
    ":ALIQUOTA_ICMS,",
    "  REDUCAO_ICMS = :REDUCAO_ICMS, VALOR_ICMS = :VALOR_ICMS, ALIQUOTA_FUNRURAL = :ALIQUOTA_FUNRURAL,",
    "  VALOR_FUNRURAL = :VALOR_FUNRURAL, DATA_EMISSAO = :DATA_EMISSAO, PORCENTAGEM_COMISSAO = :PORCENTAGEM_COMISSAO,",
    "  VALOR_COMISSAO = :VALOR_COMISSAO, QUANTIDADE_CAMINHAO = :\"Quantidade Caminhão\", KM_FRETE = :KM_FRETE,",
    "  VALOR_TOTAL_FRETE = :VALOR_TOTAL_FRETE, TOTAL_PAUTA = :TOTAL_PAUTA, CABECA = :CABECA,",
    "  COMPRA_TRANSFERENCIA = :COMPRA_TRANSFERENCIA, CODIGO_INDICE = :\"Código Moeda\", TIPO_FRETE = :\"Tipo Frete\",",
    "  SEQUENCIAL_TRANSPORTADORA = :\"Código Transportadora\", TIPO_ABATE = :TIPO_ABATE,",
    "  PARTICIPA_PROGRAMA_BONUS = :PARTICIPA_PROGRAMA_BONUS, CODIGO_FUNCIONARIO = :\"Código Funcionário\",",
    "  JUSTIFICATIVA_CANCELAMENTO = :JUSTIFICATIVA_CANCELAMENTO, DESCONSIDERA_DESPESA_ACESSORIA = "
    ":DESCONSIDERA_DESPESA_ACESSORIA,",
    "  RASTREADO = :RASTREADO, ID_DESTINO_ABATE = :ID_DESTINO_ABATE, NUMERO_MONITORAMENTO_TAC = "
    ":NUMERO_MONITORAMENTO_TAC,",
    "  ID_ORDEM_COMPRA_INTEGRACAO = :ID_ORDEM_COMPRA_INTEGRACAO, PESO_ORIGEM = :PESO_ORIGEM,",
    "  RENDIMENTO_NEGOCIADO = :RENDIMENTO_NEGOCIADO, RENDIMENTO_REAL = :RENDIMENTO_REAL,",
    "  QUEBRA_PESO_VIAGEM_CB = :QUEBRA_PESO_VIAGEM_CB, QUEBRA_SOBRA_CB = :QUEBRA_SOBRA_CB,",
    "  PREJUIZO_LUCRO_LOTE = :PREJUIZO_LUCRO_LOTE, OBSERVACAO_TRANSPORTE = :OBSERVACAO_TRANSPORTE,",
    "  AUMENTO_DIMINUICAO_CUSTO = :AUMENTO_DIMINUICAO_CUSTO, ID_ENTIDADE_RESPONSAVEL_ABATE = "
    ":ID_ENTIDADE_RESPONSAVEL_ABATE,",
    "  PRIORIDADE_SOLICITACAO = :PRIORIDADE_SOLICITACAO, ID_PRECO_ORIGINACAO = :ID_PRECO_ORIGINACAO,",
    "  JUSTIFICATIVA_ACIMA_TABELA = :JUSTIFICATIVA_ACIMA_TABELA, ID_PROPRIEDADE_RURAL_RECEB = "
    ":ID_PROPRIEDADE_RURAL_RECEB,",
    "  NUMERO_MONIT_TAC_RECEB = :NUMERO_MONIT_TAC_RECEB, ID_ENTIDADE_PROPRIETARIO_RECEB = "
    ":ID_ENTIDADE_PROPRIETARIO_RECEB,",
    "  NEGOCIACAO_MERCADO_FUTURO = :NEGOCIACAO_MERCADO_FUTURO, SITUACAO_NEGOCIACAO_M_FUTURO = "
    ":SITUACAO_NEGOCIACAO_M_FUTURO,",
    "  RESPOSTA_NEGOCIACAO_M_FUTURO = :RESPOSTA_NEGOCIACAO_M_FUTURO, JUSTIFICA_RECUSA_NEGOCIACAO = "
    ":JUSTIFICA_RECUSA_NEGOCIACAO,",
    "  USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO, DATA_FECHAMENTO = :DATA_FECHAMENTO",
    " WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\"",
};

const char* const kInsert[] = {
    "/*PRG# 3356*/",
    "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, DATA_COMPRA, USUARIO, VALOR_TOTAL, SITUACAO,",
    "  CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_ACESSOR, ID_ENTIDADE_PROPRIETARIO, "
    "DATA_EMBARQUE,",
    "  DATA_ABATE, PESAR_BALANCA, PESO_MORTO, FUNRURAL_LIVRE, OBSERVACAO, OBSERVACAO_RECEBIMENTO, ALIQUOTA_ICMS, "
    "REDUCAO_ICMS,",
    "  VALOR_ICMS, ALIQUOTA_FUNRURAL, VALOR_FUNRURAL, DATA_EMISSAO, PORCENTAGEM_COMISSAO, VALOR_COMISSAO, "
    "QUANTIDADE_CAMINHAO,",
    "  KM_FRETE, VALOR_TOTAL_FRETE, TOTAL_PAUTA, CABECA, COMPRA_TRANSFERENCIA, CODIGO_INDICE, TIPO_FRETE,",
    "  SEQUENCIAL_TRANSPORTADORA, TIPO_ABATE, PARTICIPA_PROGRAMA_BONUS, CODIGO_FUNCIONARIO, "
    "DESCONSIDERA_DESPESA_ACESSORIA,",
    "  RASTREADO, ID_DESTINO_ABATE, NUMERO_MONITORAMENTO_TAC, ID_ORDEM_COMPRA_INTEGRACAO, PESO_ORIGEM, "
    "RENDIMENTO_NEGOCIADO,",
    "  RENDIMENTO_REAL, QUEBRA_PESO_VIAGEM_CB, QUEBRA_SOBRA_CB, PREJUIZO_LUCRO_LOTE, OBSERVACAO_TRANSPORTE,",
    "  AUMENTO_DIMINUICAO_CUSTO, ID_ENTIDADE_RESPONSAVEL_ABATE, PRIORIDADE_SOLICITACAO, ID_PRECO_ORIGINACAO,",
    "  JUSTIFICATIVA_ACIMA_TABELA, ID_PROPRIEDADE_RURAL_RECEB, NUMERO_MONIT_TAC_RECEB, ID_ENTIDADE_PROPRIETARIO_RECEB,",
    "  NEGOCIACAO_MERCADO_FUTURO, SITUACAO_NEGOCIACAO_M_FUTURO, USUARIO_FECHAMENTO, DATA_FECHAMENTO, DATA_APROVACAO,",
    "  USUARIO_APROVACAO)",
    "VALUES (:\"Número Ordem Compra\", :\"Data\", :\"Comprador\", :\"Valor Total\", :\"Situação\", :\"Empresa\",",
    "  :ID_LINHA_PRODUCAO, :ID_PROPRIEDADE_RURAL, :ID_ENTIDADE_ACESSOR, :ID_ENTIDADE_PROPRIETARIO, :\"Data Embarque\",",
    "  :\"Data Abate\", :\"Pesar Balança\", :\"Peso Morto\", :\"Funrural\", :\"Observação\", :\"Observação "
    "Recebimento\",",
    "  :ALIQUOTA_ICMS, :REDUCAO_ICMS, :VALOR_ICMS, :ALIQUOTA_FUNRURAL, :VALOR_FUNRURAL, :DATA_EMISSAO, "
    ":PORCENTAGEM_COMISSAO,",
    "  :VALOR_COMISSAO, :\"Quantidade Caminhão\", :KM_FRETE, :VALOR_TOTAL_FRETE, :TOTAL_PAUTA, :CABECA, "
    ":COMPRA_TRANSFERENCIA,",
    "  :\"Código Moeda\", :\"Tipo Frete\", :\"Código Transportadora\", :TIPO_ABATE, :PARTICIPA_PROGRAMA_BONUS,",
    "  :\"Código Funcionário\", :DESCONSIDERA_DESPESA_ACESSORIA, :RASTREADO, :ID_DESTINO_ABATE, "
    ":NUMERO_MONITORAMENTO_TAC,",
    "  :ID_ORDEM_COMPRA_INTEGRACAO, :PESO_ORIGEM, :RENDIMENTO_NEGOCIADO, :RENDIMENTO_REAL, :QUEBRA_PESO_VIAGEM_CB,",
    "  :QUEBRA_SOBRA_CB, :PREJUIZO_LUCRO_LOTE, :OBSERVACAO_TRANSPORTE, :AUMENTO_DIMINUICAO_CUSTO,",
    "  :ID_ENTIDADE_RESPONSAVEL_ABATE, :PRIORIDADE_SOLICITACAO, :ID_PRECO_ORIGINACAO, :JUSTIFICATIVA_ACIMA_TABELA,",
    "  :ID_PROPRIEDADE_RURAL_RECEB, :NUMERO_MONIT_TAC_RECEB, :ID_ENTIDADE_PROPRIETARIO_RECEB, "
    ":NEGOCIACAO_MERCADO_FUTURO,",
    "  :SITUACAO_NEGOCIACAO_M_FUTURO, :USUARIO_FECHAMENTO, :DATA_FECHAMENTO, :DATA_APROVACAO, :USUARIO_APROVACAO)",
};

const char* const kDelete[] = {
    "/*PRG# 3356*/",
    "DELETE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\"",
};

const char* const kDisplay2[] = {"Distância Terra", "Distância Asfalto",   "Distância Total",
                                 "Valor Total",     "ALIQUOTA_ICMS",       "REDUCAO_ICMS",
                                 "VALOR_ICMS",      "VALOR_FUNRURAL",      "ALIQUOTA_FUNRURAL",
                                 "KM_FRETE",        "VALOR_TOTAL_FRETE",   "TOTAL_PAUTA",
                                 "CABECA",          "VALOR_COMISSAO",      "RENDIMENTO_NEGOCIADO",
                                 "RENDIMENTO_REAL", "PREJUIZO_LUCRO_LOTE", "AUMENTO_DIMINUICAO_CUSTO"};
const char* const kDisplay3[] = {"PESO_ORIGEM", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"};

} // namespace

namespace {

// The current order's day is among the days in view: the whole columns and the one cut at the
// right edge.
bool linhaNaTela(TF_OrdemCompra& tela)
{
    db::Query& m = tela.MainTable;
    if (!m.Active() || m.IsEmpty() || m.State() != db::DataSetState::Browse)
        return false;
    const ui::TPlanner& calendario = *tela.DBPlanner2;
    const int coluna = calendario.ColumnOfDate(std::floor(m.FieldByName("Data Abate").AsDateTime()));
    const int primeira = calendario.FirstVisibleColumn();
    return coluna >= primeira && coluna <= primeira + calendario.VisibleColumns();
}

void desligaDaOrdem(TF_OrdemCompra& tela, const std::vector<ui::TSpeedButton*>& botoes)
{
    for (ui::TSpeedButton* b : botoes)
        b->SetEnabled(false);
    for (ui::TMenuItem* m : {tela.Altera1, tela.Exclui1, tela.Imprime1})
        m->SetEnabled(false);
}

} // namespace

ContextoPesquisa TF_OrdemCompra::ContextoDaPesquisa()
{
    return {MainTable, [this] { return EmpresaSelecionada(); }, [this] { return LinhaSelecionada(); }};
}

ContextoDetalhe ContextoDaLista(TF_OrdemCompra& lista)
{
    return {lista.MainTable,    lista.DS_MainTable,
            lista.Q_Empresa,    lista.Q_Parametro_Compra,
            lista.Q_Parametros, lista.Servico(),
            lista.Gravacao(),   [&lista](ui::TForm& detalhe) { lista.AcompanhaDetalhe(detalhe); }};
}

TF_OrdemCompra::TF_OrdemCompra(ui::Component* owner)
    : TF_EntryGrid5(owner)
    , Relatorio(std::make_unique<TRelatorioOrdemCompra>())
    , servico_(std::make_unique<TOrdemCompraServico>(TOrdemCompraServico::Consultas {
          MainTable, Q_Empresa, Q_Parametro_Compra, Q_Parametros, Q_Permissao, Q_VerificaSituacao, *Relatorio}))
    , cicloVida_(std::make_unique<TOrdemCompraCicloVida>(*servico_, TOrdemCompraCicloVida::Tela {this, DS_MainTable}))
{
    SetName("F_OrdemCompra");
    SetCaption("Ordens de Compra de Matéria Prima");
    SetBounds(0, 0, 1100, 680);
    criaConsultas();
    criaControles();
    gravacao_ = std::make_unique<TGravacaoOrdemCompra>(TGravacaoOrdemCompra::Contexto {
        *this, MainTable, Q_Parametro_Compra, Q_VerificaSituacao, *servico_, [this] { return detalhe_; }});
}

void TF_OrdemCompra::AcompanhaDetalhe(ui::TForm& detalhe)
{
    detalhe_ = &detalhe;
    FreeNotification(&detalhe);
}

void TF_OrdemCompra::Notification(ui::Component* removed)
{
    TF_EntryGrid5::Notification(removed);
    if (removed == detalhe_)
        detalhe_ = nullptr;
}

TF_OrdemCompra::~TF_OrdemCompra()
{
    DBPlanner2->SetItemSource(nullptr);
    DBPlanner2->OnViewChange = nullptr;
    MainTable.AfterScroll = nullptr;
    MainTable.OnNewRecord = nullptr;
    gravacao_.reset();
    if (F_OrdemCompra == this)
        F_OrdemCompra = nullptr;
}

void TF_OrdemCompra::criaConsultas()
{
    // The base gives MainTable its database, cached updates and update object.
    MainTable.Name = "MainTable";
    MainTable.SQL().SetLines(kMainTable);
    UPD_MainTable.Name = "UPD_MainTable";
    UPD_MainTable.ModifySQL().SetLines(kModify);
    UPD_MainTable.InsertSQL().SetLines(kInsert);
    UPD_MainTable.DeleteSQL().SetLines(kDelete);
    MainTable.AfterOpen = [this](db::DataSet& ds) { MainTableAfterOpen(ds); };
    MainTable.AfterPost = [this](db::DataSet&) { ativaBotoesLista(); };
    MainTable.AfterDelete = [this](db::DataSet&) { ativaBotoesLista(); };
    MainTable.AfterScroll = [this](db::DataSet& ds) { MainTableAfterScroll(ds); };
    MainTable.OnNewRecord = [this](db::DataSet& ds) { MainTableNewRecord(ds); };
    // The list joins the order's currency: a code that names none would hide the order.
    DominioCodigo(MainTable, "Código Moeda", "SELECT 1 FROM ZEPTA_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO");
    PreparaConsulta(Q_VerificaSituacao, "Q_VerificaSituacao",
                    "SELECT H.TIPO \"Tipo\", H.SITUACAO_APROVACAO, H.MOTIVO \"Motivo\", H.DATA\n"
                    "  FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
                    " WHERE H.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
                    "   AND H.DATA = (SELECT MAX(U.DATA) FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
                    "                  WHERE U.ID_PROPRIEDADE_RURAL = H.ID_PROPRIEDADE_RURAL)\n"
                    " ORDER BY H.ID_HISTORICO_BLOQUEIO DESC");

    // The values the list opens with in the base's show, before the first refresh gives it the
    // selected line and the calendar's period: no company and an empty period, so no rows.
    parametrosPadrao(0, 0);
    MainTable.ParamByName("DATA_INICIO").SetAsDateTime(0);
    MainTable.ParamByName("DATA_FIM").SetAsDateTime(0);

    PreparaConsulta(Q_Empresa, "Q_Empresa",
                    "SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO,\n"
                    "       DECODE(L.CODIGO_EMPRESA, ZEPTA.PKG_ZEPTA.GET_EMPRESA, 1, 2) CAMPO_ORDEM,\n"
                    "       L.PESAGEM_ITEM_RECEBIMENTO, L.UTILIZA_INTEG_API_QUORVANT\n"
                    "  FROM ZEPTA_PCP.LINHA_PRODUCAO L, ZEPTA_FIS.EMPRESA E\n"
                    " WHERE E.CODIGO_EMPRESA = L.CODIGO_EMPRESA\n"
                    "   AND L.ATIVA = 1\n"
                    "   AND L.TIPO_PROCESSO = 'M'\n"
                    "   AND ZEPTA.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1\n"
                    " ORDER BY CAMPO_ORDEM, L.DESCRICAO");
    DS_Empresa.SetDataSet(&Q_Empresa);

    PreparaConsulta(
        Q_Parametro_Compra, "Q_Parametro_Compra",
        "SELECT P.CODIGO_EMPRESA, DECODE(P.UNIDADE_COMPRA, 'A', '@', P.UNIDADE_COMPRA) UNIDADE_COMPRA,\n"
        "       P.VISUALIZA_COMPRA_TRANSFERENCIA, P.UTILIZA_LIBERACAO_PRECO, P.PROGRAMA_BONUS,\n"
        "       P.VALIDA_CADAST_AMBIENTAL_RURAL, P.INFORMAR_COMPRADOR_OC, P.CONTROLE_DESCONTO,\n"
        "       P.CONTA_BANCARIA_FAVORECIDO, P.UTILIZA_FECHAMENTO_PREVISAO, P.UTILIZA_INTEGRACAO_NICEPLANET,\n"
        "       P.NICEPLANET_CODIGO_UNIDADE, P.VISUALIZA_NEGOCIACAO_PESO_VIVO, P.NEGOCIACAO_PESO_VIVO_LOTE,\n"
        "       P.VALIDAR_COTA_OC, P.VALIDAR_COTA_METODO, P.COTA_ABATE_DATA_DIGITACAO, P.APROVACAO_PRECO_ACIMA_WF,\n"
        "       P.SEGMENTAR_ACERTO_VIVO_DESTINO, P.ACEITE_NEGOCIACAO_FUTURA,\n"
        "       NVL(P.INFORMAR_GUIA_RECOLHIMENTO, 0) INFORMAR_GUIA_RECOLHIMENTO, P.CATEGORIA_ENTRADA_CT, "
        "P.TERMO_DE_ACEITE\n"
        "  FROM ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Parametro_Compra.AfterOpen = [this](db::DataSet& ds) {
        btnFecharPrevisao->SetVisible(ds.FieldByName("UTILIZA_FECHAMENTO_PREVISAO").AsInteger() == 1);
    };

    PreparaConsulta(
        Q_Parametros, "Q_Parametros",
        "SELECT P.CODIGO_EMPRESA, P.APROVACAO_ORDEM_COMPRA, NVL(P.ATIVA_ALCADA_COMPRA, 0) ATIVA_ALCADA_COMPRA,\n"
        "       P.FILTRA_ORDEM_FECHADA, P.BLOQ_NEGOCIACAO_OC_APROVADA, P.IMPRIME_DESPESAS_ACESSORIAS_OC,\n"
        "       P.DIAS_LIMITE_ABATE, P.UTILIZA_VALIDADE_OC, P.UTILIZA_ALIQUOTA_DESCONTO, P.DESCRICAO_FUNRURAL,\n"
        "       P.COTA_ABATE_DATA_DIGITACAO, P.VALIDAR_ESPECIE_NEGOCIADA_OC\n"
        "  FROM ZEPTA_PEC.PARAMETROS P\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");

    // The approvers: the user's own row only, matched whole (a user name is not a pattern).
    PreparaConsulta(Q_Permissao, "Q_Permissao",
                    "SELECT TRIM(P.USUARIO) USUARIO\n"
                    "  FROM ZEPTA_PEC.PERMISSAO_APROVACAO P\n"
                    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                    "   AND UPPER(TRIM(P.USUARIO)) = UPPER(:USUARIO)");
}

void TF_OrdemCompra::criaControles()
{
    // Upper toolbar: the base's buttons, then this screen's own before the exit button. The
    // search button, hidden in the base, is shown here.
    B_Pesquisa_Principal->SetVisible(true);
    using namespace ui::table;
    auto largura = [](int w) {
        return [w](ui::TSpeedButton& b) {
            zepta::forms::BotaoDeBarra(b);
            b.SetWidth(w);
        };
    };
    auto cor = [](ui::Color c) { return [c](ui::TLabel& l) { l.Font().SetColor(c); }; };
    Table controles = {
        {New(b_enviar, zepta::forms::BotaoDeBarra),
         "b_enviar",
         "ToolBar1",
         "&Enviar",
         "",
         {},
         On(&TF_OrdemCompra::b_enviarClick)},
        {New(btnReprogramar, largura(100)), "btnReprogramar", "ToolBar1", "&Reprogramar",
         "Reprogramar ordem de compra para outra data de abate"},
        {New(btnFecharPrevisao, largura(170)), "btnFecharPrevisao", "ToolBar1", "&Fechar Previsão Abate",
         "Fechar Previsão Escala Abate"},
        // The tool bar strip, then the line and base date.
        {Existing(), "Panel_ToolBar", "", "", "", Line()},
        {New(Panel_Linha), "Panel_Linha", "", "", "", Line()},
        {New(Label_Linha, cor(ui::clBlack)), "Label_Linha", "Panel_Linha", "Linha Produção", "", Beside()},
        {New(DBLookupComboBox1,
             [this](ui::TDBLookupComboBox& c) {
                 c.SetListSource(&DS_Empresa);
                 c.SetKeyField("ID_LINHA_PRODUCAO");
                 c.SetListField("DESCRICAO");
             }),
         "DBLookupComboBox1", "Panel_Linha", "", "", Beside(34)},
        {Gap(2), "", "Panel_Linha", "", "", Beside()},
        {New(Label_DataBase, cor(ui::clBlack)), "Label_DataBase", "Panel_Linha", "Data Base", "", Beside()},
        {New(cxDatePeriodo), "cxDatePeriodo", "Panel_Linha", "", "", Beside(14)},
        {Spring(), "", "Panel_Linha", "", "", Beside()},
        // Lower toolbar and legend (placed under the calendar, below).
        {New(Panel_Botoes), "Panel_Botoes", ""},
    };
    ui::TSpeedButton** botoes[kBotoesSituacao] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (int i = 0; i < kBotoesSituacao; ++i)
        controles.push_back({New(*botoes[i], [](ui::TSpeedButton& b) { b.SetEnabled(false); }),
                             "SpeedButton" + std::to_string(i + 1), "Panel_Botoes", kLegendasBotoes[i], kDicasBotoes[i],
                             Beside(11)});
    controles.push_back({Gap(2), "", "Panel_Botoes", "", "", Beside()});
    // The legend: a label per situation, in the legend's order and colour.
    controles.push_back(
        {New(Label_Legenda, cor(ui::clBlack)), "Label_Legenda", "Panel_Botoes", "Legenda:", "", Beside()});
    ui::TLabel** legendas[] = {&Label_Pendentes, &Label_Fechadas,   &Label_Aprovadas,
                               &Label_Recebidas, &Label_Calculadas, &Label_Canceladas};
    for (int posicao = 0; posicao < int(std::size(legendas)); ++posicao)
        for (const Situacao& s : kSituacoes)
            if (s.PosicaoLegenda == posicao)
                controles.push_back({New(*legendas[posicao], cor(CorSituacao(s))), std::string("Label_") + s.Legenda,
                                     "Panel_Botoes", s.Legenda, "", Beside()});
    controles.push_back({Spring(), "", "Panel_Botoes", "", "", Beside()});
    // The life-cycle glyphs, never shown: pictures the situation buttons take (the undo one
    // for a button that undoes its step).
    struct Figura {
        ui::TImage** imagem;
        const char* nome;
        FiguraPasso passo;
    };
    for (const Figura& f : {Figura {&ImageFechar, "ImageFechar", FiguraPasso::Fechar},
                            Figura {&ImageCancelar, "ImageCancelar", FiguraPasso::Cancelar},
                            Figura {&ImageCalcular, "ImageCalcular", FiguraPasso::Calcular},
                            Figura {&ImageAprovar, "ImageAprovar", FiguraPasso::Aprovar},
                            Figura {&ImageRetorna, "ImageRetorna", FiguraPasso::Retorna}}) {
        const FiguraPasso passo = f.passo;
        controles.push_back({New(*f.imagem,
                                 [passo](ui::TImage& i) {
                                     i.SetVisible(false);
                                     i.SetPicture(FiguraCicloVida(passo));
                                 }),
                             f.nome, "Panel_Botoes"});
    }
    // The calendar takes the rest; the lower buttons with the legend under it.
    controles.push_back({New(DBPlanner2), "DBPlanner2", "", "", "", Fill()});
    controles.push_back({Existing(), "Panel_Botoes", "", "", "", Line()});
    Build(*this, controles, Flush());

    // Calendar.
    DBPeriodSource1 = ui::Make<ui::TDBPeriodSource>(this, "DBPeriodSource1");
    DBPeriodSource1->SetDataSource(&DS_MainTable);
    DBPeriodSource1->StartTimeField = "Data Abate";
    DBPeriodSource1->EndTimeField = "Data Abate";
    DBPeriodSource1->KeyField = "Número Ordem Compra";
    DBPeriodSource1->ResourceField = "CAMPO_RESOURCE";
    DBPeriodSource1->NotesField = "NUMERO_DESCRICAO_OC";
    DBPeriodSource1->ReadOnly = true;
    DBPlanner2->SetPlannerType(ui::PlannerType::DayPeriod);
    DBPlanner2->DateFormat = "DD/MM/YYYY";
    DBPlanner2->DayNames = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    DBPlanner2->DayBarTop = true;
    DBPlanner2->SetPositions(100);
    DBPlanner2->SetPositionWidth(90);
    DBPlanner2->DefaultItem.Color = 8454143;
    DBPlanner2->DefaultItem.ReadOnly = true;
    DBPlanner2->SetItemSource(DBPeriodSource1);
    // The screen's handlers on the controls its base and the rows above made.
    using F = TF_OrdemCompra;
    Build(*this,
          {
              Bind("B_Novo", On(&F::B_NovoClick)),
              Bind("B_Pesquisa_Principal", On(&F::B_Pesquisa_PrincipalClick)),
              Bind("DBLookupComboBox1", When(&ui::TDBLookupComboBox::OnCloseUp, &F::B_LocalizaClick)),
              Bind("DBPeriodSource1", When(&ui::TDBPeriodSource::OnFieldsToItem, &F::DBPeriodSource1FieldsToItem)),
              Bind("DBPlanner2",
                   {When(&ui::TPlanner::OnItemDblClick, &F::DBPlanner2ItemDblClick),
                    When(&ui::TPlanner::OnViewChange, &F::DBPlanner2ViewChange)}),
          });

    ToolButton2->BringToFront();
    B_Sair->BringToFront();
    SpeedButton1->SetGlyph(ImageFechar->GetPicture());
    SpeedButton2->SetGlyph(ImageCancelar->GetPicture());
    SpeedButton3->SetGlyph(ImageCalcular->GetPicture());
    SpeedButton4->SetGlyph(ImageAprovar->GetPicture());
    ligaCicloVida();
    ligaEscala();
}

double TF_OrdemCompra::LinhaSelecionada()
{
    return Q_Empresa.Active() && !Q_Empresa.IsEmpty() ? Q_Empresa.FieldByName("ID_LINHA_PRODUCAO").AsFloat() : 0;
}

void TF_OrdemCompra::abreParametros()
{
    const double empresa = EmpresaSelecionada();
    Q_Parametros.Close();
    Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
    Q_Parametros.Open();
    Q_Parametro_Compra.Close();
    Q_Parametro_Compra.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
    Q_Parametro_Compra.Open();
}

void TF_OrdemCompra::FormShow(ui::Component* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    ativaBotoesLista();
    Q_Empresa.Close();
    Q_Empresa.Open();
    Q_Empresa.First();
    if (!Q_Empresa.IsEmpty())
        DBLookupComboBox1->SetKeyValue(Q_Empresa.FieldByName("ID_LINHA_PRODUCAO").Value());
    DataBase = sys::dateOf(DataHoraServidor());
    cxDatePeriodo->SetDate(DataBase);
    Servico().UsuarioAprovador(EmpresaSelecionada());
    // approvals a process left waiting for the webhook service, settled before the list is read
    TOrdemCompraCicloVida::AcertaPendentes();
    B_LocalizaClick(Sender);
    form = "O";
    Q_Parametro_Compra.Close();
    Q_Parametro_Compra.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
    Q_Parametro_Compra.Open();
    AcompanhaCartaoMarcado();
}

void TF_OrdemCompra::ReposicionarCalendario()
{
    const auto civil = sys::decodeDateTime(DataBase);
    DBPlanner2->SetMonth(civil.month);
    DBPlanner2->SetYear(civil.year);
    DBPlanner2->SetPeriod(DataBase - 14, DataBase + 14);
    DBPlanner2->SetFirstVisibleColumn(14);
}

void TF_OrdemCompra::parametrosPadrao(double empresa, double linha)
{
    MainTable.ParamByName("EMPRESA").SetAsFloat(empresa);
    MainTable.ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(linha);
    for (const char* p : {"ASSESSOR", "PROPRIETARIO_NOTA", "PROPRIETARIO", "ID_ESPECIE_GADO", "ID_ORDEM_COMPRA_GADO",
                          "ORDEM_COMPRA", "FECHAMENTO", "EMISSAO"})
        MainTable.ParamByName(p).SetAsInteger(0);
    MainTable.ParamByName("ABATE").SetAsInteger(1);
    int n = 0;
    for (const Situacao& situacao : kSituacoes)
        MainTable.ParamByName("SITUACAO" + std::to_string(++n)).SetAsString(situacao.Codigo);
}

void TF_OrdemCompra::LeOrdem(double idOrdem)
{
    const double empresa = EmpresaSelecionada();
    MainTable.Close();
    if (!umaOrdem_) {
        // The list's text with its filters replaced by the key's: the list's with its window
        // opened to every date would read every order of the company.
        MainTable.SQL().Clear();
        bool filtros = false;
        for (const char* l : kMainTable) {
            const std::string_view linha(l);
            if (linha.starts_with("   AND C.CODIGO_EMPRESA = :EMPRESA")) {
                filtros = true;
                MainTable.SQL().Add("   AND C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
                MainTable.SQL().Add("   AND C.CODIGO_EMPRESA = :EMPRESA");
                MainTable.SQL().Add("   AND C.TIPO_REGISTRO = 'C'");
            } else if (linha == ") X") {
                filtros = false;
            }
            if (!filtros)
                MainTable.SQL().Add(l);
        }
        umaOrdem_ = true;
    }
    MainTable.ParamByName("EMPRESA").SetAsFloat(empresa);
    MainTable.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(idOrdem);
    MainTable.Open();
}

void TF_OrdemCompra::B_LocalizaClick(ui::Component* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // The order marked before stays marked when the list still holds it.
    const db::Variant marcada = OrdemMarcada() ? MainTable.FieldByName("Número Ordem Compra").Value() : db::Variant();
    if (cxDatePeriodo->Date() != 0)
        DataBase = sys::dateOf(cxDatePeriodo->Date());
    abreParametros();
    MainTable.Close();
    if (umaOrdem_) {
        MainTable.SQL().SetLines(kMainTable);
        umaOrdem_ = false;
    }
    MainTable.Prepare();
    parametrosPadrao(EmpresaSelecionada(), LinhaSelecionada());
    ReposicionarCalendario();
    MainTable.ParamByName("DATA_INICIO").SetAsDateTime(DBPlanner2->PeriodStartDay());
    MainTable.ParamByName("DATA_FIM").SetAsDateTime(DBPlanner2->PeriodEndDay());
    MainTable.Open();
    ReposicionarCalendario();
    if (!marcada.isNull())
        MainTable.Locate("Número Ordem Compra", marcada);
    AcompanhaCartaoMarcado();
}

ui::TWinControl* TF_OrdemCompra::ListaDaTela() const { return DBPlanner2; }

void TF_OrdemCompra::B_NovoClick(ui::Component* Sender)
{
    ComDialogo(F_OrdemCompraDetalhe, &ui::Application(), std::make_tuple(ContextoDaLista(*this)),
               [&](TF_OrdemCompraDetalhe& detalhe) {
                   if (Sender == B_Novo || Sender == Novo1) {
                       detalhe.NovoRegistro(MainTable);
                   } else if (Sender == B_Altera || Sender == Altera1) {
                       detalhe.AlteraRegistro(MainTable);
                   } else if (Sender == B_Exclui || Sender == Exclui1) {
                       detalhe.ExcluiRegistro(MainTable, true, 0);
                       DBPlanner2->RefreshItems();
                   }
               });
}

void TF_OrdemCompra::B_AlteraClick(ui::Component* Sender) { B_NovoClick(Sender); }

void TF_OrdemCompra::B_Pesquisa_PrincipalClick(ui::Component*)
{
    if (F_OrdemCompraPesquisa == nullptr)
        F_OrdemCompraPesquisa = ui::TForm::Create<TF_OrdemCompraPesquisa>(this, ContextoDaPesquisa());
    F_OrdemCompraPesquisa->Show();
}

void TF_OrdemCompra::B_ExcluiClick(ui::Component* Sender) { B_NovoClick(Sender); }

void TF_OrdemCompra::b_enviarClick(ui::Component*)
{
    if (MainTable.Active() && !MainTable.IsEmpty())
        EnviaOrdemPorEmail(*Relatorio, MainTable.FieldByName("Número Ordem Compra").AsFloat());
}

void TF_OrdemCompra::B_PrintClick(ui::Component*)
{
    Relatorio->Imprime(MainTable.FieldByName("Número Ordem Compra").AsFloat(), this);
}

void TF_OrdemCompra::ativaBotoesLista()
{
    Ativa_Desativa_Botoes();
    AcompanhaCartaoMarcado();
}

std::vector<ui::TSpeedButton*> TF_OrdemCompra::botoesDaOrdem() const
{
    return {B_Altera,          B_Exclui,     B_Print,      b_enviar,     btnReprogramar,
            btnFecharPrevisao, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
}

bool TF_OrdemCompra::OrdemMarcada()
{
    if (!linhaNaTela(*this))
        return false;
    DBPlanner2->ItemCount(); // the cards of the rows as they are now
    const ui::TPlannerItem* cartao = DBPlanner2->SelectedItem();
    return cartao && cartao->DBKey == MainTable.FieldByName("Número Ordem Compra").AsString();
}

// After the rows changed the calendar marks the current row's card as it draws them again: the
// current order is marked when its day is in view.
void TF_OrdemCompra::AcompanhaCartaoMarcado()
{
    // the calendar's own walk over the rows moves the list too: only where it ends counts
    if (MainTable.ControlsDisabled())
        return;
    if (linhaNaTela(*this)) {
        Ativa_Desativa_Botoes();
        for (ui::TSpeedButton* b : {b_enviar, btnReprogramar, btnFecharPrevisao})
            b->SetEnabled(true);
        AtivaBotoes(MainTable);
    } else {
        desligaDaOrdem(*this, botoesDaOrdem());
    }
}

// A person's scroll or click on the calendar: the card marked in view, if any.
void TF_OrdemCompra::DBPlanner2ViewChange(ui::TPlanner&)
{
    if (OrdemMarcada()) {
        AcompanhaCartaoMarcado();
    } else {
        desligaDaOrdem(*this, botoesDaOrdem());
    }
}

// A double click on an order opens it as Alter does, while Alter is enabled.
void TF_OrdemCompra::DBPlanner2ItemDblClick(ui::TPlanner&, ui::TPlannerItem&)
{
    if (B_Altera->Enabled())
        B_Altera->Click();
}

void TF_OrdemCompra::MainTableAfterOpen(db::DataSet& ds)
{
    ativaBotoesLista();
    for (const char* f : kDisplay2)
        ds.FieldByName(f).SetDisplayFormat(FormatoValor);
    for (const char* f : kDisplay3)
        ds.FieldByName(f).SetDisplayFormat(FormatoPeso);
}

void TF_OrdemCompra::MainTableAfterScroll(db::DataSet& ds)
{
    AcompanhaCartaoMarcado();
    if (!ds.Active() || ds.IsEmpty())
        return;
    if (ds.FieldByName("SITUACAO_ESCALA_OC").AsString() != "P") {
        btnFecharPrevisao->SetCaption("&Reabrir Previsão Abate");
        btnFecharPrevisao->SetHint("Reabrir previsão de Escala de Abate por linha");
    } else {
        btnFecharPrevisao->SetCaption("&Fechar Previsão Abate");
        btnFecharPrevisao->SetHint("Fechar previsão de Escala de Abate por linha");
    }
}

void TF_OrdemCompra::MainTableNewRecord(db::DataSet& ds)
{
    const double numero = ProximoSequencial("ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO");
    const double hoje = sys::dateOf(sys::Clock::now());
    auto define = [&ds](const char* campo, const db::Variant& v) { ds.FieldByName(campo).SetValue(v); };
    define("Número Ordem Compra", db::Variant(numero));
    define("ID_ORDEM_COMPRA_GADO", db::Variant(numero));
    define("Data", db::Variant::date(hoje));
    define("Data Embarque", db::Variant::date(hoje));
    define("Data Abate", db::Variant::date(hoje));
    define("DATA_EMISSAO", db::Variant::date(hoje));
    define("Comprador", db::Variant(UsuarioBanco()));
    define("Situação", db::Variant(kPendente));
    define("Empresa", db::Variant(EmpresaSelecionada()));
    define("ID_LINHA_PRODUCAO", db::Variant(LinhaSelecionada()));
    define("Tipo Frete", db::Variant("C"));
    define("TIPO_ABATE", db::Variant("P"));
    for (const char* campo : {"Pesar Balança", "Peso Morto", "VALOR_ICMS", "Código Moeda"})
        define(campo, db::Variant(1));
    for (const char* campo :
         {"Valor Total", "Funrural", "ALIQUOTA_ICMS", "REDUCAO_ICMS", "ALIQUOTA_FUNRURAL", "VALOR_FUNRURAL", "KM_FRETE",
          "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA", "COMPRA_TRANSFERENCIA", "PARTICIPA_PROGRAMA_BONUS",
          "DESCONSIDERA_DESPESA_ACESSORIA", "RASTREADO", "PRIORIDADE_SOLICITACAO", "NEGOCIACAO_MERCADO_FUTURO"})
        define(campo, db::Variant(0));
    // The calendar position: the orders of every company already on that slaughter day.
    db::Query posicao;
    PreparaConsulta(posicao,
                    "SELECT COUNT(1) QUANTIDADE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = :DATA_ABATE");
    posicao.ParamByName("DATA_ABATE").SetAsDateTime(hoje);
    posicao.Open();
    define("CAMPO_RESOURCE", db::Variant(posicao.FieldByName("QUANTIDADE").AsInteger()));
}

void TF_OrdemCompra::aplicaEstado(ui::TSpeedButton& b, const EstadoBotao& e, ui::TImage& propria)
{
    b.SetEnabled(e.Habilitado);
    b.SetGlyph(e.Desfazer ? ImageRetorna->GetPicture() : propria.GetPicture());
    b.SetHint(e.Dica);
}

void TF_OrdemCompra::AtivaBotoes(db::DataSet& Query)
{
    if (!Query.Active() || Query.IsEmpty())
        return;
    const std::string situacao = Query.FieldByName("Situação").AsString();
    const bool exige = Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
        Q_Parametros.FieldByName("APROVACAO_ORDEM_COMPRA").AsInteger() == 1;
    // The approval right is judged for the order's own company.
    const bool aprovador = exige && Servico().UsuarioAprovador(Query.FieldByName("Empresa").AsFloat());
    const EstadoBotoes e = EstadoBotoesPorSituacao(situacao, exige, aprovador);
    if (!e.Alterou)
        return;
    aplicaEstado(*SpeedButton1, e.Botao[0], *ImageFechar);
    aplicaEstado(*SpeedButton2, e.Botao[1], *ImageCancelar);
    aplicaEstado(*SpeedButton3, e.Botao[2], *ImageCalcular);
    aplicaEstado(*SpeedButton4, e.Botao[3], *ImageAprovar);
}

void TF_OrdemCompra::DBPeriodSource1FieldsToItem(ui::TDBPeriodSource&, db::DataSet& fields, ui::TPlannerItem& item)
{
    ui::Color cor;
    if (CorSituacao(fields.FieldByName("Situação").AsString(), cor))
        item.Font.Color = cor;
    const bool previsao = Q_Parametro_Compra.Active() && !Q_Parametro_Compra.IsEmpty() &&
        Q_Parametro_Compra.FieldByName("UTILIZA_FECHAMENTO_PREVISAO").AsInteger() == 1;
    if (previsao && fields.FieldByName("SITUACAO_ESCALA_OC").AsString() == "F")
        item.Color = ui::clBtnFace;
    item.ReadOnly = true;
}

ui::TForm* CriaOrdemCompra() { return ui::Application().CreateForm(F_OrdemCompra); }

} // namespace zepta::purchase_orders

// The forecast and rescheduling buttons: each opens its dialog on the current order, and the list
// is read again afterwards, also when the dialog ended in an error. The forecast button acts on the
// order whose card is marked on a day the calendar shows.
namespace zepta::purchase_orders {

namespace {

// Reads the list again when it goes out of scope (the refresh keeps the marked order).
struct Relista {
    TF_OrdemCompra& tela;
    ~Relista() { tela.B_LocalizaClick(tela.B_Localiza); }
};

} // namespace

void TF_OrdemCompra::ligaEscala()
{
    using namespace ui::table;
    using F = TF_OrdemCompra;
    Build(*this,
          {
              Bind("btnFecharPrevisao", On(&F::btnFecharPrevisaoClick)),
              Bind("btnReprogramar", On(&F::btnReprogramarClick)),
          });
}

void TF_OrdemCompra::btnFecharPrevisaoClick(ui::Component*)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    if (!OrdemMarcada())
        Recusar("Marque no calendário a ordem de compra cuja previsão de abate deseja fechar ou reabrir.",
                ui::MsgDlgType::Information);
    Relista relista {*this};
    TF_OrdemCompraFecharPrevisaoEscala::Executa(this,
                                                {MainTable.FieldByName("Data Abate").AsDateTime(),
                                                 MainTable.FieldByName("ID_LINHA_PRODUCAO").AsFloat(),
                                                 btnFecharPrevisao->Caption(), btnFecharPrevisao->Hint()});
}

void TF_OrdemCompra::btnReprogramarClick(ui::Component*)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    Relista relista {*this};
    TF_OrdemCompraReprogramar::Executa(this, MainTable.FieldByName("Número Ordem Compra").AsFloat());
}

// ---- the order's life cycle: the lower buttons, each step run by the screen's life-cycle object ----

void TF_OrdemCompra::ligaCicloVida()
{
    using namespace ui::table;
    using F = TF_OrdemCompra;
    Build(*this,
          {
              Bind("SpeedButton1", On(&F::SpeedButton1Click)),
              Bind("SpeedButton2", On(&F::SpeedButton2Click)),
              Bind("SpeedButton3", On(&F::SpeedButton3Click)),
              Bind("SpeedButton4", On(&F::SpeedButton4Click)),
          });
}

void TF_OrdemCompra::SpeedButton1Click(ui::Component*)
{
    const bool desfaz = MainTable.FieldByName("Situação").AsString() == kFechada;
    if (desfaz)
        RecusaSe(Servico().RecusaPlanejamentos(), this);
    const double ordem = MainTable.FieldByName("Número Ordem Compra").AsFloat();
    RecusaSe(Servico().RecusaFormaPagamento(ordem), this);
    if (!desfaz)
        RecusaSe(Servico().RecusaParametrizacaoAprovacaoPrecoAcimaTabela(), this);
    if (!cicloVida_->ConfirmaFechar(MainTable))
        return;
    std::optional<std::string> justificativa;
    if (!desfaz && !Servico().JustificaAcimaTabela(this, justificativa))
        return;
    RecusaSe(RecusaJustificativa(justificativa), this);
    const bool feito = NaTransacao(MainTable, [&] {
        cicloVida_->Fechar(MainTable);
        tomaSituacaoGravada(MainTable);
        if (desfaz) {
            reabreMercadoFuturo(MainTable, Q_Parametro_Compra);
        } else {
            Servico().fecharOrdemCompraGado(justificativa);
            Servico().gerarAnexoParaAprovacao();
        }
        return true;
    });
    if (!feito)
        return;
    if (!desfaz && parametro(Q_Parametro_Compra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
        MainTable.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
        Servico().gravaPDFOrdemCompra(ordem);
    AcompanhaCartaoMarcado();
}

void TF_OrdemCompra::SpeedButton2Click(ui::Component*)
{
    if (!cicloVida_->ConfirmaCancelar(MainTable))
        return;
    const bool feito = NaTransacao(MainTable, [&] {
        cicloVida_->Cancelar(MainTable);
        tomaSituacaoGravada(MainTable);
        // A cancelled order, or one reopened from its cancellation, holds no close.
        gravaColunas(MainTable,
                     {{"DATA_FECHAMENTO", "DATA_FECHAMENTO", db::Variant()},
                      {"USUARIO_FECHAMENTO", "USUARIO_FECHAMENTO", db::Variant()}});
        // The justification's save leaves the row in edit with nothing pending.
        if (MainTable.State() == db::DataSetState::Edit)
            MainTable.Cancel();
        return true;
    });
    if (feito)
        AcompanhaCartaoMarcado();
}

// Calculates a received order's settlement, or undoes it; the package stores the situation.
void TF_OrdemCompra::SpeedButton3Click(ui::Component*)
{
    if (!cicloVida_->ConfirmaCalcular(MainTable))
        return;
    const bool feito = NaTransacao(MainTable, [&] {
        cicloVida_->Calcular(MainTable);
        tomaSituacaoGravada(MainTable);
        return true;
    });
    if (feito)
        AcompanhaCartaoMarcado();
}

void TF_OrdemCompra::SpeedButton4Click(ui::Component*)
{
    RecusaSe(Servico().RecusaAprovador(this, MainTable.FieldByName("Empresa").AsFloat()), this);
    if (cicloVida_->Aprovar(MainTable))
        AcompanhaCartaoMarcado();
}

bool MostraDetalheDaOrdem(double idOrdem)
{
    if (F_OrdemCompra == nullptr)
        return false;
    TF_OrdemCompra& lista = *F_OrdemCompra;
    lista.LeOrdem(idOrdem);
    db::Query& m = lista.MainTable;
    if (m.IsEmpty())
        return false;
    ui::Application().CreateForm(F_OrdemCompraDetalhe, ContextoDaLista(lista));
    TF_OrdemCompraDetalhe& detalhe = *F_OrdemCompraDetalhe;
    detalhe.PreparaAlteracao(m);
    detalhe.ShowForm();
    return true;
}

} // namespace zepta::purchase_orders
