// Cutting reals to a number of decimals, as the tariff's rates are read.
#include "data/numeros.h"

#include <QtTest>

class TestTruncoDecimales : public QObject
{
    Q_OBJECT
private slots:
    void corta_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("esperado");
        QTest::newRow("cuatro decimales") << 6.12349 << 4 << 6.1234;
        QTest::newRow("no redondea hacia arriba") << 19.996 << 2 << 19.99;
        QTest::newRow("negativo hacia cero") << -1.239 << 2 << -1.23;
        // 1999.999 written with two decimals is 2000.00: the rounding of the last decimal carries.
        QTest::newRow("19.99999 da 20") << 19.99999 << 2 << 20.0;
        QTest::newRow("exacto queda") << 12.5 << 2 << 12.5;
        QTest::newRow("entero") << 22.0 << 4 << 22.0;
        // 2.675 is stored as 2.67499999..., and 267.4999... written with two decimals is 267.50.
        QTest::newRow("binario por debajo") << 2.675 << 2 << 2.67;
        QTest::newRow("cero") << 0.0 << 4 << 0.0;
    }
    void corta()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(double, esperado);
        QCOMPARE(data::trunco_decimales(valor, decimales), esperado);
    }
};

QTEST_GUILESS_MAIN(TestTruncoDecimales)
#include "test_trunco_decimales.moc"
