// The program's way of asking a database, on real databases through the real ODBC drivers.
#include "data/base.h"
#include "data/error_base_datos.h"
#include "data/esquema_base.h"
#include "data/transaccion.h"
#include "recorder.h"
#include "testdb.h"

#include <QTest>

// Qt Test fixture on one shared connection: initTestCase builds table tbase with two rows, and the
// later slots read it. Qt Test runs the slots in the order they are declared, and
// rowsReadAsTypedValues, refusalsAndMissingColumns and updateWithoutWhere depend on tbase still
// holding exactly those two rows.
class TestBase : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> m_db;

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        // The demo provisioning gives the DUA data source that connect opens next.
        testsupport::provision({.demo = true});
        m_db = testsupport::connect(QStringLiteral("DUA"));
        data::Base base(m_db.get());
        // The table may not exist on a first run, so a failed drop is tolerated here rather than
        // raised.
        base.ejecuto_si_puedo({QStringLiteral("drop table tbase")});
        // tipo_real gives the connection's engine its own name for a real column, so this DDL runs
        // on each engine.
        base.ejecuto({QStringLiteral("create table tbase (codigo integer, nombre varchar(40),"),
                      QStringLiteral(" peso ") + base.tipo_real() + QStringLiteral(", alta date)")});
        // Each peso is passed as a literal SQL text, so "null" goes into the statement unquoted. A
        // null name is likewise written as the bare null, not as a quoted empty text.
        for (const auto& [codigo, nombre, peso] :
             {std::tuple{1, QStringLiteral("O'Brien Ñandú"), QStringLiteral("2.5")},
              std::tuple{2, QString(), QStringLiteral("null")}})
            base.ejecuto(
                {QStringLiteral("insert into tbase (codigo, nombre, peso, alta) values (%1, %2, %3, %4)")
                     .arg(QString::number(codigo),
                          nombre.isNull() ? QStringLiteral("null") : base.cito(nombre), peso,
                          base.fecha(QDate(2026, 3, 1)))});
    }
    // Closing the connection here keeps it from outliving the test run.
    void cleanupTestCase() { m_db.reset(); }

    void rowsReadAsTypedValues()
    {
        data::Base base(m_db.get());
        const auto filas =
            base.filas({QStringLiteral("select codigo, nombre, peso, alta from tbase order by codigo")});
        QCOMPARE(filas.size(), size_t(2));
        QCOMPARE(filas[0].entero("codigo"), 1);
        // The column is found although the name is in capitals, so look-ups by name ignore case.
        QCOMPARE(filas[0].texto("NOMBRE"), QStringLiteral("O'Brien Ñandú"));
        QCOMPARE(filas[0].real("peso"), 2.5);
        QCOMPARE(filas[0].fecha("alta").date(), QDate(2026, 3, 1));
        // Index 1 is the second selected column, the same nombre read by name above.
        QCOMPARE(filas[0].texto(1), QStringLiteral("O'Brien Ñandú"));
        // A null reads as empty or zero, and says it is null.
        QVERIFY(filas[1].nulo("nombre"));
        QCOMPARE(filas[1].texto("nombre"), QString());
        QCOMPARE(filas[1].real("peso"), 0.0);
        // textos still gives one entry for each of the four columns when some are null.
        QCOMPARE(filas[1].textos().size(), 4);
    }

    void oneValueLookUps()
    {
        data::Base base(m_db.get());
        const QStringList una{QStringLiteral("select nombre, codigo from tbase where codigo=1")};
        const QStringList ninguna{QStringLiteral("select nombre, codigo from tbase where codigo=9")};
        // With no column named, un_texto reads the first selected column, nombre.
        QCOMPARE(base.un_texto(una), QStringLiteral("O'Brien Ñandú"));
        QCOMPARE(base.un_entero(una, "codigo"), 1);
        QVERIFY(base.hay_filas(una));
        QVERIFY(!base.hay_filas(ninguna));
        // No row at all gives 0 rather than an error.
        QCOMPARE(base.un_entero(ninguna, "codigo"), 0);
        QVERIFY(!base.fila(ninguna));
        QVERIFY(base.primer_valor(ninguna).isNull());
    }

    void refusalsAndMissingColumns()
    {
        data::Base base(m_db.get());
        // The _si_puedo forms report a failing statement by returning false; the plain filas below
        // throws instead.
        QVERIFY(!base.filas_si_puedo({QStringLiteral("select * from tabla_que_no_existe")}));
        QVERIFY(!base.ejecuto_si_puedo({QStringLiteral("insert into tabla_que_no_existe values (1)")}));
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos,
                                 base.filas({QStringLiteral("select * from tabla_que_no_existe")}));
        const auto f = base.fila({QStringLiteral("select codigo from tbase where codigo=1")});
        QVERIFY(f);
        // The row holds only the selected codigo, so nombre, by name or as index 3, is absent and
        // reading it throws.
        QVERIFY(!f->tiene(QStringLiteral("nombre")));
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, f->texto("nombre"));
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, f->texto(3));
        // An error inside a walk closes the result: the next statement runs.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 base.recorro({QStringLiteral("select codigo from tbase")},
                                              [](const data::Fila&) { throw std::runtime_error("alto"); }));
        // The count still runs and still finds 2 rows after the callback's exception, so the walk
        // did not leave the result open.
        QCOMPARE(base.un_entero({QStringLiteral("select count(*) from tbase")}), 2);
    }

    // An update without a where is refused: outside a save it is reported and skipped; inside one it
    // throws, so that the save's guard rolls back what the save wrote before it.
    void updateWithoutWhere()
    {
        data::Base base(m_db.get());
        const QStringList sin_where{QStringLiteral("update tbase set nombre = 'todos'")};
        const QStringList nombres{QStringLiteral("select nombre from tbase order by codigo")};
        // Snapshot of the names, to show afterwards that neither refused update changed any of
        // them.
        const auto antes = base.filas(nombres);
        {
            // The recorder captures the messages the program would show, so the report can be
            // checked without a dialog.
            testsupport::ErrorRecorder rec;
            base.ejecuto(sin_where);
            QCOMPARE(rec.shown.size(), 1);
            QVERIFY(rec.shown[0].contains(QStringLiteral("Falta el where en la consulta")));
        }
        QCOMPARE(base.un_texto(nombres), antes[0].texto(0));
        {
            testsupport::ErrorRecorder rec;
            // The guard starts a transaction. The insert of codigo 3 is then undone when the
            // refused update throws and the scope closes without a commit, so the count is back to
            // 2 below.
            data::Transaccion t(m_db.get());
            base.ejecuto(
                {QStringLiteral("insert into tbase (codigo, nombre) values (3, 'en la transacción')")});
            QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, base.ejecuto(sin_where));
            QVERIFY(rec.shown.isEmpty());
        }
        QVERIFY(!m_db->EnTransaccion());
        QCOMPARE(base.un_entero({QStringLiteral("select count(*) from tbase")}), 2);
        QCOMPARE(base.un_texto(nombres), antes[0].texto(0));
    }

    void optionsOfAList()
    {
        data::Base base(m_db.get());
        const QStringList l{QStringLiteral("select nombre, codigo from tbase order by codigo")};
        // nombre gives each option's text and codigo its code; codigo_entero reads that code as an
        // integer.
        const data::Opciones con_codigo = base.opciones(l, "nombre", data::Columna("codigo"));
        QCOMPARE(con_codigo.size(), size_t(2));
        QCOMPARE(con_codigo[0].texto, QStringLiteral("O'Brien Ñandú"));
        QCOMPARE(data::codigo_entero(con_codigo[0]), 1);
        // A null text is an empty entry, kept in its place.
        QCOMPARE(con_codigo[1].texto, QString());
        QCOMPARE(data::codigo_entero(con_codigo[1]), 2);
        // Column 0 with no code column: the texts come upper-cased and every code is invalid,
        // which codigo_entero reads as 0.
        const data::Opciones mayusculas = base.opciones(l, 0, std::nullopt, data::Letras::mayusculas);
        QCOMPARE(mayusculas[0].texto, QStringLiteral("O'BRIEN ÑANDÚ"));
        QVERIFY(!mayusculas[0].codigo.isValid());
        QCOMPARE(data::codigo_entero(mayusculas[0]), 0);
    }

    void schemaAndKeys()
    {
        data::Base base(m_db.get());
        base.ejecuto_si_puedo({QStringLiteral("drop table tclaves")});
        // A missing table gives an empty column set, not an error.
        QVERIFY(data::columnas_de(base, QStringLiteral("tclaves")).isEmpty());
        base.ejecuto({QStringLiteral("create table tclaves (codigo integer primary key)")});
        // Given the columns already present, only nombre is added; codigo exists already.
        data::agrego_columnas(base, QStringLiteral("tclaves"),
                              data::columnas_de(base, QStringLiteral("tclaves")),
                              {{"codigo", "integer"}, {"nombre", "varchar(20)"}});
        QCOMPARE(data::columnas_de(base, QStringLiteral("tclaves")),
                 (QSet<QString>{QStringLiteral("codigo"), QStringLiteral("nombre")}));
        // With 0 the next free key is taken: 1 on the empty table, then 2.
        QCOMPARE(base.proximo_codigo(QStringLiteral("tclaves"), 0, QStringLiteral("codigo")), 1);
        QCOMPARE(base.proximo_codigo(QStringLiteral("tclaves"), 0, QStringLiteral("codigo")), 2);
        // A requested 7 is taken as given; the next 0 then continues after the highest key, giving
        // 8.
        QCOMPARE(base.proximo_codigo(QStringLiteral("tclaves"), 7, QStringLiteral("codigo")), 7);
        QCOMPARE(base.proximo_codigo(QStringLiteral("tclaves"), 0, QStringLiteral("codigo")), 8);
        base.ejecuto({QStringLiteral("drop table tclaves")});
    }
};

QTEST_GUILESS_MAIN(TestBase)
#include "test_base.moc"
