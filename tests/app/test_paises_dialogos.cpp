// The country reference dialog and the origin picker on the demo countries, offscreen.
#include "app/dialogo_origen.h"
#include "app/dialogo_referencia_pais.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "demo.h"
#include "recorder.h"
#include "testdb.h"
#include "workbench/importador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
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

    // The words of BRASIL and CHILE: "R:" those of DUA00007R, "X:" the program's own others.
    QStringList guardadas_en_base()
    {
        return testsupport::rows(
            m_contexto->aduana(),
            QStringLiteral("select 'R:' || codigo, referencia from DUA00007R where codigo in "
                           "(76, 152) union all select 'X:' || codigo, referencia from "
                           "REFERENCIAS_PAIS where codigo in (76, 152) order by 1, 2"));
    }

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase() { m_contexto.reset(); }

    // A word typed is added to the country's words, never in place of one; the first word of a
    // country goes to DUA00007R, the others to the program's table; nothing typed deletes nothing.
    void referencias_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("escribo");
        QTest::addColumn<QStringList>("guardadas");
        // The demo data knows BRASIL as BRAZIL.
        QTest::newRow("another word") << "BRASIL"
                                      << "BRASILE" << QStringList{"R:76|BRAZIL", "X:76|BRASILE"};
        QTest::newRow("a first word") << "CHILE"
                                      << "CHILI" << QStringList{"R:152|CHILI", "R:76|BRAZIL", "X:76|BRASILE"};
        QTest::newRow("nothing typed") << "BRASIL"
                                       << "" << QStringList{"R:152|CHILI", "R:76|BRAZIL", "X:76|BRASILE"};
        QTest::newRow("a word it has")
            << "BRASIL"
            << "BRASILE" << QStringList{"R:152|CHILI", "R:76|BRAZIL", "X:76|BRASILE"};
    }
    void referencias()
    {
        QFETCH(QString, pais);
        QFETCH(QString, escribo);
        QFETCH(QStringList, guardadas);
        testsupport::ErrorRecorder errores;
        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Referencias de Paises"));
        QCOMPARE(control<QComboBox>(d, "combo_paises")->currentIndex(), -1);
        QVERIFY(control<QLineEdit>(d, "referencia")->text().isEmpty());
        QVERIFY(control<QComboBox>(d, "combo_paises")->findText(QStringLiteral("URUGUAY")) >= 0);

        // A word typed for another country is discarded by the choice; the country's words are
        // the list's selected rows.
        elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("URUGUAY"));
        control<QLineEdit>(d, "referencia")->setText(QStringLiteral("ORIENTAL"));
        elijo(control<QComboBox>(d, "combo_paises"), pais);
        QCOMPARE(control<QLineEdit>(d, "referencia")->text(), QString());
        for (QTreeWidgetItem* fila : control<QTreeWidget>(d, "lista_referencias")->selectedItems())
            QCOMPARE(fila->text(1), pais);

        control<QLineEdit>(d, "referencia")->setText(escribo);
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(guardadas_en_base(), guardadas);
        QCOMPARE(errores.shown, QStringList());
    }

    // A word that names another country, or reads as one of its words once case, accents, points
    // and blanks are set aside, moves only when the clerk says so; a word that reads as another
    // country's name is refused. "Quitar" removes the word chosen after asking, and another word
    // of the country takes DUA00007R's place.
    void listaMoverYQuitar()
    {
        testsupport::ErrorRecorder errores;
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("delete from DUA00007R where codigo in (76, 152)"));
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("delete from REFERENCIAS_PAIS where codigo in (76, 152)"));
        testsupport::exec(m_contexto->aduana(),
                          QStringLiteral("insert into DUA00007R (codigo, referencia) values (76, 'BRAZIL')"));
        auto agrego = [&](const char* pais, const char* palabra, QMessageBox::StandardButton respuesta) {
            app::DialogoReferenciaPais d(*m_contexto);
            d.show();
            elijo(control<QComboBox>(d, "combo_paises"), QLatin1String(pais));
            control<QLineEdit>(d, "referencia")->setText(QString::fromUtf8(palabra));
            auto vistas =
                testsupport::cajas([&] { control<QPushButton>(d, "boton_aceptar")->click(); }, respuesta);
            return vistas;
        };
        {
            app::DialogoReferenciaPais d(*m_contexto);
            d.show();
            auto* lista = control<QTreeWidget>(d, "lista_referencias");
            const QList<QTreeWidgetItem*> brazil =
                lista->findItems(QStringLiteral("BRAZIL"), Qt::MatchExactly, 0);
            QCOMPARE(brazil.size(), 1);
            QCOMPARE(brazil.first()->text(1), QStringLiteral("BRASIL"));
        }
        // "brazil." for CHILE reads as BRASIL's BRAZIL: "No" keeps everything as it was.
        auto vistas = agrego("CHILE", "brazil.", QMessageBox::No);
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().texto, QStringLiteral("La referencia «brazil.» se lee como otra ya guardada: "
                                                      "«BRAZIL» indica BRASIL.\n¿Pasarla a CHILE?"));
        QCOMPARE(guardadas_en_base(), QStringList{"R:76|BRAZIL"});
        // "Sí" moves it, in one step: the word folded the same leaves BRASIL.
        QCOMPARE(agrego("CHILE", "brazil.", QMessageBox::Yes).size(), 1);
        QCOMPARE(guardadas_en_base(), QStringList{"R:152|brazil."});
        // Another country's name, however written, is no word for CHILE.
        vistas = agrego("CHILE", "  Brasil ", QMessageBox::NoButton);
        QCOMPARE(guardadas_en_base(), QStringList{"R:152|brazil."});
        QCOMPARE(errores.shown,
                 QStringList{QStringLiteral("«  Brasil » se lee como el nombre de BRASIL: no puede "
                                            "indicar CHILE")});
        errores.shown.clear();
        QVERIFY(agrego("CHILE", "CHILI", QMessageBox::NoButton).isEmpty());
        QCOMPARE(guardadas_en_base(), (QStringList{"R:152|brazil.", "X:152|CHILI"}));

        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        auto* lista = control<QTreeWidget>(d, "lista_referencias");
        // With two words and none chosen, "Quitar" asks which.
        elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("CHILE"));
        lista->setCurrentItem(nullptr);
        QVERIFY(testsupport::cajas([&] { control<QPushButton>(d, "boton_quitar")->click(); }).isEmpty());
        QCOMPARE(errores.shown,
                 QStringList{QStringLiteral("Elija en la lista la referencia que quiere quitar")});
        errores.shown.clear();
        lista->setCurrentItem(lista->findItems(QStringLiteral("brazil."), Qt::MatchExactly, 0).value(0));
        QCOMPARE(control<QComboBox>(d, "combo_paises")->currentText(), QStringLiteral("CHILE"));
        vistas =
            testsupport::cajas([&] { control<QPushButton>(d, "boton_quitar")->click(); }, QMessageBox::Yes);
        QCOMPARE(vistas.value(0).texto, QStringLiteral("¿Quitar la referencia «brazil.» de CHILE?"));
        QCOMPARE(guardadas_en_base(), QStringList{"R:152|CHILI"});
        QVERIFY(lista->findItems(QStringLiteral("brazil."), Qt::MatchExactly, 0).isEmpty());
        QCOMPARE(errores.shown, QStringList());
    }

    // The demo's CHINA is P.R. CHINA in DUA00007R: adding PRC keeps it, and the workbook that
    // writes either is read as CHINA.
    void aSecondWordKeepsTheFirst()
    {
        app::DialogoReferenciaPais d(*m_contexto);
        d.show();
        elijo(control<QComboBox>(d, "combo_paises"), QStringLiteral("CHINA"));
        control<QLineEdit>(d, "referencia")->setText(QStringLiteral("PRC"));
        QVERIFY(testsupport::cajas([&] { control<QPushButton>(d, "boton_aceptar")->click(); }).isEmpty());
        QCOMPARE(m_contexto->catalogos().paises->referencias(156), (QStringList{"P.R. CHINA", "PRC"}));
        QCOMPARE(testsupport::rows(m_contexto->aduana(),
                                   QStringLiteral("select referencia from DUA00007R where codigo=156")),
                 QStringList{"P.R. CHINA"});
        workbench::Importador imp(*m_contexto);
        const int prov =
            m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        workbench::FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), prov, fs, {}, QDate::currentDate());
        QCOMPARE(fs.get_item(0).lineas.get_item(2).origen, 156);
        QCOMPARE(imp.consultas().pais_por_referencia(QStringLiteral("PRC")), 156);
        QString motivo;
        QCOMPARE(imp.consultas().pais_suelto(QStringLiteral("p.r.c."), &motivo), 156);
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
