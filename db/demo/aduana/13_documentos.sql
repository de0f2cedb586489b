INSERT INTO DUA00038 (codigo, nombre, tipo, cer_tipo, cer_forma, correccion, documentos, vuce, imagen, valor, origen, factura, parcial) VALUES
 ('FACT', 'FACTURA COMERCIAL', 1, 0, 0, 1, 1, 0, 1, '', 0, 1, 0),
 ('FPRO', 'FACTURA PROFORMA', 1, 0, 0, 1, 1, 0, 2, '', 0, 1, 0),
 ('CONC', 'CONOCIMIENTO DE EMBARQUE', 1, 0, 0, 1, 1, 0, 1, '', 0, 0, 0),
 ('CRT', 'CARTA DE PORTE INTERNACIONAL', 1, 0, 0, 1, 1, 0, 1, '', 0, 0, 0),
 ('GUIA', 'GUIA AEREA', 1, 0, 0, 1, 1, 0, 1, '', 0, 0, 0),
 ('LEMP', 'LISTA DE EMPAQUE', 10, 0, 0, 0, 1, 0, 2, '', 0, 0, 0),
 ('FLET', 'FACTURA DE FLETE', 0, 0, 0, 1, 1, 0, 2, 'F', 0, 0, 0),
 ('SEGU', 'POLIZA DE SEGURO', 0, 0, 0, 1, 1, 0, 2, 'S', 0, 0, 0),
 ('GAST', 'FACTURA DE GASTOS', 0, 0, 0, 1, 1, 0, 2, 'G', 0, 0, 0),
 ('COMS', 'CERTIFICADO DE ORIGEN MERCOSUR', 2, 1, 1, 0, 1, 0, 1, '', 1, 0, 1),
 ('COAL', 'CERTIFICADO DE ORIGEN ALADI', 2, 1, 2, 0, 1, 0, 1, '', 1, 0, 1),
 ('CFIT', 'CERTIFICADO FITOSANITARIO', 3, 2, 1, 0, 1, 1, 1, '', 0, 0, 0),
 ('CSAN', 'CERTIFICADO SANITARIO', 3, 2, 2, 0, 1, 1, 1, '', 0, 0, 0),
 ('LIMP', 'LICENCIA DE IMPORTACION', 3, 3, 1, 0, 1, 1, 0, '', 0, 0, 1);

INSERT INTO DUA00181 (codigo, desde, hasta, tipo_unid) VALUES
 ('FACT', '20000101', '20400101', 5),
 ('COMS', '20000101', '20400101', 11),
 ('COAL', '20000101', '20400101', 11);
