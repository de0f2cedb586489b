// The PDF's line table rebuilt from words and boxes: figures in both conventions and never guessed,
// wrapped descriptions above or below their row, headingless later pages, several invoices.
#include "workbook/libro.h"
#include "workbook/tabla_pdf.h"

#include <QtTest>

using namespace workbook;

namespace
{

// A page written as lines of (x, text) at 10-point type, 14 points apart from y = 100.
struct Linea {
    double y;
    std::vector<std::pair<double, QString>> palabras;
};

PaginaPdf pagina(const std::vector<Linea>& lineas)
{
    PaginaPdf p;
    for (const Linea& l : lineas)
        for (const auto& [x, t] : l.palabras)
            p.palabras.push_back({t, x, l.y, x + 5.0 * t.size(), l.y + 10});
    return p;
}

const Linea kTitulos{80,
                     {{20, "NCM"}, {90, "Código"}, {160, "Descripción"}, {330, "Cantidad"}, {400, "Valor"}}};

Linea linea(double y, const QString& ncm, const QString& codigo, const QString& desc, const QString& cant,
            const QString& valor)
{
    // Figures right-aligned at the end of their columns.
    return {y,
            {{20, ncm},
             {90, codigo},
             {160, desc},
             {380 - 5.0 * cant.size(), cant},
             {460 - 5.0 * valor.size(), valor}}};
}

QString celda(const FilaPdf& f, std::size_t k)
{
    if (k >= f.celdas.size()) return {};
    const CeldaPdf& c = f.celdas[k];
    return c.clase == CeldaPdf::Clase::Numero ? QString::number(c.numero, 'g', 17) : c.texto;
}

} // namespace

