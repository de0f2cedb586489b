-- Countries with their validity window. region: 1 Mercosur, 2 Far East. codigo_latu is a second
-- numeric coding (0 where the country has none); codigo_pais the two-letter and prefijo the
-- three-letter coding.
CREATE TABLE DUA00007 (
  codigo INTEGER NOT NULL,
  nombre @CITEXT@ NOT NULL,
  desde VARCHAR(8),
  hasta VARCHAR(8),
  region INTEGER,
  tipo INTEGER,
  codigo_latu INTEGER,
  codigo_pais VARCHAR(5),
  prefijo VARCHAR(5)
);
CREATE INDEX DUA00007_codigo ON DUA00007 (codigo);
CREATE INDEX DUA00007_nombre ON DUA00007 (nombre);

-- Two-letter country codes to the numeric country code.
CREATE TABLE pais_iso_cod (
  pais VARCHAR(3) NOT NULL,
  codpais INTEGER NOT NULL
);
CREATE INDEX pais_iso_cod_pais ON pais_iso_cod (pais);

-- Country references: the word with which a supplier's workbooks name a country, one per country.
-- The program creates this table when it is missing; it is here so the demo can hold references.
CREATE TABLE DUA00007R (codigo INTEGER, referencia VARCHAR(100));
CREATE UNIQUE INDEX DUA00007RPX ON DUA00007R (codigo);

-- A country's other words: DUA00007R keeps one per country for the programs that read it, this
-- table of the program's own the rest. The program creates it when missing.
CREATE TABLE REFERENCIAS_PAIS (codigo INTEGER, referencia VARCHAR(100));
CREATE UNIQUE INDEX REFERENCIAS_PAISPX ON REFERENCIAS_PAIS (referencia);
