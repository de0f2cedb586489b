// The demo tariff shows every path of the browser and of the line checks.
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "testdb.h"

#include <QtTest>

// The demo database is provisioned once in initTestCase, and every slot asks about the same fixed
// day hoy on one shared connection.
class TestArancelDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    // A fixed day keeps the expected answers stable whenever the suite runs: the "vencida" and
    // "todavia no" rows below are out of force on this date and "vigente" is in force.
    const QDate hoy = QDate(2026, 12, 1);

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        // db is opened once and shared by every slot; cleanupTestCase releases it.
        db = testsupport::connect(QStringLiteral("ADUANA"));
    }
    void cleanupTestCase() { db.reset(); }

    void capitulos()
    {
        catalog::Glosas g(db.get());
        // Each chapter must come back as its own number, with at least one text row and more than
        // one opening row on hoy.
        for (const char* cap : {"08", "61", "62", "64", "84", "85"}) {
            data::FilasMemoria textos, aperturas;
            QCOMPARE(g.cargo_glosas_y_aperturas(QLatin1String(cap), textos, aperturas, hoy),
                     QLatin1String(cap));
            QVERIFY2(textos.Count() > 0 && aperturas.Count() > 1, cap);
        }
    }

    void posiciones_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<bool>("en_vigor");
        // The rows cover a position in force, one already expired, one not yet in force, and
        // positions from two more chapters.
        QTest::newRow("vigente") << "8471.30.19.00" << true;
        QTest::newRow("vencida") << "8517.12.00.00" << false;
        QTest::newRow("todavia no") << "8507.60.10.00" << false;
        QTest::newRow("agricola") << "0805.10.00.00" << true;
        QTest::newRow("calzado") << "6404.11.00.00" << true;
    }
    void posiciones()
    {
        QFETCH(QString, posicion);
        catalog::Arancel ar(db.get());
        QTEST(ar.esta_posicion(posicion, hoy), "en_vigor");
    }

    void consulares_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<double>("iz");
        QTest::addColumn<double>("ez");
        // Each row is named after the rule expected to give its pair of consular rates, iz for
        // consularIZ and ez for consularEZ.
        QTest::newRow("excepciones exactas") << "6109.10.00.00"
                                             << "00" << 1.5 << 5.0;
        QTest::newRow("comodin y arancel") << "6105.10.00.00"
                                           << "00" << 0.0 << 5.0;
        QTest::newRow("exacta extrazona") << "8471.30.19.00"
                                          << "01" << 0.0 << 0.0;
    }
    void consulares()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, apertura);
        catalog::Arancel ar(db.get());
        // The consular fields are read only after cargo has reported that it found the line.
        QVERIFY(ar.cargo(posicion, apertura, hoy));
        QTEST(ar.consularIZ, "iz");
        QTEST(ar.consularEZ, "ez");
    }

    void aperturas_e_indice()
    {
        catalog::Aperturas ap(db.get());
        // Three openings are expected for this position on hoy, and tiene_distintas_VTGA_IZ must
        // hold for the same position.
        QCOMPARE(ap.aperturas(QStringLiteral("8471.30.19.00"), hoy).size(), size_t(3));
        catalog::Arancel ar(db.get());
        QVERIFY(ar.tiene_distintas_VTGA_IZ(QStringLiteral("8471.30.19.00"), hoy));
        catalog::IndiceAlfabetico ind(db.get());
        data::FilasMemoria filas;
        ind.cargo_aperturas(QStringLiteral("TELEFONOS"), filas);
        // The word may match several index entries, so only a lower bound is checked.
        QVERIFY(filas.Count() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestArancelDemo)
#include "test_arancel_demo.moc"
