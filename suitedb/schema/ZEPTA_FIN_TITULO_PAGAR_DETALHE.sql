-- What a payable title reads besides itself: the suppliers and their payee accounts, the species
-- each user may use, the approval history, contracts and exchange contracts, the accounting
-- parameters, occurrences, supplier advances, conversions and the academic enrolments of origin
-- "C" (the companies the session user may see: ZEPTA_PERMISSAO_EMPRESA.sql).

CREATE TABLE ZEPTA_MAT.FORNECEDOR (
  CODIGO_FORNECEDOR          NUMBER(10) PRIMARY KEY,
  RAZAO_SOCIAL               VARCHAR2(100),
  NOME_FANTASIA              VARCHAR2(60),
  CGC                        VARCHAR2(20),
  TIPO_PESSOA                VARCHAR2(1),
  SITUACAO                   VARCHAR2(1) DEFAULT 'A',
  ID_ENTIDADE                NUMBER(10),
  CODIGO_BANCO               NUMBER(5),
  CODIGO_AGENCIA             VARCHAR2(10),
  DIGITO_AGENCIA             VARCHAR2(2),
  CONTA_CORRENTE_FORNECEDOR  VARCHAR2(20),
  DIGITO_CONTA_CORRENTE      VARCHAR2(2),
  TIPO_CONTA                 VARCHAR2(2),
  TIPO_CHAVE                 VARCHAR2(2),
  CHAVE_PIX                  VARCHAR2(100),
  ENDERECO                   VARCHAR2(100),
  NUMERO                     VARCHAR2(10),
  UF                         VARCHAR2(2),
  CIDADE                     VARCHAR2(100),
  FONE                       VARCHAR2(20),
  BLOQUEADO                  NUMBER(1) DEFAULT 0
);
CREATE INDEX ZEPTA_MAT.IX_FORNECEDOR_ENTIDADE ON ZEPTA_MAT.FORNECEDOR (ID_ENTIDADE);

-- A bank account of an entity; ID_ENTIDADE_FAVORECIDO names the entity it pays when that is
-- another one.
CREATE TABLE ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (
  ID_CONTA_CORRENTE_ENTIDADE  NUMBER(10) PRIMARY KEY,
  ID_ENTIDADE                 NUMBER(10),
  ID_ENTIDADE_FAVORECIDO      NUMBER(10),
  CODIGO_BANCO                NUMBER(5),
  AGENCIA                     VARCHAR2(10),
  DIGITO_AGENCIA              VARCHAR2(2),
  CONTA                       VARCHAR2(20),
  DIGITO_CONTA                VARCHAR2(2),
  TIPO_PESSOA_FAVORECIDO      VARCHAR2(1),
  ATIVA                       NUMBER(1) DEFAULT 1
);
CREATE INDEX ZEPTA_FIN.IX_CONTA_CORRENTE_ENTIDADE ON ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_ENTIDADE, ID_ENTIDADE_FAVORECIDO);

-- The species of title a user may use (user name in capitals).
CREATE TABLE ZEPTA_FIN.ESPECIE_TITULO_USUARIO (
  ID_ESPECIE_TITULO  NUMBER(10)   NOT NULL,
  USUARIO            VARCHAR2(30) NOT NULL,
  PRIMARY KEY (ID_ESPECIE_TITULO, USUARIO)
);

-- One row per approval act on a title: TIPO 'A' approval, 'V' endorsement, 'R' refusal.
CREATE TABLE ZEPTA_FIN.TITULO_PAGAR_APROVACAO (
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10)   NOT NULL,
  TIPO                     VARCHAR2(1)  NOT NULL,
  USUARIO                  VARCHAR2(30),
  DATA                     DATE
);
CREATE INDEX ZEPTA_FIN.IX_TITULO_PAGAR_APROVACAO ON ZEPTA_FIN.TITULO_PAGAR_APROVACAO (SEQUENCIAL_TITULO_PAGAR, TIPO);

CREATE TABLE ZEPTA_FIN.TIPO_CONTRATO (
  ID_TIPO_CONTRATO  NUMBER(10) PRIMARY KEY,
  DESCRICAO         VARCHAR2(100),
  TIPO              VARCHAR2(2),
  CODIGO_FORNECEDOR_TIT  NUMBER(10)
);

-- Finance contracts with suppliers (the plant's sales contracts are ZEPTA_PCP.CONTRATO).
CREATE TABLE ZEPTA_FIN.CONTRATO (
  ID_CONTRATO        NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA     NUMBER(5),
  CODIGO_FORNECEDOR  NUMBER(10),
  ID_TIPO_CONTRATO   NUMBER(10),
  DATA_EMISSAO       DATE,
  DATA_VENCIMENTO    DATE,
  VALOR              NUMBER(15,2)
);

-- Exchange contracts closed for a title of a foreign currency.
CREATE TABLE ZEPTA_FIN.CONTRATO_CAMBIO_TITULO (
  ID_CONTRATO_CAMBIO       NUMBER(10)   NOT NULL,
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10)   NOT NULL,
  VALOR_CAMBIO             NUMBER(18,8)
);

