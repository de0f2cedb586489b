#pragma once
// Answers read in bulk ahead of the statements a run is about to ask one by one, and the text a
// statement runs as, which is their key.
#include "data/campo.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace data
{

// The text a statement of these lines runs as.
inline QString texto_de_sentencia(const QStringList& lineas)
{
    return lineas.join(QLatin1Char('\n'));
}

// The columns and rows of one statement, read ahead of it.
struct RespuestaLeida {
    QVector<DefinicionCampo> defs;
    QVector<QVector<QVariant>> filas;
};

// Answers read in bulk for statements a run is about to ask one by one. A query given these
// answers serves a statement found here from memory, and only once: asked again, the statement
// runs on the engine, so that what the run has written since is read as it stands.
class RespuestasLeidas
{
public:
    void agrego(const QString& sentencia, RespuestaLeida r) { m_r.insert(sentencia, std::move(r)); }
    bool tomo(const QString& sentencia, RespuestaLeida& r);
    bool tiene(const QString& sentencia) const { return m_r.contains(sentencia); }

private:
    QHash<QString, RespuestaLeida> m_r;
};

} // namespace data
