-- Entity columns the purchase-order list shows.
ALTER TABLE ZEPTA_VEN.ENTIDADE ADD (
  UF            CHAR(2),
  RG_INSCRICAO  VARCHAR2(20),
  E_MAIL        VARCHAR2(200)
);
