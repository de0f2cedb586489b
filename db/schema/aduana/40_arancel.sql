-- Tariff: one row per position, opening and validity window, with its duties and domestic taxes.
CREATE TABLE DUA00050 (
  cnan VARCHAR(13) NOT NULL,
  tnan VARCHAR(10) NOT NULL,
  desde VARCHAR(8) NOT NULL,
  hasta VARCHAR(8) NOT NULL,
  vaec DOUBLE PRECISION,
  vtga_ez DOUBLE PRECISION,
  vtga_iz DOUBLE PRECISION,
  tbki VARCHAR(10),
  consular DOUBLE PRECISION,
  uvf INTEGER,
  TASA_IMESI DOUBLE PRECISION,
  TAS_IME_AD DOUBLE PRECISION,
  TAS_IME_SO DOUBLE PRECISION,
  factor_ime DOUBLE PRECISION,
  viva DOUBLE PRECISION,
  aper_imesi DOUBLE PRECISION,
  cofis DOUBLE PRECISION,
  ant_cofis DOUBLE PRECISION,
  dobs VARCHAR(254),
  ficto_imesi DOUBLE PRECISION,
  ficto_iva DOUBLE PRECISION,
  uvf_ficto INTEGER,
  APLANTIVA VARCHAR(1),
  VALANTIVA DOUBLE PRECISION,
  baselegal VARCHAR(254),
  timesicon VARCHAR(1),
  antic_irae DOUBLE PRECISION
);
CREATE INDEX DUA00050_cnan ON DUA00050 (cnan, tnan, desde);

-- Rate exceptions by tax, position ("9999.99.99.99": every position), opening and agreement.
CREATE TABLE DUA00187 (
  tributo INTEGER NOT NULL,
  posicion VARCHAR(13) NOT NULL,
  apertura VARCHAR(10) NOT NULL,
  codi_lib INTEGER NOT NULL,
  desde VARCHAR(8) NOT NULL,
  hasta VARCHAR(8) NOT NULL,
  tasa DOUBLE PRECISION
);
CREATE INDEX DUA00187_posicion ON DUA00187 (tributo, posicion, codi_lib);

-- Substitute agreements: an agreement code and exemption replaced by another on a date.
CREATE TABLE DUA00213 (
  cod_acu INTEGER NOT NULL,
  cod_exo INTEGER NOT NULL,
  cod_ref INTEGER NOT NULL,
  desde VARCHAR(8) NOT NULL,
  hasta VARCHAR(8) NOT NULL
);
CREATE INDEX DUA00213_cod_acu ON DUA00213 (cod_acu, cod_exo);
