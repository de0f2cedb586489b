-- Invoice headers and lines. monto_d, tipo_dna, destinotto and ordinal (headers) and acuerdo,
-- pesoneto and pesobruto (lines) are added by the program when missing.
CREATE TABLE D0000002 (
  codigo @IDENTITY@,
  numero VARCHAR(30),
  proveedor INTEGER,
  fecha DATE,
  condicion VARCHAR(10),
  condicion_dna VARCHAR(10),
  saldo VARCHAR(1),
  pago INTEGER,
  lugar VARCHAR(60),
  gastos DOUBLE PRECISION,
  flete DOUBLE PRECISION,
  seguro DOUBLE PRECISION,
  tipoval INTEGER,
  plaz_credi INTEGER,
  porc_credi DOUBLE PRECISION,
  proforma VARCHAR(1),
  financia INTEGER,
  vcomisi DOUBLE PRECISION,
  vcorret DOUBLE PRECISION,
  venv_embal DOUBLE PRECISION,
  incorpo DOUBLE PRECISION,
  herram DOUBLE PRECISION,
  consum DOUBLE PRECISION,
  pres_biser DOUBLE PRECISION,
  pago_indir DOUBLE PRECISION,
  vder_licen DOUBLE PRECISION,
  prod_reven DOUBLE PRECISION,
  vgas_carde DOUBLE PRECISION,
  vgas_eposi DOUBLE PRECISION,
  vint_deven DOUBLE PRECISION,
  votr_gasto DOUBLE PRECISION,
  vasi_tecni DOUBLE PRECISION,
  vder_aduan DOUBLE PRECISION,
  imagenrade VARCHAR(100),
  hashrade VARCHAR(200),
  MSDOCGRLID INTEGER,
  moneda INTEGER
);
-- One invoice number per supplier: two programs entering the same invoice at once cannot both
-- succeed.
CREATE UNIQUE INDEX D0000002_prov_numero ON D0000002 (proveedor, numero);

CREATE TABLE D0000003 (
  factura INTEGER NOT NULL,
  item INTEGER NOT NULL,
  mercaderia INTEGER,
  cantidad DOUBLE PRECISION,
  unitario DOUBLE PRECISION,
  a_incluir DOUBLE PRECISION,
  a_deducir DOUBLE PRECISION,
  estado INTEGER,
  ano_manif INTEGER,
  ad_carga INTEGER,
  doc_carga INTEGER,
  regim_carga INTEGER,
  origen INTEGER,
  num_doc DOUBLE PRECISION,
  conoc VARCHAR(30),
  tipo_manif VARCHAR(10),
  nro_manif VARCHAR(30),
  fecha VARCHAR(10),
  nro_conoc VARCHAR(30),
  linea VARCHAR(30),
  depo VARCHAR(30),
  nro_stock VARCHAR(30),
  tipo_trans VARCHAR(10),
  dep_entr VARCHAR(30),
  items VARCHAR(40),
  ano_mov INTEGER,
  PRIMARY KEY (factura, item)
);

-- Quantities dispatched by customs operations (read only here).
CREATE TABLE D0000005 (
  factura INTEGER,
  orden INTEGER,
  operacion VARCHAR(20),
  orden_tr INTEGER,
  cod INTEGER,
  cantidad DOUBLE PRECISION
);
CREATE INDEX D0000005_factura ON D0000005 (factura, orden);
