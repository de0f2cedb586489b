// Layouts of suppliers' workbooks: the text form, its checks, and what a sheet's headings say.
// Sheets are read by the real CSV reader from bytes.
#include "workbench/disposicion.h"
#include "workbook/libro.h"

#include <QTest>

using namespace workbench;

// Registering Disposicion lets QTest carry layouts in data columns and compare them after QFETCH.
Q_DECLARE_METATYPE(workbench::Disposicion)

namespace
{

// One worksheet from semicolon-separated rows.
std::shared_ptr<const workbook::Hoja> hoja(const QStringList& filas)
{
    // Rows are joined with CRLF and read as CSV bytes through abro_datos; sheets are numbered from
    // 1, so hoja(1) is the only sheet.
    auto libro =
        workbook::Libro::abro_datos(filas.join(QStringLiteral("\r\n")).toUtf8(), QStringLiteral("FV-1"));
    return libro->hoja(1);
}

// Columns are numbered from 1, A being 1; fields not listed keep Disposicion()'s default, and fin
// defaults to an empty code ending the invoice.
Disposicion con(std::initializer_list<std::pair<Campo, int>> columnas, int desde,
                FinFactura fin = FinFactura::CodigoVacio)
{
    Disposicion d;
    for (const auto& [c, col] : columnas)
        d.pongo(c, col);
    d.desde = desde;
    d.fin = fin;
    return d;
}

// The built-in heading row: NCM in B, code C, description D, origin F, agreement G, quantity I,
// value J, the columns Disposicion::fija() reads.
const QString kTitulos =
    QStringLiteral("Item;NCM;Codigo;Descripcion;Unidad;Origen;Acuerdo;Precio;Cantidad;Valor");

} // namespace

