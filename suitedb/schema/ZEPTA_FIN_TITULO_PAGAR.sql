-- Payable titles, their payments and reversals, currency indexes with their quotes and the
-- releases of short due dates: what the finance functions of ZEPTA_FIN compute from.
CREATE TABLE ZEPTA_FIN.INDICE (
    CODIGO_INDICE  NUMBER(5)     NOT NULL PRIMARY KEY,
    DESCRICAO      VARCHAR2(60),
    MASCARA        VARCHAR2(30),
    CIFRA          VARCHAR2(10)
);

-- The value of an index from its day on, until the next quote.
CREATE TABLE ZEPTA_FIN.COTACAO_INDICE (
    CODIGO_INDICE  NUMBER(5)     NOT NULL,
    DATA           DATE          NOT NULL,
    VALOR          NUMBER(18,8)  NOT NULL,
    PRIMARY KEY (CODIGO_INDICE, DATA)
);

CREATE SEQUENCE ZEPTA_FIN.SQ_TITULO_PAGAR START WITH 1000;

CREATE TABLE ZEPTA_FIN.TITULO_PAGAR (
    SEQUENCIAL_TITULO_PAGAR        NUMBER(10)    NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                 NUMBER(5),
    CODIGO_EMPRESA_LOCAL           NUMBER(5),
    CODIGO_FORNECEDOR              NUMBER(10),
    CODIGO_CLIENTE                 NUMBER(10),
    CODIGO_FAVORECIDO              NUMBER(10),
    ID_CONTA_CORRENTE_ENTIDADE     NUMBER(10),
    RAZAO_SOCIAL_FAVORECIDO        VARCHAR2(100),
    TIPO_PESSOA_FAVORECIDO         VARCHAR2(1),
    CNPJ_CPF_FAVORECIDO            VARCHAR2(20),
    CODIGO_REPRESENTANTE           NUMBER(10),
    NUMERO_TITULO                  VARCHAR2(30),
    NUMERO_TITULO_BANCO            VARCHAR2(30),
    SEQUENCIAL_ESPECIE_TITULO      NUMBER(10),
    ORIGEM                         VARCHAR2(1),
    DOCUMENTO                      VARCHAR2(60),
    OBSERVACAO                     VARCHAR2(2000),
    OBSERVACAO_PAGFOR              VARCHAR2(400),
    JUSTIFICATIVA                  VARCHAR2(2000),
    FINALIDADE_TITULO              VARCHAR2(400),
    FINALIDADE_CHEQUE              VARCHAR2(400),
    DATA_EMISSAO                   DATE,
    DATA_VENCIMENTO_ORIGINAL       DATE,
    DATA_VENCIMENTO                DATE,
    DATA_DESCONTO                  DATE,
    DATA_BAIXA                     DATE,
    DATA_CRIACAO                   DATE,
    DATA_INTEGRACAO                DATE,
    DATA_ENVIO                     DATE,
    DATA_REDIRECIONAMENTO          DATE,
    DATA_BAIXA_PAGFOR              DATE,
    DATA_APROVACAO_PAGTO           DATE,
    DATA_FECHAMENTO_CAMBIO         DATE,
    VALOR                          NUMBER(15,2),
    VALOR_PAGO                     NUMBER(15,2),
    MULTA                          NUMBER(15,2),
    MORA_DIARIA                    NUMBER(15,2),
    JUROS_MULTA                    NUMBER(15,2),
    JUROS_MORA                     NUMBER(15,2),
    VALOR_JUROS                    NUMBER(15,2),
    DESCONTO                       NUMBER(15,2),
    TIPO_DESCONTO                  VARCHAR2(1),
    DESCONTO_DIARIO                NUMBER(15,2),
    ABATIMENTO                     NUMBER(15,2),
    DESPESAS                       NUMBER(15,2),
    VALOR_CARTEIRA                 NUMBER(15,2),
    TAXA_BOLETO                    NUMBER(15,2),
    VALOR_DOCUMENTO                NUMBER(15,2),
    VALOR_FECHAMENTO_CAMBIO        NUMBER(18,8),
    CODIGO_INDICE                  NUMBER(5),
    MODALIDADE_PAGAMENTO           VARCHAR2(3),
    CODIGO_BANCO                   NUMBER(5),
    CODIGO_BANCO_FORNECEDOR        NUMBER(5),
    CODIGO_AGENCIA_FORNECEDOR      VARCHAR2(10),
    DIGITO_AGENCIA_FORNECEDOR      VARCHAR2(2),
    CONTA_CORRENTE_FORNECEDOR      VARCHAR2(20),
    DIGITO_CONTA_FORNECEDOR        VARCHAR2(2),
    TIPO_CONTA                     VARCHAR2(2),
    TIPO_DOCUMENTO                 VARCHAR2(2),
    FINALIDADE_DOC                 VARCHAR2(5),
    INSTRUCAO                      VARCHAR2(40),
    CARTEIRA                       VARCHAR2(5),
    FATOR_VENCIMENTO               VARCHAR2(4),
    DIGITO_CODIGO_BARRA            VARCHAR2(1),
    CAMPO_LIVRE                    VARCHAR2(25),
    NOSSO_NUMERO                   VARCHAR2(20),
    ANO_NOSSO_NUMERO               VARCHAR2(4),
    STATUS_PAGFOR                  VARCHAR2(2),
    PEDIDO_CHEQUE                  NUMBER(1),
    SITUACAO_APROVACAO             VARCHAR2(2),
    USUARIO_APROVACAO_PAGTO        VARCHAR2(30),
    COMPRA_GADO_APROVADA           NUMBER(1),
    PAGAMENTO_ANTECIPADO_LIBERADO  NUMBER(1),
    ID_CONTRATO                    NUMBER(10),
    ID_CONTRATO_CAMBIO             NUMBER(10),
    SEQUENCIAL_NOTA_ENTRADA        NUMBER(10),
    ID_ADIANTAMENTO_FORNECEDOR     NUMBER(10),
    ID_BOLETIM_OCORRENCIA_DEV      NUMBER(10),
    ID_BOLETIM_OCORRENCIA_GNRE     NUMBER(10),
    SEQUENCIAL_TRIBUTACAO_ENTRADA  NUMBER(10),
    ID_CTE_VIAGEM                  NUMBER(10),
    TITULO_ICMS_FRETE              NUMBER(1),
    SEQUENCIAL_ROMANEIO            NUMBER(10),
    ID_INTEGRACAO_CONTABIL         NUMBER(10),
    CODIGO_OBJETO_CUSTO            NUMBER(10),
    CODIGO_EMPENHO                 NUMBER(10),
    NUMERO_RECNO_DATAFLEX          NUMBER(10),
    CODIGO_USUARIO                 NUMBER(10),
    USUARIO_CRIACAO                VARCHAR2(30),
    USUARIO_BAIXA                  VARCHAR2(30),
    USUARIO_REDIRECIONAMENTO       VARCHAR2(30),
    CODIGO_TIPO_BAIXA              NUMBER(5),
    EXCLUIR_FLUXO_CAIXA            NUMBER(1)
);
CREATE INDEX ZEPTA_FIN.IX_TITULO_PAGAR_NOTA ON ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_NOTA_ENTRADA);

