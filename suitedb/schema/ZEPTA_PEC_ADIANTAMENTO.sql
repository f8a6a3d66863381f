-- Advances of a cattle purchase order and what the printed order reads besides the order:
-- banks, carriers, the origination price tables with their prices per species, and the
-- company's address, phones and e-mail settings.

-- The bank registry: name, web page, the company's default checking account in the bank, the
-- procedure that prints its boletos, the payment-file layout (LEIAUTE_PAGFOR) and the positions
-- at which its cheque form is printed (lines and columns; up to three cheques on one form).
CREATE TABLE ZEPTA_FIN.BANCO (
  CODIGO_BANCO                NUMBER(5) PRIMARY KEY,
  NOME                        VARCHAR2(100),
  HOME_PAGE                   VARCHAR2(200),
  QUANTIDADE_LINHAS           NUMBER(4),
  LARGURA                     NUMBER(4),
  IMPRESSAO_OITAVOS           NUMBER(4),
  LINHA_VALOR                 NUMBER(4),
  LINHA_EXTENSO1              NUMBER(4),
  LINHA_EXTENSO2              NUMBER(4),
  LINHA_NOMINAL               NUMBER(4),
  LINHA_DATA                  NUMBER(4),
  QUANTIDADE_CHEQUES          NUMBER(4),
  COLUNA_VALOR                NUMBER(4),
  COLUNA_VALOR_CHEQUE2        NUMBER(4),
  COLUNA_EXTENSO1             NUMBER(4),
  COLUNA_EXTENSO1_CHEQUE2     NUMBER(4),
  COLUNA_EXTENSO2             NUMBER(4),
  COLUNA_EXTENSO2_CHEQUE2     NUMBER(4),
  COLUNA_NOMINAL              NUMBER(4),
  COLUNA_NOMINAL_CHEQUE2      NUMBER(4),
  COLUNA_DATA                 NUMBER(4),
  COLUNA_DATA_CHEQUE2         NUMBER(4),
  COLUNA_VALOR_CHEQUE3        NUMBER(4),
  COLUNA_EXTENSO1_CHEQUE3     NUMBER(4),
  COLUNA_EXTENSO2_CHEQUE3     NUMBER(4),
  COLUNA_NOMINAL_CHEQUE3      NUMBER(4),
  COLUNA_DATA_CHEQUE3         NUMBER(4),
  LINHA_ANO                   NUMBER(4),
  COLUNA_ANO                  NUMBER(4),
  COLUNA_ANO_CHEQUE2          NUMBER(4),
  COLUNA_ANO_CHEQUE3          NUMBER(4),
  SEQUENCIAL_CONTA_CORRENTE   NUMBER(10),
  TAXA                        NUMBER(15,2),
  ENDERECO                    VARCHAR2(100),
  CIDADE                      VARCHAR2(100),
  CEP                         VARCHAR2(9),
  SEQUENCIAL_CONTA_GARANTIDA  NUMBER(10),
  INCIDE_FLUXO                NUMBER(1),
  SEQUENCIAL_CONTA_COBRANCA   NUMBER(10),
  PROCEDURE_IMPRIME_BOLETO    VARCHAR2(100),
  LEIAUTE_PAGFOR              VARCHAR2(30),
  REMESSA_PAGAMENTO_ELETRONICO VARCHAR2(60)
);

CREATE TABLE ZEPTA_VEN.TRANSPORTADORA (
  SEQUENCIAL_TRANSPORTADORA  NUMBER(10) PRIMARY KEY,
  RAZAO_SOCIAL               VARCHAR2(100),
  NOME_FANTASIA              VARCHAR2(60),
  CNPJ                       VARCHAR2(14),
  ATIVA                      NUMBER(1) DEFAULT 1
);