class TestTablaPdf : public QObject
{
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("decimal"); // "" undecided
        QTest::addColumn<int>("lectura");
        QTest::addColumn<double>("valor");
        const int una = int(LecturaCifra::Una), ambigua = int(LecturaCifra::Ambigua),
                  no = int(LecturaCifra::NoEsCifra);
        QTest::newRow("comma decimal shown") << "150,50"
                                             << "" << una << 150.5;
        QTest::newRow("point decimal shown") << "1,234.50"
                                             << "" << una << 1234.5;
        QTest::newRow("both, comma last") << "1.234,50"
                                          << "" << una << 1234.5;
        QTest::newRow("blank thousands") << "1 234,50"
                                         << "" << una << 1234.5;
        QTest::newRow("three decimals or thousands") << "1,234"
                                                     << "" << ambigua << 0.0;
        QTest::newRow("decided: comma") << "1,234"
                                        << "," << una << 1.234;
        QTest::newRow("decided: point") << "1,234"
                                        << "." << una << 1234.0;
        QTest::newRow("against the document") << "12.5"
                                              << "," << no << 0.0;
        QTest::newRow("integer") << "12"
                                 << "" << una << 12.0;
        QTest::newRow("negative in brackets") << "(12,50)"
                                              << "" << una << -12.5;
        QTest::newRow("currency before") << "US$ 1,250.00"
                                         << "" << una << 1250.0;
        QTest::newRow("a code with leading zeros") << "0012"
                                                   << "" << no << 0.0;
        QTest::newRow("a dotted position") << "6205.20.00.00"
                                           << "" << no << 0.0;
        QTest::newRow("two figures of one cell") << "12  150,50"
                                                 << "" << no << 0.0;
        QTest::newRow("a date") << "01/12/2026"
                                << "" << no << 0.0;
        QTest::newRow("mixed thousands") << "1.234 567,5"
                                         << "" << no << 0.0;
    }
    void figures()
    {
        QFETCH(QString, texto);
        QFETCH(QString, decimal);
        QFETCH(int, lectura);
        QFETCH(double, valor);
        double v = 0;
        QCOMPARE(int(leo_cifra(texto, decimal.isEmpty() ? 0 : decimal.at(0).toLatin1(), &v)), lectura);
        if (lectura == int(LecturaCifra::Una)) QCOMPARE(v, valor);
    }

    // The document decides its convention from the figures that show it; one that cannot be
    // decided leaves an ambiguous figure as a text that says so, which the import refuses as a figure.
    void conventionPerDocument()
    {
        const PaginaPdf decidida =
            pagina({kTitulos, linea(100, "6205200000", "VN-1", "CAMISA", "1,234", "150,50")});
        std::vector<FacturaPdf> f = armo_facturas({decidida});
        QCOMPARE(f.size(), std::size_t(1));
        QCOMPARE(celda(f[0].filas[0], 3), QStringLiteral("1.234"));
        QCOMPARE(celda(f[0].filas[0], 4), QStringLiteral("150.5"));

        const PaginaPdf indecisa =
            pagina({kTitulos, linea(100, "6205200000", "VN-1", "CAMISA", "12", "1,234")});
        f = armo_facturas({indecisa});
        // Read as the region writes it, carrying the other reading for the line's warning.
        const CeldaPdf& dudosa = f[0].filas[0].celdas[4];
        QCOMPARE(dudosa.clase, CeldaPdf::Clase::Numero);
        QVERIFY(dudosa.ambigua);
        QCOMPARE(dudosa.numero, 1.234);
        QCOMPARE(dudosa.otra, 1234.0);
        QCOMPARE(dudosa.texto, QStringLiteral("1,234"));
        QVERIFY(!f[0].filas[0].celdas[3].ambigua);
    }

    // Half a UTF-16 pair in a word (a font's broken map) is U+FFFD in every text returned: the
    // invoice number, the headings and the cells; a whole pair stays.
    void halfPairsBecomeReplacementCharacters()
    {
        const QString alto(QChar(0xD800)), bajo(QChar(0xDC00)), par = QStringLiteral("\U0001F600");
        const PaginaPdf p = pagina(
            {{40, {{20, "Factura"}, {60, "N°"}, {80, "FV-" + alto + "9"}}},
             {kTitulos.y,
              {{20, "NCM"}, {90, "Código"}, {160, "Descripción" + bajo}, {330, "Cantidad"}, {400, "Valor"}}},
             linea(100, "6205200000", "VN-" + bajo + alto, "CAMISA " + par, "12", "150,50")});
        const std::vector<FacturaPdf> f = armo_facturas({p});
        QCOMPARE(f.size(), std::size_t(1));
        const QString fffd(QChar::ReplacementCharacter);
        QCOMPARE(f[0].numero, "FV-" + fffd + "9");
        QCOMPARE(f[0].titulos.celdas[2].texto, "Descripción" + fffd);
        QCOMPARE(f[0].filas[0].celdas[1].texto, "VN-" + fffd + fffd);
        QCOMPARE(f[0].filas[0].celdas[2].texto, "CAMISA " + par);
    }

    // A description wrapped under its row, or above it (cells aligned to their bottom), joins its row;
    // page numbers and a "continúa" line are no rows; a later page without headings goes on in the
    // same columns; the totals line ends the table.
    void rowsOverPages()
    {
        const PaginaPdf uno = pagina({{40, {{20, "Factura"}, {70, "N°"}, {90, "FV-9"}}},
                                      kTitulos,
                                      linea(100, "6205200000", "VN-1", "CAMISA DE", "12", "150,50"),
                                      {112, {{160, "ALGODON"}}},
                                      {126, {{160, "REMERA"}}},
                                      linea(138, "6109100000", "VN-2", "LARGA", "30", "210,00"),
                                      {300, {{20, "Continúa"}}},
                                      {320, {{200, "Página"}, {240, "1"}, {250, "de"}, {262, "2"}}}});
        const PaginaPdf dos = pagina({{40, {{20, "VELMORA"}, {70, "TEXTIL"}}},
                                      linea(100, "6205300000", "VN-3", "CAMISA SINTETICA", "5", "1.099,99"),
                                      {114, {{160, "TOTAL"}, {460 - 30, "1.460,49"}}},
                                      {128, {{160, "Pagadero"}, {220, "a"}, {230, "30"}, {245, "días"}}}});
        const std::vector<FacturaPdf> f = armo_facturas({uno, dos});
        QCOMPARE(f.size(), std::size_t(1));
        QCOMPARE(f[0].numero, QStringLiteral("FV-9"));
        QVERIFY(f[0].problema.isEmpty());
        QCOMPARE(f[0].filas.size(), std::size_t(4));
        QCOMPARE(celda(f[0].filas[0], 2), QStringLiteral("CAMISA DE ALGODON"));
        QCOMPARE(celda(f[0].filas[1], 2), QStringLiteral("REMERA LARGA"));
        QCOMPARE(celda(f[0].filas[2], 1), QStringLiteral("VN-3"));
        QCOMPARE(celda(f[0].filas[2], 4), QStringLiteral("1099.99"));
        QCOMPARE(f[0].filas[2].pagina, 2);
        QCOMPARE(celda(f[0].filas[3], 2), QStringLiteral("TOTAL"));
        QCOMPARE(celda(f[0].filas[3], 4), QStringLiteral("1460.49"));
    }

    // A heading merged over two columns, as LibreOffice prints it: where its first column starts, over
    // that column's own heading only. "Importe" over "Cantidad" and "Valor" names neither.
    void mergedHeadingOverColumns()
    {
        const std::vector<FacturaPdf> f =
            armo_facturas({pagina({{68, {{90, "Artículo"}, {330, "Importe"}}},
                                   kTitulos,
                                   linea(100, "6205200000", "VN-1", "CAMISA", "12", "150.5")})});
        QCOMPARE(f.size(), std::size_t(1));
        QStringList titulos;
        for (std::size_t k = 0; k < f[0].titulos.celdas.size(); ++k)
            titulos << celda(f[0].titulos, k);
        QCOMPARE(titulos, (QStringList{"NCM", "Artículo Código", "Descripción", "Cantidad", "Valor"}));
        QCOMPARE(celda(f[0].filas[0], 3), QStringLiteral("12"));
        QCOMPARE(celda(f[0].filas[0], 4), QStringLiteral("150.5"));
    }

    // Pages headed by their own numbers are invoices of their own; a document without a table with
    // headings is refused.
    void invoicesByNumberAndRefusal()
    {
        auto factura = [](const QString& numero) {
            return pagina({{40, {{20, "Invoice"}, {70, "No."}, {100, numero}}},
                           kTitulos,
                           linea(100, "6205200000", "VN-1", "CAMISA", "12", "150.50")});
        };
        const std::vector<FacturaPdf> f = armo_facturas({factura("A-1"), factura("A-1"), factura("B-2")});
        QCOMPARE(f.size(), std::size_t(2));
        QCOMPARE(f[0].numero, QStringLiteral("A-1"));
        QCOMPARE(f[0].filas.size(), std::size_t(2));
        QCOMPARE(f[1].numero, QStringLiteral("B-2"));

        try {
            armo_facturas({pagina({{40, {{20, "Estimado"}, {80, "cliente"}}}})});
            QFAIL("read");
        } catch (const ErrorLibro& e) {
            QVERIFY(e.mensaje().startsWith(QStringLiteral("El PDF no tiene una tabla de líneas")));
        }
    }
};

QTEST_MAIN(TestTablaPdf)
#include "test_tabla_pdf.moc"
