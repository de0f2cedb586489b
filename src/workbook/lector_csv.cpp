// CSV: one worksheet named after the file. Comma or semicolon, whichever the first line uses
// more; UTF-8 (with or without byte order mark), else Latin-1. Quoted fields may hold separators,
// doubled quotes and line breaks.
#include "workbook/armado.h"

#include <QStringDecoder>

namespace workbook
{

namespace
{

bool es_utf8(const QByteArray& d)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = dec.decode(d); // decoding happens on conversion
    return !dec.hasError();
}

// Which separator the first record uses (quoted text aside).
QChar separador(QStringView s)
{
    qsizetype comas = 0, puntos_y_coma = 0;
    bool comillas = false;
    for (QChar c : s) {
        if (c == u'"')
            comillas = !comillas;
        else if (!comillas && (c == u'\n' || c == u'\r'))
            break;
        else if (!comillas && c == u',')
            ++comas;
        else if (!comillas && c == u';')
            ++puntos_y_coma;
    }
    return puntos_y_coma > comas ? QLatin1Char(';') : QLatin1Char(',');
}

// A field that a spreadsheet opening the file takes as a number: digits with an optional sign and
// at most one decimal separator, the one the file's separator leaves free ("." beside commas, ","
// beside semicolons). Leading zeros ("00123", an article code) keep the field as text.
bool numero_csv(QStringView f, QChar sep, double* v)
{
    const QChar decimal = sep == u';' ? QLatin1Char(',') : QLatin1Char('.');
    qsizetype i = (f.startsWith(u'-') || f.startsWith(u'+')) ? 1 : 0;
    const qsizetype inicio = i;
    int digitos = 0, decimales = 0;
    bool punto = false;
    for (; i < f.size(); ++i) {
        if (f[i].isDigit() && f[i].unicode() < 128) {
            ++digitos;
        } else if (f[i] == decimal && !punto) {
            punto = true;
            if (digitos == 0) return false;
        } else {
            return false;
        }
        if (punto && f[i] != decimal) ++decimales;
    }
    if (digitos == 0 || digitos > 17 || (punto && decimales == 0)) return false;
    if (f.size() - inicio > 1 && f[inicio] == u'0' && f[inicio + 1] != decimal) return false;
    QString s = f.toString();
    s.replace(decimal, QLatin1Char('.'));
    return numero_xml(s, v);
}

} // namespace

std::unique_ptr<Libro> abro_csv(const QByteArray& datos, const QString& nombre)
{
    QByteArray d = datos;
    const bool bom = d.startsWith("\xEF\xBB\xBF");
    if (bom) d.remove(0, 3);
    // Anything with control characters other than tab and line ends is no text file.
    for (qsizetype i = 0; i < std::min<qsizetype>(d.size(), 1 << 20); ++i) {
        const uchar c = uchar(d[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            throw ErrorLibro(
                QStringLiteral("El archivo no es un libro de cálculo (ni Excel, ni OpenDocument, "
                               "ni texto CSV)."));
    }
    const QString s = (bom || es_utf8(d)) ? QString::fromUtf8(d) : QString::fromLatin1(d);
    const QStringView t = QStringView(s).trimmed();
    if (t.startsWith(u'<') || t.startsWith(u'{'))
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro de cálculo (es un documento XML, HTML o JSON, "
                           "no CSV)."));
    const QChar sep = separador(s);

    ArmadoHoja armado(nombre, {});
    int fila = 1, columna = 1;
    QString campo;
    bool comillas = false, citado = false;
    auto cierro_campo = [&] {
        double v = 0;
        if (!citado && numero_csv(campo, sep, &v))
            armado.numero(fila, columna, v);
        else
            armado.texto(fila, columna, campo);
        campo.clear();
        citado = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (comillas) {
            if (c == u'"') {
                if (i + 1 < s.size() && s[i + 1] == u'"') {
                    campo += c;
                    ++i;
                } else {
                    comillas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == u'"' && campo.isEmpty() && !citado) {
            comillas = citado = true;
        } else if (c == sep) {
            cierro_campo();
            ++columna;
        } else if (c == u'\n' || c == u'\r') {
            cierro_campo();
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            ++fila;
            columna = 1;
        } else {
            campo += c;
        }
    }
    if (comillas)
        throw ErrorLibro(
            QStringLiteral("El archivo CSV está cortado: un texto entre comillas no se cierra."));
    cierro_campo();
    auto libro = std::make_unique<LibroLeido>();
    libro->agrego(armado.termino());
    return libro;
}

} // namespace workbook
