/*
 * Writes rows of texts as a one-sheet .xlsx or as a semicolon-separated CSV. escribo_xlsx builds
 * every package part in memory, zips them with libzip into a temporary file and renames that file
 * over the target. hoja_xml turns each row into cells, using es_numero to choose between a number
 * and an inline string, and xml to escape text. escribo_csv first passes every cell through
 * celda_inerte, then joins the rows with texto_separado.
 */
#include "workbook/escritura.h"

#include "util/archivos.h"
#include "workbook/libro.h"

#include <QFile>
#include <QRegularExpression>
#include <zip.h>

namespace workbook
{

namespace
{

// A text as XML 1.0 takes it: markup escaped, control characters it cannot hold left out.
QString xml(const QString& t)
{
    // The double quote is escaped as well, because the sheet name goes inside an attribute.
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        switch (u) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// "A", "B", ..., "Z", "AA" ...
QString columna(int c)
{
    // c is zero-based and is made one-based for bijective base 26. For example, c=27 becomes 28,
    // giving 'B' and then 1, giving 'A': "AB". c=25 gives "Z".
    QString s;
    for (++c; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

bool es_numero(const QString& t)
{
    // Fifteen digits at most, so the value is exact in a double. A leading zero ("007"), a sign or
    // a decimal point keeps the text a string. "0" alone passes.
    if (t.isEmpty() || t.size() > 15 || (t.size() > 1 && t.startsWith(QLatin1Char('0')))) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Rows get r = index+1 and each cell a reference such as B3. Empty strings write no cell. Texts
// are inline strings, so no shared-strings part is needed, and xml:space="preserve" keeps their
// edge spaces.
QByteArray hoja_xml(const QVector<QStringList>& filas)
{
    QString s =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<sheetData>");
    for (int r = 0; r < filas.size(); ++r) {
        s += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < filas[r].size(); ++c) {
            const QString& v = filas[r][c];
            const QString ref = columna(c) + QString::number(r + 1);
            if (v.isEmpty()) continue;
            if (es_numero(v))
                s += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, v);
            else
                s += QStringLiteral(
                         "<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                         .arg(ref, xml(v));
        }
        s += QStringLiteral("</row>");
    }
    s += QStringLiteral("</sheetData></worksheet>");
    return s.toUtf8();
}

} // namespace

void escribo_xlsx(const QString& path, const QString& hoja, const QVector<QStringList>& filas)
{
    // Excel's limits on a worksheet's name: 31 characters, none of []:*?/\.
    QString nombre = hoja.left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        nombre.replace(c, QLatin1Char('_'));
    // An empty or all-blank name falls back to "Hoja1".
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("Hoja1");
    // Five parts: the content types, the package's link to the workbook, the workbook naming its
    // one sheet, that sheet's link, and the sheet itself. Only the name and the rows vary.
    const QList<QPair<const char*, QByteArray>> partes = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"" +
          xml(nombre) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
             .toUtf8()},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", hoja_xml(filas)},
    };
    // A failure leaves no half-written package at path. A leftover from an earlier run is removed
    // first.
    const QString temporal = path + QStringLiteral(".parcial");
    QFile::remove(temporal);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw ErrorLibro(QStringLiteral("No se pudo crear %1").arg(path));
    for (const auto& [nombre_parte, datos] : partes) {
        // Flag 0 means libzip never frees these bytes. A source that zip_file_add rejected still
        // belongs to the caller, so it is freed here. zip_discard then drops the archive
        // unwritten.
        zip_source_t* src = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        if (!src || zip_file_add(z, nombre_parte, src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            QFile::remove(temporal);
            throw ErrorLibro(QStringLiteral("No se pudo escribir %1").arg(path));
        }
    }
    // The buffers live in `partes` until the package is closed.
    if (zip_close(z) != 0) {
        // Copied before zip_discard, which frees z.
        const QString por_que = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        QFile::remove(temporal);
        throw ErrorLibro(QStringLiteral("No se pudo escribir %1: %2").arg(path, por_que));
    }
    // QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::rename(temporal, path)) {
        QFile::remove(temporal);
        throw ErrorLibro(QStringLiteral("No se pudo escribir %1").arg(path));
    }
}

QString celda_inerte(const QString& v)
{
    static const QRegularExpression numero(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)*$"));
    // Only a value starting with = + - @ tab or CR is changed, unless numero matches it. For
    // example, "-12,5" and "+1.000,50" stay as they are, "=SUM(A1)" becomes "'=SUM(A1)", and "-"
    // alone becomes "'-".
    if (v.isEmpty() || !QStringLiteral("=+-@\t\r").contains(v.front()) || numero.match(v).hasMatch())
        return v;
    return QLatin1Char('\'') + v;
}

QByteArray texto_separado(const QVector<QStringList>& filas, QChar separador, bool con_bom)
{
    QString t;
    for (const QStringList& fila : filas) {
        QStringList campos;
        for (const QString& v : fila) {
            // A field holding the separator, a quote or a line break is quoted, with inner quotes
            // doubled: a"b becomes "a""b".
            if (v.contains(separador) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
                v.contains(QLatin1Char('\r')))
                campos << QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"');
            else
                campos << v;
        }
        t += campos.join(separador) + QStringLiteral("\r\n");
    }
    // EF BB BF is the UTF-8 byte order mark.
    return (con_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + t.toUtf8();
}

void escribo_csv(const QString& path, const QVector<QStringList>& filas)
{
    QVector<QStringList> seguras = filas;
    for (QStringList& fila : seguras)
        for (QString& v : fila)
            v = celda_inerte(v);
    // The helper returns a message, and an empty one means the file was written.
    if (const QString problema =
            util::escribo_archivo_entero(path, texto_separado(seguras, QLatin1Char(';'), true));
        !problema.isEmpty())
        throw ErrorLibro(problema);
}

} // namespace workbook
