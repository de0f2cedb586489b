// Suppliers' own layouts on real workbooks and real databases, on both engines: each layout as real
// exporters write it reads to the lines of the same invoice in the built-in layout, and each
// supplier's layout is kept in DUA for every workstation.
#include "contexto.h"
#include "libros.h"
#include "testdb.h"
#include "util/registro.h"
#include "workbench/columnas_proveedor.h"
#include "workbench/disposicion.h"
#include "workbench/importador.h"
#include "workbench/lista_errores.h"
#include "workbench/reglas.h"
#include "workbook/libro.h"

#include <QTest>

using namespace workbench;

// Registering Disposicion as a metatype lets QTest carry whole layouts in data columns and QFETCH
// them, as badLayoutStoresNothing_data does.
Q_DECLARE_METATYPE(workbench::Disposicion)

using testsupport::lineas_leidas;

// Every test function, and every data row, starts from a freshly provisioned demo database in init
// and drops its context in cleanup, so a layout stored or a table dropped by one run never reaches
// the next.
class TestColumnas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    // Code of the textile supplier, looked up by name in init; the layouts and workbooks below are
    // read for it.
    int m_prov = 0;
    // Code of the footwear supplier, a second supplier whose stored layout must stay apart from
    // the first one's.
    int m_otro = 0;

