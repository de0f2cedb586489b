// Invoices that arrive as PDF, written by real PDF writers (reportlab, wkhtmltopdf, LibreOffice), on both
// engines:
// each reads to exactly the lines of its workbook twin, with the place of each line in the PDF;
// what cannot be read is refused with its reason, and nothing is read by half.
#include "contexto.h"
#include "libros.h"
#include "testdb.h"
#include "workbench/disposicion.h"
#include "workbench/importador.h"
#include "workbench/lista_errores.h"
#include "workbench/reglas.h"
#include "workbook/libro.h"

#include <QFile>
#include <QTest>

using namespace workbench;

namespace
{

// What a line read holds, and whether its figures read as figures.
QStringList lineas(const FacturaImportada& f)
{
    QStringList l = testsupport::lineas_leidas(f);
    for (int i = 0; i < f.lineas.Count(); ++i)
        if (!f.lineas.get_item(i).cantidad_valida || !f.lineas.get_item(i).valor_valido)
            l[i] += QStringLiteral("|inválida");
    return l;
}

} // namespace

class TestPdf : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    int m_prov = 0;

private Q_SLOTS:
    void initTestCase() { testsupport::isolate_settings(); }
    void init()
    {
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }
    void cleanup() { m_contexto.reset(); }

    void pdfReadsAsItsTwin_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("escritor");    // of the twin: openpyxl, libreoffice, "demo" or "propio"
        QTest::addColumn<QString>("disposicion"); // of the twin
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("reportlab, ruled, built-in layout, 150,50") << "reglada"
                                                                   << "openpyxl"
                                                                   << "fija" << QStringList{"FV-7"};
        QTest::newRow("reportlab, unruled, English, 1,234.50") << "sin_reglas"
                                                               << "openpyxl"
                                                               << "ingles" << QStringList{"FV-7"};
        QTest::newRow("wkhtmltopdf, title block, Spanish headings") << "html"
                                                                    << "openpyxl"
                                                                    << "titulo" << QStringList{"FV-7"};
        // Committed, as LibreOffice is too slow to run in every test run (escribo_libreoffice.sh).
        QTest::newRow("LibreOffice, a workbook saved as PDF, merged headings, figures right-aligned")
            << "lo_combinado"
            << "libreoffice"
            << "lo_combinado" << QStringList{"FV-7"};
        QTest::newRow("three pages, headings repeated, descriptions wrapped, 1 234,50")
            << "larga"
            << "propio"
            << "" << QStringList{"FV-8"};
        QTest::newRow("three invoices, one a page, 1,250.50")
            << "demo"
            << "demo"
            << "" << QStringList{"FV-2026-0101", "FV-2026-0102", "FV-2026-0090"};
    }
    void pdfReadsAsItsTwin()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, escritor);
        QFETCH(QString, disposicion);
        QFETCH(QStringList, numeros);
        QString gemelo;
        const QString fixtures = testsupport::source_dir() + QStringLiteral("/tests/workbench/fixtures/");
        const QString archivo =
            escritor == QLatin1String("libreoffice")
                ? fixtures + tipo + QStringLiteral(".pdf")
                : testsupport::pdf(tipo, escritor == QLatin1String("propio") ? &gemelo : nullptr);
        if (escritor == QLatin1String("libreoffice"))
            gemelo = fixtures + disposicion + QStringLiteral(".xlsx");
        if (escritor == QLatin1String("openpyxl"))
            gemelo = testsupport::libro_disposicion(escritor, disposicion);
        if (escritor == QLatin1String("demo"))
            gemelo = testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx");
        Importador imp(*m_contexto);
        FacturasImportadas esperadas;
        const Deteccion det = detecto_disposicion(*workbook::Libro::abro(gemelo)->hoja(1));
        QVERIFY(det.completa());
        imp.leo_libro(gemelo, m_prov, det.propuesta, esperadas, {}, QDate::currentDate());

        // Read as the window and the batch read it: in the supplier's layout (the built-in one here),
        // which a PDF whose headings say otherwise does not need.
        FacturasImportadas leidas;
        imp.leo_libro(archivo, m_prov, Disposicion::fija(), leidas, {}, QDate::currentDate());
        QVERIFY(leidas.desajustadas.isEmpty());
        QVERIFY(leidas.omitidas.isEmpty());
        QCOMPARE(leidas.Count(), numeros.size());
        QCOMPARE(esperadas.Count(), numeros.size());
        for (int k = 0; k < leidas.Count(); ++k) {
            const FacturaImportada& f = leidas.get_item(k);
            QCOMPARE(f.numero, numeros[k]);
            QVERIFY(f.lineas.Count() > 0);
            QCOMPARE(lineas(f), lineas(esperadas.get_item(k)));
            QCOMPARE(f.filas_no_leidas, QVector<int>());
            // Each line says where it is in the PDF, and the error list points there.
            for (int i = 0; i < f.lineas.Count(); ++i)
                QVERIFY2(f.lineas.get_item(i).donde.startsWith(QStringLiteral("página ")),
                         qPrintable(f.lineas.get_item(i).donde));
        }
        FacturaImportada& f = leidas.get_item(0);
        f.lineas.get_item(0).origen_valido = false;
        valido_item(f.lineas.get_item(0));
        const QVector<FilaError> errores = filas_con_problema(f);
        QCOMPARE(errores.size(), 1);
        QCOMPARE(errores[0].celda, f.lineas.get_item(0).donde);
    }

    // The three pages of the long invoice: rows from each page, wrapped descriptions whole.
    void longInvoiceComesFromEveryPage()
    {
        FacturasImportadas leidas;
        Importador imp(*m_contexto);
        QString gemelo;
        imp.leo_libro(testsupport::pdf(QStringLiteral("larga"), &gemelo), m_prov, Disposicion::fija(), leidas,
                      {}, QDate::currentDate());
        QCOMPARE(leidas.Count(), 1);
        QSet<QString> paginas;
        for (int i = 0; i < leidas.get_item(0).lineas.Count(); ++i)
            paginas << leidas.get_item(0).lineas.get_item(i).donde.section(QLatin1Char(','), 0, 0);
        QCOMPARE(paginas, (QSet<QString>{"página 1", "página 2", "página 3"}));
        QCOMPARE(leidas.get_item(0).lineas.get_item(0).descripcion,
                 QStringLiteral("CAMISA DE ALGODON HOMBRE MANGA LARGA CON CUELLO ITALIANO Y PUÑOS DOBLES"));
    }

    // A figure the document does not say how to read ("1,250" among figures without decimals) is a
    // warning on its line, to confirm on saving, never a silent guess nor a blocked line; half a
    // UTF-16 pair from the font's map reads as U+FFFD.
    void ambiguousFigureWarnsItsLine()
    {
        FacturasImportadas leidas;
        Importador imp(*m_contexto);
        imp.leo_libro(testsupport::pdf(QStringLiteral("a_mano")), m_prov, Disposicion::fija(), leidas, {},
                      QDate::currentDate());
        QCOMPARE(leidas.Count(), 1);
        FacturaImportada& f = leidas.get_item(0);
        imp.preparo(f, m_prov);
        QCOMPARE(f.lineas.Count(), 2);
        const LineaImportada& dudosa = f.lineas.get_item(0);
        QCOMPARE(dudosa.descripcion, QStringLiteral("CAMISA\uFFFDALGODON"));
        QVERIFY(dudosa.valor_valido);
        QCOMPARE(dudosa.valor, 1.25);
        QCOMPARE(dudosa.cod_error(), 4);
        const QString aviso = QStringLiteral("Valor «1,250»: se leyó 1,25, podría ser 1250");
        QCOMPARE(dudosa.advertencia, aviso);
        QVERIFY2(texto_advertencias(f).join(QLatin1Char('\n')).contains(aviso),
                 qPrintable(texto_advertencias(f).join(QLatin1Char('\n'))));
        const LineaImportada& clara = f.lineas.get_item(1);
        QCOMPARE(clara.valor, 210.0);
        QCOMPARE(clara.cantidad, 30.0);
        QVERIFY(clara.advertencia.isEmpty());
    }

    void refusedWithItsReason_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("scanned: an image only") << "escaneada"
                                                << "El PDF no tiene texto: es una imagen escaneada";
        QTest::newRow("a password to open it") << "protegida"
                                               << "El PDF está protegido con contraseña";
        QTest::newRow("damaged: cut in half") << "cortada"
                                              << "El PDF está dañado";
        QTest::newRow("a text file named .pdf") << "texto"
                                                << "El archivo no es un PDF";
    }
    void refusedWithItsReason()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, mensaje);
        QString archivo;
        if (tipo == QLatin1String("cortada") || tipo == QLatin1String("texto")) {
            QFile entero(testsupport::pdf(QStringLiteral("reglada")));
            QVERIFY(entero.open(QIODevice::ReadOnly));
            const QByteArray datos = entero.readAll();
            archivo = testsupport::work_dir() + QStringLiteral("/%1.pdf").arg(tipo);
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tipo == QLatin1String("cortada") ? datos.left(datos.size() / 3)
                                                     : QByteArray("Item;NCM;Codigo\n1;6205200000;VN-1\n"));
        } else {
            archivo = testsupport::pdf(tipo);
        }
        Importador imp(*m_contexto);
        FacturasImportadas leidas;
        try {
            imp.leo_libro(archivo, m_prov, Disposicion::fija(), leidas, {}, QDate::currentDate());
            QFAIL("read");
        } catch (const ErrorImportacion& e) {
            QVERIFY2(e.mensaje().startsWith(mensaje), qPrintable(e.mensaje()));
        }
        QCOMPARE(leidas.Count(), 0);
    }
};

QTEST_MAIN(TestPdf)
#include "test_pdf.moc"
