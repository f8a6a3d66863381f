-- Demo data: the forms of payment of the orders. Every order of company 1 past pending carries the
-- one cash instalment (100 %) it was closed with, so undoing its close finds the order whole; of the
-- pending orders, every other one is complete too, due on the first working day of the purchase
-- authority on or after its slaughter (the payment grid takes no date before the slaughter), whose
-- cash covers it, so closing it succeeds, and the rest still lack their forms of payment, so
-- closing them is refused. Company 1 monitors its suppliers' farms, so each complete
-- order also carries the farm's monitoring (TAC) number that closing asks for.
INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,
                                                   CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO,
                                                   SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM,
                                                   VALOR_PARCELA, CAIXA_DISPONIVEL)
  SELECT ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, O.ID_ORDEM_COMPRA_GADO, 1, 'VI', 1,
         TRUNC(O.DATA_ABATE), 100, T.VALOR, T.VALOR
    FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,
         (SELECT I.ID_ORDEM_COMPRA_GADO, ROUND(SUM(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2) VALOR
            FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I GROUP BY I.ID_ORDEM_COMPRA_GADO) T
   WHERE T.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND O.CODIGO_EMPRESA = 1
     AND O.SITUACAO IN ('FE', 'AP', 'RE', 'AC');
INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,
                                                   CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO,
                                                   SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM,
                                                   VALOR_PARCELA, CAIXA_DISPONIVEL)
  SELECT ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, O.ID_ORDEM_COMPRA_GADO, 1, 'VI', 1, A.DATA, 100,
         T.VALOR, A.CAIXA_DISPONIVEL
    FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,
         (SELECT I.ID_ORDEM_COMPRA_GADO, ROUND(SUM(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2) VALOR
            FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I GROUP BY I.ID_ORDEM_COMPRA_GADO) T,
         ZEPTA_PEC.ALCADA_COMPRA_DIARIA A
   WHERE T.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND O.CODIGO_EMPRESA = 1
     AND O.SITUACAO = 'PE' AND MOD(O.ID_ORDEM_COMPRA_GADO, 2) = 0
     AND A.CODIGO_EMPRESA = 1
     AND A.DATA = (SELECT MIN(X.DATA) FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA X
                    WHERE X.CODIGO_EMPRESA = 1 AND X.DATA >= TRUNC(O.DATA_ABATE));
UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO O SET NUMERO_MONITORAMENTO_TAC = 'MS' || LPAD(O.ID_ORDEM_COMPRA_GADO, 5, '0')
 WHERE O.CODIGO_EMPRESA = 1
   AND EXISTS (SELECT 1 FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F WHERE F.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO);
