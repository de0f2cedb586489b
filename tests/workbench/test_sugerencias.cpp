// Suggested positions on real databases (the demo tariff, goods written here): each of the three
// sources with its reason, positions in force on the invoice date only (a replaced one named by its
// successor), folded words with abbreviations and plurals, the position chosen more often first,
// and nothing rather than a guess for goods of a kind the office never classified.
#include "contexto.h"
#include "testdb.h"
#include "workbench/importacion.h"
#include "workbench/indice_texto.h"
#include "workbench/sugerencias.h"

#include "data/base.h"

#include <QTest>

using namespace workbench;

namespace
{

QStringList ncms(const std::vector<Sugerencia>& s)
{
    QStringList r;
    for (const Sugerencia& x : s)
        r << x.ncm;
    return r;
}

} // namespace

class TestSugerencias : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    std::unique_ptr<data::Base> m_aduana, m_dua;
    std::unique_ptr<TextosArancel> m_arancel;
    std::unique_ptr<Sugerencias> m_sugerencias;
    int m_textil = 0, m_calzados = 0, m_asia = 0, m_nuevo = 0;
    const QDate m_hoy{2026, 3, 2};

    void goods(int proveedor, const QString& codigo, const QString& descripcion, const QString& posicion,
               const QString& desde)
    {
        const auto c = [](const QString& s) { return QStringLiteral("'") + s + QStringLiteral("'"); };
        testsupport::exec(
            m_contexto->dua(),
            QStringLiteral("insert into D0000004 (nombre, proveedor, posicion, codigo_merca, "
                           "desc_dna, desde, hasta) values (%1, %2, %3, %4, %5, %6, '20401231')")
                .arg(c(descripcion + QStringLiteral(" (") + codigo + QLatin1Char(')')))
                .arg(proveedor)
                .arg(c(posicion), c(codigo), c(descripcion), c(desde)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        // The goods object brings the catalogue's validity columns.
        QVERIFY(m_contexto->catalogos().mercaderias);
        auto& p = *m_contexto->catalogos().proveedores;
        m_textil = p.doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        m_calzados = p.doy_codigo(QStringLiteral("VELMORA CALZADOS LTDA"));
        m_asia = p.doy_codigo(QStringLiteral("Velmora Asia Trading Co."));
        m_nuevo = p.doy_codigo(QStringLiteral("TEXTILES DEL PLATA S.A."));
        QVERIFY(m_textil > 0 && m_calzados > 0 && m_asia > 0 && m_nuevo > 0);
        // Knitted cotton T-shirts chosen three times by three suppliers (written three ways), once
        // otherwise.
        goods(m_textil, QStringLiteral("VT-3001"), QStringLiteral("REMERA ALGODON M/C"),
              QStringLiteral("6109.10.00.00"), QStringLiteral("20230310"));
        goods(m_calzados, QStringLiteral("VC-77"), QStringLiteral("Remera algodón m/c"),
              QStringLiteral("6109.10.00.00"), QStringLiteral("20240105"));
        goods(m_asia, QStringLiteral("AS-8"), QStringLiteral("REMERA ALGODON M.C."),
              QStringLiteral("6109.10.00.00"), QStringLiteral("20220601"));
        goods(m_asia, QStringLiteral("AS-9"), QStringLiteral("REMERA ALGODON M/C"),
              QStringLiteral("6109.90.00.00"), QStringLiteral("20220601"));
        // A phone classified under a position replaced since, and a battery under one not yet in force.
        goods(m_asia, QStringLiteral("AS-120"), QStringLiteral("TELEFONO MOVIL SMARTPHONE 128GB"),
              QStringLiteral("8517.12.00.00"), QStringLiteral("20190820"));
        goods(m_asia, QStringLiteral("AS-121"), QStringLiteral("BATERIA LITIO FERROFOSFATO 5KWH"),
              QStringLiteral("8507.60.10.00"), QStringLiteral("20240301"));
        m_aduana = std::make_unique<data::Base>(&m_contexto->aduana());
        m_dua = std::make_unique<data::Base>(&m_contexto->dua());
        m_arancel = std::make_unique<TextosArancel>(*m_aduana);
        m_sugerencias = std::make_unique<Sugerencias>(*m_arancel, leo_mercaderias_clasificadas(*m_dua));
    }
    void cleanupTestCase()
    {
        m_sugerencias.reset();
        m_arancel.reset();
        m_dua.reset();
        m_aduana.reset();
        m_contexto.reset();
    }

    // The goods as read: supplier names, descriptions, dates; the demo's goods (no date of their own
    // beyond the back-filled one) among them.
    void lectura()
    {
        const auto m = leo_mercaderias_clasificadas(*m_dua);
        const auto it = std::find_if(m.begin(), m.end(), [](const MercaderiaClasificada& x) {
            return x.codigo == QLatin1String("VC-77");
        });
        QVERIFY(it != m.end());
        QCOMPARE(it->nombre_proveedor, QStringLiteral("VELMORA CALZADOS LTDA"));
        QCOMPARE(it->descripcion, QStringLiteral("Remera algodón m/c"));
        QCOMPARE(it->posicion, QStringLiteral("6109.10.00.00"));
        QCOMPARE(it->fecha, QDate(2024, 1, 5));
        QVERIFY(std::any_of(m.begin(), m.end(), [](const MercaderiaClasificada& x) {
            return x.codigo == QLatin1String("VT-1001") && x.posicion == QLatin1String("6205.20.00.00") &&
                   x.fecha == QDate(2000, 1, 1);
        }));
    }

    // Source 1: the same article of the same supplier, with the date it was classified; another
    // supplier's article of the same code is not it.
    void mismoArticulo()
    {
        const auto s = m_sugerencias->sugiero(m_textil, QStringLiteral("VT-1001"), QString(), m_hoy);
        QVERIFY(!s.empty());
        QCOMPARE(s.front().ncm, QStringLiteral("6205.20.00.00"));
        QCOMPARE(
            s.front().motivo,
            QStringLiteral("mismo artículo «VT-1001» de VELMORA TEXTIL S.A., clasificado el 01/01/2000"));
        QVERIFY(s.front().puntaje >= 0.9 && s.front().puntaje <= 1.0);
        QVERIFY(m_sugerencias->sugiero(m_calzados, QStringLiteral("VT-1001"), QString(), m_hoy).empty());
    }

    // Source 2, folded: a new supplier's article written in other words, abbreviated or in plural,
    // gets the position the office chose three times, ahead of the one it chose once.
    void parecidas_data()
    {
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("plural and accents") << "Remeras de Algodón";
        QTest::newRow("abbreviated") << "REM. ALG. M/C";
        QTest::newRow("punctuation and case") << "remera-algodon, m.c.";
        QTest::newRow("plural abbreviated") << "REMERAS ALGOD.";
    }
    void parecidas()
    {
        QFETCH(QString, descripcion);
        const auto s = m_sugerencias->sugiero(m_nuevo, QStringLiteral("TP-1"), descripcion, m_hoy);
        QVERIFY2(s.size() >= 2, qPrintable(ncms(s).join(',')));
        QCOMPARE(s.at(0).ncm, QStringLiteral("6109.10.00.00"));
        QVERIFY(ncms(s).contains(QStringLiteral("6109.90.00.00")));
        QVERIFY2(s.at(0).motivo.startsWith(QStringLiteral("como «")), qPrintable(s.at(0).motivo));
        QVERIFY2(s.at(0).motivo.contains(QStringLiteral("(6109.10.00.00), elegida 3 veces")),
                 qPrintable(s.at(0).motivo));
        for (size_t i = 1; i < s.size(); ++i)
            QVERIFY(s.at(i - 1).puntaje >= s.at(i).puntaje);
    }

    // Source 3: goods the office never classified, found through the alphabetical index or the
    // tariff's texts; a kind neither knows gets no suggestion at all.
    void arancel()
    {
        auto s = m_sugerencias->sugiero(m_nuevo, QStringLiteral("X1"), QStringLiteral("Planchas eléctricas"),
                                        m_hoy);
        QVERIFY(!s.empty());
        QCOMPARE(s.front().ncm, QStringLiteral("8516.40.00.00"));
        QCOMPARE(s.front().motivo, QStringLiteral("índice: planchas electricas"));
        s = m_sugerencias->sugiero(m_nuevo, QStringLiteral("X2"),
                                   QStringLiteral("Calentador eléctrico de agua instantáneo"), m_hoy);
        QVERIFY(!s.empty());
        QCOMPARE(s.front().ncm, QStringLiteral("8516.10.00.00"));
        QVERIFY2(s.front().motivo.startsWith(QStringLiteral("arancel: «")), qPrintable(s.front().motivo));
        for (const QString& d : {QStringLiteral("BICICLETA RODADO 29"), QStringLiteral("VELAS AROMATICAS"),
                                 QStringLiteral("GUITARRA ACUSTICA")})
            QVERIFY2(m_sugerencias->sugiero(m_nuevo, QStringLiteral("X3"), d, m_hoy).empty(), qPrintable(d));
    }

    // Only positions in force on the invoice date: a replaced one gives way to its successors, named
    // as such; one not yet in force is not proposed, nor anything in its place.
    void vigencia()
    {
        auto s = m_sugerencias->sugiero(m_asia, QStringLiteral("AS-120"), QStringLiteral("SMARTPHONE 128GB"),
                                        m_hoy);
        QVERIFY(!s.empty());
        QVERIFY(!ncms(s).contains(QStringLiteral("8517.12.00.00")));
        QVERIFY2(s.front().ncm == QLatin1String("8517.13.00.00") ||
                     s.front().ncm == QLatin1String("8517.14.00.00"),
                 qPrintable(s.front().ncm));
        QVERIFY2(s.front().motivo.startsWith(QStringLiteral(
                     "sucesora de 8517.12.00.00, que dejó de regir el 01/01/2022; mismo artículo «AS-120»")),
                 qPrintable(s.front().motivo));
        // On a date when the old one was in force it is itself proposed, and the new ones are not.
        s = m_sugerencias->sugiero(m_asia, QStringLiteral("AS-120"), QStringLiteral("SMARTPHONE 128GB"),
                                   QDate(2021, 6, 1));
        QVERIFY(!s.empty());
        QCOMPARE(s.front().ncm, QStringLiteral("8517.12.00.00"));
        QVERIFY(!ncms(s).contains(QStringLiteral("8517.13.00.00")));

        s = m_sugerencias->sugiero(m_asia, QStringLiteral("AS-121"),
                                   QStringLiteral("BATERIA LITIO FERROFOSFATO 5KWH"), m_hoy);
        QVERIFY(!ncms(s).contains(QStringLiteral("8507.60.10.00")));
        for (const Sugerencia& x : s)
            QVERIFY2(m_arancel->vigente(x.ncm, m_hoy), qPrintable(x.ncm));
    }

    // Goods saved after the catalogue was read are suggested from then on.
    void agregada()
    {
        const QString desc = QStringLiteral("CHAMPIONES LONA SUELA GOMA");
        const auto antes = m_sugerencias->sugiero(m_nuevo, QStringLiteral("TP-9"), desc, m_hoy);
        QVERIFY(antes.empty() || antes.front().ncm != QLatin1String("6404.19.00.00"));
        Sugerencias s(*m_arancel, leo_mercaderias_clasificadas(*m_dua));
        s.agrego({m_calzados, QStringLiteral("VELMORA CALZADOS LTDA"), QStringLiteral("VC-500"),
                  QStringLiteral("CHAMPION DE LONA SUELA DE GOMA"), QStringLiteral("6404.19.00.00"), m_hoy});
        const auto despues = s.sugiero(m_nuevo, QStringLiteral("TP-9"), desc, m_hoy);
        QVERIFY(!despues.empty());
        QCOMPARE(despues.front().ncm, QStringLiteral("6404.19.00.00"));
        QVERIFY(despues.front().motivo.contains(QStringLiteral("de VELMORA CALZADOS LTDA (6404.19.00.00)")));
    }

    void pideSugerencias_data()
    {
        QTest::addColumn<bool>("completo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("mercaderia");
        QTest::addColumn<bool>("pide");
        QTest::newRow("known goods, position in force") << true << true << 12 << false;
        QTest::newRow("new article") << true << true << 0 << true;
        QTest::newRow("position not in force") << true << false << 12 << true;
        QTest::newRow("position missing") << false << false << 12 << true;
    }
    void pideSugerencias()
    {
        QFETCH(bool, completo);
        QFETCH(bool, valido);
        QFETCH(int, mercaderia);
        QFETCH(bool, pide);
        LineaImportada it;
        it.ncm_completo = completo;
        it.ncm_valido = valido;
        it.mercaderia = mercaderia;
        QCOMPARE(pide_sugerencias(it), pide);
    }

    // The folding and the words compared.
    void palabras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("plegado");
        QTest::addColumn<QStringList>("raices");
        QTest::newRow("accents, ñ, punctuation")
            << "Pañuelos  de algodón, m/c"
            << "PANUELOS DE ALGODON M C" << QStringList{"PANUELO", "ALGODON"};
        QTest::newRow("portuguese") << "Calções de lã; AÇO"
                                    << "CALCOES DE LA ACO" << QStringList{"CALCOE", "ACO"};
        QTest::newRow("plural -es") << "PANTALONES MOTORES"
                                    << "PANTALONES MOTORES" << QStringList{"PANTALON", "MOTOR"};
        QTest::newRow("singular alike") << "pantalón motor"
                                        << "PANTALON MOTOR" << QStringList{"PANTALON", "MOTOR"};
        QTest::newRow("figures and codes left out")
            << "T-SHIRT 100% COTTON ART4512 XL"
            << "T SHIRT 100 COTTON ART4512 XL" << QStringList{"SHIRT", "COTTON", "XL"};
    }
    void palabras()
    {
        QFETCH(QString, texto);
        QFETCH(QString, plegado);
        QFETCH(QStringList, raices);
        QCOMPARE(pliego(texto), plegado);
        QStringList r;
        for (const Palabra& p : workbench::palabras(texto))
            r << p.raiz;
        QCOMPARE(r, raices);
    }

    void abreviaturas()
    {
        const auto p = workbench::palabras(QStringLiteral("REM. ALG.M/C"));
        QCOMPARE(int(p.size()), 2);
        QCOMPARE(p[0], (Palabra{QStringLiteral("REM"), true}));
        QCOMPARE(p[1], (Palabra{QStringLiteral("ALG"), true}));
        IndiceTexto i;
        i.agrego(QStringLiteral("ALGEBRA LINEAL"));
        i.agrego(QStringLiteral("REMERAS ALGODON"));
        i.agrego(QStringLiteral("REMOLQUE ALGODONERO"));
        const auto r = i.parecidos(QStringLiteral("REM. ALGOD."), 3, 0.1);
        QVERIFY(!r.empty());
        // An abbreviation is the start of a word, and a whole word wins over a longer one.
        QCOMPARE(r.front().documento, 1);
    }
};

QTEST_GUILESS_MAIN(TestSugerencias)
#include "test_sugerencias.moc"
