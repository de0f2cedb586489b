/*
 * Exercises the web data path in three layers: pure encoders and XML readers checked against data
 * tables, loading of a typed table from an XML answer, and full Conexion/Consulta round trips
 * through webpeer::Servidor. The server cases hand a handler lambda to the server and call
 * inicio() before anything connects. A Conexion finds the server either through Host or, when Host
 * is left alone, through the WEBDATA_URL setting written just before. The end-to-end cases read
 * back what ServicioDatos recorded (sentencias, cuerpos) to check the exact text and bodies that
 * crossed the wire.
 */
#include "data/consulta.h"
#include "peer.h"
#include "recorder.h"
#include "testdb.h"
#include "util/registro.h"

#include <QFile>
#include <QSslKey>
#include <QtTest>

using data::Conexion;
using data::Consulta;
using webpeer::Pedido;
using webpeer::Respuesta;

namespace
{

// Every call reparses into the same static document, so each call replaces the content the
// previous call parsed.
QDomElement raiz_de(const QString& xml)
{
    static QDomDocument doc; // keeps the returned element's document alive
    doc.setContent(xml);
    return doc.documentElement();
}

// Builds web-access parameters for alias ADUANA and user web, the same pair the end-to-end cases
// give ServicioDatos, so only the password decides whether a connection is accepted.
data::ParametrosConexion parametros_web(const QString& clave)
{
    data::ParametrosConexion p;
    p.Alias = QStringLiteral("ADUANA");
    p.Username = QStringLiteral("web");
    p.Password = clave;
    p.Tipo = data::Acceso::Web;
    return p;
}

// Holds '&', '<' and '>' so the tests can check that it travels XML-escaped in each request body
// and that no error message repeats it.
const QString kClave = QStringLiteral("cl&ve<1>");

} // namespace

class TestWebDatos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test function, so the WEBDATA_URL and HTTPS_CA_EXTRA values that one
    // end-to-end case writes start over for the next.
    void init() { testsupport::isolate_settings(); }
    void sentencia_codificada_data();
    void sentencia_codificada();
    void texto_del_pedido();
    void busqueda_de_elementos_data();
    void busqueda_de_elementos();
    void cargo_todos_los_tipos();
    void respuestas_incompletas();
    void conexion_data();
    void conexion();
    void extremo_a_extremo_http();
    void extremo_a_extremo_https();

private:
    // Seeds the service's database; it must run before the server starts answering requests.
    void preparo_servicio(webpeer::ServicioDatos& s);
};

void TestWebDatos::initTestCase()
{
    testsupport::isolate_settings();
}

void TestWebDatos::sentencia_codificada_data()
{
    // The end-to-end case shows each encoded line arriving at the service followed by CR LF, so
    // every line here, the last one included, must end in its encoded line break; an empty list
    // gives an empty string, with no break at all.
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("año") << QStringList{"año"} << "a%26%23241%3Bo%0D%0A";
    // Blanks become '+', so a literal '+' (next row) has to be escaped, or the service would read
    // it back as a blank.
    QTest::newRow("blanks") << QStringList{"select * from T"} << "select+*+from+T%0D%0A";
    QTest::newRow("plus") << QStringList{"a+b"} << "a%2Bb%0D%0A";
    QTest::newRow("dollar and quote") << QStringList{"'$1'"} << "'%26%23036%3B1'%0D%0A";
    QTest::newRow("two lines") << QStringList{"x", "y = 1"} << "x%0D%0Ay+%3D+1%0D%0A";
    QTest::newRow("euro held by the code page") << QStringList{"€"} << "%E2%82%AC%0D%0A";
    // A character the code page lacks is not an error: it still yields one encoded character
    // before the line break.
    QTest::newRow("beyond the code page") << QStringList{"中"} << "%3F%0D%0A";
    QTest::newRow("no lines") << QStringList{} << "";
}

void TestWebDatos::sentencia_codificada()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, esperado);
    // The comparison is exact, so any change to escaping or to the line ending breaks every row.
    QCOMPARE(data::codifico_sentencia(lineas), esperado);
}

