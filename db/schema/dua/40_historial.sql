-- The import history: one row per invoice that "Ingresar" saved (IMPORT01) and the goods records
-- that import created (IMPORT02), which "Deshacer ingreso" removes. The program creates the same
-- tables when missing; "version" is the rows' format, so that an older program leaves a newer
-- program's history alone.
CREATE TABLE IMPORT01 (
  factura INTEGER NOT NULL,
  numero VARCHAR(30),
  proveedor INTEGER,
  fecha VARCHAR(19),
  usuario VARCHAR(60),
  archivo VARCHAR(255),
  hoja VARCHAR(100),
  hash VARCHAR(64),
  lineas INTEGER,
  mercaderias INTEGER,
  version INTEGER,
  deshecho VARCHAR(19)
);
CREATE INDEX IMPORT01_factura ON IMPORT01 (factura);
CREATE INDEX IMPORT01_hash ON IMPORT01 (hash);

CREATE TABLE IMPORT02 (
  factura INTEGER NOT NULL,
  mercaderia INTEGER NOT NULL
);
CREATE INDEX IMPORT02_factura ON IMPORT02 (factura);
