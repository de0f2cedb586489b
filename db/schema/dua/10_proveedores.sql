-- Suppliers. rut, desde and hasta are added by the program when missing.
-- A name may be stored twice: look-ups by name take the first row.
CREATE TABLE D0000007 (
  codigo @IDENTITY@,
  nombre @CITEXT@ NOT NULL,
  direccion VARCHAR(60),
  telefono VARCHAR(30),
  pais INTEGER,
  nivel INTEGER,
  numero VARCHAR(20),
  tipo_doc INTEGER,
  ciudad VARCHAR(30),
  cod_postal VARCHAR(10),
  fax VARCHAR(30),
  email VARCHAR(60),
  exceldua INTEGER
);
CREATE INDEX D0000007_nombre ON D0000007 (nombre);
