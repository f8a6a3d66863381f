-- What the order detail opens besides the order and its items: the sales contracts linked to the
-- order (with the contract's currency, whose mask shows its value), the assessors with their
-- commission types, the payee bank accounts of the settlement, the company's carcass discount
-- table with the order's own copy of it, and the ICMS collection guides of the order's invoices.

-- Sales contracts of the plant: value in the contract's currency (ZEPTA_FIN.INDICE), situation
-- 1 awaiting release, 2 in production, 3 suspended, 4 concluded; kind "I" home market, "E" export.
CREATE TABLE ZEPTA_PCP.CONTRATO (
  ID_CONTRATO                NUMBER(10) PRIMARY KEY,
  DESCRICAO                  VARCHAR2(200),
  DATA                       DATE,
  VALOR                      NUMBER(15,2),
  SITUACAO                   NUMBER(1),
  TIPO                       CHAR(1),
  CODIGO_INDICE              NUMBER(4),
  CODIGO_CLIENTE             NUMBER(10),
  ID_ENTIDADE_REPRESENTANTE  NUMBER(10)
);

CREATE SEQUENCE ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO_CONTRATO START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.ORDEM_COMPRA_GADO_CONTRATO (
  ID_ORDEM_COMPRA_GADO_CONTRATO  NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO           NUMBER(10) NOT NULL,
  ID_CONTRATO                    NUMBER(10) NOT NULL
);
CREATE INDEX ZEPTA_PEC.IX_OC_GADO_CONTRATO_CONTRATO ON ZEPTA_PEC.ORDEM_COMPRA_GADO_CONTRATO (ID_CONTRATO);
CREATE INDEX ZEPTA_PEC.IX_OC_GADO_CONTRATO_OC ON ZEPTA_PEC.ORDEM_COMPRA_GADO_CONTRATO (ID_ORDEM_COMPRA_GADO);

-- Commission types: calculation method "F" a value typed on the order, "P" a percentage; with
-- "P", value type "E" a rate per species; whether the buyer may change the rate on an item.
CREATE TABLE ZEPTA_PEC.TIPO_COMISSAO (
  ID_TIPO_COMISSAO             NUMBER(10) PRIMARY KEY,
  METODO_CALCULO               CHAR(1),
  TIPO_VALOR_PERCENTUAL        CHAR(1),
  ALTERAR_ALIQUOTA_NEGOCIACAO  NUMBER(1)
);

-- An assessor (an entity) and the commission type he works under.
CREATE TABLE ZEPTA_PEC.ASSESSOR_PECUARIO (
  ID_ENTIDADE       NUMBER(10) PRIMARY KEY,
  ID_TIPO_COMISSAO  NUMBER(10)
);

-- The registered bank accounts the order's settlement is paid into (only the link is stored).
CREATE SEQUENCE ZEPTA_PEC.SQ_ACERTO_CONTA_BANCARIA START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.ACERTO_CONTA_BANCARIA (
  ID_ACERTO_CONTA_BANCARIA    NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO        NUMBER(10) NOT NULL,
  ID_CONTA_CORRENTE_ENTIDADE  NUMBER(10)
);
CREATE INDEX ZEPTA_PEC.IX_ACERTO_CONTA_BANCARIA_OC ON ZEPTA_PEC.ACERTO_CONTA_BANCARIA (ID_ORDEM_COMPRA_GADO);

-- The company's carcass discount table: a percentage per weight classification, typing and
-- quality.
CREATE TABLE ZEPTA_PEC.TABELA_DESCONTO (
  ID_TABELA_DESCONTO        NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA            NUMBER(4),
  ID_CLASSIFICACAO_PESAGEM  NUMBER(10),
  ID_TIPIFICACAO_GADO       NUMBER(10),
  ID_QUALIDADE_CARCACA      NUMBER(10),
  PERCENTUAL_DESCONTO       NUMBER(7,4)
);

-- The order's copy of the company rows that apply to it, its percentage negotiable.
CREATE SEQUENCE ZEPTA_PEC.SQ_ORDEM_COMPRA_TABELA_DESCONT START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (
  ID_OC_TABELA_DESCONTO  NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO   NUMBER(10) NOT NULL,
  ID_TABELA_DESCONTO     NUMBER(10) NOT NULL,
  PERCENTUAL_DESCONTO    NUMBER(7,4),
  DATA_CRIACAO           DATE,
  USUARIO_CRIACAO        VARCHAR2(30),
  DATA_ALTERACAO         DATE,
  USUARIO_ALTERACAO      VARCHAR2(30)
);
CREATE INDEX ZEPTA_PEC.IX_OC_TABELA_DESCONTO_OC ON ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_ORDEM_COMPRA_GADO);

-- ICMS collection guides paid for the entry invoices of an order.
CREATE TABLE ZEPTA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (
  ID_ORDEM_COMPRA_GADO     NUMBER(10) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
  NUMERO_GUIA              VARCHAR2(50),
  VALOR_PAGAMENTO          NUMBER(15,2),
  FRETE                    NUMBER(15,2),
  ICMS_PAUTA               NUMBER(15,2),
  TAXA                     NUMBER(15,2),
  APROVEITAMENTO           NUMBER(15,2)
);
CREATE INDEX ZEPTA_PEC.IX_OC_GUIA_REC_ICMS_NOTA ON ZEPTA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (SEQUENCIAL_NOTA_ENTRADA);
CREATE INDEX ZEPTA_PEC.IX_OC_GUIA_REC_ICMS_OC ON ZEPTA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GADO);

-- Weight classifications of a species' carcasses (a weight range per company) and the carcass
-- qualities, named by the discount table and the lot prices.
CREATE TABLE ZEPTA_PEC.CLASSIFICACAO_PESAGEM (
  ID_CLASSIFICACAO_PESAGEM  NUMBER(10) PRIMARY KEY,
  ID_ESPECIE_GADO           NUMBER(10),
  DESCRICAO                 VARCHAR2(100),
  PESO_INICIAL              NUMBER(15,3),
  PESO_FINAL                NUMBER(15,3),
  CODIGO_EMPRESA            NUMBER(4),
  ATIVO                     NUMBER(1) DEFAULT 1,
  -- the class's discount on a lot price: "P" a percentage, otherwise a value in the national
  -- currency (shown in the order's currency)
  TIPO_DESCONTO             CHAR(1),
  VALOR_DESCONTO            NUMBER(15,4)
);
CREATE TABLE ZEPTA_PEC.QUALIDADE_CARCACA (
  ID_QUALIDADE_CARCACA  NUMBER(10) PRIMARY KEY,
  DESCRICAO             VARCHAR2(100)
);
-- The discount a weight class shows on the settlement report (per cent).
ALTER TABLE ZEPTA_PEC.CLASSIFICACAO_PESAGEM ADD (
  PERCENTUAL_DESCONTO  NUMBER(7,4)
);
