// The browser's text and index searches answered from the tariff in memory give the rows the
// database's own searches give, on the full Mercosur nomenclature (../shared) beside the demo tariff:
// accents, ñ, ç and ã, letters the engines upper-case differently, the like wildcards as letters,
// validity dates before and after positions began.
#include "contexto.h"
#include "testdb.h"
#include "workbench/indice_texto.h"
#include "workbench/navegador.h"

#include "data/base.h"
#include "data/listas.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace workbench;

namespace
{

// Each row: its columns and the position it carries.
QStringList filas_de(const data::FilasMemoria& f)
{
    QStringList r;
    for (int i = 0; i < f.Count(); ++i)
        r << f.Columnas(i).join(QLatin1Char('|')) + QLatin1Char('|') + catalog::posicion_de_fila(f.Dato(i));
    return r;
}

} // namespace

class TestBusquedasArancel : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    std::unique_ptr<data::Base> m_aduana;
    std::unique_ptr<TextosArancel> m_arancel;

private Q_SLOTS:
    void initTestCase()
    {
        const QString herramienta =
            testsupport::source_dir() + QStringLiteral("/../shared/tools/tariff_from_ncm.py");
        // Without the conversion tool there is no full nomenclature to compare against, so every
        // case is skipped.
        if (!QFile::exists(herramienta))
            QSKIP("the full nomenclature (../shared) is not beside the repository");
        const QString sql = testsupport::work_dir() + QStringLiteral("/arancel_completo.sql");
        QProcess p;
        p.setStandardOutputFile(sql);
        // The script writes SQL for the three tables to the file; that SQL is then loaded beside
        // the demo data.
        p.start(QStringLiteral("python3"),
                {herramienta, QStringLiteral("--tables"), QStringLiteral("DUA00050,D0000032,DUA00032")});
        // Generating the full nomenclature may take minutes, so the limit is five.
        QVERIFY(p.waitForFinished(300000));
        QCOMPARE(p.exitCode(), 0);
        testsupport::isolate_settings();
        testsupport::provision({.demo = true, .extra_aduana = {sql}});
        m_contexto = testsupport::contexto();
        m_aduana = std::make_unique<data::Base>(&m_contexto->aduana());
        m_arancel = std::make_unique<TextosArancel>(*m_aduana);
        // More than 15000 lines confirms that the full nomenclature, and not only the demo rows,
        // reached the in-memory tariff.
        QVERIFY(m_arancel->lineas().size() > 15000);
        QVERIFY(m_arancel->exacta());
    }
    void cleanupTestCase()
    {
        // Reset in reverse order of creation: the tariff reads from the Base, and the Base points
        // into the context.
        m_arancel.reset();
        m_aduana.reset();
        m_contexto.reset();
    }

    void iguales_data()
    {
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QDate>("fecha");
        const QDate hoy = QDate::currentDate();
        QTest::newRow("plain word") << "MAQUINAS" << hoy;
        QTest::newRow("lower case, accent") << "máquinas" << hoy;
        QTest::newRow("cedilla and tilde") << "ALGODÃO" << hoy;
        QTest::newRow("cedilla lower") << "ação" << hoy;
        QTest::newRow("ñ") << "caña" << hoy;
        QTest::newRow("spanish accents") << "ELÉCTRICOS" << hoy;
        QTest::newRow("one letter") << "x" << hoy;
        QTest::newRow("two letters with a blank") << "A " << hoy;
        // '%', '_' and '!' must be matched as plain letters, not as wildcards or as an escape.
        QTest::newRow("percent is a letter") << "10%" << hoy;
        QTest::newRow("underscore is a letter") << "_" << hoy;
        QTest::newRow("escape character") << "!" << hoy;
        QTest::newRow("several words") << "de algodão" << hoy;
        QTest::newRow("nothing found") << "ZZQQXX" << hoy;
        // The earlier date falls before most positions began, so validity filtering has to agree
        // as well as the text match.
        QTest::newRow("before most positions began") << "cavalos" << QDate(2021, 6, 1);
        QTest::newRow("demo windows") << "telefonos" << QDate(2021, 6, 1);
        QTest::newRow("demo windows later") << "telefonos" << QDate(2025, 6, 1);
    }
    void iguales()
    {
        QFETCH(QString, palabra);
        QFETCH(QDate, fecha);
        catalog::Glosas& glosas = *m_contexto->catalogos().glosas;
        catalog::IndiceAlfabetico& indice = *m_contexto->catalogos().indice_alfabetico;

        data::FilasMemoria base, memoria;
        workbench::busco_palabra(glosas, palabra, fecha, base);
        int ultimo = -1;
        // The callback receives progress values; when anything is found, the last one must be 100.
        m_arancel->busco_texto(palabra, fecha, memoria, [&](int p) { ultimo = p; });
        QCOMPARE(filas_de(memoria).size(), filas_de(base).size());
        // Lines of one position come in any order from the database.
        QStringList a = filas_de(base), b = filas_de(memoria);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(b, a);
        QStringList pos_a, pos_b;
        // The sorted comparison ignores order, so the first column is compared unsorted to check
        // that positions come in the same order.
        for (int i = 0; i < base.Count(); ++i)
            pos_a << base.Columnas(i).value(0);
        for (int i = 0; i < memoria.Count(); ++i)
            pos_b << memoria.Columnas(i).value(0);
        QCOMPARE(pos_b, pos_a);
        if (memoria.Count() > 0) QCOMPARE(ultimo, 100);

        data::FilasMemoria base_i, memoria_i;
        indice.cargo_aperturas(palabra, base_i);
        m_arancel->busco_indice(palabra, memoria_i);
        a = filas_de(base_i);
        b = filas_de(memoria_i);
        QStringList ipos_a, ipos_b;
        for (int i = 0; i < base_i.Count(); ++i)
            ipos_a << base_i.Columnas(i).value(0);
        for (int i = 0; i < memoria_i.Count(); ++i)
            ipos_b << memoria_i.Columnas(i).value(0);
        // The index search gets the same checks: positions in order first, then the full rows
        // sorted.
        QCOMPARE(ipos_b, ipos_a);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(b, a);
    }

    // The searches find something on this data: a comparison of two empty answers proves little.
    void hallazgos()
    {
        data::FilasMemoria f;
        m_arancel->busco_texto(QStringLiteral("maquinas"), QDate::currentDate(), f);
        QVERIFY(f.Count() > 50);
        // Cleared so that the second count holds only the index search's rows.
        f.Clear();
        m_arancel->busco_indice(QStringLiteral("maquinas"), f);
        QVERIFY(f.Count() > 50);
    }
};

QTEST_GUILESS_MAIN(TestBusquedasArancel)
#include "test_busquedas_arancel.moc"
