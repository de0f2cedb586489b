#pragma once
// Inside the workbook layer: the zip package of .xlsx and .ods files, and the XML of its parts.
#include "workbook/libro.h"

#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

typedef struct zip zip_t;
struct libdeflate_decompressor;

namespace workbook
{

class Paquete
{
public:
    // Throws ErrorLibro when the data is no readable zip archive.
    explicit Paquete(const QByteArray& datos);
    ~Paquete();
    Paquete(const Paquete&) = delete;
    Paquete& operator=(const Paquete&) = delete;

    // Part names are compared without regard to case, as packages define them.
    bool existe(const QString& parte) const;
    // Streams a part, inflating at most `limite` bytes. Throws when the part is missing.
    std::unique_ptr<QIODevice> abro(const QString& parte, qint64 limite = MAX_INFLADO);
    // The inflated size of a part as the package's directory declares it (-1 when unknown): a
    // hint only, the limits apply to what is actually inflated.
    qint64 tamano(const QString& parte) const;
    // A whole small part, at most `maximo` bytes.
    QByteArray leo(const QString& parte, qint64 maximo);
    // The whole part inflated at once into `destino` (libdeflate), its CRC checked, when the
    // package's directory gives its sizes and the inflated one is within `limite`. False, having
    // thrown nothing, when it cannot be read so: the caller streams it, and the stream reports
    // whatever is wrong with it as it always did. With `primer_cr`, where its first CR byte is
    // (its size when it has none), found while the CRC reads it: XML turns line ends.
    bool inflo_entera(const QString& parte, qint64 limite, detalle::BytesGrandes* destino,
                      std::size_t* primer_cr = nullptr);

private:
    qint64 indice(const QString& parte) const; // -1 when missing

    QByteArray datos_; // the zip reads from it
    zip_t* zip_ = nullptr;
    libdeflate_decompressor* inflador_ = nullptr;
    QByteArray comprimida_; // the compressed bytes of the part being inflated whole
    // Entries stored with "\\" for "/" (some zip tools on Windows), by their name with "/" in
    // lower case.
    QHash<QString, qint64> con_barras_;
};

// Streams the XML of one part. A DTD is refused outright (no workbook part has one; refusing it
// rules out entity expansion), and every error throws ErrorLibro naming the part.
class Xml
{
public:
    Xml(Paquete& paquete, const QString& parte, qint64 limite = MAX_INFLADO);
    ~Xml();

    // Next token; false at the end of the document.
    bool siguiente();
    bool inicio(QStringView nombre) const
    {
        return r.tokenType() == QXmlStreamReader::StartElement && r.name() == nombre;
    }
    bool fin(QStringView nombre) const
    {
        return r.tokenType() == QXmlStreamReader::EndElement && r.name() == nombre;
    }
    // At a start element: the value of the attribute with that local name (any namespace).
    QStringView atributo(QStringView nombre) const;
    const QXmlStreamAttributes& atributos() const { return atributos_; }
    // At a start element: its text, child elements included; leaves the reader at its end.
    QString texto();
    // At a start element: skips it with everything inside.
    void salto();
    [[noreturn]] void falla(const QString& causa) const;

    QXmlStreamReader r;

private:
    QXmlStreamAttributes atributos_; // of the current start element, built once
    void verifico();
    std::unique_ptr<QIODevice> dispositivo_;
    QString parte_;
};

} // namespace workbook
