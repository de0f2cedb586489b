// The country reference dialog and the origin picker on the demo countries, offscreen.
#include "app/dialogo_origen.h"
#include "app/dialogo_referencia_pais.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "recorder.h"
#include "testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using testsupport::control;

namespace
{

void elijo(QComboBox* c, const QString& nombre)
{
    const int i = c->findText(nombre);
    QVERIFY2(i >= 0, qPrintable(nombre));
    c->setCurrentIndex(i);
}

} // namespace

class TestPaisesDialogos : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

    QStringList guardadas_en_base()
    {
        return testsupport::rows(m_contexto->aduana(),
                                 QStringLiteral("select codigo, referencia from DUA00007R where "
                                                "codigo in (76, 152) order by codigo"));
    }

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase() { m_contexto.reset(); }

    // Store, show, replace, discard an unsaved word, clear.
    void referencias_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QString>("escribo");
        QTest::addColumn<QStringList>("guardadas");
        // The demo data knows BRASIL as BRAZIL.
        QTest::newRow("replace") << "BRASIL"
                                 << "BRAZIL"
                                 << "BRASILE" << QStringList{"76|BRASILE"};
        QTest::newRow("store") << "CHILE"
                               << ""
                               << "CHILI" << QStringList{"76|BRASILE", "152|CHILI"};
        QTest::newRow("clear") << "BRASIL"
                               << "BRASILE"
                               << "" << QStringList{"152|CHILI"};
    }
    void referencias()
    {
        QFETCH(QString, pais);
        QFETCH(QString, muestra);
        QFETCH(QString, escribo);
        QFETCH(QStringList, guardadas);
        testsupport::ErrorRecorder errores;
        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Referencias de Paises"));
        QCOMPARE(control<QComboBox>(d, "combo_paises")->currentIndex(), -1);
        QVERIFY(control<QLineEdit>(d, "referencia")->text().isEmpty());
        QVERIFY(control<QComboBox>(d, "combo_paises")->findText(QStringLiteral("URUGUAY")) >= 0);

        // A word typed for another country is discarded by the choice.
        elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("URUGUAY"));
        control<QLineEdit>(d, "referencia")->setText(QStringLiteral("ORIENTAL"));
        elijo(control<QComboBox>(d, "combo_paises"), pais);
        QCOMPARE(control<QLineEdit>(d, "referencia")->text(), muestra);

        control<QLineEdit>(d, "referencia")->setText(escribo);
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(guardadas_en_base(), guardadas);
        QCOMPARE(errores.shown, QStringList());
    }

    // Every word in one list; a word that names another country moves only when the clerk says so,
    // so a word never names two countries; "Quitar" removes a country's word after asking.
    void listaMoverYQuitar()
    {
        testsupport::ErrorRecorder errores;
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("delete from DUA00007R where codigo in (76, 152)"));
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("insert into DUA00007R (codigo, referencia) values (76, 'BRAZIL')"));
        auto palabras = [&] {
            return testsupport::rows(m_contexto->aduana(),
                                     QStringLiteral("select codigo, referencia from DUA00007R where "
                                                    "referencia in ('BRAZIL', 'CHILI') order by codigo"));
        };
        {
            app::DialogoReferenciaPais d(*m_contexto);
            d.show();
            auto* lista = control<QTreeWidget>(d, "lista_referencias");
            const QList<QTreeWidgetItem*> brazil =
                lista->findItems(QStringLiteral("BRAZIL"), Qt::MatchExactly, 0);
            QCOMPARE(brazil.size(), 1);
            QCOMPARE(brazil.first()->text(1), QStringLiteral("BRASIL"));
            // The word typed replaces the shown one rather than being added to it.
            elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("CHILE"));
            elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("BRASIL"));
            QCOMPARE(control<QLineEdit>(d, "referencia")->selectedText(), QStringLiteral("BRAZIL"));

            // BRAZIL for Chile: "No" keeps everything as it was and the dialog open.
            elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("CHILE"));
            control<QLineEdit>(d, "referencia")->setText(QStringLiteral("BRAZIL"));
            const auto vistas = testsupport::cajas([&] { control<QPushButton>(d, "boton_aceptar")->click(); },
                                                   QMessageBox::No);
            QCOMPARE(vistas.size(), 1);
            QCOMPARE(vistas.first().texto,
                     QStringLiteral("La referencia «BRAZIL» ya indica BRASIL.\n¿Pasarla a CHILE?"));
            QVERIFY(d.isVisible());
            QCOMPARE(palabras(), QStringList{"76|BRAZIL"});
            // "Sí" moves it, in one step.
            testsupport::cajas([&] { control<QPushButton>(d, "boton_aceptar")->click(); }, QMessageBox::Yes);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(palabras(), QStringList{"152|BRAZIL"});
        }
        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        auto* lista = control<QTreeWidget>(d, "lista_referencias");
        lista->setCurrentItem(lista->findItems(QStringLiteral("BRAZIL"), Qt::MatchExactly, 0).value(0));
        QCOMPARE(control<QComboBox>(d, "combo_paises")->currentText(), QStringLiteral("CHILE"));
        const auto vistas =
            testsupport::cajas([&] { control<QPushButton>(d, "boton_quitar")->click(); }, QMessageBox::Yes);
        QCOMPARE(vistas.value(0).texto, QStringLiteral("¿Quitar la referencia «BRAZIL» de CHILE?"));
        QCOMPARE(palabras(), QStringList());
        QVERIFY(lista->findItems(QStringLiteral("BRAZIL"), Qt::MatchExactly, 0).isEmpty());
        QCOMPARE(errores.shown, QStringList());
    }

    void referenciaSinPais()
    {
        testsupport::ErrorRecorder errores;
        const QStringList antes = guardadas_en_base();
        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        control<QLineEdit>(d, "referencia")->setText(QStringLiteral("PALABRA"));
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(errores.shown, QStringList{QStringLiteral("Falta seleccionar el pais")});
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(guardadas_en_base(), antes);

        // "Cancelar" stores nothing.
        elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("PERU"));
        control<QLineEdit>(d, "referencia")->setText(QStringLiteral("PEROU"));
        control<QPushButton>(d, "boton_cancelar")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(guardadas_en_base(), antes);
    }

    void origen()
    {
        testsupport::ErrorRecorder errores;
        app::DialogoOrigen d(*m_contexto);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Seleccionar Pais de Origen"));
        QVERIFY(control<QComboBox>(d, "combo_paises")->count() > 1);

        d.elijo(QStringLiteral("NO ES UN PAIS"));
        QCOMPARE(d.pais_elegido(), QString());
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(errores.shown, QStringList{QStringLiteral("Falta seleccionar el pais de origen")});
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.isVisible());

        d.elijo(QStringLiteral("PARAGUAY"));
        QCOMPARE(d.pais_elegido(), QStringLiteral("PARAGUAY"));
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(errores.shown.size(), 1);
    }
};

QTEST_MAIN(TestPaisesDialogos)
#include "test_paises_dialogos.moc"
