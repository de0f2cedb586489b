/*
 * Turns columns and rows into two XML texts and loads one of them back into an in-memory table.
 * EscritorPaqueteDatos gathers columns (agrego_atributo) and rows (AddData); paquete() renders a
 * data packet in the ANSI code page and rowset() renders a rowset document in UTF-8 with a byte
 * order mark, both with CRLF lines. Both build row elements through fila and escapo_valor and
 * raise ErrorReporte for a column type outside the enum. TablaPaquete::LoadFromStream parses a
 * packet into fields, a lower-case name index and rows, and keeps them only once the whole read
 * has succeeded.
 */
#include "report/paquete_datos.h"

#include "util/archivos.h"
#include "util/textos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QXmlStreamReader>

namespace report
{

namespace
{

const QString kDesconocido = QStringLiteral("Tipo de datos desconocido");

// Pairs column c with value c of the record. A record shorter than the column list gives empty
// values: with columns A, B and data {"1"} the result is <ROW A="1" B="" />. Extra values are
// ignored.
QString fila(const QString& inicio, const AtributosPaquete& columnas, const DatosRegistro& r)
{
    QString s = inicio;
    for (int c = 0; c < columnas.size(); ++c)
        s += QLatin1Char(' ') + columnas.at(c).attname + QStringLiteral("=\"") +
             escapo_valor(r.data.value(c)) + QLatin1Char('"');
    return s + QStringLiteral(" />");
}

} // namespace

// Each of the five XML-special characters becomes its entity, so a value fits inside either the
// packet's double-quoted attributes or the rowset's single-quoted ones.
QString escapo_valor(const QString& valor)
{
    return util::reemplazo_tabla(
        valor, {{u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}});
}

void EscritorPaqueteDatos::agrego_atributo(const QString& Name, TipoAtributo AttType, int AttLen)
{
    Attributes.push_back({Name, AttType, AttLen});
}

void EscritorPaqueteDatos::AddData(const QStringList& DataToAdd)
{
    Data.push_back({DataToAdd});
}

QByteArray EscritorPaqueteDatos::paquete() const
{
    QStringList l;
    l << QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>")
      << QStringLiteral("<DATAPACKET Version=\"2.0\">") << QStringLiteral("<METADATA>")
      << QStringLiteral("<FIELDS>");
    for (const AtributoPaquete& a : Attributes) {
        const QString inicio =
            QStringLiteral("<FIELD attrname=\"") + a.attname + QStringLiteral("\" fieldtype=\"");
        switch (a.atttype) {
        case attint:
            l << inicio + QStringLiteral("int\"/>");
            break;
        case attfloat:
            l << inicio + QStringLiteral("float\"/>");
            break;
        case attstring:
            // attlenght becomes the WIDTH that TablaPaquete later reads back as Campo::ancho.
            l << inicio + QStringLiteral("string\" WIDTH=\"%1\"/>").arg(a.attlenght);
            break;
        case attGraphic:
            l << inicio + QStringLiteral("bin.hex\" SUBTYPE=\"Graphics\"/>");
            break;
        // Reached by any TipoAtributo value outside the four named ones. It throws while the lines
        // are still being collected, so no partial packet is returned.
        default:
            throw ErrorReporte(kDesconocido);
        }
    }
    l << QStringLiteral("</FIELDS>") << QStringLiteral("</METADATA>") << QStringLiteral("<ROWDATA>");
    for (const DatosRegistro& r : Data)
        l << fila(QStringLiteral("<ROW"), Attributes, r);
    l << QStringLiteral("</ROWDATA>") << QStringLiteral("</DATAPACKET>");
    // Every line, including the last, ends in CRLF before the text is converted to the ANSI code
    // page.
    return util::a_ansi(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray EscritorPaqueteDatos::rowset() const
{
    QStringList l;
    // A fixed schema header. The empty QString becomes a blank line in the join.
    l << QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'")
      << QStringLiteral("  xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'")
      << QStringLiteral("  xmlns:rs='urn:schemas-microsoft-com:rowset'")
      << QStringLiteral("  xmlns:z='#RowsetSchema'>") << QStringLiteral("<s:Schema id='RowsetSchema'>")
      << QStringLiteral("  <s:ElementType name='row' content='eltOnly' rs:updatable='true'>") << QString();
    for (int i = 0; i < Attributes.size(); ++i) {
        const AtributoPaquete& a = Attributes.at(i);
        QString nombre = a.attname;
        // The name sits inside single quotes, so each quote is doubled. It is used for both name
        // and rs:basecolumn.
        nombre.replace(QLatin1Char('\''), QStringLiteral("''"));
        l << QStringLiteral("    <s:AttributeType name='%1' rs:number='%2' rs:basecolumn='%1'>")
                 .arg(nombre, QString::number(i + 1));
        switch (a.atttype) {
        case attint:
            l << QStringLiteral("    <s:datatype dt:type='int'    dt:maxLength='4' rs:precision='10' "
                                "rs:fixedlength='true'/>");
            break;
        case attfloat:
            l << QStringLiteral("    <s:datatype dt:type='float'  dt:maxLength='8' rs:precision='10' "
                                "rs:fixedlength='true'/>");
            break;
        case attstring:
            l << QStringLiteral("    <s:datatype dt:type='string' dt:maxLength='%1' rs:fixedlength='true'/>")
                     .arg(a.attlenght);
            break;
        case attGraphic:
            l << QStringLiteral(
                "    <s:datatype dt:type='bin.hex' SUBTYPE='Graphics' rs:fixedlength='false'/>");
            break;
        default:
            throw ErrorReporte(kDesconocido);
        }
        l << QStringLiteral("    </s:AttributeType>");
    }
    l << QString() << QStringLiteral("  </s:ElementType>") << QStringLiteral("</s:Schema>")
      << QStringLiteral("<rs:data>");
    for (const DatosRegistro& r : Data)
        l << fila(QStringLiteral("<z:row"), Attributes, r);
    l << QStringLiteral("</rs:data>") << QStringLiteral("</xml>");
    // The three UTF-8 byte order mark bytes go before the UTF-8 text.
    return QByteArray("\xEF\xBB\xBF") + (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString EscritorPaqueteDatos::escribo(QByteArray& MS, const QString& Datos) const
{
    const QByteArray p = paquete(); // raises before the stream is touched
    // MS is replaced by the packet and not appended to.
    MS = p;
    return Datos;
}

QString EscritorPaqueteDatos::escribo_archivo(const QString& filename, const QString& tempdir) const
{
    // Rendered before any path is built, so an unknown column type throws before anything is
    // written.
    const QByteArray contenido = rowset();
    QString ruta;
    if (!tempdir.isEmpty()) {
        // Plain concatenation: tempdir must already end with a separator.
        ruta = tempdir + filename;
    } else {
        // Seeded from the current milliseconds. The name is filename, then a random double printed
        // with 15 significant digits in the current locale, then hhsszzz of the time, then
        // ".ixml".
        QRandomGenerator azar(quint32(QDateTime::currentMSecsSinceEpoch()));
        ruta = QDir::tempPath() + QLatin1Char('/') + filename +
               QLocale().toString(azar.generateDouble(), 'g', 15) +
               QTime::currentTime().toString(QStringLiteral("hhsszzz")) + QStringLiteral(".ixml");
    }
    // The temporary folder may be shared: a link planted at the name must not choose the file written.
    if (const QString problema = util::escribo_archivo_entero(ruta, contenido); !problema.isEmpty())
        throw ErrorReporte(QStringLiteral("No se pudo escribir el archivo: %1").arg(ruta));
    return ruta;
}

void TablaPaquete::Close()
{
    m_activo = false;
    m_campos.clear();
    m_indice.clear();
    m_filas.clear();
}

void TablaPaquete::LoadFromStream(const QByteArray& paquete)
{
    // Cleared first, so after any throw below the table is empty and inactive.
    Close();
    QVector<Campo> campos;
    QHash<QString, int> indice;
    QVector<QStringList> filas;
    QXmlStreamReader x(util::de_ansi(paquete));
    bool en_campos = false, en_filas = false;
    while (!x.atEnd()) {
        x.readNext();
        // A packet declaring a DTD is refused outright.
        if (x.tokenType() == QXmlStreamReader::DTD)
            throw ErrorReporte(QStringLiteral("Paquete de datos invalido: DTD no admitida"));
        if (x.isStartElement()) {
            const auto n = x.name();
            if (n == QLatin1String("FIELDS")) {
                en_campos = true;
            } else if (n == QLatin1String("ROWDATA")) {
                en_filas = true;
            } else if (en_campos && n == QLatin1String("FIELD")) {
                const auto a = x.attributes();
                Campo c{a.value(QLatin1String("attrname")).toString(),
                        a.value(QLatin1String("fieldtype")).toString(),
                        a.value(QLatin1String("WIDTH")).toInt()};
                // "Id" at column 0 followed by "ID" at column 1 leaves "id" mapped to 1.
                indice.insert(c.nombre.toLower(), campos.size()); // the last of equal names wins
                campos.push_back(c);
            } else if (en_filas && n == QLatin1String("ROW")) {
                QStringList valores;
                const auto a = x.attributes();
                // Values follow the field order and are looked up by the exact-case attribute
                // name. A missing attribute yields an empty string, and a ROW seen before any
                // FIELD gets no values.
                for (const Campo& c : campos)
                    valores << a.value(c.nombre).toString();
                filas.push_back(valores);
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("FIELDS"))
                en_campos = false;
            else if (x.name() == QLatin1String("ROWDATA"))
                en_filas = false;
        }
    }
    // Errors are checked once the loop ends. Up to here only the locals have been filled.
    if (x.hasError())
        throw ErrorReporte(QStringLiteral("Paquete de datos invalido: %1").arg(x.errorString()));
    // The locals are committed together, and only then is the table marked active.
    m_campos = campos;
    m_indice = indice;
    m_filas = filas;
    m_activo = true;
}

int TablaPaquete::IndiceCampo(const QString& nombre) const
{
    return m_indice.value(nombre.toLower(), -1);
}

QString TablaPaquete::Valor(int fila, int columna) const
{
    // An out-of-range column, including -1, also yields an empty string through
    // QStringList::value.
    if (fila < 0 || fila >= m_filas.size()) return {};
    return m_filas.at(fila).value(columna);
}

QString TablaPaquete::Valor(int fila, const QString& campo) const
{
    // An unknown field name gives -1, and so an empty value.
    return Valor(fila, IndiceCampo(campo));
}

} // namespace report
