// In-memory lookup tables over real tables: composed names, exact look-ups, scans, list filling,
// inactive tables and reloading through the change stamps.
#include "data/registro_sql.h"
#include "data/tabla_memoria.h"
#include "opciones.h"
#include "testdb.h"

#include <QtTest>

using namespace data;

// Creates small real tables once on the "ADUANA" test connection. Each test then loads snapshots
// of them through tablas_referencia() and checks look-ups, lists and reloading.
class TestObjDataset : public QObject
{
    Q_OBJECT

    std::unique_ptr<Conexion> db;
    // Built over db and reset before it in cleanupTestCase.
    std::unique_ptr<Base> bd;

    // Loads the whole table with no filter. cod asks for composed "code - name" texts, and largo
    // pads the code with zeros (2 turns 5 into 05). orden becomes the order clause.
    std::unique_ptr<TablaMemoria> tabla(const QString& t, bool cod = false, int largo = 0,
                                        const QString& orden = QString())
    {
        return tablas_referencia().CreateDataSet(t, bd.get(), orden, cod, largo, QString(), QString());
    }

private slots:
    void initTestCase()
    {
        // Settings are isolated and the database is provisioned before connecting.
        testsupport::isolate_settings();
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
        bd = std::make_unique<Base>(db.get());
        // Each table holds one edge case. T_UNI has two PAR rows and a hyphenated name, and
        // T_CORTO fills its ten-character column. T_VAL repeats key 1 with a zero and a non-zero
        // result. T_MON and T_MON2 swap column order, T_REAL has a double code, and T_TXT has text
        // codes inserted out of order.
        for (const char* s : {
                 "CREATE TABLE T_UNI (codigo INTEGER, nombre VARCHAR(40))",
                 "INSERT INTO T_UNI VALUES (5, 'KILOGRAMO'), (19, 'KILOWATT-HORA'), (7, 'PAR'), (8, 'PAR')",
                 "CREATE TABLE T_CORTO (codigo INTEGER, nombre VARCHAR(10))",
                 "INSERT INTO T_CORTO VALUES (123, 'ABCDEFGHIJ')",
                 "CREATE TABLE T_VAL (codigo INTEGER, clave VARCHAR(5), res INTEGER, txt VARCHAR(10))",
                 "INSERT INTO T_VAL VALUES (1, 'A', 0, ''), (1, 'A', 7, 'siete'), (2, 'B', 0, ''), (3, 'C', "
                 "9, 'nueve')",
                 "CREATE TABLE T_MON (codigo INTEGER, nombre VARCHAR(20), moneda VARCHAR(20))",
                 "INSERT INTO T_MON VALUES (1, 'DEL NOMBRE', 'DE LA MONEDA')",
                 "CREATE TABLE T_MON2 (codigo INTEGER, moneda VARCHAR(20), nombre VARCHAR(20))",
                 "INSERT INTO T_MON2 VALUES (1, 'DE LA MONEDA', 'DEL NOMBRE')",
                 "CREATE TABLE T_REAL (codigo DOUBLE PRECISION, nombre VARCHAR(20))",
                 "INSERT INTO T_REAL VALUES (1.5, 'UNO Y MEDIO')",
                 "CREATE TABLE T_TXT (codigo VARCHAR(5), nombre VARCHAR(20))",
                 "INSERT INTO T_TXT VALUES ('ZZ', 'ZETA'), ('AA', 'ALFA')",
             })
            testsupport::exec(*db, QString::fromLatin1(s));
    }

    void cleanupTestCase()
    {
        // bd is released before the connection it was built on.
        bd.reset();
        db.reset();
    }

    // Look-ups by name: exact text, composed names with their code padded.
    void doy_codigo_data()
    {
        QTest::addColumn<bool>("cod");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("codigo");
        // doy_codigo compares names exactly and gives 0 when nothing matches. Case and trailing
        // blanks count, and of the two PAR rows the 7 is returned.
        QTest::newRow("plain name") << false << "KILOGRAMO" << 5;
        QTest::newRow("mixed case is another name") << false << "Kilogramo" << 0;
        QTest::newRow("trailing blank counts") << false << "KILOGRAMO " << 0;
        QTest::newRow("first of two equal names") << false << "PAR" << 7;
        QTest::newRow("empty name") << false << "" << 0;
        // On a composed table, both "05 - KILOGRAMO" and the bare name give 5. A hyphen inside the
        // name does not split it.
        QTest::newRow("composed name") << true << "05 - KILOGRAMO" << 5;
        QTest::newRow("name alone on composed table") << true << "KILOGRAMO" << 5;
        QTest::newRow("name with a hyphen on composed table") << true << "KILOWATT-HORA" << 19;
        QTest::newRow("composed name with a hyphen") << true << "19 - KILOWATT-HORA" << 19;
        QTest::newRow("composed, mixed case") << true << "05 - kilogramo" << 0;
    }
    void doy_codigo()
    {
        QFETCH(bool, cod);
        QFETCH(QString, nombre);
        QFETCH(int, codigo);
        auto t = tabla(QStringLiteral("T_UNI"), cod, 2);
        QVERIFY(t->activa);
        QCOMPARE(tablas_referencia().doy_codigo(nombre, *t), codigo);
        // doy_codigo_String returns the same code as text, or empty text when the name is not
        // found.
        QCOMPARE(tablas_referencia().doy_codigo_String(nombre, *t),
                 codigo ? QString::number(codigo) : QString());
    }

