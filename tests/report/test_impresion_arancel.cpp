// The tariff print of a demo position, read back from the PDF; the line cuts; the pages of a long
// print; the command line on the real program.
#include "contexto.h"
#include "pdf.h"
#include "recorder.h"
#include "report/impresion_arancel.h"
#include "testdb.h"
#include "workbench/navegador.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using testsupport::espacios_simples;
using testsupport::texto_pdf;

namespace
{

// Latin ligatures (U+FB00 to U+FB06) in a PDF's text: words set with them are not found by a search.
QStringList ligaduras(const QString& texto)
{
    // The pattern takes each whole whitespace-delimited word that holds a ligature, so a failing
    // check prints the affected words rather than bare characters.
    QStringList out;
    auto m = QRegularExpression(QStringLiteral("\\S*[\\x{FB00}-\\x{FB06}]\\S*")).globalMatch(texto);
    while (m.hasNext())
        out << m.next().captured(0);
    return out;
}

// The fonts embedded in a PDF, without their subset prefix.
QStringList fuentes_pdf(const QString& ruta)
{
    // pdffonts is waited on with no time limit; each row's first space-separated field is the font
    // name, and section('+', -1) keeps what follows the last '+', turning e.g. "AAAAAA+DejaVuSans"
    // into "DejaVuSans" and leaving names without '+' whole.
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {ruta});
    p.waitForFinished(-1);
    QStringList out;
    const QStringList lineas =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lineas.size(); ++i) // after the column titles and their rule
        out << lineas[i].section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    return out;
}

} // namespace

