// Rates by tax, date and band; VAT rates with their advances; exceptions with their wildcards.
#include "catalog/tasas.h"
#include "testdb.h"

#include <QtTest>

using catalog::Tasas;

// One Tasas, created after both rate tables are filled, serves every test. DUA00092a holds the
// rates by tax, window and band, and DUA00205 holds the exceptions.
class TestObjTasas : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::Conexion> db;
    std::unique_ptr<Tasas> tasas;

    // Turns a yyyyMMdd literal into a QDate; bad text gives an invalid date.
    static QDate d(const char* yyyymmdd)
    {
        return QDate::fromString(QLatin1String(yyyymmdd), QStringLiteral("yyyyMMdd"));
    }

private slots:
    // Tax 24 has two VAT rows for id 1, split at 2020: 23% with advance 12, then 22% with advance
    // 10. Id 2 is 10% with advance 3. Tax 27 starts and ends today, so it is in force today only.
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        testsupport::exec(*db, "INSERT INTO DUA00092a (tributo, fdesde, fhasta, desde, hasta, tipo, importe, "
                               "minimo, maximo, reg, id, anticipo) VALUES "
                               // tax 3: percentage with a floor; a fixed amount above the band
                               "(3, '20200101', '20201231', 0, 50000, 'P', 10, 50, 0, '99', 0, 0),"
                               "(3, '20200101', '20201231', 50000.01, 999999, 'F', 900, 0, 0, '99', 0, 0),"
                               // tax 4: a row of an unknown kind, then a percentage with a ceiling
                               "(4, '20200101', '20201231', 0, 999999, 'X', 5, 0, 0, '99', 0, 0),"
                               "(4, '20200101', '20201231', 0, 999999, 'P', 10, 0, 300, '99', 0, 0),"
                               // tax 5: a regime of its own before the general row
                               "(5, '20200101', '20201231', 0, 999999, 'P', 7, 1, 2, '10', 0, 0),"
                               "(5, '20200101', '20201231', 0, 999999, 'F', 3, 4, 5, '99', 0, 0),"
                               // VAT of old, VAT in force, a tax 27 fee in force today only
                               "(24, '20000101', '20191231', 0, 999999, 'P', 23, 0, 0, '99', 1, 12),"
                               "(24, '20200101', '20400101', 0, 999999, 'P', 22, 0, 0, '99', 1, 10),"
                               "(24, '20200101', '20400101', 0, 999999, 'P', 10, 0, 0, '99', 2, 3),"
                               "(27, '" +
                                   hoy + "', '" + hoy + "', 0, 999999, 'F', 12, 0, 0, '99', 0, 0)");
        // In DUA00205, 9999 stands for any warehouse or transport and regime '99' for any regime,
        // as the exception cases show. Tax 6 has a row with no wildcard at all.
        testsupport::exec(
            *db,
            "INSERT INTO DUA00205 (cod_tributo, desde, hasta, regimen, deposito, transporte, valor) VALUES "
            "(3, '20200101', '20201231', '20', 15, 9999, 1.5),"
            "(3, '20200101', '20201231', '99', 9999, 4, 2.5),"
            "(3, '20200101', '20201231', '99', 9999, 9999, 3.5),"
            "(6, '20200101', '20200630', '10', 7, 8, 4.5)");
        tasas = std::make_unique<Tasas>(db.get());
    }

    // Tasas was built on db.get(), so it is released before the connection.
    void cleanupTestCase()
    {
        tasas.reset();
        db.reset();
    }

    // Worked values follow. Tax 3 on 100 is 10% = 10, raised to the floor of 50. On 20000 it is
    // 2000. 50000 still falls in the first band, giving 5000, while 60000 falls in the band from
    // 50000.01, a fixed 900. Both window days count. Tax 4 skips the 'X' row, and its 10% of 5000
    // = 500 is capped at 300.
    void calculo_tasa_data()
    {
        QTest::addColumn<int>("tributo");
        QTest::addColumn<double>("imponible");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<double>("tasa");
        QTest::newRow("percentage raised to its floor") << 3 << 100.0 << d("20200615") << 50.0;
        QTest::newRow("percentage above its floor") << 3 << 20000.0 << d("20200615") << 2000.0;
        QTest::newRow("band upper bound inclusive") << 3 << 50000.0 << d("20200615") << 5000.0;
        QTest::newRow("next band, fixed") << 3 << 60000.0 << d("20200615") << 900.0;
        QTest::newRow("first day of the window") << 3 << 100.0 << d("20200101") << 50.0;
        QTest::newRow("last day of the window") << 3 << 100.0 << d("20201231") << 50.0;
        QTest::newRow("day after the window") << 3 << 100.0 << d("20210101") << 0.0;
        QTest::newRow("unknown kind skipped, ceiling") << 4 << 5000.0 << d("20200615") << 300.0;
        QTest::newRow("below the ceiling") << 4 << 1000.0 << d("20200615") << 100.0;
        QTest::newRow("no such tax") << 9 << 1000.0 << d("20200615") << 0.0;
    }
    void calculo_tasa()
    {
        QFETCH(int, tributo);
        QFETCH(double, imponible);
        QFETCH(QDate, fecha);
        QFETCH(double, tasa);
        QCOMPARE(tasas->calculo_tasa(tributo, imponible, fecha), tasa);
    }

    void doy_tasa_data()
    {
        QTest::addColumn<QString>("regimen");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("minimo");
        QTest::newRow("own regime") << "10" << 7.0 << "P" << 2.0 << 1.0;
        QTest::newRow("any other regime takes 99") << "40" << 3.0 << "F" << 5.0 << 4.0;
    }
    // Tax 5 with regime '10' takes its own row, and any other regime falls back to row '99'. The
    // type, ceiling and floor are written to the out parameters, which start at "?" and -1 so
    // every write shows.
    void doy_tasa()
    {
        QFETCH(QString, regimen);
        QFETCH(double, tasa);
        QFETCH(QString, tipo);
        QFETCH(double, maximo);
        QFETCH(double, minimo);
        QString t = QStringLiteral("?");
        double mx = -1, mn = -1;
        QCOMPARE(tasas->doy_tasa(5, 100, d("20200615"), regimen, t, mx, mn), tasa);
        QCOMPARE(t, tipo);
        QCOMPARE(mx, maximo);
        QCOMPARE(mn, minimo);
    }

    // Outside every window the rate is 0 and the type is set to "P". The ceiling and floor are not
    // touched.
    void doy_tasa_without_row()
    {
        QString t = QStringLiteral("F");
        double mx = -1, mn = -2;
        QCOMPARE(tasas->doy_tasa(5, 100, d("20300101"), QStringLiteral("10"), t, mx, mn), 0.0);
        QCOMPARE(t, QStringLiteral("P"));
        QCOMPARE(mx, -1.0);
        QCOMPARE(mn, -2.0);
    }

    // Where several rows fit, the more exact one wins. Regime 20 with warehouse 15 matches both
    // 1.5 and the all-wildcard 3.5, yet gives 1.5. Warehouse 16 misses the first row, so the
    // regime-99 row naming transport 4 gives 2.5. For tax 6, 20200630 is the last day of the
    // window and still counts.
    void doy_tasa_excepcion_data()
    {
        QTest::addColumn<int>("tributo");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("regimen");
        QTest::addColumn<int>("deposito");
        QTest::addColumn<int>("transporte");
        QTest::addColumn<double>("valor");
        QTest::newRow("exact regime and warehouse") << 3 << "20200615"
                                                    << "20" << 15 << 1 << 1.5;
        QTest::newRow("regime 99, transport named") << 3 << "20200615"
                                                    << "20" << 16 << 4 << 2.5;
        QTest::newRow("all wildcards") << 3 << "20200615"
                                       << "30" << 1 << 1 << 3.5;
        QTest::newRow("outside the window") << 3 << "20210101"
                                            << "20" << 15 << 1 << 0.0;
        QTest::newRow("all named") << 6 << "20200630"
                                   << "10" << 7 << 8 << 4.5;
        QTest::newRow("other warehouse, no wildcard") << 6 << "20200615"
                                                      << "10" << 9 << 8 << 0.0;
        QTest::newRow("other regime, no wildcard") << 6 << "20200615"
                                                   << "11" << 7 << 8 << 0.0;
    }
    void doy_tasa_excepcion()
    {
        QFETCH(int, tributo);
        QFETCH(QString, fecha);
        QFETCH(QString, regimen);
        QFETCH(int, deposito);
        QFETCH(int, transporte);
        QFETCH(double, valor);
        // The date is kept as text in the table and converted with d().
        QCOMPARE(tasas->doy_tasa_excepcion(tributo, d(fecha.toLatin1().constData()), regimen, deposito,
                                           transporte),
                 valor);
    }

    // VAT and its advance by date; an empty date is today.
    void vat_and_advance()
    {
        // An invalid QDate is taken as today, which is why id 2 gives 10. Id 3 has no row, so it
        // gives 0.
        QCOMPARE(tasas->tasa_IVA(1, d("20150101")), 23.0);
        QCOMPARE(tasas->tasa_IVA(1, d("20250101")), 22.0);
        QCOMPARE(tasas->tasa_IVA(2, QDate()), 10.0);
        QCOMPARE(tasas->tasa_IVA(3, QDate()), 0.0);
        QCOMPARE(tasas->tasa_anticipo(22, QDate()), 10.0);
        // This still gives 10, although no 22% row covers 1900.
        QCOMPARE(tasas->tasa_anticipo(22, QDate(1900, 1, 5)), 10.0);
        QCOMPARE(tasas->tasa_anticipo(23, d("20150101")), 12.0);
        QCOMPARE(tasas->tasa_anticipo(22.5, QDate()), 0.0);
        // Tax 27 is a fixed 12 valid today only, so tomorrow gives 0.
        QCOMPARE(tasas->tasa_guias_tto(QDate()), 12.0);
        QCOMPARE(tasas->tasa_guias_tto(QDate::currentDate().addDays(1)), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestObjTasas)
#include "test_tasas.moc"
