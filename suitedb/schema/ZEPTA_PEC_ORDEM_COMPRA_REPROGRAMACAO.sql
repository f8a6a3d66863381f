-- The lot of a slaughter record: an order's slaughter has started once a lot of it has one, and
-- the order can no longer be moved to another day.
ALTER TABLE ZEPTA_PEC.REGISTRO_ABATE ADD (
  ID_LOTE_ABATE  NUMBER(10)
);
CREATE INDEX ZEPTA_PEC.IX_REGISTRO_ABATE_LOTE ON ZEPTA_PEC.REGISTRO_ABATE (ID_LOTE_ABATE);
-- The age class of a slaughter record (the settlement report's summary by age).
ALTER TABLE ZEPTA_PEC.REGISTRO_ABATE ADD (
  ID_IDADE  NUMBER(10)
);
