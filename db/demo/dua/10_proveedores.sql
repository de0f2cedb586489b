INSERT INTO D0000007 (nombre, direccion, telefono, pais, nivel, numero, tipo_doc, ciudad, cod_postal, fax, email, exceldua)
VALUES ('VELMORA TEXTIL S.A.', 'Av. Paulista 1842', '+55 11 3251 4400', 76, 0, '', 0, 'Sao Paulo', '01310-200', '', 'facturas@velmora.com.br', 1);
INSERT INTO D0000007 (nombre, direccion, telefono, pais, nivel, numero, tipo_doc, ciudad, cod_postal, fax, email, exceldua)
VALUES ('VELMORA CALZADOS LTDA', 'Rua Voluntarios da Patria 310', '+55 51 3022 1180', 76, 0, '', 0, 'Novo Hamburgo', '93310-000', '', 'export@velmoracalzados.com.br', 1);
INSERT INTO D0000007 (nombre, direccion, telefono, pais, nivel, numero, tipo_doc, ciudad, cod_postal, fax, email, exceldua)
VALUES ('Velmora Asia Trading Co.', '88 Queensway, Admiralty', '+852 2528 0190', 344, 0, '', 0, 'Hong Kong', '', '', 'ops@velmora-asia.hk', 1);
INSERT INTO D0000007 (nombre, direccion, telefono, pais, nivel, numero, tipo_doc, ciudad, cod_postal, fax, email, exceldua)
VALUES ('VELMORA URUGUAY S.R.L.', 'Colonia 1250', '2902 4411', 858, 0, '217788990015', 1, 'Montevideo', '11100', '', 'admin@velmora.com.uy', 0);
INSERT INTO D0000007 (nombre, direccion, telefono, pais, nivel, numero, tipo_doc, ciudad, cod_postal, fax, email, exceldua)
VALUES ('TEXTILES DEL PLATA S.A.', 'Av. Cordoba 2450', '+54 11 4961 2233', 32, 0, '', 0, 'Buenos Aires', 'C1120', '', 'ventas@textilesdelplata.com.ar', 0);
