// The PostgreSQL server stops in the middle of "Procesar", of "Ingresar" and of the tariff
// browser's searches, or ends the program's connection in the middle of a save: a clear message,
// no partial invoice, and once the server is back the same actions work in the same process.
// The test runs a server of its own, so stopping it touches no other test.
#include "apoyo.h"
#include "contexto.h"
#include "data/consulta.h"
#include "demo.h"
#include "testdb.h"
#include "workbench/historial.h"
#include "workbench/importador.h"

#include <QTest>

using namespace workbench;

namespace
{

// The statuses of every line of every invoice, as text.
QStringList estados(Importador& imp, FacturasImportadas& fs, int prov)
{
    QStringList out;
    for (int k = 0; k < fs.Count(); ++k) {
        FacturaImportada& f = fs.get_item(k);
        imp.preparo(f, prov);
        for (int i = 0; i < f.lineas.Count(); ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                       .arg(f.numero)
                       .arg(i + 1)
                       .arg(it.cod_error())
                       .arg(it.error, it.ncm)
                       .arg(it.origen);
        }
        out << QStringLiteral("%1 existe=%2").arg(f.numero).arg(f.existe);
    }
    return out;
}

// Progress that calls accion once, at the n-th step.
Progreso en_el_paso(int n, std::function<void()> accion, int* pasos)
{
    Progreso p;
    p.eventos = [=] {
        if (++*pasos == n) accion();
    };
    return p;
}

} // namespace

class TestServidorPerdido : public QObject
{
    Q_OBJECT
    apoyo::ServidorPropio m_pg;
    std::unique_ptr<Contexto> m_contexto;
    int m_prov = 0;

    // The program's connection ends at its next statement of kind operacion on tabla; its
    // backend's id.
    QString corto_en(data::Conexion& propia, const QString& operacion, const QString& tabla)
    {
        const QString programa =
            testsupport::scalar(m_contexto->dua(), QStringLiteral("select pg_backend_pid()")).toString();
        testsupport::exec(propia,
                          QStringLiteral("CREATE OR REPLACE FUNCTION corta() RETURNS trigger AS $$ BEGIN "
                                         "IF pg_backend_pid() = %1 THEN PERFORM pg_terminate_backend(%1); "
                                         "PERFORM pg_sleep(5); END IF; RETURN NULL; END $$ LANGUAGE plpgsql")
                              .arg(programa));
        testsupport::exec(propia, QStringLiteral("CREATE TRIGGER corta BEFORE %1 ON %2 FOR EACH STATEMENT "
                                                 "EXECUTE FUNCTION corta()")
                                      .arg(operacion, tabla));
        return programa;
    }

    void abro()
    {
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        if (const QString e = m_pg.arranco(); !e.isEmpty()) QFAIL(qPrintable(e));
    }
    void init()
    {
        m_pg.inicio();
        testsupport::provision({.demo = true});
        abro();
    }
    void cleanup()
    {
        m_pg.inicio();
        m_contexto.reset();
    }

    void procesarWithTheServerStopped()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        const QStringList antes = estados(imp, fs, m_prov);
        QCOMPARE(fs.Count(), 3);

