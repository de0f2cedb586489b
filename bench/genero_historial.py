"""A broker's goods history for the suggestion benchmark, deterministic: suppliers writing in
Spanish, Portuguese or English, each with its habits (abbreviations, codes, sizes, colours, brands),
goods of about seventy kinds across many chapters, each kind with the position the office chose
(now and then another one, as clerks err), classified on dates from 2019 to 2025.

   genero_historial.py NCM_JSON OUT_DIR [--articulos 64000] [--corte 20240701]

Writes OUT_DIR/historial.sql (suppliers and the goods classified before the cut, for
scripts/provision --extra-dua) and OUT_DIR/preguntas.tsv (the goods classified after it, never
seen before, with the position the office chose: supplier, supplier name, article code,
description, date yyyyMMdd, position, whether the office had classified its kind before the cut).
A supplier first seen after the cut writes only there. Ten kinds appear only after the cut."""
import json
import os
import random
import re
import sys

# kind: (position, {language: [nouns]}, material or attribute per language, extra words)
# The material words decide the position where two kinds share their nouns.
ALG = {"es": ["ALGODON", "ALGODÓN", "100% ALGODON"], "pt": ["ALGODÃO", "100% ALGODÃO"], "en": ["COTTON", "100% COTTON"]}
POLI = {"es": ["POLIESTER", "POLIÉSTER", "VISCOSA"], "pt": ["POLIÉSTER", "VISCOSE"], "en": ["POLYESTER", "VISCOSE"]}
LANA = {"es": ["LANA", "LANA MERINO"], "pt": ["LÃ", "LÃ MERINO"], "en": ["WOOL", "MERINO WOOL"]}
ACRI = {"es": ["ACRILICO", "ACRÍLICO"], "pt": ["ACRÍLICO"], "en": ["ACRYLIC"]}
NADA = {"es": [""], "pt": [""], "en": [""]}

K = []


def kind(ncm, es, pt, en, mat=NADA, extra=None, conocida=True):
    K.append(dict(ncm=ncm + ".00", nombres={"es": es, "pt": pt, "en": en}, mat=mat,
                  extra=extra or {"es": [], "pt": [], "en": []}, conocida=conocida))


HOMBRE = {"es": ["HOMBRE", "CABALLERO", "MASCULINO"], "pt": ["MASCULINA", "MASCULINO"], "en": ["MEN'S", "MENS"]}
MUJER = {"es": ["MUJER", "DAMA", "FEMENINO"], "pt": ["FEMININA", "FEMININO"], "en": ["WOMEN'S", "LADIES"]}
PUNTO = {"es": ["DE PUNTO", "TEJIDO DE PUNTO", "JERSEY"], "pt": ["DE MALHA", "MALHA"], "en": ["KNITTED", "KNIT", "JERSEY"]}

# Clothing: material and cut decide.
kind("6109.10.00", ["REMERA", "CAMISETA", "REMERA M/C", "CAMISETA MANGA CORTA"], ["CAMISETA", "CAMISETA MANGA CURTA"],
     ["T-SHIRT", "TEE SHIRT", "CREW NECK TEE"], ALG, PUNTO)
kind("6109.90.00", ["REMERA", "CAMISETA", "REMERA M/C", "CAMISETA DEPORTIVA"], ["CAMISETA", "CAMISETA ESPORTIVA"],
     ["T-SHIRT", "SPORTS TEE", "TEE SHIRT"], POLI, PUNTO)
kind("6110.20.00", ["BUZO", "SUETER", "PULLOVER", "CANGURO"], ["SUÉTER", "MOLETOM", "PULÔVER", "BLUSÃO"],
     ["SWEATSHIRT", "SWEATER", "PULLOVER", "HOODIE"], ALG, PUNTO)
kind("6110.11.00", ["SUETER", "PULLOVER", "CARDIGAN", "CHALECO TEJIDO"], ["SUÉTER", "PULÔVER", "CARDIGÃ", "COLETE DE TRICÔ"],
     ["SWEATER", "PULLOVER", "CARDIGAN", "KNIT VEST"], LANA, PUNTO)
kind("6110.30.00", ["SUETER", "BUZO", "CARDIGAN"], ["SUÉTER", "MOLETOM", "CARDIGÃ"], ["SWEATER", "SWEATSHIRT", "CARDIGAN"],
     ACRI, PUNTO)
kind("6203.42.00", ["PANTALON", "JEAN", "BERMUDA", "PANTALON CARGO"], ["CALÇA", "CALÇA JEANS", "BERMUDA"],
     ["TROUSERS", "JEANS", "CHINO PANTS", "SHORTS"], ALG, HOMBRE)
kind("6204.62.00", ["PANTALON", "JEAN", "CALZA", "SHORT"], ["CALÇA", "CALÇA JEANS", "SHORT"],
     ["TROUSERS", "JEANS", "PANTS", "SHORTS"], ALG, MUJER)
kind("6205.20.00", ["CAMISA", "CAMISA M/L", "CAMISA MANGA LARGA", "CAMISA OXFORD"], ["CAMISA", "CAMISA MANGA LONGA", "CAMISA SOCIAL"],
     ["SHIRT", "DRESS SHIRT", "OXFORD SHIRT", "LONG SLEEVE SHIRT"], ALG, HOMBRE)
kind("6206.30.00", ["BLUSA", "CAMISOLA", "BLUSA ESTAMPADA"], ["BLUSA", "BATA", "BLUSA ESTAMPADA"], ["BLOUSE", "PRINTED BLOUSE", "TUNIC"],
     ALG, MUJER)
