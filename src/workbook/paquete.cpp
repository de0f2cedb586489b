/*
 * Opens a zip package held in memory and gives out its parts, either inflated whole with
 * libdeflate and checked against the directory's CRC, or streamed through libzip. abro tries the
 * whole inflation first and streams when it declines; both come out as a ParteZip, whose falla
 * records damaged data or a part over its limit so that leo and Xml can throw ErrorLibro naming
 * the part. Names are found without regard to case, and entries written with backslashes through
 * con_barras_. Xml reads one part through QXmlStreamReader, refusing DTDs and entity references.
 */
#include "workbook/paquete.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace workbook
{

namespace
{

QString error_zip(zip_error_t* e)
{
    return QString::fromUtf8(zip_error_strerror(e));
}

// One part of the package, inflated as it is read, up to MAX_INFLADO bytes; or given out from the
// part inflated whole.
class ParteZip : public QIODevice
{
public:
    // Owns f, closed by the destructor; limite caps the bytes inflated, counted in leidos_.
    ParteZip(zip_file_t* f, qint64 limite) : f_(f), limite_(limite)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // From memory: no limit here, since inflo_entera already kept the size within it.
    explicit ParteZip(detalle::BytesGrandes entera) : f_(nullptr), limite_(0), entera_(std::move(entera))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ParteZip() override
    {
        if (f_) zip_fclose(f_);
    }
    bool isSequential() const override { return true; }
    QString falla;

protected:
    qint64 readData(char* datos, qint64 maximo) override
    {
        if (!f_) {
            // leidos_ is the read position; at the end n is 0, which QIODevice takes as the end of
            // the data.
            const qint64 n = std::min<qint64>(maximo, qint64(entera_.size()) - leidos_);
            std::memcpy(datos, entera_.data() + leidos_, std::size_t(n));
            leidos_ += n;
            return n;
        }
        // Once failed, every later read fails as well.
        if (!falla.isEmpty()) return -1;
        const zip_int64_t n = zip_fread(f_, datos, zip_uint64_t(maximo));
        if (n < 0) {
            falla = QStringLiteral("datos comprimidos dañados (%1)")
                        .arg(QString::fromUtf8(zip_file_strerror(f_)));
            setErrorString(falla);
            return -1;
        }
        leidos_ += n;
        // The bytes are counted after they are inflated, so the check trips on the read that
        // passes limite.
        if (leidos_ > limite_) {
            falla = QStringLiteral("la parte descomprimida supera %1 bytes: demasiado grande").arg(limite_);
            setErrorString(falla);
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* f_;
    qint64 limite_;
    qint64 leidos_ = 0;
    detalle::BytesGrandes entera_;
};

} // namespace

// The source reads straight from datos_'s buffer without freeing it, so datos_ must live as long
// as zip_.
Paquete::Paquete(const QByteArray& datos) : datos_(datos)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* fuente =
        zip_source_buffer_create(datos_.constData(), zip_uint64_t(datos_.size()), 0, &error);
    if (fuente) {
        zip_ = zip_open_from_source(fuente, ZIP_RDONLY, &error);
        // When opening fails, the source still belongs here; on success zip_ owns it.
        if (!zip_) zip_source_free(fuente);
    }
    if (!zip_) {
        const QString causa = error_zip(&error);
        zip_error_fini(&error);
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro legible: el paquete zip está dañado (%1).").arg(causa));
    }
    zip_error_fini(&error);
    const zip_int64_t n = zip_get_num_entries(zip_, 0);
    // Only names holding a backslash are indexed, lower-cased with '/' for '\\', for indice's
    // second lookup.
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nombre = zip_get_name(zip_, zip_uint64_t(i), 0);
        if (nombre && std::strchr(nombre, '\\'))
            con_barras_.insert(
                QString::fromUtf8(nombre).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower(), i);
    }
}

Paquete::~Paquete()
{
    if (zip_) zip_discard(zip_);
    if (inflador_) libdeflate_free_decompressor(inflador_);
}

qint64 Paquete::indice(const QString& parte) const
{
    const zip_int64_t i = zip_name_locate(zip_, parte.toUtf8().constData(), ZIP_FL_NOCASE);
    // con_barras_ is asked only when libzip's lookup misses: an entry stored as "xl\\workbook.xml"
    // is found as "xl/workbook.xml".
    return i >= 0 || con_barras_.isEmpty() ? qint64(i) : con_barras_.value(parte.toLower(), -1);
}

bool Paquete::existe(const QString& parte) const
{
    return indice(parte) >= 0;
}

qint64 Paquete::tamano(const QString& parte) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    const qint64 i = indice(parte);
    if (i < 0 || zip_stat_index(zip_, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return -1;
    // Sizes above MAX_ARCHIVO times 1024, or absent from the stat, count as unknown.
    return st.size > zip_uint64_t(MAX_ARCHIVO) * 1024 ? -1 : qint64(st.size);
}

bool Paquete::inflo_entera(const QString& parte, qint64 limite, detalle::BytesGrandes* destino,
                           std::size_t* primer_cr)
{
    if (!detalle::caminos_rapidos.inflado_entero) return false;
    const qint64 i = indice(parte);
    zip_stat_t st;
    zip_stat_init(&st);
    constexpr zip_uint64_t NECESARIO =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    // Declines unless the directory gives every needed field, the part is unencrypted, fits within
    // limite and claims no more compressed bytes than the package holds.
    if (i < 0 || zip_stat_index(zip_, zip_uint64_t(i), 0, &st) != 0 || (st.valid & NECESARIO) != NECESARIO ||
        st.encryption_method != ZIP_EM_NONE || st.size > zip_uint64_t(limite) ||
        st.comp_size > zip_uint64_t(datos_.size()))
        return false;
    // Deflate makes at most 1032 bytes of one: a part said to inflate to more lies, and its stream
    // says how.
    if (st.comp_method == ZIP_CM_DEFLATE ? st.size / 1032 > st.comp_size + 1
                                         : st.comp_method != ZIP_CM_STORE || st.size != st.comp_size)
        return false;
    // ZIP_FL_COMPRESSED gives the raw deflate stream, inflated below in one call.
    zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(i), ZIP_FL_COMPRESSED);
    if (!f) return false;
    QByteArray comprimida;
    const bool guardada = st.comp_method == ZIP_CM_STORE;
    destino->resize(std::size_t(st.size));
    // A stored part is read straight into destino; a deflated one goes through comprimida first.
    if (!guardada) comprimida.resize(qsizetype(st.comp_size));
    const zip_int64_t leidos =
        zip_fread(f, guardada ? destino->data() : comprimida.data(), zip_uint64_t(st.comp_size));
    zip_fclose(f);
    // A short read of the compressed bytes declines, and the part is streamed instead.
    bool bien = leidos == zip_int64_t(st.comp_size);
    if (bien && !guardada) {
        // One decompressor per package, made on first need and reused for later parts; the
        // destructor frees it.
        if (!inflador_) inflador_ = libdeflate_alloc_decompressor();
        // Without a size to return, libdeflate fails unless the part fills exactly what it declared.
        bien = inflador_ && libdeflate_deflate_decompress(
                                inflador_, comprimida.constData(), std::size_t(st.comp_size), destino->data(),
                                std::size_t(st.size), nullptr) == LIBDEFLATE_SUCCESS;
    }
    if (bien) {
        // A block at a time, the CR looked for while the block is in the cache: one pass over a
        // large part from memory instead of two.
        constexpr std::size_t BLOQUE_CRC = 64 * 1024;
        const char* const d = destino->data();
        const auto total = std::size_t(st.size);
        // primer_cr starts at total, meaning no CR; the first block holding one sets it, and later
        // blocks stop looking. A CR at byte 70,000 is found in the second 64 KiB block and gives
        // 70,000.
        if (primer_cr) *primer_cr = total;
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < total; i += BLOQUE_CRC) {
            const std::size_t n = std::min(BLOQUE_CRC, total - i);
            crc = libdeflate_crc32(crc, d + i, n);
            if (primer_cr && *primer_cr == total)
                if (const void* cr = std::memchr(d + i, '\r', n))
                    *primer_cr = std::size_t(static_cast<const char*>(cr) - d);
        }
        // A CRC that differs from the directory's discards the result.
        bien = crc == st.crc;
    }
    // On any failure destino is left empty.
    if (!bien) *destino = {};
    return bien;
}

