-- Inconsistencies of the accounting's online posting. Both tables are private to the session:
-- one workstation's report never shows or clears another's rows.

-- What the posting found, held by ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL until it records or clears it.
CREATE GLOBAL TEMPORARY TABLE ZEPTA_FIS.INCONSISTENCIA_PENDENTE (
  CODIGO_EMPRESA  NUMBER(4),
  DATA            DATE,
  CHAVE           NUMBER,
  ESPECIE         VARCHAR2(30),
  DOCUMENTO       VARCHAR2(60),
  DESCRICAO_ERRO  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- What the inconsistency report reads after a failed posting.
CREATE GLOBAL TEMPORARY TABLE ZEPTA_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA  NUMBER(4),
  DATA            DATE,
  CHAVE           NUMBER,
  ESPECIE         VARCHAR2(30),
  DOCUMENTO       VARCHAR2(60),
  DESCRICAO_ERRO  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