kind("6104.42.00", ["VESTIDO", "VESTIDO CORTO", "VESTIDO LARGO"], ["VESTIDO", "VESTIDO CURTO", "VESTIDO LONGO"],
     ["DRESS", "MAXI DRESS", "SUMMER DRESS"], ALG, PUNTO)
kind("6115.95.00", ["MEDIAS", "SOQUETES", "CALCETINES", "MEDIA DEPORTIVA"], ["MEIAS", "MEIA ESPORTIVA", "MEIA SOQUETE"],
     ["SOCKS", "ANKLE SOCKS", "SPORT SOCKS", "CREW SOCKS"], ALG)
kind("6201.40.00", ["CAMPERA", "CAMPERA INFLABLE", "CAMPERA ROMPEVIENTO", "PARKA"], ["JAQUETA", "JAQUETA CORTA-VENTO", "PARCA"],
     ["JACKET", "PUFFER JACKET", "WINDBREAKER", "PARKA"],
     {"es": ["POLIESTER", "NYLON", "POLIAMIDA"], "pt": ["POLIÉSTER", "NÁILON", "POLIAMIDA"], "en": ["POLYESTER", "NYLON"]}, HOMBRE)
# Footwear.
kind("6404.11.00", ["ZAPATILLA DEPORTIVA", "ZAPATILLAS RUNNING", "CALZADO DEPORTIVO", "ZAPATILLA TENIS"],
     ["TÊNIS ESPORTIVO", "TÊNIS DE CORRIDA", "CALÇADO ESPORTIVO"], ["SNEAKERS", "RUNNING SHOES", "TRAINERS", "SPORTS SHOES"],
     {"es": ["CAPELLADA TEXTIL", "MALLA", "SUELA DE GOMA"], "pt": ["CABEDAL TÊXTIL", "SOLA DE BORRACHA"], "en": ["TEXTILE UPPER", "MESH UPPER", "RUBBER SOLE"]})
kind("6403.99.90", ["ZAPATO", "ZAPATO DE VESTIR", "MOCASIN", "BOTA"], ["SAPATO", "SAPATO SOCIAL", "MOCASSIM", "BOTA"],
     ["SHOES", "OXFORD SHOES", "LOAFERS", "BOOTS"], {"es": ["CUERO", "CUERO VACUNO"], "pt": ["COURO", "COURO BOVINO"], "en": ["LEATHER", "GENUINE LEATHER"]})
kind("6402.20.00", ["OJOTAS", "CHANCLETAS", "SANDALIA DE DEDO"], ["CHINELO", "CHINELO DE DEDO", "SANDÁLIA DE DEDO"],
     ["FLIP FLOPS", "THONG SANDALS", "SLIPPERS"], {"es": ["GOMA", "PVC", "EVA"], "pt": ["BORRACHA", "PVC", "EVA"], "en": ["RUBBER", "PVC", "EVA"]})
# Computers and electronics.
kind("8471.30.12", ["NOTEBOOK", "COMPUTADORA PORTATIL", "LAPTOP", "NETBOOK"], ["NOTEBOOK", "COMPUTADOR PORTÁTIL", "LAPTOP"],
     ["LAPTOP", "NOTEBOOK COMPUTER", "PORTABLE COMPUTER"],
     {"es": ["INTEL CORE I5", "RYZEN 5", "PANTALLA 15.6", "8GB RAM"], "pt": ["INTEL CORE I5", "TELA 15,6", "8GB RAM"], "en": ["INTEL CORE I7", "15.6 INCH", "16GB RAM"]})
kind("8471.60.52", ["TECLADO", "TECLADO USB", "TECLADO INALAMBRICO"], ["TECLADO", "TECLADO USB", "TECLADO SEM FIO"],
     ["KEYBOARD", "USB KEYBOARD", "WIRELESS KEYBOARD"], {"es": ["PC", "ESPAÑOL"], "pt": ["ABNT2", "PC"], "en": ["PC", "MECHANICAL"]})
kind("8471.60.53", ["MOUSE", "MOUSE OPTICO", "MOUSE INALAMBRICO"], ["MOUSE", "MOUSE ÓPTICO", "MOUSE SEM FIO"],
     ["MOUSE", "OPTICAL MOUSE", "WIRELESS MOUSE"])
kind("8517.13.00", ["CELULAR", "TELEFONO CELULAR", "SMARTPHONE", "TELEFONO INTELIGENTE"], ["CELULAR", "SMARTPHONE", "TELEFONE CELULAR"],
     ["SMARTPHONE", "MOBILE PHONE", "CELL PHONE"], {"es": ["128GB", "ANDROID", "DUAL SIM"], "pt": ["128GB", "ANDROID"], "en": ["128GB", "ANDROID", "5G"]})
kind("8528.72.00", ["TELEVISOR", "TV LED", "SMART TV", "TELEVISOR LED"], ["TELEVISOR", "SMART TV", "TV LED"], ["LED TV", "SMART TV", "TELEVISION"],
     {"es": ["43 PULGADAS", "4K", "FULL HD"], "pt": ["43 POLEGADAS", "4K"], "en": ["43 INCH", "4K UHD"]})
kind("8516.31.00", ["SECADOR DE PELO", "SECADOR DE CABELLO", "SECADOR PELO"], ["SECADOR DE CABELO", "SECADOR CABELO"], ["HAIR DRYER", "HAIRDRYER", "BLOW DRYER"],
     {"es": ["2000W", "IONICO"], "pt": ["2000W", "IÔNICO"], "en": ["2000W", "IONIC"]})
kind("8516.40.00", ["PLANCHA ELECTRICA", "PLANCHA A VAPOR", "PLANCHA DE ROPA"], ["FERRO DE PASSAR", "FERRO A VAPOR", "FERRO ELÉTRICO"],
     ["ELECTRIC IRON", "STEAM IRON", "CLOTHES IRON"])
