-- One goods record per supplier and article code: the import finds goods by that pair. Records
-- kept without an article code are left free.
CREATE UNIQUE INDEX D0000004_prov_codigo_merca ON D0000004 (proveedor, codigo_merca) WHERE codigo_merca <> '';
