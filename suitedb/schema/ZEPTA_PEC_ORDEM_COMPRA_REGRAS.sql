-- What the save rules of an order's header read besides the order: the carcass weighings of its
-- lots, the block history of a property, the signature checks of the cattle receipts, the
-- reference prices by state and species, the entities' relations, the
-- states and postal codes, and the warehouses of stock held for others with their addresses.

-- Carcass weighings of a slaughter lot: the two half carcasses (side B may be empty), their
-- classification, typings and qualities; LIBERADO_ENTRADA 1: released for entry; ORIGEM "M":
-- generated; MODIFICADO 1: reclassified.
CREATE SEQUENCE ZEPTA_PEC.SQ_CARCACA_PESAGEM START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.CARCACA_PESAGEM (
  ID_CARCACA_PESAGEM        NUMBER(10) PRIMARY KEY,
  ID_LOTE_ABATE             NUMBER(10) NOT NULL,
  LIBERADO_ENTRADA          NUMBER(1) DEFAULT 0,
  ID_ESPECIE_GADO           NUMBER(10),
  ID_CLASSIFICACAO_PESAGEM  NUMBER(10),
  CARCACA1                  NUMBER(10),
  CARCACA2                  NUMBER(10),
  PESO1                     NUMBER(15,3),
  PESO2                     NUMBER(15,3),
  ID_TIPIFICACAO_GADO       NUMBER(10),
  ID_TIPIFICACAO_GADO_B     NUMBER(10),
  ID_QUALIDADE_CARCACA      NUMBER(10),
  ID_QUALIDADE_CARCACA_B    NUMBER(10),
  ORIGEM                    CHAR(1),
  MODIFICADO                NUMBER(1) DEFAULT 0,
  PERCENTUAL_DESCONTO_PESO  NUMBER(7,4)
);
CREATE INDEX ZEPTA_PEC.IX_CARCACA_PESAGEM_LOTE ON ZEPTA_PEC.CARCACA_PESAGEM (ID_LOTE_ABATE);

-- Slaughter records of the weighed carcasses, in slaughter order.
CREATE TABLE ZEPTA_PEC.REGISTRO_ABATE (
  ID_REGISTRO_ABATE   NUMBER(10) PRIMARY KEY,
  ID_CARCACA_PESAGEM  NUMBER(10),
  SEQUENCIA_ABATE     NUMBER(10)
);
CREATE INDEX ZEPTA_PEC.IX_REGISTRO_ABATE_CARCACA ON ZEPTA_PEC.REGISTRO_ABATE (ID_CARCACA_PESAGEM);
-- Occurrences of a slaughter record; DESCONTO_QUILOS is the weight they take off the lot's farm
-- weight in its live-weight negotiation.
CREATE TABLE ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA (
  ID_REGISTRO_ABATE_OCORRENCIA  NUMBER(10) PRIMARY KEY,
  ID_REGISTRO_ABATE             NUMBER(10) NOT NULL,
  DESCRICAO                     VARCHAR2(100),
  DESCONTO_QUILOS               NUMBER(15,3)
);
CREATE INDEX ZEPTA_PEC.IX_REGISTRO_ABATE_OCORRENCIA ON ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE);

-- Animals of a lot slaughtered for health reasons: each one head of the average weight.
CREATE TABLE ZEPTA_PEC.ABATE_SANITARIO (
  ID_LOTE_ABATE         NUMBER(10) NOT NULL,
  ID_ESPECIE_GADO       NUMBER(10),
  PESO_MEDIO            NUMBER(15,3),
  ID_TIPIFICACAO_GADO   NUMBER(10),
  ID_QUALIDADE_CARCACA  NUMBER(10)
);
CREATE INDEX ZEPTA_PEC.IX_ABATE_SANITARIO_LOTE ON ZEPTA_PEC.ABATE_SANITARIO (ID_LOTE_ABATE);

-- Block history of a rural property: TIPO "B" blocked (else unblocked), SITUACAO_APROVACAO "A"
-- when the block was approved away; the latest DATA holds.
CREATE TABLE ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (
  ID_HISTORICO_BLOQUEIO  NUMBER(10) PRIMARY KEY,
  ID_PROPRIEDADE_RURAL   NUMBER(10) NOT NULL,
  DATA                   DATE NOT NULL,
  TIPO                   CHAR(1),
  SITUACAO_APROVACAO     CHAR(1),
  MOTIVO                 VARCHAR2(500)
);
CREATE INDEX ZEPTA_PEC.IX_HIST_BLOQUEIO_PROPRIEDADE ON ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_PROPRIEDADE_RURAL, DATA);

