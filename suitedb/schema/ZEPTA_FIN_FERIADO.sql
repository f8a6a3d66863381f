-- Holidays of the finance calendar: a day that is no working day, for one company or, with no
-- company, for all of them. Saturdays and Sundays are never working days.
CREATE TABLE ZEPTA_FIN.FERIADO (
    CODIGO_EMPRESA  NUMBER(5),
    DATA            DATE          NOT NULL,
    DESCRICAO       VARCHAR2(60)
);
CREATE INDEX ZEPTA_FIN.IX_FERIADO_DATA ON ZEPTA_FIN.FERIADO (DATA);
