/*
 * Builds the XML request of each web action, posts it through a lazily created HTTPS client and
 * turns a table answer into a TablaWeb. envio chains CreateRequest and Execute, then throws on a
 * transport failure or an HTTP error status. cargo_respuesta_web parses the answer and reads
 * column definitions under Fields, then rows under Data. The xml_ helpers do the element look-ups
 * and conversions, answering empty, 0 or a fixed date instead of failing when an element is
 * missing or malformed.
 */
#include "data/pedido_web.h"

#include "data/consulta.h"
#include "data/error_base_datos.h"
#include "util/cliente_https.h"
#include "util/textos.h"

#include <QBuffer>
#include <QDomDocument>

namespace data
{

namespace
{

// Alias, user and password inside their elements: markup characters as entities, and line
// breaks as character references so the request keeps its seven lines.
QString texto_xml(const QString& v)
{
    return util::reemplazo_tabla(
        v, {{u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}, {u"\r", u"&#13;"}, {u"\n", u"&#10;"}});
}

// The leading number of a text: blanks skipped, an optional sign, digits (and for reals a
// decimal point, more digits and an exponent); the rest is ignored.
QString numero_inicial(const QString& texto, bool real)
{
    const QString t = util::limpio_texto(texto, 0);
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitos = [&](qsizetype desde) {
        qsizetype j = desde;
        while (j < n && t.at(j).isDigit() && t.at(j).unicode() < 128)
            ++j;
        return j;
    };
    while (i < n && t.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype inicio = i;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) ++i;
    qsizetype fin = digitos(i);
    bool hay = fin > i;
    if (real && fin < n && t.at(fin) == QLatin1Char('.')) {
        const qsizetype f2 = digitos(fin + 1);
        // A point counts only with a digit on at least one side: "5." and ".5" are kept, while a
        // lone "." or "+." gives an empty result.
        if (hay || f2 > fin + 1) {
            hay = true;
            fin = f2;
        }
    }
    // The exponent is taken only when digits follow it: " 2.5e3x" gives "2.5e3", "1e" and "1e+"
    // give "1"; with real false, "12.7" stops at "12".
    if (real && hay && fin < n && (t.at(fin) == QLatin1Char('e') || t.at(fin) == QLatin1Char('E'))) {
        qsizetype e = fin + 1;
        if (e < n && (t.at(e) == QLatin1Char('+') || t.at(e) == QLatin1Char('-'))) ++e;
        const qsizetype f3 = digitos(e);
        if (f3 > e) fin = f3;
    }
    return hay ? t.mid(inicio, fin - inicio) : QString();
}

QDomElement hijo_exacto(const QDomNode& node, const QString& name)
{
    // Returns the first child with exactly this name, case included; xml_nodo instead keeps the
    // last match and ignores both case and prefix.
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.nodeName() == name) return e;
    return {};
}

QString texto_de(const QDomElement& e)
{
    // An element with child elements is a container, not a value, so it reads as empty, as does a
    // null element.
    if (e.isNull() || !e.firstChildElement().isNull()) return {};
    return e.text().trimmed();
}

} // namespace

QString palabra_de_accion(AccionWeb accion)
{
    switch (accion) {
    case DbConnect:
        return QStringLiteral("CONNECT");
    case DbActive:
        return QStringLiteral("ACTIVE");
    case DbExecSql:
        return QStringLiteral("EXECSQL");
    }
    return {};
}

QString codifico_sentencia(const QStringList& lineas)
{
    QString t;
    for (const QString& l : lineas)
        t += l + QStringLiteral("\r\n");
    // A CR LF follows every line, the last too: lines "a" and "b" become "a\r\nb\r\n" before the
    // three encodings run, in this order.
    return util::codifico_url(util::reduzco_a_ansi(util::codifico_html(t)));
}

PedidoWeb::PedidoWeb() = default;
PedidoWeb::~PedidoWeb() = default;

util::ClienteHttps& PedidoWeb::Pag()
{
    if (!m_pag) m_pag = std::make_unique<util::ClienteHttps>();
    return *m_pag;
}

