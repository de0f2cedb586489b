#pragma once
// Pieces shared by the trade records: statement running on a record's query, schema probes and
// the application-wide validity switch of the list fillers.
#include "data/consulta.h"

#include <QDateTime>
#include <QStringList>

namespace records {

// The validity switch: list fillers add their validity lines only while it is on. The program
// never turns it on; it exists so that the lists behave as the shared catalogue expects.
bool validez_activa();
void set_validez_activa(bool activa);

// "and desde<=" / "and hasta>=" lines for a positive date while the switch is on, else none.
QStringList lineas_vigencia(const data::Consulta& q, const QDateTime& fecha_vigencia,
                            const QString& prefijo = QString());

// Closes the query, clears its statement and sets these lines.
void preparo(data::Consulta& q, const QStringList& lineas);
// Opens these lines; true when a row came back. The query stays open.
bool abro(data::Consulta& q, const QStringList& lineas);
// Executes these lines; engine errors reach the caller.
void ejecuto(data::Consulta& q, const QStringList& lineas);
// Executes these lines, ignoring an engine error (schema additions).
void ejecuto_ignorando(data::Consulta& q, const QStringList& lineas);
// A column a record writes, with its literal as the query's dialect spells it.
struct ColumnaSql {
    QString columna;
    QString valor;
};
// Writes rows of literals with "insert into <tabla> (<columnas>) values (...),(...)", at most
// por_sentencia rows to a statement (one row to a line), so that none grows without bound.
void inserto_filas(data::Consulta& q, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia);
// Schema probe: true when the statement opens (the query stays open), false on any error.
bool pruebo(data::Consulta& q, const QString& sentencia);

// Validity columns of a table: "desde"/"hasta" added, every row back-filled from 20000101 to
// 20400101 (this statement's error ends the caller's construction), then the index.
void agrego_vigencia(data::Consulta& q, const QString& tabla, const QString& indice);

// "yyyyMMdd" text of a date.
QString fecha8(const QDateTime& f);
// 1 January 2040, the end of validity of new records.
QDateTime fecha_2040();
inline QString n(int v) { return QString::number(v); }

} // namespace records
