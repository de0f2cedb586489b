// The main window under faults and size: a save refused by the engine shows the engine's message
// and leaves the page savable; a workbook of 1,200 worksheets opens 1,200 pages and the last one
// saves the last invoice.
#include "apoyo.h"
#include "app/ventana_importacion.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "testdb.h"
#include "util/registro.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using testsupport::control;
using testsupport::elijo_texto;

namespace
{

// Runs f, closing every message box it opens; "title: text" of those boxes.
template <class F> QStringList cajas(F f)
{
    QStringList textos;
    for (const testsupport::Caja& c : testsupport::cajas(f))
        textos << c.titulo + QStringLiteral(": ") + c.texto;
    return textos;
}

void elijo(app::VentanaImportacion& f, const QString& libro)
{
    elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA TEXTIL S.A."));
    elijo_texto(control<QComboBox>(f, "monedas"), QStringLiteral("DOLARES AMERICANOS"));
    control<QLineEdit>(f, "archivo_excel")->setText(libro);
}

// The "Ingresar" of invoice i (from 0).
QPushButton* ingresar(const app::VentanaImportacion& f, int i)
{
    return control<QPushButton>(*control<QTabWidget>(f, "paginas")->widget(i), "boton_ingresar");
}

} // namespace

class TestVentana : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testsupport::isolate_settings(); }
    void init() { testsupport::provision({.demo = true}); }

    // The trigger is created only after proceso() has read the workbook, so the one failure the
    // click can meet is the insert into D0000003 when the invoice is saved.
    void refusedSaveShowsTheEnginesMessage()
    {
        const auto contexto = testsupport::contexto();
        app::VentanaImportacion f(*contexto);
        elijo(f, testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx"));
        // Processing must finish without any message box, so the single box checked after the
        // click can only come from the refused save.
        QVERIFY(cajas([&] { f.proceso(); }).isEmpty());
        QPushButton* boton = ingresar(f, 0);
        QVERIFY(boton->isEnabled());
        // The test's own connection to "DUA" installs and drops the trigger, takes the snapshots
        // and counts the saved lines.
        auto propia = testsupport::connect(QStringLiteral("DUA"));
        // The snapshot is taken before the trigger exists; comparing it after the refused save
        // shows the failed save left that snapshot unchanged.
        const QStringList antes = testsupport::foto_dua(*propia);
        const bool pg = testsupport::engine() == testsupport::Engine::PostgreSQL;
        // PostgreSQL needs a separate plpgsql function to raise from a trigger, while the other
        // branch raises inside the trigger body with RAISE(ABORT, ...); both raise the same
        // message, so one assertion covers either engine.
        if (pg) {
            testsupport::exec(
                *propia,
                QStringLiteral("CREATE OR REPLACE FUNCTION rechaza() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'linea rechazada por el motor'; END $$ LANGUAGE plpgsql"));
            testsupport::exec(*propia,
                              QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON D0000003 FOR EACH ROW "
                                             "EXECUTE FUNCTION rechaza()"));
        } else {
            testsupport::exec(*propia,
                              QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON D0000003 BEGIN "
                                             "SELECT RAISE(ABORT, 'linea rechazada por el motor'); END"));
        }
        // Exactly one box is expected, titled "Error", and its text must carry the engine's own
        // message, which is printed if the check fails.
        const QStringList vistas = cajas([&] { boton->click(); });
        QCOMPARE(vistas.size(), 1);
        QVERIFY2(vistas[0].startsWith(QStringLiteral("Error: ")) &&
                     vistas[0].contains(QStringLiteral("linea rechazada por el motor")),
                 qPrintable(vistas[0]));
        // After the refusal the page's button stays enabled, the window is not busy, processing
        // can start again and the item is not marked as existing, so the same invoice can be saved
        // again.
        QVERIFY(boton->isEnabled());
        QVERIFY(!f.ocupado() && control<QPushButton>(f, "boton_procesar")->isEnabled());
        QVERIFY(!f.facturas().get_item(0).existe);
        QCOMPARE(testsupport::foto_dua(*propia), antes);

        // The drop statement differs by engine because PostgreSQL names the trigger's table.
        testsupport::exec(*propia, pg ? QStringLiteral("DROP TRIGGER rechaza ON D0000003")
                                      : QStringLiteral("DROP TRIGGER rechaza"));
        // The retry uses the same button: it succeeds without any box and disables the button, and
        // invoice FV-2026-0101 then has 4 lines in D0000003, joined through its row in D0000002.
        QVERIFY(cajas([&] { boton->click(); }).isEmpty());
        QVERIFY(!boton->isEnabled());
        QCOMPARE(
            testsupport::scalar(*propia, QStringLiteral("select count(*) from D0000003 d, D0000002 c where "
                                                        "d.factura=c.codigo and c.numero='FV-2026-0101'"))
                .toInt(),
            4);
    }

    // A folder where the settings file should be: the window starts on its defaults and leaves
    // the folder alone; the batch mode says why it runs on defaults.
    void settingsThatCannotBeRead()
    {
        // A directory carrying an .ini name sits where the settings file would be, so it cannot be
        // read as a settings file.
        const QString carpeta = testsupport::work_dir() + QStringLiteral("/ajustes-carpeta.ini");
        QVERIFY(QDir().mkpath(carpeta));
        // The earlier value of VELMORA_REGISTRO is kept and put back once the child process has
        // finished.
        const QByteArray antes = qgetenv("VELMORA_REGISTRO");
        qputenv("VELMORA_REGISTRO", carpeta.toUtf8());
        {
            const auto contexto = testsupport::contexto();
            app::VentanaImportacion f(*contexto);
            // "FOB" in the condition field and no supplier selected are the defaults the window
            // must show.
            QCOMPARE(control<QLineEdit>(f, "condicion")->text(), QStringLiteral("FOB"));
            QCOMPARE(control<QComboBox>(f, "proveedores")->currentIndex(), -1);
            QVERIFY(control<QComboBox>(f, "proveedores")->count() >
                    0); // the databases opened with the default login
            // A field is changed before closing so that any settings written on close would hit
            // the folder; the isDir check below shows it is still a directory.
            control<QLineEdit>(f, "lugar")->setText(QStringLiteral("SANTOS"));
            f.close();
        }
        QVERIFY(QFileInfo(carpeta).isDir());
        // The child inherits the environment, so it also gets the folder as its settings, and its
        // single stderr line must name that exact path.
        QProcess p;
        p.start(QStringLiteral(VELMORA_APP),
                {QStringLiteral("--procesar"),
                 testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx"),
                 QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A.")});
        // The batch run gets up to 300000 ms, five minutes, to finish.
        QVERIFY(p.waitForFinished(300000));
        qputenv("VELMORA_REGISTRO", antes);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(),
                 QStringLiteral("Aviso: La configuracion %1 no es valida; se usan los valores por defecto")
                     .arg(carpeta));
        // Despite the warning the run exits 0 and still prints the demo invoice, found on stdout
        // by its "Numero" key.
        QVERIFY(p.readAllStandardOutput().contains("\"Numero\":\"FV-2026-0101\""));
    }

    void twelveHundredWorksheets()
    {
        // Sheets are named F-0001 to F-1200 by arg(k, 4, 10, '0'); each holds the header row and
        // one line whose code is VT-(k % 7) and whose last two columns are k and "k,5", so for k =
        // 1200 the code is VT-3 (1200 = 7 × 171 + 3).
        const int n = 1200;
        QList<apoyo::Hoja> hojas;
        for (int k = 1; k <= n; ++k)
            hojas << apoyo::Hoja{
                QStringLiteral("F-%1").arg(k, 4, 10, QLatin1Char('0')),
                {apoyo::cabecera(),
                 apoyo::linea(1, QStringLiteral("6109100000"), QStringLiteral("VT-%1").arg(k % 7),
                              QStringLiteral("REMERA %1").arg(k % 7), QStringLiteral("BRASIL"), QString(),
                              QString::number(k), QStringLiteral("%1,5").arg(k))}};
        const QString libro = testsupport::work_dir() + QStringLiteral("/mil_doscientas.xlsx");
        apoyo::escribo_xlsx(libro, hojas);

        const auto contexto = testsupport::contexto();
        app::VentanaImportacion f(*contexto);
        elijo(f, libro);
        QVERIFY(cajas([&] { f.proceso(); }).isEmpty());
        // One tab per worksheet in workbook order, so tab n-1 carries the last sheet's name,
        // F-1200.
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), n);
        QCOMPARE(control<QTabWidget>(f, "paginas")->tabText(n - 1), QStringLiteral("F-1200"));
        QWidget* ultima = control<QTabWidget>(f, "paginas")->widget(n - 1);
        // The last page maps back, by address, to the invoice item at the same index.
        QCOMPARE(f.factura_de_pagina(ultima), &f.facturas().get_item(n - 1));
        QPushButton* boton = ingresar(f, n - 1);
        QVERIFY(boton->isEnabled());
        control<QTabWidget>(f, "paginas")->setCurrentIndex(n - 1);
        // The date is typed into the last page's own "fecha" field, which is separate from every
        // other page's.
        control<QLineEdit>(*ultima, "fecha")->setText(QStringLiteral("07/12/2026"));
        QVERIFY(cajas([&] { boton->click(); }).isEmpty());
        QVERIFY(!boton->isEnabled());
        // Saving one page touches only that invoice: the neighbouring page's button stays enabled
        // and its item is not marked as existing.
        QVERIFY(ingresar(f, n - 2)->isEnabled());
        QVERIFY(f.facturas().get_item(n - 1).existe && !f.facturas().get_item(n - 2).existe);
        auto propia = testsupport::connect(QStringLiteral("DUA"));
        QCOMPARE(testsupport::rows(
                     *propia, QStringLiteral("select c.numero, d.item, m.codigo_merca, d.cantidad from "
                                             "D0000002 c, D0000003 d, D0000004 m where d.factura=c.codigo "
                                             "and m.codigo=d.mercaderia and c.numero like 'F-%'")),
                 QStringList{QStringLiteral("F-1200|1|VT-3|1200")});
    }
};

QTEST_MAIN(TestVentana)
#include "test_ventana.moc"
