// The browser, --arancel and the print show the same position and the same rates: one position
// search (workbench::ConsultaArancel) and one look-up of the rates (workbench::busco_tasas) serve
// the browser's rates panel, the data of the browser's print and --arancel's print. Tables of demo
// positions on both engines.
#include "app/navegador_arancel.h"
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/unidades_medida.h"
#include "contexto.h"
#include "controles.h"
#include "pdf.h"
#include "recorder.h"
#include "report/reporte.h"
#include "testdb.h"
#include "workbench/navegador.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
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

// Everything a print shows, one field a line.
QString todo(const report::DatosImpresionArancel& d)
{
    QStringList out{d.posicion, d.apertura, d.vigencia.toString(Qt::ISODate)};
    out << impresos(d);
    for (const QStringList& fila : d.glosas)
        out << fila.join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

// The window shown, searching a position on a date.
void busco(NavegadorArancel& w, const QDate& fecha, const QString& posicion)
{
    // The window is shown before the search so that the checks on visible widgets afterwards see
    // what a user would see.
    w.show();
    // The date is set before the position is entered and the button clicked, so the search runs on
    // that date.
    control<QDateEdit>(w, "vigencia")->setDate(fecha);
    w.pongo_posicion(posicion);
    control<QPushButton>(w, "boton_buscar")->click();
}

// Reads the labels of the rates panel in the same order as textos, so the two lists can be
// compared element by element.
QStringList del_panel(const NavegadorArancel& w)
{
    QStringList out;
    for (const char* nombre : {"tasa_aec", "tasa_extrazona", "tasa_mercosur", "tasa_iva", "tasa_consular_ez",
                               "tasa_consular_iz", "tasa_irae", "bk", "uvf", "nota", "base_legal"})
        out << control<QLabel>(w, nombre)->text();
    return out;
}

} // namespace

// The context is built once, and every row of both tests shares it.
class TestTasasArancel : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

