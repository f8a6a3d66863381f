-- What an order's life cycle writes besides the order: the approval history of the screens, the
-- workflow attachments of approvals and the transport planning that keeps a close from undoing.

-- One row per approval, automatic approval and undo of an approval (TIPO "AP" / "CA").
CREATE SEQUENCE ZEPTA_PEC.SQ_HISTORICO_APROVACAO_COMPRA START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA (
  ID_HISTORICO_APROVACAO_COMPRA  NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO           NUMBER(10) NOT NULL,
  TIPO                           VARCHAR2(2) NOT NULL,
  DATA                           DATE DEFAULT SYSDATE,
  USUARIO                        VARCHAR2(30) DEFAULT USER
);
CREATE INDEX ZEPTA_PEC.IX_HIST_APROVACAO_COMPRA_OC ON ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA (ID_ORDEM_COMPRA_GADO);

-- Files the approval workflow shows with a record; ID_TABELA_BASE 8: purchase orders, CHAVE the order.
CREATE SEQUENCE ZEPTA_GER.SQ_WORKFLOW_ANEXO START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_GER.WORKFLOW_ANEXO (
  ID_WORKFLOW_ANEXO  NUMBER(10) PRIMARY KEY,
  ID_TABELA_BASE     NUMBER(10) NOT NULL,
  CHAVE              VARCHAR2(40) NOT NULL,
  DATA_CRIACAO       DATE,
  USUARIO_CRIACAO    VARCHAR2(30),
  NOME_ANEXO         VARCHAR2(260),
  ANEXO              BLOB
);
CREATE INDEX ZEPTA_GER.IX_WORKFLOW_ANEXO_CHAVE ON ZEPTA_GER.WORKFLOW_ANEXO (ID_TABELA_BASE, CHAVE);

-- Transport planning of an order; DATA_ENCERRAMENTO filled once the planning is finished.
CREATE TABLE ZEPTA_PEC.TRANSPORTE_ANIMAL (
  ID_TRANSPORTE_ANIMAL  NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO  NUMBER(10) NOT NULL,
  DATA_ENCERRAMENTO     DATE
);
CREATE INDEX ZEPTA_PEC.IX_TRANSPORTE_ANIMAL_OC ON ZEPTA_PEC.TRANSPORTE_ANIMAL (ID_ORDEM_COMPRA_GADO);

-- An approval or its undo whose webhook document is on its way: written and committed before the
-- document goes, removed in the transaction that stores the step (or once the service has been told
-- the opposite). The process making the step holds the order's lease on the folder meanwhile; a row
-- whose lease is free was left behind, and is settled when the workspace next opens or the order is
-- next approved. OPERACAO "I" approval, "D" its undo; ID_INTEGRACAO_LOG the integration-log
-- row of the document (and its Idempotency-Key); SESSAO the workstation and process making the step.
CREATE TABLE ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE (
  ID_ORDEM_COMPRA_GADO  NUMBER(10) PRIMARY KEY,
  OPERACAO              VARCHAR2(1) NOT NULL,
  SITUACAO_ANTERIOR     VARCHAR2(2) NOT NULL,
  ID_INTEGRACAO_LOG     NUMBER(12) NOT NULL,
  SESSAO                VARCHAR2(120) NOT NULL,
  USUARIO               VARCHAR2(30) DEFAULT USER,
  DATA                  DATE DEFAULT SYSDATE
);
