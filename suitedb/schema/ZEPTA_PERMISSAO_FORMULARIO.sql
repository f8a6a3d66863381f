-- Prohibitions of inserting, changing and deleting rows, per database user and per form, read by
-- ZEPTA.PKG_ZEPTA.GET_NO_INSERT, GET_NO_UPDATE and GET_NO_DELETE (1 = forbidden). A row whose
-- FORMULARIO is NULL holds the user's prohibitions on every form; a row naming a form (the name
-- the session set with ZEPTA.PKG_ZEPTA.SET_FORMULARIO) takes precedence over it.
CREATE TABLE ZEPTA.PERMISSAO_FORMULARIO (
    USUARIO     VARCHAR2(30)  NOT NULL,
    FORMULARIO  VARCHAR2(100),
    NO_INSERT   NUMBER(1),
    NO_UPDATE   NUMBER(1),
    NO_DELETE   NUMBER(1)
);
