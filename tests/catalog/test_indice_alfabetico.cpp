// The alphabetical index search.
#include "arancel_prueba.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"

#include <QtTest>

using catalog::IndiceAlfabetico;

// Each slot builds its own IndiceAlfabetico on the shared test database.
class TestObIndice : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;

private slots:
    void initTestCase() { db = base_arancel_prueba(); }
    void cleanupTestCase() { db.reset(); }

    void busqueda_data()
    {
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QStringList>("filas");
        // avance records each value passed to the progress callback: two found rows give 50 then
        // 100, one gives 100, and none gives no calls.
        QTest::addColumn<QList<int>>("avance");
        QTest::newRow("dos, por posicion")
            << "COMPUTADORAS"
            << QStringList{"8471.30.12.00|COMPUTADORAS DE BOLSILLO", "8471.30.19.00|COMPUTADORAS PORTATILES"}
            << QList<int>{50, 100};
        QTest::newRow("parte de una palabra")
            << "CARRER" << QStringList{"0101.21.00.10|CABALLOS DE CARRERA"} << QList<int>{100};
        // A quote in the word is matched as a plain character.
        QTest::newRow("con comilla") << "O'NEIL" << QStringList{"8471.60.52.00|TECLADO O'NEIL"}
                                     << QList<int>{100};
        // Case and accents are folded on both sides, but Ñ does not fold to O, so "ALGODÑN" finds
        // nothing.
        QTest::newRow("sin tildes ni mayusculas")
            << "ALGODON" << QStringList{"5208.11.00.00|Tejidos de algodón crudos, de punto"}
            << QList<int>{100};
        QTest::newRow("con tildes y minusculas")
            << "algodón crudo" << QStringList{"5208.11.00.00|Tejidos de algodón crudos, de punto"}
            << QList<int>{100};
        QTest::newRow("la eñe no es una o") << "ALGODÑN" << QStringList{} << QList<int>{};
        // Searches fold ñ as they fold accents: a keyboard or a supplier without it still finds it.
        QTest::newRow("ñ typed as n")
            << "ninas" << QStringList{"6209.20.00.00|PRENDAS PARA BEBÉS Y NIÑAS"} << QList<int>{100};
        QTest::newRow("ñ typed") << "NIÑAS" << QStringList{"6209.20.00.00|PRENDAS PARA BEBÉS Y NIÑAS"}
                                 << QList<int>{100};
        QTest::newRow("ñ in lower case, typed as n")
            << "BANO" << QStringList{"6911.10.00.00|Artículos de baño, de porcelana"} << QList<int>{100};
        QTest::newRow("sin coincidencias") << "PARAGUAS" << QStringList{} << QList<int>{};
        // What the clerk types is text: % and _ are letters, and SQL words are words.
        const QStringList medicamentos{"3004.90.99.00|MEDICAMENTOS AL 5% (USO_HUMANO)"};
        // "%" and "5%" find only the row that contains the percent sign itself.
        QTest::newRow("por ciento") << "%" << medicamentos << QList<int>{100};
        QTest::newRow("cinco por ciento") << "5%" << medicamentos << QList<int>{100};
        QTest::newRow("guion bajo") << "_" << medicamentos << QList<int>{100};
        // "_" is matched literally, so "O_NEIL" does not find "O'NEIL".
        QTest::newRow("guion bajo no es comodin") << "O_NEIL" << QStringList{} << QList<int>{};
        // A lone "!" finds nothing, and SQL words are searched for as plain text.
        QTest::newRow("signo de escape") << "!" << QStringList{} << QList<int>{};
        QTest::newRow("palabras de SQL") << "DISTINCT FROM D0000004" << QStringList{} << QList<int>{};
    }
    void busqueda()
    {
        QFETCH(QString, palabra);
        QFETCH(QStringList, filas);
        IndiceAlfabetico ind(db.get());
        data::FilasMemoria lista;
        // The row already in the list, with Dato "0101", must still lead after the search.
        lista.Add({QStringLiteral("0101"), QStringLiteral("fila de antes")}, QStringLiteral("0101"));
        QList<int> avance;
        data::sql_log_clear();
        data::sql_log_todo(true);
        ind.cargo_aperturas(palabra, lista, [&](int p) { avance << p; });
        data::sql_log_todo(false);
        // The bar counts the rows read: the search is its only statement, without a count of its own.
        QCOMPARE(data::sql_log_sentencias().size(), 1);
        // The list is not cleared; each row carries its position.
        filas.prepend(QStringLiteral("0101|fila de antes"));
        QStringList vistas;
        for (int i = 0; i < lista.Count(); ++i) {
            // Each row's Dato must give the same position as its first column.
            QCOMPARE(catalog::posicion_de_fila(lista.Dato(i)), lista.Columnas(i).first());
            vistas << lista.Columnas(i).join(QLatin1Char('|'));
        }
        QCOMPARE(vistas, filas);
        QTEST(avance, "avance");
    }

    void sin_barra()
    {
        IndiceAlfabetico ind(db.get());
        data::FilasMemoria lista;
        // The progress callback is optional; without it the list is filled all the same.
        ind.cargo_aperturas(QStringLiteral("CABALLOS"), lista);
        QCOMPARE(lista.Count(), 1);
    }

    void doy_posicion()
    {
        IndiceAlfabetico ind(db.get());
        // doy_posicion needs the whole index text: a prefix such as "COMPUTADORAS" gives an empty
        // result, and a text with a quote still resolves.
        QCOMPARE(ind.doy_posicion(QStringLiteral("COMPUTADORAS PORTATILES")),
                 QStringLiteral("8471.30.19.00"));
        QCOMPARE(ind.doy_posicion(QStringLiteral("COMPUTADORAS")), QString());
        QCOMPARE(ind.doy_posicion(QStringLiteral("TECLADO O'NEIL")), QStringLiteral("8471.60.52.00"));
    }
};

QTEST_GUILESS_MAIN(TestObIndice)
#include "test_indice_alfabetico.moc"