kind("8516.60.00", ["HORNO ELECTRICO", "COCINA ELECTRICA", "ANAFE ELECTRICO"], ["FORNO ELÉTRICO", "FOGÃO ELÉTRICO", "COOKTOP ELÉTRICO"],
     ["ELECTRIC OVEN", "ELECTRIC COOKER", "HOT PLATE"])
kind("8509.40.10", ["LICUADORA", "LICUADORA DE VASO", "LICUADORA 1.5L"], ["LIQUIDIFICADOR", "LIQUIDIFICADOR DE COPO"], ["BLENDER", "COUNTERTOP BLENDER"])
kind("8414.51.90", ["VENTILADOR DE PIE", "VENTILADOR DE TECHO", "VENTILADOR DE PARED"], ["VENTILADOR DE COLUNA", "VENTILADOR DE TETO", "VENTILADOR DE PAREDE"],
     ["STAND FAN", "CEILING FAN", "WALL FAN", "PEDESTAL FAN"])
kind("8415.10.11", ["AIRE ACONDICIONADO SPLIT", "EQUIPO DE AIRE SPLIT", "ACONDICIONADOR SPLIT"], ["AR-CONDICIONADO SPLIT", "AR CONDICIONADO SPLIT"],
     ["SPLIT AIR CONDITIONER", "SPLIT AC UNIT"], {"es": ["12000 BTU", "INVERTER"], "pt": ["12000 BTU", "INVERTER"], "en": ["12000 BTU", "INVERTER"]})
kind("8507.60.00", ["BATERIA DE LITIO", "BATERIA LITIO", "PILA RECARGABLE DE LITIO"], ["BATERIA DE LÍTIO", "BATERIA ÍON DE LÍTIO"],
     ["LITHIUM BATTERY", "LI-ION BATTERY", "LITHIUM ION BATTERY PACK"])
kind("8539.52.00", ["LAMPARA LED", "FOCO LED", "TUBO LED"], ["LÂMPADA LED", "LÂMPADA DE LED", "TUBO DE LED"], ["LED BULB", "LED LAMP", "LED TUBE"],
     {"es": ["9W", "LUZ FRIA", "E27"], "pt": ["9W", "LUZ BRANCA", "E27"], "en": ["9W", "COOL WHITE", "E27"]})
kind("8544.42.00", ["CABLE USB", "CABLE HDMI", "CABLE CARGADOR", "CABLE USB-C"], ["CABO USB", "CABO HDMI", "CABO USB-C"], ["USB CABLE", "HDMI CABLE", "USB-C CABLE"],
     {"es": ["1M", "2 METROS", "CON CONECTOR"], "pt": ["1M", "2 METROS"], "en": ["1M", "6FT"]})
kind("8504.40.10", ["CARGADOR DE BATERIAS", "CARGADOR DE BATERIA", "CARGADOR PILAS"], ["CARREGADOR DE BATERIAS", "CARREGADOR DE PILHAS"],
     ["BATTERY CHARGER", "CHARGER FOR BATTERIES"])
kind("8518.30.00", ["AURICULARES", "AURICULAR BLUETOOTH", "AUDIFONOS", "AURICULARES CON MICROFONO"], ["FONE DE OUVIDO", "FONE BLUETOOTH", "HEADSET"],
     ["HEADPHONES", "EARPHONES", "WIRELESS EARBUDS", "HEADSET"])
kind("8523.51.10", ["TARJETA DE MEMORIA", "TARJETA MICRO SD", "MEMORIA SD"], ["CARTÃO DE MEMÓRIA", "CARTÃO MICRO SD"], ["MEMORY CARD", "MICRO SD CARD", "SD CARD"],
     {"es": ["32GB", "64GB"], "pt": ["32GB", "64GB"], "en": ["32GB", "64GB"]})
kind("8523.51.90", ["PENDRIVE", "MEMORIA USB", "PEN DRIVE"], ["PEN DRIVE", "PENDRIVE", "MEMÓRIA USB"], ["USB FLASH DRIVE", "PEN DRIVE", "THUMB DRIVE"])
# Toys, sport, furniture, lights.
kind("9503.00.99", ["MUÑECA", "JUGUETE", "PELUCHE", "ROMPECABEZAS"], ["BONECA", "BRINQUEDO", "PELÚCIA", "QUEBRA-CABEÇA"], ["DOLL", "TOY", "PLUSH TOY", "JIGSAW PUZZLE"],
     {"es": ["INFANTIL", "PARA NIÑOS"], "pt": ["INFANTIL", "PARA CRIANÇAS"], "en": ["FOR KIDS", "CHILDREN"]})
kind("9503.00.10", ["TRICICLO", "MONOPATIN", "AUTO A PEDAL"], ["TRICICLO", "PATINETE", "CARRINHO DE PEDAL"], ["TRICYCLE", "KICK SCOOTER", "PEDAL CAR"],
     {"es": ["INFANTIL"], "pt": ["INFANTIL"], "en": ["FOR KIDS"]})
kind("9506.62.00", ["PELOTA DE FUTBOL", "PELOTA DE VOLEY", "PELOTA BASKET"], ["BOLA DE FUTEBOL", "BOLA DE VÔLEI", "BOLA DE BASQUETE"],
     ["SOCCER BALL", "VOLLEYBALL", "BASKETBALL"], {"es": ["N 5", "INFLABLE"], "pt": ["N 5", "INFLÁVEL"], "en": ["SIZE 5", "INFLATABLE"]})
