-- Demo data of the settlement report, loaded after ordem_compra.sql: company 1 prints layout A
-- and its buyers' e-mail, company 2 layout B.
UPDATE ZEPTA_PEC.PARAMETROS SET LAYOUT_ACERTO = 'A', DESCRICAO_FUNRURAL = 'Funrural', DESCRICAO_CAMPO_FUNDEPEC = 'FundePec' WHERE CODIGO_EMPRESA = 1;
UPDATE ZEPTA_PEC.PARAMETROS SET LAYOUT_ACERTO = 'B', DESCRICAO_FUNRURAL = 'Funrural', DESCRICAO_CAMPO_FUNDEPEC = 'FundePec' WHERE CODIGO_EMPRESA = 2;
-- A Brazilian plant: the reports print no currency line.
UPDATE ZEPTA.CONFIG_ZEPTA SET CODIGO_PAIS_EMPRESA = 55;
UPDATE ZEPTA_FIS.EMPRESA SET E_MAIL_COMPRADOR = 'compras@zepta.com.br' WHERE CODIGO_EMPRESA = 1;
-- The states of the demo towns, whose names the report's header shows.
INSERT INTO ZEPTA_MAT.ESTADO (UF, DESCRICAO, CODIGO_IBGE) VALUES ('MS', 'Mato Grosso do Sul', 50);
INSERT INTO ZEPTA_MAT.ESTADO (UF, DESCRICAO, CODIGO_IBGE) VALUES ('GO', 'Goiás', 52);