class TestImpresionArancel : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> contexto;
    // One temporary folder serves the whole run as working folder, print output folder and home of
    // the fontconfig file and cache.
    QTemporaryDir tmp;
    // The date is fixed once per run, so busco and the "Vigencia" check use the same day even if
    // the run crosses midnight.
    const QDate hoy = QDate::currentDate();

    // busco looks up the position and opening at hoy; a failed lookup only warns with its reason
    // and returns default data, so the caller's comparisons are what fail.
    DatosImpresionArancel busco(const QString& posicion, const QString& apertura)
    {
        workbench::ConsultaArancel consulta(contexto->catalogos());
        DatosImpresionArancel d;
        QString motivo;
        if (!workbench::datos_de_posicion(consulta, posicion, apertura, hoy, d, motivo))
            qWarning("%s", qPrintable(motivo));
        return d;
    }

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        Reporte::permito_abrir(false);
        // Without a template store the print keeps its template as a file of the working folder:
        // one left there by an earlier run must not stand in for the built-in one.
        QVERIFY(QDir::setCurrent(tmp.path()));
        // Unlike a per-test init, provisioning happens once here, and contexto is built afterwards
        // so its catalogs see the demo data.
        testsupport::Provision demo;
        demo.demo = true;
        testsupport::provision(demo);
        contexto = testsupport::contexto();
    }
    // The context is reset at the end of the run, before the temporary folder and the other
    // members are destroyed.
    void cleanupTestCase() { contexto.reset(); }

    void posicion_demo_impresa()
    {
        // The expected rates are the demo position's values; MERCOSUR comes back padded as " 0.00
        // %", yet the print's text reads "MERCOSUR: 0.00 %" once whitespace is simplified.
        const DatosImpresionArancel d = busco(QStringLiteral("8471.30.19.00"), QStringLiteral("01"));
        QCOMPARE(d.posicion, QStringLiteral("8471.30.19.00"));
        QCOMPARE(d.aec, QStringLiteral("16.00 %"));
        QCOMPARE(d.extra, QStringLiteral("12.50 %"));
        QCOMPARE(d.merco, QStringLiteral(" 0.00 %"));
        QCOMPARE(d.iva, QStringLiteral("22.00 %"));
        QVERIFY(d.uvf.startsWith(QStringLiteral("11 - ")));
        QVERIFY(d.glosas.size() >= 5);

        // The program's work directory setting is the output folder.
        testsupport::pongo_carpeta_de_trabajo(tmp.path());
        testsupport::ErrorRecorder errores;
        Reporte reporte;
        // imprimir_arancel picks the path itself: Arancel.pdf in the work folder set just above.
        const QString ruta = imprimir_arancel(reporte, d);
        QCOMPARE(ruta, tmp.path() + QStringLiteral("/Arancel.pdf"));
        // Any error the print showed while the recorder was alive fails the test, with the errors
        // listed.
        QVERIFY2(errores.shown.isEmpty(), qPrintable(errores.shown.join(QLatin1Char('\n'))));

        // The PDF text and every expected phrase go through espacios_simples, so a search does not
        // depend on how spacing was extracted.
        const QString texto = espacios_simples(texto_pdf(ruta));
        for (const QString& esperado :
             {QStringLiteral("Arancel de Importacion"), QStringLiteral("Posicion: 8471.30.19.00"),
              QStringLiteral("Apertura: 01"), QStringLiteral("A.E.C.: 16.00 %"),
              QStringLiteral("EXTRAZONA: 12.50 %"), QStringLiteral("MERCOSUR: 0.00 %"),
              QStringLiteral("I.V.A.: 22.00 %"), QStringLiteral("Tasa Consular EZ: ") + d.tcez.trimmed(),
              QStringLiteral("Tasa Consular IZ: ") + d.tciz.trimmed(), QStringLiteral("UVF: ") + d.uvf,
              QStringLiteral("Anticipo Irae: 0.00 %"), QStringLiteral("BK: BIT"),
              QStringLiteral("Nota: Con tarjeta de red inalambrica incorporada"),
              QStringLiteral("Base Legal: Dec. 329/022"),
              QStringLiteral("Vigencia: ") + hoy.toString(QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("Pagina 1 de 1")})
            QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + texto));
        // Every text line, with its position where the browser shows one.
        for (const QStringList& fila : d.glosas) {
            // A row with an empty first column is a continuation line printed without a position;
            // otherwise the position and text are searched as one line.
            const QString linea = fila[0].isEmpty() ? fila[1] : fila[0] + QLatin1Char(' ') + fila[1];
            QVERIFY2(texto.contains(espacios_simples(linea)), qPrintable(linea));
        }
        QVERIFY2(ligaduras(texto).isEmpty(), qPrintable(ligaduras(texto).join(QLatin1Char(' '))));
        // A4, the office's paper.
        QProcess info;
        // pdfinfo reports the page size followed by "(A4)" when the paper is A4.
        info.start(QStringLiteral("pdfinfo"), {ruta});
        QVERIFY(info.waitForFinished(-1));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")),
                 "the print is not A4");
    }

    // The printed words come back from the PDF letter by letter whatever fonts the machine has. With
    // DejaVu alone (its "fi" ligature once made "codificada" unsearchable) the print falls back to it;
    // with the machine's fonts the template's families find the Arial substitute the scripts install.
    void texto_buscable_data()
    {
        QTest::addColumn<bool>("solo_dejavu");
        QTest::addColumn<QString>("fuentes");
        // The second column is a regular expression that every font embedded in the PDF must
        // match.
        QTest::newRow("fuentes del equipo") << false << "^(Arial|LiberationSans)";
        QTest::newRow("solo DejaVu") << true << "^DejaVuSans";
    }
    void texto_buscable()
    {
        QFETCH(bool, solo_dejavu);
        QFETCH(QString, fuentes);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A fontconfig file listing only the DejaVu folder, plus a cache folder inside tmp, is
        // handed to the child through FONTCONFIG_FILE, so that process can only find DejaVu.
        if (solo_dejavu) {
            const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
            QVERIFY2(QFile::exists(dejavu + QStringLiteral("/DejaVuSans.ttf")),
                     "fonts-dejavu-core is not installed");
            QFile conf(tmp.path() + QStringLiteral("/solo-dejavu.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            const QString cache = tmp.path() + QStringLiteral("/fc-cache");
            conf.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dejavu.toUtf8() + "</dir><cachedir>" +
                       cache.toUtf8() + "</cachedir></fontconfig>\n");
            conf.close();
            env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        }
        const QString pdf = tmp.path() + QStringLiteral("/buscable.pdf");
        // Any PDF from an earlier row is removed first so that a stale file cannot pass the
        // checks.
        QFile::remove(pdf);
        QProcess p;
        p.setProcessEnvironment(env);
        // The real program is run as a child so the font environment applies to it alone and not
        // to this test process.
        p.start(QStringLiteral(VELMORA_EXE),
                {QStringLiteral("--arancel"), QStringLiteral("8471.30.19.00"), QStringLiteral("--apertura"),
                 QStringLiteral("01"), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(-1));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

        const QString texto = espacios_simples(texto_pdf(pdf));
        QVERIFY2(ligaduras(texto).isEmpty(), qPrintable(ligaduras(texto).join(QLatin1Char(' '))));
        for (const QStringList& fila : busco(QStringLiteral("8471.30.19.00"), QStringLiteral("01")).glosas)
            QVERIFY2(texto.contains(espacios_simples(fila[1])),
                     qPrintable(fila[1] + QStringLiteral("\n---\n") + texto));
        // "forma codificada" must be found as plain letters, which fails if its "fi" is set as a
        // ligature.
        QVERIFY2(texto.contains(QStringLiteral("forma codificada")), qPrintable(texto));
        const QStringList usadas = fuentes_pdf(pdf);
        // An empty font list fails, since the loop below would otherwise pass without checking
        // anything.
        QVERIFY(!usadas.isEmpty());
        for (const QString& f : usadas)
            QVERIFY2(f.contains(QRegularExpression(fuentes)),
                     qPrintable(QStringLiteral("fuentes del PDF: ") + usadas.join(QLatin1Char(' '))));
    }

    void lineas_de_cien_data()
    {
        QTest::addColumn<int>("largo");
        QTest::addColumn<QList<int>>("largos");
        QTest::newRow("250") << 250 << QList<int>{100, 100, 50};
        QTest::newRow("100") << 100 << QList<int>{100};
        QTest::newRow("101") << 101 << QList<int>{100, 1};
        QTest::newRow("empty") << 0 << QList<int>{0};
    }
    void lineas_de_cien()
    {
        QFETCH(int, largo);
        QFETCH(QList<int>, largos);
        QString texto;
        // The text repeats a to z, so joining the records gives back the original only if it was
        // cut in order with nothing lost or repeated.
        for (int i = 0; i < largo; ++i)
            texto += QChar(u'a' + i % 26);
        DatosImpresionArancel d;
        d.glosas = {{QStringLiteral("8471"), texto}};
        Reporte r;
        // The glosa is cut into records of at most 100 characters: 250 gives 100, 100 and 50, 101
        // gives 100 and 1, and an empty glosa still gives one empty record.
        lleno_datasets_arancel(r, d);
        const DatasetReporte* l = r.datasets.busco(QStringLiteral("LINEAS"));
        QCOMPARE(l->Records.Count(), largos.size());
        QString unido;
        for (int i = 0; i < largos.size(); ++i) {
            // Only the first record carries the position; the records after it print with an empty
            // one.
            QCOMPARE(l->Records.get_item(i)->GetValue(QStringLiteral("Posicion")),
                     i == 0 ? QStringLiteral("8471") : QString());
            QCOMPARE(l->Records.get_item(i)->GetValue(QStringLiteral("Glosa")).size(), largos[i]);
            unido += l->Records.get_item(i)->GetValue(QStringLiteral("Glosa"));
        }
        QCOMPARE(unido, texto);
        const DatasetReporte* c = r.datasets.busco(QStringLiteral("CABEZAL"));
        QStringList campos;
        for (int i = 0; i < c->Fields.Count(); ++i)
            campos << c->Fields.get_item(i)->Field;
        // The CABEZAL dataset must have exactly these fields, in this order.
        QCOMPARE(campos.join(QLatin1Char(',')),
                 QStringLiteral(
                     "Posicion,Apertura,AEC,EXTRA,MERCO,IVA,TCIZ,TCEZ,UVF,VIGENCIA,IRAE,BK,NOTA,BASE_LEGAL"));
    }

    // A long print breaks into pages, each with the column titles and its number.
    void varias_paginas()
    {
        // The opening is left empty, and 140 lines without a position are added so the print needs
        // several pages.
        DatosImpresionArancel d = busco(QStringLiteral("6404.11.00.00"), QString());
        for (int i = 1; i <= 140; ++i)
            d.glosas.push_back({QString(), QStringLiteral("Linea de prueba numero %1").arg(i)});
        Reporte r;
        const QString ruta = imprimo_arancel(r, d, tmp.path() + QStringLiteral("/largo.pdf"));
        QVERIFY(r.exportado);
        // The extracted text is split into pages at form-feed characters, and empty pieces are
        // dropped.
        const QStringList paginas = texto_pdf(ruta).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(paginas.size() >= 3);
        for (int n = 0; n < paginas.size(); ++n) {
            QVERIFY(espacios_simples(paginas[n]).contains(QStringLiteral("Posicion Glosa")));
            QVERIFY(espacios_simples(paginas[n])
                        .contains(QStringLiteral("Pagina %1 de %2").arg(n + 1).arg(paginas.size())));
        }
        const QString todo = espacios_simples(paginas.join(QString()));
        QVERIFY2(ligaduras(todo).isEmpty(), qPrintable(ligaduras(todo).join(QLatin1Char(' '))));
        for (int i = 1; i <= 140; ++i)
            QVERIFY(todo.contains(QStringLiteral("Linea de prueba numero %1\n").arg(i)));
    }

    void linea_de_comandos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("error");
        // Exit codes: 0 when printed, 1 when the position has no rates in force at the date (today
        // unless --vigencia is given), and 2 for an invalid date or position; the error column is
        // the exact stderr text without its newline.
        QTest::newRow("in force") << QStringList{"--arancel", "8471.30.19.00", "--apertura", "02"} << 0 << "";
        QTest::newRow("digits only") << QStringList{"--arancel", "6404110000"} << 0 << "";
        QTest::newRow("expired") << QStringList{"--arancel", "8517.12.00.00"} << 1
                                 << "La posicion 8517.12.00.00 no tiene tasas vigentes al " +
                                        QDate::currentDate().toString("dd/MM/yyyy");
        QTest::newRow("before its start")
            << QStringList{"--arancel", "0805.10.00.00", "--vigencia", "31/12/2014"} << 1
            << "La posicion 0805.10.00.00 no tiene tasas vigentes al 31/12/2014";
        QTest::newRow("bad date") << QStringList{"--arancel", "8471.30.19.00", "--vigencia", "2024-01-01"}
                                  << 2 << "Fecha de vigencia invalida (dd/MM/yyyy): 2024-01-01";
        QTest::newRow("bad position")
            << QStringList{"--arancel", "84;drop"} << 2 << "Posicion invalida: 84;drop";
    }
    void linea_de_comandos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, error);
        const QString pdf = tmp.path() + QStringLiteral("/cli.pdf");
        QFile::remove(pdf);
        QProcess p;
        // "--pdf" and the output path are appended to this row's arguments, so args[1] is still
        // the position.
        p.start(QStringLiteral(VELMORA_EXE), args << QStringLiteral("--pdf") << pdf);
        QVERIFY(p.waitForFinished(-1));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), rc);
        // An empty expected error means stderr must be empty; otherwise it must be the message
        // followed by one newline.
        QCOMPARE(err, error.isEmpty() ? QString() : error + QLatin1Char('\n'));
        // A PDF may exist only after a successful run.
        QCOMPARE(QFile::exists(pdf), rc == 0);
        if (rc == 0)
            QVERIFY(
                espacios_simples(texto_pdf(pdf)).contains(QStringLiteral("Posicion: ") + args[1].left(4)));
    }
};

QTEST_MAIN(TestImpresionArancel)
#include "test_impresion_arancel.moc"
