// Countries in force with strict bounds, the reference table created once, references kept one per
// country, and the look-ups by the other codings.
#include "catalog/paises.h"
#include "opciones.h"
#include "testdb.h"

#include <QtTest>

using catalog::Paises;

namespace
{
// Shifts today by the given number of days and writes it as yyyyMMdd, the form the desde and hasta
// columns hold. For example, dia(-1) is yesterday and dia(0) is today.
QString dia(int desde_hoy)
{
    return QDate::currentDate().addDays(desde_hoy).toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

// Every test shares one connection and the four fixture countries inserted by initTestCase. Each
// test builds its own Paises, so each one reads the tables as they stand at that moment.
class TestObjPaises : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::Conexion> db;

    // Counts the saved references. This lets a test check that saving again replaces the row
    // instead of adding a second one.
    int referencias() { return testsupport::scalar(*db, "select count(*) from DUA00007R").toInt(); }

private slots:
    // Settings are isolated and the database provisioned before connecting. The four countries are
    // in force from 2000 to 2040 and differ in the fields used later: 858 and 32 are region 1 type
    // 1, 156 is region 2 with LATU code 0 and a mixed-case name, and 840 is region 0 type 2.
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
        testsupport::exec(*db,
                          "INSERT INTO DUA00007 (codigo, nombre, desde, hasta, region, tipo, codigo_latu, "
                          "codigo_pais, prefijo) VALUES "
                          "(858, 'URUGUAY', '20000101', '20400101', 1, 1, 858, 'UY', 'URY'),"
                          "(32, 'ARGENTINA', '20000101', '20400101', 1, 1, 32, 'AR', 'ARG'),"
                          "(156, 'China', '20000101', '20400101', 2, 1, 0, 'CN', 'CHN'),"
                          "(840, 'ESTADOS UNIDOS', '20000101', '20400101', 0, 2, 840, 'US', 'USA')");
        // Only 'UY' has an ISO row, so only 858 can be found by that coding.
        testsupport::exec(*db, "INSERT INTO pais_iso_cod (pais, codpais) VALUES ('UY', 858)");
    }

    void cleanupTestCase() { db.reset(); }

    // The reference tables are created on the first start only, with their unique indexes; later
    // starts ask once for both.
    void reference_table_created_once()
    {
        // This is the single-table existence check that construction runs for DUA00007R.
        const QString probe = QStringLiteral("select codigo from DUA00007R where codigo=0");
        const QString hoy = dia(0);
        // The load query expected first, with today on both strict bounds.
        const QString fill =
            QStringLiteral("select * from DUA00007\nwhere desde < '%1' AND hasta > '%1'\norder by nombre")
                .arg(hoy);
        // The demo schema ships the tables; an older database does not have them.
        testsupport::exec(*db, "DROP TABLE DUA00007R");
        // Both tables are dropped so the first construction finds them missing.
        testsupport::exec(*db, "DROP TABLE REFERENCIAS_PAIS");
        // The union over both tables is tried first. Per the expected log, only when it fails does
        // construction probe each table alone, creating any that is missing.
        const QString ambas =
            QStringLiteral("select codigo from DUA00007R where codigo=0\nunion all select codigo "
                           "from REFERENCIAS_PAIS where codigo=0");
        const QString otras = QStringLiteral("select codigo from REFERENCIAS_PAIS where codigo=0");
        // The log is cleared and set to record every statement, so each list holds exactly what
        // one construction ran.
        data::sql_log_clear();
        data::sql_log_todo(true);
        {
            // The inner scope destroys the object before the log is read.
            Paises p(db.get());
        }
        const QStringList primera = data::sql_log_sentencias();
        data::sql_log_clear();
        {
            Paises p(db.get());
        }
        const QStringList segunda = data::sql_log_sentencias();
        data::sql_log_todo(false);
        // When the union fails, DUA00007R is probed, created and indexed uniquely on codigo. Then
        // REFERENCIAS_PAIS is probed, created and indexed uniquely on referencia.
        QCOMPARE(primera,
                 (QStringList{fill, ambas, probe,
                              "create table DUA00007R (codigo integer, referencia varchar(100))",
                              "create unique index DUA00007RPX on DUA00007R (codigo)", otras,
                              "create table REFERENCIAS_PAIS (codigo integer, referencia varchar(100))",
                              "create unique index REFERENCIAS_PAISPX on REFERENCIAS_PAIS (referencia)"}));
        // With both tables present the union succeeds, so nothing is probed or created.
        QCOMPARE(segunda, (QStringList{fill, ambas}));
        testsupport::exec(*db, "INSERT INTO DUA00007R (codigo, referencia) VALUES (1, 'A')");
        // The unique index on codigo rejects a second row for code 1.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            testsupport::exec(*db, "INSERT INTO DUA00007R (codigo, referencia) VALUES (1, 'B')"));
        // Emptying the table lets the references test start counting from zero.
        testsupport::exec(*db, "DELETE FROM DUA00007R");
    }

