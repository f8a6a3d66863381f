-- The daily purchase authority of the plant (company 1) for every working day of the twelve
-- months from the day the database is made, so that an order paid at 30, 60 or 90 days finds
-- each due date's row.
INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA, CAIXA_PREVISTO,
                                           VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL)
  SELECT ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, 1, D.DATA, D.PREVISTO, D.COMPRADO, D.FATURADO,
         D.PREVISTO - D.COMPRADO - D.FATURADO
    FROM (SELECT TRUNC(SYSDATE) + LEVEL - 1 DATA, 450000 + MOD(LEVEL, 4) * 75000 PREVISTO,
                 MOD(LEVEL, 3) * 118500 COMPRADO, MOD(LEVEL, 2) * 64250.5 FATURADO
            FROM DUAL CONNECT BY LEVEL <= 367) D
   WHERE D.DATA <= ADD_MONTHS(TRUNC(SYSDATE), 12)
     AND ZEPTA.DIAS_UTEIS(1, D.DATA, D.DATA) = 1;
