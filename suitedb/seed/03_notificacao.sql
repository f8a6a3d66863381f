-- The notification process of the settlement e-mail and its text template; the placeholders are
-- replaced when the e-mail is queued.
INSERT INTO ZEPTA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) VALUES (8, 'Acerto de compra de gado', NULL);
INSERT INTO ZEPTA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, MENSAGEM) VALUES (1, 8, 'Acerto do pecuarista', 'Acerto do abate de <DATA_ABATE> - <NOME_FANTASIA_EMPRESA>', 'Prezado(a) <NOME_PECUARISTA>, segue o acerto do abate de <DATA_ABATE> da <NOME_FANTASIA_EMPRESA>, <CIDADE_EMPRESA> - <UF_EMPRESA>.');
