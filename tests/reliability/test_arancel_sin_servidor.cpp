// The tariff browser window while its server is stopped: a search that must ask the server shows the
// error window with a clear message and leaves the window usable; the word searches answer from the
// tariff's texts already in memory, as they were; once the server is back the same window finds the
// same results. The test runs a server of its own.
#include "apoyo.h"
#include "app/navegador_arancel.h"
#include "contexto.h"
#include "controles.h"
#include "recorder.h"
#include "testdb.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using app::NavegadorArancel;
using testsupport::control;

namespace
{

QStringList filas(const QTreeWidget* v)
{
    QStringList out;
    for (int i = 0; i < v->topLevelItemCount(); ++i)
        out << v->topLevelItem(i)->text(0) + QLatin1Char('|') + v->topLevelItem(i)->text(1);
    return out;
}

} // namespace

class TestArancelSinServidor : public QObject
{
    Q_OBJECT
    apoyo::ServidorPropio m_pg;
    std::unique_ptr<workbench::Contexto> m_contexto;

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        if (const QString e = m_pg.arranco(); !e.isEmpty()) QFAIL(qPrintable(e));
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase()
    {
        m_pg.inicio();
        m_contexto.reset();
    }

    void searchesWithTheServerStopped_data()
    {
        QTest::addColumn<NavegadorArancel::Modo>("modo");
        QTest::addColumn<QString>("buscado");
        QTest::newRow("position") << NavegadorArancel::Modo::Posicion << "8517.62.77.00";
        QTest::newRow("text") << NavegadorArancel::Modo::Texto << "telefonos inteligentes";
        QTest::newRow("index") << NavegadorArancel::Modo::Indice << "celulares";
    }
    void searchesWithTheServerStopped()
    {
        QFETCH(NavegadorArancel::Modo, modo);
        QFETCH(QString, buscado);
        testsupport::ErrorRecorder errores;
        NavegadorArancel w(*m_contexto);
        w.show();
        auto busco = [&](const QString& que) {
            if (modo == NavegadorArancel::Modo::Posicion)
                w.pongo_posicion(que);
            else {
                control<QLineEdit>(w, "palabra")->clear();
                QTest::keyClicks(control<QLineEdit>(w, "palabra"), que);
            }
            control<QPushButton>(w, "boton_buscar")->click();
            return QStringList{filas(control<QTreeWidget>(w, "lista_textos")).join(QLatin1Char(';')),
                               filas(control<QTreeWidget>(w, "lista_aperturas")).join(QLatin1Char(';'))};
        };
        control<QButtonGroup>(w, "modos")->button(int(modo))->click();
        const QStringList antes = busco(buscado);
        QVERIFY(!antes.join(QString()).isEmpty());
        // Another chapter in memory, so that the next search must ask the server.
        busco(modo == NavegadorArancel::Modo::Posicion ? QStringLiteral("6109.10.00.00")
                                                       : QStringLiteral("ALGODON"));
        QCOMPARE(errores.shown, QStringList());

        m_pg.detengo();
        if (modo != NavegadorArancel::Modo::Posicion) {
            QCOMPARE(busco(buscado), antes);
            QCOMPARE(errores.shown, QStringList());
            m_pg.inicio();
            return;
        }
        for (int vez = 1; vez <= 2; ++vez) {
            const qsizetype vistos = errores.shown.size();
            busco(buscado);
            QCOMPARE(errores.shown.size(), vistos + 1); // one window per search, not one per failed statement
            for (const QString& e : errores.shown)
                QVERIFY2(e.contains(QStringLiteral("Se perdio la conexion con la base de datos \"ADUANA\"")),
                         qPrintable(e));
            QVERIFY(control<QPushButton>(w, "boton_buscar")->isEnabled());
            if (modo == NavegadorArancel::Modo::Posicion)
                QVERIFY(!control<QToolButton>(w, "boton_texto")->isEnabled());
        }
        const qsizetype vistos = errores.shown.size();
        m_pg.inicio();
        QCOMPARE(busco(buscado), antes);
        QCOMPARE(errores.shown.size(), vistos);
    }
};

QTEST_MAIN(TestArancelSinServidor)
#include "test_arancel_sin_servidor.moc"