private slots:
    // The context is taken only after settings are isolated and the demo data provisioned.
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase() { m_contexto.reset(); }

    // Each row gives a position, an opening, a date, whether rates are expected, and the eleven
    // expected texts joined by '|'.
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
        // This row and the next use one position with openings 01 and 02, and their rates differ
        // (extra-zone 12.50 % against 16.00 %), so the opening chooses the rates.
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
        // This row and the next use one position with two dates: 2024-06-01 gives 10.00 % and Dec.
        // 140/014, 2026-06-01 gives 8.00 % and Dec. 402/024; the empty note here also shows as two
        // adjacent bars.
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
        // There is no opening and no rates, so the expected text is empty and never compared.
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
        // The catalogs are built straight over the customs connection, apart from the window and
        // the command-line look-up.
        data::Conexion* aduana = &m_contexto->aduana();
        catalog::Arancel arancel(aduana);
        catalog::Aperturas aperturas(aduana);
        catalog::UnidadesMedida unidades(aduana, false);
        // The result of busco_tasas is the reference that the command line, the panel and the
        // print are all compared against.
        const workbench::TasasApertura t =
            workbench::busco_tasas(arancel, aperturas, &unidades, posicion, apertura, fecha);
        QCOMPARE(t.con_tasas, con_tasas);
        // In every row, an opening is found exactly when rates are.
        QCOMPARE(t.con_apertura, con_tasas);
        if (con_tasas) QCOMPARE(textos(t).join(QLatin1Char('|')), esperado);

        // --arancel.
        workbench::ConsultaArancel consulta(m_contexto->catalogos());
        report::DatosImpresionArancel cli;
        QString motivo;
        QCOMPARE(workbench::datos_de_posicion(consulta, posicion, apertura, fecha, cli, motivo), con_tasas);
        if (con_tasas) QCOMPARE(impresos(cli), impresos(t));

        // The browser, its rates panel and its print.
        testsupport::ErrorRecorder errores;
        NavegadorArancel w(*m_contexto);
        busco(w, fecha, posicion);
        auto* combo = control<QComboBox>(w, "combo_aperturas");
        // findText gives -1 when the opening is not in the list, as in the out-of-force row, and
        // the combo is then left as it is.
        const int i = combo->findText(apertura);
        if (i >= 0) {
            combo->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand to act
            // like a user's choice.
            emit combo->activated(i);
        }
        QCOMPARE(errores.shown, QStringList());
        // The rates panel is visible exactly when the look-up found rates.
        QCOMPARE(!control<QFrame>(w, "panel_tasas")->isHidden(), con_tasas);
        const report::DatosImpresionArancel impresion = w.datos_impresion();
        if (!con_tasas) {
            // Nothing of an earlier look-up reaches the print.
            QCOMPARE(impresos(impresion), QStringList(11, QString()));
            return;
        }
        // The panel labels, the print texts, the position, the opening and the glosses must all
        // match the reference look-up and the command line.
        QCOMPARE(del_panel(w), textos(t));
        QCOMPARE(impresos(impresion), impresos(t));
        QCOMPARE(impresion.posicion, cli.posicion);
        QCOMPARE(impresion.apertura, cli.apertura);
        QCOMPARE(impresion.glosas, cli.glosas);
    }

    // A typed position in force without a text of its own is shown, accepted and printed as typed,
    // with its rates, beside its nearest text; one not in force or not in the tariff gives way to
    // the nearest text and prints nothing. The window, the look-up of --arancel, the real program
    // and the print agree on each.
    void windowCommandLineAndPrintAgree_data()
    {
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<QString>("campo");       // the position field after the search
        QTest::addColumn<QString>("texto_final"); // the position of the last text shown
        QTest::addColumn<int>("rc");              // --arancel's exit status
        // The position field keeps the typed text only when the position is in force; otherwise it
        // is cut to the nearest text and the rest is left as blanks. For example, 8517.12.00.00
        // becomes "8517.1 .  .  ".
        QTest::newRow("with a text of its own") << "8471.30.19.00"
                                                << "8471.30.19.00"
                                                << "8471.30.19.00" << 0;
        // 6205.20.00.90 has no text of its own. Its rates come from the row this test inserts, and
        // its nearest text is 6205.
        QTest::newRow("in force without a text of its own") << "6205.20.00.90"
                                                            << "6205.20.00.90"
                                                            << "6205" << 0;
        QTest::newRow("not in force") << "8517.12.00.00"
                                      << "8517.1 .  .  "
                                      << "8517.1" << 1;
        // 6205.20.00.91 is not in the tariff, so it falls back to 6205 and the program exits with
        // status 1.
        QTest::newRow("not in the tariff") << "6205.20.00.91"
                                           << "6205.  .  .  "
                                           << "6205" << 1;
    }
    void windowCommandLineAndPrintAgree()
    {
        QFETCH(QString, tecleada);
        QFETCH(QString, campo);
        QFETCH(QString, texto_final);
        QFETCH(int, rc);
        data::Conexion& aduana = m_contexto->aduana();
        // The inserted row is valid from 2020-01-01 to 2040-12-31, so 2026-06-01 falls inside it.
        // It is inserted for every data row, not only the one that uses it.
        testsupport::exec(aduana,
                          QStringLiteral("insert into DUA00050 (cnan, tnan, desde, hasta, vaec, vtga_ez, "
                                         "vtga_iz, consular, uvf, viva, baselegal, antic_irae) values "
                                         "('6205.20.00.90', '00', '20200101', '20401231', 35, 35, 0, 5, "
                                         "11, 22, 'Dec. 329/022', 3)"));
        // The destructor deletes the row on every way out of the function, including the early
        // return and a failing QCOMPARE, which returns from the function, so later rows start
        // clean.
        struct Borro {
            data::Conexion& db;
            ~Borro()
            {
                testsupport::exec(db, QStringLiteral("delete from DUA00050 where cnan='6205.20.00.90'"));
            }
        } borro{aduana};
        const QDate fecha(2026, 6, 1);
        testsupport::ErrorRecorder errores;

        // The window.
        NavegadorArancel w(*m_contexto);
        busco(w, fecha, tecleada);
        QCOMPARE(w.texto_posicion(), campo);
        const QTreeWidget* textos = control<QTreeWidget>(w, "lista_textos");
        QVERIFY(textos->topLevelItemCount() > 0);
        // Entries with an empty first column are skipped, so ultima ends on the last text that has
        // a position.
        QString ultima;
        for (int i = 0; i < textos->topLevelItemCount(); ++i)
            if (!textos->topLevelItem(i)->text(0).isEmpty()) ultima = textos->topLevelItem(i)->text(0);
        QCOMPARE(ultima, texto_final);
        // The print button and the rates panel are visible only where the program is expected to
        // exit with status 0.
        QCOMPARE(!control<QToolButton>(w, "boton_imprimir")->isHidden(), rc == 0);
        QCOMPARE(!control<QFrame>(w, "panel_tasas")->isHidden(), rc == 0);

        // The look-up --arancel runs, then the real program.
        workbench::ConsultaArancel consulta(m_contexto->catalogos());
        report::DatosImpresionArancel cli;
        QString motivo;
        // An empty opening is passed, as the command line below gives none.
        QCOMPARE(workbench::datos_de_posicion(consulta, tecleada, QString(), fecha, cli, motivo), rc == 0);
        // The temporary folder and both PDFs in it are removed when it goes out of scope.
        QTemporaryDir carpeta;
        const QString pdf_cli = carpeta.filePath(QStringLiteral("cli.pdf"));
        QProcess p;
        // The program is run for real on the same date, written in dd/MM/yyyy, and asked to write
        // its PDF into the temporary folder.
        p.start(QStringLiteral(VELMORA_APP),
                {QStringLiteral("--arancel"), tecleada, QStringLiteral("--vigencia"),
                 fecha.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--pdf"), pdf_cli});
        // A timeout of -1 waits as long as the process runs.
        QVERIFY(p.waitForFinished(-1));
        const QString error = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), rc);
        QCOMPARE(errores.shown, QStringList());
        if (rc != 0) {
            // On failure, standard error carries exactly the reason from datos_de_posicion plus a
            // newline, and no PDF is written.
            QCOMPARE(error, motivo + QLatin1Char('\n'));
            QVERIFY(!QFile::exists(pdf_cli));
            return;
        }
        QCOMPARE(error, QString());

        // The window's print: the same data, the same PDF text.
        const report::DatosImpresionArancel impresion = w.datos_impresion();
        // The printed position is the field text, so a position in force without a text of its own
        // prints as it was typed.
        QCOMPARE(impresion.posicion, campo);
        QCOMPARE(todo(impresion), todo(cli));
        const QString pdf_ventana = carpeta.filePath(QStringLiteral("ventana.pdf"));
        report::Reporte::permito_abrir(false);
        report::imprimo_arancel(m_contexto->reporte(), impresion, pdf_ventana);
        const QString texto = testsupport::texto_pdf(pdf_ventana);
        // The text extracted from the window's PDF must equal that of the command line's PDF.
        QCOMPARE(texto, testsupport::texto_pdf(pdf_cli));
        // espacios_simples is applied before the search; on failure the whole extracted text is
        // printed.
        QVERIFY2(testsupport::espacios_simples(texto).contains(QStringLiteral("Posicion: ") + campo),
                 qPrintable(texto));
    }
};

// QTEST_MAIN provides main and runs the private slots; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestTasasArancel)
#include "test_tasas_arancel.moc"
