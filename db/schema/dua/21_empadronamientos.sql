-- Registrations of invoice lines and their field values. Registration keys are taken by
-- inserting the next free one, so the unique key is what keeps two programs apart.
CREATE TABLE DUA00084 (
  codigo INTEGER NOT NULL,
  factura INTEGER,
  item INTEGER,
  certificado VARCHAR(10),
  nombre VARCHAR(100)
);
CREATE UNIQUE INDEX DUA00084PX ON DUA00084 (codigo);
CREATE INDEX DUA00084_factura ON DUA00084 (factura, item);

CREATE TABLE DUA00080 (
  empad INTEGER,
  campo VARCHAR(20),
  valor VARCHAR(50)
);
CREATE INDEX DUA00080_empad ON DUA00080 (empad);

-- Registrations used by customs operations (read only here).
CREATE TABLE DUA00085 (
  empad INTEGER,
  operacion VARCHAR(20)
);
