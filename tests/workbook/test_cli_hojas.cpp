// The --hojas command as acceptance checks run it: the built program on the committed fixtures.
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace
{

QString fixture(const QString& nombre)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/workbook/fixtures/") + nombre;
}

struct Salida {
    int codigo;
    QByteArray out, err;
};

Salida corro(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_FACT), argumentos);
    if (!p.waitForFinished(120000)) qFatal("VelmoraFact no terminó");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

class TestCliHojas : public QObject
{
    Q_OBJECT
private slots:
    void lee_cada_escritor_igual_data()
    {
        QTest::addColumn<QString>("libro");
        QTest::addColumn<QString>("esperado");
        for (const char* f :
             {"xlsxwriter.xlsx", "sheetjs.xlsx", "libreoffice.xlsx", "libreoffice.xlsm", "gnumeric.xlsx",
              "libreoffice.ods", "gnumeric.ods", "relaciones_absolutas.xlsx", "cadenas_en_linea.xlsx",
              "libreoffice.xls", "gnumeric.xls", "sheetjs.xls",
              // content.xml indented (LibreOffice's pretty printing)
              "libreoffice_sangrado.ods",
              // inline strings that also carry a value
              "en_linea_con_v.xlsx",
              // a damaged part no cell needs: an empty shared-string value, relations
              // out of the package, "\\" in part names, an .ods without "mimetype"
              "v_vacio.xlsx", "relacion_fuera.xlsx", "barras_invertidas.xlsx", "sin_mimetype.ods"})
            QTest::newRow(f) << f << "esperado.json";
        // .xls traits: Excel 3.0/4.0 formula records, an Excel 97 stream named as Excel 95's.
        for (const char* f : {"formulas_antiguas.xls", "libreoffice_en_book.xls"})
            QTest::newRow(f) << f << "esperado.json";
        // Encrypted with Excel's built-in password, which Excel opens without asking: RC4 (40-bit
        // key from MD5), RC4 through CryptoAPI with 128 and 40-bit keys, ECMA-376 agile and standard.
        for (const char* f : {"libreoffice_velvetsweatshop.xls", "cryptoapi_velvetsweatshop.xls",
                              "cryptoapi40_velvetsweatshop.xls", "agil_velvetsweatshop.xlsx",
                              "estandar_velvetsweatshop.xlsx"})
            QTest::newRow(f) << f << "esperado.json";
        // Excel 5.0/95: texts in Windows-1252 (what it cannot hold written as "?") or code page 1251.
        QTest::newRow("gnumeric_95.xls") << "gnumeric_95.xls"
                                         << "esperado_95.json";
        QTest::newRow("gnumeric_extras_95.xls") << "gnumeric_extras_95.xls"
                                                << "esperado_extras_95.json";
        QTest::newRow("gnumeric_fechas_1904_95.xls") << "gnumeric_fechas_1904_95.xls"
                                                     << "esperado_fechas_1904.json";
        QTest::newRow("gnumeric_95_cp1251.xls") << "gnumeric_95_cp1251.xls"
                                                << "esperado_cp1251.json";
        // Writers that store formulas without results, or errors without a value.
        QTest::newRow("openpyxl.xlsx") << "openpyxl.xlsx"
                                       << "esperado_sin_resultados.json";
        QTest::newRow("sheetjs.ods") << "sheetjs.ods"
                                     << "esperado_sin_errores.json";
        // Line breaks written by an exporter on .NET (CR LF in the XML, CRs as _x000D_): as openpyxl
        // reads them.
        QTest::newRow("saltos_crlf.xlsx") << "saltos_crlf.xlsx"
                                          << "esperado_saltos_crlf.json";
        // Dates before 1 March 1900 and times alone, as serial days and as t="d" cells (openpyxl's).
        for (const char* f : {"fechas_1900", "horas_iso"})
            QTest::newRow(f) << QString::fromLatin1(f) + ".xlsx"
                             << "esperado_" + QString::fromLatin1(f) + ".json";
        for (const char* f : {"fechas_1904.xlsx", "libreoffice_fechas_1904.xls", "gnumeric_fechas_1904.xls"})
            QTest::newRow(f) << f << "esperado_fechas_1904.json";
        // Formula results and constants of every kind, shared texts over several .xls records.
        for (const char* f : {"xlsxwriter_extras.xlsx", "libreoffice_extras.xls", "gnumeric_extras.xls"})
            QTest::newRow(f) << f << "esperado_extras.json";
        // CSV as spreadsheets write it: Windows-1252 with semicolons (a Spanish locale), and
        // "Unicode text" (UTF-16 with tabs).
        for (const char* f :
             {"libreoffice", "punto_y_coma_latin1", "coma_utf8_bom", "libreoffice_1252", "libreoffice_utf16"})
            QTest::newRow(f) << QString::fromLatin1(f) + ".csv"
                             << "esperado_" + QString::fromLatin1(f) + ".json";
    }
    void lee_cada_escritor_igual()
    {
        QFETCH(QString, libro);
        QFETCH(QString, esperado);
        const Salida s = corro({QStringLiteral("--hojas"), fixture(libro)});
        QCOMPARE(s.err, QByteArray());
        QCOMPARE(s.codigo, 0);
        QFile f(fixture(esperado));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonParseError e;
        const QJsonDocument leido = QJsonDocument::fromJson(s.out, &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(leido.toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(f.readAll()).toJson(QJsonDocument::Compact));
    }

    void numeros_enteros_sin_decimales()
    {
        const Salida s = corro({QStringLiteral("--hojas"), fixture(QStringLiteral("xlsxwriter.xlsx"))});
        QVERIFY(s.out.contains("[1,8517627700,\"ABC-001\""));
        QVERIFY(s.out.contains(",1000000,0.000123]"));
    }

    void libro_ilegible_sin_salida_parcial_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("motivo");
        QTest::newRow("parte ausente")
            << fixture(QStringLiteral("parte_ausente.xlsx")) << QByteArray("hoja_que_no_esta.xml");
        QTest::newRow("no existe") << fixture(QStringLiteral("no_existe.xlsx"))
                                   << QByteArray("No se encontro el archivo");
        QTest::newRow("programa") << QStringLiteral(VELMORA_FACT) << QByteArray("no es un libro");
        // A password of the user's, not Excel's built-in one.
        for (const char* f : {"libreoffice_contrasena.xls", "agil_contrasena.xlsx"})
            QTest::newRow(f) << fixture(QString::fromLatin1(f)) << QByteArray("protegido con contraseña");
    }
    void libro_ilegible_sin_salida_parcial()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, motivo);
        const Salida s = corro({QStringLiteral("--hojas"), archivo});
        QCOMPARE(s.codigo, 1);
        QCOMPARE(s.out, QByteArray());
        QVERIFY2(s.err.startsWith("Error: ") && s.err.endsWith("\n") && s.err.count('\n') == 1,
                 s.err.constData());
        QVERIFY2(s.err.contains(motivo), s.err.constData());
    }

    void truncado_sin_salida_parcial()
    {
        // A workbook cut short in the middle of its second worksheet.
        QFile f(fixture(QStringLiteral("libreoffice.xlsx")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTemporaryFile t;
        QVERIFY(t.open());
        t.write(f.readAll().left(int(f.size() * 2 / 3)));
        t.close();
        const Salida s = corro({QStringLiteral("--hojas"), t.fileName()});
        QCOMPARE(s.codigo, 1);
        QCOMPARE(s.out, QByteArray());
        QVERIFY2(s.err.startsWith("Error: "), s.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliHojas)
#include "test_cli_hojas.moc"