std::unique_ptr<QIODevice> Paquete::abro(const QString& parte, qint64 limite)
{
    detalle::BytesGrandes entera;
    // When the whole inflation declines, the part is streamed and its errors show up in ParteZip's
    // falla.
    if (inflo_entera(parte, limite, &entera)) return std::make_unique<ParteZip>(std::move(entera));
    const qint64 i = indice(parte);
    if (i < 0)
        throw ErrorLibro(QStringLiteral("El libro está incompleto: falta la parte \"%1\".").arg(parte));
    zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(i), 0);
    if (!f)
        throw ErrorLibro(QStringLiteral("No se puede leer la parte \"%1\" del libro (%2).")
                             .arg(parte, QString::fromUtf8(zip_strerror(zip_))));
    return std::make_unique<ParteZip>(f, limite);
}

QByteArray Paquete::leo(const QString& parte, qint64 maximo)
{
    // Both the limit and the read go one byte past maximo, so a longer part shows as a result over
    // maximo: with maximo 100, a 101-byte part reads 101 bytes and throws as too large.
    auto d = abro(parte, maximo + 1);
    QByteArray todo = d->read(maximo + 1);
    const auto* p = static_cast<ParteZip*>(d.get());
    if (!p->falla.isEmpty())
        throw ErrorLibro(
            QStringLiteral("No se puede leer la parte \"%1\" del libro: %2.").arg(parte, p->falla));
    if (todo.size() > maximo)
        throw ErrorLibro(QStringLiteral("La parte \"%1\" del libro es demasiado grande.").arg(parte));
    return todo;
}