-- The signature check of a cattle receipt's documents: DOCUMENTACAO_ACEITA 1 accepted, 0 refused
-- or not checked yet.
CREATE TABLE ZEPTA_PEC.RECEBIMENTO_GADO_ASSINATURA (
  ID_RECEBIMENTO_GADO_ASSINATURA  NUMBER(10) PRIMARY KEY,
  DATA_CONFERENCIA                DATE,
  USUARIO_CONFERENCIA             VARCHAR2(30),
  DOCUMENTACAO_ACEITA             NUMBER(1)
);

-- Reference (pauta) value of a species in a state, with its ICMS discount.
CREATE TABLE ZEPTA_PEC.PAUTA_COMPRA_GADO (
  UF               CHAR(2) NOT NULL,
  ID_ESPECIE_GADO  NUMBER(10) NOT NULL,
  VALOR            NUMBER(15,2),
  DESCONTO_ICMS    NUMBER(7,4)
);

-- The types an entity holds (seller, assessor, carrier...), by ZEPTA_VEN.TIPO_ENTIDADE.
CREATE TABLE ZEPTA_VEN.RELACIONAMENTO_ENTIDADE (
  ID_ENTIDADE       NUMBER(10) NOT NULL,
  ID_TIPO_ENTIDADE  NUMBER(10) NOT NULL
);
CREATE INDEX ZEPTA_VEN.IX_RELACIONAMENTO_ENTIDADE ON ZEPTA_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE);

CREATE TABLE ZEPTA_MAT.ESTADO (
  UF           CHAR(2) PRIMARY KEY,
  DESCRICAO    VARCHAR2(50),
  CODIGO_IBGE  NUMBER(2),
  ALIQUOTA_ICMS_GADO  NUMBER(7,4)
);

-- Postal codes and their town. The postal-code lookup writes CEP as "NNNNN-NNN" and the town's
-- key in CODIGO_CIDADE (and in ID_CIDADE, which the order screens join on).
CREATE TABLE ZEPTA_FIN.CEP (
  CEP            VARCHAR2(9) PRIMARY KEY,
  ID_CIDADE      NUMBER(10),
  LOGRADOURO     VARCHAR2(100),
  BAIRRO         VARCHAR2(60),
  CODIGO_CIDADE  NUMBER(10)
);

-- Warehouses; TERCEIROS 2: stock held for the related entity ("Estoque de Terceiro").
CREATE TABLE ZEPTA_MAT.ALMOXARIFADO (
  CODIGO_ALMOXARIFADO      NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA           NUMBER(4),
  DESCRICAO                VARCHAR2(100),
  TERCEIROS                NUMBER(1) DEFAULT 0,
  ID_ENTIDADE_RELACIONADA  NUMBER(10)
);
CREATE VIEW ZEPTA_MAT.V_ALMOXARIFADO AS
  SELECT CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, DESCRICAO, TERCEIROS, ID_ENTIDADE_RELACIONADA FROM ZEPTA_MAT.ALMOXARIFADO;
CREATE TABLE ZEPTA_MAT.ENDERECO_ALMOXARIFADO (
  ID_ENDERECO_ALMOXARIFADO  NUMBER(10) PRIMARY KEY,
  CODIGO_ALMOXARIFADO       NUMBER(10) NOT NULL,
  DESCRICAO                 VARCHAR2(100)
);

-- What a reclassification of the weighings writes to a carcass's slaughter record: its species,
-- and the typing and quality of each half (B: the second half, when graded apart).
ALTER TABLE ZEPTA_PEC.REGISTRO_ABATE ADD (
  ID_ESPECIE        NUMBER(10),
  ID_QUALIDADE      NUMBER(10),
  ID_QUALIDADE_B    NUMBER(10),
  ID_TIPIFICACAO    NUMBER(10),
  ID_TIPIFICACAO_B  NUMBER(10)
);

-- The slaughter slip's data of a record: the carcass typing, the sex ("F" female), the storage
-- address the carcass went to; an occurrence's kind; an address's cold chamber.
ALTER TABLE ZEPTA_PEC.REGISTRO_ABATE ADD (
  ID_TIPIFICACAO_CARCACA    NUMBER(10),
  SEXO                      CHAR(1),
  ID_ENDERECO_ALMOXARIFADO  NUMBER(10)
);
ALTER TABLE ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA ADD (
  ID_OCORRENCIA_QUALIDADE  NUMBER(10)
);
ALTER TABLE ZEPTA_MAT.ENDERECO_ALMOXARIFADO ADD (
  ID_CAMARA  NUMBER(10)
);
