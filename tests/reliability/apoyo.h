#pragma once
// What the reliability tests share: workbooks written here (the reader is under test, not the
// writer) and a PostgreSQL server of one test alone that it may stop and start.
#include "data/conexion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace apoyo
{

// One worksheet: its name and its rows from row 1 (the header), each cell a text.
struct Hoja {
    QString nombre;
    QList<QStringList> filas;
};

// A minimal .xlsx package: every cell an inline string. Throws std::runtime_error on failure.
void escribo_xlsx(const QString& path, const QList<Hoja>& hojas);

// The header row of an invoice worksheet and one line in columns A to J.
QStringList cabecera();
QStringList linea(int item, const QString& ncm, const QString& codigo, const QString& descripcion,
                  const QString& origen, const QString& acuerdo, const QString& cantidad,
                  const QString& valor);

// A PostgreSQL cluster of this test process alone, in its work folder, on a free loopback port.
// Its binaries: $VELMORA_PG_BIN, else the newest installed. Run as root, the server runs as postgres.
class ServidorPropio
{
public:
    ServidorPropio();
    ~ServidorPropio();
    // Whether a server can be run here at all (binaries present).
    static bool disponible();
    void inicio();  // creates the cluster on first use; throws std::runtime_error
    void detengo(); // fast shutdown: every connection ends
    int puerto() const { return m_puerto; }
    // Points VELMORA_PG_* and the engine of this run at it (for testsupport::provision).
    void uso();
    // inicio and uso; the reason when the server cannot run.
    QString arranco();

private:
    QString m_dir;
    int m_puerto = 0;
    bool m_creado = false;
    bool m_corriendo = false;
};

} // namespace apoyo
