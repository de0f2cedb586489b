"""A PDF invoice of N lines, 40 a page under repeated headings, as a billing system prints it.

    genero_pdf.py N OUT.pdf
"""
import sys

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

PRODUCTOS = [(6205200000, "VT-1001", "CAMISA DE ALGODON HOMBRE", "BRASIL", "MERCOSUR"),
             (6109100000, "VT-3001", "REMERA DE ALGODON HOMBRE", "CHINA", ""),
             (6205300000, "VT-1002", "CAMISA SINTETICA", "ARGENTINA", "MERCOSUR"),
             (6203420000, "VT-2001", "PANTALON DE ALGODON", "URUGUAY", ""),
             (6211200000, "VT-3010", "CONJUNTO DE ESQUI", "CHINA", "")]
TITULOS = ["Item", "NCM", "Codigo", "Descripcion", "Origen", "Acuerdo", "Cantidad", "Valor"]
X = [12, 24, 46, 68, 120, 142, 165, 180]


def cifra(v):
    return f"{v:,.2f}".replace(",", " ").replace(".", ",")


def main():
    n, salida = int(sys.argv[1]), sys.argv[2]
    c = canvas.Canvas(salida, pagesize=A4)
    paginas = (n + 39) // 40
    for p in range(paginas):
        c.setFont("Helvetica-Bold", 11)
        c.drawString(12 * mm, 285 * mm, "VELMORA TEXTIL S.A.   Factura N° FV-9000")
        c.setFont("Helvetica-Bold", 7)
        for k, t in enumerate(TITULOS):
            c.drawString(X[k] * mm, 272 * mm, t)
        c.setFont("Helvetica", 7)
        y = 265 * mm
        for i in range(p * 40, min(n, p * 40 + 40)):
            ncm, codigo, desc, origen, acuerdo = PRODUCTOS[i % len(PRODUCTOS)]
            cantidad = 1 + (i * 7) % 90
            valor = cantidad * (10 + (i * 13) % 97 + 0.25 * (i % 4))
            fila = [str(i + 1), str(ncm), f"{codigo}-{i + 1}", desc, origen, acuerdo]
            for k, t in enumerate(fila):
                c.drawString(X[k] * mm, y, t)
            c.drawRightString(176 * mm, y, str(cantidad))
            c.drawRightString(198 * mm, y, cifra(valor))
            y -= 6 * mm
        c.drawRightString(198 * mm, 10 * mm, f"Página {p + 1} de {paginas}")
        c.showPage()
    c.save()


main()
