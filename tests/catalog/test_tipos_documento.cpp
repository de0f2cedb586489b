// Document types: the second name column added once, the marks of a type, its unit type by date,
// and the lists by group.
#include "catalog/tipos_documento.h"
#include "opciones.h"
#include "testdb.h"

#include <QtTest>

using catalog::TiposDocumento;

// Six document types carry flag columns. The valor column holds '', ' ', NULL, 'F', 'S ' and 'G'
// to test how blanks are read. FACT also has two unit rows split at 2020.
class TestObjCertifDna : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::Conexion> db;

private slots:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision();
        db = testsupport::connect(QStringLiteral("ADUANA"));
        testsupport::exec(*db, "INSERT INTO DUA00038 (codigo, nombre, tipo, cer_tipo, cer_forma, correccion, "
                               "documentos, vuce, imagen, "
                               "valor, origen, factura, parcial) VALUES "
                               "('FACT', 'FACTURA', 1, 4, 5, 1, 1, 0, 1, '', 0, 1, 0),"
                               "('CONC', 'CONOCIMIENTO', 1, 0, 0, 0, 1, 0, 2, ' ', 0, 0, 0),"
                               "('LEMP', 'LISTA DE EMPAQUE', 10, 0, 0, 1, 0, 0, 0, NULL, 0, 0, 0),"
                               "('FLET', 'FLETE', 0, 0, 0, 0, 1, 0, 2, 'F', 0, 0, 0),"
                               "('SEGU', 'SEGURO', 2, 0, 0, 1, 1, 0, 2, 'S ', 0, 0, 0),"
                               "('COMS', 'ORIGEN MERCOSUR', 2, 1, 1, 0, 1, 1, 1, 'G', 1, 0, 1)");
        testsupport::exec(*db, "INSERT INTO DUA00181 (codigo, desde, hasta, tipo_unid) VALUES "
                               "('FACT', '20000101', '20191231', 5), ('FACT', '20200101', '20400101', 11)");
    }

    void cleanupTestCase() { db.reset(); }

    // This runs before nombre2 exists. The first construction loads the table ordered by name,
    // adds the column, then runs both loads again; the second construction only loads.
    void second_name_column_added_once()
    {
        const QStringList llenado{"select * from DUA00038\norder by nombre", "select * from DUA00181"};
        data::sql_log_clear();
        data::sql_log_todo(true);
        {
            // The inner scope ends the first object before the log is read.
            TiposDocumento c(db.get());
        }
        const QStringList primera = data::sql_log_sentencias();
        data::sql_log_clear();
        TiposDocumento c(db.get());
        const QStringList segunda = data::sql_log_sentencias();
        data::sql_log_todo(false);
        // The load shows the column missing: added, and the table read again; later starts only load.
        QCOMPARE(primera,
                 (QStringList{llenado[0], "alter table DUA00038 add nombre2 varchar(240)"} + llenado));
        QCOMPARE(segunda, llenado);

        // Once the column exists, a new object reads nombre2 through doy_nombreExt.
        testsupport::exec(
            *db, "UPDATE DUA00038 SET nombre2 = 'FACTURA COMERCIAL DE EXPORTACION' WHERE codigo = 'FACT'");
        TiposDocumento leido(db.get());
        QCOMPARE(leido.doy_nombreExt(QStringLiteral("FACT")),
                 QStringLiteral("FACTURA COMERCIAL DE EXPORTACION"));
        // cargo copies one type's fields into public members. A failed cargo leaves them as they
        // were, so codigo is still FACT.
        QVERIFY(leido.cargo(QStringLiteral("FACT")));
        QCOMPARE(leido.nombre2, QStringLiteral("FACTURA COMERCIAL DE EXPORTACION"));
        QCOMPARE(leido.cer_tipo, 4);
        QCOMPARE(leido.cer_forma, 5);
        QCOMPARE(leido.tipo, 1);
        QVERIFY(!leido.cargo(QStringLiteral("NADA")));
        QCOMPARE(leido.codigo, QStringLiteral("FACT"));
    }

    void marks_data()
    {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("marcas"); // one letter per true mark
        // c correccion, d documentos, v vuce, i imagen obligatoria, p puede ir imagen, o origen, r parcial,
        // V valor, F flete, S seguro, G gastos
        QTest::newRow("invoice") << "FACT"
                                 << "cdip";
        // Worked marks: imagen 1 gives both i and p, 2 gives only p, and 0 gives neither. A valor
        // of ' ' counts as no value. 'S ' with a trailing blank still marks insurance, and F, S
        // and G each also set V.
        QTest::newRow("blank value is no value") << "CONC"
                                                 << "dp";
        QTest::newRow("null value") << "LEMP"
                                    << "c";
        QTest::newRow("freight") << "FLET"
                                 << "dpVF";
        QTest::newRow("insurance, trailing blank") << "SEGU"
                                                   << "cdpVS";
        QTest::newRow("origin") << "COMS"
                                << "dvipoVG"
                                   "r";
        QTest::newRow("unknown code") << "NADA"
                                      << "";
        QTest::newRow("code compared exactly") << "fact"
                                               << "";
    }
    // The letters of the true marks are gathered and sorted alongside the expected string, so
    // their order in the table does not matter.
    void marks()
    {
        QFETCH(QString, cod);
        QFETCH(QString, marcas);
        TiposDocumento c(db.get());
        QString r;
        const std::pair<char, bool> m[] = {
            {'c', c.envio_de_correccion(cod)}, {'d', c.envio_de_documentos(cod)}, {'v', c.es_VUCE(cod)},
            {'i', c.imagen_obligatoria(cod)},  {'p', c.puede_ir_imagen(cod)},     {'o', c.es_doc_origen(cod)},
            {'r', c.es_parcial(cod)},          {'V', c.es_doc_valor(cod)},        {'F', c.es_doc_flete(cod)},
            {'S', c.es_doc_seguro(cod)},       {'G', c.es_doc_gastos(cod)}};
        for (const auto& [letra, si] : m)
            if (si) r += QLatin1Char(letra);
        QString esperado = marcas;
        std::sort(esperado.begin(), esperado.end());
        std::sort(r.begin(), r.end());
        QCOMPARE(r, esperado);
    }

    void names_codes_and_units()
    {
        // Names and codes match case exactly.
        TiposDocumento c(db.get());
        QCOMPARE(c.doy_nombre(QStringLiteral("FLET")), QStringLiteral("FLETE"));
        QCOMPARE(c.doy_nombre(QStringLiteral("flet")), QString());
        QCOMPARE(c.doy_codigo(QStringLiteral("SEGURO")), QStringLiteral("SEGU"));
        QCOMPARE(c.doy_codigo(QStringLiteral("NADA")), QString());
        QCOMPARE(c.doy_tipo(QStringLiteral("COMS")), 1);
        // 2019-12-31 is the last day of the first unit window and 2020-01-01 the first of the
        // second. The string form pads to three digits, and a type with no unit rows gives "000".
        QCOMPARE(c.doy_tipo_unidad(QStringLiteral("FACT"), QDate(2019, 12, 31)), 5);
        QCOMPARE(c.doy_tipo_unidad(QStringLiteral("FACT"), QDate(2020, 1, 1)), 11);
        QCOMPARE(c.doy_tipo_unidad_str(QStringLiteral("FACT"), QDate(2010, 6, 1)), QStringLiteral("005"));
        QCOMPARE(c.doy_tipo_unidad_str(QStringLiteral("CONC"), QDate(2010, 6, 1)), QStringLiteral("000"));
    }

    void lists_by_group()
    {
        TiposDocumento c(db.get());
        using testsupport::codigos_texto;
        using testsupport::textos;
        // Group 1 with "I" also takes FLETE (tipo 0) and LISTA DE EMPAQUE (tipo 10), in name
        // order.
        const data::Opciones grupo_1 = c.opciones(1, QStringLiteral("I"));
        QCOMPARE(textos(grupo_1), (QStringList{"CONOCIMIENTO", "FACTURA", "FLETE", "LISTA DE EMPAQUE"}));
        QCOMPARE(codigos_texto(grupo_1), (QStringList{"CONC", "FACT", "FLET", "LEMP"}));
        // In the fixture, "M" keeps the group-1 rows whose correccion is 1.
        QCOMPARE(textos(c.opciones(1, QStringLiteral("M"))), (QStringList{"FACTURA", "LISTA DE EMPAQUE"}));
        // Group 2 also takes the tipo-0 FLETE. Codes follow the name order: FLETE, ORIGEN, SEGURO.
        QCOMPARE(codigos_texto(c.opciones(2, QStringLiteral("I"))), (QStringList{"FLET", "COMS", "SEGU"}));
        // Only COMS has origen 1, and only FACT has factura 1.
        const data::Opciones origen = c.opciones_origen();
        QCOMPARE(textos(origen), QStringList{"ORIGEN MERCOSUR"});
        QCOMPARE(codigos_texto(origen), QStringList{"COMS"});
        QCOMPARE(c.codigos_facturas(), QStringList{"FACT"});
        // Every type except the two of tipo 1, in name order.
        QCOMPARE(textos(c.opciones_sin_tipo(1)),
                 (QStringList{"FLETE", "LISTA DE EMPAQUE", "ORIGEN MERCOSUR", "SEGURO"}));
    }
};

QTEST_GUILESS_MAIN(TestObjCertifDna)
#include "test_tipos_documento.moc"
