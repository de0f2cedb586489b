-- VAT: basic rate 22 with an advance of 10, minimum rate 10 with an advance of 3.
INSERT INTO DUA00092a (tributo, fdesde, fhasta, desde, hasta, tipo, importe, minimo, maximo, reg, id, anticipo) VALUES
 (24, '20000101', '20400101', 0, 999999999999, 'P', 22, 0, 0, '99', 1, 10),
 (24, '20000101', '20400101', 0, 999999999999, 'P', 10, 0, 0, '99', 2, 3),
 (24, '20000101', '20400101', 0, 999999999999, 'P', 0, 0, 0, '99', 3, 0),
 (27, '20000101', '20400101', 0, 999999999999, 'F', 12, 0, 0, '99', 0, 0),
 (3, '20000101', '20400101', 0, 999999999999, 'P', 0.2, 5, 150, '99', 0, 0),
 (5, '20000101', '20400101', 0, 999999999999, 'P', 5, 0, 0, '10', 0, 0),
 (5, '20000101', '20400101', 0, 999999999999, 'P', 2, 0, 0, '99', 0, 0);

-- Goods entering a free-trade warehouse pay no service rate.
INSERT INTO DUA00205 (cod_tributo, desde, hasta, regimen, deposito, transporte, valor) VALUES
 (3, '20000101', '20400101', '20', 9999, 9999, 0),
 (5, '20000101', '20400101', '99', 1, 9999, 1);