    void composed_names_in_lists()
    {
        auto t = tabla(QStringLiteral("T_UNI"), true, 2);
        // The list is sorted by text. Because codes are zero-padded, the composed texts also come
        // out in code order.
        const Opciones l = tablas_referencia().opciones_por_nombre(*t);
        QCOMPARE(testsupport::textos(l),
                 (QStringList{"05 - KILOGRAMO", "07 - PAR", "08 - PAR", "19 - KILOWATT-HORA"}));
        // The option carries the integer code, not the composed text.
        QCOMPARE(l[0].codigo, QVariant(5));
        QCOMPARE(tablas_referencia().doy_nombre(5, *t), QStringLiteral("05 - KILOGRAMO"));
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("19"), *t),
                 QStringLiteral("19 - KILOWATT-HORA"));
        QCOMPARE(tablas_referencia().doy_nombre(6, *t), QString());

        // The composition keeps to the size of the name column.
        auto corto = tabla(QStringLiteral("T_CORTO"), true, 0);
        // "123 - " takes 6 of the 10 characters in the name column, which leaves ABCD.
        QCOMPARE(tablas_referencia().doy_nombre(123, *corto), QStringLiteral("123 - ABCD"));
    }

    void doy_valor_data()
    {
        QTest::addColumn<bool>("por_texto");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("entero");
        QTest::addColumn<QString>("texto");
        // busco_entero and busco_texto take the first row whose key matches and whose result is
        // non-zero. Key 1 has results 0 and 7, so the answer is 7. Key 2 has only 0, so the answer
        // is 0. Text keys compare exactly, so "a" finds nothing.
        QTest::newRow("zero result skipped") << false << "1" << 7 << "siete";
        QTest::newRow("zero result skipped, by text") << true << "A" << 7 << "siete";
        QTest::newRow("only a zero result") << false << "2" << 0 << "";
        QTest::newRow("single match") << true << "C" << 9 << "nueve";
        QTest::newRow("no match") << false << "4" << 0 << "";
        QTest::newRow("text compared exactly") << true << "a" << 0 << "";
    }
    void doy_valor()
    {
        QFETCH(bool, por_texto);
        QFETCH(QString, valor);
        QFETCH(int, entero);
        QFETCH(QString, texto);
        auto t = tabla(QStringLiteral("T_VAL"));
        TablasReferencia& ds = tablas_referencia();
        if (por_texto) {
            QCOMPARE(ds.busco_entero("clave", "res", valor, *t), entero);
            QCOMPARE(ds.busco_texto("clave", "txt", valor, *t), texto);
        } else {
            QCOMPARE(ds.busco_entero("codigo", "res", valor.toInt(), *t), entero);
            QCOMPARE(ds.busco_texto("codigo", "txt", valor.toInt(), *t), texto);
        }
        // A field the table does not have finds nothing.
        QCOMPARE(ds.busco_entero("codigo", "no_hay", 1, *t), 0);
    }

    // After renaming, "nombre" maps to whichever of the two columns comes later.
    void rename_logical_field_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("moneda after nombre") << "T_MON"
                                             << "DE LA MONEDA";
        QTest::newRow("nombre after moneda") << "T_MON2"
                                             << "DEL NOMBRE";
    }
    void rename_logical_field()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, nombre);
        auto t = this->tabla(tabla);
        QVERIFY(tablas_referencia().renombro_campo("Moneda", "Nombre", *t));
        QCOMPARE(tablas_referencia().doy_nombre(1, *t), nombre);
        // renombro_campo returns false when the table has no column by the first name.
        QVERIFY(!tablas_referencia().renombro_campo("no_hay", "Nombre", *t));
    }

    void lists_by_code_type()
    {
        using testsupport::textos;
        auto real = tabla(QStringLiteral("T_REAL"));
        // A table whose code column is a double gives an empty name list.
        QVERIFY(tablas_referencia().opciones_por_nombre(*real).empty());

        auto txt = tabla(QStringLiteral("T_TXT"));
        const Opciones l = tablas_referencia().opciones_por_nombre(*txt);
        QCOMPARE(textos(l), (QStringList{"ALFA", "ZETA"}));
        QCOMPARE(l[0].codigo, QVariant(QStringLiteral("AA")));
        // With text codes, the code list is sorted by code, and look-ups work from name to code
        // and back.
        QCOMPARE(textos(tablas_referencia().opciones_por_codigo(*txt)), (QStringList{"AA", "ZZ"}));
        QCOMPARE(tablas_referencia().doy_codigo_String("ZETA", *txt), QStringLiteral("ZZ"));
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("AA"), *txt), QStringLiteral("ALFA"));

        auto ints = tabla(QStringLiteral("T_CORTO"));
        // With integer codes there is no code list, but the name list is filled.
        QVERIFY(tablas_referencia().opciones_por_codigo(*ints).empty());
        QCOMPARE(textos(tablas_referencia().opciones_por_nombre(*ints)), QStringList{"ABCDEFGHIJ"});
    }

    // Sorted lists read as a Spanish reader expects: accents beside their letters, case aside.
    void list_order()
    {
        Opciones l{{"ZIMBABUE", 716}, {"ÅLAND", 248},   {"abeja", 1},
                   {"ÑANDU", 2},      {"NORUEGA", 578}, {"ÁFRICA", 3}};
        // ordeno sorts the list in place.
        ordeno(l);
        QCOMPARE(testsupport::textos(l),
                 (QStringList{"abeja", "ÁFRICA", "ÅLAND", "NORUEGA", "ÑANDU", "ZIMBABUE"}));
    }

    void failing_source_leaves_table_inactive()
    {
        // A table that fails to load stays inactive but keeps its generated query. Every look-up
        // then gives empty text, 0 or an empty list.
        auto t = tabla(QStringLiteral("NO_EXISTE"));
        QVERIFY(!t->activa);
        QCOMPARE(t->Query, QStringLiteral("select * from NO_EXISTE"));
        QVERIFY(tablas_referencia().opciones_por_nombre(*t).empty());
        QCOMPARE(tablas_referencia().doy_codigo(QString(), *t), 0);
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("1"), *t), QString());
    }

    void statement_with_where_and_order()
    {
        // The log is cleared and full logging is on only during the load, so it holds just the
        // loading statement.
        sql_log_clear();
        sql_log_todo(true);
        auto t = tablas_referencia().CreateDataSet("T_UNI", bd.get(), "nombre desc", false, 0, "codigo > 5",
                                                   QString());
        sql_log_todo(false);
        // The filter and the order each land on their own line after the select.
        QCOMPARE(sql_log_sentencias(),
                 QStringList{"select * from T_UNI\nwhere codigo > 5\norder by nombre desc"});
        // The filter leaves codes 19, 7 and 8. The name list comes out in ascending text order
        // although the load asked for descending names.
        QCOMPARE(testsupport::textos(tablas_referencia().opciones_por_nombre(*t)),
                 (QStringList{"KILOWATT-HORA", "PAR", "PAR"}));
    }

    // A snapshot stays as it was read unless the change stamps mark its table as changed.
    void reload_through_change_stamps()
    {
        testsupport::exec(*db, "CREATE TABLE T_REC (codigo INTEGER, nombre VARCHAR(20))");
        testsupport::exec(*db, "INSERT INTO T_REC VALUES (1, 'UNO')");
        // Only con_sellos is built on a Base that marks change stamps. sin_sellos is built on bd.
        Base sellado(db.get());
        sellado.marco_vigencia_al_escribir(true);
        auto con_sellos =
            tablas_referencia().CreateDataSet("T_REC", &sellado, QString(), false, 0, QString(), QString());
        auto sin_sellos = tabla(QStringLiteral("T_REC"));
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("1"), *con_sellos), QStringLiteral("UNO"));

        // Row 2 is inserted directly, and a second Base then writes a change stamp for T_REC.
        testsupport::exec(*db, "INSERT INTO T_REC VALUES (2, 'DOS')");
        Base escritor(db.get());
        escritor.marco_vigencia_al_escribir(true);
        escritor.marco_vigencia(QStringLiteral("T_REC"), QStringLiteral("99991231235959999"));

        // The stamped snapshot reloads and sees DOS, while the unstamped one keeps what it first
        // read.
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("2"), *con_sellos), QStringLiteral("DOS"));
        QCOMPARE(tablas_referencia().doy_nombre(QStringLiteral("2"), *sin_sellos), QString());
        QCOMPARE(testsupport::textos(tablas_referencia().opciones_por_nombre(*con_sellos)),
                 (QStringList{"DOS", "UNO"}));
    }
};

// The test main runs without a GUI application.
QTEST_GUILESS_MAIN(TestObjDataset)
#include "test_tabla_memoria.moc"
