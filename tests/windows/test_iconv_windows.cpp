// The iconv stand-in of the Windows build against the C library's iconv: the same bytes read and
// written, the same error, for every output room from none to more than enough (poppler grows
// its buffer on E2BIG and goes on from where the conversion stopped).
#include <QTest>
#include <cerrno>
#include <iconv.h> // the C library's; the stand-in's names are velmora_*

extern "C" {
// C-linkage functions with iconv's signatures, so convierto can drive them and the C library's
// iconv through the same code.
void* velmora_iconv_open(const char* tocode, const char* fromcode);
size_t velmora_iconv(void* cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int velmora_iconv_close(void* cd);
}

namespace
{

// The outcome of one conversion call, compared field by field by the defaulted operator==; texto()
// formats it for the failure message.
struct Resultado {
    // Input bytes consumed, taken from how far the input pointer moved.
    size_t leidos = 0;
    QByteArray escritos;
    int error = 0; // errno when the call failed, else 0

    bool operator==(const Resultado&) const = default;
    QString texto() const
    {
        return QStringLiteral("read %1, wrote [%2], errno %3")
            .arg(leidos)
            .arg(QString::fromLatin1(escritos.toHex(' ')))
            .arg(error);
    }
};

// Runs a single conversion call with exactly lugar bytes of output room through the given open,
// convert and close functions, so that the library and the velmora_* versions see the same input
// and room.
template <class Abrir, class Convertir, class Cerrar>
Resultado convierto(Abrir abrir, Convertir convertir, Cerrar cerrar, const char* a, const char* de,
                    const QByteArray& entrada, size_t lugar)
{
    auto cd = abrir(a, de);
    // A descriptor equal to -1 is iconv_open's failure value; the test stops, since no comparison
    // is possible.
    if (cd == reinterpret_cast<decltype(cd)>(-1)) qFatal("cannot open %s -> %s", de, a);
    // One byte more than the room offered keeps data() pointing into a real buffer even when lugar
    // is 0; the converter is only told lugar.
    QByteArray salida(int(lugar) + 1, '\0');
    // iconv takes char** for its input even though it does not write to it, hence the const_cast.
    char* in = const_cast<char*>(entrada.constData());
    size_t in_left = size_t(entrada.size());
    char* out = salida.data();
    size_t out_left = lugar;
    errno = 0;
    const size_t r = convertir(cd, &in, &in_left, &out, &out_left);
    Resultado res;
    // errno is read only when the call returns (size_t)-1, so a successful call records 0.
    res.error = r == size_t(-1) ? errno : 0;
    // The bytes consumed show where a call stopped on E2BIG or on bad input, the point a caller
    // resumes from.
    res.leidos = size_t(entrada.size()) - in_left;
    // Written bytes are the room offered minus the room left; the extra byte of salida is never
    // included.
    res.escritos = salida.left(int(lugar - out_left));
    cerrar(cd);
    return res;
}

} // namespace

class TestIconvWindows : public QObject
{
    Q_OBJECT
private slots:
    void igual_que_la_biblioteca_de_c_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("entrada");
        const QByteArray utf16le("a\0=\xd8\x00\xdez\0", 8); // "a", U+1F600 as a pair, "z"
        const QByteArray utf16be("\0a\xd8=\xde\0\0z", 8);
        // What poppler asks: UTF-8 <-> UTF-16 both ways, every length of character.
        QTest::newRow("utf8 a utf16le") << QByteArray("UTF-16LE") << QByteArray("UTF-8")
                                        << QByteArray("a\xc3\xb1o \xe2\x82\xac \xf0\x9f\x98\x80");
        QTest::newRow("utf8 a utf16be") << QByteArray("UTF-16BE") << QByteArray("UTF-8")
                                        << QByteArray("Espa\xc3\xb1"
                                                      "a \xf0\x9f\x98\x80");
        QTest::newRow("utf16le a utf8") << QByteArray("UTF-8") << QByteArray("UTF-16LE") << utf16le;
        QTest::newRow("utf16be a utf8") << QByteArray("UTF-8") << QByteArray("UTF-16BE") << utf16be;
        QTest::newRow("latin1 a utf8")
            << QByteArray("UTF-8") << QByteArray("ISO-8859-1") << QByteArray("ca\xf1o\xff");
        // Bad input stops where it starts, with the C library's errno.
        QTest::newRow("utf8 continuacion suelta") << QByteArray("UTF-16LE") << QByteArray("UTF-8")
                                                  << QByteArray("ab\x80"
                                                                "cd");
        QTest::newRow("utf8 sobrelarga")
            << QByteArray("UTF-16LE") << QByteArray("UTF-8") << QByteArray("a\xc0\xaf");
        QTest::newRow("utf8 sustituto")
            << QByteArray("UTF-16LE") << QByteArray("UTF-8") << QByteArray("a\xed\xa0\x80");
        QTest::newRow("utf8 mas alla de U+10FFFF")
            << QByteArray("UTF-16LE") << QByteArray("UTF-8") << QByteArray("a\xf4\x90\x80\x80");
        QTest::newRow("utf8 cortado al final")
            << QByteArray("UTF-16LE") << QByteArray("UTF-8") << QByteArray("ab\xe2\x82");
        QTest::newRow("utf16le sustituto bajo suelto")
            << QByteArray("UTF-8") << QByteArray("UTF-16LE") << QByteArray("a\0\x00\xdc", 4);
        QTest::newRow("utf16le par cortado")
            << QByteArray("UTF-8") << QByteArray("UTF-16LE") << QByteArray("a\0=\xd8", 4);
        QTest::newRow("utf16le byte impar")
            << QByteArray("UTF-8") << QByteArray("UTF-16LE") << QByteArray("a\0b", 3);
        // The input ends in a character the target set cannot hold, so even ample room ends in
        // failure.
        QTest::newRow("utf8 a latin1 sin lugar")
            << QByteArray("ISO-8859-1") << QByteArray("UTF-8") << QByteArray("a\xc3\xb1\xe2\x82\xac");
    }

    void igual_que_la_biblioteca_de_c()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, de);
        QFETCH(QByteArray, entrada);
        // Room runs from none up to twice the input plus four, past the largest output any row can
        // need; for the 8-byte UTF-16 inputs that is 0 to 20.
        for (size_t lugar = 0; lugar <= size_t(entrada.size()) * 2 + 4; ++lugar) {
            const Resultado esperado =
                convierto(iconv_open, iconv, iconv_close, a.constData(), de.constData(), entrada, lugar);
            const Resultado obtenido = convierto(velmora_iconv_open, velmora_iconv, velmora_iconv_close,
                                                 a.constData(), de.constData(), entrada, lugar);
            // The comparison is written as !(==) because only operator== is defaulted.
            if (!(obtenido == esperado))
                QFAIL(qPrintable(QStringLiteral("room %1: %2 instead of %3")
                                     .arg(QString::number(lugar), obtenido.texto(), esperado.texto())));
        }
    }

    void nombres_que_no_conoce()
    {
        errno = 0;
        // An encoding neither side knows must give -1 with EINVAL, as the C library's iconv_open
        // does.
        QCOMPARE(velmora_iconv_open("UTF-8", "EBCDIC-US"), reinterpret_cast<void*>(-1));
        QCOMPARE(errno, EINVAL);
    }
};

QTEST_GUILESS_MAIN(TestIconvWindows)
#include "test_iconv_windows.moc"
