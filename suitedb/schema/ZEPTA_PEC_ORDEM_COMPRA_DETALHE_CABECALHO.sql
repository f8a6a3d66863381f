-- The two foreign currencies an order may be negotiated in, besides the national one.
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD MOEDA_ESTRANGEIRA1 NUMBER(4);
ALTER TABLE ZEPTA.CONFIG_ZEPTA ADD MOEDA_ESTRANGEIRA2 NUMBER(4);
