-- Textile descriptions (goods' own rows and generic DNI records), their fibre composition, and
-- footwear details. DUA00135.codigo is added by the program when missing.
CREATE TABLE DUA00135 (
  mercaderia INTEGER,
  den_comercial VARCHAR(100),
  grado_preparacion INTEGER,
  colores_estampados INTEGER,
  titulo_trama INTEGER,
  valor_trama DOUBLE PRECISION,
  titulo_urdimbre INTEGER,
  valor_urdimbre DOUBLE PRECISION,
  ancho DOUBLE PRECISION,
  tipo_ligamento INTEGER,
  tipo_tejido INTEGER,
  gramaje DOUBLE PRECISION,
  tejido_principal INTEGER,
  porcentaje DOUBLE PRECISION,
  den_tecnica INTEGER,
  marca VARCHAR(60),
  modelo VARCHAR(60),
  tipo_usuario INTEGER,
  numRegistro VARCHAR(30),
  nombre VARCHAR(100),
  proveedor INTEGER,
  posicion VARCHAR(13),
  constitutivo VARCHAR(200)
);
CREATE INDEX DUA00135_mercaderia ON DUA00135 (mercaderia);
CREATE INDEX DUA00135_proveedor ON DUA00135 (proveedor, posicion);

CREATE TABLE DUA00136 (
  mercaderia INTEGER,
  codigo INTEGER,
  orden INTEGER,
  componente INTEGER,
  porcentaje DOUBLE PRECISION
);
CREATE INDEX DUA00136_mercaderia ON DUA00136 (mercaderia, codigo);

CREATE TABLE DUA00137 (
  mercaderia INTEGER NOT NULL PRIMARY KEY,
  usuario INTEGER,
  numeracion INTEGER,
  material_cape INTEGER,
  caract_cape INTEGER,
  tipo_cuero INTEGER,
  terminacion INTEGER,
  forro_cape INTEGER,
  material_forro_cape INTEGER,
  material_suela INTEGER,
  caract_suela INTEGER,
  plant_vista INTEGER,
  material_plant_vista INTEGER,
  m_e_plant_vista INTEGER,
  plant_armado INTEGER,
  material_plant_armado INTEGER,
  caract_plant_armado INTEGER,
  tacos INTEGER,
  material_tacos INTEGER,
  caract_tacos INTEGER,
  forma_tacos INTEGER,
  altura_tacos INTEGER,
  forro_tacos INTEGER,
  material_forro_tacos INTEGER,
  desc_otros VARCHAR(100),
  material_otros INTEGER,
  caract_otros INTEGER,
  numEtiquetado VARCHAR(30),
  env_colectivo INTEGER,
  env_individual INTEGER
);
