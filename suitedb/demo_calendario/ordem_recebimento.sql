-- The reception's orders: the plant links purchase orders to them (the receipt order panel of the
-- order detail shows), and one receipt order of company 1 is waiting for its purchase order.
UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1;
INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO, PROCEDENCIA, SITUACAO) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL, 1, 'R', 'Fazenda São José', 'PE');
