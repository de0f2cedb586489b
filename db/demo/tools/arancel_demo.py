#!/usr/bin/env python3
"""Writes the demo tariff of the "ADUANA" database: db/demo/aduana/40_arancel.sql (positions,
openings, rates, consular exceptions, substitute agreements) and 41_glosas.sql (texts and
alphabetical index). The texts below are this project's own; run from anywhere:

    python3 db/demo/tools/arancel_demo.py
"""
import os
import textwrap

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "aduana")

SIEMPRE = ("20200101", "20401231")
VENCIDO = ("20150101", "20211231")   # no longer in force
FUTURO = ("20270701", "20401231")    # not yet in force
ANTERIOR = ("20150101", "20241231")  # replaced by the window below
ACTUAL = ("20250101", "20401231")

KG, UNIDAD, PAR = 10, 11, 13


def ap(tnan="00", aec=0.0, ez=None, iz=0.0, bki="", consular=5.0, uvf=KG, iva=22.0, imesi=(0.0, 0.0, 0.0),
       factor=0.0, aper_imesi=0, cofis=0.0, ant_cofis=0.0, nota="", ficto=0.0, ficto_iva=0.0, uvf_ficto=0,
       aplantiva="N", valantiva=0.0, base="Dec. 329/022", timesicon="N", irae=0.0, vig=SIEMPRE):
    return dict(tnan=tnan, aec=aec, ez=aec if ez is None else ez, iz=iz, bki=bki, consular=consular, uvf=uvf,
                iva=iva, imesi=imesi, factor=factor, aper_imesi=aper_imesi, cofis=cofis, ant_cofis=ant_cofis,
                nota=nota, ficto=ficto, ficto_iva=ficto_iva, uvf_ficto=uvf_ficto, aplantiva=aplantiva,
                valantiva=valantiva, base=base, timesicon=timesicon, irae=irae, vig=vig)


