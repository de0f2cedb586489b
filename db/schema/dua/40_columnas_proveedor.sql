-- The layout of each supplier's workbooks: the column of each field (1 = A; 0 = the workbook has
-- none), the row of the first line and where an invoice ends (0: first row without an article
-- code; 1: its totals row). The program creates it when missing.
CREATE TABLE COLUMNAS_PROVEEDOR (
  proveedor INTEGER NOT NULL,
  ncm INTEGER,
  codigo INTEGER,
  descripcion INTEGER,
  origen INTEGER,
  acuerdo INTEGER,
  cantidad INTEGER,
  valor INTEGER,
  desde INTEGER,
  fin INTEGER
);
CREATE UNIQUE INDEX COLUMNAS_PROVEEDORPX ON COLUMNAS_PROVEEDOR (proveedor);
