// The currency table created and seeded on a database without it (and on no other), exact look-ups,
// and the look-ups of the other codings.
#include "catalog/monedas.h"
#include "opciones.h"
#include "testdb.h"

#include <QtTest>

using catalog::Monedas;

// Slots run in the order they are declared and share one database: the first two need the table to
// be absent, and the last two drop it first.
class TestObjMonedas : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::Conexion> db;

    // Probes for the table with a count; any runtime_error is taken to mean the table is missing.
    bool hay_tabla()
    {
        try {
            testsupport::scalar(*db, "select count(*) from D0000010");
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        // Unlike the demo suite, this provisioning asks for no demo data.
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
    }

    void cleanupTestCase() { db.reset(); }

    // A failure while seeding leaves no table behind, so the next start creates it whole.
    void failed_creation_leaves_nothing()
    {
        // An index on T_OCUPA takes the index name that the constructor uses, so creating the
        // currency table fails partway through.
        testsupport::exec(*db, "CREATE TABLE T_OCUPA (codigo INTEGER)");
        testsupport::exec(*db, "CREATE UNIQUE INDEX D0000010PX ON T_OCUPA (codigo)");
        // The constructor must throw ErrorBaseDatos and leave no half-built table behind.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, Monedas(db.get(), false));
        QVERIFY(!hay_tabla());
        // Dropping the blocking table lets the next slot create the currency table from nothing.
        testsupport::exec(*db, "DROP TABLE T_OCUPA");
    }

    void first_start_creates_and_seeds()
    {
        QVERIFY(!hay_tabla());
        // The load that finds no table, then the table, its index and its rows, then the load again.
        const QStringList crea{
            "select * from D0000010",
            "CREATE TABLE D0000010 (\ncodigo integer,\nmoneda varchar(240),\nsigno varchar(3),\n"
            "cod_brou integer,\nmone_fact integer,\ncod_latu integer,\ncodigo_dgi varchar(10))",
            "CREATE UNIQUE INDEX D0000010PX on D0000010 (codigo)"};
        data::sql_log_clear();
        data::sql_log_todo(true);
        Monedas m(db.get(), false);
        data::sql_log_todo(false);
        const QStringList log = data::sql_log_sentencias();
        // The log holds three statements (a select, the table, its index), then 25 inserts and a
        // final select.
        QCOMPARE(log.size(), 3 + 25 + 1);
        QCOMPARE(log.mid(0, 3), crea);
        QList<int> codigos;
        for (const QString& s : log.mid(3, 25))
            codigos << s.mid(int(strlen("INSERT INTO D0000010 VALUES(")), 3).trimmed().toInt();
        QCOMPARE(codigos, (QList<int>{32,  36,  76,  124, 152, 156, 208, 392, 484, 554, 578, 600, 710,
                                      752, 756, 826, 840, 858, 862, 902, 170, 604, 792, 356, 643}));
        QCOMPARE(log.at(3),
                 QStringLiteral("INSERT INTO D0000010 VALUES( 32,'PESOS ARGENTINOS','',0,0,0,'')"));
        QCOMPARE(log.at(6),
                 QStringLiteral("INSERT INTO D0000010 VALUES(124,'DOLARES CANADIENSES','',0,0,0,'')"));
        QCOMPARE(log.at(27), QStringLiteral("INSERT INTO D0000010 VALUES(643,'RUBLO RUSO','',0,0,0,'')"));
        QCOMPARE(log.last(), QStringLiteral("select * from D0000010"));

        QCOMPARE(testsupport::rows(*db,
                                   "select codigo, moneda, signo, cod_brou, mone_fact, cod_latu, codigo_dgi "
                                   "from D0000010 where codigo = 902"),
                 QStringList{"902|EURO||0|0|0|"});
        // The unique index rejects a second row with code 902.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            testsupport::exec(*db, "INSERT INTO D0000010 (codigo, moneda) VALUES (902, 'X')"));

        // The very first run offers the 25 currencies, in alphabetical order.
        const data::Opciones l = m.opciones();
        // opciones lists every seeded row, sorted by name, with the numeric code as each option's
        // codigo.
        QCOMPARE(l.size(), 25u);
        QStringList ordenados = testsupport::textos(l);
        ordenados.sort();
        QCOMPARE(testsupport::textos(l), ordenados);
        QCOMPARE(l[testsupport::textos(l).indexOf(QStringLiteral("EURO"))].codigo, QVariant(902));

        // A second start loads the table and writes nothing.
        data::sql_log_clear();
        data::sql_log_todo(true);
        {
            // The second instance lives only inside this scope, so only its load is logged.
            Monedas otra(db.get(), false);
        }
        data::sql_log_todo(false);
        QCOMPARE(data::sql_log_sentencias(), QStringList{"select * from D0000010"});
        QCOMPARE(testsupport::scalar(*db, "select count(*) from D0000010").toInt(), 25);
    }

    void exact_lookups_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("codigo");
        QTest::newRow("euro") << "EURO" << 902;
        QTest::newRow("real") << "REAL BRASILERO" << 76;
        // Names must match exactly: case and trailing blanks count, and an unknown name gives 0.
        QTest::newRow("other case") << "Euro" << 0;
        QTest::newRow("trailing blank") << "EURO " << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void exact_lookups()
    {
        QFETCH(QString, nombre);
        QFETCH(int, codigo);
        Monedas m(db.get(), false);
        QCOMPARE(m.doy_codigo(nombre), codigo);
        // The reverse look-up is checked only for names that were found.
        if (codigo) QCOMPARE(m.doy_nombre(codigo), nombre);
    }

    // A table already in place is used as it is, whatever it holds, with its optional columns.
    void existing_table_and_other_codings()
    {
        // The table is replaced by one with the extra cod_dna and CodExterno columns and only
        // three rows, which the constructor leaves as they are.
        testsupport::exec(*db, "DROP TABLE D0000010");
        testsupport::exec(*db,
                          "CREATE TABLE D0000010 (codigo integer, moneda varchar(240), signo varchar(3), "
                          "cod_brou integer, mone_fact integer, cod_latu integer, codigo_dgi varchar(10), "
                          "cod_dna varchar(5), CodExterno varchar(5))");
        testsupport::exec(*db, "INSERT INTO D0000010 VALUES "
                               "(840, 'DOLARES', 'U$S', 2225, 1, 2, 'USD', '2', 'USD'),"
                               "(858, 'PESOS', '$', 0, 0, 0, 'UYU', '0', ''),"
                               "(902, 'EURO', 'EUR', 1111, 0, 3, 'EUR', '10', 'EUR')");
        Monedas m(db.get(), false);
        QCOMPARE(testsupport::scalar(*db, "select count(*) from D0000010").toInt(), 3);
        QVERIFY(m.existe(858));
        QVERIFY(!m.existe(32));
        // The look-up by cod_latu: EURO has cod_latu 3.
        QCOMPARE(m.doy_nombre_latu(3), QStringLiteral("EURO"));
        QCOMPARE(m.doy_signo(QStringLiteral("PESOS")), QStringLiteral("$"));
        QCOMPARE(m.doy_signo_codigo(840), QStringLiteral("U$S"));
        QCOMPARE(m.doy_codigo_brou(QStringLiteral("EURO")), 1111);
        QCOMPARE(m.doy_codigo_latu(QStringLiteral("DOLARES")), 2);
        QCOMPARE(m.doy_codigo_latu_por_cod(858), 0);
        QCOMPARE(m.doy_codigo_dgi(858), QStringLiteral("UYU"));
        QCOMPARE(m.doy_codigo_signo(QStringLiteral("EUR")), 902);
        QCOMPARE(m.doy_codigo_dna(902), QStringLiteral("10"));
        QCOMPARE(m.doy_codigo_externo(840), QStringLiteral("USD"));
        QCOMPARE(m.doy_codigo_por_externo(QStringLiteral("EUR")), 902);
        QCOMPARE(m.getData()->cuantas_filas(), 3);

        // Only DOLARES has mone_fact 1, so it alone is offered for invoicing; the LATU options
        // leave out PESOS, whose cod_latu is 0.
        const data::Opciones fact = m.opciones_facturacion();
        QCOMPARE(testsupport::textos(fact), QStringList{"DOLARES"});
        QCOMPARE(fact[0].codigo, QVariant(840));
        QCOMPARE(testsupport::textos(m.opciones_latu()), (QStringList{"DOLARES", "EURO"}));

        data::FilasMemoria grid;
        // The grid gets two of the three rows, PESOS first; each later fill replaces the grid's
        // rows, so only the first row is checked.
        m.lleno_grilla(grid);
        QCOMPARE(grid.Count(), 2);
        QCOMPARE(grid.Columnas(0), QStringList{"PESOS"});
        m.lleno_arbitrajes(grid);
        QCOMPARE(grid.Columnas(0), QStringList{"EURO"});
        m.listoCodigoDescripcion(grid);
        QCOMPARE(grid.Columnas(0), (QStringList{"840", "DOLARES"}));

        data::sql_log_clear();
        data::sql_log_todo(true);
        // setFacturacion issues a single update, and the quote in "U'Y" is doubled in the
        // statement it writes.
        m.setFacturacion(902);
        m.set_codigo_externo(858, QStringLiteral("U'Y"));
        data::sql_log_todo(false);
        QCOMPARE(data::sql_log_sentencias(),
                 (QStringList{"Update D0000010\nset mone_fact = 1\nWhere codigo=902",
                              "Update D0000010\nset CodExterno='U''Y'\nWhere codigo=858"}));
        // Sorted by codigo, 858 comes before 902: the new external code and the new invoicing flag
        // are both stored.
        QCOMPARE(testsupport::rows(*db,
                                   "select mone_fact, CodExterno from D0000010 where codigo in (902, 858) "
                                   "order by codigo"),
                 (QStringList{"0|U'Y", "1|EUR"}));
    }

    void missing_optional_columns_find_nothing()
    {
        // Once the table is dropped, the constructor recreates it without the optional columns.
        testsupport::exec(*db, "DROP TABLE D0000010");
        Monedas m(db.get(), false);
        // Reads from the missing columns give an empty string or 0, while a write to one of them
        // throws.
        QCOMPARE(m.doy_codigo_dna(902), QString());
        QCOMPARE(m.doy_codigo_por_externo(QStringLiteral("EUR")), 0);
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, m.set_codigo_externo(902, QStringLiteral("EUR")));
    }
};

QTEST_GUILESS_MAIN(TestObjMonedas)
#include "test_monedas.moc"