void PedidoWeb::CreateRequest(AccionWeb Operacion, QByteArray& Ms) const
{
    const QString crlf = QStringLiteral("\r\n");
    // The action word goes in unescaped because palabra_de_accion only yields fixed ASCII words;
    // the statement is encoded by codifico_sentencia, not texto_xml.
    const QString t = QStringLiteral("<xml>") + crlf +                                                   //
                      QStringLiteral("<Alias>") + texto_xml(Alias) + QStringLiteral("</Alias>") + crlf + //
                      QStringLiteral("<Username>") + texto_xml(UserName) + QStringLiteral("</Username>") +
                      crlf + QStringLiteral("<Password>") + texto_xml(Password) +
                      QStringLiteral("</Password>") + crlf + QStringLiteral("<Action>") +
                      palabra_de_accion(Operacion) + QStringLiteral("</Action>") + crlf +
                      QStringLiteral("<Query>") + codifico_sentencia(Query) + QStringLiteral("</Query>") +
                      crlf + QStringLiteral("</xml>") + crlf;
    Ms = util::a_ansi(t);
}

QString PedidoWeb::Execute(const QByteArray& Ms)
{
    // QBuffer takes a pointer to a non-const array, so Ms is copied; the buffer lives just for the
    // Post call.
    QByteArray copia = Ms;
    QBuffer fuente(&copia);
    fuente.open(QIODevice::ReadOnly);
    return Pag().Post(Host, fuente);
}

QString PedidoWeb::envio(AccionWeb accion)
{
    QByteArray ms;
    CreateRequest(accion, ms);
    const QString answer = Execute(ms);
    // The transport error is checked first, so a transfer that never completed is reported as that
    // failure and not by its status.
    const util::ClienteHttps& pag = Pag();
    if (!pag.UltimoError().isEmpty())
        throw ErrorBaseDatos(QStringLiteral("No se pudo comunicar con el servicio de datos web: ") +
                             pag.UltimoError());
    // Any status outside 200-299, such as 404 or 500, throws with at most the first 500 characters
    // of the trimmed body.
    if (pag.httpRes < 200 || pag.httpRes > 299)
        throw ErrorBaseDatos(QStringLiteral("El servicio de datos web respondio %1: %2")
                                 .arg(pag.httpRes)
                                 .arg(answer.trimmed().left(500)));
    return answer;
}

