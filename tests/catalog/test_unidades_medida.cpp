// Units of measure: plain and composed names, and the conversion into the tariff's unit.
#include "catalog/unidades_medida.h"
#include "opciones.h"
#include "testdb.h"

#include <QtTest>

using catalog::UnidadesMedida;

// Three units of measure, read by each test through its own UnidadesMedida object.
class TestObjUvf : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::Conexion> db;

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
        testsupport::exec(*db, "INSERT INTO DUA00025 (codigo, nombre) VALUES "
                               "(5, 'KILOGRAMO'), (11, 'UNIDAD'), (19, 'KILOWATT-HORA')");
    }

    void cleanupTestCase() { db.reset(); }

    void names()
    {
        // The second argument picks composed names: the code is zero-padded to two digits and
        // joined with " - ", so 5 becomes "05 - KILOGRAMO".
        UnidadesMedida plano(db.get(), false);
        UnidadesMedida compuesto(db.get(), true);
        QCOMPARE(plano.doy_nombre(5), QStringLiteral("KILOGRAMO"));
        QCOMPARE(plano.doy_nombre(99), QString());
        QCOMPARE(compuesto.doy_nombre(5), QStringLiteral("05 - KILOGRAMO"));
        QCOMPARE(compuesto.doy_nombreImpr(5), QStringLiteral("KILOGRAMO"));
        // In composed mode doy_codigo accepts both forms, and a name with a hyphen of its own
        // still resolves. Plain mode does not accept the composed form.
        QCOMPARE(compuesto.doy_codigo(QStringLiteral("05 - KILOGRAMO")), 5);
        QCOMPARE(compuesto.doy_codigo(QStringLiteral("KILOGRAMO")), 5);
        QCOMPARE(compuesto.doy_codigo(QStringLiteral("KILOWATT-HORA")), 19);
        QCOMPARE(plano.doy_codigo(QStringLiteral("05 - KILOGRAMO")), 0);

        QCOMPARE(testsupport::textos(compuesto.opciones()),
                 (QStringList{"05 - KILOGRAMO", "11 - UNIDAD", "19 - KILOWATT-HORA"}));
        // The plain list starts with a blank entry, followed by names in order, so KILOGRAMO sits
        // at index 1.
        const data::Opciones l = plano.opciones_con_blanco();
        QCOMPARE(testsupport::textos(l), (QStringList{"", "KILOGRAMO", "KILOWATT-HORA", "UNIDAD"}));
        QCOMPARE(l[1].codigo, QVariant(5));
    }

    void doy_equivalencia_data()
    {
        QTest::addColumn<int>("cod");
        QTest::addColumn<int>("uc");
        QTest::addColumn<double>("unidades");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("resultado");
        // Worked conversions: tariff unit 10 always takes the net weight. Unit 11 multiplies pairs
        // by 2, gross by 144, dozens by 12, thousands by 1000, and declared unit 44 by 24. Unit 12
        // divides by 1000, so 1000 gross is 144. Unit 13 halves, so 10 gross is 720. Unit 18
        // divides kilograms by 1000. Any pair without a rule gives 0.
        QTest::newRow("net weight whatever the unit") << 10 << 99 << 5.0 << 3.5 << 3.5;
        QTest::newRow("units") << 11 << 2 << 5.0 << 1.0 << 5.0;
        QTest::newRow("pairs to units") << 11 << 7 << 5.0 << 1.0 << 10.0;
        QTest::newRow("gross to units") << 11 << 14 << 2.0 << 1.0 << 288.0;
        QTest::newRow("dozens to units") << 11 << 15 << 2.0 << 1.0 << 24.0;
        QTest::newRow("thousands to units") << 11 << 25 << 2.0 << 1.0 << 2000.0;
        QTest::newRow("two dozens to units") << 11 << 44 << 2.0 << 1.0 << 48.0;
        QTest::newRow("units without a rule") << 11 << 3 << 5.0 << 1.0 << 0.0;
        QTest::newRow("units to thousands") << 12 << 2 << 5000.0 << 1.0 << 5.0;
        QTest::newRow("pairs to thousands") << 12 << 7 << 1000.0 << 1.0 << 2.0;
        QTest::newRow("gross to thousands") << 12 << 14 << 1000.0 << 1.0 << 144.0;
        QTest::newRow("dozens to thousands") << 12 << 15 << 1000.0 << 1.0 << 12.0;
        QTest::newRow("units to pairs") << 13 << 2 << 10.0 << 1.0 << 5.0;
        QTest::newRow("pairs") << 13 << 7 << 10.0 << 1.0 << 10.0;
        QTest::newRow("gross to pairs") << 13 << 14 << 10.0 << 1.0 << 720.0;
        QTest::newRow("dozens to pairs") << 13 << 15 << 10.0 << 1.0 << 60.0;
        QTest::newRow("litres") << 14 << 91 << 4.0 << 1.0 << 4.0;
        QTest::newRow("metres") << 15 << 82 << 4.0 << 1.0 << 4.0;
        QTest::newRow("square metres") << 16 << 3 << 4.0 << 1.0 << 4.0;
        QTest::newRow("cubic metres") << 17 << 5 << 4.0 << 1.0 << 4.0;
        QTest::newRow("kilograms to tonnes") << 18 << 4 << 2500.0 << 1.0 << 2.5;
        QTest::newRow("tonnes without a rule") << 18 << 2 << 2500.0 << 1.0 << 0.0;
        QTest::newRow("kilowatt hours") << 19 << 53 << 4.0 << 1.0 << 4.0;
        QTest::newRow("unknown tariff unit") << 20 << 2 << 4.0 << 1.0 << 0.0;
    }
    void doy_equivalencia()
    {
        QFETCH(int, cod);
        QFETCH(int, uc);
        QFETCH(double, unidades);
        QFETCH(double, neto);
        QFETCH(double, resultado);
        QCOMPARE(UnidadesMedida::doy_equivalencia(cod, uc, unidades, neto, 4.0), resultado);
    }
};

QTEST_GUILESS_MAIN(TestObjUvf)
#include "test_unidades_medida.moc"