void TestWebDatos::texto_del_pedido()
{
    data::PedidoWeb r;
    r.Alias = QStringLiteral("DU<A&");
    r.UserName = QStringLiteral("José");
    r.Password = QStringLiteral("p&ss");
    r.Query << QStringLiteral("select * from X where n = 'año'");
    // The buffer starts with junk: the full QCOMPARE below only passes if CreateRequest replaces
    // what ms held instead of appending to it.
    QByteArray ms("basura previa");
    r.CreateRequest(data::DbActive, ms);
    // Each element sits on its own CR LF line; '<' and '&' in Alias and Password become entities,
    // the accented letter of the user name goes out as one byte, and Query carries the same
    // encoding as codifico_sentencia.
    QCOMPARE(ms, QByteArray("<xml>\r\n"
                            "<Alias>DU&lt;A&amp;</Alias>\r\n"
                            "<Username>Jos\xE9</Username>\r\n"
                            "<Password>p&amp;ss</Password>\r\n"
                            "<Action>ACTIVE</Action>\r\n"
                            "<Query>select+*+from+X+where+n+%3D+'a%26%23241%3Bo'%0D%0A</Query>\r\n"
                            "</xml>\r\n"));
    r.Query.clear();
    // An empty Query still produces an empty Query element; it is not left out.
    r.CreateRequest(data::DbConnect, ms);
    QVERIFY(ms.contains("\r\n<Action>CONNECT</Action>\r\n<Query></Query>\r\n</xml>\r\n"));
    // The same request object and buffer are reused, and only the action text changes.
    r.CreateRequest(data::DbExecSql, ms);
    QVERIFY(ms.contains("<Action>EXECSQL</Action>"));
}

void TestWebDatos::busqueda_de_elementos_data()
{
    // The funcion column picks the reader; a value starting "fecha:" carries the date format after
    // those six characters.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("esperado");
    // Node look-up ignores letter case and returns the element's own name.
    QTest::newRow("node, case") << "<r><fields>a</fields></r>"
                                << "nodo"
                                << "Fields"
                                << "fields";
    // A namespace prefix is ignored when matching, and the prefixed name is what comes back.
    QTest::newRow("node, prefix") << "<r xmlns:x='u'><x:Fields/></r>"
                                  << "nodo"
                                  << "Fields"
                                  << "x:Fields";
    // Of several matches the last one is returned, here the second, upper-case one.
    QTest::newRow("node, last match") << "<r><Data>1</Data><DATA>2</DATA><y/></r>"
                                      << "nodo"
                                      << "data"
                                      << "DATA";
    QTest::newRow("node, none") << "<r><Datos/></r>"
                                << "nodo"
                                << "Data"
                                << "";
    // For text, an exact-case match is tried first and wins over a later one that differs only in
    // case.
    QTest::newRow("text, exact first") << "<r><Error>1</Error><error>2</error></r>"
                                       << "texto"
                                       << "Error"
                                       << "1";
    // With no exact-case match, the second, case-blind look-up returns the later element, giving
    // "2".
    QTest::newRow("text, second look-up") << "<r><Error>1</Error><error>2</error></r>"
                                          << "texto"
                                          << "ERROR"
                                          << "2";
    // Surrounding blanks are trimmed from the text.
    QTest::newRow("text, other case") << "<v><fieldname> Codigo </fieldname></v>"
                                      << "texto"
                                      << "FieldName"
                                      << "Codigo";
    // An element holding child elements gives empty text.
    QTest::newRow("text, not only text") << "<r><a>x<b>1</b></a></r>"
                                         << "texto"
                                         << "a"
                                         << "";
    // Leading blanks are skipped, the sign is read, and reading stops at the first non-digit: "
    // -12abc" gives -12.
    QTest::newRow("integer, stops") << "<r><n>  -12abc</n></r>"
                                    << "entero"
                                    << "n"
                                    << "-12";
    // With no digits at all, or an empty element (next row), the result is 0.
    QTest::newRow("integer, none") << "<r><n>abc</n></r>"
                                   << "entero"
                                   << "n"
                                   << "0";
    QTest::newRow("integer, empty") << "<r><n/></r>"
                                    << "entero"
                                    << "n"
                                    << "0";
    // The decimal point stops the integer read, so 7.9 gives 7 without rounding.
    QTest::newRow("integer, decimals") << "<r><n>7.9</n></r>"
                                       << "entero"
                                       << "n"
                                       << "7";
    // The exponent is read: 3.5e2 is 350, and the trailing "kg" is ignored.
    QTest::newRow("real, exponent") << "<r><n>3.5e2kg</n></r>"
                                    << "real"
                                    << "n"
                                    << "350";
    // Only a point counts as the decimal separator, so "1,5" stops at the comma and gives 1.
    QTest::newRow("real, comma stops") << "<r><n>1,5</n></r>"
                                       << "real"
                                       << "n"
                                       << "1";
    QTest::newRow("real, leading point") << "<r><n>-.25</n></r>"
                                         << "real"
                                         << "n"
                                         << "-0.25";
    QTest::newRow("date") << "<v><FieldValue>20240229</FieldValue></v>"
                          << "fecha:yyyyMMdd"
                          << "FieldValue"
                          << "2024-02-29";
    // Text that does not fit the format gives the fallback date, which prints as 1899-12-30.
    QTest::newRow("date with hyphens read plain") << "<v><FieldValue>2024-02-29</FieldValue></v>"
                                                  << "fecha:yyyyMMdd"
                                                  << "FieldValue"
                                                  << "1899-12-30";
    // Text past the length of the format is ignored, so the time part does not stop the read.
    QTest::newRow("date with hyphens") << "<v><FieldValue>2024-02-29T10:00</FieldValue></v>"
                                       << "fecha:yyyy-MM-dd"
                                       << "FieldValue"
                                       << "2024-02-29";
    // Unlike xml_texto, the date look-up does not match a differently cased name, so the fallback
    // date comes back.
    QTest::newRow("date, other case") << "<v><fieldvalue>20240229</fieldvalue></v>"
                                      << "fecha:yyyyMMdd"
                                      << "FieldValue"
                                      << "1899-12-30";
    // A 29 February in a year that is not a leap year is rejected and gives the fallback date.
    QTest::newRow("date, invalid") << "<v><FieldValue>20230229</FieldValue></v>"
                                   << "fecha:yyyyMMdd"
                                   << "FieldValue"
                                   << "1899-12-30";
}

