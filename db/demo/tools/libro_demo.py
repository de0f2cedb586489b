#!/usr/bin/python3
"""Writes db/demo/velmora_demo.xlsx, the demo supplier's invoice workbook, with openpyxl.

One worksheet per invoice; row 1 is the header; columns B (tariff code), C (article code),
D (description), F (origin), G (Mercosur mark), I (quantity) and J (value) are the ones the
import reads. The invoices show every line status on the demo databases:
  FV-2026-0101  clean: new goods, known goods, an origin by reference word, an eight-digit code
  FV-2026-0102  a changed position, an expired position, an unknown origin, a Mercosur line
  FV-2026-0090  already stored in the demo database
Run: /usr/bin/python3 db/demo/tools/libro_demo.py (needs Debian's python3-openpyxl).
"""
import os
from openpyxl import Workbook
from openpyxl.styles import Font, PatternFill

HEADER = ["Item", "NCM", "Codigo", "Descripcion", "Unidad", "Origen", "Acuerdo", "Precio unit.", "Cantidad", "Valor"]

FACTURAS = {
    "FV-2026-0101": [
        (6109100000, "VT-3001", "REMERA DE ALGODON HOMBRE", "UN", "CHINA", "", 120, 1440.00),
        (6205200000, "VT-1001", "CAMISA DE ALGODON HOMBRE", "UN", "BRASIL", "MERCOSUR", 50, 1250.50),
        (6110200000, "VT-3002", "BUZO DE ALGODON CON CAPUCHA", "UN", "P.R. CHINA", "", 30, 612.30),
        (61091000, "VT-3003", "REMERA DE ALGODON NINO", "UN", "VIETNAM", "", 200, 980.00),
    ],
    "FV-2026-0102": [
        (6205300000, "VT-1001", "CAMISA DE ALGODON HOMBRE", "UN", "BRASIL", "Mercosur", 20, 500.20),
        (6211200000, "VT-3010", "CONJUNTO DE ESQUI", "UN", "CHINA", "", 5, 410.00),
        (6203430000, "VT-3011", "PANTALON DE POLIESTER", "UN", "ATLANTIDA", "", 40, 880.00),
        (6110110000, "VT-3012", "SWEATER DE LANA", "UN", "ARGENTINA", "merco", 15, 1125.75),
    ],
    "FV-2026-0090": [
        (6205200000, "VT-1001", "CAMISA DE ALGODON HOMBRE", "UN", "BRASIL", "MERCOSUR", 200, 5000.00),
    ],
}


def main():
    wb = Workbook()
    wb.remove(wb.active)
    bold = Font(bold=True)
    fill = PatternFill("solid", fgColor="DDE7F3")
    for nombre, lineas in FACTURAS.items():
        ws = wb.create_sheet(nombre)
        ws.append(HEADER)
        for c in ws[1]:
            c.font, c.fill = bold, fill
        for i, (ncm, cod, desc, uni, origen, acuerdo, cant, valor) in enumerate(lineas, start=1):
            ws.append([i, ncm, cod, desc, uni, origen, acuerdo, round(valor / cant, 4), cant, valor])
        for col, width in zip("ABCDEFGHIJ", (6, 13, 10, 34, 8, 14, 11, 12, 10, 12)):
            ws.column_dimensions[col].width = width
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "velmora_demo.xlsx")
    wb.save(out)
    print(os.path.normpath(out))


if __name__ == "__main__":
    main()