kind("9506.91.00", ["MANCUERNAS", "PESAS", "BANCO DE GIMNASIA", "BICICLETA FIJA"], ["HALTERES", "ANILHAS", "BANCO DE GINÁSTICA", "BICICLETA ERGOMÉTRICA"],
     ["DUMBBELLS", "WEIGHT PLATES", "EXERCISE BENCH", "EXERCISE BIKE"])
kind("9401.71.00", ["SILLA TAPIZADA", "SILLON", "SILLA DE OFICINA"], ["CADEIRA ESTOFADA", "POLTRONA", "CADEIRA DE ESCRITÓRIO"],
     ["UPHOLSTERED CHAIR", "ARMCHAIR", "OFFICE CHAIR"], {"es": ["ESTRUCTURA METALICA"], "pt": ["ESTRUTURA METÁLICA"], "en": ["METAL FRAME"]})
kind("9403.60.00", ["MESA", "ESTANTERIA", "MESA DE LUZ", "RACK TV"], ["MESA", "ESTANTE", "CRIADO-MUDO", "RACK"], ["TABLE", "BOOKCASE", "NIGHTSTAND", "TV STAND"],
     {"es": ["MADERA", "DE MADERA", "PINO"], "pt": ["MADEIRA", "DE MADEIRA", "PINUS"], "en": ["WOOD", "WOODEN", "PINE"]})
kind("9405.11.90", ["LAMPARA DE TECHO", "PLAFON LED", "ARAÑA LED"], ["LUMINÁRIA DE TETO", "PLAFON LED", "LUSTRE LED"], ["CEILING LIGHT", "LED CEILING LAMP", "CHANDELIER"])
# Household goods.
kind("3924.10.00", ["VASO PLASTICO", "PLATO PLASTICO", "TAPER", "BOWL PLASTICO"], ["COPO PLÁSTICO", "PRATO PLÁSTICO", "POTE PLÁSTICO"],
     ["PLASTIC CUP", "PLASTIC PLATE", "FOOD CONTAINER", "PLASTIC BOWL"])
kind("6912.00.00", ["TAZA DE CERAMICA", "JARRO CERAMICA", "PLATO DE CERAMICA"], ["CANECA DE CERÂMICA", "XÍCARA DE CERÂMICA", "PRATO DE CERÂMICA"],
     ["CERAMIC MUG", "STONEWARE MUG", "CERAMIC PLATE"])
kind("6911.10.90", ["TAZA DE PORCELANA", "PLATO DE PORCELANA", "FUENTE PORCELANA"], ["XÍCARA DE PORCELANA", "PRATO DE PORCELANA", "TRAVESSA DE PORCELANA"],
     ["PORCELAIN CUP", "PORCELAIN PLATE", "BONE CHINA MUG"])
kind("7013.37.00", ["VASO DE VIDRIO", "VASO VIDRIO", "VASO TRAGO LARGO"], ["COPO DE VIDRO", "COPO VIDRO", "COPO LONG DRINK"], ["DRINKING GLASS", "GLASS TUMBLER", "HIGHBALL GLASS"])
kind("7323.93.00", ["OLLA", "CACEROLA", "OLLA A PRESION"], ["PANELA", "CAÇAROLA", "PANELA DE PRESSÃO"], ["STOCK POT", "SAUCEPAN", "PRESSURE COOKER"],
     {"es": ["ACERO INOXIDABLE", "ACERO INOX"], "pt": ["AÇO INOXIDÁVEL", "AÇO INOX"], "en": ["STAINLESS STEEL"]})
kind("7615.10.00", ["SARTEN", "OLLA", "PAVA", "ASADERA"], ["FRIGIDEIRA", "PANELA", "CHALEIRA", "ASSADEIRA"], ["FRYING PAN", "POT", "KETTLE", "BAKING TRAY"],
     {"es": ["ALUMINIO", "DE ALUMINIO"], "pt": ["ALUMÍNIO", "DE ALUMÍNIO"], "en": ["ALUMINIUM", "ALUMINUM"]})
kind("8211.91.00", ["CUCHILLO DE MESA", "CUCHILLO PARRILLERO", "SET CUCHILLOS MESA"], ["FACA DE MESA", "FACA PARA CHURRASCO"], ["TABLE KNIFE", "STEAK KNIFE", "DINNER KNIFE"])
kind("8215.99.10", ["TENEDOR", "CUCHARA", "CUBIERTOS", "CUCHARITA"], ["GARFO", "COLHER", "TALHERES"], ["FORK", "SPOON", "CUTLERY SET", "TEASPOON"],
     {"es": ["ACERO INOXIDABLE", "INOX"], "pt": ["AÇO INOX"], "en": ["STAINLESS STEEL"]})
# Food and drink.
kind("0805.10.00", ["NARANJAS", "NARANJA VALENCIA", "NARANJAS FRESCAS"], ["LARANJAS", "LARANJA PERA", "LARANJAS FRESCAS"], ["ORANGES", "FRESH ORANGES", "VALENCIA ORANGES"])
kind("0808.10.00", ["MANZANAS", "MANZANA RED DELICIOUS", "MANZANAS FRESCAS"], ["MAÇÃS", "MAÇÃ FUJI", "MAÇÃS FRESCAS"], ["APPLES", "FRESH APPLES", "GALA APPLES"])
kind("0806.20.00", ["PASAS DE UVA", "UVAS PASAS", "PASAS SULTANINAS"], ["UVAS PASSAS", "PASSAS"], ["RAISINS", "SULTANAS", "DRIED GRAPES"])
kind("0901.21.00", ["CAFE TOSTADO", "CAFE EN GRANO TOSTADO", "CAFE MOLIDO"], ["CAFÉ TORRADO", "CAFÉ TORRADO EM GRÃOS", "CAFÉ MOÍDO"],
     ["ROASTED COFFEE", "ROASTED COFFEE BEANS", "GROUND COFFEE"])
