-- Words the demo suppliers write for some countries in their workbooks.
INSERT INTO DUA00007R (codigo, referencia) VALUES (156, 'P.R. CHINA');
INSERT INTO DUA00007R (codigo, referencia) VALUES (76, 'BRAZIL');
INSERT INTO DUA00007R (codigo, referencia) VALUES (704, 'VIETNAM');
