-- Tax rates by tax (tributo), validity window (fdesde, fhasta) and band of the taxable amount
-- (desde, hasta). tipo 'F' fixed amount, 'P' percentage; reg '99' is every customs regime.
-- VAT rows (tributo 24) carry their VAT type in id and the advance rate in anticipo.
CREATE TABLE DUA00092a (
  tributo INTEGER NOT NULL,
  fdesde VARCHAR(8),
  fhasta VARCHAR(8),
  desde DOUBLE PRECISION,
  hasta DOUBLE PRECISION,
  tipo VARCHAR(1),
  importe DOUBLE PRECISION,
  minimo DOUBLE PRECISION,
  maximo DOUBLE PRECISION,
  reg VARCHAR(4),
  id INTEGER,
  anticipo DOUBLE PRECISION
);
CREATE INDEX DUA00092a_tributo ON DUA00092a (tributo);

-- Rate exceptions by regime ('99' every regime), warehouse and transport (9999 every one).
CREATE TABLE DUA00205 (
  cod_tributo INTEGER NOT NULL,
  desde VARCHAR(8),
  hasta VARCHAR(8),
  regimen VARCHAR(4),
  deposito INTEGER,
  transporte INTEGER,
  valor DOUBLE PRECISION
);
