/*
 * Table-driven checks of the text helpers the program uses to escape, clean, split, round, encode
 * and cut text, and to read a list's code. Each _data function lists rows that QTest feeds one at
 * a time into the function of the same name. That function fetches the columns, calls the helper
 * once and compares, so a new case needs only a new row. Tests without a _data function check a
 * whole range of input or a few fixed cases directly.
 */
#include "data/listas.h"
#include "util/textos.h"

#include <QtTest>

using namespace util;

class TestTextos : public QObject
{
    Q_OBJECT
private slots:
    void tabla_de_entidades();
    void codifico_html_ejemplo();
    void codifico_xml_data();
    void codifico_xml();
    void limpio_texto_data();
    void limpio_texto();
    void reemplazo_texto_data();
    void reemplazo_texto();
    void campo_n_data();
    void campo_n();
    void redondeo_data();
    void redondeo();
    void codifico_url_data();
    void codifico_url();
    void pagina_ansi();
    void codigo_de_combo();
    void cuento_data();
    void cuento();
    void texto_mal_formado_data();
    void texto_mal_formado();
    void controles_escapados();
};

void TestTextos::cuento_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("texto");
    // Only exactly one takes the singular; zero and two take the plural.
    QTest::newRow("one") << 1 << "1 línea";
    QTest::newRow("none") << 0 << "0 líneas";
    QTest::newRow("two") << 2 << "2 líneas";
}

void TestTextos::cuento()
{
    QFETCH(int, n);
    QTEST(util::cuento(n, QStringLiteral("línea"), QStringLiteral("líneas")), "texto");
}

// Every character up to U+017F: exactly "$" and U+00A0..U+00FF less the soft hyphen become
// three-digit references.
void TestTextos::tabla_de_entidades()
{
    int reemplazados = 0;
    // Running up to U+017F also covers the characters just past the table, which must pass
    // unchanged.
    for (int c = 0; c <= 0x17F; ++c) {
        const QString s{QChar(char16_t(c))};
        const bool en_tabla = c == '$' || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
        // Each reference is three decimal digits, zero-padded: $ (36) gives &#036; and ñ (241)
        // gives &#241;.
        const QString esperado = en_tabla ? QStringLiteral("&#%1;").arg(c, 3, 10, QLatin1Char('0')) : s;
        QCOMPARE(codifico_html(s), esperado);
        reemplazados += en_tabla;
    }
    // The count is 96: the $ plus the 95 characters from U+00A0 to U+00FF without the soft hyphen.
    QCOMPARE(reemplazados, 96);
}

void TestTextos::codifico_html_ejemplo()
{
    // Only the table's characters change: <, >, & and both quotes pass through, unlike in
    // codifico_xml.
    QCOMPARE(codifico_html(QStringLiteral("Año 2024: $5 <a href=\"x\"> & 'b'")),
             QStringLiteral("A&#241;o 2024: &#036;5 <a href=\"x\"> & 'b'"));
}

void TestTextos::codifico_xml_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("anchor") << "<a href='x'>y</a>"
                            << "&lt;a href=&apos;x&apos;&gt;y&lt;/a&gt;";
    // Escaping is not idempotent: an existing &amp; becomes &amp;amp;.
    QTest::newRow("amp again") << "a &amp; b"
                               << "a &amp;amp; b";
    QTest::newRow("quotes") << "\"q\""
                            << "&quot;q&quot;";
    // CR and LF are removed rather than turned into blanks, and blanks at both ends are trimmed.
    QTest::newRow("breaks and blanks") << "  uno\r\ndos\n "
                                       << "unodos";
}

void TestTextos::codifico_xml()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(util::codifico_xml(texto), esperado);
}

void TestTextos::limpio_texto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("accents") << "Canción ÑANDÚ" << 0 << "Cancion NANDU";
    QTest::newRow("all folds") << "ÁÉÍÓÚáéíóúÑñ" << 0 << "AEIOUaeiouNn";
    // UTF-8 bytes that were read as single characters are recognised as one accented letter and
    // folded.
    QTest::newRow("utf8 ñ as bytes") << QString::fromUtf16(u"Espa\u00C3\u00B1a") << 0 << "Espana";
    QTest::newRow("utf8 ó í Ñ as bytes")
        << QString::fromUtf16(u"Le\u00C3\u00B3n M\u00C3\u00ADa \u00C3\u2018") << 0 << "Leon Mia N";
    QTest::newRow("utf8 Á as bytes") << QString::fromUtf16(u"\u00C3\u0081rbol") << 0 << "Arbol";
    // < and > are removed outright, which leaves the blanks on both sides, while & is escaped.
    QTest::newRow("angle brackets vanish") << "a < b > c" << 0 << "a  b  c";
    QTest::newRow("ampersand") << "A&B" << 0 << "A&amp;B";
    QTest::newRow("line breaks") << "uno\r\ndos" << 0 << "unodos";
    // The cut comes before the trim: "  abcdef" cut to 3 is "  a", which trims to "a".
    QTest::newRow("cut then trim") << "  abcdef" << 3 << "a";
    QTest::newRow("cut") << "abcdef " << 4 << "abcd";
}

