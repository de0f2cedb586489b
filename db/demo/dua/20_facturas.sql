-- One invoice of the demo workbook is stored already: its page cannot be entered again.
INSERT INTO D0000002 (numero, proveedor, fecha, condicion, condicion_dna, saldo, pago, lugar, gastos, flete, seguro, tipoval,
                      plaz_credi, porc_credi, proforma, financia, moneda)
SELECT 'FV-2026-0090', codigo, '2026-11-20', 'FOB', 'FOB', 'T', 3, 'SANTOS', 0, 0, 0, 1, 0, 0, 'F', 0, 2
FROM D0000007 WHERE nombre = 'VELMORA TEXTIL S.A.';
INSERT INTO D0000003 (factura, item, mercaderia, cantidad, unitario, a_incluir, a_deducir, estado, ano_manif, ad_carga,
                      doc_carga, regim_carga, origen, num_doc, conoc, tipo_manif, nro_manif, fecha, nro_conoc, linea, depo,
                      nro_stock, tipo_trans, dep_entr, items, ano_mov)
SELECT f.codigo, 1, m.codigo, 200, 5000, 0, 0, 10, 0, 0, 0, 0, 76, 0, '', '', '', '', '', '', '', '', '0', '', '', 0
FROM D0000002 f, D0000004 m WHERE f.numero = 'FV-2026-0090' AND m.codigo_merca = 'VT-1001';
