-- Document types that accompany a declaration, with their marks (1 yes, 0 no). imagen: 0 no image,
-- 1 image required, 2 image allowed. valor: F freight, S insurance, G expenses. The longer second
-- name (nombre2) is added by the program.
CREATE TABLE DUA00038 (
  codigo VARCHAR(10) NOT NULL,
  nombre VARCHAR(100) NOT NULL,
  tipo INTEGER,
  cer_tipo INTEGER,
  cer_forma INTEGER,
  correccion INTEGER,
  documentos INTEGER,
  vuce INTEGER,
  imagen INTEGER,
  valor VARCHAR(1),
  origen INTEGER,
  factura INTEGER,
  parcial INTEGER
);
CREATE UNIQUE INDEX DUA00038PX ON DUA00038 (codigo);

-- Unit type of a document type by date.
CREATE TABLE DUA00181 (
  codigo VARCHAR(10) NOT NULL,
  desde VARCHAR(8),
  hasta VARCHAR(8),
  tipo_unid INTEGER
);
