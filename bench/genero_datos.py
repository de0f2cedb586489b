"""Data of the import benchmarks, deterministic: the goods catalogue of 50 suppliers with their
generic DNI records (SQL for scripts/provision --extra-dua) and supplier workbooks (python3-xlsxwriter).
   genero_datos.py catalogo NCM_JSON OUT.sql [--articulos 200000]
   genero_datos.py libro NCM_JSON LINEAS OUT.xlsx [--hojas 10] [--limpio]
A workbook is of supplier 1 ("VELMORA PROVEEDOR 01"): mostly its known articles, some with another
position, new articles, unknown positions and origins; --limpio writes only lines that can be entered."""
import json
import re
import sys

PROVEEDORES = 50
PRIMER_CODIGO = 1001
PAISES = ["ARGENTINA", "BRASIL", "CHINA", "ALEMANIA", "JAPON", "URUGUAY", "ITALIA", "INDIA", "CHILE", "PARAGUAY"]
REFERENCIAS = ["P.R. CHINA", "BRAZIL", "VIETNAM"]


def posiciones(ncm_json):
    with open(ncm_json, encoding="utf-8") as f:
        entradas = json.load(f)["Nomenclaturas"]
    return sorted({e["Codigo"] + ".00" for e in entradas
                   if re.fullmatch(r"\d{4}\.\d\d\.\d\d", e["Codigo"]) and e["Data_Fim"].endswith("9999")})


def posicion_de(pos, prov, i):
    return pos[(prov * 7919 + i * 104729) % len(pos)]


def q(s):
    return "'" + s.replace("'", "''") + "'"


def catalogo(ncm_json, salida, articulos):
    pos = posiciones(ncm_json)
    por_prov = articulos // PROVEEDORES
    with open(salida, "w", encoding="utf-8") as out:
        for p in range(1, PROVEEDORES + 1):
            out.write("INSERT INTO D0000007 (codigo, nombre, pais, nivel, exceldua) VALUES (%d, 'VELMORA PROVEEDOR %02d', 76, 0, 1);\n"
                      % (PRIMER_CODIGO + p - 1, p))
        for p in range(1, PROVEEDORES + 1):
            cp = PRIMER_CODIGO + p - 1
            filas = []
            for i in range(por_prov):
                desc = "ARTICULO %d DEL PROVEEDOR %02d" % (i, p)
                filas.append("(%s, %d, %s, 'F', 'F', 'F', 2, 0.5, '--', %s, %s, %s, 0, 0)" % (
                    q("%s (P%02d-%06d)" % (desc, p, i)), cp, q(posicion_de(pos, p, i)), q("P%02d-%06d" % (p, i)),
                    q(desc), q(desc)))
                if len(filas) == 1000 or i == por_prov - 1:
                    out.write("INSERT INTO D0000004 (nombre, proveedor, posicion, analisis, latu, imesi, uc, peso, tnan, "
                              "codigo_merca, desc_dna, desc_dni, ocultar_nueva_fact, etiquetado_dec) VALUES\n"
                              + ",\n".join(filas) + ";\n")
                    filas = []
            # Generic DNI records: one name for some positions of the supplier's goods, two for others.
            gen = []
            for k in range(0, por_prov, 10):
                ncm = posicion_de(pos, p, k)
                gen.append("(0, %s, %d, %s)" % (q("GENERICO %d" % k), cp, q(ncm)))
                if k % 50 == 0:
                    gen.append("(0, %s, %d, %s)" % (q("GENERICO %d BIS" % k), cp, q(ncm)))
            out.write("INSERT INTO DUA00135 (mercaderia, nombre, proveedor, posicion) VALUES\n" + ",\n".join(gen) + ";\n")


def libro(ncm_json, lineas, salida, hojas, limpio):
    import xlsxwriter
    pos = posiciones(ncm_json)
    por_prov = 200000 // PROVEEDORES
    wb = xlsxwriter.Workbook(salida, {"constant_memory": True})
    por_hoja = [lineas // hojas + (1 if h < lineas % hojas else 0) for h in range(hojas)]
    n = 0
    for h, cuantas in enumerate(por_hoja):
        ws = wb.add_worksheet("B-%d-%02d" % (lineas, h + 1))
        ws.write_row(0, 0, ["Item", "NCM", "Codigo", "Descripcion", "Unidad", "Origen", "Acuerdo", "Precio unit.",
                            "Cantidad", "Valor"])
        for r in range(1, cuantas + 1):
            n += 1
            k = (n * 2654435761) % 1000
            i = (n * 7) % por_prov
            if k < 700 or limpio and k < 800:  # a known article of the supplier
                codigo = "P01-%06d" % i
                ncm = posicion_de(pos, 1, i)
                if not limpio and k < 50:
                    ncm = posicion_de(pos, 1, i + 1)  # the workbook says another position
            elif k < 950 or limpio:  # a new article
                codigo = "N%07d" % n
                ncm = posicion_de(pos, 7, n)
            else:  # a position that is not in the tariff
                codigo = "X%07d" % n
                ncm = "9999.99.99.00"
            if limpio:
                origen = PAISES[n % len(PAISES)] if n % 5 else REFERENCIAS[n % 2]
            else:
                origen = (PAISES[n % len(PAISES)] if n % 5 else REFERENCIAS[n % 3]) if n % 97 else "ATLANTIDA"
            ws.write_number(r, 0, r)
            ws.write_number(r, 1, int(ncm.replace(".", "")))
            ws.write_string(r, 2, codigo)
            ws.write_string(r, 3, "DESCRIPCION DEL ARTICULO %s" % codigo)
            ws.write_string(r, 4, "UN")
            ws.write_string(r, 5, origen)
            ws.write_string(r, 6, "MERCOSUR" if origen in ("ARGENTINA", "BRASIL", "PARAGUAY") else "")
            ws.write_number(r, 7, 1.25 + n % 17)
            ws.write_number(r, 8, 1 + n % 40)
            ws.write_number(r, 9, round((1 + n % 40) * (1.25 + n % 17), 2))
    wb.close()


def main(a):
    if a[0] == "catalogo":
        articulos = int(a[a.index("--articulos") + 1]) if "--articulos" in a else 200000
        catalogo(a[1], a[2], articulos)
    elif a[0] == "libro":
        hojas = int(a[a.index("--hojas") + 1]) if "--hojas" in a else 10
        libro(a[1], int(a[2]), a[3], hojas, "--limpio" in a)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
