// Country words as suppliers write them, on both engines and in both forms of the import's
// questions: case, the vowels' accents, dots and repeated blanks do not matter, exact texts still
// answer as before, and a word two countries share is refused naming both.
#include "contexto.h"
#include "libros.h"
#include "testdb.h"
#include "workbench/consultas_directas.h"
#include "workbench/importador.h"
#include "workbench/paises_sueltos.h"

#include <QTest>

using namespace workbench;

class TestPaisesSueltos : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    int m_prov = 0;

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        // Taiwan's reference reads as China's name once the dots are set aside.
        testsupport::exec(
            m_contexto->aduana(),
            QStringLiteral("insert into DUA00007R (codigo, referencia) values (158, 'CHINA.')"));
        testsupport::exec(
            m_contexto->aduana(),
            QStringLiteral("insert into DUA00007R (codigo, referencia) values (530, 'CURAZAO')"));
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("insert into DUA00007 (codigo, nombre, desde, hasta, region, tipo, "
                                         "codigo_latu, codigo_pais, prefijo) values (990, 'NUEVA TIERRA', "
                                         "'20990101', '21000101', 0, 1, 0, 'NT', 'NTI'), (977, 'BRASIL.', "
                                         "'19000101', '19500101', 0, 1, 0, 'BX', 'BRX')"));
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }
    void cleanupTestCase() { m_contexto.reset(); }

    void folding_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("plegado");
        QTest::newRow("case and accents") << "Perú"
                                          << "PERU";
        QTest::newRow("dots and blanks") << "  p.r.   China "
                                         << "PR CHINA";
        QTest::newRow("tab between words") << "Viet\tNam"
                                           << "VIET NAM";
        QTest::newRow("ñ stays a letter") << "España"
                                          << "ESPAÑA";
    }
    void folding()
    {
        QFETCH(QString, texto);
        QFETCH(QString, plegado);
        QCOMPARE(pais_plegado(texto), plegado);
    }

    void wordsAsPeopleWriteThem_data()
    {
        QTest::addColumn<bool>("directas");
        QTest::newRow("read in bulk") << false;
        QTest::newRow("asked one by one") << true;
    }
    void wordsAsPeopleWriteThem()
    {
        QFETCH(bool, directas);
        struct Caso {
            const char* palabra;
            int pais;
            const char* error;
        };
        const Caso casos[] = {
            {"BRASIL", 76, ""},       // exact, as always
            {"Brasil", 76, ""},       // case
            {"BRASIL ", 76, ""},      // a trailing blank
            {"Perú", 604, ""},        // an accent the stored name lacks
            {"p.r.  china", 156, ""}, // through the references: dots and repeated blanks
            {"Brazil.", 76, ""},      // a reference with a dot
            {"Viet  Nam", 704, ""},   // repeated blanks
            {"españa", 724, ""},      // ñ upper-cased, not taken for n
            {"ESPANA", 0, "Pais de Origen Invalido"},
            {"Narnia", 0, "Pais de Origen Invalido"},
            // Countries not in force, by name, loosely or by reference: no longer, not yet.
            {"SERBIA Y MONTENEGRO", 0, "Pais de Origen Invalido"},
            {"Serbia y Montenegro", 0, "Pais de Origen Invalido"},
            {"nueva tierra", 0, "Pais de Origen Invalido"},
            {"Curazao", 0, "Pais de Origen Invalido"},
            {"curazao", 0, "Pais de Origen Invalido"},
            {"Brasil.", 76, ""}, // a country gone that wrote itself the same does not make it two
            {"China.", 0, "Pais de Origen Invalido: «China.» puede ser CHINA (156) o TAIWAN (158)"},
        };
        QJsonArray filas{testsupport::cabecera()};
        int k = 0;
        for (const Caso& c : casos)
            filas.append(QJsonArray{++k, "6109.10.00.00", QStringLiteral("PS-%1").arg(k), "REMERA", "UN",
                                    QString::fromUtf8(c.palabra), "", 1, 2, 20});
        const QString libro = testsupport::xlsx(QStringLiteral("paises"), {testsupport::hoja("FP-1", filas)});
        Importador imp(*m_contexto);
        if (directas) imp.usa_consultas(std::make_unique<ConsultasDirectas>(*m_contexto));
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        QCOMPARE(f.lineas.Count(), k);
        for (int i = 0; i < k; ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            const QString que = QString::fromUtf8(casos[i].palabra);
            QVERIFY2(it.origen == casos[i].pais, qPrintable(que + QStringLiteral(": %1").arg(it.origen)));
            QCOMPARE(it.origen_valido, casos[i].pais != 0);
            if (casos[i].pais == 0)
                QCOMPARE(it.error, QString::fromUtf8(casos[i].error));
            else
                QVERIFY2(it.error.isEmpty(), qPrintable(que + QStringLiteral(": ") + it.error));
        }
        // A country chosen on the page clears the reason with the status.
        imp.corrijo_origen(f, {k - 1}, QStringLiteral("CHINA"));
        QCOMPARE(f.lineas.get_item(k - 1).origen, 156);
        QVERIFY(f.lineas.get_item(k - 1).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPaisesSueltos)
#include "test_paises_sueltos.moc"