void TestWebDatos::busqueda_de_elementos()
{
    QFETCH(QString, xml);
    QFETCH(QString, funcion);
    QFETCH(QString, nombre);
    QFETCH(QString, esperado);
    const QDomElement r = raiz_de(xml);
    QString obtenido;
    // Every result is turned into text: numbers go through QString::number (350, -0.25), nodes
    // give their name, and dates are printed as yyyy-MM-dd.
    if (funcion == "nodo")
        obtenido = data::xml_nodo(r, nombre).nodeName();
    else if (funcion == "texto")
        obtenido = data::xml_texto(r, nombre);
    else if (funcion == "entero")
        obtenido = QString::number(data::xml_entero(r, nombre));
    else if (funcion == "real")
        obtenido = QString::number(data::xml_real(r, nombre));
    else
        obtenido = data::xml_fecha(r, nombre, funcion.mid(6)).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(obtenido, esperado);
}

void TestWebDatos::cargo_todos_los_tipos()
{
    // The field list is under a prefixed element and the rows under a lower-case "data", so both
    // are found without regard to prefix or case.
    const QString answer = QStringLiteral(R"(<?xml version="1.0"?>
<respuesta xmlns:d="urn:d">
 <d:Fields>
  <F><FieldName>texto</FieldName><FieldType>ftString</FieldType><FieldSize>20</FieldSize></F>
  <F><FieldName>chico</FieldName><FieldType>ftSmallint</FieldType></F>
  <F><FieldName>entero</FieldName><FieldType>ftInteger</FieldType></F>
  <F><FieldName>palabra</FieldName><FieldType>ftWord</FieldType></F>
  <F><FieldName>real</FieldName><FieldType>ftFloat</FieldType></F>
  <F><FieldName>moneda</FieldName><FieldType>ftCurrency</FieldType></F>
  <F><FieldName>fecha</FieldName><FieldType>tDate</FieldType></F>
  <F><FieldName>hora</FieldName><FieldType>ftTime</FieldType></F>
  <F><FieldName>fechahora</FieldName><FieldType>ftDateTime</FieldType></F>
  <F><FieldName>otro</FieldName><FieldType>ftDate</FieldType><FieldSize>8</FieldSize></F>
 </d:Fields>
 <data>
  <R>
   <V><FieldName>texto</FieldName><FieldValue>  Año &amp; más </FieldValue></V>
   <V><fieldname>chico</fieldname><FieldValue>-7</FieldValue></V>
   <V><FieldName>entero</FieldName><FieldValue>123456789012</FieldValue></V>
   <V><FieldName>palabra</FieldName><FieldValue>65535x</FieldValue></V>
   <V><FieldName>real</FieldName><FieldValue>-1234.5678</FieldValue></V>
   <V><FieldName>moneda</FieldName><FieldValue>10.25</FieldValue></V>
   <V><FieldName>fecha</FieldName><FieldValue>20240229</FieldValue></V>
   <V><FieldName>hora</FieldName><FieldValue>20240301 10:30:00</FieldValue></V>
   <V><FieldName>fechahora</FieldName><FieldValue>2024-03-01</FieldValue></V>
   <V><FieldName>otro</FieldName><FieldValue>20240115</FieldValue></V>
   <V><FieldName>ninguna</FieldName><FieldValue>1</FieldValue></V>
  </R>
  <R>
   <V><FieldName>texto</FieldName><FieldValue>segunda</FieldValue></V>
   <V><FieldName>fecha</FieldName><fieldvalue>20240229</fieldvalue></V>
  </R>
 </data>
</respuesta>)");
    data::TablaWeb t;
    // A leftover row: RecordCount of 2 below proves that loading replaces earlier rows.
    t.Filas << QVector<QVariant>{QStringLiteral("de antes")};
    data::cargo_respuesta_web(answer, t);
    QVERIFY(t.Active());
    // The "tDate" spelling loads as ftDate, while the "ftDate" field with a FieldSize loads as
    // ftString and keeps its value as raw text. The "ninguna" value has no field definition and is
    // dropped, leaving ten definitions.
    const QList<data::TipoCampo> tipos{data::ftString,   data::ftSmallint, data::ftInteger, data::ftWord,
                                       data::ftFloat,    data::ftCurrency, data::ftDate,    data::ftTime,
                                       data::ftDateTime, data::ftString};
    QCOMPARE(t.FieldDefs.size(), tipos.size());
    for (int i = 0; i < tipos.size(); ++i)
        QCOMPARE(t.FieldDefs[i].DataType, tipos[i]);
    QCOMPARE(t.FieldDefs[0].Size, 20);
    QCOMPARE(t.RecordCount(), 2);
    const QVector<QVariant>& f = t.Filas[0];
    // The value is entity-decoded and trimmed.
    QCOMPARE(f[0], QVariant(QStringLiteral("Año & más")));
    QCOMPARE(f[1].toLongLong(), -7);
    // Twelve digits: integers are kept beyond the 32-bit range.
    QCOMPARE(f[2].toLongLong(), 123456789012LL);
    // Reading stops at the trailing 'x', giving 65535.
    QCOMPARE(f[3].toLongLong(), 65535);
    QCOMPARE(f[4].toDouble(), -1234.5678);
    QCOMPARE(f[5].toDouble(), 10.25);
    QCOMPARE(f[6].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // The ftTime value comes back as its date at midnight, with the time part of the text dropped.
    QCOMPARE(f[7].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // A hyphenated value does not fit the loader's date format and gives fecha_cero().
    QCOMPARE(f[8].toDateTime(), data::fecha_cero());
    QCOMPARE(f[9], QVariant(QStringLiteral("20240115")));
    const QVector<QVariant>& g = t.Filas[1];
    QCOMPARE(g[0], QVariant(QStringLiteral("segunda")));
    // Fields a row does not mention stay null.
    QVERIFY(g[1].isNull() && g[4].isNull());
    // Here the field is present but its value element is lower-case: the result is fecha_cero(),
    // not null.
    QCOMPARE(g[6].toDateTime(), data::fecha_cero());
}

void TestWebDatos::respuestas_incompletas()
{
    data::TablaWeb t;
    // Rows with no field definitions still load: zero definitions, one row.
    data::cargo_respuesta_web(QStringLiteral("<r><Data><R><V><FieldName>a</FieldName></V></R></Data></r>"),
                              t);
    QCOMPARE(t.FieldDefs.size(), 0);
    QCOMPARE(t.RecordCount(), 1);
    // The second load on the same table keeps the definitions and drops the row from the first
    // load.
    data::cargo_respuesta_web(
        QStringLiteral(
            "<r><Fields><F><FieldName>a</FieldName><FieldType>ftInteger</FieldType></F></Fields></r>"),
        t);
    QCOMPARE(t.FieldDefs.size(), 1);
    QCOMPARE(t.RecordCount(), 0);
    // Malformed XML and an empty answer both throw ErrorBaseDatos.
    QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos,
                             data::cargo_respuesta_web(QStringLiteral("<r><a></r>"), t));
    QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, data::cargo_respuesta_web(QString(), t));
}

