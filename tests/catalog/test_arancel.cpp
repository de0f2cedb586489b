// Tariff positions in force, duties of a position and its consular fee rates after exceptions.
#include "arancel_prueba.h"
#include "catalog/arancel.h"

#include <QtTest>

using catalog::Arancel;

// Before every test, init turns full SQL logging on and clears the log, and cleanup turns logging
// off, so each test counts and compares only its own statements.
class TestObArancel : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    std::unique_ptr<Arancel> ar;

private slots:
    void initTestCase()
    {
        db = base_arancel_prueba();
        ar = std::make_unique<Arancel>(db.get());
    }
    void init()
    {
        data::sql_log_todo(true);
        data::sql_log_clear();
    }
    void cleanup() { data::sql_log_todo(false); }
    void cleanupTestCase()
    {
        ar.reset();
        db.reset();
    }

    // The consultas column counts the statements issued. Blank positions are answered without
    // querying; every other position costs exactly one query.
    void esta_posicion_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<int>("consultas");
        // The blank mask counts as present and issues no statement, whatever the date.
        QTest::newRow("vacia") << "    .  .  .  " << QDate(2024, 6, 1) << true << 0;
        // A single blank in an otherwise full position is enough to return true without a query.
        QTest::newRow("con un blanco") << "6109.10.00. 0" << QDate(2030, 1, 1) << true << 0;
        QTest::newRow("en vigor") << "6109.10.00.00" << QDate(2022, 5, 5) << true << 1;
        // Both ends of the window are inclusive: 2020-01-01 and 2023-12-31 are in force, while the
        // days just outside them are not.
        QTest::newRow("el dia desde") << "6109.10.00.00" << QDate(2020, 1, 1) << true << 1;
        QTest::newRow("el dia hasta") << "6109.10.00.00" << QDate(2023, 12, 31) << true << 1;
        QTest::newRow("antes de desde") << "6109.10.00.00" << QDate(2019, 12, 31) << false << 1;
        QTest::newRow("despues de hasta") << "6109.10.00.00" << QDate(2024, 1, 1) << false << 1;
        QTest::newRow("desconocida") << "6109.10.00.01" << QDate(2022, 5, 5) << false << 1;
        // A position containing a quote finds no row but still issues its one query.
        QTest::newRow("con comilla") << "6109.10.00'00" << QDate(2022, 5, 5) << false << 1;
        // Only whole positions match; a leading part such as "6109" finds nothing.
        QTest::newRow("parte inicial") << "6109" << QDate(2022, 5, 5) << false << 1;
    }
    void esta_posicion()
    {
        QFETCH(QString, posicion);
        QFETCH(QDate, fecha);
        QFETCH(bool, esperado);
        QFETCH(int, consultas);
        QCOMPARE(ar->esta_posicion(posicion, fecha), esperado);
        QCOMPARE(data::sql_log_sentencias().size(), consultas);
    }

    void esta_posicion_sentencia()
    {
        ar->esta_posicion(QStringLiteral("6109.10.00.00"), QDate(2022, 5, 5));
        QCOMPARE(data::sql_log_sentencias(),
                 QStringList{QStringLiteral("select cnan from DUA00050 where cnan='6109.10.00.00'\n"
                                            "and desde<='20220505'\nand hasta>='20220505'")});
    }

    // Both consular rates start from the tariff's 5; an exception for the position and opening beats one
    // for every position, which beats the tariff; agreement 310 reads as 312 from 2020 on.
    void cargo_consulares_data()
    {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<double>("iz");
        QTest::addColumn<double>("ez");
        // Worked example: for opening 00 on 2024-06-01, an exact intra-zone exception gives 1. No
        // extra-zone exception applies, so that rate keeps the tariff's 5.
        QTest::newRow("exacta IZ, EZ del arancel") << "00" << QDate(2024, 6, 1) << 1.0 << 5.0;
        QTest::newRow("comodin IZ, exacta EZ") << "01" << QDate(2024, 6, 1) << 2.0 << 4.0;
        QTest::newRow("exacta IZ, comodin EZ") << "00" << QDate(2023, 6, 1) << 1.0 << 3.0;
        QTest::newRow("exacta EZ gana al comodin") << "01" << QDate(2023, 6, 1) << 2.0 << 4.0;
        // Before 2020, agreement 310 has no substitute, and its own exception gives an intra-zone
        // rate of 7.
        QTest::newRow("sin sustituto, acuerdo 310") << "00" << QDate(2015, 6, 1) << 7.0 << 5.0;
        QTest::newRow("sin excepciones") << "01" << QDate(2015, 6, 1) << 5.0 << 5.0;
        // Without an opening, only the every-position exception applies: intra-zone 2, and
        // extra-zone keeps 5.
        QTest::newRow("sin apertura: solo comodin") << "" << QDate(2024, 6, 1) << 2.0 << 5.0;
    }
    void cargo_consulares()
    {
        QFETCH(QString, apertura);
        QFETCH(QDate, fecha);
        QFETCH(double, iz);
        QFETCH(double, ez);
        QVERIFY(ar->cargo(QStringLiteral("8517.13.00.00"), apertura, fecha));
        QCOMPARE(ar->consularIZ, iz);
        QCOMPARE(ar->consularEZ, ez);
        // Read together, each rate is the one its own look-up gives.
        const double tarifa = 5;
        // The final 0 is the exemption code, the same argument acuerdo_sustituto takes.
        QCOMPARE(ar->excepcion_de_tasa(Arancel::kTributoConsular, tarifa, QStringLiteral("8517.13.00.00"),
                                       apertura, fecha, Arancel::kAcuerdoIntraZona, 0),
                 iz);
        QCOMPARE(ar->excepcion_de_tasa(Arancel::kTributoConsular, tarifa, QStringLiteral("8517.13.00.00"),
                                       apertura, fecha, Arancel::kAcuerdoExtraZona, 0),
                 ez);
    }

    void cargo_toma_la_fila_mas_reciente_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<double>("aec");
        QTest::addColumn<double>("ez");
        QTest::addColumn<double>("iz");
        QTest::addColumn<QString>("bki");
        QTest::addColumn<int>("uvf");
        // With an opening, that opening's row is taken. Without one, the statement orders by desde
        // descending, so the newest window in force wins.
        QTest::newRow("apertura pedida") << "8517.13.00.00"
                                         << "01" << QDate(2024, 6, 1) << 16.0 << 8.0 << 2.0 << "BIT" << 11;
        QTest::newRow("sin apertura: desde mas reciente")
            << "8517.13.00.00"
            << "" << QDate(2024, 6, 1) << 14.0 << 6.0 << 0.0 << "BK" << 12;
        // The two windows of 0808.10.00.00 overlap in mid-2025, and the newer one gives 8. In 2022
        // only the older window applies, giving 10.
        QTest::newRow("dos ventanas solapadas") << "0808.10.00.00"
                                                << "00" << QDate(2025, 6, 1) << 8.0 << 8.0 << 0.0 << "" << 10;
        QTest::newRow("ventana anterior") << "0808.10.00.00"
                                          << "00" << QDate(2022, 6, 1) << 10.0 << 10.0 << 0.0 << "" << 10;
    }
    void cargo_toma_la_fila_mas_reciente()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, apertura);
        QFETCH(QDate, fecha);
        QVERIFY(ar->cargo(posicion, apertura, fecha));
        QTEST(ar->aec, "aec");
        QTEST(ar->extra_zona, "ez");
        QTEST(ar->intra_zona, "iz");
        QTEST(ar->bki, "bki");
        QTEST(ar->uvf, "uvf");
    }

    void cargo_sentencias()
    {
        // Three statements follow in a fixed order: the position row, the substitute agreements
        // for 310 and 9999, and the exceptions. The exceptions query already asks for 312, the
        // substitute of 310 at this date.
        QVERIFY(ar->cargo(QStringLiteral("8517.13.00.00"), QStringLiteral("01"), QDate(2024, 6, 1)));
        const QString vig = QStringLiteral("\nand desde<='20240601'\nand hasta>='20240601'");
        // Both zones' rates in two statements: the substitute agreements, then the exceptions.
        QCOMPARE(data::sql_log_sentencias(),
                 (QStringList{
                     QStringLiteral("select * from DUA00050 where cnan='8517.13.00.00'\nand tnan='01'") +
                         vig + QStringLiteral("\norder by desde desc"),
                     QStringLiteral("select cod_acu,cod_ref from DUA00213\nwhere cod_acu in (310,9999)\n"
                                    "and cod_exo=0") +
                         vig,
                     QStringLiteral("select posicion,apertura,codi_lib,tasa from DUA00187\nwhere tributo=20\n"
                                    "and codi_lib in (312,9999)\nand (posicion='8517.13.00.00' and "
                                    "apertura='01' or posicion='9999.99.99.99')") +
                         vig,
                 }));
        data::sql_log_clear();
        // Without an opening, the first statement drops the tnan condition but keeps the window
        // and the ordering.
        QVERIFY(ar->cargo(QStringLiteral("8517.13.00.00"), QString(), QDate(2024, 6, 1)));
        QCOMPARE(data::sql_log_sentencias().value(0),
                 QStringLiteral("select * from DUA00050 where cnan='8517.13.00.00'") + vig +
                     QStringLiteral("\norder by desde desc"));
    }

    void cargo_fallido_no_cambia_nada()
    {
        // After a good load of opening 00, each failing load must leave every field untouched.
        // Aperturas::cargo instead resets most fields to defaults.
        QVERIFY(ar->cargo(QStringLiteral("8517.13.00.00"), QStringLiteral("00"), QDate(2024, 6, 1)));
        for (const auto& [pos, aper, fecha] :
             {std::tuple{QStringLiteral("6109.10.00.00"), QStringLiteral("00"), QDate(2024, 1, 1)},
              std::tuple{QStringLiteral("8517.13.00.00"), QStringLiteral("07"), QDate(2024, 6, 1)},
              std::tuple{QStringLiteral("    .  .  .  "), QString(), QDate(2024, 6, 1)}}) {
            QVERIFY(!ar->cargo(pos, aper, fecha));
            QCOMPARE(ar->aec, 16.0);
            QCOMPARE(ar->extra_zona, 12.5);
            QCOMPARE(ar->intra_zona, 0.0);
            QCOMPARE(ar->bki, QStringLiteral("BIT"));
            QCOMPARE(ar->uvf, 11);
            QCOMPARE(ar->consularIZ, 1.0);
            QCOMPARE(ar->consularEZ, 5.0);
            // The three surcharge fields equal desglose of 12.5 (6, 4 and 2.5), the same figure as
            // extra_zona.
            QCOMPARE(ar->recargo_minimo, 6.0);
            QCOMPARE(ar->recargo_adicional, 4.0);
            QCOMPARE(ar->imad, 2.5);
        }
    }

    void acuerdo_sustituto_data()
    {
        QTest::addColumn<int>("acuerdo");
        QTest::addColumn<int>("exoneracion");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<int>("esperado");
        // 310 with exemption 0 becomes 312 from 2020-01-01, and the day before it stays 310. With
        // exemption 1 it becomes 399 even in 2019. 9999 has no substitute and comes back
        // unchanged.
        QTest::newRow("sustituido") << 310 << 0 << QDate(2020, 1, 1) << 312;
        QTest::newRow("antes del sustituto") << 310 << 0 << QDate(2019, 12, 31) << 310;
        QTest::newRow("otra exoneracion") << 310 << 1 << QDate(2019, 12, 31) << 399;
        QTest::newRow("sin sustituto") << 9999 << 0 << QDate(2024, 6, 1) << 9999;
    }
    void acuerdo_sustituto()
    {
        QFETCH(int, acuerdo);
        QFETCH(int, exoneracion);
        QFETCH(QDate, fecha);
        QTEST(ar->Acuerdo_sustituto(acuerdo, exoneracion, fecha), "esperado");
    }

    void excepcion_de_otro_tributo()
    {
        // Tax 21 has its own exceptions; tax 22 has none and keeps the rate given.
        QCOMPARE(ar->excepcion_de_tasa(21, 5, QStringLiteral("8517.13.00.00"), QStringLiteral("00"),
                                       QDate(2024, 6, 1), 310, 0),
                 9.0);
        QCOMPARE(ar->excepcion_de_tasa(22, 5.5, QStringLiteral("8517.13.00.00"), QStringLiteral("00"),
                                       QDate(2024, 6, 1), 310, 0),
                 5.5);
    }

    // The rate is split into a minimum of at most 6, an additional of at most 4 and the remainder.
    // For example, 12.5 gives 6, 4 and 2.5, and 8 gives 6, 2 and 0.
    void desglose_data()
    {
        QTest::addColumn<double>("tasa");
        QTest::addColumn<double>("rmin");
        QTest::addColumn<double>("radic");
        QTest::addColumn<double>("imad");
        QTest::newRow("12.5") << 12.5 << 6.0 << 4.0 << 2.5;
        QTest::newRow("8") << 8.0 << 6.0 << 2.0 << 0.0;
        QTest::newRow("10") << 10.0 << 6.0 << 4.0 << 0.0;
        QTest::newRow("6") << 6.0 << 6.0 << 0.0 << 0.0;
        // 5.999 is cut to 5.99 and 10.004 to 10, yet 19.99999 is taken as 20, giving 6, 4 and 10.
        QTest::newRow("5.999 cortado") << 5.999 << 5.99 << 0.0 << 0.0;
        QTest::newRow("10.004 cortado es 10") << 10.004 << 6.0 << 4.0 << 0.0;
        QTest::newRow("19.99999 es 20") << 19.99999 << 6.0 << 4.0 << 10.0;
        QTest::newRow("0") << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void desglose()
    {
        QFETCH(double, tasa);
        // The outputs start at -1 so that any field desglose fails to write shows up as a
        // mismatch.
        double rmin = -1, radic = -1, imad = -1;
        Arancel::desglose(tasa, rmin, radic, imad);
        QTEST(rmin, "rmin");
        QTEST(radic, "radic");
        QTEST(imad, "imad");
    }

    void digito_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("0101.21.00.00") << "0101.21.00.00"
                                       << "3";
        QTest::newRow("8517.62.77.00") << "8517.62.77.00"
                                       << "8";
        // A remainder of 10 yields digit 0, and blanks in the mask count as zeros. A short
        // position, or one without dots, yields an empty string.
        QTest::newRow("resto 10 da 0") << "0200.00.00.00"
                                       << "0";
        QTest::newRow("blancos cuentan 0") << "8517.  .  .  "
                                           << "8";
        QTest::newRow("corta") << "8517.62"
                               << "";
        QTest::newRow("sin puntos") << "8517627700000"
                                    << "";
        QTest::newRow("vacia") << ""
                               << "";
    }
    void digito()
    {
        QFETCH(QString, posicion);
        QTEST(Arancel::digito(posicion), "esperado");
    }

    void distintas_vtga_iz()
    {
        // 8517.13.00.00 has openings with intra-zone rates 0 and 2 in force, so it differs.
        // 6109.10.00.00 has one opening in 2022 and none in force in 2030, so neither date
        // differs.
        QVERIFY(ar->tiene_distintas_VTGA_IZ(QStringLiteral("8517.13.00.00"), QDate(2024, 6, 1)));
        // Two openings with the same intra-zone rate in force.
        QVERIFY(!ar->tiene_distintas_VTGA_IZ(QStringLiteral("0808.10.00.00"), QDate(2025, 6, 1)));
        QVERIFY(!ar->tiene_distintas_VTGA_IZ(QStringLiteral("6109.10.00.00"), QDate(2022, 6, 1)));
        QVERIFY(!ar->tiene_distintas_VTGA_IZ(QStringLiteral("6109.10.00.00"), QDate(2030, 6, 1)));
    }
};

// QTEST_GUILESS_MAIN creates no GUI application, since these tests use only the database.
QTEST_GUILESS_MAIN(TestObArancel)
#include "test_arancel.moc"
