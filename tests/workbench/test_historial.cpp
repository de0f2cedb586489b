// The import history on both engines: what a save records inside its transaction, the same workbook
// seen again, and the undo of an import, whole or not at all, refused when the invoice changed.
#include "contexto.h"
#include "demo.h"
#include "testdb.h"
#include "util/textos.h"
#include "workbench/historial.h"
#include "workbench/importador.h"

#include <QProcess>
#include <QTest>

using namespace workbench;

namespace
{

// The workbook's SHA-256 as coreutils computes it.
QString sha256(const QString& path)
{
    // Runs the sha256sum tool on the file and waits for it to finish. Its output line is the hex
    // digest, a space and the path, so section(' ', 0, 0) keeps only the digest, which is the form
    // the history's hash field is compared with.
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {path});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

// True when the suite runs on PostgreSQL. The two fault helpers branch on it because the engines
// differ in trigger syntax and in how a trigger is dropped.
bool pg()
{
    return testsupport::engine() == testsupport::Engine::PostgreSQL;
}

// Every statement of kind operacion on tabla fails with "falla inyectada" (SQLite: every row).
void pongo_falla(data::Conexion& db, const QString& operacion, const QString& tabla)
{
    // PostgreSQL needs a trigger function before the trigger. CREATE OR REPLACE lets every data
    // row define it again on the same database without an "already exists" error. The
    // statement-level trigger fires even for a statement that touches no row.
    if (pg()) {
        testsupport::exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION falla() RETURNS trigger AS $$ BEGIN "
                                             "RAISE EXCEPTION 'falla inyectada'; END $$ LANGUAGE plpgsql"));
        testsupport::exec(
            db,
            QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 FOR EACH STATEMENT EXECUTE FUNCTION falla()")
                .arg(operacion, tabla));
    } else {
        // SQLite has no statement-level triggers, so RAISE(ABORT) fires only when the statement
        // reaches a row. Like the PostgreSQL one, its message carries "falla inyectada", which the
        // callers look for in the error text.
        testsupport::exec(db, QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                             "'falla inyectada'); END")
                                  .arg(operacion, tabla));
    }
}

// Drops the trigger named falla that pongo_falla made. PostgreSQL scopes trigger names to a table
// and needs the ON clause; SQLite does not. The PostgreSQL function is left in place, and the next
// pongo_falla replaces it.
void saco_falla(data::Conexion& db, const QString& tabla)
{
    testsupport::exec(db, pg() ? QStringLiteral("DROP TRIGGER falla ON %1").arg(tabla)
                               : QStringLiteral("DROP TRIGGER falla"));
}

} // namespace

