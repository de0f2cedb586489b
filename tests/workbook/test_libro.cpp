// The workbook reader: values and their text as the import sees them, and hostile files.
#include "workbook/armado.h"
#include "workbook/libro.h"
#include "workbook/memoria_rapida.h"

#include <QRandomGenerator>
#include <QtTest>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <zip.h>

using workbook::Celda;
using workbook::ErrorLibro;
using workbook::Libro;
using workbook::Tipo;

namespace
{

// Joins the source-directory macro and the fixtures folder as string literals at compile time, so
// the path is absolute wherever the test binary runs; an empty name, as the inflation test passes
// to QDir, gives the folder itself.
QString fixture(const QString& nombre)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/workbook/fixtures/") + nombre;
}

// A part of a zip package: its bytes, or "<a>", `repeticiones` copies of a piece and a tail, produced while
// zipping (so a package that inflates to hundreds of megabytes costs no memory to make).
struct Parte {
    // With the default of one repetition, datos are the part's bytes as they are and cola is
    // ignored; any other count makes zip_de stream "<a>", then datos that many times, then cola,
    // through fuente_repetida.
    Parte(QString n, QByteArray d, qint64 r = 1, QByteArray c = {})
        : nombre(std::move(n)), datos(std::move(d)), repeticiones(r), cola(std::move(c))
    {
    }
    // Path inside the package; zip_de stores it flagged as UTF-8, and hostile cases give it
    // backslashes so it no longer matches the path the relations name.
    QString nombre;
    QByteArray datos;
    qint64 repeticiones;
    QByteArray cola;
};

// State of one generated part: its text is cabeza + pieza × total + cola, and hecho counts the
// bytes already handed to libzip. zip_de allocates it with new and fuente_repetida deletes it on
// ZIP_SOURCE_FREE.
struct Repetido {
    QByteArray cabeza, pieza, cola;
    qint64 total, hecho = 0;
};

// libzip source callback that makes a part's bytes on demand, so a part that inflates to hundreds
// of megabytes never exists in memory. OPEN rewinds, READ fills at most n bytes, STAT reports
// nothing known ahead, FREE releases the state; unlisted commands return -1.
zip_int64_t fuente_repetida(void* estado, void* datos, zip_uint64_t n, zip_source_cmd_t cmd)
{
    auto* r = static_cast<Repetido*>(estado);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Rewinding on each open makes every read of the source start again from the first byte of
        // cabeza.
        r->hecho = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The whole text is cabeza + pieza * total + cola; copy the part from `hecho` on.
        const qint64 c = r->cabeza.size(), en_piezas = c + r->pieza.size() * r->total;
        const qint64 fin = en_piezas + r->cola.size();
        auto* out = static_cast<char*>(datos);
        zip_uint64_t i = 0;
        // Each pass copies from the one segment that holds offset h, up to that segment's end or
        // the room left in the buffer, so one call can cross from cabeza into the pieces and from
        // the last piece into cola.
        while (i < n && r->hecho < fin) {
            const qint64 h = r->hecho;
            const char* desde;
            qint64 disponible;
            if (h < c) {
                desde = r->cabeza.constData() + h;
                disponible = c - h;
            } else if (h < en_piezas) {
                // The offset inside the current copy: with cabeza of 3 bytes and pieces of 4100, h
                // = 4113 gives (4113 − 3) % 4100 = 10, so 4090 bytes remain in that copy.
                const qint64 en = (h - c) % r->pieza.size();
                desde = r->pieza.constData() + en;
                disponible = r->pieza.size() - en;
            } else {
                desde = r->cola.constData() + (h - en_piezas);
                // In the tail, what remains up to fin is exactly what remains of cola.
                disponible = fin - h;
            }
            // n − i is the room left in libzip's buffer; the copy never goes past it or past the
            // segment.
            const qint64 k = std::min<qint64>(disponible, qint64(n - i));
            std::memcpy(out + i, desde, size_t(k));
            i += zip_uint64_t(k);
            r->hecho += k;
        }
        // Once hecho reaches fin the loop copies nothing and 0 is returned, which libzip reads as
        // the end of the data.
        return zip_int64_t(i);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(datos);
        // zip_stat_init marks every field unknown, so libzip learns the size and CRC only by
        // reading; returning the struct's size says the stat was filled.
        zip_stat_init(st);
        return sizeof(*st);
    }
    case ZIP_SOURCE_FREE:
        // libzip calls this when it drops the source, after zip_close; the Repetido made in zip_de
        // is deleted only here.
        delete r;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, ZIP_SOURCE_ERROR, -1);
    default:
        return -1;
    }
}

