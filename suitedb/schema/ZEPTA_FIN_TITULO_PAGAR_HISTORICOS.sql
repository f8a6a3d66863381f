-- What a payable title's detail lists around it: the advance titles that paid it, the cancelled
-- electronic payments of the title and its cancelled settlements.

CREATE TABLE ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (
  SEQUENCIAL_TITULO_ADIANTAMENTO  NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR         NUMBER(10) NOT NULL,
  VALOR_PAGO                      NUMBER(15,2)
);
CREATE INDEX ZEPTA_FIN.IX_PAG_TIT_ADIANT_TITULO ON ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (SEQUENCIAL_TITULO_PAGAR);
CREATE INDEX ZEPTA_FIN.IX_PAG_TIT_ADIANT_ADIANT ON ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (SEQUENCIAL_TITULO_ADIANTAMENTO);

-- A cancelled electronic payment of a title: the payment's number and date, its modality, the
-- return it had ("E" sent, "O" OK, "R" rejected, "F" finished), and who cancelled it when.
CREATE TABLE ZEPTA_FIN.HISTORICO_CANCELAMENTO_PAGFOR (
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
  NUMERO_PAGAMENTO         NUMBER(10),
  DATA_PAGAMENTO           DATE,
  MODALIDADE               VARCHAR2(100),
  RETORNO                  VARCHAR2(1),
  DATA_BAIXA               DATE,
  USUARIO                  VARCHAR2(30),
  DATA                     DATE
);
CREATE INDEX ZEPTA_FIN.IX_HIST_CANC_PAGFOR ON ZEPTA_FIN.HISTORICO_CANCELAMENTO_PAGFOR (SEQUENCIAL_TITULO_PAGAR);

-- A cancelled settlement of a document (TIPO "P" a payable title).
CREATE TABLE ZEPTA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (
  TIPO          VARCHAR2(1) NOT NULL,
  ID_DOCUMENTO  NUMBER(10) NOT NULL,
  DATA_CRIACAO  DATE,
  DATA          DATE,
  USUARIO       VARCHAR2(30),
  VALOR         NUMBER(15,2)
);
CREATE INDEX ZEPTA_FIN.IX_HIST_CANC_LIQUIDA ON ZEPTA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (TIPO, ID_DOCUMENTO);

-- The payment history of a title: the bank movements its payments ran through (species,
-- document, reconciled flag, currency), their accounts and agencies, the settlement kinds, the
-- settlements of titles by an invoice (fatura) and those awaiting approval (SITUACAO "P"), and
-- the returns of goods whose rebate title settled one. A movement runs through one of the
-- company's checking accounts (ZEPTA_FIN.CONTA_CORRENTE and its ZEPTA_FIN.AGENCIA).
CREATE TABLE ZEPTA_FIN.MOVIMENTO_BANCARIO (
  ID_MOVIMENTO_BANCARIO  NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_CONTA_CORRENTE  NUMBER(10),
  DATA                   DATE,
  ESPECIE                VARCHAR2(5),
  DOCUMENTO              VARCHAR2(30),
  CONCILIADO             NUMBER(1) DEFAULT 0,
  CODIGO_INDICE          NUMBER(5)
);
CREATE TABLE ZEPTA_FIN.TIPO_BAIXA (
  CODIGO_TIPO_BAIXA  NUMBER(5) PRIMARY KEY,
  DESCRICAO          VARCHAR2(60),
  -- 1: a payment of this type pays the title; TIPO "B", "C" or "D" marks the kinds the payment
  -- receipts list as the day's payment forms.
  PAGAR              NUMBER(1),
  TIPO               VARCHAR2(1)
);
CREATE TABLE ZEPTA_FIN.PAGAMENTO_FATURA (
  ID_PAGAMENTO_FATURA       NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR   NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_FATURA  NUMBER(10),
  DATA_PAGAMENTO            DATE,
  CODIGO_TIPO_BAIXA         NUMBER(5),
  VALOR_BRUTO               NUMBER(15,2),
  ACRESCIMO                 NUMBER(15,2),
  DESCONTO                  NUMBER(15,2),
  VALOR_LIQUIDO             NUMBER(15,2),
  USUARIO                   VARCHAR2(30),
  DATA_CRIACAO              DATE,
  OBSERVACAO                VARCHAR2(400)
);
CREATE INDEX ZEPTA_FIN.IX_PAGAMENTO_FATURA_TITULO ON ZEPTA_FIN.PAGAMENTO_FATURA (SEQUENCIAL_TITULO_PAGAR);
CREATE TABLE ZEPTA_GER.PAGAMENTO_FATURA_WF (
  ID_PAGAMENTO_FATURA_WF    NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR   NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_FATURA  NUMBER(10),
  DATA_PAGAMENTO            DATE,
  CODIGO_TIPO_BAIXA         NUMBER(5),
  VALOR_BRUTO               NUMBER(15,2),
  ACRESCIMO                 NUMBER(15,2),
  DESCONTO                  NUMBER(15,2),
  VALOR_LIQUIDO             NUMBER(15,2),
  USUARIO                   VARCHAR2(30),
  DATA_CRIACAO              DATE,
  OBSERVACAO                VARCHAR2(400),
  SITUACAO                  VARCHAR2(1)
);
CREATE INDEX ZEPTA_GER.IX_PAGAMENTO_FATURA_WF_TITULO ON ZEPTA_GER.PAGAMENTO_FATURA_WF (SEQUENCIAL_TITULO_PAGAR);
CREATE TABLE ZEPTA_MAT.NOTA_DEVOLUCAO (
  SEQUENCIAL_NOTA_DEVOLUCAO  NUMBER(10) PRIMARY KEY,
  NUMERO_NOTA                NUMBER(10)
);
-- The rebate title a return of goods generated.
CREATE TABLE ZEPTA_MAT.NOTA_DEVOLUCAO_ABATIMENTO (
  SEQUENCIAL_NOTA_DEVOLUCAO  NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR    NUMBER(10) NOT NULL
);
-- Whether the settled totals of a title follow its own payment currencies (1) or the
-- configuration's foreign currencies first (0).
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  CONTA_MOEDA_INTERNACIONAL  NUMBER(1) DEFAULT 0
);