Xml::Xml(Paquete& paquete, const QString& parte, qint64 limite)
    : dispositivo_(paquete.abro(parte, limite)), parte_(parte)
{
    r.setDevice(dispositivo_.get());
}

Xml::~Xml() = default;

void Xml::falla(const QString& causa) const
{
    throw ErrorLibro(
        QStringLiteral("El libro está dañado: la parte \"%1\" no se puede leer (%2).").arg(parte_, causa));
}

void Xml::verifico()
{
    // Every device abro returns is a ParteZip.
    const auto* p = static_cast<const ParteZip*>(dispositivo_.get());
    // The device's own failure is reported before the reader's, since it names the cause.
    if (!p->falla.isEmpty()) falla(p->falla);
    if (r.hasError())
        falla(QStringLiteral("XML mal formado, línea %1: %2").arg(r.lineNumber()).arg(r.errorString()));
}

bool Xml::siguiente()
{
    const auto t = r.readNext();
    // Refused as soon as the token is seen, before any entity can be expanded.
    if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
        falla(QStringLiteral("declaraciones DTD o entidades no admitidas"));
    // verifico throws here; otherwise the end of the document returns false.
    if (t == QXmlStreamReader::Invalid || r.hasError()) verifico();
    // Copied once per start element, so atributo and atributos need not ask the reader again.
    if (t == QXmlStreamReader::StartElement) atributos_ = r.attributes();
    return t != QXmlStreamReader::EndDocument;
}

QStringView Xml::atributo(QStringView nombre) const
{
    // The first attribute with that name wins; an empty view when there is none.
    for (const auto& a : atributos_)
        if (a.name() == nombre) return a.value();
    return {};
}

QString Xml::texto()
{
    // readElementText stops quietly on an error, so verifico runs after it.
    QString s = r.readElementText(QXmlStreamReader::IncludeChildElements);
    verifico();
    return s;
}

void Xml::salto()
{
    // As with texto, a failure while skipping is turned into ErrorLibro.
    r.skipCurrentElement();
    verifico();
}

} // namespace workbook