-- A payment of a title: VALOR_BRUTO is the part of the face value it settles (title currency);
-- MULTA and JUROS are its additions, DESCONTO and ABATIMENTO its deductions, VALOR_LIQUIDO what
-- was paid.
CREATE TABLE ZEPTA_FIN.PAGAMENTO_TITULO (
    ID_PAGAMENTO_TITULO            NUMBER(10)    NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR        NUMBER(10)    NOT NULL,
    DATA_PAGAMENTO                 DATE          NOT NULL,
    CODIGO_TIPO_BAIXA              NUMBER(5),
    ID_MOVIMENTO_BANCARIO          NUMBER(10),
    ID_TITULO_PAGAR_MODALIDADE     NUMBER(10),
    CODIGO_INDICE                  NUMBER(5),
    VALOR_COTACAO                  NUMBER(18,8),
    VALOR_BRUTO                    NUMBER(15,2),
    MULTA                          NUMBER(15,2),
    JUROS                          NUMBER(15,2),
    DESCONTO                       NUMBER(15,2),
    ABATIMENTO                     NUMBER(15,2),
    DESCONTO_DIARIO                NUMBER(15,2),
    VALOR_LIQUIDO                  NUMBER(15,2),
    OBSERVACAO                     VARCHAR2(400),
    USUARIO                        VARCHAR2(30),
    DATA_CRIACAO                   DATE
);
CREATE INDEX ZEPTA_FIN.IX_PAGAMENTO_TITULO_MOV ON ZEPTA_FIN.PAGAMENTO_TITULO (ID_MOVIMENTO_BANCARIO);
CREATE INDEX ZEPTA_FIN.IX_PAGAMENTO_TITULO_MOD ON ZEPTA_FIN.PAGAMENTO_TITULO (ID_TITULO_PAGAR_MODALIDADE);
CREATE INDEX ZEPTA_FIN.IX_PAGAMENTO_TITULO_TITULO ON ZEPTA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_TITULO_PAGAR);

-- A reversal of bank movements, and the title payments it undoes.
CREATE TABLE ZEPTA_FIN.ESTORNO_PAGAMENTO (
    ID_ESTORNO_PAGAMENTO           NUMBER(10)    NOT NULL PRIMARY KEY,
    DATA_ESTORNO                   DATE          NOT NULL,
    ID_MOVIMENTO_ESTORNADO         NUMBER(10),
    ID_MOVIMENTO_GERADO            NUMBER(10),
    USUARIO                        VARCHAR2(30),
    DATA_CRIACAO                   DATE
);

CREATE TABLE ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (
    ID_ESTORNO_PAGAMENTO           NUMBER(10)    NOT NULL,
    ID_PAGAMENTO_TITULO            NUMBER(10)    NOT NULL,
    PRIMARY KEY (ID_ESTORNO_PAGAMENTO, ID_PAGAMENTO_TITULO)
);
CREATE INDEX ZEPTA_FIN.IX_ESTORNO_PAG_TITULO_PAG ON ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO);

-- A due date shorter than the minimum term, released for one user.
CREATE TABLE ZEPTA_FIN.LIBERACAO_VENCIMENTO_PAGAR (
    CODIGO_EMPRESA                 NUMBER(5)     NOT NULL,
    CODIGO_FORNECEDOR              NUMBER(10)    NOT NULL,
    NUMERO_TITULO                  VARCHAR2(30)  NOT NULL,
    USUARIO_LIBERADO               VARCHAR2(30)  NOT NULL,
    DATA_VENCIMENTO                DATE          NOT NULL,
    USUARIO_LIBERACAO              VARCHAR2(30),
    DATA_LIBERACAO                 DATE
);

-- Whether the list shows its receipt button (1), and the receipt layout it prints ("LAYOUT_B" ...
-- "LAYOUT_F"; any other value, the receipt of one title).
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  RECIBO_TITULO_PAGAR   NUMBER(1) DEFAULT 0,
  IMPRIME_RECIBO_PAGAR  VARCHAR2(20)
);
