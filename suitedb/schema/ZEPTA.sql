-- Global schema of the suite.

-- The global configuration: one row, one column per setting.
CREATE TABLE ZEPTA.CONFIG_ZEPTA (
  ATIVA_LOG_AUDITORIA NUMBER(1),
  MOEDA_NACIONAL      NUMBER(4)
);

-- IN-list hand-over between screens and queries: private to each session, so two workstations
-- never see or empty each other's keys.
CREATE GLOBAL TEMPORARY TABLE ZEPTA.CLAUSULA_IN (
  CHAVE     NUMBER(10),
  NUMERO    NUMBER,
  DATA      DATE,
  CARACTER  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- Audit log: commits on its own (stored with the objects that survive a rollback).
CREATE TABLE ZEPTA.LOG_ZEPTA (
  USUARIO     VARCHAR2(30),
  DATA        DATE DEFAULT SYSDATE,
  FORM        VARCHAR2(100),
  ACTION      VARCHAR2(30),
  OBSERVACAO  VARCHAR2(4000)
) AUTONOMOUS;

-- The host's session rows: private to each session, never written to disk.
CREATE GLOBAL TEMPORARY TABLE ZEPTA.ZEPTA_SESSION (
  NAME     VARCHAR2(200),
  C_VALUE  VARCHAR2(4000),
  N_VALUE  NUMBER
) ON COMMIT PRESERVE ROWS;

-- Settings the order detail reads: whether receipt orders are in use, and whether billing is
-- generated from the purchase order (0 for both unless set).
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  UTILIZA_ORDEM_RECEBIMENTO      NUMBER(1) DEFAULT 0,
  GERA_FATURAMENTO_ORDEM_COMPRA  NUMBER(1) DEFAULT 0
);

-- 1: every purchase must name its origin (slaughter destination), traced cattle or not.
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  UTILIZA_RASTREABILIDADE  NUMBER(1) DEFAULT 0
);

-- Settings the payable titles read: academic origin in use, approval workflow of payments, data
-- replication between plants, the billing method and the unified chart of accounts.
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  UTILIZA_ACADEMICO         NUMBER(1) DEFAULT 0,
  APROVACAO_PAGAMENTO       NUMBER(1) DEFAULT 0,
  UTILIZA_REPLICACAO_DADOS  NUMBER(1) DEFAULT 0,
  CALCULO_FATURAMENTO       VARCHAR2(20),
  PLANO_CONTAS_UNIFICADO    NUMBER(1) DEFAULT 0
);

-- From this date on, the cost rows of a title made from an entry invoice follow the invoice's.
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  DATA_SISTEMA_CUSTO_NE  DATE
);

-- The weighing slip's layout ("LAYOUT_G".."LAYOUT_N", else the default) and its variant
-- ("LAYOUT_A".."LAYOUT_D", else the plain one).
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  LAYOUT_ROMANEIO_ORDEM_COMPRA  VARCHAR2(30),
  LAYOUT_PESAGEM_CARCACA        VARCHAR2(30)
);