# (pos, text, validity of the text, openings of a full position)
ARANCEL = [
    # ---- an agricultural chapter ----
    ("08", "Frutas y frutos comestibles; cortezas de agrios (citricos), melones o sandias.", SIEMPRE, []),
    ("0803", "Bananas, incluidos los platanos para cocinar, frescas o secas.", SIEMPRE, []),
    ("0803.10.00.00", "- Platanos para cocinar", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0803.90.00.00", "- Las demas", SIEMPRE,
     [ap("10", aec=10, iva=10, nota="Bananas frescas"), ap("20", aec=10, iva=10, nota="Bananas secas")]),
    ("0805", "Agrios (citricos) frescos o secos.", SIEMPRE, []),
    ("0805.10.00.00", "- Naranjas", SIEMPRE,
     [ap(aec=10, iva=10, vig=ANTERIOR, base="Dec. 140/014"),
      ap(aec=8, iva=10, vig=ACTUAL, base="Dec. 402/024", nota="Tasa rebajada desde 2025")]),
    ("0805.2", "- Mandarinas (incluidas las tangerinas y satsumas); clementinas, wilkings e hibridos "
               "similares de agrios (citricos):", SIEMPRE, []),
    ("0805.21.00.00", "-- Mandarinas (incluidas las tangerinas y satsumas)", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0805.22.00.00", "-- Clementinas", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0805.29.00.00", "-- Los demas", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0805.50.00.00", "- Limones y limas", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0806", "Uvas, frescas o secas, incluidas las pasas.", SIEMPRE, []),
    ("0806.10.00.00", "- Frescas", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0806.20.00.00", "- Secas, incluidas las pasas", SIEMPRE, [ap(aec=10, iva=10, irae=3)]),
    ("0808", "Manzanas, peras y membrillos, frescos.", SIEMPRE, []),
    ("0808.10.00.00", "- Manzanas", SIEMPRE,
     [ap("10", aec=10, iva=10, nota="A granel"),
      ap("20", aec=10, iva=10, iz=2, nota="En envases de contenido neto inferior o igual a 2 kg")]),
    ("0808.30.00.00", "- Peras", SIEMPRE, [ap(aec=10, iva=10)]),
    ("0808.40.00.00", "- Membrillos", SIEMPRE, [ap(aec=10, iva=10)]),
    # ---- knitted garments ----
    ("61", "Prendas y complementos (accesorios) de vestir, de punto.", SIEMPRE, []),
    ("6105", "Camisas de punto para hombres o niños.", SIEMPRE, []),
    ("6105.10.00.00", "- De algodon", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6105.20", "- De fibras sinteticas o artificiales:", SIEMPRE, []),
    ("6105.20.10.00", "-- De fibras sinteticas", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6105.20.90.00", "-- Las demas", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6105.90.00.00", "- De las demas materias textiles", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    ("6109", "Camisetas de manga corta (T-shirts) y camisetas interiores, de punto.", SIEMPRE, []),
    ("6109.10.00.00", "- De algodon", SIEMPRE,
     [ap(aec=35, uvf=UNIDAD, irae=3, nota="Sujeto a valores minimos de importacion",
         ficto=4.5, ficto_iva=4.5, uvf_ficto=UNIDAD, aplantiva="S", valantiva=10)]),
    ("6109.90.00.00", "- De las demas materias textiles", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6110", "Sueteres (jerseys), pulloveres, cardiganes, chalecos y articulos similares, de punto.",
     SIEMPRE, []),
    ("6110.1", "- De lana o pelo fino:", SIEMPRE, []),
    ("6110.11.00.00", "-- De lana", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    ("6110.12.00.00", "-- De cabra de Cachemira", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    ("6110.20.00.00", "- De algodon", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6110.30.00.00", "- De fibras sinteticas o artificiales", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    # ---- garments, not knitted ----
    ("62", "Prendas y complementos (accesorios) de vestir, excepto los de punto.", SIEMPRE, []),
    ("6203", "Trajes, conjuntos, chaquetas, pantalones largos, pantalones con peto, pantalones cortos "
             "y shorts (excepto de baño), para hombres o niños.", SIEMPRE, []),
    ("6203.4", "- Pantalones largos, pantalones con peto, pantalones cortos y shorts:", SIEMPRE, []),
    ("6203.42.00.00", "-- De algodon", SIEMPRE,
     [ap("10", aec=35, uvf=UNIDAD, nota="De tejido de mezclilla (denim)", irae=3),
      ap("90", aec=35, uvf=UNIDAD, nota="Los demas", irae=3)]),
    ("6203.43.00.00", "-- De fibras sinteticas", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    ("6205", "Camisas para hombres o niños.", SIEMPRE, []),
    ("6205.20.00.00", "- De algodon", SIEMPRE, [ap(aec=35, uvf=UNIDAD, irae=3)]),
    ("6205.30.00.00", "- De fibras sinteticas o artificiales", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    ("6211", "Conjuntos de abrigo para entrenamiento o deporte, monos (overoles) y conjuntos de esqui, "
             "y trajes y pantalones cortos de baño; las demas prendas de vestir.", SIEMPRE, []),
    ("6211.20.00.00", "- Monos (overoles) y conjuntos de esqui", VENCIDO, [ap(aec=35, uvf=UNIDAD, vig=VENCIDO)]),
    ("6211.4", "- Las demas prendas de vestir, para mujeres o ninas:", SIEMPRE, []),
    ("6211.42.00.00", "-- De algodon", SIEMPRE, [ap(aec=35, uvf=UNIDAD)]),
    # ---- footwear ----
    ("64", "Calzado, polainas y articulos analogos; partes de estos articulos.", SIEMPRE, []),
    ("6402", "Los demas calzados con suela y parte superior de caucho o plastico.", SIEMPRE, []),
    ("6402.1", "- Calzado de deporte:", SIEMPRE, []),
    ("6402.19.00.00", "-- Los demas", SIEMPRE, [ap(aec=35, uvf=PAR)]),
    ("6402.20.00.00", "- Calzado con la parte superior de tiras o bridas fijadas a la suela por tetones "
                      "(espigas)", SIEMPRE, [ap(aec=35, uvf=PAR)]),
    ("6402.9", "- Los demas calzados:", SIEMPRE, []),
    ("6402.91", "-- Que cubran el tobillo:", SIEMPRE, []),
    ("6402.91.10.00", "--- Con puntera protectora de metal", SIEMPRE, [ap(aec=20, uvf=PAR, bki="BK")]),
    ("6402.91.90.00", "--- Los demas", SIEMPRE, [ap(aec=35, uvf=PAR)]),
    ("6402.99.00.00", "-- Los demas", SIEMPRE,
     [ap("10", aec=35, uvf=PAR, nota="Sandalias y chancletas"), ap("90", aec=35, uvf=PAR)]),
    ("6403", "Calzado con suela de caucho, plastico, cuero natural o regenerado y parte superior de "
             "cuero natural.", SIEMPRE, []),
    ("6403.9", "- Los demas calzados:", SIEMPRE, []),
    ("6403.91.00.00", "-- Que cubran el tobillo", SIEMPRE, [ap(aec=35, uvf=PAR, irae=3)]),
    ("6403.99.00.00", "-- Los demas", SIEMPRE, [ap(aec=35, uvf=PAR, irae=3)]),
    ("6404", "Calzado con suela de caucho, plastico, cuero natural o regenerado y parte superior de "
             "materia textil.", SIEMPRE, []),
    ("6404.1", "- Calzado con suela de caucho o plastico:", SIEMPRE, []),
    ("6404.11.00.00", "-- Calzado de deporte; calzado de tenis, baloncesto, gimnasia, entrenamiento y "
                      "calzados similares", SIEMPRE, [ap(aec=35, uvf=PAR)]),
    ("6404.19.00.00", "-- Los demas", SIEMPRE, [ap(aec=35, uvf=PAR)]),
    # ---- machinery ----
    ("84", "Reactores nucleares, calderas, maquinas, aparatos y artefactos mecanicos; partes de estas "
           "maquinas o aparatos.", SIEMPRE, []),
    ("8414", "Bombas de aire o de vacio, compresores de aire u otros gases y ventiladores; campanas "
             "aspirantes para extraccion o reciclado, con ventilador incorporado.", SIEMPRE, []),
    ("8414.5", "- Ventiladores:", SIEMPRE, []),
    ("8414.51", "-- Ventiladores de mesa, pie, pared, cielo raso, techo o ventana, con motor electrico "
                "incorporado de potencia inferior o igual a 125 W:", SIEMPRE, []),
    ("8414.51.10.00", "--- De techo", SIEMPRE, [ap(aec=20, uvf=UNIDAD)]),
    ("8414.51.90.00", "--- Los demas", SIEMPRE, [ap(aec=20, uvf=UNIDAD)]),
    ("8415", "Maquinas y aparatos para acondicionamiento de aire que comprendan un ventilador con motor "
             "y los dispositivos adecuados para modificar la temperatura y la humedad.", SIEMPRE, []),
    ("8415.10", "- De los tipos diseñados para ser montados sobre una ventana, pared, techo o suelo, "
                "formando un solo cuerpo o del tipo sistema de elementos separados (split-system):",
     SIEMPRE, []),
    ("8415.10.11.00", "-- Con capacidad inferior o igual a 30.000 frigorias/hora", SIEMPRE,
     [ap(aec=18, uvf=UNIDAD, imesi=(10, 0, 0), factor=1, aper_imesi=3, timesicon="S",
         nota="Sujeto a IMESI", base="Ley 18.083")]),
    ("8415.10.19.00", "-- Los demas", SIEMPRE, [ap(aec=18, uvf=UNIDAD)]),
    ("8471", "Maquinas automaticas para tratamiento o procesamiento de datos y sus unidades; lectores "
             "magneticos u opticos, maquinas para registro de datos sobre soporte en forma codificada "
             "y maquinas para tratamiento o procesamiento de estos datos, no expresados ni comprendidos "
             "en otra parte.", SIEMPRE, []),
    ("8471.30", "- Maquinas automaticas para tratamiento o procesamiento de datos, portatiles, de peso "
                "inferior o igual a 10 kg, que esten constituidas, al menos, por una unidad central de "
                "proceso, un teclado y un visualizador:", SIEMPRE, []),
    ("8471.30.1", "-- De peso inferior a 3,5 kg:", SIEMPRE, []),
    ("8471.30.12.00", "--- Con pantalla de area inferior a 140 cm2", SIEMPRE,
     [ap(aec=16, ez=0, uvf=UNIDAD, bki="BIT", base="Dec. 312/018")]),
    ("8471.30.19.00", "--- Las demas", SIEMPRE,
     [ap("00", aec=16, ez=0, uvf=UNIDAD, bki="BIT", base="Dec. 312/018"),
      ap("01", aec=16, ez=12.5, iz=0, uvf=UNIDAD, bki="BIT", nota="Con tarjeta de red inalambrica incorporada"),
      ap("02", aec=16, ez=16, iz=2, uvf=UNIDAD, bki="BIT", nota="Reacondicionadas")]),
    ("8471.30.90.00", "-- Las demas", SIEMPRE, [ap(aec=16, ez=8, uvf=UNIDAD, bki="BIT")]),
    ("8471.60", "- Unidades de entrada o salida, aunque incluyan unidades de memoria en la misma "
                "envoltura:", SIEMPRE, []),
    ("8471.60.52.00", "-- Teclados", SIEMPRE, [ap(aec=14, uvf=UNIDAD, bki="BIT")]),
    ("8471.60.53.00", "-- Dispositivos apuntadores, tales como raton (mouse), bola o lapiz", SIEMPRE,
     [ap(aec=14, uvf=UNIDAD, bki="BIT")]),
    # ---- electrical equipment ----
    ("85", "Maquinas, aparatos y material electrico, y sus partes; aparatos de grabacion o reproduccion "
           "de sonido, aparatos de grabacion o reproduccion de imagen y sonido en television, y las "
           "partes y accesorios de estos aparatos.", SIEMPRE, []),
    ("8507", "Acumuladores electricos, incluidos sus separadores, aunque sean cuadrados o rectangulares.",
     SIEMPRE, []),
    ("8507.60.00.00", "- De iones de litio", SIEMPRE, [ap(aec=18, uvf=UNIDAD)]),
    ("8507.60.10.00", "-- De litio-hierro-fosfato, para almacenamiento de energia", FUTURO,
     [ap(aec=2, uvf=UNIDAD, bki="BK", vig=FUTURO, base="Dec. 215/026")]),
    ("8516", "Calentadores electricos de agua de calentamiento instantaneo o acumulacion y calentadores "
             "electricos de inmersion; aparatos electricos para calefaccion de espacios o suelos; "
             "aparatos electrotermicos para el cuidado del cabello; planchas electricas.", SIEMPRE, []),
    ("8516.10.00.00", "- Calentadores electricos de agua de calentamiento instantaneo o acumulacion y "
                      "calentadores electricos de inmersion", SIEMPRE, [ap(aec=20, uvf=UNIDAD)]),
    ("8516.3", "- Aparatos electrotermicos para el cuidado del cabello o para secar las manos:", SIEMPRE, []),
    ("8516.31.00.00", "-- Secadores para el cabello", SIEMPRE, [ap(aec=20, uvf=UNIDAD)]),
    ("8516.40.00.00", "- Planchas electricas", SIEMPRE, [ap(aec=20, uvf=UNIDAD)]),
    ("8517", "Telefonos, incluidos los telefonos inteligentes y demas telefonos moviles (celulares) y "
             "los de otras redes inalambricas; los demas aparatos de emision, transmision o recepcion "
             "de voz, imagen u otros datos.", SIEMPRE, []),
    ("8517.1", "- Telefonos, incluidos los telefonos inteligentes y demas telefonos moviles (celulares) "
               "y los de otras redes inalambricas:", SIEMPRE, []),
    ("8517.11.00.00", "-- Telefonos de auricular inalambrico combinado con microfono", SIEMPRE,
     [ap(aec=16, uvf=UNIDAD, bki="BIT")]),
    ("8517.12.00.00", "-- Telefonos moviles (celulares) y los de otras redes inalambricas", VENCIDO,
     [ap(aec=16, uvf=UNIDAD, bki="BIT", vig=VENCIDO)]),
    ("8517.13.00.00", "-- Telefonos inteligentes", ("20220101", "20401231"),
     [ap(aec=16, ez=0, uvf=UNIDAD, bki="BIT", vig=("20220101", "20401231"), base="Dec. 370/021")]),
    ("8517.14.00.00", "-- Los demas telefonos moviles (celulares) y los de otras redes inalambricas",
     ("20220101", "20401231"), [ap(aec=16, ez=0, uvf=UNIDAD, bki="BIT", vig=("20220101", "20401231"))]),
    ("8517.6", "- Los demas aparatos para emision, transmision o recepcion de voz, imagen u otros "
               "datos, incluidos los de comunicacion en redes con o sin cable:", SIEMPRE, []),
    ("8517.62", "-- Aparatos para la recepcion, conversion y transmision o regeneracion de voz, imagen u "
                "otros datos, incluidos los de conmutacion y encaminamiento:", SIEMPRE, []),
    ("8517.62.41.00", "--- Modems", SIEMPRE, [ap(aec=16, ez=2, uvf=UNIDAD, bki="BIT")]),
    ("8517.62.77.00", "--- Transceptores digitales de radio para redes locales inalambricas", SIEMPRE,
     [ap(aec=16, ez=12.5, uvf=UNIDAD, bki="BIT"), ap("10", aec=16, ez=6, uvf=UNIDAD, bki="BIT",
                                                     nota="Para uso industrial")]),
    ("8528", "Monitores y proyectores, que no incorporen aparato receptor de television; aparatos "
             "receptores de television, incluso con aparato receptor de radiodifusion o grabacion o "
             "reproduccion de sonido o imagen incorporado.", SIEMPRE, []),
    ("8528.7", "- Aparatos receptores de television, incluso con aparato receptor de radiodifusion o "
               "grabacion o reproduccion de sonido o imagen incorporado:", SIEMPRE, []),
    ("8528.72.00.00", "-- Los demas, en colores", SIEMPRE,
     [ap(aec=20, uvf=UNIDAD, vig=ANTERIOR), ap(aec=18, uvf=UNIDAD, vig=ACTUAL, base="Dec. 402/024")]),
]

# Index entries: (position, entry)
INDICE = [
    ("0803.90.00.00", "BANANAS FRESCAS"), ("0803.90.00.00", "BANANAS SECAS"),
    ("0803.10.00.00", "PLATANOS PARA COCINAR"),
    ("0805.10.00.00", "NARANJAS"), ("0805.21.00.00", "MANDARINAS"), ("0805.21.00.00", "TANGERINAS"),
    ("0805.22.00.00", "CLEMENTINAS"), ("0805.50.00.00", "LIMONES"), ("0805.50.00.00", "LIMAS"),
    ("0806.10.00.00", "UVAS FRESCAS"), ("0806.20.00.00", "PASAS DE UVA"),
    ("0808.10.00.00", "MANZANAS"), ("0808.30.00.00", "PERAS"), ("0808.40.00.00", "MEMBRILLOS"),
    ("6105.10.00.00", "CAMISAS DE PUNTO DE ALGODON"), ("6109.10.00.00", "CAMISETAS DE ALGODON"),
    ("6109.10.00.00", "REMERAS DE ALGODON"), ("6109.90.00.00", "REMERAS DE FIBRAS SINTETICAS"),
    ("6110.11.00.00", "BUZOS DE LANA"), ("6110.12.00.00", "SUETERES DE CACHEMIRA"),
    ("6110.20.00.00", "BUZOS DE ALGODON"), ("6203.42.00.00", "PANTALONES DE ALGODON"),
    ("6203.42.00.00", "JEANS"), ("6205.20.00.00", "CAMISAS DE ALGODON"),
    ("6211.20.00.00", "MONOS DE ESQUI"), ("6402.19.00.00", "CALZADO DE DEPORTE DE PLASTICO"),
    ("6402.99.00.00", "SANDALIAS DE PLASTICO"), ("6402.99.00.00", "CHANCLETAS"),
    ("6402.91.10.00", "BOTAS DE SEGURIDAD"), ("6403.91.00.00", "BOTAS DE CUERO"),
    ("6404.11.00.00", "CHAMPIONES"), ("6404.11.00.00", "CALZADO DE TENIS"),
    ("8414.51.10.00", "VENTILADORES DE TECHO"), ("8414.51.90.00", "VENTILADORES DE PIE"),
    ("8415.10.11.00", "ACONDICIONADORES DE AIRE SPLIT"), ("8471.30.12.00", "COMPUTADORAS PORTATILES"),
    ("8471.30.19.00", "COMPUTADORAS PORTATILES REACONDICIONADAS"), ("8471.60.52.00", "TECLADOS"),
    ("8471.60.53.00", "RATON (MOUSE)"), ("8507.60.00.00", "BATERIAS DE LITIO"),
    ("8516.10.00.00", "CALEFONES"), ("8516.31.00.00", "SECADORES DE PELO"),
    ("8516.40.00.00", "PLANCHAS ELECTRICAS"), ("8517.13.00.00", "TELEFONOS CELULARES INTELIGENTES"),
    ("8517.14.00.00", "TELEFONOS CELULARES"), ("8517.11.00.00", "TELEFONOS INALAMBRICOS"),
    ("8517.62.41.00", "MODEMS"), ("8517.62.77.00", "ROUTERS INALAMBRICOS"),
    ("8528.72.00.00", "TELEVISORES"),
]

# Substitute agreements: (cod_acu, cod_exo, cod_ref, window)
SUSTITUTOS = [
    (310, 0, 311, ("20100101", "20191231")),
    (310, 0, 312, ("20200101", "20401231")),
]

# Consular fee exceptions (tax 20): (position, opening, agreement, window, rate)
EXCEPCIONES = [
    # Mercosur origin: no consular fee, under the agreement that replaces 310 today...
    ("9999.99.99.99", "", 312, ("20200101", "20401231"), 0),
    # ...except knitted cotton T-shirts, and the replaced agreement of earlier years.
    ("6109.10.00.00", "00", 312, ("20200101", "20401231"), 1.5),
    ("9999.99.99.99", "", 311, ("20100101", "20191231"), 2),
    # Extra-zone: computers and smartphones pay none; a general reduction that has expired.
    ("8471.30.12.00", "00", 9999, SIEMPRE, 0),
    ("8471.30.19.00", "01", 9999, SIEMPRE, 0),
    ("8517.13.00.00", "00", 9999, ("20220101", "20401231"), 0),
    ("9999.99.99.99", "", 9999, ("20150101", "20191231"), 3),
]


def q(s):
    return "'" + str(s).replace("'", "''") + "'"


def num(x):
    return ("%.4f" % x).rstrip("0").rstrip(".")


def lineas(texto):
    return textwrap.wrap(texto, 70)


def main():
    posiciones = [p for p, _, _, _ in ARANCEL]
    assert len(posiciones) == len(set(posiciones)), "repeated position text"
    for p, _ in INDICE:
        assert p in posiciones and len(p) == 13, p

    with open(os.path.join(OUT, "40_arancel.sql"), "w", encoding="utf-8") as f:
        f.write("-- Demo tariff, written by db/demo/tools/arancel_demo.py.\n")
        f.write("INSERT INTO DUA00050 (cnan, tnan, desde, hasta, vaec, vtga_ez, vtga_iz, tbki, consular, uvf, "
                "TASA_IMESI, TAS_IME_AD, TAS_IME_SO, factor_ime, viva, aper_imesi, cofis, ant_cofis, dobs, "
                "ficto_imesi, ficto_iva, uvf_ficto, APLANTIVA, VALANTIVA, baselegal, timesicon, antic_irae) VALUES\n")
        filas = []
        for pos, _, _, aperturas in ARANCEL:
            for a in aperturas:
                assert len(pos) == 13, pos
                filas.append(" (" + ", ".join([
                    q(pos), q(a["tnan"]), q(a["vig"][0]), q(a["vig"][1]), num(a["aec"]), num(a["ez"]),
                    num(a["iz"]), q(a["bki"]), num(a["consular"]), str(a["uvf"]), num(a["imesi"][0]),
                    num(a["imesi"][1]), num(a["imesi"][2]), num(a["factor"]), num(a["iva"]),
                    str(a["aper_imesi"]), num(a["cofis"]), num(a["ant_cofis"]), q(a["nota"]), num(a["ficto"]),
                    num(a["ficto_iva"]), str(a["uvf_ficto"]), q(a["aplantiva"]), num(a["valantiva"]),
                    q(a["base"]), q(a["timesicon"]), num(a["irae"])]) + ")")
        f.write(",\n".join(filas) + ";\n\n")
        f.write("INSERT INTO DUA00213 (cod_acu, cod_exo, cod_ref, desde, hasta) VALUES\n")
        f.write(",\n".join(" (%d, %d, %d, %s, %s)" % (a, e, r, q(v[0]), q(v[1])) for a, e, r, v in SUSTITUTOS)
                + ";\n\n")
        f.write("INSERT INTO DUA00187 (tributo, posicion, apertura, codi_lib, desde, hasta, tasa) VALUES\n")
        f.write(",\n".join(" (20, %s, %s, %d, %s, %s, %s)" % (q(p), q(a), c, q(v[0]), q(v[1]), num(t))
                           for p, a, c, v, t in EXCEPCIONES) + ";\n")

    with open(os.path.join(OUT, "41_glosas.sql"), "w", encoding="utf-8") as f:
        f.write("-- Demo tariff texts and index, written by db/demo/tools/arancel_demo.py.\n")
        f.write("INSERT INTO D0000032 (pos, item, descrip, desde, hasta) VALUES\n")
        filas = []
        for pos, texto, vig, _ in ARANCEL:
            for item, linea in enumerate(lineas(texto), start=1):
                filas.append(" (%s, %d, %s, %s, %s)" % (q(pos), item, q(linea), q(vig[0]), q(vig[1])))
        f.write(",\n".join(filas) + ";\n\n")
        f.write("INSERT INTO DUA00032 (posicion, texto) VALUES\n")
        f.write(",\n".join(" (%s, %s)" % (q(p), q(t)) for p, t in INDICE) + ";\n")


if __name__ == "__main__":
    main()
