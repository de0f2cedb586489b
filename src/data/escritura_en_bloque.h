#pragma once
// Multi-row writes over a data::Base, as a save gathers them: the same statements as the query's
// forms in data/sentencias.h.
#include "data/base.h"

#include <QStringList>
#include <QVector>

namespace data
{

// "insert into <tabla> (<columnas>) values (...),(...)", at most por_sentencia rows to a statement.
void inserto_filas(Base& b, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia);
// "update <tabla> set ... from (values (...),(...))" by key (columnas[0]), at most por_sentencia rows
// to a statement.
void actualizo_filas(Base& b, const QString& tabla, const QStringList& columnas,
                     const QVector<QStringList>& filas, int por_sentencia);

} // namespace data
