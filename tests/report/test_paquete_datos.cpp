// Report datasets: the packet and rowset bytes, escaping, the row rule of agrego_valor, the
// formatting by field type and the in-memory table that loads the packet.
#include "report/datasets_reporte.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace
{

// Reads an expected-output file from the source tree's tests/report/data folder. A missing fixture
// ends the whole run through qFatal rather than failing one test.
QByteArray fixture(const QString& nombre)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/tests/report/data/") + nombre);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(nombre));
    return f.readAll();
}

// Builds the shared packet with one column of each of four attribute types, the string one 30
// wide. Its two rows hold every character the writer must escape, and the graphic value is empty
// in the first row.
EscritorPaqueteDatos muestra()
{
    EscritorPaqueteDatos p;
    p.agrego_atributo(QStringLiteral("N"), attint, 0);
    p.agrego_atributo(QStringLiteral("Tasa"), attfloat, 0);
    p.agrego_atributo(QStringLiteral("Texto"), attstring, 30);
    p.agrego_atributo(QStringLiteral("Foto"), attGraphic, 0);
    p.AddData({QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("Año & <mas>"), QString()});
    p.AddData(
        {QStringLiteral("22"), QStringLiteral("0"), QStringLiteral("O'Neil \"x\""), QStringLiteral("FFD8")});
    return p;
}

} // namespace

// Each slot builds its own packet or dataset, so no state passes from one test to the next.
class TestDataPacket : public QObject
{
    Q_OBJECT
private slots:
    // Both writers are compared byte for byte with stored fixtures. Any change to layout, line
    // ends or escaping in either format needs the matching fixture changed too.
    void formatos_byte_a_byte()
    {
        const EscritorPaqueteDatos p = muestra();
        // The buffer starts with other bytes. Equality with the fixture proves escribo replaces
        // the buffer's contents rather than appending to them.
        QByteArray ms("old contents that must go");
        // escribo returns the name it was given.
        QCOMPARE(p.escribo(ms, QStringLiteral("datos")), QStringLiteral("datos"));
        QCOMPARE(ms, fixture(QStringLiteral("paquete.xml")));

        QTemporaryDir dir;
        // The directory is passed with its trailing slash, and the returned path is that directory
        // joined to the file name.
        const QString ruta = p.escribo_archivo(QStringLiteral("Muestra.xml"), dir.path() + QLatin1Char('/'));
        QCOMPARE(ruta, dir.path() + QStringLiteral("/Muestra.xml"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), fixture(QStringLiteral("rowset.xml")));
    }

    // An attribute type outside the enumeration must make both writers throw before they produce
    // any output.
    void tipo_desconocido()
    {
        EscritorPaqueteDatos p = muestra();
        // 7 is not one of the four types muestra uses, so the writer meets a type it cannot map.
        p.Attributes[1].atttype = TipoAtributo(7);
        QByteArray ms("sin tocar");
        QTemporaryDir dir;
        // Pass 0 uses the buffer writer and pass 1 the file writer, and each must throw the same
        // message.
        for (int formato = 0; formato < 2; ++formato) {
            try {
                if (formato == 0)
                    p.escribo(ms, QString());
                else
                    p.escribo_archivo(QStringLiteral("x.xml"), dir.path() + QLatin1Char('/'));
                QFAIL("an unknown column type must stop the writer");
            } catch (const ErrorReporte& e) {
                QCOMPARE(e.mensaje(), QStringLiteral("Tipo de datos desconocido"));
            }
        }
        // Both checks come after the two passes: the buffer keeps its bytes and no file appears,
        // so the error is raised before anything is written.
        QCOMPARE(ms, QByteArray("sin tocar"));
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/x.xml")));
    }

    // The five characters are escaped in the packet and come back unchanged from the table.
    void escapado_ida_y_vuelta()
    {
        const QString valor = QStringLiteral("a&b \"c\" 'd' <e> &amp;");
        DatasetReporte ds;
        ds.Nombre = QStringLiteral("LINEAS");
        ds.nuevo_registro();
        ds.agrego_valor(QStringLiteral("Glosa"), valor, 0);
        // An empty directory still builds the packet and loads the table, but it writes no XML
        // file, as the last check confirms.
        ds.armo_datos(QString(), true);
        // The already-escaped &amp; is escaped again to &amp;amp;. The table must therefore give
        // back the literal text without decoding it twice.
        QVERIFY(ds.Paquete.contains("Glosa=\"a&amp;b &quot;c&quot; &apos;d&apos; &lt;e&gt; &amp;amp;\""));
        QVERIFY(ds.Tabla.Active());
        QCOMPARE(ds.Tabla.RecordCount(), 1);
        // The table is read with the upper-case name GLOSA, although the field was added as Glosa.
        QCOMPARE(ds.Tabla.Valor(0, QStringLiteral("GLOSA")), valor);
        QVERIFY(ds.ArchivoXml.isEmpty());
    }

