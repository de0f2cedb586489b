#pragma once
// Inside the workbook layer: the compound document container (the OLE2 "structured storage" of a
// legacy .xls): header, sector allocation tables, directory and the streams at its top level.
// Everything in it is checked against the size of the file: chains that loop, run outside the
// file or are shorter than their stream end with ErrorLibro.
#include "workbook/libro.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace workbook
{

// Little-endian integers, as the compound document and the records inside it store them.
inline std::uint16_t u16(const char* p)
{
    return std::uint16_t(uchar(p[0]) | uchar(p[1]) << 8);
}

inline std::uint32_t u32(const char* p)
{
    return std::uint32_t(u16(p)) | std::uint32_t(u16(p + 2)) << 16;
}

class DocumentoCompuesto
{
public:
    // Throws ErrorLibro when `datos` is no readable compound document.
    explicit DocumentoCompuesto(const QByteArray& datos);

    // The stream of that name among the top-level entries (compared without regard to case);
    // false when there is none.
    bool flujo(QStringView nombre, QByteArray* contenido) const;

private:
    struct Entrada {
        QString nombre;
        std::uint8_t tipo;
        std::uint32_t izquierda, derecha, hijo, inicio;
        std::uint64_t tamano;
    };
    std::vector<std::uint32_t> cadena(std::uint32_t inicio, const std::vector<std::uint32_t>& tabla,
                                      std::uint64_t maximo, const char* que) const;
    QByteArray leo(const std::vector<std::uint32_t>& sectores, std::uint64_t tamano) const;
    const char* sector(std::uint32_t s) const; // sector bytes, zero-padded when the file ends early
    [[noreturn]] void falla(const QString& causa) const;

    const QByteArray& datos_;
    QByteArray ultimo_; // the last sector, completed with zeros when the file cuts it short
    std::uint32_t tam_sector_ = 512, sectores_ = 0, corte_ = 4096;
    bool version3_ = true;
    std::vector<std::uint32_t> fat_, minifat_;
    std::vector<Entrada> entradas_;
    QByteArray mini_; // the mini stream, where small streams live
};

} // namespace workbook