kind("0902.30.00", ["TE NEGRO", "TE EN SAQUITOS", "TE NEGRO SAQUITOS"], ["CHÁ PRETO", "CHÁ PRETO EM SACHÊS"], ["BLACK TEA", "BLACK TEA BAGS", "ENGLISH BREAKFAST TEA"])
kind("1905.31.00", ["GALLETITAS DULCES", "GALLETAS", "GALLETITAS RELLENAS"], ["BISCOITOS DOCES", "BOLACHAS", "BISCOITO RECHEADO"],
     ["SWEET BISCUITS", "COOKIES", "CREAM FILLED COOKIES"])
kind("2204.21.00", ["VINO TINTO", "VINO BLANCO", "VINO MALBEC"], ["VINHO TINTO", "VINHO BRANCO", "VINHO CABERNET"], ["RED WINE", "WHITE WINE", "CABERNET SAUVIGNON WINE"],
     {"es": ["750ML", "BOTELLA 750 CC"], "pt": ["750ML", "GARRAFA 750 ML"], "en": ["750ML", "BOTTLE 75CL"]})
kind("1806.32.10", ["CHOCOLATE", "CHOCOLATE EN BARRA", "TABLETA DE CHOCOLATE"], ["CHOCOLATE", "BARRA DE CHOCOLATE", "TABLETE DE CHOCOLATE"],
     ["CHOCOLATE BAR", "MILK CHOCOLATE", "DARK CHOCOLATE BAR"])
kind("0409.00.00", ["MIEL", "MIEL PURA", "MIEL DE ABEJAS"], ["MEL", "MEL PURO", "MEL DE ABELHA"], ["HONEY", "PURE HONEY", "NATURAL HONEY"])
kind("1509.20.00", ["ACEITE DE OLIVA EXTRA VIRGEN", "ACEITE OLIVA EXTRA VIRGEN", "ACEITE DE OLIVA EV"], ["AZEITE DE OLIVA EXTRA VIRGEM", "AZEITE EXTRA VIRGEM"],
     ["EXTRA VIRGIN OLIVE OIL", "OLIVE OIL EXTRA VIRGIN"])
# Toiletries.
kind("3304.99.90", ["CREMA HIDRATANTE", "CREMA FACIAL", "CREMA CORPORAL"], ["CREME HIDRATANTE", "CREME FACIAL", "LOÇÃO CORPORAL"], ["MOISTURIZING CREAM", "FACE CREAM", "BODY LOTION"])
kind("3305.10.00", ["SHAMPOO", "CHAMPU", "SHAMPOO ANTICASPA"], ["XAMPU", "SHAMPOO", "XAMPU ANTICASPA"], ["SHAMPOO", "ANTI-DANDRUFF SHAMPOO"])
kind("3401.11.90", ["JABON DE TOCADOR", "JABON EN BARRA", "JABON"], ["SABONETE", "SABONETE EM BARRA"], ["TOILET SOAP", "BAR SOAP", "SOAP BAR"])
kind("3306.10.00", ["PASTA DENTAL", "CREMA DENTAL", "DENTIFRICO"], ["CREME DENTAL", "PASTA DE DENTE", "DENTIFRÍCIO"], ["TOOTHPASTE", "WHITENING TOOTHPASTE"])
kind("3303.00.10", ["PERFUME", "EXTRACTO DE PERFUME", "PERFUME MUJER"], ["PERFUME", "EXTRATO DE PERFUME"], ["PERFUME", "EAU DE PARFUM", "PARFUM"])
# Tools and hardware.
kind("8467.21.00", ["TALADRO", "TALADRO PERCUTOR", "ROTOMARTILLO"], ["FURADEIRA", "FURADEIRA DE IMPACTO", "MARTELETE"], ["DRILL", "HAMMER DRILL", "CORDLESS DRILL"],
     {"es": ["ELECTRICO", "750W"], "pt": ["ELÉTRICA", "750W"], "en": ["ELECTRIC", "750W"]})
kind("8205.20.00", ["MARTILLO", "MARTILLO CARPINTERO", "MAZA"], ["MARTELO", "MARTELO DE UNHA", "MARRETA"], ["HAMMER", "CLAW HAMMER", "SLEDGEHAMMER"])
kind("8204.11.00", ["LLAVE FIJA", "JUEGO LLAVES COMBINADAS", "LLAVE COMBINADA"], ["CHAVE FIXA", "JOGO DE CHAVES COMBINADAS", "CHAVE COMBINADA"],
     ["SPANNER", "COMBINATION WRENCH SET", "OPEN END WRENCH"])
kind("7318.15.00", ["TORNILLO", "TORNILLOS HEXAGONALES", "BULON"], ["PARAFUSO", "PARAFUSO SEXTAVADO"], ["BOLT", "HEX BOLT", "MACHINE SCREW"],
     {"es": ["ACERO", "ZINCADO", "M8"], "pt": ["AÇO", "ZINCADO", "M8"], "en": ["STEEL", "ZINC PLATED", "M8"]})
kind("4011.10.00", ["NEUMATICO", "CUBIERTA AUTO", "NEUMATICO RADIAL"], ["PNEU", "PNEU RADIAL", "PNEU PARA AUTOMÓVEL"], ["CAR TYRE", "RADIAL TIRE", "PASSENGER CAR TIRE"],
     {"es": ["185/65 R15", "AUTO"], "pt": ["185/65 R15", "AUTOMÓVEL"], "en": ["185/65 R15", "PASSENGER"]})