void TestWebDatos::conexion_data()
{
    QTest::addColumn<QByteArray>("respuesta");
    // A status of 0 means the server is closed before the connection is tried.
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("esperado");
    // An Error of 0, an empty Error or no Error element at all each count as connected.
    QTest::newRow("error 0") << QByteArray("<r><Error>0</Error></r>") << 200 << "si";
    QTest::newRow("empty error") << QByteArray("<r><Error/></r>") << 200 << "si";
    QTest::newRow("no error element") << QByteArray("<r/>") << 200 << "si";
    // Any other Error value, with or without a prefix, makes conecto return false without
    // throwing.
    QTest::newRow("error 2") << QByteArray("<r><Error>2</Error></r>") << 200 << "no";
    QTest::newRow("error 1, prefixed")
        << QByteArray("<r xmlns:w='u'><w:Error>1</w:Error></r>") << 200 << "no";
    // A body that is not XML, an HTTP error status or an unreachable server throws.
    QTest::newRow("not xml") << QByteArray("Servicio en mantenimiento") << 200 << "excepcion";
    QTest::newRow("http error") << QByteArray("<r><Error>0</Error></r>") << 500 << "excepcion";
    QTest::newRow("unreachable") << QByteArray() << 0 << "excepcion";
}

void TestWebDatos::conexion()
{
    QFETCH(QByteArray, respuesta);
    QFETCH(int, estado);
    QFETCH(QString, esperado);
    webpeer::Servidor srv([&](const Pedido&) {
        Respuesta r;
        r.estado = estado;
        r.cuerpo = respuesta;
        return r;
    });
    QVERIFY(srv.inicio());
    Conexion db;
    db.Host = srv.url();
    // Closing after the URL has been read leaves an address that nothing answers.
    if (estado == 0) srv.close();
    QString obtenido;
    try {
        obtenido = db.conecto(parametros_web(kClave)) ? "si" : "no";
    } catch (const data::ErrorBaseDatos& e) {
        obtenido = "excepcion";
        // Whatever the cause, the error text must not repeat the password.
        QVERIFY(!e.mensaje().contains(kClave));
    }
    QCOMPARE(obtenido, esperado);
    // In every row, including those where conecto returned true, conectada() reports false
    // afterwards.
    QVERIFY(!db.conectada());
}

