-- Countries with their validity window and region (1 = Mercosur).
CREATE TABLE DUA00007 (
  codigo INTEGER NOT NULL,
  nombre VARCHAR(60) NOT NULL,
  desde VARCHAR(8),
  hasta VARCHAR(8),
  region INTEGER,
  tipo INTEGER,
  codigo_latu VARCHAR(5),
  codigo_pais VARCHAR(5),
  prefijo VARCHAR(5)
);
CREATE INDEX DUA00007_codigo ON DUA00007 (codigo);
CREATE INDEX DUA00007_nombre ON DUA00007 (nombre);
