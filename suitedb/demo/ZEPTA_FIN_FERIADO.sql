-- Demo data set: the finance calendar's national holidays of this year and the next.
INSERT INTO ZEPTA_FIN.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO)
  SELECT NULL, TO_DATE(F.DIA || '/' || TO_CHAR(ADD_MONTHS(TRUNC(SYSDATE), 12 * A.ANO), 'YYYY'), 'DD/MM/YYYY'), F.DESCRICAO
    FROM (SELECT '01/01' DIA, 'Confraternização Universal' DESCRICAO FROM DUAL
          UNION ALL SELECT '21/04', 'Tiradentes' FROM DUAL
          UNION ALL SELECT '01/05', 'Dia do Trabalho' FROM DUAL
          UNION ALL SELECT '07/09', 'Independência do Brasil' FROM DUAL
          UNION ALL SELECT '12/10', 'Nossa Senhora Aparecida' FROM DUAL
          UNION ALL SELECT '02/11', 'Finados' FROM DUAL
          UNION ALL SELECT '15/11', 'Proclamação da República' FROM DUAL
          UNION ALL SELECT '25/12', 'Natal' FROM DUAL) F,
         (SELECT LEVEL - 1 ANO FROM DUAL CONNECT BY LEVEL <= 2) A;