        int pasos = 0;
        try {
            imp.leo_libro(testsupport::libro_demo(), m_prov, fs,
                          en_el_paso(
                              2, [&] { m_pg.detengo(); }, &pasos),
                          QDate::currentDate());
            QFAIL("the reading went on without its server");
        } catch (const ErrorImportacion& e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("Se perdio la conexion con la base de datos")),
                     qPrintable(e.mensaje()));
        }
        QCOMPARE(fs.Count(), 0); // no half-read invoices with silently wrong statuses
        // Still down: the same message, no crash.
        QVERIFY_THROWS_EXCEPTION(
            ErrorImportacion, imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate()));

        m_pg.inicio();
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(estados(imp, fs, m_prov), antes);
    }

    void serverRestartedWhileIdle()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        const QStringList antes = estados(imp, fs, m_prov);
        m_pg.detengo();
        m_pg.inicio();
        // Reads find the connection gone, reopen it and run again; a save reopens it first.
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(estados(imp, fs, m_prov), antes);
        m_pg.detengo();
        m_pg.inicio();
        QVERIFY(imp.guardo(fs.get_item(0), m_prov, testsupport::cabezal_demo(), {}) > 0);
    }

    void ingresarWithTheServerStopped_data()
    {
        QTest::addColumn<int>("paso");
        // One step per line of the goods step, then one per line of the invoice's lines.
        for (int paso : {1, 3, 4, 6})
            QTest::addRow("step %d", paso) << paso;
    }
    void ingresarWithTheServerStopped()
    {
        QFETCH(int, paso);
        auto propia = testsupport::connect(QStringLiteral("DUA"));
        const QStringList antes = testsupport::foto_dua(*propia);
        propia.reset();
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        int pasos = 0;
        try {
            imp.guardo(f, m_prov, testsupport::cabezal_demo(),
                       en_el_paso(
                           paso, [&] { m_pg.detengo(); }, &pasos));
            QFAIL("the save went on without its server");
        } catch (const ErrorImportacion& e) {
            QVERIFY2(
                e.mensaje().contains(QStringLiteral("Se perdio la conexion con la base de datos \"DUA\"")),
                qPrintable(e.mensaje()));
        }
        QVERIFY(pasos >= paso);
        // Still down: the page says so again and stays as it was.
        QVERIFY_THROWS_EXCEPTION(ErrorImportacion, imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}));
        m_pg.inicio();
        propia = testsupport::connect(QStringLiteral("DUA"));
        QCOMPARE(testsupport::foto_dua(*propia), antes); // no partial invoice, no goods of it
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        QVERIFY(cod > 0);
        QCOMPARE(testsupport::scalar(
                     *propia, QStringLiteral("select count(*) from D0000003 where factura=%1").arg(cod))
                     .toInt(),
                 4);
        QCOMPARE(testsupport::scalar(
                     *propia, QStringLiteral("select count(*) from D0000002 where numero='FV-2026-0101'"))
                     .toInt(),
                 1);
    }

    // The connection of the program ends (as when an administrator or a network fault ends it) at
    // a chosen statement of the save.
    void connectionEndedInTheMiddleOfASave_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("sin_detalles"); // the known goods' textile row blank: saved in bulk
        for (const char* e : {"D0000004 INSERT", "D0000004 UPDATE", "DUA00135 DELETE", "D0000002 INSERT",
                              "D0000002 UPDATE", "D0000003 DELETE", "D0000003 INSERT", "D0000003 UPDATE"}) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::newRow(e) << p[0] << p[1] << 0 << false;
        }
        // In bulk the lines are inserted whole; the goods' details are deleted in bulk too.
        for (const char* e :
             {"D0000004 INSERT", "D0000004 UPDATE", "DUA00135 DELETE", "DUA00137 DELETE", "D0000002 INSERT",
              "D0000002 UPDATE", "D0000003 DELETE", "D0000003 INSERT", "DUA00084 DELETE"}) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::addRow("bulk %s", e) << p[0] << p[1] << 500 << false;
        }
        for (const char* e : {"D0000004 UPDATE", "DUA00136 DELETE"}) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::addRow("bulk known goods %s", e) << p[0] << p[1] << 500 << true;
        }
    }
    void connectionEndedInTheMiddleOfASave()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, operacion);
        QFETCH(int, filas);
        QFETCH(bool, sin_detalles);
        auto propia = testsupport::connect(QStringLiteral("DUA"));
        if (sin_detalles)
            testsupport::exec(*propia,
                              QStringLiteral("update DUA00135 set den_comercial='' where mercaderia=(select "
                                             "codigo from D0000004 where codigo_merca='VT-1001')"));
        Importador imp(*m_contexto);
        imp.escribo_en_bloque(filas);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        const QStringList antes = testsupport::foto_dua(*propia);
        const QString programa = corto_en(*propia, operacion, tabla);
        try {
            imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
            QFAIL("the save went on without its connection");
        } catch (const ErrorImportacion& e) {
            // The engine's own words are part of the message.
            QVERIFY2(
                e.mensaje().contains(QStringLiteral("Se perdio la conexion con la base de datos \"DUA\"")) &&
                    e.mensaje().contains(QStringLiteral("terminating connection")),
                qPrintable(e.mensaje()));
        }
        testsupport::exec(*propia, QStringLiteral("DROP TRIGGER corta ON %1").arg(tabla));
        QCOMPARE(testsupport::foto_dua(*propia), antes);
        // The next save opens a new connection and goes through.
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        QVERIFY(cod > 0);
        QVERIFY(
            testsupport::scalar(m_contexto->dua(), QStringLiteral("select pg_backend_pid()")).toString() !=
            programa);
        QCOMPARE(testsupport::scalar(
                     *propia, QStringLiteral("select count(*) from D0000003 where factura=%1").arg(cod))
                     .toInt(),
                 4);
    }

    // The connection ends at each statement of an undo: nothing is removed, the message says so,
    // and the same undo goes through on a new connection.
    void connectionEndedInTheMiddleOfAnUndo_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("operacion");
        for (const QString& e : testsupport::sentencias_de_un_deshacer()) {
            const QStringList p = e.split(QLatin1Char(' '));
            QTest::newRow(qPrintable(e)) << p[0] << p[1];
        }
    }
    void connectionEndedInTheMiddleOfAnUndo()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, operacion);
        auto propia = testsupport::connect(QStringLiteral("DUA"));
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        imp.preparo(fs.get_item(0), m_prov);
        const int cod = imp.guardo(fs.get_item(0), m_prov, testsupport::cabezal_demo(), {});
        Historial h(m_contexto->dua());
        const PlanDeshacer plan = h.planeo(cod);
        QVERIFY(!plan.mercaderias_borradas.isEmpty());
        const QStringList antes = testsupport::foto_dua(*propia);
        corto_en(*propia, operacion, tabla);
        try {
            h.deshago(plan);
            QFAIL("the undo went on without its connection");
        } catch (const ErrorImportacion& e) {
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("No se deshizo el ingreso (no se quitó nada)")) &&
                         e.mensaje().contains(
                             QStringLiteral("Se perdio la conexion con la base de datos \"DUA\"")),
                     qPrintable(e.mensaje()));
        }
        testsupport::exec(*propia, QStringLiteral("DROP TRIGGER corta ON %1").arg(tabla));
        QCOMPARE(testsupport::foto_dua(*propia), antes);
        h.deshago(h.planeo(cod));
        QCOMPARE(testsupport::scalar(*propia,
                                     QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod))
                     .toInt(),
                 0);
    }

    // The searches of the tariff browser window: texts and openings of a position, the index.
    void tariffSearchesWithTheServerStopped()
    {
        const QDate hoy = QDate::currentDate();
        auto busco = [&](catalog::Glosas& g, const QString& pos) {
            data::FilasMemoria textos, aperturas;
            const QString hallada = g.cargo_glosas_y_aperturas(pos, textos, aperturas, hoy);
            QStringList out{hallada};
            for (int i = 0; i < textos.Count(); ++i)
                out << textos.Columnas(i).join(QLatin1Char('|'));
            for (int i = 0; i < aperturas.Count(); ++i)
                out << aperturas.Columnas(i).join(QLatin1Char('|'));
            return out;
        };
        auto indice = [&](const QString& texto) {
            data::FilasMemoria filas;
            m_contexto->catalogos().indice_alfabetico->cargo_aperturas(texto, filas);
            QStringList out;
            for (int i = 0; i < filas.Count(); ++i)
                out << filas.Columnas(i).join(QLatin1Char('|'));
            return out;
        };
        const QStringList cap62 = busco(*m_contexto->catalogos().glosas, QStringLiteral("6205.20.00.00"));
        const QStringList algodon = indice(QStringLiteral("ALGODON"));
        QVERIFY(cap62.size() > 2);
        busco(*m_contexto->catalogos().glosas,
              QStringLiteral("6109.10.00.00")); // another chapter held in memory
        m_pg.detengo();
        for (int vez = 0; vez < 2; ++vez) {
            try {
                busco(*m_contexto->catalogos().glosas, QStringLiteral("6205.20.00.00"));
                QFAIL("a search answered without its server");
            } catch (const data::ErrorBaseDatos& e) {
                QVERIFY2(e.mensaje().contains(QStringLiteral("base de datos \"ADUANA\"")),
                         qPrintable(e.mensaje()));
            }
            QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, indice(QStringLiteral("ALGODON")));
        }
        m_pg.inicio();
        QCOMPARE(busco(*m_contexto->catalogos().glosas, QStringLiteral("6205.20.00.00")), cap62);
        QCOMPARE(indice(QStringLiteral("ALGODON")), algodon);
    }
};

QTEST_GUILESS_MAIN(TestServidorPerdido)
#include "test_servidor_perdido.moc"
