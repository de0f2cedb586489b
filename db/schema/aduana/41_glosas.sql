-- Tariff texts: the lines of a position or of a leading part of one ("85", "8517", "8517.6").
CREATE TABLE D0000032 (
  pos VARCHAR(13) NOT NULL,
  item INTEGER NOT NULL,
  descrip @CITEXT@,
  desde VARCHAR(8) NOT NULL,
  hasta VARCHAR(8) NOT NULL
);
CREATE INDEX D0000032_pos ON D0000032 (pos, item);

-- Alphabetical index of the tariff: entries in upper case, each naming a position.
CREATE TABLE DUA00032 (
  posicion VARCHAR(13) NOT NULL,
  texto @CITEXT@ NOT NULL
);
CREATE INDEX DUA00032_posicion ON DUA00032 (posicion);