// Holds no state; every sheet is built from strings inside each test.
class TestDisposicion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Case, accents, blanks between letters and Spanish, Portuguese or English words all name a
    // field; item, unit and unit-price headings name none.
    void headingsNameTheirField_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("campo"); // -1: none
        const struct {
            const char* titulo;
            int campo;
        } casos[] = {
            {"NCM", int(Campo::Ncm)},
            {" n c m ", int(Campo::Ncm)},
            {"Posición arancelaria", int(Campo::Ncm)},
            {"Posição", int(Campo::Ncm)},
            {"Partida", int(Campo::Ncm)},
            {"Código NCM", int(Campo::Ncm)},
            {"HS Code", int(Campo::Ncm)},
            {"Código", int(Campo::Codigo)},
            {"CODIGO", int(Campo::Codigo)},
            {"Artículo", int(Campo::Codigo)},
            {"Product code", int(Campo::Codigo)},
            {"Ref.", int(Campo::Codigo)},
            {"Descripción del artículo", int(Campo::Descripcion)},
            {"DESCRIÇÃO", int(Campo::Descripcion)},
            {"Description", int(Campo::Descripcion)},
            {"País de origen", int(Campo::Origen)},
            {"Country of origin", int(Campo::Origen)},
            {"Origem", int(Campo::Origen)},
            {"Mercosur", int(Campo::Acuerdo)},
            {"Acuerdo", int(Campo::Acuerdo)},
            {"Cant.", int(Campo::Cantidad)},
            {"QTY", int(Campo::Cantidad)},
            {"Quantidade", int(Campo::Cantidad)},
            {"Total qty", int(Campo::Cantidad)},
            {"Valor", int(Campo::Valor)},
            {"Importe total", int(Campo::Valor)},
            {"Total", int(Campo::Valor)},
            {"Amount USD", int(Campo::Valor)},
            // Neither fields nor guesses.
            {"Item", -1},
            {"Unidad", -1},
            {"Precio", -1},
            {"Valor unitario", -1},
            {"Unit value", -1},
            {"Unit price", -1},
            {"", -1},
        };
        // The empty heading's row is named "empty".
        for (const auto& c : casos)
            QTest::newRow(c.titulo[0] ? c.titulo : "empty") << QString::fromUtf8(c.titulo) << c.campo;
    }
    void headingsNameTheirField()
    {
        QFETCH(QString, titulo);
        QFETCH(int, campo);
        const std::optional<Campo> c = campo_de_titulo(titulo);
        // An empty optional becomes -1 so it compares with the int column.
        QCOMPARE(c ? int(*c) : -1, campo);
    }

    // Conversion works both ways and in lower case too: after Z come two letters, so 27 is AA and
    // 52 AZ, up to XFD, which is 16384.
    void columnLetters()
    {
        const struct {
            int n;
            const char* letras;
        } casos[] = {{1, "A"}, {10, "J"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}};
        for (const auto& c : casos) {
            QCOMPARE(letra_columna(c.n), QLatin1String(c.letras));
            QCOMPARE(numero_columna(QLatin1String(c.letras)), c.n);
            QCOMPARE(numero_columna(QString::fromLatin1(c.letras).toLower()), c.n);
        }
        // Anything that is no column gives 0: empty text, past XFD, four letters, a digit, a sign
        // or a letter outside A to Z.
        for (const char* mal : {"", "XFE", "AAAA", "B2", "-", "Ñ"})
            QCOMPARE(numero_columna(QString::fromUtf8(mal)), 0);
    }

    void textForm_data()
    {
        // Each row gives a text and either the layout it must read to or the exact reason it
        // fails; failing rows carry an empty Disposicion() that is never compared.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Disposicion>("esperada");
        QTest::addColumn<QString>("error");
        QTest::newRow("the built-in layout")
            << "ncm=B,codigo=C,descripcion=D,origen=F,acuerdo=G,cantidad=I,valor=J,desde=2"
            << Disposicion::fija() << QString();
        // Field names and letters ignore case and surrounding blanks, and fields may come in any
        // order.
        QTest::newRow("any order, case and blanks")
            << " VALOR = j , ncm=b,codigo=C,descripcion=D , origen=F,acuerdo=G,cantidad=I,Desde=2"
            << Disposicion::fija() << QString();
        // valor=AB reads as column 28 and fin=total as FinFactura::Total; acuerdo, left out, stays
        // unset.
        QTest::newRow("title block, totals row, no agreement")
            << "ncm=E,codigo=A,descripcion=B,origen=F,cantidad=C,valor=AB,desde=7,fin=total"
            << con({{Campo::Ncm, 5},
                    {Campo::Codigo, 1},
                    {Campo::Descripcion, 2},
                    {Campo::Origen, 6},
                    {Campo::Cantidad, 3},
                    {Campo::Valor, 28}},
                   7, FinFactura::Total)
            << QString();
        // Without desde the lines start at row 2.
        QTest::newRow("start row by default")
            << "ncm=A,codigo=B" << con({{Campo::Ncm, 1}, {Campo::Codigo, 2}}, 2) << QString();
        QTest::newRow("a column twice")
            << "ncm=B,codigo=C,valor=C" << Disposicion()
            << "la columna C está elegida para «Código de artículo» y para «Valor»";
        QTest::newRow("no position") << "codigo=C,valor=J" << Disposicion()
                                     << "falta la columna de la posición (NCM)";
        QTest::newRow("no code") << "ncm=B,valor=J" << Disposicion()
                                 << "falta la columna del código de artículo";
        QTest::newRow("unknown field")
            << "ncm=B,codigo=C,precio=H" << Disposicion()
            << "campo desconocido: «precio» (los campos son ncm, codigo, descripcion, "
               "origen, acuerdo, cantidad, valor, desde y fin)";
        // Repeated fields, non-letter columns, past-XFD columns, a missing equals sign, a start
        // row of 0 or text, and an unknown end each give their own reason.
        QTest::newRow("a field twice") << "ncm=B,codigo=C,ncm=D" << Disposicion() << "«ncm» está dos veces";
        QTest::newRow("not a column") << "ncm=B,codigo=3" << Disposicion() << "codigo=3: no es una columna";
        QTest::newRow("beyond the workbook limits")
            << "ncm=B,codigo=XFE" << Disposicion() << "codigo=XFE: no es una columna";
        QTest::newRow("no equals sign")
            << "ncm=B,codigo" << Disposicion() << "«codigo» no es de la forma campo=columna";
        QTest::newRow("start row zero")
            << "ncm=B,codigo=C,desde=0" << Disposicion() << "desde=0 no es un número de fila";
        QTest::newRow("start row not a number")
            << "ncm=B,codigo=C,desde=dos" << Disposicion() << "desde=dos no es un número de fila";
        QTest::newRow("unknown end") << "ncm=B,codigo=C,fin=vacio" << Disposicion()
                                     << "fin=vacio: el fin es «codigo» o «total»";
    }
    // A failing row must yield no layout and set the reason; a valid one must equal the expected
    // layout and read back unchanged from its own texto().
    void textForm()
    {
        QFETCH(QString, texto);
        QFETCH(Disposicion, esperada);
        QFETCH(QString, error);
        QString motivo;
        const std::optional<Disposicion> d = leo_disposicion(texto, &motivo);
        if (!error.isEmpty()) {
            QVERIFY(!d);
            QCOMPARE(motivo, error);
            return;
        }
        // The reason is printed when a valid row fails to parse.
        QVERIFY2(d, qPrintable(motivo));
        QVERIFY(*d == esperada);
        // The text form reads back to the same layout.
        const std::optional<Disposicion> otra = leo_disposicion(d->texto(), &motivo);
        QVERIFY(otra && *otra == *d);
    }

    // The second argument is the sheet's column count: the built-in layout reads up to J (10), so
    // 10 columns fit while 9 names J and the last column, I.
    void columnBeyondTheSheet()
    {
        Disposicion d = Disposicion::fija();
        QCOMPARE(problema_disposicion(d, 10), QString());
        QCOMPARE(problema_disposicion(d, 9),
                 QStringLiteral("la columna J («Valor») está más allá de la última columna de la hoja (I)"));
    }

    // The heading row is found wherever exporters put it; what is missing or named twice is left
    // out of the proposal, not guessed.
    void detection_data()
    {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<int>("fila_titulos");
        QTest::addColumn<QString>("propuesta"); // text form; empty: no heading row
        QTest::addColumn<QString>("ambiguos");  // field keys named by several columns
        // Headings on row 1 give the built-in text, lines from row 2.
        QTest::newRow("the built-in layout")
            << QStringList{kTitulos, "1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10"} << 1
            << "ncm=B,codigo=C,descripcion=D,origen=F,acuerdo=G,cantidad=I,valor=J,desde=2"
            << "";
        // Headings are found on row 5 below a title block, lines start on row 6, and the
        // agreement, with no heading, is left out.
        QTest::newRow("title block") << QStringList{"Velmora Textil S.A.",
                                                    "Factura comercial;;FV-9",
                                                    "Fecha;;01/12/2026",
                                                    "",
                                                    "Código;Descripción;Cant.;Importe;NCM;País de origen",
                                                    "VN-1;CAMISA;1;10;6205200000;BRASIL"}
                                     << 5
                                     << "ncm=E,codigo=A,descripcion=B,origen=F,cantidad=C,valor=D,desde=6"
                                     << "";
        // Two heading rows are read together: fila_titulos stays 1 while desde moves to 3.
        QTest::newRow("merged heading over two rows")
            << QStringList{"NCM;Artículo;;Origen;Facturado", ";Código;Descripción;;Cantidad;Valor",
                           "6205200000;VN-1;CAMISA;BRASIL;1;10"}
            << 1 << "ncm=A,codigo=B,descripcion=C,origen=D,cantidad=E,valor=F,desde=3"
            << "";
        // A row whose description cell says Total makes the proposal fin=total; the blank row
        // between the lines does not end them.
        QTest::newRow("totals row")
            << QStringList{"HS code;Item no;Description;Qty;Amount;Country of origin",
                           "6205200000;VN-1;SHIRT;1;10;BRAZIL", "", "6205200000;VN-2;SHIRT;2;20;BRAZIL",
                           ";;Total;3;30"}
            << 1 << "ncm=A,codigo=B,descripcion=C,origen=F,cantidad=D,valor=E,desde=2,fin=total"
            << "";
        // A blank row under the headings is skipped, so desde is 3.
        QTest::newRow("blank row under the headings")
            << QStringList{"NCM;Codigo;Cantidad", "", "6205200000;VN-1;1"} << 1
            << "ncm=A,codigo=B,cantidad=C,desde=3"
            << "";
        // Two headings name Valor, so valor is left out and reported as ambiguous, and completa()
        // still holds without it.
        QTest::newRow("two value columns")
            << QStringList{"NCM;Codigo;Descripcion;Valor FOB;Valor CIF", "6205200000;VN-1;CAMISA;10;12"} << 1
            << "ncm=A,codigo=B,descripcion=C,desde=2"
            << "valor";
        // Every cell a text, as some exporters write them: the line below is no second heading
        // row although its description starts with a heading word.
        QTest::newRow("lines written as text")
            << QStringList{kTitulos, "\"1\";\"6109100000\";\"CARGA-1\";\"ARTICULO DE CARGA "
                                     "1\";\"UN\";\"BRASIL\";;;\"11\";\"33\""}
            << 1 << "ncm=B,codigo=C,descripcion=D,origen=F,acuerdo=G,cantidad=I,valor=J,desde=2"
            << "";
        // No heading row gives fila_titulos 0 and no proposal.
        QTest::newRow("no heading row")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10"} << 0 << ""
            << "";
        // Two field headings, Codigo and Total, are not enough to make a heading row.
        QTest::newRow("two fields are no heading row")
            << QStringList{"Notas;Codigo;Total", "Pagar a 30 días"} << 0 << ""
            << "";
    }
    // For sheets with headings it compares the proposal text, the ambiguous field keys joined by
    // commas in kListaCampos order, and completa().
    void detection()
    {
        QFETCH(QStringList, filas);
        QFETCH(int, fila_titulos);
        QFETCH(QString, propuesta);
        QFETCH(QString, ambiguos);
        const Deteccion det = detecto_disposicion(*hoja(filas));
        QCOMPARE(det.fila_titulos, fila_titulos);
        if (propuesta.isEmpty()) {
            QVERIFY(!det.hay_titulos());
            return;
        }
        QCOMPARE(det.propuesta.texto(), propuesta);
        QStringList vistos;
        for (Campo c : kListaCampos)
            if (det.ambiguo(c)) vistos << clave_campo(c);
        QCOMPARE(vistos.join(QLatin1Char(',')), ambiguos);
        QVERIFY(det.completa());
    }

    // Total words in any cell, the code cell included, mark totals; a line with NCM and code whose
    // description says TOTAL does not, nor Totally, nor a blank row.
    void totalsRow_data()
    {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<bool>("totales");
        QTest::newRow("total under the description") << ";;TOTAL;3;30" << true;
        QTest::newRow("subtotal with a colon") << ";;;Subtotal:;30" << true;
        QTest::newRow("sub-total") << "Sub-total;;;;30" << true;
        QTest::newRow("grand total") << ";;Grand Total USD;;30" << true;
        QTest::newRow("totales") << ";;Totales;;30" << true;
        QTest::newRow("code cell says total") << ";TOTAL;;;30" << true;
        QTest::newRow("a line whose description says total")
            << "6205200000;VN-1;TOTAL PROTECTION JACKET;1;10" << false;
        QTest::newRow("totally is another word") << ";;Totally free;;" << false;
        QTest::newRow("a blank row") << ";;;;" << false;
    }
    void totalsRow()
    {
        QFETCH(QString, fila);
        QFETCH(bool, totales);
        const auto h = hoja({QStringLiteral("NCM;Codigo;Descripcion;Cantidad;Valor"), fila});
        // Row 2 is checked below headings on row 1, with a layout that places only NCM in A and
        // the code in B.
        QCOMPARE(fila_de_totales(*h, 2, con({{Campo::Ncm, 1}, {Campo::Codigo, 2}}, 2)), totales);
    }

    // A sheet fits a layout when its headings, if it has any, put every field where the layout
    // reads it and no row with data lies between the headings and the first line.
    void fit_data()
    {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QString>("columnas");
        QTest::addColumn<QString>("motivo"); // empty: fits
        // The built-in headings and one line, matched against the built-in layout's text form.
        const QStringList fija{kTitulos, "1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10"};
        const QString texto_fija = Disposicion::fija().texto();
        QTest::newRow("built-in headings, built-in layout") << fija << texto_fija << "";
        QTest::newRow("no headings fit anything")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10"} << "ncm=D,codigo=A,desde=1"
            << "";
        // The layout reads Cantidad in I, but the headings call I Valor, so Cantidad is reported
        // missing.
        QTest::newRow("quantity and value swapped")
            << QStringList{"Item;NCM;Codigo;Descripcion;Unidad;Origen;Acuerdo;Precio;Valor;Cantidad",
                           "1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;10;1"}
            << texto_fija << "falta «Cantidad»: la columna I es «Valor» según los títulos de la fila 1";
        // Headings on row 3 call B Descripción, where the built-in layout reads NCM.
        QTest::newRow("title block")
            << QStringList{"Velmora Textil", "", "Código;Descripción;Cant.;Importe;NCM;País",
                           "VN-1;CAMISA;1;10;6205200000;BRASIL"}
            << texto_fija
            << "falta «Posición (NCM)»: la columna B es «Descripción» según los títulos de la fila 3";
        // The headings name Acuerdo in C, but the layout does not read that field at all.
        QTest::newRow("a named field the layout does not read")
            << QStringList{"NCM;Codigo;Mercosur", "6205200000;VN-1;X"} << "ncm=A,codigo=B,desde=2"
            << "falta «Acuerdo (Mercosur)»: los títulos de la fila 1 lo ponen en la columna C y las columnas "
               "elegidas no lo leen";
        // The layout reads Valor in C, which the headings give no field, while they put Valor in
        // D.
        QTest::newRow("a field in an unnamed column")
            << QStringList{"NCM;Codigo;Observaciones;Valor", "6205200000;VN-1;X;10"}
            << "ncm=A,codigo=B,valor=C,desde=2"
            << "falta «Valor» en la columna C: los títulos de la fila 1 lo ponen en la columna D";
        // Valor named twice: reading either column fits, while reading neither lists both columns.
        QTest::newRow("a named field twice, the layout reads one")
            << QStringList{"NCM;Codigo;Valor FOB;Valor CIF", "6205200000;VN-1;10;12"}
            << "ncm=A,codigo=B,valor=D,desde=2"
            << "";
        QTest::newRow("a named field twice, the layout reads neither")
            << QStringList{"NCM;Codigo;Valor FOB;Valor CIF", "6205200000;VN-1;10;12"}
            << "ncm=A,codigo=B,desde=2"
            << "falta «Valor»: los títulos de la fila 1 lo ponen en las columnas C, D y las columnas "
               "elegidas no "
               "lo leen";
        // With a title on row 1 and headings on row 2, desde=2 would start the lines on the
        // heading row.
        QTest::newRow("lines start on the heading row")
            << QStringList{"x", "NCM;Codigo;Valor", "6205200000;VN-1;10"} << "ncm=A,codigo=B,valor=C,desde=2"
            << "las líneas empiezan en la fila 2, que es de títulos (hasta la fila 2)";
        // A data row between the headings and desde is reported, while blank rows there, as in the
        // next row, are not.
        QTest::newRow("a line above the layout's start")
            << QStringList{"NCM;Codigo;Valor", "6205200000;VN-1;10", "6205200000;VN-2;10"}
            << "ncm=A,codigo=B,valor=C,desde=3"
            << "la fila 2, debajo de los títulos, tiene datos y las líneas empiezan en la 3";
        QTest::newRow("blank rows above the layout's start")
            << QStringList{"NCM;Codigo;Valor", "", "6205200000;VN-1;10"} << "ncm=A,codigo=B,valor=C,desde=3"
            << "";
    }
    // The layout text must parse; desajuste gives an empty text when the sheet fits and the reason
    // otherwise.
    void fit()
    {
        QFETCH(QStringList, filas);
        QFETCH(QString, columnas);
        QFETCH(QString, motivo);
        QString error;
        const std::optional<Disposicion> d = leo_disposicion(columnas, &error);
        QVERIFY2(d, qPrintable(error));
        QCOMPARE(desajuste(*hoja(filas), *d), motivo);
    }
};

// Builds main without a GUI application; the moc include supplies the meta-object code of the
// class in this file.
QTEST_GUILESS_MAIN(TestDisposicion)
#include "test_disposicion.moc"
