-- Fiscal and accounting schema.

-- A company: its person type is "J" (a company) or "F" (a person).
CREATE TABLE ZEPTA_FIS.EMPRESA (
  CODIGO_EMPRESA  NUMBER(4) PRIMARY KEY,
  RAZAO_SOCIAL    VARCHAR2(100) NOT NULL,
  NOME_FANTASIA   VARCHAR2(60),
  CGC             VARCHAR2(14),
  TIPO_PESSOA     CHAR(1) DEFAULT 'J',
  INSCRICAO_ESTADUAL VARCHAR2(20),
  UF              CHAR(2),
  CODIGO_INDICE   NUMBER(4),
  LOGOTIPO        BLOB
);
