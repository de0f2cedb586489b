#pragma once
// The writer of a set of columns and rows as a data packet (the XML an in-memory table loads) or
// as a rowset XML file, and the in-memory table that loads such a packet.
#include "util/errores.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace report
{

// The one error type of the report layer: writers, templates, preparing.
class ErrorReporte : public util::Error
{
public:
    explicit ErrorReporte(const QString& mensaje) : util::Error(mensaje) {}
};

// Of a fixed width, so that a type read from outside that is none of these is a value the writer
// can refuse rather than undefined behaviour.
enum TipoAtributo : int { attint, attfloat, attstring, attGraphic };

struct AtributoPaquete {
    QString attname;
    TipoAtributo atttype = attstring;
    int attlenght = 0;
};

struct DatosRegistro {
    QStringList data;
};

using AtributosPaquete = QVector<AtributoPaquete>;
using TData = QVector<DatosRegistro>;

class EscritorPaqueteDatos
{
public:
    AtributosPaquete Attributes;
    TData Data;

    void agrego_atributo(const QString& Name, TipoAtributo AttType, int AttLen);
    void AddData(const QStringList& DataToAdd);

    // The data packet into MS (emptied first), in the ANSI code page. Returns Datos unchanged.
    QString escribo(QByteArray& MS, const QString& Datos) const;
    // The rowset XML into a file (UTF-8 with byte order mark); returns its path. With an empty
    // tempdir the file goes to the user's temporary folder under a name made unique by time.
    QString escribo_archivo(const QString& filename, const QString& tempdir) const;

    // The two formats as bytes (what the stream and the file receive).
    QByteArray paquete() const;
    QByteArray rowset() const;
};

// Value escaping of both formats.
QString escapo_valor(const QString& valor);

// The in-memory table: loads a data packet written by EscritorPaqueteDatos.
class TablaPaquete
{
public:
    struct Campo {
        QString nombre;
        QString tipo;  // "string", "int", "float", "bin.hex"
        int ancho = 0; // WIDTH of a string column
    };

    QString Name;

    // Replaces the table's contents; raises ErrorReporte when the packet cannot be read.
    void LoadFromStream(const QByteArray& paquete);
    void Close();
    bool Active() const { return m_activo; }

    const QVector<Campo>& Campos() const { return m_campos; }
    int IndiceCampo(const QString& nombre) const; // -1 when absent; without regard to case
    int RecordCount() const { return m_filas.size(); }
    // The value of column campo in row fila (0-based); empty when either is out of range.
    QString Valor(int fila, const QString& campo) const;
    QString Valor(int fila, int columna) const;

private:
    bool m_activo = false;
    QVector<Campo> m_campos;
    QHash<QString, int> m_indice; // lower-case name -> column
    QVector<QStringList> m_filas;
};

} // namespace report
