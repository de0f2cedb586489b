// CSV: one worksheet named after the file. Comma, semicolon or tab, whichever the first records
// use (see formato_de); UTF-8, UTF-16 or UTF-32 by their byte order mark, else UTF-8 when the bytes
// are UTF-8, else Windows-1252 (what a spreadsheet writes in a Western-European locale). Quoted
// fields may hold separators, doubled quotes and line breaks.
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

// Windows-1252 differs from Latin-1 only in 0x80-0x9F: the euro sign, curly quotes, dashes... The
// five bytes it leaves undefined keep their Latin-1 meaning, as Windows itself reads them.
QString de_windows_1252(const QByteArray& d)
{
    static constexpr char16_t C1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s(d.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < d.size(); ++i) {
        const uchar c = uchar(d[i]);
        out[i] = c >= 0x80 && c < 0xA0 ? C1[c - 0x80] : char16_t(c);
    }
    return s;
}

// UTF-16 or UTF-32 text, unit by unit in either byte order; false for a unit cut short or a code
// point past Unicode. A surrogate out of its pair becomes U+FFFD, as a broken UTF-8 character does.
bool de_unicode(QByteArrayView b, int ancho, bool grande, QString* s)
{
    if (b.size() % ancho != 0) return false;
    s->reserve(b.size() / ancho);
    const auto* u = reinterpret_cast<const uchar*>(b.data());
    for (qsizetype i = 0; i < b.size(); i += ancho) {
        char32_t c = 0;
        for (int k = 0; k < ancho; ++k)
            c |= char32_t(u[i + k]) << (8 * (grande ? ancho - 1 - k : k));
        if (ancho == 4 && c >= 0xD800 && c < 0xE000) c = 0xFFFD; // never half of a pair in UTF-32
        if (c > 0x10FFFF) return false;
        if (c >= 0x10000) {
            *s += QChar(QChar::highSurrogate(c));
            *s += QChar(QChar::lowSurrogate(c));
        } else {
            *s += QChar(char16_t(c));
        }
    }
    *s = texto_bien_formado(std::move(*s));
    return true;
}

// The file's text, by its byte order mark or else by its bytes.
QString texto_de(const QByteArray& d)
{
    struct Marca {
        QByteArrayView bytes;
        int ancho; // bytes a unit; 1 for UTF-8
        bool grande;
        const char* nombre;
    };
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    static const Marca MARCAS[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), 4, false, "UTF-32"},
        {QByteArrayView("\0\0\xFE\xFF", 4), 4, true, "UTF-32"},
        {QByteArrayView("\xEF\xBB\xBF", 3), 1, false, "UTF-8"},
        {QByteArrayView("\xFF\xFE", 2), 2, false, "UTF-16"},
        {QByteArrayView("\xFE\xFF", 2), 2, true, "UTF-16"},
    };
    for (const Marca& m : MARCAS) {
        if (!d.startsWith(m.bytes)) continue;
        const QByteArrayView resto = QByteArrayView(d).sliced(m.bytes.size());
        // A UTF-8 file with its mark reads as before: a stray invalid byte becomes U+FFFD.
        if (m.ancho == 1) return QString::fromUtf8(resto);
        QString s;
        if (!de_unicode(resto, m.ancho, m.grande, &s))
            throw ErrorLibro(QStringLiteral("El archivo de texto empieza con la marca de %1 pero su "
                                            "contenido no es texto %1 válido.")
                                 .arg(QLatin1String(m.nombre)));
        return s;
    }
    return es_utf8(d) ? QString::fromUtf8(d) : de_windows_1252(d);
}

// How the file writes its records: the field separator and the decimal separator of its numbers.
struct Formato {
    QChar separador, decimal;
};

