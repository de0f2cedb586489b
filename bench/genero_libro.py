"""Writes an invoice workbook of N lines (python3-xlsxwriter, constant memory): header, then rows
with a tariff code, article code, description, origin, Mercosur mark, quantity and value.
   genero_libro.py N OUT.xlsx"""
import sys
import xlsxwriter

n, salida = int(sys.argv[1]), sys.argv[2]
libro = xlsxwriter.Workbook(salida, {"constant_memory": True})
hoja = libro.add_worksheet("F-%d" % n)
hoja.write_row(0, 0, ["Item", "NCM", "Codigo", "Descripcion", "Fecha", "Origen", "Mercosur", "Unidad",
                      "Cantidad", "Valor"])
origenes = ["China", "Brasil", "Argentina", "Alemania", "Japon"]
for i in range(1, n + 1):
    hoja.write_number(i, 0, i)
    hoja.write_number(i, 1, 8517627700 + i % 97)
    hoja.write_string(i, 2, "ART-%06d" % i)
    hoja.write_string(i, 3, "Descripcion del articulo %d" % (i % 1000))
    hoja.write_number(i, 4, 45366 + i % 30)
    hoja.write_string(i, 5, origenes[i % 5])
    hoja.write_string(i, 6, "Mercosur" if i % 3 == 0 else "")
    hoja.write_string(i, 7, "u")
    hoja.write_number(i, 8, i % 50 + 0.5)
    hoja.write_number(i, 9, (i * 37) % 10000 / 100.0)
libro.close()
