"""Writes a one-sheet invoice workbook of N lines straight as XML (no library): numbers, dates
(a date style), shared strings and inline strings, as business systems export them.
   genero_hoja.py N OUT.xlsx"""
import sys
import zipfile

n, salida = int(sys.argv[1]), sys.argv[2]
origenes = ["China", "Brasil", "Argentina", "Alemania", "Japon"]
compartidas = ["Descripcion del articulo %d" % i for i in range(1000)] + origenes + ["Mercosur"]
indice = {s: i for i, s in enumerate(compartidas)}


def columna(c):
    return "ABCDEFGHIJ"[c]


def filas():
    encabezado = ["Item", "NCM", "Codigo", "Descripcion", "Fecha", "Origen", "Mercosur", "Unidad",
                  "Cantidad", "Valor"]
    yield '<row r="1">' + "".join(
        '<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>' % (columna(c), t) for c, t in enumerate(encabezado)
    ) + "</row>"
    for i in range(1, n + 1):
        r = i + 1
        celdas = [
            '<c r="A%d"><v>%d</v></c>' % (r, i),
            '<c r="B%d"><v>%d</v></c>' % (r, 8517627700 + i % 97),
            '<c r="C%d" t="inlineStr"><is><t>ART-%06d</t></is></c>' % (r, i),
            '<c r="D%d" t="s"><v>%d</v></c>' % (r, indice["Descripcion del articulo %d" % (i % 1000)]),
            '<c r="E%d" s="1"><v>%d</v></c>' % (r, 45366 + i % 30),
            '<c r="F%d" t="s"><v>%d</v></c>' % (r, indice[origenes[i % 5]]),
        ]
        if i % 3 == 0:
            celdas.append('<c r="G%d" t="s"><v>%d</v></c>' % (r, indice["Mercosur"]))
        celdas += [
            '<c r="H%d" t="inlineStr"><is><t>u</t></is></c>' % r,
            '<c r="I%d"><v>%s</v></c>' % (r, repr(i % 50 + 0.5)),
            '<c r="J%d"><v>%s</v></c>' % (r, repr((i * 37) % 10000 / 100.0)),
        ]
        yield '<row r="%d">' % r + "".join(celdas) + "</row>"


NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
with zipfile.ZipFile(salida, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr("_rels/.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % REL)
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
               '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/></Relationships>' % (REL, REL, REL))
    z.writestr("xl/workbook.xml",
               '<workbook %s xmlns:r="%s"><sheets><sheet name="F-%d" sheetId="1" r:id="rId1"/></sheets>'
               "</workbook>" % (NS, REL, n))
    z.writestr("xl/styles.xml",
               '<styleSheet %s><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>' % NS)
    z.writestr("xl/sharedStrings.xml",
               '<sst %s count="%d" uniqueCount="%d">' % (NS, len(compartidas), len(compartidas))
               + "".join("<si><t>%s</t></si>" % s for s in compartidas) + "</sst>")
    with z.open("xl/worksheets/sheet1.xml", "w") as hoja:
        hoja.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet %s>'
                    '<dimension ref="A1:J%d"/><sheetData>' % (NS, n + 1)).encode())
        bloque = []
        for f in filas():
            bloque.append(f)
            if len(bloque) >= 1000:
                hoja.write("".join(bloque).encode())
                bloque = []
        hoja.write(("".join(bloque) + "</sheetData></worksheet>").encode())