// Builds a zip package in a temporary file with libzip and returns its bytes. Parts go in list
// order, all compressed with the same method: deflate unless a caller asks for ZIP_CM_STORE to
// test stored parts. A failing zip_close ends the test program with qFatal.
QByteArray zip_de(const QList<Parte>& partes, zip_int32_t metodo = ZIP_CM_DEFLATE)
{
    QTemporaryFile t;
    if (!t.open()) qFatal("sin archivo temporal");
    // The file is closed so libzip can open it by path with ZIP_TRUNCATE | ZIP_CREATE; the
    // QTemporaryFile object keeps it alive and removes it when t is destroyed at return, after f
    // has read it.
    t.close();
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(t.fileName()).constData(), ZIP_TRUNCATE | ZIP_CREATE, &error);
    for (const Parte& p : partes) {
        zip_source_t* s;
        if (p.repeticiones == 1) {
            // With 0 for freep libzip does not take the bytes and reads them only during
            // zip_close, so each p.datos must live until then; partes is the caller's list and
            // does.
            s = zip_source_buffer(z, p.datos.constData(), zip_uint64_t(p.datos.size()), 0);
        } else {
            // The new Repetido passes to libzip; fuente_repetida frees it on ZIP_SOURCE_FREE.
            s = zip_source_function(z, fuente_repetida,
                                    new Repetido{"<a>", p.datos, p.cola, p.repeticiones, 0});
        }
        const zip_int64_t i = zip_file_add(z, p.nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        // The method is set on each entry by the index zip_file_add returned; the last argument is
        // deflate's level, 1 being its fastest.
        zip_set_file_compression(z, zip_uint64_t(i), metodo, 1);
    }
    // Nothing is compressed or read from the sources until zip_close writes the archive.
    if (zip_close(z) != 0) qFatal("zip_close: %s", zip_strerror(z));
    QFile f(t.fileName());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The smallest Office Open XML workbook: one worksheet with the given sheetData and shared strings.
QList<Parte> xlsx(const QByteArray& datos_hoja, const QByteArray& cadenas = {}, const QByteArray& libro = {})
{
    // Tests index these parts by position: [0] the content types, [2] the workbook's relations,
    // [3] workbook.xml, [5] the worksheet; reordering them breaks libro_de_1200_hojas, the hostile
    // cases and celdas_de_un_paso. The shared strings part is written even when cadenas is empty,
    // and the default workbook names one sheet "H" reached through rId1.
    QList<Parte> p{
        {QStringLiteral("[Content_Types].xml"),
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         libro.isEmpty()
             ? QByteArray("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<sheets><sheet name=\"H\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
             : libro},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + cadenas + "</sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
             datos_hoja + "</sheetData></worksheet>"},
    };
    return p;
}

// The smallest OpenDocument spreadsheet with the given table content.
QList<Parte> ods(const QByteArray& tabla)
{
    // mimetype comes first. With an empty tabla the table element reads exactly <table:table
    // table:name="T"></table:table>, and the tablas helper in entrada_hostil_data finds it by that
    // text to swap in several tables.
    return {
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("content.xml"),
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"T\">" +
             tabla + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
}

// Low byte first: 0x1234 gives the bytes 0x34 then 0x12.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// Low 16 bits first, each half itself low byte first, so 0x12345678 gives 78 56 34 12.
QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

// A record is its type, its body's length and the body. The length is cut to 16 bits, so bodies
// must stay below 65536 bytes; the "sale del libro" case writes a header by hand to claim more
// than it holds.
QByteArray registro(quint16 tipo, const QByteArray& cuerpo)
{
    return le16(tipo) + le16(quint16(cuerpo.size())) + cuerpo;
}

// Excel 97's text of a record: its length, a flags byte saying two bytes a character, the UTF-16 units.
QByteArray texto_biff8(const QString& s, bool largo_de_dos_bytes = true)
{
    // The length counts UTF-16 units, so a pair counts two, and the one-byte form keeps only the
    // low eight bits of it. Each unit is written as it stands, which is how the tests place lone
    // surrogates in names and cells.
    QByteArray b = largo_de_dos_bytes ? le16(quint16(s.size())) : QByteArray(1, char(s.size()));
    b += '\x01';
    for (QChar c : s)
        b += le16(c.unicode());
    return b;
}

// A legacy workbook stream: its global records, then one worksheet with the given cell records;
// Excel 97's records, or Excel 5.0/95's for version 0x0500. The worksheet is "H" unless Excel 97's
// records name it otherwise.
QByteArray biff(const QByteArray& globales, const QByteArray& celdas, quint16 version = 0x0600,
                const QString& nombre_hoja = QStringLiteral("H"))
{
    // Called with 0x0005 before the global records and with 0x0010 before the worksheet's cells;
    // version goes in both, so a 0x0500 stream is that version throughout.
    auto bof = [&](quint16 clase) {
        return registro(0x0809, le16(version) + le16(clase) + QByteArray(12, 0));
    };
    QByteArray g = bof(0x0005) + globales;
    // The sheet's name: its length, Excel 97's flags byte, the characters.
    const QByteArray nombre = version == 0x0500 ? QByteArray("\x01H", 2) : texto_biff8(nombre_hoja, false);
    // Worked for empty globals and the name "H" in the short form (4 bytes): the opening record is
    // 20 bytes, then the sheet-list record's 4-byte header, 6 bytes of offset and padding and the
    // name, then the 4-byte end record: 20 + 4 + 6 + 4 + 4 = 38, where the worksheet's opening
    // record starts.
    const qsizetype hoja = g.size() + 4 + 6 + nombre.size() + 4; // after the sheet list and the EOF
    // The sheet-list record carries that offset, two zero bytes and the name; the empty 0x000A
    // record ends the globals.
    g += registro(0x0085, le32(quint32(hoja)) + QByteArray(2, 0) + nombre) + registro(0x000A, {});
    return g + bof(0x0010) + celdas + registro(0x000A, {});
}

// A compound document holding the given streams, in 512-byte sectors: each stream where the one
// before ends (at least 4096 bytes, to stay out of the mini stream), then the allocation table, then
// the directory. `bucle`: the first stream's chain of sectors turns back to its start before its end.
QByteArray compuesto(const QList<std::pair<QString, QByteArray>>& flujos, bool bucle = false)
{
    // Allocation-table markers: FIN ends a chain of sectors, LIBRE marks a sector or directory
    // link as unused.
    const quint32 FIN = 0xFFFFFFFE, LIBRE = 0xFFFFFFFF;
    // One 128-byte directory entry: the name in UTF-16 from byte 0, its byte length with the
    // terminator at 0x40, the type at 0x42, three sibling and child links from 0x44 with the first
    // always unused, and start sector and size at 0x74.
    auto entrada = [](const QString& nombre, char tipo, quint32 derecha, quint32 hijo, quint32 inicio,
                      quint32 tamano) {
        QByteArray e(128, 0);
        for (int i = 0; i < nombre.size(); ++i)
            e.replace(2 * i, 2, le16(nombre[i].unicode()));
        e.replace(0x40, 2, le16(quint16(2 * nombre.size() + 2)));
        e[0x42] = tipo;
        e.replace(0x44, 12, le32(0xFFFFFFFF) + le32(derecha) + le32(hijo));
        e.replace(0x74, 8, le32(inicio) + le32(tamano));
        return e;
    };
    // The root, type 5, has no data (start FIN, size 0) and its child is entry 1; each stream
    // entry links to the next as its right sibling, so the tree is a chain in list order.
    QByteArray sectores, fat, directorio = entrada(QStringLiteral("Root Entry"), 5, LIBRE, 1, FIN, 0);
    quint32 primero = 0;
    for (qsizetype k = 0; k < flujos.size(); ++k) {
        QByteArray f = flujos[k].second;
        // The size stored is the one after this padding but before rounding to sectors: a 100-byte
        // stream is recorded as 4096 bytes in 8 sectors, a 5000-byte one as 5000 bytes in 10
        // sectors, so readers see trailing zeros.
        f.resize(std::max<qsizetype>(f.size(), 4096), '\0');
        const quint32 tamano = quint32(f.size()), n = (tamano + 511) / 512;
        f.resize(qsizetype(n) * 512, '\0');
        for (quint32 i = 0; i < n; ++i)
            fat += le32(bucle && k == 0 && i + 2 == n ? primero : i + 1 < n ? primero + i + 1 : FIN);
        // Stream k is directory entry k + 1, since the root is entry 0; all but the last link to
        // entry k + 2.
        directorio += entrada(flujos[k].first, 2, k + 1 < flujos.size() ? quint32(k + 2) : LIBRE, LIBRE,
                              primero, tamano);
        sectores += f;
        primero += n;
    }
    // The table sits in sector primero and the directory in primero + 1. The header declares a
    // single table sector of 128 entries, so all streams together may take at most 126 sectors.
    fat += le32(0xFFFFFFFD) + le32(FIN); // the table itself, then the directory
    while (fat.size() < 512)
        fat += le32(LIBRE);
    // Four entries fill a sector and the table gives the directory one sector, so at most three
    // streams fit; the tests use one or two.
    while (directorio.size() % 512 != 0)
        directorio += QByteArray(128, 0);
    // The byte-order field lands at offset 0x1C, the two bytes xls_con_marca_de_orden_equivocada
    // overwrites. The header names one table sector at primero, the directory at primero + 1, no
    // mini table, and a cutoff of 4096 that matches the padding above.
    QByteArray cabecera = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, 0) + le16(0x3E) +
                          le16(3) + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(10, 0) + le32(1) +
                          le32(primero + 1) + le32(0) + le32(4096) + le32(FIN) + le32(0) + le32(FIN) +
                          le32(0) + le32(primero);
    // The rest of the header, the slots for further table sectors, is filled with LIBRE up to 512
    // bytes.
    while (cabecera.size() < 512)
        cabecera += le32(LIBRE);
    // The header takes one sector, so sector i of the chains starts at byte 512 × (i + 1).
    return cabecera + sectores + fat + directorio;
}

// One stream named "Workbook" by default; tests also pass "Book" for the older stream name and
// "WordDocument" for a container holding no workbook.
QByteArray compuesto(const QByteArray& flujo, const QString& nombre = QStringLiteral("Workbook"),
                     bool bucle = false)
{
    return compuesto({{nombre, flujo}}, bucle);
}

// An .xlsx encrypted with agile encryption as far as its description goes (the package is zeros):
// `claves` are the key encryptors, `cifra` the data's cipher.
QByteArray xlsx_agil(const QByteArray& claves, const QByteArray& cifra = "AES")
{
    // A fixed salt of sixteen 'v' bytes in Base64, so the description is the same on every run.
    const QByteArray sal = QByteArray(16, 'v').toBase64();
    // The version pair 4, 4 that precedes this XML leads the reader to the XML description; the
    // extensible-encryption case writes 4, 3 instead and is refused by that name.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<encryption "
                     "xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
                     "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\" "
                     "xmlns:c=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\"><keyData "
                     "saltSize=\"16\" "
                     "blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"" +
                     cifra + "\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" saltValue=\"" +
                     sal + "\"/><keyEncryptors>" + claves + "</keyEncryptors></encryption>";
    // Resizing to 4096 also cuts a longer description, so claves must keep the whole XML under
    // that length.
    xml.resize(4096, ' '); // whitespace after the document, to stay out of the mini stream
    // The package holds a size of 4096 in 8 bytes, then zeros: nothing can be decrypted, so these
    // cases end at the checks on the description or at the password test.
    return compuesto({{QStringLiteral("EncryptionInfo"), le16(4) + le16(4) + le32(0x40) + xml},
                      {QStringLiteral("EncryptedPackage"), le32(4096) + le32(0) + QByteArray(4096, 0)}});
}

// The key encryptor of a password, repeating its hash `vueltas` times.
QByteArray clave_de_contrasena(const QByteArray& vueltas)
{
    // spinCount is pasted in unchecked, so out-of-range and non-numeric counts such as
    // "4000000000" and "-1" reach the reader's parser; the other values are fixed filler.
    return "<keyEncryptor "
           "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><p:encryptedKey "
           "spinCount=\"" +
           vueltas +
           "\" saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
           "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" saltValue=\"" +
           QByteArray(16, 's').toBase64() + "\" encryptedVerifierHashInput=\"" +
           QByteArray(16, 1).toBase64() + "\" encryptedVerifierHashValue=\"" + QByteArray(64, 2).toBase64() +
           "\" encryptedKeyValue=\"" + QByteArray(32, 3).toBase64() + "\"/></keyEncryptor>";
}

// Everything a workbook gives: each worksheet's name, then each cell's place, type and text; or the
// message it is refused with.
QStringList volcado(const QByteArray& datos)
{
    // Each sheet gives a line "name from the workbook|name from the sheet", then one line per
    // non-empty cell as "row,column,type:text", with the type as its enum number, going row by row
    // from 1 and in each row up to columnas(f).
    QStringList v;
    try {
        // The name given to abro_datos is what a CSV's single sheet is called.
        auto libro = Libro::abro_datos(datos, QStringLiteral("libro"));
        for (int k = 1; k <= libro->hojas(); ++k) {
            auto h = libro->hoja(k);
            v << libro->nombre(k) + "|" + h->nombre();
            for (int f = 1; f <= h->filas(); ++f)
                for (int c = 1; c <= h->columnas(f); ++c)
                    if (!h->celda(f, c).vacia())
                        v << QStringLiteral("%1,%2,%3:").arg(f).arg(c).arg(int(h->tipo(f, c))) +
                                 h->celda(f, c).texto();
        }
    } catch (const ErrorLibro& e) {
        // A refusal is appended after whatever earlier sheets already gave, so two reads that fail
        // on the same sheet compare equal only if they also agreed before it; exceptions other
        // than ErrorLibro are not caught.
        v << "error: " + e.mensaje();
    }
    return v;
}

// The same read with every fast path, then switching them off one after another: without reading
// by two processors, without plain cells in one step, without whole parts.
QList<QStringList> volcados_rapidos_y_simple(const QByteArray& datos)
{
    // caminos_rapidos is a shared switch set, so the previous settings are kept and put back at
    // the end for the tests that follow.
    auto& caminos = workbook::detalle::caminos_rapidos;
    const auto antes = caminos;
    caminos.en_paralelo_desde = 64 * 1024; // the test's worksheets are a few megabytes
    caminos.en_paralelo = workbook::detalle::CaminosRapidos::Paralelo::siempre;
    // The four reads are in order: two processors always, two processors never, then one-step
    // cells off too, then whole-part inflation off too; each switch stays off for the later reads,
    // so the last is the plainest.
    QList<QStringList> v{volcado(datos)};
    caminos.en_paralelo = workbook::detalle::CaminosRapidos::Paralelo::nunca;
    v << volcado(datos);
    caminos.celdas_de_un_paso = false;
    v << volcado(datos);
    caminos.inflado_entero = false;
    v << volcado(datos);
    caminos = antes;
    return v;
}

// Every sheet is loaded as well as the workbook, because some refusals come only while a sheet is
// read. A file that opens returns an empty string, which contains none of the non-empty reasons
// the hostile rows expect.
QString error_al_leer(const QByteArray& datos, const QString& nombre = QStringLiteral("libro"))
{
    try {
        auto libro = Libro::abro_datos(datos, nombre);
        for (int k = 1; k <= libro->hojas(); ++k)
            libro->hoja(k);
    } catch (const ErrorLibro& e) {
        return e.mensaje();
    }
    return {};
}

} // namespace