-- Origination price tables: one company's prices in force between two dates.
CREATE TABLE ZEPTA_PEC.PRECO_ORIGINACAO (
  ID_PRECO_ORIGINACAO  NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA       NUMBER(4),
  DESCRICAO            VARCHAR2(100),
  SITUACAO             CHAR(1),
  ENCERRADA            NUMBER(1),
  VIGENCIA_INICIAL     DATE,
  VIGENCIA_FINAL       DATE
);
CREATE TABLE ZEPTA_PEC.PRECO_ORIGINACAO_ITEM (
  ID_PRECO_ORIGINACAO      NUMBER(10) NOT NULL,
  ID_ESPECIE_GADO          NUMBER(10) NOT NULL,
  VALOR_BASE               NUMBER(15,2),
  VALOR_MARGEM_NEGOCIACAO  NUMBER(15,2)
);
CREATE INDEX ZEPTA_PEC.IX_PRECO_ORIGINACAO_ITEM ON ZEPTA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO, ID_ESPECIE_GADO);

-- Money paid to the seller (or a payee he names) before the settlement of the order.
CREATE SEQUENCE ZEPTA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO START WITH 1 INCREMENT BY 1 NOCACHE;
CREATE TABLE ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (
  ID_ADIANTAMENTO_COMPRA_GADO  NUMBER(10) PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO         NUMBER(10) NOT NULL,
  DATA_PAGAMENTO               DATE,
  VALOR                        NUMBER(15,2),
  TIPO                         VARCHAR2(20),
  FAVORECIDO                   VARCHAR2(100),
  CNPJ_CPF_FAVORECIDO          VARCHAR2(20),
  TIPO_PESSOA_FAVORECIDO       CHAR(1),
  CODIGO_BANCO                 NUMBER(5),
  AGENCIA                      VARCHAR2(10),
  DIGITO_AGENCIA               VARCHAR2(2),
  CONTA_CORRENTE               VARCHAR2(20),
  DIGITO_CONTA_CORRENTE        VARCHAR2(2),
  TIPO_CONTA                   NUMBER(1),
  DEDUZ_ACERTO_FINAL           NUMBER(1) DEFAULT 1,
  SEQUENCIAL_ESPECIE_TITULO    NUMBER(10),
  CODIGO_EMPENHO               NUMBER(10),
  CODIGO_EMPRESA_LOCAL         NUMBER(4),
  SEQUENCIAL_TITULO_PAGAR      NUMBER(10)
);
CREATE INDEX ZEPTA_PEC.IX_ADIANT_COMPRA_GADO_TITULO ON ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (SEQUENCIAL_TITULO_PAGAR);
CREATE INDEX ZEPTA_PEC.IX_ADIANTAMENTO_COMPRA_GADO_OC ON ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ORDEM_COMPRA_GADO);

-- The company's address, phones and country, and the e-mail settings the order is sent with.
ALTER TABLE ZEPTA_FIS.EMPRESA ADD (
  ENDERECO                       VARCHAR2(100),
  NUMERO                         VARCHAR2(10),
  CIDADE                         VARCHAR2(100),
  CEP                            VARCHAR2(9),
  FONE                           VARCHAR2(20),
  FAX                            VARCHAR2(20),
  SMTP                           VARCHAR2(100),
  PORTA                          NUMBER(5),
  POP3                           NUMBER(5),
  POSSUI_CONEXAO_SEGURA_SSL      NUMBER(1),
  UTILIZA_AUTENTICACAO_SERVIDOR  NUMBER(1),
  GRAVAR_SENHA_AUTENTICACAO      NUMBER(1),
  SENHA_AUTENTICACAO             VARCHAR2(200),
  E_MAIL_COMPRADOR               VARCHAR2(200),
  ID_PAIS                        NUMBER(4)
);

-- The edit masks of a payee's CNPJ and CPF, and the commitment group of the advances.
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD (
  MASCARA_CNPJ   VARCHAR2(30),
  MASCARA_CPF    VARCHAR2(30),
  GRUPO_EMPENHO  NUMBER(10)
);