void TestWebDatos::preparo_servicio(webpeer::ServicioDatos& s)
{
    const QString raiz = testsupport::source_dir();
    // The schema script comes before the demo data script so the tables exist when their rows are
    // inserted.
    s.cargo({raiz + "/db/schema/aduana/10_paises.sql", raiz + "/db/demo/aduana/10_paises.sql"});
}

// A connection on the web engine runs a real table through the service, over plain HTTP.
void TestWebDatos::extremo_a_extremo_http()
{
    // Starting from a fresh file keeps rows from an earlier run, such as the one inserted below
    // with codigo 384, out of this run.
    QFile::remove(testsupport::work_dir() + "/http.db");
    webpeer::ServicioDatos servicio(testsupport::work_dir() + "/http.db", "ADUANA", "web", kClave);
    preparo_servicio(servicio);
    webpeer::Servidor srv([&](const Pedido& p) { return servicio(p); });
    QVERIFY(srv.inicio());
    // The Conexion objects below never set Host; they take this setting, as the QCOMPARE on
    // db.Host shows.
    util::escribo_registro(QStringLiteral("WEBDATA_URL"), srv.url());

    Conexion mala;
    // A wrong password makes conecto return false; the service still records that request as its
    // first body.
    QVERIFY(!mala.conecto(parametros_web(QStringLiteral("otra"))));
    Conexion db;
    QCOMPARE(db.Host, srv.url());
    QVERIFY(db.conecto(parametros_web(kClave)));
    QCOMPARE(db.tipo, data::Acceso::Web);

    Consulta q(&db);
    q.SQL() << "select codigo, nombre, region, codigo_latu from DUA00007"
            << "where nombre = " + q.StrQuoted(QStringLiteral("ESPAÑA"));
    q.Open();
    QVERIFY(q.Active() && !q.Eof());
    // The service receives each SQL line followed by CR LF, decoded back to plain text with the
    // accented letter intact.
    QCOMPARE(servicio.sentencias.last(),
             QStringLiteral("select codigo, nombre, region, codigo_latu from DUA00007\r\n"
                            "where nombre = 'ESPAÑA'\r\n"));
    // Field names match regardless of case.
    QCOMPARE(q.FieldByName("CODIGO").AsInteger(), 724);
    QCOMPARE(q.FieldByName("nombre").AsString(), QStringLiteral("ESPAÑA"));
    QCOMPARE(q.FieldByName("region").AsInteger(), 0);
    QCOMPARE(q.RecordCount(), 1);
    q.Next();
    QVERIFY(q.Eof());
    // Asking for a field the result lacks throws.
    QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, q.FieldByName("no_esta"));

    q.Close();
    // Close empties the rows, so RecordCount drops to 0.
    QCOMPARE(q.RecordCount(), 0);
    q.SQL().clear();
    q.SQL() << "select codigo from DUA00007 order by codigo";
    q.Open();
    QList<int> codigos;
    for (; !q.Eof(); q.Next())
        codigos << q.FieldByName("codigo").AsInteger();
    // The same rows as the service's own database holds.
    QList<int> esperados;
    {
        // The block scope destroys the database handle and the query before removeDatabase runs;
        // Qt warns when a connection is removed while still in use.
        QSqlDatabase directa =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("directa"));
        directa.setDatabaseName(testsupport::work_dir() + "/http.db");
        QVERIFY(directa.open());
        QSqlQuery d(directa);
        QVERIFY(d.exec(QStringLiteral("select codigo from DUA00007 order by codigo")));
        while (d.next())
            esperados << d.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("directa"));
    // More than ten rows, so the comparison covers more than a single record.
    QVERIFY(esperados.size() > 10);
    QCOMPARE(codigos, esperados);
    QCOMPARE(q.RecordCount(), esperados.size());

    // An apostrophe, a '+' and a '$' together: each one is a character the quoting or the encoding
    // treats specially, and the round trip below must return the name unchanged.
    const QString nombre = QStringLiteral("CÔTE D'IVOIRE + 1 $");
    q.Close();
    q.SQL().clear();
    q.SQL() << "insert into DUA00007 (codigo, nombre, desde, hasta, region)"
            << "values (384, " + q.StrQuoted(nombre) + ", '20000101', '20400101', 0)";
    // ExecSQL reports the number of affected rows as text.
    QCOMPARE(q.ExecSQL(), QStringLiteral("Filas: 1"));
    q.SQL().clear();
    q.SQL() << "select nombre, codigo_latu from DUA00007 where codigo = 384";
    q.Open();
    QCOMPARE(q.FieldByName("nombre").AsString(), nombre);
    // A column left out of the insert reads back as null.
    QVERIFY(q.FieldByName("codigo_latu").IsNull());
    q.Close();

    // Refused here: the service never sees it.
    testsupport::ErrorRecorder errores;
    // The count taken before the statement lets the final check show that nothing new reached the
    // service.
    const int enviadas = servicio.sentencias.size();
    q.SQL().clear();
    q.SQL() << "UPDATE DUA00007 set region = 5";
    // An UPDATE with no where clause is refused on the client: ExecSQL returns an empty string and
    // reports the error through the recorder instead of throwing.
    QCOMPARE(q.ExecSQL(), QString());
    QCOMPARE(errores.shown.size(), 1);
    QVERIFY(errores.shown[0].contains("Falta el where en la consulta"));
    QCOMPARE(servicio.sentencias.size(), enviadas);

    // The service's refusal reaches the caller with the statement.
    q.SQL().clear();
    q.SQL() << "select * from NO_EXISTE";
    // An error from the service database comes back as ErrorBaseDatos, carrying the database's own
    // message and the statement without its trailing line break.
    try {
        q.Open();
        QFAIL("opened a missing table");
    } catch (const data::ErrorBaseDatos& e) {
        QVERIFY2(e.mensaje().contains("no such table"), qPrintable(e.mensaje()));
        QCOMPARE(e.sentencia(), QStringLiteral("select * from NO_EXISTE"));
    }
    // A failed Open leaves the query inactive.
    QVERIFY(!q.Active());
    // Every request after the first carries the password with '&', '<' and '>' turned into
    // entities.
    for (const QByteArray& cuerpo : servicio.cuerpos.mid(1)) // the first carried the wrong password
        QVERIFY(cuerpo.contains("<Password>cl&amp;ve&lt;1&gt;</Password>"));
}

