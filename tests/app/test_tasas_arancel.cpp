// The rates of an opening come from one look-up (workbench::busco_tasas) for the three places that
// show them: the browser's rates panel, the data of the browser's print and --arancel's print. A
// table of demo positions on both engines: the look-up's values, then the same texts in each place.
#include "app/cli_arancel.h"
#include "app/navegador_arancel.h"
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/unidades_medida.h"
#include "contexto.h"
#include "controles.h"
#include "recorder.h"
#include "testdb.h"
#include "workbench/navegador.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using app::NavegadorArancel;
using testsupport::control;

namespace
{

// aec, extra, merco, iva, tcez, tciz, irae, bk, uvf, nota, base.
QStringList textos(const workbench::TasasApertura& t)
{
    using workbench::formato_tasa;
    return {formato_tasa(t.aec),
            formato_tasa(t.extra_zona),
            formato_tasa(t.intra_zona),
            formato_tasa(t.iva),
            formato_tasa(t.consular_ez),
            formato_tasa(t.consular_iz),
            formato_tasa(t.anticipo_irae),
            t.bk,
            t.texto_uvf(),
            t.observacion,
            t.base_legal};
}

// The same texts as the print has them.
QStringList impresos(const report::DatosImpresionArancel& d)
{
    return {d.aec, d.extra, d.merco, d.iva, d.tcez, d.tciz, d.irae, d.bk, d.uvf, d.nota, d.base_legal};
}

QStringList impresos(const workbench::TasasApertura& t)
{
    return textos(t);
}

QStringList del_panel(const NavegadorArancel& w)
{
    QStringList out;
    for (const char* nombre : {"tasa_aec", "tasa_extrazona", "tasa_mercosur", "tasa_iva", "tasa_consular_ez",
                               "tasa_consular_iz", "tasa_irae", "bk", "uvf", "nota", "base_legal"})
        out << control<QLabel>(w, nombre)->text();
    return out;
}

} // namespace

class TestTasasArancel : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase() { m_contexto.reset(); }

    void oneLookUpForPanelPrintAndCommandLine_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("con_tasas");
        // aec|extra|merco|iva|tcez|tciz|irae|bk|uvf|nota|base
        QTest::addColumn<QString>("esperado");
        const QDate d2026(2026, 6, 1);
        // The intra-zone consular fee of 6109.10 has an exception of its own.
        QTest::newRow("consular fee exception")
            << "6109.10.00.00"
            << "00" << d2026 << true
            << "35.00 %|35.00 %| 0.00 %|22.00 %| 5.00 %| 1.50 %| 3.00 %||"
               "11 - UNIDAD|Sujeto a valores minimos de importacion|Dec. 329/022";
        QTest::newRow("opening with an exception")
            << "8471.30.19.00"
            << "01" << d2026 << true
            << "16.00 %|12.50 %| 0.00 %|22.00 %| 0.00 %| 0.00 %| 0.00 %|BIT|"
               "11 - UNIDAD|Con tarjeta de red inalambrica incorporada|"
               "Dec. 329/022";
        QTest::newRow("another opening") << "8471.30.19.00"
                                         << "02" << d2026 << true
                                         << "16.00 %|16.00 %| 2.00 %|22.00 %| 5.00 %| 0.00 %| 0.00 %|BIT|"
                                            "11 - UNIDAD|Reacondicionadas|Dec. 329/022";
        QTest::newRow("the row in force in 2024")
            << "0805.10.00.00"
            << "00" << QDate(2024, 6, 1) << true
            << "10.00 %|10.00 %| 0.00 %|10.00 %| 5.00 %| 0.00 %| 0.00 %||"
               "10 - KILOGRAMO NETO||Dec. 140/014";
        QTest::newRow("the row in force since 2025")
            << "0805.10.00.00"
            << "00" << d2026 << true
            << " 8.00 %| 8.00 %| 0.00 %|10.00 %| 5.00 %| 0.00 %| 0.00 %||"
               "10 - KILOGRAMO NETO|Tasa rebajada desde 2025|Dec. 402/024";
        QTest::newRow("out of force") << "8517.12.00.00"
                                      << "" << d2026 << false << "";
    }
    void oneLookUpForPanelPrintAndCommandLine()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, apertura);
        QFETCH(QDate, fecha);
        QFETCH(bool, con_tasas);
        QFETCH(QString, esperado);
        data::Conexion* aduana = &m_contexto->aduana();
        catalog::Arancel arancel(aduana);
        catalog::Aperturas aperturas(aduana);
        catalog::UnidadesMedida unidades(aduana, false);
        const workbench::TasasApertura t =
            workbench::busco_tasas(arancel, aperturas, &unidades, posicion, apertura, fecha);
        QCOMPARE(t.con_tasas, con_tasas);
        QCOMPARE(t.con_apertura, con_tasas);
        if (con_tasas) QCOMPARE(textos(t).join(QLatin1Char('|')), esperado);

        // --arancel.
        catalog::Glosas glosas(aduana);
        report::DatosImpresionArancel cli;
        QString motivo;
        QCOMPARE(
            app::busco_posicion(glosas, aperturas, arancel, unidades, posicion, apertura, fecha, cli, motivo),
            con_tasas);
        if (con_tasas) QCOMPARE(impresos(cli), impresos(t));

        // The browser, its rates panel and its print.
        testsupport::ErrorRecorder errores;
        NavegadorArancel w(*m_contexto);
        w.show();
        control<QDateEdit>(w, "vigencia")->setDate(fecha);
        w.pongo_posicion(posicion);
        control<QPushButton>(w, "boton_buscar")->click();
        auto* combo = control<QComboBox>(w, "combo_aperturas");
        const int i = combo->findText(apertura);
        if (i >= 0) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        }
        QCOMPARE(errores.shown, QStringList());
        QCOMPARE(!control<QFrame>(w, "panel_tasas")->isHidden(), con_tasas);
        const report::DatosImpresionArancel impresion = w.datos_impresion();
        if (!con_tasas) {
            // Nothing of an earlier look-up reaches the print.
            QCOMPARE(impresos(impresion), QStringList(11, QString()));
            return;
        }
        QCOMPARE(del_panel(w), textos(t));
        QCOMPARE(impresos(impresion), impresos(t));
        QCOMPARE(impresion.posicion, cli.posicion);
        QCOMPARE(impresion.apertura, cli.apertura);
        QCOMPARE(impresion.glosas, cli.glosas);
    }
};

QTEST_MAIN(TestTasasArancel)
#include "test_tasas_arancel.moc"
