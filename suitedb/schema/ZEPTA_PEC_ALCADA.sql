-- Daily purchase authority: per company and day the forecast cash, the instalments bought and
-- invoiced that fall due that day, and the cash still available. The forecast comes from the
-- finance planning; the other three columns are recomputed by ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.
CREATE SEQUENCE ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.ALCADA_COMPRA_DIARIA (
  ID_ALCADA_COMPRA_DIARIA  NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA           NUMBER(4) NOT NULL,
  DATA                     DATE NOT NULL,
  CAIXA_PREVISTO           NUMBER(15,2),
  VALOR_COMPRADO           NUMBER(15,2),
  VALOR_FATURADO           NUMBER(15,2),
  CAIXA_DISPONIVEL         NUMBER(15,2)
);
CREATE UNIQUE INDEX ZEPTA_PEC.UK_ALCADA_COMPRA_DIARIA ON ZEPTA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA);
