// The main window's start-up shell: controls, connections, and the four remembered choices.
#include "app/ventana_importacion.h"
#include "contexto.h"
#include "controles.h"
#include "data/registro_sql.h"
#include "testdb.h"
#include "util/registro.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using testsupport::control;

// Each test builds its own window over a fresh context. The tests rely on starting with no stored
// choices: firstStart expects FOB and an empty place, and choicesSurviveTwoStarts reads back only
// what its own first window stored.
class TestForm1 : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

private Q_SLOTS:
    // Provisioning with the demo option runs once for the whole run, while settings and the
    // context are renewed before every test.
    void initTestCase() { testsupport::provision({.demo = true}); }
    void init()
    {
        testsupport::isolate_settings();
        // The context is kept behind a pointer so startUpReadsOnlyItsTwoLists can drop it and
        // build its own inside a scope it controls.
        m_contexto = testsupport::contexto();
    }
    void cleanup() { m_contexto.reset(); }

    // These defaults hold only when nothing is stored. A stored CONDICION or LUGAR would change
    // the condition and place checks.
    void firstStart()
    {
        app::VentanaImportacion f(*m_contexto);
        QCOMPARE(f.windowTitle(), QStringLiteral("Importador de Facturas - Velmora"));
        QCOMPARE(control<QLineEdit>(f, "condicion")->text(), QStringLiteral("FOB"));
        QCOMPARE(control<QLineEdit>(f, "condicion")->maxLength(), 3);
        QVERIFY(control<QLineEdit>(f, "lugar")->text().isEmpty());
        QCOMPARE(control<QComboBox>(f, "proveedores")->currentIndex(), -1);
        QCOMPARE(control<QComboBox>(f, "monedas")->currentIndex(), -1);
        // Qt button text marks the keyboard mnemonic with an ampersand, so the ampersand is
        // stripped before comparing.
        QCOMPARE(control<QPushButton>(f, "boton_procesar")->text().remove(QLatin1Char('&')),
                 QStringLiteral("Procesar"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 0);
        QVERIFY(control<QProgressBar>(f, "barra_total")->isHidden() &&
                control<QProgressBar>(f, "barra_detalle")->isHidden());
        // Each name is looked up among the window's children, and QVERIFY2 prints the missing name
        // as its failure message.
        for (const char* name :
             {"proveedores", "archivo_excel", "boton_elegir_archivo", "monedas", "condicion", "lugar",
              "boton_procesar", "paginas", "barra_total", "barra_detalle", "panel_eleccion", "panel_barras",
              "panel_procesar", "menu_lineas"})
            QVERIFY2(f.findChild<QObject*>(QLatin1String(name)), name);
        // With both demo databases reachable, each connection is reported as open. The unreachable
        // case is checked in missingDatabasesAreReported.
        QCOMPARE(control<QLabel>(f, "etiqueta_conexiones")->text(),
                 QStringLiteral("DUA: abierta   ADUANA: abierta"));
    }

    // On an office server each statement is a round trip: a start-up reads the two lists it shows and
    // nothing else, the first one as later ones; the objects an import uses are created by its first
    // "Procesar".
    void startUpReadsOnlyItsTwoLists()
    {
        // The shared context is released first so the log holds only what the context built inside
        // the loop issues. It is rebuilt at the end because cleanup resets it.
        m_contexto.reset();
        // Running twice shows that the second start issues exactly the same statements as the
        // first.
        for (int vez = 1; vez <= 2; ++vez) {
            // Logging is cleared and turned on before the context exists, so statements issued
            // while the context and window are built are captured too.
            data::sql_log_clear();
            data::sql_log_todo(true);
            {
                workbench::Contexto contexto;
                app::VentanaImportacion f(contexto);
                QVERIFY(control<QComboBox>(f, "proveedores")->count() > 0);
                QVERIFY(control<QComboBox>(f, "monedas")->count() > 0);
            }
            data::sql_log_todo(false);
            QStringList primeras;
            // Only each statement's first line is compared, so the later lines of a statement do
            // not affect the result.
            for (const QString& s : data::sql_log_sentencias())
                primeras << s.section(QLatin1Char('\n'), 0, 0);
            // The list must match exactly: a third statement, or these two in the other order,
            // fails the comparison.
            QCOMPARE(primeras, (QStringList{"select codigo, nombre from D0000007 where pais<>858",
                                            "select * from D0000010"}));
        }
        m_contexto = testsupport::contexto();
    }

    void choicesSurviveTwoStarts()
    {
        {
            app::VentanaImportacion f(*m_contexto);
            control<QLineEdit>(f, "lugar")->setText(QStringLiteral("San Pablo"));
            control<QLineEdit>(f, "condicion")->setText(QStringLiteral("CIF"));
            // The inner scope destroys the window, so the checks below see what was stored when it
            // closed.
            f.close();
        }
        QCOMPARE(util::leo_registro(QStringLiteral("LUGAR")), QStringLiteral("San Pablo"));
        QCOMPARE(util::leo_registro(QStringLiteral("PROVEEDOR")),
                 QString()); // nothing selected: stored empty
        // A second window on the same context must show the stored place and condition rather than
        // the defaults.
        app::VentanaImportacion g(*m_contexto);
        QCOMPARE(control<QLineEdit>(g, "lugar")->text(), QStringLiteral("San Pablo"));
        QCOMPARE(control<QLineEdit>(g, "condicion")->text(), QStringLiteral("CIF"));
    }

    // A stored empty string is not treated like a missing value for the condition: the empty
    // condition still yields FOB, while the place stays empty.
    void emptyStoredValues()
    {
        util::escribo_registro(QStringLiteral("LUGAR"), QString());
        util::escribo_registro(QStringLiteral("CONDICION"), QString());
        app::VentanaImportacion f(*m_contexto);
        QCOMPARE(control<QLineEdit>(f, "condicion")->text(),
                 QStringLiteral("FOB")); // an empty condition keeps FOB
        QVERIFY(control<QLineEdit>(f, "lugar")->text().isEmpty());
    }

    void missingDatabasesAreReported()
    {
        // The data sources are read once per process, so this runs the program itself.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ODBCINI points to a file that does not exist and ODBCSYSINI to the work folder, so the
        // ODBC driver manager finds no data source definitions.
        env.insert(QStringLiteral("ODBCINI"), testsupport::work_dir() + QStringLiteral("/no-such-odbc.ini"));
        env.insert(QStringLiteral("ODBCSYSINI"), testsupport::work_dir());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELMORA_APP), {QStringLiteral("--demo")});
        // A 60-second limit makes a hung process fail here rather than block the run.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QStringLiteral("DUA: no disponible   ADUANA: no disponible"));
    }
};

// QTEST_MAIN creates a QApplication, which these tests need because they build widgets.
QTEST_MAIN(TestForm1)
#include "test_ventana_importacion.moc"