    // Example: with 1 record and row 3, the result is 2 records with the value in the second. Only
    // one record is appended, however far past the end the row points.
    void fila_de_agrego_valor_data()
    {
        QTest::addColumn<int>("registros"); // records before the value
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("total");   // records after
        QTest::addColumn<int>("destino"); // 1-based record that holds the value
        // With no records, one is created and takes the value, whatever row was asked for.
        QTest::newRow("no records") << 0 << 0 << 1 << 1;
        QTest::newRow("no records, row 3") << 0 << 3 << 1 << 1;
        // Row 0 means the last existing record, here the third of three.
        QTest::newRow("row 0 is the last") << 3 << 0 << 3 << 3;
        QTest::newRow("existing row") << 3 << 2 << 3 << 2;
        QTest::newRow("row past the end appends one") << 1 << 3 << 2 << 2;
        // A negative row appends a record, the same as a row past the end.
        QTest::newRow("negative row appends") << 2 << -1 << 3 << 3;
    }
    void fila_de_agrego_valor()
    {
        QFETCH(int, registros);
        QFETCH(int, fila);
        DatasetReporte ds;
        for (int i = 0; i < registros; ++i)
            ds.nuevo_registro();
        ds.agrego_valor(QStringLiteral("Glosa"), QStringLiteral("v"), fila);
        QTEST(ds.Records.Count(), "total");
        QFETCH(int, destino);
        // Every other record must hold an empty value, so the value lands in exactly one record.
        // The lookup uses the lower-case name glosa.
        for (int i = 0; i < ds.Records.Count(); ++i)
            QCOMPARE(ds.Records.get_item(i)->GetValue(QStringLiteral("glosa")),
                     i + 1 == destino ? QStringLiteral("v") : QString());
    }

    // Dataset names and field names match without regard to case.
    void mismo_campo_en_dos_grafias()
    {
        DatasetsReporte sets;
        DatasetReporte* ds = sets.doy_dataset(QStringLiteral("Lineas"));
        // Asking for LINEAS returns the same object that was created as Lineas.
        QCOMPARE(sets.doy_dataset(QStringLiteral("LINEAS")), ds);
        ds->nuevo_registro();
        ds->agrego_valor(QStringLiteral("Glosa"), QStringLiteral("uno"), 0);
        // The second spelling updates the existing field. The result is one field, one data item
        // and the later value, and the field keeps its first spelling as its name.
        ds->agrego_valor(QStringLiteral("GLOSA"), QStringLiteral("dos"), 0);
        QCOMPARE(ds->Fields.Count(), 1);
        QCOMPARE(ds->Records.get_item(0)->Data.Count(), 1);
        QCOMPARE(ds->Records.get_item(0)->GetValue(QStringLiteral("glosa")), QStringLiteral("dos"));
        QCOMPARE(ds->Records.get_item(0)->Data.get_item(0)->Field, QStringLiteral("Glosa"));
    }

    // A dataset with neither fields nor records loads nothing and writes no file. A dataset with
    // fields but no records still gets an empty packet, an active empty table and a file.
    void sin_campos_o_sin_registros()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + QLatin1Char('/');
        DatasetReporte vacio;
        vacio.Nombre = QStringLiteral("VACIO");
        vacio.armo_datos(d, false);
        QVERIFY(!vacio.Tabla.Active());
        QVERIFY(vacio.ArchivoXml.isEmpty());
        QVERIFY(!QFile::exists(d + QStringLiteral("VACIO.xml")));

