-- Sales and entities schema.

CREATE TABLE ZEPTA_VEN.ENTIDADE (
  ID_ENTIDADE      NUMBER(10) PRIMARY KEY,
  CODIGO_ENTIDADE  NUMBER(10),
  NOME             VARCHAR2(100) NOT NULL,
  CPF_CNPJ         VARCHAR2(14),
  TIPO_ENTIDADE    CHAR(1),
  ATIVA            NUMBER(1) DEFAULT 1
);
CREATE SEQUENCE ZEPTA_VEN.SQ_ENTIDADE START WITH 1 INCREMENT BY 1 NOCACHE;

-- Entity types: an entity plays a role (seller, assessor, ...) through its relationship rows;
-- screens find a type's id by its fixed code (5 seller, 6 assessor).
CREATE TABLE ZEPTA_VEN.TIPO_ENTIDADE (
  ID_TIPO_ENTIDADE      NUMBER(10) PRIMARY KEY,
  CODIGO_TIPO_ENTIDADE  NUMBER(10) NOT NULL
);

-- The entities' short view (key, code, name, document).
CREATE VIEW ZEPTA_VEN.V_ENTIDADE AS
  SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ FROM ZEPTA_VEN.ENTIDADE;