// Of comma, semicolon and tab (outside quotes), the one that the first records (up to twenty
// non-empty ones) each hold the same number of times, the most a record when several do; when
// none does, the one the first record holds most (the records together when it holds none, as a
// title line); on a tie comma, then semicolon. Numbers take "."
// beside commas and "," beside semicolons; beside tabs, whichever the numbers of those records use
// more ("." on a tie).
Formato formato_de(QStringView s)
{
    constexpr int N = 3, MAX_REGISTROS = 20;
    static constexpr char16_t CANDIDATOS[N] = {u',', u';', u'\t'};
    int primero[N] = {}, actual[N] = {}, total[N] = {}, registros = 0;
    bool regular[N] = {true, true, true};
    bool comillas = false, vacio = true;
    qsizetype fin = s.size();
    auto cierro_registro = [&] {
        if (vacio) return;
        for (int k = 0; k < N; ++k) {
            if (registros == 0)
                primero[k] = actual[k];
            else if (actual[k] != primero[k])
                regular[k] = false;
            total[k] += actual[k];
            actual[k] = 0;
        }
        ++registros;
        vacio = true;
    };
    for (qsizetype i = 0; i < s.size() && registros < MAX_REGISTROS; ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            comillas = !comillas;
        } else if (!comillas && (c == u'\n' || c == u'\r')) {
            cierro_registro();
            fin = i;
            continue;
        } else if (!comillas) {
            for (int k = 0; k < N; ++k)
                actual[k] += c == CANDIDATOS[k];
        }
        vacio = false;
        fin = i + 1;
    }
    cierro_registro();
    int elegido = -1;
    for (int k = 0; k < N; ++k)
        if (regular[k] && primero[k] > 0 && (elegido < 0 || primero[k] > primero[elegido])) elegido = k;
    if (elegido < 0) {
        const int* cuenta = primero[0] + primero[1] + primero[2] > 0 ? primero : total;
        elegido = 0;
        for (int k = 1; k < N; ++k)
            if (cuenta[k] > cuenta[elegido]) elegido = k;
    }
    const QChar sep(CANDIDATOS[elegido]);
    if (sep != u'\t') return {sep, sep == u';' ? QLatin1Char(',') : QLatin1Char('.')};
    // Fields of those records written as digits, one "," or "." and digits.
    int con_coma = 0, con_punto = 0;
    qsizetype desde = 0;
    comillas = false;
    for (qsizetype i = 0; i <= fin; ++i) {
        const QChar c = i < fin ? s[i] : QChar(u'\n');
        if (c == u'"') comillas = !comillas;
        if (comillas || (c != u'\t' && c != u'\n' && c != u'\r')) continue;
        QStringView campo = s.sliced(desde, i - desde).trimmed();
        desde = i + 1;
        if (campo.startsWith(u'-')) campo = campo.sliced(1);
        const qsizetype coma = campo.indexOf(u','), punto = campo.indexOf(u'.');
        const qsizetype marca = coma >= 0 ? coma : punto;
        if ((coma >= 0) == (punto >= 0) || marca == 0 || marca == campo.size() - 1) continue;
        bool digitos = true;
        for (qsizetype k = 0; k < campo.size() && digitos; ++k)
            digitos = k == marca || (campo[k] >= u'0' && campo[k] <= u'9');
        if (digitos) ++(coma >= 0 ? con_coma : con_punto);
    }
    return {sep, con_coma > con_punto ? QLatin1Char(',') : QLatin1Char('.')};
}

// A field that a spreadsheet opening the file takes as a number: digits with an optional sign and
// at most one decimal separator, the file's (see formato_de). Leading zeros ("00123", an article code) keep
// the field as text, and so does a field that reads as well with that separator grouping thousands
// ("2,500", one to three digits before three): the reader of the cells decides it, or warns.
bool numero_csv(QStringView f, QChar decimal, double* v)
{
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
    if (punto && decimales == 3 && digitos - decimales <= 3 && f[inicio] != u'0') return false;
    if (f.size() - inicio > 1 && f[inicio] == u'0' && f[inicio + 1] != decimal) return false;
    QString s = f.toString();
    s.replace(decimal, QLatin1Char('.'));
    return numero_xml(s, v);
}

} // namespace

std::unique_ptr<Libro> abro_csv(const QByteArray& datos, const QString& nombre)
{
    const QString s = texto_de(datos);
    // Anything with control characters other than tab and line ends is no text file.
    for (qsizetype i = 0; i < std::min<qsizetype>(s.size(), 1 << 20); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            throw ErrorLibro(
                QStringLiteral("El archivo no es un libro de cálculo (ni Excel, ni OpenDocument, "
                               "ni texto CSV)."));
    }
    const QStringView t = QStringView(s).trimmed();
    if (t.startsWith(u'<') || t.startsWith(u'{'))
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro de cálculo (es un documento XML, HTML o JSON, "
                           "no CSV)."));
    const Formato formato = formato_de(s);
    const QChar sep = formato.separador;

    ArmadoHoja armado(nombre, {});
    int fila = 1, columna = 1;
    QString campo;
    bool comillas = false, citado = false;
    auto cierro_campo = [&] {
        double v = 0;
        if (!citado && numero_csv(campo, formato.decimal, &v))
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