        DatasetReporte solo_campos;
        solo_campos.Nombre = QStringLiteral("CAMPOS");
        // A field with only a name, and no type or width set, is written as a string of width 200.
        solo_campos.Fields.add()->Field = QStringLiteral("Posicion");
        solo_campos.armo_datos(d, false);
        QVERIFY(solo_campos.Paquete.contains(
            "<FIELD attrname=\"Posicion\" fieldtype=\"string\" WIDTH=\"200\"/>\r\n"));
        // ROWDATA with no rows still gets its opening and closing lines, each ended by CRLF.
        QVERIFY(solo_campos.Paquete.contains("<ROWDATA>\r\n</ROWDATA>\r\n"));
        QVERIFY(solo_campos.Tabla.Active());
        QCOMPARE(solo_campos.Tabla.RecordCount(), 0);
        // The file name is the dataset name plus .xml, placed in the given directory.
        QCOMPARE(solo_campos.ArchivoXml, d + QStringLiteral("CAMPOS.xml"));
        QVERIFY(QFile::exists(solo_campos.ArchivoXml));
    }

    // Each row gives the field type, Format before the call, FormatIN, the input text, the text
    // expected back under Spanish (Uruguay) rules, and the Format the field holds afterwards. For
    // example, a float with an empty Format gets the default #,##0.00, so 1234567.891 becomes
    // 1.234.567,89, with dots for grouping and a comma for decimals.
    void formato_por_tipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("formato_in");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("formato_final");
        QTest::newRow("float default") << int(data::ftFloat) << ""
                                       << ""
                                       << "1234567.891"
                                       << "1.234.567,89"
                                       << "#,##0.00";
        QTest::newRow("currency mask") << int(data::ftCurrency) << "##0.00"
                                       << ""
                                       << "5"
                                       << "5,00"
                                       << "##0.00";
        // Under the mask 0.0 %, -12.25 is rounded to one decimal and keeps its sign, giving -12,3
        // %.
        QTest::newRow("extended negative") << int(data::ftExtended) << "0.0 %"
                                           << ""
                                           << "-12.25"
                                           << "-12,3 %"
                                           << "0.0 %";
        // Text that is not a number comes back as it is, but the default Format is still stored.
        QTest::newRow("float not a number") << int(data::ftFloat) << ""
                                            << ""
                                            << "n/a"
                                            << "n/a"
                                            << "#,##0.00";
        // An integer with no mask is returned plain, and its Format stays empty, unlike the float
        // case.
        QTest::newRow("integer general") << int(data::ftInteger) << ""
                                         << ""
                                         << "1234567"
                                         << "1234567"
                                         << "";
        QTest::newRow("smallint grouped") << int(data::ftSmallint) << "#,##0"
                                          << ""
                                          << "1234"
                                          << "1.234"
                                          << "#,##0";
        // FormatIN describes how the input is read. 20240131 read as yyyymmdd is shown as
        // 31/01/2024 under the default dd/MM/yyyy.
        QTest::newRow("date yyyymmdd") << int(data::ftDate) << ""
                                       << "yyyymmdd"
                                       << "20240131"
                                       << "31/01/2024"
                                       << "dd/MM/yyyy";
        // With no FormatIN, 05/03/2024 is read day first, so the field's own format yyyy-mm-dd
        // gives 2024-03-05.
        QTest::newRow("datetime own format") << int(data::ftDateTime) << "yyyy-mm-dd"
                                             << ""
                                             << "05/03/2024"
                                             << "2024-03-05"
                                             << "yyyy-mm-dd";
        // 31 February is not a real date, so the text is returned unchanged while the default
        // Format is still filled in.
        QTest::newRow("date unreadable") << int(data::ftDate) << ""
                                         << ""
                                         << "31/02/2024"
                                         << "31/02/2024"
                                         << "dd/MM/yyyy";
        // For a timestamp the text already matches the output, and the stored default includes the
        // time as hh:nn:ss.
        QTest::newRow("timestamp") << int(data::ftTimeStamp) << ""
                                   << ""
                                   << "05/03/2024 14:07:09"
                                   << "05/03/2024 14:07:09"
                                   << "dd/MM/yyyy hh:nn:ss";
        // An unknown type leaves the value alone, even with a numeric mask, and keeps that mask.
        QTest::newRow("unknown unchanged") << int(data::ftUnknown) << "#,##0.00"
                                           << ""
                                           << "1234.5"
                                           << "1234.5"
                                           << "#,##0.00";
    }
    void formato_por_tipo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, formato);
        QFETCH(QString, formato_in);
        QFETCH(QString, valor);
        // A fixed locale keeps the expected separators the same on any machine that runs the test.
        const QLocale uy(QLocale::Spanish, QLocale::Uruguay);
        CampoReporte f;
        f.FieldType = data::TipoCampo(tipo);
        f.Format = formato;
        f.FormatIN = formato_in;
        QTEST(formateo_valor(f, valor, uy), "esperado");
        // formateo_valor writes the format it chose back into the field it was given, and this
        // line checks that.
        QTEST(f.Format, "formato_final");
    }
};

// These tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestDataPacket)
#include "test_paquete_datos.moc"
