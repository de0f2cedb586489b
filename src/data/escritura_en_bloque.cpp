/*
 * Passes each bulk insert and update on a data::Base to the Consulta forms of data/sentencias.h
 * through b.consulta(), so a save and a query build the same statements.
 */
#include "data/escritura_en_bloque.h"

#include "data/sentencias.h"

namespace data
{

void inserto_filas(Base& b, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia)
{
    inserto_filas(b.consulta(), tabla, columnas, filas, por_sentencia);
}

void actualizo_filas(Base& b, const QString& tabla, const QStringList& columnas,
                     const QVector<QStringList>& filas, int por_sentencia)
{
    actualizo_filas(b.consulta(), tabla, columnas, filas, por_sentencia);
}

} // namespace data
