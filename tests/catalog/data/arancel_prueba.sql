-- A small tariff for the tests of the tariff classes: each row is here for one case.
INSERT INTO DUA00050 (cnan, tnan, desde, hasta, vaec, vtga_ez, vtga_iz, tbki, consular, uvf,
  TASA_IMESI, TAS_IME_AD, TAS_IME_SO, factor_ime, viva, aper_imesi, cofis, ant_cofis, dobs,
  ficto_imesi, ficto_iva, uvf_ficto, APLANTIVA, VALANTIVA, baselegal, timesicon, antic_irae) VALUES
 ('8517.13.00.00', '00', '20100101', '20401231', 16, 12.5, 0, 'BIT', 5, 11, 0, 0, 0, 0, 22, 0, 0, 0, '', 0, 0, 0, 'N', 0, 'Dec. 1', 'N', 0),
 ('8517.13.00.00', '01', '20100101', '20401231', 16, 8, 2, 'BIT', 5, 11, 0, 0, 0, 0, 22, 0, 0, 0, '', 0, 0, 0, 'N', 0, 'Dec. 1', 'N', 0),
 ('8517.13.00.00', '02', '20240101', '20401231', 14, 6, 0, 'BK', 5, 12, 0, 0, 0, 0, 22, 0, 0, 0, '', 0, 0, 0, 'N', 0, 'Dec. 2', 'N', 0),
 ('0808.10.00.00', '00', '20200101', '20251231', 10, 10, 0, '', 5, 10, 0, 0, 0, 0, 10, 0, 0, 0, 'Anterior', 0, 0, 0, 'N', 0, 'Dec. 3', 'N', 0),
 ('0808.10.00.00', '00', '20250101', '20401231', 8, 8, 0, '', 5, 10, 0, 0, 0, 0, 10, 0, 0, 0, 'Vigente', 0, 0, 0, 'N', 0, 'Dec. 4', 'N', 0),
 ('6109.10.00.00', '00', '20200101', '20231231', 35, 35, 0, '', 5, 11, 0, 0, 0, 0, 22, 0, 0, 0, '', 0, 0, 0, 'N', 0, 'Dec. 5', 'N', 0),
 ('8415.10.11.00', '00', '20000101', '20401231', 18, 18, 0, '', 5, 11, 10.5, 2.25, 0.25, 1.99999, 22.123456, 3.9, 3.00009, 1.5,
  'Sujeto a IMESI', 4.56789, 19.99999, 13, 'S', 10.12345, 'Ley 18.083', 'S', 3),
 ('0101.21.00.10', '', '20000101', '20401231', 2, 2, 0, '', 5, 10, 0, 0, 0, 0, 10, 0, 0, 0, 'Sin apertura', 0, 0, 0, 'N', 0, 'Dec. 6', 'N', 0);

-- Agreement 310 is replaced by 312 from 2020 on.
INSERT INTO DUA00213 (cod_acu, cod_exo, cod_ref, desde, hasta) VALUES
 (310, 0, 312, '20200101', '20401231'),
 (310, 1, 399, '20000101', '20401231');

INSERT INTO DUA00187 (tributo, posicion, apertura, codi_lib, desde, hasta, tasa) VALUES
 (20, '8517.13.00.00', '00', 312, '20200101', '20401231', 1),
 (20, '9999.99.99.99', '', 312, '20200101', '20401231', 2),
 (20, '8517.13.00.00', '00', 310, '20100101', '20401231', 7),
 (20, '9999.99.99.99', '', 9999, '20230101', '20231231', 3),
 (20, '8517.13.00.00', '01', 9999, '20200101', '20401231', 4),
 (21, '8517.13.00.00', '00', 312, '20000101', '20401231', 9),
 (21, '9999.99.99.99', '', 9999, '20000101', '20401231', 9);

INSERT INTO D0000032 (pos, item, descrip, desde, hasta) VALUES
 ('01', 1, 'Animales vivos.', '20000101', '20401231'),
 ('0101', 1, 'Caballos, asnos, mulos y burdeganos, vivos.', '20000101', '20401231'),
 ('0101.2', 1, '- Caballos:', '20000101', '20401231'),
 ('0101.21', 1, '-- Reproductores de raza pura, con certificado', '20000101', '20401231'),
 ('0101.21', 2, 'de origen', '20000101', '20401231'),
 ('0101.21.00.10', 1, '--- De carrera', '20000101', '20401231'),
 ('0101.29.00.00', 1, '-- Los demas', '20000101', '20401231'),
 ('0102', 1, 'Animales vivos de la especie bovina.', '20000101', '20401231'),
 ('0102.2', 1, '- Bovinos domesticos (texto vencido)', '20000101', '20101231'),
 ('84', 1, 'Maquinas y aparatos mecanicos.', '20000101', '20401231'),
 ('8471', 1, 'Maquinas automaticas para tratamiento de datos.', '20000101', '20401231'),
 ('8471.30', 1, '- Portatiles, de peso inferior o igual a 10 kg:', '20000101', '20401231'),
 ('8471.30.12.00', 1, '--- Con pantalla pequena', '20000101', '20401231'),
 ('8471.30.19.00', 1, '--- Las demas', '20000101', '20401231'),
 ('8471.30.19.00', 2, 'con teclado', '20000101', '20401231');

INSERT INTO DUA00032 (posicion, texto) VALUES
 ('8471.30.19.00', 'COMPUTADORAS PORTATILES'),
 ('8471.30.12.00', 'COMPUTADORAS DE BOLSILLO'),
 ('0101.21.00.10', 'CABALLOS DE CARRERA'),
 ('8471.60.52.00', 'TECLADO O''NEIL'),
 ('5208.11.00.00', 'Tejidos de algodón crudos, de punto'),
 ('6209.20.00.00', 'PRENDAS PARA BEBÉS Y NIÑAS'),
 ('6911.10.00.00', 'Artículos de baño, de porcelana'),
 ('3004.90.99.00', 'MEDICAMENTOS AL 5% (USO_HUMANO)');
