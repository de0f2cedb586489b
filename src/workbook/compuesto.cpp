/*
 * Reads a compound document (the OLE2 container of a legacy .xls) entirely from memory. The
 * constructor parses the header, collects the sector allocation table through the header's list
 * and its continuation sectors, and loads the directory, the mini stream and the mini table. After
 * that, flujo only searches the in-memory directory and copies a stream's bytes. Every chain
 * passes through cadena and every sector through sector(), and both throw ErrorLibro on bad input.
 * The caller must keep `datos` alive while flujo is used, because datos_ refers to it.
 */
#include "workbook/compuesto.h"

#include <cstring>

namespace workbook
{

namespace
{

// Values a table holds instead of a next sector. LIBRE marks an unused slot and FIN_DE_CADENA ends
// a chain.
constexpr std::uint32_t FIN_DE_CADENA = 0xFFFFFFFE, LIBRE = 0xFFFFFFFF;
// Must match the header's mini sector shift of 6, which the constructor requires.
constexpr std::uint32_t MINI_SECTOR = 64;
// Directory entry types: a stream and the root.
constexpr std::uint8_t FLUJO = 2, RAIZ = 5;

// The low half comes first, as in every little-endian field of the container.
std::uint64_t u64(const char* p)
{
    return std::uint64_t(u32(p)) | std::uint64_t(u32(p + 4)) << 32;
}

} // namespace

void DocumentoCompuesto::falla(const QString& causa) const
{
    throw ErrorLibro(QStringLiteral("El libro de Excel (.xls) está dañado: %1.").arg(causa));
}

// The header takes one sector's place (512 or 4096 bytes), so sector s starts at
// (s+1)*tam_sector_. A sector that runs past the end comes from ultimo_. For example, in a
// 1636-byte file with 512-byte sectors, sectores_ is 3 and sector 2 (bytes 1536 to 2047) is served
// zero-padded.
const char* DocumentoCompuesto::sector(std::uint32_t s) const
{
    if (s >= sectores_) falla(QStringLiteral("un sector %1 está fuera del archivo").arg(s));
    const qint64 desde = (qint64(s) + 1) * tam_sector_;
    if (desde + tam_sector_ <= datos_.size()) return datos_.constData() + desde;
    return ultimo_.constData();
}

std::vector<std::uint32_t> DocumentoCompuesto::cadena(std::uint32_t inicio,
                                                      const std::vector<std::uint32_t>& tabla,
                                                      std::uint64_t necesarios, const char* que) const
{
    // Without a known length the chain runs to its end mark.
    std::vector<std::uint32_t> s;
    // Each sector may be visited once, so a loop fails instead of running forever. Any index at or
    // past the table, including LIBRE, fails too.
    std::vector<bool> visto(tabla.size());
    for (std::uint32_t k = inicio; k != FIN_DE_CADENA;) {
        if (necesarios && s.size() == necesarios) break;
        if (k >= tabla.size())
            falla(QStringLiteral("la cadena de sectores %1 sale del archivo").arg(QLatin1String(que)));
        if (visto[k])
            falla(QStringLiteral("la cadena de sectores %1 vuelve sobre sí misma").arg(QLatin1String(que)));
        visto[k] = true;
        s.push_back(k);
        k = tabla[k];
    }
    if (s.size() < necesarios)
        falla(
            QStringLiteral("la cadena de sectores %1 es más corta que su contenido").arg(QLatin1String(que)));
    return s;
}

// Takes a whole sector from each entry except the last, which gives only what remains. For
// example, 1000 bytes over 512-byte sectors copies 512, then 488. Callers get at least ceil(tamano
// / tam_sector_) sectors from cadena.
QByteArray DocumentoCompuesto::leo(const std::vector<std::uint32_t>& sectores, std::uint64_t tamano) const
{
    QByteArray d(qsizetype(tamano), Qt::Uninitialized);
    std::uint64_t hecho = 0;
    for (std::uint32_t s : sectores) {
        const std::uint64_t n = std::min<std::uint64_t>(tam_sector_, tamano - hecho);
        std::memcpy(d.data() + hecho, sector(s), n);
        hecho += n;
    }
    return d;
}

DocumentoCompuesto::DocumentoCompuesto(const QByteArray& datos) : datos_(datos)
{
    const char* h = datos.constData();
    if (datos.size() < 512) falla(QStringLiteral("el archivo está cortado"));
    // The byte order mark (0x1C) is not checked: the container is little-endian whatever it says, and
    // some writers put a wrong one on sound streams.
    const std::uint16_t version = u16(h + 0x1A), desplazamiento = u16(h + 0x1E);
    // Accepted only: major version 3 or 4, sector shift 9 or 12 (512 or 4096 bytes), and mini
    // shift 6.
    if ((version != 3 && version != 4) || (desplazamiento != 9 && desplazamiento != 12) || u16(h + 0x20) != 6)
        falla(QStringLiteral("la cabecera del contenedor no es válida"));
    version3_ = version == 3;
    tam_sector_ = 1u << desplazamiento;
    // Streams smaller than this live in the mini stream (see flujo).
    corte_ = u32(h + 0x38);
    sectores_ =
        std::uint32_t((datos.size() - 1) / tam_sector_); // every sector after the header, the last maybe cut
    // The partial sector at the end of the file is padded, so sector() always returns tam_sector_
    // bytes.
    if ((datos.size() % tam_sector_) != 0 && sectores_ > 0) {
        ultimo_ = datos.mid(qsizetype(sectores_) * tam_sector_);
        ultimo_.resize(tam_sector_, '\0');
    }

    // The allocation table: its sectors are listed in the header (109) and then in a chain of
    // sectors that each end with the number of the next one.
    const std::uint32_t n_fat = u32(h + 0x2C);
    if (n_fat == 0 || n_fat > sectores_) falla(QStringLiteral("la tabla de sectores no es válida"));
    std::vector<std::uint32_t> sectores_fat;
    sectores_fat.reserve(n_fat);
    for (int i = 0; i < 109 && sectores_fat.size() < n_fat; ++i)
        sectores_fat.push_back(u32(h + 0x4C + 4 * i));
    const std::uint32_t por_sector = tam_sector_ / 4;
    std::uint32_t difat = u32(h + 0x44);
    // Each continuation sector holds por_sector-1 table sector numbers (127 with 512-byte sectors)
    // and, in its last slot, the next continuation sector. More rounds than sectores_ means the
    // list loops.
    for (std::uint32_t vueltas = 0; sectores_fat.size() < n_fat; ++vueltas) {
        if (difat == FIN_DE_CADENA || difat == LIBRE || vueltas > sectores_)
            falla(QStringLiteral("la lista de la tabla de sectores está incompleta"));
        const char* p = sector(difat);
        for (std::uint32_t i = 0; i + 1 < por_sector && sectores_fat.size() < n_fat; ++i)
            sectores_fat.push_back(u32(p + 4 * i));
        difat = u32(p + 4 * (por_sector - 1));
    }
    // Every table sector adds por_sector entries, so with 512-byte sectors fat_ has n_fat*128.
    fat_.reserve(std::size_t(n_fat) * por_sector);
    for (std::uint32_t s : sectores_fat) {
        const char* p = sector(s);
        for (std::uint32_t i = 0; i < por_sector; ++i)
            fat_.push_back(u32(p + 4 * i));
    }

    // The directory: 128 bytes per entry, the root first.
    const QByteArray dir = [&] {
        // The directory's length is unknown, so its chain runs to the end mark and is read in
        // whole sectors.
        const auto s = cadena(u32(h + 0x30), fat_, 0, "del directorio");
        return leo(s, std::uint64_t(s.size()) * tam_sector_);
    }();
    for (qsizetype i = 0; i + 128 <= dir.size(); i += 128) {
        const char* e = dir.constData() + i;
        // 0x40 gives the name's length in bytes with its null, capped at the 64-byte field. For
        // example, "Workbook" stores 18, so largo is 9 and the loop takes 8 units, leaving out the
        // null.
        const int largo = std::min<int>(u16(e + 0x40), 64) / 2;
        QString nombre;
        for (int k = 0; k + 1 < largo; ++k)
            nombre += QChar(u16(e + 2 * k));
        std::uint64_t tamano = u64(e + 0x78);
        if (version3_) tamano &= 0xFFFFFFFFu; // the high half is undefined in version 3 files
        // The fields are type 0x42, left 0x44, right 0x48, child 0x4C, first sector 0x74 and size
        // 0x78, in Entrada's order.
        entradas_.push_back({std::move(nombre), std::uint8_t(e[0x42]), u32(e + 0x44), u32(e + 0x48),
                             u32(e + 0x4C), u32(e + 0x74), tamano});
    }
    if (entradas_.empty() || entradas_[0].tipo != RAIZ) falla(QStringLiteral("el directorio no tiene raíz"));

    // The mini stream (held by the root) and its allocation table.
    const Entrada& raiz = entradas_[0];
    // Without a mini stream, mini_ and minifat_ stay empty, and flujo rejects any small stream
    // longer than zero.
    if (raiz.tamano > 0 && raiz.inicio != FIN_DE_CADENA) {
        // Checked first, so the sector count asked of cadena cannot exceed the file.
        if (raiz.tamano > std::uint64_t(sectores_) * tam_sector_)
            falla(QStringLiteral("el flujo menor dice medir más que el archivo"));
        mini_ =
            leo(cadena(raiz.inicio, fat_, (raiz.tamano + tam_sector_ - 1) / tam_sector_, "del flujo menor"),
                raiz.tamano);
        // The mini table's chain starts at 0x3C and is read in whole sectors. Each 4 bytes is one
        // entry.
        const auto s = cadena(u32(h + 0x3C), fat_, 0, "de la tabla menor");
        const QByteArray t = leo(s, std::uint64_t(s.size()) * tam_sector_);
        minifat_.reserve(std::size_t(t.size() / 4));
        for (qsizetype i = 0; i + 4 <= t.size(); i += 4)
            minifat_.push_back(u32(t.constData() + i));
    }
}

bool DocumentoCompuesto::flujo(QStringView nombre, QByteArray* contenido) const
{
    // The entries below the root form a tree through their left, right and child links.
    std::vector<bool> visto(entradas_.size());
    // Only the root's child and the left and right links from it are followed, never a storage's
    // children, so only top-level streams are found. Indices at or past the entry count, such as
    // the no-sibling mark, are skipped. The first match stops the walk.
    std::vector<std::uint32_t> pendientes{entradas_[0].hijo};
    const Entrada* hallada = nullptr;
    while (!pendientes.empty() && !hallada) {
        const std::uint32_t i = pendientes.back();
        pendientes.pop_back();
        if (i >= entradas_.size() || visto[i]) continue;
        visto[i] = true;
        const Entrada& e = entradas_[i];
        if (e.tipo == FLUJO && e.nombre.compare(nombre, Qt::CaseInsensitive) == 0) hallada = &e;
        pendientes.push_back(e.izquierda);
        pendientes.push_back(e.derecha);
    }
    if (!hallada) return false;

    const std::uint64_t tamano = hallada->tamano;
    // A stream of at least corte_ bytes uses ordinary sectors through fat_. A smaller one uses the
    // mini stream through minifat_.
    if (tamano >= corte_) {
        if (tamano > std::uint64_t(sectores_) * tam_sector_)
            falla(QStringLiteral("el flujo \"%1\" dice medir más que el archivo").arg(nombre));
        *contenido = leo(
            cadena(hallada->inicio, fat_, (tamano + tam_sector_ - 1) / tam_sector_, "de un flujo"), tamano);
        return true;
    }
    if (tamano > std::uint64_t(mini_.size()))
        falla(QStringLiteral("el flujo \"%1\" dice medir más que el flujo menor").arg(nombre));
    const auto s =
        cadena(hallada->inicio, minifat_, (tamano + MINI_SECTOR - 1) / MINI_SECTOR, "de un flujo menor");
    contenido->resize(qsizetype(tamano));
    std::uint64_t hecho = 0;
    for (std::uint32_t k : s) {
        const std::uint64_t desde = std::uint64_t(k) * MINI_SECTOR;
        const std::uint64_t n = std::min<std::uint64_t>(MINI_SECTOR, tamano - hecho);
        if (desde + n > std::uint64_t(mini_.size()))
            falla(QStringLiteral("un sector del flujo menor está fuera de él"));
        std::memcpy(contenido->data() + hecho, mini_.constData() + desde, n);
        hecho += n;
    }
    return true;
}

} // namespace workbook