// Each test function gets demo databases provisioned in init and a new Contexto, released in
// cleanup. So history rows, goods and triggers made by one test never reach the next.
class TestHistorial : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    // Code of the demo supplier, looked up by name in init. Every read and save here runs under
    // it, and the history filters are checked against it.
    int m_prov = 0;

    // The connection is owned by m_contexto, so it is valid only between init and cleanup.
    data::Conexion& dua() { return m_contexto->dua(); }
    // The databases as sorted text rows; equal snapshots taken before and after an operation show
    // that it wrote nothing.
    QStringList foto() { return testsupport::foto_dua(dua()); }
    // For queries that return a single value, such as count(*).
    int cuenta(const QString& sql) { return testsupport::scalar(dua(), sql).toInt(); }

    // Reads the demo workbook and saves its first invoice; the page and the invoice's code.
    int ingreso(FacturasImportadas& fs, int filas_por_sentencia = 500)
    {
        // The order is fixed: leo_libro fills fs from the demo workbook, preparo resolves the
        // first invoice's lines against the catalogue, and only then guardo writes it and returns
        // the new invoice's code. The data rows of aSaveRecordsItsImport pass 0 (line by line) and
        // 500 (bulk) through filas_por_sentencia.
        Importador imp(*m_contexto);
        imp.escribo_en_bloque(filas_por_sentencia);
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        imp.preparo(fs.get_item(0), m_prov);
        return imp.guardo(fs.get_item(0), m_prov, testsupport::cabezal_demo(), {});
    }
    // The goods the save of invoice cod created, and textile and footwear rows for each, as a clerk
    // may add later: an undo removes them with the goods.
    QVector<int> creadas_con_detalles(int cod)
    {
        // IMPORT02 holds, per invoice, the goods its save recorded as created. Ordering by code
        // makes the vector directly comparable with a plan's mercaderias_borradas.
        QVector<int> creadas;
        for (const QString& r : testsupport::rows(
                 dua(), QStringLiteral("select mercaderia from IMPORT02 where factura=%1 order by mercaderia")
                            .arg(cod)))
            creadas << r.toInt();
        // Adds one row each in DUA00135, DUA00136 and DUA00137 per created goods code, so every
        // undo has detail rows to remove along with the goods. goodsAnotherInvoiceUsesStay checks
        // that the DUA00135 row of goods that stay survives.
        for (int m : std::as_const(creadas)) {
            testsupport::exec(
                dua(),
                QStringLiteral("insert into DUA00135 (mercaderia, den_comercial) values (%1, 'TEJIDO')")
                    .arg(m));
            testsupport::exec(
                dua(),
                QStringLiteral("insert into DUA00136 (mercaderia, codigo, orden, componente, porcentaje) "
                               "values (%1, 0, 1, 1, 100)")
                    .arg(m));
            testsupport::exec(
                dua(), QStringLiteral("insert into DUA00137 (mercaderia, usuario) values (%1, 1)").arg(m));
        }
        return creadas;
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolate_settings(); }
    void init()
    {
        // Provisioned anew for every test function, so each one starts with an empty history.
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }
    void cleanup() { m_contexto.reset(); }

    void aSaveRecordsItsImport_data()
    {
        QTest::addColumn<int>("filas");
        QTest::newRow("line by line") << 0;
        QTest::newRow("bulk") << 500;
    }
    // The goods the save created are found by difference: the codes in D0000004 after the save
    // minus those before it. The single history entry must carry the invoice, sheet, supplier,
    // file name, file hash, the user usuario_de_estacion returns, the line count and that number
    // of created goods.
    void aSaveRecordsItsImport()
    {
        QFETCH(int, filas);
        const QStringList mercaderias_antes =
            testsupport::rows(dua(), QStringLiteral("select codigo from D0000004 order by codigo"));
        FacturasImportadas fs;
        // Taken one second back, so a saved time that has lost its sub-second part still compares
        // at or after antes.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        const int cod = ingreso(fs, filas);
        QStringList nuevas =
            testsupport::rows(dua(), QStringLiteral("select codigo from D0000004 order by codigo"));
        // Keeps only the codes absent before the save. The demo's first invoice has new goods, so
        // creadas must come out above 0.
        nuevas.removeIf([&](const QString& c) { return mercaderias_antes.contains(c); });
        const int creadas = int(nuevas.size());
        QVERIFY(creadas > 0);
        const QVector<Ingreso> h = Historial(dua()).listo();
        // Exactly one entry, since init provisioned databases with no imports.
        QCOMPARE(h.size(), 1);
        const Ingreso& i = h[0];
        QCOMPARE(i.factura, cod);
        QCOMPARE(i.numero, QStringLiteral("FV-2026-0101"));
        QCOMPARE(i.hoja, QStringLiteral("FV-2026-0101"));
        QCOMPARE(i.proveedor, m_prov);
        QCOMPARE(i.nombre_proveedor, QStringLiteral("VELMORA TEXTIL S.A."));
        QCOMPARE(i.archivo, QStringLiteral("velmora_demo.xlsx"));
        // The stored hash is the file content's SHA-256 in the hex form sha256sum prints.
        QCOMPARE(i.hash, sha256(testsupport::libro_demo()));
        QCOMPARE(i.usuario, usuario_de_estacion());
        QVERIFY(!i.usuario.isEmpty());
        // The demo workbook's first invoice has four lines.
        QCOMPARE(i.lineas, 4);
        QCOMPARE(i.mercaderias_creadas, creadas);
        QVERIFY2(i.fecha >= antes && i.fecha <= QDateTime::currentDateTime(), qPrintable(i.fecha.toString()));
        // The goods it names are exactly those that were not there before.
        QStringList nombradas = testsupport::rows(
            dua(), QStringLiteral("select mercaderia from IMPORT02 where factura=%1").arg(cod));
        // IMPORT02 is queried without an order, and nuevas came in the database's order. Sorting
        // both as text makes the comparison depend only on which codes are present.
        std::sort(nombradas.begin(), nombradas.end());
        std::sort(nuevas.begin(), nuevas.end());
        QCOMPARE(nombradas, nuevas);
    }

    // listo takes a supplier code, a from-date and a to-date; as these calls show, 0 means any
    // supplier and an empty QDate means no bound. Today's import is found from today and up to
    // today, and is lost from tomorrow on and up to yesterday.
    void historyFiltersBySupplierAndDate()
    {
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        Historial h(dua());
        QCOMPARE(h.listo(m_prov).size(), 1);
        // A supplier code with no imports gives an empty list, not an error.
        QCOMPARE(h.listo(m_prov + 1000).size(), 0);
        QCOMPARE(h.listo(0, QDate::currentDate()).size(), 1);
        QCOMPARE(h.listo(0, QDate::currentDate().addDays(1)).size(), 0);
        QCOMPARE(h.listo(0, {}, QDate::currentDate().addDays(-1)).size(), 0);
        QCOMPARE(h.listo(0, QDate::currentDate(), QDate::currentDate()).value(0).factura, cod);
    }

    // Both history tables are dropped before the read. The later checks show that the save itself
    // recreates them, writing the IMPORT01 entry and the IMPORT02 rows during that save.
    void tablesCreatedWhenMissing()
    {
        testsupport::exec(dua(), QStringLiteral("drop table IMPORT01"));
        testsupport::exec(dua(), QStringLiteral("drop table IMPORT02"));
        // Reading never creates them: a workbook is simply not seen before.
        FacturasImportadas fs;
        Importador imp(*m_contexto);
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        // 0 means the workbook was not found in the history.
        QCOMPARE(fs.get_item(0).ya_ingresada_factura, 0);
        imp.preparo(fs.get_item(0), m_prov);
        const int cod = imp.guardo(fs.get_item(0), m_prov, testsupport::cabezal_demo(), {});
        QCOMPARE(Historial(dua()).listo().value(0).factura, cod);
        QVERIFY(cuenta(QStringLiteral("select count(*) from IMPORT02 where factura=%1").arg(cod)) > 0);
    }

    // A history of another form is not written to: the save is refused with the reason and changes
    // nothing, and so are the list and the undo.
    void historyOfANewerProgramIsLeftAlone_data()
    {
        // cambio is the SQL run on DUA before the save, one statement per entry. motivo is the
        // part of the refusal that names what differs.
        QTest::addColumn<QStringList>("cambio");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a column this program does not know")
            << QStringList{"alter table IMPORT01 add equipo varchar(30)"}
            << "columnas que este programa no conoce (equipo)";
        QTest::newRow("rows of a newer format")
            << QStringList{"insert into IMPORT01 (factura, version) values (999, 2)"}
            << "filas de formato 2 y este programa conoce hasta el 1";
        QTest::newRow("a column missing")
            << QStringList{"drop table IMPORT01",
                           "create table IMPORT01 (factura integer, numero varchar(30))"}
            << "no tiene las columnas proveedor, fecha";
    }
    // The save, the list and the plan must each throw ErrorImportacion. The two snapshot
    // comparisons show that none of them wrote anything, not even to bring the history tables into
    // this program's form.
    void historyOfANewerProgramIsLeftAlone()
    {
        QFETCH(QStringList, cambio);
        QFETCH(QString, motivo);
        for (const QString& s : std::as_const(cambio))
            testsupport::exec(dua(), s);
        const QStringList antes = foto();
        FacturasImportadas fs;
        try {
            ingreso(fs);
            QFAIL("saved with a history it does not know");
        } catch (const ErrorImportacion& e) {
            QVERIFY2(e.mensaje().contains(motivo) && e.mensaje().contains(QStringLiteral("otra versión")),
                     qPrintable(e.mensaje()));
        }
        QCOMPARE(foto(), antes);
        // 999 is the factura of the entry inserted by the second data row; in the other rows no
        // import has that code.
        QVERIFY_THROWS_EXCEPTION(ErrorImportacion, Historial(dua()).listo());
        QVERIFY_THROWS_EXCEPTION(ErrorImportacion, Historial(dua()).planeo(999));
        QCOMPARE(foto(), antes);
    }

    // After one save, a second read of the same file marks each of its invoices with that save's
    // code and today's date, and texto_ya_ingresada begins with the day in dd/MM/yyyy. After an
    // undo, a read of the same file finds nothing again.
    void theSameWorkbookAgainIsNamed()
    {
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        Importador imp(*m_contexto);
        FacturasImportadas otra;
        imp.leo_libro(testsupport::libro_demo(), m_prov, otra, {}, QDate::currentDate());
        // Every invoice of the workbook: its own sheet's import, or the workbook's newest one.
        for (int k = 0; k < otra.Count(); ++k) {
            QCOMPARE(otra.get_item(k).ya_ingresada_factura, cod);
            QCOMPARE(otra.get_item(k).ya_ingresada_el.date(), QDate::currentDate());
        }
        QVERIFY2(texto_ya_ingresada(otra.get_item(0))
                     .startsWith(QStringLiteral("Este archivo ya se ingresó el ") +
                                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 qPrintable(texto_ya_ingresada(otra.get_item(0))));
        // Once undone it is new again.
        Historial h(dua());
        h.deshago(h.planeo(cod));
        // otra is read again in place, so its earlier invoices are replaced and item 0 now reports
        // 0 and no text.
        imp.leo_libro(testsupport::libro_demo(), m_prov, otra, {}, QDate::currentDate());
        QCOMPARE(otra.get_item(0).ya_ingresada_factura, 0);
        QVERIFY(texto_ya_ingresada(otra.get_item(0)).isEmpty());
    }

    void undoRemovesTheInvoiceAndTheGoodsItCreated()
    {
        // Taken before the save, so the comparisons after the undo are against the databases the
        // import started from.
        const QStringList antes = foto();
        const QStringList codigos_antes =
            testsupport::rows(dua(), QStringLiteral("select codigo from D0000004 order by codigo"));
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        const QVector<int> creadas = creadas_con_detalles(cod);
        QVERIFY(!creadas.isEmpty());
        // Line index 1 of the demo's first invoice is known goods (status 2 in readsEveryStatus),
        // so its code must not be in the created list the undo deletes.
        const int conocida = fs.get_item(0).lineas.get_item(1).mercaderia;
        QVERIFY(!creadas.contains(conocida));
        Historial h(dua());
        const PlanDeshacer plan = h.planeo(cod);
        // Goods that no other invoice uses are all to be deleted, in the same code order IMPORT02
        // gave them.
        QCOMPARE(plan.mercaderias_borradas, creadas);
        QVERIFY(plan.mercaderias_quedan.isEmpty());
        // The confirmation text must name the sheet in «», the four lines, the created goods
        // counted by util::cuento with the singular and plural word, and the supplier.
        const QString pregunta = plan.pregunta();
        QVERIFY2(pregunta.contains(QStringLiteral("«FV-2026-0101»")) &&
                     pregunta.contains(QStringLiteral("4 líneas")) &&
                     pregunta.contains(util::cuento(creadas.size(), QStringLiteral("mercadería"),
                                                    QStringLiteral("mercaderías"))) &&
                     pregunta.contains(QStringLiteral("VELMORA TEXTIL S.A.")),
                 qPrintable(pregunta));
        h.deshago(plan);
        // Everything as before the save but the known goods the save brought up to date; the
        // history keeps the import, marked undone.
        const auto sin_mercaderias = [](QStringList f) {
            f.removeIf([](const QString& r) {
                return r.startsWith(QLatin1String("IMPORT0")) || r.startsWith(QLatin1String("D0000004:"));
            });
            return f;
        };
        QCOMPARE(sin_mercaderias(foto()), sin_mercaderias(antes));
        // The list of goods codes is back to exactly what it was: the created goods are gone and
        // no other goods were removed.
        QCOMPARE(testsupport::rows(dua(), QStringLiteral("select codigo from D0000004 order by codigo")),
                 codigos_antes);
        QCOMPARE(
            cuenta(QStringLiteral("select count(*) from IMPORT01 where factura=%1 and deshecho is not null")
                       .arg(cod)),
            1);
        // listo leaves out undone entries.
        QVERIFY(h.listo().isEmpty());
        // The same page saves again.
        FacturasImportadas otra;
        // The undone invoice no longer exists, so the same page saves again and gets a code.
        QVERIFY(ingreso(otra) > 0);
    }

    void goodsAnotherInvoiceUsesStay()
    {
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        const QVector<int> creadas = creadas_con_detalles(cod);
        // At least two created goods are needed: one to keep and one to delete.
        QVERIFY(creadas.size() >= 2);
        // Another invoice uses the first of them now.
        testsupport::exec(
            dua(), QStringLiteral("insert into D0000003 (factura, item, mercaderia) values (%1, 1, %2)")
                       .arg(cod + 100)
                       .arg(creadas[0]));
        Historial h(dua());
        const PlanDeshacer plan = h.planeo(cod);
        QCOMPARE(plan.mercaderias_quedan, QVector<int>{creadas[0]});
        // creadas is in code order, so mid(1) is every created goods except the kept one.
        QCOMPARE(plan.mercaderias_borradas, creadas.mid(1));
        QVERIFY2(
            plan.pregunta().contains(QStringLiteral("1 mercadería que creó el ingreso queda porque otras "
                                                    "facturas la usan (código %1)")
                                         .arg(creadas[0])),
            qPrintable(plan.pregunta()));
        h.deshago(plan);
        // The kept goods and their DUA00135 row survive; the next created goods and the invoice
        // itself are deleted.
        QCOMPARE(cuenta(QStringLiteral("select count(*) from D0000004 where codigo=%1").arg(creadas[0])), 1);
        QCOMPARE(cuenta(QStringLiteral("select count(*) from DUA00135 where mercaderia=%1").arg(creadas[0])),
                 1);
        QCOMPARE(cuenta(QStringLiteral("select count(*) from D0000004 where codigo=%1").arg(creadas[1])), 0);
        QCOMPARE(cuenta(QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod)), 0);
    }

    void undoRefusedWithTheReason_data()
    {
        // cambio is SQL with %1 for the saved invoice's code, and motivo is the part of the
        // IngresoRechazado message that must appear. The counts come from the demo invoice's four
        // lines: adding item 5 gives 5 lines, deleting item 2 gives 3, and moving item 4 to 9
        // keeps 4 lines but breaks the run from 1 to 4.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("invoice gone") << "delete from D0000002 where codigo=%1"
                                      << "ya no existe";
        QTest::newRow("line added") << "insert into D0000003 (factura, item, mercaderia) values (%1, 5, 1)"
                                    << "se ingresó con 4 líneas y ahora tiene 5";
        QTest::newRow("line removed") << "delete from D0000003 where factura=%1 and item=2"
                                      << "se ingresó con 4 líneas y ahora tiene 3";
        QTest::newRow("renumbered") << "update D0000003 set item=9 where factura=%1 and item=4"
                                    << "sus líneas ya no van de la 1 a la 4";
        QTest::newRow("used by a customs operation")
            << "insert into D0000005 (factura, orden, operacion, cantidad) values (%1, 1, 'IM-1', 2)"
            << "la usa una operación aduanera";
        // With an empty cambio the import is undone first, so planning it again finds no entry.
        QTest::newRow("already undone") << ""
                                        << "no tiene un ingreso en el historial";
    }
    void undoRefusedWithTheReason()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, motivo);
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        creadas_con_detalles(cod);
        Historial h(dua());
        if (cambio.isEmpty())
            h.deshago(h.planeo(cod));
        else
            testsupport::exec(dua(), cambio.arg(cod));
        // Taken after the change, so the comparison shows planeo itself wrote nothing.
        const QStringList antes = foto();
        try {
            h.planeo(cod);
            QFAIL("planned an undo of a changed invoice");
        } catch (const IngresoRechazado& e) {
            QVERIFY2(e.mensaje().contains(motivo), qPrintable(e.mensaje()));
        }
        QCOMPARE(foto(), antes);
    }

    // Confirmed, then another program changes the invoice: the undo is refused, nothing removed.
    void changedAfterTheConfirmation()
    {
        // The plan is made while the invoice is intact and the extra line is added afterwards. So
        // deshago must check the invoice again rather than rely on the plan, and after refusing it
        // must leave no transaction open on the connection.
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        Historial h(dua());
        const PlanDeshacer plan = h.planeo(cod);
        testsupport::exec(
            dua(),
            QStringLiteral("insert into D0000003 (factura, item, mercaderia) values (%1, 5, 1)").arg(cod));
        const QStringList antes = foto();
        QVERIFY_THROWS_EXCEPTION(IngresoRechazado, h.deshago(plan));
        QCOMPARE(foto(), antes);
        QVERIFY(!dua().EnTransaccion());
    }

    // Every statement of the undo fails in turn: nothing is removed, the message names the fault,
    // and the same undo goes through once the fault is gone.
    void faultAnywhereInAnUndoChangesNothing_data()
    {
        // Each entry of sentencias_de_un_deshacer is "TABLE OPERATION". It is split at the space
        // into the trigger's table and statement kind, and the whole text names the data row.
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("operacion");
        for (const QString& e : testsupport::sentencias_de_un_deshacer()) {
            const QStringList p = e.split(QLatin1Char(' '));
            QTest::newRow(qPrintable(e)) << p[0] << p[1];
        }
    }
    void faultAnywhereInAnUndoChangesNothing()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, operacion);
        FacturasImportadas fs;
        const int cod = ingreso(fs);
        // The detail rows give the DUA00135 to DUA00137 statements rows to reach, so on SQLite,
        // where the trigger fires per row, the fault fires in those statements too.
        creadas_con_detalles(cod);
        Historial h(dua());
        const PlanDeshacer plan = h.planeo(cod);
        // Taken after planning and before the trigger exists, so it holds everything the undo
        // would remove.
        const QStringList antes = foto();
        pongo_falla(dua(), operacion, tabla);
        try {
            h.deshago(plan);
            QFAIL("the undo went through its fault");
        } catch (const IngresoRechazado& e) {
            // An IngresoRechazado would be a refusal by the undo's own checks, not the injected
            // fault, so it fails the data row.
            QFAIL(qPrintable(e.mensaje()));
        } catch (const ErrorImportacion& e) {
            // The message must say nothing was removed and carry the database's error text.
            QVERIFY2(
                e.mensaje().contains(QStringLiteral("falla inyectada")) &&
                    e.mensaje().startsWith(QStringLiteral("No se deshizo el ingreso (no se quitó nada)")),
                qPrintable(e.mensaje()));
        }
        saco_falla(dua(), tabla);
        // After the failure no transaction is open and the snapshot is unchanged. With the trigger
        // dropped, a new plan undoes the import and the invoice is gone.
        QVERIFY(!dua().EnTransaccion());
        QCOMPARE(foto(), antes);
        h.deshago(h.planeo(cod));
        QCOMPARE(cuenta(QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod)), 0);
    }
};

// Qt Test's entry point with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestHistorial)
#include "test_historial.moc"