void TestTextos::limpio_texto()
{
    QFETCH(QString, texto);
    QFETCH(int, largo);
    QFETCH(QString, esperado);
    QCOMPARE(util::limpio_texto(texto, largo), esperado);
}

void TestTextos::reemplazo_texto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("viejo");
    QTest::addColumn<QString>("nuevo");
    QTest::addColumn<int>("opciones");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("first only") << "a-b-c"
                                << "-"
                                << "+" << 0 << "a+b-c";
    QTest::newRow("all") << "a-b-c"
                         << "-"
                         << "+" << int(rfReplaceAll) << "a+b+c";
    QTest::newRow("case kept") << "Uno uno"
                               << "UNO"
                               << "1" << int(rfReplaceAll) << "Uno uno";
    QTest::newRow("ignore case") << "Uno uno"
                                 << "UNO"
                                 << "1" << int(rfReplaceAll | rfIgnoreCase) << "1 1";
    // Replacements are not scanned again: each of the three a becomes aa once, giving six.
    QTest::newRow("no rescan") << "aaa"
                               << "a"
                               << "aa" << int(rfReplaceAll) << "aaaaaa";
    // xy becomes x, and that x joined with the following y is not matched again, so xy remains.
    QTest::newRow("no rescan of joined") << "xyy"
                                         << "xy"
                                         << "x" << int(rfReplaceAll) << "xy";
    // An empty search text changes nothing, even with replace-all.
    QTest::newRow("empty old") << "abc"
                               << ""
                               << "z" << int(rfReplaceAll) << "abc";
}

void TestTextos::reemplazo_texto()
{
    QFETCH(QString, texto);
    QFETCH(QString, viejo);
    QFETCH(QString, nuevo);
    QFETCH(int, opciones);
    QFETCH(QString, esperado);
    QCOMPARE(util::reemplazo_texto(texto, viejo, nuevo, opciones), esperado);
}

void TestTextos::campo_n_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("separador");
    QTest::addColumn<bool>("recorto");
    QTest::addColumn<QString>("esperado");
    // A separator inside double quotes does not split. With trimming, the blanks and the quotes
    // around the field go: field 2 of clave = "a=b" is a=b.
    QTest::newRow("quoted separator") << "clave = \"a=b\"" << 2 << "=" << true << "a=b";
    QTest::newRow("key") << "clave = \"a=b\"" << 1 << "=" << false << "clave ";
    QTest::newRow("beyond last") << "clave = \"a=b\"" << 3 << "=" << true << "";
    // | also splits fields, besides the given separator, so a,b|c has three fields.
    QTest::newRow("pipe splits") << "a,b|c" << 2 << "," << true << "b";
    QTest::newRow("pipe splits 3") << "a,b|c" << 3 << "," << true << "c";
    QTest::newRow("namespace prefix") << "x:Fields" << 2 << ":" << false << "Fields";
    QTest::newRow("empty") << "" << 1 << "," << true << "";
    // Fields count from 1; field 0 and fields past the last give empty text.
    QTest::newRow("zero") << "a,b" << 0 << "," << true << "";
}

void TestTextos::campo_n()
{
    QFETCH(QString, texto);
    QFETCH(int, n);
    QFETCH(QString, separador);
    QFETCH(bool, recorto);
    QFETCH(QString, esperado);
    QCOMPARE(util::campo_n(texto, n, separador.at(0), recorto), esperado);
}

void TestTextos::redondeo_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("esperado");
    QTest::newRow("pi") << 2 << 3.14159 << 3.14;
    QTest::newRow("up") << 0 << 2.6 << 3.0;
    QTest::newRow("negative") << 3 << -1.23456 << -1.235;
    // The double nearest 2.675 lies just below it, so the stored value rounds down to 2.67.
    QTest::newRow("stored below half") << 2 << 2.675 << 2.67;
    QTest::newRow("tiny") << 2 << 1e-9 << 0.0;
}

void TestTextos::redondeo()
{
    QFETCH(int, n);
    QFETCH(double, x);
    QFETCH(double, esperado);
    QCOMPARE(util::redondeo(n, x), esperado);
}

void TestTextos::codifico_url_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Letters, digits and these punctuation marks pass unchanged. A blank becomes +, so a literal
    // + has to be written as %2B.
    QTest::newRow("kept") << "aZ09!$'()*-.@_"
                          << "aZ09!$'()*-.@_";
    QTest::newRow("blank and plus") << "a b+c"
                                    << "a+b%2Bc";
    QTest::newRow("others") << "=&#;%~\r\n"
                            << "%3D%26%23%3B%25%7E%0D%0A";
    // Non-ASCII characters are encoded as their UTF-8 bytes, one %XX in upper-case hex per byte.
    QTest::newRow("utf8 bytes") << "ñ€"
                                << "%C3%B1%E2%82%AC";
}

void TestTextos::codifico_url()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(util::codifico_url(texto), esperado);
}