class TestLibro : public QObject
{
    Q_OBJECT
private slots:
    // Numbers print with a decimal comma, without ".0" when whole, with an upper-case E when
    // scientific, and negative zero as "0".
    void texto_de_numero_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("texto");
        QTest::newRow("codigo de diez cifras") << 8517627700.0 << "8517627700";
        QTest::newRow("decimal") << 1234.5 << "1234,5";
        QTest::newRow("decimo") << 0.1 << "0,1";
        QTest::newRow("negativo") << -2.75 << "-2,75";
        QTest::newRow("cero negativo") << -0.0 << "0";
        QTest::newRow("mas cifras que float") << 0.1 + 0.2 << "0,30000000000000004";
        QTest::newRow("pequeño") << 1.5e-10 << "1,5E-10";
        QTest::newRow("grande no entero") << 123456789012.25 << "123456789012,25";
    }
    void texto_de_numero()
    {
        QFETCH(double, v);
        QFETCH(QString, texto);
        QCOMPARE(workbook::texto_numero(v), texto);
        // Swapping points and commas back reads the same number again.
        QString s = texto;
        // Turning the comma back into a point must read the same double: "1,5E-10" becomes
        // "1.5E-10", and "0" reads as 0.0, which compares equal to −0.0.
        QCOMPARE(s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), v);
    }
    // Amounts with one to seven decimals, and doubles of every precision, from 0.1 to a billion
    // and around it: the text is the shortest that reads back, as the C++ library writes it.
    void texto_de_numero_es_el_mas_corto()
    {
        // A fixed seed makes a failing value come back on every run.
        QRandomGenerator azar(31);
        // std::to_chars with no format writes the shortest text that reads back to the same
        // double; only the comma and the upper-case E are changed to match texto_numero.
        auto biblioteca = [](double v) {
            char buf[40];
            const char* fin = std::to_chars(buf, buf + sizeof buf, v).ptr;
            return QString::fromLatin1(buf, int(fin - buf)).replace(u'.', u',').replace(u'e', u'E');
        };
        for (int i = 0; i < 200000; ++i) {
            double v;
            if (i % 2 == 0) {
                // Even draws: decimales cycles 1 to 7 with i / 2, and an integer below 2 × 10^15
                // is divided by 10 to the power decimales + 6; i = 4 gives decimales 3 and a
                // divisor of 10^9, so 1,234,567,890 becomes 1.23456789.
                const int decimales = 1 + i / 2 % 7;
                v = double(azar.bounded(qint64(1), qint64(2'000'000'000'000'000))) /
                    std::pow(10.0, decimales + 6);
            } else {
                // Odd draws: a mantissa in [0.5, 1.5) scaled by 2 to a power from −5 to 32, so
                // values run from about 0.0156 to about 6.4 × 10^9.
                v = std::ldexp(azar.generateDouble() + 0.5, azar.bounded(-5, 33));
            }
            // One value in three is negated, so signs mix with both kinds of draw.
            if (i % 3 == 0) v = -v;
            if (std::trunc(v) == v) continue; // integers are written without their ".0"
            QCOMPARE(workbook::texto_numero(v), biblioteca(v));
        }
    }

    // A number as the XML writes it reads as the C++ library reads it, blanks around it and a
    // leading "+" allowed; anything else is refused.
    void numero_xml_como_la_biblioteca()
    {
        QRandomGenerator azar(31);
        // Digits appear several times over so many strings parse; sign, point, exponent, blank,
        // tab, '1' and 'x' supply the edge cases. The sizeof − 1 in the draw leaves out the
        // closing NUL.
        const char piezas[] = "0123456789012345678901234567890123456789.-+eE \t1x";
        for (int i = 0; i < 300000; ++i) {
            std::string s;
            for (int n = int(azar.bounded(1, 22)); n > 0; --n)
                s += piezas[azar.bounded(int(sizeof piezas - 1))];
            // std::from_chars accepts neither blanks nor a leading '+', so the expected verdict
            // trims blanks and tabs from both ends and one '+'. "+-1" thus counts as valid here,
            // because "-1" remains; "++1" does not.
            std::string_view recortada(s);
            while (!recortada.empty() && (recortada.front() == ' ' || recortada.front() == '\t'))
                recortada.remove_prefix(1);
            while (!recortada.empty() && (recortada.back() == ' ' || recortada.back() == '\t'))
                recortada.remove_suffix(1);
            if (!recortada.empty() && recortada.front() == '+') recortada.remove_prefix(1);
            double esperado = 0;
            const auto r = std::from_chars(recortada.data(), recortada.data() + recortada.size(), esperado);
            // Valid means non-empty, wholly consumed and finite; an out-of-range text such as
            // "1e400" sets ec and so is refused.
            const bool valido = !recortada.empty() && r.ec == std::errc() &&
                                r.ptr == recortada.data() + recortada.size() && std::isfinite(esperado);
            double v = 0;
            QVERIFY2(workbook::numero_xml(std::string_view(s), &v) == valido, s.c_str());
            // QCOMPARE on doubles allows a small difference, so the bit patterns are compared
            // instead; this also tells −0 from +0.
            if (valido)
                QVERIFY2(std::bit_cast<std::uint64_t>(v) == std::bit_cast<std::uint64_t>(esperado),
                         s.c_str());
        }
    }

    // Every few days from 1 January of year 1 to 31 December 9999, and the ends: the date QDate
    // gives for that serial day.
    void texto_de_fecha_como_qdate()
    {
        // Serial 0 is 30 December 1899. Within about 600 days of either end the step is 1,
        // elsewhere 13, so every end day is checked one by one.
        const QDate cero(1899, 12, 30);
        for (qint64 d = -693593; d <= 2958465; d += d < -693000 || d > 2958000 ? 1 : 13)
            QCOMPARE(workbook::texto_fecha(double(d)), cero.addDays(d).toString(u"dd/MM/yyyy"));
    }
    void texto_de_fecha_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QString>("texto");
        // 0.4375 of a day is 10.5 hours, hence 10:30:00; 86399.6 seconds round to 86400 and roll
        // into the next day, shown with no time; serial 1 is 31/12/1899; 3e6 lies past 31/12/9999
        // (2958465) and stays a number.
        QTest::newRow("dia") << 45366.0 << "15/03/2024";
        QTest::newRow("con hora") << 45366.4375 << "15/03/2024 10:30:00";
        QTest::newRow("medio segundo antes de medianoche") << 45366.0 + 86399.6 / 86400 << "16/03/2024";
        QTest::newRow("primer dia") << 1.0 << "31/12/1899";
        QTest::newRow("fuera de rango queda numero") << 3e6 << "3000000";
    }
    void texto_de_fecha()
    {
        QFETCH(double, serial);
        QFETCH(QString, texto);
        QCOMPARE(workbook::texto_fecha(serial), texto);
    }

    // The date written by hand is the one Qt's own formatting writes, over every year the
    // spreadsheet shows and times through the day.
    void texto_de_fecha_como_qt()
    {
        // A step of about 997.12 days moves the fraction of the day on each pass. Seconds are
        // rounded as texto_fecha is expected to round, so 86400 rolls into the next day and the
        // time is then left out; UTC keeps Qt from shifting hours for daylight saving.
        const QDate cero(1899, 12, 30);
        for (double serial = -693593; serial < 2958466; serial += 997.123457) {
            const double dias = std::floor(serial);
            qint64 segundos = std::llround((serial - dias) * 86400.0);
            const QDateTime dt =
                QDateTime(cero.addDays(qint64(dias)), QTime(0, 0), Qt::UTC).addSecs(segundos);
            const QString esperado = dt.toString(
                segundos % 86400 == 0 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            QCOMPARE(workbook::texto_fecha(serial), esperado);
        }
    }

    // The cells the import reads, through the API, in every format of the fixtures.
    void celdas_tipadas_data()
    {
        // Every one of these fixtures must give the same four sheets and the same cells, whatever
        // its format.
        QTest::addColumn<QString>("archivo");
        for (const char* f : {"xlsxwriter.xlsx", "libreoffice.ods", "gnumeric.xlsx", "cadenas_en_linea.xlsx",
                              "libreoffice.xls", "gnumeric.xls", "cryptoapi_velvetsweatshop.xls",
                              "agil_velvetsweatshop.xlsx"})
            QTest::newRow(f) << f;
    }
    void celdas_tipadas()
    {
        QFETCH(QString, archivo);
        auto libro = Libro::abro(fixture(archivo));
        QCOMPARE(libro->hojas(), 4);
        QCOMPARE(libro->nombre(3), QStringLiteral("Factura Ñandú 日本 №1"));
        QCOMPARE(libro->nombre(4), QStringLiteral("Oculta"));
        auto h = libro->hoja(1);
        struct Caso {
            int fila, col;
            Tipo tipo;
            QString texto;
        };
        // (2, 11) and (9, 1) lie past the data and (0, 0) before it, and all three read as empty
        // rather than failing; "85176277" is text while "12345" in column 3 is a number, and the
        // doubled spaces in row 4 are kept.
        const Caso casos[] = {
            {2, 2, Tipo::Numero, "8517627700"},
            {2, 10, Tipo::Numero, "1234,5"},
            {3, 2, Tipo::Texto, "85176277"},
            {3, 3, Tipo::Numero, "12345"},
            {2, 5, Tipo::Fecha, "15/03/2024"},
            {3, 5, Tipo::Fecha, "15/03/2024 10:30:00"},
            {4, 4, Tipo::Texto, "Caballo  de  carrera"},
            {6, 4, Tipo::Texto, "Línea 1\nLínea 2"},
            {4, 5, Tipo::Vacia, ""},
            {4, 10, Tipo::Numero, "12345"},
            {5, 4, Tipo::Vacia, ""},
            {5, 5, Tipo::Booleano, "True"},
            {5, 7, Tipo::Texto, "merco"},
            {5, 9, Tipo::Error, "#N/A"},
            {5, 10, Tipo::Numero, "0,1"},
            {6, 5, Tipo::Error, "#DIV/0!"},
            {7, 3, Tipo::Vacia, ""},
            {8, 3, Tipo::Texto, "DESPUES-DEL-HUECO"},
            {8, 10, Tipo::Numero, "99999999,99"},
            {9, 1, Tipo::Vacia, ""},
            {2, 11, Tipo::Vacia, ""},
            {0, 0, Tipo::Vacia, ""},
        };
        for (const Caso& c : casos) {
            const Celda celda = h->celda(c.fila, c.col);
            const QByteArray donde = QByteArray::number(c.fila) + "," + QByteArray::number(c.col);
            QVERIFY2(celda.tipo == c.tipo, donde.constData());
            QCOMPARE(celda.texto(), c.texto);
        }
        QCOMPARE(h->celda(3, 5).fecha(), QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
        // Eight rows although row 9 was asked for above: asking beyond the last row answers an
        // empty cell. Row 7 lies inside the range yet has no columns.
        QCOMPARE(h->filas(), 8);
        QCOMPARE(h->columnas(7), 0);
        QCOMPARE(libro->hoja(2)->filas(), 1);
    }

    void csv_numeros_y_textos_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QList<int>>("tipos");
        // Types are kept as ints in the data table and compared as int(h->tipo(...)).
        const int N = int(Tipo::Numero), T = int(Tipo::Texto), V = int(Tipo::Vacia);
        // "1.234" reads as well with the point grouping thousands: it stays text for the import to
        // decide.
        QTest::newRow("coma") << QByteArray("a,1.5,007,\"12\",-3,,1.234,5,0.125,1234.567\n") << 1
                              << QStringList{"a", "1,5",   "007", "12",    "-3",
                                             "",  "1.234", "5",   "0,125", "1234,567"}
                              << QList<int>{T, N, T, T, N, V, T, N, N, N};
        // With semicolons the comma is the decimal mark, so "1.5" and "2.500" stay text.
        QTest::newRow("punto y coma")
            << QByteArray("a;1,5;1.5;0,25;2.500\n") << 1 << QStringList{"a", "1,5", "1.5", "0,25", "2.500"}
            << QList<int>{T, N, T, N, T};
        // Tabs: the decimal separator is the one the numbers use.
        QTest::newRow("tabulador") << QByteArray("a\t1.5\t007\t\"x\ty\"\t1,5\n") << 1
                                   << QStringList{"a", "1,5", "007", "x\ty", "1,5"}
                                   << QList<int>{T, N, T, T, T};
        // Row 1 is the header, row 2 is checked: "1234,5" sets the comma as decimal mark, so "1.5"
        // in the same file stays text.
        QTest::newRow("tabulador con coma decimal")
            << QByteArray("Cant\tPrecio\tCodigo\n2\t1234,5\t1.5\n3\t0,75\tx\n") << 2
            << QStringList{"2", "1234,5", "1.5"} << QList<int>{N, N, T};
        // Bytes that are no UTF-8 are Windows-1252: euro sign, curly quotes, dashes.
        QTest::newRow("windows-1252")
            << QByteArray("\x80 \x93oferta\x94;\x91x\x92 \x96 \x97;1,5;\xF1\n") << 1
            << QStringList{"€ “oferta”", "‘x’ – —", "1,5", "ñ"} << QList<int>{T, T, N, T};
        // A first line with no separator at all is a title, so the data begin on row 2.
        QTest::newRow("titulo sin separadores") << QByteArray("Factura 12\na;b;1,5\nc;d;2\n") << 2
                                                << QStringList{"a", "b", "1,5"} << QList<int>{T, T, N};
        // UTF-16 and UTF-32 by their byte order mark, either byte order (Excel's "Unicode text" is
        // UTF-16, little-endian, with tabs).
        const QString unicode = QStringLiteral("Año\t1,5\t“x” €\t𝄞\r\nb\t2\t\t\r\n");
        const QStringList textos{"Año", "1,5", "“x” €", "𝄞"};
        const QList<int> tipos{T, N, T, T};
        const struct {
            const char* nombre;
            QStringConverter::Encoding codificacion;
        } unicodes[] = {{"utf-16le", QStringConverter::Utf16LE},
                        {"utf-16be", QStringConverter::Utf16BE},
                        {"utf-32le", QStringConverter::Utf32LE},
                        {"utf-32be", QStringConverter::Utf32BE},
                        {"utf-8 con marca", QStringConverter::Utf8}};
        for (const auto& u : unicodes) {
            // WriteBom puts the byte order mark first, which is how each encoding is recognised.
            QStringEncoder codifico(u.codificacion, QStringEncoder::Flag::WriteBom);
            QTest::newRow(u.nombre) << QByteArray(codifico.encode(unicode)) << 1 << textos << tipos;
        }
    }
    void csv_numeros_y_textos()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, fila);
        QFETCH(QStringList, textos);
        QFETCH(QList<int>, tipos);
        auto libro = Libro::abro_datos(csv, QStringLiteral("datos"));
        QCOMPARE(libro->nombre(1), QStringLiteral("datos"));
        auto h = libro->hoja(1);
        // The column count of the checked row must match the fields exactly, so an extra trailing
        // cell would fail here.
        QCOMPARE(h->columnas(fila), textos.size());
        for (int i = 0; i < textos.size(); ++i) {
            QCOMPARE(h->celda(fila, i + 1).texto(), textos[i]);
            QCOMPARE(int(h->tipo(fila, i + 1)), tipos[i]);
        }
    }

    // A surrogate out of its pair becomes U+FFFD wherever it stands; a pair stays one character.
    void texto_bien_formado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // par is one emoji as a surrogate pair; alto and bajo are its two halves, R the
        // replacement character.
        const QString par = QString::fromUtf16(u"\U0001F600");
        const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00)), R(char16_t(0xFFFD));
        QTest::newRow("sin sustitutos") << QStringLiteral("Año ñ") << QStringLiteral("Año ñ");
        QTest::newRow("vacío") << QString() << QString();
        QTest::newRow("par válido") << "a" + par + "b"
                                    << "a" + par + "b";
        QTest::newRow("pares seguidos") << par + par << par + par;
        QTest::newRow("alto suelto al principio") << QString(alto) + "ab" << QString(R) + "ab";
        QTest::newRow("alto suelto al final") << "ab" + QString(alto) << "ab" + QString(R);
        QTest::newRow("bajo suelto al principio") << QString(bajo) + "ab" << QString(R) + "ab";
        QTest::newRow("bajo suelto al final") << "ab" + QString(bajo) << "ab" + QString(R);
        // A low half cannot open a pair, so bajo followed by alto are two lone halves and give two
        // replacement characters.
        QTest::newRow("par invertido") << "a" + QString(bajo) + alto + "b"
                                       << "a" + QString(R) + R + "b";
        // The first high half has no low half after it and becomes R; the second pairs with the
        // low half and stays the emoji.
        QTest::newRow("dos altos y un bajo") << QString(alto) + alto + bajo << QString(R) + par;
        QTest::newRow("solo un alto") << QString(alto) << QString(R);
    }
    void texto_bien_formado()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(workbook::texto_bien_formado(texto), esperado);
    }

    // Every format hands out well-formed text: where the file holds broken UTF-16 (or a surrogate
    // written as a character of its own), the worksheet's name and its cells read U+FFFD there.
    void sustitutos_sueltos_en_cada_formato_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QStringList>("fila1");
        const QString par = QString::fromUtf16(u"\U0001F600"), R(QChar(char16_t(0xFFFD)));
        const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
        // Three 16-bit fields, row and column counted from zero and a third field zero: A1 is 0,0
        // and B1 is 0,1.
        const QByteArray celda_a1 = le16(0) + le16(0) + le16(0), celda_b1 = le16(0) + le16(1) + le16(0);
        // The sheet name ends in a lone high half (0xD827) and the cell holds a lone low half
        // between "a" and "b"; both read as R.
        QTest::newRow("xls: nombre de hoja y texto de celda")
            << compuesto(biff({}, registro(0x0204, celda_a1 + texto_biff8("a" + QString(bajo) + "b")), 0x0600,
                              "F" + QString(QChar(char16_t(0xD827)))))
            << "F" + R << QStringList{"a" + R + "b"};
        // Two shared strings: a pair split where the SST record goes on in a CONTINUE record (which
        // starts with its own flags byte), and a pair in the wrong order.
        QByteArray sst = le32(2) + le32(2) + texto_biff8("x" + par);
        // The last two bytes of the first string, the emoji's low half, move to the continuation
        // after its own flags byte, so the pair is split across records and must be joined again;
        // the second string, halves in reverse order, follows.
        const QByteArray continuacion = '\x01' + sst.right(2);
        sst.chop(2);
        QTest::newRow("xls: textos compartidos")
            << compuesto(biff(registro(0x00FC, sst) +
                                  registro(0x003C, continuacion + texto_biff8(QString(bajo) + alto)),
                              registro(0x00FD, celda_a1 + le32(0)) + registro(0x00FD, celda_b1 + le32(1))))
            << "H" << QStringList{"x" + par, R + R};
        // A1 ends in an escaped lone high half; shared string 0 joins a pair written as two
        // escapes; string 1 has them reversed; D1, a formula's text, starts with a lone low half.
        QTest::newRow("xlsx: escapes _xHHHH_")
            << zip_de(xlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a_xD800_</t></is></c>"
                           "<c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
                           "<c r=\"D1\" t=\"str\"><v>_xDE00_b</v></c></row>",
                           "<si><t>_xD83D__xDE00_</t></si><si><t>_xDE00__xD83D_</t></si>"))
            << "H" << QStringList{"a" + R, par, R + R, R + "b"};
        // The three bytes hold a surrogate in UTF-8 form, which is no valid UTF-8; the expected
        // text shows each byte read as its own R.
        QTest::newRow("xlsx: sustituto codificado en UTF-8")
            << zip_de(
                   xlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\xED\xA0\x80</t></is></c></row>"))
            << "H" << QStringList{"a" + R + R + R};
        // Writes a byte order mark and then each UTF-16 unit, high byte first when grande is true,
        // so lone halves go into the file unchanged.
        auto utf16 = [](const QString& s, bool grande) {
            QByteArray b = grande ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
            for (QChar c : s)
                b += grande ? QByteArray(1, char(c.unicode() >> 8)) + char(c.unicode() & 0xFF)
                            : le16(c.unicode());
            return b;
        };
        QTest::newRow("csv utf-16le: sueltos")
            << utf16(QString(alto) + "a," + bajo + "," + par + "," + alto, false) << "datos"
            << QStringList{R + "a", R, par, R};
        QTest::newRow("csv utf-16be: par invertido")
            << utf16("a" + QString(bajo) + alto + ";1", true) << "datos" << QStringList{"a" + R + R, "1"};
        // Six bytes: the big-endian mark, a lone high half, then "a"; only the cell's text is
        // expected, "R" followed by "a".
        QTest::newRow("csv utf-16be: alto suelto antes de un número") << QByteArray("\xFE\xFF\xD8\x00\x00"
                                                                                    "a",
                                                                                    6)
                                                                      << "datos" << QStringList{R + "a"};
        // In UTF-32 a surrogate is never half of a pair: two in a row are two wrong characters.
        QTest::newRow("csv utf-32") << QByteArray("\xFF\xFE\0\0a\0\0\0\x3D\xD8\0\0\x00\xDE\0\0", 16)
                                    << "datos" << QStringList{"a" + R + R};
    }
    void sustitutos_sueltos_en_cada_formato()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, hoja);
        QFETCH(QStringList, fila1);
        auto libro = Libro::abro_datos(datos, QStringLiteral("datos"));
        // The name is read both from the workbook and from the loaded sheet, so each must be made
        // well-formed.
        QCOMPARE(libro->nombre(1), hoja);
        auto h = libro->hoja(1);
        QCOMPARE(h->nombre(), hoja);
        QCOMPARE(h->columnas(1), fila1.size());
        for (int c = 1; c <= fila1.size(); ++c)
            QCOMPARE(h->celda(1, c).texto(), fila1[c - 1]);
    }

    // Excel 5.0/95 texts in the code page its CODEPAGE record names, Windows-1252 without one: a
    // cell's text and a formula's text result.
    void xls_de_excel_95_en_su_pagina_de_codigos_data()
    {
        QTest::addColumn<QByteArray>("globales");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("texto");
        // Each row gives the globals either nothing or the code-page record with its number, the
        // bytes of a text, and the text those bytes must become.
        QTest::newRow("sin página: Windows-1252") << QByteArray() << QByteArray("\x80 \x93x\x94") << "€ “x”";
        QTest::newRow("1251 cirílico")
            << registro(0x0042, le16(1251)) << QByteArray("\xD1\xF7\xB8\xF2") << "Счёт";
        QTest::newRow("1250 centroeuropeo") << registro(0x0042, le16(1250)) << QByteArray("\x8A\xE8") << "Šč";
        QTest::newRow("437 de MS-DOS") << registro(0x0042, le16(437)) << QByteArray("\x82\xA4") << "éñ";
        QTest::newRow("Macintosh") << registro(0x0042, le16(32768)) << QByteArray("\x8E\x96") << "éñ";
        QTest::newRow("10029 Macintosh centroeuropeo") << registro(0x0042, le16(10029))
                                                       << QByteArray("\xF2\x8B"
                                                                     "et \x8B. 5 \xDB\x92jen")
                                                       << "Účet č. 5 Říjen";
        QTest::newRow("1252 de Excel 2.x") << registro(0x0042, le16(32769)) << QByteArray("\x80") << "€";
        // 1200 names UTF-16, yet this version's texts are single bytes, and the expected "€ñ"
        // shows them read as Windows-1252.
        QTest::newRow("UTF-16 dicho de textos de un byte")
            << registro(0x0042, le16(1200)) << QByteArray("\x80\xF1") << "€ñ";
    }
    void xls_de_excel_95_en_su_pagina_de_codigos()
    {
        QFETCH(QByteArray, globales);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, texto);
        // A1's text in this version is a 16-bit length followed by the raw bytes, with no flags
        // byte.
        const QByteArray celda = le16(0) + le16(0) + le16(0), largo = le16(quint16(bytes.size()));
        // The formula record for B1 is followed by the record holding its text result, so the same
        // bytes must decode in the same code page in both cells.
        const QByteArray formula =
            le16(0) + le16(1) + le16(0) + QByteArray(6, 0) + le16(0xFFFF) + QByteArray(8, 0);
        // The stream is named "Book", and with version 0x0500 the sheet is always "H".
        auto libro =
            Libro::abro_datos(compuesto(biff(globales,
                                             registro(0x0204, celda + largo + bytes) +
                                                 registro(0x0006, formula) + registro(0x0207, largo + bytes),
                                             0x0500),
                                        QStringLiteral("Book")),
                              QStringLiteral("x"));
        QCOMPARE(libro->nombre(1), QStringLiteral("H"));
        auto h = libro->hoja(1);
        QCOMPARE(h->celda(1, 1).texto(), texto);
        QCOMPARE(h->celda(1, 2).texto(), texto);
    }

    // The container's byte order mark says nothing the reader needs (it is little-endian always):
    // a wrong one on sound streams is read.
    void xls_con_marca_de_orden_equivocada()
    {
        // A sound one-cell stream whose only fault will be the byte-order field.
        QByteArray datos = compuesto(
            biff({}, registro(0x0204, le16(0) + le16(0) + le16(0) + texto_biff8(QStringLiteral("sí")))));
        // 0x1C is where compuesto writes that field; le16(0xFEFF) puts its two bytes in the
        // reverse of the usual order.
        datos.replace(0x1C, 2, le16(0xFEFF));
        auto libro = Libro::abro_datos(datos, QStringLiteral("x"));
        QCOMPARE(libro->hoja(1)->celda(1, 1).texto(), QStringLiteral("sí"));
    }

    // A FORMAT record whose text is cut short (a byte or more missing) still says whether the
    // numbers of its style are dates; the workbook is not refused for it.
    void xls_formato_cortado_data()
    {
        // Bytes cut from the end of the 15-byte format body (2 for the id, 2 for the length, 1
        // flag, 10 characters): cutting 1 leaves "dd/mm/yyy", still a date; cutting 11 leaves only
        // the id and part of the length, so 45000 stays a number.
        QTest::addColumn<int>("quitados");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 0 << "15/03/2023";
        QTest::newRow("un byte menos") << 1 << "15/03/2023";
        QTest::newRow("sin texto") << 11 << "45000";
    }
    void xls_formato_cortado()
    {
        QFETCH(int, quitados);
        QFETCH(QString, texto);
        // Format 164, with 10 as the length of "dd/mm/yyyy".
        QByteArray formato = le16(164) + le16(10) + QByteArray(1, 0) + "dd/mm/yyyy";
        formato.chop(quitados);
        // The style record's second field names format 164; the number cell's third field, 0,
        // selects this first style.
        const QByteArray estilo = le16(0) + le16(164) + QByteArray(16, 0);
        const QByteArray numero =
            le16(0) + le16(0) + le16(0) + QByteArray::fromHex("0000000000f9e540"); // 45000
        auto libro = Libro::abro_datos(
            compuesto(biff(registro(0x041E, formato) + registro(0x00E0, estilo), registro(0x0203, numero))),
            QStringLiteral("x"));
        // 45000 days after 30/12/1899 is 15/03/2023, a year of 366 days before 45366, which is
        // 15/03/2024.
        QCOMPARE(libro->hoja(1)->celda(1, 1).texto(), texto);
    }

    void ods_repetidas_sin_materializar()
    {
        // A million empty rows and sixteen thousand empty columns cost nothing; repeated values
        // are real cells.
        auto libro = Libro::abro_datos(
            zip_de(ods("<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                       "table:number-columns-repeated=\"3\" office:value-type=\"float\" office:value=\"7\"/>"
                       "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
                       "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
                       "table:number-columns-repeated=\"1024\"/></table:table-row>"
                       "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s "
                       "text:c=\"3\"/>b</text:p><text:p>c<text:tab/>d</text:p></table:table-cell></"
                       "table:table-row>")),
            QStringLiteral("x"));
        auto h = libro->hoja(1);
        // 2 + 1,048,000 + 1 rows; only 2 × 3 repeated values and the last text are cells, 7 in
        // all, and the 16,000 empty columns add none to columnas(2).
        QCOMPARE(h->filas(), 1048003);
        QCOMPARE(h->celdas(), 7);
        QCOMPARE(h->columnas(2), 3);
        QCOMPARE(h->celda(2, 3).texto(), QStringLiteral("7"));
        // text:s with c="3" gives three spaces, the second paragraph starts a new line, and
        // text:tab gives a tab.
        QCOMPARE(h->celda(1048003, 1).texto(), QStringLiteral("a   b\nc\td"));
    }

    // Only paragraph content is a cell's text, with white space collapsed as OpenDocument says: the
    // indentation of content.xml around and inside paragraphs is no text.
    void ods_texto_de_parrafos_data()
    {
        QTest::addColumn<QByteArray>("celda");
        QTest::addColumn<QString>("texto");
        // Each case ends with a float cell of 1, checked so that the text before it does not
        // disturb the next cell.
        const QByteArray texto = "<table:table-cell office:value-type=\"string\">";
        QTest::newRow("sangrada") << texto + "\n   <text:p>a</text:p>\n  </table:table-cell>"
                                  << "a";
        QTest::newRow("vacia sangrada")
            << QByteArray("<table:table-cell>\n    \n  </table:table-cell>") << "";
        QTest::newRow("dos parrafos")
            << texto + "\n <text:p>a</text:p>\r\n <text:p/>\n <text:p>b</text:p>\n</table:table-cell>"
            << "a\n\nb";
        // A run of blanks is one space, dropped at the start of a paragraph but kept at its end.
        QTest::newRow("blancos dentro del parrafo")
            << texto + "<text:p>\n  a  \t b\r\n </text:p></table:table-cell>"
            << "a b ";
        QTest::newRow("blanco al final") << texto + "<text:p>This only one after </text:p></table:table-cell>"
                                         << "This only one after ";
        QTest::newRow("solo blancos") << texto + "<text:p> \n </text:p></table:table-cell>"
                                      << "";
        QTest::newRow("espacios escritos")
            << texto + "<text:p><text:s/>a <text:s "
                       "text:c=\"2\"/>b<text:tab/>c<text:line-break/>d</text:p></table:table-cell>"
            << " a   b\tc\nd";
        QTest::newRow("tramos")
            << texto + "<text:p>a <text:span> b</text:span> <text:a>c </text:a></text:p></table:table-cell>"
            << "a b c ";
    }
    void ods_texto_de_parrafos()
    {
        QFETCH(QByteArray, celda);
        QFETCH(QString, texto);
        auto h = Libro::abro_datos(zip_de(ods("<table:table-row>" + celda +
                                              "<table:table-cell office:value-type=\"float\" "
                                              "office:value=\"1\"/></table:table-row>")),
                                   QStringLiteral("x"))
                     ->hoja(1);
        QCOMPARE(h->celda(1, 1).texto(), texto);
        // A cell whose paragraphs give no text counts as empty, not as empty text.
        QCOMPARE(h->tipo(1, 1), texto.isEmpty() ? Tipo::Vacia : Tipo::Texto);
        QCOMPARE(h->celda(1, 2).texto(), QStringLiteral("1"));
    }

    void xlsx_formas_de_celda_y_textos_repetidos()
    {
        // Every way a cell may hold its value, read the same whether it is the plain form or not;
        // then a hundred thousand inline texts (cells past a megabyte, stored apart), repeated and
        // nearly repeated, each kept as its cell's own.
        QByteArray d = "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a </t></is></c>"
                       "<c r=\"C1\" t=\"str\"><f>A1</f><v>x&amp;y</v></c>"
                       "<c r=\"D1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b</t></r></is></c>"
                       "<c r=\"E1\"><v>2</v> </c>"
                       "<c r=\"F1\" t=\"inlineStr\"><is><t>a&lt;b&#233;</t></is></c>"
                       "<c r=\"G1\" t=\"inlineStr\"><is><t>x</t><rPh><t>y</t></rPh></is></c>"
                       "<c r=\"H1\" t=\"inlineStr\"><is><t></t></is></c>"
                       "<c r=\"I1\" s=\"0\"/><c r=\"J1\"><v>-0.000123</v></c>"
                       "<c r=\"K1\" t=\"inlineStr\"><v>7</v><is><t>con valor</t></is></c>"
                       "<c r=\"L1\" t=\"inlineStr\"><is><t>valor despues</t></is><v>8</v></c>"
                       "<c r=\"M1\" t=\"inlineStr\"><v>9</v></c><c r=\"N1\"><v>3</v></c></row>";
        // Column 1 cycles through seven texts, column 2 is unique per row and column 3 repeats
        // each value for three rows, so identical and nearly identical texts alternate.
        constexpr int FILAS = 35000;
        auto texto = [](int f, int c) {
            return c == 1   ? QStringLiteral("Origen %1").arg(f % 7)
                   : c == 2 ? QStringLiteral("ART-%1").arg(f, 6, 10, QLatin1Char('0'))
                            : QStringLiteral("ART-%1").arg(f / 3, 6, 10, QLatin1Char('0'));
        };
        for (int f = 2; f <= FILAS; ++f) {
            d += "<row r=\"" + QByteArray::number(f) + "\">";
            for (int c = 1; c <= 3; ++c)
                d += "<c t=\"inlineStr\"><is><t>" + texto(f, c).toUtf8() + "</t></is></c>";
            d += "</row>";
        }
        auto libro = Libro::abro_datos(zip_de(xlsx(d)), QStringLiteral("x"));
        auto h = libro->hoja(1);
        // G1 drops its phonetic run; K1 and L1 take the inline text whichever comes first, the
        // <is> or the <v>; H1, I1 and M1 (inline type with no <is>) are empty.
        const QStringList fila1{"1,5",       " a ",       "x&y",           "ab", "2", "a<bé", "x", "", "",
                                "-0,000123", "con valor", "valor despues", "",   "3"};
        for (int c = 1; c <= fila1.size(); ++c)
            QCOMPARE(h->celda(1, c).texto(), fila1[c - 1]);
        QCOMPARE(h->columnas(1), 14);
        QCOMPARE(h->tipo(1, 8), Tipo::Vacia);
        QCOMPARE(h->tipo(1, 13), Tipo::Vacia);
        for (int f = 2; f <= FILAS; ++f)
            for (int c = 1; c <= 3; ++c)
                if (h->celda(f, c).texto() != texto(f, c))
                    QFAIL(qPrintable(
                        QStringLiteral("fila %1 columna %2: %3").arg(f).arg(c).arg(h->celda(f, c).texto())));
        // 11 non-empty cells in row 1 (14 columns minus H1, I1 and M1) and 3 cells in each of the
        // other 34,999 rows.
        QCOMPARE(h->celdas(), 11 + (FILAS - 1) * 3);
    }

    // Line ends as XML reads them (CR LF and a lone CR are one LF) in every way a cell holds a
    // text; a CR written as "_x000D_" or "&#13;" stays a CR, and is not doubled by the line end next
    // to it.
    void xlsx_saltos_de_linea_data()
    {
        QTest::addColumn<QByteArray>("celda");
        QTest::addColumn<QByteArray>("cadenas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("compartido") << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c>")
                                    << QByteArray("<si><t>a\r\nb\rc</t></si>") << "a\nb\nc";
        QTest::newRow("en linea") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c>")
                                  << QByteArray() << "a\nb\nc";
        QTest::newRow("escape junto al salto")
            << QByteArray("<c r=\"A1\" "
                          "t=\"inlineStr\"><is><r><t>a_x000D_\r\nb</t></r><r><t>_x000D_\n</t></r></is></c>")
            << QByteArray() << "a\r\nb\r\n";
        QTest::newRow("referencia") << QByteArray(
                                           "<c r=\"A1\" t=\"inlineStr\"><is><t>a&#13;\r\nb&#xD;</t></is></c>")
                                    << QByteArray() << "a\r\nb\r";
        QTest::newRow("cdata")
            << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a\r\n<b>\r]]></t></is></c>")
            << QByteArray() << "a\n<b>\n";
        QTest::newRow("resultado de formula")
            << QByteArray("<c r=\"A1\" t=\"str\"><f>B1</f><v>a\r\n</v></c>") << QByteArray() << "a\n";
        // Past the reading block of 256 KiB: one pair or another falls on its edge.
        for (const char* inicio : {"a", "ab"})
            QTest::newRow(inicio) << "<c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(inicio) +
                                         QByteArray("\r\n").repeated(200000) + "</t></is></c>"
                                  << QByteArray() << QString::fromLatin1(inicio) + QString(200000, u'\n');
    }
    void xlsx_saltos_de_linea()
    {
        QFETCH(QByteArray, celda);
        QFETCH(QByteArray, cadenas);
        QFETCH(QString, texto);
        auto libro =
            Libro::abro_datos(zip_de(xlsx("<row r=\"1\">" + celda + "</row>", cadenas)), QStringLiteral("x"));
        QCOMPARE(libro->hoja(1)->celda(1, 1).texto(), texto);
    }

    // t="d" cells: ISO dates, and a time alone as the fraction of a day (on day 0, as the
    // spreadsheet keeps times); anything else stays text.
    void xlsx_celdas_de_fecha_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        const int F = int(Tipo::Fecha), T = int(Tipo::Texto);
        // A time alone falls on serial day 0, 30/12/1899.
        QTest::newRow("hora") << QByteArray("12:30:00") << "30/12/1899 12:30:00" << F;
        QTest::newRow("hora con T") << QByteArray("T12:30:00") << "30/12/1899 12:30:00" << F;
        QTest::newRow("hora y minutos") << QByteArray(" 07:05 ") << "30/12/1899 07:05:00" << F;
        // 59.6 seconds round up to midnight, the next day, which is then written with no time.
        QTest::newRow("hora con fraccion y zona") << QByteArray("T23:59:59.6Z") << "31/12/1899" << F;
        QTest::newRow("antes de marzo de 1900")
            << QByteArray("1900-02-28T18:00:00") << "28/02/1900 18:00:00" << F;
        QTest::newRow("no es fecha") << QByteArray("12h30") << "12h30" << T;
        QTest::newRow("hora imposible") << QByteArray("25:00:00") << "25:00:00" << T;
    }
    void xlsx_celdas_de_fecha()
    {
        QFETCH(QByteArray, valor);
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        auto libro =
            Libro::abro_datos(zip_de(xlsx("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>" + valor + "</v></c></row>")),
                              QStringLiteral("x"));
        const Celda c = libro->hoja(1)->celda(1, 1);
        QCOMPARE(int(c.tipo), tipo);
        QCOMPARE(c.texto(), texto);
    }

    // 1200 sheets, each with one inline cell at C2, reached through absolute targets and a
    // relationship Type of just "x/worksheet", which the reader accepts.
    void libro_de_1200_hojas()
    {
        QByteArray hojas, rels;
        QList<Parte> partes = xlsx({});
        for (int i = 1; i <= 1200; ++i) {
            hojas += "<sheet name=\"F" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) +
                     "\" r:id=\"s" + QByteArray::number(i) + "\"/>";
            rels += "<Relationship Id=\"s" + QByteArray::number(i) +
                    "\" Type=\"x/worksheet\" Target=\"/xl/worksheets/h" + QByteArray::number(i) + ".xml\"/>";
            partes.append({QStringLiteral("xl/worksheets/h%1.xml").arg(i),
                           "<worksheet><sheetData><row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><t>c" +
                               QByteArray::number(i) + "</t></is></c></row></sheetData></worksheet>"});
        }
        // Parts 2 and 3 are the workbook's relations and workbook.xml from xlsx(); the default
        // sheet1.xml stays in the package but nothing points to it.
        partes[2].datos = "<Relationships>" + rels + "</Relationships>";
        partes[3].datos =
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets>" +
            hojas + "</sheets></workbook>";
        auto libro = Libro::abro_datos(zip_de(partes), QStringLiteral("x"));
        QCOMPARE(libro->hojas(), 1200);
        QCOMPARE(libro->nombre(1200), QStringLiteral("F1200"));
        QCOMPARE(libro->hoja(777)->celda(2, 3).texto(), QStringLiteral("c777"));
        QCOMPARE(libro->hoja(1200)->celda(2, 3).texto(), QStringLiteral("c1200"));
    }

    void entrada_hostil_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("motivo");
        QFile f(fixture(QStringLiteral("xlsxwriter.xlsx")));
        f.open(QIODevice::ReadOnly);
        const QByteArray bueno = f.readAll();
        // Half the bytes: the zip's directory at the end is missing.
        QTest::newRow("zip truncado") << bueno.left(bueno.size() / 2) << "zip";
        QByteArray corrupto = bueno;
        // Flipping bytes 600 to 1399 damages the compressed data; "dañad" matches both singular
        // and plural of the message.
        for (int i = 600; i < 1400; ++i)
            corrupto[i] = char(corrupto[i] ^ 0x5a);
        QTest::newRow("datos comprimidos dañados") << corrupto << "dañad";
        QTest::newRow("binario cualquiera")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "no es un libro";
        QTest::newRow("html") << QByteArray("<html><body><table><tr><td>1</td></tr></table></body></html>")
                              << "no es un libro";
        QTest::newRow("documento de texto")
            << zip_de({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"}})
            << "no una hoja de cálculo";
        QTest::newRow("zip sin libro") << zip_de({{QStringLiteral("a.txt"), "hola"}}) << "no es un libro";
        QTest::newRow("xml mal formado")
            << zip_de(xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")) << "mal formado";
        // Index 1 when the only shared string is index 0.
        QTest::newRow("cadena compartida inexistente")
            << zip_de(xlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", "<si><t>a</t></si>"))
            << "texto compartido 1";
        // One row past 1,048,576, as XFE is one column past XFD.
        QTest::newRow("fila absurda")
            << zip_de(xlsx("<row r=\"1048577\"><c><v>1</v></c></row>")) << "fila inválida";
        QTest::newRow("columna absurda") << zip_de(xlsx("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"))
                                         << "referencia de celda inválida";
        QTest::newRow("numero invalido")
            << zip_de(xlsx("<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>")) << "número inválido";
        // Each &b; would expand to 100 characters; the document is refused at its DTD before any
        // expansion.
        QTest::newRow("entidades")
            << zip_de(xlsx("", "",
                           "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                           "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><workbook><sheets><sheet name=\"&b;\"/>"
                           "</sheets></workbook>"))
            << "DTD";
        QTest::newRow("entidad externa") << zip_de(xlsx("", "<si><t>&x;</t></si>")) << "mal formado";
        // 20,000 repeated columns pass the 16,384 a sheet holds.
        QTest::newRow("ods columnas repetidas fuera de la hoja")
            << zip_de(ods("<table:table-row><table:table-cell table:number-columns-repeated=\"20000\" "
                          "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"))
            << "fuera de los límites";
        // 1,000,000 rows × 100 cells = 100,000,000 cells.
        QTest::newRow("ods demasiadas celdas repetidas")
            << zip_de(ods(
                   "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
                   "table:number-columns-repeated=\"100\" office:value-type=\"float\" office:value=\"1\"/>"
                   "</table:table-row>"))
            << "celdas con datos";
        // A few hundred bytes that ask for millions of cells (rows repeated 306,250 times, sixteen
        // cells each, in four tables) are counted before any is made; so are repetitions spread over
        // the tables, the workbook's total crossing in the third.
        auto tablas = [](int n, const QByteArray& filas) {
            QByteArray c;
            for (int i = 0; i < n; ++i)
                c += "<table:table table:name=\"" + QByteArray(1, char('A' + i)) + "\">" + filas +
                     "</table:table>";
            QList<Parte> p = ods({});
            p[1].datos.replace("<table:table table:name=\"T\"></table:table>", c);
            return zip_de(p);
        };
        // 306,250 × 16 = 4,900,000 cells in one table, past 1,000,000 already in table "A".
        QTest::newRow("ods que se multiplica")
            << tablas(4,
                      "<table:table-row table:number-rows-repeated=\"306250\"><table:table-cell "
                      "table:number-columns-repeated=\"16\" office:value-type=\"float\" office:value=\"1\"/>"
                      "</table:table-row>")
            << "La hoja \"A\" repite filas o celdas con datos hasta pasar de 1000000 celdas repetidas";
        // 25,000 × 16 = 400,000 per table: 800,000 after "B", 1,200,000 after "C", so the message
        // names "C".
        QTest::newRow("ods que se multiplica de a poco")
            << tablas(4,
                      "<table:table-row table:number-rows-repeated=\"25000\"><table:table-cell "
                      "table:number-columns-repeated=\"16\" office:value-type=\"string\"><text:p>x</text:p>"
                      "</table:table-cell></table:table-row>")
            << "La hoja \"C\" repite filas o celdas con datos hasta pasar de 1000000";
        // 1,048,575 empty rows, then two repeated rows with a value: the second is row 1,048,577.
        QTest::newRow("ods filas repetidas fuera de la hoja")
            << zip_de(ods("<table:table-row table:number-rows-repeated=\"1048575\"/><table:table-row "
                          "table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" "
                          "office:value=\"1\"/></table:table-row>"))
            << "fuera de los límites de una hoja (fila 1048577, columna 1)";
        // The content-types part and a relations part that inflates to 82,000,007 bytes.
        QTest::newRow("bomba zip") << zip_de({xlsx({})[0],
                                              {QStringLiteral("_rels/.rels"), QByteArray(4096, ' ') + "<b/>",
                                               20'000, "</a>"}})
                                   << "demasiado grande";
        // mid(0, 5) drops the normal worksheet, and the generated one takes its name: 70,000 ×
        // 4,100 + 7 = 287,000,007 bytes.
        QTest::newRow("bomba zip en la hoja")
            << zip_de(xlsx({}).mid(0, 5) << Parte{QStringLiteral("xl/worksheets/sheet1.xml"),
                                                  QByteArray(4096, ' ') + "<b/>", 70'000, "</a>"})
            << "supera";
        // A damaged part the cells depend on is still refused, naming it.
        QList<Parte> hoja_fuera = xlsx("<row r=\"1\"><c><v>1</v></c></row>");
        // The relation leads two folders above the package root.
        hoja_fuera[2].datos.replace("worksheets/sheet1.xml", "../../sheet1.xml");
        QTest::newRow("hoja fuera del paquete")
            << zip_de(hoja_fuera) << "\"../../sheet1.xml\" sale del paquete";
        QList<Parte> con_barras = xlsx("<row r=\"1\"><c><v>1</v></c></row>");
        // The worksheet is stored under a backslashed, different name, so the path the relation
        // names is absent.
        con_barras[5].nombre = QStringLiteral("xl\\worksheets\\otra.xml");
        QTest::newRow("hoja con barras que no esta")
            << zip_de(con_barras) << "debería estar en \"xl/worksheets/sheet1.xml\"";
        QTest::newRow("documento opendocument sin mimetype")
            << zip_de({{QStringLiteral("content.xml"),
                        "<office:document-content "
                        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                        "<office:body><office:text/></office:body></office:document-content>"}})
            << "no es una hoja de cálculo OpenDocument";
        QTest::newRow("xlsb renombrado")
            << zip_de({xlsx({})[0],
                       {QStringLiteral("_rels/.rels"),
                        "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.bin\"/>"
                        "</Relationships>"},
                       {QStringLiteral("xl/workbook.bin"), QByteArray("\x83\x01\x00\x84\x01\x00", 6)}})
            << "formato .xlsb no soportado";
        QTest::newRow("csv con comillas sin cerrar") << QByteArray("a,\"b\n") << "comillas";
        // A UTF-16 mark followed by three bytes, an odd count, so the last unit is cut.
        QTest::newRow("csv utf-16 cortado") << QByteArray("\xFF\xFE"
                                                          "a\0b",
                                                          5)
                                            << "marca de UTF-16";
        // XML forbids a surrogate as a character of its own: such a part is no XML, and is refused.
        QTest::newRow("ods con sustituto escrito como referencia")
            << zip_de(ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a&#xD800;"
                          "</text:p></table:table-cell></table:table-row>"))
            << "XML mal formado";
        QTest::newRow("ods con sustituto codificado en UTF-8")
            << zip_de(
                   ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a\xED\xA0\x80"
                       "</text:p></table:table-cell></table:table-row>"))
            << "XML mal formado";
        QTest::newRow("xlsx con sustituto en el nombre de la hoja")
            << zip_de(xlsx({}, {},
                           "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships\"><sheets><sheet name=\"F&#xD827;\" sheetId=\"1\" r:id=\"rId1\"/>"
                           "</sheets></workbook>"))
            << "XML mal formado";
        // The second unit, 0x00110000, lies above U+10FFFF.
        QTest::newRow("csv utf-32 fuera de unicode")
            << QByteArray("\xFF\xFE\0\0a\0\0\0\0\0\x11\0", 12) << "marca de UTF-32";
        QFile danado(fixture(QStringLiteral("freexl_danado.xls"))); // once overran a buffer inside freexl
        danado.open(QIODevice::ReadOnly);
        QTest::newRow("xls dañado") << danado.readAll() << "Excel";
        // The container signature and two more bytes: no header to read.
        QTest::newRow("xls cortado") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10) << "xls";
        QFile extras(fixture(QStringLiteral("libreoffice_extras.xls")));
        extras.open(QIODevice::ReadOnly);
        QTest::newRow("xls cortado a la mitad") << extras.read(extras.size() / 2) << "fuera del archivo";
        // A number record at A1 with eight zero bytes of value, used by the container cases that
        // follow.
        const QByteArray numero = registro(0x0203, le16(0) + le16(0) + le16(0) + QByteArray(8, 0));
        QTest::newRow("xls con cadena en bucle")
            << compuesto(biff({}, numero), QStringLiteral("Workbook"), true) << "vuelve sobre sí misma";
        QTest::newRow("documento de office sin libro")
            << compuesto(biff({}, numero), QStringLiteral("WordDocument")) << "no es un libro de Excel";
        QTest::newRow("xls con contraseña")
            << compuesto(biff(registro(0x002F, QByteArray(54, 1)), numero)) << "protegido con contraseña";
        QTest::newRow("xls de Excel 4.0")
            << compuesto(registro(0x0409, le16(0) + le16(0x0010) + QByteArray(2, 0)) + registro(0x000A, {}))
            << "anterior a Excel 5.0";
        QTest::newRow("xls con contraseña por XOR")
            << compuesto(biff(registro(0x002F, le16(0) + le16(0x1234) + le16(0x5678)), numero))
            << "protegido con contraseña por un método que no se puede leer (ofuscación XOR)";
        QTest::newRow("xls de Excel 95 con contraseña")
            << compuesto(biff(registro(0x002F, le16(0x1234) + le16(0x5678)), numero, 0x0500))
            << "(ofuscación XOR)";
        // The two 9s are read as the version, and the message quotes them.
        QTest::newRow("xls con RC4 de versión desconocida")
            << compuesto(biff(registro(0x002F, le16(1) + le16(9) + le16(9) + QByteArray(48, 0)), numero))
            << "(RC4 versión 9.9)";
        // Only 20 bytes follow the version fields where the previous row gives 48.
        QTest::newRow("xls con RC4 cortado")
            << compuesto(biff(registro(0x002F, le16(1) + le16(1) + le16(1) + QByteArray(20, 0)), numero))
            << "cifrado está dañado";
        QTest::newRow("xls de Excel 95 en página de códigos desconocida")
            << compuesto(biff(registro(0x0042, le16(12345)), numero, 0x0500)) << "página de códigos 12345";
        // The count is quoted as written, both when it is too large and when it is no count at
        // all.
        QTest::newRow("xlsx con vueltas absurdas")
            << xlsx_agil(clave_de_contrasena("4000000000")) << "pide 4000000000 vueltas";
        QTest::newRow("xlsx con vueltas que no son un número")
            << xlsx_agil(clave_de_contrasena("-1")) << "pide -1 vueltas";
        QTest::newRow("xlsx cifrado con DES") << xlsx_agil(clave_de_contrasena("100000"), "DES") << "(DES)";
        QTest::newRow("xlsx cifrado con certificado")
            << xlsx_agil(
                   "<keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\">"
                   "<c:encryptedKey encryptedKeyValue=\"AAAA\"/></keyEncryptor>")
            << "(cifrado con certificado)";
        // The version pair 4, 3 instead of 4, 4.
        QTest::newRow("xlsx con cifrado extensible")
            << compuesto({{QStringLiteral("EncryptionInfo"), le16(4) + le16(3) + le32(0) + QByteArray(64, 0)},
                          {QStringLiteral("EncryptedPackage"), le32(16) + le32(0) + QByteArray(16, 0)}})
            << "(cifrado extensible)";
        // A plausible count, but the verifier's filler values match no password.
        QTest::newRow("xlsx con otra contraseña y nada descifrado")
            << xlsx_agil(clave_de_contrasena("1000")) << "protegido con contraseña";
        // One shared string, index 0; the cell asks for 5.
        QTest::newRow("xls texto compartido inexistente")
            << compuesto(biff(registro(0x00FC, le32(1) + le32(1) + le16(1) + QByteArray(1, 0) + "a"),
                              registro(0x00FD, le16(0) + le16(0) + le16(0) + le32(5))))
            << "texto compartido 5";
        // The record header, written by hand, claims 0xFFFF bytes where 14 follow, beyond even the
        // 4096-byte padded stream.
        QTest::newRow("xls registro que sale del libro")
            << compuesto(biff({}, le16(0x0203) + le16(0xFFFF) + QByteArray(14, 0))) << "sale del libro";
        // The text claims 50 characters while two follow.
        QTest::newRow("xls texto que sale de su registro")
            << compuesto(biff(
                   {}, registro(0x0204, le16(0) + le16(0) + le16(0) + le16(50) + QByteArray(1, 0) + "ab")))
            << "sale de su registro";
    }
    void entrada_hostil()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, motivo);
        const QString e = error_al_leer(datos);
        QVERIFY2(e.contains(motivo), qPrintable(e));
    }

    // The scan sixteen bytes at a time finds what the plain scan finds: the sought byte at every
    // position, and none, for every start and end around the block edges, in random bytes placed
    // at each alignment.
    void busqueda_por_bloques_data()
    {
        QTest::addColumn<int>("alineacion");
        QTest::addColumn<char>("buscado");
        QTest::newRow("alineado, <") << 0 << '<';
        QTest::newRow("un byte despues, &") << 1 << '&';
        QTest::newRow("mitad de bloque, cero") << 8 << '\0';
        QTest::newRow("ultimo byte del bloque, 0xFF") << 15 << '\xFF';
    }
    void busqueda_por_bloques()
    {
        QFETCH(int, alineacion);
        QFETCH(char, buscado);
        constexpr int LARGO = 80;
        // 32 spare bytes keep b + LARGO inside the array for every alignment up to 15, since 15 +
        // 80 = 95 ≤ 112.
        alignas(16) char bloque[LARGO + 32];
        char* const b = bloque + alineacion;
        // The seed mixes alignment and sought byte, so each row draws its own bytes yet repeats
        // them on every run.
        QRandomGenerator azar(quint32(alineacion) * 7919u + quint8(buscado));
        // The sought byte is drawn again whenever it comes up, so the only occurrence is the one
        // planted at en.
        for (char& c : bloque) {
            do
                c = char(azar.bounded(256));
            while (c == buscado);
        }
        // en = −1 checks a range with no occurrence; every other en plants one byte and tries
        // every start from 0 to 40 with every end up to 80, empty ranges included.
        for (int en = -1; en < LARGO; ++en) {
            if (en >= 0) b[en] = buscado;
            for (int desde = 0; desde <= 40; ++desde)
                for (int hasta = desde; hasta <= LARGO; ++hasta) {
                    const char* esperado = en >= desde && en < hasta ? b + en : nullptr;
                    const char* simple = workbook::busco_caracter_simple(b + desde, b + hasta, buscado);
                    const char* rapida = workbook::busco_caracter(b + desde, b + hasta, buscado);
                    if (simple != esperado || rapida != esperado)
                        QFAIL(qPrintable(QStringLiteral("en %1, de %2 a %3").arg(en).arg(desde).arg(hasta)));
                }
            if (en >= 0) b[en] = 'x'; // never sought
        }
    }

    // A part inflated whole (libdeflate) reads as the part streamed through zlib: every zip fixture,
    // parts stored without compression, a large worksheet, line ends and damaged parts (the CRC
    // of a worksheet wrong in the directory, its data cut) refused with the same words.
    void inflado_entero_igual_al_de_zlib_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("error"); // what a refusal says; "*" for a fixture, refused or not
        // Only files that start with the zip signature are kept; a fixture that is no zip has
        // nothing to inflate.
        for (const QString& f : QDir(fixture({})).entryList({"*.xlsx", "*.xlsm", "*.ods"})) {
            QFile archivo(fixture(f));
            archivo.open(QIODevice::ReadOnly);
            const QByteArray d = archivo.readAll();
            if (d.startsWith("PK")) QTest::newRow(qPrintable(f)) << d << "*";
        }
        QByteArray filas;
        // 30,000 rows, each an inline text with CR LF and a number in quarters, large enough for
        // every fast path.
        for (int f = 1; f <= 30000; ++f)
            filas += "<row r=\"" + QByteArray::number(f) + "\"><c r=\"A" + QByteArray::number(f) +
                     "\" t=\"inlineStr\"><is><t>a\r\nb " + QByteArray::number(f) + "</t></is></c><c r=\"B" +
                     QByteArray::number(f) + "\"><v>" + QByteArray::number(f * 0.25) + "</v></c></row>";
        QTest::newRow("hoja grande") << zip_de(xlsx(filas)) << "";
        QTest::newRow("partes sin comprimir") << zip_de(xlsx(filas), ZIP_CM_STORE) << "";
        QTest::newRow("ods sin comprimir")
            << zip_de(ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>x "
                          "</text:p></table:table-cell></table:table-row>"),
                      ZIP_CM_STORE)
            << "";
        QByteArray crc = zip_de(xlsx(filas));
        const QByteArray central = QByteArray("PK\x01\x02", 4), hoja = "xl/worksheets/sheet1.xml";
        // In each central-directory header the name starts at byte 46 and the CRC at byte 16; only
        // the worksheet's CRC is changed, by XOR with 0x55.
        for (qsizetype i = crc.indexOf(central); i >= 0; i = crc.indexOf(central, i + 4))
            if (crc.mid(i + 46, hoja.size()) == hoja) crc[i + 16] = char(crc[i + 16] ^ 0x55);
        QTest::newRow("crc equivocado") << crc << "(datos comprimidos dañados (CRC error))";
        QByteArray cortada = zip_de(xlsx(filas));
        // 3000 bytes, starting 2000 past the first occurrence of the worksheet's name (its local
        // header), are overwritten inside the compressed data.
        const qsizetype en = cortada.indexOf(hoja) + hoja.size() + 2000;
        cortada.replace(en, 3000, QByteArray(3000, 'x'));
        QTest::newRow("datos cambiados") << cortada << "dañad";
    }
    void inflado_entero_igual_al_de_zlib()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, error);
        const QList<QStringList> v = volcados_rapidos_y_simple(datos);
        const QStringList& rapido = v[0];
        for (int i = 1; i < v.size(); ++i)
            QCOMPARE(v[i], rapido);
        // Fixtures only need every read to agree; whether they open is checked elsewhere.
        if (error == u"*") return;
        QCOMPARE(rapido.last().startsWith("error: "), !error.isEmpty());
        QVERIFY2(rapido.last().contains(error), qPrintable(rapido.last()));
    }

    // A cell scanned in one step reads as the token-by-token reading reads it, where it takes the
    // cell and where it leaves it to that reading; errors too, and in the same order.
    void celdas_de_un_paso_data()
    {
        QTest::addColumn<QByteArray>("fila");
        QTest::newRow("formas comunes") << QByteArray(
            "<c r=\"A1\" s=\"1\" t=\"s\"><v>1</v></c><c r=\"B1\"><v>2.5</v></c>"
            "<c r=\"C1\" t=\"inlineStr\"><is><t>a &amp; b</t></is></c>"
            "<c r=\"D1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> x </t></is></c>"
            "<c r=\"E1\" s=\"2\"/><c r=\"F1\" s=\"1\"><v>45366</v></c><c r=\"G1\"></c>"
            "<c r=\"H1\"><v></v></c><c r=\"I1\" t=\"b\"><v>1</v></c><c r=\"J1\" t=\"e\"><v>#N/A</v></c>");
        QTest::newRow("atributos en otro orden, sin referencia, con espacios") << QByteArray(
            "<c t=\"s\" r=\"A1\"><v>2</v></c><c s=\"1\"><v>3</v></c>\n  <c r=\"D1\" ><v>4</v></c>"
            "<c  r=\"E1\"><v>5</v></c><c r='F1'><v>6</v></c><c x:r=\"G1\"><v>7</v></c>");
        QTest::newRow("atributo repetido: cuenta el primero")
            << QByteArray("<c r=\"A1\" r=\"C1\"><v>1</v></c><c r=\"D1\" t=\"s\" t=\"n\"><v>0</v></c>");
        QTest::newRow("contenidos que no son de un paso") << QByteArray(
            "<c r=\"A1\" t=\"str\"><f>B1</f><v>x</v></c><c r=\"B1\" t=\"inlineStr\"><v>7</v></c>"
            "<c r=\"C1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b</t></r></is></c>"
            "<c r=\"D1\"><v>1</v><extLst/></c><c r=\"E1\" t=\"inlineStr\"><is><t>s</t></is><v>8</v></c>"
            "<c r=\"F1\"><v>1&#46;5</v></c><c r=\"G1\" t=\"inlineStr\"><is><t>_x0041_</t></is></c>");
        QTest::newRow("referencias y estilos en sus límites") << QByteArray(
            "<c r=\"a1\"><v>1</v></c><c r=\"B01\" s=\"1\"><v>2</v></c><c r=\"C00000001\"><v>3</v></c>"
            "<c r=\"XFD1\" s=\"000000001\"><v>4</v></c><c r=\"D1048576\" s=\"0000000001\"><v>5</v></c>"
            "<c r=\"\" s=\"1a\"><v>6</v></c><c s=\"\"><v>7</v></c><c r=\"AAA2\" t=\"s\"><v>002</v></c>"
            "<c r=\"AAB2\" t=\"s\"><v> 1 </v></c><c r=\"AAC2\" t=\"s\"><v>2.0</v></c>");
        QTest::newRow("números de otras formas")
            << QByteArray("<c r=\"A1\"><v> 12 </v></c><c r=\"B1\"><v>+3</v></c><c r=\"C1\"><v>1.</v></c>"
                          "<c r=\"D1\"><v>.5</v></c><c r=\"E1\"><v>1e5</v></c><c r=\"F1\"><v>-0</v></c>"
                          "<c r=\"G1\"><v>1234567890123456</v></c><c r=\"H1\"><v>-0.000001</v></c>");
        QTest::newRow("columna fuera de la hoja")
            << QByteArray("<c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>1</v></c>");
        QTest::newRow("fila cero") << QByteArray("<c r=\"A1\"><v>1</v></c><c r=\"B0\"><v>1</v></c>");
        QTest::newRow("fila fuera de la hoja") << QByteArray("<c r=\"A1048577\"><v>1</v></c>");
        QTest::newRow("cuatro letras") << QByteArray("<c r=\"AAAA1\"><v>1</v></c>");
        QTest::newRow("referencia inválida antes que una entidad mala")
            << QByteArray("<c r=\"A1\"><v>1</v></c><c r=\"1A\"><v>&bad;</v></c>");
        QTest::newRow("entidad mala") << QByteArray("<c r=\"A1\"><v>&bad;</v></c>");
        QTest::newRow("número inválido") << QByteArray("<c r=\"A1\" t=\"n\"><v>1,5</v></c>");
        QTest::newRow("celda sin cerrar") << QByteArray("<c r=\"A1\"><v>1</v>");
        QTest::newRow("cierre equivocado") << QByteArray("<c r=\"A1\"><v>1</v></x>");
    }
    void celdas_de_un_paso()
    {
        QFETCH(QByteArray, fila);
        // Style index 1 points at built-in date format 14, while indexes 0 and 2 use format 0, so
        // F1 with s="1" reads as a date.
        const QByteArray estilos = "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                   "<xf numFmtId=\"0\"/></cellXfs></styleSheet>";
        // Blanks after the row: the one-step scan wants room for a cell's whole tag after it.
        QList<Parte> partes = xlsx("<row r=\"1\">" + fila + "</row>" + QByteArray(64, ' '),
                                   "<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si>");
        // Styles are reached by an added relation of type "x/styles".
        partes[2].datos.replace(
            "</Relationships>",
            "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>");
        partes.append({QStringLiteral("xl/styles.xml"), estilos});
        const QList<QStringList> v = volcados_rapidos_y_simple(zip_de(partes));
        for (int i = 1; i < v.size(); ++i)
            QCOMPARE(v[i], v[0]);
    }

    // A large worksheet read by two processors gives what one reading gives: halves joined, and
    // each case where they cannot be (the second processor's work set aside) read on by the first.
    void hoja_leida_en_dos_partes_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("error");
        // Rows `desde` to `hasta` of every kind of cell, about 200 bytes each.
        auto filas = [](int desde, int hasta, bool con_numero = true) {
            QByteArray d;
            for (int f = desde; f <= hasta; ++f) {
                const QByteArray n = QByteArray::number(f);
                d += (con_numero ? "<row r=\"" + n + "\">" : QByteArray("<row>")) + "<c r=\"A" + n +
                     "\"><v>" + n + ".25</v></c><c r=\"B" + n + "\" t=\"s\"><v>" + QByteArray::number(f % 3) +
                     "</v></c><c r=\"C" + n + "\" t=\"inlineStr\"><is><t>ART-" + n + " a&amp;b</t></is></c>" +
                     "<c r=\"E" + n + "\" s=\"1\"><v>45366.5</v></c><c t=\"b\"><v>1</v></c></row>\n";
            }
            return d;
        };
        const QByteArray cadenas = "<si><t>uno</t></si><si><t>dos</t></si><si><t>tres</t></si>";
        auto libro = [&](const QByteArray& hoja) { return zip_de(xlsx(hoja, cadenas)); };
        QTest::newRow("en orden") << libro(filas(1, 15000)) << "";
        QTest::newRow("filas vacías en el corte")
            << libro(filas(1, 7000) + QByteArray("<row r=\"7001\"/>\n").repeated(3000) + filas(10001, 15000))
            << "";
        QTest::newRow("filas sin número en la segunda mitad")
            << libro(filas(1, 7000) + filas(7001, 15000, false)) << "";
        QTest::newRow("filas desordenadas") << libro(filas(8000, 15000) + filas(1, 7999)) << "";
        QTest::newRow("la misma fila otra vez") << libro(filas(1, 15000) + filas(15000, 15000)) << "";
        // 300,000 copies of a 12-byte fake row tag make a 3.6 MB comment, so the cut between
        // halves falls inside it.
        QTest::newRow("corte dentro de un comentario")
            << libro(filas(1, 3000) + "<!--" + QByteArray("<row r=\"1\"> ").repeated(300000) + "-->" +
                     filas(3001, 6000))
            << "";
        QByteArray malo = filas(1, 15000);
        // Row 12,000's first value becomes "12,5", an error past the middle of the sheet.
        malo.replace("<v>12000.25</v>", "<v>12,5</v>");
        QTest::newRow("error en la segunda mitad") << libro(malo) << "número inválido \"12,5\"";
        QTest::newRow("xml cortado en la segunda mitad")
            << libro(filas(1, 15000) + "<row r=\"15001\">") << "mal formado";
    }
    void hoja_leida_en_dos_partes()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, error);
        const QList<QStringList> v = volcados_rapidos_y_simple(datos);
        for (int i = 1; i < v.size(); ++i)
            QCOMPARE(v[i], v[0]);
        QVERIFY2(error.isEmpty() ? !v[0].last().startsWith("error: ") : v[0].last().contains(error),
                 qPrintable(v[0].last()));
        // Each row gives five lines, so more than 6000 shows that rows were really read and not
        // just the sheet's name.
        if (error.isEmpty()) QVERIFY(v[0].size() > 6000);
    }

    void parte_ausente_no_se_lee_vacia()
    {
        try {
            Libro::abro(fixture(QStringLiteral("parte_ausente.xlsx")));
            QFAIL("se abrió un libro sin su hoja");
        } catch (const ErrorLibro& e) {
            // The refusal must name the missing part by its full path.
            QVERIFY2(e.mensaje().contains(QLatin1String("xl/worksheets/hoja_que_no_esta.xml")),
                     qPrintable(e.mensaje()));
        }
    }
};

// Runs the tests with no GUI application; the moc include supplies the Q_OBJECT code for the class
// defined in this file.
QTEST_GUILESS_MAIN(TestLibro)
#include "test_libro.moc"
