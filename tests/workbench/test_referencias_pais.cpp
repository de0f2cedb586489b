// The rule of a new country word without a window, on both engines: refused when it reads as another
// country's name; the other countries' words that read the same are named once per country and move
// with it; its own name and words ask nothing.
#include "contexto.h"
#include "testdb.h"
#include "workbench/referencias_pais.h"

#include <QTest>

class TestReferenciasPais : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        // BRASIL has two words that read as "brazil": the demo's BRAZIL and one of the program's table.
        workbench::agrego_palabra(*m_contexto->catalogos().paises, 76, QStringLiteral("Brazil."), {});
    }
    void cleanupTestCase() { m_contexto.reset(); }

    void examinoPalabra_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QString>("rechazo");
        QTest::addColumn<QStringList>("de_otros");
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("a new word") << "CHILE"
                                    << "CHILI"
                                    << "" << QStringList{} << "";
        QTest::newRow("another country's name")
            << "CHILE"
            << " brasil"
            << "« brasil» se lee como el nombre de BRASIL: no puede indicar CHILE" << QStringList{} << "";
        QTest::newRow("two words of another country")
            << "CHILE"
            << "BRAZIL"
            << "" << QStringList{"BRAZIL", "Brazil."}
            << "La referencia «BRAZIL» se lee como otra ya guardada: «BRAZIL» indica BRASIL.\n¿Pasarla a "
               "CHILE?";
        QTest::newRow("its own name and words") << "BRASIL"
                                                << "brazil"
                                                << "" << QStringList{} << "";
    }
    void examinoPalabra()
    {
        QFETCH(QString, pais);
        QFETCH(QString, palabra);
        QFETCH(QString, rechazo);
        QFETCH(QStringList, de_otros);
        QFETCH(QString, pregunta);
        const workbench::PalabraNueva r =
            workbench::examino_palabra(*m_contexto->catalogos().paises, pais, palabra);
        QCOMPARE(r.rechazo, rechazo);
        QStringList otros = r.de_otros;
        otros.sort();
        QCOMPARE(otros, de_otros);
        QCOMPARE(r.pregunta, pregunta);
    }

    // "Quitar" takes the word chosen, else the country's only word, and asks to choose among several.
    void palabraAQuitar()
    {
        catalog::Paises& paises = *m_contexto->catalogos().paises;
        QString motivo;
        QCOMPARE(workbench::palabra_a_quitar(paises, 76, QString(), motivo), QString());
        QCOMPARE(motivo, QStringLiteral("Elija en la lista la referencia que quiere quitar"));
        motivo.clear();
        QCOMPARE(workbench::palabra_a_quitar(paises, 76, QStringLiteral("Brazil."), motivo),
                 QStringLiteral("Brazil."));
        QCOMPARE(workbench::palabra_a_quitar(paises, 704, QString(), motivo), QStringLiteral("VIETNAM"));
        QCOMPARE(workbench::palabra_a_quitar(paises, 152, QString(), motivo), QString());
        QCOMPARE(motivo, QString());
    }
};

QTEST_GUILESS_MAIN(TestReferenciasPais)
#include "test_referencias_pais.moc"