# Paper, bags, optics, watches.
kind("4820.20.00", ["CUADERNO", "CUADERNO ESCOLAR", "CUADERNO ESPIRAL"], ["CADERNO", "CADERNO ESCOLAR", "CADERNO ESPIRAL"], ["EXERCISE BOOK", "SCHOOL NOTEBOOK", "SPIRAL NOTEBOOK"])
kind("9608.10.00", ["BOLIGRAFO", "LAPICERA", "BOLIGRAFOS AZUL"], ["CANETA ESFEROGRÁFICA", "CANETA", "CANETAS AZUL"], ["BALLPOINT PEN", "BALL PEN", "BLUE PENS"])
kind("4818.10.00", ["PAPEL HIGIENICO", "ROLLO PAPEL HIGIENICO"], ["PAPEL HIGIÊNICO", "ROLO DE PAPEL HIGIÊNICO"], ["TOILET PAPER", "TOILET TISSUE ROLLS"])
kind("4202.92.00", ["MOCHILA", "BOLSO DE VIAJE", "MOCHILA ESCOLAR"], ["MOCHILA", "BOLSA DE VIAGEM", "MALA DE VIAGEM"], ["BACKPACK", "TRAVEL BAG", "DUFFEL BAG"],
     {"es": ["POLIESTER", "NYLON"], "pt": ["POLIÉSTER", "NÁILON"], "en": ["POLYESTER", "NYLON"]})
kind("4202.21.00", ["CARTERA", "BOLSO DE MANO", "CARTERA DE DAMA"], ["BOLSA", "BOLSA DE MÃO", "BOLSA FEMININA"], ["HANDBAG", "LADIES HANDBAG", "SHOULDER BAG"],
     {"es": ["CUERO", "CUERO VACUNO"], "pt": ["COURO", "COURO LEGÍTIMO"], "en": ["LEATHER", "GENUINE LEATHER"]})
kind("9004.10.00", ["ANTEOJOS DE SOL", "LENTES DE SOL", "GAFAS DE SOL"], ["ÓCULOS DE SOL", "ÓCULOS SOLAR"], ["SUNGLASSES", "POLARIZED SUNGLASSES"])
kind("9102.11.10", ["RELOJ PULSERA", "RELOJ ANALOGICO", "RELOJ DE PULSO"], ["RELÓGIO DE PULSO", "RELÓGIO ANALÓGICO"], ["WRIST WATCH", "ANALOG WATCH", "QUARTZ WATCH"],
     {"es": ["CAJA METALICA", "MALLA ACERO"], "pt": ["CAIXA DE METAL", "PULSEIRA DE AÇO"], "en": ["METAL CASE", "STEEL STRAP"]})
# Kinds the office meets only after the cut.
kind("8712.00.10", ["BICICLETA", "BICICLETA RODADO 29", "BICICLETA MTB"], ["BICICLETA", "BICICLETA ARO 29", "BICICLETA MOUNTAIN BIKE"],
     ["BICYCLE", "MOUNTAIN BIKE", "ROAD BICYCLE"], conocida=False)
kind("3406.00.00", ["VELAS", "VELA AROMATICA", "VELAS DE CERA"], ["VELAS", "VELA AROMÁTICA", "VELAS DE CERA"], ["CANDLES", "SCENTED CANDLE", "WAX CANDLES"], conocida=False)
kind("8508.11.00", ["ASPIRADORA", "ASPIRADORA ELECTRICA"], ["ASPIRADOR DE PÓ", "ASPIRADOR ELÉTRICO"], ["VACUUM CLEANER", "ELECTRIC VACUUM CLEANER"], conocida=False)
kind("8516.50.00", ["MICROONDAS", "HORNO MICROONDAS"], ["MICRO-ONDAS", "FORNO DE MICRO-ONDAS"], ["MICROWAVE OVEN", "MICROWAVE"], conocida=False)
kind("8418.10.00", ["HELADERA CON FREEZER", "REFRIGERADOR COMBINADO"], ["REFRIGERADOR COM FREEZER", "GELADEIRA DUPLEX"], ["FRIDGE FREEZER", "REFRIGERATOR FREEZER"], conocida=False)
kind("9506.51.00", ["RAQUETA DE TENIS", "RAQUETA TENIS"], ["RAQUETE DE TÊNIS", "RAQUETE TÊNIS"], ["TENNIS RACKET", "TENNIS RACQUET"], conocida=False)
kind("9404.21.00", ["COLCHON DE ESPUMA", "COLCHON GOMAESPUMA"], ["COLCHÃO DE ESPUMA", "COLCHÃO"], ["FOAM MATTRESS", "MEMORY FOAM MATTRESS"], conocida=False)
kind("3305.20.00", ["ALISADOR DE CABELLO", "PRODUCTO PARA ONDULAR"], ["PREPARAÇÃO PARA ONDULAÇÃO", "ALISANTE CAPILAR"], ["HAIR STRAIGHTENING CREAM", "PERM SOLUTION"], conocida=False)
kind("8509.80.10", ["PROCESADORA DE ALIMENTOS", "PICADORA"], ["PROCESSADOR DE ALIMENTOS", "MULTIPROCESSADOR"], ["FOOD PROCESSOR", "FOOD CHOPPER"], conocida=False)
kind("0804.40.00", ["PALTAS", "AGUACATES", "PALTA HASS"], ["ABACATES", "ABACATE HASS"], ["AVOCADOS", "HASS AVOCADOS"], conocida=False)

COLORES = {"es": ["NEGRO", "BLANCO", "AZUL", "ROJO", "GRIS", "VERDE", "ROSA", "BEIGE", "AZUL MARINO"],
           "pt": ["PRETO", "BRANCO", "AZUL", "VERMELHO", "CINZA", "VERDE", "ROSA", "BEGE"],
           "en": ["BLACK", "WHITE", "BLUE", "RED", "GREY", "GREEN", "PINK", "NAVY"]}