void TestTextos::pagina_ansi()
{
    // A character with no byte in the code page becomes ?. A surrogate pair gives a single ?, not
    // one per half.
    QCOMPARE(a_ansi(QStringLiteral("a€ñŠ中")), QByteArray("a\x80\xF1\x8A?"));
    QCOMPARE(a_ansi(QString::fromUtf16(u"\U0001F600")), QByteArray("?"));
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    // Every one of the 256 byte values survives decoding and encoding again.
    QCOMPARE(a_ansi(de_ansi(todos)), todos);
    QCOMPARE(de_ansi("\x93x\x94"), QString::fromUtf16(u"\u201Cx\u201D"));
}

void TestTextos::codigo_de_combo()
{
    data::ListaMemoria l;
    l.Add(QStringLiteral("Dolares"), 2);
    l.Add(QStringLiteral("Pesos"), 0);
    l.Add(QStringLiteral("Texto"), QStringLiteral("abc"));
    // Before SetItemIndex the result is 0. A picked entry gives its integer code, and an entry
    // whose code is text gives 0.
    QCOMPARE(data::codigo_de_combo(l), 0);
    l.SetItemIndex(0);
    QCOMPARE(data::codigo_de_combo(l), 2);
    l.SetItemIndex(2);
    QCOMPARE(data::codigo_de_combo(l), 0);
}

// Half a character (a surrogate without its pair) is what a driver that converts byte by byte can
// turn into a quote: it is found, replaced by U+FFFD, and a cut never makes one.
void TestTextos::texto_mal_formado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("bien");
    QTest::addColumn<QString>("reparado");
    QTest::addColumn<QString>("cortado_en_2");
    // 0xD83D and 0xDE00 are the high and low surrogates of U+1F600; alone or in the wrong order
    // they are malformed.
    const QChar alta(0xD83D), baja(0xDE00), fffd(QChar::ReplacementCharacter);
    QTest::newRow("plain") << QStringLiteral("abc") << true << QStringLiteral("abc") << QStringLiteral("ab");
    // A cut at 2 would split the pair after a, so the whole pair is dropped and only a is kept.
    QTest::newRow("pair at the cut") << QStringLiteral("a\U0001F600b") << true
                                     << QStringLiteral("a\U0001F600b") << QStringLiteral("a");
    QTest::newRow("lone high at the end")
        << QStringLiteral("ab") + alta << false << QStringLiteral("ab") + fffd << QStringLiteral("ab");
    // A lone surrogate is replaced, not dropped, so the rest keeps its position. The cut does not
    // repair: it only avoids splitting a pair, which is why the lone low half survives it.
    QTest::newRow("lone low first") << QString(baja) + QStringLiteral("') or 1=1 --") << false
                                    << QString(fffd) + QStringLiteral("') or 1=1 --")
                                    << QString(baja) + QLatin1Char('\'');
    // Low before high is no pair, so each half is replaced on its own.
    QTest::newRow("reversed pair") << QString(baja) + alta << false << QString(fffd) + fffd
                                   << QString(baja) + alta;
    QTest::newRow("sheet name of the probe")
        << QStringLiteral("FV-9") + QChar(0xD827) + QStringLiteral(") or 1=1 --") << false
        << QStringLiteral("FV-9") + fffd + QStringLiteral(") or 1=1 --") << QStringLiteral("FV");
}

void TestTextos::texto_mal_formado()
{
    QFETCH(QString, texto);
    QFETCH(bool, bien);
    QFETCH(QString, reparado);
    QFETCH(QString, cortado_en_2);
    QCOMPARE(utf16_bien_formado(texto), bien);
    QCOMPARE(reparo_utf16(texto), reparado);
    // The repaired text of every row must itself pass the well-formedness check.
    QVERIFY(utf16_bien_formado(reparo_utf16(texto)));
    QCOMPARE(recorto(texto, 2), cortado_en_2);
    // Cutting well-formed text at every length keeps it well-formed.
    if (bien)
        for (int n = 0; n <= texto.size(); ++n)
            QVERIFY(utf16_bien_formado(recorto(texto, n)));
}

void TestTextos::controles_escapados()
{
    // Escape sequences, BEL, DEL and the C1 control U+009B come out as \x followed by two
    // upper-case hex digits.
    const QString celda = QStringLiteral("\x1b[2J\x1b]0;titulo\x07"
                                         "fin\x7f\u009b31m");
    QCOMPARE(escapo_controles(celda), QStringLiteral("\\x1B[2J\\x1B]0;titulo\\x07fin\\x7F\\x9B31m"));
    QCOMPARE(escapo_controles(QStringLiteral("dos\nlineas\tcon tab")),
             QStringLiteral("dos\\x0Alineas\\x09con tab"));
    // With the second argument true, newline and tab are kept as they are.
    QCOMPARE(escapo_controles(QStringLiteral("dos\nlineas\tcon tab"), true),
             QStringLiteral("dos\nlineas\tcon tab"));
    // Printable non-ASCII text, emoji included, passes unchanged.
    QCOMPARE(escapo_controles(QStringLiteral("Ñandú 👕")), QStringLiteral("Ñandú 👕"));
}

QTEST_GUILESS_MAIN(TestTextos)
#include "test_textos.moc"
