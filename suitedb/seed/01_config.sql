-- The one row of the global configuration (audit log off: only 0 switches it on).
INSERT INTO ZEPTA.CONFIG_ZEPTA (ATIVA_LOG_AUDITORIA, MOEDA_NACIONAL) VALUES (1, 1);