TALLES = ["S", "M", "L", "XL", "XXL", "T.38", "T.40", "T.42", "TALLE 2", "P", "G", "GG", "10", "12"]
MARCAS = ["KOLBE", "NORDAL", "SAVIO", "TRIMAX", "ANDES", "PAMPERO", "ORION", "LUMA", "VERTEX", "ALBA", "ZENIT", "MAREA"]
UNIONES = {"es": ["DE", "DE", "", "C/", "CON"], "pt": ["DE", "EM", "", "C/", "COM"], "en": ["", "", "IN", "WITH"]}

# Abbreviations a supplier may use, by folded word.
ABREVIA = {
    "ALGODON": ["ALG.", "ALGOD."], "ALGODÓN": ["ALG."], "ALGODÃO": ["ALG.", "ALGOD."], "COTTON": ["CTN", "COTT."],
    "CAMISETA": ["CAM.", "CAMIS."], "REMERA": ["REM."], "PANTALON": ["PANT.", "PANTAL."], "HOMBRE": ["HOM.", "H."],
    "MUJER": ["MUJ.", "M."], "CABALLERO": ["CAB."], "DAMA": ["DAM."], "ZAPATILLA": ["ZAPAT.", "ZAP."],
    "DEPORTIVA": ["DEP.", "DEPORT."], "DEPORTIVO": ["DEP."], "POLIESTER": ["POLIEST.", "POL."], "POLIÉSTER": ["POLIEST."],
    "POLYESTER": ["POLY", "POLYEST."], "ELECTRICO": ["ELECT.", "ELEC."], "ELECTRICA": ["ELECT.", "ELEC."],
    "ELÉTRICO": ["ELÉT."], "ELÉTRICA": ["ELÉT."], "INOXIDABLE": ["INOX."], "INOXIDÁVEL": ["INOX."],
    "MASCULINA": ["MASC."], "MASCULINO": ["MASC."], "FEMININA": ["FEM."], "FEMININO": ["FEM."],
    "TELEVISOR": ["TV"], "COMPUTADORA": ["COMP."], "PORTATIL": ["PORT."], "INALAMBRICO": ["INAL."],
    "TECLADO": ["TECL."], "AURICULARES": ["AURIC."], "AURICULAR": ["AURIC."], "CARGADOR": ["CARG."],
    "BATERIA": ["BAT."], "SECADOR": ["SEC."], "PLANCHA": ["PLANCH."], "VENTILADOR": ["VENTIL."],
    "GALLETITAS": ["GALLET."], "CHOCOLATE": ["CHOC."], "CERAMICA": ["CERAM."], "CERÂMICA": ["CERÂM."],
    "PORCELANA": ["PORC."], "ALUMINIO": ["ALUM."], "ALUMÍNIO": ["ALUM."], "CUADERNO": ["CUAD."],
    "MADERA": ["MAD."], "MADEIRA": ["MAD."], "SWEATSHIRT": ["SWEATSH."], "KEYBOARD": ["KBD"],
    "LEATHER": ["LTHR"], "CUERO": ["CRO."], "TORNILLO": ["TORN."], "MARTILLO": ["MART."],
}

PROVEEDORES = [
    # (name, language, abbreviation habit, adds colour, adds size, adds brand, code style, mixes English)
    ("TEXTIL ANDINA S.A.", "es", 0.35, 0.7, 0.6, 0.2, "TA-{n:05d}", 0.0),
    ("COMERCIAL DEL PLATA SRL", "es", 0.1, 0.4, 0.3, 0.5, "{n:06d}", 0.1),
    ("IMPORTADORA PAMPA", "es", 0.5, 0.3, 0.3, 0.3, "IP{n}", 0.0),
    ("DISTRIBUIDORA ORIENTAL", "es", 0.2, 0.5, 0.5, 0.6, "DO/{n:04d}", 0.2),
    ("CONFECÇÕES PAULISTA LTDA", "pt", 0.3, 0.7, 0.6, 0.2, "CP{n:05d}", 0.0),
    ("INDÚSTRIA GAÚCHA S.A.", "pt", 0.15, 0.4, 0.3, 0.4, "{n:07d}", 0.1),
    ("MERCANTIL MINEIRA", "pt", 0.45, 0.3, 0.2, 0.5, "MM-{n}", 0.1),
    ("NINGBO BRIGHT TRADING CO LTD", "en", 0.2, 0.6, 0.5, 0.5, "NB{n:06d}", 0.0),
    ("SHENZHEN HUAYU ELECTRONICS", "en", 0.35, 0.5, 0.2, 0.6, "HY-{n:05d}", 0.0),
    ("GLOBAL SOURCING LLC", "en", 0.1, 0.4, 0.4, 0.3, "GS{n}", 0.0),
    ("EURO HOME GOODS GMBH", "en", 0.25, 0.3, 0.1, 0.5, "EH{n:05d}", 0.0),
    ("VELMORA TEXTIL", "es", 0.3, 0.6, 0.5, 0.1, "VT{n:04d}", 0.15),
    # First seen after the cut: a new supplier, never seen before.
    ("NOVA FORNECEDORA IMPORT", "pt", 0.3, 0.5, 0.4, 0.4, "NF{n:05d}", 0.2),
]
PRIMER_CODIGO = 9001
NUEVO = len(PROVEEDORES) - 1


def abrevio(texto, prob, r):
    palabras = texto.split(" ")
    return " ".join(r.choice(ABREVIA[p]) if p in ABREVIA and r.random() < prob else p for p in palabras)


