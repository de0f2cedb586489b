// One libFuzzer target per format (FORMATO_xlsx, _ods, _xls, _csv). For the zip formats an input
// that is no zip is taken as the XML of the main part and packed (stored) into an otherwise valid
// package, so the fuzzer reaches the XML readers instead of stopping at inflate; an encrypted .xlsx
// (a compound document) goes in as it is; for CSV a first byte 1 to 4 chooses a UTF-16 or UTF-32
// encoding of the rest.
#include "workbook/libro.h"

#include <QByteArray>
#include <QStringEncoder>
#include <cstdint>
#include <utility>
#include <vector>
#include <zip.h>

namespace
{

QByteArray empaqueto(const std::vector<std::pair<const char*, QByteArray>>& partes)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* fuente = zip_source_buffer_create(nullptr, 0, 0, &e);
    zip_source_keep(fuente);
    zip_t* z = zip_open_from_source(fuente, ZIP_TRUNCATE, &e);
    for (const auto& [nombre, datos] : partes) {
        zip_source_t* s = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        const zip_int64_t i = zip_file_add(z, nombre, s, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    QByteArray salida;
    zip_source_open(fuente);
    zip_source_seek(fuente, 0, SEEK_END);
    salida.resize(qsizetype(zip_source_tell(fuente)));
    zip_source_seek(fuente, 0, SEEK_SET);
    zip_source_read(fuente, salida.data(), zip_uint64_t(salida.size()));
    zip_source_close(fuente);
    zip_source_free(fuente);
    return salida;
}

QByteArray entrada(const QByteArray& d)
{
#if defined(FORMATO_xlsx)
    if (d.startsWith("PK") || d.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return d;
    // Worksheet XML, then after a NUL byte the shared strings and after another the styles.
    const QList<QByteArray> p = d.split('\0');
    return empaqueto({
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"r\" Type=\"x/officeDocument\" Target=\"/xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"a\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"b\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"c\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"H\" r:id=\"a\"/></sheets></workbook>"},
        {"xl/worksheets/sheet1.xml", p.value(0)},
        {"xl/sharedStrings.xml", p.value(1, "<sst/>")},
        {"xl/styles.xml", p.value(2, "<styleSheet/>")},
    });
#elif defined(FORMATO_ods)
    if (d.startsWith("PK")) return d;
    return empaqueto({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", d}});
#elif defined(FORMATO_xls)
    if (d.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return d;
    return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + d;
#else
    if (d.startsWith("PK") || d.startsWith("\xD0\xCF")) return QByteArray("\n") + d;
    // A first byte 1 to 4 (no text starts so) writes the rest, read as UTF-8, in UTF-16 or UTF-32
    // behind its byte order mark, so that every encoding meets the same texts.
    static constexpr QStringConverter::Encoding CODIFICACIONES[] = {
        QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
        QStringConverter::Utf32BE};
    if (!d.isEmpty() && d[0] >= 1 && d[0] <= 4) {
        QStringEncoder codifico(CODIFICACIONES[d[0] - 1], QStringEncoder::Flag::WriteBom);
        return codifico.encode(QString::fromUtf8(d.sliced(1)));
    }
    return d;
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
#if defined(FORMATO_xlsx)
    // The worksheets here are small: two processors from a few kilobytes on, to reach that path.
    workbook::detalle::caminos_rapidos.en_paralelo = workbook::detalle::CaminosRapidos::Paralelo::siempre;
    workbook::detalle::caminos_rapidos.en_paralelo_desde = 4096;
#endif
    const QByteArray d = entrada(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n)));
    try {
        auto libro = workbook::Libro::abro_datos(d, QStringLiteral("fuzz"));
        for (int k = 1; k <= libro->hojas(); ++k) {
            auto h = libro->hoja(k);
            for (int f = 1; f <= h->filas() && f < 2000; ++f)
                for (int c = 1; c <= h->columnas(f) && c < 64; ++c)
                    (void)h->celda(f, c).texto();
        }
    } catch (const workbook::ErrorLibro&) {
    }
    return 0;
}