// The same over HTTPS: a certificate nobody trusts is refused; trusted through the setting it works.
void TestWebDatos::extremo_a_extremo_https()
{
    QString cert, clave;
    // Writes a certificate and key into the work directory and returns their paths.
    QVERIFY(webpeer::creo_certificado(testsupport::work_dir(), &cert, &clave));
    QFile fc(cert), fk(clave);
    QVERIFY(fc.open(QIODevice::ReadOnly) && fk.open(QIODevice::ReadOnly));
    QFile::remove(testsupport::work_dir() + "/https.db");
    webpeer::ServicioDatos servicio(testsupport::work_dir() + "/https.db", "ADUANA", "web", kClave);
    preparo_servicio(servicio);
    webpeer::Servidor srv([&](const Pedido& p) { return servicio(p); });
    // TLS must be configured before inicio so the server listens with https.
    srv.tls(QSslCertificate(&fc), QSslKey(&fk, QSsl::Rsa));
    QVERIFY(srv.inicio());
    util::escribo_registro(QStringLiteral("WEBDATA_URL"), srv.url());
    QVERIFY(srv.url().startsWith("https://"));

    Conexion sin_confianza;
    // An untrusted certificate makes conecto throw rather than return false.
    QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, sin_confianza.conecto(parametros_web(kClave)));
    // No request reached the handler, so the rejection happened before any HTTP exchange.
    QCOMPARE(srv.atendidos(), 0);

    // Adding the server's own certificate as an extra authority makes the same URL acceptable.
    util::escribo_registro(QStringLiteral("HTTPS_CA_EXTRA"), cert);
    Conexion db;
    QVERIFY(db.conecto(parametros_web(kClave)));
    Consulta q(&db);
    q.SQL() << "select nombre from DUA00007 where region = 1 order by nombre";
    q.Open();
    QStringList nombres;
    for (; !q.Eof(); q.Next())
        nombres << q.FieldByName("nombre").AsString();
    QCOMPARE(nombres, (QStringList{"ARGENTINA", "BRASIL", "PARAGUAY", "URUGUAY"}));
}

QTEST_GUILESS_MAIN(TestWebDatos)
#include "test_webdatos.moc"
