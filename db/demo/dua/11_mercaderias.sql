-- A few goods of the demo suppliers, with textile details and one pair of shoes.
INSERT INTO D0000004 (nombre, proveedor, posicion, analisis, latu, imesi, uc, peso, tnan, codigo_merca, desc_dna, desc_dni, constitutivo, ocultar_nueva_fact, etiquetado_dec)
SELECT 'CAMISA DE ALGODON HOMBRE (VT-1001)', codigo, '6205.20.00.00', 'F', 'F', 'F', 7, 0.25, '--', 'VT-1001', 'CAMISA DE ALGODON HOMBRE', 'CAMISA DE ALGODON HOMBRE', '100% ALGODON', 0, 0
FROM D0000007 WHERE nombre = 'VELMORA TEXTIL S.A.';
INSERT INTO D0000004 (nombre, proveedor, posicion, analisis, latu, imesi, uc, peso, tnan, codigo_merca, desc_dna, desc_dni, constitutivo, ocultar_nueva_fact, etiquetado_dec)
SELECT 'TEJIDO PLANO POLIESTER ALGODON (VT-2040)', codigo, '5513.21.00.00', 'F', 'F', 'F', 2, 0.18, '--', 'VT-2040', 'TEJIDO PLANO POLIESTER ALGODON', 'TEJIDO PLANO POLIESTER ALGODON', '65% POLIESTER 35% ALGODON', 0, 0
FROM D0000007 WHERE nombre = 'VELMORA TEXTIL S.A.';
INSERT INTO D0000004 (nombre, proveedor, posicion, analisis, latu, imesi, uc, peso, tnan, codigo_merca, desc_dna, desc_dni, constitutivo, ocultar_nueva_fact, etiquetado_dec)
SELECT 'BOTA DE CUERO MUJER (VC-310)', codigo, '6403.99.90.00', 'F', 'F', 'F', 7, 0.9, '--', 'VC-310', 'BOTA DE CUERO MUJER', 'BOTA DE CUERO MUJER', 'CUERO', 0, 0
FROM D0000007 WHERE nombre = 'VELMORA CALZADOS LTDA';

INSERT INTO DUA00135 (mercaderia, den_comercial, grado_preparacion, colores_estampados, titulo_trama, valor_trama, titulo_urdimbre, valor_urdimbre, ancho, tipo_ligamento, tipo_tejido, gramaje, tejido_principal, porcentaje, den_tecnica, marca, modelo, tipo_usuario, numRegistro, nombre, proveedor, posicion, constitutivo)
SELECT codigo, 'CAMISA MANGA LARGA', 2, 1, 0, 0, 0, 0, 0, 1, 1, 120, 1, 100, 3, 'VELMORA', 'OXFORD', 1, '', '', proveedor, posicion, '100% ALGODON'
FROM D0000004 WHERE codigo_merca = 'VT-1001';
INSERT INTO DUA00136 (mercaderia, codigo, orden, componente, porcentaje)
SELECT codigo, 0, 0, 52, 100 FROM D0000004 WHERE codigo_merca = 'VT-1001';

INSERT INTO DUA00135 (mercaderia, den_comercial, grado_preparacion, colores_estampados, titulo_trama, valor_trama, titulo_urdimbre, valor_urdimbre, ancho, tipo_ligamento, tipo_tejido, gramaje, tejido_principal, porcentaje, den_tecnica, marca, modelo, tipo_usuario, numRegistro, nombre, proveedor, posicion, constitutivo)
SELECT codigo, 'TEJIDO PLANO TENIDO', 3, 2, 1, 30, 1, 40, 1.5, 2, 1, 145.5, 1, 100, 5, '', '', 0, '', '', proveedor, posicion, '65% POLIESTER 35% ALGODON'
FROM D0000004 WHERE codigo_merca = 'VT-2040';
INSERT INTO DUA00136 (mercaderia, codigo, orden, componente, porcentaje)
SELECT codigo, 0, 0, 55, 65 FROM D0000004 WHERE codigo_merca = 'VT-2040';
INSERT INTO DUA00136 (mercaderia, codigo, orden, componente, porcentaje)
SELECT codigo, 0, 1, 52, 35 FROM D0000004 WHERE codigo_merca = 'VT-2040';

INSERT INTO DUA00137 (mercaderia, usuario, numeracion, material_cape, caract_cape, tipo_cuero, terminacion, forro_cape, material_forro_cape, material_suela, caract_suela, plant_vista, material_plant_vista, m_e_plant_vista, plant_armado, material_plant_armado, caract_plant_armado, tacos, material_tacos, caract_tacos, forma_tacos, altura_tacos, forro_tacos, material_forro_tacos, desc_otros, material_otros, caract_otros, numEtiquetado, env_colectivo, env_individual)
SELECT codigo, 2, 1, 1, 2, 3, 1, 1, 4, 2, 1, 1, 1, 1, 0, -1, -1, 1, 2, 1, 3, 2, 0, -1, '', -1, -1, '', 1, 2
FROM D0000004 WHERE codigo_merca = 'VC-310';
