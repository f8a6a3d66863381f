-- Payment forms of the purchase orders: the materials registry's forms of payment, the payable
-- title kinds, the finance parameters of the minimum due days (per company and per commitment),
-- the commitments of cash and credit purchases and the company's commitment of transfer purchases.

CREATE TABLE ZEPTA_MAT.FORMA_PAGAMENTO (
  CODIGO_FORMA_PAGAMENTO  NUMBER(10) PRIMARY KEY,
  DESCRICAO               VARCHAR2(100),
  DATA                    DATE,
  DIAS                    NUMBER(5),
  TIPO                    CHAR(2)
);

CREATE TABLE ZEPTA_FIN.ESPECIE_TITULO (
  SEQUENCIAL_ESPECIE_TITULO  NUMBER(10) PRIMARY KEY,
  CODIGO_ESPECIE             VARCHAR2(10),
  DESCRICAO                  VARCHAR2(100)
);

CREATE TABLE ZEPTA_FIN.PARAMETROS (
  CODIGO_EMPRESA          NUMBER(4) PRIMARY KEY,
  DIAS_MINIMO_VENCIMENTO  NUMBER(5),
  CODIGO_EMPRESA_LOCAL_TIT_PAGAR  NUMBER(4),
  DIAS_VENCIMENTO_FUTURO_PAGAR    NUMBER(5),
  ALTERA_TITULO_PAGAR             NUMBER(1),
  OCORRENCIA_ADIANTAMENTO         NUMBER(10)
);

CREATE TABLE ZEPTA_FIN.PARAMETROS_EMPENHO (
  CODIGO_EMPRESA          NUMBER(4),
  CODIGO_EMPENHO          VARCHAR2(30),
  DIAS_MINIMO_VENCIMENTO  NUMBER(5)
);

ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  EMPENHO_A_VISTA  VARCHAR2(30),
  EMPENHO_A_PRAZO  VARCHAR2(30)
);

ALTER TABLE ZEPTA_PEC.PARAMETROS ADD (
  EMPENHO_TRANSFERENCIA  VARCHAR2(30)
);
