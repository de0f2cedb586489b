-- Report templates: one row per template, its base64 text in chunks of 200 characters.
-- Codes are taken by inserting the next free one, so the unique key keeps two programs apart.
CREATE TABLE REPORT01 (
  cod INTEGER NOT NULL,
  nombre VARCHAR(60),
  extension VARCHAR(10),
  descripcion VARCHAR(200)
);
CREATE UNIQUE INDEX REPORT01PX ON REPORT01 (cod);
CREATE INDEX REPORT01_nombre ON REPORT01 (nombre);

CREATE TABLE REPORT02 (
  cod INTEGER NOT NULL,
  orden INTEGER NOT NULL,
  texto VARCHAR(200)
);
CREATE UNIQUE INDEX REPORT02PX ON REPORT02 (cod, orden);