-- Accounting parameters by name ("p$dias_emissao_titulo_avulso", ...).
CREATE TABLE ZEPTA_FIS.PARAMETRO_CONTABIL (
  NOME     VARCHAR2(100) PRIMARY KEY,
  VALOR_N  NUMBER
);

-- Kinds of occurrence of a payable title, and the occurrences a title has had.
CREATE TABLE ZEPTA_FIN.OCORRENCIA_PAGAR (
  ID_OCORRENCIA_PAGAR  NUMBER(10) PRIMARY KEY,
  DESCRICAO            VARCHAR2(100),
  TIPO_COMPLEMENTO     VARCHAR2(1),
  CAMPO_MODIFICACAO    VARCHAR2(1),
  TIPO_MODIFICACAO     VARCHAR2(1),
  COMPLEMENTO          NUMBER(15,2),
  ATUALIZA_TITULO      NUMBER(1)
);
CREATE TABLE ZEPTA_FIN.HISTORICO_OCORRENCIA (
  ID_HISTORICO_OCORRENCIA  NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
  ID_OCORRENCIA_PAGAR      NUMBER(10) NOT NULL,
  COMPLEMENTO              VARCHAR2(100),
  DATA                     DATE,
  USUARIO                  VARCHAR2(30),
  OBSERVACAO               VARCHAR2(2000)
);
CREATE INDEX ZEPTA_FIN.IX_HISTORICO_OCORRENCIA ON ZEPTA_FIN.HISTORICO_OCORRENCIA (SEQUENCIAL_TITULO_PAGAR);

CREATE TABLE ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR (
  ID_ADIANTAMENTO_FORNECEDOR  NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR     NUMBER(10),
  VALOR_ADIANTAMENTO          NUMBER(15,2)
);

-- A conversion turns origin titles into destination titles.
CREATE TABLE ZEPTA_FIN.ITEM_CONVERSAO_PAGAR (
  SEQUENCIAL_CONVERSAO       NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_ORIGEM   NUMBER(10),
  SEQUENCIAL_TITULO_DESTINO  NUMBER(10),
  VALOR                      NUMBER(15,2)
);

-- Academic enrolments (titles of origin "C" name one in DOCUMENTO).
CREATE TABLE ZEPTA_ACAD.CURSO (
  ID_CURSO        NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA  NUMBER(5),
  DESCRICAO       VARCHAR2(100)
);
CREATE TABLE ZEPTA_ACAD.SERIE (
  ID_SERIE  NUMBER(10) PRIMARY KEY,
  ID_CURSO  NUMBER(10),
  ANO       NUMBER(4)
);
CREATE TABLE ZEPTA_ACAD.MATRICULA (
  NUMERO_MATRICULA  NUMBER(10) PRIMARY KEY,
  ID_SERIE          NUMBER(10),
  ALUNO             VARCHAR2(100),
  SITUACAO          VARCHAR2(1)
);

-- The payee of an account (its own name and document), the advance type it was registered for
-- and its kind (1 current, 2 savings); accounts are numbered from their sequence.
CREATE SEQUENCE ZEPTA_FIN.SQ_CONTA_CORRENTE_ENTIDADE START WITH 100 INCREMENT BY 1 NOCACHE;
ALTER TABLE ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE ADD (
  NOME                 VARCHAR2(100),
  TIPO                 VARCHAR2(20),
  TIPO_CONTA           NUMBER(1),
  CNPJ_CPF_FAVORECIDO  VARCHAR2(20)
);

-- When an occurrence was made, and the entry invoice and origin of the occurrences other screens
-- generate (the fixed-day due-date rule writes origin "A" with an observation beginning "(CVF)").
ALTER TABLE ZEPTA_FIN.HISTORICO_OCORRENCIA ADD (
  DATA_CRIACAO             DATE,
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(10),
  ORIGEM                   VARCHAR2(1)
);
CREATE SEQUENCE ZEPTA_FIN.SQ_HISTORICO_OCORRENCIA START WITH 1 INCREMENT BY 1 NOCACHE;
-- The users who may use a kind of occurrence (user name in capitals); a kind without rows is
-- open to every user.
CREATE TABLE ZEPTA_FIN.OCORRENCIA_PAGAR_USUARIO (
  ID_OCORRENCIA_PAGAR  NUMBER(10)   NOT NULL,
  USUARIO              VARCHAR2(30) NOT NULL,
  PRIMARY KEY (ID_OCORRENCIA_PAGAR, USUARIO)
);
-- The occurrences of a title that belong to a logistics occurrence (managed on its own screen).
CREATE TABLE ZEPTA_FIN.OCORRENCIA_LOGISTICA (
  ID_OCORRENCIA_LOGISTICA  NUMBER(10) NOT NULL,
  ID_HISTORICO_OCORRENCIA  NUMBER(10) NOT NULL
);
CREATE INDEX ZEPTA_FIN.IX_OCORRENCIA_LOGISTICA ON ZEPTA_FIN.OCORRENCIA_LOGISTICA (ID_HISTORICO_OCORRENCIA);