def descripcion(k, prov, r):
    nombre, idioma, abrev, color, talle, marca, _, ingles = prov
    if ingles and r.random() < ingles:
        idioma = "en"
    partes = [r.choice(k["nombres"][idioma])]
    mat = r.choice(k["mat"][idioma])
    if mat:
        union = r.choice(UNIONES[idioma]) if idioma != "en" and not mat.startswith("DE ") else ""
        partes.append((union + " " + mat).strip() if idioma != "en" or r.random() < 0.5 else mat)
        if idioma == "en" and r.random() < 0.5:
            partes = [mat, partes[0]]
    extras = k["extra"][idioma]
    if extras and r.random() < 0.6:
        partes.append(r.choice(extras))
    capitulo = k["ncm"][:2]
    # Colours of what comes in colours, sizes of what is worn.
    if capitulo in ("61", "62", "64", "42", "39", "69", "85", "84", "94", "95", "90") and r.random() < color:
        partes.append(r.choice(COLORES[idioma]))
    if capitulo in ("61", "62", "64") and r.random() < talle:
        partes.append(r.choice(TALLES))
    if r.random() < marca:
        partes.insert(0 if r.random() < 0.5 else len(partes), r.choice(MARCAS))
    if r.random() < 0.25:
        partes.append(r.choice(["ART. %d", "REF %d", "MOD.%d", "COD %d", "#%d"]) % r.randint(100, 99999))
    texto = " ".join(p for p in partes if p)
    texto = abrevio(texto, abrev, r)
    if r.random() < 0.15:
        texto = texto.title()
    return texto[:45]


def posiciones_vigentes(ncm_json):
    with open(ncm_json, encoding="utf-8") as f:
        return {e["Codigo"] + ".00" for e in json.load(f)["Nomenclaturas"] if re.fullmatch(r"\d{4}\.\d\d\.\d\d", e["Codigo"])}


def q(s):
    return "'" + s.replace("'", "''") + "'"


def main():
    args = sys.argv[1:]
    ncm_json, salida = args[0], args[1]
    articulos = int(args[args.index("--articulos") + 1]) if "--articulos" in args else 64000
    corte = args[args.index("--corte") + 1] if "--corte" in args else "20240701"
    vigentes = posiciones_vigentes(ncm_json)
    for k in K:
        assert k["ncm"] in vigentes, k["ncm"]
    r = random.Random(20240701)
    conocidas = [k for k in K if k["conocida"]]
    nuevas = [k for k in K if not k["conocida"]]
    # Each supplier deals in some kinds, as real suppliers do.
    surtido = {}
    for i, prov in enumerate(PROVEEDORES):
        surtido[i] = r.sample(conocidas, r.randint(12, 30))
    # Some kinds are common, others rare.
    frecuencia = {id(k): r.choice([1, 1, 2, 3, 5, 8]) for k in K}
    os.makedirs(salida, exist_ok=True)
    filas, preguntas = [], []
    contador = {}
    for n in range(articulos):
        i = r.randrange(len(PROVEEDORES))
        despues = False
        fecha = "%04d%02d%02d" % (r.randint(2019, 2025), r.randint(1, 12), r.randint(1, 28))
        if i == NUEVO:
            despues = True
            fecha = "%04d%02d%02d" % (r.choice([2024, 2025]), r.randint(7, 12), r.randint(1, 28))
        despues = despues or fecha >= corte
        opciones = surtido[i] + (nuevas if despues and r.random() < 0.05 else [])
        k = r.choices(opciones, weights=[frecuencia[id(x)] for x in opciones])[0]
        prov = PROVEEDORES[i]
        contador[i] = contador.get(i, 0) + 1
        codigo = prov[6].format(n=contador[i] * 7 + 100)
        desc = descripcion(k, prov, r)
        ncm = k["ncm"]
        # Now and then a clerk chose another position of the same heading.
        if not despues and r.random() < 0.02:
            otras = sorted(p for p in vigentes if p[:4] == ncm[:4] and p != ncm)
            if otras:
                ncm = r.choice(otras)
        cp = PRIMER_CODIGO + i
        if despues:
            preguntas.append((cp, prov[0], codigo, desc, fecha, ncm, "1" if k["conocida"] else "0"))
        else:
            filas.append("(%s, %d, %s, 'F', 'F', 'F', 2, 0.5, '--', %s, %s, %s, 0, 0, %s, '20400101')" % (
                q((desc + " (" + codigo + ")")[:60]), cp, q(ncm), q(codigo), q(desc), q(desc), q(fecha)))
    with open(os.path.join(salida, "historial.sql"), "w", encoding="utf-8") as out:
        out.write("ALTER TABLE D0000004 ADD desde VARCHAR(8);\nALTER TABLE D0000004 ADD hasta VARCHAR(8);\n")
        for i, prov in enumerate(PROVEEDORES):
            out.write("INSERT INTO D0000007 (codigo, nombre, pais, nivel, exceldua) VALUES (%d, %s, 76, 0, 1);\n"
                      % (PRIMER_CODIGO + i, q(prov[0])))
        for a in range(0, len(filas), 1000):
            out.write("INSERT INTO D0000004 (nombre, proveedor, posicion, analisis, latu, imesi, uc, peso, tnan, "
                      "codigo_merca, desc_dna, desc_dni, ocultar_nueva_fact, etiquetado_dec, desde, hasta) VALUES\n"
                      + ",\n".join(filas[a:a + 1000]) + ";\n")
    with open(os.path.join(salida, "preguntas.tsv"), "w", encoding="utf-8") as out:
        for p in preguntas:
            out.write("\t".join(str(x) for x in p) + "\n")
    print("%d goods learned, %d asked" % (len(filas), len(preguntas)))


if __name__ == "__main__":
    main()
