-- The daily purchase authority of the plant (company 1) for every working day of the twelve
-- months from the day the database is made, so that an order paid at 30, 60 or 90 days finds
-- each due date's row. Its forecast cash is the finance planning's; nothing is bought or invoiced
-- before the orders exist, and once every calendar file has run the demo's creation recomputes
-- each day with the package's routine from the orders' instalments, so the stored balances are
-- the routine's and a reprocess of any day changes nothing.
INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA, CAIXA_PREVISTO,
                                           VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL)
  SELECT ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, 1, D.DATA, D.PREVISTO, 0, 0, D.PREVISTO
    FROM (SELECT TRUNC(SYSDATE) + LEVEL - 1 DATA, 2000000 + MOD(LEVEL, 4) * 250000 PREVISTO
            FROM DUAL CONNECT BY LEVEL <= 367) D
   WHERE D.DATA <= ADD_MONTHS(TRUNC(SYSDATE), 12)
     AND ZEPTA.DIAS_UTEIS(1, D.DATA, D.DATA) = 1;
