/*
 * Text conversions with no shared state: each function returns a new text. reemplazo_tabla is the
 * ordered pair replacer behind codifico_xml and limpio_texto. byte_ansi and kAnsi80 give the
 * Windows-1252 mapping in both directions, and a_ansi, de_ansi and reduzco_a_ansi are built on
 * them. The surrogate helpers make sure that cut or repaired text holds only whole UTF-16 pairs.
 */
#include "util/textos.h"

#include <QStringList>

#include <algorithm>

namespace util
{

namespace
{

// U+0080..U+009F and everything above U+00FF are not in this set, so codifico_html passes them
// through unchanged.
bool en_tabla_html(char16_t c)
{
    return c == u'$' || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
}

// Unicode of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1 controls
// of the same number, as the system's own conversion does.
constexpr char16_t kAnsi80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character in the code page; -1 when it has none.
int byte_ansi(char32_t c)
{
    // ASCII and U+00A0..U+00FF keep their own number as their byte. Any other character is looked
    // up in kAnsi80, where a match at index i gives byte 0x80+i; a character found in neither
    // gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kAnsi80[i] == c) return 0x80 + i;
    return -1;
}

} // namespace

QString codifico_html(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t c = ch.unicode();
        // The number is padded to three decimal digits: "$" (36) becomes "&#036;" and U+00E9 (233)
        // becomes "&#233;".
        if (en_tabla_html(c))
            out += QStringLiteral("&#%1;").arg(int(c), 3, 10, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

QString reemplazo_tabla(const QString& texto,
                        std::initializer_list<std::pair<QStringView, QStringView>> pares)
{
    QString t = texto;
    // The pairs apply one after another to the result so far, so a later pair also sees text that
    // an earlier pair produced.
    for (const auto& [viejo, nuevo] : pares)
        t.replace(viejo.toString(), nuevo.toString());
    return t;
}

QString codifico_xml(const QString& texto)
{
    // "&" is replaced first so that the "&" of the entities added afterwards is not escaped again.
    // Trimming comes after the line breaks are gone.
    return reemplazo_tabla(texto, {{u"&", u"&amp;"},
                                   {u"\"", u"&quot;"},
                                   {u"<", u"&lt;"},
                                   {u">", u"&gt;"},
                                   {u"'", u"&apos;"},
                                   {u"\r", u""},
                                   {u"\n", u""}})
        .trimmed();
}

QString cuento(qsizetype n, const QString& singular, const QString& plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString limpio_texto(const QString& texto, int largo)
{
    // Order matters: the lone U+00C3 goes only after the pairs that begin with it.
    QString t = reemplazo_tabla(texto, {
                                           {u"&", u"&amp;"},
                                           {u"<", u""},
                                           {u">", u""},
                                           {u"\u00C1", u"A"},
                                           {u"\u00C9", u"E"},
                                           {u"\u00CD", u"I"},
                                           {u"\u00D3", u"O"},
                                           {u"\u00DA", u"U"},
                                           {u"\u00E1", u"a"},
                                           {u"\u00E9", u"e"},
                                           {u"\u00ED", u"i"},
                                           {u"\u00F3", u"o"},
                                           {u"\u00FA", u"u"},
                                           {u"\u00D1", u"N"},
                                           {u"\u00F1", u"n"},
                                           {u"\u00C3\u00B1", u"n"},
                                           {u"\u00C3\u00B3", u"o"},
                                           {u"\u00C3\u00AD", u"i"},
                                           {u"\u00C3\u2018", u"N"},
                                           {u"\n", u""},
                                           {u"\r", u""},
                                           {u"\u00C3", u"A"},
                                           {u"\u0081", u""},
                                       });
    // "&" becomes "&amp;" while "<" and ">" are dropped. The cut comes before the trim, so the
    // result can be shorter than largo; a largo of 0 or below keeps the whole text.
    if (largo > 0) t = t.left(largo);
    return t.trimmed();
}

QString reemplazo_texto(const QString& texto, const QString& viejo, const QString& nuevo,
                        OpcionesReemplazo opciones)
{
    // With an empty viejo, indexOf would match at the same position forever, so the text is
    // returned as given.
    if (viejo.isEmpty()) return texto;
    const Qt::CaseSensitivity cs = (opciones & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    qsizetype desde = 0;
    while (true) {
        const qsizetype i = texto.indexOf(viejo, desde, cs);
        if (i < 0) break;
        out += QStringView(texto).mid(desde, i - desde);
        out += nuevo;
        // The search resumes after the match in texto, not in out, so nuevo is never scanned:
        // "aXbx" with viejo "x", nuevo "-" and rfReplaceAll|rfIgnoreCase gives "a-b-".
        desde = i + viejo.size();
        if (!(opciones & rfReplaceAll)) break;
    }
    out += QStringView(texto).mid(desde);
    return out;
}

QString campo_n(const QString& texto, int n, QChar separador, bool recorto)
{
    if (texto.isEmpty() || n < 1) return {};
    QString t = texto;
    bool comillas = false;
    // Separators outside double quotes become "|" so that one split serves both, which is why a
    // "|" already in the text splits too. For a,"b,c",d with separador "," the line becomes
    // a|"b,c"|d, and field 2 is b,c once its quotes are removed.
    for (QChar& c : t) {
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (!comillas && c == separador)
            c = QLatin1Char('|');
    }
    const QStringList piezas = t.split(QLatin1Char('|'));
    if (n > piezas.size()) return {};
    QString r = piezas.at(n - 1);
    r.remove(QLatin1Char('"'));
    return recorto ? r.trimmed() : r;
}

double redondeo(int n, double x)
{
    // The rounding is that of QString::number's fixed notation, and a negative n counts as 0:
    // redondeo(2, 3.14159) is 3.14 and redondeo(-1, 2.7) is 3.
    return QString::number(x, 'f', qMax(0, n)).toDouble();
}

QString codifico_url(const QString& texto)
{
    static const QByteArray quedan = QByteArrayLiteral("!$'()*-.@_");
    QString out;
    const QByteArray utf8 = texto.toUtf8();
    // Each UTF-8 byte is judged alone: "é" (bytes C3 A9) becomes "%C3%A9", with upper-case hex
    // digits.
    for (char b : utf8) {
        const uchar c = uchar(b);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            quedan.contains(char(c)))
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += QLatin1Char('+');
        else
            out += QStringLiteral("%%1").arg(int(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString reduzco_a_ansi(const QString& texto)
{
    return de_ansi(a_ansi(texto));
}

QByteArray a_ansi(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    const auto ucs4 = texto.toUcs4(); // one entry per character, surrogate pairs joined
    for (char32_t c : ucs4) {
        const int b = byte_ansi(c);
        // Because the text was joined into code points, a character outside the BMP becomes one
        // "?", not two.
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QString de_ansi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const uchar c = uchar(b);
        // Bytes 0x80..0x9F go through kAnsi80. Every other byte becomes the code point of the same
        // number, as in Windows-1252.
        out += (c >= 0x80 && c <= 0x9F) ? QChar(kAnsi80[c - 0x80]) : QChar(c);
    }
    return out;
}

QString recorto(const QString& texto, int n)
{
    if (n < 0) n = 0;
    if (texto.size() <= n) return texto;
    // For "ab" followed by a surrogate pair and n = 3, the cut would end on the high half, so n
    // drops to 2 and "ab" is returned.
    if (n > 0 && texto.at(n - 1).isHighSurrogate() && texto.at(n).isLowSurrogate()) --n;
    return texto.left(n);
}

bool utf16_bien_formado(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (!c.isSurrogate()) continue;
        // The text fails on a low half that comes first, or on a high half that is last or not
        // followed by a low half. A valid pair is stepped over as one.
        if (!c.isHighSurrogate() || i + 1 >= texto.size() || !texto.at(i + 1).isLowSurrogate()) return false;
        ++i;
    }
    return true;
}

QString reparo_utf16(const QString& texto)
{
    // Well-formed text comes back as it came. Otherwise each unpaired half becomes U+FFFD on its
    // own, and valid pairs stay.
    if (utf16_bien_formado(texto)) return texto;
    QString out = texto;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!out.at(i).isSurrogate()) continue;
        if (out.at(i).isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString escapo_controles(const QString& texto, bool conservo_lineas)
{
    const auto control = [&](QChar c) {
        const char16_t u = c.unicode();
        if (conservo_lineas && (u == u'\n' || u == u'\t')) return false;
        // A carriage return is escaped even with conservo_lineas; only "\n" and "\t" are kept.
        return u < 0x20 || (u >= 0x7F && u < 0xA0);
    };
    if (std::none_of(texto.cbegin(), texto.cend(), control)) return texto;
    QString out;
    out.reserve(texto.size() + 8);
    // Every escaped code is below 0xA0, so two hex digits hold it: ESC (0x1B) becomes "\x1B".
    for (QChar c : texto) {
        if (control(c))
            out += QLatin1String("\\x") +
                   QString::number(int(c.unicode()), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace util
