// The openings of a position and the domestic tax data of one opening.
#include "arancel_prueba.h"
#include "catalog/aperturas.h"
#include "opciones.h"

#include <QtTest>

using catalog::Aperturas;

// One connection and one Aperturas object serve every test. cargo leaves its results in public
// fields, so each check reads those fields after a call.
class TestObAperturas : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    std::unique_ptr<Aperturas> ap;

private slots:
    void initTestCase()
    {
        // The database is provisioned from the small tariff script once, before any test runs.
        db = base_arancel_prueba();
        ap = std::make_unique<Aperturas>(db.get());
    }
    void cleanupTestCase()
    {
        // ap is reset before db because it was built from db's raw pointer.
        ap.reset();
        db.reset();
    }

    void cargo_aperturas_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QStringList>("esperado");
        // The third opening of 8517.13.00.00 comes into force in 2024, so on the last day of 2023
        // only two openings remain.
        QTest::newRow("tres en vigor")
            << "8517.13.00.00" << QDate(2024, 6, 1) << QStringList{"00", "01", "02"};
        QTest::newRow("antes de la tercera")
            << "8517.13.00.00" << QDate(2023, 12, 31) << QStringList{"00", "01"};
        // Two windows of the same opening in force: both stay, repeats are not removed.
        QTest::newRow("repetida") << "0808.10.00.00" << QDate(2025, 6, 1) << QStringList{"00", "00"};
        // An expired position and the blank position mask each give an empty list.
        QTest::newRow("vencida") << "6109.10.00.00" << QDate(2024, 6, 1) << QStringList{};
        QTest::newRow("vacia") << "    .  .  .  " << QDate(2024, 6, 1) << QStringList{};
    }
    void cargo_aperturas()
    {
        QFETCH(QString, posicion);
        QFETCH(QDate, fecha);
        QFETCH(QStringList, esperado);
        // The database gives the order; what matters is which openings and how many.
        QStringList textos = testsupport::textos(ap->aperturas(posicion, fecha));
        textos.sort();
        QCOMPARE(textos, esperado);
    }

    void cargo_corta_a_cuatro_decimales()
    {
        QVERIFY(ap->cargo(QStringLiteral("8415.10.11.00"), QStringLiteral("00"), QDate(2024, 6, 1)));
        // QCOMPARE on doubles compares fuzzily, so 0.13 matches the computed quotient.
        QCOMPARE(ap->alicuota, 0.13); // (10.5 + 2.25 + 0.25) / 100
        QCOMPARE(ap->factor, 1.9999);
        QCOMPARE(ap->iva, 22.1234);
        QCOMPARE(ap->TASA_IMESI, 10.5);
        QCOMPARE(ap->TAS_IME_AD, 2.25);
        QCOMPARE(ap->TAS_IME_SO, 0.25);
        QCOMPARE(ap->observacion, QStringLiteral("Sujeto a IMESI"));
        QCOMPARE(ap->aper_imesi, 3);
        QCOMPARE(ap->cofis, 3.0);
        QCOMPARE(ap->ant_cofis, 1.5);
        QCOMPARE(ap->ficto, 4.5678);
        QCOMPARE(ap->ficto_ant_iva, 19.9999);
        QCOMPARE(ap->unid_ficto, 13);
        QCOMPARE(ap->APLANTIVA, QStringLiteral("S"));
        QCOMPARE(ap->VALANTIVA, 10.1234);
        QCOMPARE(ap->base, QStringLiteral("Ley 18.083"));
        QCOMPARE(ap->timesicon, QStringLiteral("S"));
        QCOMPARE(ap->tasa_irae, 3.0);
    }

    void cargo_sin_fila_pone_los_valores_por_defecto_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("aper");
        QTest::addColumn<QDate>("fecha");
        QTest::newRow("fuera de vigencia") << "8415.10.11.00"
                                           << "00" << QDate(2041, 1, 1);
        QTest::newRow("otra apertura") << "8415.10.11.00"
                                       << "01" << QDate(2024, 6, 1);
        // The opening is always compared, also when empty.
        QTest::newRow("apertura vacia") << "8415.10.11.00"
                                        << "" << QDate(2024, 6, 1);
    }
    void cargo_sin_fila_pone_los_valores_por_defecto()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, aper);
        QFETCH(QDate, fecha);
        // A successful load comes first, so the following checks show which fields a failed load
        // resets and which it leaves alone.
        QVERIFY(ap->cargo(QStringLiteral("8415.10.11.00"), QStringLiteral("00"), QDate(2024, 6, 1)));
        // Each row misses in a different way: the date is after the window, the opening has no
        // row, or the opening is empty and is compared as such.
        QVERIFY(!ap->cargo(posicion, aper, fecha));
        QCOMPARE(ap->alicuota, 0.0);
        QCOMPARE(ap->factor, 0.0);
        // When no row is found, iva falls back to 22 rather than zero, and APLANTIVA and timesicon
        // fall back to "N".
        QCOMPARE(ap->iva, 22.0);
        QCOMPARE(ap->TASA_IMESI, 0.0);
        QCOMPARE(ap->TAS_IME_AD, 0.0);
        QCOMPARE(ap->TAS_IME_SO, 0.0);
        QCOMPARE(ap->observacion, QString());
        QCOMPARE(ap->aper_imesi, 0);
        QCOMPARE(ap->cofis, 0.0);
        QCOMPARE(ap->ant_cofis, 0.0);
        QCOMPARE(ap->ficto, 0.0);
        QCOMPARE(ap->ficto_ant_iva, 0.0);
        QCOMPARE(ap->APLANTIVA, QStringLiteral("N"));
        QCOMPARE(ap->VALANTIVA, 0.0);
        QCOMPARE(ap->timesicon, QStringLiteral("N"));
        QCOMPARE(ap->tasa_irae, 0.0);
        // These two keep the previous opening's values.
        QCOMPARE(ap->unid_ficto, 13);
        QCOMPARE(ap->base, QStringLiteral("Ley 18.083"));
    }

    void cargo_apertura_vacia_existente()
    {
        // An empty opening finds a row whose opening is stored empty.
        QVERIFY(ap->cargo(QStringLiteral("0101.21.00.10"), QString(), QDate(2024, 6, 1)));
        QCOMPARE(ap->observacion, QStringLiteral("Sin apertura"));
        QCOMPARE(ap->iva, 10.0);
    }

    void cargo_sentencia()
    {
        // Logging is turned on and cleared here, so the log holds only this one cargo statement.
        data::sql_log_todo(true);
        data::sql_log_clear();
        ap->cargo(QStringLiteral("8415.10.11.00"), QString(), QDate(2024, 6, 1));
        data::sql_log_todo(false);
        // The date is written as yyyyMMdd on both window bounds, and the empty opening still
        // appears as tnan=''.
        QCOMPARE(data::sql_log_sentencias(),
                 QStringList{QStringLiteral("select * from DUA00050 where cnan='8415.10.11.00'\nand tnan=''\n"
                                            "and desde<='20240601'\nand hasta>='20240601'")});
    }
};

// QTEST_GUILESS_MAIN creates no GUI application, since these tests use only the database.
QTEST_GUILESS_MAIN(TestObAperturas)
#include "test_aperturas.moc"
