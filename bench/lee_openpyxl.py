"""openpyxl in read-only mode reading every cell of every worksheet; prints best ms of N runs."""
import sys
import time
import openpyxl

mejor = None
for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 3):
    t = time.perf_counter()
    libro = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
    celdas = 0
    for hoja in libro.worksheets:
        for fila in hoja.iter_rows(values_only=True):
            for v in fila:
                celdas += 1
                str(v) if v is not None else ""
    libro.close()
    ms = (time.perf_counter() - t) * 1000
    mejor = ms if mejor is None else min(mejor, ms)
print("%.3f %d" % (mejor, celdas))