private Q_SLOTS:
    // Settings are isolated once for the whole run, before any database is provisioned.
    void initTestCase() { testsupport::isolate_settings(); }
    void init()
    {
        // Provisioning runs again before each test function and each data row, so
        // COLUMNAS_PROVEEDOR, dropped or filled earlier, starts over with the demo data.
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        m_otro = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA CALZADOS LTDA"));
        // Both codes must be positive and distinct; with one code for both names the per-supplier
        // checks would compare a row with itself.
        QVERIFY(m_prov > 0 && m_otro > 0 && m_otro != m_prov);
    }
    // Releasing the context closes its connections before the next init provisions again and opens
    // new ones.
    void cleanup() { m_contexto.reset(); }

    // Each row names an exporter, the workbook it wrote and the text form detection must propose;
    // rows that share a layout share one expected proposal, so openpyxl and xlsxwriter, or xlsx
    // and ods, must detect the same columns.
    void layoutsReadToTheSameInvoice_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::addColumn<QString>("disposicion");
        QTest::addColumn<QString>("propuesta");
        // Without a fin key the invoice ends by the default end, an empty code; the three texts
        // below add fin=total, so a totals row ends the lines instead.
        const QString titulo =
            QStringLiteral("ncm=E,codigo=A,descripcion=B,origen=F,acuerdo=G,cantidad=C,valor=D,desde=7");
        const QString combinado = QStringLiteral(
            "ncm=A,codigo=B,descripcion=C,origen=D,acuerdo=E,cantidad=F,valor=G,desde=3,fin=total");
        const QString ingles = QStringLiteral(
            "ncm=H,codigo=B,descripcion=C,origen=I,acuerdo=J,cantidad=F,valor=G,desde=2,fin=total");
        const QString portugues = QStringLiteral(
            "ncm=A,codigo=B,descripcion=C,origen=D,acuerdo=E,cantidad=F,valor=H,desde=5,fin=total");
        const QString lo_combinado = QStringLiteral(
            "ncm=A,codigo=B,descripcion=C,origen=D,acuerdo=E,cantidad=F,valor=G,desde=6,fin=total");
        // Columns are moved around here, quantity in A and NCM in F, and there is no fin key, so
        // reading ends at an empty code.
        const QString lo_ingles =
            QStringLiteral("ncm=F,codigo=D,descripcion=B,origen=E,acuerdo=G,cantidad=A,valor=C,desde=2");
        QTest::newRow("openpyxl, title block") << "openpyxl"
                                               << "titulo" << titulo;
        QTest::newRow("xlsxwriter, title block") << "xlsxwriter"
                                                 << "titulo" << titulo;
        QTest::newRow("openpyxl, merged headings, totals row") << "openpyxl"
                                                               << "combinado" << combinado;
        QTest::newRow("xlsxwriter, merged headings, totals row") << "xlsxwriter"
                                                                 << "combinado" << combinado;
        QTest::newRow("openpyxl, English, extra columns") << "openpyxl"
                                                          << "ingles" << ingles;
        QTest::newRow("xlsxwriter, English, extra columns") << "xlsxwriter"
                                                            << "ingles" << ingles;
        QTest::newRow("xlsxwriter, Portuguese under a merged title") << "xlsxwriter"
                                                                     << "portugues" << portugues;
        // LibreOffice rows name the file with its extension, so one layout is read both from xlsx
        // and from ods.
        QTest::newRow("LibreOffice xlsx, title block, merged headings, totals")
            << "libreoffice"
            << "lo_combinado.xlsx" << lo_combinado;
        QTest::newRow("LibreOffice ods, title block, merged headings, totals")
            << "libreoffice"
            << "lo_combinado.ods" << lo_combinado;
        QTest::newRow("LibreOffice xlsx, English, columns swapped") << "libreoffice"
                                                                    << "lo_ingles.xlsx" << lo_ingles;
        QTest::newRow("LibreOffice ods, English, columns swapped") << "libreoffice"
                                                                   << "lo_ingles.ods" << lo_ingles;
    }
    void layoutsReadToTheSameInvoice()
    {
        QFETCH(QString, escritor);
        QFETCH(QString, disposicion);
        QFETCH(QString, propuesta);
        // One Importador serves all three reads; each leo_libro call replaces what the
        // FacturasImportadas it is given held, as the final read shows when the count falls to 0.
        Importador imp(*m_contexto);
        FacturasImportadas fija;
        // The reference is the same invoice in the built-in layout, read through the overload that
        // takes no layout; its four lines, rendered by lineas_leidas, are what every supplier
        // layout must reproduce.
        imp.leo_libro(testsupport::libro_disposicion(QStringLiteral("openpyxl"), QStringLiteral("fija")),
                      m_prov, fija, {}, QDate::currentDate());
        QCOMPARE(fija.Count(), 1);
        const QStringList esperadas = lineas_leidas(fija.get_item(0));
        QCOMPARE(esperadas.size(), 4);

        // libro_disposicion turns exporter and layout name into a workbook path; detection looks
        // only at sheet 1.
        const QString path = testsupport::libro_disposicion(escritor, disposicion);
        const Deteccion det = detecto_disposicion(*workbook::Libro::abro(path)->hoja(1));
        QCOMPARE(det.propuesta.texto(), propuesta);
        // The proposal must be complete before it is used for reading below.
        QVERIFY(det.completa());

        FacturasImportadas fs;
        // The detected proposal is passed as the layout; neither desajustadas nor omitidas may get
        // an entry, and exactly one invoice must come out.
        imp.leo_libro(path, m_prov, det.propuesta, fs, {}, QDate::currentDate());
        QVERIFY(fs.desajustadas.isEmpty());
        QVERIFY(fs.omitidas.isEmpty());
        QCOMPARE(fs.Count(), 1);
        QCOMPARE(fs.get_item(0).numero, QStringLiteral("FV-7"));
        QCOMPARE(lineas_leidas(fs.get_item(0)), esperadas);
        // The totals row ends the invoice; nothing is left to warn about.
        QCOMPARE(fs.get_item(0).filas_no_leidas, QVector<int>());
        // The error list names the workbook's own rows and cells, where this layout put them.
        FacturaImportada& leida = fs.get_item(0);
        // Lines keep the sheet row they were read from, so in the title-block layout (desde=7) the
        // first line's fila is 7, not 1.
        QCOMPARE(leida.lineas.get_item(0).fila, det.propuesta.desde);
        // Marking the second line's origin invalid and validating it again makes that line the
        // only one with a problem, so the single error must carry that line's own sheet row.
        leida.lineas.get_item(1).origen_valido = false;
        valido_item(leida.lineas.get_item(1));
        const QVector<FilaError> errores = filas_con_problema(leida);
        QCOMPARE(errores.size(), 1);
        QCOMPARE(errores[0].fila, leida.lineas.get_item(1).fila);
        // The cell is the origin column's letter followed by the row, e.g. origen=F and a line on
        // row 8 give F8.
        QCOMPARE(errores[0].celda,
                 letra_columna(det.propuesta.columna(Campo::Origen)) + QString::number(errores[0].fila));

        // Read in the built-in layout the sheet does not fit: named, not read by guess.
        imp.leo_libro(path, m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(fs.Count(), 0);
        QCOMPARE(fs.desajustadas.size(), 1);
        QCOMPARE(fs.desajustadas[0].nombre, QStringLiteral("FV-7"));
        QVERIFY(fs.desajustadas[0].motivo.startsWith(QStringLiteral("falta «")));
    }

    // Each supplier's layout is one row of its own table, created when missing, read by any
    // connection (another workstation) and replaced whole.
    void layoutKeptPerSupplier()
    {
        // With the table gone, disposicion_guardada reports nothing stored and
        // disposicion_proveedor falls back to Disposicion::fija() instead of failing.
        testsupport::exec(m_contexto->dua(), QStringLiteral("drop table COLUMNAS_PROVEEDOR"));
        QVERIFY(!disposicion_guardada(m_contexto->dua(), m_prov));
        QVERIFY(disposicion_proveedor(m_contexto->dua(), m_prov) == Disposicion::fija());

        QString error;
        // leo_disposicion returns an optional and the dereference relies on this text being valid;
        // valor=AB is column 28, past the single letters.
        const Disposicion a = *leo_disposicion(
            QStringLiteral(
                "ncm=E,codigo=A,descripcion=B,origen=F,acuerdo=G,cantidad=C,valor=AB,desde=7,fin=total"),
            &error);
        guardo_disposicion(m_contexto->dua(), m_prov, a);
        // b gives only ncm, codigo and desde and is stored for the other supplier, so the two rows
        // must come back apart.
        const Disposicion b = *leo_disposicion(QStringLiteral("ncm=A,codigo=B,desde=3"), &error);
        guardo_disposicion(m_contexto->dua(), m_otro, b);

        // A new context opens new connections, as another workstation would; both layouts must
        // come back from the database equal to what was saved.
        m_contexto.reset();
        m_contexto = testsupport::contexto();
        QVERIFY(disposicion_proveedor(m_contexto->dua(), m_prov) == a);
        QVERIFY(disposicion_proveedor(m_contexto->dua(), m_otro) == b);

        // Saving b for m_prov replaces a: the count shows one row for that supplier, not one per
        // save.
        guardo_disposicion(m_contexto->dua(), m_prov, b);
        QVERIFY(disposicion_proveedor(m_contexto->dua(), m_prov) == b);
        QCOMPARE(testsupport::scalar(
                     m_contexto->dua(),
                     QStringLiteral("select count(*) from COLUMNAS_PROVEEDOR where proveedor=%1").arg(m_prov))
                     .toInt(),
                 1);
    }

    // Each row spoils the built-in layout in one way and gives the full message guardo_disposicion
    // must throw: the fixed prefix followed by the reason.
    void badLayoutStoresNothing_data()
    {
        QTest::addColumn<Disposicion>("disposicion");
        QTest::addColumn<QString>("mensaje");
        Disposicion dos = Disposicion::fija();
        // Column 9 is I, where the built-in layout already reads Cantidad, so Valor and Cantidad
        // collide and the message names I.
        dos.pongo(Campo::Valor, 9);
        QTest::newRow("a column twice")
            << dos
            << "Las columnas no se guardaron: la columna I está elegida para «Cantidad» "
               "y para «Valor»";
        Disposicion sin_ncm = Disposicion::fija();
        // Setting a field's column to 0 leaves it without a column, so the layout has no NCM.
        sin_ncm.pongo(Campo::Ncm, 0);
        QTest::newRow("no position") << sin_ncm
                                     << "Las columnas no se guardaron: falta la columna de la posición (NCM)";
        Disposicion sin_codigo = Disposicion::fija();
        sin_codigo.pongo(Campo::Codigo, 0);
        QTest::newRow("no code") << sin_codigo
                                 << "Las columnas no se guardaron: falta la columna del código de artículo";
    }
    // A valid layout is stored first and the whole table snapshotted; the bad save must throw
    // ErrorImportacion and leave both the rows and the supplier's layout as they were.
    void badLayoutStoresNothing()
    {
        QFETCH(Disposicion, disposicion);
        QFETCH(QString, mensaje);
        // A null error pointer is passed because this text is known to parse.
        const Disposicion guardada = *leo_disposicion(QStringLiteral("ncm=A,codigo=B,desde=3"), nullptr);
        guardo_disposicion(m_contexto->dua(), m_prov, guardada);
        const QString todas = QStringLiteral("select * from COLUMNAS_PROVEEDOR order by proveedor");
        const QStringList antes = testsupport::rows(m_contexto->dua(), todas);
        try {
            guardo_disposicion(m_contexto->dua(), m_prov, disposicion);
            // Reached only when guardo_disposicion returns without throwing.
            QFAIL("a bad layout was stored");
        } catch (const ErrorImportacion& e) {
            QCOMPARE(e.mensaje(), mensaje);
        }
        // Every supplier's row is compared with the snapshot, so a rejected save may write nothing
        // at all, not even for other suppliers.
        QCOMPARE(testsupport::rows(m_contexto->dua(), todas), antes);
        QVERIFY(disposicion_proveedor(m_contexto->dua(), m_prov) == guardada);
    }
};

// Builds main without a GUI application; the moc include supplies the meta-object code of the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestColumnas)
#include "test_columnas.moc"
