#pragma once
// The statement steps every record and catalogue class runs on its query: set the lines, open them,
// run them, probe the schema, read one value, fill a list. Each step replaces the query's statement.
#include "data/base.h"
#include "data/consulta.h"
#include "data/listas.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace data
{

// The value of column c of q's current row.
Campo campo_de(const Consulta& q, const Columna& c);

// Closes q and gives it these lines.
void preparo(Consulta& q, const QStringList& lineas);
// Opens the lines: whether a row came back. q stays open on that row.
bool abro(Consulta& q, const QStringList& lineas);
// Opens the lines: false when the engine refused them (q closed); true leaves q open on its first
// row, if any.
bool abro_si_puedo(Consulta& q, const QStringList& lineas);
// Schema probe: whether the engine takes the lines. q is closed afterwards.
bool pruebo(Consulta& q, const QStringList& lineas);
// Schema probe of a whole table in one statement: its column names in lower case, empty when the
// engine refuses the table (missing). q is closed afterwards.
QSet<QString> columnas_de(Consulta& q, const QString& tabla);
// Adds each column (name, type) the table lacks, one "alter table ... add" each; a column the engine
// refuses is left out. hay: the table's columns, as columnas_de gives them.
void agrego_columnas(Consulta& q, const QString& tabla, const QSet<QString>& hay,
                     std::initializer_list<std::pair<const char*, const char*>> columnas);
// Runs the lines; engine errors reach the caller.
void ejecuto(Consulta& q, const QStringList& lineas);
// Runs the lines: false when the engine refused them (schema additions that may be there already).
bool ejecuto_si_puedo(Consulta& q, const QStringList& lineas);

// A column a record writes, with its literal as the query's dialect spells it.
struct ColumnaSql {
    QString columna;
    QString valor;
};
// Writes rows of literals with "insert into <tabla> (<columnas>) values (...),(...)", at most
// por_sentencia rows to a statement (one row to a line), so that none grows without bound.
void inserto_filas(Consulta& q, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia);
// Updates rows by key with "update <tabla> set ... from (values (...),(...))", at most por_sentencia
// rows to a statement: columnas[0] is the key column, each row's first literal its key, one row a key.
// SQLite (3.33 on) and PostgreSQL take this form.
void actualizo_filas(Consulta& q, const QString& tabla, const QStringList& columnas,
                     const QVector<QStringList>& filas, int por_sentencia);

// The tariff's text searches fold further, alike on every engine: "Ñ" as "N" too, since a clerk's
// keyboard or a supplier's text often lacks it ("NINOS" finds "NIÑOS"). The folded typed word, the
// SQL expression that folds a column the same way, and the one condition every text search uses:
// the folded column contains the folded word (its own % and _ taken as letters).
QString columna_sin_acentos(const Consulta& q, const QString& columna);
QString condicion_busqueda(const Consulta& q, const QString& columna, const QString& palabra);

// One-value look-ups: the value of the first row, q closed afterwards. Without a row: 0, empty or
// false. An engine error, a missing column or a value that does not convert reaches the caller.
bool hay_filas(Consulta& q, const QStringList& lineas);
int un_entero(Consulta& q, const QStringList& lineas, const Columna& columna);
QString un_texto(Consulta& q, const QStringList& lineas, const Columna& columna);
double un_real(Consulta& q, const QStringList& lineas, const Columna& columna);
// The first column as stored: null without a row (convert with valor_texto / valor_entero, which
// read a value that does not convert as 0).
QVariant primer_valor(Consulta& q, const QStringList& lineas);

// Fills a list with one entry per row: the text of column texto, the integer of column codigo as
// its object when given. The list is not cleared first; q is closed afterwards.
void lleno_lista(Consulta& q, const QStringList& lineas, Lista& lista, const Columna& texto,
                 const std::optional<Columna>& codigo = std::nullopt, Letras letras = Letras::como_estan);
// A text as a literal of the query's engine.
QString cito(const Consulta& q, const QString& texto);

} // namespace data
