-- Entity columns the purchase-order list shows.
ALTER TABLE ZEPTA_VEN.ENTIDADE ADD (
  UF            CHAR(2),
  RG_INSCRICAO  VARCHAR2(20),
  E_MAIL        VARCHAR2(200)
);
-- The entity's phones, printed on the purchase order.
ALTER TABLE ZEPTA_VEN.ENTIDADE ADD (
  FONE  VARCHAR2(20),
  FAX   VARCHAR2(20)
);