    // A country that starts or ends today is not in force: both bounds are strict.
    void strict_window_data()
    {
        // Both columns are day offsets from today, turned into dates by dia().
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("vigente");
        QTest::newRow("around today") << -1 << 1 << true;
        QTest::newRow("starts today") << 0 << 1 << false;
        QTest::newRow("ends today") << -1 << 0 << false;
        QTest::newRow("starts tomorrow") << 1 << 30 << false;
        QTest::newRow("ended yesterday") << -30 << -1 << false;
    }
    // Inserts a temporary country 901, region 0 type 1, with the row's bounds.
    void strict_window()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, vigente);
        testsupport::exec(*db,
                          QStringLiteral("INSERT INTO DUA00007 (codigo, nombre, desde, hasta, region, tipo) "
                                         "VALUES (901, 'PAIS DE PRUEBA', '%1', '%2', 0, 1)")
                              .arg(dia(desde), dia(hasta)));
        // The row is deleted right after construction, yet a country in force must still be found.
        // The answers therefore come from what Paises loaded when it was built, and the deletion
        // keeps the fixture at four countries.
        Paises p(db.get());
        testsupport::exec(*db, "DELETE FROM DUA00007 WHERE codigo = 901");
        QCOMPARE(p.doy_codigo(QStringLiteral("PAIS DE PRUEBA")), vigente ? 901 : 0);
        QCOMPARE(p.doy_nombre(901), vigente ? QStringLiteral("PAIS DE PRUEBA") : QString());
        const data::Opciones l = p.opciones();
        QCOMPARE(testsupport::textos(l).contains(QStringLiteral("PAIS DE PRUEBA")), vigente);
        // The list holds the four fixture countries, plus 901 when it is in force.
        QCOMPARE(l.size(), vigente ? 5u : 4u);
    }

    // The options come in name order, so l[3] is URUGUAY. Name look-ups match case exactly:
    // "Uruguay" and an empty name give 0, and an unknown code gives an empty name.
    void names_and_codes()
    {
        Paises p(db.get());
        const data::Opciones l = p.opciones();
        QCOMPARE(testsupport::textos(l), (QStringList{"ARGENTINA", "China", "ESTADOS UNIDOS", "URUGUAY"}));
        QCOMPARE(l[3].codigo, QVariant(858));
        QCOMPARE(p.doy_codigo(QStringLiteral("URUGUAY")), 858);
        QCOMPARE(p.doy_codigo(QStringLiteral("Uruguay")), 0);
        QCOMPARE(p.doy_codigo(QString()), 0);
        QCOMPARE(p.doy_nombre(32), QStringLiteral("ARGENTINA"));
        QCOMPARE(p.doy_nombre(1), QString());
    }

    // The log shows a save as a delete of the code followed by an insert. The word is quoted into
    // the SQL text.
    void references()
    {
        Paises p(db.get());
        data::sql_log_clear();
        data::sql_log_todo(true);
        p.salvo_referencia(858, QStringLiteral("URU"));
        data::sql_log_todo(false);
        QCOMPARE(data::sql_log_sentencias(),
                 (QStringList{"delete from DUA00007R\nwhere codigo=858",
                              "insert into DUA00007R (codigo,referencia) values (\n858,\n'URU')"}));
        // doy_referencia goes both ways: a code gives its word, and a word gives its code.
        QCOMPARE(p.doy_referencia(858), QStringLiteral("URU"));
        QCOMPARE(p.doy_referencia(QStringLiteral("URU")), 858);

        // Saving again replaces the word; a quote in it is kept as written.
        p.salvo_referencia(858, QStringLiteral("R.O. DE L'URUGUAY"));
        // Still one row after the second save, because the delete ran first. The old word URU no
        // longer resolves.
        QCOMPARE(referencias(), 1);
        QCOMPARE(p.doy_referencia(858), QStringLiteral("R.O. DE L'URUGUAY"));
        QCOMPARE(p.doy_referencia(QStringLiteral("URU")), 0);

        // Bad input changes nothing.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos,
                                 p.salvo_referencia(858, QString(101, QLatin1Char('X'))));
        // A 101-character word exceeds varchar(100), and code 0 is refused too. Both throw
        // ErrorBaseDatos, and the checks below require the earlier word to survive each failed
        // save.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, p.salvo_referencia(0, QStringLiteral("NINGUNO")));
        QCOMPARE(p.doy_referencia(858), QStringLiteral("R.O. DE L'URUGUAY"));
        QCOMPARE(p.doy_referencia(QStringLiteral("NINGUNO")), 0);

        // An empty word removes the reference.
        p.salvo_referencia(858, QString());
        // The delete runs and no row is inserted for the empty word.
        QCOMPARE(referencias(), 0);
        QCOMPARE(p.doy_referencia(858), QString());
    }

    // Each look-up reads one column of the fixture rows. Code 840 has codigo_pais 'US', and 156
    // has LATU code 0, so its LATU code comes back as 0.
    void other_codings()
    {
        Paises p(db.get());
        QCOMPARE(p.doy_nombre_latu(32), QStringLiteral("ARGENTINA"));
        QCOMPARE(p.doy_codigo_pais_DGI(858), QStringLiteral("UY"));
        QCOMPARE(p.doy_codigo_pais(840), QStringLiteral("US")); // no "pais" column here
        QCOMPARE(p.doy_codigo_pais(1), QString());
        QCOMPARE(p.doy_codigo_latu(QStringLiteral("URUGUAY")), 858);
        QCOMPARE(p.doy_cod_latu_por_cod(156), 0);
        QCOMPARE(p.doy_codigo_por_pais(QStringLiteral("ARGENTINA")), 32);
        QCOMPARE(p.doy_codigo_por_Codigo_Pais(QStringLiteral("CN")), 156);
        QCOMPARE(p.doy_codigo_por_Codigo_Pais_ISO(QStringLiteral("UY")), 858);
        QCOMPARE(p.doy_codigo_por_prefijo(QStringLiteral("USA")), 840);
        // Text with quotes is looked up as written and matches no prefix.
        QCOMPARE(p.doy_codigo_por_prefijo(QStringLiteral("X' OR '1'='1")), 0);
        QCOMPARE(p.doy_prefijo(32), QStringLiteral("ARG"));
        // 858 is stored with region 1 and 156 with region 2. The Mercosur and Orient checks follow
        // those values.
        QVERIFY(p.es_mercosur(858));
        QVERIFY(!p.es_mercosur(156));
        QVERIFY(p.es_oriente(156));
        QVERIFY(!p.es_oriente(858));

        // Three countries have a nonzero LATU code; China has 0.
        QCOMPARE(p.opciones_latu().size(), 3u);
        // The stored 'China' comes back upper-cased in these lists.
        QCOMPARE(testsupport::textos(p.opciones_region(2)), QStringList{"CHINA"});
        // Region 0 returns all four countries, not just 840, the one stored with region 0.
        QCOMPARE(p.opciones_region(0).size(), 4u);
        // 840 is type 2, so only the three type-1 countries remain, upper-cased.
        QCOMPARE(testsupport::textos(p.opciones_tipo_1()), (QStringList{"ARGENTINA", "CHINA", "URUGUAY"}));

        // Four rows, in name order: the first is ARGENTINA with its code written as text.
        data::FilasMemoria filas;
        p.listoCodigoDescripcion(filas);
        QCOMPARE(filas.Count(), 4);
        QCOMPARE(filas.Columnas(0), (QStringList{"32", "ARGENTINA"}));

        // Completes a typed prefix. ARG becomes ARGENTINA, inicio is the typed length 3, and largo
        // is the 9 - 3 = 6 added characters.
        QString texto = QStringLiteral("ARG");
        int inicio = -1, largo = -1;
        QVERIFY(p.Pais(texto, inicio, largo));
        QCOMPARE(texto, QStringLiteral("ARGENTINA"));
        QCOMPARE(inicio, 3);
        QCOMPARE(largo, 6);
        texto = QStringLiteral("XYZ");
        // With no match it returns false and leaves the text as typed.
        QVERIFY(!p.Pais(texto, inicio, largo));
        QCOMPARE(texto, QStringLiteral("XYZ"));
    }
};

QTEST_GUILESS_MAIN(TestObjPaises)
#include "test_paises.moc"