int TablaWeb::IndiceDe(const QString& nombre) const
{
    for (int i = 0; i < FieldDefs.size(); ++i)
        if (FieldDefs[i].FieldName.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QDomElement xml_nodo(const QDomNode& node, const QString& name)
{
    QDomElement hallado;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.nodeName();
        // A prefixed name such as "ns:Data" is compared by its second ':'-separated field, "Data".
        const QString local = n.contains(QLatin1Char(':')) ? util::campo_n(n, 2, QLatin1Char(':'), false) : n;
        // There is no break, so a later match replaces an earlier one. With no match the element
        // stays null, and loops over its children then run zero times.
        if (local.compare(name, Qt::CaseInsensitive) == 0) hallado = e;
    }
    return hallado;
}

QString xml_texto(const QDomNode& node, const QString& name)
{
    QDomElement e = hijo_exacto(node, name);
    if (e.isNull()) e = xml_nodo(node, name);
    return texto_de(e);
}

qint64 xml_entero(const QDomNode& node, const QString& name)
{
    return numero_inicial(xml_texto(node, name), false).toLongLong();
}

double xml_real(const QDomNode& node, const QString& name)
{
    return numero_inicial(xml_texto(node, name), true).toDouble();
}

QDateTime xml_fecha(const QDomNode& node, const QString& name, const QString& formato)
{
    // Only an exact-name child is read, with no xml_nodo fallback, and only its first 10
    // characters.
    QString t = hijo_exacto(node, name).text().left(10);
    if (formato == QLatin1String("yyyy-MM-dd") || formato == QLatin1String("yyyy/MM/dd"))
        t = t.mid(0, 4) + t.mid(5, 2) + t.mid(8, 2);
    auto parte = [&](int desde, int largo, bool& ok) {
        const QString p = t.mid(desde, largo);
        // A piece that is too short or holds a non-digit clears ok; QDate then also rejects month
        // 13 or a day past the end of its month.
        ok = ok && p.size() == largo;
        for (QChar c : p)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        return p.toInt();
    };
    bool ok = true;
    const int anio = parte(0, 4, ok);
    const int mes = parte(4, 2, ok);
    const int dia = parte(6, 2, ok);
    const QDate d(anio, mes, dia);
    if (!ok || !d.isValid()) return fecha_cero();
    return QDateTime(d, QTime(0, 0));
}

TipoCampo tipo_de_campo(const QString& nombre)
{
    struct Par {
        const char* nombre;
        TipoCampo tipo;
    };
    // "tDate" is the name the service gives date columns.
    static constexpr Par tabla[] = {
        {"ftString", ftString}, {"ftSmallint", ftSmallint}, {"ftInteger", ftInteger},
        {"ftWord", ftWord},     {"ftFloat", ftFloat},       {"ftCurrency", ftCurrency},
        {"tDate", ftDate},      {"ftTime", ftTime},         {"ftDateTime", ftDateTime},
    };
    for (const Par& p : tabla)
        if (nombre == QLatin1String(p.nombre)) return p.tipo;
    return ftString;
}

QDomDocument documento_de_respuesta(const QString& answer)
{
    QDomDocument xml;
    QString error;
    int linea = 0;
    if (!xml.setContent(answer, &error, &linea))
        throw ErrorBaseDatos(
            QStringLiteral("La respuesta del servicio de datos web no es XML valido: %1 (linea %2)")
                .arg(error, QString::number(linea)));
    return xml;
}

void cargo_respuesta_web(const QString& answer, TablaWeb& tabla)
{
    // Close also empties the rows, and FieldDefs is cleared before parsing, so an answer that is
    // not XML leaves the table closed and empty.
    tabla.Close();
    tabla.FieldDefs.clear();
    const QDomDocument xml = documento_de_respuesta(answer);
    const QDomElement raiz = xml.documentElement();
    const QDomElement campos = xml_nodo(raiz, QStringLiteral("Fields"));
    for (QDomElement c = campos.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tabla.FieldDefs.push_back({xml_texto(c, QStringLiteral("FieldName")),
                                   tipo_de_campo(xml_texto(c, QStringLiteral("FieldType"))),
                                   int(xml_entero(c, QStringLiteral("FieldSize")))});
    tabla.Open();
    const QString kValor = QStringLiteral("FieldValue");
    const QDomElement datos = xml_nodo(raiz, QStringLiteral("Data"));
    for (QDomElement fila = datos.firstChildElement(); !fila.isNull(); fila = fila.nextSiblingElement()) {
        // Each row starts with one null per column, so a column the row omits stays null. A
        // FieldName not among the columns is skipped, and a repeated one keeps its last value.
        QVector<QVariant> valores(tabla.FieldDefs.size());
        for (QDomElement v = fila.firstChildElement(); !v.isNull(); v = v.nextSiblingElement()) {
            const int col = tabla.IndiceDe(xml_texto(v, QStringLiteral("FieldName")));
            if (col < 0) continue;
            switch (tabla.FieldDefs[col].DataType) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
                valores[col] = QVariant::fromValue<qlonglong>(xml_entero(v, kValor));
                break;
            case ftFloat:
            case ftCurrency:
                valores[col] = xml_real(v, kValor);
                break;
            case ftDate:
            case ftTime:
            case ftDateTime:
                // Date and time columns are always read as yyyyMMdd, whatever the layout of the
                // answer.
                valores[col] = xml_fecha(v, kValor, QStringLiteral("yyyyMMdd"));
                break;
            default:
                valores[col] = xml_texto(v, kValor);
                break;
            }
        }
        tabla.Filas.push_back(valores);
    }
}

} // namespace data
